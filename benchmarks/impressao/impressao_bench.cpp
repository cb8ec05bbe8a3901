// The declaration print: the largest declaration profile (form of taxation 9,
// quarterly, rural activity, every optional sheet, two IPI establishments, a company
// abroad, foreign-trade operations) printed whole to a PDF file, each generic sheet
// recalculated and stored on the way. Reports pages per second; the time of one
// iteration is the whole run.

#include "printing/impressao_teste.h"

#include "platform/print/impressora_qt.h"
#include "printing/execucao.h"
#include "shell/impressao.h"
#include "shell/principal.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>

namespace {

struct Ambiente : ImpressaoTeste {
    void TestBody() override {}
    using ImpressaoTeste::SetUp;
    using ImpressaoTeste::tela;
    qint32 Maior() {
        RegNovaDeclaracao d = Com_Todas_Opcoes(
            Escolhas(CNPJ_A, "9", "2", "1", "0", "0", "0101", "3112", "3412", "0100"));
        d.In_AtivRural = "1";
        const qint32 id = Cria(d);
        Preenche(id);
        return id;
    }
};

void BM_Imprime_Declaracao(benchmark::State& state) {
    static Ambiente amb;
    static const qint32 id = [] {
        amb.SetUp();
        return amb.Maior();
    }();
    teste::PastaTemporaria saida;
    const QString arquivo = saida.arquivo(QStringLiteral("declaracao.pdf"));
    impressao::ImpressoraQt pdf(arquivo);
    DefineImpressora(&pdf);
    int paginas = 0;
    for (auto _ : state) {
        DeclaracoesImpressao = {id};
        ImprimeDeclaracaoCompleta = true;
        CancelaImpressaoDeclaracao = false;
        Impressao_Declaracao();
        paginas = NumPagina;
    }
    DefineImpressora(nullptr);
    state.counters["paginas"] = paginas;
    state.counters["paginas_por_s"] =
        benchmark::Counter(paginas, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["caixas"] = double(amb.tela.caixas.size());
    state.counters["pdf_kb"] = double(QFileInfo(arquivo).size()) / 1024;
    for (const QString& t : amb.tela.Textos().mid(0, 4))
        fprintf(stderr, "%s\n", qUtf8Printable(t));
}
BENCHMARK(BM_Imprime_Declaracao)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
