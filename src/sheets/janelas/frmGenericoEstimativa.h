#pragma once
// The window of the monthly estimate sheets 11 and 16: the one-column sheet grid with
// the pair of options that chooses, month by month, how the month's tax base is
// determined. The options always show the basis of the month first in view.

#include "frmGenerico.h"

class QRadioButton;

class frmGenericoEstimativa : public frmGenerico {
    Q_OBJECT
public:
    explicit frmGenericoEstimativa(QWidget* pai = nullptr);

    // The month of the value area's first visible column.
    int MesEmVista() const;
    QRadioButton* Opcao(int indice) const { return opcao_[indice]; }

protected:
    void showEvent(QShowEvent* evento) override;
    DimensoesGrade Medidas(double hs, double vs) const override;
    void MudaPeriodo() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MudaBase(int indice);
    void AplicaRegras();
    void VoltaParaGrade();
    // Alt+R, Alt+B and Alt+I typed in the grid: the focus goes to the option that shows
    // the basis of the current column's month; nothing is chosen.
    bool AtalhoDaGrade(QObject* objeto, QEvent* evento);

    QRadioButton* opcao_[2];
    // The options' box in the tall heading over the description column.
    QWidget* caixaOpcoes_;
    bool ignoraClique_ = false;
    bool seguindo_ = false;
};
