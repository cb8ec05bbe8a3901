#pragma once
// The comparison dialog: the summaries of the new and the existing declaration side
// by side between two catalogue messages; the button pressed is left in slot 5 of
// ParametrosResumo ("1" Ok, "2" Cancelar, "3" Abrir, "4" Incluir or Alterar).

#include <QDialog>

class QGridLayout;
class QScrollArea;

class frmResumo : public QDialog {
    Q_OBJECT
  public:
    explicit frmResumo(QWidget* parent = nullptr);

  protected:
    void reject() override;

  private:
    // The two summaries at their width, as tall as they need or the screen allows.
    void dimensiona();

    QScrollArea* area_ = nullptr;
    QGridLayout* colunas_ = nullptr;
};
