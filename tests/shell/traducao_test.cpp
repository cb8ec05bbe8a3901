// Qt's own dialogs in Portuguese, as the program's windows speak: the print set-up and
// the file dialog it opens for a PDF file read their buttons and labels in Portuguese
// once the program installed Qt's translation; without the translation file nothing is
// installed and the program goes on.

#include "platform/print/escolha.h"
#include "shell/traducao_qt.h"
#include "support/banco_teste.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QPrintDialog>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// What a dialog shows in words: its buttons, labels and group titles, without the
// ampersands that mark their keys.
QStringList Textos(const QWidget* dialogo) {
    QStringList t;
    for (const auto* b : dialogo->findChildren<QAbstractButton*>())
        t << b->text();
    for (const auto* l : dialogo->findChildren<QLabel*>())
        t << l->text();
    for (const auto* g : dialogo->findChildren<QGroupBox*>())
        t << g->title();
    t.replaceInStrings(QStringLiteral("&"), QString());
    return t;
}

// The print set-up as the menu shows it, and the file dialog its "..." button opens for
// the PDF file: the words of each.
std::pair<QStringList, QStringList> Textos_Da_Configuracao() {
    QStringList impressora, arquivo;
    auto antes = std::exchange(impressao::Mostra_Dialogo_Impressora, [&](QPrintDialog& dialogo) {
        dialogo.show();
        impressora = Textos(&dialogo);
        // The file is chosen for the PDF printer.
        auto* escolhe = dialogo.findChild<QToolButton*>();
        if (escolhe && !escolhe->isEnabled())
            for (auto* nomes : dialogo.findChildren<QComboBox*>()) {
                const int pdf = nomes->findText(QStringLiteral("PDF"), Qt::MatchContains);
                if (pdf >= 0)
                    nomes->setCurrentIndex(pdf);
            }
        EXPECT_TRUE(escolhe && escolhe->isEnabled());
        if (escolhe && escolhe->isEnabled()) {
            QTimer::singleShot(0, [&] {
                auto* modal = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                EXPECT_NE(modal, nullptr);
                if (!modal)
                    return;
                arquivo = Textos(modal);
                modal->reject();
            });
            escolhe->click();
        }
        return int(QDialog::Rejected);
    });
    impressao::Configura_Impressora(nullptr, [](QPrintDialog& d) {
        d.setWindowTitle(QStringLiteral("Configurar Impressora"));
    });
    impressao::Mostra_Dialogo_Impressora = std::move(antes);
    return {impressora, arquivo};
}

TEST(TraducaoQt, ConfiguracaoDaImpressoraEArquivoEmPortugues) {
    std::unique_ptr<QTranslator> traducao(Instala_Traducao_Qt());
    ASSERT_NE(traducao, nullptr)
        << "qtbase_pt_BR.qm em "
        << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
    const auto [impressora, arquivo] = Textos_Da_Configuracao();
    const struct {
        const char* dialogo;
        const QStringList& textos;
        QStringList portugues, ingles;
    } casos[] = {
        {"configuração da impressora",
         impressora,
         {"Impressora", "Nome:", "Propriedades", "Arquivo de saída:", "Opções >>", "OK", "Cancelar"},
         {"Printer", "Name:", "Properties", "Output file:", "Options >>", "Print", "Cancel"}},
        {"escolha do arquivo",
         arquivo,
         {"Procurar em:", "Nome do arquivo:", "Arquivos do tipo:", "Salvar", "Cancelar"},
         {"Look in:", "File name:", "Files of type:", "Save", "Cancel"}},
    };
    for (const auto& c : casos) {
        for (const QString& t : c.portugues)
            EXPECT_TRUE(c.textos.contains(t)) << c.dialogo << ": " << t.toStdString() << " em "
                                              << c.textos.join('|').toStdString();
        for (const QString& t : c.ingles)
            EXPECT_FALSE(c.textos.contains(t)) << c.dialogo << ": " << t.toStdString();
    }
}

// Without the translation file the program starts all the same, Qt's dialogs in English.
TEST(TraducaoQt, SemArquivoDeTraducaoNadaInstalado) {
    teste::PastaTemporaria vazia;
    EXPECT_EQ(Instala_Traducao_Qt(vazia.caminho()), nullptr);
    const QStringList impressora = Textos_Da_Configuracao().first;
    EXPECT_TRUE(impressora.contains(QStringLiteral("Cancel")))
        << impressora.join('|').toStdString();
}

} // namespace
