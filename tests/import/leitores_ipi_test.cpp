// The reader of the IPI establishments with their records of sheets 20 to 26, and the
// run of an establishment's whole-month balances.
#include "grupos_teste.h"

#include "import/leitura.h"
#include "shell/registros.h"

namespace {

using importacao::Execucao;

class LeitoresIPI : public GruposTeste {};

const QString R80 = QStringLiteral("R80") + QString(20, QLatin1Char('0'));

// An establishment (sheet 19): its identifier, the flag digit of the two tax
// substitution flags, its period (DDMM) and economic activity.
QString Estabelecimento(const QString& ordem, const QString& identificador, const QString& inicio,
                        const QString& fim, const QString& atividade = QStringLiteral("0000000")) {
    return Registro(QStringLiteral("19"), Chave(QStringLiteral("R19"), ordem),
                    {{7, identificador},
                     {8, QStringLiteral("01")},
                     {9, atividade},
                     {10, QStringLiteral("2")},
                     {11, QStringLiteral("1")},
                     {12, inicio},
                     {13, fim}});
}

QString Saldo(const QString& identificador, const QString& mes, const QString& periodo,
              qint64 anterior, qint64 debito, qint64 credito) {
    return Registro(QStringLiteral("20"),
                    Chave(QStringLiteral("R20"), mes + periodo, identificador),
                    {{9, QStringLiteral("1")},
                     {10, Centavos(anterior)},
                     {11, Centavos(debito)},
                     {12, Centavos(credito)}});
}

QString Item(const QString& tipo, const QString& ordem, const QString& identificador,
             qint64 valor, const QString& ex = QStringLiteral("000")) {
    const bool lista23 = tipo == QLatin1String("R23") || tipo == QLatin1String("R25");
    return Registro(tipo.mid(1), Chave(tipo, ordem, identificador),
                    lista23 ? QMap<int, QString>{{8, QStringLiteral("11222333000181")},
                                                 {9, Centavos(valor)},
                                                 {10, QStringLiteral("1")}}
                            : QMap<int, QString>{{8, QStringLiteral("12010090")},
                                                 {9, ex},
                                                 {10, QStringLiteral("SOJA")},
                                                 {11, Centavos(valor)},
                                                 {12, QStringLiteral("0")}});
}

const QString Matriz = QStringLiteral("000181");
const QString Filial = QStringLiteral("000262");

// An establishment with its records: the month flags of its period, the two flags of
// one digit, its six credit and debit rows with the sheet-21 record in its column,
// its balance with the assessed balance worked out, and its lists numbered per sheet.
// The record after them is left to the driver.
TEST_F(LeitoresIPI, EstabelecimentoComSeusRegistros) {
    Execucao& e =
        Linhas({Estabelecimento(QStringLiteral("0001"), Filial, QStringLiteral("0101"),
                                QStringLiteral("3006")),
                Saldo(Filial, QStringLiteral("01"), QStringLiteral("00"), 10000, 50000, 30000),
                Registro(QStringLiteral("21"),
                         Chave(QStringLiteral("R21"), QStringLiteral("0002"), Filial),
                         {{9, Centavos(12345)}}),
                Item(QStringLiteral("R23"), QStringLiteral("0001"), Filial, 100),
                Item(QStringLiteral("R23"), QStringLiteral("0002"), Filial, 200),
                Item(QStringLiteral("R24"), QStringLiteral("0001"), Filial, 300),
                Item(QStringLiteral("R24"), QStringLiteral("0002"), Filial, 700, QStringLiteral("012")),
                Item(QStringLiteral("R25"), QStringLiteral("0001"), Filial, 400),
                Item(QStringLiteral("R23"), QStringLiteral("0003"), Filial, 500),
                Item(QStringLiteral("R25"), QStringLiteral("0002"), Filial, 600), R80});
    Le(importacao::LerFichaIPI);

    const QStringList est =
        Consulta(QStringLiteral("Select In_Seq_Estabelecimento, Nu_CNPJ_Estabelecimento, "
                                "In_Substituto, In_Substituido, In_Cria_IPI_Meses, "
                                "Co_Atividade_Economica From IPI_ESTABELECIMENTOS Where In_Declaracao = ?"),
                 {id});
    ASSERT_EQ(est.size(), 1);
    const QString seq = est[0].section(QLatin1Char('|'), 0, 0);
    // The activity code the window never takes, written as zeros, comes back empty.
    EXPECT_EQ(est[0].section(QLatin1Char('|'), 1), QStringLiteral("000262|0|1|111111000000|"));
    EXPECT_EQ(QString::number(Estabelecimento_Atual.In_Seq_Estabelecimento), seq);
    EXPECT_EQ(e.EstabelecimentoTXT, Filial);
    EXPECT_EQ(
        Consulta(
            QStringLiteral(
                "Select In_Ficha, In_Coluna, Linha_01 From IPI_CREDITOS_DEBITOS Where "
                "In_Seq_Estabelecimento = ? And In_Trimestre = 4 Order By In_Ficha, In_Coluna"),
            {seq}),
        QStringList({QStringLiteral("21|1|0"), QStringLiteral("21|2|123.45"),
                     QStringLiteral("21|3|0"), QStringLiteral("22|1|0"), QStringLiteral("22|2|0"),
                     QStringLiteral("22|3|0")}));
    EXPECT_EQ(Consulta(QStringLiteral("Select In_Mes, In_Periodo, Linha_04, In_Credor_Devedor From "
                                      "IPI_APURACAO_SALDO Where In_Seq_Estabelecimento = ?"),
                       {seq}),
              QStringList({QStringLiteral("01|00|100|2")}));
    EXPECT_EQ(
        Consulta(
            QStringLiteral(
                "Select In_Ficha, N, Va_Remet_Desti_Mercad_Insumos, IN_SUBSTITUICAO_TRIBUTARIA "
                "From IPI_REMETENTE_DESTINATARIO_MERC_INS Where In_Seq_Estabelecimento = ? "
                "Order By In_Ficha, N"),
            {seq}),
        QStringList({QStringLiteral("23|1|1|S"), QStringLiteral("23|2|2|S"),
                     QStringLiteral("23|3|5|S"), QStringLiteral("25|1|4|S"),
                     QStringLiteral("25|2|6|S")}));
    EXPECT_EQ(
        Consulta(QStringLiteral(
                     "Select In_Ficha, N, Va_Mercadoria_Insumo, Co_Ex From IPI_ENTRADAS_SAIDAS_MERC_INS "
                     "Where In_Seq_Estabelecimento = ? Order By N"),
                 {seq}),
        // An exception code left empty, written as zeros, comes back empty.
        QStringList({QStringLiteral("24|1|3|"), QStringLiteral("24|2|7|12")}));
    EXPECT_TRUE(Problemas().isEmpty()) << Problemas().join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(e.MultiplosR20);
    EXPECT_EQ(importacao::Obtem_Tipo(e), QStringLiteral("R80"));
    EXPECT_EQ(e.SeqRegistro, 10);
}

// The assessed balance of each balance record (debit less previous balance less
// credit), stored as the sheet's window stores it: below 0 in credit, with its code. The next establishment's balances start from
// none: the balance of the last record checked is forgotten at each establishment.
TEST_F(LeitoresIPI, SaldosApuradosEOSaldoAnteriorPorEstabelecimento) {
    Execucao& e =
        Linhas({Estabelecimento(QStringLiteral("0001"), Matriz, QStringLiteral("0101"),
                                QStringLiteral("3112")),
                Saldo(Matriz, QStringLiteral("01"), QStringLiteral("00"), 10000, 50000, 30000),
                Saldo(Matriz, QStringLiteral("02"), QStringLiteral("00"), 10000, 30000, 20000),
                Saldo(Matriz, QStringLiteral("03"), QStringLiteral("00"), 0, 5000, 20000),
                Estabelecimento(QStringLiteral("0002"), Filial, QStringLiteral("0101"),
                                QStringLiteral("3112")),
                R80});
    Le(importacao::LerFichaIPI);
    EXPECT_EQ(
        Consulta(QStringLiteral(
                     "Select s.In_Mes, s.Linha_04, s.In_Credor_Devedor From IPI_APURACAO_SALDO s "
                     "Join IPI_ESTABELECIMENTOS e On e.In_Seq_Estabelecimento = "
                     "s.In_Seq_Estabelecimento "
                     "Where e.In_Declaracao = ? Order By s.In_Mes"),
                 {id}),
        QStringList(
            {QStringLiteral("01|100|2"), QStringLiteral("02|0|0"), QStringLiteral("03|-150|1")}));
    EXPECT_TRUE(e.MultiplosR20);
    EXPECT_EQ(e.SaldoR20Anterior.value_or(motor::Valor()).Texto(), QStringLiteral("-150"));

    Le(importacao::LerFichaIPI);
    EXPECT_EQ(e.EstabelecimentoTXT, Filial);
    EXPECT_FALSE(e.MultiplosR20);
    EXPECT_FALSE(e.SaldoR20Anterior.has_value());
    EXPECT_EQ(importacao::Obtem_Tipo(e), QStringLiteral("R80"));
}

// A branch that opens in March with a credit brought from before: its first balance
// is compared with no balance before it, its second with the first.
TEST_F(LeitoresIPI, PrimeiroSaldoDoEstabelecimentoTrazCredito) {
    Linhas({Estabelecimento(QStringLiteral("0001"), Matriz, QStringLiteral("0101"),
                            QStringLiteral("3112")),
            Saldo(Matriz, QStringLiteral("01"), QStringLiteral("00"), 0, 50000, 80000),
            Saldo(Matriz, QStringLiteral("02"), QStringLiteral("00"), 30000, 40000, 0),
            Estabelecimento(QStringLiteral("0002"), Filial, QStringLiteral("0103"),
                            QStringLiteral("3112")),
            Saldo(Filial, QStringLiteral("03"), QStringLiteral("00"), 30000, 10000, 5000),
            Saldo(Filial, QStringLiteral("04"), QStringLiteral("00"), 25000, 10000, 0),
            Saldo(Filial, QStringLiteral("05"), QStringLiteral("00"), 1, 10000, 0), R80});
    Le(importacao::LerFichaIPI);
    Le(importacao::LerFichaIPI);
    EXPECT_EQ(Problemas(), QStringList{QStringLiteral("900825/7/R20/10")});
    EXPECT_EQ(Consulta(QStringLiteral("Select s.In_Mes, s.Linha_04, s.In_Credor_Devedor From "
                                      "IPI_APURACAO_SALDO s Join IPI_ESTABELECIMENTOS e On "
                                      "e.In_Seq_Estabelecimento = s.In_Seq_Estabelecimento Where "
                                      "e.Nu_CNPJ_Estabelecimento = ? Order By s.In_Mes"),
                       {Filial}),
              QStringList({QStringLiteral("03|-250|1"), QStringLiteral("04|-150|1")}));
}

// The records of an establishment that was not stored: each is passed over with its
// own issue and line (an empty line counts), and the run ends at the first record of
// another sheet.
TEST_F(LeitoresIPI, RegistrosDeEstabelecimentoRecusado) {
    Execucao& e = Linhas(
        {Estabelecimento(QStringLiteral("0001"), Matriz, QStringLiteral("0101"),
                         QStringLiteral("3112"), QStringLiteral("10A1201")),
         Saldo(Matriz, QStringLiteral("01"), QStringLiteral("00"), 0, 0, 0),
         Registro(QStringLiteral("21"),
                  Chave(QStringLiteral("R21"), QStringLiteral("0001"), Matriz)),
         QString(), Item(QStringLiteral("R23"), QStringLiteral("0001"), Matriz, 100),
         Registro(
             QStringLiteral("41"), Chave(QStringLiteral("R41"), QStringLiteral("0001")),
             {{7, QStringLiteral("249")}, {8, QStringLiteral("1")}, {9, QStringLiteral("1")}})});
    Le(importacao::LerFichaIPI);
    EXPECT_TRUE(
        Consulta(QStringLiteral("Select * From IPI_ESTABELECIMENTOS Where In_Declaracao = ?"), {id})
            .isEmpty());
    EXPECT_TRUE(Consulta(QStringLiteral("Select * From IPI_APURACAO_SALDO")).isEmpty());
    EXPECT_EQ(Problemas(),
              QStringList({QStringLiteral("900240/1/R19/9"), QStringLiteral("900795/2/R20/1"),
                           QStringLiteral("900795/3/R21/1"), QStringLiteral("900795/5/R23/1")}));
    EXPECT_EQ(importacao::Obtem_Tipo(e), QStringLiteral("R41"));
    EXPECT_EQ(e.SeqRegistro, 5);
}

// Whether the establishment's balances are a run of two or more whole-month ones,
// looked for from the reading position on. A file that ends without a later record
// is an answer like any other, not a failure.
TEST_F(LeitoresIPI, SaldosDoMesInteiroEmSequencia) {
    const auto r20 = [](const QString& dono, const QString& periodo) {
        return Chave(QStringLiteral("R20"), QStringLiteral("01") + periodo, dono);
    };
    const QString r21 = Chave(QStringLiteral("R21"), QStringLiteral("0001"), Matriz);
    const QString r27 = Chave(QStringLiteral("R27"), QStringLiteral("0001"));
    const QString t9 = QStringLiteral("T9");
    struct Caso {
        const char* nome;
        QStringList linhas;
        bool esperado;
    } casos[] = {
        {"two whole months", {r20(Matriz, "00"), r20(Matriz, "00"), r21}, true},
        {"one of them a ten-day period", {r20(Matriz, "00"), r20(Matriz, "01"), r21}, false},
        {"a single one", {r20(Matriz, "00"), r21}, false},
        {"the file ends after them", {r20(Matriz, "00"), r20(Matriz, "00")}, true},
        {"after another establishment's",
         {r20(Filial, "01"), r20(Matriz, "00"), r20(Matriz, "00"), t9},
         true},
        {"only another establishment's, then the trailer",
         {r20(Filial, "00"), r20(Filial, "00"), t9, r20(Matriz, "00"), r20(Matriz, "00")},
         false},
        {"a later sheet first", {r27, r20(Matriz, "00"), r20(Matriz, "00")}, false},
        {"broken by an empty line", {r20(Matriz, "00"), QString(), r20(Matriz, "00")}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Execucao& e = Linhas(c.linhas);
        e.EstabelecimentoTXT = Matriz;
        EXPECT_EQ(importacao::ContaR20Estabelecimento(e), c.esperado);
    }
}

} // namespace
