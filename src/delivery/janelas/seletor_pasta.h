#pragma once
// The drive and folder choice of the backup, restore and import dialogs: the mounted
// file systems as the drive list (DrvDrive) and a folder tree of the chosen one (Dir1).
// The folder chosen for the user is shown open, in view, once the tree has read it; the
// name of the folder the tree stands on stays in view whatever moves it there (a key, a
// click, the program) and whatever rows come or go after, until the user scrolls the tree.

#include <QTimer>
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

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    void carregaUnidades();
    void mudaUnidade(int indice);
    // Brings the folder chosen for the user into the tree's view and opens it; else the
    // folder the tree stands on, while it follows it.
    void mostraPasta();
    // The user scrolls the tree (a bar, the wheel): the rows stay where the user puts them.
    void usuarioRola();

    QComboBox* drvDrive_;
    QTreeView* dir1_;
    QFileSystemModel* modelo_;
    QString pasta_;
    // The folder chosen for the user that the tree keeps in view and open while its
    // folders are read (in the background, each read moving the rows below it) or come
    // and go, until the user clicks, scrolls or types in the tree.
    QString aMostrar_;
    // Whether the tree keeps the folder it stands on in view as its rows change: from
    // each move to a folder (a key, a click, the program's choice) until the user scrolls.
    bool segue_ = false;
    // One showing after a burst of reads, once the tree has laid them out.
    QTimer mostra_;
};

// The root of the file system that holds the path.
QString Raiz_Unidade(const QString& caminho);
