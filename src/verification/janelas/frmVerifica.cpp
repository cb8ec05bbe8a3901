#include "verification/janelas/frmVerifica.h"

#include "data/banco_dados.h"
#include "shell/formularios.h"
#include "shell/frmImprimir.h"
#include "shell/impressao.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/twips.h"
#include "verification/janelas/modelo_pendencias.h"
#include "verification/verificacao.h"
#include "shell/protecao.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

QSize Twips(double largura, double altura) { return {Twips_Em_Pixels(largura), Twips_Em_Pixels(altura)}; }

QLabel* Painel(QWidget* pai, const char* nome, const QString& texto, const QSize& tamanho) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setFixedSize(tamanho);
    return l;
}

// A row of the window: the widgets at their sizes, centred, with the gaps given
// (pixels) between them.
QHBoxLayout* Linha(std::initializer_list<std::pair<QWidget*, int>> widgets) {
    auto* linha = new QHBoxLayout;
    linha->addStretch(1);
    for (const auto& [w, antes] : widgets) {
        linha->addSpacing(antes);
        linha->addWidget(w);
    }
    linha->addStretch(1);
    return linha;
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
    // The design's places, in rows: the identification, the legend, the totals, the
    // list, which takes what the window has left, and the buttons at its foot.
    auto* cnpj = Painel(this, "PanCgcPend", Formata_CNPJ(d.Nu_CNPJ), Twips(2775, 315));
    auto* anoPainel = Painel(this, "PanTofgPend", ano, Twips(2055, 315));
    auto* tipoPainel = Painel(this, "Pandatapend", tipo, Twips(2775, 315));
    auto* legenda = new QLabel(Legenda_Pendencias(), this);
    legenda->setObjectName(QStringLiteral("Label1"));
    legenda->setWordWrap(true);
    // The blanks of the legend break it into its three lines at this width.
    legenda->setFixedWidth(Twips_Em_Pixels(7935));
    auto* erros = Painel(this, "PanErro", QStringLiteral("Total de Erros - %1").arg(TotalErros), Twips(2055, 300));
    auto* avisos = Painel(this, "panAviso", QStringLiteral("Total de Avisos - %1").arg(TotalAvisos), Twips(2055, 300));

    TDBGrid1_->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1_->setMinimumHeight(Twips_Em_Pixels(1500));
    TDBGrid1_->setModel(modelo_);
    TDBGrid1_->setWordWrap(true);
    TDBGrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TDBGrid1_->horizontalHeader()->setStretchLastSection(true);
    TDBGrid1_->setColumnWidth(0, Twips_Em_Pixels(3400));
    TDBGrid1_->setColumnWidth(1, Twips_Em_Pixels(900));
    // A list that cannot be read is not shown: the failure goes to the command that
    // opens the window, which tells it as the list not shown.
    modelo_->Carrega(SQLPendencias);

    auto* imprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("CmdImprimir"));
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("ComFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->setSpacing(0);
    botoes->addStretch(1);
    for (QPushButton* b : {imprimir, fechar}) {
        // Neither is the window's default: Enter in the list prints nothing and leaves
        // the window open; on a button it presses that button.
        b->setAutoDefault(false);
        b->setMinimumSize(Twips(975, 300));
        botoes->addWidget(b);
    }
    connect(imprimir, &QPushButton::clicked, this, Protegido(this, &frmVerifica::imprime));
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);

    auto* leiaute = new QVBoxLayout(this);
    leiaute->setContentsMargins(Twips_Em_Pixels(120), Twips_Em_Pixels(30), Twips_Em_Pixels(120), Twips_Em_Pixels(60));
    leiaute->setSpacing(Twips_Em_Pixels(30));
    leiaute->addLayout(Linha({{cnpj, 0}, {anoPainel, Twips_Em_Pixels(225)}, {tipoPainel, Twips_Em_Pixels(225)}}));
    leiaute->addLayout(Linha({{legenda, 0}}));
    leiaute->addLayout(Linha({{erros, 0}, {avisos, Twips_Em_Pixels(2145)}}));
    leiaute->addWidget(TDBGrid1_, 1);
    leiaute->addLayout(botoes);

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
