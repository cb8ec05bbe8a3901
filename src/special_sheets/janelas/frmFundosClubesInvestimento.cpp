/*
 * Edits one fund or club per row and checks its CNPJ and its two dates as the user leaves them.
 * Apos_Incluir and Apos_Alterar set the three remembered values that Critica_Saida passes on,
 * blank for a new row and taken from the fields for an existing one. The event filter adds a key
 * rule for the two counts and keeps the grid's columns fitted to its width.
 */
#include "special_sheets/janelas/frmFundosClubesInvestimento.h"

#include "data/criticas.h"
#include "shell/registros.h"
#include "special_sheets/criticas_lista.h"
#include "special_sheets/fci_rotinas.h"
#include "special_sheets/janelas/campos_lista.h"

#include <QKeyEvent>
#include <QTableView>

frmFundosClubesInvestimento::frmFundosClubesInvestimento(QWidget* pai)
    : frmListaRegistros(Familia_FCI(), QStringLiteral("frmFundosClubesInvestimento"),
                        QStringLiteral("TDBGFundos_Clubes_Investimento"), pai) {
    TDBMNu_CNPJ = Campo_Mascara("TDBMNu_CNPJ", QStringLiteral("99\\.999\\.999\\/9999\\-99"), Picture3);
    TDBNNu_Quotistas = Campo_Valor("TDBNNu_Quotistas", Picture3, 0);
    TDBNNu_Quotas = Campo_Valor("TDBNNu_Quotas", Picture3, 0);
    TDBNVa_Patrimonio = Campo_Valor("TDBNVa_Patrimonio", Picture3);
    TDBMDataAbertura = Campo_Mascara("TDBMDataAbertura", QStringLiteral("99\\/99\\/9999"), Picture3);
    TDBMDataEncerramento = Campo_Mascara("TDBMDataEncerramento", QStringLiteral("99\\/99\\/9999"), Picture3);
    Vincula(TDBMNu_CNPJ, QStringLiteral("Nu_CNPJ_Fundo"), QStringLiteral("CNPJ"), 0, 0);
    // The position at the end of the period.
    Vincula(TDBNNu_Quotistas, QStringLiteral("Nu_Quotista"), QStringLiteral("Quantidade de Quotistas"), 1, 0);
    Vincula(TDBNNu_Quotas, QStringLiteral("Nu_Quotas"), QStringLiteral("Quantidade de Quotas"), 1, 1);
    Vincula(TDBNVa_Patrimonio, QStringLiteral("Va_Patrimonio"), QStringLiteral("Patrimônio"), 2, 0);
    Vincula(TDBMDataAbertura, QStringLiteral("Da_Abertura"), QStringLiteral("Data de Abertura"), 3, 0);
    Vincula(TDBMDataEncerramento, QStringLiteral("Data_Encerramento"), QStringLiteral("Data de Encerramento"), 3, 1);
    TDBNNu_Quotistas->setToolTip(QStringLiteral("Posição no Final do Período"));
    TDBNNu_Quotas->setToolTip(QStringLiteral("Posição no Final do Período"));
    TDBNVa_Patrimonio->setToolTip(QStringLiteral("Posição no Final do Período"));
    Inicia();
}

// Of the numbers, just the net worth is set to 0 here; the two counts are not touched, and
// eventFilter lets the user empty them.
void frmFundosClubesInvestimento::Apos_Incluir() {
    TDBNVa_Patrimonio->SetValue(0);
    cnpjValido_.clear();
    aberturaValida_.clear();
    encerramentoValido_.clear();
}

// Runs with the row's values already in the fields, since it copies them as the starting point of
// the checks.
void frmFundosClubesInvestimento::Apos_Alterar() {
    cnpjValido_ = TDBMNu_CNPJ->Value();
    aberturaValida_ = TDBMDataAbertura->Value();
    encerramentoValido_ = TDBMDataEncerramento->Value();
}

// Each checked field has its own remembered value and message code. Both dates go through
// Data_Valida one at a time, so neither is compared with the other here.
bool frmFundosClubesInvestimento::Critica_Saida(QWidget* controle) {
    const QString& tag = Lista().Descricao().tag;
    if (controle == TDBMNu_CNPJ)
        return Critica_Ao_Sair(TDBMNu_CNPJ, cnpjValido_, ValidaCNPJ, QStringLiteral("560020"), tag, Modo_FCI);
    if (controle == TDBMDataAbertura)
        return Critica_Ao_Sair(TDBMDataAbertura, aberturaValida_, Data_Valida, QStringLiteral("560070"), tag, Modo_FCI);
    if (controle == TDBMDataEncerramento)
        return Critica_Ao_Sair(TDBMDataEncerramento, encerramentoValido_, Data_Valida, QStringLiteral("560080"), tag,
                               Modo_FCI);
    return true;
}

// Also called from eventFilter, so the columns are shared out again when the visible width
// changes.
void frmFundosClubesInvestimento::Ajusta_Grade() { Reparte_Colunas(Grade(), 1, 6, Lista().Linhas()); }

bool frmFundosClubesInvestimento::eventFilter(QObject* objeto, QEvent* evento) {
    // Delete empties a count.
    if ((objeto == TDBNNu_Quotistas || objeto == TDBNNu_Quotas) && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        // The cast is sound because the object was just matched against the two count fields.
        // Returning true consumes the key, so the field's own handling of Delete does not run
        // after the clearing.
        static_cast<CampoNumero*>(objeto)->clear();
        return true;
    }
    // The viewport is watched because its size is the room the columns really have. The event is
    // not consumed: it goes on to the base filter.
    if (objeto == Grade()->viewport() && evento->type() == QEvent::Resize)
        Ajusta_Grade();
    return frmListaRegistros::eventFilter(objeto, evento);
}
