#pragma once
// "Gravar Cópia de Segurança": the destination drive and folder and the declarations
// to copy; Ok runs the backup in the progress window.

#include "delivery/janelas/dialogo_copia.h"

class frmUtil_Backup : public DialogoCopia {
    Q_OBJECT
  public:
    explicit frmUtil_Backup(QWidget* parent = nullptr);

  private:
    void verificaUnidade(const QString& raiz);
    void carregaDeclaracoes();
    void ok() override;
};
