#include "sheets/engine/valor.h"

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

QString Digitos(unsigned __int128 v) {
    if (v == 0)
        return QStringLiteral("0");
    QString s;
    while (v > 0) {
        s.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    }
    return s;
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

// The number a text holds for formatting: the Brazilian form, with an optional
// trailing "%" (and blanks before it).
bool NumeroDoTexto(const QString& texto, Valor& v) {
    QString t = texto.trimmed();
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    try {
        v = Valor::DeTexto(t);
        return true;
    } catch (const FalhaCalculo&) {
        return false;
    }
}

} // namespace

Valor Valor::DeInteiro(qint64 inteiro) { return Valor(Verifica(__int128(inteiro) * Escala)); }

Valor Valor::DeDouble(double numero) {
    if (!std::isfinite(numero))
        Estouro();
    const double escalado = std::nearbyint(numero * double(Escala));
    if (escalado >= 9.2233720368547758e18 || escalado < -9.2233720368547758e18)
        Estouro();
    return Valor(qint64(escalado));
}

Valor Valor::DeTexto(const QString& texto) {
    const QString t = texto.trimmed();
    int i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negativo = t[i] == QLatin1Char('-');
        ++i;
    }
    __int128 inteiro = 0;
    int digitos = 0;
    for (; i < t.size() && t[i] != QLatin1Char(','); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.'))
            continue;
        if (!c.isDigit() || c.unicode() > '9')
            throw FalhaCalculo{TextoTipoIncompativel()};
        inteiro = inteiro * 10 + (c.unicode() - '0');
        if (inteiro > __int128(std::numeric_limits<qint64>::max()))
            Estouro();
        ++digitos;
    }
    QString fracao;
    if (i < t.size()) {
        for (++i; i < t.size(); ++i) {
            const QChar c = t[i];
            if (!c.isDigit() || c.unicode() > '9')
                throw FalhaCalculo{TextoTipoIncompativel()};
            fracao += c;
        }
    }
    if (digitos + fracao.size() == 0)
        throw FalhaCalculo{TextoTipoIncompativel()};
    // The first four decimals count; the rest decides the rounding, ties to even.
    __int128 decimos = 0;
    for (int k = 0; k < 4; ++k)
        decimos = decimos * 10 + (k < fracao.size() ? fracao[k].unicode() - '0' : 0);
    __int128 total = inteiro * Escala + decimos;
    if (fracao.size() > 4) {
        const QString resto = fracao.mid(4);
        const int primeiro = resto[0].unicode() - '0';
        bool alemDaMetade = false;
        for (int k = 1; k < resto.size(); ++k)
            if (resto[k] != QLatin1Char('0'))
                alemDaMetade = true;
        if (primeiro > 5 || (primeiro == 5 && (alemDaMetade || (total & 1) != 0)))
            total += 1;
    }
    return Valor(Verifica(negativo ? -total : total));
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
    QString s = Digitos(a / Escala);
    QString f = QString::number(qint64(a % Escala)).rightJustified(4, QLatin1Char('0'));
    while (f.endsWith(QLatin1Char('0')))
        f.chop(1);
    if (!f.isEmpty())
        s += QLatin1Char(',') + f;
    return negativo ? QLatin1Char('-') + s : s;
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
    try {
        return Valor::DeTexto(texto);
    } catch (const FalhaCalculo&) {
        return Valor();
    }
}

QString Formata_Valor(Valor valor, const QString& mascara) {
    const Figura f = AnalisaFigura(mascara);
    if (!f.numerica)
        return valor.Texto();
    const Valor r = valor.Arredondado(std::min(f.decimais, 4));
    const bool negativo = r.Bruto() < 0;
    const unsigned __int128 a = negativo ? -__int128(r.Bruto()) : __int128(r.Bruto());
    QString inteiro = Digitos(a / Valor::Escala);
    if (inteiro == QLatin1String("0") && f.minInteiros == 0)
        inteiro.clear();
    inteiro = inteiro.rightJustified(f.minInteiros, QLatin1Char('0'));
    if (f.agrupa)
        for (int i = int(inteiro.size()) - 3; i > 0; i -= 3)
            inteiro.insert(i, QLatin1Char('.'));
    QString fracao = QString::number(qint64(a % Valor::Escala))
                         .rightJustified(4, QLatin1Char('0'))
                         .left(std::min(f.decimais, 4));
    while (fracao.size() < f.decimais)
        fracao += QLatin1Char('0');
    while (fracao.size() > f.minDecimais && fracao.endsWith(QLatin1Char('0')))
        fracao.chop(1);
    QString s = f.prefixo + inteiro;
    if (!fracao.isEmpty())
        s += QLatin1Char(',') + fracao;
    s += f.sufixo;
    return negativo ? QLatin1Char('-') + s : s;
}

QString Formata_Texto(const QString& texto, const QString& mascara) {
    const Figura f = AnalisaFigura(mascara);
    Valor v;
    if (!f.numerica || !NumeroDoTexto(texto, v))
        return texto.trimmed();
    return Formata_Valor(v, mascara);
}

} // namespace motor
