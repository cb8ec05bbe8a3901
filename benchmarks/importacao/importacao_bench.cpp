// Importing the delivery file of the largest declaration (form 9, every optional sheet,
// every sheet filled, each record list at 1,000 rows or its limit) into a database
// without it, beside the time SQLite itself takes to insert the same rows with
// prepared statements in one transaction. The import is held to 4 times the raw
// inserts. The closing recalculation (the whole declaration, the net profit per base,
// the gross revenue) is timed apart.

#include "entrega/maior_declaracao.h"

#include "data/banco_dados.h"
#include "delivery/gravacao.h"
#include "import/importacao.h"
#include "platform/db/colacao.h"
#include "sheets/engine/motor.h"
#include "shell/fichas_declaracao.h"
#include "special_sheets/recb_rotinas.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

// The rows of one table that belong to the declaration, as SQLite holds them.
struct Tabela {
    QString nome;
    QStringList campos;
    std::vector<std::vector<sqlite3_value*>> linhas;
};

// What both sides start from: the written file, the database without the
// declaration, and the declaration's rows table by table, parents first.
struct Preparo {
    std::unique_ptr<maior_declaracao::Declaracao> declaracao;
    QTemporaryDir pasta;
    QString arquivo;
    QString bancoSem;
    std::vector<Tabela> tabelas;
    qint64 linhas = 0;
    qint64 bytes = 0;
};

// The condition that picks the declaration's rows of a table, empty when it has none:
// its own id, or the id of the establishment, operation or company they hang from.
QString Filtro(const QList<db::InfoCampo>& campos, qint32 id) {
    for (const db::InfoCampo& c : campos)
        if (c.nome == QLatin1String("In_Declaracao"))
            return QStringLiteral("In_Declaracao = %1").arg(id);
    const struct {
        const char* chave;
        const char* pai;
    } filhos[] = {{"In_Seq_Estabelecimento", "IPI_ESTABELECIMENTOS"},
                  {"In_Seq_Ent_Sai", "TC_ENTRADAS_SAIDAS_EXTERIOR"},
                  {"In_Seq_Empresa", "LE_LUCROS_EXTERIOR"}};
    for (const auto& f : filhos)
        if (campos.first().nome == QLatin1String(f.chave))
            return QStringLiteral("%1 In (Select %1 from %2 Where In_Declaracao = %3)")
                .arg(QLatin1String(f.chave), QLatin1String(f.pai))
                .arg(id);
    return {};
}

void LeTabelas(Preparo& p, sqlite3* h, qint32 id) {
    QList<QString> ordem;
    QList<QString> filhas;
    for (const QString& t : Banco_Dados.Tabelas()) {
        // Issues and fiscal flags are not rows a run stores.
        if (t == QLatin1String("ERRO_PENDENCIA") || t == QLatin1String("PARAMETROS_FISCAIS"))
            continue;
        const QList<db::InfoCampo> campos = Banco_Dados.Campos(t);
        const QString filtro = Filtro(campos, id);
        if (filtro.isEmpty())
            continue;
        if (t == QLatin1String("DECLARACAO"))
            ordem.prepend(t);
        else if (filtro.startsWith(QLatin1String("In_Declaracao")))
            ordem << t;
        else
            filhas << t;
    }
    for (const QString& t : ordem + filhas) {
        Tabela tabela;
        tabela.nome = t;
        for (const db::InfoCampo& c : Banco_Dados.Campos(t))
            tabela.campos << c.nome;
        const QString sql = QStringLiteral("Select %1 from %2 Where %3")
                                .arg(tabela.campos.join(QStringLiteral(", ")), t, Filtro(Banco_Dados.Campos(t), id));
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<sqlite3_value*> linha;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                linha.push_back(sqlite3_value_dup(sqlite3_column_value(st, i)));
            tabela.linhas.push_back(std::move(linha));
        }
        sqlite3_finalize(st);
        p.linhas += qint64(tabela.linhas.size());
        if (!tabela.linhas.empty())
            p.tabelas.push_back(std::move(tabela));
    }
}

Preparo& Dados() {
    static Preparo p = [] {
        Preparo r;
        r.declaracao = std::make_unique<maior_declaracao::Declaracao>();
        const qint32 id = r.declaracao->id;
        const entrega::Gravacao g = entrega::GravarDisqueteZOL(id, QString(), {id, true, 0, 0});
        r.arquivo = r.pasta.filePath(QFileInfo(g.caminho).fileName());
        QFile::copy(g.caminho, r.arquivo);
        r.bytes = QFileInfo(r.arquivo).size();
        sqlite3* h = nullptr;
        sqlite3_open_v2(r.declaracao->a.pasta->banco().toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        LeTabelas(r, h, id);
        sqlite3_close(h);
        // The database as it was before the declaration: its rows gone by the cascades.
        r.bancoSem = r.pasta.filePath(QStringLiteral("sem.MDB"));
        Banco_Dados.Close();
        QFile::copy(r.declaracao->a.pasta->banco(), r.bancoSem);
        Banco_Dados = db::Banco::Abrir(r.bancoSem);
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO Where In_Declaracao = ?"), {id});
        Banco_Dados.Close();
        Banco_Dados = r.declaracao->a.pasta->abre();
        return r;
    }();
    return p;
}

// A fresh copy of the database without the declaration.
QString Copia(const Preparo& p) {
    const QString trabalho = p.pasta.filePath(QStringLiteral("trabalho.MDB"));
    QFile::remove(trabalho);
    QFile::copy(p.bancoSem, trabalho);
    return trabalho;
}

void Executa(sqlite3* h, const char* sql) { sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }

// The same rows, inserted by SQLite's own interface: one prepared statement per table,
// every row bound and stepped, one transaction.
void BM_InsercaoSQLite(benchmark::State& state) {
    const Preparo& p = Dados();
    qint64 inseridas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString trabalho = Copia(p);
        sqlite3* h = nullptr;
        sqlite3_open_v2(trabalho.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        db::RegistraColacoes(h);
        Executa(h, "PRAGMA foreign_keys = ON");
        state.ResumeTiming();
        inseridas = 0;
        Executa(h, "BEGIN");
        for (const Tabela& t : p.tabelas) {
            QStringList marcas;
            for (qsizetype i = 0; i < t.campos.size(); ++i)
                marcas << QStringLiteral("?");
            const QString sql = QStringLiteral("Insert into %1 (%2) Values (%3)")
                                    .arg(t.nome, t.campos.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr);
            for (const std::vector<sqlite3_value*>& linha : t.linhas) {
                for (size_t i = 0; i < linha.size(); ++i)
                    sqlite3_bind_value(st, int(i) + 1, linha[i]);
                if (sqlite3_step(st) == SQLITE_DONE)
                    ++inseridas;
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
        }
        Executa(h, "COMMIT");
        state.PauseTiming();
        sqlite3_close(h);
        state.ResumeTiming();
    }
    if (inseridas != p.linhas)
        state.SkipWithError("not every row was inserted");
    state.counters["linhas"] = double(inseridas);
    state.counters["tabelas"] = double(p.tabelas.size());
}

// The program's import of the written file into the database without the declaration.
void BM_ImportaMaior(benchmark::State& state) {
    Preparo& p = Dados();
    qint64 linhas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Banco_Dados.Close();
        Banco_Dados = db::Banco::Abrir(Copia(p));
        Limpa_Declaracao_Atual();
        state.ResumeTiming();
        const importacao::ResultadoImportacao r = importacao::LerDisquete(p.arquivo);
        if (!r.armazenada) {
            state.SkipWithError("the declaration was not imported");
            break;
        }
        linhas = r.problemas;
    }
    Banco_Dados.Close();
    Banco_Dados = p.declaracao->a.pasta->abre();
    state.counters["problemas"] = double(linhas);
    state.counters["bytes"] = double(p.bytes);
}

// The closing recalculation of an import over the same declaration.
void BM_RecalculoFinal(benchmark::State& state) {
    Preparo& p = Dados();
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                 db::dbOpenSnapshot, {p.declaracao->id});
    Carrega_Declaracao_Atual(rs);
    rs.Close();
    // The IPI sheets 21 and 22 are those of the current establishment: the head office.
    db::Recordset e = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from IPI_ESTABELECIMENTOS Where In_Declaracao = ? Order By In_Seq_Estabelecimento"),
        db::dbOpenSnapshot, {p.declaracao->id});
    Carrega_Estabelecimento_Atual(e);
    e.Close();
    Monta_Fichas_Declaracao();
    // A sheet without its rows in the filled declaration (the IPI sheet 22 of the
    // branch) is reported by the engine and the run goes on: counted, not stopped.
    int incompletas = 0;
    for (auto _ : state) {
        const bool recalculada = Recalcula_Declaracao(false);
        Atualiza_Va_RBT();
        incompletas += recalculada ? 0 : 1;
    }
    state.counters["incompletas"] = double(incompletas);
}

} // namespace

BENCHMARK(BM_InsercaoSQLite)->Name("importacao/bruto")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportaMaior)->Name("importacao/programa")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalculoFinal)->Name("importacao_recalculo_final/programa")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
