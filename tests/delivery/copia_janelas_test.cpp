// The backup and restore dialogs offscreen, driven as a user drives them: a backup to
// a folder, the copy listed when that folder is chosen and restored from the list, and
// Cancel in the progress window.

#include "copia_teste.h"

#include "delivery/janelas/frmUtil_Conf_Backup_Restaura.h"
#include "delivery/janelas/janelas_copia.h"
#include "shell/preferencias.h"
#include "shell/protecao.h"
#include "shell/registro_janelas.h"
#include "support/pasta_em_vista.h"
#include "support/vfs_falha.h"
#include "shell/aplicacao.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QProgressBar>
#include <QStorageInfo>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace {

template <typename T> T* Filho(QWidget* w, const char* nome) {
    T* f = w->findChild<T*>(QLatin1String(nome));
    EXPECT_NE(f, nullptr) << nome;
    return f;
}

class JanelasCopia : public CopiaTeste {
  protected:
    void SetUp() override {
        CopiaTeste::SetUp();
        Registra_Janelas_Copia();
        PastaPrograma = pasta->caminho();
        Intervalo_Cede_Copia = 0;
    }
    void TearDown() override {
        Intervalo_Cede_Copia = 15;
        CopiaTeste::TearDown();
    }

    std::unique_ptr<QDialog> Abre(const char* nome) {
        std::unique_ptr<QDialog> j(Registro().janelas.at(QLatin1String(nome))(nullptr));
        j->show();
        QApplication::processEvents();
        return j;
    }

    // Chooses the folder in the dialog's drive list and folder tree.
    static void Escolhe_Pasta(QDialog* janela, const QString& pasta) {
        auto* drive = Filho<QComboBox>(janela, "DrvDrive");
        const int i = drive->findData(QStorageInfo(pasta).rootPath());
        ASSERT_GE(i, 0) << pasta.toStdString();
        drive->setCurrentIndex(i);
        auto* arvore = Filho<QTreeView>(janela, "Dir1");
        auto* modelo = qobject_cast<QFileSystemModel*>(arvore->model());
        arvore->setCurrentIndex(modelo->index(pasta));
        QApplication::processEvents();
    }

    // The folder the dialog's tree stands on.
    static QString Pasta_Escolhida(QDialog* janela) {
        auto* arvore = Filho<QTreeView>(janela, "Dir1");
        auto* modelo = qobject_cast<QFileSystemModel*>(arvore->model());
        return arvore->currentIndex().isValid() ? modelo->filePath(arvore->currentIndex())
                                                : Filho<QComboBox>(janela, "DrvDrive")->currentData().toString();
    }

    static void Clica_Linha(QTableView* grade, int linha) {
        const QRect r = grade->visualRect(grade->model()->index(linha, 1));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST_F(JanelasCopia, GravaERecuperaPelasJanelas) {
    const qint32 id = Completa(CNPJ_A);
    Cria(Escolhas(CNPJ_B, "1", "1", "1"));
    Banco_Dados.Execute(QStringLiteral("Update PJ_IR_FONTE Set Va_IRRF = 10 Where In_Declaracao = ?"), {id});
    const QString antes = Conteudo(id);

    auto backup = Abre("frmUtil_Backup");
    auto* grade = Filho<QTableView>(backup.get(), "grdGERABKP_RESTAURA");
    auto* ok = Filho<QPushButton>(backup.get(), "cmdOk");
    ASSERT_EQ(grade->model()->rowCount(), 2);
    // Nothing used before: the tree starts at the user's home.
    EXPECT_EQ(Pasta_Escolhida(backup.get()), QDir::homePath());
    EXPECT_FALSE(ok->isEnabled());
    Escolhe_Pasta(backup.get(), destino->caminho());
    int linha = 0;
    auto* modelo = qobject_cast<QStandardItemModel*>(grade->model());
    while (linha < modelo->rowCount() && modelo->item(linha, 0)->data(Qt::UserRole).toInt() != id)
        ++linha;
    Clica_Linha(grade, linha);
    ASSERT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(tela.Textos(), QStringList{QStringLiteral("Declaração copiada com sucesso.")});
    EXPECT_TRUE(QFile::exists(destino->arquivo(QStringLiteral("11222333/11222333000181-VORN-2009-2008-ORIGI.DBK"))));
    EXPECT_TRUE(backup->isVisible()); // the dialog stays for more copies
    // The copy is made: the button closes the dialog, it cancels nothing.
    EXPECT_EQ(Filho<QPushButton>(backup.get(), "cmdCancelar")->text(), QStringLiteral("&Fechar"));
    backup.reset();
    // The next backup starts where the last one wrote, and so does the restore, with
    // the copy listed.
    EXPECT_EQ(Pasta_Escolhida(Abre("frmUtil_Backup").get()), destino->caminho());

    Banco_Dados.Execute(QStringLiteral("Update PJ_IR_FONTE Set Va_IRRF = 11 Where In_Declaracao = ?"), {id});
    auto restaura = Abre("frmUtil_Restaurar");
    auto* lista = Filho<QTableView>(restaura.get(), "grdGeraBkp_Restaura");
    EXPECT_EQ(Pasta_Escolhida(restaura.get()), destino->caminho());
    EXPECT_EQ(lista->model()->rowCount(), 1);
    Escolhe_Pasta(restaura.get(), destino->arquivo(QStringLiteral("11222333")));
    EXPECT_EQ(lista->model()->rowCount(), 0);
    Escolhe_Pasta(restaura.get(), destino->caminho());
    ASSERT_EQ(lista->model()->rowCount(), 1);
    EXPECT_EQ(lista->model()->index(0, 0).data().toString(), QStringLiteral("11.222.333/0001-81"));
    tela.caixas.clear();
    Clica_Linha(lista, 0);
    QTest::mouseClick(Filho<QPushButton>(restaura.get(), "cmdOk"), Qt::LeftButton);
    ASSERT_EQ(tela.caixas.size(), 2) << tela.Textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(tela.caixas[1].texto, QStringLiteral("Declaração recuperada com sucesso."));
    const qint64 novo = Banco_Dados
                            .Valor(QStringLiteral("Select In_Declaracao from DECLARACAO Where Nu_CNPJ = ?"), {CNPJ_A})
                            .toLongLong();
    EXPECT_NE(novo, id);
    EXPECT_EQ(Conteudo(novo), antes);
    restaura.reset();
    EXPECT_EQ(Pasta_Escolhida(Abre("frmUtil_Restaurar").get()), destino->caminho());
    // A folder kept that is gone: the home again.
    destino.reset();
    EXPECT_EQ(Pasta_Escolhida(Abre("frmUtil_Restaurar").get()), QDir::homePath());
}

// Cancel in the progress window abandons the declaration being copied; the next one
// is copied.
class TelaQueCancela : public TelaGravada {
  public:
    QString cancelada;
    void Cede() override {
        QWidget* w = QApplication::activeModalWidget();
        if (!cancelada.isEmpty() || !w || w->objectName() != QLatin1String("frmUtil_Conf_Backup_Restaura"))
            return;
        if (w->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->value() < 5)
            return;
        cancelada = w->findChild<QLabel*>(QStringLiteral("lblCGC"))->text();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
    }
};

TEST_F(JanelasCopia, CancelarAbandonaSoADeclaracaoAtual) {
    TelaQueCancela cancela;
    DefineTela(&cancela);
    Completa(CNPJ_A);
    Completa(CNPJ_B);
    auto backup = Abre("frmUtil_Backup");
    Escolhe_Pasta(backup.get(), destino->caminho());
    QTest::mouseClick(Filho<QPushButton>(backup.get(), "cmdTodas"), Qt::LeftButton);
    QTest::mouseClick(Filho<QPushButton>(backup.get(), "cmdOk"), Qt::LeftButton);
    DefineTela(&tela);
    ASSERT_FALSE(cancela.cancelada.isEmpty());
    EXPECT_EQ(cancela.Textos(), (QStringList{QStringLiteral("Gravação da cópia de segurança atual cancelada."),
                                             QStringLiteral("Declaração copiada com sucesso.")}));
    const QString a = destino->arquivo(QStringLiteral("11222333/11222333000181-VORN-2009-2008-ORIGI.DBK"));
    const QString b = destino->arquivo(QStringLiteral("11444777/11444777000161-VORN-2009-2008-ORIGI.DBK"));
    const bool aCancelada = cancela.cancelada == QLatin1String("11.222.333/0001-81");
    EXPECT_EQ(QFile::exists(a), !aCancelada);
    EXPECT_EQ(QFile::exists(b), aCancelada);
}

// Counts the database's reads up to the first box: the reads of its catalogue text
// come last.
class TelaQueConta : public TelaGravada {
  public:
    explicit TelaQueConta(const teste::VfsFalha& vfs) : vfs_(&vfs) {}
    int leiturasAteACaixa = -1;
    int Caixa(const QString& texto, int estilo, const QString& titulo) override {
        if (leiturasAteACaixa < 0)
            leiturasAteACaixa = vfs_->Contagem(teste::VfsFalha::Leitura);
        return TelaGravada::Caixa(texto, estilo, titulo);
    }

  private:
    const teste::VfsFalha* vfs_;
};

// The disk fails as the catalogue text of the first question of a backup (001220, a
// copy already there) or of a restore (001330, the declaration already there) is read,
// inside the progress window's timer: the failure is this declaration's, shown as the
// copy's own failures are, in the catalogue's words (the last declaration: no question
// to go on), the window closes, nothing escapes it and no declaration changes.
TEST_F(JanelasCopia, LeituraQueFalhaNaPrimeiraPerguntaNaoEscapaDaJanela) {
    const qint32 id = Completa(CNPJ_A);
    const QString copia = Grava(id);
    const ItemCopia item = Item(copia);
    const QString antes = Conteudo(id);
    const QString erroDisco = Banco_Dados.Valor(QStringLiteral("Select No_Mensagem from CB_MENSAGENS Where "
                                                               "CO_MENSAGEM = '009020'"))
                                  .toString()
                                  .replace(QLatin1String("##"), QLatin1String("\n"));
    teste::VfsFalha vfs;
    Banco_Dados.Close();
    Banco_Dados = db::Banco::Abrir(pasta->banco());
    const auto janela = [&](bool copiar) {
        return copiar ? std::make_unique<frmUtil_Conf_Backup_Restaura>(destino->caminho(), QList<qint64>{id})
                      : std::make_unique<frmUtil_Conf_Backup_Restaura>(QList<ItemCopia>{item});
    };
    for (bool copiar : {true, false}) {
        const char* nome = copiar ? "cópia" : "recuperação";
        // A run that answers No counts the reads up to the question; the one before it
        // fills the caches as they are when the reads fail.
        TelaQueConta conta(vfs);
        for (int vez = 0; vez < 2; ++vez) {
            conta = TelaQueConta(vfs);
            conta.respostas = {vbNo};
            DefineTela(&conta);
            vfs.Conta();
            janela(copiar)->exec();
        }
        ASSERT_FALSE(conta.caixas.isEmpty()) << nome;
        ASSERT_EQ(conta.caixas[0].estilo & 7, vbYesNoCancel) << nome << ": " << conta.caixas[0].texto.toStdString();
        ASSERT_GT(conta.leiturasAteACaixa, 0) << nome;

        tela.caixas.clear();
        DefineTela(&tela);
        vfs.Arma(teste::VfsFalha::Leitura, conta.leiturasAteACaixa, SQLITE_IOERR_READ, true);
        auto j = janela(copiar);
        EXPECT_NO_THROW(j->exec()) << nome;
        vfs.Desarma();
        EXPECT_TRUE(vfs.Falhou()) << nome;
        EXPECT_FALSE(j->isVisible()) << nome;
        ASSERT_EQ(tela.caixas.size(), 1) << nome << ": " << tela.Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(tela.caixas[0].texto.startsWith(erroDisco)) << nome << ": " << tela.caixas[0].texto.toStdString();
        EXPECT_EQ(Banco_Dados.NivelTransacao(), 0) << nome;
        EXPECT_EQ(Conteudo(id), antes) << nome;
        EXPECT_EQ(Conta_Declaracoes(), 1) << nome;
    }
    Banco_Dados.Close();
}

// The restore dialog cannot read the layout its list of copies needs: it says so once
// and does not open, rather than listing the folder as holding no copy, again for each
// folder it passes on its way to the one it starts at.
TEST_F(JanelasCopia, RecuperacaoQueNaoLeSuaListaNaoAbre) {
    const qint32 id = Completa(CNPJ_A);
    Grava(id);
    ASSERT_TRUE(Grava_Preferencia(PreferenciaPastaRestauracao, destino->caminho()));
    const QString erroDisco = Banco_Dados.Valor(QStringLiteral("Select No_Mensagem from CB_MENSAGENS Where "
                                                               "CO_MENSAGEM = '009020'"))
                                  .toString()
                                  .replace(QLatin1String("##"), QLatin1String("\n"));
    teste::VfsFalha vfs;
    for (bool seguintes : {false, true}) {
        // A connection of its own: nothing of the layout read before.
        Banco_Dados.Close();
        Banco_Dados = db::Banco::Abrir(pasta->banco());
        tela.caixas.clear();
        std::unique_ptr<QDialog> janela;
        vfs.Arma(teste::VfsFalha::Leitura, 1, SQLITE_IOERR_READ, seguintes);
        const bool aberta = Executa_Operacao([&] { janela.reset(Registro().janelas.at(QStringLiteral("frmUtil_Restaurar"))(nullptr)); });
        vfs.Desarma();
        EXPECT_TRUE(vfs.Falhou()) << seguintes;
        EXPECT_FALSE(aberta) << seguintes;
        EXPECT_EQ(janela, nullptr) << seguintes;
        EXPECT_EQ(tela.Textos().join(QLatin1Char('|')).toStdString(), erroDisco.toStdString()) << seguintes;
        // Once the disk reads again, the list is there.
        ASSERT_TRUE(Executa_Operacao([&] { janela.reset(Registro().janelas.at(QStringLiteral("frmUtil_Restaurar"))(nullptr)); }));
        EXPECT_EQ(Filho<QTableView>(janela.get(), "grdGeraBkp_Restaura")->model()->rowCount(), 1) << seguintes;
    }
    Banco_Dados.Close();
}

// Each dialog's folder tree opens at the folder it starts at, far down its file
// system or 12 levels below its root: the folder chosen, open, its name in view.
TEST_F(JanelasCopia, ArvoreAbreNaPastaEscolhida) {
    for (const QString& escolhida : {teste::Pasta_Distante(destino->caminho()), teste::Pasta_Funda(destino->caminho(), 12)}) {
        for (const auto& [janela, chave] : {std::pair{"frmUtil_Backup", PreferenciaPastaCopia},
                                            std::pair{"frmUtil_Restaurar", PreferenciaPastaRestauracao}}) {
            ASSERT_TRUE(Grava_Preferencia(chave, escolhida));
            auto j = Abre(janela);
            EXPECT_EQ(Pasta_Escolhida(j.get()), escolhida) << janela;
            EXPECT_TRUE(teste::Pasta_Em_Vista(j.get(), escolhida)) << janela << " " << escolhida.toStdString();
        }
    }
}

TEST_F(JanelasCopia, SemDeclaracoesNadaParaCopiar) {
    auto backup = Abre("frmUtil_Backup");
    EXPECT_FALSE(Filho<QPushButton>(backup.get(), "cmdOk")->isEnabled());
    EXPECT_FALSE(Filho<QPushButton>(backup.get(), "cmdTodas")->isEnabled());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
