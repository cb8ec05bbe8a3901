#pragma once
// The printed delivery receipt and the penalty notice of a late delivery, from the
// records that LerRecibo filled, on Printer() in character cells of "Courier New".
// A printer failure anywhere is reported once (TrataErroImpressao), sets
// CancelaImpressao and abandons the document: a receipt or notice is never printed
// with parts missing. Cancel in the print-job window stops the receipt at its next
// test of the flag, and the notice is then not printed.

#include <QString>

namespace entrega {

// The receipt: one page.
void Impressao_Recibo();
// The notice of model 1, 2 or 3: one page, its own document.
void Imprime_Notificacao(int modelo);

// Twice the months late, at most 20.
int PercentualMulta();
// The formula of the penalty base for a summary code ("01" to "21"); "" otherwise.
QString FormulaBaseMulta(const QString& codigo);
// NumeroControle followed by its two modulo-11 check digits.
QString NumeroReciboDV();
// What the notice asks to pay, in ten-thousandths: the reduced value when the minimum
// applies, otherwise half of it cut after the second decimal.
qint64 ValorPagamentoNotificacao();
// An amount in ten-thousandths as "1.234,57": "." grouping, "," and two decimals,
// whatever the locale (cut, not rounded, after the second decimal).
QString Formata_Valor_Recibo(qint64 dezMilesimos);

// Installs the receipt and the notice as the print-job window's job 2.
void Registra_Impressao_Recibo();

} // namespace entrega
