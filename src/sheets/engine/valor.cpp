#include "sheets/engine/valor.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace motor {

QString TextoDivisaoPorZero() { return QStringLiteral("Divisão por zero"); }
QString TextoEstouro() { return QStringLiteral("Estouro de capacidade"); }
QString TextoTipoIncompativel() { return QStringLiteral("Tipos incompatíveis"); }
QString TextoForaDoIntervalo() { return QStringLiteral("Subscrito fora do intervalo"); }

namespace {

[[noreturn]] void Estouro() { throw FalhaCalculo{TextoEstouro()}; }

qint64 Verifica(__int128 v) {
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        Estouro();
    return qint64(v);
}

// n / d rounded to the nearest whole number, ties to the even neighbour (d > 0).
__int128 DivideParaPar(__int128 n, __int128 d) {
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) {
        q -= 1;
        r += d;
    }
    const __int128 dobro = 2 * r;
    if (dobro > d || (dobro == d && (q & 1) != 0))
        q += 1;
    return q;
}

// n / d rounded to the nearest whole number, halves away from zero (d > 0).
__int128 DivideAfastando(__int128 n, __int128 d) {
    const bool negativo = n < 0;
    __int128 a = negativo ? -n : n;
    __int128 q = a / d;
    if (2 * (a % d) >= d)
        q += 1;
    return negativo ? -q : q;
}

// The decimal digits of v written backwards, the last just before fim; the first.
char16_t* EscreveDigitos(unsigned __int128 v, char16_t* fim) {
    if (v <= std::numeric_limits<quint64>::max()) {
        quint64 w = quint64(v);
        do {
            *--fim = char16_t(u'0' + w % 10);
            w /= 10;
        } while (w > 0);
        return fim;
    }
    do {
        *--fim = char16_t(u'0' + int(v % 10));
        v /= 10;
    } while (v > 0);
    return fim;
}

// A numeric picture cut into what the formatting needs.
struct Figura {
    bool numerica = false;
    QString prefixo, sufixo;
    int minInteiros = 0;
    bool agrupa = false;
    int decimais = 0;
    int minDecimais = 0;
    bool temPonto = false;
};

Figura AnalisaFigura(const QString& m) {
    Figura f;
    if (m.isEmpty() || m.startsWith(QLatin1Char('@')))
        return f;
    int primeiro = -1, ultimo = -1;
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('.') ||
            c == QLatin1Char(',')) {
            if (primeiro < 0)
                primeiro = i;
            ultimo = i;
        }
    }
    if (primeiro < 0)
        return f;
    f.numerica = true;
    auto literal = [&m](int de, int ate) {
        QString s;
        for (int i = de; i < ate; ++i) {
            if (m[i] == QLatin1Char('\\')) {
                if (i + 1 < ate)
                    s += m[++i];
                continue;
            }
            s += m[i];
        }
        return s;
    };
    f.prefixo = literal(0, primeiro);
    f.sufixo = literal(ultimo + 1, int(m.size()));
    bool depoisPonto = false;
    for (int i = primeiro; i <= ultimo; ++i) {
        const QChar c = m[i];
        if (c == QLatin1Char('.')) {
            if (!depoisPonto)
                depoisPonto = f.temPonto = true;
        } else if (c == QLatin1Char(',')) {
            if (!depoisPonto)
                f.agrupa = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (depoisPonto) {
                ++f.decimais;
                if (c == QLatin1Char('0'))
                    f.minDecimais = f.decimais;
            } else if (c == QLatin1Char('0')) {
                ++f.minInteiros;
            }
        }
    }
    return f;
}

// The picture filled with a number already rounded to the picture's decimals, given
// by its sign and the digits of its integer and decimal parts.
QString Preenche(const Figura& f, bool negativo, QStringView inteiro, QStringView fracao) {
    if (inteiro == u"0" && f.minInteiros == 0)
        inteiro = QStringView();
    // The integer part padded with zeros to the picture's minimum, grouped by thousands.
    const qsizetype zeros = std::max<qsizetype>(0, f.minInteiros - inteiro.size());
    const qsizetype digitos = zeros + inteiro.size();
    // The decimals cut to the picture's, padded with zeros to them, then the trailing
    // zeros beyond the picture's minimum dropped.
    fracao = fracao.left(std::min(f.decimais, 4));
    qsizetype decimais = std::max<qsizetype>(fracao.size(), f.decimais);
    const auto decimal = [&fracao](qsizetype k) { return k < fracao.size() ? fracao[k] : QLatin1Char('0'); };
    while (decimais > f.minDecimais && decimal(decimais - 1) == QLatin1Char('0'))
        --decimais;
    QString s;
    s.reserve(1 + f.prefixo.size() + digitos + digitos / 3 + 1 + decimais + f.sufixo.size());
    if (negativo)
        s += QLatin1Char('-');
    s += f.prefixo;
    for (qsizetype k = 0; k < digitos; ++k) {
        if (f.agrupa && k > 0 && (digitos - k) % 3 == 0)
            s += QLatin1Char('.');
        s += k < zeros ? QLatin1Char('0') : inteiro[k - zeros];
    }
    if (decimais > 0) {
        s += QLatin1Char(',');
        for (qsizetype k = 0; k < decimais; ++k)
            s += decimal(k);
    }
    s += f.sufixo;
    return s;
}

// Whether a finite double, rounded to ten-thousandths, lies within the range of amounts.
bool NaFaixa(double numero) {
    const double escalado = std::nearbyint(numero * double(Valor::Escala));
    return escalado < 9.2233720368547758e18 && escalado >= -9.2233720368547758e18;
}

// A number in the Brazilian form cut into its sign and the digits of its parts.
struct Decimal {
    bool negativo = false;
    QString inteiro, fracao;
};

bool Digito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The parts of a number in the Brazilian form ("1.234,56", "-12,5", " +7 "); false
// when the text is no such number.
bool LeDecimal(const QString& texto, Decimal& d) {
    const QString t = texto.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        d.negativo = t[i] == QLatin1Char('-');
        ++i;
    }
    for (; i < t.size() && t[i] != QLatin1Char(','); ++i) {
        if (t[i] == QLatin1Char('.'))
            continue;
        if (!Digito(t[i]))
            return false;
        d.inteiro += t[i];
    }
    if (i < t.size())
        for (++i; i < t.size(); ++i) {
            if (!Digito(t[i]))
                return false;
            d.fracao += t[i];
        }
    return !d.inteiro.isEmpty() || !d.fracao.isEmpty();
}

// The count of ten-thousandths of a decimal, the first four decimals counting and the
// rest deciding the rounding, ties to even; false beyond the range.
bool DecimosDe(const Decimal& d, qint64& bruto) {
    __int128 inteiro = 0;
    for (const QChar c : d.inteiro) {
        inteiro = inteiro * 10 + (c.unicode() - '0');
        if (inteiro > __int128(std::numeric_limits<qint64>::max()))
            return false;
    }
    __int128 decimos = 0;
    for (int k = 0; k < 4; ++k)
        decimos = decimos * 10 + (k < d.fracao.size() ? d.fracao[k].unicode() - '0' : 0);
    __int128 total = inteiro * Valor::Escala + decimos;
    if (d.fracao.size() > 4) {
        const QString resto = d.fracao.mid(4);
        const int primeiro = resto[0].unicode() - '0';
        bool alemDaMetade = false;
        for (qsizetype k = 1; k < resto.size(); ++k)
            if (resto[k] != QLatin1Char('0'))
                alemDaMetade = true;
        if (primeiro > 5 || (primeiro == 5 && (alemDaMetade || (total & 1) != 0)))
            total += 1;
    }
    if (d.negativo)
        total = -total;
    if (total > std::numeric_limits<qint64>::max() || total < std::numeric_limits<qint64>::min())
        return false;
    bruto = qint64(total);
    return true;
}

// What LeDecimal and DecimosDe give together, in one pass and without building the
// parts: 0 when the text is no number in the Brazilian form, -1 when it is one beyond
// the range, 1 with its count of ten-thousandths in bruto.
int LeDecimos(QStringView texto, qint64& bruto) {
    const QStringView t = texto.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negativo = t[i] == QLatin1Char('-');
        ++i;
    }
    bool algum = false;
    bool alem = false;
    __int128 inteiro = 0;
    for (; i < t.size() && t[i] != QLatin1Char(','); ++i) {
        if (t[i] == QLatin1Char('.'))
            continue;
        if (!Digito(t[i]))
            return 0;
        algum = true;
        if (!alem) {
            inteiro = inteiro * 10 + (t[i].unicode() - '0');
            alem = inteiro > __int128(std::numeric_limits<qint64>::max());
        }
    }
    __int128 decimos = 0;
    qsizetype casas = 0;
    int primeiroResto = 0;
    bool alemDaMetade = false;
    if (i < t.size())
        for (++i; i < t.size(); ++i, ++casas) {
            if (!Digito(t[i]))
                return 0;
            algum = true;
            const int d = t[i].unicode() - '0';
            if (casas < 4)
                decimos = decimos * 10 + d;
            else if (casas == 4)
                primeiroResto = d;
            else if (d != 0)
                alemDaMetade = true;
        }
    if (!algum)
        return 0;
    if (alem)
        return -1;
    for (qsizetype k = casas; k < 4; ++k)
        decimos *= 10;
    __int128 total = inteiro * Valor::Escala + decimos;
    if (casas > 4 && (primeiroResto > 5 || (primeiroResto == 5 && (alemDaMetade || (total & 1) != 0))))
        total += 1;
    if (negativo)
        total = -total;
    if (total > std::numeric_limits<qint64>::max() || total < std::numeric_limits<qint64>::min())
        return -1;
    bruto = qint64(total);
    return 1;
}

// The pictures in use are few and each is read for every value shown: each is cut once.
const Figura& FiguraDe(const QString& mascara) {
    thread_local QHash<QString, Figura> figuras;
    auto it = figuras.constFind(mascara);
    if (it == figuras.constEnd()) {
        if (figuras.size() > 512)
            figuras.clear();
        it = figuras.insert(mascara, AnalisaFigura(mascara));
    }
    return *it;
}

// A number beyond the range of amounts laid out by a picture from its own digits,
// rounded to the picture's decimals (at most four), halves away from zero.
QString FormataDecimal(const Figura& f, Decimal d) {
    const int casas = std::min(f.decimais, 4);
    if (d.fracao.size() > casas) {
        const bool sobe = d.fracao[casas] >= QLatin1Char('5');
        d.fracao.truncate(casas);
        if (sobe) {
            QString digitos = d.inteiro + d.fracao;
            qsizetype i = digitos.size() - 1;
            for (; i >= 0 && digitos[i] == QLatin1Char('9'); --i)
                digitos[i] = QLatin1Char('0');
            if (i < 0)
                digitos.prepend(QLatin1Char('1'));
            else
                digitos[i] = QChar(char16_t(digitos[i].unicode() + 1));
            d.inteiro = digitos.left(digitos.size() - casas);
            d.fracao = digitos.right(casas);
        }
    }
    while (d.inteiro.size() > 1 && d.inteiro.startsWith(QLatin1Char('0')))
        d.inteiro.remove(0, 1);
    if (d.inteiro.isEmpty())
        d.inteiro = QStringLiteral("0");
    return Preenche(f, d.negativo, d.inteiro, d.fracao);
}

} // namespace

Valor Valor::DeInteiro(qint64 inteiro) { return Valor(Verifica(__int128(inteiro) * Escala)); }

Valor Valor::DeDouble(double numero) {
    if (!std::isfinite(numero) || !NaFaixa(numero))
        Estouro();
    return Valor(qint64(std::nearbyint(numero * double(Escala))));
}

Valor Valor::DeTexto(const QString& texto) {
    qint64 bruto = 0;
    switch (LeDecimos(texto, bruto)) {
    case 0:
        throw FalhaCalculo{TextoTipoIncompativel()};
    case -1:
        Estouro();
    default:
        return Valor(bruto);
    }
}

Valor Valor::DeCampo(const QVariant& valor) {
    if (valor.isNull())
        return Valor();
    switch (valor.typeId()) {
    case QMetaType::QString:
        return valor.toString().trimmed().isEmpty() ? Valor() : DeTexto(valor.toString());
    case QMetaType::LongLong:
    case QMetaType::Int:
        return DeInteiro(valor.toLongLong());
    default:
        return DeDouble(valor.toDouble());
    }
}

QString Valor::Texto() const {
    const bool negativo = v_ < 0;
    const unsigned __int128 a = negativo ? -__int128(v_) : __int128(v_);
    // The sign, the integer digits, and the decimals without their trailing zeros.
    char16_t buffer[40 + 6];
    const int i = int(EscreveDigitos(a / Escala, buffer + 40) - buffer);
    int fim = 40;
    quint64 d = quint64(a % Escala);
    if (d != 0) {
        int casas = 4;
        while (d % 10 == 0) {
            d /= 10;
            --casas;
        }
        buffer[fim++] = u',';
        for (int k = casas - 1; k >= 0; --k, d /= 10)
            buffer[fim + k] = char16_t(u'0' + d % 10);
        fim += casas;
    }
    int inicio = i;
    if (negativo)
        buffer[--inicio] = u'-';
    return QString(reinterpret_cast<const QChar*>(buffer + inicio), fim - inicio);
}

QString Valor::Invariante() const {
    QString t = Texto().replace(QLatin1Char(','), QLatin1Char('.'));
    return v_ < 0 ? t : QLatin1Char(' ') + t;
}

Valor Valor::Arredondado(int decimais) const {
    if (decimais >= 4)
        return *this;
    __int128 passo = 1;
    for (int k = decimais; k < 4; ++k)
        passo *= 10;
    return Valor(Verifica(DivideAfastando(v_, passo) * passo));
}

Valor operator+(Valor a, Valor b) { return Valor(Verifica(__int128(a.v_) + b.v_)); }
Valor operator-(Valor a, Valor b) { return Valor(Verifica(__int128(a.v_) - b.v_)); }
Valor Valor::operator-() const { return Valor(Verifica(-__int128(v_))); }

Valor operator*(Valor a, Valor b) {
    return Valor(Verifica(DivideParaPar(__int128(a.v_) * b.v_, Valor::Escala)));
}

Valor Valor::Divide(Valor a, Valor b) {
    if (b.v_ == 0)
        throw FalhaCalculo{TextoDivisaoPorZero()};
    return DeDouble(a.ParaDouble() / b.ParaDouble());
}

Valor Converte_Moeda(const QString& texto) {
    // What DeTexto gives, and 0 where it would fail: a blank cell is common, and is
    // no exception.
    qint64 bruto = 0;
    return LeDecimos(texto, bruto) == 1 ? Valor::DeBruto(bruto) : Valor();
}

QString Formata_Valor(Valor valor, const QString& mascara) {
    const Figura& f = FiguraDe(mascara);
    if (!f.numerica)
        return valor.Texto();
    // Rounded in a wider integer: next to the edge of the range the rounded amount
    // lies beyond it, and is still shown.
    __int128 passo = 1;
    for (int k = std::min(f.decimais, 4); k < 4; ++k)
        passo *= 10;
    const __int128 r = DivideAfastando(valor.Bruto(), passo) * passo;
    const unsigned __int128 a = r < 0 ? -r : r;
    char16_t inteiro[40];
    const int i = int(EscreveDigitos(a / Valor::Escala, inteiro + 40) - inteiro);
    const quint64 d = quint64(a % Valor::Escala);
    const char16_t decimais[4] = {char16_t(u'0' + d / 1000 % 10), char16_t(u'0' + d / 100 % 10),
                                  char16_t(u'0' + d / 10 % 10), char16_t(u'0' + d % 10)};
    return Preenche(f, r < 0, QStringView(inteiro + i, 40 - i), QStringView(decimais, 4));
}

QString Formata_Valor(double numero, const QString& mascara) {
    if (!std::isfinite(numero))
        return TextoEstouro();
    if (NaFaixa(numero))
        return Formata_Valor(Valor::DeDouble(numero), mascara);
    // Beyond the range of amounts: the number's own digits, laid out as the picture
    // lays out an amount (as Texto() does when the mask is no numeric picture).
    Figura f = AnalisaFigura(mascara);
    if (!f.numerica) {
        f = Figura{};
        f.minInteiros = 1;
        f.decimais = 4;
    }
    const QString digitos = QString::number(std::fabs(numero), 'f', 4);
    const qsizetype ponto = digitos.indexOf(QLatin1Char('.'));
    return FormataDecimal(f, Decimal{numero < 0, digitos.left(ponto), digitos.mid(ponto + 1)});
}

QString Formata_Texto(const QString& texto, const QString& mascara) {
    const Figura f = AnalisaFigura(mascara);
    QString t = texto.trimmed();
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    Decimal d;
    if (!f.numerica || !LeDecimal(t, d))
        return texto.trimmed();
    qint64 bruto = 0;
    if (DecimosDe(d, bruto))
        return Formata_Valor(Valor::DeBruto(bruto), mascara);
    return FormataDecimal(f, d);
}

} // namespace motor
