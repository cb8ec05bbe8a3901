// Rows of a table from a tab-separated text file.

#include "construtor.h"

#include <QFile>
#include <QFileInfo>

namespace construtor {

namespace {

// Undoes the escapes of a field; false when an escape is unknown.
bool Desescapa(const QString& campo, QVariant& valor) {
    // The whole field must be \N to mean null. Inside longer text, as in "a\Nb", the N falls to
    // the default case below and the field is refused.
    if (campo == QLatin1String("\\N")) {
        valor = QVariant();
        return true;
    }
    QString t;
    t.reserve(campo.size());
    for (int i = 0; i < campo.size(); ++i) {
        QChar c = campo[i];
        if (c != '\\') {
            t += c;
            continue;
        }
        // A backslash at the very end escapes nothing, so the field is refused. On a false return
        // valor is left as it was.
        if (++i >= campo.size())
            return false;
        switch (campo[i].unicode()) {
        case 't': t += '\t'; break;
        case 'n': t += '\n'; break;
        case 'r': t += '\r'; break;
        case '\\': t += '\\'; break;
        default: return false;
        }
    }
    valor = t;
    return true;
}

// Tries a 64-bit integer before a double, because a double cannot hold all large integers exactly.
// "12" is stored as the integer 12 and "1.5" as a double. The decimal mark is a point, so "1,5" is
// not a number here.
bool ComoNumero(const QString& texto, QVariant& valor) {
    bool ok = false;
    qint64 i = texto.toLongLong(&ok);
    if (ok) {
        valor = i;
        return true;
    }
    double d = texto.toDouble(&ok);
    if (ok)
        valor = d;
    return ok;
}

} // namespace

// The first line that is neither blank nor a comment is the header. It fixes the column order and
// the INSERT statement that the later rows reuse with their own values.
void CarregaTsv(Contexto& ctx, const QString& relativo) {
    QFile f(ctx.fontes.filePath(relativo));
    if (!f.open(QIODevice::ReadOnly)) {
        ctx.erro(relativo, 0, QStringLiteral("não pôde ser lido"));
        return;
    }
    // The file name without its last extension is the table name.
    QString tabela = QFileInfo(relativo).completeBaseName();
    if (!ctx.banco.ExisteTabela(tabela)) {
        ctx.erro(relativo, 0, QStringLiteral("a tabela %1 não existe no esquema").arg(tabela));
        return;
    }
    const QList<db::InfoCampo> campos = ctx.banco.Campos(tabela);

    QList<int> colunas; // position in the table of each column of the file
    QString sql;
    int numero = 0;
    int errosAntes = ctx.erros.size();
    while (!f.atEnd()) {
        QByteArray bruta = f.readLine();
        ++numero;
        // The file is opened without text translation, so both line ends are cut by hand, \n first
        // because \r stands before it.
        if (bruta.endsWith('\n'))
            bruta.chop(1);
        if (bruta.endsWith('\r'))
            bruta.chop(1);
        QString linha = QString::fromUtf8(bruta);
        if (linha.isEmpty() || linha.startsWith('#'))
            continue;
        QStringList partes = linha.split('\t');
        // An empty colunas means that the header has not been read yet.
        if (colunas.isEmpty()) {
            QStringList nomes;
            for (const QString& nome : std::as_const(partes)) {
                int achada = -1;
                for (int i = 0; i < campos.size(); ++i)
                    if (campos[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
                        achada = i;
                // A bad header ends the file at once, since no row could be matched to its
                // columns.
                if (achada < 0) {
                    ctx.erro(relativo, numero, QStringLiteral("a tabela %1 não tem a coluna '%2'").arg(tabela, nome));
                    return;
                }
                if (colunas.contains(achada)) {
                    ctx.erro(relativo, numero, QStringLiteral("coluna '%1' repetida").arg(nome));
                    return;
                }
                colunas << achada;
                // The statement takes the table's own spelling, as the header may differ from it
                // in case.
                nomes << '"' + campos[achada].nome + '"';
            }
            QStringList marcas(partes.size(), QStringLiteral("?"));
            sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                      .arg(tabela, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
            continue;
        }
        // A bad row is reported and skipped, so one run can show the faults of several rows.
        if (partes.size() != colunas.size()) {
            ctx.erro(relativo, numero, QStringLiteral("%1 campos, o cabeçalho tem %2").arg(partes.size()).arg(colunas.size()));
            continue;
        }
        QVariantList valores;
        bool valida = true;
        for (int k = 0; k < partes.size() && valida; ++k) {
            const db::InfoCampo& c = campos[colunas[k]];
            QVariant v;
            if (!Desescapa(partes[k], v)) {
                ctx.erro(relativo, numero, QStringLiteral("coluna %1: escape desconhecido em '%2'").arg(c.nome, partes[k]));
                valida = false;
                break;
            }
            // A null skips the type and width checks; whether the column accepts it is left to the
            // database.
            if (!v.isNull()) {
                if (c.tipo == db::dbText || c.tipo == db::dbMemo) {
                    // The width applies to dbText alone; dbMemo text passes at any length.
                    if (c.tipo == db::dbText && v.toString().size() > c.tamanho) {
                        ctx.erro(relativo, numero, QStringLiteral("coluna %1: texto de %2 caracteres, a largura é %3")
                                                       .arg(c.nome).arg(v.toString().size()).arg(c.tamanho));
                        valida = false;
                    }
                } else if (!ComoNumero(v.toString(), v)) {
                    ctx.erro(relativo, numero, QStringLiteral("coluna %1: '%2' não é um número").arg(c.nome, partes[k]));
                    valida = false;
                }
            }
            valores << v;
        }
        if (!valida)
            continue;
        try {
            // The values stand in header order, matching the placeholders. What the database
            // refuses becomes a fault of this row.
            ctx.banco.Execute(sql, valores);
        } catch (const db::Erro& e) {
            ctx.erro(relativo, numero, e.Description());
        }
        // Counted from the start of this file, so faults of earlier files do not use up the limit.
        if (ctx.erros.size() - errosAntes > 50) {
            ctx.erro(relativo, numero, QStringLiteral("erros demais; o resto do arquivo não foi lido"));
            return;
        }
    }
    // Reached with no columns when the file is empty or holds nothing but blank lines and
    // comments.
    if (colunas.isEmpty())
        ctx.erro(relativo, 0, QStringLiteral("falta a linha de cabeçalho com os nomes das colunas"));
}

} // namespace construtor
