#pragma once
// The about box: the program's name, the authority's names, its web address as a
// link, and the version with its date. Enter, Esc or Ok close it.

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

class frmSobre : public QDialog {
    Q_OBJECT
  public:
    explicit frmSobre(QWidget* parent = nullptr);

    QLabel* lblFrame(int indice) const { return lblFrame_[indice]; }

  protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    std::array<QLabel*, 7> lblFrame_{};
    QLabel* lbltr2000_;
    QLabel* lblItr_;
    QLabel* picFlags_;
    QPushButton* cmdOk_;
};
