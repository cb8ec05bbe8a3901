// The whole road through the windows: a declaration written by the program's own
// writer comes back through the import dialog, in place of the stored one once the
// user agrees, and nothing of the run stays open.

#include "importacao_teste.h"
#include "entrega_teste.h"

#include "delivery/janelas/seletor_pasta.h"
#include "import/janelas/frmImportar.h"
#include "import/janelas/registro.h"
#include "shell/registro_janelas.h"
#include "support/janelas_teste.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using teste::Filho;

namespace {

class ImportacaoPelaJanela : public EntregaTeste {
  protected:
    void SetUp() override {
        EntregaTeste::SetUp();
        Registro() = RegistroJanelas();
        Registra_Janelas_Importacao();
    }
    void TearDown() override {
        Registro() = RegistroJanelas();
        EntregaTeste::TearDown();
    }
};

// Records what the import's progress panel reads under each box.
class TelaSobreOPainel : public TelaGravada {
  public:
    QWidget* janela = nullptr;
    QList<QStringList> paineis;
    int Caixa(const QString& texto, int estilo, const QString& titulo) override {
        QStringList painel;
        for (const char* n : {"lblNome", "lblCGC", "lblAnoCalendario", "lblTipo"})
            painel << Filho<QLabel>(janela, n)->text();
        paineis << painel;
        return TelaGravada::Caixa(texto, estilo, titulo);
    }
};

TEST_F(ImportacaoPelaJanela, ArquivoGravadoVoltaPeloDialogoNoLugarDaDeclaracao) {
    // The declaration as its windows leave it, so that every check of the import passes.
    const qint32 id = Nova(Respondida(Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"))));
    Como_Janelas(id);
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = 'Irmãos D''Ávila & Cia' "
                                       "Where In_Declaracao = ?"),
                        {id});
    const entrega::Gravacao g = Grava(id);
    ASSERT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada) << tela.Textos().join(u'\n').toStdString();
    // The partners and directors the file holds (sheets 50 and 51).
    int socios = 0;
    for (const QByteArray& linha : Le(g.caminho).split('\n'))
        socios += linha.startsWith("R50") || linha.startsWith("R51") ? 1 : 0;
    ASSERT_GT(socios, 0);
    const QString pastaInicial = QDir::currentPath();
    tela.caixas.clear();

    frmImportar j;
    j.show();
    j.findChild<SeletorPasta*>()->DefinePasta(QFileInfo(g.caminho).absolutePath());
    QApplication::processEvents();
    TelaSobreOPainel sobre;
    sobre.janela = &j;
    DefineTela(&sobre);
    int linhasNaLista = -1;
    auto vigia = teste::QuandoAparecer(QStringLiteral("frmErroImportacao"), [&](QWidget* erros) {
        linhasNaLista = Filho<QTableView>(erros, "TDBGrid1")->model()->rowCount();
        QTest::mouseClick(Filho<QPushButton>(erros, "ComFechar"), Qt::LeftButton);
    });
    // The delivery file is not among the proposed names: typed by hand.
    auto* nome = Filho<QLineEdit>(&j, "Text1");
    QTest::keyClicks(nome, QFileInfo(g.caminho).fileName());
    QTest::keyClick(nome, Qt::Key_Return);

    DefineTela(&tela);
    // The replacement was asked (the script answers Yes) and the import completed.
    const QStringList caixas = sobre.Textos();
    ASSERT_EQ(caixas.size(), 2) << caixas.join(u'\n').toStdString();
    // The question is asked over the panel that names what the file holds as far as it
    // was read: the company's name comes with the next record.
    EXPECT_TRUE(caixas.first().startsWith(QStringLiteral("Já existe uma declaração com a mesma identificação")))
        << caixas.first().toStdString();
    EXPECT_EQ(sobre.paineis.first().join(u'|'),
              (QStringList{QString(), QStringLiteral("11.222.333/0001-81"), AnoCalendarioAtual,
                           QStringLiteral("Original")}.join(u'|')));
    EXPECT_EQ(caixas.last(), Obtem_Mensagem(QStringLiteral("900005")));
    const qint64 nova =
        Banco_Dados.Valor(QStringLiteral("Select In_Declaracao from DECLARACAO Where Nu_CNPJ = ? And In_Operacao = 0 "
                                         "And In_Decla_Excluida = 0 And In_Importacao = '1'"),
                          {CNPJ_A})
            .toLongLong();
    EXPECT_NE(nova, 0);
    EXPECT_NE(nova, id);
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from DECLARACAO")).toInt(), 1);
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select No_Nome_Empresarial from DECLARACAO")).toString(),
              QStringLiteral("IRMAOS D'AVILA & CIA"));
    EXPECT_EQ(Linhas(QStringLiteral("PJ_DIRIGENTES_SOCIOS_TITULAR"), qint32(nova)), socios);
    // Whatever issues the run left were shown and went with the list.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Count(*) from ERRO_PENDENCIA Where In_Modulo = 3")).toInt(), 0);
    if (linhasNaLista >= 0) {
        EXPECT_GT(linhasNaLista, 0);
    }
    EXPECT_EQ(Declaracao_Atual.In_Declaracao, 0);
    EXPECT_TRUE(Filho<QWidget>(&j, "Frame1")->isVisible());
    EXPECT_EQ(QDir::currentPath(), pastaInicial);
}

} // namespace
