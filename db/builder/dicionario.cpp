/*
 * Builds the sheet dictionary from text sources: it parses the sheet files, checks them, works out
 * record layouts and grid bounds, and writes DIC_FICHAS and DIC_LINHAS. CarregaDicionario drives
 * the path: code tables first, then LeDicionario fills a Dicionario, Verificador compares the
 * sheets with one another and with the rules of the sheets namespace, Calcula derives the numbers
 * and Grava inserts the rows. Faults gather in ctx.erros, and one found during these steps keeps
 * the whole dictionary from being written. ConfereTabelasValores is a later step that reads the
 * sources again and compares the layout with the real columns of the value tables, so it needs
 * those tables and the inserted DIC_FICHAS rows.
 */
#include "dicionario.h"
#include "tabelas_valores.h"

#include "sheets/formula.h"
#include "sheets/montagem.h"
#include "sheets/regras_codificadas.h"
#include "sheets/transporte.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <array>

namespace construtor {

namespace {

const QString kPasta = QStringLiteral("dicionario");
const QString kPastaFichas = QStringLiteral("dicionario/fichas");

// Width of an amount in the delivery file: twelve integer digits and two decimals
// written in cents, so a negative amount down to -99,999,999,999.99 also fits.
constexpr int kLarguraValor = 14;
// Format codes of the delivery file used by default.
constexpr int kFormatoNenhum = 0;  // not a field of this column
constexpr int kFormatoTexto = 2;
constexpr int kFormatoNumero = 4;
constexpr int kFormatoValor = 11;  // signed amount in cents
constexpr int kFormatoZeros = 20;  // zeros: the line does not apply in this column

// The key of a period sheet's record: record type, variant, period, column, and the
// declaration part (CNPJ, situation, kind) that the writer puts after it.
struct CampoChave {
    const char* descricao;
    int largura;
    int formato;
};
// The widths add up to 24 (3+1+2+2+14+1+1). In a sheet with lines the next field therefore has
// order 8 and starts at position 25. Changing a width here moves every later field of those
// records.
const std::array<CampoChave, 7> kChavePeriodo{{
    {"Tipo do registro", 3, kFormatoTexto},
    {"Variante da ficha", 1, kFormatoTexto},
    {"Período (trimestre ou mês)", 2, kFormatoNumero},
    {"Coluna do período", 2, kFormatoNumero},
    {"CNPJ", 14, kFormatoNumero},
    {"Situação da declaração", 1, kFormatoNumero},
    {"Declaração retificadora", 1, kFormatoNumero},
}};

// One value column of a row, as written in the source. The -1 fields mean "not given": Calcula
// replaces valor and mascara with defaults, and leaves formato alone while storing the final
// choice in Linha::formatos.
struct Celula {
    // Capture types set by the reader: 1 typed (E), 2 and 3 calculated (C, CE), 4 and 7 carried
    // from elsewhere (TE, T), 5 title, 6 no value (-). Slots beyond the sheet's own columns keep
    // 6.
    int captacao = 6;
    QString formula;
    QString transporte;
    int valor = -1;    // -1: by capture type
    int mascara = -1;  // -1: by capture type
    int formato = -1;  // -1: by capture type
};

// A row of DIC_LINHAS: a numbered line, a title, or a field that exists only in the delivery
// record. The reader fills the upper part and Calcula the computed part, so ordem, inicio, fim and
// formatos mean nothing final before Calcula has run.
struct Linha {
    int fonte = 0; // line of the source file; 0 for rows the builder adds
    // Line number within the sheet. It stays 0 for titles and for delivery fields, which is why a
    // lookup by number has to pass over those rows.
    int item = 0;
    QString texto;
    // Values 0 and 1 take a row of the grid, 2 is print only and stays out of the delivery record,
    // 3 marks the file-only fields. Calcula relies on this split both for the record layout and
    // for the grid bounds.
    int apresentacao = 0;
    // With -1 Calcula picks the symbol from the capture type of column 1.
    int simbolo = -1;
    std::array<Celula, 3> slot;
    bool campo = false; // a delivery field that is no grid line
    bool chave = false; // part of the record key
    QString coluna;     // the table column the field fills
    int largura = 0;
    // Widths of one delivery field per value column ("largura=5,14"): the line's own
    // field carries column 1 and a file-only row follows for each further column.
    std::array<int, 3> larguraColuna{};
    int soColuna = -1; // a field of one value column only (format 0 in the others)
    // computed
    int ordem = 0;
    // Positions count from 1 and fim is inclusive: a field of width 14 that starts at 25 ends at
    // 38. Rows left out of the record keep 0 in both.
    int inicio = 0;
    int fim = 0;
    std::array<int, 3> formatos{};
};

// A sheet or a loose record, one per source file. The header directives fill the upper fields;
// after Calcula, linhas also holds the key rows and the "campo" rows, so code that reasons about
// source rows has to run before it.
struct Ficha {
    QString arquivo;
    // Kept so that a fault in a header value can point at its own source line long after parsing.
    QHash<QString, int> fonteDiretiva; // directive -> source line
    QString codigo;
    QString periodo;
    QString titulo;
    QString impressao;
    QString tabela;
    int pasta = -1;
    int colunas = 0;
    // Names of the columns that lead the value table, in table order. Calcula takes their count as
    // the index of the first value column, and ConfereTabelasValores later compares the names with
    // the real table.
    QStringList chaves;
    std::array<QString, 3> cabecalho;
    bool registro = false;
    int limite = 0; // rows a bound list sheet may hold (Nu_Max_Linhas; 0 no limit)
    int captacaoCampos = 6; // capture type of the mapped fields of a record ("captacao")
    QList<Linha> campos; // "campo" directives: fields before the lines
    QList<Linha> linhas; // rows in Nu_Linha_Corrida order (layout rows added later)
    // computed
    int tamanhoRegistro = 0;
    // The layout pair holds field orders within the record, counted from 1 and without the key.
    // The table pair holds column indexes of the value table, counted from 0.
    int priLayout = 0, ultLayout = 0, priTabela = 0, ultTabela = 0;
    int maxColunas = 0, maxLinhas = 0;
    // Grid bounds per value column. Row numbers count from 0, while the first capture column is 2.
    std::array<int, 3> priCol{}, ultCol{}, priUtil{}, ultUtil{}, foco{};

    int fonte(const QString& diretiva) const { return fonteDiretiva.value(diretiva, 1); }
    // Titles count as lines here; only delivery fields do not. A sheet in "registro" form
    // therefore answers false however many fields it has.
    bool temLinhas() const {
        for (const Linha& l : linhas)
            if (!l.campo)
                return true;
        return false;
    }
    // Returns a pointer into linhas, valid only until that list changes. Where a number occurs
    // twice the first row wins; null means the sheet has no such line.
    const Linha* linha(int item) const {
        for (const Linha& l : linhas)
            if (!l.campo && l.item == item)
                return &l;
        return nullptr;
    }
};

// The sheets in file-name order, plus the codes present in the three code tables. LeDicionario
// fills only the sheets; the sets are added by CarregaDicionario, which needs them for
// Verificador.
struct Dicionario {
    QList<Ficha> fichas;
    QSet<int> pastas;
    QSet<int> simbolos;
    QSet<int> mascaras;
};

// Parser of the sheet files. It reports into the caller's list, which must outlive it, and goes on
// after most faults so that one run shows as many of them as possible.
class Leitor {
public:
    Leitor(QList<ErroFonte>& erros) : erros_(erros) {}
    void erro(const QString& arquivo, int linha, const QString& motivo) {
        erros_.append({arquivo, linha, motivo});
    }
    std::optional<Ficha> leFicha(const QString& caminho, const QString& relativo);

private:
    bool leCelula(Ficha& f, int n, const QString& texto, Celula& c);
    bool leOpcoes(Ficha& f, int n, const QString& texto, Linha& l);
    QList<ErroFonte>& erros_;
};

// Surrounding blanks are accepted. On failure v is overwritten with 0 rather than left as it was,
// so callers have to look at the result and cannot count on an earlier value surviving.
bool LeInteiro(const QString& t, int& v) {
    bool ok = false;
    v = t.trimmed().toInt(&ok);
    return ok;
}

QString ColunaDaLinha(int item) {
    return QStringLiteral("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
}

// A delivery-file record that is no sheet ("R88", "T9"): its code begins with a
// letter, so it sorts after every sheet code and the loader of the sheet tables, which
// stops at the first code that is not a sheet number, never reaches it.
bool RegistroAvulso(const QString& codigo) {
    // Two to four characters, the first an upper-case letter. Sheet codes begin with a digit, so
    // no code can match both this pattern and the one in Verificador::cabecalho.
    static const QRegularExpression re(QStringLiteral("^[A-Z][A-Z0-9]{1,3}$"));
    return re.match(codigo).hasMatch();
}

// The table column that the writer and the import read after column p of a record:
// the records of sheets 19, 51A and 51B pass over columns that no field fills.
int ProximaColunaTabela(const QString& codigo, int p) {
    // Calcula uses this step to find the last column and ConfereTabelasValores to check each one,
    // so both follow the same path. In 51B, for example, the walk from column 6 goes 7, 12, 15,
    // 16; in 51A it goes 7, 12, 13.
    if (codigo == QLatin1String("19") && p == 5)
        return 7; // one field fills two flag columns
    if (codigo.startsWith(QLatin1String("51")) && p == 7)
        return 12;
    if (codigo == QLatin1String("51B") && p == 12)
        return 15;
    return p + 1;
}

// Grid rows that the engine loads: 61A and 61B load their first ten lines only and
// answer the later ones with option buttons, so the grid bounds come from those ten.
int LinhasDaGrade(const QString& codigo) {
    // 1 << 30 stands for "no limit": no sheet has that many rows, so the comparison in Calcula
    // then always holds.
    return codigo == QLatin1String("61A") || codigo == QLatin1String("61B") ? 10 : 1 << 30;
}

// Turns one column text into a capture type plus its formula or transport. Only the outer shape is
// tested here; whether the expression itself can be parsed, and whether its lines exist, is left
// to Verificador, which needs all sheets loaded.
bool Leitor::leCelula(Ficha& f, int n, const QString& texto, Celula& c) {
    static const QRegularExpression sigla(QStringLiteral("^(CE|TE|C|T)\\s+(.+)$"));
    if (texto == QLatin1String("E")) {
        c.captacao = 1;
        return true;
    }
    if (texto == QLatin1String("-")) {
        c.captacao = 6;
        return true;
    }
    // The letters must be followed by a blank and some text, so a bare "C" or "T" is refused here
    // and a calculated or carried cell never leaves this method without its expression.
    QRegularExpressionMatch m = sigla.match(texto);
    if (!m.hasMatch()) {
        erro(f.arquivo, n,
             QStringLiteral("coluna '%1': esperado E, -, C <fórmula>, CE <fórmula>, "
                            "T <transporte> ou TE <transporte>")
                 .arg(texto));
        return false;
    }
    QString tipo = m.captured(1);
    QString resto = m.captured(2).trimmed();
    if (tipo == QLatin1String("C") || tipo == QLatin1String("CE")) {
        c.captacao = tipo == QLatin1String("C") ? 2 : 3;
        c.formula = resto;
    } else {
        c.captacao = tipo == QLatin1String("T") ? 7 : 4;
        c.transporte = resto;
    }
    return true;
}

// "chave=valor" words; a value may list one entry per slot, separated by commas.
bool Leitor::leOpcoes(Ficha& f, int n, const QString& texto, Linha& l) {
    const QStringList palavras = texto.split(QRegularExpression(QStringLiteral("\\s+")),
                                             Qt::SkipEmptyParts);
    for (const QString& p : palavras) {
        int igual = static_cast<int>(p.indexOf(QLatin1Char('=')));
        QString chave = p.left(igual);
        // Without an equals sign the list stays empty and the later emptiness test reports it.
        // "valor=" instead gives one empty entry, which fails as a number in the loop below.
        QStringList valores = igual < 0 ? QStringList() : p.mid(igual + 1).split(QLatin1Char(','));
        QList<int> numeros;
        for (const QString& v : valores) {
            int x = 0;
            if (!LeInteiro(v, x)) {
                erro(f.arquivo, n, QStringLiteral("opção '%1' sem valor numérico").arg(p));
                return false;
            }
            numeros.append(x);
        }
        if (igual < 0 || numeros.isEmpty()) {
            erro(f.arquivo, n, QStringLiteral("opção '%1' sem valor").arg(p));
            return false;
        }
        // Stores one option in the slots through a pointer to the Celula member. In a sheet of two
        // columns "valor=4" gives 4 to both and "valor=1,4" gives 1 and 4; three values would be
        // refused. The unused third slot receives the first value, which does no harm because its
        // format stays 0.
        auto porColuna = [&](auto campo) {
            if (numeros.size() != 1 && numeros.size() != f.colunas) {
                erro(f.arquivo, n,
                     QStringLiteral("opção '%1': um valor, ou um por coluna").arg(p));
                return false;
            }
            for (int s = 0; s < 3; ++s)
                l.slot[s].*campo = numeros.value(s, numeros.first());
            return true;
        };
        if (chave == QLatin1String("valor")) {
            if (!porColuna(&Celula::valor))
                return false;
        } else if (chave == QLatin1String("mascara")) {
            if (!porColuna(&Celula::mascara))
                return false;
        } else if (chave == QLatin1String("formato")) {
            if (!porColuna(&Celula::formato))
                return false;
        } else if (chave == QLatin1String("simbolo")) {
            l.simbolo = numeros.first();
        } else if (chave == QLatin1String("apresentacao")) {
            l.apresentacao = numeros.first();
            if (l.apresentacao < 0 || l.apresentacao > 3) {
                erro(f.arquivo, n, QStringLiteral("apresentação %1 fora de 0 a 3").arg(l.apresentacao));
                return false;
            }
        } else if (chave == QLatin1String("largura")) {
            // Several widths mean one delivery field per column, so the line has to be numbered: a
            // title has no field to split. The count must equal f.colunas, which also keeps the
            // index into larguraColuna within its three entries.
            if (numeros.size() > 1) {
                if (numeros.size() != f.colunas || l.item <= 0) {
                    erro(f.arquivo, n,
                         QStringLiteral("opção '%1': uma largura, ou uma por coluna numa linha numerada")
                             .arg(p));
                    return false;
                }
                for (int s = 0; s < f.colunas; ++s)
                    l.larguraColuna[s] = numeros[s];
            }
            // With "largura=5,14" this keeps 5, the width of column 1, and larguraColuna holds 5
            // and 14. With a single width larguraColuna stays at zero, and Calcula reads that as
            // "do not split".
            l.largura = numeros.first();
        } else {
            erro(f.arquivo, n, QStringLiteral("opção desconhecida '%1'").arg(chave));
            return false;
        }
    }
    return true;
}

// Reads one file in two phases: header directives up to the word "linhas" or "registro", then rows
// of that kind until the end. A fault clears valida and reading goes on; the sheet is returned
// only if nothing failed. The relative path is the one that appears in messages.
std::optional<Ficha> Leitor::leFicha(const QString& caminho, const QString& relativo) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        erro(relativo, 0, QStringLiteral("não pôde ser lido"));
        return std::nullopt;
    }
    Ficha f;
    f.arquivo = relativo;
    const QStringList textos = QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'));
    enum class Secao { Cabecalho, Linhas, Registro } secao = Secao::Cabecalho;
    bool valida = true;
    for (int i = 0; i < textos.size(); ++i) {
        // Messages count lines from 1, and blank or comment lines are counted too, so the number
        // agrees with a text editor.
        const int n = i + 1;
        QString t = textos[i];
        if (t.endsWith(QLatin1Char('\r')))
            t.chop(1);
        QString limpo = t.trimmed();
        if (limpo.isEmpty() || limpo.startsWith(QLatin1Char('#')))
            continue;
        // The switch happens once and there is no way back to the header. From then on each
        // remaining line that is neither blank nor a comment is parsed as a row.
        if (secao == Secao::Cabecalho && (limpo == QLatin1String("linhas") ||
                                          limpo == QLatin1String("registro"))) {
            secao = limpo == QLatin1String("linhas") ? Secao::Linhas : Secao::Registro;
            f.registro = secao == Secao::Registro;
            f.fonteDiretiva.insert(limpo, n);
            continue;
        }
        if (secao == Secao::Cabecalho) {
            // The directive ends at the first blank of any kind and the rest of the line is its
            // value. A directive without a value yields an empty string, which the numeric
            // directives refuse and Verificador examines for others.
            int espaco = static_cast<int>(limpo.indexOf(QRegularExpression(QStringLiteral("\\s"))));
            QString diretiva = espaco < 0 ? limpo : limpo.left(espaco);
            QString valor = espaco < 0 ? QString() : limpo.mid(espaco).trimmed();
            // "campo" is the one directive that may be repeated, since each occurrence adds a
            // field. For the others a repeat makes the sheet invalid.
            if (f.fonteDiretiva.contains(diretiva) && diretiva != QLatin1String("campo")) {
                erro(relativo, n, QStringLiteral("'%1' repetido").arg(diretiva));
                valida = false;
            }
            f.fonteDiretiva.insert(diretiva, n);
            if (diretiva == QLatin1String("ficha")) {
                f.codigo = valor;
            } else if (diretiva == QLatin1String("periodo")) {
                f.periodo = valor;
            } else if (diretiva == QLatin1String("titulo")) {
                f.titulo = valor;
            } else if (diretiva == QLatin1String("impressao")) {
                f.impressao = valor;
            } else if (diretiva == QLatin1String("tabela")) {
                f.tabela = valor;
            } else if (diretiva == QLatin1String("chaves")) {
                // Runs of blanks count as one separator, so the keys may be aligned in the source
                // without producing empty names.
                f.chaves = valor.split(QRegularExpression(QStringLiteral("\\s+")),
                                       Qt::SkipEmptyParts);
            } else if (diretiva == QLatin1String("pasta") || diretiva == QLatin1String("colunas")) {
                int x = 0;
                if (!LeInteiro(valor, x)) {
                    erro(relativo, n, QStringLiteral("'%1' precisa de um número").arg(diretiva));
                    valida = false;
                }
                (diretiva == QLatin1String("pasta") ? f.pasta : f.colunas) = x;
            } else if (diretiva == QLatin1String("limite")) {
                // The row limit of a list sheet that has no grid lines.
                if (!LeInteiro(valor, f.limite) || f.limite < 0) {
                    erro(relativo, n, QStringLiteral("'limite' precisa de um número"));
                    valida = false;
                }
            } else if (diretiva == QLatin1String("captacao")) {
                // The capture type that the import's capture check reads in column 1
                // of the record's mapped fields: 1 for the fields the user types in a
                // list window; 6 (the default) leaves them not entered.
                if (!LeInteiro(valor, f.captacaoCampos) ||
                    (f.captacaoCampos != 1 && f.captacaoCampos != 6)) {
                    erro(relativo, n, QStringLiteral("'captacao' dos campos do registro é 1 ou 6"));
                    valida = false;
                }
            } else if (diretiva.startsWith(QLatin1String("cabecalho")) && diretiva.size() == 10 &&
                       diretiva[9] >= QLatin1Char('1') && diretiva[9] <= QLatin1Char('3')) {
                // Inner blanks are kept: they align the pieces of a printed heading.
                f.cabecalho[diretiva[9].digitValue() - 1] = valor;
            } else if (diretiva == QLatin1String("campo")) {
                // campo | description | width | format | table column
                QStringList c = valor.split(QLatin1Char('|'));
                for (QString& x : c)
                    x = x.trimmed();
                // The value begins with a bar, so splitting "| A | 5 | 4 | X" gives an empty piece
                // ahead of the four wanted ones. Dropping it also lets the line be written without
                // the leading bar.
                if (!c.isEmpty() && c.first().isEmpty())
                    c.removeFirst();
                Linha l;
                l.fonte = n;
                l.campo = true;
                l.apresentacao = 3;
                int formato = 0;
                if (c.size() != 4 || !LeInteiro(c[1], l.largura) || !LeInteiro(c[2], formato)) {
                    erro(relativo, n,
                         QStringLiteral("campo: esperado '| descrição | largura | formato | coluna'"));
                    valida = false;
                    continue;
                }
                l.texto = c[0];
                // "chave": a part of the record's key that the writer puts after the
                // period key (the establishment of sheets 21 and 22, the slot of 29A's
                // answer in a 29B record); no table column is read for it.
                l.chave = c[3] == QLatin1String("chave");
                // A key field carries no column name, which keeps it out of the count of mapped
                // fields in Calcula.
                l.coluna = l.chave ? QString() : c[3];
                // The format goes to all three slots. Calcula later sets it to 0 for columns the
                // sheet does not have.
                for (Celula& s : l.slot)
                    s.formato = formato;
                f.campos.append(l);
            } else {
                erro(relativo, n, QStringLiteral("diretiva desconhecida '%1'").arg(diretiva));
                valida = false;
            }
            continue;
        }
        QStringList c = t.split(QLatin1Char('|'));
        for (QString& x : c)
            x = x.trimmed();
        Linha l;
        l.fonte = n;
        if (secao == Secao::Registro) {
            // NN | description | width | format | table column, "chave" or nothing
            int ordem = 0, formato = 0;
            // Five pieces are needed even when the last is empty, so a field that fills no table
            // column still ends with a bar.
            if (c.size() != 5 || !LeInteiro(c[0], ordem) || !LeInteiro(c[2], l.largura) ||
                !LeInteiro(c[3], formato)) {
                erro(relativo, n,
                     QStringLiteral("registro: esperado 'NN | descrição | largura | formato | coluna'"));
                valida = false;
                continue;
            }
            l.campo = true;
            l.apresentacao = 3;
            // In this form the order comes from the source and Calcula keeps it; VerificaRegistro
            // then demands 1, 2, 3 and so on without gaps.
            l.ordem = ordem;
            l.texto = c[1];
            l.chave = c[4] == QLatin1String("chave");
            l.coluna = l.chave ? QString() : c[4];
            for (Celula& s : l.slot)
                s.formato = formato;
            f.linhas.append(l);
            continue;
        }
        // Ends the reading at once instead of going on: the number of pieces per row depends on
        // colunas, so each later row would fail as well, and the loops below use it as an index
        // bound for three slots.
        if (f.colunas < 1 || f.colunas > 3) {
            erro(relativo, n, QStringLiteral("'colunas' (1 a 3) deve vir antes das linhas"));
            return std::nullopt;
        }
        if (c.size() < 2) {
            erro(relativo, n, QStringLiteral("esperado 'NN | texto | ...'"));
            valida = false;
            continue;
        }
        l.texto = c[1];
        if (c[0] == QLatin1String("--")) {
            if (c.size() > 3) {
                erro(relativo, n, QStringLiteral("um título só tem texto e opções"));
                valida = false;
                continue;
            }
            // Titles carry type 5 in the sheet's own columns. Verificador accepts no other type on
            // a row without a number.
            for (int s = 0; s < f.colunas; ++s)
                l.slot[s].captacao = 5;
            if (c.size() == 3 && !leOpcoes(f, n, c[2], l))
                valida = false;
            f.linhas.append(l);
            continue;
        }
        if (!LeInteiro(c[0], l.item) || l.item <= 0 || c[0].size() < 2) {
            erro(relativo, n, QStringLiteral("número de linha '%1' inválido").arg(c[0]));
            valida = false;
            continue;
        }
        // For a sheet of two columns this means four pieces, or five when options follow.
        if (c.size() != 2 + f.colunas && c.size() != 3 + f.colunas) {
            erro(relativo, n,
                 QStringLiteral("esperadas %1 colunas de captação depois do texto").arg(f.colunas));
            valida = false;
            continue;
        }
        bool ok = true;
        // The call stands before "&& ok" on purpose: the other way round, a bad first column would
        // stop the remaining ones from being parsed and reported.
        for (int s = 0; s < f.colunas; ++s)
            ok = leCelula(f, n, c[2 + s], l.slot[s]) && ok;
        if (c.size() == 3 + f.colunas)
            ok = leOpcoes(f, n, c[2 + f.colunas], l) && ok;
        if (!ok) {
            valida = false;
            continue;
        }
        f.linhas.append(l);
    }
    if (!valida)
        return std::nullopt;
    return f;
}

// ---------------------------------------------------------------- checks

class Verificador {
public:
    Verificador(const Dicionario& d, QList<ErroFonte>& erros) : d_(d), erros_(erros) {
        // The index is complete before any check begins, so a transport may name a sheet from a
        // later file. For a repeated code the last sheet stays in the index, and the comparison of
        // addresses in cabecalho then reports the earlier one.
        for (const Ficha& f : d.fichas)
            porCodigo_.insert(f.codigo, &f);
    }
    void verifica();

private:
    void erro(const Ficha& f, int linha, const QString& motivo) {
        erros_.append({f.arquivo, linha, motivo});
    }
    void cabecalho(const Ficha& f);
    void linhas(const Ficha& f);
    void celula(const Ficha& f, const Linha& l, int s);
    void formula(const Ficha& f, const Linha& l, int s);
    void transporte(const Ficha& f, const Linha& l, int s);
    const Dicionario& d_;
    QList<ErroFonte>& erros_;
    QHash<QString, const Ficha*> porCodigo_;
};

// Each sheet is compared with the previous one that uses the same table, not with the first. If
// the keys change once along the way, only the sheet where they change is reported.
void Verificador::verifica() {
    QHash<QString, const Ficha*> porTabela;
    for (const Ficha& f : d_.fichas) {
        cabecalho(f);
        linhas(f);
        // Variants of one sheet number share one value table and so its keys.
        if (!f.tabela.isEmpty() && !f.chaves.isEmpty()) {
            const Ficha* outra = porTabela.value(f.tabela);
            if (outra && outra->chaves != f.chaves)
                erro(f, f.fonte(QStringLiteral("chaves")),
                     QStringLiteral("a tabela %1 tem outras chaves na ficha %2")
                         .arg(f.tabela, outra->codigo));
            porTabela.insert(f.tabela, &f);
        }
    }
}

void Verificador::cabecalho(const Ficha& f) {
    // Sheet numbers run from 01 to 64: the loader of the sheet tables stops at the
    // first code that is not one of them.
    static const QRegularExpression codigo(QStringLiteral("^(0[1-9]|[1-5][0-9]|6[0-4])[A-Z]{0,2}$"));
    const bool avulso = RegistroAvulso(f.codigo);
    if (!avulso && !codigo.match(f.codigo).hasMatch())
        erro(f, f.fonte(QStringLiteral("ficha")),
             QStringLiteral("código de ficha '%1' inválido: duas cifras de 01 a 64 e a variante, "
                            "ou uma letra no início para um registro que não é ficha")
                 .arg(f.codigo));
    QString esperado = QStringLiteral("%1.txt").arg(f.codigo);
    // The slash is part of the comparison: without it a file "104A.txt" would pass for sheet 04A.
    if (!f.arquivo.endsWith(QLatin1Char('/') + esperado))
        erro(f, f.fonte(QStringLiteral("ficha")),
             QStringLiteral("a ficha %1 deve estar no arquivo %2").arg(f.codigo, esperado));
    if (porCodigo_.value(f.codigo) != &f)
        erro(f, f.fonte(QStringLiteral("ficha")), QStringLiteral("ficha %1 repetida").arg(f.codigo));
    // Loose records have their own short list of conditions and return before the checks of
    // folder, printed title and assembly, which they could not meet.
    if (avulso) {
        // A record that is no sheet has only its layout; without a folder it stays
        // out of the sheet table, and so out of every declaration's sheet list.
        if (f.fonteDiretiva.contains(QStringLiteral("pasta")))
            erro(f, f.fonte(QStringLiteral("pasta")),
                 QStringLiteral("o registro %1 não é ficha e não tem pasta").arg(f.codigo));
        if (!f.registro || f.temLinhas())
            erro(f, f.fonte(QStringLiteral("ficha")),
                 QStringLiteral("o registro %1 traz só a seção 'registro'").arg(f.codigo));
        if (f.titulo.isEmpty())
            erro(f, f.fonte(QStringLiteral("titulo")), QStringLiteral("falta o título"));
        if (f.periodo != QLatin1String("G"))
            erro(f, f.fonte(QStringLiteral("periodo")),
                 QStringLiteral("o registro %1 não tem períodos: 'periodo G'").arg(f.codigo));
        return;
    }
    if (!d_.pastas.contains(f.pasta))
        erro(f, f.fonte(QStringLiteral("pasta")),
             QStringLiteral("pasta %1 não existe em DIC_PASTAS").arg(f.pasta));
    // The sheet list and the messages read the code from the title: "Ficha 04A ...".
    if (!f.titulo.startsWith(QStringLiteral("Ficha %1 ").arg(f.codigo)))
        erro(f, f.fonte(QStringLiteral("titulo")),
             QStringLiteral("o título deve começar por \"Ficha %1 \"").arg(f.codigo));
    if (f.impressao.isEmpty())
        erro(f, f.fonte(QStringLiteral("impressao")), QStringLiteral("falta o título de impressão"));
    static const QStringList periodos{QStringLiteral("A"), QStringLiteral("T"),
                                      QStringLiteral("M"), QStringLiteral("TA"),
                                      QStringLiteral("G")};
    if (!periodos.contains(f.periodo))
        erro(f, f.fonte(QStringLiteral("periodo")),
             QStringLiteral("período '%1' não é A, T, M, TA nem G").arg(f.periodo));
    if (f.limite > 0 && f.temLinhas())
        erro(f, f.fonte(QStringLiteral("limite")),
             QStringLiteral("'limite' é das fichas de lista; as linhas dão Nu_Max_Linhas"));
    // The rest concerns sheets with lines. List sheets and explicit records end here, since they
    // have no grid whose period or columns could disagree with the assembly.
    if (!f.temLinhas())
        return;
    // The engine's own assembly table is the reference: period kind and column count in the source
    // must agree with it. Without an assembly, or with that of a list, there is nothing to
    // compare, so the check ends after one message.
    std::optional<sheets::Montagem> m = sheets::MontagemDaFicha(f.codigo);
    if (!m || m->periodo == sheets::Periodo::Lista) {
        erro(f, f.fonte(QStringLiteral("linhas")),
             QStringLiteral("a ficha %1 não é montada como ficha de linhas").arg(f.codigo));
        return;
    }
    QString periodo;
    switch (m->periodo) {
    case sheets::Periodo::PorDeclaracao: periodo = QStringLiteral("TA"); break;
    case sheets::Periodo::Mensal: periodo = QStringLiteral("M"); break;
    case sheets::Periodo::Trimestral: periodo = QStringLiteral("T"); break;
    default: periodo = QStringLiteral("A"); break;
    }
    // The rows of an annual sheet whose values hang from an establishment or a
    // company are made with that parent, not among the declaration's blank period
    // rows, which the kinds M, T, A and TA call for: such a sheet is of kind G.
    const QString pai = ColunaPaiDaFicha(f.codigo);
    if (periodo == QLatin1String("A") && pai != QLatin1String("In_Declaracao"))
        periodo = QStringLiteral("G");
    if (f.periodo != periodo)
        erro(f, f.fonte(QStringLiteral("periodo")),
             QStringLiteral("a ficha %1 é montada com período %2").arg(f.codigo, periodo));
    if (f.colunas != m->colunas)
        erro(f, f.fonte(QStringLiteral("colunas")),
             QStringLiteral("a ficha %1 é montada com %2 coluna(s) por período")
                 .arg(f.codigo)
                 .arg(m->colunas));
    // Both are needed further on: the key count places the first value column, and the first key
    // has to be the parent column under which the rows are made.
    if (f.tabela.isEmpty() || f.chaves.isEmpty())
        erro(f, f.fonte(QStringLiteral("tabela")),
             QStringLiteral("uma ficha de linhas precisa de 'tabela' e 'chaves'"));
    else if (f.chaves.first() != pai)
        erro(f, f.fonte(QStringLiteral("chaves")),
             QStringLiteral("a primeira chave da tabela de valores é %1").arg(pai));
    // Headings are demanded only where a period has several columns to tell apart; with a single
    // column they may be missing.
    for (int s = 0; s < f.colunas; ++s)
        if (f.colunas > 1 && f.cabecalho[s].isEmpty())
            erro(f, f.fonte(QStringLiteral("colunas")),
                 QStringLiteral("falta cabecalho%1").arg(s + 1));
}

void Verificador::linhas(const Ficha& f) {
    int anterior = 0;
    int anteriorFonte = 0;
    for (const Linha& l : f.linhas) {
        int simbolo = l.simbolo;
        if (simbolo >= 0 && !d_.simbolos.contains(simbolo))
            erro(f, l.fonte, QStringLiteral("símbolo %1 não existe em DIC_SIMBOLO").arg(simbolo));
        // Delivery fields have no number and no grid cells, so only their symbol is of interest.
        if (l.campo)
            continue;
        if (l.item > 0) {
            if (l.item <= anterior)
                erro(f, l.fonte,
                     QStringLiteral("a linha %1 vem depois da linha %2 (linha %3 da fonte): os "
                                    "números devem crescer com a ordem das linhas")
                         .arg(l.item)
                         .arg(anterior)
                         .arg(anteriorFonte));
            else if (l.item != anterior + 1)
                erro(f, l.fonte,
                     QStringLiteral("a numeração salta da linha %1 para a %2: as variantes "
                                    "partilham a tabela de valores campo a campo")
                         .arg(anterior)
                         .arg(l.item));
            if (l.apresentacao == 2)
                erro(f, l.fonte,
                     QStringLiteral("uma linha numerada não pode ser só de impressão: o seu "
                                    "campo ficaria fora do registro de entrega"));
            // The highest number is kept after a fault. For 1, 3, 2, 4 the 3 is reported as a jump
            // and the 2 as out of order, while the 4 passes because it follows 3.
            anterior = qMax(anterior, l.item);
            anteriorFonte = l.fonte;
        }
        for (int s = 0; s < f.colunas; ++s)
            celula(f, l, s);
    }
}

// First tests that type, expression and mask fit together, then passes the expression on. The
// deeper checks run only when there is a text to parse, so an absent one gives a single message.
void Verificador::celula(const Ficha& f, const Linha& l, int s) {
    const Celula& c = l.slot[s];
    const QString coluna = QStringLiteral("coluna %1").arg(s + 1);
    const bool precisaFormula = c.captacao == 2 || c.captacao == 3;
    const bool precisaTransporte = c.captacao == 4 || c.captacao == 7;
    if (precisaFormula && c.formula.isEmpty())
        erro(f, l.fonte, QStringLiteral("%1: captação %2 sem fórmula").arg(coluna).arg(c.captacao));
    if (!precisaFormula && !c.formula.isEmpty())
        erro(f, l.fonte,
             QStringLiteral("%1: captação %2 não leva fórmula").arg(coluna).arg(c.captacao));
    if (precisaTransporte && c.transporte.isEmpty())
        erro(f, l.fonte,
             QStringLiteral("%1: captação %2 sem transporte").arg(coluna).arg(c.captacao));
    if (!precisaTransporte && !c.transporte.isEmpty())
        erro(f, l.fonte,
             QStringLiteral("%1: captação %2 não leva transporte").arg(coluna).arg(c.captacao));
    // A mask of -1 was not given in the source and is skipped; Calcula later replaces it with 0 or
    // 1, two codes that CarregaDicionario requires to exist.
    if (c.mascara >= 0 && !d_.mascaras.contains(c.mascara))
        erro(f, l.fonte, QStringLiteral("%1: máscara %2 não existe em DIC_MASCARA")
                             .arg(coluna)
                             .arg(c.mascara));
    if (l.item == 0 && c.captacao != 5)
        erro(f, l.fonte, QStringLiteral("uma linha sem número só pode ser título"));
    if (precisaFormula && !c.formula.isEmpty())
        formula(f, l, s);
    if (precisaTransporte && !c.transporte.isEmpty())
        transporte(f, l, s);
}

// A formula is either a coded rule or an expression over lines of the same sheet. Operands are
// looked up in the same value column s, so each column of a line is judged on its own.
void Verificador::formula(const Ficha& f, const Linha& l, int s) {
    const Celula& c = l.slot[s];
    sheets::AnaliseFormula a = sheets::AnalisaFormula(c.formula);
    const QString onde = QStringLiteral("coluna %1: fórmula \"%2\"").arg(s + 1).arg(c.formula);
    if (!a.ok()) {
        erro(f, l.fonte, QStringLiteral("%1: %2").arg(onde, a.erro));
        return;
    }
    const sheets::Formula& fm = *a.formula;
    if (fm.tipo == sheets::Formula::Tipo::Codificada) {
        if (!sheets::ExisteRegraFormula(fm.regra.nome, fm.regra.linha))
            erro(f, l.fonte, QStringLiteral("%1: não há regra %2 para a linha %3")
                                 .arg(onde, fm.regra.nome)
                                 .arg(fm.regra.linha));
        else if (fm.regra.nome != QLatin1Char('F') + f.codigo || fm.regra.linha != l.item)
            erro(f, l.fonte, QStringLiteral("%1: a regra é de outra ficha ou de outra linha")
                                 .arg(onde));
        return;
    }
    // Operands: lines of this sheet; a calculated operand must come first, since a
    // formula sees the values of the formula lines below it from before the pass.
    const auto posicao = &l - f.linhas.constData();
    for (int item : fm.linhas()) {
        const Linha* op = f.linha(item);
        if (!op) {
            erro(f, l.fonte, QStringLiteral("%1: a linha %2 não existe").arg(onde).arg(item));
            continue;
        }
        if (op == &l) {
            erro(f, l.fonte, QStringLiteral("%1: a linha refere a si mesma").arg(onde));
            continue;
        }
        int captacao = op->slot[s].captacao;
        // Only calculated operands are bound to an order. A typed or carried line may stand below
        // the formula, because this pass does not change its value.
        if ((captacao == 2 || captacao == 3) && op - f.linhas.constData() > posicao)
            erro(f, l.fonte,
                 QStringLiteral("%1: a linha calculada %2 vem depois e seria lida antes de "
                                "recalculada")
                     .arg(onde)
                     .arg(item));
    }
}

// A transport is either coded, and then belongs to the receiving line, or names sheet, line and
// column of its source. The second kind is followed through porCodigo_ down to the source cell. A
// sheet that failed to parse is not in that index, so transports from it are reported too.
void Verificador::transporte(const Ficha& f, const Linha& l, int s) {
    const Celula& c = l.slot[s];
    sheets::AnaliseTransporte a = sheets::AnalisaTransporte(c.transporte);
    const QString onde = QStringLiteral("coluna %1: transporte \"%2\"").arg(s + 1).arg(c.transporte);
    if (!a.ok()) {
        erro(f, l.fonte, QStringLiteral("%1: %2").arg(onde, a.erro));
        return;
    }
    const sheets::Transporte& t = *a.transporte;
    if (t.tipo == sheets::Transporte::Tipo::Codificado) {
        // A coded transport is carried by the lines of the sheet it is named after (the
        // rural variant of sheet 17 carries the rules of sheet 17).
        QString propria = QLatin1Char('F') + f.codigo;
        QString semRural = f.codigo.endsWith(QLatin1Char('R'))
                               ? QLatin1Char('F') + f.codigo.chopped(1)
                               : QString();
        // Sheet 17R may use F17 only as long as no code F17R exists; once it does, F17R is the
        // only one accepted.
        if (t.codigo != propria && !(t.codigo == semRural && !sheets::ExisteCodigoTransporte(propria)))
            erro(f, l.fonte, QStringLiteral("%1: o código é de outra ficha").arg(onde));
        else if (t.linhaDestino != 0 && t.linhaDestino != l.item)
            erro(f, l.fonte, QStringLiteral("%1: nomeia a linha %2").arg(onde).arg(t.linhaDestino));
        else if (!sheets::ExisteRegraTransporte(t.codigo, l.item))
            erro(f, l.fonte, QStringLiteral("%1: não há regra para a linha %2")
                                 .arg(onde)
                                 .arg(l.item));
        return;
    }
    const Ficha* origem = porCodigo_.value(t.ficha);
    if (!origem) {
        erro(f, l.fonte, QStringLiteral("%1: a ficha %2 não existe").arg(onde, t.ficha));
        return;
    }
    const Linha* fonte = origem->linha(t.linha);
    if (!fonte) {
        erro(f, l.fonte, QStringLiteral("%1: a ficha %2 não tem a linha %3")
                             .arg(onde, t.ficha)
                             .arg(t.linha));
        return;
    }
    // Columns count from 1 in the source text. The comparison has to come before the slot is read,
    // since it keeps t.coluna - 1 within the columns the source sheet really has.
    if (t.coluna > origem->colunas) {
        erro(f, l.fonte, QStringLiteral("%1: a ficha %2 tem %3 coluna(s) por período")
                             .arg(onde, t.ficha)
                             .arg(origem->colunas));
        return;
    }
    // Titles and "no value" cells hold nothing to carry, so a transport from them would have no
    // amount to bring.
    int captacao = fonte->slot[t.coluna - 1].captacao;
    if (captacao == 5 || captacao == 6)
        erro(f, l.fonte, QStringLiteral("%1: a linha %2 da ficha %3 não tem valor na coluna %4")
                             .arg(onde)
                             .arg(t.linha)
                             .arg(t.ficha)
                             .arg(t.coluna));
    if (origem == &f)
        erro(f, l.fonte, QStringLiteral("%1: uma ficha não transporta de si mesma").arg(onde));
}

// ---------------------------------------------------------------- layout and bounds

int SimboloPadrao(int captacao) {
    switch (captacao) {
    case 2: return 1;
    case 4: return 2;
    case 3: return 3;
    default: return 0;
    }
}

int ValorPadrao(int captacao) {
    switch (captacao) {
    case 1: return 1;              // typed: no minus sign
    case 2: case 3: case 4: case 7:
        return 4;                  // computed or carried amounts may be negative
    default: return 0;
    }
}

// Type 5 is a title and 6 an empty cell; the remaining types hold an amount. The default mask, the
// default format and the useful rows of the grid all hang on this test.
bool TemValor(int captacao) {
    return captacao != 5 && captacao != 6;
}

// Completes a sheet in place: builds the final row list, gives defaults, lays the fields out one
// after another and derives the grid bounds. It must run once per sheet read, since a second call
// would put the period key in front again.
void Calcula(Ficha& f) {
    // A record usually has no "colunas", which leaves 0. Taking at least 1 lets its fields keep
    // their format in column 1 instead of being written as not applicable.
    const int porPeriodo = qMax(1, f.colunas);
    // Layout rows: the period key, the fields before the lines, then the lines.
    QList<Linha> todas;
    // Only sheets with lines get the automatic period key and their "campo" rows in front. An
    // explicit record lists its key fields itself.
    if (!f.registro && f.temLinhas()) {
        for (const CampoChave& k : kChavePeriodo) {
            Linha l;
            l.campo = true;
            l.chave = true;
            l.apresentacao = 3;
            l.texto = QString::fromUtf8(k.descricao);
            l.largura = k.largura;
            for (Celula& c : l.slot)
                c.formato = k.formato;
            todas.append(l);
        }
        todas += f.campos;
    }
    for (const Linha& l : std::as_const(f.linhas)) {
        todas.append(l);
        // Zero in the first entry means the source gave no widths per column, so the row stays as
        // one field.
        if (l.larguraColuna[0] == 0)
            continue;
        // One field per value column: the line's own field is that of column 1; each
        // further column gets a file-only row that no table column backs (the writer
        // and the import pass over the other column's field by the sheet's rule).
        todas.last().largura = l.larguraColuna[0];
        todas.last().soColuna = 0;
        for (int s = 1; s < f.colunas; ++s) {
            Linha x;
            x.fonte = l.fonte;
            x.campo = true;
            x.apresentacao = 3;
            x.texto = l.texto;
            x.largura = l.larguraColuna[s];
            x.soColuna = s;
            const Celula& c = l.slot[s];
            x.slot[s].formato = c.formato >= 0 ? c.formato
                                : TemValor(c.captacao) ? kFormatoValor
                                                       : kFormatoZeros;
            todas.append(x);
        }
    }
    f.linhas = todas;
    // Runs before the defaults are given, because the symbol of a row can depend on its capture
    // type. Key fields and fields without a table column keep 6.
    for (Linha& l : f.linhas)
        if (f.registro && l.campo && !l.chave && !l.coluna.isEmpty())
            l.slot[0].captacao = f.captacaoCampos;

    // Positions start at 1. The loop passes from row to row the next free position, the last order
    // and the number of mapped fields, so the order of f.linhas is the order of the record.
    int ordem = 0, posicao = 1, mapeados = 0;
    bool chaveAcabou = false;
    QString primeiraColuna;
    for (Linha& l : f.linhas) {
        for (int s = 0; s < 3; ++s) {
            Celula& c = l.slot[s];
            if (c.valor < 0)
                c.valor = l.campo ? 0 : ValorPadrao(c.captacao);
            if (c.mascara < 0)
                c.mascara = !l.campo && TemValor(c.captacao) ? 1 : 0;
        }
        if (l.simbolo < 0)
            l.simbolo = l.campo ? 0 : SimboloPadrao(l.slot[0].captacao);
        // Titles and print-only rows take no space in the record and keep order 0, which Grava and
        // ConfereTabelasValores read as "not in the file".
        const bool noArquivo = l.campo || (l.item > 0 && l.apresentacao != 2);
        if (!noArquivo)
            continue;
        if (!l.campo)
            l.coluna = ColunaDaLinha(l.item);
        if (l.largura == 0)
            l.largura = kLarguraValor;
        // An explicit record keeps its own numbers; elsewhere they are counted. Positions follow
        // the list in both cases, so the orders of an explicit record have to agree with the
        // sequence of its rows.
        l.ordem = f.registro ? l.ordem : ++ordem;
        ordem = l.ordem;
        l.inicio = posicao;
        l.fim = posicao + l.largura - 1;
        posicao += l.largura;
        // The first match wins: a column the sheet lacks, then a field that belongs to another
        // column, then an explicit format, and last the default by capture type. An explicit
        // format therefore cannot bring an unused column to life.
        for (int s = 0; s < 3; ++s) {
            const Celula& c = l.slot[s];
            if (s >= porPeriodo)
                l.formatos[s] = kFormatoNenhum;
            else if (l.soColuna >= 0 && s != l.soColuna)
                l.formatos[s] = kFormatoNenhum;
            else if (c.formato >= 0)
                l.formatos[s] = c.formato;
            else
                l.formatos[s] = TemValor(c.captacao) ? kFormatoValor : kFormatoZeros;
        }
        // Remembers the first field after the key. With the seven automatic key fields and no
        // further key part this is order 8.
        if (!l.chave && !chaveAcabou) {
            chaveAcabou = true;
            f.priLayout = l.ordem;
        }
        if (!l.chave) {
            f.ultLayout = l.ordem;
            // Counts the fields that fill a table column. Fields without one still take up space
            // in the record, but must not advance the walk through the table.
            if (!l.coluna.isEmpty()) {
                if (mapeados == 0)
                    primeiraColuna = l.coluna;
                ++mapeados;
            }
        }
    }
    // The sum of the widths plus 12 further positions. With the automatic key (24) and ten lines
    // of 14 the sum is 164 and the stored size 176. A sheet without fields gets 0.
    f.tamanhoRegistro = ordem > 0 ? posicao - 1 + 10 + 2 : 0;
    if (mapeados > 0 && !f.chaves.isEmpty()) {
        int indice = static_cast<int>(f.chaves.indexOf(primeiraColuna));
        // With two keys, columns 0 and 1 hold them and the first value is at 2, unless the first
        // mapped field is itself a key, whose index is then used. On sheet 19, five mapped fields
        // from 2 go through 3, 4, 5 and 7, so the last is 7.
        f.priTabela = indice >= 0 ? indice : static_cast<int>(f.chaves.size());
        f.ultTabela = f.priTabela;
        for (int i = 1; i < mapeados; ++i)
            f.ultTabela = ProximaColunaTabela(f.codigo, f.ultTabela);
    }

    // Grid bounds: periods times slots after the text and symbol columns.
    int periodos = f.periodo == QLatin1String("M") ? 12
                   : f.periodo == QLatin1String("A") || f.periodo == QLatin1String("G") ? 1
                   : (f.periodo == QLatin1String("T") || f.periodo == QLatin1String("TA")) ? 4
                                                                                            : 0;
    // Without lines there is no grid to measure: the limit of a list sheet is stored as its row
    // count and the column and row bounds remain 0.
    if (!f.temLinhas()) {
        f.maxLinhas = f.limite;
        return;
    }
    // Columns are numbered so that captures begin at 2. A quarterly sheet with two columns per
    // period gives 4 * 2 + 1 = 9, that is eight capture columns from 2 to 9.
    f.maxColunas = periodos * f.colunas + 1;
    int linha = 0;
    const int linhasGrade = LinhasDaGrade(f.codigo);
    // Row 0 is a real row: "found" is kept apart from the row found.
    std::array<bool, 3> achouUtil{}, achouFoco{};
    for (const Linha& l : f.linhas) {
        // Print-only and file-only rows do not appear in the grid, so they must not advance the
        // row counter.
        if (l.apresentacao != 0 && l.apresentacao != 1)
            continue;
        // The row limit stops the bounds but not the count: for 61A, rows from the eleventh on no
        // longer move ultUtil, yet they still enter maxLinhas.
        for (int s = 0; s < f.colunas && linha < linhasGrade; ++s) {
            int captacao = l.slot[s].captacao;
            if (TemValor(captacao)) {
                if (!achouUtil[s])
                    f.priUtil[s] = linha;
                achouUtil[s] = true;
                f.ultUtil[s] = linha;
            }
            // The focus goes to the first typed row, which can lie below the first useful one:
            // with a title, a calculated line and a typed line it is row 2, while priUtil is 1.
            if (captacao == 1 && !achouFoco[s]) {
                f.foco[s] = linha;
                achouFoco[s] = true;
            }
        }
        ++linha;
    }
    f.maxLinhas = linha;
    for (int s = 0; s < f.colunas; ++s) {
        f.priCol[s] = 2 + s;
        f.ultCol[s] = f.maxColunas;
        // A column with nothing to type takes its first useful row as focus, or row 0 when it has
        // no value at all.
        if (!achouFoco[s])
            f.foco[s] = f.priUtil[s];
        // The last useful row is stored as 1 at least, even when the only row with a value is row
        // 0.
        f.ultUtil[s] = qMax(1, f.ultUtil[s]);
    }
}

// Writes one sheet and its rows. It expects the results of Calcula and checks nothing itself. The
// values are bound by position, so the column list, the question marks and the value list have to
// be changed together.
void Grava(Contexto& ctx, const Ficha& f) {
    ctx.banco.Execute(
        QStringLiteral(
            "INSERT INTO DIC_FICHAS (Nu_Ficha, In_Mensal_Trimestral_Anual, No_Descricao, "
            "No_Descricao_Impressao, Nu_Pasta, Nu_Max_Colunas, Nu_Max_Linhas, "
            "Nu_Pri_Col_Captacaocol1, Nu_Ult_Col_Captacaocol1, Nu_Pri_Lin_Util_col1, "
            "Nu_Ult_Lin_Util_col1, Nu_Pri_Lin_Foco_col1, Nu_Pri_Col_Captacaocol2, "
            "Nu_Ult_Col_Captacaocol2, Nu_Pri_Lin_Util_col2, Nu_Ult_Lin_Util_col2, "
            "Nu_Pri_Lin_Foco_col2, Nu_Pri_Col_Captacaocol3, Nu_Ult_Col_Captacaocol3, "
            "Nu_Pri_Lin_Util_col3, Nu_Ult_Lin_Util_col3, Nu_Pri_Lin_Foco_col3, Ds_Cabec_Col1, "
            "Ds_Cabec_Col2, Ds_Cabec_Col3, No_Tabela, Nu_Tamanho_Registro, Nu_Pri_Cpo_Tabela, "
            "Nu_Ult_Cpo_Tabela, Nu_Pri_Cpo_Layout, Nu_Ult_Cpo_Layout, Nu_Qtd_Colunas) VALUES "
            "(?,?,?,?,?,?,?, ?,?,?,?,?, ?,?,?,?,?, ?,?,?,?,?, ?,?,?,?, ?,?,?,?,?,?)"),
        {f.codigo, f.periodo, f.titulo, f.impressao, qMax(0, f.pasta), f.maxColunas, f.maxLinhas,
         f.priCol[0], f.ultCol[0], f.priUtil[0], f.ultUtil[0], f.foco[0],
         f.priCol[1], f.ultCol[1], f.priUtil[1], f.ultUtil[1], f.foco[1],
         f.priCol[2], f.ultCol[2], f.priUtil[2], f.ultUtil[2], f.foco[2],
         f.cabecalho[0], f.cabecalho[1], f.cabecalho[2],
         f.tabela.isEmpty() ? QVariant() : QVariant(f.tabela), f.tamanhoRegistro, f.priTabela,
         f.ultTabela, f.priLayout, f.ultLayout, f.colunas});
    // The running number starts at 1 in each sheet and counts every row, key fields and titles
    // included, so it differs from both item and ordem.
    int corrida = 0;
    for (const Linha& l : f.linhas) {
        QVariantList v{f.codigo, ++corrida, l.apresentacao, l.item, l.texto, l.simbolo};
        for (int s = 0; s < 3; ++s)
            v << l.slot[s].captacao;
        for (int s = 0; s < 3; ++s)
            v << l.slot[s].valor;
        for (int s = 0; s < 3; ++s)
            v << l.slot[s].mascara;
        // The same masks are bound a second time on purpose: they fill the Co_Mascara_ICol columns
        // after the Co_Mascara_VCol ones, as the source has a single mask per cell.
        for (int s = 0; s < 3; ++s)
            v << l.slot[s].mascara;
        // An absent formula is stored as NULL, not as an empty text; the transports below are
        // treated alike.
        for (int s = 0; s < 3; ++s)
            v << (l.slot[s].formula.isEmpty() ? QVariant() : QVariant(l.slot[s].formula));
        for (int s = 0; s < 3; ++s)
            v << (l.slot[s].transporte.isEmpty() ? QVariant() : QVariant(l.slot[s].transporte));
        // Rows outside the record get size 0 even if the source gave them a width, in line with
        // their zero order and positions.
        v << l.ordem << l.inicio << l.fim << (l.ordem > 0 ? l.largura : 0);
        for (int s = 0; s < 3; ++s)
            v << l.formatos[s];
        ctx.banco.Execute(
            QStringLiteral(
                "INSERT INTO DIC_LINHAS (Nu_Ficha, Nu_Linha_Corrida, In_Tipo_Apresentacao, "
                "Nu_item, No_Descricao, Co_Simbolo, In_Captacao_Col1, In_Captacao_Col2, "
                "In_Captacao_Col3, In_Valor_Col1, In_Valor_Col2, In_Valor_Col3, "
                "Co_Mascara_VCol1, Co_Mascara_VCol2, Co_Mascara_VCol3, Co_Mascara_ICol1, "
                "Co_Mascara_ICol2, Co_Mascara_ICol3, Ds_Total_Col1, Ds_Total_Col2, Ds_Total_Col3, "
                "Ds_Transp_Col1, Ds_Transp_Col2, Ds_Transp_Col3, Nu_Ordem_Layout, Nu_Pos_Inicial, "
                "Nu_Pos_Final, Nu_Tamanho, Co_FormatoCol1, Co_FormatoCol2, Co_FormatoCol3) VALUES "
                "(?,?,?,?,?,?, ?,?,?, ?,?,?, ?,?,?, ?,?,?, ?,?,?, ?,?,?, ?,?,?,?, ?,?,?)"),
            v);
    }
}

// Checks of the record layout that need the whole sheet: layout orders without gaps
// in an explicit record, and the key of the record ahead of its fields.
void VerificaRegistro(const Ficha& f, QList<ErroFonte>& erros) {
    // Other sheets have their orders counted by Calcula and their key put in front, so only
    // hand-written orders need this check.
    if (!f.registro)
        return;
    int esperado = 1;
    bool depoisDaChave = false;
    for (const Linha& l : f.linhas) {
        if (l.ordem != esperado)
            erros.append({f.arquivo, l.fonte,
                          QStringLiteral("campo %1 fora de ordem: esperado %2").arg(l.ordem).arg(esperado)});
        // Continues from the number found, not from the one expected: for 1, 2, 4, 5 only field 4
        // is reported.
        esperado = l.ordem + 1;
        if (!l.chave)
            depoisDaChave = true;
        else if (depoisDaChave)
            erros.append({f.arquivo, l.fonte,
                          QStringLiteral("os campos da chave vêm antes dos outros")});
        if (l.largura <= 0)
            erros.append({f.arquivo, l.fonte, QStringLiteral("largura %1 inválida").arg(l.largura)});
    }
}

// Collects the first column of the query, so the SELECT has to name the code first. Repeated codes
// collapse into one.
QSet<int> Codigos(db::Banco& banco, const QString& sql) {
    QSet<int> r;
    db::Recordset rs = banco.OpenRecordset(sql, db::dbOpenSnapshot);
    while (!rs.Eof()) {
        r.insert(rs.Valor(0).toInt());
        rs.MoveNext();
    }
    return r;
}

// Reads every sheet of the sources (faults into erros).
Dicionario LeDicionario(const QDir& fontes, QList<ErroFonte>& erros) {
    Dicionario d;
    Leitor leitor(erros);
    QDir pasta(fontes.filePath(kPastaFichas));
    if (!pasta.exists()) {
        erros.append({kPastaFichas, 0, QStringLiteral("pasta das fichas não existe")});
        return d;
    }
    // Sorting by name makes the order of sheets, messages and inserted rows the same on each run.
    const QStringList arquivos = pasta.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString& nome : arquivos) {
        std::optional<Ficha> f =
            leitor.leFicha(pasta.filePath(nome), kPastaFichas + QLatin1Char('/') + nome);
        // A sheet with faults is left out, its messages already being in erros. The caller has to
        // look at that list before treating the dictionary as complete.
        if (f)
            d.fichas.append(*f);
    }
    return d;
}

} // namespace

void CarregaDicionario(Contexto& ctx) {
    if (!ctx.fontes.exists(kPasta))
        return; // sources without a dictionary (small builds of tests)
    // The code tables have to be loaded first, since the sets of valid folders, symbols and masks
    // are read back from the database below.
    for (const char* tabela : {"DIC_PASTAS", "DIC_SIMBOLO", "DIC_MASCARA"})
        CarregaTsv(ctx, kPasta + QStringLiteral("/%1.tsv").arg(QString::fromLatin1(tabela)));
    // Only the growth of the list from here on decides whether the sheets are written; what it
    // held before does not count.
    const qsizetype errosAntes = ctx.erros.size();
    Dicionario d = LeDicionario(ctx.fontes, ctx.erros);
    d.pastas = Codigos(ctx.banco, QStringLiteral("SELECT Nu_Pasta FROM DIC_PASTAS"));
    d.simbolos = Codigos(ctx.banco, QStringLiteral("SELECT Co_Simbolo FROM DIC_SIMBOLO"));
    d.mascaras = Codigos(ctx.banco, QStringLiteral("SELECT Co_Mascara FROM DIC_MASCARA"));
    // The roles the engine gives symbols when it re-types a line.
    for (int papel : {0, 1, 2, 3})
        if (!d.simbolos.contains(papel))
            ctx.erro(kPasta + QStringLiteral("/DIC_SIMBOLO.tsv"), 0,
                     QStringLiteral("falta o símbolo %1").arg(papel));
    // The money mask the line rules give re-typed lines, and the mask of a slot that
    // does not apply.
    for (int mascara : {0, 1})
        if (!d.mascaras.contains(mascara))
            ctx.erro(kPasta + QStringLiteral("/DIC_MASCARA.tsv"), 0,
                     QStringLiteral("falta a máscara %1").arg(mascara));
    // Has to come before Calcula, which adds rows and replaces the -1 marks that these checks
    // treat as "not given".
    Verificador(d, ctx.erros).verifica();
    for (Ficha& f : d.fichas) {
        Calcula(f);
        VerificaRegistro(f, ctx.erros);
    }
    // All or nothing: a fault in one sheet keeps every sheet out of the tables, because sheets
    // refer to one another by transports.
    if (ctx.erros.size() != errosAntes)
        return;
    for (const Ficha& f : d.fichas)
        Grava(ctx, f);
}

// Follows the path the writer and the import take through each value table and compares every
// column met with the name the layout expects. Tables that do not exist are passed over. For
// tables without keys it also stores the real column range in DIC_FICHAS.
void ConfereTabelasValores(Contexto& ctx) {
    if (!ctx.fontes.exists(kPasta))
        return;
    QList<ErroFonte> ignorados; // the dictionary step has reported them
    Dicionario d = LeDicionario(ctx.fontes, ignorados);
    if (!ignorados.isEmpty())
        return;
    for (Ficha& f : d.fichas) {
        // The dictionary was read afresh, so the layout has to be worked out again before orders
        // and columns can be used.
        Calcula(f);
        if (f.tabela.isEmpty() || !ctx.banco.ExisteTabela(f.tabela))
            continue;
        QStringList colunas;
        // Names are compared in lower case on both sides, so a difference of case between source
        // and database is not reported.
        for (const db::InfoCampo& c : ctx.banco.Campos(f.tabela))
            colunas << c.nome.toLower();
        // Holds pointers into f.linhas, which therefore must not change until the sheet is done.
        // The filter picks the same fields that Calcula counted, in the same order.
        QList<const Linha*> mapeados;
        for (const Linha& l : f.linhas)
            if (l.ordem >= f.priLayout && l.ordem > 0 && !l.chave && !l.coluna.isEmpty())
                mapeados.append(&l);
        if (mapeados.isEmpty())
            continue;
        QStringList chaves;
        for (const QString& c : f.chaves)
            chaves << c.toLower();
        // With no keys both sides are empty lists and the test passes. Otherwise the first columns
        // of the table must be the keys in the same order, as the position of the first value is
        // derived from their count.
        if (colunas.mid(0, chaves.size()) != chaves) {
            // The fields would all be misread; the keys are the fault to report.
            ctx.erro(f.arquivo, f.fonte(QStringLiteral("chaves")),
                     QStringLiteral("a tabela %1 começa por '%2', não pelas chaves '%3'")
                         .arg(f.tabela, colunas.mid(0, chaves.size()).join(' '),
                              f.chaves.join(' ')));
            continue;
        }
        // Calcula cannot place the fields without keys and leaves 0, so here the start is found by
        // looking up the first column by name.
        int pri = f.chaves.isEmpty()
                      ? static_cast<int>(colunas.indexOf(mapeados.first()->coluna.toLower()))
                      : f.priTabela;
        // Only the lookup by name can give a negative index, so this concerns tables without keys.
        if (pri < 0) {
            ctx.erro(f.arquivo, mapeados.first()->fonte,
                     QStringLiteral("a tabela %1 não tem a coluna %2")
                         .arg(f.tabela, mapeados.first()->coluna));
            continue;
        }
        int p = pri;
        for (int i = 0; i < mapeados.size(); ++i) {
            // The first field sits at pri itself; the step is taken before each later one. After
            // the loop p is thus the column of the last field, which the update below stores.
            if (i > 0)
                p = ProximaColunaTabela(f.codigo, p);
            // An index beyond the last column gives an empty name instead of a bad access, so a
            // layout longer than its table shows up as a mismatch.
            if (colunas.value(p) != mapeados[i]->coluna.toLower())
                ctx.erro(f.arquivo, mapeados[i]->fonte,
                         QStringLiteral("o campo %1 do registro lê a coluna %2 da tabela %3, "
                                        "que é '%4', não %5")
                             .arg(mapeados[i]->ordem)
                             .arg(p)
                             .arg(f.tabela, colunas.value(p), mapeados[i]->coluna));
        }
        // CarregaDicionario stored zeros for these sheets because the range depends on the real
        // table. Where there are keys, the stored range stands as it is.
        if (f.chaves.isEmpty())
            ctx.banco.Execute(QStringLiteral("UPDATE DIC_FICHAS SET Nu_Pri_Cpo_Tabela = ?, "
                                             "Nu_Ult_Cpo_Tabela = ? WHERE Nu_Ficha = ?"),
                              {pri, p, f.codigo});
    }
}

} // namespace construtor
