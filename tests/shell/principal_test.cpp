// The main window's rules that need no window: the closing rule over the record-list
// edit modes, the identification texts, the version text, the count of a sheet's parent
// rows and the place of the transmission program's settings file.

#include "data/banco_dados.h"
#include "shell/mensagens.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "support/banco_teste.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// These checks call the main window's functions directly and compare what they return, with no
// window open. Much of the input does not arrive as arguments: the closing rule reads global mode
// strings, the row count reads the global declaration record and the open database, and the
// settings path reads the environment. Each test therefore sets that shared state before the call
// and puts it back or clears it afterwards. A mode left out of this list would be neither tried
// alone nor cleared between tests.
QString* const TodosOsModos[] = {
    &Modo_AIN, &Modo_BE, &Modo_CE, &Modo_COM_EXP, &Modo_DEL, &Modo_DEM,
    &Modo_DS,  &Modo_FCI, &Modo_IPI_Estabelecimento, &Modo_IPI_Apuracao,
    &Modo_LE,  &Modo_PP, &Modo_PR, &Modo_RO, &Modo_SO, &Modo_TC, &Modo_VC, &Modo_RECB,
};

// The modes outlive a test because they are globals; an "INCLUIR" left behind by one test would
// make the next one see a refusal it did not cause.
class Fechamento : public ::testing::Test {
  protected:
    void TearDown() override {
        for (QString* m : TodosOsModos)
            m->clear();
        Modo_Edicao.clear();
    }
};

TEST_F(Fechamento, RecusaEnquantoUmaListaIncluiOuAltera) {
    struct Caso {
        const char* edicao;
        QString* modo;
        const char* valor;
        bool recusado;
    };
    const Caso casos[] = {
        {"Edicao", &Modo_SO, "INCLUIR", true},
        {"Edicao", &Modo_IPI_Apuracao, "ALTERAR", true},
        {"Edicao", &Modo_TC, "alterar", true},   // compared upper-cased
        {"Edicao", &Modo_RECB, "INCLUIR", true}, // sheet 60 counts like the others
        {"Edicao", &Modo_RECB, "ALTERAR", true},
        {"Edicao", &Modo_VC, "GRID", false},
        {"Edicao", &Modo_VC, "grid", false},
        {"Edicao", &Modo_VC, "", false},
        {"Menu", &Modo_SO, "INCLUIR", false}, // "Sair" sets "Menu" first
        {"Menu", &Modo_RECB, "ALTERAR", false},
    };
    for (const Caso& c : casos) {
        // Every list goes back to "GRID" first, so a refusal can come only from the one mode the
        // case sets next, not from the case before it.
        for (QString* m : TodosOsModos)
            *m = QStringLiteral("GRID");
        Modo_Edicao = QLatin1String(c.edicao);
        *c.modo = QLatin1String(c.valor);
        EXPECT_EQ(Fechamento_Recusado(), c.recusado) << c.edicao << " " << c.valor;
    }
}

TEST_F(Fechamento, CadaModoSozinhoRecusa) {
    Modo_Edicao = QStringLiteral("Edicao");
    for (QString* m : TodosOsModos) {
        *m = QStringLiteral("INCLUIR");
        EXPECT_TRUE(Fechamento_Recusado());
        // Cleared before the next turn so that each mode is tested alone. After the last turn all
        // are empty, and the check below the loop shows that "Edicao" by itself does not refuse.
        m->clear();
    }
    EXPECT_FALSE(Fechamento_Recusado());
}

TEST(Identificacao, NomeEmpresarialNoPainel) {
    // 45 characters is the longest name shown whole; the next name is one longer, and its final B
    // must vanish from the caption but stay in the tip.
    const QString n45 = QString(45, QLatin1Char('A'));
    const QString n46 = QString(45, QLatin1Char('A')) + QLatin1Char('B');
    struct Caso {
        QString nome;
        QString legenda;
        QString dica;
    };
    // The caption is a space plus the trimmed name, cut at 45 with " ..." added. A name of three
    // blanks is the exception: its caption is four blanks, while its tip is empty.
    const Caso casos[] = {
        {n45, QLatin1Char(' ') + n45, n45},
        {n46, QLatin1Char(' ') + n45 + QStringLiteral(" ..."), n46},
        {QStringLiteral("  EMPRESA LTDA   "), QStringLiteral(" EMPRESA LTDA"), QStringLiteral("EMPRESA LTDA")},
        {QStringLiteral("   "), QStringLiteral("    "), QString()},
    };
    for (const Caso& c : casos) {
        const TextoPainel t = Texto_Razao(c.nome);
        EXPECT_EQ(t.legenda, c.legenda) << c.nome.toStdString();
        EXPECT_EQ(t.dica, c.dica) << c.nome.toStdString();
    }
}

TEST(Identificacao, CnpjAnoEVersao) {
    EXPECT_EQ(Formata_CNPJ(QStringLiteral("11222333000181")), QStringLiteral("11.222.333/0001-81"));
    // The mask works by position, so 14 blanks keep the punctuation in place.
    EXPECT_EQ(Formata_CNPJ(QStringLiteral("              ")), QStringLiteral("  .   .   /    -  "));
    // The flag picks the year: "0" takes the first one given, "1" the second.
    EXPECT_EQ(Ano_Identificacao(QStringLiteral("0"), QStringLiteral("2008"), QStringLiteral("2009")),
              QStringLiteral("2008"));
    EXPECT_EQ(Ano_Identificacao(QStringLiteral("1"), QStringLiteral("2008"), QStringLiteral("2009")),
              QStringLiteral("2009"));
    EXPECT_EQ(Texto_Versao(QStringLiteral("210"), QStringLiteral("22/09/2009")),
              QStringLiteral("Versão 2.10 de 22/09/2009"));
}

TEST(Kivmox, ArquivoNaPastaDeConfiguracaoDoUsuario) {
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, so the isNull test at the end restores either state.
    const QByteArray antes = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/config-do-usuario");
    EXPECT_EQ(Arquivo_Kivmox(), QStringLiteral("/tmp/config-do-usuario/kiv-mox.ini"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Arquivo_Kivmox(), QDir::homePath() + QStringLiteral("/.config/kiv-mox.ini"));
    if (!antes.isNull())
        qputenv("XDG_CONFIG_HOME", antes);
}

TEST(RegistrosFicha, ContaSoAsLinhasDaFichaEDaDeclaracao) {
    teste::PastaPrograma pasta;
    Banco_Dados = pasta.abre();
    // No number is given for the two declarations; the rows below refer to them as 1 and 2, so the
    // test relies on the engine numbering them in that order.
    for (int i = 0; i < 2; ++i)
        Banco_Dados.Execute(QStringLiteral("INSERT INTO DECLARACAO (Nu_CNPJ) VALUES ('11222333000181')"));
    // Declaration 1: one export operation and two imports; declaration 2: one export
    // and a foreign company.
    const auto Operacao = [](int declaracao, const char* ficha) {
        Banco_Dados.Execute(
            QStringLiteral("INSERT INTO TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha) VALUES (?, ?)"),
            {declaracao, QLatin1String(ficha)});
    };
    Operacao(1, "30");
    Operacao(1, "32");
    Operacao(1, "32");
    Operacao(2, "30");
    Banco_Dados.Execute(QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao) VALUES (2)"));

    struct Caso {
        qint32 declaracao;
        const char* ficha;
        const char* tabela;
        int linhas;
    };
    // Sheets 30 and 32 share one table, so the count must filter by sheet as well as by
    // declaration: declaration 1 has three rows there, counted as 1 and 2.
    const Caso casos[] = {
        {1, "30", "TC_ENTRADAS_SAIDAS_EXTERIOR", 1},
        {1, "32", "TC_ENTRADAS_SAIDAS_EXTERIOR", 2},
        {1, "34", "LE_LUCROS_EXTERIOR", 0},
        {2, "30", "TC_ENTRADAS_SAIDAS_EXTERIOR", 1},
        {2, "32", "TC_ENTRADAS_SAIDAS_EXTERIOR", 0},
        {2, "34", "LE_LUCROS_EXTERIOR", 1},
    };
    for (const Caso& c : casos) {
        // The declaration is not an argument of the count; it is taken from this global record.
        Declaracao_Atual.In_Declaracao = c.declaracao;
        EXPECT_EQ(Conta_Registros_Ficha(QLatin1String(c.ficha), QLatin1String(c.tabela)), c.linhas)
            << c.declaracao << " " << c.ficha;
    }
    // Leaves no open declaration for later tests, and closes the database before the local folder
    // object is destroyed.
    Limpa_Declaracao_Atual();
    Banco_Dados.Close();
}

} // namespace
