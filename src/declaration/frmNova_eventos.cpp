// The new-declaration window: what each choice does to the record and to the choices
// below it, the checks of its fields and the actions of its buttons.

#include "declaration/classificacao.h"
#include "declaration/criticas_nova.h"
#include "declaration/frmNova.h"
#include "declaration/nova_declaracao.h"
#include "declaration/periodos.h"
#include "data/banco_dados.h"
#include "data/criticas.h"
#include "shell/controles.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/principal.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"
#include "shell/protecao.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// Turns each user choice into a change of the shared record DadosNovaDeclaracao and then brings
// the dependent controls into line with it. The signal connections come first, and fields that are
// judged on losing the focus go through a list that the event filter searches. A change high in
// the window, such as the situation or the form of taxation, clears the groups below before
// showing, refilling or enabling what the new value allows. Most handlers store first, because the
// rules that follow read the record rather than the controls, and finish with Habilita_Ok. Ok
// computes the periods, checks the combination and then saves; the result decides whether the
// window closes.
void Escolhe_Codigo(QComboBox* combo, const QString& codigo);

namespace {

// Reads the code stored as the item's data, not the visible text. With no item selected the data
// is invalid and the result is an empty string, which callers turn into their own "no choice"
// value.
QString Codigo(const QComboBox* c) {
    return c->currentData().toString();
}

// Compares whole strings, so "06" does not match "6". This matters because forms have
// one-character codes while entity types have two.
bool Em(const QString& v, std::initializer_list<const char*> l) {
    for (const char* x : l)
        if (v == QLatin1String(x))
            return true;
    return false;
}

} // namespace

// Buttons are wired through clicked, which setChecked does not emit: code that ticks or unticks a
// box must update the record itself. Combos are wired through currentIndexChanged, which also
// fires when code changes the selection, so their handlers must cope with an empty selection.
void frmNova::liga() {
    for (int i = 0; i < 2; ++i)
        connect(optSituacao_[i], &QRadioButton::clicked, this, Protegido([this, i] { situacaoClicada(i); }));
    connect(cboSitEsp_, &QComboBox::currentIndexChanged, this, Protegido(this, &frmNova::eventoEscolhido));
    connect(chkRetificadora_, &QCheckBox::clicked, this, Protegido(this, &frmNova::retificadoraClicada));
    // Typing only refreshes the state of Ok; cnpjDeixado judges and stores the number once the
    // focus leaves, so a half-typed number raises no message.
    connect(mskCNPJ_, &QLineEdit::textChanged, this, Protegido(this, &frmNova::Habilita_Ok));
    aoSair(mskCNPJ_, &frmNova::cnpjDeixado);
    ligaCampos();
    connect(chkRefis_, &QCheckBox::clicked, this, Protegido(this, &frmNova::refisClicado));
    connect(chkPaes_, &QCheckBox::clicked, this,
            Protegido([](bool m) { DadosNovaDeclaracao.In_Paes = m ? "1" : "0"; }));
    connect(cboFormaTributacao_, &QComboBox::currentIndexChanged, this, Protegido(this, &frmNova::formaEscolhida));
    connect(cboQualificacao_, &QComboBox::currentIndexChanged, this, Protegido(this, &frmNova::qualificacaoEscolhida));
    cboQualificacao_->installEventFilter(this);
    connect(cboApuracao_, &QComboBox::currentIndexChanged, this, Protegido(this, &frmNova::apuracaoEscolhida));
    // The quarter number is itself the index, from 1 to 4, which is why these arrays have five
    // slots. The handlers pass the same number on to DefineFlag.
    for (int q = 1; q <= 4; ++q) {
        connect(cboApuraIR_CSLL_[q], &QComboBox::currentIndexChanged, this,
                Protegido([this, q] { regimeEscolhido(q); }));
        connect(chkTrimArbitramento_[q], &QCheckBox::clicked, this, Protegido([this, q] { arbitramentoClicado(q); }));
    }
    for (int i = 1; i <= 8; ++i)
        connect(chkFichas_[i], &QCheckBox::clicked, this, Protegido([this, i] { fichaClicada(i); }));
    for (int i = 1; i <= 9; ++i)
        connect(chkInformacoesEconomicas_[i], &QCheckBox::clicked, this, Protegido([this, i](bool m) {
            Flag_Informacao_Economica(DadosNovaDeclaracao, i) = m ? "1" : "0";
            Habilita_Ok();
        }));
    // Pairs each plain yes/no box with its one-character flag in the record through a pointer to
    // member. A further box of this kind needs only a row here, provided nothing else depends on
    // its click.
    const std::pair<QCheckBox*, Fixo<1> RegNovaDeclaracao::*> simples[] = {
        {chkIsencaoReducao_, &RegNovaDeclaracao::In_Isencao_Reducao},
        {chkAtividadeRural_, &RegNovaDeclaracao::In_AtivRural},
        {chkIPI_, &RegNovaDeclaracao::In_IPI},
        {chkParticipacaoColigadas_, &RegNovaDeclaracao::In_Participacao_Coligadas},
        {chkPjComExportadora_, &RegNovaDeclaracao::In_Pj_Com_Exportadora},
        {chkEFetuouVendasExportadora_, &RegNovaDeclaracao::In_Efetuou_Vendas_Exportadora}};
    // Each binding is copied by name: clang 14 cannot capture a structured binding.
    for (const auto& [caixa, campo] : simples)
        connect(caixa, &QCheckBox::clicked, this, Protegido([this, campo = campo](bool m) {
            DadosNovaDeclaracao.*campo = m ? "1" : "0";
            Habilita_Ok();
        }));
    // The button's index is the stored answer: the first stores "1", the second "2".
    for (int i = 1; i <= 2; ++i) {
        connect(optPJSujeitaAliquota15_[i], &QRadioButton::clicked, this, Protegido([this, i] {
            DadosNovaDeclaracao.In_PJ_Sujeita_Aliquota_CSLL_15 = QString::number(i);
            Habilita_Ok();
        }));
        connect(optRTT_[i], &QRadioButton::clicked, this, Protegido([this, i] {
            aviso("000150", vbInformation);
            DadosNovaDeclaracao.In_Optante_RTT = QString::number(i);
            Habilita_Ok();
        }));
    }
    connect(chkDesenquadramento_, &QCheckBox::clicked, this, Protegido(this, &frmNova::desenquadramentoClicado));
    connect(chkInclusaoSimples_, &QCheckBox::clicked, this, Protegido(this, &frmNova::inclusaoClicada));
    connect(cmdOK_, &QPushButton::clicked, this, Protegido(this, &frmNova::okClicado));
    connect(cmdCancelar_, &QPushButton::clicked, this, Protegido(this, &frmNova::cancelarClicado));
}

// The mouse over the qualification combo makes its tool tip the name it shows, which a
// narrow combo may cut.
bool frmNova::eventFilter(QObject* objeto, QEvent* evento) {
    // Serves two kinds of object: the qualification combo, for its tool tip, and the fields
    // registered by aoSair, for their checks on leaving. The event is then handed to the base
    // class, so the control still does its own focus handling.
    return Executa_Operacao(false, [&]() -> bool {
        if (objeto == cboQualificacao_ && (evento->type() == QEvent::Enter || evento->type() == QEvent::ToolTip))
            cboQualificacao_->setToolTip(cboQualificacao_->currentText());
        if (evento->type() == QEvent::FocusOut) {
            // Another window taking the focus, or a field's own menu, leaves nothing.
            const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
            if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
                for (const auto& [campo, deixado] : saidas_)
                    if (campo == objeto)
                        (this->*deixado)();
        }
        return QDialog::eventFilter(objeto, evento);
    });
}

// The field and its handler are kept as a pair and the window becomes the field's event filter.
// The filter runs the handler of each matching pair without stopping at the first, so registering
// a field twice would run both handlers.
void frmNova::aoSair(QLineEdit* campo, void (frmNova::*deixado)()) {
    saidas_.emplace_back(campo, deixado);
    campo->installEventFilter(this);
}

// Starts the window over for the chosen situation. The remembered dates are forgotten along with
// the fields: otherwise periodoInicialDeixado would find the start field empty and put the old
// start back, and dataDigitada would treat the same date typed again as already taken.
void frmNova::situacaoClicada(int indice) {
    Expande_Janela(false);
    guardadoInicio_.clear();
    guardadoEvento_.clear();
    guardadoDesenquadramento_.clear();
    guardadoInclusao_.clear();
    DadosNovaDeclaracao.In_Situacao_Declaracao = QString::number(indice);
    for (int g : {2, 3, 4, 5, 6, 7, 9, 10, 11, 30, 31, 32})
        Limpa_Grupo(g);
    TDBMPerInicial_->clear();
    defineFimPeriodo(DadosNovaDeclaracao.Da_Periodo_Final);
    // The record holds day and month without separators: "3112" with the year 2010 is shown as
    // "31/12/2010".
    lblPerFinal_->setText(DadosNovaDeclaracao.Da_Periodo_Final.mid(0, 2) + QLatin1Char('/') +
                          DadosNovaDeclaracao.Da_Periodo_Final.mid(2, 2) + QLatin1Char('/') + ano());
    lblA_->setText(QStringLiteral("/") + ano() + QStringLiteral("  a"));
    lblAnoDesenquadramento_->setText(QStringLiteral("/") + ano());
    lblAnoInclusaoSimples_->setText(QStringLiteral("/") + ano());
    Exibe_SituacaoEspecial();
    // The window's height follows the rows shown: the special situation's row came or
    // went after the window collapsed.
    Expande_Janela(false);
    Habilita_Ok();
}

// No selection counts as event "0", which hides the event date together with its caption and year.
void frmNova::eventoEscolhido() {
    const QString v = Codigo(cboSitEsp_);
    DadosNovaDeclaracao.In_Evento = v.isEmpty() ? QStringLiteral("0") : v;
    const bool comEvento = DadosNovaDeclaracao.In_Evento != "0";
    lblDataEvento_->setVisible(comEvento);
    TDBMDataEvento_->setVisible(comEvento);
    lblAnoEvento_->setVisible(comEvento);
    Habilita_Ok();
}

void frmNova::retificadoraClicada() {
    Mensagem_Habilitada = true;
    if (chkRetificadora_->isChecked()) {
        aviso("000053", vbInformation);
        DadosNovaDeclaracao.In_Retificadora = "1";
        // The group is enabled before the focus moves, since Qt gives no focus to a disabled
        // control.
        fraRetificadora_->setEnabled(true);
        TDBMNu_Retificada_->setFocus();
    } else {
        DadosNovaDeclaracao.In_Retificadora = "0";
        TDBMNu_Retificada_->clear();
        DadosNovaDeclaracao.Nu_RecDecRetificada = QString();
        fraRetificadora_->setEnabled(false);
    }
    Habilita_Ok();
}

// An empty field is accepted without a message and leaves the record alone. A refused number is
// replaced by the last one stored, and the focus returns to the field.
void frmNova::cnpjDeixado() {
    if (saidaIgnorada())
        return;
    const QString t = mskCNPJ_->Value().trimmed();
    if (t.isEmpty())
        return;
    // ValidaCNPJ is asked only about a text of full length, 14 characters; a shorter one goes
    // straight to the refusal.
    if (t.size() == 14 && ValidaCNPJ(t)) {
        DadosNovaDeclaracao.Nu_CNPJ = t;
        Habilita_Ok();
        return;
    }
    aviso("000010", vbCritical);
    mskCNPJ_->SetValue(DadosNovaDeclaracao.Nu_CNPJ.trimmed());
    mskCNPJ_->setFocus();
}

// The flag is stored before anything is laid out again because later rules read it: in forms 2 and
// 5, qualificacaoEscolhida offers ficha 4 and the isenção/redução box only when In_Refis is "1".
void frmNova::refisClicado() {
    DadosNovaDeclaracao.In_Refis = chkRefis_->isChecked() ? "1" : "0";
    Limpa_Grupo(11);
    Configura_FormaTributacao();
    carregaFormas();
    Habilita_Ok();
}

// The form goes into the record first, as Configura_FormaTributacao takes it from there and not
// from the combo.
void frmNova::formaEscolhida() {
    const QString v = Codigo(cboFormaTributacao_);
    DadosNovaDeclaracao.In_Forma_Tributacao = v.isEmpty() ? QStringLiteral("0") : v;
    if (DadosNovaDeclaracao.In_Forma_Tributacao == "0")
        picDesenquadramento_->setVisible(false);
    Configura_FormaTributacao();
    // The rows of the form of taxation came or went: the height follows them.
    Expande_Janela(picDados_->isVisibleTo(this));
    Habilita_Ok();
}

// Lays out the choices below the form of taxation, after resetting them so that answers given for
// another form do not linger. For example, form "4" shows periodicity, arbitramento, Simples
// inclusion, the 15% question and RTT, and hides the quarterly regimes and the desenquadramento.
// Callers must run Habilita_Ok afterwards, and choices already made below the form are lost on
// each call.
void frmNova::Configura_FormaTributacao() {
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    for (int g : {4, 5, 7, 9, 10, 12, 30, 31, 32})
        Limpa_Grupo(g);
    for (int i = 1; i <= 8; ++i)
        chkFichas_[i]->setEnabled(false);
    for (int i = 1; i <= 9; ++i)
        chkInformacoesEconomicas_[i]->setEnabled(false);
    fraInformacoesEconomicas_->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(FraPJSujeitaAliquota15_), static_cast<QWidget*>(FraOptRTT_),
                       static_cast<QWidget*>(chkIPI_), static_cast<QWidget*>(chkParticipacaoColigadas_),
                       static_cast<QWidget*>(chkAtividadeRural_)})
        w->setEnabled(false);
    lblApuracao_->setText(QStringLiteral("Apuração do IRPJ e da CSLL"));

    const QString f = d.In_Forma_Tributacao;
    const bool imune = Em(f, {"6", "7"});
    // With no form chosen there is nothing to refill, so the rows are hidden and the rest is
    // skipped.
    if (f == QLatin1String("0")) {
        for (QWidget* w : {static_cast<QWidget*>(picQualificacao_), static_cast<QWidget*>(picApuracao_),
                           static_cast<QWidget*>(fraArbitramento_), static_cast<QWidget*>(fraInclusaoSimples_),
                           static_cast<QWidget*>(FraPJSujeitaAliquota15_), static_cast<QWidget*>(FraOptRTT_),
                           static_cast<QWidget*>(picDesenquadramento_)})
            w->setVisible(false);
        return;
    }
    // An interim state: the callers end with Habilita_Ok, which settles the button after the
    // refills below.
    cmdOK_->setEnabled(f == QLatin1String("1") ? cmdOK_->isEnabled() : false);
    picQualificacao_->setVisible(true);
    carregaQualificacao();
    // These four forms ask for the periodicity. For forms 2, 3, 5, 8 and 9 the quarterly
    // assessment is computed before Ok runs its checks.
    const bool comApuracao = Em(f, {"1", "4", "6", "7"});
    picApuracao_->setVisible(comApuracao);
    if (comApuracao)
        carregaPeriodicidade();
    if (imune)
        lblApuracao_->setText(QStringLiteral("Apuração da CSLL"));
    fraArbitramento_->setVisible(Em(f, {"4", "5"}));
    fraApuraIR_CSLL_->setVisible(Em(f, {"8", "9"}));
    if (Em(f, {"8", "9"}))
        carregaApuracaoTrimestral();
    // Forms 6 and 7 offer the desenquadramento date, the others the Simples inclusion date. Both
    // are stored in Da_Desenquadramento, so the two rows must not be offered together. For forms 6
    // and 7 the 15% and RTT questions start hidden and return in apuracaoEscolhida.
    fraInclusaoSimples_->setVisible(!imune);
    FraPJSujeitaAliquota15_->setVisible(!imune);
    FraPJSujeitaAliquota15_->setEnabled(!imune);
    FraOptRTT_->setVisible(!imune && f != QLatin1String("3"));
    FraOptRTT_->setEnabled(!imune && f != QLatin1String("3"));
    picDesenquadramento_->setVisible(imune);
    // Form 3 asks nothing about arbitramento: the quarters of the period are copied whole as the
    // arbitrated ones.
    if (f == QLatin1String("3"))
        d.In_Trimestres_Arbitramento = d.In_Trimestres_Periodo.texto();
}

// Switches the dependent boxes off, then enables those that the pair of form and qualification
// allows. Enabling a box does not tick it; the answer is written when the user clicks.
void frmNova::qualificacaoEscolhida() {
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    Limpa_Grupo(4);
    for (QCheckBox* c : {chkAtividadeRural_, chkIsencaoReducao_, chkParticipacaoColigadas_, chkPjComExportadora_,
                         chkEFetuouVendasExportadora_})
        c->setEnabled(false);
    for (int i = 1; i <= 8; ++i)
        chkFichas_[i]->setEnabled(false);
    for (int i = 1; i <= 9; ++i)
        chkInformacoesEconomicas_[i]->setEnabled(false);
    fraInformacoesEconomicas_->setEnabled(false);
    Limpa_Grupo(7);
    chkIPI_->setEnabled(false);
    const QString v = Codigo(cboQualificacao_);
    const QString f = d.In_Forma_Tributacao;
    // An empty selection and both zero codes mean no qualification. The two target fields take
    // zeros of their own width, and the boxes stay disabled.
    if (v.isEmpty() || v == QLatin1String("0") || v == QLatin1String("00")) {
        d.In_Qualificacao_PJ = "0";
        d.In_Tipo_Entidade_Imunes_Isentas = "00";
        Habilita_Ok();
        return;
    }
    chkIPI_->setEnabled(true);
    chkFichas_[7]->setEnabled(true);
    chkParticipacaoColigadas_->setEnabled(true);
    fraInformacoesEconomicas_->setEnabled(true);
    chkPjComExportadora_->setEnabled(Responde_Comercial_Exportadora(f, v));
    chkEFetuouVendasExportadora_->setEnabled(Responde_Comercial_Exportadora(f, v));
    // The chosen code goes to In_Qualificacao_PJ here and to In_Tipo_Entidade_Imunes_Isentas in
    // the other branch. Each branch zeroes the opposite field, so the record never keeps a code in
    // both.
    if (!Em(f, {"6", "7"})) {
        for (int i = 1; i <= 9; ++i)
            chkInformacoesEconomicas_[i]->setEnabled(true);
        d.In_Qualificacao_PJ = v;
        d.In_Tipo_Entidade_Imunes_Isentas = "00";
        // Qualification "1" opens extra choices. Form "1" with it gets fichas 1 to 6, besides
        // ficha 7, enabled above for any qualification; form "1" with another code gets the same
        // without ficha 3.
        const bool geral = v == QLatin1String("1");
        QList<int> fichas;
        if (Em(f, {"1", "4"}))
            fichas = {1, 2, 4, 5, 6};
        else if (f == QLatin1String("3"))
            fichas = {1, 2, 4, 5};
        else if (Em(f, {"2", "5"}))
            fichas = {1, 2, 5};
        else if (Em(f, {"8", "9"}))
            fichas = {1, 2, 5, 6};
        if (geral && Em(f, {"1", "4", "8", "9"}))
            fichas << 3;
        for (int i : fichas)
            chkFichas_[i]->setEnabled(true);
        chkAtividadeRural_->setEnabled(geral && Em(f, {"1", "4", "8", "9"}));
        chkIsencaoReducao_->setEnabled(Em(f, {"2", "5"}) && d.In_Refis == "1" && geral);
    } else {
        for (int i = 1; i <= 5; ++i)
            chkInformacoesEconomicas_[i]->setEnabled(true);
        d.In_Tipo_Entidade_Imunes_Isentas = v;
        d.In_Qualificacao_PJ = "0";
        // setChecked does not emit clicked, so fichaClicada will not run for these boxes. The flag
        // is therefore written by hand, or the record would keep a ficha that the window shows
        // unticked.
        for (int i = 1; i <= 8; ++i) {
            const QSignalBlocker b(chkFichas_[i]);
            chkFichas_[i]->setChecked(false);
            chkFichas_[i]->setEnabled(false);
            Flag_Ficha_Opcional(d, i) = "0";
        }
        // Entity type "11" leaves fichas 5 and 7 available, while a type outside this list leaves
        // only ficha 7, which must be enabled again because the loop has just disabled it.
        chkFichas_[5]->setEnabled(Em(v, {"06", "11", "12"}));
        chkFichas_[7]->setEnabled(true);
    }
    // Has the last word on ficha 4, whatever the lists above enabled. It is off for forms 6 and 7,
    // depends on Refis for forms 2 and 5, and is on for the remaining forms: form "2" gets it with
    // In_Refis "1" and not otherwise.
    chkFichas_[4]->setEnabled(!(Em(f, {"6", "7"}) || (Em(f, {"2", "5"}) && d.In_Refis != "1")));
    Habilita_Ok();
}

// For forms 6 and 7 the periodicity decides whether the 15% and RTT questions apply: codes "1" and
// "2" show them, any other hides them. Groups 31 and 32 are reset first, so a change of
// periodicity requires fresh answers.
void frmNova::apuracaoEscolhida() {
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    const QString v = Codigo(cboApuracao_);
    d.In_Forma_Apuracao = v.isEmpty() ? QStringLiteral("0") : v;
    if (Em(d.In_Forma_Tributacao, {"6", "7"})) {
        const bool pergunta = Em(d.In_Forma_Apuracao, {"1", "2"});
        Limpa_Grupo(31);
        Limpa_Grupo(32);
        FraPJSujeitaAliquota15_->setVisible(pergunta);
        FraOptRTT_->setVisible(pergunta);
        FraPJSujeitaAliquota15_->setEnabled(pergunta);
        FraOptRTT_->setEnabled(pergunta);
        // Passing the current visibility keeps the window expanded or collapsed as it was, and
        // lets its height follow the rows that came or went.
        Expande_Janela(picDados_->isVisibleTo(this));
    }
    Habilita_Ok();
}

// An empty selection and "00" both become the single character "0" for the quarter. The periods
// are then computed again, since they depend on the regimes just changed.
void frmNova::regimeEscolhido(int q) {
    const QString v = Codigo(cboApuraIR_CSLL_[q]);
    DefineFlag(DadosNovaDeclaracao.In_Trimestres_Apuracao_IR_CSLL, q,
               (v.isEmpty() || v == QLatin1String("00")) ? QStringLiteral("0") : v);
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    Habilita_Ok();
}

// At least one quarter of the period must stay without arbitramento; having them all is the state
// that Configura_FormaTributacao gives to form 3.
void frmNova::arbitramentoClicado(int q) {
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    if (chkTrimArbitramento_[q]->isChecked()) {
        DefineFlag(d.In_Trimestres_Arbitramento, q, QStringLiteral("1"));
        // The new flag is set before counting, so it is included. In a period of two quarters with
        // one already ticked, the second tick gives 2 against 2 and is refused; in a period of one
        // quarter the first tick already is.
        if (d.In_Trimestres_Arbitramento.texto().count(QLatin1Char('1')) ==
            d.In_Qtd_Trimestres_Periodo.trimmed().toInt()) {
            aviso("000140", vbCritical);
            // The refusal has to undo both the flag and the tick. The periods are computed
            // afterwards on either path, from the flags as they finally stand.
            DefineFlag(d.In_Trimestres_Arbitramento, q, QStringLiteral("0"));
            const QSignalBlocker b(chkTrimArbitramento_[q]);
            chkTrimArbitramento_[q]->setChecked(false);
        }
    } else {
        DefineFlag(d.In_Trimestres_Arbitramento, q, QStringLiteral("0"));
    }
    Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    Habilita_Ok();
}

// Ficha 8 depends on ficha 1: ticking 1 enables it, and unticking 1 disables and unticks it and
// clears its flag, so the record cannot keep 8 after 1 is given up.
void frmNova::fichaClicada(int i) {
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    Flag_Ficha_Opcional(d, i) = chkFichas_[i]->isChecked() ? "1" : "0";
    if (i == 1 && chkFichas_[1]->isEnabled()) {
        chkFichas_[8]->setEnabled(chkFichas_[1]->isChecked());
        if (!chkFichas_[1]->isChecked()) {
            const QSignalBlocker b(chkFichas_[8]);
            chkFichas_[8]->setChecked(false);
            Flag_Ficha_Opcional(d, 8) = "0";
        }
    }
    if (i == 7 && chkFichas_[7]->isChecked())
        aviso("000110", vbInformation, {textoForma(), textoForma()});
    Habilita_Ok();
}

// Unticking also forgets the remembered date. If "3006" were still remembered, typing it again
// after a new tick would look already taken to dataDigitada, and neither the record nor the
// period's end would receive it.
void frmNova::desenquadramentoClicado() {
    if (chkDesenquadramento_->isChecked()) {
        DadosNovaDeclaracao.In_Desenquadramento = "1";
        Mostra_Data(10, true);
        if (DadosNovaDeclaracao.In_Situacao_Declaracao == "1")
            aviso("000100", vbInformation, {textoForma(), AnoExercicioAtual, textoForma(), AnoExercicioAtual});
        else
            aviso("000070", vbInformation, {textoForma(), textoForma()});
    } else {
        Limpa_Grupo(10);
        guardadoDesenquadramento_.clear();
    }
    Habilita_Ok();
}

// Group 10 selects the desenquadramento controls, and any other number the inclusion ones. The
// captions are not members, so they are looked up by object name; one that is not found is passed
// over.
void frmNova::Mostra_Data(int grupo, bool mostra) {
    const bool desenquadramento = grupo == 10;
    for (QWidget* w : {static_cast<QWidget*>(desenquadramento ? TDBMDataDesenquadramento_ : TDBMDataInclusaoSimples_),
                       static_cast<QWidget*>(desenquadramento ? lblAnoDesenquadramento_ : lblAnoInclusaoSimples_),
                       findChild<QWidget*>(desenquadramento ? QStringLiteral("lblDataDesenquadramento")
                                                            : QStringLiteral("lblDataInclusaoSimples"))})
        if (w)
            w->setVisible(mostra);
}

void frmNova::inclusaoClicada() {
    if (chkInclusaoSimples_->isChecked()) {
        // Shares this flag with desenquadramentoClicado: the form of taxation tells which of the
        // two dates it refers to.
        DadosNovaDeclaracao.In_Desenquadramento = "1";
        Mostra_Data(30, true);
        TDBMDataInclusaoSimples_->clear();
        if (DadosNovaDeclaracao.In_Situacao_Declaracao == "0")
            guardadoInclusao_.clear();
        TDBMDataInclusaoSimples_->setFocus();
    } else {
        Limpa_Grupo(30);
    }
    Habilita_Ok();
}

void frmNova::okClicado() {
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    // Situation "0" carries no event, so an event left in the record is dropped, using the same
    // "00000000" that dataEventoDeixada stores for an empty date.
    if (d.In_Situacao_Declaracao == "0") {
        d.Da_Evento = "00000000";
        d.In_Evento = "0";
    }
    // The number is read from the field once more because cnpjDeixado stores it only after the
    // field has been left, and Ok can be triggered without that.
    d.Nu_CNPJ = mskCNPJ_->Value().trimmed();
    // The checks judge the choices as they will be stored: the period part, and with
    // it the quarterly assessment of forms 2, 3, 5, 8 and 9, computed first.
    QString erro, controle;
    // A database failure here is reported and leaves the window open, with the choices as they
    // were.
    try {
        Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
        erro = Critica_Combinacao(d, &controle);
    } catch (const db::Erro& e) {
        Avisa_Falha(Texto_Erro_Banco(e), Titulo_Aplicativo);
        return;
    }
    if (!erro.isEmpty()) {
        recusaOk(erro, controle);
        return;
    }
    // Volta keeps the window open for corrections, Fecha ends it without a declaration, and
    // Conclui ends it with one. DeclaracaoCriada is set before done, so it already holds the
    // outcome when the dialog finishes.
    switch (Grava_NovaDeclaracao()) {
    case FimNova::Volta:
        return;
    case FimNova::Fecha:
        DeclaracaoCriada = false;
        done(QDialog::Rejected);
        return;
    case FimNova::Conclui:
        DeclaracaoCriada = true;
        done(QDialog::Accepted);
        return;
    }
}

// A refusal of Ok names the choice to change where the window's own checks do not
// say it: the caption of that control, which then takes the focus.
void frmNova::recusaOk(const QString& codigo, const QString& controle) {
    // Stays null when no control was named or none has that name; the message then goes out
    // without a caption and the focus is not moved.
    QWidget* w = controle.isEmpty() ? nullptr : findChild<QWidget*>(controle);
    QString legenda;
    // A button or box gives its own text and a group its title. Any other control, such as a
    // combo, borrows the first label found under its parent, so a frame with several labels
    // depends on their order.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        legenda = b->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        legenda = g->title();
    else if (auto* l = w ? w->parentWidget()->findChild<QLabel*>() : nullptr)
        legenda = l->text();
    // The temporary byte array lives until aviso returns, so the pointer stays valid during the
    // call.
    aviso(codigo.toLatin1().constData(), vbCritical, legenda.isEmpty() ? QVariantList() : QVariantList{legenda});
    // A hidden or disabled control cannot take the focus, so in that case the message alone points
    // to it.
    if (w && w->isVisible() && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}

// Ends like the Fecha outcome of Ok. The choices already written to the record are not undone
// here; DeclaracaoCriada tells that no declaration came of them.
void frmNova::cancelarClicado() {
    DeclaracaoCriada = false;
    done(QDialog::Rejected);
}
