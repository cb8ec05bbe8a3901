// Importar's narrow folder tree over a folder 8, 12 and 20 levels down its file system,
// under each window manager and with none (tests/figuras/gerenciador.sh), walked as a
// user walks it: a click on a row and the keys Up, Down, Left, Right, Home and End,
// through the X server, once the tree has read the folders it shows. After each, the
// tree stands on the row the move leads to and that row's name comes into the tree's
// visible area.

#include "../declaration/declaracao_teste.h"
#include "moldura.h"

#include "import/janelas/frmImportar.h"
#include "shell/aplicacao.h"
#include "shell/preferencias.h"
#include "support/espera.h"
#include "support/pasta_em_vista.h"
#include "support/teclado_x.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ArvoreDoImportar : public DeclaracaoTeste {
  protected:
    void SetUp() override {
        if (!teste::TecladoX::Disponivel())
            GTEST_SKIP() << "sem servidor X, xdotool ou setxkbmap: nenhuma tecla vem do teclado";
        DeclaracaoTeste::SetUp();
        teclado = std::make_unique<teste::TecladoX>();
        ASSERT_TRUE(teclado->Pronto());
    }
    void TearDown() override {
        teclado.reset();
        DeclaracaoTeste::TearDown();
    }

    // The name's place, for a failure's message.
    static std::string Onde(const QTreeView* arvore, const QModelIndex& linha) {
        const QRect r = arvore->visualRect(linha);
        return QStringLiteral("\"%1\" em (%2,%3) com %4 de largura; a área visível tem %5 x %6")
            .arg(linha.data().toString())
            .arg(r.x())
            .arg(r.y())
            .arg(arvore->sizeHintForIndex(linha).width())
            .arg(arvore->viewport()->width())
            .arg(arvore->viewport()->height())
            .toStdString();
    }

    // A click on the part of the row's name the tree shows, once it has chosen the row.
    // (The tree scrolls to the row clicked a moment later, once the click cannot be a
    // double click, only as far as shows its name.)
    void Clica(QTreeView* arvore, const QModelIndex& linha) {
        const QRect r = arvore->visualRect(linha);
        const QRect nome =
            QRect(r.topLeft(), QSize(qMin(r.width(), arvore->sizeHintForIndex(linha).width()), r.height())) &
            arvore->viewport()->rect();
        ASSERT_FALSE(nome.isEmpty()) << "a linha a clicar não está à vista: " << Onde(arvore, linha);
        const QPoint ponto = arvore->viewport()->mapToGlobal(nome.center());
        ASSERT_TRUE(teste::Xdotool({QStringLiteral("mousemove"), QString::number(ponto.x()),
                                    QString::number(ponto.y()), QStringLiteral("click"), QStringLiteral("1")}));
        ASSERT_TRUE(teste::Espera([&] { return arvore->currentIndex() == linha; })) << "o clique não escolheu a linha";
    }

    std::unique_ptr<teste::TecladoX> teclado;
};

TEST_F(ArvoreDoImportar, NomeDaPastaAtualFicaAVista) {
    // A folder of its own for each window manager and screen, made before the run, so
    // that no folder comes or goes in the tree while it is walked.
    const QString gerente = qEnvironmentVariable("VORN_GERENCIADOR");
    const QSize tamanho = QGuiApplication::primaryScreen()->size();
    const QString base = QStringLiteral(VORN_PASTA_ARVORE "/%1-%2x%3")
                             .arg(gerente.isEmpty() ? QStringLiteral("sem_gerenciador") : gerente)
                             .arg(tamanho.width())
                             .arg(tamanho.height());
    ASSERT_TRUE(QDir().mkpath(base)) << base.toStdString();
    QStringList pastas;
    for (const int niveis : {8, 12, 20})
        pastas << teste::Pasta_Funda(base, niveis);
    for (const QString& funda : std::as_const(pastas)) {
        SCOPED_TRACE(funda.toStdString());
        ASSERT_TRUE(Grava_Preferencia(PreferenciaPastaImportacao, funda));
        frmImportar janela;
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela, teste::LimiteEspera()));
        Espera_Moldura(&janela);
        ASSERT_TRUE(teste::Pasta_Em_Vista(&janela, funda));
        auto* arvore = janela.findChild<QTreeView*>(QStringLiteral("Dir1"));
        ASSERT_TRUE(arvore);
        auto* modelo = qobject_cast<QFileSystemModel*>(arvore->model());
        ASSERT_TRUE(modelo);
        // The tree reads its folders in the background and sorts their rows as they come,
        // bringing the folder back into view after each: the walk begins once it has read
        // every folder it shows and its rows stand still, as a user waits for the rows
        // to stop before clicking one.
        ASSERT_TRUE(teste::Pastas_Lidas(arvore));
        ASSERT_TRUE(Para_De_Mudar([arvore] {
            return QVariantList{arvore->verticalScrollBar()->value(), arvore->horizontalScrollBar()->value(),
                                arvore->header()->sectionSize(0)};
        })) << "as linhas da árvore";
        const QPersistentModelIndex escolhida = modelo->index(funda);
        const QPersistentModelIndex pai = escolhida.parent();
        // The name of the row comes into view, once the tree has scrolled to it.
        const auto emVista = [arvore](const QPersistentModelIndex& linha) {
            return teste::Espera([&] { return teste::Nome_Em_Vista(arvore, linha); });
        };
        // The key typed, the row it leads to (the last row shown where none is given),
        // and that row's name in view.
        const auto tecla = [&](const char* nome, QModelIndex leva) {
            SCOPED_TRACE(nome);
            ASSERT_TRUE(teclado->Teclas({QString::fromLatin1(nome)}));
            if (!leva.isValid()) {
                const QModelIndex raiz = arvore->rootIndex();
                leva = modelo->index(modelo->rowCount(raiz) - 1, 0, raiz);
                while (arvore->isExpanded(leva) && modelo->rowCount(leva) > 0)
                    leva = modelo->index(modelo->rowCount(leva) - 1, 0, leva);
            }
            ASSERT_EQ(modelo->filePath(arvore->currentIndex()).toStdString(), modelo->filePath(leva).toStdString());
            EXPECT_TRUE(emVista(leva)) << Onde(arvore, leva);
        };

        // The folder's parent clicked; then each key, from the row the move before left.
        ASSERT_NO_FATAL_FAILURE(Clica(arvore, pai));
        EXPECT_TRUE(emVista(pai)) << "clique: " << Onde(arvore, pai);
        ASSERT_NO_FATAL_FAILURE(tecla("Down", escolhida));
        ASSERT_NO_FATAL_FAILURE(tecla("Up", pai));
        ASSERT_NO_FATAL_FAILURE(tecla("Right", escolhida)); // into the open parent's folder
        ASSERT_NO_FATAL_FAILURE(tecla("Left", escolhida));  // the open folder closes
        ASSERT_NO_FATAL_FAILURE(tecla("Left", pai));
        // Up held down: the server repeats it, the tree climbing a folder a time, until
        // it stands three folders above; let go, the name of the row it stops on in view.
        const auto nivel = [](QModelIndex i) {
            int n = 0;
            for (; i.isValid(); i = i.parent())
                ++n;
            return n;
        };
        ASSERT_TRUE(teste::Xdotool({QStringLiteral("keydown"), QStringLiteral("Up")}));
        const bool subiu = teste::Espera([&] { return nivel(arvore->currentIndex()) <= nivel(pai) - 3; });
        ASSERT_TRUE(teclado->Solta(QStringLiteral("Up")));
        ASSERT_TRUE(subiu) << "a tecla segura parou em " << modelo->filePath(arvore->currentIndex()).toStdString();
        EXPECT_TRUE(emVista(arvore->currentIndex())) << Onde(arvore, arvore->currentIndex());
        ASSERT_NO_FATAL_FAILURE(tecla("Home", modelo->index(0, 0, arvore->rootIndex())));
        ASSERT_NO_FATAL_FAILURE(tecla("End", QModelIndex()));
    }
}

} // namespace

int main(int argc, char** argv) {
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
