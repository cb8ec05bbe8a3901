// A name typed into a closed list of names, key by key: the municipalities of Minas
// Gerais (853, the longest list of sheet 02) in the sheet's list, a name near the list's
// end typed in capitals, against the toolkit's own search of a plain list holding the
// same names, which stops at the first name that begins with what was typed. Each
// iteration types the whole name, from the list's first name chosen.
//
// And the list filled from its data control, as a window sets its source, then a name
// looked up in it: the program's list, which prepares its names for typing as it fills,
// against a plain list taking the same names and codes and searching them itself. The
// list of Minas Gerais, and lists of 1,000 to 16,000 of the country's municipalities by
// name: the time at each size shows how a fill grows with its rows.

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

#include <map>
#include <memory>
#include <string>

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
    ~Ambiente() {
        controles.clear();
        Banco_Dados.Close();
    }

    // The municipalities of Minas Gerais (0), or the first of the country's by name, each
    // name three times over (the country has 5,564), read.
    ControleDados& Municipios(int linhas) {
        auto& c = controles[linhas];
        if (!c) {
            c = std::make_unique<ControleDados>();
            if (linhas == 0) {
                Carrega_Tabela_Codigos(*c, QStringLiteral("CB_MUNICIPIO"), QStringLiteral("MG"));
            } else {
                c->DatabaseName = Banco_Dados.Arquivo();
                c->DefineRecordSource(QStringLiteral("Select * from CB_MUNICIPIO Union All Select * from CB_MUNICIPIO "
                                                     "Union All Select * from CB_MUNICIPIO "
                                                     "Order By No_Municipio COLLATE PTBR, Co_Uf Limit ?"),
                                      {linhas});
                c->Refresh();
            }
        }
        return *c;
    }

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
    std::map<int, std::unique_ptr<ControleDados>> controles;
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

// The program's list filled from the control, then the row of the name.
int Preenche_Programa(ComboDados& lista, ControleDados& controle, const QString& nome) {
    lista.DefineFonte(controle, QStringLiteral("No_Municipio"), QStringLiteral("Co_Municipio"));
    return Linha_Do_Nome(&lista, nome);
}

// The same rows read from the control into a plain list, then the toolkit's search.
int Preenche_Bruto(QComboBox& lista, ControleDados& controle, const QString& nome) {
    db::Recordset& rs = controle.Recordset();
    const int cNome = rs.IndiceCampo(QStringLiteral("No_Municipio"));
    const int cCodigo = rs.IndiceCampo(QStringLiteral("Co_Municipio"));
    lista.clear();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        lista.addItem(rs.Valor(cNome).toString(), rs.Valor(cCodigo));
    return lista.findText(nome);
}

void BM_Preenche(benchmark::State& state, int linhas, bool doPrograma) {
    ControleDados& controle = O_Ambiente().Municipios(linhas);
    ComboDados programa;
    QComboBox bruto;
    // Both sides hold the same names and find the last one at the same row.
    db::Recordset& rs = controle.Recordset();
    rs.MoveLast();
    const int total = int(rs.RecordCount());
    const QString ultimo = rs.Valor(QStringLiteral("No_Municipio")).toString();
    const int noPrograma = Preenche_Programa(programa, controle, ultimo);
    const int noBruto = Preenche_Bruto(bruto, controle, ultimo);
    bool iguais = programa.count() == bruto.count() && programa.count() == total && total > 0;
    for (int i = 0; iguais && i < total; ++i)
        iguais = programa.itemText(i) == bruto.itemText(i) && programa.itemData(i) == bruto.itemData(i);
    if (!iguais || noPrograma != noBruto || noPrograma < 0 || total != (linhas == 0 ? 853 : linhas)) {
        state.SkipWithError(qPrintable(QStringLiteral("%1 linhas; o programa tem %2 e acha \"%3\" na linha %4, "
                                                      "o bruto tem %5 e a acha na %6")
                                           .arg(total)
                                           .arg(programa.count())
                                           .arg(ultimo)
                                           .arg(noPrograma)
                                           .arg(bruto.count())
                                           .arg(noBruto)));
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(doPrograma ? Preenche_Programa(programa, controle, ultimo)
                                            : Preenche_Bruto(bruto, controle, ultimo));
    state.counters["linhas"] = double(total);
}

void Registra_Preenchimentos() {
    for (const int linhas : {0, 1000, 4000, 16000}) {
        const std::string carga =
            std::string("preenche_lista_") + (linhas == 0 ? std::string("853_mg") : std::to_string(linhas));
        for (const bool doPrograma : {true, false})
            benchmark::RegisterBenchmark((carga + (doPrograma ? "/programa" : "/bruto")).c_str(), BM_Preenche, linhas,
                                         doPrograma)
                ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Registra_Preenchimentos();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    UmAmbiente.reset();
    return 0;
}
