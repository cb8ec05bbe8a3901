// Recording of issues: the catalogue row and the arguments decide the stored row and
// the flag raised.

#include "verificacao_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/registros.h"
#include "verification/pendencias.h"

#include <stdexcept>

namespace {

// One CB_MENSAGENS row. The insert names no columns, so it relies on the table having these five
// in this order.
struct Catalogo {
    const char* codigo;
    const char* nivel;
    const char* texto;
    // Position of the flag to raise. The cases show 1 and 228 raising theirs, while 0 and 229
    // raise none.
    int parametro;
    // When not 0 or -1, this line goes into the sequence text in place of the recorded one: 12
    // with a recorded line of 30 gives "Linha 12", but Co_Linha keeps 30. If the recorded line is
    // 0, Co_Linha takes this one, as with 5.
    int linha;
};

struct Caso {
    const char* nome;
    Catalogo catalogo;   // codigo "" : the code is not in the catalogue
    const char* codigo;  // the code recorded
    OpcoesPendencia opcoes;
    // Levels are reduced on storing: 2 and 3 become "2", 4 and 5 become "4", and 7 is stored as
    // Null. A code without a catalogue row gets "4".
    QVariant nivel;      // In_Mensagem stored
    const char* texto;   // No_Mensagem stored
    int coLinha;
    const char* sequencia;
    QVariant coluna;
    QVariant estabelecimento;
    int flag;            // position raised in FlagsParametroFiscal, 0 none
};

QVariant N() { return {}; }
QVariant T(const char* s) { return QString::fromUtf8(s); }

class Pendencias : public VerificacaoTeste {
  protected:
    void SetUp() override {
        VerificacaoTeste::SetUp();
        AbreDeclaracaoCorreta();
    }
};

TEST_F(Pendencias, ArgumentosELinhaDoCatalogoFazemALinhaGravada) {
    const QList<Caso> casos = {
        {"sem argumentos", {"770010", "2", "Primeira##Segunda", 0, 0}, "770010", {},
         T("2"), "Primeira\r\nSegunda", 0, "", N(), N(), 0},
        {"número e linha", {"770020", "2", "Valor #1 na linha #1", 0, 0}, "770020", {.linha = 30, .numero = 7},
         T("2"), "Valor 07 na linha 30", 30, "Linha 30", N(), N(), 0},
        {"linha 0", {"770030", "4", "Linha #1", 0, 5}, "770030", {.linha = 0},
         T("4"), "Linha #1", 5, "Linha 05", N(), N(), 0},
        {"linha do catálogo", {"770040", "2", "#1", 0, 12}, "770040", {.sequencia = "1º Trimestre", .linha = 30},
         T("2"), "30", 30, "1º Trimestre - Linha 12", N(), N(), 0},
        {"linha -1 sem linha", {"770050", "2", "x", 0, -1}, "770050", {.sequencia = "Janeiro"},
         T("2"), "x", -1, "", N(), N(), 0},
        {"linha -1 com linha", {"770060", "2", "x", 0, -1}, "770060", {.sequencia = "Janeiro", .linha = 8},
         T("2"), "x", 8, "Janeiro - Linha 08", N(), N(), 0},
        {"nível 3, parâmetro 228", {"770070", "3", "x", 228, 0}, "770070", {.sequencia = "Março"},
         T("2"), "x", 0, "Março", N(), N(), 228},
        {"nível 5, ordinal e número", {"770080", "5", "#1 de #1", 1, 0}, "770080", {.ordinal = "3", .numero = 1500},
         T("4"), "1500 de 3º", 0, "", N(), N(), 1},
        {"número 123", {"770085", "2", "#1", 0, 0}, "770085", {.numero = 123},
         T("2"), "123", 0, "", N(), N(), 0},
        {"nível fora, parâmetro 229", {"770090", "7", "x", 229, 0}, "770090",
         {.coluna = 3, .estabelecimento = " / 0001-81"}, N(), "x", 0, "", 3, T(" / 0001-81"), 0},
        {"código ausente", {"", "", "", 0, 0}, "770099", {.sequencia = "Março", .linha = 4, .numero = 2},
         T("4"), "*** Falta descrição da mensagem.*** 770099", 4, "Março", N(), N(), 0},
    };
    for (const Caso& c : casos) {
        // The last case has an empty code and gets no row, so that its recorded code is not found
        // in the catalogue.
        if (*c.catalogo.codigo)
            Banco_Dados.Execute(QStringLiteral("Insert Into CB_MENSAGENS Values (?, ?, ?, ?, ?)"),
                                {c.catalogo.codigo, c.catalogo.nivel, QString::fromUtf8(c.catalogo.texto),
                                 c.catalogo.parametro, c.catalogo.linha});
    }
    // Has to stay alive through the loop, because GravaPendencia throws when no recording is open.
    const GravacaoPendencias gravacao(Declaracao_Atual.In_Declaracao);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Flags and rows build up from call to call, so both are cleared; otherwise the count of
        // "1" and the first row read could belong to an earlier case.
        FlagsParametroFiscal = QString(QtdParametrosFiscais, QLatin1Char('0'));
        Banco_Dados.Execute(QStringLiteral("Delete from ERRO_PENDENCIA"));
        GravaPendencia(QString::fromLatin1(c.codigo), QStringLiteral("01"), c.opcoes);
        db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from ERRO_PENDENCIA"), db::dbOpenSnapshot);
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs.Valor("In_Declaracao").toInt(), Declaracao_Atual.In_Declaracao);
        EXPECT_EQ(rs.Valor("In_Modulo").toInt(), 1);
        EXPECT_EQ(rs.Valor("Nu_Mensagem").toString(), QString::fromLatin1(c.codigo));
        EXPECT_EQ(rs.Valor("In_Mensagem"), c.nivel);
        EXPECT_EQ(rs.Valor("No_Mensagem").toString(), QString::fromUtf8(c.texto));
        EXPECT_EQ(rs.Valor("Co_Linha").toInt(), c.coLinha);
        EXPECT_EQ(rs.Valor("CO_SEQUENCIA").toString(), QString::fromUtf8(c.sequencia));
        EXPECT_EQ(rs.Valor("Co_Coluna"), c.coluna);
        EXPECT_EQ(rs.Valor("CO_ESTABELECIMENTO"), c.estabelecimento);
        EXPECT_EQ(rs.Valor("Co_Ficha").toString(), QStringLiteral("01"));
        EXPECT_EQ(rs.Valor("No_Descricao").toString(), QStringLiteral("Ficha 01 - Dados Iniciais"));
        EXPECT_EQ(rs.Valor("No_Pasta").toString(), Obtem_Dado_Ficha(QStringLiteral("01"), TF_No_Pasta).toString());
        rs.MoveNext();
        EXPECT_TRUE(rs.Eof()); // one row per call
        EXPECT_EQ(FlagsParametroFiscal.count(QLatin1Char('1')), c.flag ? 1 : 0);
        if (c.flag) {
            // Flag positions count from 1 and the string's from 0: parameter 228 is the character
            // at index 227.
            EXPECT_EQ(FlagsParametroFiscal[c.flag - 1], QLatin1Char('1'));
        }
    }
}

TEST_F(Pendencias, MarcasForaDasPosicoesSaoIgnoradas) {
    for (QString* flags : {&FlagsParametroFiscal, &FlagsParametroValor}) {
        *flags = QString(QtdParametrosFiscais, QLatin1Char('0'));
        // The pointer tells which of the two strings is under test and so which function must be
        // called.
        const bool fiscal = flags == &FlagsParametroFiscal;
        // The four positions outside the range come first and must change neither the content nor
        // the length; 1 and 228 are the two ends that do count.
        for (int k : {-1, 0, 229, 1000, 1, 228})
            fiscal ? MarcaParametroFiscal(k) : MarcaParametroValor(k);
        EXPECT_EQ(flags->size(), QtdParametrosFiscais);
        // 1 + 226 + 1 characters make the 228 positions, with just the ends raised.
        EXPECT_EQ(*flags, QStringLiteral("1") + QString(226, QLatin1Char('0')) + QStringLiteral("1"));
    }
}

TEST_F(Pendencias, ForaDeUmaVerificacaoNadaSeGrava) {
    // The fixture has opened a declaration, but that is not enough: a recording must be open too.
    // The throw has to leave no row behind.
    EXPECT_THROW(GravaPendencia(QStringLiteral("000010"), QStringLiteral("01")), std::logic_error);
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select count(*) from ERRO_PENDENCIA")).toInt(), 0);
}

TEST(FormataNumeroLinha, LarguraPelaGrandeza) {
    // Numbers are padded to two digits and longer ones are never cut: 7 gives "07", 12345 stays
    // whole. A negative number is padded wider, -7 giving "-007".
    const QList<QPair<int, const char*>> casos = {{0, "00"},     {7, "07"},       {10, "10"},     {99, "99"},
                                                  {100, "100"},  {305, "305"},    {999, "999"},   {1000, "1000"},
                                                  {1500, "1500"}, {9999, "9999"}, {12345, "12345"}, {-7, "-007"}};
    for (const auto& [n, texto] : casos)
        EXPECT_EQ(FormataNumeroLinha(n), QString::fromLatin1(texto)) << n;
}

} // namespace
