// The cross-field rules of the IPI sheets 19 to 22 on pending rows of their tables.
// The declaration is CNPJ 11.222.333/0001-81 from 01/01 to 31/12.
#include "registro_teste.h"

#include "data/banco_dados.h"

using RegrasIPI = RegrasTeste;

// Runs the rules of sheets 19 to 22 on rows written as field assignments and compares the
// messages, given as code and field number. Confere takes either a whole table of cases or a
// single row whose messages it returns. The third column of a table case changes the declaration:
// INI=0102 starts it on 1 February, so a branch starting on 31/01 is too early. A head office must
// cover the declaration's whole period, while a branch only has to stay inside it. Stored rows and
// the balance held in exec are the state the later tests set up first.
TEST_F(RegrasIPI, Estabelecimento)
{
    // clang-format off
    Confere({
        {"matriz no período da declaração", "19", "", "Nu_CNPJ_Estabelecimento='000181' Co_Tipo_Estabelecimento='01' Da_Periodo_Inicial='0101' Da_Periodo_Final='3112'", ""},
        {"matriz começa depois",            "19", "", "Nu_CNPJ_Estabelecimento='000181' Co_Tipo_Estabelecimento='01' Da_Periodo_Inicial='0201' Da_Periodo_Final='3112'", "900807/12"},
        {"matriz termina antes",            "19", "", "Nu_CNPJ_Estabelecimento='000181' Co_Tipo_Estabelecimento='01' Da_Periodo_Inicial='0101' Da_Periodo_Final='3011'", "900809/13"},
        {"filial dentro do período",        "19", "", "Nu_CNPJ_Estabelecimento='000262' Co_Tipo_Estabelecimento='01' Da_Periodo_Inicial='0201' Da_Periodo_Final='3011'", ""},
        {"filial começa antes",             "19", "INI=0102", "Nu_CNPJ_Estabelecimento='000262' Co_Tipo_Estabelecimento='01' Da_Periodo_Inicial='3101' Da_Periodo_Final='3112'", "900812/12"},
        {"filial termina no último dia",    "19", "FIM=3011", "Nu_CNPJ_Estabelecimento='000262' Co_Tipo_Estabelecimento='01' Da_Periodo_Inicial='0101' Da_Periodo_Final='3011'", ""},
        {"filial termina depois",           "19", "FIM=3011", "Nu_CNPJ_Estabelecimento='000262' Co_Tipo_Estabelecimento='01' Da_Periodo_Inicial='0101' Da_Periodo_Final='0112'", "900814/13"},
        {"CNPJ inválido",                   "19", "", "Nu_CNPJ_Estabelecimento='000263' Co_Tipo_Estabelecimento='01' Da_Periodo_Inicial='0101' Da_Periodo_Final='3112'", "900240/07"},
        {"sem CNPJ: sem busca",             "19", "", "Nu_CNPJ_Estabelecimento='000000' Co_Tipo_Estabelecimento='01' Da_Periodo_Inicial='0101' Da_Periodo_Final='3112'", ""},
        {"tipo inexistente",                "19", "", "Nu_CNPJ_Estabelecimento='000262' Co_Tipo_Estabelecimento='99' Da_Periodo_Inicial='0101' Da_Periodo_Final='3112'", "900806/08"},
        {"tipo 00 sem busca",               "19", "", "Nu_CNPJ_Estabelecimento='000262' Co_Tipo_Estabelecimento='00' Da_Periodo_Inicial='0101' Da_Periodo_Final='3112'", ""},
        {"aspas nos valores são dados",     "19", "", "Nu_CNPJ_Estabelecimento=\"00'262\" Co_Tipo_Estabelecimento=\"'1\" Da_Periodo_Inicial='0101' Da_Periodo_Final='3112'", "900240/07 900806/08"},
    });
    // clang-format on
}

// A second establishment of the declaration with the same sequence or the same CNPJ
// is refused; the first one is not.
TEST_F(RegrasIPI, EstabelecimentoRepetido)
{
    // The text names no sequence, so the second check of the same row can fail only on its CNPJ.
    const QString filial = QStringLiteral(
        "Nu_CNPJ_Estabelecimento='000262' Co_Tipo_Estabelecimento='01' Da_Periodo_Inicial='0101' Da_Periodo_Final='3112'");
    // Checking does not store the row; it becomes a repetition only after Grava below.
    EXPECT_EQ(Confere(QStringLiteral("19"), filial), QString());
    Grava(QStringLiteral("19"), filial);
    // The table holds the row just stored, and its highest sequence is the one the next check has
    // to collide with.
    const qint64 seq = Banco_Dados.Valor(QStringLiteral("Select max(In_Seq_Estabelecimento) from IPI_ESTABELECIMENTOS")).toLongLong();
    EXPECT_EQ(Confere(QStringLiteral("19"), filial), QStringLiteral("900017/07"));
    // The CNPJ is now a different one, the head office's, so the reused sequence is the only clash
    // and 900016/03 stands alone.
    EXPECT_EQ(Confere(QStringLiteral("19"), QStringLiteral("In_Seq_Estabelecimento=%1 Nu_CNPJ_Estabelecimento='000181' "
                                                          "Co_Tipo_Estabelecimento='01' Da_Periodo_Inicial='0101' Da_Periodo_Final='3112'")
                                                .arg(seq)),
              QStringLiteral("900016/03"));
}

TEST_F(RegrasIPI, ApuracaoDoSaldo)
{
    struct Caso {
        const char* nome;
        bool multiplos;
        qint64 saldoCentavos; // the balance of the sheet-20 record before
        const char* campos;
        const char* esperado;
    };
    // clang-format off
    const Caso casos[] = {
        {"movimento sem valores",          false, 0, "In_Mes='03' In_Movimento='1' Linha_02=0 Linha_03=0", "900835/09"},
        {"movimento com débito",           false, 0, "In_Mes='03' In_Movimento='1' Linha_02=1", ""},
        {"sem movimento com crédito",      false, 0, "In_Mes='03' In_Movimento='2' Linha_03=0.01", "900835/09"},
        {"sem movimento nem valores",      false, 0, "In_Mes='03' In_Movimento='2'", ""},
        {"credor levado ao mês seguinte",  true, -150000, "In_Mes='02' In_Movimento='1' Linha_01=1500 Linha_03=1", ""},
        {"credor levado a menos",          true, -150000, "In_Mes='02' In_Movimento='1' Linha_01=1499.99 Linha_03=1", "900825/10"},
        {"saldo zero: nada a levar",       true, 0, "In_Mes='02' In_Movimento='1' Linha_01=0.01 Linha_03=1", "900825/10"},
        {"devedor não impõe condição",     true, 20000, "In_Mes='02' In_Movimento='1' Linha_01=5 Linha_03=1", ""},
        {"primeiro mês da declaração",     true, -150000, "In_Mes='01' In_Movimento='1' Linha_03=1", ""},
        {"um só registro no estabelecimento", false, -150000, "In_Mes='02' In_Movimento='1' Linha_03=1", ""},
        {"movimento errado e saldo errado", true, -150000, "In_Mes='05' In_Movimento='1' Linha_01=1", "900835/09 900825/10"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // Names the case in a failure message, since all of them share the one assertion below.
        SCOPED_TRACE(c.nome);
        // Both fields of exec are set on every pass, so that no case inherits the balance or the
        // flag of the one before.
        exec->MultiplosR20 = c.multiplos;
        // The raw value counts ten-thousandths, hence the factor of 100 on cents: -150000 cents
        // become -15000000, which is -1500.00.
        exec->SaldoR20Anterior = motor::Valor::DeBruto(c.saldoCentavos * 100);
        EXPECT_EQ(Confere(QStringLiteral("20"), QString::fromUtf8(c.campos)), QString::fromUtf8(c.esperado));
    }
}

TEST_F(RegrasIPI, LinhasPorColuna)
{
    Confere({
        {"21 coluna 3: só a linha 9",   "21", "", "In_Coluna=3 Linha_09=1 Linha_13=1", "900230/17"},
        {"21 coluna 2: linhas 13 a 18", "21", "", "In_Coluna=2 Linha_09=1 Linha_13=1 Linha_18=1", "900230/21 900230/26"},
        {"21 coluna 1: todas",          "21", "", "In_Coluna=1 Linha_09=1 Linha_14=1", "900230/17 900230/22"},
        {"21 linhas livres",            "21", "", "In_Coluna=1 Linha_10=1 Linha_12=1 Linha_19=1", ""},
        {"22 coluna 1: todas",          "22", "", "In_Coluna=1 Linha_07=1 Linha_11=1 Linha_13=1 Linha_19=1", "900230/15 900230/19 900230/21 900230/27"},
        {"22 coluna 3: linhas 7 a 11",  "22", "", "In_Coluna=3 Linha_07=1 Linha_13=1", "900230/15"},
        {"22 coluna 2: linhas 13 a 19", "22", "", "In_Coluna=2 Linha_07=1 Linha_13=1", "900230/21"},
        {"22 linha livre",              "22", "", "In_Coluna=1 Linha_12=1", ""},
    });
}
