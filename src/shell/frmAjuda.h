#pragma once
// The help window: the topics of the application's help file, opened by context id,
// and the hand-over of documents and web addresses to the desktop.

#include "shell/ajuda.h"

#include <QAbstractButton>
#include <QTextBrowser>
#include <QWidget>

// Opens the application help file (Arquivo_Ajuda) at the topic of a context id in the
// help window; an id without a topic opens the start topic. janela is the window that
// asks. Nothing is reported when the file cannot be read.
void Ajuda_Contexto(QWidget* janela, int contexto);

// Gives a dialog its own help context, which F1 opens while the dialog is in front, and
// makes its "Ajuda" button open the same topic.
void Liga_Ajuda(QWidget* janela, QAbstractButton* botao, int contexto);

// Hands a file path or web address to the desktop, which opens it with the program the
// user chose; a relative path is taken from the program folder. True when the desktop
// took it.
bool Abre_Documento(const QString& documento);

// The address of the authority's web page that the help menu and the about box open.
extern const char* const Endereco_Pagina;

// The topics of the help file as a browser shows them: links between topics and the
// pictures of a topic are read from the file.
class NavegadorAjuda : public QTextBrowser {
    Q_OBJECT
  public:
    explicit NavegadorAjuda(const ArquivoAjuda& arquivo, QWidget* parent = nullptr);
    QVariant loadResource(int tipo, const QUrl& nome) override;

  private:
    const ArquivoAjuda& arquivo_;
};

class frmAjuda : public QWidget {
    Q_OBJECT
  public:
    // The one help window of the program, made on first use.
    static frmAjuda* Instancia();

    // Shows the topic of the context id; false when the help file cannot be read.
    bool Mostra(const QString& arquivo, int contexto);
    QString Topico() const { return topico_; }
    NavegadorAjuda* Navegador() const { return navegador_; }

  private:
    frmAjuda();
    ArquivoAjuda arquivo_;
    NavegadorAjuda* navegador_;
    QString topico_;
};
