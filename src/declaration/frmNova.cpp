// The new-declaration window: its controls, its loading and the resets of its groups.

#include "declaration/frmNova.h"

#include "data/banco_dados.h"
#include "declaration/criticas_nova.h"
#include "declaration/nova_declaracao.h"
#include "declaration/periodos.h"
#include "shell/controles.h"
#include "shell/filtros_qt.h"
#include "shell/filtros_teclas.h"
#include "shell/formularios.h"
#include "shell/frmAjuda.h"
#include "shell/mensagens.h"
#include "shell/principal.h"
#include "shell/protecao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The window's outer size, collapsed and expanded.
constexpr double LarguraTwips = 10920;
constexpr double AlturaTwips = 3420;
constexpr double AlturaExpandidaTwips = 8885;

// The help topic of the window ("Abertura de Nova Declaração").
constexpr int ContextoAjudaNova = 9408;

// Returns the pointer it was given, with its concrete type, so a control can be created, named and
// stored in its member in one expression.
template <typename T> T* Nomeado(T* w, const QString& nome) {
    w->setObjectName(nome);
    return w;
}

// A list of names, found as they are typed.
QComboBox* Lista(const QString& nome) {
    // The combo has no parent yet; it gets one, and with it an owner, when a layout of the window
    // takes it in.
    auto* c = Nomeado(new QComboBox, nome);
    Busca_Nome_Digitado(c);
    return c;
}

// In the format a 9 stands for a digit and a backslash makes the next character a fixed separator:
// 99\/99 takes day and month around a slash. The code below treats a four-character Value() of
// such a field as a complete ddmm date.
CampoMascara* Mascara(const QString& nome, const QString& formato) {
    auto* c = Nomeado(new CampoMascara, nome);
    c->SetFormat(formato);
    return c;
}

} // namespace

// Fills a combo from a query: the text of the list column, the bound column as data.
void Preenche_Combo(QComboBox* combo, const QString& sql, const QVariantList& parametros, const QString& lista,
                    const QString& vinculo) {
    // Clearing, adding the first item and setting the index would each signal a change of choice.
    // With the signals blocked, a reload does not look like a choice made by the user.
    const QSignalBlocker bloqueio(combo);
    combo->clear();
    db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot, parametros);
    for (; !rs.Eof(); rs.MoveNext())
        combo->addItem(rs.Valor(lista).toString(), rs.Valor(vinculo).toString());
    // Qt makes the first item added to an empty combo the current one. Going back to -1 leaves the
    // list without a choice until Escolhe_Codigo or the user makes one.
    combo->setCurrentIndex(-1);
}

// Chooses the item whose bound value is the code; none when no item has it.
void Escolhe_Codigo(QComboBox* combo, const QString& codigo) {
    const QSignalBlocker bloqueio(combo);
    // findData gives -1 for a code no item has, and index -1 empties the choice. The resets rely
    // on this when they pass "0" or an empty string. Preenche_Combo stores the bound values as
    // strings, so the code is compared as a string too.
    combo->setCurrentIndex(combo->findData(codigo));
}

// monta() comes first because everything after it uses the controls it creates. The loading part
// then puts the shared record DadosNovaDeclaracao and the controls into the same empty state, with
// carregando_ raised until that is finished.
frmNova::frmNova(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmNova"));
    setWindowTitle(QStringLiteral("Nova Declaração"));
    monta();
    liga();
    Liga_Ajuda(this, cmdAjuda_, ContextoAjudaNova);
    // The window sees the keys before its fields and combos: Shift+Insert and F2 to F12
    // (F4 would drop a combo's list) are discarded, Alt+F4 passes.
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))
            new FiltroTeclasEspeciais(w, [](int codigo, int shift) {
                // Ctrl+V is handed back unchanged, so pasting into the fields keeps working; every
                // other combination is left to the common filter.
                return (codigo == 'V' && shift == CtrlMask) ? codigo : Filtra_Teclas_Especiais(codigo, shift);
            });

    // Loading.
    carregando_ = true;
    // The order counts. Group 1 sets the situation from which ano() takes the year for groups 6,
    // 10 and 30, group 2 empties the event date that 10 and 30 read, and group 3 clears the form
    // before group 6 recomputes the quarters. Group 12 is missing here because group 11 runs it.
    for (int g : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 30, 31, 32})
        Limpa_Grupo(g);
    // monta() creates the two options without captions; they get their years here.
    optSituacao_[0]->setText(AnoCalendarioAtual);
    optSituacao_[1]->setText(AnoExercicioAtual);
    optSituacao_[0]->setChecked(true);
    lblAnoEvento_->setText(QStringLiteral("/") + AnoExercicioAtual);
    carregaFormas();
    Preenche_Combo(cboSitEsp_, QStringLiteral("Select * from CB_Situacao"), {}, QStringLiteral("No_Situacao"),
                   QStringLiteral("In_Situacao"));
    // Groups 6 and 30 have already emptied guardadoInicio_ and guardadoInclusao_, but groups 2 and
    // 10 leave guardadoEvento_ and guardadoDesenquadramento_ alone, so all four are emptied here.
    guardadoInicio_.clear();
    guardadoEvento_.clear();
    guardadoDesenquadramento_.clear();
    guardadoInclusao_.clear();
    // Runs after the resets because it reads the situation and the event from the record: both are
    // "0" now, so the special situation panel and the event date start hidden.
    Exibe_SituacaoEspecial();
    Expande_Janela(false);
    Coloca_No_Topo(this);
    // isVisibleTo(this) tells whether the panel would show once the window does. isVisible() would
    // be false as long as the window itself is hidden, and the window would then be given the
    // collapsed height by mistake.
    Ao_Mudar_Moldura(this, [this] { Expande_Janela(picDados_->isVisibleTo(this)); });
    cmdOK_->setEnabled(false);
    carregando_ = false;
}

// Creates every control and lays it out, without loading data. Controls made without a parent are
// owned by the window's widgets once their layout takes them in. Several labels stay blank here
// and get their text from Limpa_Grupo or defineFimPeriodo, because it contains the year.
void frmNova::monta() {
    // The window takes the height its choices need; they scroll inside it only where
    // the screen is shorter than that. The button row stays below them, always in view.
    QWidget* conteudo = Area_Rolavel(this);
    // The cast relies on Area_Rolavel having given the dialog a QVBoxLayout. It is not checked at
    // run time, so a change of layout type there has to be followed here.
    auto* janela = static_cast<QVBoxLayout*>(layout());
    janela->setContentsMargins(6, 6, 6, 6);
    auto* raiz = new QVBoxLayout(conteudo);
    raiz->setContentsMargins(0, 0, 0, 0);

    // Identification part, always shown.
    auto* ident = new QGridLayout;
    ident->addWidget(new QLabel(QStringLiteral(" CNPJ")), 0, 0);
    // Fourteen digits, grouped 2, 3, 3, 4 and 2 by the fixed separators.
    mskCNPJ_ = Mascara(QStringLiteral("mskCNPJ"), QStringLiteral("99\\.999\\.999\\/9999\\-99"));
    ident->addWidget(mskCNPJ_, 0, 1);
    auto* fraAno = Nomeado(new QGroupBox(QStringLiteral("Ano-calendário")), QStringLiteral("fraSituacao"));
    auto* la = new QHBoxLayout(fraAno);
    for (int i = 0; i < 2; ++i) {
        optSituacao_[i] = Nomeado(new QRadioButton, QStringLiteral("optSituacaoDeclaracao%1").arg(i));
        la->addWidget(optSituacao_[i]);
    }
    ident->addWidget(fraAno, 0, 2);
    picSitEsp_ = Nomeado(new QFrame, QStringLiteral("picSitEsp"));
    auto* ls = new QHBoxLayout(picSitEsp_);
    ls->setContentsMargins(0, 2, 0, 2);
    ls->addWidget(new QLabel(QStringLiteral("Situação Especial")));
    cboSitEsp_ = Lista(QStringLiteral("cboSitEsp"));
    ls->addWidget(cboSitEsp_);
    lblDataEvento_ = new QLabel(QStringLiteral("Data do Evento"));
    ls->addWidget(lblDataEvento_);
    TDBMDataEvento_ = Mascara(QStringLiteral("TDBMDataEvento"), QStringLiteral("99\\/99"));
    ls->addWidget(TDBMDataEvento_);
    lblAnoEvento_ = Nomeado(new QLabel, QStringLiteral("lblAnoEvento"));
    ls->addWidget(lblAnoEvento_);
    ident->addWidget(picSitEsp_, 1, 0, 1, 3);
    chkRetificadora_ = Nomeado(new QCheckBox(QStringLiteral("Declaração Retificadora")), QStringLiteral("chkRetificadora"));
    ident->addWidget(chkRetificadora_, 2, 0);
    fraRetificadora_ = Nomeado(new QGroupBox, QStringLiteral("fraRetificadora"));
    auto* lr = new QHBoxLayout(fraRetificadora_);
    lr->addWidget(new QLabel(QStringLiteral("Nº do Recibo da VORN a ser Retificada")));
    // Twelve digits in pairs: five separated by points, the last after a dash.
    TDBMNu_Retificada_ = Mascara(QStringLiteral("TDBMNu_Retificada"), QStringLiteral("99\\.99\\.99\\.99\\.99\\-99"));
    lr->addWidget(TDBMNu_Retificada_);
    ident->addWidget(fraRetificadora_, 2, 1, 1, 2);
    // The receipt takes input only while the declaration is a rectifying one.
    fraRetificadora_->setEnabled(false);
    auto* lp = new QHBoxLayout;
    lp->addWidget(new QLabel(QStringLiteral("Período:  ")));
    TDBMPerInicial_ = Mascara(QStringLiteral("TDBMPerInicial"), QStringLiteral("99\\/99"));
    lp->addWidget(TDBMPerInicial_);
    // The start field, this label and the end label read as one sentence. For the year 2010 the
    // field holds 01/01, this label adds "/2010  a" and the end label shows 31/12/2010.
    lblA_ = Nomeado(new QLabel, QStringLiteral("lblA"));
    lp->addWidget(lblA_);
    lblPerFinal_ = Nomeado(new QLabel, QStringLiteral("lblPerFinal"));
    lp->addWidget(lblPerFinal_);
    chkRefis_ = Nomeado(new QCheckBox(QStringLiteral("Optante pelo Refis")), QStringLiteral("chkRefis"));
    chkPaes_ = Nomeado(new QCheckBox(QStringLiteral("Optante pelo Paes")), QStringLiteral("chkPaes"));
    lp->addWidget(chkRefis_);
    lp->addWidget(chkPaes_);
    ident->addLayout(lp, 3, 0, 1, 3);
    raiz->addLayout(ident);

    // The lower panel.
    picDados_ = Nomeado(new QFrame, QStringLiteral("picDados"));
    auto* ld = new QGridLayout(picDados_);
    ld->addWidget(new QLabel(QStringLiteral("Forma de Tributação do Lucro")), 0, 0);
    cboFormaTributacao_ = Lista(QStringLiteral("cboFormaTributacao"));
    ld->addWidget(cboFormaTributacao_, 0, 1);
    picQualificacao_ = Nomeado(new QFrame, QStringLiteral("picQualificacao"));
    auto* lq = new QHBoxLayout(picQualificacao_);
    lq->setContentsMargins(0, 2, 0, 2);
    lblQualificacao_ = Nomeado(new QLabel, QStringLiteral("lblQualificacao"));
    cboQualificacao_ = Lista(QStringLiteral("cboQualificacao"));
    lq->addWidget(lblQualificacao_);
    lq->addWidget(cboQualificacao_);
    ld->addWidget(picQualificacao_, 1, 0, 1, 2);
    picApuracao_ = Nomeado(new QFrame, QStringLiteral("picApuracao"));
    auto* lap = new QHBoxLayout(picApuracao_);
    lap->setContentsMargins(0, 2, 0, 2);
    lblApuracao_ = Nomeado(new QLabel, QStringLiteral("lblApuracao"));
    cboApuracao_ = Lista(QStringLiteral("cboApuracao"));
    lap->addWidget(lblApuracao_);
    lap->addWidget(cboApuracao_);
    ld->addWidget(picApuracao_, 2, 0, 1, 2);
    fraApuraIR_CSLL_ = Nomeado(new QGroupBox(QStringLiteral("Apuração do IRPJ e da CSLL por Trimestre")),
                               QStringLiteral("fraApuraIR_CSLL"));
    fraArbitramento_ = Nomeado(new QGroupBox(QStringLiteral("Trimestres de Arbitramento")),
                               QStringLiteral("fraArbitramento"));
    auto* lt = new QGridLayout(fraApuraIR_CSLL_);
    auto* lar = new QHBoxLayout(fraArbitramento_);
    // Quarters count from 1 to 4 in these arrays, as they do in the calls to Flag and DefineFlag,
    // so the same q serves the control and its mark in the record. Each quarter has its own
    // controls because Atualiza_Trimestres hides those outside the period one by one.
    for (int q = 1; q <= 4; ++q) {
        const QString t = QStringLiteral("%1º Trimestre").arg(q);
        lblTrimestre_[q] = new QLabel(t);
        cboApuraIR_CSLL_[q] = Lista(QStringLiteral("cboApuraIR_CSLL%1").arg(q));
        lt->addWidget(lblTrimestre_[q], 0, q);
        lt->addWidget(cboApuraIR_CSLL_[q], 1, q);
        chkTrimArbitramento_[q] = Nomeado(new QCheckBox(t), QStringLiteral("chkTrimArbitramento%1").arg(q));
        lar->addWidget(chkTrimArbitramento_[q]);
    }
    ld->addWidget(fraApuraIR_CSLL_, 3, 0, 1, 2);
    ld->addWidget(fraArbitramento_, 4, 0, 1, 2);
    picDesenquadramento_ = Nomeado(new QFrame, QStringLiteral("picDesenquadramento"));
    auto* lde = new QHBoxLayout(picDesenquadramento_);
    lde->setContentsMargins(0, 2, 0, 2);
    // Created without a caption: it names the year, so Limpa_Grupo(10) writes it.
    chkDesenquadramento_ = Nomeado(new QCheckBox, QStringLiteral("chkDesenquadramento"));
    TDBMDataDesenquadramento_ = Mascara(QStringLiteral("TDBMDataDesenquadramento"), QStringLiteral("99\\/99"));
    lblAnoDesenquadramento_ = Nomeado(new QLabel, QStringLiteral("lblAnoDesenquadramento"));
    lde->addWidget(chkDesenquadramento_);
    // No member keeps this label, so its object name is the way to find it again.
    lde->addWidget(Nomeado(new QLabel(QStringLiteral("Data do Desenquadramento")), QStringLiteral("lblDataDesenquadramento")));
    lde->addWidget(TDBMDataDesenquadramento_);
    lde->addWidget(lblAnoDesenquadramento_);
    ld->addWidget(picDesenquadramento_, 5, 0, 1, 2);
    fraInclusaoSimples_ = Nomeado(new QGroupBox, QStringLiteral("fraInclusaoSimples"));
    auto* lin = new QHBoxLayout(fraInclusaoSimples_);
    chkInclusaoSimples_ = Nomeado(new QCheckBox(QStringLiteral("Inclusão no Simples Nacional")),
                                  QStringLiteral("chkInclusaoSimples"));
    TDBMDataInclusaoSimples_ = Mascara(QStringLiteral("TDBMDataInclusaoSimples"), QStringLiteral("99\\/99"));
    lblAnoInclusaoSimples_ = Nomeado(new QLabel, QStringLiteral("lblAnoInclusaoSimples"));
    lin->addWidget(chkInclusaoSimples_);
    lin->addWidget(Nomeado(new QLabel(QStringLiteral("Data da Inclusão")), QStringLiteral("lblDataInclusaoSimples")));
    lin->addWidget(TDBMDataInclusaoSimples_);
    lin->addWidget(lblAnoInclusaoSimples_);
    ld->addWidget(fraInclusaoSimples_, 6, 0, 1, 2);
    // Both date rows must exist by now. The numbers 10 and 30 are the same group numbers that
    // Limpa_Grupo uses for these two rows.
    Mostra_Data(10, false);
    Mostra_Data(30, false);
    FraPJSujeitaAliquota15_ = Nomeado(new QGroupBox(QStringLiteral("PJ Sujeita à Alíquota da CSLL de 15%")),
                                      QStringLiteral("FraPJSujeitaAliquota15"));
    FraOptRTT_ = Nomeado(new QGroupBox(QStringLiteral("Optante pelo RTT")), QStringLiteral("FraOptRTT"));
    auto* lc = new QHBoxLayout(FraPJSujeitaAliquota15_);
    auto* lrt = new QHBoxLayout(FraOptRTT_);
    // Index 1 is Sim and index 2 is Não in both pairs. Each pair has its own group box as parent,
    // which keeps the two questions independent: Qt makes radio buttons exclusive among those with
    // the same parent.
    for (int i = 1; i <= 2; ++i) {
        const QString t = i == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
        optPJSujeitaAliquota15_[i] = Nomeado(new QRadioButton(t), QStringLiteral("optPJSujeitaAliquota15_%1").arg(i));
        optRTT_[i] = Nomeado(new QRadioButton(t), QStringLiteral("optRTT%1").arg(i));
        lc->addWidget(optPJSujeitaAliquota15_[i]);
        lrt->addWidget(optRTT_[i]);
    }
    ld->addWidget(FraPJSujeitaAliquota15_, 7, 0);
    ld->addWidget(FraOptRTT_, 7, 1);
    // The position in this list is the sheet's number: box i takes caption i - 1 and belongs to
    // Flag_Ficha_Opcional(d, i). Moving a caption would tie it to another sheet's flag. The texts
    // are plain char strings with accents, hence fromUtf8 below.
    const char* fichas[] = {"Operações com o Exterior", "Doações a Campanhas Eleitorais", "Lucro da Exploração",
                            "Participações no Exterior", "Administradora de Fundos e Clubes de Investimentos",
                            "Finor/Finam/Funres", "Ativos no Exterior",
                            "Operações com Pessoa Vinculada/Interposta Pessoa/País com Tributação Favorecida"};
    auto* fraFichas = new QGroupBox;
    auto* lf = new QVBoxLayout(fraFichas);
    lf->setContentsMargins(6, 4, 6, 4);
    lf->setSpacing(2);
    for (int i = 1; i <= 8; ++i) {
        chkFichas_[i] = Nomeado(new QCheckBox(QString::fromUtf8(fichas[i - 1])), QStringLiteral("chkFichas%1").arg(i));
        lf->addWidget(chkFichas_[i]);
    }
    chkAtividadeRural_ = Nomeado(new QCheckBox(QStringLiteral("Atividade Rural")), QStringLiteral("chkAtividadeRural"));
    chkIsencaoReducao_ = Nomeado(new QCheckBox(QStringLiteral("Isenção e Redução do Imposto")),
                                 QStringLiteral("chkIsencaoReducao"));
    chkIPI_ = Nomeado(new QCheckBox(QStringLiteral("Apuração e Informações de IPI no Período")), QStringLiteral("chkIPI"));
    chkParticipacaoColigadas_ = Nomeado(new QCheckBox(QStringLiteral("Participação Permanente em Coligadas ou Controladas")),
                                        QStringLiteral("chkParticipacaoColigadas"));
    chkPjComExportadora_ = Nomeado(new QCheckBox(QStringLiteral("PJ Comercial Exportadora")),
                                   QStringLiteral("chkPjComExportadora"));
    chkEFetuouVendasExportadora_ = Nomeado(
        new QCheckBox(QStringLiteral("PJ Efetuou Vendas a Empresa Comercial Exportadora com Fim Específico de Exportação")),
        QStringLiteral("chkEFetuouVendasExportadora"));
    for (QCheckBox* c : {chkAtividadeRural_, chkIsencaoReducao_, chkIPI_, chkParticipacaoColigadas_,
                         chkPjComExportadora_, chkEFetuouVendasExportadora_}) {
        // These six start disabled. The resets in Limpa_Grupo take away their ticks but do not
        // change whether they are enabled.
        c->setEnabled(false);
        lf->addWidget(c);
    }
    // The optional sheets and the economic information one under the other: their
    // captions are as wide as the window.
    ld->addWidget(fraFichas, 8, 0, 1, 2);
    // As with the sheets, the position gives the number: box i shows caption i - 1 and goes with
    // Flag_Informacao_Economica(d, i), so the order must stay as it is.
    const char* economicas[] = {
        "Comércio Eletrônico e Tecnologia da Informação", "Royalties Recebidos do Brasil e do Exterior",
        "Royalties Pagos a Beneficiários do Brasil e do Exterior",
        "Rendimentos Relativos a Serviços, Juros e Dividendos Recebidos do Brasil e do Exterior",
        "Pagamentos ou Remessas a Título de Serviços, Juros e Dividendos a Beneficiários do Brasil e do Exterior",
        "Inovação Tecnológica e Desenvolvimento Tecnológico", "Capacitação de Informática e Inclusão Digital",
        "PJ Habilitada no Repes, Recap, Padis, PATVD ou Reidi", "Pólo Industrial de Manaus e Amazônia Ocidental"};
    fraInformacoesEconomicas_ = Nomeado(new QGroupBox(QStringLiteral("Informações Econômicas")),
                                        QStringLiteral("fraInformacoesEconomicas"));
    auto* le = new QVBoxLayout(fraInformacoesEconomicas_);
    le->setContentsMargins(6, 4, 6, 4);
    le->setSpacing(2);
    for (int i = 1; i <= 9; ++i) {
        chkInformacoesEconomicas_[i] = Nomeado(new QCheckBox(QString::fromUtf8(economicas[i - 1])),
                                               QStringLiteral("chkInformacoesEconomicas%1").arg(i));
        le->addWidget(chkInformacoesEconomicas_[i]);
    }
    ld->addWidget(fraInformacoesEconomicas_, 9, 0, 1, 2);
    raiz->addWidget(picDados_);
    // Takes up the spare height, so the identification part stays at the top when the lower panel
    // is hidden.
    raiz->addStretch(1);

    auto* botoes = new QHBoxLayout;
    cmdOK_ = Nomeado(new QPushButton(QStringLiteral("Ok")), QStringLiteral("cmdOK"));
    cmdCancelar_ = Nomeado(new QPushButton(QStringLiteral("Cancelar")), QStringLiteral("cmdCancelar"));
    cmdAjuda_ = Nomeado(new QPushButton(QStringLiteral("Ajuda")), QStringLiteral("cmdAjuda"));
    for (QPushButton* b : {cmdOK_, cmdCancelar_, cmdAjuda_}) {
        // A focused button with autoDefault is clicked by Enter. Without it the button ignores the
        // key, which then reaches keyPressEvent and moves the focus on, as it does from the other
        // controls.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    janela->addLayout(botoes);
}

// The year is worked out from the situation at each call and not stored. After a change of
// situation, the labels that contain the year keep the old one until their group is reset or the
// period end is set again.
QString frmNova::ano() const {
    return Ano_Situacao(DadosNovaDeclaracao.In_Situacao_Declaracao);
}

QString frmNova::textoForma() const {
    return cboFormaTributacao_->currentText();
}

// Passes up to four parameters to the message. Positions the list does not fill become nullopt:
// with two entries, par(0) and par(1) carry values and par(2) and par(3) are empty. Entries after
// the fourth are not used.
int frmNova::aviso(const char* codigo, int estilo, const QVariantList& p) {
    const auto par = [&](int i) -> ParametroMensagem {
        return i < p.size() ? ParametroMensagem(p[i]) : std::nullopt;
    };
    return Mensagem(QLatin1String(codigo), estilo, windowTitle(), par(0), par(1), par(2), par(3));
}

// The panel's own visibility is the record of whether the window is expanded; the frame callback
// set in the constructor reads it back to choose the height again. Both must therefore change
// together, through this method.
void frmNova::Expande_Janela(bool visivel) {
    picDados_->setVisible(visivel);
    Dimensiona_Externo(this, LarguraTwips, visivel ? AlturaExpandidaTwips : AlturaTwips);
}

void frmNova::carregaFormas() {
    const QString atual = cboFormaTributacao_->currentData().toString();
    Preenche_Combo(cboFormaTributacao_, QStringLiteral("Select * from CB_FORMA_TRIBUTACAO"), {},
                   QStringLiteral("No_Tributacao"), QStringLiteral("In_Tributacao"));
    // Refilling the list has dropped its choice, so the choice is restored from the record. No
    // signal goes out, and nothing that reacts to a new form is triggered.
    Escolhe_Codigo(cboFormaTributacao_, DadosNovaDeclaracao.In_Forma_Tributacao.texto());
    Q_UNUSED(atual);
}

void frmNova::carregaQualificacao() {
    const QString forma = DadosNovaDeclaracao.In_Forma_Tributacao;
    QVariantList p;
    // The query and its parameters come together: p is filled by this call and must go unchanged
    // to Preenche_Combo.
    const QString sql = Fonte_Qualificacao(forma, DadosNovaDeclaracao.In_Refis, p);
    // Forms 6 and 7 list types of entity in place of qualifications. The column names and the
    // label have to follow the same test, since the two kinds of query return different columns.
    const bool imune = forma == QLatin1String("6") || forma == QLatin1String("7");
    // With no query for the form, the list keeps its present items and just the label is updated.
    // A reload leaves the list without a choice.
    if (!sql.isEmpty())
        Preenche_Combo(cboQualificacao_, sql, p,
                       imune ? QStringLiteral("No_Tipo_Entidade_Imunes_Isentas") : QStringLiteral("No_Qualificacao"),
                       imune ? QStringLiteral("Co_Tipo_Entidade_Imunes_Isentas") : QStringLiteral("In_Qualificacao"));
    lblQualificacao_->setText(imune ? QStringLiteral("Tipo de Entidade") : QStringLiteral("Qualificação da Pessoa Jurídica"));
}

void frmNova::carregaPeriodicidade() {
    // The list comes back with nothing chosen; In_Forma_Apuracao in the record is not touched
    // here.
    Preenche_Combo(cboApuracao_, Fonte_Periodicidade(DadosNovaDeclaracao.In_Forma_Tributacao), {},
                   QStringLiteral("No_Periodicidade"), QStringLiteral("In_Periodicidade"));
}

// A quarter's list shows its regime again where the reloaded list still offers it; a
// regime it no longer offers is cleared with the list, so that the record holds only the
// regimes the lists show.
void frmNova::carregaApuracaoTrimestral() {
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    const QString forma = d.In_Forma_Tributacao;
    // The quarterly lists are refilled for forms 8 and 9; for another form both lists and record
    // stay as they are.
    if (forma != QLatin1String("8") && forma != QLatin1String("9"))
        return;
    bool mudou = false;
    for (int q = 1; q <= 4; ++q) {
        const QStringList codigos = Codigos_ApuracaoTrimestral(d, q);
        QVariantList p;
        for (const QString& c : codigos)
            p << c;
        // One placeholder is written for each code, so their number always matches p: three codes
        // give "In (?,?,?)".
        Preenche_Combo(cboApuraIR_CSLL_[q],
                       QStringLiteral("Select * from CB_Apuracao_Trimestral Where In_Apuracao_Trimestre In (%1)")
                           .arg(QStringList(codigos.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                       p, QStringLiteral("No_Apuracao_Trimestre"), QStringLiteral("In_Apuracao_Trimestre"));
        const QString regime = Flag(d.In_Trimestres_Apuracao_IR_CSLL, q);
        // "0" means that no regime was chosen for the quarter, and the refilled list already shows
        // no choice.
        if (regime == QLatin1String("0"))
            continue;
        Escolhe_Codigo(cboApuraIR_CSLL_[q], regime);
        // A negative index means the reloaded list has no item with this regime.
        if (cboApuraIR_CSLL_[q]->currentIndex() < 0) {
            DefineFlag(d.In_Trimestres_Apuracao_IR_CSLL, q, QStringLiteral("0"));
            mudou = true;
        }
    }
    // Dropped regimes call for one new calculation, made after the loop when all four quarters are
    // settled. Atualiza_Trimestres would not do here: it clears the regime of every quarter,
    // including those just restored.
    if (mudou)
        Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
}

// Returns one numbered group to its empty state, in the record and, for most groups, in its
// controls. Check boxes and combos are reset with their signals blocked, but the masked fields and
// the radio buttons are not, so whatever is connected to those can run during a reset. A number
// without a case does nothing.
void frmNova::Limpa_Grupo(int grupo) {
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    const auto limpa = [](QCheckBox* c) {
        const QSignalBlocker b(c);
        c->setChecked(false);
    };
    // Qt refuses to uncheck the chosen button of an exclusive set, so exclusivity is lifted while
    // both are cleared and then put back.
    const auto desmarca = [](QRadioButton* a, QRadioButton* b) {
        for (QRadioButton* r : {a, b}) {
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
    };
    switch (grupo) {
    case 1:
        // This group resets the record alone; the controls for these values keep what they show.
        // It also changes the situation, and with it the year ano() returns.
        d.Nu_CNPJ = QString();
        d.In_Situacao_Declaracao = "0";
        d.In_Retificadora = "0";
        d.In_Refis = "0";
        d.In_Paes = "0";
        d.In_Isencao_Reducao = "0";
        d.In_Optante_RTT = "0";
        d.In_PJ_Sujeita_Aliquota_CSLL_15 = "0";
        d.Nu_RecDecRetificada = QString();
        break;
    case 2:
        TDBMDataEvento_->clear();
        Escolhe_Codigo(cboSitEsp_, QStringLiteral("0"));
        d.Da_Evento = "00000000";
        d.In_Evento = "0";
        d.In_Optante_RTT = "0";
        d.In_PJ_Sujeita_Aliquota_CSLL_15 = "0";
        break;
    case 3:
        Escolhe_Codigo(cboFormaTributacao_, QStringLiteral("0"));
        d.In_Forma_Tributacao = "0";
        break;
    case 4:
        limpa(chkAtividadeRural_);
        // The comma keeps the box and its flag in one loop body, so each number is cleared on both
        // sides.
        for (int i = 1; i <= 8; ++i)
            limpa(chkFichas_[i]), Flag_Ficha_Opcional(d, i) = "0";
        for (int i = 1; i <= 9; ++i)
            limpa(chkInformacoesEconomicas_[i]), Flag_Informacao_Economica(d, i) = "0";
        // chkIPI_ is not in this list: it has its own group, 7, and keeps its tick when group 4 is
        // reset.
        for (QCheckBox* c : {chkIsencaoReducao_, chkParticipacaoColigadas_, chkPjComExportadora_,
                             chkEFetuouVendasExportadora_})
            limpa(c);
        d.In_AtivRural = d.In_Isencao_Reducao = d.In_Participacao_Coligadas = "0";
        d.In_Pj_Com_Exportadora = d.In_Efetuou_Vendas_Exportadora = "0";
        break;
    case 5:
        Escolhe_Codigo(cboQualificacao_, QStringLiteral("0"));
        Escolhe_Codigo(cboApuracao_, QStringLiteral("0"));
        d.In_Qualificacao_PJ = "0";
        d.In_Forma_Apuracao = "0";
        d.In_Tipo_Entidade_Imunes_Isentas = "00";
        break;
    case 6:
        d.Da_Periodo_Inicial = QString();
        // Both dates must be in the record before Atualiza_Trimestres, which computes the quarters
        // from them. The end label is not written here but by defineFimPeriodo.
        d.Da_Periodo_Final = "3112";
        guardadoInicio_.clear();
        lblA_->setText(QStringLiteral("/") + ano() + QStringLiteral("  a"));
        Atualiza_Trimestres();
        break;
    case 7:
        limpa(chkIPI_);
        d.In_IPI = "0";
        break;
    case 9:
        for (int q = 1; q <= 4; ++q)
            limpa(chkTrimArbitramento_[q]);
        d.In_Trimestres_Arbitramento = "0000";
        break;
    case 10:
    case 30: {
        // Both groups run the same steps on their own box, field and year label.
        QCheckBox* caixa = grupo == 10 ? chkDesenquadramento_ : chkInclusaoSimples_;
        CampoMascara* campo = grupo == 10 ? TDBMDataDesenquadramento_ : TDBMDataInclusaoSimples_;
        QLabel* rotulo = grupo == 10 ? lblAnoDesenquadramento_ : lblAnoInclusaoSimples_;
        limpa(caixa);
        campo->clear();
        Mostra_Data(grupo, false);
        // The two groups share these record fields, so resetting either one also drops a date
        // recorded for the other.
        d.Da_Desenquadramento = "00000000";
        d.In_Desenquadramento = "0";
        if (grupo == 30)
            guardadoInclusao_.clear();
        // Without this date the period ends at the special event, if its date is complete, or else
        // at the year's end. An event date of "3006" gives 30/06; an empty or half-typed one gives
        // "3112".
        const QString evento = TDBMDataEvento_->Value().trimmed();
        defineFimPeriodo(evento.size() == 4 ? evento : QStringLiteral("3112"));
        rotulo->setText(QStringLiteral("/") + ano());
        // The desenquadramento's box names the year of the declaration: the group is
        // reset at loading and whenever the year option changes.
        if (grupo == 10)
            chkDesenquadramento_->setText(QStringLiteral("Desenquadramento em ") + ano());
        break;
    }
    case 11:
        // Group 11 undoes the choice of form and what hangs on it: the qualification, the
        // assessment choice and, through group 12, the quarterly regimes. It then hides the panels
        // that depend on the form.
        Limpa_Grupo(3);
        Escolhe_Codigo(cboQualificacao_, QStringLiteral("0"));
        Escolhe_Codigo(cboApuracao_, QStringLiteral("0"));
        d.In_Qualificacao_PJ = "0";
        d.In_Tipo_Entidade_Imunes_Isentas = "00";
        Limpa_Grupo(12);
        // The casts give the list a single element type; frames and group boxes mixed together
        // would not compile.
        for (QWidget* w : {static_cast<QWidget*>(picQualificacao_), static_cast<QWidget*>(picApuracao_),
                           static_cast<QWidget*>(fraArbitramento_), static_cast<QWidget*>(fraApuraIR_CSLL_),
                           static_cast<QWidget*>(picDesenquadramento_)})
            w->setVisible(false);
        break;
    case 12:
        // An empty code leaves each list without a choice while its items remain. Which quarters
        // are shown does not change.
        for (int q = 1; q <= 4; ++q)
            Escolhe_Codigo(cboApuraIR_CSLL_[q], QString());
        d.In_Trimestres_Apuracao_IR_CSLL = "0000";
        break;
    case 31:
        desmarca(optPJSujeitaAliquota15_[1], optPJSujeitaAliquota15_[2]);
        // Written after the buttons are cleared, so "0" is the final value even if their signals
        // caused something else to be stored.
        d.In_PJ_Sujeita_Aliquota_CSLL_15 = "0";
        break;
    case 32:
        desmarca(optRTT_[1], optRTT_[2]);
        d.In_Optante_RTT = "0";
        break;
    default:
        break;
    }
}

// The period end label and Da_Periodo_Final follow each other; the quarters are
// recomputed whenever the end moves.
void frmNova::defineFimPeriodo(const QString& ddmm) {
    // Splits ddmm and adds the year: "3006" in 2010 becomes 30/06/2010.
    const QString texto = ddmm.left(2) + QLatin1Char('/') + ddmm.mid(2, 2) + QLatin1Char('/') + ano();
    // Leaving early matters because Atualiza_Trimestres clears arbitration ticks and quarterly
    // regimes; setting the same end again must not lose them. The label is compared as well as the
    // date because it holds the year: after a change of year "3112" is unchanged but the label is
    // out of date.
    if (lblPerFinal_->text() == texto && DadosNovaDeclaracao.Da_Periodo_Final == ddmm)
        return;
    lblPerFinal_->setText(texto);
    DadosNovaDeclaracao.Da_Periodo_Final = ddmm;
    Atualiza_Trimestres();
}

void frmNova::Atualiza_Trimestres() {
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    // Every arbitration box is cleared below, a quarter that leaves the period hidden with
    // its box: the quarters the boxes marked are cleared with them, before the period part
    // is computed, so that no quarter stays arbitrated that no box shows. Form 3 has no
    // boxes: every quarter of its period is arbitrated.
    if (d.In_Forma_Tributacao != "3")
        d.In_Trimestres_Arbitramento = "0000";
    // The loops below read In_Trimestres_Periodo, so the period has to be computed before them.
    Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    for (int q = 1; q <= 4; ++q) {
        const bool noPeriodo = Flag(d.In_Trimestres_Periodo, q) != QLatin1String("0");
        {
            // The tick is removed without a signal, so this is not taken for a click by the user
            // while the quarters are still being worked out.
            const QSignalBlocker b(chkTrimArbitramento_[q]);
            chkTrimArbitramento_[q]->setChecked(false);
        }
        chkTrimArbitramento_[q]->setVisible(noPeriodo);
        // Form 3 copies the period's own mark, "0" included. Quarters outside the period therefore
        // lose an old arbitration mark, although the field was not zeroed above for this form.
        if (d.In_Forma_Tributacao == "3")
            DefineFlag(d.In_Trimestres_Arbitramento, q, Flag(d.In_Trimestres_Periodo, q));
    }
    for (int q = 1; q <= 4; ++q) {
        const bool noPeriodo = Flag(d.In_Trimestres_Periodo, q) != QLatin1String("0");
        lblTrimestre_[q]->setVisible(noPeriodo);
        cboApuraIR_CSLL_[q]->setVisible(noPeriodo);
        // The regime goes for every quarter, including those still in the period. A later
        // carregaApuracaoTrimestral finds "0" and leaves the lists without a choice.
        Escolhe_Codigo(cboApuraIR_CSLL_[q], QString());
        DefineFlag(d.In_Trimestres_Apuracao_IR_CSLL, q, QStringLiteral("0"));
    }
}

// Hides and clears first, then shows what the record asks for, so the result does not depend on
// what was visible before. The panel follows the situation and the date controls follow the event;
// as children of the panel, they stay out of sight while it is hidden, whatever the event.
void frmNova::Exibe_SituacaoEspecial() {
    picSitEsp_->setVisible(false);
    picDesenquadramento_->setVisible(false);
    Escolhe_Codigo(cboSitEsp_, QStringLiteral("0"));
    if (DadosNovaDeclaracao.In_Situacao_Declaracao == "1") {
        Preenche_Combo(cboSitEsp_, QStringLiteral("Select * from CB_Situacao"), {}, QStringLiteral("No_Situacao"),
                       QStringLiteral("In_Situacao"));
        picSitEsp_->setVisible(true);
    }
    const bool comEvento = DadosNovaDeclaracao.In_Evento != "0";
    lblDataEvento_->setVisible(comEvento);
    TDBMDataEvento_->setVisible(comEvento);
    lblAnoEvento_->setVisible(comEvento);
}

// Brings together what only the controls know, such as half-typed dates and whether a question was
// answered, and lets Ok_Habilitado judge it with the record. It changes nothing except the Ok
// button, so it can be called as often as needed.
void frmNova::Habilita_Ok() {
    EstadoJanelaNova e;
    e.cnpj = mskCNPJ_->Value();
    e.dataEvento = TDBMDataEvento_->Value();
    e.desenquadramento = chkDesenquadramento_->isChecked();
    e.dataDesenquadramento = TDBMDataDesenquadramento_->Value();
    e.inclusaoSimples = chkInclusaoSimples_->isChecked();
    e.dataInclusao = TDBMDataInclusaoSimples_->Value();
    // Either answer counts: what matters is that one of the two was chosen, not which.
    e.csll15Escolhida = optPJSujeitaAliquota15_[1]->isChecked() || optPJSujeitaAliquota15_[2]->isChecked();
    e.rttEscolhida = optRTT_[1]->isChecked() || optRTT_[2]->isChecked();
    e.opcaoSituacao = optSituacao_[1]->isChecked() ? 1 : 0;
    // Disabled before the check, so an exception other than db::Erro also leaves the button off.
    cmdOK_->setEnabled(false);
    try {
        cmdOK_->setEnabled(Ok_Habilitado(DadosNovaDeclaracao, e));
    } catch (const db::Erro&) {
        // A database error during the check counts as incomplete, and no message is shown from
        // here.
        cmdOK_->setEnabled(false);
    }
}

// Receives the keys that the focused control did not use up. The returns below leave just the
// lambda, and each of them keeps the key from QDialog, whose own handling would close the window
// on Esc or press a default button on Enter.
void frmNova::keyPressEvent(QKeyEvent* evento) {
    Executa_Operacao([&] {
        if (evento->key() == Qt::Key_Escape) {
            // Esc acts as the Cancelar button does: while that button is disabled the key is
            // dropped.
            if (cmdCancelar_->isEnabled())
                cancelarClicado();
            return;
        }
        if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
            // Enter does nothing in the CNPJ and the date fields; elsewhere it runs the
            // completeness check and moves on.
            for (const CampoMascara* campo : {mskCNPJ_, TDBMPerInicial_, TDBMDataEvento_, TDBMDataDesenquadramento_,
                                               TDBMDataInclusaoSimples_})
                if (focusWidget() == campo)
                    return;
            // The check comes before the focus moves: focusNextChild passes over disabled
            // controls, so an Ok button enabled by this check can be the next stop.
            Habilita_Ok();
            focusNextChild();
            return;
        }
        // Stops these keys for controls without the filter installed in the constructor, such as
        // check boxes. F1 lies outside the range and goes on to QDialog.
        if (evento->key() >= Qt::Key_F2 && evento->key() <= Qt::Key_F12)
            return;
        QDialog::keyPressEvent(evento);
    });
}

// QDialog also calls this when the window is closed from its title bar, so that way out runs the
// same steps as the Cancelar button. Unlike Esc, it does not look at whether the button is
// enabled.
void frmNova::reject() {
    Executa_Operacao([&] {
        cancelarClicado();
    });
}

// Hiding the window takes the focus from its field, which must not be checked then.
void frmNova::done(int resultado) {
    // Must be set before QDialog::done, which hides the window and so triggers the loss of focus.
    // It is not lowered again here.
    fechando_ = true;
    QDialog::done(resultado);
}

// A window destroyed while shown loses its focus in the base destructor, when it is no
// longer this window: nothing of its fields reaches it then.
frmNova::~frmNova() {
    // The search covers children at every depth. Cutting their connections in the destructor's
    // body, while the members still exist, also removes lambdas connected with this window as
    // their context.
    for (QObject* filho : findChildren<QObject*>())
        QObject::disconnect(filho, nullptr, this, nullptr);
}
