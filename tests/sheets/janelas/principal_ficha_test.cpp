// A generic sheet window inside the main window, offscreen: a menu command commits
// and saves what was typed wherever in the grid the focus stands, a window set up
// again after a background set-up of another sheet saves into its own table, "Sair"
// saves an edited sheet, a save on leaving or closing is not done twice, a save that
// failed is tried again on closing, and the main window and its sheet window go away
// cleanly.

#include "sheets/engine/motor_teste.h"

#include "data/banco_dados.h"
#include "sheets/janelas/adaptador_grade.h"
#include "sheets/janelas/frmGenerico.h"
#include "sheets/janelas/registro_fichas.h"
#include "shell/MDIVorn.h"
#include "shell/arvores.h"
#include "shell/grade.h"
#include "shell/mensagens.h"
#include "shell/navegacao.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"
#include "support/comando_falha.h"
#include "support/espera.h"
#include "support/vfs_falha.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

QStringList Chaves() { return {"In_Declaracao", "In_Ficha", "In_Trimestre", "In_Coluna"}; }

// A modal window of a command: runs a step when it shows, then closes.
class Passo : public QDialog {
public:
    Passo(QWidget* pai, std::function<void()> passo) : QDialog(pai), passo_(std::move(passo)) {}

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        if (passo_)
            passo_();
        QTimer::singleShot(0, this, &QDialog::accept);
    }

private:
    std::function<void()> passo_;
};

class PrincipalComFicha : public MotorTeste {
protected:
    void SetUp() override {
        MotorTeste::SetUp();
        AnoCalendarioAtual = QStringLiteral("2008");
        Define({{"04A", "PJ_T04", Chaves(), {{1, {"E", "E"}}, {2, {"E", "E"}}, {3, {"C 01-02", "C 01-02"}}}},
                {"13", "PJ_T13", Chaves(), {{1, {"E"}}, {2, {"C 01+01"}}}}});
        Abre(PerfilTeste{});
        Modo_Edicao = QStringLiteral("Edicao");
        Registro() = RegistroJanelas();
        Registra_Janelas_Fichas();
        principal = std::make_unique<MDIVorn>();
        principal->resize(1100, 700);
    }
    void TearDown() override {
        Modo_Edicao = QStringLiteral("Menu");
        principal.reset();
        Registro() = RegistroJanelas();
        Ficha_Corrente.clear();
        MotorTeste::TearDown();
    }

    // Shows the main window with sheet 04A as its child, the cursor in the grid.
    frmGenerico* AbreFicha() {
        Ficha_Corrente = QStringLiteral("04A");
        auto* ficha = new frmGenerico(2);
        principal->Mostra_Filha(ficha);
        principal->show();
        principal->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(principal.get(), teste::LimiteEspera()));
        QApplication::processEvents();
        return ficha;
    }
    int Linha(int item) const { return Ind_Linhas[item]; }
    // Types into the cell of a line in grid column 2, leaving the cell in edit.
    void Digita(frmGenerico* ficha, int item, const char* teclas) {
        // The main window is the active one again once a command's window has gone.
        principal->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(principal.get(), teste::LimiteEspera()));
        ficha->Grade().SetCurrentCell(Linha(item), 2);
        ficha->Grade().Divisao(1)->setFocus();
        for (const char* c = teclas; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
    }
    // The stored value of a line of 04A in its first value column.
    double Guardado04A(int item) { return Le(QStringLiteral("04A"), 4, 1, item).toDouble(); }
    // Rows of the table that carry the sheet code.
    int Registros(const char* tabela, const char* ficha) {
        return Banco_Dados
            .Valor(QStringLiteral("Select count(*) from %1 Where In_Ficha = ?").arg(QLatin1String(tabela)),
                   {QLatin1String(ficha)})
            .toInt();
    }

    std::unique_ptr<MDIVorn> principal;
};

TEST_F(PrincipalComFicha, ComandoGravaODigitadoOndeQuerQueEstejaOFocoDaGrade) {
    // The verification and the print of the current sheet read the sheet from the
    // database while their window is up.
    struct Caso {
        const char* comando;
        const char* janela;
        bool emEdicao; // the cell still in edit, or left with Enter before the command
    };
    const Caso casos[] = {
        {"mnuVerif_Pend", "frmEscala", true},
        {"mnuImpr_FichaCorrente", "frmMsgImpressao", true},
        {"mnuVerif_Pend", "frmEscala", false},
    };
    Poe(QStringLiteral("04A"), 4, 1, 1, 100);
    int valor = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comando);
        double lido = -1;
        Registra_Janela(QLatin1String(c.janela), [&](QWidget* pai) -> QDialog* {
            return new Passo(pai, [&] { lido = Guardado04A(1); });
        });
        frmGenerico* ficha = Janela_Ficha_Aberta() ? Janela_Ficha_Aberta() : AbreFicha();
        Digita(ficha, 1, QByteArray::number(++valor).constData());
        if (!c.emEdicao)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The focus stands on a view inside the grid, not on the grid itself.
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        ASSERT_NE(foco, &ficha->Grade());
        ASSERT_TRUE(ficha->Grade().isAncestorOf(foco));
        principal->Item(QLatin1String(c.comando))->trigger();
        EXPECT_DOUBLE_EQ(lido, valor);
        // The window shows the sheet set up again from what was stored.
        EXPECT_EQ(Matriz_Ficha(Linha(1), 2).trimmed(), QString::number(valor) + QStringLiteral(",00"));
        EXPECT_EQ(principal->Janela_Filha(), ficha);
    }
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
}

TEST_F(PrincipalComFicha, RestauraDepoisDeMontagemEmSegundoPlanoGravaNaPropriaTabela) {
    Poe(QStringLiteral("04A"), 4, 1, 1, 100);
    Poe(QStringLiteral("13"), 4, 1, 1, 7);
    frmGenerico* ficha = AbreFicha();
    ASSERT_EQ(ficha->Grade().Matriz().Valor(Linha(1), 2).trimmed(), QStringLiteral("100,00"));
    // A background set-up of another sheet (the verification and the declaration
    // printer do this while the window stays open).
    ASSERT_TRUE(Calcula_Ficha(QStringLiteral("13"), 1));
    ASSERT_EQ(Dados_Ficha.No_Tabela, QStringLiteral("PJ_T13"));
    Registro().Restaura_Grid();
    // What is typed afterwards goes with the sheet's own values into its own table.
    Digita(ficha, 2, "30");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    principal->Descarrega_Janelas();
    EXPECT_DOUBLE_EQ(Guardado04A(1), 100);
    EXPECT_DOUBLE_EQ(Guardado04A(2), 30);
    EXPECT_DOUBLE_EQ(Guardado04A(3), 70);
    EXPECT_EQ(Registros("PJ_T13", "04A"), 0);
    EXPECT_DOUBLE_EQ(Le(QStringLiteral("13"), 4, 1, 1).toDouble(), 7);
    EXPECT_DOUBLE_EQ(Le(QStringLiteral("13"), 4, 1, 2).toDouble(), 14);
}

TEST_F(PrincipalComFicha, SairGravaAFichaEditada) {
    struct Caso {
        const char* como;
        std::function<void(MDIVorn&)> sai;
    };
    const Caso casos[] = {
        {"menu", [](MDIVorn& p) { p.Item(QStringLiteral("mnuSair"))->trigger(); }},
        {"barra", [](MDIVorn& p) { p.Botao(14)->trigger(); }},
        {"atalho", [](MDIVorn&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); }},
    };
    int valor = 500;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        principal = std::make_unique<MDIVorn>();
        principal->resize(1100, 700);
        frmGenerico* ficha = AbreFicha();
        Digita(ficha, 2, QByteArray::number(++valor).constData());
        c.sai(*principal);
        QApplication::processEvents();
        EXPECT_FALSE(principal->isVisible());
        EXPECT_TRUE(principal->Janelas_Filhas().isEmpty());
        EXPECT_DOUBLE_EQ(Guardado04A(2), valor);
    }
}

// The sheet saved as the focus leaves it for a control of the main window, or as it closes
// with the focus inside (the focus then leaves it too): the window closing does not
// save again what it just saved, and the focus leaving it as it closes saves nothing. A
// save that failed is tried again by the closing: a new attempt, whose failure is told
// too. What is typed after a failed save is saved on closing.
TEST_F(PrincipalComFicha, GravacaoAoSairOuFecharNaoSeRepete) {
    teste::VfsFalha vfs;
    // The database through the failing file system.
    Banco_Dados.Close();
    Banco_Dados = db::Banco::Abrir(pasta->banco());
    struct Caso {
        const char* nome;
        bool saiAntes; // the focus leaves for another control before the window closes
        bool falha;    // every write fails
    };
    const Caso casos[] = {
        {"sai e fecha, gravação que falha", true, true},
        {"fecha com o foco dentro, gravação que falha", false, true},
        {"sai e fecha", true, false},
    };
    int valor = 10;
    // A control of the main window outside the sheet window.
    auto* fora = new QLineEdit(principal.get());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Poe(QStringLiteral("04A"), 4, 1, 1, valor);
        frmGenerico* ficha = AbreFicha();
        Digita(ficha, 1, QByteArray::number(++valor).constData());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        tela.textos.clear();
        if (c.falha)
            vfs.Arma(teste::VfsFalha::Escrita, 1, SQLITE_IOERR_WRITE, true);
        if (c.saiAntes) {
            fora->show();
            fora->setFocus();
            ASSERT_EQ(tela.textos.size(), c.falha ? 1 : 0) << tela.textos.join('|').toStdString();
            if (!c.falha)
                vfs.Conta();
        }
        EXPECT_TRUE(principal->Descarrega_Janelas());
        vfs.Desarma();
        EXPECT_EQ(tela.textos.size(), !c.falha ? 0 : c.saiAntes ? 2 : 1) << tela.textos.join('|').toStdString();
        for (const QString& texto : std::as_const(tela.textos))
            EXPECT_TRUE(texto.contains(QStringLiteral("A ficha 04A não foi gravada"))) << texto.toStdString();
        if (!c.falha) {
            EXPECT_EQ(vfs.Contagem(teste::VfsFalha::Escrita), 0); // closing wrote nothing more
        }
        EXPECT_DOUBLE_EQ(Guardado04A(1), c.falha ? valor - 1 : valor);
    }
    // Typed after a failed save on leaving: the closing saves it.
    frmGenerico* ficha = AbreFicha();
    Digita(ficha, 1, "77");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    vfs.Arma(teste::VfsFalha::Escrita, 1, SQLITE_IOERR_WRITE, true);
    fora->setFocus();
    vfs.Desarma();
    Digita(ficha, 1, "78");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(principal->Descarrega_Janelas());
    EXPECT_DOUBLE_EQ(Guardado04A(1), 78);
    // The same values as a save that failed, typed again in the sheet opened again:
    // the closing saves them.
    ficha = AbreFicha();
    Digita(ficha, 1, "79");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    vfs.Arma(teste::VfsFalha::Escrita, 1, SQLITE_IOERR_WRITE, true);
    EXPECT_TRUE(principal->Descarrega_Janelas());
    vfs.Desarma();
    EXPECT_DOUBLE_EQ(Guardado04A(1), 78);
    ficha = AbreFicha();
    Digita(ficha, 1, "79");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(principal->Descarrega_Janelas());
    EXPECT_DOUBLE_EQ(Guardado04A(1), 79);
    Banco_Dados.Close();
}

// A save on leaving that failed is not a save: once the disk works again, the window
// closing saves what it shows, whether the value was typed again, the focus only came
// back into the grid, or the window closes with the focus still outside.
TEST_F(PrincipalComFicha, GravacaoQueFalhouETentadaDeNovoAoFechar) {
    teste::VfsFalha vfs;
    Banco_Dados.Close();
    Banco_Dados = db::Banco::Abrir(pasta->banco());
    struct Caso {
        const char* nome;
        bool redigita; // the same value typed again, with Enter
        bool volta;    // the focus back in the grid before the closing
    };
    const Caso casos[] = {
        {"digitado de novo", true, true},
        {"foco de volta à grade", false, true},
        {"foco fora", false, false},
    };
    auto* fora = new QLineEdit(principal.get());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Poe(QStringLiteral("04A"), 4, 1, 1, 10);
        frmGenerico* ficha = AbreFicha();
        Digita(ficha, 1, "77");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        tela.textos.clear();
        vfs.Arma(teste::VfsFalha::Escrita, 1, SQLITE_IOERR_WRITE, true);
        fora->show();
        fora->setFocus();
        ASSERT_EQ(tela.textos.size(), 1) << tela.textos.join('|').toStdString();
        vfs.Desarma();
        if (c.redigita) {
            Digita(ficha, 1, "77");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (c.volta) {
            ficha->Grade().Divisao(1)->setFocus();
        }
        EXPECT_EQ(Matriz_Ficha(Linha(1), 2).trimmed(), QStringLiteral("77")); // what the window shows
        EXPECT_TRUE(principal->Descarrega_Janelas());
        EXPECT_DOUBLE_EQ(Guardado04A(1), 77);
        EXPECT_EQ(tela.textos.size(), 1) << tela.textos.join('|').toStdString();
    }
    Banco_Dados.Close();
}

// A sheet whose load lost a read (its lines, or its stored values) is never saved over
// what is stored. The load's failure is told in the user's words, never the engine's.
// Left with nothing typed, nothing is lost and nothing more is said (a read is told as
// a read); a value typed into it is not stored, and each refused save says so and the
// way out, naming the sheet shown.
TEST_F(PrincipalComFicha, FichaNaoLidaDizPorQueNaoGravaEComoSair) {
    struct Caso {
        const char* leitura;
        const char* quebra; // made unreadable while the sheet loads, and put back
        const char* repara;
        bool doMotor; // the engine tells the failure: the user reads the catalogue's text
    };
    const Caso casos[] = {
        {"linhas da ficha", "Alter Table DIC_LINHAS Rename To ILEGIVEL", "Alter Table ILEGIVEL Rename To DIC_LINHAS",
         true},
        {"valores gravados", "Alter Table PJ_T04 Rename Column Linha_01 To Ilegivel",
         "Alter Table PJ_T04 Rename Column Ilegivel To Linha_01", false},
    };
    auto* fora = new QLineEdit(principal.get());
    const QString recusa = Compoe_Mensagem(QStringLiteral("001470"), QStringLiteral("04A"));
    ASSERT_TRUE(recusa.startsWith(QStringLiteral("A ficha 04A não foi gravada"))) << recusa.toStdString();
    for (const Caso& c : casos)
        for (bool digita : {false, true}) {
            SCOPED_TRACE(std::string(c.leitura) + (digita ? ", digitada" : ""));
            Poe(QStringLiteral("04A"), 4, 1, 1, 40);
            tela.textos.clear();
            Banco_Dados.Execute(QLatin1String(c.quebra));
            frmGenerico* ficha = AbreFicha();
            Banco_Dados.Execute(QLatin1String(c.repara));
            ASSERT_EQ(tela.textos.size(), 1) << tela.textos.join('|').toStdString();
            EXPECT_FALSE(tela.textos.first().contains(QStringLiteral("no such"))) << tela.textos.first().toStdString();
            if (c.doMotor) {
                EXPECT_TRUE(tela.textos.first().startsWith(Compoe_Mensagem(QStringLiteral("009000"))))
                    << tela.textos.first().toStdString();
            }
            // A value typed where the lines were read: the cell takes it.
            const bool digitada = digita && !c.doMotor;
            if (digitada) {
                Digita(ficha, 2, "77");
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            // The focus leaves the window, then the window closes: each save is refused,
            // and said to be where a value was typed.
            tela.textos.clear();
            fora->show();
            fora->setFocus();
            ficha->Grade().Divisao(1)->setFocus();
            EXPECT_TRUE(principal->Descarrega_Janelas());
            if (digitada) {
                ASSERT_FALSE(tela.textos.isEmpty());
                for (const QString& t : tela.textos)
                    EXPECT_EQ(t.toStdString(), recusa.toStdString());
            } else {
                EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
            }
            EXPECT_DOUBLE_EQ(Guardado04A(1), 40);
        }
}

// The reading of the stored rows that decides whether a save writes fails on leaving the
// sheet: with nothing typed, the box tells the read (nothing is lost, nothing said to be
// unsaved); with a value typed, it says the sheet was not saved. The stored values stay.
TEST_F(PrincipalComFicha, LeituraDaGravacaoDitaComoLeitura) {
    const QString leitura = Compoe_Mensagem(QStringLiteral("009020")).section(QStringLiteral("\r\n"), 0, 0);
    for (bool digita : {false, true}) {
        SCOPED_TRACE(digita ? "digitada" : "nada digitado");
        Poe(QStringLiteral("04A"), 4, 1, 1, 40);
        frmGenerico* ficha = AbreFicha();
        if (digita) {
            Digita(ficha, 1, "77");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        tela.textos.clear();
        {
            teste::ComandoFalha comandos;
            comandos.Arma(teste::ComandoFalha::Passo, "from PJ_T04", 1, SQLITE_IOERR_READ, true);
            EXPECT_TRUE(principal->Descarrega_Janelas());
            EXPECT_TRUE(comandos.Falhou());
        }
        ASSERT_EQ(tela.textos.size(), 1) << tela.textos.join('|').toStdString();
        EXPECT_TRUE(tela.textos.first().contains(leitura)) << tela.textos.first().toStdString();
        EXPECT_EQ(tela.textos.first().startsWith(QStringLiteral("A ficha 04A não foi gravada")), digita)
            << tela.textos.first().toStdString();
        EXPECT_DOUBLE_EQ(Guardado04A(1), 40);
    }
}

// A sheet whose table holds what a save of it writes is not written however often the
// focus leaves it: Tabs past its last input cell, the folder panel, its closing. A change
// is written once, by the first save after it, with the lines computed from it.
TEST_F(PrincipalComFicha, FichaSemMudancaNaoEGravadaEUmaMudancaUmaVez) {
    teste::VfsFalha vfs;
    Banco_Dados.Close();
    Banco_Dados = db::Banco::Abrir(pasta->banco());
    Instala_Arvores(principal.get());
    principal->picTreeView()->setEnabled(true);
    principal->picTreeView()->show();
    principal->trvForms(0)->show();
    Poe(QStringLiteral("04A"), 4, 1, 1, 100);
    Poe(QStringLiteral("04A"), 4, 1, 2, 30);
    // The table as a save leaves it.
    frmGenerico* ficha = AbreFicha();
    ASSERT_TRUE(principal->Descarrega_Janelas());
    ASSERT_DOUBLE_EQ(Guardado04A(3), 70);
    ficha = AbreFicha();
    tela.textos.clear();
    teste::ComandoFalha comandos;
    comandos.Arma(teste::ComandoFalha::Passo, "Delete from PJ_T04", 1 << 30, SQLITE_IOERR);
    vfs.Conta();
    const auto percorre = [&] {
        for (int i = 0; i < 30; ++i) {
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco ? foco : principal.get(), Qt::Key_Tab);
        }
        principal->trvForms(0)->setFocus();
        ficha->Grade().Divisao(1)->setFocus();
        principal->cmdForms(1)->setFocus();
        ficha->Grade().Divisao(1)->setFocus();
    };
    percorre();
    EXPECT_EQ(comandos.Contagem(), 0);
    EXPECT_EQ(vfs.Contagem(teste::VfsFalha::Escrita), 0);
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
    Digita(ficha, 2, "40");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    percorre();
    EXPECT_EQ(comandos.Contagem(), 1);
    EXPECT_DOUBLE_EQ(Guardado04A(2), 40);
    EXPECT_DOUBLE_EQ(Guardado04A(3), 60);
    EXPECT_TRUE(principal->Descarrega_Janelas());
    EXPECT_EQ(comandos.Contagem(), 1);
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
    comandos.Desarma();
    Banco_Dados.Close();
}

// A value typed back to what the sheet's last save wrote is stored when something else
// has written the sheet's rows since (another connection on the same file): whether the
// sheet is unchanged is decided by the rows its table holds, on leaving and on closing.
TEST_F(PrincipalComFicha, ValorDeVoltaAoDaUltimaGravacaoEGravadoSobreOQueOutraConexaoGuardou) {
    struct Caso {
        const char* nome;
        bool fecha; // the window closes in place of the focus leaving it
    };
    const Caso casos[] = {{"o foco sai", false}, {"a janela fecha", true}};
    auto* fora = new QLineEdit(principal.get());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Poe(QStringLiteral("04A"), 4, 1, 1, 10);
        frmGenerico* ficha = AbreFicha();
        tela.textos.clear();
        Digita(ficha, 1, "100");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        fora->show();
        fora->setFocus();
        ASSERT_DOUBLE_EQ(Guardado04A(1), 100);
        db::Banco outra = db::Banco::Abrir(pasta->banco());
        outra.Execute(QStringLiteral("Update PJ_T04 Set Linha_01 = 300 Where In_Ficha = '04A'"));
        outra.Close();
        ASSERT_DOUBLE_EQ(Guardado04A(1), 300);
        for (const char* valor : {"200", "100"}) {
            Digita(ficha, 1, valor);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        if (c.fecha) {
            EXPECT_TRUE(principal->Descarrega_Janelas());
        } else {
            fora->setFocus();
            EXPECT_DOUBLE_EQ(Guardado04A(1), 100);
            EXPECT_TRUE(principal->Descarrega_Janelas());
        }
        EXPECT_DOUBLE_EQ(Guardado04A(1), 100);
        EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
    }
}

// "Sair" saves the edited sheet once. A save that fails is told once, and the value the
// box says was not kept stays unstored: the window closing after it does not save it
// again, whether the disk works again at once or goes on failing. A save that goes
// through says nothing.
TEST_F(PrincipalComFicha, SairGravaUmaVezEACaixaDeFalhaEAUltimaPalavra) {
    teste::VfsFalha vfs;
    Banco_Dados.Close();
    Banco_Dados = db::Banco::Abrir(pasta->banco());
    struct Caso {
        const char* nome;
        bool falha;
        bool seguintes; // the disk goes on failing
    };
    const Caso casos[] = {
        {"uma escrita falha", true, false},
        {"o disco segue falhando", true, true},
        {"sem falha", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Poe(QStringLiteral("04A"), 4, 1, 1, 10);
        principal = std::make_unique<MDIVorn>();
        principal->resize(1100, 700);
        frmGenerico* ficha = AbreFicha();
        Digita(ficha, 1, "55");
        tela.textos.clear();
        teste::ComandoFalha comandos;
        comandos.Arma(teste::ComandoFalha::Passo, "Delete from PJ_T04", 1 << 30, SQLITE_IOERR);
        if (c.falha)
            vfs.Arma(teste::VfsFalha::Escrita, 1, SQLITE_IOERR_WRITE, c.seguintes);
        principal->Item(QStringLiteral("mnuSair"))->trigger();
        QApplication::processEvents();
        vfs.Desarma();
        EXPECT_FALSE(principal->isVisible());
        EXPECT_EQ(comandos.Contagem(), 1);
        ASSERT_EQ(tela.textos.size(), c.falha ? 1 : 0) << tela.textos.join('|').toStdString();
        if (c.falha) {
            EXPECT_TRUE(tela.textos.first().contains(QStringLiteral("A ficha 04A não foi gravada")))
                << tela.textos.first().toStdString();
        }
        EXPECT_DOUBLE_EQ(Guardado04A(1), c.falha ? 10 : 55);
    }
    Banco_Dados.Close();
}

TEST_F(PrincipalComFicha, PrincipalDestruidaComArvoresEFichaAbertas) {
    // Under the address sanitizer: nothing of the main window, its folder panel or its
    // sheet window is used after it is freed, whichever control holds the focus.
    for (int foco = 0; foco < 3; ++foco) {
        SCOPED_TRACE(foco);
        principal = std::make_unique<MDIVorn>();
        principal->resize(1100, 700);
        Instala_Arvores(principal.get());
        principal->picTreeView()->setEnabled(true);
        principal->picTreeView()->show();
        principal->trvForms(0)->show();
        principal->trvForms(0)->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Ficha")}));
        QPointer<frmGenerico> ficha = AbreFicha();
        Digita(ficha, 1, "9");
        if (foco == 1)
            principal->trvForms(0)->setFocus();
        else if (foco == 2)
            principal->cmdForms(1)->setFocus();
        QApplication::processEvents();
        Modo_Edicao = QStringLiteral("Menu");
        principal.reset();
        EXPECT_TRUE(ficha.isNull());
        EXPECT_FALSE(Registro().Limpa_Arvores);
    }
}

TEST_F(PrincipalComFicha, FichaApagadaComOFocoNaGradeNaoGravaNemUsaOQueFoiLiberado) {
    // A window deleted outright (not closed first): the focus leaving its grid as the
    // grid goes must not reach a save of the half-destroyed window.
    Poe(QStringLiteral("04A"), 4, 1, 1, 40);
    // The folder buttons of the main window can take the focus the grid gives up.
    principal->picTreeView()->setEnabled(true);
    principal->picTreeView()->show();
    frmGenerico* ficha = AbreFicha();
    Digita(ficha, 1, "77");
    delete ficha;
    QApplication::processEvents();
    EXPECT_EQ(Janela_Ficha_Aberta(), nullptr);
    EXPECT_DOUBLE_EQ(Guardado04A(1), 40);
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
}

} // namespace
