// A name typed into a closed list of names, key by key: the municipalities of Minas
// Gerais (853, the longest list of sheet 02) in the sheet's list, a name near the list's
// end typed in capitals, against the toolkit's own search of a plain list holding the
// same names, which stops at the first name that begins with what was typed. Each
// iteration types the whole name, from the list's first name chosen.

#include "data/banco_dados.h"
#include "shell/consultas.h"
#include "shell/controle_dados.h"
#include "shell/controles.h"
#include "shell/registros.h"
#include "support/banco_teste.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString NomeDigitado = QStringLiteral("VIRGINOPOLIS");

struct Ambiente {
    Ambiente() {
        PastaPrograma = pasta.caminho();
        Arquivo_Banco = QStringLiteral("VORN2009V21.MDB");
        Banco_Dados = pasta.abre();
        Carrega_Tabela_Codigos(controle, QStringLiteral("CB_MUNICIPIO"), QStringLiteral("MG"));
        programa.DefineFonte(controle, QStringLiteral("No_Municipio"),
                             QStringLiteral("Co_Municipio"));
        for (int i = 0; i < programa.count(); ++i)
            bruto.addItem(programa.itemText(i));
        // The toolkit's search takes the keys as one text while they come within this.
        QApplication::setKeyboardInputInterval(60 * 60 * 1000);
    }
    ~Ambiente() { Banco_Dados.Close(); }

    // The name typed into the list from its first name; the name chosen.
    static QString Digita(QComboBox& lista, benchmark::State* estado = nullptr) {
        if (estado)
            estado->PauseTiming();
        lista.setCurrentIndex(0);
        lista.view()->keyboardSearch(QString()); // the toolkit's search begins again
        if (estado)
            estado->ResumeTiming();
        for (const QChar c : NomeDigitado) {
            QKeyEvent aperta(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
            QKeyEvent solta(QEvent::KeyRelease, c.unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(&lista, &aperta);
            QApplication::sendEvent(&lista, &solta);
        }
        return lista.currentText();
    }

    teste::PastaPrograma pasta;
    ControleDados controle;
    ComboDados programa;
    QComboBox bruto;
};

// Made at the first run, gone before the application.
std::unique_ptr<Ambiente> UmAmbiente;

Ambiente& O_Ambiente() {
    if (!UmAmbiente)
        UmAmbiente = std::make_unique<Ambiente>();
    return *UmAmbiente;
}

void BM_Nome_Digitado(benchmark::State& state, bool doPrograma) {
    Ambiente& a = O_Ambiente();
    // Both sides choose the name typed, near the end of the list.
    const QString programa = Ambiente::Digita(a.programa), bruto = Ambiente::Digita(a.bruto);
    if (a.programa.count() != 853 || programa != NomeDigitado || bruto != NomeDigitado ||
        a.programa.currentIndex() < 800) {
        state.SkipWithError(
            qPrintable(QStringLiteral("%1 nomes; o programa escolheu %2, o bruto %3")
                           .arg(a.programa.count())
                           .arg(programa, bruto)));
        return;
    }
    QComboBox& lista = doPrograma ? static_cast<QComboBox&>(a.programa) : a.bruto;
    for (auto _ : state)
        benchmark::DoNotOptimize(Ambiente::Digita(lista, &state));
    state.counters["teclas"] = double(NomeDigitado.size());
}
BENCHMARK_CAPTURE(BM_Nome_Digitado, programa, true)
    ->Name("nome_digitado_lista_853/programa")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Nome_Digitado, bruto, false)
    ->Name("nome_digitado_lista_853/bruto")
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    UmAmbiente.reset();
    return 0;
}
