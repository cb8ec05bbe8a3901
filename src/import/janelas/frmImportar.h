#pragma once
// "Importar Declaração": the source panel (drive, folder, file name and the proposed
// files) and, while a run goes on, the progress panel with the identification of the
// declaration being imported. Ok imports the named file; a run that left issues opens
// their list. The working folder of the process is never changed.

#include "import/importacao.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class SeletorPasta;

// The import the Ok button runs: importacao::LerDisquete; tests replace it.
extern std::function<importacao::ResultadoImportacao(const QString&, const importacao::Progresso&)>
    Importa_Arquivo;

class frmImportar : public QDialog {
    Q_OBJECT
  public:
    explicit frmImportar(QWidget* pai = nullptr);

    // Fills the progress panel from Declaracao_Atual.
    void Atualiza_Pic();
    // The folder whose files the list proposes, ending in a separator.
    const QString& PastaArquivos() const { return PastaArquivos_; }

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

  private:
    void carregaArquivos(const QString& pasta);
    void copiaSelecionado();
    void ok();
    void importa();

    QLabel* Label1_;
    QGroupBox* Frame1_;
    SeletorPasta* seletor_;
    QLineEdit* Text1_;
    QListWidget* lstArquivos_;
    QPushButton* cmdOk_;
    QPushButton* cmdCancelar_;
    QPushButton* cmdAjuda_;
    QWidget* fraDeclaracao_;
    QProgressBar* ProgressBar1_;
    QString PastaArquivos_;
};

// Whether the file list proposes the name: one ending in "MEK", or the exercise's
// "VORN" + year + ".TXT", whatever the case.
bool Arquivo_Proposto(const QString& nome);
