// The two figures of the sheet engine over the shipped dictionary: the recalculation
// of the largest declaration profile (form of taxation 9, quarterly, rural activity,
// every optional sheet, two IPI establishments and two foreign companies) and the
// set-up of one sheet for its window.

#include "sheets/engine/declaracoes_teste.h"
#include "sheets/engine/motor_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"

#include "../memoria.h"

#include <benchmark/benchmark.h>

namespace {

struct Ambiente : MotorTeste {
    void TestBody() override {}
    using MotorTeste::SetUp;
    using MotorTeste::tela;
};

struct Declaracao {
    QStringList fichas;
    std::unique_ptr<Ambiente> amb;
};

Declaracao& Maior() {
    static Declaracao x = [] {
        Declaracao d;
        d.amb = std::make_unique<Ambiente>();
        d.amb->SetUp();
        Carrega_Tab_Fichas();
        Carrega_Tabelas_Fichas();
        Abre_Perfil(Perfil_Maior());
        d.fichas = Fichas_Genericas_Declaracao();
        // A first run writes every record; then every field holds an amount.
        Recalcula_Declaracao(true);
        Poe_Valor_Em_Tudo(d.fichas, 1234.56);
        Recalcula_Declaracao(true);
        d.amb->tela.textos.clear();
        return d;
    }();
    return x;
}

void Caixas(benchmark::State& state, const Declaracao& d) {
    state.counters["caixas"] = double(d.amb->tela.textos.size());
    for (const QString& t : d.amb->tela.textos.mid(0, 4))
        fprintf(stderr, "%s\n", qUtf8Printable(t));
}

void BM_Recalcula_Declaracao(benchmark::State& state) {
    Declaracao& d = Maior();
    for (auto _ : state)
        benchmark::DoNotOptimize(Recalcula_Declaracao(true));
    state.counters["fichas"] = double(d.fichas.size());
    Caixas(state, d);
}
BENCHMARK(BM_Recalcula_Declaracao)->Name("recalculo_maior/programa")->Unit(benchmark::kMillisecond);

// Open, recalculate and close the largest declaration 100 times (open: its record
// and its list of sheets; close: the record cleared): the resident memory after the
// last time against after the first (what the cycles leave behind), and the peak.
void BM_Crescimento_Memoria(benchmark::State& state) {
    Maior();
    const RegDeclaracao salva = Declaracao_Atual;
    const auto ciclo = [&salva] {
        Declaracao_Atual = salva;
        Monta_Fichas_Declaracao();
        benchmark::DoNotOptimize(Recalcula_Declaracao(true));
        Declaracao_Atual = RegDeclaracao{};
    };
    double crescimento = 0;
    for (auto _ : state) {
        ciclo();
        const double depoisDoPrimeiro = ResidenteMB();
        for (int i = 1; i < 100; ++i)
            ciclo();
        crescimento = ResidenteMB() - depoisDoPrimeiro;
    }
    Declaracao_Atual = salva;
    Monta_Fichas_Declaracao();
    state.counters["crescimento_mb"] = crescimento;
    state.counters["pico_mb"] = PicoResidenteMB();
}
BENCHMARK(BM_Crescimento_Memoria)->Name("memoria_100_ciclos_maior/programa")->Unit(benchmark::kMillisecond)->Iterations(1);

// One sheet set up for its window (without the upstream refresh): the sheets with the
// most lines and columns of the profile.
void BM_Monta_Ficha(benchmark::State& state, const char* ficha) {
    Declaracao& d = Maior();
    Carrega_Primeiro_Estabelecimento_E_Empresa();
    Ficha_Corrente = QString::fromLatin1(ficha);
    for (auto _ : state)
        Monta_Ficha(true);
    Caixas(state, d);
}
BENCHMARK_CAPTURE(BM_Monta_Ficha, 04AR, "04AR")->Name("montagem_ficha_04AR/programa")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Monta_Ficha, 06AR, "06AR")->Name("montagem_ficha_06AR/programa")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Monta_Ficha, 17R, "17R")->Name("montagem_ficha_17R/programa")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Monta_Ficha, 37A, "37A")->Name("montagem_ficha_37A/programa")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Monta_Ficha, 21, "21")->Name("montagem_ficha_21/programa")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
