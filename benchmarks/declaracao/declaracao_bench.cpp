// The two figures of the declaration set-up: creating the largest declaration (every
// option ticked, Refis and Paes, IPI) with all its blank sheet rows, and altering a
// filled one of the same kind, which copies every sheet into a new declaration and
// deletes the old one, in one transaction each.

#include "declaration/declaracao_teste.h"

#include <benchmark/benchmark.h>

namespace {

struct Ambiente : DeclaracaoTeste {
    void TestBody() override {}
    using DeclaracaoTeste::Preenche;
    using DeclaracaoTeste::SetUp;
    using DeclaracaoTeste::TearDown;
};

RegNovaDeclaracao Maior(const QString& comercio) {
    RegNovaDeclaracao d = Escolhas(CNPJ_A, "1", "2", "1");
    for (int i = 1; i <= 8; ++i)
        Flag_Ficha_Opcional(d, i) = "1";
    for (int i = 1; i <= 9; ++i)
        Flag_Informacao_Economica(d, i) = "1";
    d.In_Comercio_Eletronico = comercio;
    d.In_IPI = d.In_Refis = d.In_Paes = d.In_AtivRural = "1";
    d.In_Participacao_Coligadas = d.In_Pj_Com_Exportadora = d.In_Efetuou_Vendas_Exportadora = "1";
    DadosNovaDeclaracao = d;
    Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    return DadosNovaDeclaracao;
}

int LinhasDaDeclaracao(qint32 id) {
    int n = 0;
    for (const QString& t : Banco_Dados.Tabelas())
        if (!Banco_Dados.Campos(t).isEmpty() && Banco_Dados.Campos(t).first().nome == QLatin1String("In_Declaracao"))
            n += Banco_Dados.Valor(QStringLiteral("Select Count(*) from %1 Where In_Declaracao = ?").arg(t), {id}).toInt();
    return n;
}

void BM_CriaMaior(benchmark::State& state) {
    Ambiente a;
    a.SetUp();
    const RegNovaDeclaracao escolhas = Maior(QStringLiteral("1"));
    int linhas = 0;
    for (auto _ : state) {
        DadosNovaDeclaracao = escolhas;
        if (!Cria_Declaracao(0, QString(), false).ok())
            state.SkipWithError("creation failed");
        state.PauseTiming();
        linhas = LinhasDaDeclaracao(Declaracao_Atual.In_Declaracao);
        Exclui_Declaracao_Id(Declaracao_Atual.In_Declaracao);
        state.ResumeTiming();
    }
    state.counters["linhas"] = linhas;
    a.TearDown();
}

void BM_AlteraMaior(benchmark::State& state) {
    Ambiente a;
    a.SetUp();
    DadosNovaDeclaracao = Maior(QStringLiteral("1"));
    Cria_Declaracao(0, QString(), false);
    a.Preenche(Declaracao_Atual.In_Declaracao);
    bool comercio = true;
    int linhas = 0;
    for (auto _ : state) {
        // Alternating the e-commerce answer changes the choices and keeps nearly every
        // sheet: the copy carries the whole declaration over.
        state.PauseTiming();
        comercio = !comercio;
        DadosNovaDeclaracao = Maior(comercio ? QStringLiteral("1") : QStringLiteral("0"));
        state.ResumeTiming();
        const Classificacao c = Verifica_DeclaracaoExistente();
        if (c.valor != 7 || !Copia_Declaracao(c.valor, c).ok())
            state.SkipWithError("alteration failed");
        state.PauseTiming();
        linhas = LinhasDaDeclaracao(Declaracao_Atual.In_Declaracao);
        state.ResumeTiming();
    }
    state.counters["linhas"] = linhas;
    a.TearDown();
}

} // namespace

BENCHMARK(BM_CriaMaior)->Name("declaracao_criacao/programa")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlteraMaior)->Name("declaracao_alteracao/programa")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
