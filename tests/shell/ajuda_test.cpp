// The help file as the program ships it: every context id that a window or a help item
// uses opens a topic of its own, about that window.

#include "shell/ajuda.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Reads the page that the context id opens and returns the text of its h1. An unreadable page
// gives an empty string, which contains no expected title, so the caller's check fails instead of
// dereferencing a missing value.
QString Titulo(const ArquivoAjuda& ajuda, int contexto) {
    const auto dados = ajuda.Le(ajuda.Topico(contexto));
    if (!dados)
        return QString();
    // The dot does not match a line break, so the heading has to stand on one line of the page;
    // without a match captured(1) is empty.
    const QRegularExpression h1(QStringLiteral("<h1>(.*)</h1>"));
    return h1.match(QString::fromUtf8(*dados)).captured(1);
}

class Ajuda : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so the tests share one opened help file and
    // must leave it as they found it.
    static void SetUpTestSuite() {
        // Assigned before the check below, so that TearDownTestSuite has the object to delete even
        // when Abre fails.
        ajuda_ = new ArquivoAjuda;
        ASSERT_TRUE(ajuda_->Abre(QStringLiteral(VORN_ARQUIVO_AJUDA)));
    }
    static void TearDownTestSuite() {
        delete ajuda_;
        // Cleared so that no dangling pointer stays behind if the suite is set up again in the
        // same process.
        ajuda_ = nullptr;
    }
    static ArquivoAjuda* ajuda_;
};
ArquivoAjuda* Ajuda::ajuda_ = nullptr;

TEST_F(Ajuda, CadaContextoAbreOTopicoDaSuaJanela) {
    // Context id, and a piece of the heading of the topic it must open.
    struct Caso {
        int contexto;
        // Looked for anywhere in the heading, so a short piece also fits longer headings: F36
        // would be found in one that says F36B.
        const char* titulo;
    };
    const Caso casos[] = {
        // the help menu and the printer set-up
        {9100, "Índice"}, {9200, "Apresentação"}, {9301, "Introdução"},
        {9302, "Entrega da Declaração"}, {9303, "Situações Especiais"}, {9304, "Retificação"},
        {9305, "Documentação"}, {9306, "Penalidades"}, {9408, "Nova Declaração"},
        {9409, "Estrutura"}, {9410, "Preenchimento das Fichas"}, {7100, "Pasta Cadastro"},
        {7200, "Pasta IRPJ"}, {7300, "Pasta CSLL"}, {7600, "Pasta IPI"},
        {7800, "Pasta Informações"}, {5801, "Pasta Informações Previdenciárias"},
        {9518, "IRPJ"}, {9519, "CSLL"}, {9520, "Imune ou Isenta"}, {9522, "IPI"},
        {9523, "Variações Cambiais"}, {9524, "Preços de Transferência"},
        {9525, "Câmara Superior"}, {9526, "Unidades de Atendimento"},
        {6501, "Importação"}, {2003, "Navegação"}, {6011, "Configurar Impressão"},
        // the open, delete and print dialogs; backup and restore share one topic
        {9411, "Abrir Declaração"}, {9412, "Excluir Declaração"}, {9413, "Imprimir Declaração"},
        {9415, "Cópia de Segurança"},
        // the sheet windows, by the dispatcher's context
        {7205, "F04A"}, {8205, "F04B"}, {8290, "F04C"}, {7206, "F05A"}, {8206, "F05B"},
        {8294, "F05C"}, {7207, "F06A"}, {8207, "F06B"}, {8298, "F06C"}, {7209, "F08"},
        {7210, "F09A"}, {8300, "F09B"}, {8302, "F09C"}, {7211, "F10"}, {7212, "F11"},
        {7213, "F12A"}, {8304, "F12B"}, {7232, "F13"}, {7214, "F14A"}, {7000, "F14B"},
        {7215, "F15"}, {7329, "F16"}, {7330, "F17"}, {7331, "F18A"}, {7332, "F18B"},
        {7634, "F19"}, {7635, "F20"}, {7636, "F21"}, {7637, "F22"}, {7638, "F23"},
        {7639, "F24"}, {7640, "F25"}, {7641, "F26"}, {7216, "F27"}, {7217, "F28"},
        {7218, "F29A"}, {8242, "F29B"}, {7219, "F30"}, {7220, "F31"}, {7221, "F32"},
        {7222, "F33"}, {7223, "F34"}, {7224, "F35"}, {7225, "F36"}, {8244, "F36B"},
        {8245, "F36C"}, {9999, "F36D e F37D"}, {7226, "F37"}, {8246, "F37B"},
        {8247, "F37C"}, {7227, "F38"}, {7853, "F39"}, {7901, "F40"}, {7903, "F41"},
        {7905, "F42"}, {7907, "F43"}, {7909, "F44"}, {7911, "F45"}, {5006, "F46"},
        {5007, "F47"}, {5008, "F48"}, {5009, "F49"}, {8248, "F50"}, {7850, "F51A"},
        {7855, "F51B"}, {7851, "F52"}, {8250, "F53"}, {7856, "F54"}, {7888, "F55"},
        {7852, "F56"}, {7858, "F57"}, {7860, "F58"}, {7862, "F59"}, {7864, "F60"},
        {7228, "F61A"}, {7230, "F61B"}, {7854, "F62A"}, {7957, "F62B"}, {5800, "F63"},
        {5802, "F64"},
    };
    // Paths already opened, each with the id that opened it. This catches what the heading check
    // lets through: if 7225 (F36) opened the F36B page, its heading would pass, but 8244 would
    // then find the path already taken.
    QMap<QString, int> topicos;
    for (const Caso& c : casos) {
        const QString titulo = Titulo(*ajuda_, c.contexto);
        EXPECT_TRUE(titulo.contains(QString::fromUtf8(c.titulo)))
            << c.contexto << ": " << titulo.toStdString();
        // One topic per context id: no two ids share a page.
        const QString topico = ajuda_->Topico(c.contexto);
        // EXPECT lets the loop go on, so one run lists every id that is wrong.
        EXPECT_FALSE(topicos.contains(topico)) << c.contexto << " " << topico.toStdString();
        topicos.insert(topico, c.contexto);
    }
}

// Id 0 leads to the start page, the same one Topico_Inicial names. An id that the file does not
// know, such as 1234, gives an empty path and not the start page, and reading a page that does not
// exist gives no value.
TEST_F(Ajuda, ContextoZeroAbreOInicioEDesconhecidoNada) {
    EXPECT_EQ(ajuda_->Topico(0), QStringLiteral("/topicos/inicio.htm"));
    EXPECT_EQ(ajuda_->Topico_Inicial(), QStringLiteral("/topicos/inicio.htm"));
    EXPECT_TRUE(Titulo(*ajuda_, 0).contains(QStringLiteral("VORN 2009")));
    EXPECT_TRUE(ajuda_->Topico(1234).isEmpty());
    EXPECT_FALSE(ajuda_->Le(QStringLiteral("/topicos/nao-existe.htm")).has_value());
}

// Uses an object of its own, not the shared one, because it needs a file that failed to open. The
// queries must still answer, with empty results.
TEST(ArquivoAjudaInvalido, NaoAbre) {
    ArquivoAjuda ajuda;
    EXPECT_FALSE(ajuda.Abre(QStringLiteral("/nao/existe/VORN2009V21.chm")));
    EXPECT_FALSE(ajuda.Aberto());
    // 7205 opens F04A in the shipped file, so the empty answer here comes from the file not being
    // open, not from an unknown id.
    EXPECT_TRUE(ajuda.Topico(7205).isEmpty());
    EXPECT_FALSE(ajuda.Le(QStringLiteral("/topicos/inicio.htm")).has_value());
}

} // namespace
