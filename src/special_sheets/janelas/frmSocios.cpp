/*
 * Shows and edits the rows of partners, holders or directors, with fields picked by the sheet code
 * given to the constructor. The constructor binds every control to a column through Vincula and
 * ends with Inicia; the overridden hooks then follow a row through inclusion, change, confirmation
 * and cancelling. While a row is edited on sheets 50 and 51A, country and kind narrow the
 * qualification lists, and the unfiltered lists return when the edit ends. carregando_ marks
 * changes made by the code itself, so that the combo handlers ignore them. lembrado_ carries the
 * values from the start of an edit to Critica_Saida.
 */
#include "special_sheets/janelas/frmSocios.h"

#include "special_sheets/so_rotinas.h"
#include "shell/consultas.h"
#include "shell/controle_dados.h"
#include "shell/controles.h"
#include "shell/formularios.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "special_sheets/janelas/campos_lista.h"
#include "shell/protecao.h"

namespace {

// Any code other than 51A and 51B, sheet 50 among them, gets the identification window's name. It
// is a free function because the name is an argument of the base class constructor.
QString Nome_Janela(const QString& ficha) {
    if (ficha == QLatin1String("51A"))
        return QStringLiteral("frmRendimentosSocios");
    if (ficha == QLatin1String("51B"))
        return QStringLiteral("frmRendimentosDirigentes");
    return QStringLiteral("frmIdentificacaoSocios");
}

// A percentage.
CampoNumero* Numero(const char* nome, QWidget* pai) {
    auto* n = new CampoNumero(2, false, pai);
    n->setObjectName(QLatin1String(nome));
    n->setMaxLength(20);
    return n;
}

} // namespace

// Makes a combo on Picture3 and hands its data source back through fonte, so that the list can be
// reloaded later with another selector. The table is loaded before DefineFonte attaches it to the
// combo. Countries are loaded with the selector "1"; the other tables start without one.
ComboDados* frmSocios::combo(const QString& nome, ControleDados*& fonte, const QString& tabela,
                             const QString& listField, const QString& boundColumn) {
    fonte = new ControleDados(this);
    fonte->setObjectName(QStringLiteral("da") + tabela);
    auto* c = new ComboDados(Picture3);
    c->setObjectName(nome);
    Carrega_Tabela_Codigos(*fonte, tabela, tabela == QLatin1String("CB_PAIS") ? std::optional<QString>(QStringLiteral("1"))
                                                                              : std::nullopt);
    c->DefineFonte(*fonte, listField, boundColumn);
    c->AceitaNomeDigitado();
    return c;
}

frmSocios::frmSocios(const QString& ficha, QWidget* pai)
    : frmListaRegistros(Familia_SO(ficha), Nome_Janela(ficha), QStringLiteral("TDBGSO_Socios"), pai), ficha_(ficha) {
    // The layout below hangs on these two flags; with both false the window is laid out for the
    // directors.
    s50_ = ficha == QLatin1String("50");
    s51A_ = ficha == QLatin1String("51A");
    // Partners (50, 51A): country, kind and number above; directors (51B): the number.
    // Then the name in a row of its own across the panel's width, since a name may be
    // 150 characters long, the qualification below it as wide (its longest name is
    // long too), the amounts last.
    const bool s51B = !s50_ && !s51A_;
    // On 51B both combos stay null, and the later methods take a null cmbPais as the sign that
    // there is no country or kind to filter by.
    if (!s51B) {
        cmbPais = combo(QStringLiteral("cmbPais"), daCB_PAIS, QStringLiteral("CB_PAIS"), QStringLiteral("No_Pais"),
                        QStringLiteral("Co_Pais"));
        cmbIn_PF_PJ = combo(QStringLiteral("cmbIn_PF_PJ"), DaCB_TIPO_CONTRIBUINTE, QStringLiteral("CB_TIPO_CONTRIBUINTE"),
                            QStringLiteral("No_Tipo_Contribuinte"), QStringLiteral("Co_Tipo_Contribuinte"));
        Vincula(cmbPais, QStringLiteral("Co_Pais"), QStringLiteral("País"), 0, 0);
        Vincula(cmbIn_PF_PJ, QStringLiteral("In_PF_PJ"), QStringLiteral("PF/PJ"), 0, 1);
    }
    TDBMNu_CPF_CNPJ = new CampoMascara(Picture3);
    TDBMNu_CPF_CNPJ->setObjectName(QStringLiteral("TDBMNu_CPF_CNPJ"));
    TDBMNu_CPF_CNPJ->SetFormat(MascaraCPF);
    Vincula(TDBMNu_CPF_CNPJ, QStringLiteral("Nu_CPF_CNPJ"), s51B ? QStringLiteral("CPF") : QStringLiteral("CPF/CNPJ"), 0,
            s51B ? 0 : 2);
    TDBTNo_PF_PJ = new CampoTexto(QStringLiteral("2"), 150, Picture3);
    TDBTNo_PF_PJ->setObjectName(QStringLiteral("TDBTNo_PF_PJ"));
    Vincula(TDBTNo_PF_PJ, QStringLiteral("No_Nome_Empresarial"),
            s51B ? QStringLiteral("Nome") : QStringLiteral("Nome/Nome Empresarial"), 1, 0, -1);
    // A name longer than the field shows reads whole in its tool tip.
    connect(TDBTNo_PF_PJ, &QLineEdit::textChanged, TDBTNo_PF_PJ, &QWidget::setToolTip);
    cmbIn_Qualificacao_Socio = combo(QStringLiteral("cmbIn_Qualificacao_Socio"), daCB_QUALIFICACAO_SOCIO,
                                     QStringLiteral("CB_QUALIFICACAO_SOCIO"), QStringLiteral("No_Qualificacao_Socio"),
                                     QStringLiteral("In_Qualificacao_Socio"));
    // Replaces the unfiltered list that combo() has just loaded. The choice lasts as long as the
    // window, because Filtra_Qualificacao and recarrega_listas return at once on this sheet.
    if (s51B) // the directors' qualifications
        Carrega_Tabela_Codigos(*daCB_QUALIFICACAO_SOCIO, QStringLiteral("CB_QUALIFICACAO_SOCIO"),
                               QStringLiteral("02BRASIL"));
    Vincula(cmbIn_Qualificacao_Socio, QStringLiteral("In_Qualificacao_Socio"), QStringLiteral("Qualificação"), 2, 0,
            -1);
    if (s50_) {
        TDBNVa_Percentual_Total = Numero("TDBNVa_Percentual_Total", Picture3);
        TDBNVa_Percentual_Votante = Numero("TDBNVa_Percentual_Votante", Picture3);
        Vincula(TDBNVa_Percentual_Total, QStringLiteral("Va_Percentual_Total"),
                QStringLiteral("Percentual s/ Capital Total"), 3, 0);
        Vincula(TDBNVa_Percentual_Votante, QStringLiteral("Va_Percentual_Votante"),
                QStringLiteral("Percentual s/ Capital Votante"), 3, 1);
        TDBMNu_CPF_Representante = new CampoMascara(Picture3);
        TDBMNu_CPF_Representante->setObjectName(QStringLiteral("TDBMNu_CPF_Representante"));
        TDBMNu_CPF_Representante->SetFormat(MascaraCPF);
        Vincula(TDBMNu_CPF_Representante, QStringLiteral("Nu_CPF_Representante"),
                QStringLiteral("CPF do Representante Legal"), 3, 2);
        cmbIn_Qualificacao_Repre = combo(QStringLiteral("cmbIn_Qualificacao_Repre"), daCB_QUALIFICACAO_REPRE_LEGAL,
                                         QStringLiteral("CB_QUALIFICACAO_REPRE_LEGAL"),
                                         QStringLiteral("No_Qualificacao_Repre"), QStringLiteral("In_Qualificacao_Repre"));
        Vincula(cmbIn_Qualificacao_Repre, QStringLiteral("In_Qualificacao_Repre"),
                QStringLiteral("Qualificação do Representante Legal"), 3, 3);
    } else {
        struct Valor {
            const char* nome;
            const char* campo;
            const char* rotulo;
        };
        // Row 3 gets one amount per entry, from column 0 on: five on 51A, three on 51B.
        // Va_Trabalho is bound on both sheets but through controls of different names, which is
        // why Apos_Incluir looks for both. The captions hold accented letters and so go through
        // fromUtf8; the plain ASCII names can use QLatin1String.
        const QList<Valor> valores =
            s51A_ ? QList<Valor>{{"TDBNVa_Remuneracao", "Va_Trabalho", "Remuneração do Trabalho"},
                                 {"TDBNVa_Lucro", "Va_Lucro", "Lucros / Dividendos"},
                                 {"TDBNVa_Juros_Capital", "Va_Juros_Capital", "Juros sobre o Capital Próprio"},
                                 {"TDBNVa_Rendimentos", "Va_Rendimentos", "Demais Rendimentos"},
                                 {"TDBNVa_IR_Retido_Fonte", "Va_IR_Retido_Fonte", "IR Retido na Fonte"}}
                  : QList<Valor>{{"TDBNVa_Rendimentos_Trabalho", "Va_Trabalho", "Rendimentos do Trabalho"},
                                 {"TDBNVa_Rendimentos", "Va_Rendimentos", "Demais Rendimentos"},
                                 {"TDBNVa_IR_Retido_Fonte", "Va_IR_Retido_Fonte", "IR Retido na Fonte"}};
        for (int i = 0; i < valores.size(); ++i)
            Vincula(Campo_Valor(valores[i].nome, Picture3), QLatin1String(valores[i].campo),
                    QString::fromUtf8(valores[i].rotulo), 3, i);
    }
    // Connected only after the tables are loaded, so that filling the combos above does not reach
    // the handlers.
    if (cmbPais) {
        connect(cmbPais, &QComboBox::currentIndexChanged, this, Protegido([this] { pais_mudou(); }));
        connect(cmbIn_PF_PJ, &QComboBox::currentIndexChanged, this, Protegido([this] { tipo_mudou(); }));
    }
    Inicia();
}

// The number field exists on all three sheets. On 50 and 51A it stands after country and kind,
// which a new row already has filled in by Apos_Incluir.
QWidget* frmSocios::Primeiro_Campo() const { return TDBMNu_CPF_CNPJ; }

// Puts a value into a control, with the two number fields treated apart from the rest. An 11-digit
// number gets the CPF mask and a 14-digit one the CNPJ mask.
void frmSocios::Define_Campo(QWidget* controle, const QVariant& valor) {
    auto* numero = qobject_cast<CampoMascara*>(controle);
    // The representative's field is null outside sheet 50, and numero is null for any control that
    // is not a mask field. Without the test on numero the two nulls would match and the branch
    // would use a null pointer.
    if (numero == TDBMNu_CPF_CNPJ || (numero && numero == TDBMNu_CPF_Representante)) {
        // The mask follows the number's length; another length keeps the mask.
        const QString n = valor.toString().trimmed();
        if (n.size() == 11 || n.size() == 14)
            Mascara_CPF_CNPJ(n, *numero);
        else
            numero->SetValue(n);
        return;
    }
    // Setting a combo fires currentIndexChanged, and the flag keeps pais_mudou and tipo_mudou from
    // resetting the fields being filled. The earlier value is restored, not false, because
    // Apos_Alterar calls this with the flag already raised.
    const bool antes = carregando_;
    carregando_ = true;
    frmListaRegistros::Define_Campo(controle, valor);
    carregando_ = antes;
}

// Takes a snapshot of the four fields that Critica_Saida checks. A field the sheet does not have
// is stored as an invalid QVariant, which is never asked for.
void frmSocios::lembra_atuais() {
    lembrado_.clear();
    const QVariantMap v = Valores();
    for (const char* c : {"Nu_CPF_CNPJ", "Nu_CPF_Representante", "Va_Percentual_Total", "Va_Percentual_Votante"})
        lembrado_.insert(QLatin1String(c), v.value(QLatin1String(c)));
}

// Loads the lists without a selector, so that a row of any country and kind can find its
// qualification. The flag ends as false and not as it was, so call this only outside another
// loading step; the representative's source is null on 51A.
void frmSocios::recarrega_listas() {
    if (!cmbPais)
        return;
    carregando_ = true;
    Carrega_Tabela_Codigos(*daCB_QUALIFICACAO_SOCIO, QStringLiteral("CB_QUALIFICACAO_SOCIO"));
    if (daCB_QUALIFICACAO_REPRE_LEGAL)
        Carrega_Tabela_Codigos(*daCB_QUALIFICACAO_REPRE_LEGAL, QStringLiteral("CB_QUALIFICACAO_REPRE_LEGAL"));
    carregando_ = false;
}

// Leaves the choice of a qualification to the caller: pais_mudou, tipo_mudou and Apos_Alterar each
// set one after the lists have changed.
void frmSocios::Filtra_Qualificacao() {
    if (!cmbPais)
        return;
    const bool antes = carregando_;
    carregando_ = true;
    const QString tipo = cmbIn_PF_PJ->BoundText();
    Carrega_Tabela_Codigos(*daCB_QUALIFICACAO_SOCIO, QStringLiteral("CB_QUALIFICACAO_SOCIO"),
                           Seletor_Qualificacao(cmbPais->BoundText(), tipo));
    const QString mascara = Mascara_Numero(tipo);
    if (!mascara.isEmpty()) {
        // The number is read before the format changes, then put back only if it suits the kind;
        // otherwise the field is emptied. A kind with an empty mask leaves both format and number
        // alone.
        const QString n = TDBMNu_CPF_CNPJ->Value();
        TDBMNu_CPF_CNPJ->SetFormat(mascara);
        TDBMNu_CPF_CNPJ->SetValue(Numero_Serve(tipo, n) ? n : QString());
    }
    if (daCB_QUALIFICACAO_REPRE_LEGAL)
        Carrega_Tabela_Codigos(*daCB_QUALIFICACAO_REPRE_LEGAL, QStringLiteral("CB_QUALIFICACAO_REPRE_LEGAL"),
                               Seletor_Qualificacao_Repre(tipo));
    carregando_ = antes;
}

// Acts only on a choice made during an edit. The qualification goes back to "00" because the old
// one may not be in the new country's list.
void frmSocios::pais_mudou() {
    if (carregando_ || !Lista().Editando())
        return;
    Filtra_Qualificacao();
    cmbIn_Qualificacao_Socio->SetBoundText(QStringLiteral("00"));
}

// A change of kind drops the number as well as the qualifications, since a CPF cannot stand as a
// CNPJ or the reverse.
void frmSocios::tipo_mudou() {
    if (carregando_ || !Lista().Editando())
        return;
    TDBMNu_CPF_CNPJ->SetValue(QString());
    // The remembered number is emptied too; otherwise a refusal would bring the other kind's
    // number back under the new mask.
    lembrado_.insert(QStringLiteral("Nu_CPF_CNPJ"), QString());
    Filtra_Qualificacao();
    cmbIn_Qualificacao_Socio->SetBoundText(QStringLiteral("00"));
    if (cmbIn_Qualificacao_Repre)
        cmbIn_Qualificacao_Repre->SetBoundText(QStringLiteral("0"));
}

// Prepares a new row. The names cover the amounts of all three sheets, and findChild skips those
// this sheet lacks. Country and kind are set with the handlers silenced, so the lists are filtered
// by one explicit call afterwards, when both values are in place.
void frmSocios::Apos_Incluir() {
    carregando_ = true;
    for (const char* c : {"TDBNVa_Percentual_Total", "TDBNVa_Percentual_Votante", "TDBNVa_Remuneracao", "TDBNVa_Lucro",
                          "TDBNVa_Juros_Capital", "TDBNVa_Rendimentos", "TDBNVa_IR_Retido_Fonte",
                          "TDBNVa_Rendimentos_Trabalho"})
        if (auto* n = findChild<CampoNumero*>(QLatin1String(c)))
            n->SetValue(0);
    if (cmbPais) {
        cmbPais->SetBoundText(so::Brasil);
        cmbIn_PF_PJ->SetBoundText(so::PessoaFisica);
    }
    carregando_ = false;
    // The percentages are remembered as the zeros just shown. The number has no entry, so a
    // refused first number gives way to an empty field.
    lembrado_.clear();
    lembrado_.insert(QStringLiteral("Va_Percentual_Total"), 0.0);
    lembrado_.insert(QStringLiteral("Va_Percentual_Votante"), 0.0);
    Filtra_Qualificacao();
    TDBMNu_CPF_CNPJ->SetValue(QString());
}

// The snapshot comes first because Filtra_Qualificacao may change the number's mask and empty the
// field.
void frmSocios::Apos_Alterar() {
    lembra_atuais();
    if (!cmbPais)
        return;
    // The lists for the row's country and kind, the row's values chosen again.
    const int linha = Linha_Atual();
    Filtra_Qualificacao();
    carregando_ = true;
    for (const char* c : {"In_Qualificacao_Socio", "In_Qualificacao_Repre"})
        if (QWidget* w = Controle_De(QLatin1String(c)))
            Define_Campo(w, Lista().Valor(linha, QLatin1String(c)));
    // Takes the number from the list and not from the field, which the filtering may have emptied,
    // and picks the mask by length again: 11 for CPF, 14 for CNPJ.
    const QString n = Lista().Valor(linha, QStringLiteral("Nu_CPF_CNPJ")).toString().trimmed();
    if (n.size() == 11 || n.size() == 14)
        Mascara_CPF_CNPJ(n, *TDBMNu_CPF_CNPJ);
    carregando_ = false;
}

// The full lists must be back before the row is shown; against the filtered ones, a row of another
// country or kind might not find its qualification. Apos_Cancelar keeps the same order.
void frmSocios::Apos_Confirmar() {
    recarrega_listas();
    Mostra_Linha(Linha_Atual());
}

void frmSocios::Apos_Cancelar() {
    recarrega_listas();
    Mostra_Linha(Linha_Atual());
}

// Checks a field when it is left; false refuses the exit. Only the numbers and the percentages are
// checked, and the other fields pass at once. The check receives the whole row's values as well as
// the field, so it can weigh one against another.
bool frmSocios::Critica_Saida(QWidget* controle) {
    const QString campo = Campo_De(controle);
    if (campo != QLatin1String("Nu_CPF_CNPJ") && campo != QLatin1String("Nu_CPF_Representante") &&
        campo != QLatin1String("Va_Percentual_Total") && campo != QLatin1String("Va_Percentual_Votante"))
        return true;
    Mensagem_Habilitada = true;
    const QVariantMap valores = Valores();
    if (const std::optional<FalhaCritica> f = Critica_Campo_SO(ficha_, Lista(), campo, valores)) {
        Mensagem(f->codigo, vbOKOnly + vbCritical, objectName(), std::nullopt, std::nullopt, std::nullopt,
                 std::nullopt, Modo_SO);
        // Calls the base version on purpose, so the mask stays as it is. If 40 was accepted as a
        // percentage and a later entry is refused, the field shows 40 again.
        frmListaRegistros::Define_Campo(controle, lembrado_.value(campo));
        return false;
    }
    // An accepted value becomes the one that the next refusal returns to.
    lembrado_.insert(campo, valores.value(campo));
    return true;
}
