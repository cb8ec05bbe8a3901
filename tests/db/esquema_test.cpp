// The shipped database: the tables of a declaration with the columns that the
// positional readers and writers count on, the cascade of a deleted declaration, the
// field properties of the bound lists and the codes the program relies on.

#include "platform/db/banco.h"
#include "support/banco_teste.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace db;

namespace {

// GoogleTest builds a new fixture object for each TEST_F, so the program folder and its database
// are opened again for each test, and no test depends on the order in which the others run.
class EsquemaTest : public ::testing::Test {
  protected:
    // Must stay declared before banco: members are built in declaration order and destroyed in
    // reverse, so the folder exists when abre() runs and outlives the open database.
    teste::PastaPrograma pasta;
    Banco banco = pasta.abre();

    QList<InfoCampo> campos(const QString& t) { return banco.Campos(t); }
    // Runs a query with its parameters bound in order to the "?" marks and hands back one value.
    // The callers therefore write queries that yield a single column and a single row, mostly with
    // count, max or group_concat.
    QVariant valor(const QString& sql, const QVariantList& p = {}) { return banco.Valor(sql, p); }
    // Looks the table up in the sheet dictionary. Both sides go through upper(), so a difference
    // of case between the dictionary and the list below does not make a table look unnamed.
    bool dicionarioNomeia(const QString& tabela) {
        return valor("SELECT count(*) FROM DIC_FICHAS WHERE upper(No_Tabela) = upper(?)", {tabela})
                   .toInt() > 0;
    }
};

// The declaration tables of a backup copy, in their order, with the columns whose
// position (counted from 0) the copies, the backup file, the delivery records and
// the list totals rely on. "*" marks an auto-number key. Tables generated from the
// dictionary are checked when the dictionary names them.
struct TabelaCopia {
    // Also used as the SCOPED_TRACE text, so a failed check on a column says which table it
    // belongs to.
    const char* nome;
    // True for a table generated from the dictionary. Such a table may be absent, but only while
    // dicionarioNomeia() finds no sheet for it; a table with false here must exist.
    bool gerada;
    // Only the positions that other code counts on are listed, so gaps are normal. Besides the
    // leading "*", a trailing "+" turns the name into a prefix: "Linha_+" accepts any column whose
    // name begins with "Linha_".
    QList<QPair<int, const char*>> posicoes;
    // Rows that leave this out get 0, which switches the check of the column count off. With 1, as
    // in GRUPO_IRPJ, the table may hold nothing but its key.
    int total = 0; // number of columns, when fixed
};

// The list is a function-local static, built on the first call and returned by reference, so
// repeated calls inside a test cost nothing and see the same rows. The row order is the table
// order of the copy, so a new table goes in its place, not simply at the end.
const QList<TabelaCopia>& TabelasCopia() {
    static const QList<TabelaCopia> t = {
        {"DECLARACAO",
         false,
         {{0, "*In_Declaracao"}, {1, "Nu_CNPJ"}, {60, "In_Operacao"}, {61, "No_Nome_Empresarial"}}},
        {"REPRESENTANTE_RESPONSAVEL", false, {{0, "In_Declaracao"}, {1, "No_Representante"}}},
        {"GRUPO_IRPJ", false, {{0, "In_Declaracao"}}, 1},
        {"PJ_DESPESAS_CUSTOS", true, {{0, "In_Declaracao"}}},
        {"PJ_DESPESAS_OPERACIONAIS", true, {{0, "In_Declaracao"}}},
        {"PJ_DEMONSTRACAO_RESULTADO", true, {{0, "In_Declaracao"}}},
        {"PJ_LUCRO_EXPLORACAO", true, {{0, "In_Declaracao"}}},
        {"PJ_LUCRO_REAL", true, {{0, "In_Declaracao"}}},
        {"PJ_CALCULO_ISENCAO_REDUCAO", true, {{0, "In_Declaracao"}}},
        {"PJ_IR_MENSAL_ESTIMATIVA", true, {{0, "In_Declaracao"}}},
        {"PJ_IR_LUCRO_REAL", true, {{0, "In_Declaracao"}}},
        {"PJ_RECEITAS_INCENTIVADAS", true, {{0, "In_Declaracao"}}},
        {"PJ_IR_LUCRO_PRESUMIDO", true, {{0, "In_Declaracao"}}},
        {"PJ_IR_LUCRO_ARBITRADO", true, {{0, "In_Declaracao"}}},
        {"PJ_CSLL_MENSAL_ESTIMATIVA", true, {{0, "In_Declaracao"}}},
        {"PJ_CSLL_LUCRO_REAL", true, {{0, "In_Declaracao"}}},
        {"PJ_CSLL_PRESUMIDO_ARBITRADO", true, {{0, "In_Declaracao"}}},
        {"GRUPO_INFO", false, {{0, "In_Declaracao"}}, 1},
        {"PJ_APLICACOES_INCENTIVOS_FISCAIS", true, {{0, "In_Declaracao"}}},
        {"PJ_ATIVIDADES_INCENTIVADAS", false, {{0, "In_Declaracao"}, {1, "*In_Seq_Atividade"}}},
        {"TC_RESUMO_ENTRADA_SAIDA_EXTERIOR", true, {{0, "In_Declaracao"}}},
        {"PJ_BALANCO_PATRIMONIAL_ATIVO", true, {{0, "In_Declaracao"}}},
        {"PJ_BALANCO_PATRIMONIAL_PASSIVO", true, {{0, "In_Declaracao"}}},
        {"PJ_LUCROS_PREJUIZOS_ACUMULADOS", true, {{0, "In_Declaracao"}}},
        {"PJ_ORIGEM_APLICACAO_RECURSOS", true, {{0, "In_Declaracao"}}},
        // 51A reads positions 3-7 then 12-16; 51B 5-7, 12 and 15-16.
        {"PJ_DIRIGENTES_SOCIOS_TITULAR",
         false,
         {{0, "In_Declaracao"},
          {1, "In_Ficha"},
          {2, "*In_Seq_Socio"},
          {3, "Co_Pais"},
          {5, "Nu_CPF_CNPJ"},
          {7, "In_Qualificacao_Socio"},
          {8, "Va_Percentual_Total"},
          {11, "In_Qualificacao_Repre"},
          {12, "Va_Trabalho"},
          {13, "Va_Lucro"},
          {14, "Va_Juros_Capital"},
          {15, "Va_Rendimentos"},
          {16, "Va_IR_Retido_Fonte"}}},
        {"PJ_DADOS_SUCESSORAS", false, {{0, "In_Declaracao"}, {1, "*In_Seq_Sucessora"}}},
        {"PJ_IR_FONTE",
         false,
         {{0, "In_Declaracao"},
          {1, "*In_Seq_Fonte"},
          {7, "Va_IRRF"},
          {8, "Va_CSLLRF"},
          {9, "Va_ContPrev"}},
         11},
        {"PJ_COLIGADAS_CONTROLADAS", false, {{0, "In_Declaracao"}, {1, "*In_Seq_Coligada"}}},
        {"PJ_BENS_EXTERIOR",
         false,
         {{0, "In_Declaracao"},
          {1, "*In_Seq_Bens"},
          {5, "Va_AnoAnterior"},
          {6, "Va_AnoCalendario"}}},
        {"PJ_FUNDOS_CLUBES_INVESTIMENTO", false, {{0, "In_Declaracao"}, {1, "*In_Seq_Fundo"}}},
        {"PJ_INFORMACOES_GERAIS_LUCRO_REAL", true, {{0, "In_Declaracao"}}},
        {"PJ_INFORMACOES_GERAIS_PRESUMIDO", true, {{0, "In_Declaracao"}}},
        {"PJ_INFORMACOES_REFIS", true, {{0, "In_Declaracao"}}},
        {"PJ_INFORMACOES_REFIS_IMUNES_ISENTAS", true, {{0, "In_Declaracao"}, {3, "Linha_+"}}},
        {"PJ_INFORMACOES_PAES", true, {{0, "In_Declaracao"}, {3, "Linha_+"}}},
        {"PJ_CE_TECNOLOGIA_INFORMACAO", true, {{0, "In_Declaracao"}}},
        {"PJ_COMERCIO_ELETRONICO", false, {{0, "In_Declaracao"}, {1, "*In_Seq_Comercio"}}},
        {"PJ_ROYALTIES_RECEBIDOS_PAGOS",
         false,
         {{0, "In_Declaracao"},
          {1, "In_Ficha"},
          {2, "*In_Seq_Royalties"},
          {4, "Va_Direitos_Rel_Software"},
          {10, "Va_Direitos_Cultivares"}},
         13},
        {"PJ_RENDIMENTOS_RECEBIDOS_SERVICOS",
         false,
         {{0, "In_Declaracao"},
          {1, "*In_Seq_Rendimento"},
          {3, "Va_Servicos_Com_Transferencia"},
          {8, "Va_Dividendos"}},
         11},
        {"PJ_PAGAMENTOS_SERVICOS",
         false,
         {{0, "In_Declaracao"},
          {1, "*In_Seq_Pagamento"},
          {3, "Va_Servicos_Com_Transferencia"},
          {10, "Va_Dividendos_Juridica"}},
         13},
        {"PJ_INOVACAO_TECNOLOGICA", true, {{0, "In_Declaracao"}}},
        {"PJ_CAPACITACAO_INFO", true, {{0, "In_Declaracao"}}},
        {"PJ_REPES_RECAP", true, {{0, "In_Declaracao"}}},
        {"PJ_POLO_INDUSTRIAL_MANAUS", true, {{0, "In_Declaracao"}}},
        {"PJ_DOACOES_ELEITORAIS", false, {{0, "In_Declaracao"}, {1, "*In_Seq_Doacao"}}},
        {"PJ_DETALHAMENTO_EXPORTACOES_CE",
         false,
         {{0, "In_Declaracao"},
          {1, "*In_Seq_Exportacao"},
          {4, "Valor_Compra"},
          {5, "Valor_Exportado"}}},
        {"PJ_VENDAS_CE", false, {{0, "In_Declaracao"}, {1, "*In_Seq_Venda"}, {4, "Va_Venda"}}},
        {"GRUPO_INFO_2", false, {{0, "In_Declaracao"}}, 1},
        {"PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA",
         false,
         {{0, "In_Declaracao"}, {1, "*In_Seq_Receita"}, {3, "Va_Receita_Bruta"}}},
        {"GRUPO_INFO_PREV", false, {{0, "In_Declaracao"}}, 1},
        {"PJ_INFORMACOES_PREVIDENCIARIAS",
         true,
         {{0, "In_Declaracao"}, {3, "In_Entidade_Imune_Isenta"}}},
        {"TC_ENTRADAS_SAIDAS_EXTERIOR", false, {{0, "In_Declaracao"}, {1, "*In_Seq_Ent_Sai"}}},
        {"TC_REMETENTES_DESTINATARIO_DIVISAS",
         false,
         {{0, "In_Seq_Ent_Sai"}, {1, "In_Ficha"}, {2, "*In_Seq_Remetente"}}},
        {"LE_LUCROS_EXTERIOR", false, {{0, "In_Declaracao"}, {1, "*In_Seq_Empresa"}}},
        {"LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO", true, {{0, "In_Seq_Empresa"}}},
        {"IPI_ESTABELECIMENTOS",
         false,
         {{0, "In_Declaracao"},
          {1, "*In_Seq_Estabelecimento"},
          {5, "In_Substituto"},
          {6, "In_Substituido"}}},
        {"IPI_APURACAO_SALDO", false, {{0, "In_Seq_Estabelecimento"}}},
        {"IPI_CREDITOS_DEBITOS", true, {{0, "In_Seq_Estabelecimento"}, {1, "In_Ficha"}}},
        {"IPI_REMETENTE_DESTINATARIO_MERC_INS",
         false,
         {{0, "In_Seq_Estabelecimento"},
          {1, "In_Ficha"},
          {2, "*In_Seq_Remetente"},
          {5, "IN_SUBSTITUICAO_TRIBUTARIA"}}},
        {"IPI_ENTRADAS_SAIDAS_MERC_INS",
         false,
         {{0, "In_Seq_Estabelecimento"},
          {1, "In_Ficha"},
          {2, "*In_Seq_Mercadoria"},
          {7, "IN_SUBSTITUICAO_TRIBUTARIA"}}},
        {"TRANSPORTE",
         false,
         {{0, "In_Declaracao"},
          {1, "In_Ficha"},
          {2, "Seq_Campo"},
          {3, "In_Periodo"},
          {4, "In_Coluna"},
          {5, "Va_Transporte"}},
         6},
    };
    return t;
}

// Columns that link a row to its parent. The first test uses them twice: to exempt parent keys
// from the rule on zero defaults, and to count the keys at the head of a table. The auto-number
// In_Seq_ keys of the other lists are left out on purpose of the count, since they number the row
// itself.
const QStringList kChavesCopia = {"In_Declaracao", "In_Seq_Estabelecimento", "In_Seq_Empresa",
                                  "In_Seq_Ent_Sai"};

// Walks the list once and checks, for each table present, its fixed positions, its column kinds
// and defaults and its single parent key. Most checks are EXPECT, so one run reports the faults of
// several tables together.
TEST_F(EsquemaTest, TabelasDaCopiaComAsColunasNasPosicoesFixas) {
    // Pins the length of the list, so a table added or dropped by accident stops the test before
    // anything else is looked at. Change this number together with the list.
    ASSERT_EQ(TabelasCopia().size(), 62);
    // Generated tables that the dictionary does not name yet. They are no failure, but they turn
    // the final result into a skip, so the gap stays visible.
    QStringList faltam;
    for (const TabelaCopia& t : TabelasCopia()) {
        QString nome = QString::fromLatin1(t.nome);
        SCOPED_TRACE(t.nome);
        if (!banco.ExisteTabela(nome)) {
            // Absence is excused only when both conditions hold: the table is generated and the
            // dictionary has no sheet for it. Once a sheet names the table, its absence means that
            // generation did not produce it, and that is a failure.
            if (t.gerada && !dicionarioNomeia(nome))
                faltam << nome; // the dictionary has no sheet of it yet
            else
                ADD_FAILURE() << "falta a tabela";
            // There are no columns to inspect, so go on with the next table instead of ending the
            // test.
            continue;
        }
        const QList<InfoCampo> c = campos(nome);
        if (t.total > 0) {
            // Guards tables where even an extra column at the end matters, for instance TRANSPORTE
            // with exactly 6 columns at positions 0 to 5.
            EXPECT_EQ(c.size(), t.total);
        }
        for (const auto& [posicao, esperado] : t.posicoes) {
            QString e = QString::fromLatin1(esperado);
            // Worked example: {2, "*In_Seq_Socio"} gives autoNumero true and an expected name of
            // "In_Seq_Socio", since mid(1) drops the star. {3, "Co_Pais"} gives false and is
            // compared as written.
            bool autoNumero = e.startsWith('*');
            // Fatal on purpose: the lines below index c[posicao], which must not run past the end
            // of the list. It leaves the whole test, so later tables go unchecked until this one
            // is corrected.
            ASSERT_LT(posicao, c.size());
            if (e.endsWith('+')) {
                // chopped(1) removes the "+", so "Linha_+" at position 3 asks only that the sheet
                // lines begin there, whatever the number of the first line.
                EXPECT_TRUE(c[posicao].nome.startsWith(e.chopped(1))) << "posição " << posicao;
            } else {
                EXPECT_EQ(c[posicao].nome, autoNumero ? e.mid(1) : e) << "posição " << posicao;
            }
            // Compared in both directions: a starred column must be an auto-number, and an
            // unstarred one must not be. A plain key that became an auto-number would fail here
            // even with the right name.
            EXPECT_EQ(c[posicao].autoNumero, autoNumero) << "posição " << posicao;
        }
        // The backup file encodes only these kinds; a text has a width.
        for (const InfoCampo& f : c) {
            // Static, so the set is built once and not for each field of each table.
            static const QSet<int> tipos = {dbBoolean, dbByte,   dbInteger, dbLong,
                                            dbSingle,  dbDouble, dbText};
            // Applied to the whole table and not just to the listed positions, so a new column of
            // another kind, such as a date type, fails here before a backup meets it.
            EXPECT_TRUE(tipos.contains(f.tipo)) << f.nome.toStdString();
            // A restored row takes a 32-bit value only while the new row holds 0.
            if (f.tipo == dbLong && !f.autoNumero && !kChavesCopia.contains(f.nome)) {
                // A null default fails as well as a nonzero one, because an empty QVariant does
                // not equal a QVariant holding 0.
                EXPECT_EQ(f.padrao, QVariant(0LL)) << f.nome.toStdString();
            }
        }
        // The backup selects a table's rows by the one parent key among its leading
        // columns (In_Ficha may stand among them); the parents of the three families
        // are selected by declaration and carry their own key second.
        if (nome == "TC_ENTRADAS_SAIDAS_EXTERIOR" || nome == "LE_LUCROS_EXTERIOR" ||
            nome == "IPI_ESTABELECIMENTOS")
            continue;
        // Counts parent keys from the first column up to the first column that is neither a parent
        // key nor In_Ficha. For PJ_DIRIGENTES_SOCIOS_TITULAR, In_Declaracao makes 1, In_Ficha is
        // passed over and In_Seq_Socio ends the loop, so the count is 1. IPI_ESTABELECIMENTOS
        // would reach 2, with In_Declaracao followed by its own In_Seq_Estabelecimento, which is
        // why it is skipped above.
        int chaves = 0;
        for (const InfoCampo& f : c) {
            // Case is ignored here because SQL column names are not case-sensitive and the shipped
            // tables mix spellings such as In_ and IN_.
            if (kChavesCopia.contains(f.nome, Qt::CaseInsensitive))
                ++chaves;
            else if (f.nome.compare("In_Ficha", Qt::CaseInsensitive) != 0)
                break;
        }
        // Zero would leave the backup without a column to select rows by, and two would leave it
        // unclear which one to use.
        EXPECT_EQ(chaves, 1);
    }
    // The sixty identification columns fill positions 1 to 60, and the column that a
    // copy never carries is last.
    const QList<InfoCampo> d = campos("DECLARACAO");
    // Keeping it last means that a copy can leave it out without shifting the position of any
    // other column. A new column of DECLARACAO must therefore go before it.
    EXPECT_EQ(d.last().nome, "In_Decla_Excluida");
    // A sample of columns that must lie inside the identification block. Their exact place is left
    // open; only the range 1 to 60 is required.
    for (const char* n :
         {"In_Situacao_Declaracao", "Da_Desenquadramento", "In_Tipo_Entidade_Imunes_Isentas",
          "In_Efetuou_Vendas_Exportadora", "In_Meses_Apuracao_IR_CSLL",
          "Pri_Trimestre_Arbitramento", "In_Qtd_Meses_Periodo"}) {
        // Plain search by name. If the name is missing, i ends at d.size(); since position 61 is
        // itself a required column, that is above 60 and the range check below fails.
        int i = 0;
        while (i < d.size() && d[i].nome != n)
            ++i;
        EXPECT_TRUE(i >= 1 && i <= 60) << n;
    }
    // Skipping comes last, after the tables that do exist have been checked. Moved into the loop,
    // the skip would leave the test at the first missing sheet and hide faults in the later
    // tables.
    if (!faltam.isEmpty())
        GTEST_SKIP() << "o dicionário ainda não tem as fichas de "
                     << faltam.join(", ").toStdString();
}

// Finds the tables by asking the database instead of keeping a list, so a table added to the
// schema later is covered without a change here. Rows are built from the column descriptions
// alone.
TEST_F(EsquemaTest, ExcluirUmaDeclaracaoNaoDeixaLinhaDelaEmTabelaAlguma) {
    // Two declarations, each with a row in every table that belongs to a declaration;
    // deleting the first leaves exactly the rows of the second.
    QMap<QString, QVariant> pais[2];
    // Both declarations go through the same steps and differ in the last digit of Nu_CNPJ:
    // 11222333000180 for k = 0 and 11222333000181 for k = 1.
    for (int k = 0; k < 2; ++k) {
        banco.Execute("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES (?)",
                      {QString("1122233300018%1").arg(k)});
        // Picks up the key of the row just inserted, which relies on the auto-number giving the
        // newest row the highest value. The same holds for the three max() queries below, so each
        // must run before the next round inserts again.
        QVariant id = valor("SELECT max(In_Declaracao) FROM DECLARACAO");
        // The three parent tables are filled first, because the sheets below them need an existing
        // establishment, company or entry to point to.
        banco.Execute("INSERT INTO IPI_ESTABELECIMENTOS (In_Declaracao) VALUES (?)", {id});
        banco.Execute("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao) VALUES (?)", {id});
        banco.Execute(
            "INSERT INTO TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha) VALUES (?, '30')",
            {id});
        // Maps a lower-case column name to the value that ties a row to declaration k. The column
        // declaselec is a second name under which tables hold the declaration number, so it gets
        // the same id. A schema that brings in another name for a parent key needs an entry here.
        pais[k] = {{"in_declaracao", id},
                   {"declaselec", id},
                   {"in_seq_estabelecimento",
                    valor("SELECT max(In_Seq_Estabelecimento) FROM IPI_ESTABELECIMENTOS")},
                   {"in_seq_empresa", valor("SELECT max(In_Seq_Empresa) FROM LE_LUCROS_EXTERIOR")},
                   {"in_seq_ent_sai",
                    valor("SELECT max(In_Seq_Ent_Sai) FROM TC_ENTRADAS_SAIDAS_EXTERIOR")}};
    }
    // These already have their row per declaration from the loop above. A second insert would
    // leave two rows after the delete, where exactly 1 is expected.
    const QSet<QString> feitas = {"DECLARACAO", "IPI_ESTABELECIMENTOS", "LE_LUCROS_EXTERIOR",
                                  "TC_ENTRADAS_SAIDAS_EXTERIOR"};
    // Tables to be counted after the delete. The four filled by hand are included too, because t
    // is added before the test on feitas.
    QStringList tabelas;
    for (const QString& t : banco.Tabelas()) {
        // Leaves out the code tables, the dictionary, the two tables of general data and the
        // internal tables of SQLite. Their rows belong to no declaration, so the cascade must not
        // be expected to touch them.
        if (t.startsWith("CB_") || t.startsWith("DIC_") || t == "HEADER" ||
            t == "PROPRIEDADES_CAMPO" || t.startsWith("sqlite_"))
            continue;
        tabelas << t;
        if (feitas.contains(t))
            continue;
        for (int k = 0; k < 2; ++k) {
            // nomes, marcas and valores grow in step, one entry for each column used, so that the
            // nth "?" is bound to the nth name.
            QStringList nomes, marcas;
            QVariantList valores;
            bool temPai = false;
            for (const InfoCampo& f : campos(t)) {
                // Lowered to match the keys of pais, which are written in lower case.
                QString chave = f.nome.toLower();
                // The database numbers these itself. This test comes before the parent lookup, so
                // a table's own auto-number is not filled with a parent's value even if it shares
                // the name.
                if (f.autoNumero)
                    continue;
                // A parent key is always filled, even where the column is optional. Otherwise the
                // row would stay unlinked and survive the delete.
                if (pais[k].contains(chave)) {
                    valores << pais[k][chave];
                    temPai = true;
                } else if (f.obrigatorio && f.padrao.isNull()) {
                    // A required column without a default needs some value or the insert is
                    // refused. One character fits a text column of any width, and 1 fits the
                    // numeric kinds.
                    valores << (f.tipo == dbText ? QVariant("1") : QVariant(1));
                } else {
                    // Optional columns and those with a default are left out of the statement.
                    // Jumping from here also skips the two appends below, which keeps the three
                    // lists equally long.
                    continue;
                }
                nomes << f.nome;
                marcas << "?";
            }
            // A table with no known parent column stops the test. Whoever adds one must either
            // link it to a declaration or name it among the exclusions above.
            ASSERT_TRUE(temPai) << t.toStdString() << " não pertence a uma declaração";
            // Table and column names cannot be bound as parameters, so they are written into the
            // text. They come from the database's own schema. The values are bound.
            banco.Execute(QString("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(t, nomes.join(","), marcas.join(",")),
                          valores);
        }
    }
    // This one statement is the whole subject of the test: nothing else is deleted by hand, so
    // whatever disappears elsewhere does so through the rules of the schema.
    banco.Execute("DELETE FROM DECLARACAO WHERE In_Declaracao = ?", {pais[0]["in_declaracao"]});
    // Each table held two rows, one per declaration, so 1 must remain. A 2 means that the row of
    // the deleted declaration stayed, and a 0 that the delete reached too far. The count also
    // relies on these tables being empty in the shipped database.
    for (const QString& t : tabelas)
        EXPECT_EQ(valor(QString("SELECT count(*) FROM %1").arg(t)).toInt(), 1) << t.toStdString();
    // Deleting an establishment takes its sheets with it, and nothing else.
    banco.Execute("DELETE FROM IPI_ESTABELECIMENTOS");
    // Each of these still held the row of the second declaration's establishment, so the count
    // must fall from 1 to 0.
    for (const char* t : {"IPI_APURACAO_SALDO", "IPI_REMETENTE_DESTINATARIO_MERC_INS",
                          "IPI_ENTRADAS_SAIDAS_MERC_INS"})
        EXPECT_EQ(valor(QString("SELECT count(*) FROM %1").arg(t)).toInt(), 0) << t;
    // The cascade runs from parent to child only: the second declaration stays although its
    // establishment is gone.
    EXPECT_EQ(valor("SELECT count(*) FROM DECLARACAO").toInt(), 1);
}

// No declaration is inserted here, so the number 0 has no parent row. The insert works only while
// ERRO_PENDENCIA does not demand an existing declaration; a refusal would surface as an exception
// and fail the test.
TEST_F(EsquemaTest, RegistrosDeImportacaoSemDeclaracaoSaoAceitos) {
    // A refused header is recorded before any declaration exists, under declaration 0.
    banco.Execute(
        "INSERT INTO ERRO_PENDENCIA (In_Declaracao, In_Modulo, Co_Chave) VALUES (0, 3, 'VORN')");
    EXPECT_EQ(valor("SELECT count(*) FROM ERRO_PENDENCIA WHERE In_Declaracao = 0").toInt(), 1);
}

// The bound list window builds its grid from the table: hidden key and auto-number
// columns, then the order column before the first data column; N and Co_Pais_N get
// no column. It reads the country of sheets 31 and 33 from grid column 5, totals the
// last-but-one column of sheets 23 to 26 and writes "TOTAL" under column 4 or 6.
QStringList GradeBound(const QList<InfoCampo>& campos) {
    // Key columns that the grid hides. This is not the same set as kChavesCopia: In_Ficha is in it
    // and In_Seq_Empresa is not. Names must match in exact case.
    static const QStringList chaves = {"In_Declaracao", "In_Ficha", "In_Seq_Estabelecimento",
                                       "In_Seq_Ent_Sai"};
    // Found in a pass of its own, because the order column goes in before the first data column,
    // and N may stand after that point in the table.
    bool temN = false;
    for (const InfoCampo& c : campos)
        temN = temN || c.nome == "N";
    QStringList grade;
    bool primeira = true;
    for (const InfoCampo& c : campos) {
        // These add no entry at all, so later columns move up by one, and they do not count as the
        // first data column either.
        if (c.nome == "N" || c.nome == "Co_Pais_N")
            continue;
        // A hidden column still takes a grid position, so a placeholder keeps the count right.
        // With three leading keys at 0 to 2 and "Ordem" at 3, the first data field lands in column
        // 4, where the establishment list expects Nu_CNPJ_CPF.
        if (c.autoNumero || chaves.contains(c.nome)) {
            grade << "(oculta)";
            continue;
        }
        // Runs once at most, since primeira is cleared right after. A table without N gets no
        // order column, and its data columns start one place earlier.
        if (primeira && temN)
            grade << "Ordem";
        primeira = false;
        grade << c.nome;
    }
    return grade;
}

// Checks the grid in three steps: the columns that the window addresses by number, the presence of
// Caption and Format for each visible field, and the exact Format of the fields that need a
// special one.
TEST_F(EsquemaTest, ListasVinculadasTemPropriedadesEColunasNoLugar) {
    struct Caso {
        const char* tabela;
        // A value of 0 or more counts from the left; a negative one counts back from the end, so
        // -2 is the last column but one.
        int coluna;        // grid column
        const char* campo; // field expected there
    };
    const Caso casos[] = {
        {"TC_REMETENTES_DESTINATARIO_DIVISAS", 5, "Co_Pais"},
        {"IPI_REMETENTE_DESTINATARIO_MERC_INS", 4, "Nu_CNPJ_CPF"},                    // "TOTAL"
        {"IPI_REMETENTE_DESTINATARIO_MERC_INS", -2, "Va_Remet_Desti_Mercad_Insumos"}, // total
        {"IPI_ENTRADAS_SAIDAS_MERC_INS", 6, "NO_MERCADORIA_INSUMO"},                  // "TOTAL"
        {"IPI_ENTRADAS_SAIDAS_MERC_INS", -2, "Va_Mercadoria_Insumo"},                 // total
    };
    for (const Caso& c : casos) {
        QStringList grade = GradeBound(campos(c.tabela));
        // For a grid of 8 entries, -2 becomes 6, the seventh entry. The cast keeps the sum signed.
        int i = c.coluna >= 0 ? c.coluna : static_cast<int>(grade.size()) + c.coluna;
        // value() yields an empty string for an index outside the list, so a grid that is too
        // short shows up as a mismatch and not as a crash.
        EXPECT_EQ(grade.value(i), c.campo) << c.tabela << " coluna " << c.coluna;
    }
    // Every data column says how it is shown and what it takes.
    for (const char* t : {"TC_REMETENTES_DESTINATARIO_DIVISAS",
                          "IPI_REMETENTE_DESTINATARIO_MERC_INS", "IPI_ENTRADAS_SAIDAS_MERC_INS"}) {
        for (const QString& campo : GradeBound(campos(t))) {
            // These two texts are made up by GradeBound and are not fields of the table, so the
            // property table has nothing on them.
            if (campo == "(oculta)" || campo == "Ordem")
                continue;
            // Only the presence of the property is required here; an empty caption also passes.
            EXPECT_TRUE(banco.Propriedade(t, campo, "Caption").has_value())
                << t << "." << campo.toStdString();
            EXPECT_TRUE(banco.Propriedade(t, campo, "Format").has_value())
                << t << "." << campo.toStdString();
        }
    }
    struct Tipo {
        const char* tabela;
        const char* campo;
        // The format is stored and compared as text, so "-2" must match character by character.
        const char* formato;
    };
    const Tipo tipos[] = {
        {"TC_REMETENTES_DESTINATARIO_DIVISAS", "Co_Pais", "-2"},
        {"TC_REMETENTES_DESTINATARIO_DIVISAS", "In_Condicao_Pessoa", "-3"},
        {"IPI_REMETENTE_DESTINATARIO_MERC_INS", "Nu_CNPJ_CPF", "-1"},
        {"IPI_REMETENTE_DESTINATARIO_MERC_INS", "IN_SUBSTITUICAO_TRIBUTARIA", "32"},
        {"IPI_ENTRADAS_SAIDAS_MERC_INS", "CO_CLASSIFICACAO_FISCAL", "25"},
        {"IPI_ENTRADAS_SAIDAS_MERC_INS", "IN_SUBSTITUICAO_TRIBUTARIA", "32"},
    };
    // A missing property reads as "?", which equals none of the expected formats, so the failure
    // shows plainly that the entry is absent.
    for (const Tipo& t : tipos)
        EXPECT_EQ(banco.Propriedade(t.tabela, t.campo, "Format").value_or("?"), t.formato)
            << t.tabela << "." << t.campo;
}

// Program code compares against these literal codes, so a change in the shipped code tables that
// looks harmless would alter behaviour. Each case reduces its question to one value.
TEST_F(EsquemaTest, CodigosFixosComSeuSignificado) {
    struct Caso {
        // Lists are joined by group_concat over an ordered subquery, which makes contents and
        // order one comparable text. Rules are put as a count of the rows that break them, so "0"
        // means that the rule holds throughout.
        const char* sql;
        // Also pins empty names: "0=;1=Bens" needs the name of code 0 to be empty text. Were it
        // null, the joined piece would be null too, and group_concat would drop it.
        const char* esperado;
    };
    // Some comparisons inside the queries depend on fixed widths: '05' < '06' is a comparison of
    // text and orders properly only because both codes have two digits. Likewise Co_Pais '105'
    // must agree with the number 105 in Co_Pais_N.
    const Caso casos[] = {
        {"SELECT No_Municipio || '/' || Co_Uf FROM CB_MUNICIPIO WHERE Co_Municipio = '1178'",
         "FIGUEIRAO/MS"},
        {"SELECT No_Municipio || '/' || Co_Uf FROM CB_MUNICIPIO WHERE Co_Municipio = '1184'",
         "IPIRANGA DO NORTE/MT"},
        {"SELECT No_Municipio || '/' || Co_Uf FROM CB_MUNICIPIO WHERE Co_Municipio = '1186'",
         "ITANHANGA/MT"},
        {"SELECT No_Municipio || '/' || Co_Uf FROM CB_MUNICIPIO WHERE Co_Municipio = '1188'",
         "AROEIRAS DO ITAIM/PI"},
        {"SELECT No_Pais FROM CB_PAIS WHERE Co_Pais = '105'", "Brasil"},
        {"SELECT group_concat(In_Tributacao || '=' || No_Tributacao, ';') FROM "
         "(SELECT * FROM CB_FORMA_TRIBUTACAO WHERE In_Tributacao <> '0' ORDER BY In_Tributacao)",
         "1=Lucro Real;2=Lucro Presumido;3=Lucro Arbitrado;4=Lucro Real/Arbitrado;5=Lucro "
         "Presumido/Arbitrado;"
         "6=Imune do IRPJ;7=Isenta do IRPJ;8=Lucro Presumido/Real;9=Lucro "
         "Presumido/Real/Arbitrado"},
        {"SELECT count(*) FROM CB_FORMA_TRIBUTACAO WHERE In_Tributacao = '0'", "1"},
        {"SELECT group_concat(In_Situacao || '=' || No_Situacao, ';') FROM "
         "(SELECT * FROM CB_SITUACAO WHERE In_Situacao <> '0' ORDER BY In_Situacao)",
         "1=Extinção;2=Fusão;3=Incorporação/Incorporada;4=Incorporação/Incorporadora;5=Cisão Total;"
         "6=Cisão Parcial;7=Desenquadramento"},
        // A normal declaration's file name has nothing after ORIGI or RETIF; the others
        // carry a text fit for a file name.
        {"SELECT No_Situacao_ArqGer FROM CB_SITUACAO WHERE In_Situacao = '0'", ""},
        {"SELECT count(*) FROM CB_SITUACAO WHERE In_Situacao <> '0' AND "
         "(No_Situacao_ArqGer = '' OR No_Situacao_ArqGer LIKE '%.%' OR No_Situacao_ArqGer <> "
         "upper(No_Situacao_ArqGer))",
         "0"},
        {"SELECT group_concat(Co_Tipo_Operacao || '=' || No_Tipo_Operacao, ';') FROM "
         "(SELECT * FROM CB_TIPO_OPERACAO ORDER BY Co_Tipo_Operacao)",
         "0=;1=Bens;2=Serviços;3=Direitos;4=Operações Financeiras;5=Não Especificadas"},
        {"SELECT group_concat(Co_Classificacao_Fiscal || '=' || No_Classificacao_Fiscal, ';') FROM "
         "(SELECT * FROM CB_CLASSIFICACAO_FISCAL WHERE Co_Classificacao_Fiscal <> '0' ORDER BY 1)",
         "1=Filial;2=Sucursal;3=Controlada;4=Coligada"},
        {"SELECT group_concat(In_Qualificacao, '') FROM (SELECT * FROM CB_QUALIFICACAO ORDER BY 1)",
         "01234"},
        {"SELECT group_concat(Co_SimNao || '=' || No_SimNao, ';') FROM (SELECT * FROM CB_SIM_NAO "
         "ORDER BY 1)",
         "0=;1=Sim;2=Não"},
        {"SELECT group_concat(Co_Tipo_Contribuinte || '=' || No_Tipo_Contribuinte, ';') FROM "
         "(SELECT * FROM CB_TIPO_CONTRIBUINTE ORDER BY 1)",
         "01=PESSOA JURÍDICA;02=PESSOA FÍSICA"},
        {"SELECT No_Periodo FROM CB_PERIODO WHERE Co_Periodo = '00'", "Mensal"},
        {"SELECT group_concat(Co_Credor_Devedor || '=' || No_Credor_Devedor, ';') FROM "
         "(SELECT * FROM CB_CREDOR_DEVEDOR WHERE Co_Credor_Devedor <> '0' ORDER BY 1)",
         "1=Credor;2=Devedor"},
        {"SELECT group_concat(Co_Metodo || '=' || No_Metodo, ';') FROM "
         "(SELECT * FROM CB_METODO WHERE In_Entr_Saida = 2 AND Co_Metodo <> '0' ORDER BY "
         "Co_Metodo)",
         "1=PIC - Preços Independentes Comparados;2=PRL 20% - Revenda - Preço de Revenda menos "
         "Lucro;"
         "3=PRL 60% - Produção - Preço de Revenda menos Lucro;4=CPL - Custo de Produção mais "
         "Lucro"},
        {"SELECT count(*) FROM CB_METODO WHERE Co_Metodo = '0'", "2"},
        // Establishment kinds below "06" are industrial (group 1), the others equiparados.
        {"SELECT count(*) FROM CB_TIPO_ESTABELECIMENTO WHERE Co_Tipo_Estabelecimento <> '00' AND "
         "(Co_Tipo_Estabelecimento < '06') <> (Id_Grupo_Tipo = '1')",
         "0"},
        {"SELECT count(*) FROM CB_TIPO_ESTABELECIMENTO WHERE Co_Tipo_Estabelecimento = '00'", "2"},
        {"SELECT group_concat(Co_Tipo_Entidade_Imunes_Isentas, ' ') FROM (SELECT * FROM "
         "CB_TIPO_ENTIDADE_IMUNES_ISENTAS "
         "WHERE In_Forma_Tributacao = '7' AND Co_Tipo_Entidade_Imunes_Isentas IN ('06', '11', "
         "'12') ORDER BY 2)",
         "06 11 12"},
        // Revenue codes withheld at source and the payers they serve.
        {"SELECT group_concat(Co_Receita, ' ') FROM (SELECT * FROM CB_RECEITA_IR_CSLL_RET_FONTE "
         "WHERE In_Orgao_Publico IN (1, 3) ORDER BY 1)",
         "2640 4085 4397"},
        {"SELECT count(*) FROM CB_RECEITA_IR_CSLL_RET_FONTE WHERE In_Orgao_Publico IN (2, 3) AND "
         "Co_Receita IN "
         "('0916','0924','1708','3277','3426','5204','5232','5273','5557','5706','5928','5936','"
         "5944','6800','6813',"
         "'8045','8468','9385','9999','5952','5987','9998','2631')",
         "23"},
        {"SELECT group_concat(Co_Beneficio_Fiscal, '') FROM (SELECT * FROM CB_BENEFICIO_FISCAL "
         "ORDER BY 1)",
         "12345678"},
        {"SELECT group_concat(Co_Projeto, '') FROM (SELECT * FROM CB_PROJETO ORDER BY 1)",
         "012345678"},
        {"SELECT group_concat(Co_Condicao_Pessoa, '') FROM (SELECT * FROM CB_CONDICAO_PESSOA ORDER "
         "BY 1)",
         "123"},
        {"SELECT count(*) FROM CB_PAMES", "12"},
        {"SELECT count(*) FROM CB_UF", "27"},
        {"SELECT No_Natureza_Juridica FROM CB_NATUREZA_JURIDICA WHERE Co_Natureza_Juridica = "
         "'2143'",
         "Cooperativa"},
        {"SELECT count(*) FROM CB_ATIVIDADE_ECONOMICA WHERE Co_Atividade = '6622300'", "1"},
        // Empty codes that mean "none" are accepted by the code lists.
        {"SELECT count(*) FROM CB_MOEDA WHERE Co_Moeda = '000'", "1"},
        {"SELECT count(*) FROM CB_CNC WHERE Co_Natureza_CNC = '00000'", "1"},
        // Every code of a fixed width has that width.
        {"SELECT count(*) FROM CB_MUNICIPIO WHERE length(Co_Municipio) <> 4", "0"},
        {"SELECT count(*) FROM CB_PAIS WHERE length(Co_Pais) <> 3 OR Co_Pais_N <> CAST(Co_Pais AS "
         "INTEGER)",
         "0"},
        {"SELECT count(*) FROM (SELECT Co_Uf FROM CB_MUNICIPIO EXCEPT SELECT Co_Uf FROM CB_UF)",
         "0"},
    };
    // Results are compared as text, so a count of 27 is matched with "27". Both strings are read
    // as UTF-8 because names such as "Extinção" carry accents.
    for (const Caso& c : casos)
        EXPECT_EQ(valor(QString::fromUtf8(c.sql)).toString(), QString::fromUtf8(c.esperado))
            << c.sql;
}

// The shipped table already holds code 1188, so the test deletes it first to reproduce the state
// of a database that lacks it.
TEST_F(EsquemaTest, MunicipiosEntramPorPosicao) {
    // Start-up inserts a missing municipality by column position: code, name, UF.
    banco.Execute("DELETE FROM CB_MUNICIPIO WHERE Co_Municipio = '1188'");
    // An INSERT without a column list needs exactly as many values as the table has columns. A
    // fourth column in CB_MUNICIPIO, or another order, would break it.
    banco.Execute("Insert into CB_MUNICIPIO VALUES('1188','AROEIRAS DO ITAIM', 'PI')");
    // Reads back by column name. Had name and UF changed places, the WHERE would find no row and
    // the result would not be "PI".
    EXPECT_EQ(
        valor("SELECT Co_Uf FROM CB_MUNICIPIO WHERE No_Municipio = 'AROEIRAS DO ITAIM'").toString(),
        "PI");
}

} // namespace
