// Sheet 55 at its size: Ok of a new asset on a list of 9,998 (the row written, every
// order number after it rewritten, the list read again and its two footers summed),
// against raw SQLite doing the same INSERT, UPDATEs and sums in one transaction; and
// the sheet's window opening on 9,999 rows. Each Ok's asset goes first in the list, so
// that every order number changes; it is deleted again outside the timing.

#include "lista_teste.h"

#include "special_sheets/be_rotinas.h"
#include "special_sheets/janelas/frmBE_RelBensExterior.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

// Measures a list of about ten thousand rows in three ways: a record added through ListaRegistros,
// the same writes made by hand in SQLite, and the window built over the full list. Preenche gives
// each benchmark its rows in a fresh fixture, already numbered in the order the list sorts them.
// Novo is the record the program's side adds, and the raw side writes the same values as literals.
// Both sides take the added row out with the clock stopped, finding it by its type code '0102',
// which no row of Preenche has.
struct Ambiente : ListaTeste {
    void TestBody() override {}
    using ListaTeste::SetUp;
    using ListaTeste::TearDown;
    using ListaTeste::id;
};

// n assets of the open declaration, numbered in the list's order.
void Preenche(qint32 id, int n) {
    // One transaction for all the rows; otherwise each INSERT would be committed by itself and the
    // setup would be far slower.
    db::Transacao t(Banco_Dados);
    // Row 0 gets order 1 and a Va_AnoCalendario of 1,000,000; row 9,997 gets order 9,998 and
    // 990,003. The values fall as the order rises, which agrees with the descending sort of the
    // renumbering.
    for (int i = 0; i < n; ++i)
        Banco_Dados.Execute(QStringLiteral("Insert Into PJ_BENS_EXTERIOR (In_Declaracao, Nu_Ordem, Co_Tipo_Bem, "
                                           "Co_Pais, No_Pais, No_Tipo_Bem, No_Descricao, Va_AnoAnterior, "
                                           "Va_AnoCalendario) Values (?, ?, '0101', '004', 'Alemanha', 'Ações', "
                                           "?, ?, ?)"),
                            {id, i + 1, QStringLiteral("Ações da filial %1").arg(i), 10.0 + i, 1000000.0 - i});
    t.Commit();
}

// 9,000,000 is above the 1,000,000 of the highest row of Preenche, which puts this asset first.
const QVariantMap Novo{{"Co_Tipo_Bem", "0102"},
                       {"Co_Pais", "012"},
                       {"No_Descricao", "Quotas da sociedade"},
                       {"Va_AnoAnterior", 5.0},
                       {"Va_AnoCalendario", 9000000.0}};

void Apaga_Novo(qint32 id) {
    Banco_Dados.Execute(QStringLiteral("Delete From PJ_BENS_EXTERIOR Where In_Declaracao = ? And Co_Tipo_Bem = '0102'"),
                        {id});
}

void BM_Ok_Ficha55(benchmark::State& state) {
    Ambiente amb;
    amb.SetUp();
    // One row short of 9,999, the number reached when the new asset is added.
    Preenche(amb.id, 9998);
    ListaRegistros l(Familia_BE());
    l.Carrega_Ficha();
    QString rodape;
    for (auto _ : state) {
        l.Inclui_Registro();
        if (!l.Confirma_Registro(Novo).gravado) {
            state.SkipWithError("Ok recusado");
            // The loop is left at once, as a refused Ok has nothing to time or to delete.
            break;
        }
        // Both footers are asked for inside the timing, to match the SUM statement of the raw
        // side.
        rodape = l.Total_Rodape(QStringLiteral("Va_AnoAnterior")) + l.Total_Rodape(QStringLiteral("Va_AnoCalendario"));
        state.PauseTiming();
        Apaga_Novo(amb.id);
        // The delete goes straight to the table, so the list must be read again to lose the row
        // too.
        l.Carrega_Ficha();
        state.ResumeTiming();
    }
    state.counters["linhas"] = double(l.Linhas());
    amb.TearDown();
}

void BM_Ok_SQLite_Bruto(benchmark::State& state) {
    Ambiente amb;
    amb.SetUp();
    Preenche(amb.id, 9998);
    const QByteArray arquivo = Banco_Dados.Arquivo().toUtf8();
    sqlite3* h = nullptr;
    sqlite3_open_v2(arquivo.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(h, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    const qint64 id = amb.id;
    for (auto _ : state) {
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        // The new row enters with order 9999, after all the others, and the renumbering below
        // moves it to 1.
        sqlite3_prepare_v2(h,
                           "INSERT INTO PJ_BENS_EXTERIOR (In_Declaracao, Nu_Ordem, Co_Tipo_Bem, Co_Pais, No_Pais, "
                           "No_Tipo_Bem, No_Descricao, Va_AnoAnterior, Va_AnoCalendario) VALUES (?, 9999, '0102', "
                           "'012', 'Argentina', 'Quotas', 'Quotas da sociedade', 5, 9000000)",
                           -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, id);
        sqlite3_step(st);
        sqlite3_finalize(st);
        // The renumbering: the keys in the list's order, each row given its place.
        sqlite3_stmt* le = nullptr;
        sqlite3_prepare_v2(h,
                           "SELECT In_Seq_Bens, Nu_Ordem FROM PJ_BENS_EXTERIOR WHERE In_Declaracao = ? ORDER BY "
                           "Va_AnoCalendario DESC, No_Pais ASC, Co_Tipo_Bem ASC",
                           -1, &le, nullptr);
        sqlite3_bind_int64(le, 1, id);
        sqlite3_stmt* up = nullptr;
        sqlite3_prepare_v2(h, "UPDATE PJ_BENS_EXTERIOR SET Nu_Ordem = ? WHERE In_Seq_Bens = ?", -1, &up, nullptr);
        // The keys are all read into memory and the SELECT is finalized before the first UPDATE,
        // so no row changes under an open read.
        std::vector<std::pair<qint64, qint64>> chaves;
        while (sqlite3_step(le) == SQLITE_ROW)
            chaves.emplace_back(sqlite3_column_int64(le, 0), sqlite3_column_int64(le, 1));
        sqlite3_finalize(le);
        for (std::size_t i = 0; i < chaves.size(); ++i) {
            // A row already in its place is not written. Here none is skipped: the new row goes
            // from 9999 to 1, the old first from 1 to 2, and so on to the last, from 9998 to 9999.
            if (chaves[i].second == qint64(i + 1))
                continue;
            sqlite3_bind_int64(up, 1, qint64(i + 1));
            sqlite3_bind_int64(up, 2, chaves[i].first);
            sqlite3_step(up);
            // The one prepared UPDATE serves all the rows, and must be reset before it can take
            // the next pair of values.
            sqlite3_reset(up);
        }
        sqlite3_finalize(up);
        sqlite3_stmt* soma = nullptr;
        sqlite3_prepare_v2(h,
                           "SELECT SUM(Va_AnoAnterior), SUM(Va_AnoCalendario) FROM PJ_BENS_EXTERIOR WHERE "
                           "In_Declaracao = ?",
                           -1, &soma, nullptr);
        sqlite3_bind_int64(soma, 1, id);
        sqlite3_step(soma);
        // The columns are read before the finalize, which ends the row they belong to.
        benchmark::DoNotOptimize(sqlite3_column_double(soma, 0) + sqlite3_column_double(soma, 1));
        sqlite3_finalize(soma);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_exec(h, "DELETE FROM PJ_BENS_EXTERIOR WHERE Co_Tipo_Bem = '0102'", nullptr, nullptr, nullptr);
        // With the new row gone the others hold 2 to 9999; taking 1 from each brings back 1 to
        // 9998, so each iteration has the same 9,999 updates to make.
        sqlite3_exec(h, "UPDATE PJ_BENS_EXTERIOR SET Nu_Ordem = Nu_Ordem - 1", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    sqlite3_close(h);
    amb.TearDown();
}

void BM_Abre_Janela_Ficha55(benchmark::State& state) {
    Ambiente amb;
    amb.SetUp();
    // The path of the fixture's database is split into the folder and file name globals before any
    // window is built.
    const QFileInfo arquivo(Banco_Dados.Arquivo());
    PastaPrograma = arquivo.path();
    Arquivo_Banco = arquivo.fileName();
    Preenche(amb.id, 9999);
    Ficha_Corrente = QStringLiteral("55");
    int linhas = 0;
    for (auto _ : state) {
        auto janela = std::make_unique<frmBE_RelBensExterior>();
        janela->resize(1000, 700);
        janela->show();
        // show() only queues part of the work; handling the pending events here brings the layout
        // and painting into the time.
        QApplication::processEvents();
        linhas = janela->Lista().Linhas();
        state.PauseTiming();
        // The window is destroyed with the clock stopped, so only the opening counts.
        janela.reset();
        state.ResumeTiming();
    }
    state.counters["linhas"] = linhas;
    amb.TearDown();
}

} // namespace

// A fixed count keeps the library from calling the function again with more iterations to find its
// own, which would repeat the filling of the table each time. It also gives both sides of the Ok
// the same number of runs.
BENCHMARK(BM_Ok_Ficha55)->Name("ok_ficha55_9998/programa")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Ok_SQLite_Bruto)->Name("ok_ficha55_9998/bruto")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Abre_Janela_Ficha55)->Name("abre_janela_ficha55/programa")->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    // Qt picks its platform when the QApplication is built, so this must come first. It replaces
    // any value already set, and the windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
