// The figures of the verification run: VerificaPendencias on the largest declaration
// profile (form of taxation 9, quarterly, rural activity, every optional answer "1",
// two IPI establishments and two foreign companies) with every list sheet at 1,000
// rows; its checks alone (from the checks of sheet 01 to the stored flags); and raw
// SQLite C calls that read the same rows and insert the same issue rows in one
// transaction, the measure the checks are held to.

#include "sheets/engine/declaracoes_teste.h"
#include "sheets/engine/motor_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"
#include "verification/criticas_exterior.h"
#include "verification/criticas_listas.h"
#include "verification/criticas_ipi.h"
#include "verification/limites_motor.h"
#include "verification/pendencias.h"
#include "verification/verificacao.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

struct Ambiente : MotorTeste {
    void TestBody() override {}
    using MotorTeste::SetUp;
    using MotorTeste::tela;
    using MotorTeste::pasta;
};

struct Declaracao {
    std::unique_ptr<Ambiente> amb;
    int listas = 0;
};

// Every list table of the declaration's sheets at 1,000 rows.
int PoeListas() {
    int tabelas = 0;
    QSet<QString> feitas;
    for (const QString& f : Codigos_Fichas_Declaracao()) {
        QString tipo;
        int colunas = 0;
        const QString tabela = Obtem_Dado_Ficha(f, TF_No_Tabela).toString();
        if (Montagem_Ficha(f, tipo, colunas) || tabela.isEmpty() || feitas.contains(tabela))
            continue;
        feitas.insert(tabela);
        try {
            db::Transacao t(Banco_Dados);
            for (int i = 1; i <= 1000; ++i)
                Banco_Dados.Execute(QStringLiteral("Insert Into %1 (In_Declaracao) Values (?)").arg(tabela),
                                    {Declaracao_Atual.In_Declaracao});
            t.Commit();
            ++tabelas;
        } catch (const db::Erro&) {
            // a table whose rows need more than the declaration
        }
    }
    return tabelas;
}

// The lists that hang from an operation or an establishment, at 1,000 rows each:
// operations of sheets 30 and 32 with one party each on 31 and 33, and, spread over the
// establishments, sheet-20 rows and the rows of sheets 23 to 26. Values and texts vary
// so that the checks find repeated documents, NCM codes and countries.
void PoeListasComRaiz() {
    db::Transacao t(Banco_Dados);
    const QVariant id = Declaracao_Atual.In_Declaracao;
    for (const char* f : {"30", "32"})
        for (int i = 1; i <= 1000; ++i) {
            Banco_Dados.Execute(QStringLiteral("Insert Into TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, "
                                               "Nu_Ordem, Co_Tipo_Operacao, Va_Total, Co_Produto_NCM, "
                                               "Qt_Remetentes_Destinatarios) Values (?, ?, ?, ?, ?, ?, 1)"),
                                {id, QString::fromLatin1(f), i, QString::number(i % 5 + 1), i * 10.0,
                                 QString::number(1000000 + i % 300)});
            Banco_Dados.Execute(QStringLiteral("Insert Into TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, "
                                               "In_Ficha, N, No_Empresa, Co_Pais, Va_Operacao) Values "
                                               "(last_insert_rowid(), ?, 1, ?, ?, ?)"),
                                {QString::number(QString::fromLatin1(f).toInt() + 1), QString::number(i % 7 * 100),
                                 QString::number(i % 40), i * 10.0});
        }
    std::vector<qint64> estabelecimentos;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select In_Seq_Estabelecimento from IPI_ESTABELECIMENTOS Where In_Declaracao = ?"),
        db::dbOpenSnapshot, {id});
    for (; !rs.Eof(); rs.MoveNext())
        estabelecimentos.push_back(rs.Valor(0).toLongLong());
    for (int i = 0; i < 1000; ++i)
        Banco_Dados.Execute(QStringLiteral("Insert Into IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, "
                                           "In_Periodo, Linha_01, Linha_04, In_Credor_Devedor) Values "
                                           "(?, ?, '00', ?, ?, '1')"),
                            {estabelecimentos[size_t(i / 12) % estabelecimentos.size()],
                             QStringLiteral("%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0')), i, i + 1});
    for (const char* f : {"23", "25"})
        for (int i = 1; i <= 1000; ++i)
            Banco_Dados.Execute(QStringLiteral("Insert Into IPI_REMETENTE_DESTINATARIO_MERC_INS "
                                               "(In_Seq_Estabelecimento, In_Ficha, N, Nu_CNPJ_CPF, "
                                               "Va_Remet_Desti_Mercad_Insumos) Values (?, ?, ?, ?, ?)"),
                                {estabelecimentos[size_t(i) % estabelecimentos.size()], QString::fromLatin1(f), i,
                                 QStringLiteral("112223330001%1").arg(i % 90 + 10), i * 1.5});
    for (const char* f : {"24", "26"})
        for (int i = 1; i <= 1000; ++i)
            Banco_Dados.Execute(QStringLiteral("Insert Into IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento, "
                                               "In_Ficha, N, CO_CLASSIFICACAO_FISCAL, Va_Mercadoria_Insumo) "
                                               "Values (?, ?, ?, ?, ?)"),
                                {estabelecimentos[size_t(i) % estabelecimentos.size()], QString::fromLatin1(f), i,
                                 QString::number(1000000 + i), i * 2.5});
    t.Commit();
}

Declaracao& Maior() {
    static Declaracao x = [] {
        Declaracao d;
        d.amb = std::make_unique<Ambiente>();
        d.amb->SetUp();
        Carrega_Tab_Fichas();
        Carrega_Tabelas_Fichas();
        AnoCalendarioAtual = QStringLiteral("2008");
        AnoExercicioAtual = QStringLiteral("2009");
        Abre_Perfil(Perfil_Maior());
        Recalcula_Declaracao(true);
        Poe_Valor_Em_Tudo(Fichas_Genericas_Declaracao(), 1234.56);
        Recalcula_Declaracao(true);
        d.listas = PoeListas();
        PoeListasComRaiz();
        Registra_Criticas_Exterior();
        Registra_Criticas_IPI();
        Registra_Criticas_Listas();
        // A first run makes the records of sheet 35 for the companies just listed.
        SemProgresso janela;
        VerificaPendencias(janela);
        d.amb->tela.textos.clear();
        return d;
    }();
    return x;
}

// A window that takes the time of the checks: from the caption the run sets after the
// batch to the end of the run.
struct Cronometro : ProgressoVerificacao {
    using Relogio = std::chrono::steady_clock;
    Relogio::time_point inicio, fim;
    void Progresso(int valor) override {
        if (valor == 100)
            fim = Relogio::now();
    }
    void Legenda(const QString&) override { inicio = Relogio::now(); }
    void Cede() override {}
    double Segundos() const { return std::chrono::duration<double>(fim - inicio).count(); }
};

void BM_VerificaPendencias(benchmark::State& state) {
    Declaracao& d = Maior();
    int r = 0;
    for (auto _ : state) {
        SemProgresso janela;
        r = VerificaPendencias(janela);
    }
    state.counters["pendencias"] = r;
    state.counters["listas"] = d.listas;
    state.counters["caixas"] = double(d.amb->tela.textos.size());
    for (const QString& t : d.amb->tela.textos.mid(0, 3))
        fprintf(stderr, "%s\n", qUtf8Printable(t));
}
BENCHMARK(BM_VerificaPendencias)->Name("verificacao_execucao/programa")->Unit(benchmark::kMillisecond);

void BM_Verificacao_Checagens(benchmark::State& state) {
    Maior();
    for (auto _ : state) {
        Cronometro c;
        VerificaPendencias(c);
        state.SetIterationTime(c.Segundos());
    }
}
BENCHMARK(BM_Verificacao_Checagens)->Name("verificacao_checagens/programa")->UseManualTime()->Unit(benchmark::kMicrosecond);

int Pendencias() {
    return Banco_Dados.Valor(QStringLiteral("Select count(*) from ERRO_PENDENCIA Where In_Declaracao = ?"),
                             {Declaracao_Atual.In_Declaracao})
        .toInt();
}

// The checks of the record-list and IPI sheets (28, 30 to 34, 19 to 26) alone, each
// time recorded and undone.
void BM_Criticas_Listas_IPI(benchmark::State& state) {
    Maior();
    int pendencias = 0;
    const int antes = Pendencias();
    for (auto _ : state) {
        db::Transacao t(Banco_Dados);
        const GravacaoPendencias gravacao(Declaracao_Atual.In_Declaracao);
        VerificaFicha28();
        VerificaOperacoesExterior(QStringLiteral("30"));
        VerificaOperacoesExterior(QStringLiteral("32"));
        VerificaRemetentesDestinatarios(QStringLiteral("31"));
        VerificaRemetentesDestinatarios(QStringLiteral("33"));
        VerificaFicha34();
        VerificaFichasIPI();
        state.PauseTiming();
        pendencias = Pendencias() - antes;
        state.ResumeTiming();
    }
    state.counters["pendencias"] = pendencias;
}
BENCHMARK(BM_Criticas_Listas_IPI)->Name("criticas_28_34_ipi/programa")->Unit(benchmark::kMillisecond);

// ---- raw SQLite

struct Sql {
    sqlite3* h = nullptr;
    void Executa(const char* sql) { sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt* Prepara(const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        return st;
    }
    // Reads every column of every row as the program does (texts and numbers).
    int Le(sqlite3_stmt* st) {
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                if (sqlite3_column_type(st, i) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(st, i));
                else
                    benchmark::DoNotOptimize(sqlite3_column_int64(st, i));
            ++n;
        }
        sqlite3_reset(st);
        return n;
    }
};

qint64 UltimaPendencia() {
    return Banco_Dados.Valor(QStringLiteral("Select Coalesce(Max(rowid), 0) from ERRO_PENDENCIA")).toLongLong();
}

// An issue row as the program recorded it, for raw SQLite to insert again: the raw
// side writes the same rows, texts and all, not one row of literals many times.
using CampoBruto = std::variant<std::monostate, qint64, double, std::string>;
using PendenciaBruta = std::array<CampoBruto, 12>;
const char* const InsercaoBruta =
    "Insert Into ERRO_PENDENCIA (In_Declaracao, In_Modulo, Nu_Mensagem, In_Mensagem, No_Mensagem, Co_Ficha, "
    "No_Descricao, No_Pasta, CO_SEQUENCIA, Co_Linha, Co_Coluna, CO_ESTABELECIMENTO) "
    "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The issue rows that meet the condition, in the order they were recorded.
std::vector<PendenciaBruta> PendenciasOnde(const QString& condicao, const QVariantList& valores) {
    std::vector<PendenciaBruta> r;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select In_Declaracao, In_Modulo, Nu_Mensagem, In_Mensagem, No_Mensagem, Co_Ficha, "
                       "No_Descricao, No_Pasta, CO_SEQUENCIA, Co_Linha, Co_Coluna, CO_ESTABELECIMENTO "
                       "from ERRO_PENDENCIA Where %1 Order By rowid")
            .arg(condicao),
        db::dbOpenSnapshot, valores);
    for (; !rs.Eof(); rs.MoveNext()) {
        PendenciaBruta p;
        for (int i = 0; i < 12; ++i) {
            const QVariant v = rs.Valor(i);
            if (v.isNull())
                p[size_t(i)] = std::monostate();
            else if (v.typeId() == QMetaType::Double)
                p[size_t(i)] = v.toDouble();
            else if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
                p[size_t(i)] = v.toString().toStdString();
            else
                p[size_t(i)] = v.toLongLong();
        }
        r.push_back(std::move(p));
    }
    return r;
}

// The issue rows recorded after the row given, by checks that deleted none.
std::vector<PendenciaBruta> PendenciasDesde(qint64 ultima) {
    return PendenciasOnde(QStringLiteral("rowid > ?"), {ultima});
}

// Binds and steps each row.
void InsereBrutas(sqlite3_stmt* st, const std::vector<PendenciaBruta>& pendencias) {
    for (const PendenciaBruta& p : pendencias) {
        for (int i = 0; i < 12; ++i) {
            const CampoBruto& c = p[size_t(i)];
            if (const auto* n = std::get_if<qint64>(&c))
                sqlite3_bind_int64(st, i + 1, *n);
            else if (const auto* d = std::get_if<double>(&c))
                sqlite3_bind_double(st, i + 1, *d);
            else if (const auto* t = std::get_if<std::string>(&c))
                sqlite3_bind_text(st, i + 1, t->c_str(), int(t->size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(st, i + 1);
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
}

// Raw SQLite doing to the database what a pass of checks does: every row of the reads
// (each bound to the declaration as ?1) stepped and each column taken, and the issue
// rows the pass recorded inserted, in one transaction that is undone; the undoing is
// timed when the program's side times it too. Gives the rows read in the last pass.
int MedeBruto(benchmark::State& state, const QString& banco, const std::vector<std::string>& leituras,
              const std::vector<PendenciaBruta>& pendencias, bool desfazNoTempo) {
    const int id = Declaracao_Atual.In_Declaracao;
    Sql s;
    sqlite3_open_v2(qPrintable(banco), &s.h, SQLITE_OPEN_READWRITE, nullptr);
    std::vector<sqlite3_stmt*> consultas;
    for (const std::string& sql : leituras)
        consultas.push_back(s.Prepara(sql.c_str()));
    sqlite3_stmt* insere = s.Prepara(InsercaoBruta);
    int linhas = 0;
    for (auto _ : state) {
        s.Executa("Begin");
        linhas = 0;
        for (sqlite3_stmt* st : consultas) {
            sqlite3_bind_int(st, 1, id);
            linhas += s.Le(st);
        }
        InsereBrutas(insere, pendencias);
        if (!desfazNoTempo)
            state.PauseTiming();
        s.Executa("Rollback");
        if (!desfazNoTempo)
            state.ResumeTiming();
    }
    for (sqlite3_stmt* st : consultas)
        sqlite3_finalize(st);
    sqlite3_finalize(insere);
    sqlite3_close(s.h);
    state.counters["pendencias"] = double(pendencias.size());
    state.counters["linhas"] = linhas;
    return linhas;
}

void BM_SQLite_Bruto(benchmark::State& state) {
    Declaracao& d = Maior();
    SemProgresso janela;
    const int pendencias = VerificaPendencias(janela);
    // The run deletes the declaration's issues first: those left are all it recorded
    // (the numbers of deleted rows are given again, so they need not come after).
    const std::vector<PendenciaBruta> gravadas = PendenciasOnde(
        QStringLiteral("In_Declaracao = ? And In_Modulo = 1"), {Declaracao_Atual.In_Declaracao});
    if (gravadas.size() < size_t(pendencias)) {
        state.SkipWithError("the raw side would insert fewer issues than the run counts");
        return;
    }
    const int id = Declaracao_Atual.In_Declaracao;
    Sql s;
    sqlite3_open_v2(qPrintable(d.amb->pasta->banco()), &s.h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* declaracao = s.Prepara("Select * from DECLARACAO Where In_Declaracao = ?");
    sqlite3_stmt* representante = s.Prepara("Select * from REPRESENTANTE_RESPONSAVEL Where In_Declaracao = ?");
    sqlite3_stmt* codigo = s.Prepara("Select 1 from CB_MUNICIPIO Where Co_Municipio = ? Limit 1");
    sqlite3_stmt* insere = s.Prepara(InsercaoBruta);
    sqlite3_stmt* conta = s.Prepara("Select count(*) from ERRO_PENDENCIA Where (In_MENSAGEM = '2' Or In_MENSAGEM = '3') "
                                    "And In_Declaracao = ? And In_Modulo = 1");
    sqlite3_stmt* apaga = s.Prepara("Delete from PARAMETROS_FISCAIS Where In_Declaracao = ?");
    sqlite3_stmt* parametros = s.Prepara("Insert into PARAMETROS_FISCAIS (In_Declaracao, ParametroFiscal, "
                                         "ParametroValor) Values (?, ?, ?)");
    const std::string zeros(228, '0');
    for (auto _ : state) {
        state.PauseTiming();
        s.Executa("Begin");
        state.ResumeTiming();
        sqlite3_bind_int(declaracao, 1, id);
        s.Le(declaracao);
        for (int i = 0; i < 4; ++i) {
            sqlite3_bind_text(codigo, 1, "0001", -1, SQLITE_STATIC);
            s.Le(codigo);
        }
        sqlite3_bind_int(representante, 1, id);
        s.Le(representante);
        InsereBrutas(insere, gravadas);
        for (int i = 0; i < 3; ++i) {
            sqlite3_bind_int(conta, 1, id);
            s.Le(conta);
        }
        sqlite3_bind_int(apaga, 1, id);
        sqlite3_step(apaga);
        sqlite3_reset(apaga);
        sqlite3_bind_int(parametros, 1, id);
        sqlite3_bind_text(parametros, 2, zeros.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(parametros, 3, zeros.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(parametros);
        sqlite3_reset(parametros);
        s.Executa("Commit");
        state.PauseTiming();
        s.Executa("Delete from ERRO_PENDENCIA");
        state.ResumeTiming();
    }
    for (sqlite3_stmt* st : {declaracao, representante, codigo, insere, conta, apaga, parametros})
        sqlite3_finalize(st);
    sqlite3_close(s.h);
    state.counters["pendencias"] = pendencias;
    state.counters["gravadas"] = double(gravadas.size());
}
BENCHMARK(BM_SQLite_Bruto)->Name("verificacao_checagens/bruto")->Unit(benchmark::kMicrosecond);

// Raw SQLite reading the rows those checks read (every column of every row, and the
// code tables they look codes up in) and inserting as many issue rows, in one
// transaction that is undone.
void BM_SQLite_Bruto_Listas_IPI(benchmark::State& state) {
    Declaracao& d = Maior();
    std::vector<PendenciaBruta> pendencias;
    {
        const qint64 ultima = UltimaPendencia();
        db::Transacao t(Banco_Dados);
        const GravacaoPendencias gravacao(Declaracao_Atual.In_Declaracao);
        VerificaFicha28();
        for (const char* f : {"30", "32"})
            VerificaOperacoesExterior(QString::fromLatin1(f));
        for (const char* f : {"31", "33"})
            VerificaRemetentesDestinatarios(QString::fromLatin1(f));
        VerificaFicha34();
        VerificaFichasIPI();
        pendencias = PendenciasDesde(ultima);
    }
    const std::vector<std::string> leituras = {
        "Select * from PJ_ATIVIDADES_INCENTIVADAS Where In_Declaracao = ?1",
        "Select * from TC_ENTRADAS_SAIDAS_EXTERIOR Where In_Declaracao = ?1 And In_Ficha = '30'",
        "Select * from TC_ENTRADAS_SAIDAS_EXTERIOR Where In_Declaracao = ?1 And In_Ficha = '32'",
        "Select r.* from TC_REMETENTES_DESTINATARIO_DIVISAS r Inner Join TC_ENTRADAS_SAIDAS_EXTERIOR o On "
        "o.In_Seq_Ent_Sai = r.In_Seq_Ent_Sai Where o.In_Declaracao = ?1",
        "Select * from LE_LUCROS_EXTERIOR Where In_Declaracao = ?1 Order By No_Empresa",
        "Select r.* from LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO r Inner Join LE_LUCROS_EXTERIOR e On "
        "e.In_Seq_Empresa = r.In_Seq_Empresa Where e.In_Declaracao = ?1",
        "Select * from IPI_ESTABELECIMENTOS Where In_Declaracao = ?1",
        "Select t.* from IPI_APURACAO_SALDO t Inner Join IPI_ESTABELECIMENTOS e On e.In_Seq_Estabelecimento = "
        "t.In_Seq_Estabelecimento Where e.In_Declaracao = ?1",
        "Select t.* from IPI_CREDITOS_DEBITOS t Inner Join IPI_ESTABELECIMENTOS e On e.In_Seq_Estabelecimento = "
        "t.In_Seq_Estabelecimento Where e.In_Declaracao = ?1",
        "Select t.* from IPI_REMETENTE_DESTINATARIO_MERC_INS t Inner Join IPI_ESTABELECIMENTOS e On "
        "e.In_Seq_Estabelecimento = t.In_Seq_Estabelecimento Where e.In_Declaracao = ?1",
        "Select t.* from IPI_ENTRADAS_SAIDAS_MERC_INS t Inner Join IPI_ESTABELECIMENTOS e On "
        "e.In_Seq_Estabelecimento = t.In_Seq_Estabelecimento Where e.In_Declaracao = ?1",
        "Select Co_Natureza_CNC from CB_CNC Where ?1 Is Not Null",
        "Select Co_Tipo_Estabelecimento from CB_TIPO_ESTABELECIMENTO Where ?1 Is Not Null",
    };
    MedeBruto(state, d.amb->pasta->banco(), leituras, pendencias, true);
}
BENCHMARK(BM_SQLite_Bruto_Listas_IPI)->Name("criticas_28_34_ipi/bruto")->Unit(benchmark::kMillisecond);

// ---- the checks of the record-list sheets 41 to 60 beside raw SQLite reading the same
// rows and inserting the same issues

const char* const TabelasListas[] = {
    "PJ_COMERCIO_ELETRONICO", "PJ_ROYALTIES_RECEBIDOS_PAGOS", "PJ_RENDIMENTOS_RECEBIDOS_SERVICOS",
    "PJ_PAGAMENTOS_SERVICOS", "PJ_DIRIGENTES_SOCIOS_TITULAR", "PJ_COLIGADAS_CONTROLADAS", "PJ_DADOS_SUCESSORAS",
    "PJ_IR_FONTE", "PJ_BENS_EXTERIOR", "PJ_FUNDOS_CLUBES_INVESTIMENTO", "PJ_DOACOES_ELEITORAIS",
    "PJ_DETALHAMENTO_EXPORTACOES_CE", "PJ_VENDAS_CE", "PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA"};

int ContaPendenciasListas() {
    return Banco_Dados
        .Valor(QStringLiteral("Select count(*) from ERRO_PENDENCIA Where In_Declaracao = ? And In_Modulo = 1 And "
                              "substr(Nu_Mensagem, 1, 2) Between '41' And '60'"),
               {Declaracao_Atual.In_Declaracao})
        .toInt();
}

// The routines of sheets 41 to 60, as the run calls them, with the recording open.
void RodaListas() {
    SemProgresso janela;
    GravacaoPendencias gravacao(Declaracao_Atual.In_Declaracao);
    for (const EtapaVerificacao& e : Etapas_Verificacao()) {
        const int n = e.ficha.left(2).toInt();
        if (n >= 41 && n <= 60 && e.rotina)
            e.rotina(e.ficha, janela);
    }
}

void BM_Criticas_Listas(benchmark::State& state) {
    Maior();
    int pendencias = 0;
    for (auto _ : state) {
        Banco_Dados.BeginTrans();
        RodaListas();
        state.PauseTiming();
        pendencias = ContaPendenciasListas();
        Banco_Dados.Rollback();
        state.ResumeTiming();
    }
    state.counters["pendencias"] = pendencias;
}
BENCHMARK(BM_Criticas_Listas)->Name("criticas_41_60/programa")->Unit(benchmark::kMillisecond);

void BM_SQLite_Listas(benchmark::State& state) {
    Declaracao& d = Maior();
    const qint64 ultima = UltimaPendencia();
    Banco_Dados.BeginTrans();
    RodaListas();
    const std::vector<PendenciaBruta> pendencias = PendenciasDesde(ultima);
    Banco_Dados.Rollback();
    std::vector<std::string> leituras;
    for (const char* t : TabelasListas)
        leituras.push_back(std::string("Select * from ") + t + " Where In_Declaracao = ?");
    MedeBruto(state, d.amb->pasta->banco(), leituras, pendencias, false);
}
BENCHMARK(BM_SQLite_Listas)->Name("criticas_41_60/bruto")->Unit(benchmark::kMillisecond);

// ---- the legal limits

// The tables the pass reads whole, as it opens them: those of the sheets it checks and,
// this declaration answering "1" to every option, those of the sheets it must find
// filled.
QStringList TabelasLimites() {
    QStringList t;
    for (int n : {4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 27, 29, 36, 37, 38, 39, 64})
        t << TabelasPorFicha[n];
    t << QStringLiteral("PJ_INFORMACOES_GERAIS_LUCRO_REAL") << TabelasPorFicha[62];
    for (int n : {40, 46, 47, 48, 49, 63})
        t << TabelasPorFicha[n];
    return t;
}

// The pass's other reads on this declaration: whether sheet 54 has payers of each kind
// (the withholdings ask, and the answer holds for the pass) and the sum of sheet 59's
// sales.
const char* const OutrasLeiturasLimites[] = {
    "Select 1 from PJ_IR_FONTE Where In_Declaracao = ?1 And (In_Orgao_Publico = 1) Limit 1",
    "Select 1 from PJ_IR_FONTE Where In_Declaracao = ?1 And (In_Orgao_Publico = 2) Limit 1",
    "Select Sum(IfNull(Va_Venda, 0)) As Total from PJ_VENDAS_CE Where In_Declaracao = ?1",
};

int PendenciasLimites() {
    return Banco_Dados
        .Valor(QStringLiteral("Select count(*) from ERRO_PENDENCIA Where In_Declaracao = ? And In_Modulo = 1"),
               {Declaracao_Atual.In_Declaracao})
        .toInt();
}

// The pass as the run makes it: inside the run's transaction, with the catalogue of
// messages the run loads once already loaded and the shapes of the tables already
// known (the run's recalculation opened each of them in the same transaction). The
// issues it records are counted and removed after each pass, untimed; the pass's
// transaction is committed, not undone, because undoing a transaction makes the
// database layer forget every table's shape, which a run never does between its steps.
void BM_VerificaLimitesLegais(benchmark::State& state) {
    Maior();
    int pendencias = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int antes = PendenciasLimites();
        const qint64 ultima = UltimaPendencia();
        std::optional<db::Transacao> t(std::in_place, Banco_Dados);
        std::optional<GravacaoPendencias> g(std::in_place, Declaracao_Atual.In_Declaracao);
        state.ResumeTiming();
        SemProgresso janela;
        VerificaLimitesLegais(janela);
        state.PauseTiming();
        g.reset();
        pendencias = PendenciasLimites() - antes;
        t->Commit();
        t.reset();
        Banco_Dados.Execute(QStringLiteral("Delete from ERRO_PENDENCIA Where rowid > ?"), {ultima});
        state.ResumeTiming();
    }
    state.counters["pendencias"] = pendencias;
}
BENCHMARK(BM_VerificaLimitesLegais)->Name("limites_legais/programa")->Unit(benchmark::kMillisecond);

void BM_SQLite_Limites(benchmark::State& state) {
    Declaracao& d = Maior();
    std::vector<PendenciaBruta> pendencias;
    {
        const qint64 ultima = UltimaPendencia();
        db::Transacao t(Banco_Dados);
        const GravacaoPendencias g(Declaracao_Atual.In_Declaracao);
        SemProgresso janela;
        VerificaLimitesLegais(janela);
        pendencias = PendenciasDesde(ultima);
    }
    std::vector<std::string> leituras;
    for (const QString& t : TabelasLimites())
        leituras.push_back(QStringLiteral("Select * from %1 Where In_Declaracao = ?").arg(t).toStdString());
    leituras.push_back("Select * from TRANSPORTE Where In_Declaracao = ?");
    for (const char* sql : OutrasLeiturasLimites)
        leituras.push_back(sql);
    // Both sides read the same rows: those the pass keeps of its tables, TRANSPORTE's
    // and those of its other reads.
    const QVariantList id{Declaracao_Atual.In_Declaracao};
    int lidas = 0;
    for (const QString& t : TabelasLimites())
        lidas += FichaLimites(t).QtdLinhas();
    lidas += Banco_Dados.Valor(QStringLiteral("Select count(*) from TRANSPORTE Where In_Declaracao = ?"), id).toInt();
    for (const char* sql : OutrasLeiturasLimites)
        lidas += Banco_Dados.Valor(QStringLiteral("Select count(*) from (%1)").arg(QLatin1String(sql)), id).toInt();
    const int linhas = MedeBruto(state, d.amb->pasta->banco(), leituras, pendencias, false);
    if (linhas != lidas)
        state.SkipWithError("the raw reads do not read the rows the pass reads");
}

BENCHMARK(BM_SQLite_Limites)->Name("limites_legais/bruto")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
