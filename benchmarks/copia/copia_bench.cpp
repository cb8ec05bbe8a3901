// Backing up 200 declarations (form 9, every optional sheet, 20 rows in each list) and
// restoring them into an empty database, beside the floor of the same work: raw SQLite
// reading every row of the 200 declarations, and raw SQLite inserting the same rows
// with new keys, one transaction per declaration. The copy is held to 3x the reading,
// the restore to 3x the inserting. BM_Monta200 is the copy without its files: the text
// of the 200 copies built in memory.

#include "declaration/declaracao_teste.h"

#include "delivery/copia_formato.h"
#include "delivery/copia_gravacao.h"
#include "delivery/restauracao.h"
#include "platform/texto/pagina_windows.h"
#include "support/verificacao_copia.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <variant>
#include <vector>

namespace {

constexpr int QtdDeclaracoes = 200;

// Lets the benchmarks own the test fixture as an ordinary object: the empty TestBody makes it
// concrete and the using lines open the members that Dados calls.
struct Ambiente : DeclaracaoTeste {
    void TestBody() override {}
    using DeclaracaoTeste::Cria;
    using DeclaracaoTeste::Preenche;
    using DeclaracaoTeste::SetUp;
    using DeclaracaoTeste::TearDown;
};

// One database with the 200 declarations and their copies, built once for the run.
struct Dados {
    // Declared first, so it is constructed before the other members and destroyed after them.
    Ambiente ambiente;
    teste::PastaTemporaria copias;
    // Keys of the restored declarations, read from the table once the restores are done.
    QList<qint64> ids;
    // Paths of the copies on disk, which BM_Restaura200 reads again.
    QStringList arquivos;
    // The tables by number. Rows, parents and children refer to a table by its index here, and the
    // loops that prepare statements start at 1.
    QList<TabelaCopia> leiaute;
    // A database file with the tables but no declaration, from which each pass of the insert and
    // restore benchmarks starts.
    QString bancoVazio;

    // Builds one full declaration, takes its copy as text, then makes 200 variants of that text
    // and restores each into the same database. The shared database therefore holds declarations
    // that came through the restore, and the files they came from remain for BM_Restaura200.
    Dados() {
        ambiente.SetUp();
        VersaoBanco = QStringLiteral("VORN2009V21210");
        bancoVazio = copias.arquivo(QStringLiteral("vazio.MDB"));
        // Has to happen before the first declaration is created, or the file would not be empty.
        QFile::copy(Banco_Dados.Arquivo(), bancoVazio);
        Monta_Leiaute_Copia(Banco_Dados, leiaute);
        RegNovaDeclaracao d = Escolhas(CNPJ_A, "9", "0", "1", "0", "0", "0101", "3112", "3344");
        for (int i = 1; i <= 8; ++i)
            Flag_Ficha_Opcional(d, i) = "1";
        for (int i = 1; i <= 9; ++i)
            Flag_Informacao_Economica(d, i) = "1";
        d.In_IPI = d.In_Refis = d.In_Paes = d.In_Comercio_Eletronico = "1";
        d.In_Participacao_Coligadas = d.In_Pj_Com_Exportadora = d.In_Efetuou_Vendas_Exportadora = "1";
        const qint32 modelo = ambiente.Cria(d);
        ambiente.Preenche(modelo);
        // The rows are added after the sheets are filled, because they are duplicates of existing
        // ones, and before Monta_Copia, so that the text includes them.
        Vinte_Linhas(modelo);
        QByteArray texto;
        Monta_Copia(modelo, texto);
        // The other declarations: the same copy under other CNPJs, restored.
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
        for (int k = 0; k < QtdDeclaracoes; ++k) {
            QByteArray b = texto;
            // Fourteen bytes replace fourteen, so nothing after them moves: k = 0 gives
            // 10000000000181 and k = 199 gives 10000199000181. The eight-digit base keeps the
            // length fixed and each number different.
            b.replace(48 + 12, 14, QByteArray::number(10000000 + k) + "000181"); // the CNPJ of the DECLARACAO line
            const QString arquivo = copias.arquivo(QStringLiteral("origem/%1.DBK").arg(k));
            QDir().mkpath(QFileInfo(arquivo).path());
            QFile f(arquivo);
            f.open(QIODevice::WriteOnly);
            // The bytes changed, so the text passes through Refaz before it is written, and again
            // for Confere_Copia below, which thus sees the same content as the file.
            f.write(Refaz(b));
            f.close();
            ItemCopia item;
            item.caminho = arquivo;
            // Fills item.dados from the text; Recupera_Copia then works from the item.
            Confere_Copia(Refaz(b), leiaute, nullptr, &item.dados);
            Recupera_Copia(item, false);
            arquivos << arquivo;
        }
        // The keys are read from the table because the restore, not this loop, decides them.
        db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select In_Declaracao from DECLARACAO"),
                                                     db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            ids << rs.Valor(0).toLongLong();
    }

    // Every list of the declaration grows to 20 rows (of each parent, for the lists of
    // a family).
    void Vinte_Linhas(qint32 id) {
        for (int i = 2; i < TabelaTransporte; ++i) {
            const TabelaCopia& t = leiaute[i];
            // A table qualifies when its second field is an autonumber, so duplicated rows can
            // receive keys of their own. Tables with a parent are left to the inner loop below;
            // the size test comes first because campos[1] is read right after it.
            if (t.campos.size() < 2 || !t.campos[1].autoNumero || t.pai != 0)
                continue;
            Completa_Ate_20(t, QStringLiteral("In_Declaracao"), id);
            if (t.filhas.isEmpty())
                continue;
            // Read after the parent list has grown, so the added parents are visited too. Field 1
            // is the parent's own key, the autonumber tested above.
            db::Recordset pais = Banco_Dados.OpenRecordset(
                QStringLiteral("Select * from %1 Where In_Declaracao = ?").arg(t.nome), db::dbOpenSnapshot, {id});
            for (; !pais.Eof(); pais.MoveNext())
                for (int f : t.filhas)
                    Completa_Ate_20(leiaute[f], leiaute[f].chave, pais.Valor(1).toLongLong());
        }
    }

    // Duplicates one row of the list until there are 20. Starting from 3 rows, 17 passes insert
    // and the next finds 20 and returns; starting from 1, the twentieth pass is the one that
    // returns. Autonumber columns are left out of the list so the database assigns fresh keys.
    void Completa_Ate_20(const TabelaCopia& t, const QString& chave, qint64 valor) {
        QStringList colunas;
        for (const db::InfoCampo& c : t.campos)
            if (!c.autoNumero)
                colunas << c.nome;
        const QString lista = colunas.join(QStringLiteral(", "));
        for (int n = 0; n < 20; ++n) {
            const int linhas = Banco_Dados.Valor(QStringLiteral("Select Count(*) from %1 Where %2 = ?").arg(t.nome, chave),
                                                 {valor})
                                   .toInt();
            // With no row there is nothing to duplicate, so an empty list stays empty.
            if (linhas >= 20 || linhas == 0)
                return;
            try {
                Banco_Dados.Execute(QStringLiteral("Insert into %1 (%2) Select %2 from %1 Where %3 = ? Limit 1")
                                        .arg(t.nome, lista, chave),
                                    {valor});
            } catch (const db::Erro&) {
                return; // a unique key: the table keeps what it has
            }
        }
    }

    static QByteArray Refaz(QByteArray copia) { return teste::RefazVerificacaoCopia(std::move(copia)); }

    // The set-up runs on the first call and is then shared. The benchmarks call this before their
    // loops, so whichever runs first does not have the set-up in its figure.
    static Dados& Um() {
        static Dados d;
        return d;
    }
};

// ---- raw SQLite: the floor of the same work

using Valor = std::variant<std::monostate, qint64, double, QByteArray>;
// One row as read: the table's index in the layout and its values in column order, autonumbers
// included. BM_InsercaoSqlite relies on valores[c] belonging to campos[c].
struct Linha {
    int tabela;
    std::vector<Valor> valores;
};

// Owns a raw connection for its lifetime. sqlite3_close_v2 accepts statements that are still open
// and finishes the close when the last of them is finalized.
struct Sqlite {
    sqlite3* h = nullptr;
    explicit Sqlite(const QString& arquivo) { sqlite3_open(QFile::encodeName(arquivo).constData(), &h); }
    ~Sqlite() { sqlite3_close_v2(h); }
    // The statement belongs to the caller, who has to finalize it.
    sqlite3_stmt* Prepara(const QString& sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr);
        return st;
    }
};

// Reads every row of the declarations, in the copy's order; the rows when asked.
void Le_Tudo(Sqlite& s, const QList<TabelaCopia>& leiaute, const QList<qint64>& ids, std::vector<Linha>* linhas) {
    // One statement per table, reused for each key. Slot 0 stays null, which sqlite3_finalize
    // accepts.
    std::vector<sqlite3_stmt*> porChave(leiaute.size(), nullptr);
    // A child table is searched by its parent's key, any other by the declaration's. Ordering by
    // rowid makes the order of the rows definite.
    for (int i = 1; i < leiaute.size(); ++i)
        porChave[i] = s.Prepara(QStringLiteral("Select * from %1 Where %2 = ? Order By rowid")
                                    .arg(leiaute[i].nome, leiaute[i].pai ? leiaute[i].chave : QStringLiteral("In_Declaracao")));
    // Runs one table's statement for a key and, when given a callback, calls it after each row.
    // The callback runs while this statement is still in the middle of its rows, which works
    // because the children step statements of their own.
    const auto le = [&](int i, qint64 chave, const std::function<void(qint64)>& filhas) {
        sqlite3_stmt* st = porChave[i];
        sqlite3_bind_int64(st, 1, chave);
        while (sqlite3_step(st) == SQLITE_ROW) {
            Linha l{i, {}};
            const int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    l.valores.emplace_back(qint64(sqlite3_column_int64(st, c)));
                    break;
                case SQLITE_FLOAT:
                    l.valores.emplace_back(sqlite3_column_double(st, c));
                    break;
                case SQLITE_TEXT:
                    // The bytes are copied at once: SQLite's pointer is good only until the
                    // statement is stepped again.
                    l.valores.emplace_back(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                      sqlite3_column_bytes(st, c)));
                    break;
                // A null becomes monostate, which the insert side binds as null again.
                default:
                    l.valores.emplace_back(std::monostate());
                }
            }
            // For a table with children, column 1 is the row's own key, which they are searched
            // by. For other tables the value is read but not used.
            const qint64 chavePai = sqlite3_column_int64(st, 1);
            // The row is built even when nobody wants it, and DoNotOptimize keeps the compiler
            // from dropping that work, so the timed reading includes taking the values out.
            if (linhas)
                linhas->push_back(std::move(l));
            else
                benchmark::DoNotOptimize(l);
            if (filhas)
                filhas(chavePai);
        }
        // A statement has to be reset before a new key can be bound to it.
        sqlite3_reset(st);
    };
    // Each parent row is followed directly by its children: parent A, the children of A, then
    // parent B. BM_InsercaoSqlite depends on this order to know which parent a child belongs to.
    for (qint64 id : ids)
        for (int i = 1; i < leiaute.size(); ++i) {
            // Tables with a parent are reached through it; reading them here too would use a
            // declaration's key where the parent's is expected.
            if (leiaute[i].pai)
                continue;
            le(i, id, leiaute[i].filhas.isEmpty() ? std::function<void(qint64)>() : [&](qint64 chave) {
                for (int f : leiaute[i].filhas)
                    le(f, chave, nullptr);
            });
        }
    for (sqlite3_stmt* st : porChave)
        sqlite3_finalize(st);
}

void BM_LeituraSqlite(benchmark::State& state) {
    Dados& d = Dados::Um();
    Sqlite s(Banco_Dados.Arquivo());
    for (auto _ : state)
        Le_Tudo(s, d.leiaute, d.ids, nullptr);
    // The timed passes discard their rows, so one more pass after the loop keeps them for the
    // count.
    std::vector<Linha> linhas;
    Le_Tudo(s, d.leiaute, d.ids, &linhas);
    state.counters["declaracoes"] = double(d.ids.size());
    state.counters["linhas"] = double(linhas.size());
}

void BM_InsercaoSqlite(benchmark::State& state) {
    Dados& d = Dados::Um();
    std::vector<Linha> linhas;
    {
        // The inner scope closes the reading connection before the inserting begins.
        Sqlite s(Banco_Dados.Arquivo());
        Le_Tudo(s, d.leiaute, d.ids, &linhas);
    }
    const QString vazio = d.copias.arquivo(QStringLiteral("insercao.MDB"));
    for (auto _ : state) {
        state.PauseTiming();
        // QFile::copy does not overwrite, so the file of the previous pass has to go first.
        QFile::remove(vazio);
        QFile::copy(d.bancoVazio, vazio);
        auto s = std::make_unique<Sqlite>(vazio);
        sqlite3_exec(s->h, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
        std::vector<sqlite3_stmt*> insercoes(d.leiaute.size(), nullptr);
        for (int i = 1; i < d.leiaute.size(); ++i) {
            QStringList colunas, marcas;
            for (const db::InfoCampo& c : d.leiaute[i].campos)
                if (!c.autoNumero) {
                    // Column names and marks grow together and skip autonumbers; the binding loop
                    // below walks the fields with the same test, which keeps each value on its own
                    // mark.
                    colunas << c.nome;
                    marcas << QStringLiteral("?");
                }
            insercoes[i] = s->Prepara(QStringLiteral("Insert into %1 (%2) Values (%3)")
                                          .arg(d.leiaute[i].nome, colunas.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))));
        }
        state.ResumeTiming();
        // Key of the declaration being inserted; 0 means none has started.
        qint64 declaracao = 0;
        // Last key inserted in each parent table, by table index. Since children come right after
        // their parent, that is the key they need.
        QHash<int, qint64> pais;
        for (const Linha& l : linhas) {
            const TabelaCopia& t = d.leiaute[l.tabela];
            // A DECLARACAO row starts a new declaration and so ends the transaction of the one
            // before. The first finds 0 and has nothing to commit; the last is committed after the
            // loop.
            if (l.tabela == TabelaDeclaracao) {
                if (declaracao)
                    sqlite3_exec(s->h, "COMMIT", nullptr, nullptr, nullptr);
                sqlite3_exec(s->h, "BEGIN", nullptr, nullptr, nullptr);
            }
            sqlite3_stmt* st = insercoes[l.tabela];
            // The mark's number runs apart from the field's: with an autonumber in second place,
            // fields 0, 1 and 2 give mark 1, no mark and mark 2.
            int p = 1;
            for (int c = 0; c < t.campos.size(); ++c) {
                const db::InfoCampo& campo = t.campos[c];
                if (campo.autoNumero)
                    continue;
                // The stored values still hold the keys of the source database, so the
                // declaration's key and the parent's are replaced by the new ones before the
                // stored value is considered.
                if (campo.nome == QLatin1String("In_Declaracao"))
                    sqlite3_bind_int64(st, p++, declaracao);
                else if (t.pai && campo.nome == t.chave)
                    sqlite3_bind_int64(st, p++, pais.value(t.pai));
                else if (auto* i = std::get_if<qint64>(&l.valores[c]))
                    sqlite3_bind_int64(st, p++, *i);
                else if (auto* x = std::get_if<double>(&l.valores[c]))
                    sqlite3_bind_double(st, p++, *x);
                else if (auto* b = std::get_if<QByteArray>(&l.valores[c]))
                    sqlite3_bind_text(st, p++, b->constData(), int(b->size()), SQLITE_TRANSIENT);
                else
                    sqlite3_bind_null(st, p++);
            }
            sqlite3_step(st);
            sqlite3_reset(st);
            // The new key is read before the next insert changes it. It goes to the declaration
            // or, for a table with children, to the entry they look up.
            if (l.tabela == TabelaDeclaracao)
                declaracao = sqlite3_last_insert_rowid(s->h);
            else if (!t.filhas.isEmpty())
                pais[l.tabela] = sqlite3_last_insert_rowid(s->h);
        }
        sqlite3_exec(s->h, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        // Finalizing and closing are not timed, and the close comes before the next pass removes
        // the file.
        for (sqlite3_stmt* st : insercoes)
            sqlite3_finalize(st);
        s.reset();
        state.ResumeTiming();
    }
    state.counters["linhas"] = double(linhas.size());
}

void BM_Copia200(benchmark::State& state) {
    Dados& d = Dados::Um();
    const QString destino = d.copias.arquivo(QStringLiteral("destino"));
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(destino).removeRecursively();
        QDir().mkpath(destino);
        // The check after the loop compares QtdCopiasGravadas with the total of a single pass, so
        // the state has to start afresh in each one.
        Zera_Estado_Copia();
        state.ResumeTiming();
        // GravarCopia lowers this figure as it writes, and the difference gives the bytes counter.
        // A double holds whole numbers of this size exactly: ending at 999999999990000 would mean
        // 10000 bytes.
        double livre = 1e15;
        for (int k = 0; k < d.ids.size(); ++k)
            GravarCopia(destino, d.ids[k], livre, false);
        state.PauseTiming();
        if (QtdCopiasGravadas != d.ids.size())
            state.SkipWithError("a copy was not written");
        bytes = qint64(1e15 - livre);
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes);
}

void BM_Restaura200(benchmark::State& state) {
    Dados& d = Dados::Um();
    // Remembered because the loop points the global Banco_Dados at another file, while the other
    // benchmarks expect the shared database.
    const QString origem = Banco_Dados.Arquivo();
    const QString vazio = d.copias.arquivo(QStringLiteral("restauracao.MDB"));
    QList<ItemCopia> itens;
    // Files are read and checked before the timing, so the loop measures Recupera_Copia alone.
    for (const QString& a : d.arquivos) {
        ItemCopia item;
        item.caminho = a;
        QFile f(a);
        f.open(QIODevice::ReadOnly);
        Confere_Copia(f.readAll(), d.leiaute, nullptr, &item.dados);
        itens << item;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Recupera_Copia is passed no database, so the global itself is switched. It is closed
        // first because its file is about to be removed and replaced by an empty one.
        Banco_Dados.Close();
        QFile::remove(vazio);
        QFile::copy(d.bancoVazio, vazio);
        Banco_Dados = db::Banco::Abrir(vazio);
        Zera_Estado_Copia();
        state.ResumeTiming();
        for (const ItemCopia& item : itens)
            Recupera_Copia(item, false);
        state.PauseTiming();
        // The same counter that counts written copies is used here for the restored ones.
        if (QtdCopiasGravadas != itens.size())
            state.SkipWithError("a copy was not restored");
        state.ResumeTiming();
    }
    Banco_Dados.Close();
    // Puts the shared database back, whose declarations d.ids refers to.
    Banco_Dados = db::Banco::Abrir(origem);
}

void BM_Monta200(benchmark::State& state) {
    Dados& d = Dados::Um();
    for (auto _ : state)
        for (qint64 id : d.ids) {
            // A new buffer for each declaration, so no text is built into memory left by the one
            // before.
            QByteArray texto;
            Monta_Copia(id, texto);
            benchmark::DoNotOptimize(texto);
        }
}
BENCHMARK(BM_Monta200)->Name("copia_texto_em_memoria/programa")->Unit(benchmark::kMillisecond);

// Each raw figure is registered just before the program's, under the same name up to the slash, so
// the 3x limits can be read from neighbouring lines.
BENCHMARK(BM_LeituraSqlite)->Name("copia/bruto")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copia200)->Name("copia/programa")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsercaoSqlite)->Name("restauracao/bruto")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Restaura200)->Name("restauracao/programa")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
