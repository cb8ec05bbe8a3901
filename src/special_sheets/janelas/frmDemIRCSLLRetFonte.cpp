/*
 * Edits the list of income tax, CSLL and social security contribution withheld by paying sources.
 * The public body answer narrows the revenue codes, and answer and code together decide which of
 * the three withheld amounts can be filled in. Both limits belong to the edit: confirming or
 * cancelling brings back all the codes and enables the amounts. filtrando_ keeps the handlers of
 * the two combos quiet while the code itself reloads or sets them.
 */
#include "special_sheets/janelas/frmDemIRCSLLRetFonte.h"

#include "data/criticas.h"
#include "shell/consultas.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "special_sheets/dem_rotinas.h"
#include "special_sheets/janelas/campos_lista.h"
#include "shell/protecao.h"

namespace {
// Each 9 takes a digit and a backslash makes the next character a literal: 14 digits shown as
// 99.999.999/9999-99.
const QString MascaraCNPJ = QStringLiteral("99\\.999\\.999\\/9999\\-99");
const QString Receitas = QStringLiteral("CB_RECEITA_IR_CSLL_RET_FONTE");
} // namespace

frmDemIRCSLLRetFonte::frmDemIRCSLLRetFonte(QWidget* pai)
    : frmListaRegistros(Familia_DEM(), QStringLiteral("frmDemIRCSLLRetFonte"), QStringLiteral("TDBG_PJ_IR_FONTE"), pai) {
    Carrega_Tabela_Codigos(daSimNao_, QStringLiteral("CB_SIM_NAO"));
    Carrega_Tabela_Codigos(daReceitas_, Receitas);
    TDBMNu_CNPJ = Campo_Mascara("TDBMNu_CNPJ", MascaraCNPJ, Picture3);
    TDBTNo_PJ = Campo_Texto("TDBTNo_PJ", 150, Picture3);
    cmbOrgaoPublico = Campo_Combo("cmbOrgaoPublico", daSimNao_, QStringLiteral("No_SimNao"),
                                  QStringLiteral("Co_SimNao"), Picture3);
    cmbCodReceita =
        Campo_Combo("cmbCodReceita", daReceitas_, QStringLiteral("No_Receita"), QStringLiteral("Co_Receita"), Picture3);
    TDBNVa_Rendimento_Bruto = Campo_Valor("TDBNVa_Rendimento_Bruto", Picture3);
    TDBNVa_IRRF = Campo_Valor("TDBNVa_IRRF", Picture3);
    TDBNVa_CSLLRF = Campo_Valor("TDBNVa_CSLLRF", Picture3);
    TDBNVa_ContPrev = Campo_Valor("TDBNVa_ContPrev", Picture3);
    Vincula(TDBMNu_CNPJ, QStringLiteral("Nu_CNPJ"), QStringLiteral("CNPJ Fonte Pagadora"), 0, 0);
    Vincula(TDBTNo_PJ, QStringLiteral("No_Fonte_Pagadora"), QStringLiteral("Nome Empresarial"), 0, 1, 3);
    Vincula(cmbOrgaoPublico, QStringLiteral("In_Orgao_Publico"), QStringLiteral("Órgão Público"), 1, 0);
    Vincula(cmbCodReceita, QStringLiteral("Co_Receita_IRRF"), QStringLiteral("Código Receita"), 1, 1, 3);
    Vincula(TDBNVa_Rendimento_Bruto, QStringLiteral("Va_Rendimento_Bruto"), QStringLiteral("Rendimento Bruto / Receita"),
            2, 0);
    Vincula(TDBNVa_IRRF, QStringLiteral("Va_IRRF"), QStringLiteral("IR Retido na Fonte"), 2, 1);
    Vincula(TDBNVa_CSLLRF, QStringLiteral("Va_CSLLRF"), QStringLiteral("CSLL Retida na Fonte"), 3, 0);
    Vincula(TDBNVa_ContPrev, QStringLiteral("Va_ContPrev"), QStringLiteral("Contribuição Previdenciária\nRetida na Fonte"),
            3, 1);
    connect(cmbOrgaoPublico, &QComboBox::currentIndexChanged, this, Protegido([this] {
        if (filtrando_ || !Lista().Editando())
            return;
        // A new answer narrows the revenue codes; the chosen code goes.
        filtra_receitas(cmbOrgaoPublico->BoundText());
        cmbCodReceita->setCurrentIndex(-1);
        // Called outright, because setCurrentIndex emits nothing when the reload has already left
        // no code chosen, and the amounts would then keep the state of the former code.
        Habilita_Valores_Receita();
    }));
    connect(cmbCodReceita, &QComboBox::currentIndexChanged, this, Protegido([this] {
        if (!filtrando_)
            Habilita_Valores_Receita();
    }));
    Inicia();
    Habilita_Valores_Receita();
}

// Without an answer (nullopt) the whole table is loaded. The flag is always false on return, so a
// caller cannot hold it raised across this call.
void frmDemIRCSLLRetFonte::filtra_receitas(const std::optional<QString>& orgao) {
    filtrando_ = true;
    Carrega_Tabela_Codigos(daReceitas_, Receitas, orgao);
    filtrando_ = false;
}

void frmDemIRCSLLRetFonte::Habilita_Valores_Receita() {
    if (!Lista().Editando())
        return;
    // The leading :: is needed: without it the name would resolve to this member, which takes no
    // arguments, instead of the free function that holds the rule.
    const ValoresReceita v = ::Habilita_Valores_Receita(cmbOrgaoPublico->BoundText(), cmbCodReceita->BoundText());
    const auto aplica = [](CampoNumero* campo, bool aberto) {
        campo->setEnabled(aberto);
        // A closed amount goes to 0, so that a value typed under another code is not left in the
        // row.
        if (!aberto)
            campo->SetValue(0);
    };
    aplica(TDBNVa_IRRF, v.irrf);
    aplica(TDBNVa_CSLLRF, v.csll);
    aplica(TDBNVa_ContPrev, v.contribuicao);
}

void frmDemIRCSLLRetFonte::Apos_Incluir() {
    // The starting answer is set with the handler silenced, and the codes for "2" are then loaded
    // by the explicit call below.
    filtrando_ = true;
    cmbOrgaoPublico->SetBoundText(QStringLiteral("2"));
    filtrando_ = false;
    filtra_receitas(QStringLiteral("2"));
    cmbCodReceita->setCurrentIndex(-1);
    TDBNVa_Rendimento_Bruto->SetValue(0);
    cnpjValido_.clear();
    Habilita_Valores_Receita();
}

void frmDemIRCSLLRetFonte::Apos_Alterar() {
    cnpjValido_ = TDBMNu_CNPJ->Value();
    // Read before the reload, which can drop the selection, and chosen again from the narrowed
    // codes. The amounts are then opened or closed for that pair, and one it closes is zeroed
    // already at this point.
    const QString codigo = cmbCodReceita->BoundText();
    filtra_receitas(cmbOrgaoPublico->BoundText());
    cmbCodReceita->SetBoundText(codigo);
    Habilita_Valores_Receita();
}

void frmDemIRCSLLRetFonte::Apos_Confirmar() {
    // All the codes come back before the row is shown, as its code may lie outside the last
    // narrowing.
    filtra_receitas(std::nullopt);
    Mostra_Linha(Linha_Atual());
    // Enabled directly, since Habilita_Valores_Receita returns at once outside an edit and would
    // leave closed the amounts that the last code had closed.
    for (QWidget* w : {static_cast<QWidget*>(TDBNVa_IRRF), static_cast<QWidget*>(TDBNVa_CSLLRF),
                       static_cast<QWidget*>(TDBNVa_ContPrev)})
        w->setEnabled(true);
}

// A cancelled edit leaves the codes narrowed and amounts closed just as a confirmed one does, so
// it needs the same steps.
void frmDemIRCSLLRetFonte::Apos_Cancelar() { Apos_Confirmar(); }

bool frmDemIRCSLLRetFonte::Critica_Saida(QWidget* controle) {
    if (controle != TDBMNu_CNPJ)
        return true;
    // cnpjValido_ is empty for a new row and the row's own CNPJ for a change; it goes to the check
    // together with ValidaCNPJ and message 540020.
    return Critica_Ao_Sair(TDBMNu_CNPJ, cnpjValido_, ValidaCNPJ, QStringLiteral("540020"), Lista().Descricao().tag,
                           Modo_DEM);
}
