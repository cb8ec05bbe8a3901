#pragma once
// Test support: the whole program offscreen over a fresh program folder, started as
// its launch starts it. A test registers the windows of the subsystems it drives,
// starts the program (Inicia) and may close it as the user does (Encerra).

#include "data/banco_dados.h"
#include "shell/MDIVorn.h"
#include "shell/frmAbertura.h"
#include "shell/inicio.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/registro_janelas.h"
#include "support/banco_teste.h"
#include "support/duplos.h"
#include "support/espera.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace teste {

// Clicks the node of the sheet in the folder's tree, the group above it opened where it
// lies in one; false when the tree has no node of the sheet.
inline bool Clica_No_Da_Ficha(QTreeWidget* arvore, const QString& codigo) {
    // The rural variants keep the titles of the plain ones ("04AR" under "F04A").
    QString fim = QStringLiteral("- F") + codigo;
    if (codigo.size() > 2 && codigo.endsWith(QLatin1Char('R')))
        fim.chop(1);
    const auto achados = arvore->findItems(fim, Qt::MatchEndsWith | Qt::MatchRecursive);
    if (achados.isEmpty())
        return false;
    for (QTreeWidgetItem* p = achados.first()->parent(); p; p = p->parent())
        p->setExpanded(true);
    arvore->scrollToItem(achados.first());
    // The title may run past the tree's width: the click lands on its visible part.
    const QRect r = arvore->visualItemRect(achados.first());
    QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {},
                      QPoint(qMin(r.center().x(), arvore->viewport()->width() - 4), r.center().y()));
    return true;
}

class ProgramaTeste : public ::testing::Test {
  protected:
    // The windows of the subsystems the test drives.
    virtual void Registra() = 0;

    void SetUp() override {
        pastaOriginal_ = QDir::currentPath();
        DefineTela(&tela);
        QFile ajuda(pasta.arquivo(QStringLiteral("VORN2009V21.chm")));
        ASSERT_TRUE(ajuda.open(QIODevice::WriteOnly));
        Registro() = RegistroJanelas();
        Registra();
    }
    void TearDown() override {
        if (principal)
            principal->close();
        // The main window closed goes now, with the hooks it registered: the next test's
        // main window registers its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Registro() = RegistroJanelas();
        Banco_Dados.Close();
        Area_Trabalho = db::AreaTrabalho();
        Libera_Instancia();
        DefineTela(nullptr);
        QDir::setCurrent(pastaOriginal_);
    }

    // Starts the program over the folder as its launch does; the main window once loaded.
    MDIVorn* Inicia() {
        frmAbertura abertura(ambiente, pasta.caminho());
        abertura.show();
        MDIVorn* pronta = nullptr;
        QObject::connect(&abertura, &frmAbertura::PrincipalPronta, [&](MDIVorn* p) {
            pronta = p;
            QCoreApplication::exit(0);
        });
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        limite.start(LimiteEspera());
        EXPECT_EQ(QCoreApplication::exec(), 0) << tela.Textos().join('|').toStdString();
        return pronta;
    }
    // Closes the main window and lets the program end as it does at exit.
    void Encerra() {
        ASSERT_NE(principal, nullptr);
        QPointer<MDIVorn> janela = principal;
        principal->close();
        QApplication::processEvents();
        ASSERT_TRUE(janela.isNull() || !janela->isVisible());
        principal = nullptr;
        Banco_Dados.Close();
        Area_Trabalho = db::AreaTrabalho();
        Libera_Instancia();
    }

    // Opens the folder with its button and clicks the node of the sheet.
    QWidget* AbreNo(int numeroPasta, const QString& ficha) {
        // The main window is the active one again once a modal window has gone.
        principal->activateWindow();
        EXPECT_TRUE(teste::Espera([this] { return QApplication::activeWindow() == principal; }));
        const QString comeco = QStringLiteral("- F") + ficha;
        QTest::mouseClick(principal->cmdForms(numeroPasta), Qt::LeftButton);
        QTreeWidget* arvore = principal->trvForms(numeroPasta);
        const auto achados = arvore->findItems(comeco, Qt::MatchEndsWith | Qt::MatchRecursive);
        QStringList nos;
        for (QTreeWidgetItemIterator it(arvore); *it; ++it)
            nos << (*it)->text(0);
        EXPECT_FALSE(achados.isEmpty()) << comeco.toStdString() << ": " << nos.join('|').toStdString();
        if (achados.isEmpty())
            return nullptr;
        arvore->scrollToItem(achados.first());
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(achados.first()).center());
        QApplication::processEvents();
        return principal->Janela_Filha();
    }
    // Opens the sheet's node in whichever folder holds it, as the user clicks it: the
    // sheet's window once it is open, or none where no folder has the node.
    QWidget* AbreFicha(const QString& codigo) {
        principal->activateWindow();
        EXPECT_TRUE(teste::Espera([this] { return QApplication::activeWindow() == principal; }));
        for (int f = 0; f <= Qtd_Pastas; ++f) {
            QPushButton* botao = principal->cmdForms(f);
            if (!botao || !botao->isVisible())
                continue;
            QTest::mouseClick(botao, Qt::LeftButton);
            if (!Clica_No_Da_Ficha(principal->trvForms(f), codigo))
                continue;
            EXPECT_TRUE(teste::Espera([this, &codigo] { return Ficha_Corrente == codigo && principal->Janela_Filha(); }))
                << "a ficha " << codigo.toStdString() << " não abriu";
            return Ficha_Corrente == codigo ? principal->Janela_Filha() : nullptr;
        }
        return nullptr;
    }
    teste::PastaPrograma pasta;
    AmbienteFalso ambiente;
    TelaGravada tela;
    MDIVorn* principal = nullptr;

  private:
    QString pastaOriginal_;
};

} // namespace teste
