#pragma once
// Rules every line of the delivery file follows, shared by its writer and by every
// reader of delivery-layout files (receipt, list of written declarations, import):
// the character rules, the line check code, the small formatting routines and the
// scaling of amounts. The code page and the CRC themselves live in
// platform/texto/pagina_windows.h.

#include "sheets/engine/valor.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace entrega {

// The character rules of TestaCaracterValido.
enum ModoCaracter : int {
    ModoGravacao = 1, // folds accents, upper-cases the text, refuses what a reader refuses
    ModoLeitura = 2,  // tests only
};

// The check code of a line (its CRC as ten unsigned digits). The running value and its
// ten-digit text are continued over the text followed by its code.
QString CalcHash10(const QString& texto, std::int32_t& acumulado, QString& acumuladoTexto);
// The same over the text's bytes in the Windows code page.
QString CalcHash10_Bytes(QByteArrayView bytes, std::int32_t& acumulado, QString& acumuladoTexto);

// Writing (1): the 51 accented letters become plain ones and the text is upper-cased,
// whatever the result; a character outside codes 32 to 122 of the Windows code page,
// or one of '"', '#', '$', '%', ';', '=', '[', '\', ']', makes the result false.
// Reading (2): the text is left alone; false for a character the reading rule refuses.
// Any other mode gives false.
bool TestaCaracterValido(QString& texto, int modo);

// The writing rule of TestaCaracterValido that also puts the text's bytes in the
// Windows code page at bytes (texto.size() of them), for the writer of the delivery
// file, which needs both. The bytes are set only when the result is true.
bool Regra_Gravacao(QString& texto, char* bytes);

// A header field: the absolute value of a negative number, "0" for a blank text, else
// the text as it is.
QString FormataN(const QString& texto);

// A receipt amount: fifteen "0" when null or negative, else the value with two
// decimals, a decimal comma and no grouping (1234,50).
QString Formata_Double_Rec(const QVariant& valor);

// An amount taken to a scale of 10^casas (2 cents, 3, 4), halves away from zero, as
// an integer; nullopt when it is beyond the range of amounts.
std::optional<qint64> Valor_Escalado(const QVariant& valor, int casas);

// An integer zero-padded to the width; a negative one has "-" and width-1 digits.
// The text may come out wider than the width: the caller compares.
QString Zeros_Com_Sinal(qint64 inteiro, int largura);
// The same text put at the end of destino; returns its length.
qsizetype Zeros_Com_Sinal_Em(QString& destino, qint64 inteiro, int largura);

// The control code of the header: the running value after T9 (ten digits) and the
// declaration's CNPJ give 14 digits.
QString Monta_Codigo_Controle(const QString& hashTexto, const QString& cnpj);

// The header's own code: the check code of the prefix (CNPJ root and the fixed text
// below) followed by the header text. It takes no part in the running value.
QString Codigo_Header(const QString& cnpj, const QString& textoHeader);

// The fixed choices of the header code and the control code. Every reader that checks
// these codes rebuilds them from the same constants.
inline constexpr const char* PrefixoCodigoHeader = "ZOL9"; // unchanged by upper-casing
inline constexpr char DigitoInicialControle = '7';
// Positions (1 to 10) of the running value's digits, in the order they are taken.
inline constexpr int OrdemDigitosControle[10] = {10, 1, 9, 2, 8, 3, 7, 4, 6, 5};
inline constexpr int PosicaoCNPJControle = 8; // the last digit of the CNPJ root
inline constexpr int PesoMaximoControle = 9;  // largest weight of both check digits

} // namespace entrega
