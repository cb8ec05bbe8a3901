#pragma once
// "Recuperar Cópia de Segurança": the source drive and folder, the valid copies found
// in its eight-digit subfolders and the ones to restore; Ok runs the restore in the
// progress window.

#include "delivery/janelas/dialogo_copia.h"
#include "delivery/restauracao.h"

class frmUtil_Restaurar : public DialogoCopia {
    Q_OBJECT
  public:
    explicit frmUtil_Restaurar(QWidget* parent = nullptr);

  private:
    void carregaListaCopias(const QString& pasta);
    void ok() override;

    QList<ItemCopia> copias_;
};
