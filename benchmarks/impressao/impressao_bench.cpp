// The declaration print: the largest declaration profile (form of taxation 9,
// quarterly, rural activity, every optional sheet, two IPI establishments, a company
// abroad, foreign-trade operations, and 1,000 rows in each record list) printed whole
// by every printer to a PDF file, each generic sheet recalculated and stored on the
// way. Reports pages per second; the time of one iteration is the whole run.

#include "printing/impressao_teste.h"

#include "platform/print/impressora_qt.h"
#include "data/banco_dados.h"
#include "printing/execucao.h"
#include "printing/impressoras.h"
#include "shell/impressao.h"
#include "shell/principal.h"

#include "../memoria.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>

namespace {

// A test fixture used as a plain object: the using lines make its set-up and screen reachable from
// the benchmark.
struct Ambiente : ImpressaoTeste {
    // GoogleTest leaves this pure virtual, so an empty body is needed to create the object.
    void TestBody() override {}
    using ImpressaoTeste::SetUp;
    using ImpressaoTeste::tela;
    qint32 Maior() {
        RegNovaDeclaracao d = Com_Todas_Opcoes(
            Escolhas(CNPJ_A, "9", "2", "1", "0", "0", "0101", "3112", "3412", "0100"));
        // Has to be set before Cria, which stores the declaration from d.
        d.In_AtivRural = "1";
        const qint32 id = Cria(d);
        Preenche(id);
        // 1,000 rows in every record list.
        const struct {
            const char* tabela;
            const char* campos; // after In_Declaracao and the order number
            // SQL expressions over the row number i, pasted into the statement and not bound: 'Bem
            // ' || i gives Bem 2 for row 2.
            const char* valores;
            // The column that takes the order number; PJ_BENS_EXTERIOR is the one list here that
            // calls it Nu_Ordem.
            const char* ordem;
        } listas[] = {
            {"PJ_ATIVIDADES_INCENTIVADAS", "NO_NATUREZA_ATO", "'Portaria ' || i", "N"},
            {"PJ_COMERCIO_ELETRONICO", "No_Pais, In_Homepage", "'PAÍS ' || i, '1'", "N"},
            {"PJ_ROYALTIES_RECEBIDOS_PAGOS", "In_Ficha, Va_Know_How", "'42', i * 1.5", "N"},
            {"PJ_ROYALTIES_RECEBIDOS_PAGOS", "In_Ficha, Va_Franquias", "'44', i * 2.5", "N"},
            {"PJ_RENDIMENTOS_RECEBIDOS_SERVICOS", "No_Pais, Va_Juros", "'PAÍS ' || i, i", "N"},
            {"PJ_PAGAMENTOS_SERVICOS", "No_Pais, Va_Demais_Juros", "'PAÍS ' || i, i", "N"},
            {"PJ_DIRIGENTES_SOCIOS_TITULAR", "In_Ficha, Nu_CPF_CNPJ, No_Nome_Empresarial, In_PF_PJ",
             "'50', '12345678909', 'Sócio ' || i, '02'", "N"},
            {"PJ_DIRIGENTES_SOCIOS_TITULAR", "In_Ficha, Nu_CPF_CNPJ, Va_Trabalho",
             "'51A', '12345678909', i", "N"},
            {"PJ_DIRIGENTES_SOCIOS_TITULAR", "In_Ficha, Nu_CPF_CNPJ, Va_Trabalho",
             "'51B', '12345678909', i", "N"},
            {"PJ_COLIGADAS_CONTROLADAS", "Nu_CNPJ, Va_Total", "'11444777000161', i", "N"},
            {"PJ_DADOS_SUCESSORAS", "Nu_CNPJ_Sucessora", "'11444777000161'", "N"},
            {"PJ_IR_FONTE", "Nu_CNPJ, Va_IRRF", "'11444777000161', i * 0.01", "N"},
            {"PJ_BENS_EXTERIOR", "No_Descricao, Va_AnoCalendario", "'Bem ' || i, i", "Nu_Ordem"},
            {"PJ_FUNDOS_CLUBES_INVESTIMENTO", "Nu_CNPJ_Fundo, Va_Patrimonio", "'11444777000161', i", "N"},
            {"PJ_DOACOES_ELEITORAIS", "Nu_CNPJ_Beneficiario, Valor", "'11444777000161', i", "N"},
            {"PJ_DETALHAMENTO_EXPORTACOES_CE", "CO_NCM, Valor_Compra", "'12345678', i", "N"},
            {"PJ_VENDAS_CE", "CO_NCM, Va_Venda", "'12345678', i", "N"},
            {"PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA", "Nu_CNPJ_Estabelecimento, Va_Receita_Bruta",
             "'000181', i", "N"},
        };
        // The recursion starts at 2 and stops at 1000, so each entry adds 999 rows and leaves
        // order number 1 out of the insert. The values are decoded as UTF-8 because some carry
        // accented letters.
        for (const auto& l : listas)
            Banco_Dados.Execute(
                QStringLiteral("INSERT INTO %1 (In_Declaracao, %2, %3) WITH RECURSIVE n(i) AS "
                               "(SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                               "SELECT ?, i, %4 FROM n")
                    .arg(QLatin1String(l.tabela), QLatin1String(l.ordem), QLatin1String(l.campos),
                         QString::fromUtf8(l.valores)),
                {id});
        return id;
    }
};

void BM_Imprime_Declaracao(benchmark::State& state) {
    static Ambiente amb;
    // Runs once per process even if the library calls the benchmark again, so the declaration is
    // neither rebuilt nor timed. The environment must be set up before the printers are registered
    // and the declaration is created.
    static const qint32 id = [] {
        amb.SetUp();
        Registra_Impressoras_Fichas();
        return amb.Maior();
    }();
    // Declared before the printer, so it is destroyed after it and the folder outlasts the object
    // that writes into it.
    teste::PastaTemporaria saida;
    const QString arquivo = saida.arquivo(QStringLiteral("declaracao.pdf"));
    impressao::ImpressoraQt pdf(arquivo);
    DefineImpressora(&pdf);
    int paginas = 0;
    for (auto _ : state) {
        // The request travels in globals, set again on each pass so that every run starts from the
        // same state whatever the last one left.
        DeclaracoesImpressao = {id};
        ImprimeDeclaracaoCompleta = true;
        CancelaImpressaoDeclaracao = false;
        Impressao_Declaracao();
        paginas = NumPagina;
    }
    // The global must stop pointing at pdf, a local object that is gone when this function
    // returns.
    DefineImpressora(nullptr);
    state.counters["paginas"] = paginas;
    // The library multiplies the pages of one run by the iterations and divides by the elapsed
    // time: 100 pages in each of 3 runs taking 6 seconds gives 50 per second.
    state.counters["paginas_por_s"] =
        benchmark::Counter(paginas, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["caixas"] = double(amb.tela.caixas.size());
    state.counters["pdf_kb"] = double(QFileInfo(arquivo).size()) / 1024;
    // The largest declaration open and printed: the process's peak.
    state.counters["pico_mb"] = PicoResidenteMB();
    // Shows up to four of the screen's texts on the error stream, apart from the results on
    // standard output.
    for (const QString& t : amb.tela.Textos().mid(0, 4))
        fprintf(stderr, "%s\n", qUtf8Printable(t));
}
// The count is fixed because one iteration is already a whole print run; the library would
// otherwise choose it by trial runs.
BENCHMARK(BM_Imprime_Declaracao)->Name("impressao_maior_pdf/programa")->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Written out instead of using BENCHMARK_MAIN because the Qt application object must exist before
// a benchmark prints.
int main(int argc, char** argv) {
    // Qt picks its platform when the application object is built, so this must come first. A value
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of argc and argv here, and the benchmark library then parses
    // what remains.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
