// The print set-up's dialog as the user meets it, in Portuguese: a PDF file that stands is
// taken without a question whether to overwrite it (the program never does: each print
// goes to the first free one of its numbered names), and the file stays as it was; the
// name the dialog suggests for a first PDF file is a Portuguese one.

#include "platform/print/escolha.h"
#include "shell/traducao_qt.h"
#include "support/banco_teste.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// What the dialog did with a file name typed over its suggestion: the suggestion, the
// boxes Ok opened (each answered "Sim"), and whether Ok took the set-up.
struct Resposta {
    QString sugerido;
    QStringList caixas;
    bool aceito = false;
    QString ok; // the text of the button that takes the set-up
};

Resposta Escolhe_Arquivo(const QString& arquivo) {
    Resposta r;
    auto antes = std::exchange(impressao::Mostra_Dialogo_Impressora, [&](QPrintDialog& dialogo) {
        dialogo.show();
        for (auto* nomes : dialogo.findChildren<QComboBox*>()) {
            const int pdf = nomes->findText(QStringLiteral("PDF"), Qt::MatchContains);
            if (pdf >= 0)
                nomes->setCurrentIndex(pdf);
        }
        QLineEdit* nome = nullptr;
        for (auto* l : dialogo.findChildren<QLineEdit*>())
            if (l->isVisible() && l->isEnabled() && l->text().endsWith(QLatin1String(".pdf")))
                nome = l;
        EXPECT_NE(nome, nullptr);
        if (!nome)
            return int(QDialog::Rejected);
        r.sugerido = nome->text();
        nome->setText(arquivo);
        QTimer responde;
        QObject::connect(&responde, &QTimer::timeout, [&] {
            if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                r.caixas << caixa->text();
                caixa->button(caixa->buttons().contains(caixa->button(QMessageBox::Yes)) ? QMessageBox::Yes
                                                                                          : QMessageBox::Ok)
                    ->click();
            }
        });
        responde.start(0);
        auto* botoes = dialogo.findChild<QDialogButtonBox*>();
        EXPECT_NE(botoes, nullptr);
        if (botoes && botoes->button(QDialogButtonBox::Ok)) {
            r.ok = botoes->button(QDialogButtonBox::Ok)->text();
            botoes->button(QDialogButtonBox::Ok)->click();
        }
        return dialogo.result();
    });
    const auto restaura = qScopeGuard([&] { impressao::Mostra_Dialogo_Impressora = std::move(antes); });
    r.aceito = impressao::Configura_Impressora(nullptr, {});
    return r;
}

TEST(ConfiguracaoImpressao, ArquivoQueExisteSemPerguntaDeSubstituir) {
    std::unique_ptr<QTranslator> traducao(Instala_Traducao_Qt());
    const auto esquece = qScopeGuard([] { impressao::Esquece_Escolha(); });
    teste::PastaTemporaria pasta;
    const QString existente = pasta.arquivo(QStringLiteral("decl.pdf"));
    {
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ANTERIOR");
    }
    const QString novo = pasta.arquivo(QStringLiteral("novo.pdf"));
    for (const QString& arquivo : {existente, novo}) {
        impressao::Esquece_Escolha();
        const Resposta r = Escolhe_Arquivo(arquivo);
        EXPECT_TRUE(r.caixas.isEmpty()) << r.caixas.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(r.aceito);
        // The button keeps the set-up; it does not say it prints.
        EXPECT_EQ(r.ok, QStringLiteral("OK"));
        EXPECT_EQ(impressao::Arquivo_Escolhido(), arquivo);
        EXPECT_EQ(QFileInfo(r.sugerido).fileName(), QStringLiteral("declaracao.pdf")) << r.sugerido.toStdString();
    }
    QFile f(existente);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ANTERIOR"));
    EXPECT_FALSE(QFileInfo::exists(novo));
}

} // namespace
