// The figures of the sheet engine over the shipped dictionary: the recalculation of the
// largest declaration profile (form of taxation 9, quarterly, rural activity, every
// optional sheet, two IPI establishments and two foreign companies), beside raw SQLite
// running the statements that recalculation runs, the set-up of one sheet for its
// window, and one save of a sheet set up, changed or not.

#include "sheets/engine/declaracoes_teste.h"
#include "sheets/engine/motor_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"

#include "../memoria.h"

#include <QScopeGuard>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace {

struct Ambiente : MotorTeste {
    void TestBody() override {}
    using MotorTeste::SetUp;
    using MotorTeste::tela;
};

struct Declaracao {
    QStringList fichas;
    std::unique_ptr<Ambiente> amb;
    RegDeclaracao reg;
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
        d.reg = Declaracao_Atual;
        return d;
    }();
    return x;
}

// The declaration of the quarterly profile of form 8 (no rural activity, so sheet 04A),
// every record written, in the same database as the largest; the largest stays the open
// one between runs.
RegDeclaracao& Forma8() {
    static RegDeclaracao x = [] {
        Declaracao& maior = Maior();
        Abre_Perfil(Perfis_Declaracao[11]);
        Recalcula_Declaracao(true);
        maior.amb->tela.textos.clear();
        RegDeclaracao r = Declaracao_Atual;
        Declaracao_Atual = maior.reg;
        Monta_Fichas_Declaracao();
        return r;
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

// ---- raw SQLite running the recalculation's statements

// A value bound to a statement, as SQLite's expanded text of the statement shows it.
struct Blob {
    std::string bytes;
};
using ValorBruto = std::variant<std::monostate, qint64, double, std::string, Blob>;

// One statement as the recalculation ran it: its text and the values bound to it.
struct Execucao {
    std::string sql;
    std::vector<ValorBruto> valores; // by parameter number, from 1
};

// The literal at e[j] of an expanded statement (NULL, a number, a quoted text, x'..'),
// and the position after it.
ValorBruto LeLiteral(const std::string& e, size_t& j) {
    if (e.compare(j, 4, "NULL") == 0) {
        j += 4;
        return std::monostate();
    }
    if (e[j] == '\'') {
        std::string t;
        for (++j; j < e.size(); ++j) {
            if (e[j] == '\'') {
                if (j + 1 < e.size() && e[j + 1] == '\'') {
                    t += '\'';
                    ++j;
                    continue;
                }
                ++j;
                break;
            }
            t += e[j];
        }
        return t;
    }
    if ((e[j] == 'x' || e[j] == 'X') && j + 1 < e.size() && e[j + 1] == '\'') {
        const size_t fim = e.find('\'', j + 2);
        Blob b;
        for (size_t k = j + 2; k + 1 < fim; k += 2)
            b.bytes += char(std::strtol(e.substr(k, 2).c_str(), nullptr, 16));
        j = fim + 1;
        return b;
    }
    const size_t inicio = j;
    bool real = false;
    while (j < e.size() && (std::isdigit(static_cast<unsigned char>(e[j])) || e[j] == '-' || e[j] == '+' ||
                            e[j] == '.' || e[j] == 'e' || e[j] == 'E')) {
        real = real || e[j] == '.' || e[j] == 'e' || e[j] == 'E';
        ++j;
    }
    const std::string n = e.substr(inicio, j - inicio);
    if (real)
        return std::strtod(n.c_str(), nullptr);
    return qint64(std::strtoll(n.c_str(), nullptr, 10));
}

// The values of the parameters ("?" and "?NNN") of sql, read from its expanded text,
// which is the text with each parameter replaced by its value's literal.
std::vector<ValorBruto> Valores(const std::string& sql, const std::string& expandido) {
    std::vector<ValorBruto> valores;
    size_t i = 0, j = 0;
    int proximo = 0;
    while (i < sql.size() && j < expandido.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"') { // a quoted text or name, the same in both
            const size_t fim = sql.find(c, i + 1);
            const size_t n = (fim == std::string::npos ? sql.size() : fim + 1) - i;
            i += n;
            j += n;
            continue;
        }
        if (c != '?') {
            ++i;
            ++j;
            continue;
        }
        size_t k = i + 1;
        while (k < sql.size() && std::isdigit(static_cast<unsigned char>(sql[k])))
            ++k;
        const int numero = k > i + 1 ? std::atoi(sql.substr(i + 1, k - i - 1).c_str()) : proximo + 1;
        proximo = std::max(proximo, numero);
        i = k;
        ValorBruto v = LeLiteral(expandido, j);
        if (valores.size() < size_t(numero))
            valores.resize(size_t(numero));
        valores[size_t(numero) - 1] = std::move(v);
    }
    return valores;
}

// Transaction control and settings: the raw side runs the statements in one
// transaction of its own.
bool Controle(const std::string& sql) {
    size_t k = sql.find_first_not_of(" \t\r\n");
    if (k == std::string::npos)
        return true;
    for (const char* p : {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE", "PRAGMA"})
        if (strncasecmp(sql.c_str() + k, p, strlen(p)) == 0)
            return true;
    return false;
}

int Segue(unsigned tipo, void* contexto, void* p, void* x) {
    const char* texto = static_cast<const char*>(x);
    if (tipo != SQLITE_TRACE_STMT || !texto || strncmp(texto, "--", 2) == 0)
        return 0; // the statements of triggers run inside their own
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    const std::string sql = sqlite3_sql(stmt);
    if (Controle(sql))
        return 0;
    char* expandido = sqlite3_expanded_sql(stmt);
    static_cast<std::vector<Execucao>*>(contexto)->push_back({sql, Valores(sql, expandido ? expandido : "")});
    sqlite3_free(expandido);
    return 0;
}

// The SQLite handle of the connection opened last, seen as SQLite starts it.
sqlite3* Aberta = nullptr;
int Anota(sqlite3* h, const char**, const sqlite3_api_routines*) {
    Aberta = h;
    return SQLITE_OK;
}

// The program's database opened again, and its SQLite handle.
sqlite3* Reabre() {
    const QString arquivo = Banco_Dados.Arquivo();
    Banco_Dados.Close();
    auto* anota = reinterpret_cast<void (*)()>(&Anota);
    sqlite3_auto_extension(anota);
    Banco_Dados = db::Banco::Abrir(arquivo);
    sqlite3_cancel_auto_extension(anota);
    return Aberta;
}

// The statements one recalculation of the declaration runs on h, in order, and the
// rows they changed.
std::vector<Execucao> Segue_Recalculo(sqlite3* h, qint64& mudancas) {
    std::vector<Execucao> execucoes;
    const qint64 antes = sqlite3_total_changes64(h);
    sqlite3_trace_v2(h, SQLITE_TRACE_STMT, Segue, &execucoes);
    Recalcula_Declaracao(true);
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    mudancas = sqlite3_total_changes64(h) - antes;
    return execucoes;
}

// The tables the statements write (INSERT, UPDATE, DELETE).
std::vector<std::string> TabelasEscritas(const std::vector<Execucao>& execucoes) {
    std::vector<std::string> tabelas;
    for (const Execucao& x : execucoes) {
        const QStringList p = QString::fromStdString(x.sql).simplified().split(QLatin1Char(' '));
        QString t;
        if (p.size() > 2 && (p[0].compare(QLatin1String("Insert"), Qt::CaseInsensitive) == 0 ||
                             p[0].compare(QLatin1String("Delete"), Qt::CaseInsensitive) == 0))
            t = p[2];
        else if (p.size() > 1 && p[0].compare(QLatin1String("Update"), Qt::CaseInsensitive) == 0)
            t = p[1];
        t = t.section(QLatin1Char('('), 0, 0).remove(QLatin1Char('"'));
        if (!t.isEmpty() && std::find(tabelas.begin(), tabelas.end(), t.toStdString()) == tabelas.end())
            tabelas.push_back(t.toStdString());
    }
    return tabelas;
}

// What those tables hold, every row as text, sorted: the state both sides must leave.
std::vector<std::string> Conteudo(sqlite3* h, const std::vector<std::string>& tabelas) {
    std::vector<std::string> linhas;
    for (const std::string& t : tabelas) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, ("Select * from " + t).c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string l = t;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                char numero[40];
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_FLOAT:
                    snprintf(numero, sizeof numero, "%a", sqlite3_column_double(st, i));
                    l += std::string("|r") + numero;
                    break;
                case SQLITE_NULL:
                    l += "|n";
                    break;
                default:
                    l += std::string("|") + reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                }
            }
            linhas.push_back(std::move(l));
        }
        sqlite3_finalize(st);
    }
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// Runs the statements once: each bound, every row stepped and each column taken.
void Repete(const std::vector<Execucao>& execucoes, const std::vector<sqlite3_stmt*>& comandos) {
    for (size_t n = 0; n < execucoes.size(); ++n) {
        sqlite3_stmt* st = comandos[n];
        const std::vector<ValorBruto>& valores = execucoes[n].valores;
        for (size_t i = 0; i < valores.size(); ++i) {
            const int k = int(i) + 1;
            if (const auto* v = std::get_if<qint64>(&valores[i]))
                sqlite3_bind_int64(st, k, *v);
            else if (const auto* d = std::get_if<double>(&valores[i]))
                sqlite3_bind_double(st, k, *d);
            else if (const auto* t = std::get_if<std::string>(&valores[i]))
                sqlite3_bind_text(st, k, t->data(), int(t->size()), SQLITE_STATIC);
            else if (const auto* b = std::get_if<Blob>(&valores[i]))
                sqlite3_bind_blob(st, k, b->bytes.data(), int(b->bytes.size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(st, k);
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                if (sqlite3_column_type(st, i) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(st, i));
                else
                    benchmark::DoNotOptimize(sqlite3_column_int64(st, i));
        sqlite3_reset(st);
    }
}

// The reads and writes of one recalculation (every statement it runs, with the values
// it binds, each text prepared once) done by SQLite alone in one transaction, on the
// program's own connection (opened again to learn its handle). The set-up checks that they change as many rows and leave
// the tables they write as the recalculation leaves them.
void BM_Recalculo_Bruto(benchmark::State& state) {
    Maior();
    sqlite3* h = Reabre();
    qint64 mudancasPrograma = 0;
    const std::vector<Execucao> execucoes = Segue_Recalculo(h, mudancasPrograma);
    if (execucoes.empty()) {
        state.SkipWithError("no statement of the recalculation was seen");
        return;
    }
    const std::vector<std::string> tabelas = TabelasEscritas(execucoes);
    const std::vector<std::string> programa = Conteudo(h, tabelas);
    std::map<std::string, sqlite3_stmt*> preparados;
    std::vector<sqlite3_stmt*> comandos;
    for (const Execucao& x : execucoes) {
        sqlite3_stmt*& st = preparados[x.sql];
        if (!st && sqlite3_prepare_v2(h, x.sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            state.SkipWithError(("not prepared: " + x.sql).c_str());
            return;
        }
        comandos.push_back(st);
    }
    qint64 mudancas = 0;
    for (auto _ : state) {
        const qint64 antes = sqlite3_total_changes64(h);
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        Repete(execucoes, comandos);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        mudancas = sqlite3_total_changes64(h) - antes;
    }
    if (mudancas != mudancasPrograma)
        state.SkipWithError("the raw statements change another number of rows");
    else if (Conteudo(h, tabelas) != programa)
        state.SkipWithError("the raw statements do not leave the tables as the recalculation leaves them");
    for (const auto& [sql, st] : preparados)
        sqlite3_finalize(st);
    state.counters["comandos"] = double(execucoes.size());
    state.counters["textos"] = double(preparados.size());
}
BENCHMARK(BM_Recalculo_Bruto)->Name("recalculo_maior/bruto")->Unit(benchmark::kMillisecond);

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

// One save of a sheet set up for its window, as the window's leaving does: with one input
// cell changed before each (rows written), or with nothing changed since the last save
// (nothing written). The set-up checks that the first writes and the second does not.
// Sheet 04A is that of the profile of form 8, the largest grid sheet that of the largest.
void BM_Grava_Ficha(benchmark::State& state, const char* ficha, bool muda) {
    Declaracao& d = Maior();
    const bool forma8 = std::strcmp(ficha, "04A") == 0;
    if (forma8) {
        Declaracao_Atual = Forma8();
        Monta_Fichas_Declaracao();
    }
    const auto volta = qScopeGuard([&] {
        Declaracao_Atual = d.reg;
        Monta_Fichas_Declaracao();
    });
    if (!Ficha_Na_Declaracao(QString::fromLatin1(ficha))) {
        state.SkipWithError("the sheet is not in the declaration");
        return;
    }
    sqlite3* h = Reabre();
    Carrega_Primeiro_Estabelecimento_E_Empresa();
    Ficha_Corrente = QString::fromLatin1(ficha);
    Monta_Ficha(true);
    int linha = -1;
    for (int r = 0; r < Tab_Linhas.size() && linha < 0; ++r)
        if (Tab_Linhas[r].Nu_item != 0 && !Linha_Bloqueada_Coluna(r, 2))
            linha = r;
    if (linha < 0 || !Grava_Ficha(Ficha_Corrente)) {
        state.SkipWithError("the sheet has no input cell, or its first save failed");
        return;
    }
    const QString valores[] = {Matriz_Ficha(linha, 2) == QLatin1String("1,00") ? QStringLiteral("2,00")
                                                                               : QStringLiteral("1,00"),
                               Matriz_Ficha(linha, 2)};
    int vez = 0;
    const qint64 antes = sqlite3_total_changes64(h);
    for (auto _ : state) {
        if (muda)
            Matriz_Ficha(linha, 2) = valores[vez++ % 2];
        benchmark::DoNotOptimize(Grava_Ficha(Ficha_Corrente));
    }
    if ((sqlite3_total_changes64(h) != antes) != muda)
        state.SkipWithError(muda ? "a changed sheet was not written" : "an unchanged sheet was written");
    state.counters["linhas"] = double(Tab_Linhas.size());
    Caixas(state, d);
}
BENCHMARK_CAPTURE(BM_Grava_Ficha, 04A_mudada, "04A", true)->Name("gravacao_ficha_04A_mudada/programa")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Grava_Ficha, 04A_igual, "04A", false)->Name("gravacao_ficha_04A_igual/programa")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Grava_Ficha, 17R_mudada, "17R", true)->Name("gravacao_ficha_17R_mudada/programa")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Grava_Ficha, 17R_igual, "17R", false)->Name("gravacao_ficha_17R_igual/programa")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
