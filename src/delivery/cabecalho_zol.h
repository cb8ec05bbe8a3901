#pragma once
// The two identification lines of the delivery file: the header (line 1, put at byte
// 1 after T9 because it carries the control number of everything after it) and R01;
// and the values computed for the header: the summary code and amount, the control
// code and the rectified declaration's receipt number.

#include "delivery/linha_fixa.h"

#include <QString>

#include <optional>

namespace entrega {

// The DECLARACAO and REPRESENTANTE_RESPONSAVEL rows of the declaration being written,
// read once by the writer before the first line.
extern LinhaBanco Linha_Declaracao;
extern LinhaBanco Linha_Representante;

// The header's values the receipt section repeats, as GravarHeader left them.
struct RegHeader {
    QString texto;          // the 364 characters before the header's own code
    QString codigoResumo;   // two characters, blanks when there is none
    QString valorResumo;    // fourteen characters
    QString codigoControle; // fourteen digits
};
extern RegHeader RegHeaderTXT;
// The control number of the header (the running value after T9), for the receipt.
extern QString NumeroControle;

// Builds the header and puts it with its code at byte 1; false after a message.
bool GravarHeader();
// Builds R01 and writes it; false after a message or a file failure.
bool Grava_R01(int tamanho);

// The summary amount (14 characters, cents, "-" and 13 digits when negative) and its
// two-character code, which stays as it was where no row of the tables gives one;
// nullopt when the amount does not fit.
std::optional<QString> Calcula_Valor_Resumo(QString& codigo);
// Ten digits of the rectified declaration's receipt number, or ten blanks.
QString ObtemReciboRetificada();

// The declaration's year: the calendar year in the normal situation, the exercise
// year in a special one.
QString Ano_Declaracao_ZOL();

} // namespace entrega
