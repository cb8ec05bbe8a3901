/*
 * Builds the value tables of the generic sheets from the dictionary rows already stored in the
 * database, so those rows must be written before this runs. TabelasDoDicionario groups the sheets
 * by table and describes each table as key columns followed by one column per numbered line. ddl
 * turns such a description into a CREATE TABLE statement and depends on that column order.
 * GeraTabelasValores compares the result with the schema and runs the statements. Faults gather in
 * ctx.erros, and one found before the first statement keeps all the tables from being created.
 */
#include "tabelas_valores.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace construtor {

namespace {

const QString kFonte = QStringLiteral("dicionario");

// The two-digit number of a sheet code, or -1.
int NumeroFicha(const QString& codigo) {
    // "29A" gives 29, so variants share their number. "5" gives -1, which matches no sheet rule
    // below.
    if (codigo.size() < 2 || !codigo[0].isDigit() || !codigo[1].isDigit())
        return -1;
    return codigo.left(2).toInt();
}

// Table names go unquoted into the CREATE TABLE text, so anything beyond letters, digits and
// underscores is refused.
bool NomeValido(const QString& nome) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nome).hasMatch();
}

// Pads to two digits: item 7 becomes Linha_07, and item 123 stays Linha_123.
QString NomeLinha(int item) {
    return QStringLiteral("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
}

// The parent row of a sheet's records: the declaration, or for the IPI sheets the
// establishment and for sheet 35 the company abroad.
struct Pai {
    // Names both the key column in the value table and the column it references in the parent.
    QString coluna;
    QString tabela;
};

Pai PaiDaFicha(int numero) {
    if (numero == 21 || numero == 22)
        return {QStringLiteral("In_Seq_Estabelecimento"), QStringLiteral("IPI_ESTABELECIMENTOS")};
    if (numero == 35)
        return {QStringLiteral("In_Seq_Empresa"), QStringLiteral("LE_LUCROS_EXTERIOR")};
    return {QStringLiteral("In_Declaracao"), QStringLiteral("DECLARACAO")};
}

// Keys after the period and column that some sheets keep in their records: the
// month's basis of the estimate sheets and the answers of option buttons.
QString ChaveExtra(const QString& codigo) {
    // Sheets 11, 16 and 64 are matched by number, so their variants are included. 29A and 61B are
    // matched by the full code, so 29B gets no extra key.
    int n = NumeroFicha(codigo);
    if (n == 11 || n == 16)
        return QStringLiteral("In_Forma_Calc");
    if (codigo == QLatin1String("29A"))
        return QStringLiteral("In_PJ_Enquadrada");
    if (codigo == QLatin1String("61B"))
        return QStringLiteral("In_Escrituracao");
    if (n == 64)
        return QStringLiteral("In_Entidade_Imune_Isenta");
    return {};
}

struct Ficha {
    QString codigo;
    QString tabela;
    // "M" gives the table a month column; any other value gives it In_Trimestre.
    QString periodo; // In_Mensal_Trimestral_Anual
};

// What one sheet says of a line: text of some width, or a number.
struct TipoLinha {
    bool texto = false;
    // Counted in characters and used for text lines; it stays 0 for numbers.
    int largura = 0;
    QString ficha; // the sheet that gave the type first
};

} // namespace

// Reads a column's role from its position: the parent at 0, the other keys below chaves, the lines
// from chaves on. Reordering colunas changes the constraints that are written.
QString TabelaGerada::ddl() const {
    QStringList partes;
    for (int i = 0; i < colunas.size(); ++i) {
        const ColunaGerada& c = colunas[i];
        QString def = c.nome + QLatin1Char(' ') + c.tipo;
        if (i == 0) {
            // The first sheet can speak for the whole table because TabelasDoDicionario drops a
            // table whose sheets have different parents.
            Pai pai = PaiDaFicha(NumeroFicha(fichas.value(0)));
            def += QStringLiteral(" NOT NULL REFERENCES %1 (%2) ON DELETE CASCADE")
                       .arg(pai.tabela, pai.coluna);
        } else if (i < chaves) {
            // The text keys other than In_Ficha are the answers, which start at '0' when an insert
            // omits them. In_Ficha, the period and the column have no default, so an insert must
            // supply them.
            if (c.tipo.startsWith(QLatin1String("TEXT")) && c.nome != QLatin1String("In_Ficha"))
                def += QStringLiteral(" NOT NULL DEFAULT '0'");
            else
                def += QStringLiteral(" NOT NULL");
        } else if (!c.tipo.startsWith(QLatin1String("TEXT"))) {
            // A numeric line left out of an insert reads as 0, while a text line stays null.
            def += QStringLiteral(" DEFAULT 0");
        }
        partes << def;
    }
    // The selection, period and column keys identify a record; the answers kept among
    // the keys do not.
    QStringList unicos;
    // For a monthly sheet 11 alone in its table this gives UNIQUE (In_Declaracao, In_Mes,
    // In_Coluna). Two records that differ just in In_Forma_Calc therefore collide.
    for (int i = 0; i < chaves; ++i) {
        const QString& n = colunas[i].nome;
        if (n == QLatin1String("In_Forma_Calc") || n == QLatin1String("In_PJ_Enquadrada") ||
            n == QLatin1String("In_Escrituracao") || n == QLatin1String("In_Entidade_Imune_Isenta"))
            continue;
        unicos << n;
    }
    partes << QStringLiteral("UNIQUE (%1)").arg(unicos.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE TABLE %1 (\n    %2\n)")
        .arg(nome, partes.join(QStringLiteral(",\n    ")));
}

QString ColunaPaiDaFicha(const QString& codigo) {
    return PaiDaFicha(NumeroFicha(codigo)).coluna;
}

// Decides by number, so 29A and 29B are both generic. These sheets get generated tables; the
// tables of the others must come from the schema.
bool FichaGenerica(const QString& codigo) {
    static const QSet<int> numeros = {4,  5,  6,  8,  9,  10, 11, 12, 13, 14, 15,
                                      16, 17, 18, 21, 22, 27, 29, 35, 36, 37, 38,
                                      39, 40, 46, 47, 48, 49, 61, 62, 63, 64};
    return numeros.contains(NumeroFicha(codigo));
}

QList<TabelaGerada> TabelasDoDicionario(Contexto& ctx) {
    db::Banco& banco = ctx.banco;
    // Sources without the sheet dictionary have no value tables to generate.
    for (const char* t : {"DIC_FICHAS", "DIC_LINHAS", "DIC_MASCARA"})
        if (!banco.ExisteTabela(QString::fromLatin1(t)))
            return {};

    // Mask texts by code, loaded once because the line loop below looks them up for each column
    // slot.
    QMap<int, QString> mascaras;
    {
        db::Recordset rs = banco.OpenRecordset(
            QStringLiteral("SELECT Co_Mascara, No_Mascara FROM DIC_MASCARA"), db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            mascaras.insert(rs.Valor(0).toInt(), rs.Valor(1).toString());
    }

    // Generic sheets grouped by their table, in the order of their codes.
    QMap<QString, QList<Ficha>> porTabela; // upper-cased table name
    {
        db::Recordset rs = banco.OpenRecordset(
            QStringLiteral("SELECT Nu_Ficha, No_Tabela, In_Mensal_Trimestral_Anual FROM DIC_FICHAS "
                           "ORDER BY Nu_Ficha"),
            db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            // Codes and names are trimmed and the period is upper-cased, so stray spaces or a
            // lower-case "m" do not affect the comparisons below.
            Ficha f{rs.Valor(0).toString().trimmed(), rs.Valor(1).toString().trimmed(),
                    rs.Valor(2).toString().trimmed().toUpper()};
            if (!FichaGenerica(f.codigo) || f.tabela.isEmpty())
                continue;
            if (!NomeValido(f.tabela)) {
                ctx.erro(kFonte, 0,
                         QStringLiteral("ficha %1: nome de tabela inválido '%2'")
                             .arg(f.codigo, f.tabela));
                continue;
            }
            // The upper-cased key brings together sheets that spell the table differently in case;
            // the first sheet's spelling names the table. The map's order also makes the order of
            // creation repeatable.
            porTabela[f.tabela.toUpper()].append(f);
        }
    }

    QList<TabelaGerada> tabelas;
    for (auto it = porTabela.cbegin(); it != porTabela.cend(); ++it) {
        const QList<Ficha>& fichas = it.value();
        TabelaGerada t;
        t.nome = fichas.first().tabela;
        for (const Ficha& f : fichas)
            t.fichas << f.codigo;
        const QString primeira = fichas.first().codigo;

        // Keys: the parent, the sheet code when variants share the table, the period,
        // the column of the period, then the answers kept with the records.
        Pai pai = PaiDaFicha(NumeroFicha(primeira));
        bool mensal = fichas.first().periodo == QLatin1String("M");
        bool porEmpresa = NumeroFicha(primeira) == 35;
        QStringList extras;
        bool coerente = true;
        for (const Ficha& f : fichas) {
            // Sheets sharing a table must agree on parent and period, since the table has one set
            // of key columns. The loop goes on after a mismatch so that each disagreeing sheet is
            // reported.
            if (PaiDaFicha(NumeroFicha(f.codigo)).coluna != pai.coluna ||
                (f.periodo == QLatin1String("M")) != mensal ||
                (NumeroFicha(f.codigo) == 35) != porEmpresa) {
                ctx.erro(kFonte, 0,
                         QStringLiteral("as fichas %1 e %2 guardam seus valores na tabela %3, mas "
                                        "têm chaves diferentes")
                             .arg(primeira, f.codigo, t.nome));
                coerente = false;
            }
            QString extra = ChaveExtra(f.codigo);
            // Two variants asking for the same answer column get it once.
            if (!extra.isEmpty() && !extras.contains(extra))
                extras << extra;
        }
        if (!coerente)
            continue;
        t.colunas << ColunaGerada{pai.coluna, QStringLiteral("INTEGER")};
        // With a single sheet the code would be the same in every record, so the column is left
        // out.
        if (fichas.size() > 1)
            t.colunas << ColunaGerada{QStringLiteral("In_Ficha"), QStringLiteral("TEXT(4)")};
        // Sheet 35 has neither period nor column, so its parent key alone identifies a record: one
        // per company.
        if (!porEmpresa) {
            t.colunas << ColunaGerada{mensal ? QStringLiteral("In_Mes")
                                             : QStringLiteral("In_Trimestre"),
                                      QStringLiteral("SMALLINT")};
            t.colunas << ColunaGerada{QStringLiteral("In_Coluna"), QStringLiteral("SMALLINT")};
        }
        for (const QString& e : std::as_const(extras))
            t.colunas << ColunaGerada{e, QStringLiteral("TEXT(1)")};
        // Taken before the line columns are added, as it marks where the keys end. A monthly sheet
        // 11 alone has parent, month, column and In_Forma_Calc, so chaves is 4.
        t.chaves = static_cast<int>(t.colunas.size());

        // Lines: every numbered line of every sheet of the table. A line whose value
        // mask is a text mask (it begins with "@": dates, documents, answers) is a text
        // column as wide as the mask's places; any other line is a number.
        QMap<int, TipoLinha> linhas;
        for (const Ficha& f : fichas) {
            db::Recordset rs = banco.OpenRecordset(
                QStringLiteral(
                    "SELECT Nu_item, In_Captacao_Col1, In_Captacao_Col2, In_Captacao_Col3, "
                    "Co_Mascara_VCol1, Co_Mascara_VCol2, Co_Mascara_VCol3 FROM DIC_LINHAS "
                    "WHERE Nu_Ficha = ? AND Nu_item > 0 ORDER BY Nu_Linha_Corrida"),
                db::dbOpenSnapshot, {f.codigo});
            for (; !rs.Eof(); rs.MoveNext()) {
                int item = rs.Valor(0).toInt();
                int textos = 0, numeros = 0, largura = 0;
                for (int k = 0; k < 3; ++k) {
                    if (rs.Valor(1 + k).toInt() == 6) // the slot does not apply
                        continue;
                    // A code missing from the mask table gives an empty text, which counts as a
                    // number.
                    QString mascara = mascaras.value(rs.Valor(4 + k).toInt());
                    if (mascara.startsWith(QLatin1Char('@'))) {
                        ++textos;
                        // Separators take no place in the width: "@@/@@/@@@@" has ten characters,
                        // two of them slashes, so it gives 8.
                        int lugares = 0;
                        for (QChar c : mascara)
                            if (!QStringLiteral(",. \\/%-").contains(c))
                                ++lugares;
                        largura = qMax(largura, lugares);
                    } else {
                        ++numeros;
                    }
                }
                // The slots of a line are stored in one column, told apart by In_Coluna, so they
                // cannot mix text and number. A line with no applicable slot passes and becomes a
                // number.
                if (textos > 0 && numeros > 0) {
                    ctx.erro(
                        kFonte, 0,
                        QStringLiteral(
                            "ficha %1, linha %2: máscara de texto numa coluna e de número em outra")
                            .arg(f.codigo)
                            .arg(item));
                    continue;
                }
                TipoLinha tipo{textos > 0, largura, f.codigo};
                auto achada = linhas.find(item);
                // The first sheet with this item sets the type, and later ones must agree. For
                // text the widest wins: 8 in one sheet and 14 in another give TEXT(14).
                if (achada == linhas.end()) {
                    linhas.insert(item, tipo);
                } else if (achada->texto != tipo.texto) {
                    ctx.erro(
                        kFonte, 0,
                        QStringLiteral(
                            "linha %1 da tabela %2: texto numa ficha e número na outra (%3 e %4)")
                            .arg(item)
                            .arg(t.nome, achada->ficha, f.codigo));
                } else {
                    achada->largura = qMax(achada->largura, tipo.largura);
                }
            }
        }
        // The map runs by item number, so the columns come out in numeric order whatever the order
        // of the lines in the sheet.
        for (auto l = linhas.cbegin(); l != linhas.cend(); ++l)
            t.colunas << ColunaGerada{NomeLinha(l.key()),
                                      l->texto ? QStringLiteral("TEXT(%1)").arg(l->largura)
                                               : QStringLiteral("DOUBLE")};
        tabelas << t;
    }
    return tabelas;
}

void GeraTabelasValores(Contexto& ctx) {
    // Taken before the dictionary is read, so that faults from TabelasDoDicionario also stop the
    // creation below. Faults recorded by earlier steps do not.
    int errosAntes = static_cast<int>(ctx.erros.size());
    const QList<TabelaGerada> tabelas = TabelasDoDicionario(ctx);
    // A generated table must not exist yet; a clash is reported here with the sheets involved,
    // before CREATE TABLE could fail on it.
    for (const TabelaGerada& t : tabelas)
        if (ctx.banco.ExisteTabela(t.nome))
            ctx.erro(kFonte, 0,
                     QStringLiteral("a tabela %1 das fichas %2 é gerada a partir do dicionário e "
                                    "não pode estar no esquema")
                         .arg(t.nome, t.fichas.join(QStringLiteral(", "))));

    // The tables of the other sheets come from the schema.
    if (!ctx.banco.ExisteTabela(QStringLiteral("DIC_FICHAS")))
        return;
    db::Recordset rs = ctx.banco.OpenRecordset(
        QStringLiteral("SELECT Nu_Ficha, No_Tabela FROM DIC_FICHAS ORDER BY Nu_Ficha"),
        db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        QString codigo = rs.Valor(0).toString().trimmed();
        QString tabela = rs.Valor(1).toString().trimmed();
        // A sheet with no table name is accepted, as it has nothing to look up.
        if (!FichaGenerica(codigo) && !tabela.isEmpty() && !ctx.banco.ExisteTabela(tabela))
            ctx.erro(
                kFonte, 0,
                QStringLiteral("ficha %1: a tabela %2 não existe no esquema").arg(codigo, tabela));
    }
    // The checks come first as a group, so a faulty dictionary leaves no partial set of tables.
    if (ctx.erros.size() != errosAntes)
        return;
    for (const TabelaGerada& t : tabelas) {
        try {
            // A failure here is recorded against its table and the loop goes on, so the remaining
            // tables are still tried.
            ctx.banco.Execute(t.ddl());
        } catch (const db::Erro& e) {
            ctx.erro(kFonte, 0, QStringLiteral("tabela %1: %2").arg(t.nome, e.Description()));
        }
    }
}

} // namespace construtor
