// The figures of the foreign-company and foreign-trade sheets:
//   - Ok of a new company on sheet 34: the checks, the company row and its empty
//     sheet-35 row in one transaction, the list read again; beside it, raw SQLite doing
//     the same two inserts in one transaction on the same file in the same run;
//   - the header lines of an operation of sheet 30 for sheet 31;
//   - the sheet-35 window opening (the engine's grid set up for the company, shown).

#include "declaration/declaracao_teste.h"

#include "data/banco_dados.h"
#include "sheets/grade/lista_vinculada.h"
#include "shell/fichas_declaracao.h"
#include "special_sheets/comercio_registro.h"
#include "special_sheets/janelas/frmLE_Resultado.h"
#include "special_sheets/le_rotinas.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

// Turns the test fixture into a plain object a benchmark can own: the empty TestBody makes the
// class concrete, and the using lines make the fixture's set-up and tear-down callable from
// outside.
struct Ambiente : DeclaracaoTeste {
    void TestBody() override {}
    using DeclaracaoTeste::pasta;
    using DeclaracaoTeste::SetUp;
    using DeclaracaoTeste::TearDown;
    // A declaration with participations abroad and operations with the exterior,
    // open, its sheet list built.
    void Abre() {
        // No test runner drives the fixture here, so the set-up is called by hand; pasta is read
        // on the next line and has to exist by then.
        SetUp();
        PastaPrograma = pasta->caminho();
        Arquivo_Banco = QStringLiteral("VORN2009V21.MDB");
        RegNovaDeclaracao d = Escolhas(CNPJ_A, "1", "1", "1");
        d.In_Lucro_Exterior = "1";
        const qint32 id = Cria(d);
        // The row is read back by its new key because Carrega_Declaracao_Atual takes the
        // declaration from a recordset, not from the choices held in d.
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"), db::dbOpenSnapshot,
            {id});
        Carrega_Declaracao_Atual(rs);
        Monta_Fichas_Declaracao();
        Registra_Rotinas_Comercio();
    }
};

// The same company that BM_SQLiteCruDuasInsercoes writes as literals. Change a value here and
// there together, or the two sides stop doing the same work; the raw insert also names the type
// and the country.
QVariantMap Empresa() {
    return {{"No_Empresa", "Filial Belize"},
            {"In_Tipo_Empresa", "1"},
            {"Co_Pais", "023"},
            {"In_Empresa_Lider", "2"},
            {"Va_Participacao", 60.0},
            {"Va_Ativo_Total", 1000.0},
            {"Va_Patrimonio_Liquido", -5.0},
            {"Va_Lucros_Disponibilizados", 0.0},
            {"Va_IR_Fonte", 0.0}};
}

void BM_OkNovaEmpresa(benchmark::State& state) {
    Ambiente a;
    a.Abre();
    // Set before the list is built and loaded, since neither call is passed a sheet number.
    Ficha_Corrente = QStringLiteral("34");
    ListaRegistros l(Familia_LE());
    l.Carrega_Ficha();
    const QVariantMap v = Empresa();
    for (auto _ : state) {
        l.Inclui_Registro();
        if (!l.Confirma_Registro(v).gravado)
            state.SkipWithError("the company was not saved");
        // The clean-up stays out of the figure. The list is loaded again after the delete so that
        // it does not go on holding the company just removed.
        state.PauseTiming();
        Banco_Dados.Execute(QStringLiteral("Delete From LE_LUCROS_EXTERIOR"));
        l.Carrega_Ficha();
        state.ResumeTiming();
    }
    a.TearDown();
}

void BM_SQLiteCruDuasInsercoes(benchmark::State& state) {
    Ambiente a;
    a.Abre();
    const qint32 id = Declaracao_Atual.In_Declaracao;
    sqlite3* h = nullptr;
    if (sqlite3_open(a.pasta->banco().toUtf8().constData(), &h) != SQLITE_OK)
        state.SkipWithError("open failed");
    // SQLite keeps this setting per connection, so the new handle has to ask for it; the child
    // insert then pays for its key check.
    sqlite3_exec(h, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    sqlite3_stmt* empresa = nullptr;
    sqlite3_stmt* resultado = nullptr;
    // Both statements are prepared once, outside the loop, so the raw figure holds binding,
    // stepping and committing but no SQL parsing.
    sqlite3_prepare_v2(
        h,
        "Insert Into LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa, In_Tipo_Empresa, Co_Pais, "
        "In_Empresa_Lider, Va_Participacao, Va_Ativo_Total, Va_Patrimonio_Liquido, "
        "Va_Lucros_Disponibilizados, Va_IR_Fonte, No_Tipo_Empresa, No_Pais) "
        "Values (?, 'Filial Belize', '1', '023', '2', 60, 1000, -5, 0, 0, 'Filial', 'Belize')",
        -1, &empresa, nullptr);
    sqlite3_prepare_v2(
        h, "Insert Into LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa) Values (?)", -1,
        &resultado, nullptr);
    for (auto _ : state) {
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_int(empresa, 1, id);
        sqlite3_step(empresa);
        sqlite3_reset(empresa);
        // The company's new key has to be taken between the two inserts: the second one writes a
        // row of its own and would change what sqlite3_last_insert_rowid returns.
        sqlite3_bind_int64(resultado, 1, sqlite3_last_insert_rowid(h));
        sqlite3_step(resultado);
        sqlite3_reset(resultado);
        if (sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
        state.PauseTiming();
        sqlite3_exec(h, "Delete From LE_LUCROS_EXTERIOR", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    // Statements go before the connection, because sqlite3_close refuses to close a handle that
    // still has prepared statements.
    sqlite3_finalize(empresa);
    sqlite3_finalize(resultado);
    sqlite3_close(h);
    a.TearDown();
}

void BM_CabecalhoOperacao(benchmark::State& state) {
    Ambiente a;
    a.Abre();
    Banco_Dados.Execute(
        QStringLiteral("Insert Into TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, "
                       "Co_Tipo_Operacao, No_Descricao, Va_Total, Co_Produto_NCM, Nu_Ordem) "
                       "Values (?, '30', '1', 'Soja', 1234.5, '12019000', 1)"),
        {Declaracao_Atual.In_Declaracao});
    // The operation was inserted just above, so the highest key is taken as its own.
    const qint32 seq =
        Banco_Dados
            .Valor(QStringLiteral("Select Max(In_Seq_Ent_Sai) from TC_ENTRADAS_SAIDAS_EXTERIOR"))
            .toInt();
    Ficha_Corrente = QStringLiteral("31");
    for (auto _ : state) {
        // The header lines come back through the global Cabecalho_Operacao, not as a return value,
        // so one of its entries is what the optimizer is told to keep.
        Monta_Cabecalho_Operacao(seq);
        benchmark::DoNotOptimize(Cabecalho_Operacao[4]);
    }
    // The operation was inserted with Nu_Ordem 1, which gives the text expected here. Checking
    // once after the loop keeps the comparison out of the timing.
    if (Cabecalho_Operacao[4] != QStringLiteral("Número de Ordem: 1"))
        state.SkipWithError("wrong header");
    a.TearDown();
}

void BM_AbreFicha35(benchmark::State& state) {
    Ambiente a;
    a.Abre();
    Banco_Dados.Execute(
        QStringLiteral(
            "Insert Into LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa, In_Tipo_Empresa, "
            "No_Pais) Values (?, 'Filial Belize', '1', 'Belize')"),
        {Declaracao_Atual.In_Declaracao});
    // frmLE_Resultado is constructed without arguments, so the company and the sheet are set in
    // globals first, and the company gets its result row before a window opens.
    Seq_Empresa_Atual =
        Banco_Dados.Valor(QStringLiteral("Select Max(In_Seq_Empresa) from LE_LUCROS_EXTERIOR"))
            .toInt();
    Insere_Resultado_Exercicio(Seq_Empresa_Atual);
    Ficha_Corrente = QStringLiteral("35");
    for (auto _ : state) {
        auto janela = std::make_unique<frmLE_Resultado>();
        janela->resize(1000, 600);
        janela->show();
        // Showing a window leaves events queued; handling them here puts that work inside the
        // measured opening.
        QApplication::processEvents();
        state.PauseTiming();
        janela->close();
        janela.reset();
        // Events left over from the closed window are handled while the clock is stopped, so they
        // do not fall into the next opening.
        QApplication::processEvents();
        state.ResumeTiming();
    }
    a.TearDown();
}

// The part of the name before the slash pairs the program's figure with the raw one for the same
// work.
BENCHMARK(BM_OkNovaEmpresa)->Name("ok_ficha34/programa")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SQLiteCruDuasInsercoes)->Name("ok_ficha34/bruto")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CabecalhoOperacao)->Name("cabecalho_operacao_ficha31/programa")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AbreFicha35)->Name("abre_janela_ficha35/programa")->Unit(benchmark::kMillisecond);

} // namespace

// Written out instead of BENCHMARK_MAIN because the window benchmark needs a QApplication alive
// while it runs.
int main(int argc, char** argv) {
    // Has to precede the QApplication, which picks its platform plugin when constructed. A value
    // already in the environment is respected, so the windows can still be shown on a real screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
