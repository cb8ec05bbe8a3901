/*
 * Copies the symbol, mask and sheet tables of the dictionary from Banco_Dados into global lists,
 * so the database must be open before a loader runs. The loaders do not depend on one another.
 * Each one reads into a local value and replaces its global only after the last row, so a read
 * that throws leaves the earlier contents in place. Obtem_Dado_Ficha then answers from Tab_Fichas
 * alone, without touching the database.
 */
#include "data/caches.h"

#include "data/banco_dados.h"

QList<LinhaTabFichas> Tab_Fichas;
// Starts at -1 so that a lookup made before loading runs its loop zero times.
int Ult_Tab_Fichas = -1;
std::array<QString, 65> TabelasPorFicha;
QStringList Tab_Simbolos;
QStringList Tab_Mascaras;

namespace {

// The dictionary field behind each column of Tab_Fichas; texts hold an empty text
// where the field is null, values keep what is stored.
struct ColunaOrigem {
    const char* campo;
    bool texto;
};
// The position of an entry is its column number in Tab_Fichas, so the order must stay that of
// ColunaTabFichas: entry 25, "No_Tabela", is what TF_No_Tabela reads.
const ColunaOrigem origens[30] = {
    {"Nu_Ficha", false},
    {"In_Mensal_Trimestral_Anual", true},
    {"No_Descricao", false},
    {"No_Descricao_Impressao", true},
    {"No_Pasta", true},
    {"Nu_Max_Colunas", false},
    {"Nu_Max_Linhas", false},
    {"Nu_Pri_Col_Captacaocol1", false},
    {"Nu_Ult_Col_Captacaocol1", false},
    {"Nu_Pri_Lin_Util_col1", false},
    {"Nu_Ult_Lin_Util_col1", false},
    {"Nu_Pri_Lin_Foco_col1", false},
    {"Nu_Pri_Col_Captacaocol2", false},
    {"Nu_Ult_Col_Captacaocol2", false},
    {"Nu_Pri_Lin_Util_col2", false},
    {"Nu_Ult_Lin_Util_col2", false},
    {"Nu_Pri_Lin_Foco_col2", false},
    {"Nu_Pri_Col_Captacaocol3", false},
    {"Nu_Ult_Col_Captacaocol3", false},
    {"Nu_Pri_Lin_Util_col3", false},
    {"Nu_Ult_Lin_Util_col3", false},
    {"Nu_Pri_Lin_Foco_col3", false},
    {"Ds_Cabec_Col1", true},
    {"Ds_Cabec_Col2", true},
    {"Ds_Cabec_Col3", true},
    {"No_Tabela", true},
    {"Nu_Tamanho_Registro", false},
    {"Nu_Pri_Cpo_Tabela", false},
    {"Nu_Ult_Cpo_Tabela", false},
    {"Nu_Qtd_Colunas", false},
};

// Texts by code from a table of (code, text) rows.
QStringList CarregaTextosPorCodigo(const QString& sql, const char* campoCodigo,
                                   const char* campoTexto) {
    db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot);
    QList<std::pair<int, QString>> linhas;
    // With no rows this stays -1 and the result is an empty list.
    int maior = -1;
    while (!rs.Eof()) {
        const int codigo = rs.Valor(QLatin1String(campoCodigo)).toInt();
        linhas.append({codigo, rs.Valor(QLatin1String(campoTexto)).toString()});
        maior = std::max(maior, codigo);
        rs.MoveNext();
    }
    rs.Close();
    QStringList textos;
    // Fills every index up to the highest code first, so the codes can be used directly as
    // indexes: codes 1 and 4 give five entries, with 0, 2 and 3 empty.
    for (int i = 0; i <= maior; ++i)
        textos.append(QString(""));
    // Negative codes have no index and are dropped. When a code is repeated, the row read last
    // wins.
    for (const auto& [codigo, texto] : linhas)
        if (codigo >= 0)
            textos[codigo] = texto.isNull() ? QString("") : texto;
    return textos;
}

// The sheet number of a code that begins with two digits, or -1.
int NumeroFicha(const QString& codigo) {
    // The length is tested first because both characters are then indexed: "04A" gives 4, while
    // "4" and "A4" give -1.
    if (codigo.size() < 2 || !codigo[0].isDigit() || !codigo[1].isDigit())
        return -1;
    return codigo.left(2).toInt();
}

} // namespace

void Carrega_Tab_Simbolos() {
    Tab_Simbolos = CarregaTextosPorCodigo(QStringLiteral("Select * from DIC_SIMBOLO"), "Co_Simbolo",
                                          "No_Simbolo");
}

void Carrega_Tab_Mascaras() {
    Tab_Mascaras = CarregaTextosPorCodigo(QStringLiteral("Select * from DIC_MASCARA"), "Co_Mascara",
                                          "No_Mascara");
}

void Carrega_Tab_Fichas() {
    // A sheet whose folder has no DIC_PASTAS row is left out. The order by code makes
    // the rows come the same way on every run.
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select a.*, b.No_Pasta from DIC_FICHAS a, DIC_PASTAS b "
                       " Where a.Nu_Pasta = b.Nu_Pasta Order By a.Nu_Ficha"),
        db::dbOpenSnapshot);
    // The field positions are looked up once, before the row loop. A field the query lacks is
    // therefore reported even when there are no rows.
    int indices[30];
    for (int c = 0; c < 30; ++c) {
        indices[c] = rs.IndiceCampo(QLatin1String(origens[c].campo));
        if (indices[c] < 0)
            throw db::Erro(db::ErroItemNaoEncontrado,
                           QStringLiteral("DIC_FICHAS não tem o campo %1.")
                               .arg(QLatin1String(origens[c].campo)));
    }
    QList<LinhaTabFichas> tabela;
    while (!rs.Eof()) {
        LinhaTabFichas linha;
        for (int c = 0; c < 30; ++c) {
            QVariant v = rs.Valor(indices[c]);
            // Only text columns turn null into an empty text; in the others null stays null, so a
            // missing number can be told from a stored 0.
            if (origens[c].texto && v.isNull())
                v = QString("");
            linha[c] = v;
        }
        tabela.append(linha);
        rs.MoveNext();
    }
    rs.Close();
    // Taken before the empty row is added: 60 sheets give 59 here and a list of 61 rows, and no
    // sheets give -1 and a list of one.
    Ult_Tab_Fichas = int(tabela.size()) - 1;
    tabela.append(LinhaTabFichas{});
    Tab_Fichas = std::move(tabela);
}

void Carrega_Tabelas_Fichas() {
    // The first row of each number gives its table ("04A" before "04B"); the order is
    // asked for, not assumed.
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select Nu_Ficha, No_Tabela from DIC_FICHAS Order By Nu_Ficha"),
        db::dbOpenSnapshot);
    std::array<QString, 65> tabelas;
    int ultimo = -1;
    while (!rs.Eof()) {
        const int n = NumeroFicha(rs.Valor(0).toString());
        // Ends the load instead of skipping the row. Since the rows come in code order, a code
        // such as "65" has the numbers up to 64 behind it.
        if (n < 0 || n > 64)
            break;
        // Comparing with the last number stored is enough to find variants because the order puts
        // them side by side. Numbers 0 to 3 are passed over and keep an empty entry.
        if (n > 3 && n != ultimo) {
            tabelas[n] = rs.Valor(1).toString();
            ultimo = n;
        }
        rs.MoveNext();
    }
    rs.Close();
    TabelasPorFicha = std::move(tabelas);
}

// A linear search that compares the code as text, so "4" does not find "04". Column 30 passes the
// range test but is never filled, and so gives null too.
QVariant Obtem_Dado_Ficha(const QString& ficha, int coluna) {
    if (coluna < 0 || coluna >= ColunasTabFichas)
        return {};
    for (int i = 0; i <= Ult_Tab_Fichas && i < Tab_Fichas.size(); ++i)
        if (Tab_Fichas[i][TF_Nu_Ficha].toString() == ficha)
            return Tab_Fichas[i][coluna];
    return {};
}
