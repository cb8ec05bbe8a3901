// The period and list readers on small files of records built from the dictionary.
#include "importacao_teste.h"

#include "import/leitores.h"
#include "import/leitura.h"
#include "shell/fichas_declaracao.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

class Leitores : public ImportacaoTeste {
  protected:
    // A declaration of the choices, open as the import leaves it after R01.
    importacao::Execucao& Prepara(RegNovaDeclaracao d, const QStringList& registros) {
        id = Cria(d);
        importacao::Execucao& e = Corrida(registros.join(CRLF) + CRLF);
        e.Declaracao_Importada = id;
        e.TipoRegistro = importacao::Obtem_Tipo(e);
        return e;
    }
    QStringList Coluna(const QString& sql) {
        QStringList l;
        for (db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot, {id}); !rs.Eof();
             rs.MoveNext())
            l << rs.Valor(0).toString();
        return l;
    }
    qint32 id = 0;
};

// One call reads the consecutive records of one sheet and stops at the next sheet.
TEST_F(Leitores, ListaLeSeusRegistrosEParaNaProximaFicha) {
    RegNovaDeclaracao d =
        Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    d.In_Royalties_Recebidos = "1";
    auto r41 = [](const char* n, const char* pais) {
        return Registro(QStringLiteral("41"), QStringLiteral("R41 %1").arg(QLatin1String(n)),
                        {{7, QLatin1String(pais)}});
    };
    importacao::Execucao& e = Prepara(
        d,
        {r41("0001", "002"), r41("0002", "999"), r41("0003", "003"),
         Registro(QStringLiteral("42"), QStringLiteral("R42 0001"), {{7, QStringLiteral("105")}}),
         Registro(QStringLiteral("50"), QStringLiteral("R50 0001")),
         Registro(QStringLiteral("51A"), QStringLiteral("R51A0001")), QStringLiteral("T9")});
    int indice = importacao::Obtem_IndFicha(e, e.TipoRegistro);
    QString tipo = e.TipoRegistro;
    importacao::LerFichaLista(e, indice, tipo);
    EXPECT_EQ(tipo, QStringLiteral("R42"));
    EXPECT_EQ(Fichas_Declaracao[size_t(indice)][FD_Codigo], QStringLiteral("42"));
    EXPECT_EQ(e.SeqRegistro, 3);
    EXPECT_EQ(
        Coluna(QStringLiteral("Select N || ' ' || Co_Pais || ' ' || Coalesce(No_Pais, '') from "
                              "PJ_COMERCIO_ELETRONICO Where In_Declaracao = ? Order By N")),
        (QStringList{QStringLiteral("1 002 África do Sul"), QStringLiteral("2 999 "),
                     QStringLiteral("3 003 Albânia")}));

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
    EXPECT_EQ(
        Coluna(QStringLiteral("Select In_Ficha || ' ' || N from PJ_DIRIGENTES_SOCIOS_TITULAR Where "
                              "In_Declaracao = ? Order By rowid")),
        (QStringList{QStringLiteral("50 1"), QStringLiteral("51A 1")}));
    EXPECT_TRUE(e.problemas.isEmpty());
}

// A quarterly record of sheet 63 keeps no value in the months outside the period.
TEST_F(Leitores, MesesForaDoPeriodoZerados) {
    RegNovaDeclaracao d = Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"),
                                   QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
                                   QStringLiteral("0103"), QStringLiteral("3009"));
    d.In_Paes = "1";
    DadosNovaDeclaracao = d;
    Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    QMap<int, QString> meses;
    for (int o = 8; o <= 19; ++o)
        meses.insert(o, QStringLiteral("00000000000100"));
    importacao::Execucao& e = Prepara(
        DadosNovaDeclaracao, {Registro(QStringLiteral("63"), QStringLiteral("R63 0000"), meses)});
    int indice = importacao::Obtem_IndFicha(e, e.TipoRegistro);
    ASSERT_NE(indice, importacao::SemFicha);
    importacao::LerTrimestreColuna(e, indice);
    EXPECT_TRUE(e.RegistroValido) << Problemas().join(u' ').toStdString();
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
                {Registro(QStringLiteral("04A"), QStringLiteral("R04A0000"),
                          {{8, QStringLiteral("00000000000100")}}),
                 QStringLiteral("T9")});
    Banco_Dados.Execute(QStringLiteral("Delete from PJ_DESPESAS_CUSTOS Where In_Declaracao = ?"),
                        {id});
    int indice = importacao::Obtem_IndFicha(e, e.TipoRegistro);
    importacao::LerTrimestreColuna(e, indice);
    EXPECT_FALSE(e.RegistroValido);
    EXPECT_EQ(Problemas(), QStringList{QStringLiteral("900240/1/R04A/3")});
    EXPECT_EQ(importacao::Obtem_Tipo(e), QStringLiteral("T9 "));
}

} // namespace
