// The whole shipped dictionary: every sheet code of the folder rules has its row,
// every record of the delivery file has a layout the writer and the import can walk,
// and the records of the information sheets put each field the declaration's rules
// name in the table column those rules read.

#include "support/banco_teste.h"

#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct Codigo {
    const char* codigo;
    int pasta;
};

// Every sheet code the folder rules produce, with its folder.
const Codigo kFichas[] = {
    {"01", 1},   {"02", 1},   {"03", 1},   {"04A", 2},  {"04AR", 2}, {"04B", 2},  {"04C", 2},
    {"05A", 2},  {"05AR", 2}, {"05B", 2},  {"05C", 2},  {"06A", 2},  {"06AR", 2}, {"06B", 2},
    {"06C", 2},  {"08", 2},   {"09A", 2},  {"09AR", 2}, {"09B", 2},  {"09C", 2},  {"10", 2},
    {"11", 2},   {"12A", 2},  {"12B", 2},  {"13", 2},   {"14A", 2},  {"14B", 2},  {"15", 2},
    {"16", 3},   {"17", 3},   {"17R", 3},  {"18A", 3},  {"18B", 3},  {"19", 4},   {"20", 4},
    {"21", 4},   {"22", 4},   {"23", 4},   {"24", 4},   {"25", 4},   {"26", 4},   {"27", 5},
    {"28", 5},   {"29A", 5},  {"29B", 5},  {"30", 5},   {"31", 5},   {"32", 5},   {"33", 5},
    {"34", 5},   {"35", 5},   {"36A", 5},  {"36B", 5},  {"36C", 5},  {"36D", 5},  {"37A", 5},
    {"37B", 5},  {"37C", 5},  {"37D", 5},  {"38", 5},   {"39", 5},   {"40", 5},   {"41", 5},
    {"42", 5},   {"43", 5},   {"44", 5},   {"45", 5},   {"46", 5},   {"47", 5},   {"48", 5},
    {"49", 5},   {"50", 5},   {"51A", 5},  {"51B", 5},  {"52", 5},   {"53", 5},   {"54", 5},
    {"55", 5},   {"56", 5},   {"57", 5},   {"58", 5},   {"59", 5},   {"60", 5},   {"61A", 5},
    {"61B", 5},  {"62A", 5},  {"62B", 5},  {"63", 5},   {"64", 6},
};

class DicionarioCompleto : public ::testing::Test {
protected:
    teste::PastaPrograma pasta;
    db::Banco banco = pasta.abre();
};

// The sheet list takes every sheet's row through the join with its folder, and copies
// the numeric columns into 16-bit fields: none may be missing.
TEST_F(DicionarioCompleto, TodaFichaDasPastasTemSuaLinha) {
    for (const Codigo& c : kFichas) {
        const QString codigo = QString::fromLatin1(c.codigo);
        db::Recordset rs = banco.OpenRecordset(
            QStringLiteral("SELECT f.*, p.No_Pasta FROM DIC_FICHAS f JOIN DIC_PASTAS p "
                           "ON p.Nu_Pasta = f.Nu_Pasta WHERE f.Nu_Ficha = ?"),
            db::dbOpenSnapshot, {codigo});
        if (rs.Eof()) {
            ADD_FAILURE() << c.codigo << ": sem linha em DIC_FICHAS com pasta";
            continue;
        }
        EXPECT_EQ(rs.Valor(QStringLiteral("Nu_Pasta")).toInt(), c.pasta) << c.codigo;
        EXPECT_TRUE(rs.Valor(QStringLiteral("No_Descricao"))
                        .toString()
                        .startsWith(QStringLiteral("Ficha %1 ").arg(codigo)))
            << c.codigo;
        for (const char* coluna :
             {"Nu_Max_Colunas", "Nu_Max_Linhas", "Nu_Pri_Col_Captacaocol1", "Nu_Ult_Col_Captacaocol1",
              "Nu_Pri_Lin_Util_col1", "Nu_Ult_Lin_Util_col1", "Nu_Pri_Lin_Foco_col1",
              "Nu_Pri_Col_Captacaocol2", "Nu_Ult_Col_Captacaocol2", "Nu_Pri_Lin_Util_col2",
              "Nu_Ult_Lin_Util_col2", "Nu_Pri_Lin_Foco_col2", "Nu_Pri_Col_Captacaocol3",
              "Nu_Ult_Col_Captacaocol3", "Nu_Pri_Lin_Util_col3", "Nu_Ult_Lin_Util_col3",
              "Nu_Pri_Lin_Foco_col3", "Nu_Tamanho_Registro", "Nu_Pri_Cpo_Tabela", "Nu_Ult_Cpo_Tabela",
              "Nu_Qtd_Colunas"})
            EXPECT_FALSE(rs.Valor(QString::fromLatin1(coluna)).isNull()) << c.codigo << " " << coluna;
    }
}

// Every record the writer builds from the dictionary: R01 and the records of every
// sheet, and the records that are no sheet but whose size the writer looks up. The
// fields follow each other from position 1 without gaps, the record size is their
// width plus the check code and CR LF, and the key (the fields before the first one
// that a table column fills) has the width of its form.
TEST_F(DicionarioCompleto, TodoRegistroDoArquivoTemSeuLeiaute) {
    QStringList codigos;
    for (const Codigo& c : kFichas)
        codigos << QString::fromLatin1(c.codigo);
    codigos << QStringLiteral("R88") << QStringLiteral("T9");
    const QMap<QString, int> tamanhos{{QStringLiteral("01"), 124},
                                      {QStringLiteral("R88"), 316},
                                      {QStringLiteral("T9"), 104}};
    for (const QString& codigo : codigos) {
        const std::string onde = codigo.toStdString();
        db::Recordset fi = banco.OpenRecordset(
            QStringLiteral("SELECT * FROM DIC_FICHAS WHERE Nu_Ficha = ?"), db::dbOpenSnapshot, {codigo});
        if (fi.Eof()) {
            ADD_FAILURE() << onde << ": sem linha em DIC_FICHAS";
            continue;
        }
        const int tamanho = fi.Valor(QStringLiteral("Nu_Tamanho_Registro")).toInt();
        const int priLayout = fi.Valor(QStringLiteral("Nu_Pri_Cpo_Layout")).toInt();
        if (tamanhos.contains(codigo)) {
            EXPECT_EQ(tamanho, tamanhos.value(codigo)) << onde;
        }
        db::Recordset rs = banco.OpenRecordset(
            QStringLiteral("SELECT Nu_Ordem_Layout, Nu_Pos_Inicial, Nu_Pos_Final, Nu_Tamanho FROM DIC_LINHAS "
                           "WHERE Nu_Ficha = ? AND In_Tipo_Apresentacao IN (0, 1, 3) AND "
                           "Nu_Ordem_Layout <> 0 ORDER BY Nu_Linha_Corrida, Nu_Ordem_Layout"),
            db::dbOpenSnapshot, {codigo});
        int ordem = 0, posicao = 1, chave = -1;
        for (; !rs.Eof(); rs.MoveNext()) {
            const int o = rs.Valor(0).toInt();
            EXPECT_EQ(o, ordem + 1) << onde << ": campo fora de ordem";
            EXPECT_EQ(rs.Valor(1).toInt(), posicao) << onde << " campo " << o;
            EXPECT_EQ(rs.Valor(2).toInt(), posicao + rs.Valor(3).toInt() - 1) << onde << " campo " << o;
            if (o == priLayout)
                chave = posicao - 1;
            ordem = o;
            posicao += rs.Valor(3).toInt();
        }
        EXPECT_GT(ordem, 0) << onde << ": sem campos";
        EXPECT_EQ(posicao - 1 + 10 + 2, tamanho) << onde;
        if (codigo.front().isDigit()) {
            // R01 carries only its type before the declaration's fields; the records
            // of 20 to 26 carry the establishment after the declaration part; in a 29B
            // record the "0" that the writer puts before field 9 stands in field 8.
            const int numero = codigo.left(2).toInt();
            const int esperada = numero == 1                      ? 8
                                 : (numero >= 20 && numero <= 26) ? 38
                                 : codigo == QLatin1String("29B") ? 25
                                                                  : 24;
            EXPECT_EQ(chave, esperada) << onde << ": largura da chave (-1: não há o campo "
                                       << priLayout << ")";
        }
    }
}

// The loader of the sheet tables reads the codes in ascending order and stops at the
// first one that is not a sheet number up to 64; the records that are no sheet have
// no folder, so they never enter the sheet table or a sheet list.
TEST_F(DicionarioCompleto, RegistrosQueNaoSaoFichasVemDepoisDeTodasAsFichas) {
    db::Recordset rs = banco.OpenRecordset(
        QStringLiteral("SELECT f.Nu_Ficha, p.Nu_Pasta FROM DIC_FICHAS f LEFT JOIN DIC_PASTAS p "
                       "ON p.Nu_Pasta = f.Nu_Pasta ORDER BY f.Nu_Ficha"),
        db::dbOpenSnapshot);
    QString primeiroRegistro;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString codigo = rs.Valor(0).toString();
        bool numero = false;
        const int n = codigo.left(2).toInt(&numero);
        const bool ficha = numero && codigo[0].isDigit() && codigo[1].isDigit() && n >= 1 && n <= 64;
        if (!ficha) {
            if (primeiroRegistro.isEmpty())
                primeiroRegistro = codigo;
            EXPECT_TRUE(rs.Valor(1).isNull()) << codigo.toStdString() << " tem pasta";
        } else {
            EXPECT_TRUE(primeiroRegistro.isEmpty())
                << codigo.toStdString() << " vem depois de " << primeiroRegistro.toStdString();
        }
    }
    EXPECT_FALSE(primeiroRegistro.isEmpty());
}

// ---------------------------------------------------------------- information sheets

// The table column that each layout field of a sheet's record fills, walked as the
// writer and the import walk it: from the first field after the key and the table's
// first mapped column, one column per field, a field of format 0 taking none, and the
// columns that the records of 19, 51A and 51B pass over.
QMap<int, QString> ColunasDoRegistro(db::Banco& banco, const QString& codigo, int coluna) {
    QMap<int, QString> r;
    db::Recordset fi = banco.OpenRecordset(
        QStringLiteral("SELECT No_Tabela, Nu_Pri_Cpo_Tabela, Nu_Pri_Cpo_Layout FROM DIC_FICHAS "
                       "WHERE Nu_Ficha = ?"),
        db::dbOpenSnapshot, {codigo});
    if (fi.Eof())
        return r;
    QStringList colunas;
    for (const db::InfoCampo& c : banco.Campos(fi.Valor(0).toString()))
        colunas << c.nome;
    int p = fi.Valor(1).toInt();
    const int pri = fi.Valor(2).toInt();
    db::Recordset rs = banco.OpenRecordset(
        QStringLiteral("SELECT Nu_Ordem_Layout, Co_FormatoCol%1 FROM DIC_LINHAS WHERE Nu_Ficha = ? AND "
                       "In_Tipo_Apresentacao IN (0, 1, 3) AND Nu_Ordem_Layout >= ? "
                       "ORDER BY Nu_Linha_Corrida, Nu_Ordem_Layout")
            .arg(coluna),
        db::dbOpenSnapshot, {codigo, pri});
    for (; !rs.Eof(); rs.MoveNext()) {
        if (rs.Valor(1).toInt() == 0)
            continue;
        r.insert(rs.Valor(0).toInt(), colunas.value(p));
        if (codigo == QLatin1String("19") && p == 5)
            p = 7;
        else if (codigo.startsWith(QLatin1String("51")) && p == 7)
            p = 12;
        else if (codigo == QLatin1String("51B") && p == 12)
            p = 15;
        else
            ++p;
    }
    return r;
}

struct CampoNomeado {
    const char* ficha;
    int campo;        // Nu_Ordem_Layout
    const char* coluna;
    int largura;      // 0: not fixed by the rules
};

// The fields that the import's domain and cross-field rules and the checks name by
// their number, with the column they read and the width their values need.
const CampoNomeado kCamposNomeados[] = {
    {"41", 7, "Co_Pais", 3},       {"41", 8, "In_Homepage", 1},     {"41", 9, "In_Servidor_Disposicao", 1},
    {"42", 7, "Co_Pais", 3},       {"42", 8, "Va_Direitos_Rel_Software", 0},
    {"42", 14, "Va_Direitos_Cultivares", 0},
    {"44", 7, "Co_Pais", 3},       {"44", 8, "Va_Direitos_Rel_Software", 0},
    {"44", 14, "Va_Direitos_Cultivares", 0},
    {"43", 7, "Co_Pais", 3},       {"43", 8, "Va_Servicos_Com_Transferencia", 0},
    {"43", 13, "Va_Dividendos", 0},
    {"45", 7, "Co_Pais", 3},       {"45", 8, "Va_Servicos_Com_Transferencia", 0},
    {"45", 15, "Va_Dividendos_Juridica", 0},
    {"50", 7, "Co_Pais", 3},       {"50", 8, "In_PF_PJ", 2},        {"50", 9, "Nu_CPF_CNPJ", 14},
    {"50", 10, "No_Nome_Empresarial", 0},                          {"50", 11, "In_Qualificacao_Socio", 2},
    {"50", 12, "Va_Percentual_Total", 5},                          {"50", 13, "Va_Percentual_Votante", 5},
    {"50", 14, "Nu_CPF_Representante", 11},                        {"50", 15, "In_Qualificacao_Repre", 1},
    {"51A", 7, "Co_Pais", 3},      {"51A", 8, "In_PF_PJ", 2},       {"51A", 9, "Nu_CPF_CNPJ", 14},
    {"51A", 10, "No_Nome_Empresarial", 0},                         {"51A", 11, "In_Qualificacao_Socio", 2},
    {"51A", 12, "Va_Trabalho", 0}, {"51A", 16, "Va_IR_Retido_Fonte", 0},
    {"51B", 7, "Nu_CPF_CNPJ", 11}, {"51B", 8, "No_Nome_Empresarial", 0},
    {"51B", 9, "In_Qualificacao_Socio", 2},                        {"51B", 10, "Va_Trabalho", 0},
    {"51B", 11, "Va_Rendimentos", 0},                              {"51B", 12, "Va_IR_Retido_Fonte", 0},
    {"52", 7, "Nu_CNPJ", 14},      {"52", 8, "No_Empresarial", 0},  {"52", 9, "Va_Total", 14},
    {"52", 10, "Va_Percentual_Total", 5},                          {"52", 11, "Va_Percentual_Votante", 5},
    {"52", 12, "Va_Result_Patrimonial", 0},                        {"52", 13, "Co_Pais", 3},
    {"53", 7, "In_Evento", 1},     {"53", 8, "Da_Evento", 8},       {"53", 9, "Nu_CNPJ_Sucessora", 14},
    {"53", 10, "No_Empresarial", 0},                               {"53", 11, "Va_Percentual_Patrimonio_Liquido", 5},
    {"54", 7, "Nu_CNPJ", 14},      {"54", 8, "No_Fonte_Pagadora", 0},
    {"54", 9, "In_Orgao_Publico", 1},                              {"54", 10, "Co_Receita_IRRF", 4},
    {"54", 11, "Va_Rendimento_Bruto", 14},                         {"54", 12, "Va_IRRF", 0},
    {"54", 13, "Va_CSLLRF", 0},    {"54", 14, "Va_ContPrev", 0},
    {"55", 7, "Co_Tipo_Bem", 4},   {"55", 8, "Co_Pais", 3},         {"55", 9, "No_Descricao", 0},
    {"55", 10, "Va_AnoAnterior", 0},                               {"55", 11, "Va_AnoCalendario", 0},
    {"56", 7, "Nu_CNPJ_Fundo", 14}, {"56", 8, "Nu_Quotista", 12},   {"56", 9, "Nu_Quotas", 12},
    {"56", 10, "Va_Patrimonio", 14}, {"56", 11, "Da_Abertura", 8},  {"56", 12, "Data_Encerramento", 8},
    {"57", 7, "Nu_CNPJ_Beneficiario", 14},                         {"57", 8, "Co_Tipo_Beneficiario", 2},
    {"57", 9, "Co_Forma_Doacao", 2}, {"57", 10, "Valor", 0},
    {"58", 7, "Nu_CNPJ_Prod_Vendedor", 14},                        {"58", 8, "Co_NCM", 8},
    {"58", 9, "Valor_Compra", 0},  {"58", 10, "Valor_Exportado", 0},
    {"59", 7, "Nu_CNPJ_CE", 14},   {"59", 8, "Co_NCM", 8},          {"59", 9, "Va_Venda", 14},
    {"60", 7, "Nu_CNPJ_Estabelecimento", 6},                       {"60", 8, "Va_Receita_Bruta", 0},
    {"60", 9, "Co_CNAE", 7},
    {"61A", 8, "Linha_01", 0},     {"61A", 9, "Linha_02", 0},       {"61A", 17, "Linha_10", 0},
    {"61A", 18, "Linha_11", 1},    {"61A", 19, "Linha_12", 1},      {"61A", 20, "Linha_13", 1},
    {"61A", 21, "Linha_14", 1},
    {"61B", 8, "Linha_01", 0},     {"61B", 18, "Linha_11", 1},      {"61B", 19, "Linha_12", 1},
    {"61B", 20, "Linha_13", 1},
    {"62A", 16, "Linha_09", 0},    {"62A", 17, "Linha_10", 0},
    {"64", 8, "In_Entidade_Imune_Isenta", 1},                      {"64", 9, "Linha_01", 0},
    {"64", 11, "Linha_03", 0},     {"64", 12, "Linha_04", 0},       {"64", 25, "Linha_17", 0},
    {"64", 26, "Linha_18", 0},     {"64", 40, "Linha_32", 0},       {"64", 41, "Linha_33", 0},
    {"64", 42, "Linha_34", 7},     {"64", 43, "Linha_35", 7},
    {"19", 7, "Nu_CNPJ_Estabelecimento", 6},                       {"19", 8, "Co_Tipo_Estabelecimento", 2},
    {"19", 9, "Co_Atividade_Economica", 7},                        {"19", 10, "In_Substituto", 1},
    {"19", 11, "In_Escrit_Eletronico", 1},                         {"19", 12, "Da_Periodo_Inicial", 4},
    {"19", 13, "Da_Periodo_Final", 4},
    {"20", 9, "In_Movimento", 1},  {"20", 10, "Linha_01", 0},       {"20", 13, "Linha_04", 0},
    {"20", 14, "In_Credor_Devedor", 1},
    {"21", 9, "Linha_01", 0},      {"21", 17, "Linha_09", 0},       {"21", 26, "Linha_18", 0},
    {"22", 15, "Linha_07", 0},     {"22", 19, "Linha_11", 0},       {"22", 27, "Linha_19", 0},
    {"23", 8, "Nu_CNPJ_CPF", 14},  {"23", 10, "IN_SUBSTITUICAO_TRIBUTARIA", 1},
    {"25", 8, "Nu_CNPJ_CPF", 14},  {"25", 10, "IN_SUBSTITUICAO_TRIBUTARIA", 1},
    {"24", 8, "CO_CLASSIFICACAO_FISCAL", 8},                       {"24", 10, "NO_MERCADORIA_INSUMO", 0},
    {"24", 12, "IN_SUBSTITUICAO_TRIBUTARIA", 1},
    {"26", 8, "CO_CLASSIFICACAO_FISCAL", 8},                       {"26", 10, "NO_MERCADORIA_INSUMO", 0},
    {"26", 12, "IN_SUBSTITUICAO_TRIBUTARIA", 1},
    {"27", 8, "Linha_01", 14},     {"27", 9, "Linha_02", 5},        {"27", 11, "Linha_03", 5},
    {"27", 17, "Linha_06", 5},
    {"28", 7, "Co_Beneficio_Fiscal", 1},                           {"28", 8, "Co_Projeto", 1},
    {"28", 10, "Da_Inicio_Vigencia", 8},                           {"28", 11, "Da_Fim_Vigencia", 8},
    {"29A", 8, "In_PJ_Enquadrada", 1},                             {"29A", 9, "Linha_01", 0},
    {"30", 7, "Co_Tipo_Operacao", 1},                              {"30", 10, "Co_Produto_NCM", 8},
    {"30", 12, "Co_Unidade_Medida", 0},                            {"30", 13, "In_Op_Sujeita_Ajuste", 1},
    {"30", 14, "In_Metodo_Ajuste", 1},                             {"30", 21, "Co_Natureza_CNC", 5},
    {"30", 22, "Co_Moeda", 3},
    {"32", 7, "Co_Tipo_Operacao", 1},                              {"32", 14, "In_Metodo_Ajuste", 1},
    {"32", 21, "Co_Natureza_CNC", 5},                              {"32", 22, "Co_Moeda", 3},
    {"31", 8, "Co_Pais", 3},       {"31", 10, "In_Condicao_Pessoa", 1},
    {"33", 8, "Co_Pais", 3},       {"33", 10, "In_Condicao_Pessoa", 1},
    {"34", 7, "No_Empresa", 0},    {"34", 8, "In_Tipo_Empresa", 1}, {"34", 9, "In_Empresa_Lider", 1},
    {"34", 10, "Co_Pais", 3},      {"34", 11, "Va_Participacao", 5},
    {"35", 18, "Linha_11", 0},     {"35", 21, "Linha_14", 0},
    {"37C", 99, "Linha_92", 0},    {"37C", 113, "Linha_106", 0},    {"37C", 120, "Linha_113", 0},
};

TEST_F(DicionarioCompleto, CamposNomeadosDasFichasDeInformacoesLeemSuaColuna) {
    QMap<QString, QMap<int, QString>> porFicha;
    for (const CampoNomeado& c : kCamposNomeados) {
        const QString ficha = QString::fromLatin1(c.ficha);
        if (!porFicha.contains(ficha))
            porFicha.insert(ficha, ColunasDoRegistro(banco, ficha, 1));
        EXPECT_EQ(porFicha[ficha].value(c.campo).toLower(), QString::fromLatin1(c.coluna).toLower())
            << c.ficha << " campo " << c.campo;
        if (c.largura > 0) {
            // A width that the rules fix exactly (a code, a document, a date); for
            // the counts of 64, the least width that tells 999999 from 1000000.
            const int largura = banco.Valor(QStringLiteral("SELECT Nu_Tamanho FROM DIC_LINHAS WHERE "
                                                           "Nu_Ficha = ? AND Nu_Ordem_Layout = ?"),
                                            {ficha, c.campo})
                                    .toInt();
            if (ficha == QLatin1String("64") && c.campo >= 42) {
                EXPECT_GE(largura, c.largura) << c.ficha << " campo " << c.campo;
            } else {
                EXPECT_EQ(largura, c.largura) << c.ficha << " campo " << c.campo;
            }
        }
    }
}

// The import refuses a non-zero value in a field whose capture type in column 1 is
// "not entered": every field a list window fills must be an input.
TEST_F(DicionarioCompleto, CamposDasListasSaoDeEntrada) {
    for (const char* ficha : {"19", "20", "23", "24", "25", "26", "28", "30", "31", "32", "33", "34", "41",
                              "42", "43", "44", "45", "50", "51A", "51B", "52", "53", "54", "55", "56",
                              "57", "58", "59", "60"}) {
        const QMap<int, QString> campos = ColunasDoRegistro(banco, QString::fromLatin1(ficha), 1);
        EXPECT_FALSE(campos.isEmpty()) << ficha;
        for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
            const int captacao =
                banco.Valor(QStringLiteral("SELECT In_Captacao_Col1 FROM DIC_LINHAS WHERE Nu_Ficha = ? AND "
                                           "Nu_Ordem_Layout = ?"),
                            {QString::fromLatin1(ficha), it.key()})
                    .toInt();
            EXPECT_EQ(captacao, 1) << ficha << " campo " << it.key();
        }
    }
}

// 61A and 61B show only their first ten lines in the grid: the last useful row of
// the value column ends there, so that moving down from it reaches the answers.
TEST_F(DicionarioCompleto, GradeDe61Ae61BTemAsDezPrimeirasLinhas) {
    struct Caso {
        const char* ficha;
        int maxLinhas, priUtil1, ultUtil1, foco1, ultUtil2;
    };
    const Caso casos[] = {
        {"61A", 14, 0, 9, 0, 0},
        {"61B", 13, 0, 5, 0, 9},
    };
    for (const Caso& c : casos) {
        db::Recordset fi = banco.OpenRecordset(QStringLiteral("SELECT * FROM DIC_FICHAS WHERE Nu_Ficha = ?"),
                                               db::dbOpenSnapshot, {QString::fromLatin1(c.ficha)});
        ASSERT_FALSE(fi.Eof()) << c.ficha;
        EXPECT_EQ(fi.Valor(QStringLiteral("Nu_Max_Linhas")).toInt(), c.maxLinhas) << c.ficha;
        EXPECT_EQ(fi.Valor(QStringLiteral("Nu_Pri_Lin_Util_col1")).toInt(), c.priUtil1) << c.ficha;
        EXPECT_EQ(fi.Valor(QStringLiteral("Nu_Ult_Lin_Util_col1")).toInt(), c.ultUtil1) << c.ficha;
        EXPECT_EQ(fi.Valor(QStringLiteral("Nu_Pri_Lin_Foco_col1")).toInt(), c.foco1) << c.ficha;
        EXPECT_EQ(fi.Valor(QStringLiteral("Nu_Ult_Lin_Util_col2")).toInt(), c.ultUtil2) << c.ficha;
    }
}

// Sheet 64: for a company other than the general one the grid puts the cursor seven
// rows below the first focus row; the first line that applies to it (04) must be there.
TEST_F(DicionarioCompleto, Ficha64ComecaSeteLinhasAbaixoParaAsDemaisPessoasJuridicas) {
    const int foco = banco.Valor(QStringLiteral("SELECT Nu_Pri_Lin_Foco_col1 FROM DIC_FICHAS WHERE Nu_Ficha = '64'"))
                         .toInt();
    db::Recordset rs = banco.OpenRecordset(
        QStringLiteral("SELECT Nu_item FROM DIC_LINHAS WHERE Nu_Ficha = '64' AND In_Tipo_Apresentacao IN (0, 1) "
                       "ORDER BY Nu_Linha_Corrida"),
        db::dbOpenSnapshot);
    int linha = 0, itemFoco = -1, itemSete = -1;
    for (; !rs.Eof(); rs.MoveNext(), ++linha) {
        if (linha == foco)
            itemFoco = rs.Valor(0).toInt();
        if (linha == foco + 7)
            itemSete = rs.Valor(0).toInt();
    }
    EXPECT_EQ(itemFoco, 1);
    EXPECT_EQ(itemSete, 4);
}

} // namespace
