/*
 * Judges field texts and returns a verdict or a class, leaving messages to the caller. The CNPJ
 * and CPF checks first settle length and characters, then pass the trimmed number to the modulo-11
 * check, once for each check digit. ValidaData relies on ClassificaCaracteres to admit digits only
 * before it cuts the text into day, month and year. These work on their arguments alone, whereas
 * ExisteUF needs Banco_Dados open and PaisRepetido needs a recordset placed on the row being
 * edited.
 */
#include "data/criticas.h"

#include "data/banco_dados.h"

namespace {

// Leading and trailing blanks only (tabs and other spaces are characters).
QString Apara(const QString& s) {
    // The end f is one past the last character kept. In a text of blanks i runs up to f and the
    // result is empty.
    qsizetype i = 0, f = s.size();
    while (i < f && s[i] == QLatin1Char(' '))
        ++i;
    while (f > i && s[f - 1] == QLatin1Char(' '))
        --f;
    return s.mid(i, f - i);
}

// A position outside the text counts as 0, like a character that is not a digit, so the sums below
// never index out of range.
int ValorDigito(const QString& texto, int posicao) {
    if (posicao < 1 || posicao > texto.size())
        return 0;
    const QChar c = texto[posicao - 1];
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
}

// An empty text passes, so the callers test the length as well.
bool SoDigitos(const QString& s) {
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The numeric value of a text of digits (as many as fit), 0 for anything else.
qint64 ValorNumerico(const QString& s) {
    // Text that is not a number and a number too large for 64 bits both end as 0, which cannot be
    // told from a real zero.
    bool ok = false;
    const qint64 v = Apara(s).toLongLong(&ok);
    return ok ? v : 0;
}

} // namespace

// The check digit itself enters the sum with weight 1, so a right digit brings the total to a
// multiple of 11. For "124" with p = 3 and t = 9 the sum is 4*1 + 2*2 + 1*3 = 11, remainder 0.
bool ConfereDigitoMod11(const QString& texto, int p, int t) {
    int soma = 0;
    int peso = 1;
    for (int i = p; i >= 1; --i) {
        soma += ValorDigito(texto, i) * peso;
        peso = (peso >= t) ? 2 : peso + 1;
    }
    // Remainder 1 is accepted only with a written 0: the digit needed would be 10, which has no
    // single character. "60" with p = 2 sums 0*1 + 6*2 = 12, remainder 1, and is right.
    const int resto = soma % 11;
    return resto == 0 ||
           (resto == 1 && p >= 1 && p <= texto.size() && texto[p - 1] == QLatin1Char('0'));
}

QString CalculaDigitoMod11(const QString& texto, int p, int t) {
    int soma = 0;
    // Starts at 2 because position p, which has weight 1 in ConfereDigitoMod11, is left out of
    // this sum.
    int peso = 2;
    for (int i = p - 1; i >= 1; --i) {
        soma += ValorDigito(texto, i) * peso;
        peso = (peso >= t) ? 2 : peso + 1;
    }
    // Lies between 1 and 11, and both 10 and 11 are written as 0. "12" with p = 3 sums 7 and gives
    // 4, the digit that ConfereDigitoMod11 accepts.
    int d = 11 - soma % 11;
    if (d >= 10)
        d = 0;
    return QString::number(d);
}

bool ValidaCNPJ(const QString& texto) {
    // The check digits are judged on the number itself, without its outer blanks, and
    // a letter is never taken for a digit.
    const QString n = Apara(texto);
    if (n.size() != 14 || n.contains(QLatin1Char(' ')) || !SoDigitos(n))
        return false;
    // This also refuses fourteen zeros, whose sums are 0 and would pass both check digits.
    if (n.mid(8, 4) == QLatin1String("0000"))
        return false;
    return ConfereDigitoMod11(n, 13, 9) && ConfereDigitoMod11(n, 14, 9);
}

bool ValidaCPF(const QString& texto) {
    if (texto == QLatin1String("00000000000"))
        return false;
    const QString n = Apara(texto);
    if (n.size() != 11 || n.contains(QLatin1Char(' ')) || !SoDigitos(n))
        return false;
    // The limits equal the positions, so the weights run from 1 to 10 and from 1 to 11 without
    // going back to 2.
    return ConfereDigitoMod11(n, 10, 10) && ConfereDigitoMod11(n, 11, 11);
}

bool ValidaCPFouCNPJ(const QString& texto) {
    switch (Apara(texto).size()) {
    case 11:
        return ValidaCPF(texto);
    case 14:
        return ValidaCNPJ(texto);
    default:
        return false;
    }
}

bool ValidaData(const QString& texto) {
    // Class 1 admits no blanks, so the fixed positions cut from the untrimmed text below are the
    // right ones.
    if (ClassificaCaracteres(texto) != 1 || Apara(texto).size() <= 5 || ValorNumerico(texto) == 0)
        return false;
    const QString dia = texto.mid(0, 2);
    const QString mes = texto.mid(2, 2);
    QString ano;
    if (texto.size() == 6) {
        // The century decides leap years: "290296" is 1996 and passes, "290200" is read as 1900
        // and fails.
        ano = QStringLiteral("19") + texto.mid(4, 2);
    } else if (texto.size() == 8) {
        ano = texto.mid(4, 4);
        if (ano == QLatin1String("0000"))
            return false;
    } else {
        return false;
    }
    const int d = dia.toInt();
    const int m = mes.toInt();
    const int a = ano.toInt();
    if (d < 1 || d > 31 || m < 1 || m > 12)
        return false;
    // February has 29 days in the years of the Gregorian calendar that have them.
    const bool bissexto = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
    switch (m) {
    case 4:
    case 6:
    case 9:
    case 11:
        return d <= 30;
    case 2:
        return d <= (bissexto ? 29 : 28);
    default:
        return true;
    }
}

int ComparaDatas(const QString& data1, const QString& data2, int n, int layout) {
    if ((n != 6 && n != 8) || (layout != 0 && layout != 1))
        return 0;
    const QString a1 = Apara(data1), a2 = Apara(data2);
    if (a1.isEmpty() || a2.isEmpty() || a1.size() != a2.size())
        return 0;
    const int tamanhoAno = (n == 8) ? 4 : 2;
    // Positions are 1-based: in "DD/MM/YYYY" the month starts at 4 and the year at 7, in
    // "DDMMYYYY" at 3 and 5.
    const int inicioMes = (layout == 1) ? 4 : 3;
    const int inicioAno = (layout == 1) ? 7 : 5;
    // Puts the year first so that numeric order is date order: "31/12/2008" becomes 20081231 and
    // "01/01/2009" becomes 20090101, which as data1 and data2 give 2.
    auto rearranja = [&](const QString& d) {
        return d.mid(inicioAno - 1, tamanhoAno) + d.mid(inicioMes - 1, 2) + d.mid(0, 2);
    };
    const qint64 v1 = ValorNumerico(rearranja(data1));
    const qint64 v2 = ValorNumerico(rearranja(data2));
    if (v1 == v2)
        return 0;
    return v2 < v1 ? 1 : 2;
}

int ClassificaCaracteres(const QString& texto) {
    // Has to come before the loop, which counts a blank as a letter and would give 3.
    if (!texto.isEmpty() && Apara(texto).isEmpty())
        return 5;
    bool digitos = false, letras = false, outros = false, menos = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c >= u'0' && c <= u'9')
            digitos = true;
        else if (c == u'-' && i == 0)
            menos = true;
        else if (c == u' ' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            letras = true;
        else
            outros = true;
    }
    if (digitos && !letras && !outros && !menos)
        return 1;
    if (digitos && menos && !letras && !outros)
        return 6;
    // From here on a leading "-" no longer matters: "-AB" gives 3 and "-1A" gives 2, while "A-B"
    // gives 4 because its "-" is not first.
    if (letras && !digitos && !outros)
        return 3;
    if (digitos && letras && !outros)
        return 2;
    if (outros)
        return 4;
    return 0;
}

int TamanhoSemBrancos(const QString& texto) {
    return int(Apara(texto).size());
}

bool ExisteUF(const QString& codigo) {
    return !Banco_Dados.Valor(QStringLiteral("Select Co_Uf from CB_UF Where Co_Uf = ?"), {codigo})
                .isNull();
}

bool PaisRepetido(const QString& codigo, db::Recordset& fonte) {
    const QVariant ordem = fonte.Valor(QStringLiteral("N"));
    // The search is made on the clone so that fonte itself is not moved off the row whose N was
    // just read.
    db::Recordset copia = fonte.Clone();
    copia.FindFirst(QStringLiteral("Co_Pais = ?"), {codigo});
    if (copia.NoMatch())
        return false;
    // If rows 1 and 3 hold the country, the search stops at row 1: the answer is true when the
    // current row is 3 and false when it is 1.
    return copia.Valor(QStringLiteral("N")) != ordem;
}
