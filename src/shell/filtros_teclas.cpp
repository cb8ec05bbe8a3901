/*
 * Decides from numeric codes alone, without touching a widget, which keys and characters a field
 * accepts. The answer is the code itself, another code in its place, or 0. No state is kept
 * between calls, so a whole text can be run through a filter character by character. Several sets
 * of codes are held as text and searched by substring, which is why codes are range-checked or
 * padded first.
 */
#include "filtros_teclas.h"

#include <QChar>
#include <QList>

namespace {

// The character of a code of the Latin-1 page.
QString Caractere(int codigo) { return QString(QChar(char16_t(codigo))); }

bool EmTexto(const QString& texto, int codigo) {
    // The range check comes before the cast to 16 bits, which would otherwise wrap: 65584 would
    // become 48 and pass as the digit 0.
    return codigo > 0 && codigo < 256 && texto.contains(Caractere(codigo));
}

bool Descartado_Texto_Livre(int codigo) {
    if (codigo < 32 || (codigo >= 34 && codigo <= 37) || (codigo >= 91 && codigo <= 93) ||
        (codigo >= 123 && codigo <= 191) || codigo > 255)
        return true;
    static const QString lista = QStringLiteral("059 061 094 096 197 198 208 209 215 216 221 222 "
                                                "223 229 230 240 241 247 248 253 254 255");
    // Padding makes the code match a whole entry: 59 is sought as "059". The ranges above leave
    // only codes of at most three digits. The apostrophe, 39, is in neither test and passes.
    return lista.contains(QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0')));
}

} // namespace

int Valida_Tecla(int codigo, const QString& classe, bool aceitaDecimal, bool aceitaMenos) {
    // Tested before the classes, whose sets would refuse it.
    if (codigo == 8)
        return codigo;
    if (classe == QLatin1String("1")) {
        // Digits, the decimal separators and the minus; a number holds no blank.
        QString permitido = QStringLiteral("0123456789");
        if (aceitaDecimal)
            permitido += QStringLiteral(",.");
        if (aceitaMenos)
            permitido += QLatin1Char('-');
        if (!EmTexto(permitido, codigo))
            return 0;
        // Reached by a point only when decimals are accepted, so 46 becomes 44 there and is
        // refused elsewhere.
        return codigo == '.' ? ',' : codigo;
    }
    if (classe == QLatin1String("2"))
        return Descartado_Texto_Livre(codigo) ? 0 : codigo;
    if (classe == QLatin1String("3") || classe == QLatin1String("4")) {
        QString permitido = QStringLiteral("0 1 2 3 4 5 6 7 8 9 A B C D E F G H I J K L M N O P Q R "
                                           "S T U V X W Y Z");
        if (classe == QLatin1String("4"))
            permitido += QStringLiteral(" - . _ @");
        if (codigo <= 0 || codigo > 255)
            return 0;
        // Upper case serves the comparison only: "a" is found as "A" but returned as 97, still in
        // lower case.
        return permitido.contains(Caractere(codigo).toUpper()) ? codigo : 0;
    }
    return codigo;
}

int Bloqueia_Sinal_Menos(int codigo) { return codigo == '-' ? 0 : codigo; }

int Filtra_Teclas_Especiais(int codigo, int shift) {
    if (codigo == 3 && shift == CtrlMask)
        return 0;
    if (codigo == 45 && shift == ShiftMask)
        return 0;
    if (shift == CtrlMask && codigo > 0 && codigo < 256 && Caractere(codigo).toUpper() == QLatin1String("V"))
        return 0;
    // Codes 113 to 123 are F2 to F12; 115 is F4, spared only with Alt alone.
    if (codigo >= 113 && codigo <= 123 && !(codigo == 115 && shift == AltMask))
        return 0;
    return codigo;
}

bool Atalho_Menu(int codigo, bool ctrl) {
    if (!ctrl)
        return false;
    static const QString lista = QStringLiteral("001 004 005 006 007 009 013 014 016 018 019 020");
    // Unpadded, 1 would also be found inside "013"; as "001" it matches its own entry.
    return codigo > 0 && codigo < 1000 &&
           lista.contains(QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0')));
}

QString Filtra_Texto(const QString& texto, const std::function<int(int)>& filtro) {
    QString resultado;
    for (const uint c : texto.toUcs4()) {
        // C0 and C1 control characters, DEL among them: never part of a field's value.
        if (c < 32 || (c >= 127 && c < 160))
            continue;
        const int novo = filtro(int(c));
        if (novo <= 0)
            continue;
        const char32_t u = char32_t(novo);
        resultado += QString::fromUcs4(&u, 1);
    }
    return resultado;
}
