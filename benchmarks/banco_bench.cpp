// The database layer against raw SQLite calls on the same work: inserting 100,000
// rows in one transaction, and reading them back field by field into the values the
// program uses (numbers and texts).

#include "platform/db/banco.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const int Linhas = 100000;
const char* const Esquema =
    "CREATE TABLE LINHA (In_Declaracao INTEGER NOT NULL, Nu_Linha SMALLINT NOT NULL, "
    "No_Descricao TEXT(60), Va_Valor DOUBLE, Co_Codigo TEXT(5), PRIMARY KEY (In_Declaracao, Nu_Linha))";

QString Descricao(int i) { return QStringLiteral("Linha de teste número %1").arg(i); }

QString NovoBanco(QTemporaryDir& dir) {
    QString arquivo = dir.filePath(QStringLiteral("bench.db"));
    QFile::remove(arquivo);
    db::Banco b = db::Banco::Cria(arquivo);
    b.Execute(QString::fromLatin1(Esquema));
    b.Close();
    return arquivo;
}

void InsereCamada(const QString& arquivo) {
    db::Banco b = db::Banco::Abrir(arquivo);
    db::Transacao t(b);
    const QString sql = QStringLiteral("INSERT INTO LINHA VALUES (?, ?, ?, ?, ?)");
    for (int i = 0; i < Linhas; ++i)
        b.Execute(sql, {i / 100, i % 100, Descricao(i), i * 1.25, QStringLiteral("04A")});
    t.Commit();
}

void InsereBruto(const QString& arquivo) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(h, "PRAGMA foreign_keys=ON; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO LINHA VALUES (?, ?, ?, ?, ?)", -1, &st, nullptr);
    for (int i = 0; i < Linhas; ++i) {
        QByteArray desc = Descricao(i).toUtf8();
        sqlite3_bind_int64(st, 1, i / 100);
        sqlite3_bind_int64(st, 2, i % 100);
        sqlite3_bind_text(st, 3, desc.constData(), int(desc.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 4, i * 1.25);
        sqlite3_bind_text(st, 5, "04A", 3, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

void BM_InsereCamada(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        QString arquivo = NovoBanco(dir);
        state.ResumeTiming();
        InsereCamada(arquivo);
    }
}

void BM_InsereBruto(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        QString arquivo = NovoBanco(dir);
        state.ResumeTiming();
        InsereBruto(arquivo);
    }
}

void BM_LeCamada(benchmark::State& state) {
    QTemporaryDir dir;
    QString arquivo = NovoBanco(dir);
    InsereBruto(arquivo);
    db::Banco b = db::Banco::Abrir(arquivo);
    for (auto _ : state) {
        double soma = 0;
        qint64 tamanho = 0;
        db::Recordset rs = b.OpenRecordset(QStringLiteral("SELECT * FROM LINHA"), db::dbOpenSnapshot);
        while (!rs.Eof()) {
            soma += rs.Fields(0).Value().toLongLong();
            soma += rs.Fields(1).Value().toLongLong();
            tamanho += rs.Fields(2).Value().toString().size();
            soma += rs.Fields(3).Value().toDouble();
            tamanho += rs.Fields(4).Value().toString().size();
            rs.MoveNext();
        }
        benchmark::DoNotOptimize(soma);
        benchmark::DoNotOptimize(tamanho);
    }
}

void BM_LeBruto(benchmark::State& state) {
    QTemporaryDir dir;
    QString arquivo = NovoBanco(dir);
    InsereBruto(arquivo);
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    for (auto _ : state) {
        double soma = 0;
        qint64 tamanho = 0;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT * FROM LINHA", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            soma += sqlite3_column_int64(st, 0);
            soma += sqlite3_column_int64(st, 1);
            tamanho += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                         sqlite3_column_bytes(st, 2)).size();
            soma += sqlite3_column_double(st, 3);
            tamanho += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 4)),
                                         sqlite3_column_bytes(st, 4)).size();
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(soma);
        benchmark::DoNotOptimize(tamanho);
    }
    sqlite3_close(h);
}

} // namespace

BENCHMARK(BM_InsereBruto)->Name("banco_insercao/bruto")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsereCamada)->Name("banco_insercao/programa")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeBruto)->Name("banco_leitura/bruto")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeCamada)->Name("banco_leitura/programa")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

namespace {
void BM_AbreCamada(benchmark::State& state) {
    QTemporaryDir dir;
    QString arquivo = NovoBanco(dir);
    InsereBruto(arquivo);
    db::Banco b = db::Banco::Abrir(arquivo);
    for (auto _ : state) {
        db::Recordset rs = b.OpenRecordset(QStringLiteral("SELECT * FROM LINHA"), db::dbOpenSnapshot);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}
} // namespace
BENCHMARK(BM_AbreCamada)->Name("banco_abertura_conjunto/programa")->Unit(benchmark::kMillisecond);
