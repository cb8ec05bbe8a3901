#include "verification/janelas/frmVerifica.h"

#include "data/banco_dados.h"
#include "shell/formularios.h"
#include "shell/frmImprimir.h"
#include "shell/impressao.h"
#include "shell/mensagens.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/twips.h"
#include "verification/janelas/modelo_pendencias.h"
#include "verification/verificacao.h"
#include "shell/protecao.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

QRect Twips(double x, double y, double largura, double altura) {
    return {Twips_Em_Pixels(x), Twips_Em_Pixels(y), Twips_Em_Pixels(largura), Twips_Em_Pixels(altura)};
}

QLabel* Painel(QWidget* pai, const char* nome, const QString& texto, const QRect& lugar) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setGeometry(lugar);
    return l;
}

} // namespace

QString Legenda_Pendencias() {
    return QStringLiteral("ERRO  -  IMPEDE a gravação da declaração.") + QString(99, QLatin1Char(' ')) +
           QStringLiteral("AVISO  -  NÃO IMPEDE a gravação da declaração. Além disso, não contempla  todas as "
                          "possibilidades de") +
           QString(25, QLatin1Char(' ')) +
           QStringLiteral("verificação e pode, inclusive, não se aplicar à situação da pessoa jurídica declarante.");
}

frmVerifica::frmVerifica(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), modelo_(new ModeloPendencias(this)),
      TDBGrid1_(new QTableView(this)) {
    setObjectName(QStringLiteral("frmVerifica"));
    setWindowTitle(QStringLiteral("Relação de Pendências"));
    setModal(true);
    setStyleSheet(QStringLiteral("frmVerifica { background-color: #C0C0C0; }"
                                 "QLabel, QPushButton { font-family: Arial; font-size: 8.25pt; }"
                                 "QLabel { color: #000080; }"));
    setAttribute(Qt::WA_StyledBackground);

    const RegDeclaracao& d = Declaracao_Atual;
    const QString situacao = d.In_Situacao_Declaracao.trimmed();
    const QString ano = situacao == QLatin1String("0")   ? AnoCalendarioAtual
                        : situacao == QLatin1String("1") ? AnoExercicioAtual
                                                         : QString();
    const QString tipo = d.In_Retificadora == "0"   ? QStringLiteral("Original")
                         : d.In_Retificadora == "1" ? QStringLiteral("Retificadora")
                                                    : QString();
    Painel(this, "PanCgcPend", Formata_CNPJ(d.Nu_CNPJ), Twips(1020, 30, 2775, 315));
    Painel(this, "PanTofgPend", ano, Twips(4020, 30, 2055, 315));
    Painel(this, "Pandatapend", tipo, Twips(6300, 30, 2775, 315));
    auto* legenda = new QLabel(Legenda_Pendencias(), this);
    legenda->setObjectName(QStringLiteral("Label1"));
    legenda->setWordWrap(true);
    legenda->setGeometry(Twips(990, 360, 7935, 615));
    Painel(this, "PanErro", QStringLiteral("Total de Erros - %1").arg(TotalErros), Twips(1920, 960, 2055, 300));
    Painel(this, "panAviso", QStringLiteral("Total de Avisos - %1").arg(TotalAvisos), Twips(6120, 990, 2055, 300));

    TDBGrid1_->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1_->setGeometry(Twips(120, 1320, 9825, 4515));
    TDBGrid1_->setModel(modelo_);
    TDBGrid1_->setWordWrap(true);
    TDBGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TDBGrid1_->horizontalHeader()->setStretchLastSection(true);
    TDBGrid1_->setColumnWidth(0, Twips_Em_Pixels(3400));
    TDBGrid1_->setColumnWidth(1, Twips_Em_Pixels(900));
    try {
        modelo_->Carrega(SQLPendencias);
    } catch (const db::Erro& e) {
        TelaAtual().Caixa(e.Description(), vbCritical, Titulo_Aplicativo);
    }

    auto* imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("CmdImprimir"));
    imprimir->setGeometry(Twips(7965, 5970, 975, 300));
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("ComFechar"));
    fechar->setGeometry(Twips(8940, 5970, 975, 300));
    connect(imprimir, &QPushButton::clicked, this, Protegido(this, &frmVerifica::imprime));
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);

    // 10080 x 6375 twips, the frame and title bar included.
    Dimensiona_Externo(this, 10080, 6375);
    Ao_Mudar_Moldura(this, [this] { Dimensiona_Externo(this, 10080, 6375); });
    Centraliza_Form(this);
}

void frmVerifica::imprime() {
    TipoImpressao = ImpressaoPendencias;
    frmImprimir impressao(this);
    impressao.exec();
}
