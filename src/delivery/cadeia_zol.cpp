/*
 * Walks a delivery file line by line and checks the codes that tie its lines together. The text is
 * cut into views over the caller's bytes, the header is tested first, and then one loop checks
 * each line's own code while carrying a running CRC. That running value is compared with the
 * header's control number where the receipt section starts, or at the end when there is no
 * section, and again inside R9. The first failure ends the check and is reported in the result.
 * The file-level test adds the name pattern and the reading from disk.
 */
#include "delivery/cadeia_zol.h"

#include "data/banco_dados.h"
#include "delivery/regras_arquivo.h"
#include "platform/texto/pagina_windows.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <cstring>
#include <vector>

namespace entrega {

namespace {

// The ten digits of a value as the files show it, without building a QString.
std::array<char, 10> Digitos(std::int32_t valor) {
    std::array<char, 10> d{};
    // The CRC is signed, so it is shown as its unsigned reading: -1 gives 4294967295, and 5 gives
    // 0000000005. Ten digits hold the whole 32-bit range.
    std::uint32_t v = static_cast<std::uint32_t>(valor);
    for (int i = 9; i >= 0; --i) {
        d[static_cast<size_t>(i)] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return d;
}

bool Igual(const std::array<char, 10>& d, QByteArrayView codigo) {
    return codigo.size() == 10 && std::equal(d.begin(), d.end(), codigo.begin());
}

// The lines of the file without their CR LF (a last line may lack it).
std::vector<QByteArrayView> Linhas(QByteArrayView c) {
    std::vector<QByteArrayView> linhas;
    linhas.reserve(static_cast<size_t>(c.size() / 128 + 2));
    const char* p = c.data();
    const char* const fim = p + c.size();
    while (p < fim) {
        const auto* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(fim - p)));
        // A line ends at CR LF; a lone LF stays inside the line.
        while (nl && (nl == p || nl[-1] != '\r'))
            nl = static_cast<const char*>(std::memchr(nl + 1, '\n', size_t(fim - nl - 1)));
        if (!nl) {
            linhas.emplace_back(p, fim - p);
            break;
        }
        // The view stops before the CR. An empty line gives a zero-length view, which the length
        // test of the main loop rejects.
        linhas.emplace_back(p, nl - 1 - p);
        p = nl + 1;
    }
    return linhas;
}

bool Comeca(QByteArrayView linha, const char* prefixo) { return linha.startsWith(QByteArrayView(prefixo)); }

} // namespace

CadeiaZOL Verifica_Cadeia_ZOL(QByteArrayView conteudo, const QString& nomeArquivo, SecaoRecibo secao) {
    CadeiaZOL r;
    const std::vector<QByteArrayView> linhas = Linhas(conteudo);
    if (linhas.size() < 2) {
        r.falha = FalhaCadeia::SoHeader;
        return r;
    }
    // The header: its own code over the name's first 8 characters, then the tag.
    r.header = plataforma::De_Pagina_Windows(linhas[0]);
    const QString textoHeader = r.header.left(r.header.size() - 10);
    // The length test comes first because the control number is read from offset 101 for ten
    // characters, so 111 is the least that holds it.
    if (r.header.size() < 111 ||
        Codigo_Header(nomeArquivo.left(8).toUpper(), textoHeader) != r.header.right(10) ||
        r.header.left(12).toUpper() != QStringLiteral("VORN    ") + AnoExercicioAtual) {
        r.falha = FalhaCadeia::Header;
        return r;
    }
    r.controle = r.header.mid(101, 10);
    const QByteArray controle = r.controle.toLatin1();

    std::int32_t corrente = 0;
    bool temSecao = false;
    int secaoLinhas = 0;
    std::array<char, 10> cadeiaR9{};
    bool temR9 = false;
    for (size_t i = 1; i < linhas.size(); ++i) {
        const QByteArrayView linha = linhas[i];
        // More than ten bytes are needed so that the split into text and code below is valid and
        // leaves some text.
        if (linha.size() <= 10) {
            r.falha = FalhaCadeia::Linha;
            r.linhaFalha = qsizetype(i) + 1;
            return r;
        }
        const QByteArrayView texto = linha.first(linha.size() - 10);
        const QByteArrayView codigo = linha.last(10);
        if (Comeca(linha, "VOR")) {
            // The chain of every record from R01 to T9 closes at the header.
            if (temSecao || !Igual(Digitos(corrente), controle)) {
                r.falha = temSecao ? FalhaCadeia::Secao : FalhaCadeia::Controle;
                return r;
            }
            temSecao = true;
            ++secaoLinhas;
            r.vor = plataforma::De_Pagina_Windows(texto);
        } else if (Comeca(linha, "REC001") || Comeca(linha, "REC002")) {
            ++secaoLinhas;
        } else if (Comeca(linha, "REC003")) {
            ++secaoLinhas;
            r.rec003 = plataforma::De_Pagina_Windows(texto);
        } else if (Comeca(linha, "R9")) {
            ++secaoLinhas;
            // Taken before this line joins the chain: R9 can only carry the value of the lines
            // above it.
            cadeiaR9 = Digitos(corrente);
            temR9 = true;
        }
        const std::int32_t propria = plataforma::Crc32(texto);
        if (!Igual(Digitos(propria), codigo)) {
            r.falha = FalhaCadeia::Linha;
            r.linhaFalha = qsizetype(i) + 1;
            return r;
        }
        // The line's CRC is joined to the chain by its length, so the text is scanned once for
        // both uses, and then the ten code bytes are added. The CR LF stays out of the chain, and
        // so does the header, since the loop starts at the second line.
        corrente = plataforma::Crc32(codigo, plataforma::Crc32_Junta(corrente, propria, texto.size()));
    }
    if (!temSecao) {
        if (secao == SecaoRecibo::Exigida)
            r.falha = FalhaCadeia::SemRecibo;
        else if (!Igual(Digitos(corrente), controle))
            r.falha = FalhaCadeia::Controle;
        return r;
    }
    if (secaoLinhas != 5) {
        r.falha = FalhaCadeia::Secao;
        return r;
    }
    const QByteArrayView ultima = linhas.back();
    // R9 holds its chain value at offsets 157 to 166, hence the minimum of 167 bytes, and the name
    // at offsets 2 to 151.
    if (!temR9 || !Comeca(ultima, "R9") || ultima.size() < 167 || !Igual(cadeiaR9, ultima.sliced(157, 10)))
        r.falha = FalhaCadeia::R9;
    else
        r.nome = plataforma::De_Pagina_Windows(ultima.sliced(2, 150));
    return r;
}

bool Nome_Arquivo_DEC(const QString& nome) {
    // The name is put in upper case before matching, so 12345678000199-vorn-2009-2009-origi.dec
    // passes.
    static const QRegularExpression padrao(QStringLiteral("^\\d{14}-VORN-2009-\\d{4}-.{5}.*\\.DEC$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    return padrao.match(nome.toUpper()).hasMatch();
}

bool Verifica_Arquivo_DEC(const QString& caminho) {
    const QFileInfo info(caminho);
    // The name is tested before the disk is touched, so a file with another name is never opened.
    if (!Nome_Arquivo_DEC(info.fileName()) || !info.isFile())
        return false;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray conteudo = f.readAll();
    return Verifica_Cadeia_ZOL(conteudo, info.fileName(), SecaoRecibo::Exigida).Ok();
}

} // namespace entrega
