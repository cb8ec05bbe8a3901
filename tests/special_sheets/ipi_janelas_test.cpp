// The windows of sheets 19, 20 and 60 driven offscreen with the keyboard, as a new
// user fills them: the company's own establishment and a branch, a month of the
// branch's IPI balance, the revenue of an establishment; everything read back from
// a new window, and the gross revenue total stored when sheet 60 opens.

#include "lista_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "sheets/engine/motor.h"
#include "shell/controles.h"
#include "shell/fichas_declaracao.h"
#include "shell/protecao.h"
#include "shell/registro_janelas.h"
#include "special_sheets/janelas/frmApuracaoIPI.h"
#include "special_sheets/janelas/frmIPIEstabelecimento.h"
#include "special_sheets/janelas/frmReceitaBrutaEstabelecimento.h"
#include "special_sheets/janelas/registro_ipi.h"
#include "shell/aplicacao.h"
#include "shell/mensagens.h"
#include "shell/principal.h"
#include "support/comando_falha.h"
#include "support/espera.h"

#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

class JanelasIPI : public ListaTeste {
  protected:
    void SetUp() override {
        ListaTeste::SetUp();
        // The window's code-table controls name the database of the program folder.
        PastaPrograma = pasta->caminho();
        Arquivo_Banco = QStringLiteral("VORN2009V21.MDB");
        Registra_Fichas_IPI();
    }
    void TearDown() override {
        Operacoes_Fichas_Especiais = OperacoesFichasEspeciais();
        Modo_IPI_Estabelecimento.clear();
        Modo_IPI_Apuracao.clear();
        Modo_RECB.clear();
        Limpa_Estabelecimento_Atual();
        ListaTeste::TearDown();
    }
    // Every store of the declaration's total leaves a row in GRAVACOES_RBT.
    void ContaGravacoesDoTotal() {
        Banco_Dados.Execute(QStringLiteral("Create Table GRAVACOES_RBT (Va_RBT)"));
        Banco_Dados.Execute(QStringLiteral("Create Trigger conta After Update Of Va_RBT On DECLARACAO "
                                           "Begin Insert Into GRAVACOES_RBT Values (new.Va_RBT); End"));
    }
    template <class J> std::unique_ptr<J> Abre(const QString& ficha) {
        Ficha_Corrente = ficha;
        auto j = std::make_unique<J>();
        j->resize(1000, 700);
        j->show();
        j->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(j.get(), teste::LimiteEspera()));
        QApplication::processEvents();
        return j;
    }
    // Keys typed into whatever holds the focus.
    static void Digita(const QString& texto) { QTest::keyClicks(QApplication::focusWidget(), texto); }
    static void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), tecla, mod);
        QApplication::processEvents();
    }
    static void Enter() { Tecla(Qt::Key_Return); }
    // Tab until the button has the focus, then Enter, as a user without a mouse does.
    static void Pressiona(QPushButton* botao) {
        for (int i = 0; i < 40 && QApplication::focusWidget() != botao; ++i)
            Tecla(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), botao) << botao->objectName().toStdString();
        Enter();
    }
    // Sheet 60: Incluir, an establishment's CNPJ and revenue typed; the focus on the activity.
    static void Inclui_Receita(frmReceitaBrutaEstabelecimento& j) {
        Pressiona(j.cmdIncluir);
        ASSERT_EQ(QApplication::focusWidget(), j.TDBMNu_CNPJ);
        Digita("000262");
        Enter();
        j.TDBNReceita_Bruta->selectAll();
        Digita("1400,25");
        Enter();
        ASSERT_EQ(QApplication::focusWidget(), j.TDBMAtEcon);
    }
    int Conta(const QString& sql, const QVariantList& p = {}) { return Banco_Dados.Valor(sql, p).toInt(); }
    QStringList Linha(const QString& sql, const QVariantList& p = {}) {
        db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot, p);
        QStringList r;
        for (int c = 0; !rs.Eof() && c < rs.FieldCount(); ++c)
            r << rs.Valor(c).toString();
        return r;
    }
};

TEST_F(JanelasIPI, UmNovoUsuarioPreencheAsFichas) {
    // Sheet 06 of the year: lines 01 to 08 less line 09 make the gross revenue total.
    Banco_Dados.Execute(QStringLiteral("Update %1 Set Linha_01 = 1000, Linha_02 = 500.25, Linha_09 = 100 "
                                       "Where In_Declaracao = ?")
                            .arg(TabelasPorFicha[6]),
                        {id});
    {
        auto j = Abre<frmIPIEstabelecimento>(QStringLiteral("19"));
        ASSERT_EQ(QApplication::focusWidget(), j->cmdIncluir);
        // The company itself: its period is the declaration's and locked.
        Pressiona(j->cmdIncluir);
        ASSERT_EQ(QApplication::focusWidget(), j->tdbmCNPJEstabelecimento);
        Digita("000181");
        Enter();
        EXPECT_FALSE(j->tdbmDaPeriodoInicial->isEnabled());
        EXPECT_EQ(j->tdbmDaPeriodoInicial->Value(), QStringLiteral("0101"));
        ASSERT_EQ(QApplication::focusWidget(), j->tdbmTipoEstab);
        Digita("99"); // no such type: refused, the field empty again
        Enter();
        EXPECT_TRUE(Mostrou(QStringLiteral("190060")));
        EXPECT_EQ(QApplication::focusWidget(), j->tdbmTipoEstab);
        EXPECT_EQ(j->tdbmTipoEstab->Value(), QString());
        Digita("01");
        Enter();
        EXPECT_EQ(j->lblTipoEstab->text(), QStringLiteral("Industrial / Transformação"));
        Tecla(Qt::Key_Space); // Substituto
        Enter();
        Tecla(Qt::Key_Space); // Substituído clears Substituto
        EXPECT_FALSE(j->ChKSubstituto->isChecked());
        Enter();
        ASSERT_EQ(QApplication::focusWidget(), j->cboEscrituracao);
        Tecla(Qt::Key_Down);
        EXPECT_EQ(j->cboEscrituracao->currentText(), QStringLiteral("Sim"));
        Enter();
        ASSERT_EQ(QApplication::focusWidget(), j->cmdOk);
        Enter();
        EXPECT_EQ(Modo_IPI_Estabelecimento, ModoGrid);
        ASSERT_EQ(j->Lista().Linhas(), 1);

        // A branch from 15/03 to 20/08: an invalid number first, then the question of the period.
        Pressiona(j->cmdIncluir);
        Digita("000299");
        Enter();
        EXPECT_TRUE(Mostrou(QStringLiteral("190010")));
        EXPECT_EQ(j->tdbmCNPJEstabelecimento->Value(), QString());
        Digita("000262");
        Enter();
        EXPECT_TRUE(j->tdbmDaPeriodoInicial->isEnabled());
        Digita("06");
        Enter();
        Enter();
        Enter();
        ASSERT_EQ(QApplication::focusWidget(), j->tdbmDaPeriodoInicial);
        j->tdbmDaPeriodoInicial->selectAll();
        Digita("1503");
        Enter();
        j->tdbmDaPeriodoFinal->selectAll();
        Digita("2008");
        Enter();
        Tecla(Qt::Key_Down);
        Tecla(Qt::Key_Down); // "Não"
        Enter();
        tela.respostas.push_back(vbYes); // the period differs from the declaration's: kept
        Enter();
        EXPECT_EQ(Modo_IPI_Estabelecimento, ModoGrid);
        ASSERT_EQ(j->Lista().Linhas(), 2);
        // The branch is the current establishment.
        EXPECT_EQ(Estabelecimento_Atual.Nu_CNPJ_Estabelecimento.trimmed(), QStringLiteral("000262"));
    }
    EXPECT_EQ(Linha(QStringLiteral("Select Co_Tipo_Estabelecimento, In_Substituto, In_Substituido, In_Escrit_Eletronico, "
                                   "Da_Periodo_Inicial, Da_Periodo_Final, In_Cria_IPI_Meses from IPI_ESTABELECIMENTOS "
                                   "Where Nu_CNPJ_Estabelecimento = '000181'"))
                  .join('|'),
              QStringLiteral("01|0|-1|1|0101|3112|111111111111"));
    EXPECT_EQ(Linha(QStringLiteral("Select Co_Tipo_Estabelecimento, In_Escrit_Eletronico, Da_Periodo_Inicial, "
                                   "Da_Periodo_Final, In_Cria_IPI_Meses from IPI_ESTABELECIMENTOS "
                                   "Where Nu_CNPJ_Estabelecimento = '000262'"))
                  .join('|'),
              QStringLiteral("06|2|1503|2008|001111110000"));
    EXPECT_EQ(Conta(QStringLiteral("Select count(*) from IPI_CREDITOS_DEBITOS")), 12);

    // Sheet 20 of the branch: March, the whole month, with movement.
    {
        auto j = Abre<frmApuracaoIPI>(QStringLiteral("20"));
        ASSERT_EQ(QApplication::focusWidget(), j->cmdIncluir);
        Pressiona(j->cmdIncluir);
        EXPECT_EQ(j->cmbMes->currentText(), QStringLiteral("Março"));
        EXPECT_EQ(j->cmbPeriodo->currentText(), QStringLiteral("Mensal"));
        EXPECT_EQ(j->cmbMovimento->currentText(), QStringLiteral("Sim"));
        ASSERT_EQ(QApplication::focusWidget(), j->cmbMes);
        Enter();
        Enter();
        Enter();
        ASSERT_EQ(QApplication::focusWidget(), j->TDBNVa_SaldoPAnterior);
        j->TDBNVa_SaldoPAnterior->selectAll();
        Digita("50");
        Enter();
        j->TDBNVa_Debito->selectAll();
        Digita("100");
        Enter();
        j->TDBNVa_Credito->selectAll();
        Digita("30");
        Enter();
        EXPECT_EQ(j->TDBVa_CredorDevedor->text(), QStringLiteral("Devedor"));
        Pressiona(j->cmdOk);
        EXPECT_EQ(Modo_IPI_Apuracao, ModoGrid);
        EXPECT_EQ(j->Lista().Linhas(), 1);
    }
    EXPECT_EQ(Linha(QStringLiteral("Select In_Mes, In_Periodo, In_Movimento, Linha_04, In_Credor_Devedor "
                                   "from IPI_APURACAO_SALDO Where In_Seq_Estabelecimento = ?"),
                    {Estabelecimento_Atual.In_Seq_Estabelecimento})
                  .join('|'),
              QStringLiteral("03|00|1|20|2"));

    // Sheet 60: opening it stores the total of sheet 06; an establishment's revenue.
    {
        auto j = Abre<frmReceitaBrutaEstabelecimento>(QStringLiteral("60"));
        EXPECT_DOUBLE_EQ(Banco_Dados.Valor(QStringLiteral("Select Va_RBT from DECLARACAO Where In_Declaracao = ?"), {id})
                             .toDouble(),
                         1400.25);
        EXPECT_EQ(j->TDBNumber2->text(), QStringLiteral("1.400,25"));
        ASSERT_NO_FATAL_FAILURE(Inclui_Receita(*j));
        Digita("0000000"); // not an activity
        Enter();
        EXPECT_EQ(tela.caixas.last().texto, Compoe_Mensagem(QStringLiteral("020070"), j->windowTitle()));
        j->TDBMAtEcon->selectAll();
        Digita("6622300");
        Enter();
        EXPECT_TRUE(j->lblAtEcon->text().startsWith(QStringLiteral("Corretores")));
        Enter();
        EXPECT_EQ(Modo_RECB, ModoGrid);
    }
    EXPECT_EQ(Linha(QStringLiteral("Select Nu_CNPJ_Estabelecimento, Va_Receita_Bruta, Co_CNAE, N "
                                   "from PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA Where In_Declaracao = ?"),
                    {id})
                  .join('|'),
              QStringLiteral("000262|1400.25|6622300|1"));

    // The whole declaration recalculated: sheets 21 and 22 of each establishment keep
    // their rows, and sheet 60 shows and stores the total its sources give.
    Banco_Dados.Execute(QStringLiteral("Update %1 Set Linha_03 = 99.75 Where In_Declaracao = ?").arg(TabelasPorFicha[6]),
                        {id});
    Monta_Fichas_Declaracao();
    EXPECT_TRUE(Recalcula_Declaracao(true));
    EXPECT_EQ(Conta(QStringLiteral("Select count(*) from IPI_CREDITOS_DEBITOS c Join IPI_ESTABELECIMENTOS e "
                                   "On e.In_Seq_Estabelecimento = c.In_Seq_Estabelecimento Where e.In_Declaracao = ? "
                                   "Group By c.In_Seq_Estabelecimento Having count(*) = 6"),
                    {id}),
              6);
    EXPECT_EQ(Conta(QStringLiteral("Select count(*) from IPI_CREDITOS_DEBITOS")), 12);
    {
        auto j = Abre<frmReceitaBrutaEstabelecimento>(QStringLiteral("60"));
        EXPECT_EQ(j->TDBNumber2->text(), QStringLiteral("1.500,00"));
        EXPECT_EQ(Declaracao_Atual.Va_RBT.trimmed(), QStringLiteral("1500"));
    }
    EXPECT_DOUBLE_EQ(
        Banco_Dados.Valor(QStringLiteral("Select Va_RBT from DECLARACAO Where In_Declaracao = ?"), {id}).toDouble(), 1500);

    // Read back in new windows: the lists as they were left.
    {
        auto j = Abre<frmIPIEstabelecimento>(QStringLiteral("19"));
        ASSERT_EQ(j->Lista().Linhas(), 2);
        EXPECT_EQ(j->Grade()->model()->index(1, 0).data().toString(), QStringLiteral("11.222.333/0002-62"));
        EXPECT_EQ(j->Grade()->model()->index(1, 5).data().toString(), QStringLiteral("NÃO"));
        EXPECT_EQ(j->Grade()->model()->index(1, 6).data().toString(), QStringLiteral("15/03/2008"));
    }
    {
        auto j = Abre<frmReceitaBrutaEstabelecimento>(QStringLiteral("60"));
        EXPECT_EQ(j->Lista().Linhas(), 1);
        EXPECT_EQ(j->findChild<QLabel*>(QStringLiteral("lblTotal_Va_Receita_Bruta"))->text(),
                  QStringLiteral("1.400,25"));
    }
}

// Sheet 03 clears Mensagem_Habilitada; Excluir of sheet 19 still asks and deletes the
// establishment with every row that hangs from it.
// Sheet 19: a branch's period of activity, the start's day and the end's month
// selected as a user selects them and typed over as keys: no box while a selection's
// blank is still to be filled, and the new dates stored at Ok.
TEST_F(JanelasIPI, DatasDigitadasSobreASelecao) {
    auto j = Abre<frmIPIEstabelecimento>(QStringLiteral("19"));
    Pressiona(j->cmdIncluir);
    ASSERT_EQ(QApplication::focusWidget(), j->tdbmCNPJEstabelecimento);
    Digita("000262");
    Enter();
    Digita("06");
    Enter();
    Enter();
    Enter();
    ASSERT_EQ(QApplication::focusWidget(), j->tdbmDaPeriodoInicial);
    ASSERT_EQ(j->tdbmDaPeriodoInicial->Value(), QStringLiteral("0101"));
    tela.caixas.clear();
    Tecla(Qt::Key_Home);
    Tecla(Qt::Key_Right, Qt::ShiftModifier);
    Tecla(Qt::Key_Right, Qt::ShiftModifier);
    Digita("15");
    EXPECT_EQ(tela.Textos().join('|').toStdString(), "");
    EXPECT_EQ(j->tdbmDaPeriodoInicial->Value(), QStringLiteral("1501"));
    Enter();
    ASSERT_EQ(QApplication::focusWidget(), j->tdbmDaPeriodoFinal);
    ASSERT_EQ(j->tdbmDaPeriodoFinal->Value(), QStringLiteral("3112"));
    Tecla(Qt::Key_End);
    Tecla(Qt::Key_Left, Qt::ShiftModifier);
    Tecla(Qt::Key_Left, Qt::ShiftModifier);
    Digita("08");
    EXPECT_EQ(tela.Textos().join('|').toStdString(), "");
    EXPECT_EQ(j->tdbmDaPeriodoFinal->Value(), QStringLiteral("3108"));
    Enter();
    ASSERT_EQ(QApplication::focusWidget(), j->cboEscrituracao);
    Tecla(Qt::Key_Down);
    Enter();
    tela.respostas.push_back(vbYes); // the period differs from the declaration's: kept
    Enter();
    EXPECT_EQ(Modo_IPI_Estabelecimento, ModoGrid);
    EXPECT_EQ(Linha(QStringLiteral("Select Da_Periodo_Inicial, Da_Periodo_Final from IPI_ESTABELECIMENTOS "
                                   "Where Nu_CNPJ_Estabelecimento = '000262'"))
                  .join('|'),
              QStringLiteral("1501|3108"));
}

TEST_F(JanelasIPI, ExcluirEstabelecimentoDepoisDaFicha03) {
    Banco_Dados.Execute(QStringLiteral("Insert into IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                                       "Co_Tipo_Estabelecimento, Da_Periodo_Inicial, Da_Periodo_Final) "
                                       "Values (?, '000262', '01', '0101', '3112')"),
                        {id});
    const int e = Conta(QStringLiteral("Select max(In_Seq_Estabelecimento) from IPI_ESTABELECIMENTOS"));
    Insere_Creditos_Debitos_IPI(e);
    auto j = Abre<frmIPIEstabelecimento>(QStringLiteral("19"));
    Mensagem_Habilitada = false;
    tela.caixas.clear();
    Pressiona(j->cmdExcluir);
    EXPECT_TRUE(Mostrou(QStringLiteral("190020")));
    EXPECT_EQ(j->Lista().Linhas(), 0);
    EXPECT_EQ(QApplication::focusWidget(), j->cmdIncluir);
    EXPECT_EQ(Conta(QStringLiteral("Select count(*) from IPI_CREDITOS_DEBITOS")), 0);
    EXPECT_EQ(Estabelecimento_Atual.In_Seq_Estabelecimento, 0);
}

// Three establishments; the first deleted, and a read that follows the commit in the
// same click fails once (the list's own, or the count of the establishments): one box,
// which says the row was deleted and does not tell to repeat it. The fields, the grid's
// current row and the current establishment agree: with the list unread nothing is shown
// or current, until a key in the grid reads the list again.
TEST_F(JanelasIPI, ExclusaoCujaLeituraSeguinteFalhaDizQueExcluiu) {
    const struct {
        const char* leitura;
        const char* trecho;
        bool listaLida;
    } casos[] = {
        {"lista", "Select * from IPI_ESTABELECIMENTOS Where", false},
        {"contagem", "Select Count(*) from IPI_ESTABELECIMENTOS", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.leitura);
        Banco_Dados.Execute(QStringLiteral("Delete from IPI_ESTABELECIMENTOS"));
        for (const char* cnpj : {"000191", "000272", "000353"})
            Banco_Dados.Execute(QStringLiteral("Insert into IPI_ESTABELECIMENTOS (In_Declaracao, "
                                               "Nu_CNPJ_Estabelecimento, Co_Tipo_Estabelecimento, "
                                               "Da_Periodo_Inicial, Da_Periodo_Final) Values (?, ?, '01', '0101', '3112')"),
                                {id, QLatin1String(cnpj)});
        auto j = Abre<frmIPIEstabelecimento>(QStringLiteral("19"));
        ASSERT_EQ(j->Lista().Linhas(), 3);
        j->Seleciona_Linha(0);
        ASSERT_EQ(Estabelecimento_Atual.Nu_CNPJ_Estabelecimento.trimmed(), QStringLiteral("000191"));
        Mensagem_Habilitada = false;
        tela.caixas.clear();
        {
            teste::ComandoFalha falha;
            falha.Arma(teste::ComandoFalha::Passo, c.trecho, 1, SQLITE_IOERR_READ);
            Pressiona(j->cmdExcluir);
            ASSERT_TRUE(falha.Falhou());
        }
        ASSERT_EQ(tela.caixas.size(), 2) << tela.Textos().join('|').toStdString(); // the question, then the box
        EXPECT_TRUE(tela.caixas[1].texto.startsWith(QStringLiteral("O registro foi excluído")))
            << tela.caixas[1].texto.toStdString();
        EXPECT_FALSE(tela.caixas[1].texto.contains(QStringLiteral("e repita"))) << tela.caixas[1].texto.toStdString();
        EXPECT_EQ(Conta(QStringLiteral("Select count(*) from IPI_ESTABELECIMENTOS")), 2);
        if (!c.listaLida) {
            EXPECT_EQ(j->Lista().Linhas(), 0);
            EXPECT_EQ(j->tdbmCNPJEstabelecimento->Value().trimmed(), QString());
            EXPECT_EQ(Estabelecimento_Atual.In_Seq_Estabelecimento, 0);
            EXPECT_FALSE(j->cmdAlterar->isEnabled());
            // A key in the grid reads the list again.
            j->Grade()->setFocus();
            Tecla(Qt::Key_Down);
            ASSERT_EQ(j->Lista().Linhas(), 2);
        }
        const int linha = j->Linha_Atual();
        ASSERT_GE(linha, 0);
        const QString cnpj = j->Lista().Valor(linha, QStringLiteral("Nu_CNPJ_Estabelecimento")).toString().trimmed();
        EXPECT_NE(cnpj, QStringLiteral("000191"));
        EXPECT_EQ(j->tdbmCNPJEstabelecimento->Value().trimmed(), cnpj);
        EXPECT_EQ(Estabelecimento_Atual.Nu_CNPJ_Estabelecimento.trimmed(), cnpj);
        EXPECT_TRUE(j->cmdAlterar->isEnabled());
    }
}

// A total beyond the range (here 1.000.000.000.000,00) is stored as 0 and told when sheet 60 opens and whenever it
// is stored again: not when 0 is stored already.
TEST_F(JanelasIPI, TotalForaDosLimitesAvisaAoGuardar) {
    // Lines 01 to 08 of sheet 06 less line 09.
    Banco_Dados.Execute(QStringLiteral("Update %1 Set Linha_01 = 1000000000000 Where In_Declaracao = ?")
                            .arg(TabelasPorFicha[6]),
                        {id});
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set Va_RBT = 5 Where In_Declaracao = ?"), {id});
    tela.caixas.clear();
    auto j = Abre<frmReceitaBrutaEstabelecimento>(QStringLiteral("60"));
    EXPECT_TRUE(Mostrou(QStringLiteral("600080")));
    EXPECT_EQ(j->TDBNumber2->text(), QStringLiteral("0,00"));
    EXPECT_DOUBLE_EQ(
        Banco_Dados.Valor(QStringLiteral("Select Va_RBT from DECLARACAO Where In_Declaracao = ?"), {id}).toDouble(), 0);
    tela.caixas.clear();
    j->close();
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join(" | ").toStdString();
    j = Abre<frmReceitaBrutaEstabelecimento>(QStringLiteral("60"));
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set Va_RBT = 5 Where In_Declaracao = ?"), {id});
    tela.caixas.clear();
    j->close();
    EXPECT_TRUE(Mostrou(QStringLiteral("600080")));
}

// A total that cannot be read as sheet 60 opens is told once: the window does not work
// it out again to store it.
TEST_F(JanelasIPI, TotalQueNaoPodeSerLidoAoAbrirEAvisadoUmaVez) {
    Banco_Dados.Execute(QStringLiteral("Alter Table %1 Rename To ILEGIVEL").arg(TabelasPorFicha[6]));
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set Va_RBT = 5 Where In_Declaracao = ?"), {id});
    tela.caixas.clear();
    auto j = Abre<frmReceitaBrutaEstabelecimento>(QStringLiteral("60"));
    EXPECT_EQ(tela.caixas.size(), 1) << tela.Textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(j->TDBNumber2->text(), QString());
    EXPECT_DOUBLE_EQ(
        Banco_Dados.Valor(QStringLiteral("Select Va_RBT from DECLARACAO Where In_Declaracao = ?"), {id}).toDouble(), 5);
}

// A total that cannot be read when sheet 60 shows is told once, and the field shows no
// amount in its place.
TEST_F(JanelasIPI, TotalQueNaoPodeSerLidoEAvisado) {
    Banco_Dados.Execute(QStringLiteral("Update %1 Set Linha_01 = 1400.25 Where In_Declaracao = ?").arg(TabelasPorFicha[6]),
                        {id});
    Ficha_Corrente = QStringLiteral("60");
    auto j = std::make_unique<frmReceitaBrutaEstabelecimento>();
    // The sheet the total comes from can no longer be read.
    Banco_Dados.Execute(QStringLiteral("Alter Table %1 Rename To ILEGIVEL").arg(TabelasPorFicha[6]));
    tela.caixas.clear();
    j->show();
    QApplication::processEvents();
    j->hide();
    j->show();
    QApplication::processEvents();
    ASSERT_EQ(tela.caixas.size(), 1) << tela.Textos().join(QLatin1Char('\n')).toStdString();
    // The engine names the missing table in its own words: the user reads the catalogue's.
    EXPECT_EQ(tela.caixas[0].texto, Compoe_Mensagem(QStringLiteral("009000")));
    EXPECT_EQ(j->TDBNumber2->text(), QString());
}

// An establishment's revenue stored on sheet 60, and the total read after the commit
// failing: one box, which says the row was stored and names what failed by its first
// line, never to repeat it.
TEST_F(JanelasIPI, TotalQueNaoPodeSerLidoDepoisDeGravarDizQueGravou) {
    Banco_Dados.Execute(QStringLiteral("Update %1 Set Linha_01 = 1400.25 Where In_Declaracao = ?").arg(TabelasPorFicha[6]),
                        {id});
    auto j = Abre<frmReceitaBrutaEstabelecimento>(QStringLiteral("60"));
    ASSERT_NO_FATAL_FAILURE(Inclui_Receita(*j));
    Digita("6622300");
    Enter();
    tela.caixas.clear();
    {
        teste::ComandoFalha falha;
        falha.Arma(teste::ComandoFalha::Passo, TabelasPorFicha[6].toUtf8(), 1, SQLITE_IOERR_READ, true);
        Enter();
        ASSERT_TRUE(falha.Falhou());
    }
    EXPECT_EQ(Modo_RECB, ModoGrid);
    EXPECT_EQ(Conta(QStringLiteral("Select count(*) from PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA Where In_Declaracao = ?"),
                    {id}),
              1);
    ASSERT_EQ(tela.caixas.size(), 1) << tela.Textos().join('|').toStdString();
    const QString disco = Compoe_Mensagem(QStringLiteral("009020")).section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_TRUE(tela.caixas[0].texto.startsWith(QStringLiteral("O registro foi gravado"))) << tela.caixas[0].texto.toStdString();
    EXPECT_TRUE(tela.caixas[0].texto.contains(disco)) << tela.caixas[0].texto.toStdString();
    EXPECT_FALSE(tela.caixas[0].texto.contains(QStringLiteral("e repita"))) << tela.caixas[0].texto.toStdString();
}

// Sheet 60 stores the total only when it differs from the stored one, once: as the
// window opens over an old total, as the focus leaves it after a source changed, as it
// closes after a store that failed. The main window's store before the program closes,
// and the window's own as it closes, add nothing to a total stored already. Each update
// of the column counts.
TEST_F(JanelasIPI, TotalGuardadoSoQuandoMuda) {
    ContaGravacoesDoTotal();
    struct Caso {
        const char* nome;
        double antes; // the stored total as the window opens (the sources give 1400,25)
        bool muda;    // sheet 06 gives 1500 before the focus leaves
        bool falha;   // the store as the focus leaves fails
        bool volta;   // the disk works again before the closing
        int abre, sai, fecha; // the stores of each step
        int caixas;
    };
    const Caso casos[] = {
        {"nada muda", 1400.25, false, false, true, 0, 0, 0, 0},
        {"total antigo ao abrir", 0, false, false, true, 1, 0, 0, 0},
        {"fonte muda", 1400.25, true, false, true, 0, 1, 0, 0},
        {"falha ao sair, disco de volta", 1400.25, true, true, true, 0, 0, 1, 1},
        {"falha ao sair e ao fechar", 1400.25, true, true, false, 0, 0, 0, 2},
    };
    // The window inside a main window, with a control of the main window outside it.
    QWidget principal;
    principal.resize(1000, 760);
    auto* fora = new QLineEdit(&principal);
    fora->setGeometry(0, 0, 200, 30);
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal, teste::LimiteEspera()));
    const auto gravacoes = [this] { return Conta(QStringLiteral("Select count(*) from GRAVACOES_RBT")); };
    const auto fonte = [this](double valor) {
        Banco_Dados.Execute(QStringLiteral("Update %1 Set Linha_01 = ? Where In_Declaracao = ?").arg(TabelasPorFicha[6]),
                            {valor, id});
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        fonte(1400.25);
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set Va_RBT = ? Where In_Declaracao = ?"), {c.antes, id});
        Banco_Dados.Execute(QStringLiteral("Delete From GRAVACOES_RBT"));
        tela.caixas.clear();
        Ficha_Corrente = QStringLiteral("60");
        auto j = std::make_unique<frmReceitaBrutaEstabelecimento>(&principal);
        j->setGeometry(0, 40, 1000, 700);
        j->show();
        QApplication::processEvents();
        EXPECT_EQ(gravacoes(), c.abre) << "ao abrir";
        j->Grade()->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), j->Grade());
        if (c.muda)
            fonte(1500);
        if (c.falha)
            Banco_Dados.Execute(QStringLiteral("Create Trigger falha Before Update Of Va_RBT On DECLARACAO "
                                               "Begin Select Raise(Abort, 'disco cheio'); End"));
        fora->setFocus();
        EXPECT_EQ(gravacoes(), c.abre + c.sai) << "ao sair";
        if (c.falha && c.volta)
            Banco_Dados.Execute(QStringLiteral("Drop Trigger falha"));
        // As the program closes: the main window stores the sheet of the active window,
        // then the window closes.
        if (!c.falha) {
            EXPECT_NO_THROW(Grava_Ficha_Ativa());
        }
        j->close();
        EXPECT_EQ(gravacoes(), c.abre + c.sai + c.fecha) << "ao fechar";
        EXPECT_EQ(tela.caixas.size(), c.caixas) << tela.Textos().join(" | ").toStdString();
        for (const auto& caixa : std::as_const(tela.caixas))
            EXPECT_TRUE(caixa.texto.contains(Compoe_Mensagem(QStringLiteral("009000")))) << caixa.texto.toStdString();
        EXPECT_DOUBLE_EQ(
            Banco_Dados.Valor(QStringLiteral("Select Va_RBT from DECLARACAO Where In_Declaracao = ?"), {id}).toDouble(),
            c.muda && c.volta ? 1500 : 1400.25);
        if (c.falha && !c.volta)
            Banco_Dados.Execute(QStringLiteral("Drop Trigger falha"));
    }
}

// One closing of the program works the total out once: the main window's store of the
// active sheet, then the window's own as it closes, would read every source again and
// tell a read that fails twice. The total stored is the one of the sources as they
// stand at the closing.
TEST_F(JanelasIPI, FechamentoDoProgramaLeOTotalUmaVez) {
    ContaGravacoesDoTotal();
    struct Caso {
        const char* nome;
        bool ilegivel; // the source of the total cannot be read at the closing
        int gravacoes, falhas;
        double guardado;
    };
    const Caso casos[] = {
        {"fonte mudou", false, 1, 0, 1500},
        {"fonte ilegível", true, 0, 1, 1400.25},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Banco_Dados.Execute(QStringLiteral("Update %1 Set Linha_01 = 1400.25 Where In_Declaracao = ?").arg(TabelasPorFicha[6]),
                            {id});
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set Va_RBT = 1400.25 Where In_Declaracao = ?"), {id});
        auto j = Abre<frmReceitaBrutaEstabelecimento>(QStringLiteral("60"));
        Banco_Dados.Execute(QStringLiteral("Delete From GRAVACOES_RBT"));
        Banco_Dados.Execute(QStringLiteral("Update %1 Set Linha_01 = 1500 Where In_Declaracao = ?").arg(TabelasPorFicha[6]),
                            {id});
        if (c.ilegivel)
            Banco_Dados.Execute(QStringLiteral("Alter Table %1 Rename To ILEGIVEL").arg(TabelasPorFicha[6]));
        tela.caixas.clear();
        int falhas = 0;
        {
            // As the main window closes: it stores the active sheet (a failure reaches
            // its box), then the window closes.
            const Fechamento fechamento;
            try {
                Grava_Ficha_Ativa();
            } catch (const db::Erro&) {
                ++falhas;
            }
            j->close();
        }
        falhas += int(tela.caixas.size());
        EXPECT_EQ(falhas, c.falhas) << tela.Textos().join(" | ").toStdString();
        if (c.ilegivel)
            Banco_Dados.Execute(QStringLiteral("Alter Table ILEGIVEL Rename To %1").arg(TabelasPorFicha[6]));
        EXPECT_EQ(Conta(QStringLiteral("Select count(*) from GRAVACOES_RBT")), c.gravacoes);
        EXPECT_DOUBLE_EQ(
            Banco_Dados.Valor(QStringLiteral("Select Va_RBT from DECLARACAO Where In_Declaracao = ?"), {id}).toDouble(),
            c.guardado);
    }
}

// The amounts of sheet 20 take at most twelve digits before the comma, as every list's
// amount fields do: the thirteenth typed is refused.
TEST_F(JanelasIPI, ValoresDaApuracaoAteDozeDigitos) {
    Banco_Dados.Execute(QStringLiteral("Insert into IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                                       "Co_Tipo_Estabelecimento, Da_Periodo_Inicial, Da_Periodo_Final) "
                                       "Values (?, '000181', '01', '0101', '3112')"),
                        {id});
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from IPI_ESTABELECIMENTOS"), db::dbOpenSnapshot);
    Carrega_Estabelecimento_Atual(rs);
    auto j = Abre<frmApuracaoIPI>(QStringLiteral("20"));
    Pressiona(j->cmdIncluir);
    for (CampoNumero* campo : {j->TDBNVa_SaldoPAnterior, j->TDBNVa_Debito, j->TDBNVa_Credito}) {
        SCOPED_TRACE(campo->objectName().toStdString());
        campo->setFocus();
        campo->selectAll();
        Digita(QStringLiteral("1500000000000,00"));
        EXPECT_DOUBLE_EQ(campo->Value(), 150000000000.0);
    }
}

// A footer total wider than its column is shown whole: a column narrowed by the user
// widens again to hold it.
TEST_F(JanelasIPI, TotalDoRodapeAparecePorInteiro) {
    Banco_Dados.Execute(QStringLiteral("Insert into PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA (In_Declaracao, "
                                       "Nu_CNPJ_Estabelecimento, Va_Receita_Bruta, Co_CNAE, N) "
                                       "Values (?, '000181', 999999999999.99, '6622300', 1)"),
                        {id});
    auto j = Abre<frmReceitaBrutaEstabelecimento>(QStringLiteral("60"));
    auto* total = j->findChild<QLabel*>(QStringLiteral("lblTotal_Va_Receita_Bruta"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text(), QStringLiteral("999.999.999.999,99"));
    const int largura = total->fontMetrics().horizontalAdvance(total->text());
    j->Grade()->setColumnWidth(1, largura / 2);
    QApplication::processEvents();
    EXPECT_TRUE(total->isVisible());
    EXPECT_GE(total->width(), largura);
    EXPECT_GE(j->Grade()->columnWidth(1), largura);
}

TEST_F(JanelasIPI, RegistradasParaODespachante) {
    for (const char* nome : {"frmIPIEstabelecimento", "frmApuracaoIPI", "frmReceitaBrutaEstabelecimento"})
        EXPECT_TRUE(Registro().fichas.count(QLatin1String(nome))) << nome;
    EXPECT_TRUE(bool(Operacoes_Fichas_Especiais.Atualiza_Va_RBT));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
