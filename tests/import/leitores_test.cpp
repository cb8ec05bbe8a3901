// The period and list readers on small files of records built from the dictionary.
#include "importacao_teste.h"

#include "import/leitores.h"
#include "import/leitura.h"
#include "shell/fichas_declaracao.h"

namespace {

// Ends each line of the test text; an empty string among the records becomes an empty line of its
// own.
const QString CRLF = QStringLiteral("\r\n");

// Fixture around one declaration. Prepara creates it and keeps its number in id, and Coluna binds
// that id to its query, so Prepara has to run first.
class Leitores : public ImportacaoTeste {
  protected:
    // A declaration of the choices, open as the import leaves it after R01.
    importacao::Execucao& Prepara(RegNovaDeclaracao d, const QStringList& registros) {
        id = Cria(d);
        importacao::Execucao& e = Corrida(registros.join(CRLF) + CRLF);
        e.Declaracao_Importada = id;
        // Looks up the type of the first record without consuming its line, because the list
        // readers are handed the type of the record in front of them.
        e.TipoRegistro = importacao::Obtem_Tipo(e);
        return e;
    }
    // Runs a query with the declaration's id in its one placeholder and returns the first column,
    // one string a row, in the order the query gives.
    QStringList Coluna(const QString& sql) {
        QStringList l;
        for (db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot, {id}); !rs.Eof();
             rs.MoveNext())
            l << rs.Valor(0).toString();
        return l;
    }
    qint32 id = 0;
};

// One call reads the consecutive records of one sheet and stops at the next sheet;
// a refused record among them is left out.
TEST_F(Leitores, ListaLeSeusRegistrosEParaNaProximaFicha) {
    RegNovaDeclaracao d =
        Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    // Sheet 42 hangs on this choice: with "0", as in ListaRecusadaPeloPerfilNaSuaLinha, its record
    // is refused.
    d.In_Royalties_Recebidos = "1";
    // Each record as its window leaves it: the answers, a name, an amount.
    auto r41 = [](const char* n, const char* pais) {
        return Registro(
            QStringLiteral("41"), QStringLiteral("R41 %1").arg(QLatin1String(n)),
            {{7, QLatin1String(pais)}, {8, QStringLiteral("1")}, {9, QStringLiteral("2")}});
    };
    importacao::Execucao& e =
        Prepara(d, {r41("0001", "002"), r41("0002", "999"), r41("0003", "003"),
                    Registro(QStringLiteral("42"), QStringLiteral("R42 0001"),
                             {{7, QStringLiteral("105")}, {8, QStringLiteral("00000000000100")}}),
                    Registro(QStringLiteral("50"), QStringLiteral("R50 0001"),
                             {{7, QStringLiteral("105")},
                              {8, QStringLiteral("02")},
                              {9, QStringLiteral("12345678909")},
                              {10, QStringLiteral("JOANA ARAUJO")},
                              {11, QStringLiteral("01")},
                              {12, QStringLiteral("10000")},
                              {13, QStringLiteral("10000")}}),
                    Registro(QStringLiteral("51A"), QStringLiteral("R51A0001"),
                             {{7, QStringLiteral("105")},
                              {8, QStringLiteral("02")},
                              {9, QStringLiteral("12345678909")},
                              {10, QStringLiteral("JOANA ARAUJO")},
                              {11, QStringLiteral("01")}}),
                    QStringLiteral("T9")});
    int indice = importacao::Obtem_IndFicha(e, e.TipoRegistro);
    QString tipo = e.TipoRegistro;
    importacao::LerFichaLista(e, indice, tipo);
    EXPECT_EQ(tipo, QStringLiteral("R42"));
    EXPECT_EQ(Fichas_Declaracao[size_t(indice)][FD_Codigo], QStringLiteral("42"));
    // Still 3, not 4: the type of R42 has been looked at, but its line counts when it is read.
    EXPECT_EQ(e.SeqRegistro, 3);
    // N comes from the record's own number and is not a running count, so the refused record 2
    // leaves a gap between 1 and 3.
    EXPECT_EQ(
        Coluna(QStringLiteral("Select N || ' ' || Co_Pais || ' ' || Coalesce(No_Pais, '') from "
                              "PJ_COMERCIO_ELETRONICO Where In_Declaracao = ? Order By N")),
        (QStringList{QStringLiteral("1 002 África do Sul"), QStringLiteral("3 003 Albânia")}));
    // A country outside the code table is refused, and the list reads on.
    EXPECT_EQ(Problemas(), QStringList{QStringLiteral("900240/2/R41/7")});
    e.problemas.clear();

    // The first round reads sheet 42 and stops at R50, the second reads sheet 50 and stops at R51.
    // A type has three characters, so the A of 51A does not show.
    for (const char* esperado : {"R50", "R51"}) {
        importacao::LerFichaLista(e, indice, tipo);
        EXPECT_EQ(tipo, QLatin1String(esperado));
    }
    importacao::LerFichaLista(e, indice, tipo);
    EXPECT_EQ(tipo, QStringLiteral("T9 "));
    EXPECT_EQ(
        Coluna(QStringLiteral(
            "Select In_Ficha || ' ' || Coalesce(No_Pais, '') from PJ_ROYALTIES_RECEBIDOS_PAGOS "
            "Where In_Declaracao = ?")),
        QStringList{QStringLiteral("42 Brasil")});
    // Sheets 50 and 51A share a table; In_Ficha tells their rows apart and N starts again at 1 in
    // each.
    EXPECT_EQ(
        Coluna(QStringLiteral("Select In_Ficha || ' ' || N from PJ_DIRIGENTES_SOCIOS_TITULAR Where "
                              "In_Declaracao = ? Order By rowid")),
        (QStringList{QStringLiteral("50 1"), QStringLiteral("51A 1")}));
    EXPECT_TRUE(e.problemas.isEmpty()) << Problemas().join(u' ').toStdString();
}

// Sheet 28: the validity dates benefit 8 does without, which the window leaves empty and
// the file holds as zeros, come back empty, their reversed copies too; dates given come
// back as given.
TEST_F(Leitores, DatasDispensadasVoltamVazias) {
    RegNovaDeclaracao d =
        Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    d.In_Lucro_Exploracao = "1";
    auto r28 = [](const char* n, const char* beneficio, const char* inicio, const char* fim) {
        return Registro(QStringLiteral("28"), QStringLiteral("R28 %1").arg(QLatin1String(n)),
                        {{7, QLatin1String(beneficio)},
                         {8, QLatin1String(beneficio)},
                         {9, QStringLiteral("PORTARIA 12")},
                         {10, QLatin1String(inicio)},
                         {11, QLatin1String(fim)}});
    };
    importacao::Execucao& e = Prepara(
        d, {r28("0001", "1", "15032008", "31122012"), r28("0002", "8", "00000000", "00000000"), QStringLiteral("T9")});
    int indice = importacao::Obtem_IndFicha(e, e.TipoRegistro);
    QString tipo = e.TipoRegistro;
    importacao::LerFichaLista(e, indice, tipo);
    // Joining with || gives null as soon as one part is null, so "2||||" also shows that the four
    // dates are stored as empty strings and not as nulls. In row 1 the reversed copy puts the year
    // first, turning 15032008 into 20080315.
    EXPECT_EQ(Coluna(QStringLiteral("Select N || '|' || Da_Inicio_Vigencia || '|' || Da_Fim_Vigencia || '|' || "
                                    "Da_Inicio_Vigencia_Inv || '|' || Da_Fim_Vigencia_Inv from "
                                    "PJ_ATIVIDADES_INCENTIVADAS Where In_Declaracao = ? Order By N")),
              (QStringList{QStringLiteral("1|15032008|31122012|20080315|20121231"), QStringLiteral("2||||")}));
    EXPECT_TRUE(e.problemas.isEmpty()) << Problemas().join(u' ').toStdString();
}

// A list record of a sheet the declaration's choices exclude is refused before it is
// read, with its own line (after an empty line), and consumed.
TEST_F(Leitores, ListaRecusadaPeloPerfilNaSuaLinha) {
    RegNovaDeclaracao d =
        Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    d.In_Royalties_Recebidos = "0";
    importacao::Execucao& e = Prepara(
        d,
        {Registro(QStringLiteral("41"), QStringLiteral("R41 0001"),
                  {{7, QStringLiteral("002")}, {8, QStringLiteral("1")}, {9, QStringLiteral("2")}}),
         QString(),
         Registro(QStringLiteral("42"), QStringLiteral("R42 0001"),
                  {{7, QStringLiteral("105")}, {8, QStringLiteral("00000000000100")}}),
         QStringLiteral("T9")});
    int indice = importacao::Obtem_IndFicha(e, e.TipoRegistro);
    QString tipo = e.TipoRegistro;
    importacao::LerFichaLista(e, indice, tipo);
    ASSERT_EQ(tipo, QStringLiteral("R42"));
    importacao::LerFichaLista(e, indice, tipo);
    EXPECT_EQ(Problemas(), QStringList{QStringLiteral("900020/3/R42/1")});
    // T9 in front means the refused line was passed over. The sheet 41 row stored before it stays.
    EXPECT_EQ(importacao::Obtem_Tipo(e), QStringLiteral("T9 "));
    EXPECT_EQ(Coluna(QStringLiteral("Select Co_Pais from PJ_COMERCIO_ELETRONICO Where "
                                    "In_Declaracao = ?")),
              QStringList{QStringLiteral("002")});
}

// A quarterly record of sheet 63 keeps no value in the months outside the period.
TEST_F(Leitores, MesesForaDoPeriodoZerados) {
    RegNovaDeclaracao d = Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"),
                                   QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
                                   QStringLiteral("0103"), QStringLiteral("3009"));
    d.In_Paes = "1";
    // The choices go into the global before Calcula_Periodos runs, and Prepara is given the global
    // rather than d, so a change made to it on the way reaches the new declaration.
    DadosNovaDeclaracao = d;
    Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    // Fields 8 to 19 are the twelve monthly amounts. Each is 100 with two implied decimals, that
    // is 1.00, so a month the reader cleared stands out.
    QMap<int, QString> meses;
    for (int o = 8; o <= 19; ++o)
        meses.insert(o, QStringLiteral("00000000000100"));
    importacao::Execucao& e = Prepara(
        DadosNovaDeclaracao, {Registro(QStringLiteral("63"), QStringLiteral("R63 0001"), meses)});
    int indice = importacao::Obtem_IndFicha(e, e.TipoRegistro);
    ASSERT_NE(indice, importacao::SemFicha);
    importacao::LerTrimestreColuna(e, indice);
    EXPECT_TRUE(e.RegistroValido) << Problemas().join(u' ').toStdString();
    // One character a month, 1 where 1.00 was kept. The period 0103 to 3009 is 1 March to 30
    // September: two zeros, seven ones, three zeros. The record key 0001 lands in the row of
    // In_Trimestre 4, In_Coluna 1.
    QString meses12;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from PJ_INFORMACOES_PAES Where In_Declaracao = ? And In_Trimestre "
                       "= 4 And In_Coluna = 1"),
        db::dbOpenSnapshot, {id});
    for (int m = 1; m <= 12; ++m)
        meses12 +=
            rs.Valor(QStringLiteral("Linha_%1").arg(m, 2, 10, QLatin1Char('0'))).toDouble() == 1.0
                ? u'1'
                : u'0';
    EXPECT_EQ(meses12, QStringLiteral("001111111000"));
}

// A record whose period has no row in the declaration is left out with an issue on
// its period, and the reading goes on.
TEST_F(Leitores, PeriodoSemLinhaEProblema) {
    importacao::Execucao& e =
        Prepara(Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")),
                {Registro(QStringLiteral("04A"), QStringLiteral("R04A0001"),
                          {{8, QStringLiteral("00000000000100")}}),
                 QStringLiteral("T9")});
    // Deleting the rows after the declaration is created keeps sheet 04A among its sheets but
    // leaves the period no row; the reader fills an existing row here and does not add one.
    Banco_Dados.Execute(QStringLiteral("Delete from PJ_DESPESAS_CUSTOS Where In_Declaracao = ?"),
                        {id});
    int indice = importacao::Obtem_IndFicha(e, e.TipoRegistro);
    importacao::LerTrimestreColuna(e, indice);
    EXPECT_FALSE(e.RegistroValido);
    EXPECT_EQ(Problemas(), QStringList{QStringLiteral("900240/1/R04A/3")});
    EXPECT_EQ(importacao::Obtem_Tipo(e), QStringLiteral("T9 "));
}

} // namespace
