// The monthly estimate window over the shipped sheets 11 and 16, driven offscreen with
// real mouse clicks on the option pair and real keys: the question asked before each
// change of basis, Cancel, the months followed by a sideways scroll, the 15% CSLL
// zeroing of line 02, the keys between grid and options, and the basis saved.

#include "sheets/engine/motor_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "sheets/janelas/frmGenericoEstimativa.h"
#include "shell/grade.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "support/espera.h"

#include <QApplication>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Records every box; answers OK or Cancel to OK/Cancel questions.
class TelaOKCancel : public TelaRegistro {
public:
    int resposta = vbOK;
    int Caixa(const QString& t, int e, const QString& c) override {
        TelaRegistro::Caixa(t, e, c);
        return (e & 7) == vbOKCancel ? resposta : vbOK;
    }
};

class JanelaEstimativa : public MotorTeste {
protected:
    void SetUp() override {
        MotorTeste::SetUp();
        AnoCalendarioAtual = QStringLiteral("2008");
        Carrega_Tab_Fichas();
        Carrega_Tabelas_Fichas();
        DefineTela(&respostas);
    }
    void TearDown() override {
        janela.reset();
        DefineTela(nullptr);
        MotorTeste::TearDown();
    }
    // A declaration of the real profit, annual with monthly estimates, and the sheet's window.
    void AbreFicha(const QString& ficha, PerfilTeste perfil = {}) {
        perfil.formaApuracao = QStringLiteral("2");
        Abre(perfil);
        CriaMeses();
        AbreJanela(ficha);
    }
    // The month records that the declaration's creation makes for both sheets.
    void CriaMeses() {
        for (const char* tabela : {"PJ_IR_MENSAL_ESTIMATIVA", "PJ_CSLL_MENSAL_ESTIMATIVA"})
            for (int mes = 1; mes <= 12; ++mes)
                Banco_Dados.Execute(QStringLiteral("Insert Into %1 (In_Declaracao, In_Mes, In_Coluna) Values (?, ?, 1)")
                                        .arg(QLatin1String(tabela)),
                                    {Declaracao_Atual.In_Declaracao, mes});
    }
    void AbreJanela(const QString& ficha) {
        if (janela) {
            janela->close();
            janela.reset();
        }
        Ficha_Corrente = ficha;
        respostas.textos.clear();
        respostas.estilos.clear();
        janela = std::make_unique<frmGenericoEstimativa>();
        janela->resize(1000, 600);
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get(), teste::LimiteEspera()));
        ASSERT_TRUE(respostas.textos.isEmpty()) << respostas.textos.join('|').toStdString();
    }
    int ColunaDoMes(int mes) const {
        for (int c = 2; c < Matriz_Ficha.Colunas(); ++c)
            if (Obtem_Mes_Coluna(c, Ficha_Corrente) == mes)
                return c;
        return -1;
    }
    // Scrolls the value area sideways until the month is first in view.
    void VaiAoMes(int mes) {
        janela->Grade().SetLeftCol(ColunaDoMes(mes));
        QApplication::processEvents();
        ASSERT_EQ(janela->MesEmVista(), mes);
    }
    void Clica(int opcao) {
        QRadioButton* b = janela->Opcao(opcao);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
        QApplication::processEvents();
    }
    int Captacao(int item) const { return Tab_Linhas[Ind_Linhas[item]].slot[0].captacao; }
    // The question codes asked since the last call, as texts.
    QStringList Perguntas() {
        QStringList r = respostas.textos;
        for (int e : respostas.estilos)
            EXPECT_EQ(e, vbOKCancel + vbQuestion);
        respostas.textos.clear();
        respostas.estilos.clear();
        return r;
    }
    static QStringList Texto(const char* codigo) {
        return codigo[0] ? QStringList{Compoe_Mensagem(QString::fromLatin1(codigo))} : QStringList{};
    }
    TelaOKCancel respostas;
    std::unique_ptr<frmGenericoEstimativa> janela;
};

TEST_F(JanelaEstimativa, PerguntaDeCadaMudancaDeBase) {
    struct Caso {
        const char* ficha;
        const char* situacao;
        int mes;
        const char* paraBalanco; // question going to the balance-sheet basis
        const char* paraReceita; // question coming back to the gross-revenue basis
    };
    const Caso casos[] = {
        {"11", "0", 1, "110020", "110005"},
        {"11", "0", 3, "110020", "110010"},
        {"11", "1", 1, "", "110012"},
        {"11", "1", 3, "", "110015"},
        {"16", "0", 1, "160030", ""},
        {"16", "0", 3, "160030", "160020"},
        {"16", "1", 1, "", ""},
        {"16", "1", 3, "", "160025"},
    };
    Abre(PerfilTeste{});
    Declaracao_Atual.In_Forma_Apuracao = QStringLiteral("2");
    CriaMeses();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ficha) + " situacao " + c.situacao + " mes " + std::to_string(c.mes));
        Declaracao_Atual.In_Situacao_Declaracao = QString::fromLatin1(c.situacao);
        if (Ficha_Corrente != QLatin1String(c.ficha) || !janela)
            AbreJanela(QString::fromLatin1(c.ficha));
        VaiAoMes(c.mes);
        ASSERT_TRUE(janela->Opcao(0)->isChecked());
        Clica(1);
        EXPECT_EQ(Perguntas(), Texto(c.paraBalanco));
        EXPECT_EQ(Forma_Calc_Mes[c.mes], QStringLiteral("1"));
        if (QLatin1String(c.situacao) == QLatin1String("0")) {
            EXPECT_EQ(janela->Grade().Bookmark(), Ind_Linhas[1]); // the first focus line
        }
        Clica(0);
        EXPECT_EQ(Perguntas(), Texto(c.paraReceita));
        EXPECT_EQ(Forma_Calc_Mes[c.mes], QStringLiteral("0"));
        if (QLatin1String(c.situacao) == QLatin1String("0")) {
            EXPECT_EQ(janela->Grade().Bookmark(), Ind_Linhas[1]); // the first focus line
        }
    }
}

TEST_F(JanelaEstimativa, CancelarMantemBaseLinhasEOpcao) {
    AbreFicha(QStringLiteral("11"));
    VaiAoMes(2);
    respostas.resposta = vbCancel;
    Clica(1);
    EXPECT_EQ(Perguntas().size(), 1);
    EXPECT_EQ(Forma_Calc_Mes[2], QStringLiteral("0"));
    EXPECT_TRUE(janela->Opcao(0)->isChecked());
    EXPECT_FALSE(janela->Opcao(1)->isChecked());
    EXPECT_EQ(Captacao(11), CapNaoSeAplica);

    respostas.resposta = vbOK;
    Clica(1);
    EXPECT_EQ(Perguntas().size(), 1);
    ASSERT_EQ(Forma_Calc_Mes[2], QStringLiteral("1"));
    // The balance-sheet lines of a month after the first: 11 typed, 06 calculated.
    EXPECT_EQ(Captacao(11), CapEntrada);
    EXPECT_NE(Captacao(6), CapNaoSeAplica);

    respostas.resposta = vbCancel;
    Clica(0);
    EXPECT_EQ(Perguntas().size(), 1);
    EXPECT_EQ(Forma_Calc_Mes[2], QStringLiteral("1"));
    EXPECT_TRUE(janela->Opcao(1)->isChecked());
    EXPECT_EQ(Captacao(11), CapEntrada);
    // The click that brought the option back was the only one ignored: the next counts.
    respostas.resposta = vbOK;
    Clica(0);
    EXPECT_EQ(Perguntas().size(), 1);
    EXPECT_EQ(Forma_Calc_Mes[2], QStringLiteral("0"));
    EXPECT_EQ(Captacao(11), CapNaoSeAplica);
    EXPECT_EQ(Captacao(6), CapNaoSeAplica);
}

// An arrow on the option pair whose question is cancelled: the answer it left comes back
// chosen and with the focus, so that the same arrow asks again, each time, leaving the
// month's basis as it was. Down from gross revenue and Up from the balance sheet, on both
// sheets, on a month after the first (where sheet 16 asks both ways).
TEST_F(JanelaEstimativa, CancelarDevolveOFocoEASetaPerguntaDeNovo) {
    const struct {
        const char* ficha;
        int de;
        Qt::Key seta;
    } casos[] = {{"11", 0, Qt::Key_Down}, {"11", 1, Qt::Key_Up}, {"16", 0, Qt::Key_Down}, {"16", 1, Qt::Key_Up}};
    AbreFicha(QStringLiteral("11"));
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ficha) + (c.de == 0 ? ", Down" : ", Up"));
        AbreJanela(QLatin1String(c.ficha));
        VaiAoMes(2);
        respostas.resposta = vbOK;
        if (c.de == 1) {
            Clica(1);
        }
        Perguntas();
        const QString base = Forma_Calc_Mes[2];
        ASSERT_EQ(base, QString::number(c.de));
        QRadioButton* deixada = janela->Opcao(c.de);
        deixada->setFocus();
        respostas.resposta = vbCancel;
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            QTest::keyClick(QApplication::focusWidget(), c.seta);
            QApplication::processEvents();
            EXPECT_EQ(Perguntas().size(), 1) << "a seta não perguntou";
            EXPECT_EQ(QApplication::focusWidget(), deixada);
            EXPECT_TRUE(deixada->isChecked());
            EXPECT_EQ(Forma_Calc_Mes[2], base);
        }
    }
}

TEST_F(JanelaEstimativa, RolarMostraABaseDoMesSemPerguntar) {
    AbreFicha(QStringLiteral("11"));
    VaiAoMes(3);
    Clica(1);
    ASSERT_EQ(Forma_Calc_Mes[3], QStringLiteral("1"));
    Perguntas();
    const auto antes = Forma_Calc_Mes;
    for (int mes : {2, 3, 4, 3, 1}) {
        VaiAoMes(mes);
        EXPECT_EQ(janela->Opcao(1)->isChecked(), mes == 3) << mes;
        EXPECT_EQ(janela->Opcao(0)->isChecked(), mes != 3) << mes;
        // the lines follow the month in view
        EXPECT_EQ(Captacao(11), mes == 3 ? CapEntrada : CapNaoSeAplica) << mes;
    }
    EXPECT_TRUE(Perguntas().isEmpty());
    EXPECT_EQ(Forma_Calc_Mes, antes);
}

TEST_F(JanelaEstimativa, Csll15ZeraALinha02DoMesAPartirDeMaio) {
    struct Caso {
        const char* csll15;
        int mes;
        bool zera;
    };
    const Caso casos[] = {{"1", 6, true}, {"1", 4, false}, {"2", 7, false}};
    PerfilTeste perfil;
    perfil.csll15 = QStringLiteral("1");
    AbreFicha(QStringLiteral("16"), perfil);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.csll15) + " mes " + std::to_string(c.mes));
        Declaracao_Atual.In_PJ_Sujeita_Aliquota_CSLL_15 = QString::fromLatin1(c.csll15);
        VaiAoMes(c.mes);
        const int coluna = janela->Grade().LeftCol(1);
        // line 02 typed over its formula
        janela->Grade().SetCurrentCell(Ind_Linhas[2], coluna);
        janela->Grade().Divisao(1)->setFocus();
        for (const char k : {'5', '0', '0'})
            QTest::keyClick(QApplication::focusWidget(), k);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(Matriz_Ficha(Ind_Linhas[2], coluna), QStringLiteral("500"));
        Clica(1);
        ASSERT_EQ(Perguntas(), Texto("160030"));
        if (c.zera) {
            EXPECT_EQ(Matriz_Ficha(Ind_Linhas[2], coluna), QStringLiteral("0,00"));
            EXPECT_EQ(Le_Cache_Transporte(QStringLiteral("16"), 2, c.mes, 1).toDouble(), 0.0);
            EXPECT_EQ(Captacao(2), CapEntrada);
        } else {
            EXPECT_NE(Matriz_Ficha(Ind_Linhas[2], coluna), QStringLiteral("0,00"));
        }
    }
}

TEST_F(JanelaEstimativa, TeclasEntreGradeEOpcoes) {
    AbreFicha(QStringLiteral("11"));
    VaiAoMes(2);
    Clica(1);
    Perguntas();
    const int coluna = janela->Grade().LeftCol(1);
    struct Caso {
        Qt::Key atalho;
        Qt::Key volta;
        Qt::KeyboardModifiers modVolta;
    };
    const Caso casos[] = {{Qt::Key_R, Qt::Key_Tab, {}},
                          {Qt::Key_B, Qt::Key_Return, {}},
                          {Qt::Key_I, Qt::Key_Backtab, Qt::ShiftModifier}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.atalho));
        janela->Grade().SetCurrentCell(Ind_Linhas[4], coluna);
        janela->Grade().Divisao(1)->setFocus();
        // Alt+R, Alt+B and Alt+I go to the option of the month's basis, changing nothing
        QTest::keyClick(QApplication::focusWidget(), c.atalho, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), janela->Opcao(1));
        EXPECT_EQ(Forma_Calc_Mes[2], QStringLiteral("1"));
        EXPECT_TRUE(janela->Opcao(1)->isChecked());
        EXPECT_TRUE(Perguntas().isEmpty());
        // F-keys are swallowed on an option; Tab, Shift+Tab and Enter go back to the grid
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        EXPECT_EQ(QApplication::focusWidget(), janela->Opcao(1));
        QTest::keyClick(QApplication::focusWidget(), c.volta, c.modVolta);
        EXPECT_EQ(QApplication::focusWidget(), janela->Grade().Divisao(1));
        EXPECT_EQ(janela->Grade().Bookmark(), 1);
        EXPECT_EQ(janela->Grade().Col(), coluna);
    }
    // On a month of the gross-revenue basis Alt+B goes to option 0: it chooses nothing.
    VaiAoMes(1);
    janela->Grade().SetCurrentCell(Ind_Linhas[4], janela->Grade().LeftCol(1));
    janela->Grade().Divisao(1)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), janela->Opcao(0));
    EXPECT_EQ(Forma_Calc_Mes[1], QStringLiteral("0"));
    EXPECT_TRUE(Perguntas().isEmpty());
}

TEST_F(JanelaEstimativa, BaseGravadaComAFichaEVoltaAoReabrir) {
    AbreFicha(QStringLiteral("11"));
    VaiAoMes(3);
    Clica(1);
    VaiAoMes(2);
    Clica(1);
    Clica(0);
    // Back on gross revenue: line 06 of the month goes to the transports as zero.
    EXPECT_EQ(Le_Cache_Transporte(QStringLiteral("11"), 6, 2, 1).toDouble(), 0.0);
    EXPECT_FALSE(Le_Cache_Transporte(QStringLiteral("11"), 6, 2, 1).isEmpty());
    janela->close();
    janela.reset();
    auto forma = [](int mes) {
        return Banco_Dados
            .Valor(QStringLiteral("Select In_Forma_Calc from PJ_IR_MENSAL_ESTIMATIVA Where In_Declaracao = ? "
                                  "And In_Mes = ?"),
                   {Declaracao_Atual.In_Declaracao, mes})
            .toString()
            .trimmed();
    };
    EXPECT_EQ(forma(3), QStringLiteral("1"));
    EXPECT_EQ(forma(2), QStringLiteral("0"));
    Forma_Calc_Mes.fill(QString());
    AbreJanela(QStringLiteral("11"));
    EXPECT_EQ(Forma_Calc_Mes[3], QStringLiteral("1"));
    EXPECT_TRUE(janela->Opcao(0)->isChecked());
    VaiAoMes(3);
    EXPECT_TRUE(janela->Opcao(1)->isChecked());
    EXPECT_EQ(Captacao(11), CapEntrada);
}

} // namespace
