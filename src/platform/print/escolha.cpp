#include "escolha.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <memory>

namespace impressao {

std::function<QStringList()> Impressoras_Sistema = [] { return QPrinterInfo::availablePrinterNames(); };

std::function<int(QPrintDialog&)> Mostra_Dialogo_Impressora = [](QPrintDialog& dialogo) {
    return dialogo.exec();
};

namespace {

struct Escolha {
    std::unique_ptr<QPrinter> impressora; // empty until the user chooses
    QString arquivo;                      // the PDF file chosen; empty for a printer
    int geracao = 0;
};

Escolha& Atual() {
    static Escolha e;
    return e;
}

// The system's default printer, or a PDF printer without a file when there is none.
void Padrao_Sistema(QPrinter& impressora) {
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    if (!padrao.isNull())
        impressora.setPrinterName(padrao.printerName());
}

// What a set-up holds, from one printer to another: the printer or PDF first, since
// choosing a printer gives the page that printer's defaults. A file's name is not
// given: the document for a file is made apart and put in place by the checked writer.
void Copia_Configuracao(const QPrinter& de, QPrinter& para) {
    if (de.outputFormat() == QPrinter::PdfFormat)
        para.setOutputFormat(QPrinter::PdfFormat);
    else
        para.setPrinterName(de.printerName());
    para.setPageLayout(de.pageLayout());
    para.setCopyCount(de.copyCount());
    para.setCollateCopies(de.collateCopies());
    para.setDuplex(de.duplex());
    para.setColorMode(de.colorMode());
}

// The name of a first PDF file, before the user chooses one.
const QString NomeSugerido = QStringLiteral("declaracao");

// The set-up's dialog. A PDF file chosen is never written over: each print goes to the
// first free one of its numbered names. So Ok takes a file that stands as it is, without
// Qt's question whether to overwrite it (whose "Sim" would print elsewhere all the same)
// and without its trial opening of that file for appending; any other name goes through
// Qt's checks.
//
// Without a file chosen, Qt names the document's file after the printer's document name
// on some platforms and offers only a folder on others: the folder then gets the same
// name.
class DialogoConfiguracao : public QPrintDialog {
  public:
    DialogoConfiguracao(QPrinter* impressora, QWidget* pai) : QPrintDialog(impressora, pai) {
        // Qt checks the fields when Ok is pressed, before it accepts.
        if (auto* botoes = findChild<QDialogButtonBox*>()) {
            disconnect(botoes, &QDialogButtonBox::accepted, nullptr, nullptr);
            connect(botoes, &QDialogButtonBox::accepted, this, &DialogoConfiguracao::Confere);
            // Ok keeps the set-up and prints nothing: it does not bear Qt's "Print".
            if (QPushButton* ok = botoes->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("OK"));
        }
    }

    void setVisible(bool visivel) override {
        QPrintDialog::setVisible(visivel);
        QLineEdit* nome = Linha_Arquivo();
        if (visivel && nome && nome->text().endsWith(QLatin1Char('/')))
            nome->setText(nome->text() + NomeSugerido + QStringLiteral(".pdf"));
    }

  private:
    QLineEdit* Linha_Arquivo() const { return findChild<QLineEdit*>(QStringLiteral("filename")); }

    // Qt's checks of the fields, but for a PDF file that stands.
    void Confere() {
        const QLineEdit* nome = Linha_Arquivo();
        const QFileInfo arquivo(nome ? nome->text() : QString());
        if ((nome && nome->isEnabled() && !nome->text().isEmpty() &&
             (arquivo.isSymLink() || (arquivo.exists() && !arquivo.isDir()))) ||
            !QMetaObject::invokeMethod(this, "_q_checkFields"))
            accept();
    }
};

} // namespace

bool Configura_Impressora(QWidget* pai, const std::function<void(QPrintDialog&)>& prepara) {
    QPrinter rascunho(QPrinter::HighResolution);
    Aplica_Escolha(rascunho);
    // The dialog shows the file chosen before. This printer only carries the dialog's
    // answers: nothing is ever printed on it.
    if (!Atual().arquivo.isEmpty())
        rascunho.setOutputFileName(Atual().arquivo);
    // Without a file chosen the dialog suggests one named after the document.
    rascunho.setDocName(NomeSugerido);
    DialogoConfiguracao dialogo(&rascunho, pai);
    // A set-up, not a print: the pages to print are not asked; a PDF file is offered.
    dialogo.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                       QAbstractPrintDialog::PrintCollateCopies);
    if (prepara)
        prepara(dialogo);
    if (Mostra_Dialogo_Impressora(dialogo) != QDialog::Accepted)
        return false;
    Escolha& e = Atual();
    e.impressora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    Copia_Configuracao(rascunho, *e.impressora);
    e.arquivo = rascunho.outputFormat() == QPrinter::PdfFormat ? rascunho.outputFileName() : QString();
    ++e.geracao;
    return true;
}

bool Impressora_Escolhida() { return Atual().impressora != nullptr; }

int Geracao_Escolha() { return Atual().geracao; }

void Aplica_Escolha(QPrinter& impressora) {
    if (const auto& escolhida = Atual().impressora)
        Copia_Configuracao(*escolhida, impressora);
    else
        Padrao_Sistema(impressora);
}

QString Arquivo_Escolhido() { return Atual().impressora ? Atual().arquivo : QString(); }

QString Nome_Numerado(const QString& arquivo, int n) {
    if (n <= 1)
        return arquivo;
    const QFileInfo info(arquivo);
    const QString sufixo = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('-') + QString::number(n) + sufixo);
}

QVariantMap Escolha_Guardavel() {
    const auto& escolhida = Atual().impressora;
    if (!escolhida)
        return {};
    QVariantMap guardada;
    if (escolhida->outputFormat() == QPrinter::PdfFormat)
        guardada.insert(QStringLiteral("Arquivo"), Atual().arquivo);
    else
        guardada.insert(QStringLiteral("Nome"), escolhida->printerName());
    const QPageLayout pagina = escolhida->pageLayout();
    const QSizeF papel = pagina.pageSize().size(QPageSize::Millimeter);
    guardada.insert(QStringLiteral("PapelLargura"), papel.width());
    guardada.insert(QStringLiteral("PapelAltura"), papel.height());
    guardada.insert(QStringLiteral("Orientacao"), pagina.orientation() == QPageLayout::Landscape
                                                      ? QStringLiteral("Paisagem")
                                                      : QStringLiteral("Retrato"));
    return guardada;
}

bool Restaura_Escolha(const QVariantMap& guardada) {
    const QString nome = guardada.value(QStringLiteral("Nome")).toString();
    const QString arquivo = guardada.value(QStringLiteral("Arquivo")).toString();
    if (nome.isEmpty() == arquivo.isEmpty())
        return false;
    if (!nome.isEmpty() && !Impressoras_Sistema().contains(nome))
        return false;
    if (!arquivo.isEmpty() && !QFileInfo(QFileInfo(arquivo).absolutePath()).isDir())
        return false;
    auto impressora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (arquivo.isEmpty())
        impressora->setPrinterName(nome);
    else
        impressora->setOutputFormat(QPrinter::PdfFormat);
    bool larguraLida = false;
    bool alturaLida = false;
    const double largura = guardada.value(QStringLiteral("PapelLargura")).toDouble(&larguraLida);
    const double altura = guardada.value(QStringLiteral("PapelAltura")).toDouble(&alturaLida);
    // A standard paper is found again by its size.
    if (larguraLida && alturaLida && largura > 0 && altura > 0)
        impressora->setPageSize(
            QPageSize(QSizeF(largura, altura), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    impressora->setPageOrientation(guardada.value(QStringLiteral("Orientacao")).toString() ==
                                           QLatin1String("Paisagem")
                                       ? QPageLayout::Landscape
                                       : QPageLayout::Portrait);
    Escolha& e = Atual();
    e.impressora = std::move(impressora);
    e.arquivo = arquivo;
    ++e.geracao;
    return true;
}

void Esquece_Escolha() {
    Escolha& e = Atual();
    e.impressora.reset();
    e.arquivo.clear();
    ++e.geracao;
}

bool Ha_Onde_Imprimir() {
    if (!Arquivo_Escolhido().isEmpty())
        return true;
    return !Impressoras_Sistema().isEmpty();
}

} // namespace impressao
