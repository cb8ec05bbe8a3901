// Typing in the sheet window: the time from a key press in a value cell to the
// recalculated column shown, on the sheet with the most lines and value columns of
// the largest declaration profile (17R, two value columns per period, whose edit
// recalculates both columns of the period). Each iteration types one digit over the
// cell's value and Enter, which checks the cell, recalculates and repaints the grid.

#include "sheets/engine/declaracoes_teste.h"
#include "sheets/engine/motor_teste.h"

#include "data/caches.h"
#include "sheets/janelas/frmGenerico.h"
#include "shell/grade.h"
#include "shell/registros.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Ambiente : MotorTeste {
    void TestBody() override {}
    using MotorTeste::SetUp;
    using MotorTeste::TearDown;
    using MotorTeste::tela;
};

void BM_Tecla_Ate_Coluna_Recalculada(benchmark::State& state, const char* ficha) {
    Ambiente amb;
    amb.SetUp();
    Carrega_Tab_Fichas();
    Carrega_Tabelas_Fichas();
    Abre_Perfil(Perfil_Maior());
    Recalcula_Declaracao(true);
    Poe_Valor_Em_Tudo(Fichas_Genericas_Declaracao(), 1234.56);
    Recalcula_Declaracao(true);
    Carrega_Primeiro_Estabelecimento_E_Empresa();
    Ficha_Corrente = QString::fromLatin1(ficha);
    auto janela = std::make_unique<frmGenerico>(2);
    janela->resize(1000, 700);
    janela->show();
    janela->activateWindow();
    if (!QTest::qWaitForWindowActive(janela.get())) {
        state.SkipWithError("a janela não ficou ativa");
        return;
    }
    QApplication::processEvents();
    GradeFicha& g = janela->Grade();
    // The first input line of the first value column, the one the window starts on.
    const int linha = Dados_Ficha.Nu_Pri_Lin_Foco_col1;
    const int coluna = Dados_Ficha.Nu_Pri_Col_Captacaocol1;
    QTableView* valores = g.Divisao(1);
    int digito = 0;
    amb.tela.textos.clear();
    for (auto _ : state) {
        state.PauseTiming();
        g.SetCurrentCell(linha, coluna);
        valores->setFocus();
        QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : valores;
        const char tecla = char('1' + digito++ % 9);
        state.ResumeTiming();
        QTest::keyClick(foco, tecla);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : valores, Qt::Key_Return);
        valores->viewport()->repaint();
        g.Divisao(0)->viewport()->repaint();
    }
    // The last digit typed is the cell's value: the keys reached the cell.
    state.counters["digitado"] = Matriz_Ficha(linha, coluna).trimmed() == QString(QChar('1' + (digito - 1) % 9)) ? 1 : 0;
    state.counters["linhas"] = double(Matriz_Ficha.Linhas());
    state.counters["colunas"] = double(Matriz_Ficha.Colunas());
    state.counters["caixas"] = double(amb.tela.textos.size());
    for (const QString& t : amb.tela.textos.mid(0, 4))
        fprintf(stderr, "%s\n", qUtf8Printable(t));
    janela.reset();
    amb.TearDown();
}
BENCHMARK_CAPTURE(BM_Tecla_Ate_Coluna_Recalculada, 17R, "17R")->Name("tecla_coluna_17R/programa")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tecla_Ate_Coluna_Recalculada, 09AR, "09AR")->Name("tecla_coluna_09AR/programa")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
