#include "delivery/regras_arquivo.h"

#include "data/criticas.h"
#include "platform/texto/pagina_windows.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace entrega {

namespace {

const QString Acentuadas = QStringLiteral(
    "ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäçèéêëìíîïñòóôõöùúûüýÿ");
const QString Simples = QStringLiteral("AAAAACEEEEIIIINOOOOOUUUUYaaaaaceeeeiiiinooooouuuuyy");

// The code of a character in the Windows code page, -1 when it has none.
int CodigoPagina(QChar c) {
    const std::optional<QByteArray> b = plataforma::Para_Pagina_Windows(QStringView(&c, 1));
    if (!b)
        return -1;
    return static_cast<unsigned char>(b->at(0));
}

constexpr bool PassaGravacao(int c) {
    if (c < 32 || c > 122)
        return false;
    if (c >= 34 && c <= 37)
        return false;
    if (c >= 91 && c <= 93)
        return false;
    // A reader refuses ";" and "=", so the writer refuses them too.
    return c != 59 && c != 61;
}

// Each plain ASCII character: whether the writing rule lets it pass, and its upper case
// (a to z only, which is all the rule's upper-casing does to such a character).
constexpr auto Ascii = [] {
    struct {
        bool recusa[0x80];
        char16_t maiuscula[0x80];
    } t{};
    for (int c = 0; c < 0x80; ++c) {
        t.recusa[c] = !PassaGravacao(c);
        t.maiuscula[c] = char16_t(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
    }
    return t;
}();

// The writing rule over the plain ASCII characters at the start of texto: each is
// upper-cased (and, with ComBytes, put at bytes as well), and recusa is set if one does
// not pass. Returns where the first other character stands, or the text's size.
template <bool ComBytes>
qsizetype PrefixoAscii(QString& texto, char* bytes, bool& recusa) {
    QChar* const p = texto.data();
    const qsizetype n = texto.size();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t u = p[i].unicode();
        if (u >= 0x80)
            break;
        recusa |= Ascii.recusa[u];
        const char16_t m = Ascii.maiuscula[u];
        p[i] = QChar(m);
        if constexpr (ComBytes)
            bytes[i] = char(m);
    }
    return i;
}

bool PassaLeitura(int c) {
    if (c < 32 || (c >= 34 && c <= 37) || c == 59 || c == 61 || (c >= 91 && c <= 93) ||
        (c >= 123 && c <= 191))
        return false;
    static constexpr int Recusados[] = {197, 198, 208, 215, 216, 222, 223, 229, 230, 240, 247, 248, 254};
    return std::find(std::begin(Recusados), std::end(Recusados), c) == std::end(Recusados);
}

QByteArray Bytes(const QString& texto) {
    // Texts that passed the writing rule are plain ASCII; a reader's text may hold any
    // character of the code page. One without a byte there counts as "?".
    if (std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return texto.toLatin1();
    if (std::optional<QByteArray> b = plataforma::Para_Pagina_Windows(texto))
        return *b;
    QByteArray b;
    for (QChar c : texto) {
        const int k = CodigoPagina(c);
        b.append(k < 0 ? '?' : static_cast<char>(k));
    }
    return b;
}

} // namespace

QString CalcHash10(const QString& texto, std::int32_t& acumulado, QString& acumuladoTexto) {
    return CalcHash10_Bytes(Bytes(texto), acumulado, acumuladoTexto);
}

QString CalcHash10_Bytes(QByteArrayView bytes, std::int32_t& acumulado, QString& acumuladoTexto) {
    const QString codigo = plataforma::Crc_Em_Digitos(plataforma::Crc32(bytes, 0));
    acumulado = plataforma::Crc32(codigo.toLatin1(), plataforma::Crc32(bytes, acumulado));
    acumuladoTexto = plataforma::Crc_Em_Digitos(acumulado);
    return codigo;
}

bool TestaCaracterValido(QString& texto, int modo) {
    if (modo == ModoGravacao) {
        // Plain ASCII, as almost every character of a delivery file is, has nothing to
        // fold: one pass judges each such character and upper-cases a to z, which is all
        // the upper-casing below does to it. At the first other character the whole text
        // takes the full path, which leaves the part already done as it is.
        if (bool recusa = false; PrefixoAscii<false>(texto, nullptr, recusa) == texto.size())
            return !recusa;
        // Each accented letter of the list, found whatever its case, becomes its plain
        // letter; the text is upper-cased at the end, so one pass over the characters
        // with the letters' lower-case forms does the same.
        static const QHash<QChar, QChar> simples = [] {
            QHash<QChar, QChar> h;
            for (qsizetype i = Acentuadas.size() - 1; i >= 0; --i)
                h.insert(Acentuadas[i].toLower(), Simples[i].toUpper());
            return h;
        }();
        bool ok = true;
        for (QChar& c : texto) {
            if (c.unicode() >= 0xC0) {
                const auto it = simples.constFind(c.toLower());
                if (it != simples.constEnd())
                    c = *it;
            }
            if (ok && !PassaGravacao(c.unicode() < 0x80 ? c.unicode() : CodigoPagina(c)))
                ok = false;
        }
        texto = texto.toUpper();
        return ok;
    }
    if (modo == ModoLeitura) {
        for (QChar c : texto)
            if (!PassaLeitura(c.unicode() < 0x80 ? c.unicode() : CodigoPagina(c)))
                return false;
        return true;
    }
    return false;
}

bool Regra_Gravacao(QString& texto, char* bytes) {
    // Plain ASCII, as almost every line is: the rule and the bytes in one pass, with no
    // test inside it but the one for plain ASCII. At the first other character the
    // whole text takes TestaCaracterValido, which leaves the part done as it is.
    bool recusa = false;
    const qsizetype n = texto.size();
    if (PrefixoAscii<true>(texto, bytes, recusa) == n)
        return !recusa;
    if (!TestaCaracterValido(texto, ModoGravacao))
        return false;
    // Every character that passes the rule is plain ASCII: one byte each.
    for (qsizetype i = 0; i < n; ++i)
        bytes[i] = char(texto[i].unicode());
    return true;
}

QString FormataN(const QString& texto) {
    bool numero = false;
    const double v = texto.trimmed().toDouble(&numero);
    if (numero && v < 0)
        return QString::number(static_cast<qint64>(std::llround(-v)));
    return texto.trimmed().isEmpty() ? QStringLiteral("0") : texto;
}

std::optional<qint64> Valor_Escalado(const QVariant& valor, int casas) {
    try {
        const motor::Valor v = motor::Valor::DeCampo(valor).Arredondado(casas);
        qint64 passo = 1;
        for (int k = casas; k < 4; ++k)
            passo *= 10;
        return v.Bruto() / passo;
    } catch (const motor::FalhaCalculo&) {
        return std::nullopt;
    }
}

qsizetype Zeros_Com_Sinal_Em(QString& destino, qint64 inteiro, int largura) {
    // Every amount of a delivery file comes through here: the text is composed in one
    // piece rather than by number, justification and concatenation.
    const bool negativo = inteiro < 0;
    quint64 n = negativo ? quint64(0) - quint64(inteiro) : quint64(inteiro);
    char16_t digitos[20];
    int k = 0;
    do {
        digitos[k++] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n != 0);
    const int zeros = std::max((negativo ? std::max(largura - 1, 0) : largura) - k, 0);
    const qsizetype tamanho = qsizetype(negativo) + zeros + k;
    const qsizetype antes = destino.size();
    destino.resize(antes + tamanho);
    QChar* p = destino.data() + antes;
    if (negativo)
        *p++ = QLatin1Char('-');
    for (int i = 0; i < zeros; ++i)
        *p++ = QLatin1Char('0');
    while (k > 0)
        *p++ = QChar(digitos[--k]);
    return tamanho;
}

QString Zeros_Com_Sinal(qint64 inteiro, int largura) {
    QString texto;
    Zeros_Com_Sinal_Em(texto, inteiro, largura);
    return texto;
}

QString Formata_Double_Rec(const QVariant& valor) {
    if (valor.isNull())
        return QString(15, QLatin1Char('0'));
    const std::optional<qint64> centavos = Valor_Escalado(valor, 2);
    if (!centavos || *centavos < 0 || valor.toDouble() < 0)
        return QString(15, QLatin1Char('0'));
    return QStringLiteral("%1,%2")
        .arg(*centavos / 100)
        .arg(*centavos % 100, 2, 10, QLatin1Char('0'));
}

QString Monta_Codigo_Controle(const QString& hashTexto, const QString& cnpj) {
    const QString hash = hashTexto.rightJustified(10, QLatin1Char('0')).right(10);
    QString c(1, QLatin1Char(DigitoInicialControle));
    for (int p : OrdemDigitosControle)
        c += hash[p - 1];
    const QString n = cnpj.trimmed().rightJustified(14, QLatin1Char('0'));
    c += n[PosicaoCNPJControle - 1];
    c += CalculaDigitoMod11(c, 13, PesoMaximoControle).trimmed();
    c += CalculaDigitoMod11(c, 14, PesoMaximoControle).trimmed();
    return c;
}

QString Codigo_Header(const QString& cnpj, const QString& textoHeader) {
    std::int32_t local = 0;
    QString localTexto;
    const QString prefixo = cnpj.left(8) + QLatin1String(PrefixoCodigoHeader);
    return CalcHash10(prefixo + textoHeader, local, localTexto);
}

} // namespace entrega
