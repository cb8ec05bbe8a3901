#pragma once
// The help window: the topics of the application's help file, opened by context id,
// and the hand-over of documents and web addresses to the desktop.

#include "shell/ajuda.h"

#include <QAbstractButton>
#include <QTextBrowser>
#include <QWidget>

#include <functional>

// Opens the application help file (Arquivo_Ajuda) at the topic of a context id in the
// help window; an id without a topic opens the start topic. janela is the window that
// asks (or a widget of it): the help stands above it and takes input beside it, also
// while it is a modal dialog. When the file cannot be read a box says so and names it.
void Ajuda_Contexto(QWidget* janela, int contexto);

// Gives a dialog its own help context, which F1 opens while the dialog is in front, and
// makes its "Ajuda" button open the same topic.
void Liga_Ajuda(QWidget* janela, QAbstractButton* botao, int contexto);

// The help context of a widget: the "ContextoAjuda" property of the widget itself or,
// failing that, of the nearest widget or window above it that declares one; 0 (the
// start topic) when none does.
int Contexto_Ajuda_De(const QWidget* widget);

// Makes F1 open the help in every window and dialog of the program, at the context of
// the widget that has the focus (Contexto_Ajuda_De), above that widget's window.
// Called once or more; the key is taken before any window sees it.
void Instala_Tecla_Ajuda();

// Hands a file path or web address to the desktop, which opens it with the program the
// user chose; a relative path is taken from the program folder. True when the desktop
// took it; when it did not (no browser, none configured) a box says so and shows the
// address, for the user to copy and open it himself.
bool Abre_Documento(const QString& documento);

// The desktop's opening of an address: true when a program took it. Tests put a step of
// their own here.
extern std::function<bool(const QUrl&)> Abre_No_Sistema;

// The address of the authority's web page that the help menu and the about box open.
extern const char* const Endereco_Pagina;

// The topics of the help file as a browser shows them: links between topics and the
// pictures of a topic are read from the file.
class NavegadorAjuda : public QTextBrowser {
    Q_OBJECT
  public:
    explicit NavegadorAjuda(const ArquivoAjuda& arquivo, QWidget* parent = nullptr);
    QVariant loadResource(int tipo, const QUrl& nome) override;

  protected:
    // Tab leaves the topic for the window's next control, as in every other window,
    // instead of walking the topic's links.
    bool focusNextPrevChild(bool proximo) override;

  private:
    const ArquivoAjuda& arquivo_;
};

class frmAjuda : public QWidget {
    Q_OBJECT
  public:
    // The one help window of the program, made on first use.
    static frmAjuda* Instancia();

    // Shows the topic of the context id above the window of chamador (when given);
    // false when the help file cannot be read.
    bool Mostra(const QString& arquivo, int contexto, QWidget* chamador = nullptr);
    QString Topico() const { return topico_; }
    NavegadorAjuda* Navegador() const { return navegador_; }

  private:
    frmAjuda();
    // The window the help belongs to: kept above it, and usable while it is modal.
    void Pertence_A(QWidget* chamador);
    ArquivoAjuda arquivo_;
    NavegadorAjuda* navegador_;
    QString topico_;
};
