// The import's record checks (key, duplicate, applicability, field domains, capture)
// over every record of the largest delivery file, beside the same queries run as raw
// prepared SQLite statements on the same database. The checks are held to 2 times the
// raw queries.

#include "entrega/maior_declaracao.h"

#include "delivery/gravacao.h"
#include "delivery/leiaute_zol.h"
#include "import/criticas.h"
#include "shell/fichas_declaracao.h"

#include <QFile>
#include <QHash>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using namespace maior_declaracao;

// The records of the largest file (R02 to R64) with the sheet code and dictionary of
// each, and the declaration they belong to.
struct Arquivo {
    Declaracao d;
    QStringList registros;
    QHash<QString, entrega::DicionarioFicha> dicionarios;
    QHash<int, QString> codigos; // sheet number to the declaration's sheet code

    // Writes the declaration through the delivery writer and reads the file back, so both
    // benchmarks work on records laid out as the program delivers them.
    Arquivo()
    {
        const entrega::Gravacao g = entrega::GravarDisqueteZOL(d.id, QString(), {d.id, true, 0, 0});
        QFile f(g.caminho);
        f.open(QIODevice::ReadOnly);
        for (const QString& l : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"))) {
            bool numero = false;
            const int n = l.mid(1, 2).toInt(&numero);
            // The piece after the last line break is empty, so its number fails to parse and it is
            // dropped here, as are R01 and anything above R64.
            if (l.startsWith(QLatin1Char('R')) && numero && n >= 2 && n <= 64)
                registros << l;
        }
        dicionarios = entrega::Carrega_Dicionarios();
        // The first code listed for a sheet number wins. If 51A comes before 51B, sheet 51 stays
        // tied to 51A.
        for (const QString& c : Codigos_Fichas_Declaracao())
            if (!codigos.contains(c.left(2).toInt()))
                codigos.insert(c.left(2).toInt(), c);
    }
};

// Built on the first call and shared by both benchmarks. They call it ahead of their timed loops,
// so writing and parsing the file is never measured.
Arquivo& Maior()
{
    static Arquivo a;
    return a;
}

// The record's key for the duplicate search.
QString Chave(const QString& r, int n, int ordem)
{
    // Thirty characters take in the six at offset 24 that identify the establishment, so the same
    // sheet line under two establishments gives two keys.
    if (n >= 19 && n <= 26)
        return r.left(30).trimmed();
    // These records hang from the 30, 32 or 34 record before them, so its order number completes
    // the key. After an R30 numbered 0007, an R31 key ends in 7.
    if (n == 31 || n == 33 || n == 35)
        return r.left(24) + QString::number(ordem);
    // The number is converted and written back, which drops leading zeros: 012 is appended as 12.
    if (n == 55)
        return r.left(23) + QString::number(r.mid(4, 3).toInt());
    return r.left(24).trimmed();
}

// The domain fields whose rule looks a code up, with the query the rule runs.
const QHash<QString, const char*>& Consultas()
{
    // Keyed by two-digit sheet number and field order, so 55/7 is field 7 of sheet 55. The raw
    // benchmark builds the same text to search here, leading zero included.
    static const QHash<QString, const char*> c = {
        {"02/8", "Select count(*) from CB_NATUREZA_JURIDICA Where Co_Natureza_Juridica = ?"},
        {"02/9", "Select count(*) from CB_ATIVIDADE_ECONOMICA Where Co_Atividade = ?"},
        {"02/10", "Select count(*) from CB_TIPO_LOGRADOURO Where Co_Tipo_Logradouro = ?"},
        {"02/15", "Select count(*) from CB_UF Where Co_UF = ?"},
        {"02/16", "Select count(*) from CB_MUNICIPIO Where Co_Municipio = ?"},
        {"30/12", "Select count(*) from CB_UNIDADE_MEDIDA Where Co_Unidade_Medida = ?"},
        {"32/12", "Select count(*) from CB_UNIDADE_MEDIDA Where Co_Unidade_Medida = ?"},
        {"30/22", "Select count(*) from CB_MOEDA Where Co_Moeda = ?"},
        {"32/22", "Select count(*) from CB_MOEDA Where Co_Moeda = ?"},
        {"31/8", "Select count(*) from CB_PAIS Where Co_Pais = ?"},
        {"33/8", "Select count(*) from CB_PAIS Where Co_Pais = ?"},
        {"34/10", "Select count(*) from CB_PAIS Where Co_Pais = ?"},
        {"41/7", "Select count(*) from CB_PAIS Where Co_Pais = ?"},
        {"42/7", "Select count(*) from CB_PAIS Where Co_Pais = ?"},
        {"43/7", "Select count(*) from CB_PAIS Where Co_Pais = ?"},
        {"44/7", "Select count(*) from CB_PAIS Where Co_Pais = ?"},
        {"45/7", "Select count(*) from CB_PAIS Where Co_Pais = ?"},
        {"50/11", "Select count(*) from CB_QUALIFICACAO_SOCIO Where In_Qualificacao_Socio = ?"},
        {"51/11", "Select count(*) from CB_QUALIFICACAO_SOCIO Where In_Qualificacao_Socio = ?"},
        {"52/13", "Select count(*) from CB_PAIS Where Co_Pais = ?"},
        {"54/10", "Select count(*) from CB_RECEITA_IR_CSLL_RET_FONTE Where Co_Receita = ?"},
        {"55/7", "Select count(*) from CB_TIPO_BEM Where Co_Tipo_Bem = ?"},
        {"55/8", "Select count(*) from CB_PAIS Where Co_Pais = ?"},
        {"60/9", "Select count(*) from CB_ATIVIDADE_ECONOMICA Where substr(Co_Atividade, 1, 7) = ?"},
    };
    return c;
}

// The applicability counts a record of the sheet runs.
QList<QPair<const char*, QVariantList>> Contagens(int n, qint64 decl)
{
    if (n >= 20 && n <= 26)
        return {{"Select count(*) from IPI_ESTABELECIMENTOS Where In_Declaracao = ?", {decl}}};
    if (n == 30 || n == 32)
        return {{"Select count(*) from TC_ENTRADAS_SAIDAS_EXTERIOR Where In_Declaracao = ? And CAST(In_Ficha AS INTEGER) = ? "
                 "And Co_Tipo_Operacao = '5'", {decl, n}}};
    // The count looks at the parent sheet: a 31 record counts operations of sheet 30, a 33 record
    // those of sheet 32.
    if (n == 31 || n == 33)
        return {{"Select count(*) from TC_ENTRADAS_SAIDAS_EXTERIOR Where In_Declaracao = ? And CAST(In_Ficha AS INTEGER) = ?",
                 {decl, n - 1}}};
    if (n == 35)
        return {{"Select count(*) from LE_LUCROS_EXTERIOR Where In_Declaracao = ?", {decl}}};
    // An empty list makes the caller's loop run no count.
    return {};
}

// One iteration is a whole checking pass: a new Execucao, a transaction, every record, then a
// rollback. The pass leaves no rows behind, so the next one doesn't meet its own keys as
// duplicates.
void BM_CriticasMaior(benchmark::State& state)
{
    Arquivo& a = Maior();
    Estabelecimento_Atual.Da_Periodo_Inicial = "0101";
    Estabelecimento_Atual.Da_Periodo_Final = "3112";
    // An unsaved new row serves as the record under check for the domain rules. It is opened once,
    // outside the timing, and dropped by CancelUpdate at the end.
    db::Recordset linha = Banco_Dados.OpenRecordset(QStringLiteral("IPI_ESTABELECIMENTOS"), db::dbOpenTable);
    linha.AddNew();
    linha.Fields(QStringLiteral("Da_Periodo_Inicial")) = QStringLiteral("0101");
    qsizetype problemas = 0;
    for (auto _ : state) {
        importacao::Execucao exec(Banco_Dados);
        Banco_Dados.BeginTrans();
        int ordem = 0;
        for (const QString& r : a.registros) {
            const int n = r.mid(1, 2).toInt();
            ++exec.SeqRegistro;
            exec.IdRegistro = r.left(4);
            // Keeps its value until the next 30, 32 or 34 record, so the records must be visited
            // in file order for the dependent keys to come out right.
            if (n == 30 || n == 32 || n == 34)
                ordem = r.mid(4, 4).toInt();
            if (n == 19)
                exec.EstabelecimentoTXT = r.mid(24, 6);
            importacao::CriticaChaveTXT(exec, r);
            // The search comes before the store; the other way round each record would find its
            // own key.
            if (importacao::VerificaDuplicataTXT(exec, Chave(r, n, ordem)) == 0)
                importacao::GravaChaveTXT(exec);
            importacao::Critica_Perfil(exec, r.left(4));
            const QString codigo = a.codigos.value(n);
            const auto dic = a.dicionarios.constFind(codigo);
            // A sheet without a dictionary has had its key and applicability checks by now; only
            // the field checks are skipped.
            if (dic == a.dicionarios.constEnd())
                continue;
            // Points into the dictionaries held by the static Arquivo, which outlive every pass.
            exec.Dic_Ficha_Atual = &*dic;
            exec.ColunaAtual = r.mid(6, 2).toInt();
            bool mapeando = false;
            int pos = 0;
            for (const entrega::CampoLeiaute& c : dic->campos) {
                // Fields ahead of priCpoLayout are skipped. From that field on, the position
                // advances by each width: a field starting at 25 with width 6 reads offsets 24 to
                // 29, and the next starts at 31. This relies on the fields being listed in layout
                // order without gaps.
                if (!mapeando && c.ordem == dic->priCpoLayout) {
                    mapeando = true;
                    pos = c.posInicial;
                }
                if (!mapeando)
                    continue;
                const QString valor = r.mid(pos - 1, c.tamanho);
                pos += c.tamanho;
                importacao::Critica_Dominio(exec, codigo, valor, c.ordem, linha);
                exec.Campo_Atual = &c;
                // Gets the value as a number, while the domain check above gets the raw text with
                // its padding. Text that is not a number arrives as 0.
                importacao::Critica_Captacao(exec, codigo, valor.trimmed().toDouble());
            }
        }
        Banco_Dados.Rollback();
        // Overwritten on each pass, so the counter reports the problems of one pass and not their
        // sum.
        problemas = exec.problemas.size();
    }
    linha.CancelUpdate();
    state.counters["registros"] = double(a.registros.size());
    state.counters["problemas"] = double(problemas);
}

// The same statements, prepared once and stepped with SQLite's own interface.
void BM_ConsultasSQLite(benchmark::State& state)
{
    Arquivo& a = Maior();
    sqlite3* h = nullptr;
    // A second connection to the same database file, opened for writing because the loop inserts
    // keys.
    sqlite3_open_v2(a.d.a.pasta->banco().toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    QHash<QString, sqlite3_stmt*> preparados;
    const auto st = [&](const char* sql) {
        // A reference to the cache slot, so preparing fills it in place. A new slot starts null,
        // and sheets that share the same SQL text share one statement.
        sqlite3_stmt*& s = preparados[QLatin1String(sql)];
        if (!s)
            sqlite3_prepare_v3(h, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        return s;
    };
    const auto liga = [](sqlite3_stmt* s, int i, const QVariant& v) {
        if (v.typeId() == QMetaType::QString) {
            const QByteArray b = v.toString().toUtf8();
            // The byte array dies at the end of this block, so SQLite is told to take its own
            // copy.
            sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(s, i, v.toLongLong());
        }
    };
    // Binds, steps and resets one statement. An insert returns no row and leaves the loop at once;
    // the reset is needed before the statement can be bound again.
    const auto roda = [&](const char* sql, const QVariantList& p) {
        sqlite3_stmt* s = st(sql);
        // SQLite numbers its parameters from 1, the list from 0.
        for (int i = 0; i < p.size(); ++i)
            liga(s, i + 1, p[i]);
        while (sqlite3_step(s) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
        sqlite3_reset(s);
    };
    const qint64 decl = a.d.id;
    for (auto _ : state) {
        // Takes the write lock at the start instead of at the first insert. It needs the other
        // connection to have no write transaction open, which the rollback in the benchmark above
        // ensures.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        int ordem = 0;
        for (const QString& r : a.registros) {
            const int n = r.mid(1, 2).toInt();
            if (n == 30 || n == 32 || n == 34)
                ordem = r.mid(4, 4).toInt();
            const QString k = Chave(r, n, ordem);
            roda("Select count(*) from Chaves_TXT Where In_Declaracao = ? And Co_Chave = ?", {decl, k});
            // Only an establishment's opening record runs these two: one on the first eight
            // characters of the key, one on the six at offset 24.
            if (n == 19) {
                roda("Select count(*) from Chaves_TXT Where In_Declaracao = ? And substr(Co_Chave, 1, 8) = ?", {decl, k.left(8)});
                roda("Select count(*) from IPI_ESTABELECIMENTOS Where In_Declaracao = ? And Nu_CNPJ_Estabelecimento = ?",
                     {decl, k.mid(24, 6)});
            }
            roda("Insert into Chaves_TXT (In_Declaracao, Co_Chave) Values (?, ?)", {decl, k});
            for (const auto& [sql, p] : Contagens(n, decl))
                roda(sql, p);
            const QString codigo = a.codigos.value(n);
            const auto dic = a.dicionarios.constFind(codigo);
            if (dic == a.dicionarios.constEnd())
                continue;
            // Each field is read at its own start position, and only fields with a look-up cost a
            // query; the capture check has no counterpart here.
            for (const entrega::CampoLeiaute& c : dic->campos) {
                const auto consulta = Consultas().constFind(codigo.left(2) + QLatin1Char('/') + QString::number(c.ordem));
                if (consulta != Consultas().constEnd())
                    roda(*consulta, {r.mid(c.posInicial - 1, c.tamanho)});
            }
        }
        // Removes the inserted keys, so each iteration searches a table of the same starting size.
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // Statements go before the connection, since sqlite3_close refuses to close while any is still
    // prepared.
    for (sqlite3_stmt* s : preparados)
        sqlite3_finalize(s);
    sqlite3_close(h);
    state.counters["registros"] = double(a.registros.size());
}

} // namespace

// The two names differ only after the slash, which pairs the program's time with the raw time it
// is held against.
BENCHMARK(BM_CriticasMaior)->Name("importacao_criticas/programa")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsultasSQLite)->Name("importacao_criticas/bruto")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
