// The write, receipt and transmission windows offscreen: the confirmation window's
// states after its verification, a failed run, the toolbar's direct path, and a new
// user's whole road: write, transmit through the stand-in library, print the receipt
// to PDF and read it back.

#include "recibo_teste.h"

#include "data/banco_dados.h"
#include "delivery/declaracoes_gravadas.h"
#include "delivery/janelas/frmConfirmaGerar.h"
#include "delivery/janelas/registro.h"
#include "delivery/recibo_leitura.h"
#include "delivery/unidades.h"
#include "platform/db/banco.h"
#include "platform/print/impressora_qt.h"
#include "shell/frmAjuda.h"
#include "shell/impressao.h"
#include "shell/mensagens.h"
#include "shell/principal.h"
#include "shell/registro_janelas.h"
#include "support/janelas_teste.h"
#include "support/texto_pdf.h"
#include "verification/pendencias.h"
#include "support/espera.h"
#include "support/vfs_falha.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

using namespace entrega;
using teste::Filho;
using teste::QuandoAparecer;

namespace {

class JanelasEntrega : public ReciboTeste {
  protected:
    void SetUp() override {
        ReciboTeste::SetUp();
        Registro() = RegistroJanelas();
        Registra_Janelas_Entrega();
        Midias_Removiveis = [] { return QStringList(); };
        rotinaAnterior_ = Etapas_Verificacao()[0].rotina;
    }
    void TearDown() override {
        Etapas_Verificacao()[0].rotina = rotinaAnterior_;
        Registro() = RegistroJanelas();
        Mostra_Impressao_Recibo = nullptr;
        Gravando_Declaracao_Aberta = false;
        ReciboTeste::TearDown();
    }
    // The legal-limit step records what the case wants, or fails the run.
    void Achados(std::function<void()> achados) {
        Etapas_Verificacao()[0].rotina = [achados](const QString&, ProgressoVerificacao&) { achados(); };
    }
    // A declaration whose identification passes every check of the run.
    qint32 Correta(const QString& cnpj) {
        const qint32 id = Nova(Escolhas(cnpj, "1", "1", "1"));
        Completa_Identificacao(id);
        return id;
    }
    static bool Pronta(frmConfirmaGerar& j) {
        return teste::Espera([&j] { return Filho<QWidget>(&j, "panBotoes")->isVisible(); });
    }
    RotinaCritica rotinaAnterior_;
};

struct Estado {
    const char* nome;
    const char* codigo; // recorded by the run ("" none; "falha" the run fails)
    bool midia;         // a removable medium beside the program's own folder
    bool gravar, pendencias;
    const char* mensagem;
};

void PrintTo(const Estado& e, std::ostream* os) { *os << e.nome; }

class EstadosConfirmacao : public JanelasEntrega, public ::testing::WithParamInterface<Estado> {};

// The unit is asked for only where there is a choice: the program's own folder alone
// is no choice.
const Estado Estados[] = {
    {"sem_pendencias", "", false, true, false, ""},
    {"sem_pendencias_com_midia", "", true, true, false,
     "Selecione a letra correspondente à unidade desejada para gravação da declaração."},
    {"com_erro", "020010", false, false, true,
     "A declaração examinada apresenta erros que impedem a sua gravação para entrega à ZOL."},
    {"so_avisos", "030055", false, true, true,
     "A declaração examinada apresenta pendências que não impedem sua entrega à ZOL. Verificar se tais pendências se "
     "aplicam à situação específica do declarante."},
    {"so_avisos_com_midia", "030055", true, true, true,
     "A declaração examinada apresenta pendências que não impedem sua entrega à ZOL. Verificar se tais pendências se "
     "aplicam à situação específica do declarante. Selecione a letra correspondente à unidade desejada para gravação "
     "da declaração."},
    {"verificacao_falhou", "falha", false, false, false, ""},
};

TEST_P(EstadosConfirmacao, GravarSoSemErros) {
    const Estado& e = GetParam();
    const qint32 id = Correta(CNPJ_A);
    const QString codigo = QLatin1String(e.codigo);
    Achados([codigo] {
        if (codigo == QLatin1String("falha"))
            throw db::Erro(3021, QStringLiteral("falha de teste"));
        if (!codigo.isEmpty())
            GravaPendencia(codigo, codigo.left(2));
    });
    const QString gravadas = QDir(PastaPrograma).filePath(PastaGravadas);
    Midias_Removiveis = [midia = e.midia] { return midia ? QStringList{QStringLiteral("/media/a")} : QStringList(); };
    frmConfirmaGerar j({id});
    j.show();
    ASSERT_TRUE(Pronta(j));
    EXPECT_EQ(j.windowTitle().toStdString(), Titulo_Aplicativo.toStdString());
    EXPECT_EQ(Filho<QPushButton>(&j, "cmdGravar")->isEnabled(), e.gravar);
    EXPECT_EQ(Filho<QGroupBox>(&j, "fraDrive")->isEnabled(), e.gravar);
    EXPECT_EQ(Filho<QPushButton>(&j, "cmdExibirpendencias")->isEnabled(), e.pendencias);
    EXPECT_EQ(Filho<QLabel>(&j, "lblmensagem")->text(), QString::fromUtf8(e.mensagem));
    // One declaration: "Encerrar" is off and "Cancelar" closes.
    EXPECT_FALSE(Filho<QPushButton>(&j, "cmdEncerrar")->isEnabled());
    EXPECT_EQ(Filho<QComboBox>(&j, "cboUnidade")->currentText(), gravadas);
    QTest::mouseClick(Filho<QPushButton>(&j, "cmdCancelar"), Qt::LeftButton);
    EXPECT_FALSE(j.isVisible());
    EXPECT_FALSE(QDir(QDir(PastaPrograma).filePath(PastaGravadas)).exists() &&
                 !QDir(QDir(PastaPrograma).filePath(PastaGravadas)).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

INSTANTIATE_TEST_SUITE_P(Estados, EstadosConfirmacao, ::testing::ValuesIn(Estados),
                         [](const auto& i) { return std::string(i.param.nome); });

// The verdict on each declaration of several comes ready for the keyboard, the next
// ones' as the first, whatever answered the one before: the first button that acts on
// it has the focus (Gravar where it may be written, Pendências where errors keep it
// from being written), so Space and the access keys go on through the run.
TEST_F(JanelasEntrega, CadaDeclaracaoDeVariasProntaParaOTeclado) {
    const QString CNPJ_C = QStringLiteral("12345678000195");
    const qint32 a = Correta(CNPJ_A);
    const qint32 b = Correta(CNPJ_B);
    const qint32 c = Correta(CNPJ_C);
    // The second has an error; the third warnings only.
    Achados([b, c] {
        if (Declaracao_Atual.In_Declaracao == b)
            GravaPendencia(QStringLiteral("020010"), QStringLiteral("02"));
        else if (Declaracao_Atual.In_Declaracao == c)
            GravaPendencia(QStringLiteral("030055"), QStringLiteral("03"));
    });
    struct Passo {
        const char* cnpj;   // the declaration shown
        const char* foco;   // the button focused as its verdict shows
        Qt::Key tecla;      // then pressed on it, or with Alt (an access key)
        Qt::KeyboardModifiers modificadores;
    };
    const Passo passos[] = {
        {"11.222.333/0001-81", "cmdGravar", Qt::Key_Space, Qt::NoModifier},
        {"11.444.777/0001-61", "cmdExibirpendencias", Qt::Key_C, Qt::AltModifier},
        {"12.345.678/0001-95", "cmdGravar", Qt::Key_Space, Qt::NoModifier},
    };
    frmConfirmaGerar j({a, b, c});
    j.show();
    QApplication::setActiveWindow(&j);
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.foco);
        // An access key clicks its button a moment after the key, as a click is seen.
        ASSERT_TRUE(teste::Espera([&] {
            return Filho<QLabel>(&j, "lblCGC")->text().contains(QLatin1String(p.cnpj)) &&
                   Filho<QWidget>(&j, "panBotoes")->isVisible();
        }));
        ASSERT_NE(j.focusWidget(), nullptr);
        EXPECT_EQ(j.focusWidget()->objectName(), QLatin1String(p.foco));
        QTest::keyClick(j.focusWidget(), p.tecla, p.modificadores);
    }
    EXPECT_TRUE(teste::Espera([&j] { return !j.isVisible(); }));
    const QDir gravadas(QDir(PastaPrograma).filePath(PastaGravadas));
    QStringList pastas = gravadas.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(pastas.size(), 2) << pastas.join(u'|').toStdString() << tela.Textos().join(u'|').toStdString();
    EXPECT_TRUE(pastas.join(u'|').contains(CNPJ_A.left(8)));
    EXPECT_TRUE(pastas.join(u'|').contains(CNPJ_C.left(8)));
}

// The issue list of an earlier run is replaced only by a run that finished: one cut
// short keeps it, and the write stays off.
TEST_F(JanelasEntrega, VerificacaoInterrompidaGuardaAListaAnterior) {
    const qint32 id = Correta(CNPJ_A);
    Banco_Dados.Execute(QStringLiteral("Insert into ERRO_PENDENCIA (In_Declaracao, In_Modulo, Nu_Mensagem, In_Mensagem, "
                                       "Co_Ficha) Values (?, 1, '020010', '2', '02')"),
                        {id});
    Achados([] { throw db::Erro(3021, QStringLiteral("falha de teste")); });
    frmConfirmaGerar j({id});
    j.show();
    ASSERT_TRUE(Pronta(j));
    EXPECT_FALSE(Filho<QPushButton>(&j, "cmdGravar")->isEnabled());
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select group_concat(Nu_Mensagem) from ERRO_PENDENCIA Where "
                                               "In_Declaracao = ? And In_Modulo = 1"),
                                {id})
                  .toString(),
              QStringLiteral("020010"));
}

// A verification cut short by a disk that stays failing: the failure is told once, and
// the window stays with Gravar off, reading nothing more that would tell it again.
TEST_F(JanelasEntrega, VerificacaoQueODiscoInterrompeDizAFalhaUmaVez) {
    const qint32 id = Correta(CNPJ_A);
    teste::VfsFalha vfs;
    Banco_Dados.Close();
    Banco_Dados = pasta->abre();
    Achados([&vfs] {
        vfs.Arma(teste::VfsFalha::Leitura, 1, teste::VfsFalha::CodigoDe(teste::VfsFalha::Leitura), true);
        Banco_Dados.Valor(QStringLiteral("Select Count(*) from DECLARACAO"));
    });
    tela.caixas.clear();
    frmConfirmaGerar j({id});
    j.show();
    const bool terminou =
        teste::Espera([&j] { return !j.isVisible() || Filho<QWidget>(&j, "panBotoes")->isVisible(); });
    vfs.Desarma();
    ASSERT_TRUE(terminou);
    EXPECT_TRUE(vfs.Falhou());
    EXPECT_EQ(tela.caixas.size(), 1) << tela.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(j.isVisible());
    EXPECT_FALSE(Filho<QPushButton>(&j, "cmdGravar")->isEnabled());
    j.close();
    Banco_Dados.Close();
}

TEST_F(JanelasEntrega, UnidadePropostaPelasMidias) {
    // The program's own place shows as the folder it is, by its path.
    const QString gravadas = QDir(PastaPrograma).filePath(PastaGravadas);
    const std::pair<QStringList, QString> casos[] = {
        {{}, gravadas},
        {{QStringLiteral("/media/a")}, gravadas},
        {{QStringLiteral("/media/a"), QStringLiteral("/media/b")}, QStringLiteral("/media/a")},
    };
    for (const auto& [midias, proposta] : casos) {
        Midias_Removiveis = [m = midias] { return m; };
        const QList<Unidade> u = Unidades_Entrega();
        ASSERT_EQ(u.size(), midias.size() + 1);
        EXPECT_EQ(u.back().texto, gravadas);
        EXPECT_EQ(u[Unidade_Proposta(u)].texto, proposta);
    }
}

TEST_F(JanelasEntrega, BotaoDaBarraGravaADeclaracaoAberta) {
    const qint32 id = Correta(CNPJ_A);
    Correta(CNPJ_B);
    Achados([] {});
    Declaracao_Atual.In_Declaracao = id;
    Gravando_Declaracao_Aberta = true;
    bool listaVisivel = true;
    auto vigia = QuandoAparecer(QStringLiteral("frmConfirmaGerar"), [&](QWidget* w) {
        auto* j = static_cast<frmConfirmaGerar*>(w);
        const QWidgetList janelas = QApplication::topLevelWidgets();
        listaVisivel = std::any_of(janelas.cbegin(), janelas.cend(), [](QWidget* t) {
            return t->objectName() == QLatin1String("frmGerar_Decla") && t->isVisible();
        });
        EXPECT_TRUE(Pronta(*j));
        EXPECT_TRUE(Filho<QLabel>(j, "lblCGC")->text().contains(QStringLiteral("11.222.333/0001-81")));
        QTest::mouseClick(Filho<QPushButton>(j, "cmdGravar"), Qt::LeftButton);
        if (j->isVisible())
            j->done(QDialog::Rejected);
    });
    std::unique_ptr<QDialog> lista(Registro().janelas.at(QStringLiteral("frmGerar_Decla"))(nullptr));
    lista->exec();
    EXPECT_FALSE(listaVisivel);
    const QDir gravadas(QDir(PastaPrograma).filePath(PastaGravadas));
    EXPECT_EQ(gravadas.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1) << tela.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(gravadas.entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0).startsWith(CNPJ_A));
}

// The transmission window's address, clicked where the system opens no address (no
// browser): a box says so and holds the address on a line of its own, to be copied.
TEST_F(JanelasEntrega, EnderecoDaTransmissaoQueOSistemaNaoAbre) {
    QList<QUrl> pedidos;
    const auto antes = std::exchange(Abre_No_Sistema, [&pedidos](const QUrl& url) {
        pedidos << url;
        return false;
    });
    std::unique_ptr<QWidget> janela(Registro().janelas.at(QStringLiteral("frmKivmox"))(nullptr));
    janela->show();
    auto* link = Filho<QLabel>(janela.get(), "Label1");
    tela.caixas.clear();
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->contentsRect().left() + 4, link->height() / 2));
    Abre_No_Sistema = antes;
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].scheme(), QStringLiteral("https"));
    ASSERT_EQ(tela.caixas.size(), 1);
    EXPECT_TRUE(tela.caixas[0].texto.split(QStringLiteral("\r\n")).contains(pedidos[0].toString()))
        << tela.caixas[0].texto.toStdString();
    EXPECT_TRUE(janela->isVisible());
}

TEST_F(JanelasEntrega, NovoUsuarioGravaTransmiteEImprimeORecibo) {
    if (teste::Pdftotext().isEmpty())
        GTEST_SKIP() << "pdftotext ausente";
    Correta(CNPJ_A);
    Achados([] {});
    // Write: select the declaration, Ok, then "Gravar" in the confirmation.
    auto gravar = QuandoAparecer(QStringLiteral("frmConfirmaGerar"), [](QWidget* w) {
        auto* j = static_cast<frmConfirmaGerar*>(w);
        EXPECT_TRUE(Pronta(*j));
        QTest::mouseClick(Filho<QPushButton>(j, "cmdGravar"), Qt::LeftButton);
        if (j->isVisible())
            j->done(QDialog::Rejected);
    });
    auto selecao = QuandoAparecer(QStringLiteral("frmGerar_Decla"), [](QWidget* w) {
        Filho<QTableView>(w, "grdMEK")->selectRow(0);
        QTest::mouseClick(Filho<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        QTest::mouseClick(Filho<QPushButton>(w, "cmdCancelar"), Qt::LeftButton);
    });
    std::unique_ptr<QDialog>(Registro().janelas.at(QStringLiteral("frmGerar_Decla"))(nullptr))->exec();
    const QStringList pastas = QDir(QDir(PastaPrograma).filePath(PastaGravadas)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(pastas.size(), 1);
    tela.caixas.clear();

    // Transmit and print: the program's own unit, the list, the row, Ok.
    const auto pelaLista = [](const char* modo) {
        ModoRecibo = QLatin1String(modo);
        auto lista = QuandoAparecer(QStringLiteral("frmMostraDclaGerada"), [](QWidget* w) {
            auto* grade = Filho<QTableView>(w, "Grid");
            ASSERT_EQ(grade->model()->rowCount(), 1);
            grade->selectRow(0);
            QTest::mouseClick(Filho<QPushButton>(w, "cmdOk"), Qt::LeftButton);
            EXPECT_EQ(grade->model()->index(0, CG_Transmitida).data().toString(), QStringLiteral("Sim"));
            QTest::mouseClick(Filho<QPushButton>(w, "cmdCancelar"), Qt::LeftButton);
        });
        auto unidade = QuandoAparecer(QStringLiteral("frmImprimirRecibo"), [](QWidget* w) {
            EXPECT_EQ(Filho<QComboBox>(w, "cboUnidade")->currentText(),
                      QDir(PastaPrograma).filePath(PastaGravadas));
            EXPECT_FALSE(Filho<QCheckBox>(w, "chkTransmitirDigital")->isVisible());
            QTest::mouseClick(Filho<QPushButton>(w, "cmdOk"), Qt::LeftButton);
        });
        std::unique_ptr<QDialog>(Registro().janelas.at(QStringLiteral("frmImprimirRecibo"))(nullptr))->exec();
    };
    pelaLista("Kivmox");
    ASSERT_EQ(tela.caixas.size(), 1);
    EXPECT_TRUE(tela.caixas[0].texto.endsWith(QStringLiteral("Declaração recebida.")));
    const QString pdf = config.filePath(QStringLiteral("recibo.pdf"));
    impressao::ImpressoraQt impressoraPdf(pdf);
    DefineImpressora(&impressoraPdf);
    pelaLista("Recibo");
    DefineImpressora(&impressora);
    const QString texto = teste::TextoDoPdf(pdf);
    for (const char* trecho : {"RECIBO DE ENTREGA DA VORN 2009", "CNPJ: 11.222.333/0001-81", "pelo Agente Receptor MOVARI",
                               "em 15/06/2009 às 10:20:30", "DADOS DO REPRESENTANTE DA PESSOA JURÍDICA"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
}

} // namespace
