// The two figures of the IPI and revenue sheets, each against raw SQLite doing the
// same work in the same run:
//   - the company's gross revenue total of the largest profile (form "9", quarterly:
//     sheets 14, 15 and 06 summed quarter by quarter) against the same SUM statements;
//   - the Ok of a new establishment (its row and the six rows of sheets 21 and 22 in
//     one transaction, the list read again) against the same inserts.

#include "declaration/declaracao_teste.h"
#include "special_sheets/trimestres_teste.h"

#include "data/caches.h"
#include "data/criticas.h"
#include "special_sheets/ipi_rotinas.h"
#include "special_sheets/recb_rotinas.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Times two operations through the program's own layer and again through the SQLite C API, so that
// the cost of the layer can be read off the pair. Each benchmark makes its own fixture, calls
// SetUp, has Abre_Maior create and load the declaration, runs its loop and ends with TearDown.
// Abre_Maior also fills the global Declaracao_Atual, so it must come before any code that reads
// the current declaration. The raw benchmarks open a second connection on the file named by
// Arquivo, and so work on the data the fixture has just written.
struct Ambiente : DeclaracaoTeste {
    void TestBody() override {}
    using DeclaracaoTeste::SetUp;
    using DeclaracaoTeste::TearDown;
    using DeclaracaoTeste::pasta;

    // The largest profile, with every line of its source sheets holding a value in
    // each quarter.
    qint32 Abre_Maior() {
        const qint32 id = Cria(Escolhas(CNPJ_A, "9", "2", "1"));
        db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                     db::dbOpenSnapshot, {id});
        Carrega_Declaracao_Atual(rs);
        // Every line of each source sheet holds a value in every quarter.
        for (const int ficha : {6, 14, 15})
            Preenche_Trimestres(id, ficha, [](int k) { return k * 10 + 1.25; });
        return id;
    }
    QString Arquivo() const { return Banco_Dados.Arquivo(); }
};

// The expression of a sum with each line counted as 0 when it holds nothing.
QByteArray Soma(std::initializer_list<int> linhas) {
    // Soma({1, 2}) gives "IFNULL(Linha_01, 0)+IFNULL(Linha_02, 0)". In SQL a sum with one NULL
    // term is NULL, so without IFNULL a single empty line would drop the other lines of its row
    // from the total.
    QStringList termos;
    for (const int l : linhas)
        termos << QStringLiteral("IFNULL(Linha_%1, 0)").arg(l, 2, 10, QLatin1Char('0'));
    return termos.join(QLatin1Char('+')).toUtf8();
}

void BM_ReceitaBrutaTotal(benchmark::State& state) {
    Ambiente a;
    a.SetUp();
    a.Abre_Maior();
    bool estouro = false;
    double total = 0;
    // The fixture is built before the loop and is not timed. The result stays in total so that the
    // last one can be published as a counter.
    for (auto _ : state)
        benchmark::DoNotOptimize(total = Calcula_Receita_Bruta_Total(estouro).ParaDouble());
    state.counters["total"] = total;
    a.TearDown();
}

void BM_ReceitaBrutaSQLiteBruto(benchmark::State& state) {
    Ambiente a;
    a.SetUp();
    const qint32 id = a.Abre_Maior();
    // The first quarter to add is the place of the first '1' in the period text, counted from 1:
    // "0011" gives 2 + 1 = 3, and the loop below then takes quarters 3 and 4.
    const int p = int(Declaracao_Atual.In_Trimestres_Periodo.texto().indexOf(QLatin1Char('1'))) + 1;
    // Sheet 14 lines 01-04, sheet 15 lines 01-05 and 20, sheet 06 lines 01-08 and 09, by quarter.
    const QList<QByteArray> consultas = {
        "Select Sum(" + Soma({1, 2, 3, 4}) + ") As Total from " + TabelasPorFicha[14].toUtf8() +
            " Where In_Declaracao = ? And In_Trimestre = ?",
        "Select Sum(" + Soma({1, 2, 3, 4, 5, 20}) + ") As Total from " + TabelasPorFicha[15].toUtf8() +
            " Where In_Declaracao = ? And In_Trimestre = ?",
        "Select Sum(" + Soma({1, 2, 3, 4, 5, 6, 7, 8}) + ") As Total from " + TabelasPorFicha[6].toUtf8() +
            " Where In_Declaracao = ? And In_Trimestre = ?",
        "Select Sum(" + Soma({9}) + ") As Total from " + TabelasPorFicha[6].toUtf8() +
            " Where In_Declaracao = ? And In_Trimestre = ?",
    };
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(a.Arquivo()).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    // Each statement prepared once, as the program's layer keeps them: only the
    // binding, the step and the reset are timed.
    QList<sqlite3_stmt*> preparadas;
    // The order of the list matters: the timed loop knows a statement by its index, and index 3 is
    // the one whose sum is subtracted.
    for (const QByteArray& sql : consultas) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
        preparadas << st;
    }
    double total = 0;
    for (auto _ : state) {
        // Set back to zero in each iteration, so that the counter ends with one total and not the
        // sum of all the iterations.
        total = 0;
        for (int c = 0; c < preparadas.size(); ++c)
            for (int k = p; k <= 4; ++k) {
                sqlite3_stmt* st = preparadas[c];
                sqlite3_bind_int64(st, 1, id);
                sqlite3_bind_int64(st, 2, k);
                // Sum without Group By gives one row even when no record matches. Its value is
                // then NULL, which sqlite3_column_double reads as 0, so an empty quarter adds
                // nothing.
                if (sqlite3_step(st) == SQLITE_ROW)
                    total += (c == 3 ? -1 : 1) * sqlite3_column_double(st, 0);
                // A statement that has been stepped refuses new bindings until it is reset.
                sqlite3_reset(st);
            }
        benchmark::DoNotOptimize(total);
    }
    // sqlite3_close refuses to close a connection that still has statements, so they are finalized
    // first.
    for (sqlite3_stmt* st : preparadas)
        sqlite3_finalize(st);
    sqlite3_close(h);
    // The same counter name as in the program's benchmark: the two totals can be compared in the
    // report.
    state.counters["total"] = total;
    a.TearDown();
}

// A branch number with its check digits.
QString Filial(int n) {
    // Filial(2) takes the eight root digits of CNPJ_A and adds "0002". Zeros hold the places of
    // the check digits still to be found. The second digit is worked out over the first, so the
    // first must be appended before it. The root is cut off at the end, leaving the branch number
    // and its check digits.
    QString cnpj = CNPJ_A.left(8) + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
    cnpj += CalculaDigitoMod11(cnpj + QStringLiteral("00"), 13, 9);
    cnpj += CalculaDigitoMod11(cnpj + QStringLiteral("0"), 14, 9);
    return cnpj.mid(8);
}

void BM_OkNovoEstabelecimento(benchmark::State& state) {
    Ambiente a;
    a.SetUp();
    a.Abre_Maior();
    Ficha_Corrente = QStringLiteral("19");
    Modo_Edicao = QStringLiteral("Edicao");
    ListaRegistros lista(Familia_Estabelecimentos());
    // The list is loaded once before the timing, so the first iteration starts from the same state
    // as the later ones, which reload it after their delete.
    lista.Carrega_Ficha();
    int n = 2;
    for (auto _ : state) {
        // The timed part is the whole Ok: the new record begun, the entries built, Filial
        // included, and the record confirmed. The raw benchmark calls Filial inside its timing
        // too.
        lista.Inclui_Registro();
        const QVariantMap entrada{{"Nu_CNPJ_Estabelecimento", Filial(n)}, {"Co_Tipo_Estabelecimento", "01"},
                                  {"In_Substituto", -1},     {"In_Substituido", 0},
                                  {"In_Escrit_Eletronico", "1"}, {"Da_Periodo_Inicial", "0101"},
                                  {"Da_Periodo_Final", "3112"}};
        if (!lista.Confirma_Registro(entrada).gravado)
            state.SkipWithError("the establishment was not written");
        state.PauseTiming();
        // All establishments go, and the list is read again so that it agrees with the emptied
        // table before the next insert.
        Banco_Dados.Execute(QStringLiteral("Delete from IPI_ESTABELECIMENTOS"));
        lista.Carrega_Ficha();
        // Goes 2, 4, 6 up to 9000 and then back to 2, since 9000 % 9000 + 2 = 2. The number thus
        // keeps to four digits however many iterations run, and the raw benchmark follows the same
        // sequence.
        n = n % 9000 + 2;
        state.ResumeTiming();
    }
    // This text is global and outlives the fixture, so it is emptied before another benchmark
    // runs.
    Modo_IPI_Estabelecimento.clear();
    a.TearDown();
}

void BM_OkNovoEstabelecimentoSQLiteBruto(benchmark::State& state) {
    Ambiente a;
    a.SetUp();
    const qint32 id = a.Abre_Maior();
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(a.Arquivo()).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(h, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    int n = 2;
    for (auto _ : state) {
        const QByteArray cnpj = Filial(n).toUtf8();
        // IMMEDIATE takes the write lock here and not at the first INSERT.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        // Here the statements are prepared and finalized in each iteration, so that cost is part
        // of the time, unlike in the raw revenue benchmark.
        sqlite3_prepare_v2(h,
                           "INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                           "Co_Tipo_Estabelecimento, In_Substituto, In_Substituido, In_Escrit_Eletronico, "
                           "Da_Periodo_Inicial, Da_Periodo_Final, In_Cria_IPI_Meses) "
                           "VALUES (?, ?, '01', -1, 0, '1', '0101', '3112', '111111111111')",
                           -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, id);
        sqlite3_bind_text(st, 2, cnpj.constData(), int(cnpj.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
        // Read before the inserts below, since each of them changes the last rowid. It ties the
        // six rows to their establishment.
        const sqlite3_int64 chave = sqlite3_last_insert_rowid(h);
        // Two sheets by three columns, all in quarter 4, make the six rows.
        for (const char* ficha : {"21", "22"})
            for (int c = 1; c <= 3; ++c) {
                sqlite3_prepare_v2(h,
                                   "INSERT INTO IPI_CREDITOS_DEBITOS (In_Seq_Estabelecimento, In_Ficha, In_Trimestre, "
                                   "In_Coluna) VALUES (?, ?, 4, ?)",
                                   -1, &st, nullptr);
                sqlite3_bind_int64(st, 1, chave);
                sqlite3_bind_text(st, 2, ficha, 2, SQLITE_STATIC);
                sqlite3_bind_int64(st, 3, c);
                sqlite3_step(st);
                sqlite3_finalize(st);
            }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        // Runs after the COMMIT and outside the timing, so each iteration inserts into an empty
        // table.
        sqlite3_exec(h, "Delete from IPI_ESTABELECIMENTOS", nullptr, nullptr, nullptr);
        n = n % 9000 + 2;
        state.ResumeTiming();
    }
    sqlite3_close(h);
    a.TearDown();
}

// The two sides of a pair share the name before the slash and the time unit, so their lines
// compare directly.
BENCHMARK(BM_ReceitaBrutaTotal)->Name("receita_bruta_total/programa")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReceitaBrutaSQLiteBruto)->Name("receita_bruta_total/bruto")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OkNovoEstabelecimento)->Name("ok_estabelecimento_ipi/programa")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OkNovoEstabelecimentoSQLiteBruto)->Name("ok_estabelecimento_ipi/bruto")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
