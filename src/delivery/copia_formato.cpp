/*
 * Defines the fixed-width text form of a safety copy: how a database value becomes a field and
 * back, which columns each table's line holds, and how a whole copy is checked. The layout is
 * built first from the database's own columns, and both the line widths and the checker depend on
 * it. The checker reads header, data lines and trailer in order, decodes the fields by the same
 * widths the encoder uses, and compares a running CRC with the one stored in the header. Numbers
 * pass through decimal digits rather than floating-point arithmetic, so rounding works on the
 * digits as written.
 */
#include "delivery/copia_formato.h"

#include "data/banco_dados.h"
#include "data/falha_banco.h"
#include "platform/texto/pagina_windows.h"
#include "shell/consultas.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// A number read as its decimal digits: [-]integer[.fraction], held in a buffer.
struct Decimal {
    bool negativo = false;
    // Large enough for a double in fixed notation, which can take 309 integer digits or more than
    // 320 fraction digits.
    char buf[360];
    int ni = 0; // integer digits at buf[0..ni)
    int nf = 0; // fraction digits at buf[ni..ni+nf)
};

bool SoDigitos(std::string_view t) {
    if (t.empty())
        return false;
    for (char c : t)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool SoDigitos(QByteArrayView t) {
    return SoDigitos(std::string_view(t.data(), size_t(t.size())));
}

// Reads "[-]digits[.digits]" (an empty integer part is 0).
bool LeDecimal(std::string_view t, Decimal& d) {
    d.negativo = !t.empty() && t.front() == '-';
    if (d.negativo)
        t.remove_prefix(1);
    const size_t ponto = t.find('.');
    std::string_view inteiro = t.substr(0, ponto);
    const std::string_view fracao = ponto == std::string_view::npos ? std::string_view() : t.substr(ponto + 1);
    // ".5" is read as integer "0" and fraction "5". Forms such as "1e5" or "+3" fail the digit
    // test below, and the size test there guards the copies into the buffer.
    if (inteiro.empty())
        inteiro = "0";
    if (!SoDigitos(inteiro) || (!fracao.empty() && !SoDigitos(fracao)) || inteiro.size() + fracao.size() > sizeof d.buf)
        return false;
    inteiro.copy(d.buf, inteiro.size());
    fracao.copy(d.buf + inteiro.size(), fracao.size());
    d.ni = int(inteiro.size());
    d.nf = int(fracao.size());
    return true;
}

// The decimal reading of a database value; a double as the shortest text that reads
// back as itself.
bool DecimalDe(const QVariant& v, Decimal& d) {
    char buf[360];
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool: {
        const auto r = std::to_chars(buf, buf + sizeof buf, v.toLongLong());
        return LeDecimal(std::string_view(buf, size_t(r.ptr - buf)), d);
    }
    case QMetaType::Double: {
        const double x = v.toDouble();
        // Infinity and NaN have no decimal digits, so they are refused before conversion.
        if (!std::isfinite(x))
            return false;
        // Fixed notation is required because LeDecimal does not accept an exponent.
        const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
        return r.ec == std::errc() && LeDecimal(std::string_view(buf, size_t(r.ptr - buf)), d);
    }
    default: {
        // A text stored in a number column: only a plain decimal number is a value.
        const QByteArray t = v.toString().trimmed().toLatin1();
        return LeDecimal(std::string_view(t.constData(), size_t(t.size())), d);
    }
    }
}

// The magnitude scaled by 10^casas, rounded half away from zero; false past 18 digits.
bool Escala(const Decimal& d, int casas, quint64& n) {
    // Leading zeros are skipped so they don't count towards the 18 digits, but the last integer
    // digit stays even when it is 0.
    int i = 0;
    while (i < d.ni - 1 && d.buf[i] == '0')
        ++i;
    // With four places this leaves 14 integer digits. Staying within 18 digits keeps n far from
    // overflowing 64 bits, even after rounding up.
    if (d.ni - i + casas > 18)
        return false;
    n = 0;
    for (; i < d.ni; ++i)
        n = n * 10 + quint64(d.buf[i] - '0');
    // Missing fraction digits count as 0: with four places, 2.5 becomes 25000.
    for (int k = 0; k < casas; ++k)
        n = n * 10 + quint64(k < d.nf ? d.buf[d.ni + k] - '0' : 0);
    // Only the first dropped digit decides: 12.34567 with four places gives 123456, and the 7
    // raises it to 123457. The sign plays no part here, so negatives round away from zero as well.
    if (casas < d.nf && d.buf[d.ni + casas] >= '5')
        ++n;
    return true;
}

// Appends n in the width: zero-filled, or "-" and zero-filled to one place less.
bool Numero(bool negativo, quint64 n, int largura, QByteArray& saida) {
    // A small negative such as -0.00001 scales to 0 and must not be written with a sign.
    if (n == 0)
        negativo = false;
    char digitos[24];
    const int nd = int(std::to_chars(digitos, digitos + sizeof digitos, n).ptr - digitos);
    // The sign takes one of the places: -12345 in a width of 9 gives "-00012345". Nothing is
    // appended when the digits do not fit, so the line stays as it was.
    const int lugares = negativo ? largura - 1 : largura;
    if (nd > lugares)
        return false;
    if (negativo)
        saida.append('-');
    saida.append(lugares - nd, '0');
    saida.append(digitos, nd);
    return true;
}

// These types are stored as whole numbers of ten-thousandths; the others have no fraction digits.
// Decodifica_Campo divides by 10000 for the same three types, so the two must change together.
int CasasDoTipo(int tipo) {
    return tipo == db::dbInteger || tipo == db::dbSingle || tipo == db::dbDouble ? 4 : 0;
}

// A signed whole number of a number field: digits, or "-" and digits.
std::optional<qint64> Inteiro(QStringView t) {
    if (t.isEmpty())
        return std::nullopt;
    const bool negativo = t.front() == QLatin1Char('-');
    QStringView d = negativo ? t.mid(1) : t;
    if (d.isEmpty())
        return std::nullopt;
    qint64 n = 0;
    for (QChar c : d) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // There is no overflow test: the widest number field has 18 characters, and 18 digits fit
        // in a qint64.
        n = n * 10 + (c.unicode() - '0');
    }
    return negativo ? -n : n;
}

// Strips plain spaces only, the character Anexa_Campo pads with; tabs and other blanks remain part
// of the value.
QString SemBrancos(QStringView t) {
    qsizetype i = 0, f = t.size();
    while (i < f && t[i] == QLatin1Char(' '))
        ++i;
    while (f > i && t[f - 1] == QLatin1Char(' '))
        --f;
    return t.mid(i, f - i).toString();
}

bool NomeDeChave(const QString& nome) {
    return nome == QLatin1String("In_Declaracao") || nome == QLatin1String("In_Seq_Estabelecimento") ||
           nome == QLatin1String("In_Seq_Empresa") || nome == QLatin1String("In_Seq_Ent_Sai");
}

// The position of the first CR LF at or after pos, or -1: a search for the CR by
// memchr, which goes through a line many bytes at a time, then a look at the byte
// after it.
qsizetype ProximoCRLF(const QByteArray& bytes, qsizetype pos) {
    const char* inicio = bytes.constData();
    const char* fim = inicio + bytes.size();
    for (const char* p = inicio + pos; p < fim;) {
        const auto* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(fim - p)));
        if (!cr)
            return -1;
        if (cr + 1 < fim && cr[1] == '\n')
            return cr - inicio;
        // A CR without LF belongs to the line, so the search goes on after it.
        p = cr + 1;
    }
    return -1;
}

QStringList FichasCompartilhadas(const QString& tabela) {
    if (tabela == QLatin1String("IPI_REMETENTE_DESTINATARIO_MERC_INS"))
        return {QStringLiteral("23"), QStringLiteral("25")};
    if (tabela == QLatin1String("IPI_ENTRADAS_SAIDAS_MERC_INS"))
        return {QStringLiteral("24"), QStringLiteral("26")};
    if (tabela == QLatin1String("TC_REMETENTES_DESTINATARIO_DIVISAS"))
        return {QStringLiteral("31"), QStringLiteral("33")};
    return {};
}

} // namespace

int Largura_Campo_Copia(const db::InfoCampo& campo) {
    switch (campo.tipo) {
    case db::dbBoolean:
        return 1;
    case db::dbByte:
        return 3;
    case db::dbInteger:
        return 9;
    case db::dbLong:
        return 10;
    case db::dbSingle:
        return 14;
    case db::dbDouble:
        return 18;
    case db::dbText:
        return campo.tamanho;
    default:
        return 0;
    }
}

// Appends exactly the field's width in bytes, or appends nothing, fills motivo if it was given and
// returns false. Keeping to the exact width is what lets the reader cut a line by column position
// alone.
bool Anexa_Campo(const db::InfoCampo& campo, const QVariant& valor, bool zeroInicial, QByteArray& linha,
                 QString* motivo) {
    const int largura = Largura_Campo_Copia(campo);
    auto falha = [&](const QString& texto) {
        if (motivo)
            *motivo = texto;
        return false;
    };
    if (campo.tipo == db::dbText) {
        if (valor.isNull()) {
            // A null text becomes blanks, which decode back to null. A null number becomes zeros
            // further down and decodes as 0, so that difference is lost in the copy.
            linha.append(largura, ' ');
            return true;
        }
        QString t = valor.toString();
        // With zeroInicial set, a text that begins with the NUL character is replaced as a whole
        // by "0".
        if (zeroInicial && t.startsWith(QChar(0)))
            t = QStringLiteral("0");
        // Lines are separated by CR LF, so a break inside a text could split the record for the
        // reader.
        if (t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n')))
            return falha(QStringLiteral("o texto contém uma quebra de linha"));
        if (t.size() > largura)
            return falha(QStringLiteral("o texto tem %1 caracteres e o campo, %2").arg(t.size()).arg(largura));
        const std::optional<QByteArray> bytes = plataforma::Para_Pagina_Windows(t);
        if (!bytes)
            return falha(QStringLiteral("o texto contém um caractere fora da página de código do Windows"));
        linha.append(*bytes);
        linha.append(largura - bytes->size(), ' ');
        return true;
    }
    if (largura == 0)
        return falha(QStringLiteral("o tipo %1 não tem codificação").arg(campo.tipo));
    if (valor.isNull()) {
        linha.append(largura, '0');
        return true;
    }
    Decimal d;
    if (!DecimalDe(valor, d))
        return falha(QStringLiteral("o valor não é um número"));
    if (campo.tipo == db::dbBoolean) {
        // Any digit other than 0 makes the flag 1, whatever the sign or the decimal places: -1 and
        // 0.5 both give "1".
        bool zero = true;
        for (int i = 0; i < d.ni + d.nf; ++i)
            zero = zero && d.buf[i] == '0';
        linha.append(zero ? '0' : '1');
        return true;
    }
    quint64 n = 0;
    // A Byte field takes no negative, except one that rounds to 0: -0.3 is written as "000" and -1
    // is refused.
    if (!Escala(d, CasasDoTipo(campo.tipo), n) || (campo.tipo == db::dbByte && d.negativo && n != 0) ||
        !Numero(d.negativo, n, largura, linha))
        return falha(QStringLiteral("o valor %1 não cabe em %2 posições").arg(valor.toString()).arg(largura));
    return true;
}

std::optional<QString> Codifica_Campo(const db::InfoCampo& campo, const QVariant& valor, bool zeroInicial,
                                      QString* motivo) {
    // Encodes into a fresh buffer through Anexa_Campo, so both follow the same rules, and then
    // turns the bytes back into text for callers that work with QString.
    QByteArray b;
    if (!Anexa_Campo(campo, valor, zeroInicial, b, motivo))
        return std::nullopt;
    return plataforma::De_Pagina_Windows(b);
}

// The reverse of Anexa_Campo for one field already cut to its width. A nullopt means the text is
// not valid for the type, while a null QVariant is a valid blank text.
std::optional<QVariant> Decodifica_Campo(const db::InfoCampo& campo, QStringView texto) {
    switch (campo.tipo) {
    case db::dbText: {
        // Blanks at both ends are removed, so leading spaces of the original value do not survive
        // a copy.
        const QString t = SemBrancos(texto);
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    case db::dbBoolean:
        if (texto == QLatin1String("1"))
            return QVariant(qint64(1));
        if (texto == QLatin1String("0"))
            return QVariant(qint64(0));
        return std::nullopt;
    default:
        break;
    }
    const std::optional<qint64> n = Inteiro(texto);
    if (!n)
        return std::nullopt;
    switch (campo.tipo) {
    case db::dbByte:
        if (*n < 0)
            return std::nullopt;
        return QVariant(*n);
    case db::dbLong:
        return QVariant(*n);
    case db::dbInteger: {
        const qint64 a = *n < 0 ? -*n : *n;
        // Back to a whole number, with halves away from zero: 25000 gives (25000 + 5000) / 10000 =
        // 3, and -25000 gives -3. Working on the absolute value keeps the two signs symmetric.
        const qint64 q = (a + 5000) / 10000;
        return QVariant(*n < 0 ? -q : q);
    }
    case db::dbSingle:
    case db::dbDouble:
        // Only four decimals were stored, so 123457 comes back as 12.3457 whatever finer digits
        // the original had.
        return QVariant(double(*n) / 10000.0);
    default:
        return std::nullopt;
    }
}

// Works in three passes: columns and widths, then families, then key columns, which need the
// families already known. On failure leiaute may be partly filled and must not be used.
Resultado Monta_Leiaute_Copia(db::Banco& banco, QList<TabelaCopia>& leiaute) {
    QStringList nomes;
    Monta_Tabelas_Copia(nomes);
    // Position 0 stays empty so that a table's number is also its index.
    leiaute = QList<TabelaCopia>(QtdTabelasCopia + 1);
    auto erro = [](const QString& tabela, const QString& texto) {
        return Resultado{ErroConteudoCopia,
                         QStringLiteral("Tabela %1: %2. A cópia de segurança não pode ser feita.").arg(tabela, texto)};
    };
    try {
        for (int i = 1; i <= QtdTabelasCopia; ++i) {
            TabelaCopia& t = leiaute[i];
            t.numero = i;
            t.nome = nomes.value(i);
            t.campos = banco.Campos(t.nome);
            // Starts at 2 for the two-digit table number that opens each line.
            t.largura = 2;
            for (const db::InfoCampo& c : std::as_const(t.campos)) {
                const int w = Largura_Campo_Copia(c);
                if (w <= 0)
                    return erro(t.nome, QStringLiteral(" Campo: %1  Tipo: %2  sem tratamento").arg(c.nome).arg(c.tipo));
                t.largura += w;
            }
            t.fichas = FichasCompartilhadas(t.nome);
        }
        // The families: a parent and the tables right after it that share its first
        // three characters, from table 53 to the last before TRANSPORTE.
        for (int i = PrimeiraTabelaFamilia; i < TabelaTransporte;) {
            // Only neighbours are compared, so a family must stand together in the table list with
            // its parent first. The next search starts after the last child, so a child never
            // becomes a parent itself.
            int j = i + 1;
            while (j < TabelaTransporte && leiaute[j].nome.left(3) == leiaute[i].nome.left(3)) {
                leiaute[j].pai = i;
                leiaute[i].filhas << j;
                ++j;
            }
            i = j;
        }
        for (int i = 1; i <= QtdTabelasCopia; ++i) {
            TabelaCopia& t = leiaute[i];
            // The key columns among the leading columns (up to the first column that is
            // neither a key nor In_Ficha).
            QStringList chaves;
            // The scan stops at the first ordinary column, so a key name that appears later among
            // the data is not counted.
            for (const db::InfoCampo& c : std::as_const(t.campos)) {
                if (NomeDeChave(c.nome))
                    chaves << c.nome;
                else if (c.nome != QLatin1String("In_Ficha"))
                    break;
            }
            // A dependent table is tied to its parent's second column, not to the declaration
            // directly. The parent has a lower number, so this same loop has already checked that
            // column by the time a child uses it.
            QString esperada = QStringLiteral("In_Declaracao");
            if (t.pai != 0)
                esperada = leiaute[t.pai].campos.value(1).nome;
            const bool familia = !t.filhas.isEmpty() || i == TabelaDeclaracao;
            // A family parent (and DECLARACAO) leads with In_Declaracao and its own
            // auto-number; every other table holds exactly one key.
            const bool certo = familia ? !chaves.isEmpty() && chaves.first() == esperada
                                       : chaves.size() == 1 && chaves.first() == esperada;
            if (!certo)
                return erro(t.nome, QStringLiteral("as colunas iniciais não identificam a declaração (%1)")
                                        .arg(chaves.join(QLatin1Char(','))));
            // The children's rows point to this number, so the parent's second column must be both
            // a key and an auto-number.
            if (!t.filhas.isEmpty() && !(t.campos.size() > 1 && NomeDeChave(t.campos[1].nome) && t.campos[1].autoNumero))
                return erro(t.nome, QStringLiteral("a segunda coluna não é a chave das linhas dependentes"));
            t.chave = esperada;
        }
    } catch (const db::Erro& e) {
        return Resultado_Da_Falha(e);
    }
    return Resultado::Sucesso();
}

// The first place is for the sign, blank when positive, and the rest is padded on the right: 123
// gives a space, "123" and seven spaces. Eleven places are just enough for -2147483648.
QString Campo_Verificacao(std::int32_t crc) {
    const QString t = crc < 0 ? QString::number(crc) : QLatin1Char(' ') + QString::number(crc);
    return t.leftJustified(11, QLatin1Char(' '));
}

// Makes 46 characters: "00", a 19-character mark, 14 of version and 11 of check field. With
// comCampo false the field is zeros, which is the form the CRC is computed over, since the value
// cannot cover itself.
QByteArray Cabecalho_Copia(const QString& versao, std::int32_t crc, bool comCampo) {
    QByteArray b = "00";
    b += MarcaCopia;
    b += versao.left(14).leftJustified(14, QLatin1Char(' ')).toLatin1();
    b += comCampo ? Campo_Verificacao(crc).toLatin1() : QByteArray("00000000000");
    return b;
}

QByteArray Rodape_Copia() {
    QByteArray b = "99";
    b += MarcaCopia;
    // Byte 26 is the SUB control character, the old end-of-file mark; it is part of the trailer
    // and of the CRC.
    b += char(26);
    return b;
}

// Checks a copy held in memory against the layout, without touching the database. Each structural
// error returns false at once, and the two outputs, either of which may be null, are filled only
// after the final CRC comparison succeeds.
bool Confere_Copia(const QByteArray& bytes, const QList<TabelaCopia>& leiaute, QStringList* linhas,
                   DeclaracaoCopia* declaracao) {
    // The layout must come from a successful Monta_Leiaute_Copia, because table numbers read from
    // the file index straight into it.
    if (leiaute.size() <= QtdTabelasCopia)
        return false;
    const QByteArray rodape = Rodape_Copia();
    QStringList lidas;
    std::int32_t crc = 0;
    std::int32_t guardado = 0;
    int dados = 0;
    bool fim = false;
    DeclaracaoCopia chaves;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        if (fim)
            return false; // something after the trailer
        const qsizetype quebra = ProximoCRLF(bytes, pos);
        const QByteArrayView linha(bytes.constData() + pos, (quebra < 0 ? bytes.size() : quebra) - pos);
        // Without a further CR LF the rest of the bytes is the last line, and the loop ends after
        // it. Only the trailer may end this way; the header and the data lines are refused.
        pos = quebra < 0 ? bytes.size() : quebra + 2;
        if (lidas.isEmpty()) {
            // The header: 46 characters, its check field a signed number in its form.
            if (linha.size() != LarguraCabecalhoCopia || !linha.startsWith(QByteArrayView("00")) ||
                linha.sliced(2, 19) != QByteArrayView(MarcaCopia) || quebra < 0)
                return false;
            const QString campo = QString::fromLatin1(linha.sliced(35, 11));
            bool ok = false;
            const qint64 v = campo.trimmed().toLongLong(&ok);
            // Encoding the number again and comparing refuses other spellings of the same value,
            // such as one with leading zeros or a plus sign.
            if (!ok || v < INT32_MIN || v > INT32_MAX || Campo_Verificacao(std::int32_t(v)) != campo)
                return false;
            guardado = std::int32_t(v);
            // The CRC starts from the header with its check field as zeros, as Cabecalho_Copia
            // writes it without the field, and with its CR LF included.
            QByteArray semCampo = linha.first(35).toByteArray() + "00000000000\r\n";
            crc = plataforma::Crc32(semCampo, crc);
            lidas << QString::fromLatin1(linha);
            continue;
        }
        // Tested before the CR LF requirement below, since the trailer may end the file without a
        // break. Any break after it is left out of the CRC, and the SUB byte is dropped from the
        // returned line.
        if (linha == QByteArrayView(rodape)) {
            crc = plataforma::Crc32(linha, crc);
            lidas << QString::fromLatin1(linha.chopped(1));
            fim = true;
            continue;
        }
        if (quebra < 0 || linha.size() < 2)
            return false;
        const QString texto = plataforma::De_Pagina_Windows(linha);
        bool ok = false;
        const int numero = texto.left(2).toInt(&ok);
        // Both characters are tested as digits because toInt also accepts forms such as "+5" or a
        // leading space.
        if (!ok || !texto.at(0).isDigit() || !texto.at(1).isDigit() || numero < 1 || numero > QtdTabelasCopia)
            return false;
        // DECLARACAO is the first data line and the only one.
        if ((dados == 0) != (numero == TabelaDeclaracao))
            return false;
        const TabelaCopia& t = leiaute[numero];
        if (texto.size() != t.largura)
            return false;
        int col = 2;
        for (const db::InfoCampo& c : t.campos) {
            const int w = Largura_Campo_Copia(c);
            const QStringView campo = QStringView(texto).mid(col, w);
            col += w;
            // The decoded value is thrown away; only its validity matters here. A text field
            // accepts whatever it holds.
            if (c.tipo != db::dbText && !Decodifica_Campo(c, campo))
                return false;
            if (numero != TabelaDeclaracao)
                continue;
            const QString v = SemBrancos(campo);
            if (c.nome == QLatin1String("Nu_CNPJ"))
                chaves.Nu_CNPJ = v;
            else if (c.nome == QLatin1String("No_Nome_Empresarial"))
                chaves.No_Nome_Empresarial = v;
            else if (c.nome == QLatin1String("In_Retificadora"))
                chaves.In_Retificadora = v;
            else if (c.nome == QLatin1String("In_Situacao_Declaracao"))
                chaves.In_Situacao_Declaracao = v;
            else if (c.nome == QLatin1String("In_Evento"))
                chaves.In_Evento = v;
            else if (c.nome == QLatin1String("Da_Evento"))
                chaves.Da_Evento = v;
        }
        if (numero == TabelaDeclaracao) {
            // The fields that name the declaration: a CNPJ of 14 digits, one-digit flags.
            auto umDigito = [](const QString& v, const char* validos) {
                return v.size() == 1 && QByteArray(validos).contains(v.at(0).toLatin1());
            };
            // In_Evento may be blank, while the two flags must be present as 0 or 1.
            if (chaves.Nu_CNPJ.size() != 14 || !SoDigitos(chaves.Nu_CNPJ.toLatin1()) ||
                !umDigito(chaves.In_Retificadora, "01") || !umDigito(chaves.In_Situacao_Declaracao, "01") ||
                !(chaves.In_Evento.isEmpty() || umDigito(chaves.In_Evento, "0123456789")))
                return false;
        }
        // Added only after the line has passed its checks, together with its CR LF, so the order
        // and the separation of the lines are covered as well.
        crc = plataforma::Crc32(linha, crc);
        crc = plataforma::Crc32(QByteArrayView("\r\n"), crc);
        lidas << texto;
        ++dados;
    }
    // A copy with no trailer, or with header and trailer but no data line, fails even if its CRC
    // agrees.
    if (!fim || dados == 0 || crc != guardado)
        return false;
    // The version is taken from the 14 characters after the mark, with its padding blanks kept.
    chaves.versao = lidas.first().mid(21, 14);
    if (declaracao)
        *declaracao = chaves;
    if (linhas)
        *linhas = std::move(lidas);
    return true;
}

// Only "0", with blanks around it ignored, selects the calendar year; any other text, an empty one
// included, gives the exercise year.
QString Ano_Da_Situacao(const QString& situacao) {
    return situacao.trimmed() == QLatin1String("0") ? AnoCalendarioAtual : AnoExercicioAtual;
}

// For CNPJ 12345678000199, situation "0", retificadora "1" and no event, the name is
// 12345678000199-VORN-2009-, the calendar year and -RETIF.DBK. Any retificadora other than "1"
// gives ORIGI.
QString NomeArquivoCopia(const QString& cnpj, const QString& situacao, const QString& retificadora,
                         const QString& evento) {
    QString nome = cnpj.trimmed() + QStringLiteral("-VORN-2009-") + Ano_Da_Situacao(situacao) + QLatin1Char('-') +
                   (retificadora.trimmed() == QLatin1String("1") ? QStringLiteral("RETIF") : QStringLiteral("ORIGI"));
    const QString e = evento.trimmed();
    // An empty event and "0" both mean no suffix; otherwise the event's name from Nome_Situacao is
    // added and put in upper case with the rest.
    if (!e.isEmpty() && e != QLatin1String("0"))
        nome += QLatin1Char('-') + Nome_Situacao(e, 2);
    return nome.toUpper() + QStringLiteral(".DBK");
}

