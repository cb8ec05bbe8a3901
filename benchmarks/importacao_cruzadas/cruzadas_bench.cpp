// Checking one more record of sheet 54 (amounts withheld at source) against the rows
// stored before it in the run: the rules through the record-set layer, and raw
// prepared SQLite running the same two look-ups (the revenue code's sources and the
// count of the same code for the same paying source), over 1,000 and 9,000 rows, each
// inside an open transaction as the import's run is.

#include "declaracao_teste.h"

#include "data/caches.h"
#include "delivery/leiaute_zol.h"
#include "import/cruzadas.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

struct Ambiente : DeclaracaoTeste {
    void TestBody() override {}
    using DeclaracaoTeste::SetUp;
    using DeclaracaoTeste::TearDown;

    qint32 id = 0;
    void Prepara(int linhas)
    {
        SetUp();
        id = Cria(Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")));
        const char* codigos[] = {"0916", "0924", "1708", "3277", "5952"};
        db::Transacao t(Banco_Dados);
        for (int i = 0; i < linhas; ++i)
            Banco_Dados.Execute(QStringLiteral("Insert Into PJ_IR_FONTE (In_Declaracao, Nu_CNPJ, No_Fonte_Pagadora, "
                                               "In_Orgao_Publico, Co_Receita_IRRF, Va_IRRF, N) "
                                               "Values (?, ?, 'Fonte', 2, ?, 10, ?)"),
                                {id, QStringLiteral("%1").arg(10000000000000LL + i / 3), QLatin1String(codigos[i % 5]),
                                 i + 1});
        t.Commit();
    }
};

// The record: a paying source that has rows already, under a code it has not used.
const QString Fonte = QStringLiteral("10000000000100");
const QString Codigo = QStringLiteral("3277");

void BM_Regras54(benchmark::State& state)
{
    Ambiente amb;
    amb.Prepara(int(state.range(0)));
    auto dicionario = entrega::Carrega_Dicionario_Ficha(QStringLiteral("54"));
    importacao::Execucao exec(Banco_Dados);
    exec.Dic_Ficha_Atual = &*dicionario;
    db::Recordset rs = Banco_Dados.OpenRecordset(TabelasPorFicha[54], db::dbOpenTable);
    rs.AddNew();
    rs.Fields(QStringLiteral("In_Declaracao")) = amb.id;
    rs.Fields(QStringLiteral("Nu_CNPJ")) = Fonte;
    rs.Fields(QStringLiteral("In_Orgao_Publico")) = 2;
    rs.Fields(QStringLiteral("Co_Receita_IRRF")) = Codigo;
    rs.Fields(QStringLiteral("Va_IRRF")) = 25.5;
    db::Transacao execucao(Banco_Dados); // the run's transaction, never committed here
    for (auto _ : state) {
        exec.RegistroValido = true;
        importacao::Criticas_Cruzadas(exec, QStringLiteral("54"), rs);
        if (!exec.RegistroValido) {
            state.SkipWithError("registro recusado");
            break;
        }
    }
    rs.CancelUpdate();
    amb.TearDown();
}

void BM_SQLite_Bruto(benchmark::State& state)
{
    Ambiente amb;
    amb.Prepara(int(state.range(0)));
    const QByteArray arquivo = Banco_Dados.Arquivo().toUtf8();
    sqlite3* h = nullptr;
    sqlite3_open_v2(arquivo.constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* fontes = nullptr;
    sqlite3_stmt* conta = nullptr;
    sqlite3_prepare_v2(h, "Select In_Orgao_Publico from CB_RECEITA_IR_CSLL_RET_FONTE Where Co_Receita = ? "
                          "Order By rowid Limit 1", -1, &fontes, nullptr);
    sqlite3_prepare_v2(h, "Select count(*) from PJ_IR_FONTE Where In_Declaracao = ? And Nu_CNPJ = ? "
                          "And Trim(Co_Receita_IRRF) = ?", -1, &conta, nullptr);
    const QByteArray fonte = Fonte.toUtf8(), codigo = Codigo.toUtf8();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(fontes, 1, codigo.constData(), int(codigo.size()), SQLITE_STATIC);
        sqlite3_step(fontes);
        benchmark::DoNotOptimize(sqlite3_column_int(fontes, 0));
        sqlite3_reset(fontes);
        sqlite3_bind_int(conta, 1, amb.id);
        sqlite3_bind_text(conta, 2, fonte.constData(), int(fonte.size()), SQLITE_STATIC);
        sqlite3_bind_text(conta, 3, codigo.constData(), int(codigo.size()), SQLITE_STATIC);
        sqlite3_step(conta);
        if (sqlite3_column_int(conta, 0) != 0) {
            state.SkipWithError("contagem errada");
            break;
        }
        sqlite3_reset(conta);
    }
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_finalize(fontes);
    sqlite3_finalize(conta);
    sqlite3_close(h);
    amb.TearDown();
}

// The record-set layer alone running the same two statements, the floor under the
// rules' figure.
void BM_Camada(benchmark::State& state)
{
    Ambiente amb;
    amb.Prepara(int(state.range(0)));
    db::Transacao execucao(Banco_Dados);
    const QString fontes = QStringLiteral("Select In_Orgao_Publico from CB_RECEITA_IR_CSLL_RET_FONTE "
                                          "Where Co_Receita = ? Order By rowid Limit 1");
    const QString conta = QStringLiteral("Select count(*) from PJ_IR_FONTE Where In_Declaracao = ? And Nu_CNPJ = ? "
                                         "And Trim(Co_Receita_IRRF) = ?");
    for (auto _ : state) {
        benchmark::DoNotOptimize(Banco_Dados.Valor(fontes, {Codigo}));
        benchmark::DoNotOptimize(Banco_Dados.Valor(conta, {amb.id, Fonte, Codigo}));
    }
    amb.TearDown();
}

} // namespace

// One workload per size of the stored list: the rules of one more record, the same
// queries as raw prepared statements, and the record-set layer alone.
BENCHMARK(BM_Regras54)->Name("importacao_regras54_1000/programa")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SQLite_Bruto)->Name("importacao_regras54_1000/bruto")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Regras54)->Name("importacao_regras54_9000/programa")->Arg(9000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SQLite_Bruto)->Name("importacao_regras54_9000/bruto")->Arg(9000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Camada)->Name("importacao_regras54_camada_9000/programa")->Arg(9000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
