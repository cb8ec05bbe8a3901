#pragma once
// The drive and folder choice of the backup and restore dialogs: the mounted file
// systems as the drive list (DrvDrive) and a folder tree of the chosen one (Dir1).

#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

class SeletorPasta : public QWidget {
    Q_OBJECT
  public:
    // rotuloUnidade and rotuloPasta are the captions over the two lists.
    SeletorPasta(const QString& rotuloUnidade, const QString& rotuloPasta, QWidget* parent = nullptr);

    // The folder chosen in the tree (the drive's root when none is).
    QString Pasta() const;
    // The root of the chosen drive.
    QString Unidade() const;
    // Chooses the drive holding the folder and the folder in the tree.
    void DefinePasta(const QString& pasta);
    // Reads the mounted file systems again, keeping the choice.
    void Atualiza();

  signals:
    void unidadeMudou(const QString& raiz);
    void pastaMudou(const QString& pasta);

  private:
    void carregaUnidades();
    void mudaUnidade(int indice);

    QComboBox* drvDrive_;
    QTreeView* dir1_;
    QFileSystemModel* modelo_;
    QString pasta_;
    // The folder chosen that the tree is to bring into view once it is read.
    QString aMostrar_;
};

// The root of the file system that holds the path.
QString Raiz_Unidade(const QString& caminho);
