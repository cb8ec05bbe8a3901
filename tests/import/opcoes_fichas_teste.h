#pragma once
// The fixture of the tests that walk, with the keys a user presses, the questions that
// continue a sheet's grid (61A, 61B, 29A, 64): the sheet windows and the import's
// registered, the sheets in edit mode, a sheet's window open and its grid's cursor put
// where a key hands the focus on to a question.

#include "importacao_teste.h"

#include "declaration/janelas_gerais.h"
#include "import/janelas/registro.h"
#include "sheets/engine/motor.h"
#include "sheets/grade/entrada_grade.h"
#include "sheets/janelas/adaptador_grade.h"
#include "sheets/janelas/frmGenerico.h"
#include "shell/fichas_declaracao.h"
#include "shell/grade.h"
#include "shell/registro_janelas.h"
#include "support/janelas_teste.h"

#include <QApplication>
#include <QTableView>

#include <memory>

// Operations abroad with a related party, so that sheet 29A is among the declaration's
// sheets; the questions of the company's data answered.
inline RegNovaDeclaracao ComExterior(RegNovaDeclaracao d) {
    d.In_Oper_Exterior = "1";
    d.In_Oper_Exterior_Pessoa = "1";
    return Respondida(d);
}

// The questions a key may hand the focus to: the sheet, the option array that continues
// its grid, the answer a hand-off may set, whether the window offers the question under
// the form (a question it hides or disables takes nothing), and whether it is reached
// from the grid's last input cell (else by Shift+Tab from its first).
struct Pergunta {
    const char* ficha;
    const char* opcao;
    QString* resposta;
    bool (*oferecida)(const QString& forma);
    bool doFim;
    const char* zera; // the statement that leaves the sheet's questions unanswered
};

inline bool Sempre(const QString&) { return true; }
inline bool Presumido(const QString& f) { return f == QLatin1String("2") || f == QLatin1String("5"); }
inline bool ImuneIsenta(const QString& f) { return f == QLatin1String("6") || f == QLatin1String("7"); }

// clang-format off
inline const Pergunta Perguntas[] = {
    {"61A", "optEscrituracao",  &Opcao_61A_Linha_11,      Sempre,      true,
     "Update PJ_INFORMACOES_GERAIS_LUCRO_REAL Set Linha_11 = '0', Linha_12 = '0', Linha_13 = '0', Linha_14 = '0'"},
    {"61B", "optLivroContabil", &Opcao_61B_Linha_11,      Presumido,   true,
     "Update PJ_INFORMACOES_GERAIS_PRESUMIDO Set Linha_11 = '0', Linha_12 = '0', Linha_13 = '0', In_Escrituracao = '0'"},
    {"29A", "optSimNao",        &Opcao_29A_PJ_Enquadrada, Sempre,      false,
     "Update TC_RESUMO_ENTRADA_SAIDA_EXTERIOR Set In_PJ_Enquadrada = '0'"},
    {"64",  "optSimNao",        &Opcao_64_Imune_Isenta,   ImuneIsenta, false,
     "Update PJ_INFORMACOES_PREVIDENCIARIAS Set In_Entidade_Imune_Isenta = '0'"},
};
// clang-format on

class OpcoesFichasTeste : public ImportacaoTeste {
  protected:
    void SetUp() override {
        ImportacaoTeste::SetUp();
        Registra_Janelas_Gerais();
        Registra_Janelas_Importacao();
        Modo_Edicao = QStringLiteral("Edicao");
    }
    void TearDown() override {
        janela.reset();
        Modo_Edicao = QStringLiteral("Menu");
        Registro() = RegistroJanelas();
        ImportacaoTeste::TearDown();
    }

    void Abre(const QString& ficha) {
        janela.reset();
        janela.reset(static_cast<frmGenerico*>(teste::Abre_Janela_Ficha(ficha)));
    }
    QTableView* Valores() { return janela->Grade().Divisao(1); }
    bool Foco_Na_Grade() {
        QWidget* f = QApplication::focusWidget();
        return f && (f == &janela->Grade() || janela->Grade().isAncestorOf(f));
    }
    // Puts the cursor on the last input line of the sheet's last grid column, or on the
    // first input line of its first value column, and gives the grid the focus.
    void Cursor(bool noFim) {
        GradeAdaptada& g = janela->Adaptador();
        const int coluna = noFim ? Dados_Ficha.Nu_Max_Colunas : Dados_Ficha.Nu_Pri_Col_Captacaocol1;
        const QList<int>& entrada = Listas_Linhas[Slot_Coluna_Layout(Colunas_Periodo, coluna) - 1][Lista_Entrada];
        ASSERT_FALSE(entrada.isEmpty());
        const int linha = noFim ? entrada.last() : entrada.first();
        g.SetCurrentCell(linha, coluna);
        ASSERT_EQ(g.Bookmark(), linha);
        ASSERT_EQ(g.Col(), coluna);
        Valores()->setFocus();
    }
    // Whether the open declaration has the sheet.
    static bool TemFicha(const QString& ficha) {
        for (const LinhaFichaDeclaracao& f : Fichas_Declaracao)
            if (f[FD_Codigo].trimmed() == ficha)
                return true;
        return false;
    }

    std::unique_ptr<frmGenerico> janela;
};
