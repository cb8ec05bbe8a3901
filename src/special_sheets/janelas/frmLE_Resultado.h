#pragma once
// The window of sheet 35: the engine's grid of the sheet for the current company
// (Seq_Empresa_Atual) under a header naming it. Each save of the sheet (the window
// losing the focus, closing, or the save before a menu command) writes the company's
// result of the period back into its sheet-34 row, in the sheet's transaction.

#include "sheets/janelas/frmGenerico.h"

#include <array>

class QLabel;

class frmLE_Resultado : public frmGenerico {
    Q_OBJECT
  public:
    explicit frmLE_Resultado(QWidget* pai = nullptr);

    std::array<QLabel*, 3> lblEmpresa{};

  protected:
    DimensoesGrade Medidas(double hs, double vs) const override;
    void Grava_Junto() override;
};
