// The shared form routines that need no window: colours by group, display texts of a
// declaration, period texts, text, file and date routines.

#include "data/banco_dados.h"
#include "support/duplos.h"
#include "shell/registros.h"
#include "shell/utilitarios.h"
#include "support/banco_teste.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Each row gives a case, a tag, a mode and a selector, with the colour expected back from
// Cor_Grupo. The same tag recurs under different modes and selectors because all four values can
// decide the result: in case 4, CPO5 is grey in grid mode with selector 1 but white with selector
// 2. A tag outside the case's groups must give -1, which is not a colour.
TEST(CorCampos, GruposPorCasoEModo) {
    struct Caso {
        int caso;
        const char* tag;
        const char* modo;
        int seletor;
        int cor; // -1 untouched
    } casos[] = {
        {2, "CPO2", "GRID", 1, CorCinza},
        {2, "cpo2", "ALTERAR", 1, CorBranca}, // tags compare upper-cased
        {2, "CPO3", "ALTERAR", 1, CorCinza},  // always grey in case 2
        {2, "CPO4", "INCLUIR", 1, CorCinza},
        {2, "CPO1", "INCLUIR", 1, -1},
        {6, "CPO4", "INCLUIR", 1, CorCinza},
        {11, "CPO3", "INCLUIR", 2, CorCinza},
        {4, "CPO5", "grid", 1, CorCinza},
        {4, "CPO5", "GRID", 2, CorBranca},
        {4, "CPO5", "INCLUIR", 3, CorCinza},
        {15, "CPX9", "INCLUIR", 1, CorBranca}, // every tag beginning "CP"
        {15, "XCPO1", "INCLUIR", 1, -1},
        {18, "CPO12", "INCLUIR", 1, CorBranca},
        {18, "CPO1", "INCLUIR", 1, -1},
        {19, "CPO1", "INCLUIR", 1, -1},
        {1, "", "INCLUIR", 1, -1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Cor_Grupo(c.caso, QString::fromLatin1(c.tag), QString::fromLatin1(c.modo), c.seletor), c.cor)
            << "caso " << c.caso << " " << c.tag << " " << c.modo;
}

// Type 1 pads with blanks on the right and type 0 with zeros on the left; type 2 gives an empty
// text. Outer blanks are dropped before the width is measured, so " 42 " at width 5 becomes
// "00042". A minus sign stays in front and counts in the width: "-12" at 6 becomes "-00012". An
// empty value stays empty and is not turned into zeros.
TEST(Textos, AjustaTamanho) {
    struct Caso {
        const char* texto;
        int largura, tipo;
        const char* resultado;
    } casos[] = {
        {"7", 3, 1, "7  "}, {"7", 3, 0, "007"}, {" 42 ", 5, 0, "00042"}, {"-12", 6, 0, "-00012"},
        {"", 3, 0, ""}, {"1", 3, 2, ""},
        // too wide: the value whole, never an empty field that would hide it
        {"123", 2, 0, "123"}, {" 100 ", 2, 1, "100"}, {"-1234", 3, 0, "-1234"}, {"1", 0, 0, "1"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Ajusta_Tamanho(QString::fromLatin1(c.texto), c.largura, c.tipo), QString::fromLatin1(c.resultado))
            << c.texto << " " << c.largura << " " << c.tipo;
}

// Positions count from 1, and the third argument is which occurrence to find: the dots of
// "11.222.333/0001-81" stand at 3 and 7.
TEST(Textos, PosicaoCadeia) {
    TelaGravada tela;
    DefineTela(&tela);
    EXPECT_EQ(Posicao_Cadeia(QStringLiteral("11.222.333/0001-81"), QStringLiteral("."), 1), 3);
    EXPECT_EQ(Posicao_Cadeia(QStringLiteral("11.222.333/0001-81"), QStringLiteral("."), 2), 7);
    EXPECT_EQ(Posicao_Cadeia(QStringLiteral("abc"), QStringLiteral("x"), 1), 0);
    // Both a text not found and a refused argument return 0; only the refusal shows a box. The
    // screen must still be empty here, before the two refused calls below add one box each.
    EXPECT_TRUE(tela.caixas.isEmpty());
    EXPECT_EQ(Posicao_Cadeia(QStringLiteral("abc"), QStringLiteral("b"), 3), 0);
    EXPECT_EQ(Posicao_Cadeia(QStringLiteral("ab"), QStringLiteral("abc"), 1), 0);
    EXPECT_EQ(tela.Textos(), (QStringList{QStringLiteral("Parâmetro Inválido"), QStringLiteral("Parâmetro Inválido")}));
    // The recording screen is a local of this test, so it is detached before it goes out of scope.
    DefineTela(nullptr);

    QString t = QStringLiteral("11.222.333");
    // The text is changed in place as well as returned, so a caller that needs the original must
    // keep a copy.
    EXPECT_EQ(Retira_Caracter(t, QStringLiteral(".")), QStringLiteral("11222333"));
    EXPECT_EQ(t, QStringLiteral("11222333"));
    QString u = QStringLiteral("a.b");
    // The second argument is not a set of characters: ".." does not remove the single dot.
    EXPECT_EQ(Retira_Caracter(u, QStringLiteral("..")), QStringLiteral("a.b"));
    // The dots are the second and sixth characters; the 5 leaves just one of them in the count.
    EXPECT_EQ(Conta_Pontos(QStringLiteral("1.234.567,89"), 5), 1);
}

// The result is day and month, two digits each, without the year. The year still matters for 1
// March, which gives 2902 in 2008 and 2802 in 2009. The other rows cross into months of 30 and 31
// days, cross the year's end (3112) and keep the leading zero (0912).
TEST(Datas, DiaAnterior) {
    struct Caso {
        const char *dia, *mes, *ano, *resultado;
    } casos[] = {
        {"01", "03", "2008", "2902"}, {"01", "03", "2009", "2802"}, {"01", "01", "2009", "3112"},
        {"15", "06", "2009", "1406"}, {"01", "05", "2009", "3004"}, {"01", "08", "2009", "3107"},
        {"01", "11", "2009", "3110"}, {"10", "12", "2009", "0912"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Dia_Anterior(QString::fromLatin1(c.dia), QString::fromLatin1(c.mes), QString::fromLatin1(c.ano)),
                  QString::fromLatin1(c.resultado))
            << c.dia << "/" << c.mes << "/" << c.ano;
}

// Each digit's position is the quarter and its value the form of taxation: "1133" reads 1 for the
// first two quarters and 3 for the last two. The last quarter listed is joined by "e", the earlier
// ones by commas.
TEST(Identificacao, TextosDosTrimestres) {
    EXPECT_EQ(Texto_Periodos_Apuracao(QStringLiteral("1133")),
              QStringLiteral("Apuração do IRPJ e da CSLL por Trimestre:  1º Trimestre Real-Estimativa,  "
                             "2º Trimestre Real-Estimativa,  3º Trimestre Presumido e 4º Trimestre Presumido"));
    // Digits 0 and 9 list no quarter, so only the heading remains, colon included.
    EXPECT_EQ(Texto_Periodos_Apuracao(QStringLiteral("0900")),
              QStringLiteral("Apuração do IRPJ e da CSLL por Trimestre:"));
    // Skipped quarters do not renumber the rest: the 4 in third place is still the 3rd quarter,
    // and a single entry takes no joining word.
    EXPECT_EQ(Texto_Periodos_Apuracao(QStringLiteral("0040")),
              QStringLiteral("Apuração do IRPJ e da CSLL por Trimestre:  3º Trimestre Arbitrado"));
    EXPECT_EQ(Texto_Trimestres_Arbitramento(QStringLiteral("1101")),
              QStringLiteral("Trimestres de Arbitramento:  1º Trimestre,  2º Trimestre e 4º Trimestre"));
}

// Only some columns are reshaped: 0 gets the CNPJ mask, 4 turns a code into words and 5 puts
// slashes in a date. An unknown code or an all-zero date shows as empty, while a blank date and
// the text of column 1 pass unchanged.
TEST(ListaDeclaracoes, ColunasFormatadas) {
    struct Caso {
        int coluna;
        const char* valor;
        QString resultado;
    } casos[] = {
        {0, "11222333000181", QStringLiteral("11.222.333/0001-81")},
        {4, " 3", QStringLiteral("Incorporação/Incorporada")},
        {4, "7", QString()},
        {5, "00000000", QString()},
        {5, "15062008", QStringLiteral("15/06/2008")},
        {5, "  ", QStringLiteral("  ")},
        {1, "Nome", QStringLiteral("Nome")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Formata_Coluna_Lista(c.coluna, QString::fromLatin1(c.valor)), c.resultado)
            << c.coluna << " " << c.valor;
}

TEST(ListaDeclaracoes, DescricaoParaMensagens) {
    // The two years differ so that the expected text tells them apart: the description shows 2009,
    // the value held by AnoExercicioAtual.
    AnoCalendarioAtual = QStringLiteral("2008");
    AnoExercicioAtual = QStringLiteral("2009");
    EXPECT_EQ(Descricao_Declaracao(QStringLiteral("11222333000181"), QStringLiteral("Padaria Pão D'Ouro"),
                                   QStringLiteral(" 1"), QStringLiteral("0")),
              QStringLiteral("Nome Empresarial: \r\nPadaria Pão D'Ouro\r\nCNPJ: 11.222.333/0001-81\r\n"
                             "Ano-calendário: 2009\r\nTipo: Original"));
}

TEST(Arquivos, ContaEntradasDaPasta) {
    teste::PastaTemporaria pasta;
    // Starts at -1 so that the 0 expected below can only have been written by the call.
    int quantidade = -1;
    EXPECT_EQ(Conta_Arquivos(pasta.caminho(), quantidade), 0);
    EXPECT_EQ(quantidade, 0);
    QFile oculto(pasta.arquivo(QStringLiteral(".oculto")));
    ASSERT_TRUE(oculto.open(QIODevice::WriteOnly));
    oculto.close();
    ASSERT_TRUE(QDir(pasta.caminho()).mkdir(QStringLiteral("sub")));
    // The return value is a status, not the count: 1 for a folder with entries, 0 for an empty
    // one, 76 for one that does not exist. The count comes back through the second argument and
    // takes in hidden files and subfolders, hence 2.
    EXPECT_EQ(Conta_Arquivos(pasta.caminho(), quantidade), 1);
    EXPECT_EQ(quantidade, 2);
    EXPECT_EQ(Conta_Arquivos(pasta.arquivo(QStringLiteral("nao-existe")), quantidade), 76);

    EXPECT_TRUE(ExisteArquivo(pasta.arquivo(QStringLiteral(".oculto"))));
    // A folder counts as existing too, so a true answer does not mean the path can be opened as a
    // file.
    EXPECT_TRUE(ExisteArquivo(pasta.arquivo(QStringLiteral("sub"))));
    EXPECT_FALSE(ExisteArquivo(pasta.arquivo(QStringLiteral("nao-existe"))));
    EXPECT_EQ(Tipo_Unidade(pasta.arquivo(QStringLiteral("nao-existe"))), QStringLiteral("1"));
}

TEST(Soma, CamposDaDeclaracaoAberta) {
    teste::PastaPrograma pasta;
    Banco_Dados = pasta.abre();
    for (int id : {1, 2})
        Banco_Dados.Execute(QStringLiteral("Insert into DECLARACAO (In_Declaracao, Nu_CNPJ) VALUES(?, ?)"),
                            {id, QStringLiteral("1122233300018%1").arg(id)});
    Banco_Dados.Execute(QStringLiteral("Create Table T_SOMA (In_Declaracao INTEGER, Va_X DOUBLE, No_Y TEXT)"));
    const struct {
        int id;
        double x;
        const char* y;
    } linhas[] = {{1, 10.10, "a"}, {1, 0.20, "b'c"}, {2, 99, "a"}};
    // The 99 belongs to declaration 2 and must stay out of the sums below, which are taken for
    // declaration 1: 10.10 + 0.20 = 10.3.
    for (const auto& l : linhas)
        Banco_Dados.Execute(QStringLiteral("Insert into T_SOMA VALUES(?, ?, ?)"), {l.id, l.x, QString::fromUtf8(l.y)});
    Declaracao_Atual.In_Declaracao = 1;
    EXPECT_DOUBLE_EQ(SomaCamposDeclaracao(QStringLiteral("T_SOMA"), QStringLiteral("Va_X")), 10.3);
    // The extra condition narrows the sum to one row. Its value is bound to the question mark, so
    // the apostrophe in "b'c" needs no escaping.
    EXPECT_DOUBLE_EQ(SomaCamposDeclaracao(QStringLiteral("T_SOMA"), QStringLiteral("Va_X"),
                                          QStringLiteral("No_Y = ?"), {QStringLiteral("b'c")}),
                     0.2);
    // No row belongs to declaration 3, and the sum of no rows must come back as 0.
    Declaracao_Atual.In_Declaracao = 3;
    EXPECT_EQ(SomaCamposDeclaracao(QStringLiteral("T_SOMA"), QStringLiteral("Va_X")), 0);
    // The open declaration and the database are globals shared with other tests, so both are put
    // back; the database closes before its temporary folder goes away.
    Declaracao_Atual.In_Declaracao = 0;
    Banco_Dados.Close();
}

} // namespace
