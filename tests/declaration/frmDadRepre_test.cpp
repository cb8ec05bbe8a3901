// Sheet 03 driven offscreen: typing into its fields, leaving them, and what is shown
// and stored.

#include "declaracao_teste.h"

#include "declaration/frmDadRepre.h"
#include "declaration/janelas_gerais.h"
#include "shell/mensagens.h"
#include "shell/controles.h"
#include "shell/registro_janelas.h"
#include "support/comando_falha.h"
#include "support/espera.h"

#include <QApplication>
#include <sqlite3.h>
#include <QTest>

namespace {

class FichaRepresentante : public DeclaracaoTeste {
  protected:
    void SetUp() override {
        DeclaracaoTeste::SetUp();
        id = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
        Banco_Dados.Execute("Update REPRESENTANTE_RESPONSAVEL Set Nu_CPF_Representante = '11144477735', "
                            "Nu_CPF_Responsavel = '52998224725', Co_UF_CRC_Responsavel = 'SP' "
                            "Where In_Declaracao = ?",
                            {id});
        Modo_Edicao = "Edicao";
        janela = std::make_unique<frmDadRepre>();
        janela->show();
        tela.caixas.clear();
    }
    void TearDown() override {
        janela.reset();
        Modo_Edicao = "Menu";
        DeclaracaoTeste::TearDown();
    }
    QString Guardado(const QString& coluna) {
        return Banco_Dados.Valor("Select " + coluna + " From REPRESENTANTE_RESPONSAVEL Where In_Declaracao = ?", {id})
            .toString();
    }
    // Types into the emptied field and leaves it; whether the leave was allowed.
    bool Digita(QLineEdit* campo, const QString& texto) {
        campo->clear();
        QTest::keyClicks(campo, texto);
        return janela->Sai_Campo(campo);
    }

    qint32 id = 0;
    std::unique_ptr<frmDadRepre> janela;
};

TEST_F(FichaRepresentante, MostraOsDadosGuardados) {
    EXPECT_EQ(janela->tdbmCPF[0]->Value(), "11144477735");
    EXPECT_EQ(janela->tdbmCPF[1]->Value(), "52998224725");
    EXPECT_EQ(janela->TDBMUF_CRC_Responsavel->text(), "SP");
}

TEST_F(FichaRepresentante, CamposDigitadosAoSair) {
    // field, typed text, leave allowed, message shown (part of its text), stored column and value
    struct Caso {
        const char* nome;
        std::function<QLineEdit*(frmDadRepre&)> campo;
        QString digitado;
        bool sai;
        QString mensagem;
        QString coluna;
        QString guardado;
    } casos[] = {
        {"cpf com digito errado", [](frmDadRepre& j) { return j.tdbmCPF[0]; }, "11144477736", false,
         "CPF inválido", "Nu_CPF_Representante", "11144477735"},
        {"cpf de zeros", [](frmDadRepre& j) { return j.tdbmCPF[1]; }, "00000000000", false, "CPF inválido",
         "Nu_CPF_Responsavel", "52998224725"},
        {"novo cpf do representante e anunciado e guardado", [](frmDadRepre& j) { return j.tdbmCPF[0]; },
         "52998224725", false, "CPF do representante", "Nu_CPF_Representante", "52998224725"},
        {"novo cpf do responsavel sem mensagem", [](frmDadRepre& j) { return j.tdbmCPF[1]; }, "11144477735", true,
         "", "Nu_CPF_Responsavel", "11144477735"},
        {"cpf em branco", [](frmDadRepre& j) { return j.tdbmCPF[1]; }, "", true, "", "Nu_CPF_Responsavel", ""},
        {"uf do crc em minusculas", [](frmDadRepre& j) { return j.TDBMUF_CRC_Responsavel; }, "rj", true, "",
         "Co_UF_CRC_Responsavel", "RJ"},
        {"uf inexistente", [](frmDadRepre& j) { return j.TDBMUF_CRC_Responsavel; }, "XX", false, "UF inválida",
         "Co_UF_CRC_Responsavel", "SP"},
        {"telefone so aceita digitos", [](frmDadRepre& j) { return j.TDBTTel[0]; }, "12a-34", true, "",
         "Nu_Telefone_Representante", "1234"},
        {"nome", [](frmDadRepre& j) { return j.TDBTNome[1]; }, "FULANO", true, "", "No_Responsavel", "FULANO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        janela = std::make_unique<frmDadRepre>();
        janela->show();
        tela.caixas.clear();
        QLineEdit* campo = c.campo(*janela);
        EXPECT_EQ(Digita(campo, c.digitado), c.sai);
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(tela.caixas.isEmpty());
        } else {
            ASSERT_EQ(tela.caixas.size(), 1);
            EXPECT_TRUE(tela.caixas[0].texto.contains(c.mensagem)) << tela.caixas[0].texto.toStdString();
        }
        EXPECT_EQ(Guardado(c.coluna), c.guardado);
        Banco_Dados.Execute("Update REPRESENTANTE_RESPONSAVEL Set Nu_CPF_Representante = '11144477735', "
                            "Nu_CPF_Responsavel = '52998224725', Co_UF_CRC_Responsavel = 'SP' Where In_Declaracao = ?",
                            {id});
    }
}

TEST_F(FichaRepresentante, NovoCpfDoRepresentanteSaiNaSegundaTentativa) {
    EXPECT_FALSE(Digita(janela->tdbmCPF[0], "52998224725"));
    EXPECT_TRUE(janela->Sai_Campo(janela->tdbmCPF[0]));
    EXPECT_EQ(tela.caixas.size(), 1);
    EXPECT_EQ(Guardado("Nu_CPF_Representante"), "52998224725");
}

TEST_F(FichaRepresentante, FecharComUfInvalidaGuardaAUltimaValida) {
    janela->TDBMUF_CRC_Responsavel->setText("ZZ");
    janela->close();
    EXPECT_TRUE(tela.caixas.isEmpty());
    EXPECT_EQ(Guardado("Co_UF_CRC_Responsavel"), "SP");
}

// Closing without having left the field typed in stores the sheet; a store that fails
// is told, although edit mode holds back boxes no field asked for.
TEST_F(FichaRepresentante, GravacaoQueFalhaAoFecharEMostrada) {
    Banco_Dados.Execute("Create Trigger falha Before Update On REPRESENTANTE_RESPONSAVEL "
                        "Begin Select Raise(Abort, 'disco cheio'); End");
    QTest::keyClicks(janela->TDBTNome[0], "X");
    janela->close();
    ASSERT_EQ(tela.caixas.size(), 1);
    // The engine tells the trigger's abort in its own words: the user reads the catalogue's.
    EXPECT_EQ(tela.caixas[0].texto, Compoe_Mensagem(QStringLiteral("009000")));
}

// The row is written only when a field changed it, once: not as the window opens, not
// as the focus goes through fields left as they were, not twice for a CPF left (its
// check stores it, and so does leaving it), not again as the window closes. Each update
// of the row counts.
TEST_F(FichaRepresentante, GravaSoOQueMudouUmaVez) {
    Banco_Dados.Execute("Create Table GRAVACOES (n)");
    Banco_Dados.Execute(
        "Create Trigger conta After Update On REPRESENTANTE_RESPONSAVEL Begin Insert Into GRAVACOES Values (1); End");
    const auto gravacoes = [] { return Banco_Dados.Valor("Select count(*) From GRAVACOES").toInt(); };
    janela = std::make_unique<frmDadRepre>();
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get(), teste::LimiteEspera()));
    EXPECT_EQ(gravacoes(), 0) << "ao abrir";
    janela->TDBTNome[0]->setFocus();
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(gravacoes(), 0) << "campos deixados como estavam";
    // The responsible's new CPF passes its check without a message.
    janela->tdbmCPF[1]->setFocus();
    janela->tdbmCPF[1]->SetValue("11144477735");
    QTest::keyClick(janela->tdbmCPF[1], Qt::Key_Tab);
    EXPECT_EQ(gravacoes(), 1) << "cpf mudado";
    janela->TDBTTel[1]->setFocus();
    QTest::keyClicks(janela->TDBTTel[1], "9");
    QTest::keyClick(janela->TDBTTel[1], Qt::Key_Tab);
    EXPECT_EQ(gravacoes(), 2) << "telefone mudado";
    janela->close();
    EXPECT_EQ(gravacoes(), 2) << "ao fechar";
    EXPECT_EQ(Guardado("Nu_CPF_Responsavel"), "11144477735");
    EXPECT_EQ(Guardado("Nu_Telefone_Responsavel"), "9");
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join(" | ").toStdString();
}

// A value typed back to what the window last stored is stored when something else has
// written the row since (another connection on the same file): whether the field is
// unchanged is decided by what the row holds.
TEST_F(FichaRepresentante, ValorDeVoltaAoGravadoEGravadoSobreOQueOutraConexaoGuardou) {
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get(), teste::LimiteEspera()));
    janela->TDBTTel[0]->setFocus();
    QTest::keyClicks(janela->TDBTTel[0], "1");
    QTest::keyClick(janela->TDBTTel[0], Qt::Key_Tab);
    ASSERT_EQ(Guardado("Nu_Telefone_Representante"), "1");
    db::Banco outra = db::Banco::Abrir(Banco_Dados.Arquivo());
    outra.Execute("Update REPRESENTANTE_RESPONSAVEL Set Nu_Telefone_Representante = '3' Where In_Declaracao = ?",
                  {id});
    outra.Close();
    janela->TDBTTel[0]->setFocus();
    for (const char* valor : {"2", "1"}) {
        janela->TDBTTel[0]->clear();
        QTest::keyClicks(janela->TDBTTel[0], valor);
    }
    QTest::keyClick(janela->TDBTTel[0], Qt::Key_Tab);
    EXPECT_EQ(Guardado("Nu_Telefone_Representante"), "1");
    janela->close();
    EXPECT_EQ(Guardado("Nu_Telefone_Representante"), "1");
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join(" | ").toStdString();
}

// A value stored as its field is left, whose row then cannot be read back, is stored:
// no box says otherwise, and the next leave writes the row again rather than trust a
// memory it could not take.
TEST_F(FichaRepresentante, ReleituraQueFalhaDepoisDaGravacaoNaoDizQueFalhou) {
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get(), teste::LimiteEspera()));
    janela->TDBTTel[0]->setFocus();
    QTest::keyClicks(janela->TDBTTel[0], "7");
    teste::ComandoFalha comandos;
    comandos.Arma(teste::ComandoFalha::Passo, "From REPRESENTANTE_RESPONSAVEL Where", 1, SQLITE_IOERR);
    QTest::keyClick(janela->TDBTTel[0], Qt::Key_Tab);
    ASSERT_TRUE(comandos.Falhou());
    comandos.Desarma();
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join(" | ").toStdString();
    EXPECT_EQ(Guardado("Nu_Telefone_Representante"), "7");
    Banco_Dados.Execute("Update REPRESENTANTE_RESPONSAVEL Set Nu_Telefone_Representante = '3' Where In_Declaracao = ?",
                        {id});
    janela->TDBTTel[0]->setFocus();
    QTest::keyClick(janela->TDBTTel[0], Qt::Key_Tab);
    EXPECT_EQ(Guardado("Nu_Telefone_Representante"), "7");
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join(" | ").toStdString();
}

// A store that fails as a field is left is not a store: the window closing tries it
// again, and stores the value once the disk works (a failure again is told again), and
// the focus leaving its field as it closes checks and stores nothing.
TEST_F(FichaRepresentante, GravacaoQueFalhaAoSairDoCampoETentadaAoFechar) {
    for (const bool volta : {true, false}) {
        SCOPED_TRACE(volta ? "disco de volta" : "disco ainda em falha");
        Banco_Dados.Execute("Update REPRESENTANTE_RESPONSAVEL Set Nu_Telefone_Representante = '' "
                            "Where In_Declaracao = ?",
                            {id});
        janela = std::make_unique<frmDadRepre>();
        janela->show();
        tela.caixas.clear();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get(), teste::LimiteEspera()));
        janela->TDBTTel[0]->setFocus();
        Banco_Dados.Execute("Create Trigger falha Before Update On REPRESENTANTE_RESPONSAVEL "
                            "Begin Select Raise(Abort, 'disco cheio'); End");
        QTest::keyClicks(janela->TDBTTel[0], "9");
        janela->TDBTTel[1]->setFocus();
        ASSERT_EQ(tela.caixas.size(), 1) << tela.Textos().join(" | ").toStdString();
        // The engine tells the trigger's abort in its own words: the user reads the catalogue's.
        EXPECT_EQ(tela.caixas[0].texto, Compoe_Mensagem(QStringLiteral("009000")));
        if (volta)
            Banco_Dados.Execute("Drop Trigger falha");
        // Closed with the focus in a field.
        janela->close();
        EXPECT_EQ(tela.caixas.size(), volta ? 1 : 2) << tela.Textos().join(" | ").toStdString();
        EXPECT_EQ(Guardado("Nu_Telefone_Representante"), QString(volta ? "9" : ""));
        if (!volta)
            Banco_Dados.Execute("Drop Trigger falha");
    }
}

TEST_F(FichaRepresentante, RegistradaParaODespachante) {
    Registra_Janelas_Gerais();
    ASSERT_TRUE(Registro().fichas.count("frmDadRepre"));
    std::unique_ptr<QWidget> w(Registro().fichas["frmDadRepre"]());
    EXPECT_TRUE(qobject_cast<frmDadRepre*>(w.get()));
    EXPECT_TRUE(static_cast<bool>(Ano_Anterior.Localiza_DeclaracaoAnterior));
}

} // namespace
