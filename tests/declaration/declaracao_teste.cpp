/*
 * Prepares a database and the program's global state for a test, makes declarations in it and
 * reads back what was stored. The choices of a declaration are built in memory, passed through the
 * global DadosNovaDeclaracao to the program's own creation, and the resulting rows are then filled
 * by plain SQL, without any window. Everything works on the shared Banco_Dados, so it must be open
 * first, and the exercise year must be set before choices with a special situation are built,
 * because their event date takes it. Filling comes after creation, since much of it updates rows
 * that creation made.
 */
#include "declaracao_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "data/criticas.h"
#include "declaration/criacao.h"
#include "declaration/perfil.h"
#include "declaration/periodos.h"
#include "shell/registros.h"

// Expects exactly ten digits: the two zeros appended hold the places of the check digits at
// positions 10 and 11.
QString Recibo_Valido(const QString& dez) {
    QString r = dez + QStringLiteral("00");
    // The order matters: the second digit is computed over a text that already holds the first, so
    // swapping these lines would give a wrong number.
    r[10] = CalculaDigitoMod11(r, 11, 9)[0];
    r[11] = CalculaDigitoMod11(r, 12, 9)[0];
    return r;
}

// Besides returning the choices it leaves them in DadosNovaDeclaracao, so each call replaces those
// of the call before. Fields not set here keep the defaults of RegNovaDeclaracao.
RegNovaDeclaracao Escolhas(const QString& cnpj, const QString& forma, const QString& apuracao,
                           const QString& qualificacao, const QString& situacao,
                           const QString& retificadora, const QString& inicio, const QString& fim,
                           const QString& regimes, const QString& arbitrados) {
    RegNovaDeclaracao d;
    d.Nu_CNPJ = cnpj;
    d.In_Situacao_Declaracao = situacao;
    d.In_Retificadora = retificadora;
    if (retificadora == QLatin1String("1"))
        d.Nu_RecDecRetificada = Recibo_Valido(QStringLiteral("1234567890"));
    d.In_Forma_Tributacao = forma;
    d.In_Forma_Apuracao = apuracao;
    // The same argument goes to one of two fields depending on the form; the other keeps its
    // default.
    if (forma == QLatin1String("6") || forma == QLatin1String("7"))
        d.In_Tipo_Entidade_Imunes_Isentas = qualificacao;
    else
        d.In_Qualificacao_PJ = qualificacao;
    // The event falls on the last day of the period: an end of "3006" with exercise 2009 gives
    // "30062009". AnoExercicioAtual is read at this moment, so it must have been set.
    if (situacao == QLatin1String("1")) {
        d.In_Evento = "1";
        d.Da_Evento = fim + AnoExercicioAtual;
    }
    d.Da_Periodo_Inicial = inicio;
    d.Da_Periodo_Final = fim;
    d.In_Trimestres_Apuracao_IR_CSLL = regimes;
    d.In_Trimestres_Arbitramento = arbitrados;
    d.In_Comercio_Eletronico = "1";
    // The record goes into the global before the periods are computed, and the result is read from
    // there and not from d: what Calcula_Periodos fills in the global would be missing from d.
    DadosNovaDeclaracao = d;
    Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    return DadosNovaDeclaracao;
}

// The base and the years are set before the loaders, which take no argument. Unlike SetUp it
// installs no recorder and resets no current declaration, and it leaves closing Banco_Dados to the
// caller.
void Abre_Banco_Do_Ano(teste::PastaPrograma& pasta) {
    Banco_Dados = pasta.abre();
    AnoCalendarioAtual = QStringLiteral("2008");
    AnoExercicioAtual = QStringLiteral("2009");
    Carrega_Tab_Simbolos();
    Carrega_Tab_Mascaras();
    Carrega_Tab_Fichas();
    Carrega_Tabelas_Fichas();
}

// The globals outlive a test when several run in one process, so the ones used here are put back
// to a known state and nothing of the previous test shows through.
void DeclaracaoTeste::SetUp() {
    // A folder prepared by a derived fixture before this call is kept, with whatever its database
    // already holds.
    if (!pasta)
        pasta = std::make_unique<teste::PastaPrograma>();
    Banco_Dados = pasta->abre();
    AnoCalendarioAtual = QStringLiteral("2008");
    AnoExercicioAtual = QStringLiteral("2009");
    Titulo_Aplicativo = QStringLiteral("VORN 2009");
    Modo_Edicao = QStringLiteral("Menu");
    DefineTela(&tela);
    Carrega_Tab_Simbolos();
    Carrega_Tab_Mascaras();
    Carrega_Tab_Fichas();
    Carrega_Tabelas_Fichas();
    Limpa_Declaracao_Atual();
    Limpa_Estabelecimento_Atual();
    DadosNovaDeclaracao = RegNovaDeclaracao();
    Ponto_Interrupcao = nullptr;
    Mostra_Resumo = nullptr;
    Ano_Anterior = OperacoesAnoAnterior();
    recalculos.clear();
    // Takes the place of the recalculation: it notes the argument and reports success, so tests
    // can tell when one was asked for and with which value.
    Recalcula = [this](bool grava) {
        recalculos << grava;
        return true;
    };
}

// The recorder is a member of the fixture, so it is withdrawn before it is destroyed, and the
// database is closed while the folder object still exists.
void DeclaracaoTeste::TearDown() {
    Ponto_Interrupcao = nullptr;
    Mostra_Resumo = nullptr;
    DefineTela(nullptr);
    Banco_Dados.Close();
}

// The creation takes the choices from the global, which is why they are stored there first. A
// failed creation is reported but does not stop the test: the id returned is then whatever
// Declaracao_Atual holds.
qint32 DeclaracaoTeste::Cria(const RegNovaDeclaracao& escolhas) {
    DadosNovaDeclaracao = escolhas;
    const Resultado r = Cria_Declaracao(0, QString(), false);
    EXPECT_TRUE(r.ok()) << r.descricao.toStdString();
    return Declaracao_Atual.In_Declaracao;
}

// These are updates, so the declaration must have been created before; an id without rows changes
// nothing and raises no error.
void DeclaracaoTeste::Identifica(qint32 id) {
    Banco_Dados.Execute(QStringLiteral("Update REPRESENTANTE_RESPONSAVEL Set No_Representante = 'Joana Araújo', "
                                       "Nu_CPF_Representante = '12345678909', No_Email_Representante = 'joana@ex.com' "
                                       "Where In_Declaracao = ?"),
                        {id});
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = 'Ação Indústria Ltda', "
                                       "Co_UF_Logradouro = 'SP' Where In_Declaracao = ?"),
                        {id});
}

// Run it once per declaration: the first part updates rows that exist, but the inserts after it
// are not guarded against a second run.
void DeclaracaoTeste::Preenche(qint32 id) {
    const QString decl = QString::number(id);
    // Generic sheets: every value table with rows of the declaration.
    for (const QString& t : Banco_Dados.Tabelas()) {
        // A generic sheet is recognized by its columns: it has Linha_01 and starts with
        // In_Declaracao. Tables keyed by an establishment or a company fail the second condition
        // and are filled further down. The test for Linha_01 comes first, so first() is not asked
        // of an empty list.
        const QStringList campos = Nomes_Campos(t);
        if (!campos.contains(QStringLiteral("Linha_01")) || campos.first() != QLatin1String("In_Declaracao"))
            continue;
        Banco_Dados.Execute(QStringLiteral("Update %1 Set Linha_01 = 7 Where In_Declaracao = ?").arg(t), {id});
    }
    // Puts the declaration's id in the place of %1, so a statement given to it must still have
    // that marker.
    auto insere = [&](const QString& sql) { Banco_Dados.Execute(sql.arg(decl)); };
    insere(QStringLiteral("Insert into PJ_ATIVIDADES_INCENTIVADAS (In_Declaracao, Co_Beneficio_Fiscal) Values (%1, '1')"));
    // The two-argument arg replaces %1 by the text "%1" and %2 by the sheet in a single pass,
    // which leaves the marker for insere: for "50" the values become (%1, '50', '12345678909').
    for (const char* f : {"50", "51A", "51B"})
        insere(QStringLiteral("Insert into PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, Nu_CPF_CNPJ) "
                              "Values (%1, '%2', '12345678909')").arg(QStringLiteral("%1"), QLatin1String(f)));
    insere(QStringLiteral("Insert into PJ_DADOS_SUCESSORAS (In_Declaracao, Nu_CNPJ_Sucessora, N) Values (%1, '11444777000161', 1)"));
    insere(QStringLiteral("Insert into PJ_DADOS_SUCESSORAS (In_Declaracao, Nu_CNPJ_Sucessora, N) Values (%1, '11222333000181', 2)"));
    insere(QStringLiteral("Insert into PJ_IR_FONTE (In_Declaracao, Va_IRRF) Values (%1, 10)"));
    insere(QStringLiteral("Insert into PJ_COLIGADAS_CONTROLADAS (In_Declaracao, Va_Total, Va_Result_Patrimonial) Values (%1, 5, 99)"));
    insere(QStringLiteral("Insert into PJ_BENS_EXTERIOR (In_Declaracao, Va_AnoCalendario) Values (%1, 3)"));
    insere(QStringLiteral("Insert into PJ_FUNDOS_CLUBES_INVESTIMENTO (In_Declaracao, Va_Patrimonio) Values (%1, 3)"));
    insere(QStringLiteral("Insert into PJ_COMERCIO_ELETRONICO (In_Declaracao, Co_Pais) Values (%1, '249')"));
    for (const char* f : {"42", "44"})
        insere(QStringLiteral("Insert into PJ_ROYALTIES_RECEBIDOS_PAGOS (In_Declaracao, In_Ficha, Va_Know_How) "
                              "Values (%1, '%2', 4)").arg(QStringLiteral("%1"), QLatin1String(f)));
    insere(QStringLiteral("Insert into PJ_RENDIMENTOS_RECEBIDOS_SERVICOS (In_Declaracao, Va_Juros) Values (%1, 2)"));
    insere(QStringLiteral("Insert into PJ_PAGAMENTOS_SERVICOS (In_Declaracao, Va_Demais_Juros) Values (%1, 2)"));
    insere(QStringLiteral("Insert into PJ_DOACOES_ELEITORAIS (In_Declaracao, Valor) Values (%1, 1)"));
    insere(QStringLiteral("Insert into PJ_DETALHAMENTO_EXPORTACOES_CE (In_Declaracao, Valor_Compra) Values (%1, 1)"));
    insere(QStringLiteral("Insert into PJ_VENDAS_CE (In_Declaracao, Va_Venda) Values (%1, 1)"));
    insere(QStringLiteral("Insert into PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                          "Va_Receita_Bruta) Values (%1, '000181', 100)"));
    // The operation totals 50 and its two parties carry 25 each, so the amounts agree. Parties of
    // sheet 30 belong to sheet 31, those of 32 to sheet 33.
    for (const char* f : {"30", "32"}) {
        insere(QStringLiteral("Insert into TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, Va_Total) "
                              "Values (%1, '%2', 50)").arg(QStringLiteral("%1"), QLatin1String(f)));
        // Must be read right after the insert of the operation: the inserts of the parties below
        // change the last row id.
        const qint64 op = Banco_Dados.Valor(QStringLiteral("Select last_insert_rowid()")).toLongLong();
        const QString partes = QLatin1String(f) == QLatin1String("30") ? QStringLiteral("31") : QStringLiteral("33");
        for (int i = 0; i < 2; ++i)
            Banco_Dados.Execute(QStringLiteral("Insert into TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, "
                                               "In_Ficha, Va_Operacao) Values (?, ?, 25)"),
                                {op, partes});
    }
    insere(QStringLiteral("Insert into LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa) Values (%1, 'X')"));
    const qint64 empresa = Banco_Dados.Valor(QStringLiteral("Select last_insert_rowid()")).toLongLong();
    Banco_Dados.Execute(QStringLiteral("Insert into LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa, "
                                       "Linha_01) Values (?, 7)"),
                        {empresa});
    // An IPI head office for the whole year and a branch from March to April.
    const std::pair<const char*, const char*> estabelecimentos[] = {{"000181", "0103"}, {"000262", "0103"}};
    for (const auto& [cnpj, inicio] : estabelecimentos) {
        // The month flags have one character per month: "001100000000" marks the third and fourth,
        // March and April, in line with an end of 3004.
        const bool filial = QLatin1String(cnpj) == QLatin1String("000262");
        Banco_Dados.Execute(QStringLiteral("Insert into IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                                           "Da_Periodo_Inicial, Da_Periodo_Final, In_Cria_IPI_Meses) Values (?, ?, ?, ?, ?)"),
                            {id, QLatin1String(cnpj), QLatin1String(inicio),
                             filial ? QStringLiteral("3004") : QStringLiteral("3112"),
                             filial ? QStringLiteral("001100000000") : QStringLiteral("111111111111")});
        const qint64 e = Banco_Dados.Valor(QStringLiteral("Select last_insert_rowid()")).toLongLong();
        // Both establishments get twelve rows, "01" to "12", whatever their month flags say.
        for (int m = 1; m <= 12; ++m)
            Banco_Dados.Execute(QStringLiteral("Insert into IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, "
                                               "In_Periodo, Linha_01) Values (?, ?, '01', 7)"),
                                {e, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))});
        Banco_Dados.Execute(QStringLiteral("Insert into IPI_CREDITOS_DEBITOS (In_Seq_Estabelecimento, In_Ficha, "
                                           "In_Trimestre, In_Coluna, Linha_01) Values (?, '21', 4, 1, 7)"),
                            {e});
        Banco_Dados.Execute(QStringLiteral("Insert into IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento, In_Ficha, "
                                           "Va_Mercadoria_Insumo) Values (?, '24', 8)"),
                            {e});
        Banco_Dados.Execute(QStringLiteral("Insert into IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, "
                                           "In_Ficha, Va_Remet_Desti_Mercad_Insumos) Values (?, '23', 8)"),
                            {e});
    }
}

// Combines every establishment of the declaration with two sheets and three columns, six rows
// each, and inserts those not there yet. After Preenche, which gave column 1 of sheet 21, five are
// added per establishment; the filled row stays as it is and a second call adds nothing. The
// search for existing rows does not look at the quarter.
void DeclaracaoTeste::Completa_Estabelecimentos(qint32 id) {
    Banco_Dados.Execute(QStringLiteral("INSERT INTO IPI_CREDITOS_DEBITOS (In_Seq_Estabelecimento, "
                                       "In_Ficha, In_Trimestre, In_Coluna) "
                                       "SELECT e.In_Seq_Estabelecimento, f.In_Ficha, 4, "
                                       "c.In_Coluna FROM IPI_ESTABELECIMENTOS e, "
                                       "(SELECT '21' AS In_Ficha UNION SELECT '22') f, (SELECT 1 "
                                       "AS In_Coluna UNION SELECT 2 UNION "
                                       "SELECT 3) c WHERE e.In_Declaracao = ? AND NOT EXISTS "
                                       "(SELECT 1 FROM IPI_CREDITOS_DEBITOS x "
                                       "WHERE x.In_Seq_Estabelecimento = e.In_Seq_Estabelecimento "
                                       "AND x.In_Ficha = f.In_Ficha AND "
                                       "x.In_Coluna = c.In_Coluna)"),
                        {id});
}

// Tables whose names start with DIC_ or CB_ are left out. A null and an empty text both print as
// nothing between two bars, so a change from one to the other does not show.
QString DeclaracaoTeste::Retrato() {
    QString r;
    for (const QString& t : Banco_Dados.Tabelas()) {
        if (t.startsWith(QLatin1String("DIC_")) || t.startsWith(QLatin1String("CB_")))
            continue;
        r += QStringLiteral("## ") + t + QLatin1Char('\n');
        // Ordering by rowid makes the text repeatable; without it SQLite promises no order and
        // equal databases could give different pictures.
        db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from %1 Order By rowid").arg(t),
                                                     db::dbOpenSnapshot);
        while (!rs.Eof()) {
            for (int i = 0; i < rs.FieldCount(); ++i)
                r += rs.Valor(i).toString() + QLatin1Char('|');
            r += QLatin1Char('\n');
            rs.MoveNext();
        }
    }
    // The counters of the autoincrement keys are added because a row inserted and deleted again
    // leaves no other trace.
    r += QStringLiteral("seq ") +
         Banco_Dados.Valor(QStringLiteral("Select group_concat(name || seq) from sqlite_sequence")).toString();
    return r;
}

// A table name cannot be a bound parameter, so it is put into the text while the values are bound.
// With a sheet code the table must have In_Ficha; without one the rows of all sheets count.
int DeclaracaoTeste::Linhas(const QString& tabela, qint32 id, const QString& ficha) {
    if (ficha.isEmpty())
        return Banco_Dados.Valor(QStringLiteral("Select Count(*) from %1 Where In_Declaracao = ?").arg(tabela), {id})
            .toInt();
    return Banco_Dados
        .Valor(QStringLiteral("Select Count(*) from %1 Where In_Declaracao = ? And In_Ficha = ?").arg(tabela),
               {id, ficha})
        .toInt();
}

bool DeclaracaoTeste::Guardou(const QString& tabela, qint32 id, const QString& ficha) {
    QString sql = QStringLiteral("Select Count(*) from %1 Where In_Declaracao = ? And Linha_01 = 7").arg(tabela);
    QVariantList p{id};
    // The condition and its value are added together, after the id, so the values stay in the
    // order of the question marks.
    if (!ficha.isEmpty()) {
        sql += QStringLiteral(" And In_Ficha = ?");
        p << ficha;
    }
    return Banco_Dados.Valor(sql, p).toInt() > 0;
}
