#pragma once
// Transport references of the generic sheets (the texts of Ds_Transp_Col1..3).
//
// Two kinds of text:
//   reference  "F06A  I64C1": "F", the source sheet code left-aligned in five
//              characters, "I", the source line in two digits, "C", the source column
//              of the period (1 to 3); the value of that line of the source sheet for
//              the same period;
//   coded      "#F08" or "#F08   I11": "#" and the code of a rule built into the
//              program (positions 2-7 without blanks); the destination line selects the
//              rule. The optional "I" and two digits name that destination line.

#include <QString>

#include <optional>

namespace sheets {

struct Transporte {
    enum class Tipo { Referencia, Codificado };
    Tipo tipo = Tipo::Referencia;
    QString texto;
    // Referencia
    QString ficha;  // source sheet code, without blanks
    int linha = 0;  // source line
    int coluna = 0; // source column of the period
    // Codificado
    QString codigo;        // "F08", "F09AR", ...
    int linhaDestino = 0;  // the line written after "I"; 0 when the text has none
};

struct AnaliseTransporte {
    std::optional<Transporte> transporte;
    QString erro;
    bool ok() const { return transporte.has_value(); }
};

AnaliseTransporte AnalisaTransporte(const QString& texto);

// The reference text of a source line: Referencia("06A", 64, 1) is "F06A  I64C1".
QString Referencia(const QString& ficha, int linha, int coluna);

} // namespace sheets
