#pragma once
// The progress window of a backup or a restore: it shows the declaration being copied
// or restored and runs the operation over the selection once it is shown; Cancel
// abandons the current declaration only.

#include "delivery/restauracao.h"

#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;
class QProgressBar;

class frmUtil_Conf_Backup_Restaura : public QDialog {
    Q_OBJECT
  public:
    // A backup of the declarations (ids in selection order) into the folder.
    frmUtil_Conf_Backup_Restaura(const QString& pasta, const QList<qint64>& declaracoes, QWidget* parent = nullptr);
    // A restore of the copies, in selection order.
    frmUtil_Conf_Backup_Restaura(const QList<ItemCopia>& copias, QWidget* parent = nullptr);
    ~frmUtil_Conf_Backup_Restaura() override;

    void reject() override; // Cancel and Esc

  private:
    void monta();
    void executa();
    void copia();
    void restaura();
    void exibe(const QString& nome, const QString& cnpj, const QString& situacao, const QString& retificadora);

    QString pasta_;
    QList<qint64> declaracoes_;
    QList<ItemCopia> copias_;
    bool terminou_ = false;
    QGroupBox* frame1_ = nullptr;
    QProgressBar* progresso_ = nullptr;
};
