// The party lists of sheets 31 and 33 under fixture foreign-trade operations: rows typed
// with real keys belong to the current operation only, the operation header shows its
// lines, the numeric country code follows the country typed, no total cap applies, and
// each party added or deleted stores the number of parties in the operation with it.

#include "sheets/engine/motor_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/MDIVorn.h"
#include "shell/cabecalho_grade.h"
#include "shell/mensagens.h"
#include "sheets/janelas/frmGenericoBound.h"
#include "shell/navegacao.h"
#include "shell/registros.h"
#include "support/comando_falha.h"
#include "support/espera.h"
#include "support/teclas_servidor.h"

#include <sqlite3.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace {

class ListaOperacao : public MotorTeste {
protected:
    void SetUp() override {
        MotorTeste::SetUp();
        Carrega_Tab_Fichas();
        Abre(PerfilTeste{});
    }
    void TearDown() override {
        janela.reset();
        Monta_Cabecalho_Operacao = nullptr;
        Seq_Exportacao_Atual = Seq_Importacao_Atual = 0;
        MotorTeste::TearDown();
    }
    qint32 Operacao(const QString& ficha) {
        Banco_Dados.Execute(QStringLiteral("Insert Into TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, "
                                           "Co_Tipo_Operacao, No_Descricao) Values (?, ?, '1', 'Operação')"),
                            {Declaracao_Atual.In_Declaracao, ficha});
        return Banco_Dados.Valor(QStringLiteral("Select max(In_Seq_Ent_Sai) from TC_ENTRADAS_SAIDAS_EXTERIOR")).toInt();
    }
    void AbreJanela(const QString& ficha) {
        if (janela) {
            janela->close();
            janela.reset();
        }
        Ficha_Corrente = ficha;
        janela = std::make_unique<frmGenericoBound>();
        janela->resize(1100, 500);
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get(), teste::LimiteEspera()));
    }
    QTableView* g() { return janela->Grade(); }
    int Coluna(const char* campo) {
        for (int c = 0; c < g()->model()->columnCount(); ++c)
            if (janela->Lista().Colunas()[c].campo.compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
                return c;
        ADD_FAILURE() << campo;
        return -1;
    }
    void Digita(int linha, const char* campo, const QString& teclas) {
        g()->setFocus();
        g()->setCurrentIndex(g()->model()->index(linha, Coluna(campo)));
        for (const QChar c : teclas)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QComboBox* ListaAberta() {
        for (QComboBox* c : g()->viewport()->findChildren<QComboBox*>())
            if (c->isVisible())
                return c;
        return nullptr;
    }
    int Quantidade(qint32 operacao) {
        return Banco_Dados
            .Valor(QStringLiteral("Select Qt_Remetentes_Destinatarios from TC_ENTRADAS_SAIDAS_EXTERIOR Where "
                                  "In_Seq_Ent_Sai = ?"),
                   {operacao})
            .toInt();
    }
    std::unique_ptr<frmGenericoBound> janela;
};

TEST_F(ListaOperacao, PartesDaOperacaoContadasNaOperacaoAoFechar) {
    struct Caso {
        const char* ficha;
        qint32* atual;
    };
    for (const Caso& c : {Caso{"31", &Seq_Exportacao_Atual}, Caso{"33", &Seq_Importacao_Atual}}) {
        SCOPED_TRACE(c.ficha);
        const QString operacaoFicha = QLatin1String(c.ficha) == QLatin1String("31") ? QStringLiteral("30")
                                                                                   : QStringLiteral("32");
        const qint32 outra = Operacao(operacaoFicha);
        const qint32 esta = Operacao(operacaoFicha);
        *c.atual = esta;
        Monta_Cabecalho_Operacao = [](qint32 s) {
            Cabecalho_Operacao = {QStringLiteral("Produto"), QStringLiteral("Tipo"), QStringLiteral("Valor"),
                                  QStringLiteral("Descrição %1").arg(s), QStringLiteral("Nº de Ordem")};
        };
        AbreJanela(QString::fromLatin1(c.ficha));
        EXPECT_EQ(janela->findChild<QLabel*>(QStringLiteral("ID_Picture"))->text(),
                  QStringLiteral("Nº de Ordem\nTipo\nValor\nProduto\nDescrição %1").arg(esta));

        // Two parties whose amounts add up past the sheets' total cap: no cap here.
        Digita(0, "No_Empresa", QStringLiteral("ALFA"));
        Digita(0, "Co_Pais", QStringLiteral("Afe")); // chosen in the list by the name's beginning
        Digita(0, "Va_Operacao", QStringLiteral("600000000000"));
        Digita(0, "In_Condicao_Pessoa", QStringLiteral("C"));
        g()->setCurrentIndex(g()->model()->index(1, Coluna("No_Empresa")));
        Digita(1, "No_Empresa", QStringLiteral("BETA"));
        Digita(1, "Co_Pais", QStringLiteral("Alb"));
        Digita(1, "Va_Operacao", QStringLiteral("600000000000"));
        Digita(1, "In_Condicao_Pessoa", QStringLiteral("C"));
        ASSERT_TRUE(janela->EncerraLinha()) << tela.textos.join('|').toStdString();
        EXPECT_TRUE(janela->Total().isEmpty());
        EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();

        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select In_Seq_Ent_Sai, In_Ficha, No_Empresa, Co_Pais, Co_Pais_N, Va_Operacao, N from "
                           "TC_REMETENTES_DESTINATARIO_DIVISAS Where In_Ficha = ? Order By No_Empresa"),
            db::dbOpenSnapshot, {QString::fromLatin1(c.ficha)});
        QStringList lidas;
        for (; !rs.Eof(); rs.MoveNext())
            lidas << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                         .arg(rs.Valor(0).toInt() == esta ? "esta" : "outra", rs.Valor(1).toString(),
                              rs.Valor(2).toString(), rs.Valor(3).toString(), rs.Valor(4).toString())
                         .arg(rs.Valor(5).toDouble(), 0, 'f', 2)
                         .arg(rs.Valor(6).toInt());
        EXPECT_EQ(lidas, (QStringList{QStringLiteral("esta %1 ALFA 001 1 600000000000.00 1").arg(c.ficha),
                                      QStringLiteral("esta %1 BETA 003 3 600000000000.00 2").arg(c.ficha)}));

        janela->close();
        EXPECT_EQ(Quantidade(esta), 2);
        EXPECT_EQ(Quantidade(outra), 0);
        // The other operation's list is empty and stays counted at none.
        *c.atual = outra;
        AbreJanela(QString::fromLatin1(c.ficha));
        EXPECT_EQ(janela->Lista().Linhas(), 0);
        janela->close();
        EXPECT_EQ(Quantidade(outra), 0);
        EXPECT_EQ(Quantidade(esta), 2);
    }
}

// An operation with three parties; one deleted, and the reading of the list after the
// delete fails once: the box says it was deleted, the list holds no rows, and what is
// stored in the operation is the count of the parties stored, whether the window closes
// at once or after a move of the cursor has read the list again.
TEST_F(ListaOperacao, ExclusaoCujaReleituraFalhaGuardaAsPartesGravadas) {
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "cursor movido antes de fechar" : "fechada logo");
        Banco_Dados.Execute(QStringLiteral("Delete from TC_REMETENTES_DESTINATARIO_DIVISAS"));
        const qint32 esta = Operacao(QStringLiteral("30"));
        Seq_Exportacao_Atual = esta;
        AbreJanela(QStringLiteral("31"));
        const char* nomes[] = {"ALFA", "BETA", "GAMA"};
        for (int l = 0; l < 3; ++l) {
            Digita(l, "No_Empresa", QLatin1String(nomes[l]));
            Digita(l, "Co_Pais", QStringLiteral("Ale"));
            Digita(l, "Va_Operacao", QStringLiteral("10"));
            Digita(l, "In_Condicao_Pessoa", QStringLiteral("C"));
        }
        ASSERT_TRUE(janela->EncerraLinha()) << tela.textos.join('|').toStdString();
        const auto armazenadas = [esta] {
            return Banco_Dados
                .Valor(QStringLiteral("Select count(*) from TC_REMETENTES_DESTINATARIO_DIVISAS Where In_Seq_Ent_Sai = ?"),
                       {esta})
                .toInt();
        };
        ASSERT_EQ(armazenadas(), 3);
        g()->setCurrentIndex(g()->model()->index(0, Coluna("No_Empresa")));
        tela.textos.clear();
        {
            teste::ComandoFalha falha;
            falha.Arma(teste::ComandoFalha::Passo, "Select * from TC_REMETENTES_DESTINATARIO_DIVISAS", 1,
                       SQLITE_IOERR_READ);
            janela->findChild<QPushButton*>(QStringLiteral("CmdExcluir"))->click();
            ASSERT_TRUE(falha.Falhou());
        }
        ASSERT_EQ(tela.textos.size(), 2) << tela.textos.join('|').toStdString(); // the question, then the box
        EXPECT_TRUE(tela.textos[1].startsWith(QStringLiteral("O registro foi excluído"))) << tela.textos[1].toStdString();
        EXPECT_EQ(armazenadas(), 2);
        EXPECT_EQ(janela->Lista().Linhas(), 0); // holds no rows: none is counted
        if (move) {
            g()->setCurrentIndex(g()->model()->index(0, Coluna("Co_Pais")));
            EXPECT_EQ(janela->Lista().Linhas(), 2);
            EXPECT_EQ(g()->model()->rowCount(), 3); // the two parties and the new-row line
        }
        janela->close();
        EXPECT_EQ(Quantidade(esta), 2);
    }
}

// Sheet 33: the first party's amount changed to 999 and the cursor moved; the write
// fails and so does the reading of the list after it. With the disk back, the user
// moves onto the empty line shown and types the fourth party there: each party's
// record holds its own values, and the operation counts four.
TEST_F(ListaOperacao, ParteDigitadaDepoisDeUmaReleituraQueFalhaFicaNaSuaLinha) {
    const qint32 esta = Operacao(QStringLiteral("32"));
    Seq_Importacao_Atual = esta;
    AbreJanela(QStringLiteral("33"));
    const auto parte = [this](int l, const char* nome, const char* valor) {
        Digita(l, "No_Empresa", QLatin1String(nome));
        Digita(l, "Co_Pais", QStringLiteral("Ale"));
        Digita(l, "Va_Operacao", QLatin1String(valor));
        Digita(l, "In_Condicao_Pessoa", QStringLiteral("C"));
    };
    parte(0, "PRIMEIRA PARTE", "10");
    parte(1, "SEGUNDA PARTE", "20");
    parte(2, "TERCEIRA PARTE", "30");
    ASSERT_TRUE(janela->EncerraLinha()) << tela.textos.join('|').toStdString();
    ASSERT_EQ(Quantidade(esta), 3);
    Digita(0, "Va_Operacao", QStringLiteral("999"));
    tela.textos.clear();
    {
        teste::ComandoFalha disco;
        disco.Arma(teste::ComandoFalha::Passo, "UPDATE ", 1, SQLITE_IOERR_WRITE, true);
        disco.Arma(teste::ComandoFalha::Passo, "Select * from", 1, SQLITE_IOERR_READ, true);
        g()->setCurrentIndex(g()->model()->index(1, Coluna("No_Empresa")));
        ASSERT_TRUE(disco.Falhou());
    }
    ASSERT_EQ(tela.textos.size(), 1) << tela.textos.join('|').toStdString();
    // The change at its line, and an empty line after it.
    ASSERT_EQ(g()->model()->rowCount(), 2);
    EXPECT_EQ(g()->model()->index(0, Coluna("No_Empresa")).data().toString(), QStringLiteral("PRIMEIRA PARTE"));
    EXPECT_EQ(g()->model()->index(1, Coluna("No_Empresa")).data().toString(), QString());
    tela.textos.clear();
    g()->setCurrentIndex(g()->model()->index(1, Coluna("No_Empresa")));
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
    parte(g()->currentIndex().row(), "QUARTA PARTE", "77");
    ASSERT_TRUE(janela->EncerraLinha()) << tela.textos.join('|').toStdString();
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select No_Empresa, Va_Operacao from TC_REMETENTES_DESTINATARIO_DIVISAS Order By N"),
        db::dbOpenSnapshot);
    QStringList lidas;
    for (; !rs.Eof(); rs.MoveNext())
        lidas << QStringLiteral("%1 %2").arg(rs.Valor(0).toString()).arg(rs.Valor(1).toDouble());
    EXPECT_EQ(lidas, (QStringList{"PRIMEIRA PARTE 999", "SEGUNDA PARTE 20", "TERCEIRA PARTE 30", "QUARTA PARTE 77"}));
    EXPECT_EQ(g()->model()->rowCount(), 5);
    EXPECT_EQ(Quantidade(esta), 4);
}

// The count of parties is stored in the step that adds or deletes one: the window
// closing while the disk cannot be read after an Excluir leaves the count of the parties
// stored; a count that cannot be stored stores neither the party nor its deletion.
TEST_F(ListaOperacao, ContagemDasPartesNoPassoQueAsMuda) {
    const auto armazenadas = [](qint32 operacao) {
        return Banco_Dados
            .Valor(QStringLiteral("Select count(*) from TC_REMETENTES_DESTINATARIO_DIVISAS Where In_Seq_Ent_Sai = ?"),
                   {operacao})
            .toInt();
    };
    for (const char* ficha : {"31", "33"}) {
        SCOPED_TRACE(ficha);
        const bool f31 = QLatin1String(ficha) == QLatin1String("31");
        const qint32 esta = Operacao(f31 ? QStringLiteral("30") : QStringLiteral("32"));
        (f31 ? Seq_Exportacao_Atual : Seq_Importacao_Atual) = esta;
        AbreJanela(QLatin1String(ficha));
        for (int l = 0; l < 2; ++l) {
            Digita(l, "No_Empresa", QLatin1String(l == 0 ? "ALFA" : "BETA"));
            Digita(l, "Co_Pais", QStringLiteral("Ale"));
            Digita(l, "In_Condicao_Pessoa", QStringLiteral("C"));
        }
        ASSERT_TRUE(janela->EncerraLinha()) << tela.textos.join('|').toStdString();
        EXPECT_EQ(Quantidade(esta), 2);

        // A count that cannot be stored: the deletion and the new party are not stored.
        Banco_Dados.Execute(QStringLiteral("Create Trigger falha Before Update Of Qt_Remetentes_Destinatarios On "
                                           "TC_ENTRADAS_SAIDAS_EXTERIOR Begin Select Raise(Abort, 'disco cheio'); End"));
        g()->setCurrentIndex(g()->model()->index(0, Coluna("No_Empresa")));
        janela->findChild<QPushButton*>(QStringLiteral("CmdExcluir"))->click();
        EXPECT_EQ(armazenadas(esta), 2);
        Digita(2, "No_Empresa", QStringLiteral("GAMA"));
        Digita(2, "Co_Pais", QStringLiteral("Ale"));
        tela.textos.clear();
        EXPECT_FALSE(janela->EncerraLinha());
        EXPECT_FALSE(tela.textos.isEmpty());
        EXPECT_TRUE(janela->Lista().Pendente());
        EXPECT_EQ(armazenadas(esta), 2);
        EXPECT_EQ(Quantidade(esta), 2);
        janela->Lista().Descarta_Linha();
        Banco_Dados.Execute(QStringLiteral("Drop Trigger falha"));

        // Deleted, and the disk cannot be read from then on, through the closing.
        AbreJanela(QLatin1String(ficha));
        g()->setCurrentIndex(g()->model()->index(0, Coluna("No_Empresa")));
        {
            teste::ComandoFalha disco;
            disco.Arma(teste::ComandoFalha::Passo, "Select * from TC_REMETENTES_DESTINATARIO_DIVISAS", 1,
                       SQLITE_IOERR_READ, true);
            janela->findChild<QPushButton*>(QStringLiteral("CmdExcluir"))->click();
            ASSERT_TRUE(disco.Falhou());
            janela->close();
        }
        EXPECT_EQ(armazenadas(esta), 1);
        EXPECT_EQ(Quantidade(esta), 1);
        janela.reset();
    }
}

TEST_F(ListaOperacao, PaisEscolhidoNaListaETextoRecusado) {
    Seq_Exportacao_Atual = Operacao(QStringLiteral("30"));
    AbreJanela(QStringLiteral("31"));
    // Enter on the country opens its list: every country but Brazil
    g()->setFocus();
    g()->setCurrentIndex(g()->model()->index(0, Coluna("Co_Pais")));
    QTest::keyClick(g(), Qt::Key_Return);
    QComboBox* lista = ListaAberta();
    ASSERT_TRUE(lista);
    EXPECT_TRUE(lista->view()->isVisible());
    EXPECT_EQ(lista->findData(QStringLiteral("105")), -1);
    EXPECT_EQ(lista->count(), Banco_Dados.Valor(QStringLiteral("Select count(*) from CB_PAIS")).toInt() - 1);
    lista->hidePopup();

    // text that is no entry is refused: the cell stays in edit, Esc says why
    lista->setFocus();
    for (const char c : {'0', '\'', '1'})
        QTest::keyClick(lista, c);
    QTest::keyClick(lista, Qt::Key_Tab);
    EXPECT_TRUE(janela->Editando());
    EXPECT_EQ(g()->currentIndex().column(), Coluna("Co_Pais"));
    EXPECT_TRUE(janela->Lista().Rejeitada());
    tela.textos.clear();
    QTest::keyClick(lista, Qt::Key_Escape);
    ASSERT_EQ(tela.textos.size(), 1);
    EXPECT_TRUE(tela.textos[0].contains(QStringLiteral("País"))) << tela.textos[0].toStdString();

    // an entry of the list is taken and stored by its code
    Digita(0, "No_Empresa", QStringLiteral("ALFA"));
    Digita(0, "Co_Pais", QStringLiteral("Ale"));
    ASSERT_TRUE(janela->EncerraLinha()) << tela.textos.join('|').toStdString();
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Co_Pais from TC_REMETENTES_DESTINATARIO_DIVISAS")),
              QVariant(QStringLiteral("004")));
    EXPECT_EQ(g()->model()->index(0, Coluna("Co_Pais")).data().toString(), QStringLiteral("Alemanha"));
}

// The country and the condition typed into their cells' lists key by key as the X server
// sends the keys (Shift's own press before a capital, a dead key before an accented
// letter), the event loop running between keys and Qt's own search interval at nothing
// (each key as after a pause): a name with blanks chooses the name typed, and so does a
// name typed without its accents or with them where it has none, stored by its code;
// where no name begins with what was typed, the cell keeps the name it had, and a new
// party's country left so empty keeps its cell in edit at Tab with a box that says why.
TEST_F(ListaOperacao, NomeDigitadoNaLista) {
    const int intervalo = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(0);
    const auto volta = qScopeGuard([intervalo] { QApplication::setKeyboardInputInterval(intervalo); });
    Seq_Exportacao_Atual = Operacao(QStringLiteral("30"));
    AbreJanela(QStringLiteral("31"));
    const auto digita = [this](int linha, const char* campo, const QString& teclas) {
        g()->setFocus();
        g()->setCurrentIndex(g()->model()->index(linha, Coluna(campo)));
        teste::Digita_Pelo_Servidor(teclas);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    const QString armazenada = QStringLiteral("Select Co_Pais || '|' || In_Condicao_Pessoa from "
                                              "TC_REMETENTES_DESTINATARIO_DIVISAS Where No_Empresa = ?");
    const struct {
        const char* empresa;
        const char* pais;
        const char* condicao;
        const char* guardado;
        const char* mostrado;
    } casos[] = {
        {"ALFA", "COREIA DO SUL", "interposta pessoa", "048|2", "Coreia do Sul"},
        {"BETA", "japao", "interposta pessoa - transacao com vinculada", "125|2", "Japão"},
        {"GAMA", "JAPÃO", "Residente/Domiciliada em País", "125|3", "Japão"},
    };
    // The line of a party: the rows are shown in their stored order.
    const auto linhaDe = [this](const char* empresa) {
        for (int l = 0; l < janela->Lista().Linhas(); ++l)
            if (g()->model()->index(l, Coluna("No_Empresa")).data().toString() == QLatin1String(empresa))
                return l;
        return -1;
    };
    const auto pais = [this](int l) { return g()->model()->index(l, Coluna("Co_Pais")).data().toString(); };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.empresa);
        const int nova = janela->Lista().Linhas();
        digita(nova, "No_Empresa", QString::fromUtf8(c.empresa));
        digita(nova, "Co_Pais", QString::fromUtf8(c.pais));
        EXPECT_FALSE(janela->Lista().Rejeitada());
        digita(nova, "In_Condicao_Pessoa", QString::fromUtf8(c.condicao));
        ASSERT_TRUE(janela->EncerraLinha()) << tela.textos.join('|').toStdString();
        EXPECT_EQ(Banco_Dados.Valor(armazenada, {QString::fromUtf8(c.empresa)}).toString().toStdString(), c.guardado);
        EXPECT_EQ(pais(linhaDe(c.empresa)).toStdString(), c.mostrado);
    }
    // A name no country begins with: the cell keeps the country it had.
    digita(linhaDe("ALFA"), "Co_Pais", QStringLiteral("COREIA DO OESTE"));
    EXPECT_FALSE(janela->Lista().Rejeitada());
    EXPECT_EQ(pais(linhaDe("ALFA")), QStringLiteral("Coreia do Sul"));
    const int linha = janela->Lista().Linhas();

    // A new party's country that is none: the cell stays in edit, and a box says why.
    digita(linha, "No_Empresa", QStringLiteral("DELTA"));
    tela.textos.clear();
    digita(linha, "Co_Pais", QStringLiteral("Japan"));
    EXPECT_TRUE(janela->Editando());
    EXPECT_EQ(g()->currentIndex().column(), Coluna("Co_Pais"));
    ASSERT_EQ(tela.textos.size(), 1);
    EXPECT_TRUE(tela.textos[0].contains(QStringLiteral("Escolha um país da lista."))) << tela.textos[0].toStdString();
}

TEST_F(ListaOperacao, LinhaQueNaoSePodeGravarFicaComAJanelaSeOUsuarioNaoADescarta) {
    // The list inside the main window, its row refused on the country: whatever
    // unloads the window asks, and No keeps the window and what was typed.
    Seq_Exportacao_Atual = Operacao(QStringLiteral("30"));
    Modo_Edicao = QStringLiteral("Edicao");
    Ficha_Corrente = QStringLiteral("31");
    MDIVorn principal;
    principal.resize(1100, 600);
    auto* lista = new frmGenericoBound;
    principal.Mostra_Filha(lista);
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal, teste::LimiteEspera()));
    janela.reset(); // the fixture's own window is not used here
    const auto Celula = [&](const char* campo) {
        for (int c = 0; c < lista->Grade()->model()->columnCount(); ++c)
            if (lista->Lista().Colunas()[c].campo.compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
                return lista->Grade()->model()->index(0, c);
        return QModelIndex();
    };
    lista->Grade()->setFocus();
    lista->Grade()->setCurrentIndex(Celula("No_Empresa"));
    for (const char c : {'A', 'L', 'F', 'A'})
        QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    lista->Grade()->setCurrentIndex(Celula("Co_Pais"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    for (const char c : {'0', '\'', '1'})
        QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(lista->Lista().Rejeitada());

    const std::pair<const char*, std::function<bool()>> caminhos[] = {
        {"Descarrega_Janelas", [&] {
             principal.Descarrega_Janelas();
             return principal.Janelas_Filhas().isEmpty();
         }},
        {"Fechar", [&] {
             principal.Item(QStringLiteral("mnuFechar_Decla"))->trigger();
             return principal.Janelas_Filhas().isEmpty();
         }},
        {"caixa", [&] { return principal.close(); }},
    };
    tela.simNao = vbNo;
    for (const auto& [como, fecha] : caminhos) {
        SCOPED_TRACE(como);
        tela.textos.clear();
        EXPECT_FALSE(fecha());
        ASSERT_EQ(principal.Janelas_Filhas(), QList<QWidget*>{lista});
        ASSERT_EQ(tela.textos.size(), 1);
        EXPECT_TRUE(tela.textos[0].endsWith(QStringLiteral("Descartar esta linha e fechar a janela?")))
            << tela.textos[0].toStdString();
        EXPECT_EQ(Celula("No_Empresa").data().toString(), QStringLiteral("ALFA"));
        EXPECT_EQ(Modo_Edicao, QStringLiteral("Edicao"));
        EXPECT_TRUE(principal.isVisible());
    }
    // Yes drops the row and the window goes.
    tela.simNao = vbYes;
    principal.Descarrega_Janelas();
    EXPECT_TRUE(principal.Janelas_Filhas().isEmpty());
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select count(*) from TC_REMETENTES_DESTINATARIO_DIVISAS")).toInt(),
              0);
    Modo_Edicao = QStringLiteral("Menu");
}

TEST_F(ListaOperacao, TextoDeVariosCaracteresJulgadoUmAUm) {
    // A key event of several characters and an input method's commit are judged one
    // character at a time, as typed; a paste into a cell is refused as its key is.
    Seq_Exportacao_Atual = Operacao(QStringLiteral("30"));
    AbreJanela(QStringLiteral("31"));
    QGuiApplication::clipboard()->setText(QStringLiteral("9x9"));
    struct Caso {
        const char* campo;
        const char* como; // "tecla", "metodo" or "colagem"
        QString texto;
        QString fica;     // what the cell's editor holds afterwards
    };
    const Caso casos[] = {
        {"Va_Operacao", "tecla", QStringLiteral("1a2"), QStringLiteral("12")},
        {"Va_Operacao", "metodo", QStringLiteral("3b4"), QStringLiteral("34")},
        {"Va_Operacao", "colagem", QString(), QString()},
        {"No_Empresa", "colagem", QString(), QString()},
        {"In_Condicao_Pessoa", "tecla", QStringLiteral("7x"), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.como);
        g()->setFocus();
        g()->setCurrentIndex(g()->model()->index(0, Coluna(c.campo)));
        QWidget* alvo = QApplication::focusWidget();
        if (QLatin1String(c.como) == QLatin1String("colagem")) {
            // Into an open editor, as Ctrl+V.
            QTest::keyClick(alvo, Qt::Key_5);
            ASSERT_TRUE(janela->Editando());
            QKeyEvent cola(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
            QApplication::sendEvent(QApplication::focusWidget(), &cola);
        } else if (QLatin1String(c.como) == QLatin1String("tecla")) {
            QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.texto);
            QApplication::sendEvent(alvo, &tecla);
        } else {
            QInputMethodEvent metodo;
            metodo.setCommitString(c.texto);
            QApplication::sendEvent(alvo, &metodo);
        }
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        const QString fica = QLatin1String(c.como) == QLatin1String("colagem") ? QStringLiteral("5") : c.fica;
        if (fica.isEmpty())
            EXPECT_TRUE(!editor || editor->text().isEmpty()) << editor->text().toStdString();
        else {
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text(), fica) << editor->text().toStdString();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
}

TEST_F(ListaOperacao, TitulosDeGrupoSobreSuasColunas) {
    Seq_Exportacao_Atual = Operacao(QStringLiteral("30"));
    AbreJanela(QStringLiteral("31"));
    auto* cabecalho = qobject_cast<CabecalhoGrade*>(g()->horizontalHeader());
    ASSERT_TRUE(cabecalho);
    const QAbstractItemModel* m = g()->model();
    const auto titulo = [&](const char* campo) {
        return m->headerData(Coluna(campo), Qt::Horizontal, PapelTituloGrupo).toString();
    };
    const auto grupo = [&](const char* campo) { return m->headerData(Coluna(campo), Qt::Horizontal, PapelGrupo); };
    EXPECT_EQ(titulo("No_Empresa"), QStringLiteral("Contratante"));
    EXPECT_EQ(titulo("Co_Pais"), QStringLiteral("Contratante"));
    EXPECT_EQ(grupo("No_Empresa"), grupo("Co_Pais"));
    EXPECT_TRUE(titulo("Va_Operacao").isEmpty());
    EXPECT_EQ(grupo("Va_Operacao"), QVariant(-1));
    // the heading is tall enough for the group's band over the columns' captions
    EXPECT_GE(cabecalho->height(), cabecalho->AlturaNecessaria());
    if (qEnvironmentVariableIsSet("FOTO_LISTA"))
        janela->grab().save(qEnvironmentVariable("FOTO_LISTA"));
}

} // namespace
