// The readers of the foreign-trade operations with their parties and of the companies
// abroad with their results, on a few records each.
#include "grupos_teste.h"

#include "import/leitura.h"

namespace {

using importacao::Execucao;

class LeitoresExterior : public GruposTeste {};

// A sheet-30 (32) record of goods subject to adjustment, as the rules of both sheets
// want it: the amounts in cents.
QString Operacao(const QString& tipo, const QString& ordem, const QString& total) {
    return Registro(tipo.mid(1), Chave(tipo, ordem),
                    {{7, QStringLiteral("1")},
                     {8, QStringLiteral("GRÃOS DE SOJA")},
                     {9, total},
                     {10, QStringLiteral("12010090")},
                     {11, Centavos(1000)},
                     {12, QStringLiteral("10")},
                     {13, QStringLiteral("1")},
                     {14, QStringLiteral("1")},
                     {15, Centavos(100)},
                     {16, Centavos(100)},
                     {22, QStringLiteral("000")}});
}

QString Parte(const QString& tipo, const QString& ordem, const QString& nome, const QString& pais) {
    return Registro(tipo.mid(1), Chave(tipo, ordem),
                    {{7, nome}, {8, pais}, {9, Centavos(50000)}, {10, QStringLiteral("1")}});
}

// A record that is no sheet (fiscal parameters, indexes), as it may follow the last
// group of a file.
QString NaoFicha(const char* tipo) {
    return QLatin1String(tipo) + QString(20, QLatin1Char('0'));
}

// An operation with three parties, the second of a country the country table lacks,
// then a record that is no party: two parties stored and counted, numbered in file
// order; the country draws its issue and stops nothing; the record after the parties
// is left to the driver, unread.
TEST_F(LeitoresExterior, OperacaoComPartesTerminaNoPrimeiroRegistroQueNaoEParte) {
    struct Caso {
        const char* operacao;
        const char* parte;
        const char* depois; // the record after the parties
    } casos[] = {{"R30", "R31", "R80"}, {"R32", "R33", "R88"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.operacao);
        const QString op = QLatin1String(c.operacao), parte = QLatin1String(c.parte);
        Execucao& e = Linhas({Operacao(op, QStringLiteral("0007"), Centavos(100000)),
                              Parte(parte, QStringLiteral("0001"), QStringLiteral("ACME LTDA"),
                                    QStringLiteral("249")),
                              Parte(parte, QStringLiteral("0002"), QStringLiteral("SEM PAIS"),
                                    QStringLiteral("999")),
                              Parte(parte, QStringLiteral("0003"), QStringLiteral("BELIZE CO"),
                                    QStringLiteral("023")),
                              NaoFicha(c.depois)});
        Le(op == QLatin1String("R30") ? importacao::LerFicha30 : importacao::LerFicha32);

        const QStringList operacoes =
            Consulta(QStringLiteral("Select In_Seq_Ent_Sai, Nu_Ordem, Qt_Remetentes_Destinatarios, "
                                    "Va_Total, Co_Produto_NCM, "
                                    "Co_Natureza_CNC, No_Tipo_Operacao, No_Unidade_Medida From "
                                    "TC_ENTRADAS_SAIDAS_EXTERIOR "
                                    "Where In_Declaracao = ? And In_Ficha = ?"),
                     {id, op.mid(1)});
        ASSERT_EQ(operacoes.size(), 1) << Problemas().join(u' ').toStdString();
        const QString seq = operacoes[0].section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(operacoes[0].section(QLatin1Char('|'), 1),
                  QStringLiteral("7|2|1000|12010090||Bens|QUILOGRAMA LIQUIDO"));
        EXPECT_EQ(
            Consulta(QStringLiteral(
                         "Select N, No_Empresa, Co_Pais_N From TC_REMETENTES_DESTINATARIO_DIVISAS "
                         "Where In_Seq_Ent_Sai = ? And In_Ficha = ? Order By N"),
                     {seq, parte.mid(1)}),
            QStringList({QStringLiteral("1|ACME LTDA|249"), QStringLiteral("2|BELIZE CO|23")}));
        EXPECT_EQ(Problemas(), QStringList({QStringLiteral("900240/3/%1/8").arg(parte)}));
        EXPECT_EQ(importacao::Obtem_Tipo(e), QLatin1String(c.depois));
        EXPECT_EQ(e.SeqRegistro, 4);
    }
}

// An operation refused by its fields stores nothing. While no operation of the sheet
// is stored, its first party is refused by the sheet check as a party without its
// operation and the reader stops there, leaving the rest to the driver; once one is,
// the reader tells each party of the refused one, with its own line, and the run of
// parties ends at the first record that is no party.
TEST_F(LeitoresExterior, PartesDeOperacaoRecusada) {
    struct Caso {
        const char* nome;
        bool outraGravada; // an operation of sheet 30 stored before
        QStringList problemas;
        const char* depois;
    } casos[] = {
        {"first operation of the sheet",
         false,
         {QStringLiteral("900240/1/R30/9"), QStringLiteral("900705/2/R31/1")},
         "R31"},
        {"after a stored operation",
         true,
         {QStringLiteral("900240/1/R30/9"), QStringLiteral("900705/2/R31/1"),
          QStringLiteral("900705/4/R31/1")},
         "R41"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Banco_Dados.Execute(QStringLiteral("Delete From TC_ENTRADAS_SAIDAS_EXTERIOR"));
        if (c.outraGravada)
            Banco_Dados.Execute(
                QStringLiteral("Insert Into TC_ENTRADAS_SAIDAS_EXTERIOR "
                               "(In_Declaracao, In_Ficha, Nu_Ordem) Values (?, '30', 9)"),
                {id});
        Execucao& e = Linhas(
            {Operacao(QStringLiteral("R30"), QStringLiteral("0001"),
                      QStringLiteral("0000000001000X")),
             Parte(QStringLiteral("R31"), QStringLiteral("0001"), QStringLiteral("ALFA"),
                   QStringLiteral("249")),
             QString(),
             Parte(QStringLiteral("R31"), QStringLiteral("0002"), QStringLiteral("BETA"),
                   QStringLiteral("249")),
             Registro(QStringLiteral("41"), Chave(QStringLiteral("R41"), QStringLiteral("0001")),
                      {{7, QStringLiteral("249")},
                       {8, QStringLiteral("1")},
                       {9, QStringLiteral("1")}})});
        Le(importacao::LerFicha30);
        EXPECT_EQ(Consulta(QStringLiteral("Select Nu_Ordem From TC_ENTRADAS_SAIDAS_EXTERIOR Where "
                                          "In_Declaracao = ?"),
                           {id}),
                  c.outraGravada ? QStringList{QStringLiteral("9")} : QStringList());
        EXPECT_TRUE(
            Consulta(QStringLiteral("Select * From TC_REMETENTES_DESTINATARIO_DIVISAS")).isEmpty());
        EXPECT_EQ(Problemas(), c.problemas);
        EXPECT_EQ(importacao::Obtem_Tipo(e), QLatin1String(c.depois));
    }
}

// The codes of the record reach the name look-ups as values: a quote in a code
// breaks no query and stops no reading.
TEST_F(LeitoresExterior, CodigoComAspasNaBuscaDoNome) {
    QString op = Operacao(QStringLiteral("R30"), QStringLiteral("0001"), Centavos(100));
    op.replace(311, 2, QStringLiteral("1'"));
    Execucao& e = Linhas({op, NaoFicha("R80")});
    EXPECT_NO_THROW(Le(importacao::LerFicha30));
    EXPECT_EQ(importacao::Obtem_Tipo(e), QStringLiteral("R80"));
}

// Sheet-34 fields by layout order, and a sheet-35 record with lines 11 and 14.
QString Empresa(const QString& valor) {
    return Registro(QStringLiteral("34"), Chave(QStringLiteral("R34"), QStringLiteral("0001")),
                    {{7, QStringLiteral("FILHA SA")},
                     {8, QStringLiteral("3")},
                     {9, QStringLiteral("0")},
                     {10, QStringLiteral("249")},
                     {11, QStringLiteral("05000")},
                     {12, valor}});
}

QString Resultado(qint64 linha11, qint64 linha14) {
    return Registro(QStringLiteral("35"), Chave(QStringLiteral("R35"), QStringLiteral("0001")),
                    {{8, Centavos(200000)}, {18, Centavos(linha11)}, {21, Centavos(linha14)}});
}

// A company with its results: the result row holds the record's lines, the company
// their sum of lines 11 and 14, exact to the cent; without a result the company has
// an empty result row and 0; a refused company stores nothing and its result draws
// only the sheet check's issue (a result without its company). The record after the
// results is left to the driver.
TEST_F(LeitoresExterior, EmpresaComResultado) {
    struct Caso {
        const char* nome;
        QStringList linhas;
        QStringList empresas;   // No_Pais|No_Tipo_Empresa|Va_Lucro_Liquido_Per_Base
        QStringList resultados; // Linha_01|Linha_11|Linha_14
        QStringList problemas;
    } casos[] = {
        {"with its result",
         {Empresa(Centavos(1)), Resultado(100000, -25050), NaoFicha("R81")},
         {QStringLiteral("Zimbábue|Controlada|749.5")},
         {QStringLiteral("2000|1000|-250.5")},
         {}},
        {"without a result",
         {Empresa(Centavos(1)), NaoFicha("R81")},
         {QStringLiteral("Zimbábue|Controlada|0")},
         {QStringLiteral("0|0|0")},
         {}},
        {"refused",
         {Empresa(QStringLiteral("ABC")), Resultado(100000, -25050), NaoFicha("R81")},
         {},
         {},
         {QStringLiteral("900240/1/R34/12"), QStringLiteral("900747/2/R35/1")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case is a run of its own: no company, no key kept.
        Banco_Dados.Execute(QStringLiteral("Delete From LE_LUCROS_EXTERIOR"));
        Banco_Dados.Execute(QStringLiteral("Delete From Chaves_TXT"));
        Execucao& e = Linhas(c.linhas);
        Le(importacao::LerFicha34);
        EXPECT_EQ(Consulta(QStringLiteral(
                               "Select No_Pais, No_Tipo_Empresa, Va_Lucro_Liquido_Per_Base From "
                               "LE_LUCROS_EXTERIOR Where In_Declaracao = ?"),
                           {id}),
                  c.empresas);
        EXPECT_EQ(
            Consulta(QStringLiteral(
                         "Select r.Linha_01, r.Linha_11, r.Linha_14 From "
                         "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO r Join LE_LUCROS_EXTERIOR e On "
                         "e.In_Seq_Empresa = r.In_Seq_Empresa Where e.In_Declaracao = ?"),
                     {id}),
            c.resultados);
        EXPECT_EQ(Problemas(), c.problemas);
        EXPECT_EQ(importacao::Obtem_Tipo(e), QStringLiteral("R81"));
        EXPECT_EQ(e.SeqRegistro, c.linhas.size() - 1);
    }
}

// After the recalculation each company of the declaration takes lines 11 plus 14 of
// its result row, added in fixed point; a company without a result row and the
// companies of other declarations keep theirs.
TEST_F(LeitoresExterior, LucroLiquidoPerBaseDosResultadosRecalculados) {
    const qint32 outra =
        Cria(Escolhas(CNPJ_B, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")));
    struct Caso {
        qint32 declaracao;
        QVariant linha11, linha14; // invalid: no result row
        QString esperado;
    } casos[] = {
        {id, 0.1, 0.2, QStringLiteral("0.3")},
        {id, 1000000000.07, -0.01, QStringLiteral("1000000000.06")},
        {id, QVariant(), QVariant(), QStringLiteral("5")},
        {outra, 1.0, 1.0, QStringLiteral("5")},
    };
    for (const Caso& c : casos) {
        Banco_Dados.Execute(
            QStringLiteral(
                "Insert Into LE_LUCROS_EXTERIOR (In_Declaracao, Va_Lucro_Liquido_Per_Base) "
                "Values (?, 5)"),
            {c.declaracao});
        if (c.linha11.isValid())
            Banco_Dados.Execute(
                QStringLiteral(
                    "Insert Into LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa, "
                    "Linha_11, Linha_14) Values (last_insert_rowid(), ?, ?)"),
                {c.linha11, c.linha14});
    }
    importacao::AtualizaLucroLiquidoPerBase(Banco_Dados, id);
    QStringList esperados;
    for (const Caso& c : casos)
        esperados << c.esperado;
    EXPECT_EQ(
        Consulta(QStringLiteral("Select Va_Lucro_Liquido_Per_Base From LE_LUCROS_EXTERIOR Order By "
                                "In_Seq_Empresa")),
        esperados);
}

} // namespace
