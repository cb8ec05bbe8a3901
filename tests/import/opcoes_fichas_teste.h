#pragma once
// The fixture of the tests that walk, with the keys a user presses, the questions that
// continue a sheet's grid (61A, 61B, 29A, 64): the sheet windows and the import's
// registered, the sheets in edit mode, a sheet's window open and its grid's cursor put
// where a key hands the focus on to a question.

#include "declaracao_completa.h"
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
#include <QDir>
#include <QFileInfo>
#include <QTableView>

#include <functional>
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
    // The declaration, out of the sheets' edit mode (menu commands): verified, the
    // verification naming no answer the form takes none of; written for delivery and
    // imported into a fresh database, which refuses nothing (forms 8 and 9 have the period
    // results and the tax typed in, never imported: each of those records draws the
    // warning 900025 alone) and takes every row back. `importada` looks at the imported
    // declaration (its id) before the test's database comes back with no declaration.
    void Grava_E_Importa(qint32 id, const std::function<void(qint32)>& importada = {}) {
        Modo_Edicao = QStringLiteral("Menu");
        const QStringList pendencias = Verifica(id);
        EXPECT_FALSE(pendencias.join(u'\n').contains(QLatin1String("900715"))) << pendencias.join(u'\n').toStdString();
        const QStringList original = Linhas_Declaracao(id);
        const entrega::Gravacao g = Grava(id);
        ASSERT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada) << tela.Textos().join(u'\n').toStdString();
        const importacao::ResultadoImportacao r = Importa_Em_Banco_Novo(g.caminho);
        ASSERT_TRUE(r.armazenada) << tela.Textos().join(u'\n').toStdString() << "\n"
                                  << Problemas_Gravados().join(u'\n').toStdString();
        EXPECT_EQ(tela.Textos(), QStringList{Obtem_Mensagem(QStringLiteral("900005"))});
        QStringList recusas;
        for (const QString& p : Problemas_Gravados())
            if (!p.startsWith(QLatin1String("900025 ")))
                recusas << p;
        EXPECT_EQ(recusas.join(u'\n').toStdString(), "");
        Compara_Linhas(original, Linhas_Declaracao(r.declaracao));
        if (importada)
            importada(r.declaracao);
        Volta_Ao_Banco();
        Limpa_Declaracao_Atual();
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
        QDir(QFileInfo(g.caminho).path()).removeRecursively();
        Modo_Edicao = QStringLiteral("Edicao");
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
