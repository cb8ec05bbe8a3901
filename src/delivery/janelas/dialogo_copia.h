#pragma once
// What the backup and the restore dialogs share: the drive and folder choice, the grid
// of declarations or copies with its selection in the user's order, and the buttons
// Ok, Todas, Cancelar and Ajuda with their rules.

#include "delivery/janelas/ordem_selecao.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;
class SeletorPasta;

class DialogoCopia : public QDialog {
    Q_OBJECT
  public:
    struct Textos {
        const char* nome;
        const char* titulo;
        const char* informativo;
        const char* unidade;
        const char* pasta;
        const char* grade;
        int contextoAjuda;
        const QString& preferencia; // the key of the folder last used
    };
    DialogoCopia(const Textos& textos, QWidget* parent);

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

    virtual void ok() = 0;
    // Ok enabled and default exactly while a row is selected; Cancel default otherwise.
    void selecaoMudou();
    // Selects every row, or none when all were selected.
    void todas();
    void cancelar();
    // The grid's rows were replaced: no selection, Ok disabled.
    void gradeRecarregada();
    // A run over the folder chosen is over: the folder is the one the dialog starts at
    // next time, and Cancelar, with nothing left to cancel, becomes Fechar.
    void execucaoTerminada();

    SeletorPasta* seletor_;
    QTableView* grade_;
    QStandardItemModel* modelo_;
    QPushButton* cmdOk_;
    QPushButton* cmdTodas_;
    QPushButton* cmdCancelar_;
    OrdemSelecao ordem_;
    bool enterNaGrade_ = false;
    QString preferencia_;
};
