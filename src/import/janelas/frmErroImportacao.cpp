/*
 * Shows the issues stored under one declaration in a modal window and deletes them as it closes.
 * The constructor reads the totals and the current identification, lays out the panels, then fills
 * the grid through Data1_ and modelo_. A database error in either read is reported and the window
 * is still built. Listing, printing and deleting all use declaracao_, fixed at construction, while
 * the panels depend on the shared current declaration.
 */
#include "import/janelas/frmErroImportacao.h"

#include "data/banco_dados.h"
#include "import/janelas/identificacao.h"
#include "import/relatorio.h"
#include "shell/controle_dados.h"
#include "shell/formularios.h"
#include "shell/frmImprimir.h"
#include "shell/impressao.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/modelo_controle.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/twips.h"
#include "shell/protecao.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A bordered panel of centred text, 375 twips high.
QLabel* Painel(const char* nome, const QString& texto, double larguraTwips) {
    auto* l = new QLabel(texto);
    l->setObjectName(QLatin1String(nome));
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    l->setMinimumSize(Twips_Em_Pixels(larguraTwips), Twips_Em_Pixels(375));
    return l;
}

QLabel* Rotulo(const char* nome, const QString& texto) {
    auto* l = new QLabel(texto);
    l->setObjectName(QLatin1String(nome));
    return l;
}

} // namespace

frmErroImportacao::frmErroImportacao(qint64 declaracao, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), declaracao_(declaracao),
      Data1_(new ControleDados(this)) {
    setObjectName(QStringLiteral("frmErroImportacao"));
    setWindowTitle(QStringLiteral("Relação de Pendências da Importação"));
    setModal(true);
    setStyleSheet(QStringLiteral("frmErroImportacao { background-color: #C0C0C0; }"
                                 "QLabel, QPushButton { font-family: Arial; font-size: 8.25pt; }"
                                 "QLabel { color: #000080; }"));
    setAttribute(Qt::WA_StyledBackground);
    // frmImprimir is given no declaration, only its parent, so the id travels in this shared
    // variable; imprime() sets it again before each print.
    importacao::Declaracao_Pendencias = declaracao_;

    // This comes from Declaracao_Atual and not from declaracao_, and is read just once: the caller
    // must open the matching declaration before constructing the window.
    const Identificacao id = Identificacao_Atual();
    importacao::TotaisImportacao totais;
    try {
        totais = importacao::Totais_Importacao(declaracao_);
    } catch (const db::Erro& e) {
        Avisa_Falha(Diz_O_Feito(Texto_Erro_Banco(e)), Titulo_Aplicativo);
    }

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(Painel("PanCgcPend", id.cnpj, 2775));
    topo->addWidget(Painel("PanAnoPend", id.ano, 2055));
    topo->addWidget(Painel("PanTipopend", id.tipo, 2775));
    raiz->addLayout(topo);
    raiz->addWidget(Rotulo("Label1", QStringLiteral("ERROS:")));
    auto* legenda = new QVBoxLayout;
    legenda->setContentsMargins(Twips_Em_Pixels(660), 0, 0, 0);
    legenda->addWidget(Rotulo("Label3", QStringLiteral("NO REGISTRO TIPO R01 -  IMPEDEM a importação da declaração.")));
    legenda->addWidget(
        Rotulo("Label2", QStringLiteral("NOS DEMAIS REGISTROS -  IMPEDEM a importação do registro indicado.")));
    raiz->addLayout(legenda);
    auto* totaisLinha = new QHBoxLayout;
    totaisLinha->addStretch();
    totaisLinha->addWidget(Painel("PanErro", QStringLiteral("Total de Erros - %1").arg(totais.erros), 2055));
    totaisLinha->addSpacing(Twips_Em_Pixels(735));
    totaisLinha->addWidget(Painel("PanAviso", QStringLiteral("Total de Avisos - %1").arg(totais.avisos), 2055));
    totaisLinha->addStretch();
    raiz->addLayout(totaisLinha);

    auto* grade = new QTableView;
    grade->setObjectName(QStringLiteral("TDBGrid1"));
    modelo_ = new ModeloControle(*Data1_, this);
    // Columns count from 0, so only the fourth is translated: "2" there shows as ERRO and "4" as
    // AVISO, while a "2" in another column stays "2". Codes other than these two show unchanged.
    modelo_->formataTexto = [](int coluna, const QString& valor) {
        if (coluna != 3)
            return valor;
        return valor == QLatin1String("2") ? QStringLiteral("ERRO") : valor == QLatin1String("4") ? QStringLiteral("AVISO") : valor;
    };
    grade->setModel(modelo_);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Wrapping, row heights fitted to the contents and a stretched last section work together: a
    // long message takes several lines in the width left over.
    grade->setWordWrap(true);
    grade->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grade->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(grade, 1);
    try {
        Data1_->DatabaseName = Banco_Dados.Arquivo();
        // The id is bound as the query's parameter. Database and source have to be set before
        // Refresh() runs the query.
        Data1_->DefineRecordSource(QString::fromUtf8(importacao::SQLPendenciasImportacao), {declaracao_});
        Data1_->Refresh();
    } catch (const db::Erro& e) {
        Avisa_Falha(Diz_O_Feito(Texto_Erro_Banco(e)), Titulo_Aplicativo);
    }
    // The short columns as wide as their captions and values; the message takes the rest.
    for (int c = 0; c < 4; ++c)
        grade->resizeColumnToContents(c);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* imprimir = new QPushButton(QStringLiteral("&Imprimir"));
    imprimir->setObjectName(QStringLiteral("CmdImprimir"));
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"));
    fechar->setObjectName(QStringLiteral("ComFechar"));
    for (QPushButton* b : {imprimir, fechar}) {
        b->setMinimumSize(Twips_Em_Pixels(975), Twips_Em_Pixels(380));
        // Buttons in a QDialog are auto-default unless told otherwise; turning it off keeps Enter
        // from pressing one of them.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    connect(imprimir, &QPushButton::clicked, this, Protegido(this, &frmErroImportacao::imprime));
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);

    // The size is in twips, 1440 to the inch: at 96 dpi, 8370 by 6255 is 558 by 417 pixels. It is
    // applied again whenever the frame changes.
    Dimensiona_Externo(this, 8370, 6255);
    Ao_Mudar_Moldura(this, [this] { Dimensiona_Externo(this, 8370, 6255); });
    Centraliza_Form(this);
}

// Both shared variables must be set before the print window is created. The issues still exist
// while it is open, because only done() deletes them.
void frmErroImportacao::imprime() {
    importacao::Declaracao_Pendencias = declaracao_;
    TipoImpressao = ImpressaoImportacao;
    frmImprimir impressao(this);
    impressao.exec();
}

// accept() and reject() both end here, so Fechar and Esc share this one deletion. It runs before
// the base class hides the window and ends exec().
void frmErroImportacao::done(int resultado) {
    // The list closes whether or not its issues could be deleted.
    Executa_Operacao([this] { importacao::Exclui_Pendencias_Importacao(declaracao_); });
    QDialog::done(resultado);
}
