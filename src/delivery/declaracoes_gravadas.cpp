/*
 * Builds the list of saved declarations by walking the program's folder and turning each accepted
 * delivery file into a row of strings. Folder name, file name and the check of the file's contents
 * filter in turn, and whatever fails one is passed over without a message. Rows are sorted only
 * once all are gathered, by comparing their text, so the wording and padding of a column affect
 * its order.
 */
#include "delivery/declaracoes_gravadas.h"

#include "delivery/cadeia_zol.h"
#include "delivery/gravacao.h"
#include "delivery/recibo_leitura.h"
#include "shell/utilitarios.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace entrega {

namespace {

// DDMMYYYY as YYYYMMDD, so that dates compare in their order.
QString Chave_Data(const QString& d) { return d.mid(4, 4) + d.mid(2, 2) + d.left(2); }

} // namespace

bool Nome_Pasta_Gravada(const QString& nome) {
    static const QRegularExpression padrao(QStringLiteral("^\\d{14}-VORN-2009-\\d{4}-.{5}.*$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    return padrao.match(nome.toUpper()).hasMatch();
}

DeclaracaoGravada Dados_Declaracao_Gravada(const QString& header, const QString& pasta, const QString& arquivo,
                                           const QString& nome) {
    // Columns count from 1, as in a layout table: c(13, 4) is mid(12, 4). A header that is too
    // short gives short or empty text, not an error.
    const auto c = [&header](int coluna, int largura) { return header.mid(coluna - 1, largura); };
    DeclaracaoGravada l;
    l[CG_CNPJ] = c(22, 14);
    l[CG_Nome] = nome.trimmed().isEmpty() ? c(40, 60) : nome;
    l[CG_Tipo] = c(21, 1);
    l[CG_Ano] = c(13, 4);
    l[CG_Evento] = c(113, 2);
    l[CG_Data] = c(142, 8);
    l[CG_Caminho] = QDir(pasta).filePath(arquivo);
    l[CG_Retificadora] = c(21, 1);
    // Padded to three digits, so "12" becomes "012"; text that is not a number becomes "000".
    l[CG_Versao] = QStringLiteral("%1").arg(c(108, 3).toInt(), 3, 10, QLatin1Char('0'));
    l[CG_Transmitida] = Arquivo_Recibo(pasta, arquivo).isEmpty() ? QStringLiteral("Não") : QStringLiteral("Sim");
    return l;
}

void Ordena_Declaracoes_Gravadas(QList<DeclaracaoGravada>& linhas) {
    std::stable_sort(linhas.begin(), linhas.end(), [](const DeclaracaoGravada& a, const DeclaracaoGravada& b) {
        // "Não" sorts before "Sim", which puts the untransmitted rows first; changing either text
        // can change the order.
        if (int k = a[CG_Transmitida].compare(b[CG_Transmitida]))
            return k < 0;
        if (int k = a[CG_Nome].compare(b[CG_Nome]))
            return k < 0;
        if (int k = a[CG_Ano].compare(b[CG_Ano]))
            return k > 0;
        if (int k = a[CG_Tipo].compare(b[CG_Tipo]))
            return k < 0;
        // 31122009 and 01012010 compare as 20091231 and 20100101; as stored, the later date would
        // come first.
        return Chave_Data(a[CG_Data]) < Chave_Data(b[CG_Data]);
    });
}

QList<DeclaracaoGravada> CarregaDeclaracoesGravadas(const QString& pastaPrograma) {
    QList<DeclaracaoGravada> linhas;
    const QDir gravadas(QDir(pastaPrograma).filePath(PastaGravadas));
    for (const QString& p : gravadas.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!Nome_Pasta_Gravada(p))
            continue;
        const QDir pasta(gravadas.filePath(p));
        // Hidden and system files are listed too, so a folder holding only those does not count as
        // empty.
        const QStringList arquivos = pasta.entryList(QDir::Files | QDir::Hidden | QDir::System);
        if (arquivos.isEmpty()) {
            gravadas.rmdir(p); // only an empty folder goes; one that cannot stays
            continue;
        }
        for (const QString& a : arquivos) {
            if (!Nome_Arquivo_DEC(a))
                continue;
            QFile f(pasta.filePath(a));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const CadeiaZOL c = Verifica_Cadeia_ZOL(f.readAll(), a, SecaoRecibo::Exigida);
            if (c.Ok())
                linhas.append(Dados_Declaracao_Gravada(c.header, pasta.path(), a, c.nome));
        }
    }
    Ordena_Declaracoes_Gravadas(linhas);
    return linhas;
}

// The name is trimmed here because one taken from the header can carry the blanks that fill its 60
// columns.
QString Texto_Declaracao_Transmissao(const DeclaracaoGravada& l) {
    return QStringLiteral("CNPJ") + QString(27, QLatin1Char(' ')) + QStringLiteral("Nome Empresarial\r\n") +
           Formata_Arroba(l[CG_CNPJ], QLatin1String(MascaraCNPJ)) + QStringLiteral("   ") + l[CG_Nome].trimmed();
}

} // namespace entrega
