// The recalculation batch of the run: which sheets it recalculates and saves, sheet 35
// per foreign company, sheet 60's total, the bar, and the captions of its issues.

#include "verificacao_teste.h"

#include "data/banco_dados.h"
#include "shell/registros.h"
#include "verification/recalculo.h"

namespace {

QString T(const char* s) { return QString::fromUtf8(s); }

class Recalculo : public VerificacaoTeste {};

TEST_F(Recalculo, Ficha35UmaVezPorEmpresaComAEmpresaAtualDeVolta) {
    Define({{"35", "VT_35", {"In_Declaracao", "In_Seq_Empresa", "In_Trimestre", "In_Coluna"},
             {{1, {"E"}}, {2, {"C 01"}}}}});
    AbreDeclaracaoCorreta({"35"});
    QList<int> empresas;
    // Each company gets its own amount, 100, 200 and 300, so a result calculated from or saved to
    // another company's row would show. The key is read back as the highest one after each insert.
    for (int i = 1; i <= 3; ++i) {
        Banco_Dados.Execute(T("Insert Into LE_LUCROS_EXTERIOR (In_Declaracao) Values (?)"), {Declaracao_Atual.In_Declaracao});
        empresas << Banco_Dados.Valor(T("Select max(In_Seq_Empresa) from LE_LUCROS_EXTERIOR")).toInt();
        Banco_Dados.Execute(T("Insert Into VT_35 (In_Declaracao, In_Seq_Empresa, In_Trimestre, In_Coluna, Linha_01) "
                              "Values (?, ?, 4, 1, ?)"),
                            {Declaracao_Atual.In_Declaracao, empresas.last(), 100 * i});
    }
    // A marker value: the batch goes through the companies, and the current one must come back
    // unchanged.
    Seq_Empresa_Atual = 77;
    EXPECT_EQ(VerificaPendencias(janela), 0) << tela.textos.join('|').toStdString();
    EXPECT_EQ(Seq_Empresa_Atual, 77);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Banco_Dados.Valor(T("Select Linha_02 from VT_35 Where In_Seq_Empresa = ?"), {empresas[i]}).toDouble(),
                  100.0 * (i + 1));
}

TEST_F(Recalculo, Ficha60SoAtualizaAReceitaBruta) {
    AbreDeclaracaoCorreta({"60"});
    EXPECT_EQ(VerificaPendencias(janela), 0); // unregistered: skipped
    int chamadas = 0;
    // Returns false on purpose, and the run is still expected to give 0.
    Operacoes_Fichas_Especiais.Atualiza_Va_RBT = [&] {
        ++chamadas;
        return false;
    };
    EXPECT_EQ(VerificaPendencias(janela), 0);
    // The hook is global and captures a local by reference, so it must be cleared before the test
    // ends.
    Operacoes_Fichas_Especiais.Atualiza_Va_RBT = nullptr;
    EXPECT_EQ(chamadas, 1);
}

TEST_F(Recalculo, SemFichasCalculadasABarraVaiA100) {
    AbreDeclaracaoCorreta({"19", "28", "50"});
    for (bool confirmacao : {false, true}) {
        ProgressoGravado j;
        j.confirmacao = confirmacao;
        EXPECT_EQ(VerificaPendencias(j), 0);
        // With nothing to calculate the bar jumps from 0 to 100 and returns to 0 for the checks;
        // later values are not compared. Asking for confirmation changes only the captions, adding
        // the one for the calculations.
        EXPECT_EQ(j.valores.mid(0, 3), (QList<int>{0, 100, 0}));
        QStringList legendas{T("Verificando pendências da declaração")};
        if (confirmacao)
            legendas.prepend(T("Executando cálculos e transportes"));
        EXPECT_EQ(j.legendas, legendas);
    }
}

TEST_F(Recalculo, LegendasDasColunas) {
    struct Caso {
        const char *apuracao, *rural, *ficha, *periodo;
        int slot;
        const char* legenda;
    };
    // The period comes first and the column's name follows, as in "1º Trimestre - Total". On 37B
    // the column's name replaces the period, and slot 3, which has no name there, falls back to
    // "4º Trimestre". On 04A an unnamed slot gives an empty caption instead, as does a form of
    // "3".
    const Caso casos[] = {
        {"1", "0", "04A", "", 1, "Total"},
        {"1", "0", "05A", "", 2, "Parcelas Não Dedutíveis"},
        {"2", "0", "04A", "1º Trimestre", 1, "1º Trimestre - Total"},
        {"2", "0", "04AR", "2º Trimestre", 2, "2º Trimestre - Parcelas Não Dedutíveis"},
        {"2", "0", "04A", "1º Trimestre", 3, ""},
        {"3", "0", "04A", "1º Trimestre", 1, ""},
        {"1", "0", "06A", "", 1, ""},
        {"1", "1", "06AR", "", 2, "Atividade Rural"},
        {"2", "0", "09A", "3º Trimestre", 1, "3º Trimestre"},
        {"2", "1", "09AR", "3º Trimestre", 1, "3º Trimestre - Atividade Geral"},
        {"1", "0", "36A", "", 1, "Ano Imediatamente Anterior"},
        {"2", "0", "37B", "4º Trimestre", 2, "Ano da Declaração"},
        {"2", "0", "37B", "4º Trimestre", 3, "4º Trimestre"},
        {"2", "0", "12A", "Março", 2, "Março"},
    };
    for (const Caso& c : casos) {
        // Legenda_Coluna takes the form and the rural answer from the global declaration, not from
        // its arguments, so both are set before each call.
        Declaracao_Atual.In_Forma_Apuracao = c.apuracao;
        Declaracao_Atual.In_AtivRural = c.rural;
        EXPECT_EQ(Legenda_Coluna(T(c.periodo), c.slot, T(c.ficha)), T(c.legenda))
            << c.ficha << " " << c.apuracao << " " << c.slot;
    }
}

} // namespace
