// Amounts in lines nobody types, judged by the record's own value column, and the one
// operation of type "5" per sheet and run.

#include "criticas_teste.h"
#include "delivery/leiaute_zol.h"

#include <vector>

namespace {

using importacao::Critica_Captacao;
using importacao::Critica_Operacao5;

class Captacao : public CriticasTeste {
  protected:
    void SetUp() override
    {
        CriticasTeste::SetUp();
        Cria(Escolhas(CNPJ_A, "1", "1", "1"));
    }
    // Puts the run on the field of that layout order of the sheet, in a value column.
    void Campo(const QString& ficha, int ordem, int coluna = 1)
    {
        dic = *entrega::Carrega_Dicionario_Ficha(ficha);
        exec->Dic_Ficha_Atual = &dic;
        exec->ColunaAtual = coluna;
        exec->Campo_Atual = nullptr;
        for (const entrega::CampoLeiaute& c : dic.campos)
            if (c.ordem == ordem)
                exec->Campo_Atual = &c;
        ASSERT_NE(exec->Campo_Atual, nullptr);
    }
    entrega::DicionarioFicha dic;
};

TEST_F(Captacao, ValorEmLinhaNaoDigitada)
{
    struct Caso {
        const char* ficha;
        int ordem;
        int coluna;
        double valor;
        bool aceito;
    };
    // clang-format off
    const std::vector<Caso> casos = {
        {"19", 8, 1, 5, true},   {"19", 6, 1, 5, false}, {"19", 6, 1, 0, true},
        {"11", 8, 1, 1, false},  {"11", 13, 1, 9, true},  {"11", 9, 1, 9, true},
        {"16", 8, 1, 1, true},   {"16", 7, 1, 1, false},
        {"50", 6, 1, 7, true},
        // Sheet 27 has two value columns: each record is judged by its own.
        {"27", 8, 1, 3, false},  {"27", 8, 2, 3, true},
    };
    // clang-format on
    for (const Caso& c : casos) {
        NovaExecucao().SeqRegistro = 4;
        exec->IdRegistro = QStringLiteral("R") + QLatin1String(c.ficha);
        Campo(QLatin1String(c.ficha), c.ordem, c.coluna);
        EXPECT_EQ(Critica_Captacao(*exec, QLatin1String(c.ficha), c.valor), c.aceito) << c.ficha << "/" << c.ordem;
        if (c.aceito) {
            EXPECT_TRUE(exec->problemas.isEmpty());
        } else {
            ASSERT_EQ(Issues(), Achados({{"900240", c.ordem}}));
            EXPECT_EQ(exec->problemas[0].sequencia, 4);
        }
    }
}

// The column is chosen for each record: what earlier checks or runs saw changes
// nothing, so two runs of the same records give the same issues.
TEST_F(Captacao, DuasImportacoesDaoOsMesmosProblemas)
{
    Achados primeira, segunda;
    for (Achados* a : {&primeira, &segunda}) {
        NovaExecucao();
        Campo(QStringLiteral("11"), 8);
        Critica_Captacao(*exec, QStringLiteral("11"), 1);
        Campo(QStringLiteral("19"), 6);
        Critica_Captacao(*exec, QStringLiteral("19"), 1);
        Campo(QStringLiteral("27"), 8, 2);
        Critica_Captacao(*exec, QStringLiteral("27"), 1);
        *a = Issues();
    }
    EXPECT_EQ(primeira, Achados({{"900240", 8}, {"900240", 6}}));
    EXPECT_EQ(segunda, primeira);
}

TEST_F(Captacao, UmaOperacaoTipo5PorFichaEPorImportacao)
{
    EXPECT_TRUE(Critica_Operacao5(*exec, QStringLiteral("1"), QStringLiteral("30")));
    EXPECT_TRUE(Critica_Operacao5(*exec, QStringLiteral("5"), QStringLiteral("30")));
    EXPECT_FALSE(Critica_Operacao5(*exec, QStringLiteral("5"), QStringLiteral("30")));
    EXPECT_TRUE(Critica_Operacao5(*exec, QStringLiteral("1"), QStringLiteral("30")));
    EXPECT_TRUE(Critica_Operacao5(*exec, QStringLiteral("5"), QStringLiteral("32")));
    EXPECT_FALSE(Critica_Operacao5(*exec, QStringLiteral("5"), QStringLiteral("32")));
    EXPECT_TRUE(Critica_Operacao5(*exec, QStringLiteral("5"), QStringLiteral("34")));
    NovaExecucao();
    EXPECT_TRUE(Critica_Operacao5(*exec, QStringLiteral("5"), QStringLiteral("30")));
}

} // namespace
