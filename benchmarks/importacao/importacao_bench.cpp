// Importing the delivery file of the largest declaration the import takes whole (real
// profit with every optional sheet, every sheet filled as its windows leave it, each
// record list grown to 1,000 rows or to the limit its record allows) into a database
// without it, beside the least work that leaves the same rows: the file read and
// SQLite inserting those rows with prepared statements in one transaction. The import
// is held to 4 times that. The raw rows are those one import stored, which the set-up
// checks against the declaration written, table by table; each run of the import
// checks that it stored as many. The closing recalculation (the
// whole declaration, the net profit per base, the gross revenue) is also timed apart.

#include "declaracao_completa.h"
#include "importacao_teste.h"

#include "data/banco_dados.h"
#include "data/criticas.h"
#include "delivery/fichas_zol.h"
#include "delivery/gravacao.h"
#include "import/importacao.h"
#include "platform/db/colacao.h"
#include "sheets/engine/motor.h"
#include "shell/fichas_declaracao.h"
#include "special_sheets/recb_rotinas.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

struct Ambiente : ImportacaoTeste {
    void TestBody() override {}
    using EntregaTeste::Grava;
    using EntregaTeste::Nova;
    using ImportacaoTeste::SetUp;
    using DeclaracaoTeste::TearDown;
    using DeclaracaoTeste::pasta;
    using DeclaracaoTeste::tela;
};

// The record lists whose rows each need a key of their own: a country (the code
// tables bound such a list), a CPF or a CNPJ.
struct ChaveLista {
    const char* tabela;
    const char* campo;
    bool pais;
};
const ChaveLista ChavesListas[] = {
    {"PJ_COMERCIO_ELETRONICO", "Co_Pais", true},
    {"PJ_ROYALTIES_RECEBIDOS_PAGOS", "Co_Pais", true},
    {"PJ_RENDIMENTOS_RECEBIDOS_SERVICOS", "Co_Pais", true},
    {"PJ_PAGAMENTOS_SERVICOS", "Co_Pais", true},
    {"PJ_DIRIGENTES_SOCIOS_TITULAR", "Nu_CPF_CNPJ", false}, // partners who are people
    {"PJ_IR_FONTE", "Nu_CNPJ", false},
    {"PJ_FUNDOS_CLUBES_INVESTIMENTO", "Nu_CNPJ_Fundo", false},
    {"PJ_DOACOES_ELEITORAIS", "Nu_CNPJ_Beneficiario", false},
    {"PJ_DETALHAMENTO_EXPORTACOES_CE", "Nu_CNPJ_Prod_Vendedor", false},
    {"PJ_VENDAS_CE", "Nu_CNPJ_CE", false},
    {"PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA", "Nu_CNPJ_Estabelecimento", false},
};

const ChaveLista* Chave_Da_Lista(const QString& tabela) {
    for (const ChaveLista& c : ChavesListas)
        if (tabela == QLatin1String(c.tabela))
            return &c;
    return nullptr;
}

// The countries a list may name, Brazil aside, in code order.
QStringList Paises() {
    QStringList l;
    for (db::Recordset rs = Banco_Dados.OpenRecordset(
             QStringLiteral("Select Co_Pais from CB_PAIS Where Co_Pais <> '105' Order By Co_Pais"), db::dbOpenSnapshot);
         !rs.Eof(); rs.MoveNext())
        l << rs.Valor(0).toString();
    return l;
}

// The k-th CNPJ of a root: branch k, both check digits right.
QString CNPJ_Numero(const QString& raiz, int k) {
    QString n = raiz.left(8) + QStringLiteral("%1").arg(k, 4, 10, QLatin1Char('0')) + QStringLiteral("00");
    n.replace(12, 1, CalculaDigitoMod11(n, 13, 9));
    n.replace(13, 1, CalculaDigitoMod11(n, 14, 9));
    return n;
}

// The k-th CPF: both check digits right.
QString CPF_Numero(int k) {
    QString n = QStringLiteral("%1").arg(100000000 + k) + QStringLiteral("00");
    n.replace(9, 1, CalculaDigitoMod11(n, 10, 10));
    n.replace(10, 1, CalculaDigitoMod11(n, 11, 11));
    return n;
}

// The rows a record list grows to: 999 (the order number has three digits), or one
// per country for a list keyed by country.
int Limite_Lista(const QString& tabela) {
    const ChaveLista* c = Chave_Da_Lista(tabela);
    return c && c->pais ? int(Paises().size()) : 999;
}

// Gives each row of the list of that sheet the key of its own it needs: a country in
// code order, a CPF, a CNPJ of another company, or a branch of the declarant's own (the
// establishments of the gross revenue by activity).
void Chaves_Distintas(qint32 id, const QString& tabela, const QString& onde, const QVariantList& p) {
    const ChaveLista* c = Chave_Da_Lista(tabela);
    if (!c)
        return;
    const QStringList paises = Paises();
    const QString raiz = Banco_Dados.Valor(QStringLiteral("Select Nu_CNPJ from DECLARACAO Where In_Declaracao = ?"),
                                           {id}).toString();
    QList<qint64> linhas;
    for (db::Recordset rs = Banco_Dados.OpenRecordset(
             QStringLiteral("Select rowid from %1 Where %2 Order By rowid").arg(tabela, onde), db::dbOpenSnapshot, p);
         !rs.Eof(); rs.MoveNext())
        linhas << rs.Valor(0).toLongLong();
    for (qsizetype k = 0; k < linhas.size(); ++k) {
        QString valor;
        if (c->pais)
            valor = paises.value(k);
        else if (tabela == QLatin1String("PJ_DIRIGENTES_SOCIOS_TITULAR"))
            valor = CPF_Numero(int(k));
        else if (tabela == QLatin1String("PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA"))
            valor = CNPJ_Numero(raiz, int(k) + 1).mid(8);
        else
            valor = CNPJ_Numero(QStringLiteral("%1").arg(20000000 + k), 1);
        Banco_Dados.Execute(QStringLiteral("Update %1 Set %2 = ? Where rowid = ?").arg(tabela, QLatin1String(c->campo)),
                            {valor, linhas[k]});
    }
}

// Each record list of the declaration grown from its first row per sheet. The lists
// with rows of their own below them (establishments, operations abroad, companies
// abroad) keep the rows they have.
void Cresce_Listas(qint32 id) {
    db::Transacao transacao(Banco_Dados);
    for (const QString& t : Banco_Dados.Tabelas()) {
        const QList<db::InfoCampo> campos = Banco_Dados.Campos(t);
        if (campos.isEmpty() || campos.first().nome != QLatin1String("In_Declaracao"))
            continue;
        bool lista = false;
        bool porFicha = false;
        QStringList copiadas;
        for (const db::InfoCampo& c : campos) {
            lista = lista || c.autoNumero;
            porFicha = porFicha || c.nome == QLatin1String("In_Ficha");
            if (!c.autoNumero)
                copiadas << c.nome;
        }
        if (!lista || t == QLatin1String("IPI_ESTABELECIMENTOS") || t == QLatin1String("LE_LUCROS_EXTERIOR") ||
            t == QLatin1String("TC_ENTRADAS_SAIDAS_EXTERIOR"))
            continue;
        const QString c = copiadas.join(QStringLiteral(", "));
        QStringList fichas;
        if (porFicha) {
            db::Recordset rs = Banco_Dados.OpenRecordset(
                QStringLiteral("Select Distinct In_Ficha from %1 Where In_Declaracao = ?").arg(t), db::dbOpenSnapshot,
                {id});
            for (; !rs.Eof(); rs.MoveNext())
                fichas << rs.Valor(0).toString();
        } else {
            fichas << QString();
        }
        for (const QString& ficha : fichas) {
            const QString onde = QStringLiteral("In_Declaracao = ?") +
                                 (porFicha ? QStringLiteral(" And In_Ficha = ?") : QString());
            QVariantList p = {id};
            if (porFicha)
                p << ficha;
            const int tem =
                Banco_Dados.Valor(QStringLiteral("Select Count(*) from %1 Where %2").arg(t, onde), p).toInt();
            const int limite = Limite_Lista(t);
            if (tem == 0 || tem >= limite)
                continue;
            Banco_Dados.Execute(QStringLiteral("With Recursive n(k) As (Select 1 Union All Select k + 1 from n Where k < "
                                               "?) Insert into %1 (%2) Select %2 from (Select * from %1 Where %3 "
                                               "Limit 1), n")
                                    .arg(t, c, onde),
                                QVariantList{limite - tem} + p);
            Chaves_Distintas(id, t, onde, p);
        }
    }
    transacao.Commit();
}

// The rows of one table that belong to the declaration, as SQLite holds them.
struct Tabela {
    QString nome;
    QStringList campos;
    QString filtro; // the condition that picks the declaration's rows, "?" its id
    std::vector<std::vector<sqlite3_value*>> linhas;
};

// What both sides start from: the written file, the database without the
// declaration, and the declaration's rows table by table, parents first.
struct Preparo {
    std::unique_ptr<Ambiente> ambiente;
    qint32 id = 0;
    QTemporaryDir pasta;
    QString arquivo;
    QString bancoSem;
    std::vector<Tabela> tabelas;
    qint64 linhas = 0;
    qint64 bytes = 0;
    QString desacordo; // where the program's import and the raw rows differ
};

// The condition that picks the declaration's rows of a table, empty when it has none:
// its own id, or the id of the establishment, operation or company they hang from.
QString Filtro(const QList<db::InfoCampo>& campos) {
    for (const db::InfoCampo& c : campos)
        if (c.nome == QLatin1String("In_Declaracao"))
            return QStringLiteral("In_Declaracao = ?");
    const struct {
        const char* chave;
        const char* pai;
    } filhos[] = {{"In_Seq_Estabelecimento", "IPI_ESTABELECIMENTOS"},
                  {"In_Seq_Ent_Sai", "TC_ENTRADAS_SAIDAS_EXTERIOR"},
                  {"In_Seq_Empresa", "LE_LUCROS_EXTERIOR"}};
    for (const auto& f : filhos)
        if (campos.first().nome == QLatin1String(f.chave))
            return QStringLiteral("%1 In (Select %1 from %2 Where In_Declaracao = ?)")
                .arg(QLatin1String(f.chave), QLatin1String(f.pai));
    return {};
}

// Issues and fiscal flags are not rows a run stores. The key memory of the duplicate
// search is: a row per stored record, left in place until the next import.
bool Fora(const QString& tabela) {
    return tabela == QLatin1String("ERRO_PENDENCIA") || tabela == QLatin1String("PARAMETROS_FISCAIS");
}

// Rows an import makes that the declaration written need not hold: the key memory,
// and the transported values, a cache the closing recalculation makes again.
bool Da_Importacao(const QString& tabela) {
    return tabela == QLatin1String("Chaves_TXT") || tabela == QLatin1String("TRANSPORTE");
}

// The rows of the declaration, table by table, parents first, from the database file.
void LeTabelas(Preparo& p, const QString& banco, qint64 id) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(banco.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    QList<Tabela> ordem;
    QList<Tabela> filhas;
    for (const QString& t : Banco_Dados.Tabelas()) {
        const QList<db::InfoCampo> campos = Banco_Dados.Campos(t);
        const QString filtro = Filtro(campos);
        if (Fora(t) || filtro.isEmpty())
            continue;
        Tabela tabela{t, {}, filtro, {}};
        for (const db::InfoCampo& c : campos)
            tabela.campos << c.nome;
        if (t == QLatin1String("DECLARACAO"))
            ordem.prepend(tabela);
        else if (filtro.startsWith(QLatin1String("In_Declaracao")))
            ordem << tabela;
        else
            filhas << tabela;
    }
    for (Tabela& tabela : ordem + filhas) {
        const QString sql = QStringLiteral("Select %1 from %2 Where %3")
                                .arg(tabela.campos.join(QStringLiteral(", ")), tabela.nome, tabela.filtro);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, id);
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
    sqlite3_close(h);
}

// The rows of the declaration in each table the raw side fills.
QMap<QString, qint64> Contagens(const Preparo& p, qint64 id) {
    QMap<QString, qint64> n;
    for (const Tabela& t : p.tabelas)
        n[t.nome] = Banco_Dados.Valor(QStringLiteral("Select Count(*) from %1 Where %2").arg(t.nome, t.filtro), {id})
                        .toLongLong();
    return n;
}

qint64 Total(const QMap<QString, qint64>& contagens) {
    qint64 total = 0;
    for (qint64 n : contagens)
        total += n;
    return total;
}

// A fresh copy of the database without the declaration.
QString Copia(const Preparo& p) {
    const QString trabalho = p.pasta.filePath(QStringLiteral("trabalho.MDB"));
    QFile::remove(trabalho);
    QFile::copy(p.bancoSem, trabalho);
    return trabalho;
}

importacao::ResultadoImportacao Importa(Preparo& p) {
    Limpa_Declaracao_Atual();
    p.ambiente->tela.caixas.clear();
    return importacao::LerDisquete(p.arquivo);
}

// Imports the file once into a copy of the database without the declaration: the
// raw side inserts the rows that import stored. Every record must be taken, and the
// rows must be those of the declaration written, table by table, the import's own
// rows apart.
void Importa_Uma_Vez(Preparo& p) {
    Banco_Dados.Close();
    const QString importado = p.pasta.filePath(QStringLiteral("importado.MDB"));
    QFile::copy(p.bancoSem, importado);
    Banco_Dados = db::Banco::Abrir(importado);
    const importacao::ResultadoImportacao r = Importa(p);
    QStringList diferencas;
    if (!r.armazenada)
        diferencas << QStringLiteral("not imported: ") + p.ambiente->tela.Textos().join(QLatin1Char(' '));
    if (r.problemas != 0)
        diferencas << QStringLiteral("%1 issues: %2")
                          .arg(r.problemas)
                          .arg(Banco_Dados
                                   .Valor(QStringLiteral("Select Group_Concat(n, ', ') from (Select Count(*) || ' ' || "
                                                         "Trim(Co_Chave) || ' ' || Nu_Mensagem || '/' || "
                                                         "No_Descricao As n from ERRO_PENDENCIA Group By Co_Chave, "
                                                         "Nu_Mensagem, No_Descricao)"))
                                   .toString());
    if (r.armazenada)
        LeTabelas(p, importado, r.declaracao);
    Banco_Dados.Close();
    if (r.armazenada) {
        Banco_Dados = p.ambiente->pasta->abre();
        const QMap<QString, qint64> escritas = Contagens(p, p.id);
        for (const Tabela& t : p.tabelas)
            if (!Da_Importacao(t.nome) && escritas.value(t.nome) != qint64(t.linhas.size()))
                diferencas << QStringLiteral("%1: %2 written, %3 imported")
                                  .arg(t.nome)
                                  .arg(escritas.value(t.nome))
                                  .arg(t.linhas.size());
        Banco_Dados.Close();
    }
    p.desacordo = diferencas.join(QStringLiteral("; "));
}

Preparo& Dados() {
    static Preparo p = [] {
        Preparo r;
        r.ambiente = std::make_unique<Ambiente>();
        Ambiente& a = *r.ambiente;
        a.SetUp();
        PastaPrograma = a.pasta->caminho();
        entrega::Cede_ZOL = [] {};
        r.id = a.Nova(Respondida(Real()));
        Como_Janelas(r.id);
        Cresce_Listas(r.id);
        Completa(r.id);
        const entrega::Gravacao g = a.Grava(r.id);
        r.arquivo = r.pasta.filePath(QFileInfo(g.caminho).fileName());
        QFile::copy(g.caminho, r.arquivo);
        r.bytes = QFileInfo(r.arquivo).size();
        // The database as it was before the declaration: its rows gone by the cascades.
        r.bancoSem = r.pasta.filePath(QStringLiteral("sem.MDB"));
        Banco_Dados.Close();
        QFile::copy(a.pasta->banco(), r.bancoSem);
        Banco_Dados = db::Banco::Abrir(r.bancoSem);
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO Where In_Declaracao = ?"), {r.id});
        Banco_Dados.Close();
        Importa_Uma_Vez(r);
        Banco_Dados = a.pasta->abre();
        return r;
    }();
    return p;
}

void Executa(sqlite3* h, const char* sql) { sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }

// The least work for the same reads and writes: the file read whole, then the same
// rows inserted by SQLite's own interface, one prepared statement per table, every
// row bound and stepped, one transaction.
void BM_InsercaoSQLite(benchmark::State& state) {
    const Preparo& p = Dados();
    if (!p.desacordo.isEmpty()) {
        state.SkipWithError(p.desacordo.toUtf8().constData());
        return;
    }
    qint64 inseridas = 0;
    qint64 lidos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString trabalho = Copia(p);
        sqlite3* h = nullptr;
        sqlite3_open_v2(trabalho.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        db::RegistraColacoes(h);
        Executa(h, "PRAGMA foreign_keys = ON");
        state.ResumeTiming();
        QFile f(p.arquivo);
        f.open(QIODevice::ReadOnly);
        lidos = f.readAll().size();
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
    if (inseridas != p.linhas || lidos != p.bytes)
        state.SkipWithError("not every row was inserted");
    state.counters["linhas"] = double(inseridas);
    state.counters["tabelas"] = double(p.tabelas.size());
}

// The program's import of the written file into the database without the declaration.
void BM_ImportaMaior(benchmark::State& state) {
    Preparo& p = Dados();
    if (!p.desacordo.isEmpty()) {
        state.SkipWithError(p.desacordo.toUtf8().constData());
        return;
    }
    qint64 linhas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Banco_Dados.Close();
        Banco_Dados = db::Banco::Abrir(Copia(p));
        state.ResumeTiming();
        const importacao::ResultadoImportacao r = Importa(p);
        state.PauseTiming();
        linhas = r.armazenada ? Total(Contagens(p, r.declaracao)) : 0;
        state.ResumeTiming();
        if (linhas != p.linhas) {
            state.SkipWithError("the import did not store the rows the raw side inserts");
            break;
        }
    }
    Banco_Dados.Close();
    Banco_Dados = p.ambiente->pasta->abre();
    state.counters["linhas"] = double(linhas);
    state.counters["bytes"] = double(p.bytes);
}

// The closing recalculation of an import over the same declaration.
void BM_RecalculoFinal(benchmark::State& state) {
    Preparo& p = Dados();
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                 db::dbOpenSnapshot, {p.id});
    Carrega_Declaracao_Atual(rs);
    rs.Close();
    // The IPI sheets 21 and 22 are those of the current establishment: the head office.
    db::Recordset e = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from IPI_ESTABELECIMENTOS Where In_Declaracao = ? Order By In_Seq_Estabelecimento"),
        db::dbOpenSnapshot, {p.id});
    Carrega_Estabelecimento_Atual(e);
    e.Close();
    Monta_Fichas_Declaracao();
    // A sheet without its rows in the filled declaration is reported by the engine
    // and the run goes on: counted, not stopped.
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
