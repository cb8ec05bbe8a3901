// The general-information sheet windows driven offscreen over a created declaration:
// the stored answers shown by their buttons, a chosen answer stored in every record of
// the sheet and shown again when the sheet is reopened, the panel enabled by the form
// of taxation, the focus handed between the grid and the buttons, and the percentage
// limits of sheet 27 when a cell is left with the mouse.

#include "declaracao_teste.h"

#include "declaration/frmOpcoes_Fichas.h"
#include "declaration/janelas_gerais.h"
#include "sheets/engine/motor.h"
#include "sheets/janelas/adaptador_grade.h"
#include "shell/grade.h"
#include "shell/navegacao.h"
#include "shell/registro_janelas.h"
#include "support/espera.h"
#include "support/janelas_teste.h"

#include <QApplication>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

const char* TabelaDa(const QString& ficha) {
    if (ficha == QLatin1String("61A"))
        return "PJ_INFORMACOES_GERAIS_LUCRO_REAL";
    if (ficha == QLatin1String("61B"))
        return "PJ_INFORMACOES_GERAIS_PRESUMIDO";
    if (ficha == QLatin1String("29A"))
        return "TC_RESUMO_ENTRADA_SAIDA_EXTERIOR";
    if (ficha == QLatin1String("64"))
        return "PJ_INFORMACOES_PREVIDENCIARIAS";
    return "PJ_APLICACOES_INCENTIVOS_FISCAIS";
}

class FichasOpcoes : public DeclaracaoTeste {
  protected:
    void SetUp() override {
        DeclaracaoTeste::SetUp();
        Registra_Janelas_Gerais();
        Modo_Edicao = QStringLiteral("Edicao");
    }
    void TearDown() override {
        janela.reset();
        Modo_Edicao = QStringLiteral("Menu");
        DeclaracaoTeste::TearDown();
    }
    // A declaration of the form of taxation whose optional sheets 27 and 29A apply.
    void Declara(const char* forma) {
        RegNovaDeclaracao d = Escolhas(CNPJ_A, forma, "1", "1");
        d.In_Oper_Exterior = "1";
        d.In_Oper_Exterior_Pessoa = "1";
        d.In_FinorFinamFunres = "1";
        id = Cria(d);
    }
    // Opens the sheet the way the dispatcher does: by the window kind it names.
    frmGenerico& Abre(const QString& ficha) {
        janela.reset();
        janela.reset(static_cast<frmGenerico*>(teste::Abre_Janela_Ficha(ficha)));
        return *janela;
    }
    frmOpcoesFicha& Opcoes() { return *static_cast<frmOpcoesFicha*>(janela.get()); }
    QRadioButton* Botao(const QString& nome) { return janela->findChild<QRadioButton*>(nome); }
    // The option array's checked button name, or "" when none is.
    QString Marcado(const QString& opcao) {
        for (QRadioButton* b : janela->findChildren<QRadioButton*>())
            if (b->objectName().startsWith(opcao + QLatin1Char('_')) && b->isChecked())
                return b->objectName();
        return QString();
    }
    void Guarda(const QString& ficha, const QString& campo, const QString& valor) {
        Banco_Dados.Execute(QStringLiteral("Update %1 Set %2 = ? Where In_Declaracao = ?").arg(TabelaDa(ficha), campo),
                            {valor, id});
    }
    // The distinct values of a field over the sheet's records, trimmed.
    QStringList Guardados(const QString& ficha, const QString& campo) {
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select Distinct %2 From %1 Where In_Declaracao = ?").arg(TabelaDa(ficha), campo),
            db::dbOpenSnapshot, {id});
        QStringList valores;
        for (; !rs.Eof(); rs.MoveNext())
            valores << rs.Valor(0).toString().trimmed();
        return valores;
    }
    int Registros(const QString& ficha) {
        return Banco_Dados.Valor(QStringLiteral("Select Count(*) From %1 Where In_Declaracao = ?").arg(TabelaDa(ficha)),
                                 {id})
            .toInt();
    }
    QTableView* Valores() { return janela->Grade().Divisao(1); }
    bool Foco_Na_Grade() {
        QWidget* f = QApplication::focusWidget();
        return f && (f == &janela->Grade() || janela->Grade().isAncestorOf(f));
    }

    qint32 id = 0;
    std::unique_ptr<frmGenerico> janela;
};

TEST_F(FichasOpcoes, RespostaEscolhidaGuardadaEmTodosOsRegistrosEMostradaAoReabrir) {
    struct Resposta {
        const char* campo;
        const char* opcao;      // the option array
        const char* guardada;   // stored before opening
        const char* mostrada;   // the button shown checked ("" none)
        const char* final;      // stored after the click
    };
    struct Caso {
        const char* ficha;
        const char* forma;
        const char* janela;
        std::vector<Resposta> respostas;
        const char* clicado;
        const char* marcadoAoReabrir;
    };
    const Caso casos[] = {
        {"61A", "1", "frmInformacoesReal",
         {{"Linha_11", "optEscrituracao", "2", "optEscrituracao_2", "2"},
          {"Linha_12", "optAlteracaoCapital", "1", "optAlteracaoCapital_1", "1"},
          {"Linha_13", "optBaseNegativa", "0", "", "2"},
          {"Linha_14", "optEstoques", "3", "optEstoques_3", "3"}},
         "optBaseNegativa_2", "optBaseNegativa_2"},
        {"61B", "2", "frmInformacoesPresuArbit",
         {{"Linha_11", "optLivroContabil", "1", "optLivroContabil_1", "1"},
          {"Linha_12", "optRegime", "2", "optRegime_2", "1"},
          {"Linha_13", "optEstoques", "3", "optEstoques_3", "3"}},
         "optRegime_1", "optRegime_1"},
        {"29A", "1", "frmResumoEntradaSaida", {{"In_PJ_Enquadrada", "optSimNao", "1", "optSimNao_1", "0"}}, "optSimNao_0",
         "optSimNao_0"},
        {"64", "6", "frmInformacoesPrevidenciarias", {{"In_Entidade_Imune_Isenta", "optSimNao", "0", "", "2"}}, "optSimNao_2",
         "optSimNao_2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ficha);
        Declara(c.forma);
        const QString ficha = QLatin1String(c.ficha);
        ASSERT_GT(Registros(ficha), 0);
        for (const Resposta& r : c.respostas)
            Guarda(ficha, QLatin1String(r.campo), QLatin1String(r.guardada));
        Abre(ficha);
        EXPECT_EQ(janela->objectName(), QLatin1String(c.janela));
        for (const Resposta& r : c.respostas)
            EXPECT_EQ(Marcado(QLatin1String(r.opcao)), QLatin1String(r.mostrada)) << r.campo;
        QRadioButton* b = Botao(QLatin1String(c.clicado));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        janela->close();
        for (const Resposta& r : c.respostas)
            EXPECT_EQ(Guardados(ficha, QLatin1String(r.campo)), QStringList{QLatin1String(r.final)}) << r.campo;
        Abre(ficha);
        EXPECT_EQ(Marcado(QString::fromLatin1(c.clicado).section(QLatin1Char('_'), 0, 0)),
                  QLatin1String(c.marcadoAoReabrir));
        janela->close();
        janela.reset();
        Limpa_Declaracao_Atual();
    }
}

// The form of taxation decides which questions are asked. A question it does not ask
// answers nothing: an answer stored there (by an earlier version of the program, whose
// Down key answered 61B's greyed-out question) is cleared when the sheet opens and
// stored so when it closes, since the delivery file would carry it and its import
// refuse the sheet's values with it.
TEST_F(FichasOpcoes, FormaDeTributacaoHabilitaAPergunta) {
    struct Caso {
        const char* ficha;
        const char* forma;
        const char* quadro;    // the question's frame
        bool visivel, habilitado;
        const char* campo;     // the answer stored before opening
        const char* guardada;
        const char* final;     // the answer once opened, and stored on closing
    };
    // clang-format off
    const Caso casos[] = {
        {"61B", "2", "fraLivroContabil", true,  true,  "Linha_11",                 "2", "2"},
        {"61B", "2", "fraRegime",        true,  true,  "Linha_12",                 "2", "2"},
        {"61B", "2", "fraEstoques",      true,  true,  "Linha_13",                 "3", "3"},
        {"61B", "3", "fraRegime",        true,  false, "Linha_12",                 "2", "0"},
        {"61B", "3", "fraLivroContabil", false, false, "Linha_11",                 "1", "0"},
        {"61B", "3", "fraEstoques",      false, false, "Linha_13",                 "3", "0"},
        {"64",  "1", "fraSimNao",        true,  false, "In_Entidade_Imune_Isenta", "1", "0"},
        {"64",  "1", "fraSimNao",        true,  false, "In_Entidade_Imune_Isenta", "0", "0"},
        {"64",  "6", "fraSimNao",        true,  true,  "In_Entidade_Imune_Isenta", "2", "2"},
        {"64",  "6", "fraSimNao",        true,  true,  "In_Entidade_Imune_Isenta", "0", "0"},
    };
    // clang-format on
    const auto resposta = [](const QString& campo) -> const QString& {
        if (campo == QLatin1String("Linha_11"))
            return Opcao_61B_Linha_11;
        if (campo == QLatin1String("Linha_12"))
            return Opcao_61B_Linha_12;
        if (campo == QLatin1String("Linha_13"))
            return Opcao_61B_Linha_13;
        return Opcao_64_Imune_Isenta;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ficha) + " forma " + c.forma + " " + c.quadro + " " + c.guardada);
        Declara(c.forma);
        const QString ficha = QLatin1String(c.ficha);
        const QString campo = QLatin1String(c.campo);
        Guarda(ficha, campo, QLatin1String(c.guardada));
        Abre(ficha);
        QWidget* quadro = janela->findChild<QWidget*>(QLatin1String(c.quadro));
        ASSERT_NE(quadro, nullptr);
        EXPECT_EQ(quadro->isVisibleTo(janela.get()), c.visivel);
        if (c.visivel) {
            EXPECT_EQ(quadro->isEnabled(), c.habilitado);
        }
        EXPECT_EQ(resposta(campo), QLatin1String(c.final));
        // What the buttons show is what is stored.
        const QString opcao = quadro->findChild<QRadioButton*>()->objectName().section(u'_', 0, 0);
        EXPECT_EQ(Marcado(opcao), QString::fromLatin1(c.final) == QLatin1String("0")
                                      ? QString()
                                      : opcao + QLatin1Char('_') + QLatin1String(c.final));
        janela->close();
        janela.reset();
        EXPECT_EQ(Guardados(ficha, campo), QStringList{QLatin1String(c.final)});
        Limpa_Declaracao_Atual();
    }
}

TEST_F(FichasOpcoes, JanelaApagadaComOFocoNumControleNaoGravaNemUsaOQueFoiLiberado) {
    // Under the sanitizers: the focus leaving the window's controls while they go
    // reaches no handler of the half-destroyed window, so nothing is saved from it.
    struct Caso {
        const char* ficha;
        const char* forma;
        const char* foco; // a button's name, or "" for the grid's cell in edit
    };
    const Caso casos[] = {
        {"61A", "1", ""}, {"61A", "1", "optEstoques_2"}, {"61B", "2", ""}, {"29A", "1", "optSimNao_1"}, {"64", "6", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ficha) + " " + c.foco);
        Declara(c.forma);
        const QString ficha = QLatin1String(c.ficha);
        Abre(ficha);
        const QStringList antes = Guardados(ficha, QStringLiteral("Linha_01"));
        if (*c.foco) {
            QRadioButton* b = Botao(QLatin1String(c.foco));
            ASSERT_NE(b, nullptr);
            b->setFocus();
        } else {
            Valores()->setFocus();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9"));
        }
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        janela.reset();
        QApplication::processEvents();
        EXPECT_EQ(Guardados(ficha, QStringLiteral("Linha_01")), antes);
        Limpa_Declaracao_Atual();
    }
}

TEST_F(FichasOpcoes, EnterPercorreAsPerguntasEVoltaAGrade) {
    Declara("1");
    Guarda(QStringLiteral("61A"), QStringLiteral("Linha_11"), QStringLiteral("2"));
    Guarda(QStringLiteral("61A"), QStringLiteral("Linha_12"), QStringLiteral("0"));
    Abre(QStringLiteral("61A"));
    QRadioButton* primeiro = Botao(QStringLiteral("optEscrituracao_2"));
    primeiro->setFocus();
    // Keys the buttons discard leave the focus and the answer alone.
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_F5})
        QTest::keyClick(primeiro, k);
    EXPECT_EQ(QApplication::focusWidget(), primeiro);
    EXPECT_EQ(Opcao_61A_Linha_11, QStringLiteral("2"));
    // Enter answers the unanswered next question "Não" and moves there.
    QTest::keyClick(primeiro, Qt::Key_Return);
    EXPECT_EQ(Opcao_61A_Linha_12, QStringLiteral("1"));
    EXPECT_EQ(QApplication::focusWidget(), Botao(QStringLiteral("optAlteracaoCapital_1")));
    EXPECT_TRUE(Botao(QStringLiteral("optAlteracaoCapital_1"))->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Botao(QStringLiteral("optEstoques_1")));
    // Enter on the last question hands the grid its first focus line.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(Foco_Na_Grade());
    EXPECT_EQ(janela->Adaptador().Col(), Dados_Ficha.Nu_Pri_Col_Captacaocol1);
    const int primeiraLinha = janela->Adaptador().Bookmark();
    // Outside edit mode Enter on a button does nothing.
    Botao(QStringLiteral("optEscrituracao_2"))->setFocus();
    Modo_Edicao = QStringLiteral("Menu");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Botao(QStringLiteral("optEscrituracao_2")));
    EXPECT_GE(primeiraLinha, 0);
}

TEST_F(FichasOpcoes, GradeEntregaOFocoAPergunta) {
    struct Caso {
        const char* ficha;
        const char* forma;
        bool doFim;          // from the grid's last input line with Enter, else Shift+Tab from the top
        const char* botao;   // the button that takes the focus ("" the grid keeps it)
        bool enterVolta;     // Enter on that button gives the focus back to the grid
    };
    const Caso casos[] = {
        {"61A", "1", true, "optEscrituracao_1", false},
        {"29A", "1", false, "optSimNao_0", true},
        {"64", "6", false, "optSimNao_1", true},
        {"64", "1", false, "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ficha) + " forma " + c.forma);
        Declara(c.forma);
        const QString ficha = QLatin1String(c.ficha);
        if (ficha == QLatin1String("64"))
            Guarda(ficha, QStringLiteral("In_Entidade_Imune_Isenta"), QStringLiteral("1"));
        Abre(ficha);
        GradeAdaptada& g = janela->Adaptador();
        const int coluna = Dados_Ficha.Nu_Pri_Col_Captacaocol1;
        if (c.doFim) {
            const QList<int>& entrada = Listas_Linhas[0][Lista_Entrada];
            g.SetCurrentCell(entrada.last(), coluna);
        } else {
            g.SetCurrentCell(Listas_Linhas[0][Lista_Entrada].first(), coluna);
        }
        Valores()->setFocus();
        QTest::keyClick(Valores(), c.doFim ? Qt::Key_Return : Qt::Key_Backtab, c.doFim ? Qt::NoModifier : Qt::ShiftModifier);
        if (*c.botao) {
            EXPECT_EQ(QApplication::focusWidget(), Botao(QLatin1String(c.botao)));
            EXPECT_TRUE(Botao(QLatin1String(c.botao))->isChecked());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(Foco_Na_Grade(), c.enterVolta);
        } else {
            EXPECT_TRUE(Foco_Na_Grade());
        }
        janela.reset();
        Limpa_Declaracao_Atual();
    }
}

// Shift+Tab before the grid's first input cell, with no question handed the focus, goes
// round to the window's last question; Tab there comes back to the grid. Neither answers.
TEST_F(FichasOpcoes, TabSaiDaGradeParaAsPerguntasSemResponder) {
    Declara("1");
    Abre(QStringLiteral("61A"));
    const QString antes = Opcao_61A_Linha_14;
    GradeAdaptada& g = janela->Adaptador();
    g.SetCurrentCell(Listas_Linhas[0][Lista_Entrada].first(), Dados_Ficha.Nu_Pri_Col_Captacaocol1);
    Valores()->setFocus();
    QTest::keyClick(Valores(), Qt::Key_Backtab, Qt::ShiftModifier);
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    EXPECT_TRUE(foco->objectName().startsWith(QLatin1String("optEstoques_"))) << foco->objectName().toStdString();
    QTest::keyClick(foco, Qt::Key_Tab);
    EXPECT_TRUE(Foco_Na_Grade());
    EXPECT_EQ(Opcao_61A_Linha_14, antes);
}

TEST_F(FichasOpcoes, EscolherNaoMoveACelulaNemAsOutrasRespostas) {
    Declara("1");
    Guarda(QStringLiteral("61A"), QStringLiteral("Linha_11"), QStringLiteral("0"));
    Abre(QStringLiteral("61A"));
    GradeAdaptada& g = janela->Adaptador();
    const QList<int>& entrada = Listas_Linhas[0][Lista_Entrada];
    for (int linha : {entrada.first(), entrada[2], entrada.last()}) {
        SCOPED_TRACE(linha);
        g.SetCurrentCell(linha, Dados_Ficha.Nu_Pri_Col_Captacaocol1);
        QTest::mouseClick(Botao(QStringLiteral("optEstoques_2")), Qt::LeftButton);
        EXPECT_EQ(g.Bookmark(), linha);
        EXPECT_EQ(Opcao_61A_Linha_14, QStringLiteral("2"));
        // Reaching the grid's end on the way does not answer the first question.
        EXPECT_EQ(Opcao_61A_Linha_11, QStringLiteral("0"));
        EXPECT_EQ(QApplication::focusWidget(), Botao(QStringLiteral("optEstoques_2")));
    }
}

TEST_F(FichasOpcoes, Ficha27AvisaOsLimitesAoSairComOMouse) {
    struct Caso {
        const char* uf;
        int linha; // grid row: 3 line 02, 6 line 05
        const char* digitado;
        const char* mensagem; // "" none
    };
    const Caso casos[] = {
        {"SP", 6, "5", "270050"}, {"ES", 6, "17", ""},      {"ES", 6, "17,01", "270060"},
        {"SP", 3, "12", ""},      {"SP", 3, "12,5", "270030"},
    };
    Declara("1");
    ASSERT_GT(Registros(QStringLiteral("27")), 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.digitado);
        Declaracao_Atual.Co_UF_Logradouro = c.uf;
        Abre(QStringLiteral("27"));
        EXPECT_EQ(janela->objectName(), QStringLiteral("frmIncentivosFiscais"));
        GradeAdaptada& g = janela->Adaptador();
        g.SetCurrentCell(c.linha, 2);
        ASSERT_EQ(g.Bookmark(), c.linha);
        Valores()->setFocus();
        // Each key goes where the focus is: the cell's editor once the first key opened it.
        for (const char* k = c.digitado; *k; ++k)
            QTest::keyClick(QApplication::focusWidget(), *k);
        ASSERT_EQ(g.Text(), QLatin1String(c.digitado));
        tela.caixas.clear();
        const QRect alvo = Valores()->visualRect(janela->Grade().Matriz().index(2, 2));
        QTest::mouseClick(Valores()->viewport(), Qt::LeftButton, Qt::NoModifier, alvo.center());
        if (*c.mensagem) {
            ASSERT_EQ(tela.caixas.size(), 1);
            EXPECT_EQ(tela.caixas[0].texto, Compoe_Mensagem(QLatin1String(c.mensagem)));
            EXPECT_EQ(g.Bookmark(), c.linha);
        } else {
            EXPECT_TRUE(tela.caixas.isEmpty()) << tela.caixas.value(0).texto.toStdString();
        }
        janela.reset();
    }
}

} // namespace
