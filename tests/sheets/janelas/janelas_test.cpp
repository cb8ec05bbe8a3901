// The sheet windows driven offscreen with real key events: typing into cells of each
// capture type, the cursor over input cells only, a refused cell, a typed value kept
// over its formula, saving on leaving, and a bound list row added, changed, refused
// and deleted with its total.

#include "janela_lista.h"
#include "sheets/engine/motor_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "sheets/janelas/adaptador_grade.h"
#include "sheets/janelas/frmGenerico.h"
#include "sheets/janelas/frmGenericoBound.h"
#include "shell/grade.h"
#include "shell/mensagens.h"
#include "shell/navegacao.h"
#include "shell/registros.h"
#include "shell/aplicacao.h"
#include "support/espera.h"
#include "support/comando_falha.h"
#include "support/vfs_falha.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <cerrno>
#include <memory>

namespace {

QStringList Chaves() { return {"In_Declaracao", "In_Ficha", "In_Trimestre", "In_Coluna"}; }

class JanelaFicha : public MotorTeste {
protected:
    void SetUp() override {
        MotorTeste::SetUp();
        AnoCalendarioAtual = QStringLiteral("2008");
        Define({{"04A", "PJ_T04", Chaves(),
                 {{0, {}},
                  {1, {"E", "E"}},
                  {2, {"E", "E"}},
                  {3, {"C 01-02", "C 01-02"}},
                  {4, {"CE 01", "CE 01"}},
                  {11, {"E", "E"}, 5}}}});
        Abre(PerfilTeste{});
        Ficha_Corrente = QStringLiteral("04A");
        ASSERT_TRUE(Abre_Janela());
        tela.textos.clear();
    }
    // The sheet's window shown (again: it reads what is stored), and active: focus
    // changes (a cell left for another) need the window active.
    bool Abre_Janela() {
        janela = std::make_unique<frmGenerico>(2);
        janela->resize(900, 500);
        janela->show();
        janela->activateWindow();
        return QTest::qWaitForWindowActive(janela.get(), teste::LimiteEspera());
    }
    void TearDown() override {
        janela.reset();
        MotorTeste::TearDown();
    }
    int Linha(int item) const { return Ind_Linhas[item]; }
    QWidget* Foco() const { return janela->focusWidget() ? janela->focusWidget() : janela->Grade().Divisao(1); }
    // Puts the cursor on the line of the item in grid column 2 and types the keys.
    void Digita(int item, const QString& teclas) {
        janela->Grade().SetCurrentCell(Linha(item), 2);
        janela->Grade().Divisao(1)->setFocus();
        for (const QChar c : teclas)
            QTest::keyClick(Foco(), c.toLatin1());
    }
    void Enter() { QTest::keyClick(Foco(), Qt::Key_Return); }
    QString Exibido(int item, int coluna = 2) {
        ModeloMatriz& m = janela->Grade().Matriz();
        return m.data(m.index(Linha(item), coluna), Qt::DisplayRole).toString();
    }
    std::unique_ptr<frmGenerico> janela;
};

TEST_F(JanelaFicha, ModeloPassaNoTesteDeModelos) {
    QAbstractItemModelTester tester(&janela->Grade().Matriz(), QAbstractItemModelTester::FailureReportingMode::Warning);
    Digita(1, QStringLiteral("12"));
    Enter();
    EXPECT_EQ(janela->objectName(), QStringLiteral("frmGenericoDuasColunas"));
    EXPECT_EQ(janela->property("ContextoAjuda").toInt(), Contexto_Ajuda);
}

TEST_F(JanelaFicha, NumeroDaLinhaAntesDaDescricao) {
    // The messages cite a line by its number: the grid shows it before the text; a
    // heading has none.
    ModeloMatriz& m = janela->Grade().Matriz();
    EXPECT_EQ(m.data(m.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("Linha 0"));
    EXPECT_EQ(Exibido(1, 0), QStringLiteral("01.Linha 1"));
    EXPECT_EQ(Exibido(11, 0), QStringLiteral("11.Linha 11"));
}

TEST_F(JanelaFicha, DigitacaoPorTipoDeCaptacao) {
    struct Caso {
        int item;           // line: 1 and 2 input, 4 calculated open to typing
        const char* teclas;
        const char* exibido; // cell text afterwards
        const char* guardado; // value matrix afterwards
    };
    const Caso casos[] = {
        {1, "1500,5", "1.500,50", "1500,5"},
        {1, ",5", "0,50", "0,5"},
        {1, ".25", "0,25", "0,25"},
        {1, "12a3", "123,00", "123"},
        {1, "1234567890123", "123.456.789.012,00", "123456789012"},
        {2, "0", "0,00", "0"},
        {4, "777", "777,00", "777"},
    };
    for (const Caso& c : casos) {
        Digita(c.item, QString::fromLatin1(c.teclas));
        Enter();
        EXPECT_EQ(Exibido(c.item), QString::fromUtf8(c.exibido)) << c.item << " " << c.teclas;
        EXPECT_EQ(Matriz_Ficha(Linha(c.item), 2).trimmed(), QString::fromLatin1(c.guardado)) << c.item << " " << c.teclas;
    }
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
    // The calculated line 3 (01 - 02) takes no cursor: it moves on to the next input
    // line, and the line keeps its computed value.
    janela->Grade().SetCurrentCell(Linha(3), 2);
    EXPECT_EQ(janela->Grade().Bookmark(), Linha(11));
    EXPECT_EQ(Exibido(3), QStringLiteral("123.456.789.012,00"));
}

TEST_F(JanelaFicha, EnterPercorreSoCelulasDeEntrada) {
    janela->Grade().SetCurrentCell(Linha(1), 2);
    janela->Grade().Divisao(1)->setFocus();
    QList<int> visitadas;
    for (int i = 0; i < 6; ++i) {
        Enter();
        visitadas << janela->Grade().Bookmark() * 10 + janela->Grade().Col();
    }
    for (int v : visitadas) {
        const int linha = v / 10, coluna = v % 10;
        const int cap = Tab_Linhas[linha].slot[coluna % 2 == 0 ? 0 : 1].captacao;
        EXPECT_TRUE(cap == CapEntrada || cap == CapCalculadaEditavel || cap == CapTransportadaEditavel)
            << "linha " << linha << " coluna " << coluna;
    }
    // The cursor ran down column 2 and went on to the next value column.
    EXPECT_EQ(visitadas.first(), Linha(2) * 10 + 2);
    EXPECT_TRUE(std::any_of(visitadas.begin(), visitadas.end(), [](int v) { return v % 10 == 3; }));
}

TEST_F(JanelaFicha, ValorDigitadoSobreFormulaResisteAoRecalculo) {
    Digita(1, QStringLiteral("100"));
    Enter();
    ASSERT_EQ(Exibido(4), QStringLiteral("100,00")); // 04 = 01
    Digita(4, QStringLiteral("777"));
    Enter();
    // Line 2 changes line 3 (01 - 02) but not line 4: the typed value stays.
    Digita(2, QStringLiteral("10"));
    Enter();
    EXPECT_EQ(Matriz_Ficha(Linha(4), 2), QStringLiteral("777"));
    EXPECT_EQ(Exibido(4), QStringLiteral("777,00"));
    EXPECT_EQ(Exibido(3), QStringLiteral("90,00"));
    // A new value of line 1 changes the computed value: it replaces the typed one.
    Digita(1, QStringLiteral("5"));
    Enter();
    EXPECT_EQ(Exibido(4), QStringLiteral("5,00"));
    EXPECT_EQ(Le_Cache_Transporte(QStringLiteral("04A"), 4, Obtem_Trimestre_Coluna(2), 1).toDouble(), 5.0);
}

TEST_F(JanelaFicha, CelulaRecusadaVoltaAoValorAntigo) {
    Digita(11, QStringLiteral("0101"));
    Enter();
    ASSERT_EQ(Matriz_Ficha(Linha(11), 2), QStringLiteral("0101"));
    // 31 February: refused by Enter and by leaving the cell with the mouse alike
    Digita(11, QStringLiteral("3102"));
    Enter();
    ASSERT_EQ(tela.textos.size(), 1);
    EXPECT_EQ(tela.textos[0], Compoe_Mensagem(QStringLiteral("000030")));
    EXPECT_TRUE(janela->Adaptador().EditActive());
    EXPECT_EQ(janela->Adaptador().Text(), QStringLiteral("0101"));
    QTest::keyClick(Foco(), Qt::Key_Escape);
    Digita(11, QStringLiteral("3102"));
    janela->Grade().Divisao(0)->setFocus(); // the focus leaves the editor
    QApplication::processEvents();
    EXPECT_EQ(Matriz_Ficha(Linha(11), 2), QStringLiteral("0101"));
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : janela->Grade().Divisao(1)->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("0101"));
}

TEST_F(JanelaFicha, FecharGravaEPlanilhaInteiraVoltaDoBanco) {
    Digita(1, QStringLiteral("1500,5"));
    Enter();
    Digita(2, QStringLiteral("500"));
    Enter();
    Digita(11, QStringLiteral("1503"));
    janela->Grade().SetCurrentCell(Linha(1), 3);
    janela->Grade().Divisao(1)->setFocus();
    for (const char c : {'2', '0'})
        QTest::keyClick(Foco(), c);
    // Still in edit when the window closes: what was typed is saved too.
    janela->close();
    const int t = Obtem_Trimestre_Coluna(2);
    EXPECT_DOUBLE_EQ(Le(QStringLiteral("04A"), t, 1, 1).toDouble(), 1500.5);
    EXPECT_DOUBLE_EQ(Le(QStringLiteral("04A"), t, 1, 2).toDouble(), 500);
    EXPECT_DOUBLE_EQ(Le(QStringLiteral("04A"), t, 1, 3).toDouble(), 1000.5);
    EXPECT_DOUBLE_EQ(Le(QStringLiteral("04A"), t, 2, 1).toDouble(), 20);
    EXPECT_DOUBLE_EQ(Le(QStringLiteral("04A"), t, 2, 3).toDouble(), 20);
    EXPECT_EQ(Le(QStringLiteral("04A"), t, 1, 11).toString().trimmed(), QStringLiteral("1503"));
}

// A save whose commit fails, and the rollback after it too: the work is given up, the
// sheet opened again (the first to read the database after the failure) shows what is
// stored, and the next save goes through.
TEST_F(JanelaFicha, GravacaoCujaConfirmacaoEDesfazimentoFalhamNaoPrendeASessao) {
    const int t = Obtem_Trimestre_Coluna(2);
    Digita(1, QStringLiteral("1500"));
    Enter();
    janela->close();
    ASSERT_DOUBLE_EQ(Le(QStringLiteral("04A"), t, 1, 1).toDouble(), 1500);
    ASSERT_TRUE(Abre_Janela());
    Digita(1, QStringLiteral("4321"));
    Enter();
    ASSERT_EQ(Exibido(1), QStringLiteral("4.321,00"));
    tela.textos.clear();
    {
        teste::ComandoFalha falha;
        falha.ArmaConfirmacaoSemDesfazimento();
        janela->close();
        EXPECT_TRUE(falha.Falhou());
    }
    EXPECT_FALSE(tela.textos.isEmpty());
    janela.reset();
    tela.textos.clear();
    ASSERT_TRUE(Abre_Janela());
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
    EXPECT_EQ(Exibido(1), QStringLiteral("1.500,00"));
    EXPECT_DOUBLE_EQ(Le(QStringLiteral("04A"), t, 1, 1).toDouble(), 1500);
    tela.textos.clear();
    Digita(1, QStringLiteral("2000"));
    Enter();
    janela->close();
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
    EXPECT_DOUBLE_EQ(Le(QStringLiteral("04A"), t, 1, 1).toDouble(), 2000);
    EXPECT_EQ(Banco_Dados.NivelTransacao(), 0);
}

// A read that the disk fails (EIO) while the sheet is saved on closing: the box says
// the disk failed, in its words, and never that the database is damaged; the disk
// back, the sheet shows what is stored and a value typed is stored.
TEST_F(JanelaFicha, LeituraQueODiscoFalhaNaGravacaoDizODisco) {
    teste::VfsFalha vfs;
    janela.reset();
    const QString arquivo = Banco_Dados.Arquivo();
    Banco_Dados.Close();
    Banco_Dados = db::Banco::Abrir(arquivo); // through the failing file system
    ASSERT_TRUE(Abre_Janela());
    Digita(1, QStringLiteral("1500"));
    Enter();
    janela->close();
    ASSERT_TRUE(Abre_Janela());
    Digita(1, QStringLiteral("4321"));
    Enter();
    tela.textos.clear();
    vfs.ArmaLeituraDoSistema(1, EIO, true);
    janela->close();
    EXPECT_TRUE(vfs.Falhou());
    vfs.Desarma();
    ASSERT_FALSE(tela.textos.isEmpty());
    for (const QString& texto : std::as_const(tela.textos)) {
        EXPECT_TRUE(texto.contains(QStringLiteral("Erro de leitura ou gravação no disco"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("danificado"))) << texto.toStdString();
    }
    janela.reset();
    tela.textos.clear();
    ASSERT_TRUE(Abre_Janela());
    EXPECT_EQ(Exibido(1), QStringLiteral("1.500,00"));
    Digita(1, QStringLiteral("2000"));
    Enter();
    janela->close();
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
    EXPECT_DOUBLE_EQ(Le(QStringLiteral("04A"), Obtem_Trimestre_Coluna(2), 1, 1).toDouble(), 2000);
    janela.reset();
    Banco_Dados.Close();
}

using namespace teste_lista;

TEST_F(JanelaLista, LinhaIncluidaAlteradaRecusadaEExcluidaComTotal) {
    QAbstractItemModelTester tester(g()->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // 4 CNPJ/CPF, 5 amount
    Digita(0, 4, QStringLiteral("11222333000181"));
    Digita(0, 5, QStringLiteral("100,5"));
    g()->setCurrentIndex(g()->model()->index(1, 4)); // leaving the row writes it
    Digita(1, 5, QStringLiteral(",25"));
    EXPECT_TRUE(janela->EncerraLinha());
    auto rows = Linhas();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][1], QVariant("11222333000181"));
    EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 100.5);
    EXPECT_DOUBLE_EQ(rows[1][2].toDouble(), 0.25);
    EXPECT_EQ(janela->Total(), QStringLiteral("100,75"));

    // changed
    Digita(0, 5, QStringLiteral("50"));
    EXPECT_TRUE(janela->EncerraLinha());
    EXPECT_EQ(janela->Total(), QStringLiteral("50,25"));
    // refused: a CNPJ with wrong check digits keeps the cell in edit with its message
    telaSN.textos.clear();
    Digita(0, 4, QStringLiteral("11222333000182"));
    ASSERT_EQ(telaSN.textos.size(), 1);
    EXPECT_EQ(telaSN.textos[0], Compoe_Mensagem(QStringLiteral("230020")));
    QTest::keyClick(Foco(), Qt::Key_Escape);
    EXPECT_EQ(Linhas()[0][1], QVariant("11222333000181"));

    // deleted after the question, the total follows
    g()->setCurrentIndex(g()->model()->index(0, 5));
    janela->findChild<QPushButton*>(QStringLiteral("CmdExcluir"))->click();
    rows = Linhas();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toInt(), 1);
    EXPECT_EQ(janela->Total(), QStringLiteral("0,25"));
}

// A row deleted, then the reading of the list after the commit fails once: the box
// says the row was deleted and that the list could not be read; the next row typed
// reads the list again and is stored, each row once.
TEST_F(JanelaLista, ExclusaoCujaReleituraFalhaDizQueExcluiu) {
    Digita(0, 4, QStringLiteral("11222333000181"));
    Digita(0, 5, QStringLiteral("100"));
    g()->setCurrentIndex(g()->model()->index(1, 4)); // leaving the row writes it
    Digita(1, 4, QStringLiteral("11444777000161"));
    Digita(1, 5, QStringLiteral("200"));
    ASSERT_TRUE(janela->EncerraLinha());
    ASSERT_EQ(Linhas().size(), 2);
    g()->setCurrentIndex(g()->model()->index(0, 5));
    telaSN.textos.clear();
    {
        teste::ComandoFalha falha;
        falha.Arma(teste::ComandoFalha::Passo, "Select * from IPI_REMETENTE_DESTINATARIO_MERC_INS", 1,
                   SQLITE_IOERR_READ);
        janela->findChild<QPushButton*>(QStringLiteral("CmdExcluir"))->click();
        ASSERT_TRUE(falha.Falhou());
    }
    // What failed, in the layer's words of a disk failure: its first line, without the
    // advice to repeat what was deleted.
    const QString disco = Compoe_Mensagem(QStringLiteral("009020")).section(QStringLiteral("\r\n"), 0, 0);
    ASSERT_EQ(telaSN.textos.size(), 2) << telaSN.textos.join('|').toStdString(); // the question, then the box
    EXPECT_EQ(telaSN.textos[1], Compoe_Mensagem(QStringLiteral("001480"), QStringLiteral("excluído"), disco));
    ASSERT_EQ(Linhas().size(), 1);
    // The list holds no rows until the cursor is moved onto one: then it is read again.
    EXPECT_EQ(janela->Lista().Linhas(), 0);
    g()->setCurrentIndex(g()->model()->index(0, 4));
    ASSERT_EQ(janela->Lista().Linhas(), 1);
    EXPECT_EQ(janela->Total(), QStringLiteral("200,00"));
    telaSN.textos.clear();
    Digita(1, 4, QStringLiteral("11222333000181"));
    Digita(1, 5, QStringLiteral("300"));
    EXPECT_TRUE(janela->EncerraLinha());
    EXPECT_TRUE(telaSN.textos.isEmpty()) << telaSN.textos.join('|').toStdString();
    const auto rows = Linhas();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][1], QVariant("11444777000161"));
    EXPECT_EQ(rows[1][1], QVariant("11222333000181"));
    EXPECT_EQ(rows[1][0].toInt(), 2);
    EXPECT_EQ(janela->Total(), QStringLiteral("500,00"));
}

// A row typed, then left while the disk fails once (its write, the write's COMMIT, the
// check of the total that reads the stored ones, or the total read after the commit):
// a box, and the row stays as typed. With the disk back, the next row is typed on the
// new-row line and left: both rows are stored as typed, each once. The same for an
// amount changed on a stored row.
TEST_F(JanelaLista, LinhaQueFalhaAoGravarFicaComoDigitadaEEGravadaDepois) {
    struct Caso {
        const char* passo;
        teste::ComandoFalha::Chamada chamada;
        const char* trecho;
        bool gravada; // the failing step comes after the commit: the row is stored at once
    };
    const Caso casos[] = {
        {"escrita", teste::ComandoFalha::Passo, nullptr, false}, // the INSERT, or the UPDATE of a change
        {"confirmação", teste::ComandoFalha::Execucao, "COMMIT", false},
        {"verificação do total", teste::ComandoFalha::Passo, "Select Sum(", false},
        {"total depois da gravação", teste::ComandoFalha::Passo, "Select Sum(", true},
    };
    const auto rows = [] {
        QStringList r;
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select N, Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos, IN_SUBSTITUICAO_TRIBUTARIA from "
                           "IPI_REMETENTE_DESTINATARIO_MERC_INS Order By N"),
            db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            r << QStringLiteral("%1 %2 %3 %4")
                     .arg(rs.Valor(0).toInt())
                     .arg(rs.Valor(1).toString().trimmed())
                     .arg(rs.Valor(2).toDouble())
                     .arg(rs.Valor(3).toString());
        return r;
    };
    for (const bool altera : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << (altera ? "valor alterado, " : "linha nova, ") << c.passo);
            // Each case in a window of its own over an empty list.
            janela.reset();
            Banco_Dados.Execute(QStringLiteral("Delete from IPI_REMETENTE_DESTINATARIO_MERC_INS"));
            janela = std::make_unique<frmGenericoBound>();
            janela->resize(1000, 500);
            janela->show();
            janela->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get(), teste::LimiteEspera()));
            QStringList esperadas;
            int linha = 0;
            if (altera) {
                Digita(0, 4, QStringLiteral("11222333000181"));
                Digita(0, 5, QStringLiteral("300"));
                ASSERT_TRUE(janela->EncerraLinha());
                // The amount changed to 999.
                Digita(0, 5, QStringLiteral("999"));
                esperadas << QStringLiteral("1 11222333000181 999 ");
            } else {
                // (Tab from the last column would leave the row: it is left by a click.)
                Digita(0, 4, QStringLiteral("60746948000112"));
                Digita(0, 5, QStringLiteral("50"));
                esperadas << QStringLiteral("1 60746948000112 50 ");
            }
            telaSN.textos.clear();
            ASSERT_EQ(rows().size(), altera ? 1 : 0) << rows().join('|').toStdString();
            {
                teste::ComandoFalha falha;
                // The total after the commit is the second reading of the sum in the leave.
                const char* trecho = c.trecho ? c.trecho : altera ? "UPDATE " : "INSERT INTO";
                falha.Arma(c.chamada, trecho, c.gravada ? 2 : 1,
                           c.chamada == teste::ComandoFalha::Execucao ? SQLITE_IOERR_WRITE : SQLITE_IOERR_READ);
                g()->setCurrentIndex(g()->model()->index(1, 4)); // another row
                ASSERT_TRUE(falha.Falhou());
            }
            ASSERT_EQ(telaSN.textos.size(), 1) << telaSN.textos.join('|').toStdString();
            EXPECT_EQ(telaSN.textos[0].contains(QStringLiteral("foi gravado, mas")), c.gravada)
                << telaSN.textos[0].toStdString();
            if (c.gravada) { // stored: never told to repeat it
                EXPECT_FALSE(telaSN.textos[0].contains(QStringLiteral("e repita"))) << telaSN.textos[0].toStdString();
            }
            if (!c.gravada) {
                // Still as typed, on screen.
                EXPECT_TRUE(janela->Lista().Pendente());
                EXPECT_EQ(janela->Lista().Texto(0, 5), altera ? QStringLiteral("999") : QStringLiteral("50"));
            }
            // The disk back: the new-row line clicked and the next row typed there.
            telaSN.textos.clear();
            linha = janela->Lista().Linhas();
            if (janela->Lista().Pendente())
                linha = janela->Lista().Linha_Pendente() + 1;
            g()->setCurrentIndex(g()->model()->index(linha, 4));
            linha = g()->model()->rowCount() - 1; // the new-row line once the list is read
            Digita(linha, 4, QStringLiteral("19131243000197"));
            Digita(linha, 5, QStringLiteral("77"));
            Digita(linha, 6, QStringLiteral("s")); // its Tab leaves the row
            EXPECT_TRUE(janela->EncerraLinha()) << telaSN.textos.join('|').toStdString();
            EXPECT_TRUE(telaSN.textos.isEmpty()) << telaSN.textos.join('|').toStdString();
            esperadas << QStringLiteral("2 19131243000197 77 S");
            EXPECT_EQ(rows(), esperadas);
        }
    }
}

// A row written as the cursor leaves it, the write failing and the reading of the rows
// in its failure handling failing too, the disk failing from then on: the list holds no
// rows; the row typed stays at the line it was typed on, beside the new-row line, and a
// value typed on another line is taken by no row. With the disk back, the cursor moved
// onto the new-row line reads the rows whole and stores the row at that first leave (a
// change to the row it was typed in); the next row typed there is a row of its own. On
// lists of several rows (49 of sheet 24's 50), so that a part of them differs from all.
TEST_F(JanelaLista, EscritaEReleituraQueFalhamNaoLevamValoresAOutraLinha) {
    struct Caso {
        const FichaBound& f;
        int armazenadas;
        bool altera; // the amount of the first row changed to 999, or a new row typed
    };
    const Caso casos[] = {{Ficha23, 3, true}, {Ficha23, 3, false}, {Ficha24, 48, true}, {Ficha24, 48, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "ficha " << c.f.ficha << (c.altera ? ", valor alterado" : ", linha nova"));
        janela.reset();
        Banco_Dados.Execute(QStringLiteral("Delete from %1").arg(QLatin1String(c.f.tabela)));
        QStringList esperadas = Semeia(c.f, c.armazenadas);
        AbreFicha(QString::fromLatin1(c.f.ficha));
        const bool f23 = &c.f == &Ficha23;
        const int nome = Coluna(c.f.nome), valor = Coluna(c.f.valor);
        ASSERT_EQ(g()->model()->rowCount(), c.armazenadas + 1);
        const int digitada = c.altera ? 0 : c.armazenadas;
        const QString novoNome = f23 ? QStringLiteral("19131243000197") : QStringLiteral("QUARTA PARTE");
        if (c.altera) {
            Digita(0, valor, QStringLiteral("999"));
            esperadas[0] = esperadas[0].section(QLatin1Char(' '), 0, -2) + QStringLiteral(" 999");
        } else {
            Digita(digitada, nome, novoNome);
            Digita(digitada, valor, QStringLiteral("50"));
            esperadas << novoNome + QStringLiteral(" 50");
        }
        const QString mostrada = Mostrada(digitada);
        telaSN.textos.clear();
        {
            // The write fails, and so does every reading of the rows from then on.
            teste::ComandoFalha disco;
            disco.Arma(teste::ComandoFalha::Passo, c.altera ? "UPDATE " : "INSERT INTO", 1, SQLITE_IOERR_WRITE, true);
            disco.Arma(teste::ComandoFalha::Passo, "Select * from", 1, SQLITE_IOERR_READ, true);
            g()->setCurrentIndex(g()->model()->index(c.altera ? 1 : 0, nome)); // the row left
            ASSERT_TRUE(disco.Falhou());
            ASSERT_EQ(telaSN.textos.size(), 1) << telaSN.textos.join('|').toStdString();
            EXPECT_TRUE(telaSN.textos[0].startsWith(QStringLiteral("O registro não foi gravado"))) << telaSN.textos[0].toStdString();
            // No rows held: the row as typed at its line, the new-row line after it.
            EXPECT_FALSE(janela->Lista().Lida());
            ASSERT_TRUE(janela->Lista().Pendente());
            EXPECT_EQ(janela->Lista().Linha_Pendente(), digitada);
            // The cursor where the user went.
            EXPECT_EQ(g()->currentIndex().row(), c.altera ? 1 : 0);
            ASSERT_EQ(g()->model()->rowCount(), digitada + 2);
            EXPECT_EQ(Mostrada(digitada), mostrada);
            for (int l = 0; l < digitada; ++l)
                EXPECT_EQ(Mostrada(l).remove(QLatin1Char('|')), QString()) << l;
            // A value typed on another line while the disk fails: told, and taken by no row.
            telaSN.textos.clear();
            const int outra = c.altera ? 1 : 0;
            const QRect celula = g()->visualRect(g()->model()->index(outra, valor));
            QTest::mouseDClick(g()->viewport(), Qt::LeftButton, Qt::NoModifier, celula.center());
            if (janela->Editando()) {
                QTest::keyClick(Foco(), '5');
                QTest::keyClick(Foco(), Qt::Key_Tab);
                if (janela->Editando()) // refused: the user leaves it
                    QTest::keyClick(Foco(), Qt::Key_Escape);
            }
            EXPECT_FALSE(telaSN.textos.isEmpty());
            EXPECT_TRUE(janela->Lista().Pendente());
            EXPECT_EQ(janela->Lista().Linha_Pendente(), digitada);
            EXPECT_EQ(Mostrada(janela->Lista().Linha_Pendente()), mostrada);
        }
        // The disk back: the cursor moved onto the new-row line shown.
        telaSN.textos.clear();
        g()->setCurrentIndex(g()->model()->index(g()->model()->rowCount() - 1, nome));
        EXPECT_TRUE(telaSN.textos.isEmpty()) << telaSN.textos.join('|').toStdString();
        EXPECT_TRUE(janela->Lista().Lida());
        EXPECT_FALSE(janela->Lista().Pendente());
        EXPECT_EQ(Armazenadas(c.f).size(), esperadas.size());
        // Every stored row on its line, and the cursor on the new-row line after them.
        ASSERT_EQ(g()->model()->rowCount(), esperadas.size() + 1);
        EXPECT_EQ(g()->currentIndex().row(), esperadas.size());
        const QString outroNome = f23 ? QStringLiteral("11444777000161") : QStringLiteral("QUINTA PARTE");
        DigitaAqui(nome, outroNome);
        DigitaAqui(valor, QStringLiteral("77"));
        EXPECT_TRUE(janela->EncerraLinha()) << telaSN.textos.join('|').toStdString();
        EXPECT_TRUE(telaSN.textos.isEmpty()) << telaSN.textos.join('|').toStdString();
        esperadas << outroNome + QStringLiteral(" 77");
        EXPECT_EQ(Armazenadas(c.f).join('|').toStdString(), esperadas.join('|').toStdString());
        // The new-row line while the limit allows one.
        const int limite = janela->Lista().Limite();
        EXPECT_EQ(g()->model()->rowCount(), limite == esperadas.size() ? limite : esperadas.size() + 1);
    }
}

// A row typed (a new one, or a stored one's amount changed so that it goes first) whose
// write fails as it is left: the cursor goes where the user went. Then a value committed
// to a cell of that line (the new-row line, or the first row's CNPJ): the row is written
// first, and the total read after its commit fails. The value goes to the row of the
// line it was typed on, among the rows read again; each row stored once, as typed.
TEST_F(JanelaLista, ValorDigitadoDepoisDeUmaGravacaoNaoRelidaVaiParaSuaLinha) {
    struct Caso {
        bool altera;
        int linha; // where the value is committed
        const char* esperadas;
    };
    const Caso casos[] = {
        {false, 3, "11222333000181 1000|11444777000161 999|19131243000197 50|11444777000161 0"},
        {true, 0, "60746948000112 1000|11444777000161 2000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.altera ? "linha alterada" : "linha nova");
        janela.reset();
        Banco_Dados.Execute(QStringLiteral("Delete from IPI_REMETENTE_DESTINATARIO_MERC_INS"));
        Semeia(Ficha23, 2);
        AbreFicha(QStringLiteral("23"));
        if (c.altera) {
            Digita(1, 5, QStringLiteral("2000"));
        } else {
            Digita(2, 4, QStringLiteral("19131243000197"));
            Digita(2, 5, QStringLiteral("50"));
        }
        const int pendente = janela->Lista().Linha_Pendente();
        telaSN.textos.clear();
        {
            teste::ComandoFalha disco;
            // The leave's write; then the sums: the leave's check and its reading again,
            // the check of the write before the value is taken, the total after its commit.
            disco.Arma(teste::ComandoFalha::Passo, c.altera ? "UPDATE " : "INSERT INTO", 1, SQLITE_IOERR_WRITE);
            disco.Arma(teste::ComandoFalha::Passo, "Select Sum(", 4, SQLITE_IOERR_READ);
            g()->setCurrentIndex(g()->model()->index(c.linha, 4));
            ASSERT_EQ(janela->Lista().Linha_Pendente(), pendente);
            ASSERT_EQ(g()->currentIndex().row(), c.linha); // where the user went
            // A cell of the other line committed by the view, as an editor opened there does.
            const QString cnpj = c.altera ? QStringLiteral("60746948000112") : QStringLiteral("11444777000161");
            EXPECT_TRUE(g()->model()->setData(g()->model()->index(c.linha, 4), cnpj, Qt::EditRole));
            ASSERT_EQ(disco.Contagem(1), 5);
        }
        ASSERT_EQ(telaSN.textos.size(), 2) << telaSN.textos.join('|').toStdString();
        EXPECT_TRUE(telaSN.textos[0].startsWith(QStringLiteral("O registro não foi gravado"))) << telaSN.textos[0].toStdString();
        EXPECT_TRUE(telaSN.textos[1].contains(QStringLiteral("foi gravado, mas"))) << telaSN.textos[1].toStdString();
        ASSERT_TRUE(janela->Lista().Pendente());
        EXPECT_TRUE(janela->EncerraLinha()) << telaSN.textos.join('|').toStdString();
        EXPECT_EQ(Armazenadas(Ficha23).join('|').toStdString(), c.esperadas);
    }
}

// Sheet 24 holds 50 rows at most, judged on the rows stored: the 50th typed and stored,
// the reading after it failing, the only line shown then (the new-row line) takes no
// 51st row, with the disk failing or back; a row typed while a row was stored behind
// the window's back is refused with the list's limit.
TEST_F(JanelaLista, LimiteJulgadoNasLinhasArmazenadas) {
    janela.reset();
    QStringList esperadas = Semeia(Ficha24, 49);
    AbreFicha(QStringLiteral("24"));
    ASSERT_EQ(janela->Lista().Limite(), 50);
    const int nome = Coluna(Ficha24.nome), valor = Coluna(Ficha24.valor);
    Digita(49, nome, QStringLiteral("ITEM 50"));
    Digita(49, valor, QStringLiteral("1"));
    telaSN.textos.clear();
    {
        teste::ComandoFalha disco;
        // The total read after the commit, and every reading after it.
        disco.Arma(teste::ComandoFalha::Passo, "Select Sum(", 2, SQLITE_IOERR_READ, true);
        disco.Arma(teste::ComandoFalha::Passo, "Select * from", 1, SQLITE_IOERR_READ, true);
        ASSERT_TRUE(janela->EncerraLinha());
        ASSERT_EQ(telaSN.textos.size(), 1) << telaSN.textos.join('|').toStdString();
        EXPECT_TRUE(telaSN.textos[0].contains(QStringLiteral("foi gravado, mas"))) << telaSN.textos[0].toStdString();
        esperadas << QStringLiteral("ITEM 50 1");
        ASSERT_EQ(Armazenadas(Ficha24).join('|').toStdString(), esperadas.join('|').toStdString());
        EXPECT_FALSE(janela->Lista().Lida());
        ASSERT_EQ(g()->model()->rowCount(), 1);
        // Typed on the only line shown while the disk fails: told, and not taken.
        telaSN.textos.clear();
        Digita(0, nome, QStringLiteral("ITEM 51"));
        EXPECT_FALSE(telaSN.textos.isEmpty());
        EXPECT_FALSE(janela->Lista().Pendente());
        ASSERT_TRUE(janela->Editando());
    }
    // The disk back, the cell confirmed again: the list is read, and it is full.
    telaSN.textos.clear();
    QTest::keyClick(Foco(), Qt::Key_Tab);
    EXPECT_EQ(telaSN.textos, QStringList{Texto_Lista_Cheia(50)});
    EXPECT_FALSE(janela->Lista().Pendente());
    EXPECT_TRUE(janela->EncerraLinha());
    EXPECT_EQ(Armazenadas(Ficha24).join('|').toStdString(), esperadas.join('|').toStdString());
    EXPECT_TRUE(janela->Lista().Lida());
    EXPECT_EQ(g()->model()->rowCount(), 50); // full: no new-row line

    // 49 rows read, the 50th stored elsewhere: the row typed is refused, and stays typed.
    Banco_Dados.Execute(QStringLiteral("Delete from IPI_ENTRADAS_SAIDAS_MERC_INS Where N = 50"));
    AbreFicha(QStringLiteral("24"));
    ASSERT_EQ(g()->model()->rowCount(), 50);
    Semeia(Ficha24, 1);
    Digita(49, nome, QStringLiteral("ITEM 52"));
    telaSN.textos.clear();
    EXPECT_FALSE(janela->EncerraLinha());
    ASSERT_EQ(telaSN.textos.size(), 1) << telaSN.textos.join('|').toStdString();
    EXPECT_EQ(telaSN.textos[0], Texto_Lista_Cheia(50));
    EXPECT_TRUE(janela->Lista().Pendente());
    EXPECT_EQ(Armazenadas(Ficha24).size(), 50);
    telaSN.simNao = vbYes;
    EXPECT_TRUE(janela->close());
    EXPECT_EQ(Armazenadas(Ficha24).size(), 50);
}

// Closing with an amount in edit whose check cannot read the disk: one box, the question,
// which tells the disk's failure by its first line (no value refused, nothing to repeat).
TEST_F(JanelaLista, FechamentoComODiscoFalhandoPerguntaUmaVez) {
    Digita(0, 4, QStringLiteral("11222333000181"));
    Digita(0, 5, QStringLiteral("100"));
    ASSERT_TRUE(janela->EncerraLinha());
    g()->setFocus();
    g()->setCurrentIndex(g()->model()->index(0, 5));
    QTest::keyClick(g(), '7');
    ASSERT_TRUE(janela->Editando());
    telaSN.textos.clear();
    telaSN.simNao = vbNo;
    {
        teste::ComandoFalha disco;
        disco.Arma(teste::ComandoFalha::Passo, "", 1, SQLITE_IOERR_READ, true);
        EXPECT_FALSE(janela->close());
    }
    ASSERT_EQ(telaSN.textos.size(), 1) << telaSN.textos.join('|').toStdString();
    const QString& pergunta = telaSN.textos[0];
    const QString disco = Compoe_Mensagem(QStringLiteral("009020")).section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_EQ(pergunta, QStringLiteral("O registro não foi gravado: ") + disco +
                            QStringLiteral("\n\nDescartar esta linha e fechar a janela?"));
    EXPECT_FALSE(pergunta.contains(QStringLiteral("repita"))) << pergunta.toStdString();
    EXPECT_FALSE(pergunta.contains(QStringLiteral("recusado"))) << pergunta.toStdString();
    // The disk back, the closing stores the amount typed.
    telaSN.textos.clear();
    EXPECT_TRUE(janela->close());
    EXPECT_TRUE(telaSN.textos.isEmpty()) << telaSN.textos.join('|').toStdString();
    EXPECT_DOUBLE_EQ(Linhas()[0][2].toDouble(), 7);
}

TEST_F(JanelaLista, TeclasDaGrade) {
    // 4 CNPJ/CPF, 5 amount, 6 yes/no
    Digita(0, 4, QStringLiteral("11222333000181"));
    Digita(0, 5, QStringLiteral("100"));
    Digita(0, 6, QStringLiteral("s"));
    ASSERT_TRUE(janela->EncerraLinha());
    telaSN.textos.clear();
    const auto naCelula = [this](int coluna) {
        g()->setFocus();
        g()->setCurrentIndex(g()->model()->index(0, coluna));
    };
    // F2 to F12 do nothing (F2 would open the cell)
    naCelula(5);
    for (Qt::Key f : {Qt::Key_F2, Qt::Key_F5, Qt::Key_F12})
        QTest::keyClick(g(), f);
    EXPECT_FALSE(janela->Editando());
    // Shift+Insert pastes nothing; Ctrl+Right does not move the caret
    QApplication::clipboard()->setText(QStringLiteral("999"));
    QTest::keyClick(g(), '7');
    auto* editor = qobject_cast<QLineEdit*>(Foco());
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("7"));
    editor->setText(QStringLiteral("1234"));
    editor->setCursorPosition(0);
    QTest::keyClick(editor, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(editor->cursorPosition(), 0);
    // the arrows stop at the ends of the edited text: the cell stays in edit
    QTest::keyClick(editor, Qt::Key_Left);
    EXPECT_TRUE(janela->Editando());
    EXPECT_EQ(g()->currentIndex().column(), 5);
    editor->setCursorPosition(4);
    QTest::keyClick(editor, Qt::Key_Right);
    EXPECT_TRUE(janela->Editando());
    EXPECT_EQ(g()->currentIndex().column(), 5);
    QTest::keyClick(editor, Qt::Key_Escape);
    // Enter on a yes/no cell confirms its answer and moves on as Tab does
    naCelula(6);
    QTest::keyClick(g(), Qt::Key_Return);
    EXPECT_NE(g()->currentIndex(), g()->model()->index(0, 6));
    EXPECT_TRUE(janela->EncerraLinha());
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select IN_SUBSTITUICAO_TRIBUTARIA, Va_Remet_Desti_Mercad_Insumos "
                                               "from IPI_REMETENTE_DESTINATARIO_MERC_INS")),
              QVariant(QStringLiteral("S")));
    EXPECT_TRUE(telaSN.textos.isEmpty()) << telaSN.textos.join('|').toStdString();
}

// Sheets 24 and 26: the exception code of a classification is a whole number of three
// digits at most, as the delivery file holds it. It shows as the number stored, with no
// decimals; typed as keys it takes no comma and no fourth digit.
TEST_F(JanelaLista, CodigoExComoONumeroGuardado) {
    for (const char* ficha : {"24", "26"}) {
        SCOPED_TRACE(ficha);
        Banco_Dados.Execute(QStringLiteral("Insert Into IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento, In_Ficha, "
                                           "CO_CLASSIFICACAO_FISCAL, Co_Ex, NO_MERCADORIA_INSUMO, "
                                           "Va_Mercadoria_Insumo, N) Values (?, ?, '84714100', 1, 'PORCA', 10, 1)"),
                            {Estabelecimento_Atual.In_Seq_Estabelecimento, QLatin1String(ficha)});
        AbreFicha(QLatin1String(ficha));
        const int ex = Coluna("Co_Ex");
        EXPECT_EQ(g()->model()->index(0, ex).data().toString().trimmed().toStdString(), "1");
        Digita(0, ex, QStringLiteral("1,2345"));
        ASSERT_TRUE(janela->EncerraLinha());
        EXPECT_EQ(g()->model()->index(0, ex).data().toString().trimmed().toStdString(), "123");
        EXPECT_EQ(Banco_Dados
                      .Valor(QStringLiteral("Select Co_Ex from IPI_ENTRADAS_SAIDAS_MERC_INS Where In_Ficha = ?"),
                             {QLatin1String(ficha)})
                      .toInt(),
                  123);
        EXPECT_TRUE(telaSN.textos.isEmpty()) << telaSN.textos.join('|').toStdString();
    }
}

TEST_F(JanelaLista, CelulaRecusadaEscEFechamentoPerguntam) {
    Digita(0, 5, QStringLiteral("10")); // a new row with its amount
    Digita(0, 4, QStringLiteral("123")); // a CNPJ/CPF of no valid length
    ASSERT_EQ(telaSN.textos.size(), 1);
    EXPECT_EQ(telaSN.textos[0], Compoe_Mensagem(QStringLiteral("230020")));
    // the refused cell stays in edit
    EXPECT_TRUE(janela->Editando());
    EXPECT_EQ(g()->currentIndex(), g()->model()->index(0, 4));
    // Esc leaves it and says why the row cannot be written
    telaSN.textos.clear();
    QTest::keyClick(Foco(), Qt::Key_Escape);
    ASSERT_EQ(telaSN.textos.size(), 1);
    EXPECT_TRUE(telaSN.textos[0].contains(QStringLiteral("CNPJ/CPF"))) << telaSN.textos[0].toStdString();
    EXPECT_TRUE(Linhas().isEmpty());

    // closing asks before discarding the row: No keeps the window and the row
    telaSN.textos.clear();
    telaSN.simNao = vbNo;
    EXPECT_FALSE(janela->close());
    EXPECT_TRUE(janela->isVisible());
    ASSERT_EQ(telaSN.textos.size(), 1);
    EXPECT_TRUE(telaSN.textos[0].contains(QStringLiteral("CNPJ/CPF"))) << telaSN.textos[0].toStdString();
    EXPECT_TRUE(janela->Lista().Pendente());
    EXPECT_EQ(janela->Lista().Texto(0, 5), QStringLiteral("10"));
    // Yes discards it and closes
    telaSN.simNao = vbYes;
    EXPECT_TRUE(janela->close());
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(telaSN.textos.size(), 2);
    EXPECT_TRUE(Linhas().isEmpty());
}

TEST_F(JanelaLista, LinhaCorrigidaEGravadaAoFecharSemPergunta) {
    Digita(0, 5, QStringLiteral("10"));
    Digita(0, 4, QStringLiteral("123"));
    QTest::keyClick(Foco(), Qt::Key_Escape);
    Digita(0, 4, QStringLiteral("11222333000181")); // the next accepted cell clears the refusal
    telaSN.textos.clear();
    EXPECT_TRUE(janela->close());
    EXPECT_TRUE(telaSN.textos.isEmpty()) << telaSN.textos.join('|').toStdString();
    const auto rows = Linhas();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][1], QVariant("11222333000181"));
    EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 10);
}

// A row whose write fails as the window closes: the failure is told once, in the
// question that asks whether to discard the row. A row whose write failed as it was
// left is not stored: the closing tries it again, and stores it once the disk works.
TEST_F(JanelaLista, GravacaoQueFalhaAoFecharEDitaUmaVez) {
    teste::VfsFalha vfs;
    // The database through the failing file system; the window reads it again.
    janela.reset();
    Banco_Dados.Close();
    Banco_Dados = db::Banco::Abrir(pasta->banco());
    struct Caso {
        const char* nome;
        bool saiAntes;  // the row left before the closing, its write failing
        bool volta;     // the disk works again before the closing
    };
    const Caso casos[] = {
        {"linha em edição", false, false},
        {"linha deixada antes", true, false},
        {"linha deixada antes, disco de volta", true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        janela = std::make_unique<frmGenericoBound>();
        janela->resize(1000, 500);
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get(), teste::LimiteEspera()));
        Digita(0, 4, QStringLiteral("11222333000181"));
        Digita(0, 5, QStringLiteral("10"));
        vfs.Arma(teste::VfsFalha::Escrita, 1, SQLITE_IOERR_WRITE, true);
        telaSN.textos.clear();
        if (c.saiAntes) {
            g()->setCurrentIndex(g()->model()->index(1, 4)); // leaving the row tries its write
            ASSERT_EQ(telaSN.textos.size(), 1);
            EXPECT_TRUE(telaSN.textos[0].contains(QStringLiteral("O registro não foi gravado")));
            telaSN.textos.clear();
        }
        if (c.volta) {
            vfs.Desarma();
            EXPECT_TRUE(janela->close());
            EXPECT_TRUE(telaSN.textos.isEmpty()) << telaSN.textos.join('|').toStdString();
            const auto rows = Linhas();
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows[0][1], QVariant("11222333000181"));
            Banco_Dados.Execute(QStringLiteral("Delete From IPI_REMETENTE_DESTINATARIO_MERC_INS"));
            continue;
        }
        telaSN.simNao = vbNo;
        EXPECT_FALSE(janela->close());
        ASSERT_EQ(telaSN.textos.size(), 1) << telaSN.textos.join('|').toStdString();
        EXPECT_TRUE(telaSN.textos[0].contains(QStringLiteral("O registro não foi gravado")));
        EXPECT_TRUE(telaSN.textos[0].contains(QStringLiteral("Descartar esta linha")));
        vfs.Desarma();
        telaSN.textos.clear();
        telaSN.simNao = vbYes;
        EXPECT_TRUE(janela->close());
        // Kept, it was tried once more, and stored.
        EXPECT_TRUE(telaSN.textos.isEmpty()) << telaSN.textos.join('|').toStdString();
        EXPECT_EQ(Linhas().size(), 1);
        Banco_Dados.Execute(QStringLiteral("Delete From IPI_REMETENTE_DESTINATARIO_MERC_INS"));
    }
    janela.reset();
    Banco_Dados.Close();
}

// A list whose load fails (the operation its parties belong to cannot be read) is not
// built, and frees what it had built (the sanitizer's leak check sees what is left).
TEST_F(JanelaLista, CargaQueFalhaNaoDeixaNada) {
    Monta_Cabecalho_Operacao = [](qint32) {
        throw db::Erro(db::ErroDisco, QStringLiteral("Erro de leitura ou gravação no disco do banco de dados."));
    };
    Ficha_Corrente = QStringLiteral("31");
    EXPECT_THROW(frmGenericoBound(), db::Erro);
    Monta_Cabecalho_Operacao = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
