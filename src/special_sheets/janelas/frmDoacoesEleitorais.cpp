/*
 * Binds one donation record to its entry panel and checks the beneficiary's CNPJ when the user
 * leaves it. The constructor loads the two code tables, creates and binds the fields, then calls
 * Inicia. cnpjValido_ is set whenever a row is added or opened for change, and the leaving check
 * receives it.
 */
#include "special_sheets/janelas/frmDoacoesEleitorais.h"

#include "data/criticas.h"
#include "shell/consultas.h"
#include "shell/registros.h"
#include "special_sheets/del_rotinas.h"
#include "special_sheets/janelas/campos_lista.h"

frmDoacoesEleitorais::frmDoacoesEleitorais(QWidget* pai)
    : frmListaRegistros(Familia_DEL(), QStringLiteral("frmDoacoesEleitorais"),
                        QStringLiteral("TDBG_PJ_DOACOES_ELEITORAIS"), pai) {
    // Both tables are loaded before the combos that take them as their source are created.
    Carrega_Tabela_Codigos(daTipos_, QStringLiteral("CB_TIPO_BENEFICIARIO"));
    Carrega_Tabela_Codigos(daFormas_, QStringLiteral("CB_FORMA_DOACAO"));
    TDBMNu_CNPJ = Campo_Mascara("TDBMNu_CNPJ", QStringLiteral("99\\.999\\.999\\/9999\\-99"), Picture3);
    cmbTipoBeneficiario = Campo_Combo("cmbTipoBeneficiario", daTipos_, QStringLiteral("No_Tipo_Beneficiario"),
                                      QStringLiteral("Co_Tipo_Beneficiario"), Picture3);
    cmbFormaDoacao = Campo_Combo("cmbFormaDoacao", daFormas_, QStringLiteral("No_Forma_Doacao"),
                                 QStringLiteral("Co_Forma_Doacao"), Picture3);
    TDBNValor = Campo_Valor("TDBNValor", Picture3);
    Vincula(TDBMNu_CNPJ, QStringLiteral("Nu_CNPJ_Beneficiario"), QStringLiteral("CNPJ do Beneficiário"), 0, 0);
    Vincula(cmbTipoBeneficiario, QStringLiteral("Co_Tipo_Beneficiario"), QStringLiteral("Tipo de Beneficiário"), 0, 1);
    Vincula(cmbFormaDoacao, QStringLiteral("Co_Forma_Doacao"), QStringLiteral("Forma de Doação"), 1, 0);
    Vincula(TDBNValor, QStringLiteral("Valor"), QStringLiteral("Valor"), 1, 1);
    Inicia();
}

// Clearing cnpjValido_ keeps the CNPJ of a row edited earlier from reaching the new row's check.
void frmDoacoesEleitorais::Apos_Incluir() {
    TDBNValor->SetValue(0);
    cnpjValido_.clear();
}

// The check starts from the CNPJ the row already holds.
void frmDoacoesEleitorais::Apos_Alterar() { cnpjValido_ = TDBMNu_CNPJ->Value(); }

bool frmDoacoesEleitorais::Critica_Saida(QWidget* controle) {
    // The other fields are left without a check.
    if (controle != TDBMNu_CNPJ)
        return true;
    return Critica_Ao_Sair(TDBMNu_CNPJ, cnpjValido_, ValidaCNPJ, QStringLiteral("570020"), Lista().Descricao().tag,
                           Modo_DEL);
}
