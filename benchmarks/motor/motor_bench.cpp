// The two figures of the sheet engine: the recalculation of the largest declaration
// profile (form of taxation 9, quarterly, every optional sheet) and the set-up of
// one sheet for its window.
//
// The sheets are our own, of the sizes of the real ones (60 lines, 113 for the
// balance sheets), with formulas and transports between them, so that the figure
// does not depend on how much of the shipped dictionary exists yet.

#include "sheets/engine/motor_teste.h"

#include "data/banco_dados.h"
#include "shell/registros.h"

#include <benchmark/benchmark.h>

namespace {

struct Ambiente : MotorTeste {
    void TestBody() override {}
    using MotorTeste::Abre;
    using MotorTeste::Define;
    using MotorTeste::SetUp;
    using MotorTeste::TearDown;
    using MotorTeste::tela;
};

// A sheet: every fifth line totals the four before it, line 1 of some sheets comes
// from another sheet, the rest is typed.
FichaTeste Sintetica(const QString& codigo, int colunas, int linhas, const QString& origem) {
    const QString numero = codigo.left(2);
    QStringList chaves{"In_Declaracao"};
    if (numero == QLatin1String("21") || numero == QLatin1String("22"))
        chaves << "In_Seq_Estabelecimento";
    if (numero == QLatin1String("35"))
        chaves << "In_Seq_Empresa";
    chaves << "In_Ficha"
           << (codigo == QLatin1String("11") || codigo == QLatin1String("16") || codigo == QLatin1String("62A")
                   ? "In_Mes" : "In_Trimestre")
           << "In_Coluna";
    if (codigo == QLatin1String("11") || codigo == QLatin1String("16"))
        chaves << "In_Forma_Calc";
    if (codigo == QLatin1String("29A"))
        chaves << "In_PJ_Enquadrada";
    if (codigo == QLatin1String("64"))
        chaves << "In_Entidade_Imune_Isenta";
    FichaTeste f{codigo, QStringLiteral("PJ_B") + numero, chaves, {}};
    for (int n = 1; n <= linhas; ++n) {
        QString celula = QStringLiteral("E");
        if (n % 5 == 0)
            celula = QStringLiteral("C %1+%2-%3+%4")
                         .arg(n - 4, 2, 10, QLatin1Char('0'))
                         .arg(n - 3, 2, 10, QLatin1Char('0'))
                         .arg(n - 2, 2, 10, QLatin1Char('0'))
                         .arg(n - 1, 2, 10, QLatin1Char('0'));
        else if (n % 7 == 0)
            celula = QStringLiteral("CE (%1+%2)").arg(n - 2, 2, 10, QLatin1Char('0')).arg(n - 1, 2, 10, QLatin1Char('0')) +
                     QStringLiteral("%0.15");
        if (n > 99 && celula.startsWith(QLatin1Char('C')))
            celula = QStringLiteral("E");
        else if (n == 1 && !origem.isEmpty())
            celula = QStringLiteral("TE F%1I05C1").arg(origem, -5);
        f.linhas.append({n, QStringList(colunas, celula)});
    }
    return f;
}

struct Perfil {
    QStringList fichas;
    std::unique_ptr<Ambiente> amb;
};

Perfil& Maior() {
    static Perfil p = [] {
        Perfil x;
        x.amb = std::make_unique<Ambiente>();
        x.amb->SetUp();
        const struct {
            const char* codigo;
            int colunas, linhas;
            const char* origem;
        } fichas[] = {
            {"04A", 2, 60, ""},   {"05A", 2, 60, "04A"}, {"06A", 1, 75, "05A"}, {"08", 1, 45, "06A"},
            {"09A", 1, 80, "06A"}, {"10", 1, 40, "08"},   {"11", 1, 20, ""},     {"12A", 1, 30, "09A"},
            {"13", 1, 64, ""},    {"14A", 1, 30, ""},    {"15", 1, 25, ""},     {"16", 1, 12, ""},
            {"17", 1, 75, "09A"}, {"18A", 1, 30, "14A"}, {"21", 3, 40, ""},     {"22", 3, 40, ""},
            {"27", 2, 10, ""},    {"29A", 1, 20, ""},    {"35", 1, 20, ""},     {"36A", 2, 113, ""},
            {"37A", 2, 113, ""},  {"38", 1, 20, "17"},   {"39", 1, 20, ""},     {"40", 1, 20, ""},
            {"46", 1, 20, ""},    {"47", 1, 20, ""},     {"48", 1, 20, ""},     {"49", 1, 20, ""},
            {"61A", 1, 14, ""},   {"61B", 2, 13, ""},    {"62A", 1, 12, ""},    {"62B", 1, 12, ""},
            {"63", 1, 12, ""},    {"64", 1, 32, ""},
        };
        QList<FichaTeste> definidas;
        for (const auto& f : fichas) {
            definidas.append(Sintetica(QString::fromLatin1(f.codigo), f.colunas, f.linhas, QString::fromLatin1(f.origem)));
            x.fichas << QString::fromLatin1(f.codigo);
        }
        x.amb->Define(definidas);
        PerfilTeste perfil;
        perfil.formaTributacao = QStringLiteral("9");
        perfil.formaApuracao = QStringLiteral("2");
        perfil.trimestresApuracao = QStringLiteral("1411");
        perfil.trimestresReal = QStringLiteral("1011");
        perfil.trimestresPresumido = QStringLiteral("0100");
        perfil.trimestresArbitramento = QStringLiteral("0100");
        perfil.mesesReal = QStringLiteral("111000111111");
        perfil.mesesPresumido = QStringLiteral("000111000000");
        x.amb->Abre(perfil);
        Declaracao_Atual.In_Periodos_Estimativa = "0100";
        const qint32 d = Declaracao_Atual.In_Declaracao;
        for (int i = 0; i < 2; ++i) {
            Banco_Dados.Execute(QStringLiteral("Insert Into IPI_ESTABELECIMENTOS (In_Declaracao) Values (?)"), {d});
            Banco_Dados.Execute(QStringLiteral("Insert Into LE_LUCROS_EXTERIOR (In_Declaracao) Values (?)"), {d});
        }
        const QStringList lista = x.fichas;
        Fichas_Declaracao = [lista] { return lista; };
        // A first run stores every record with values in every typed line.
        Recalcula_Declaracao(true);
        for (const QString& t : Banco_Dados.Tabelas())
            if (t.startsWith(QLatin1String("PJ_B")))
                for (const db::InfoCampo& c : Banco_Dados.Campos(t))
                    if (c.nome.startsWith(QLatin1String("Linha_")))
                        Banco_Dados.Execute(QStringLiteral("Update %1 Set %2 = 1234.56").arg(t, c.nome));
        x.amb->tela.textos.clear();
        return x;
    }();
    return p;
}

void BM_Recalcula_Declaracao(benchmark::State& state) {
    Perfil& p = Maior();
    for (auto _ : state)
        benchmark::DoNotOptimize(Recalcula_Declaracao(true));
    state.counters["fichas"] = double(p.fichas.size());
    state.counters["caixas"] = double(p.amb->tela.textos.size());
    if (qEnvironmentVariableIsSet("MOTOR_CAIXAS")) {
        QStringList t = p.amb->tela.textos;
        t.removeDuplicates();
        for (const QString& x : t.mid(0, 8))
            fprintf(stderr, "%s\n", qUtf8Printable(x));
    }
}
BENCHMARK(BM_Recalcula_Declaracao)->Unit(benchmark::kMillisecond);

void BM_Monta_Ficha(benchmark::State& state) {
    Maior();
    Ficha_Corrente = QStringLiteral("04A");
    for (auto _ : state)
        Monta_Ficha(true);
}
BENCHMARK(BM_Monta_Ficha)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
