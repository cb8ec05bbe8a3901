/*
 * Reads a transport text into its parts, or refuses it with a message, and writes the reference
 * form back. The first character chooses the path: "#" leads to the coded form, anything else must
 * be a reference. Only the text is judged, against fixed positions and the list of codes; whether
 * the source sheet has that line is not looked up.
 */
#include "transporte.h"

#include "regras_codificadas.h"

namespace sheets {

namespace {

AnaliseTransporte Recusa(const QString& erro) {
    return {std::nullopt, erro};
}

// A sheet code left-aligned and blank-padded in a field of five characters.
bool CampoFicha(const QString& campo, QString& ficha) {
    // "06A  " passes; " 06A " fails, as its start differs from the trimmed code.
    ficha = campo.trimmed();
    return !ficha.isEmpty() && !ficha.contains(QLatin1Char(' ')) &&
           campo.left(ficha.size()) == ficha;
}

bool Digitos(const QString& t) {
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return !t.isEmpty();
}

} // namespace

// A code longer than five characters is cut, and the line is filled with zeros: ("17R", 5, 2)
// gives "F17R  I05C2".
QString Referencia(const QString& ficha, int linha, int coluna) {
    return QStringLiteral("F%1I%2C%3")
        .arg(ficha.leftJustified(5, QLatin1Char(' '), true))
        .arg(linha, 2, 10, QLatin1Char('0'))
        .arg(coluna);
}

AnaliseTransporte AnalisaTransporte(const QString& texto) {
    if (texto.isEmpty())
        return Recusa(QStringLiteral("transporte vazio"));
    Transporte t;
    t.texto = texto;
    if (texto.startsWith(QLatin1Char('#'))) {
        t.tipo = Transporte::Tipo::Codificado;
        t.codigo = texto.mid(1, 6).trimmed();
        if (!ExisteCodigoTransporte(t.codigo))
            return Recusa(QStringLiteral("transporte codificado '%1' não existe").arg(t.codigo));
        // The bare code ends here: "#F08" has 4 characters, 1 plus 3. Anything longer, even one
        // trailing blank, must be the full form of ten.
        if (texto.size() > 1 + t.codigo.size() || texto.size() > 7) {
            QString campo = texto.mid(1, 6);
            QString ficha;
            if (texto.size() != 10 || !CampoFicha(campo, ficha) || texto[7] != QLatin1Char('I') ||
                !Digitos(texto.mid(8, 2)))
                return Recusa(QStringLiteral(
                    "transporte codificado fora do formato \"#\" + código em seis posições + "
                    "\"I\" + linha"));
            t.linhaDestino = texto.mid(8, 2).toInt();
        }
        return {t, {}};
    }
    // The length is tested first, which keeps the fixed positions read after it within the text.
    if (texto.size() != 11 || texto[0] != QLatin1Char('F') || texto[6] != QLatin1Char('I') ||
        texto[9] != QLatin1Char('C') || !Digitos(texto.mid(7, 2)) || !Digitos(texto.mid(10, 1)))
        return Recusa(QStringLiteral(
            "referência fora do formato \"F\" + ficha em cinco posições + \"I\" + linha + \"C\" + "
            "coluna"));
    if (!CampoFicha(texto.mid(1, 5), t.ficha))
        return Recusa(QStringLiteral("a ficha da referência deve vir alinhada à esquerda"));
    t.linha = texto.mid(7, 2).toInt();
    t.coluna = texto.mid(10, 1).toInt();
    if (t.linha == 0)
        return Recusa(QStringLiteral("a linha 00 não existe"));
    if (t.coluna < 1 || t.coluna > 3)
        return Recusa(QStringLiteral("coluna %1 fora de 1 a 3").arg(t.coluna));
    return {t, {}};
}

} // namespace sheets
