// The database layer against raw SQLite calls on the same work: inserting 100,000
// rows in one transaction, and reading them back field by field into the values the
// program uses (a field's value, a QVariant holding a number or a text). The raw side
// opens its connection as the layer does (no mutex of the library's own: one thread
// per connection), and each side's result is checked against the other's before the
// timing starts.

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

bool LadosConcordam(benchmark::State& state);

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
    sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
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
    if (!LadosConcordam(state))
        return;
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        QString arquivo = NovoBanco(dir);
        state.ResumeTiming();
        InsereCamada(arquivo);
    }
}

void BM_InsereBruto(benchmark::State& state) {
    if (!LadosConcordam(state))
        return;
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        QString arquivo = NovoBanco(dir);
        state.ResumeTiming();
        InsereBruto(arquivo);
    }
}

// What both sides of a workload must agree on: the rows' count, the sum of their
// numbers and the characters of their texts as the program's strings count them.
struct Resultado {
    qint64 linhas = 0;
    double soma = 0;
    qint64 tamanho = 0;
    bool operator==(const Resultado&) const = default;
};

Resultado LeCamada(db::Banco& b) {
    Resultado r;
    db::Recordset rs = b.OpenRecordset(QStringLiteral("SELECT * FROM LINHA"), db::dbOpenSnapshot);
    while (!rs.Eof()) {
        r.soma += rs.Fields(0).Value().toLongLong();
        r.soma += rs.Fields(1).Value().toLongLong();
        r.tamanho += rs.Fields(2).Value().toString().size();
        r.soma += rs.Fields(3).Value().toDouble();
        r.tamanho += rs.Fields(4).Value().toString().size();
        ++r.linhas;
        rs.MoveNext();
    }
    return r;
}

// Each value turned into the program's value of a field, as the layer hands it over.
Resultado LeBruto(sqlite3* h) {
    Resultado r;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT * FROM LINHA", -1, &st, nullptr);
    const auto texto = [st](int i) {
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        r.soma += double(QVariant(qint64(sqlite3_column_int64(st, 0))).toLongLong());
        r.soma += double(QVariant(qint64(sqlite3_column_int64(st, 1))).toLongLong());
        r.tamanho += texto(2).toString().size();
        r.soma += QVariant(sqlite3_column_double(st, 3)).toDouble();
        r.tamanho += texto(4).toString().size();
        ++r.linhas;
    }
    sqlite3_finalize(st);
    return r;
}

sqlite3* AbreBruto(const QString& arquivo) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    return h;
}

// The rows each side wrote and read back, the same for both or the figures mean
// nothing; found once per run.
bool Concordam() {
    QTemporaryDir dir;
    QString arquivo = NovoBanco(dir);
    InsereBruto(arquivo);
    sqlite3* h = AbreBruto(arquivo);
    const Resultado bruto = LeBruto(h);
    sqlite3_close(h);
    QString outro = dir.filePath(QStringLiteral("camada.db"));
    {
        db::Banco b = db::Banco::Cria(outro);
        b.Execute(QString::fromLatin1(Esquema));
    }
    InsereCamada(outro);
    db::Banco b = db::Banco::Abrir(outro);
    const Resultado camada = LeCamada(b);
    return bruto.linhas == Linhas && bruto == camada;
}

bool LadosConcordam(benchmark::State& state) {
    static const bool concordam = Concordam();
    if (!concordam)
        state.SkipWithError("a camada e o SQLite puro não gravaram ou não leram as mesmas linhas");
    return concordam;
}

void BM_LeCamada(benchmark::State& state) {
    if (!LadosConcordam(state))
        return;
    QTemporaryDir dir;
    QString arquivo = NovoBanco(dir);
    InsereBruto(arquivo);
    db::Banco b = db::Banco::Abrir(arquivo);
    for (auto _ : state)
        benchmark::DoNotOptimize(LeCamada(b));
}

void BM_LeBruto(benchmark::State& state) {
    if (!LadosConcordam(state))
        return;
    QTemporaryDir dir;
    QString arquivo = NovoBanco(dir);
    InsereBruto(arquivo);
    sqlite3* h = AbreBruto(arquivo);
    for (auto _ : state)
        benchmark::DoNotOptimize(LeBruto(h));
    sqlite3_close(h);
}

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

BENCHMARK(BM_InsereBruto)->Name("banco_insercao/bruto")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsereCamada)->Name("banco_insercao/programa")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeBruto)->Name("banco_leitura/bruto")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeCamada)->Name("banco_leitura/programa")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbreCamada)->Name("banco_abertura_conjunto/programa")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
