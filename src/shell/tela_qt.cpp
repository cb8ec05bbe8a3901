#include "shell/tela_qt.h"

#include "shell/dono_teclado.h"
#include "shell/formularios.h"
#include "shell/protecao.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QTextDocument>
#include <QTextOption>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

// The frame a window manager draws around a window, in width: that of a window already
// framed (the main window's), else a few pixels.
int Largura_Moldura(const QWidget* janela) {
    int moldura = 0;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != janela && w->isVisible())
            moldura = qMax(moldura, Geometria_Externa(w).width() - w->width());
    return moldura > 0 ? moldura : 8;
}

// The message box within the screen whatever its text. The toolkit sizes the box to
// its text up to the screen's width and wraps the text at words only: a word wider
// than that (a path, a name typed with no blank) would run past the box, and a box as
// wide as a small screen puts its frame past the edges. Once the toolkit has laid the
// text out, it breaks a word where its line ends, and the box, narrowed to the screen
// less its frame where it is wider, takes the height its text then needs.
//
// The label lays its text out again, at words, whenever it is resized or its wrapping
// changes, and only the box's layout does either: the words are let break again as the
// box is laid out or resized, never as it paints. Breaking them lays the text out,
// which asks for a paint: done on a paint, it would ask for paints without end.
class CaixaMensagem : public QMessageBox {
  public:
    explicit CaixaMensagem(QWidget* dona) : QMessageBox(dona) {}
    // Called once the text is set: the label that shows it.
    void Segue_Texto() {
        for (QLabel* rotulo : findChildren<QLabel*>())
            if (rotulo->text() == text())
                rotulo_ = rotulo;
    }

  protected:
    void showEvent(QShowEvent* evento) override {
        QMessageBox::showEvent(evento);
        Ajusta();
    }
    // The toolkit sizes the box again on every new layout; a resize has laid the label
    // out again at its new width.
    //
    // The window manager places the box, and the toolkit's resizing of it, sent with
    // the place it knew, can cross the manager's placing on a busy machine: the box
    // then stands where it first was, its frame past the screen's edge. Moved, shown,
    // activated or painted there, it moves inside, once the event is over.
    bool event(QEvent* evento) override {
        const bool tratado = QMessageBox::event(evento);
        switch (evento->type()) {
        case QEvent::LayoutRequest:
            Ajusta();
            break;
        case QEvent::Resize:
            Quebra_Palavras();
            break;
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::WindowActivate:
        case QEvent::Paint:
            if (isVisible() && screen() && !screen()->availableGeometry().contains(Geometria_Externa(this)))
                QTimer::singleShot(0, this, [this] { Dentro_Da_Tela(this); });
            break;
        default:
            break;
        }
        return tratado;
    }

  private:
    void Quebra_Palavras() {
        QTextDocument* documento = rotulo_ ? rotulo_->findChild<QTextDocument*>() : nullptr;
        if (!documento)
            return;
        // Asking its height makes the label lay out what changed first.
        (void)rotulo_->heightForWidth(rotulo_->width());
        QTextOption opcao = documento->defaultTextOption();
        if (opcao.wrapMode() != QTextOption::WordWrap)
            return; // on its lines as they are, or already breaking words
        opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        documento->setDefaultTextOption(opcao);
    }
    void Ajusta() {
        const QScreen* tela = screen();
        if (!isVisible() || !tela || !layout())
            return;
        Quebra_Palavras();
        // A text on one line, in a box within the screen, stays as the toolkit laid it.
        const int maxima = tela->availableGeometry().width() - Largura_Moldura(this);
        if (!layout()->hasHeightForWidth() && width() <= maxima)
            return;
        const int largura = qMin(width(), maxima);
        // The text's height at that width: what the layout remembers of the label was
        // measured with the text wrapped at words only.
        if (rotulo_)
            rotulo_->updateGeometry();
        layout()->invalidate();
        const int altura = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(largura) : height();
        // A box already of that size is left alone: the window manager handles every
        // resize of a window it frames.
        if (size() != QSize(largura, altura))
            setFixedSize(largura, altura);
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }

    QPointer<QLabel> rotulo_;
};

// A system-modal box stands in front of every window until it is answered; so does a box
// of the start (before the main window stands), which may come while the user is in
// another program: a window manager leaves a window shown without the keyboard behind the
// one the user is in, where the box would wait unseen.
bool Na_Frente_De_Todas(int estilo) {
    if (estilo & vbSystemModal)
        return true;
    const QWidgetList janelas = QApplication::topLevelWidgets();
    return std::none_of(janelas.begin(), janelas.end(),
                        [](const QWidget* w) { return qobject_cast<const QMainWindow*>(w) && w->isVisible(); });
}

} // namespace

int TelaQt::Caixa(const QString& texto, int estilo, const QString& titulo) {
    // The box belongs to the window the user works in: the window manager frames and
    // places it as that window's dialog. A window that goes while the box waits takes
    // the box with it.
    QPointer<CaixaMensagem> viva = new CaixaMensagem(Janela_Dona());
    CaixaMensagem& caixa = *viva;
    caixa.setWindowTitle(titulo);
    caixa.setText(texto);
    // The text can be selected and copied: an address to open, a file's path.
    caixa.setTextInteractionFlags(Qt::TextSelectableByMouse);
    caixa.Segue_Texto();
    caixa.setWindowModality(Qt::ApplicationModal);
    // After the modality, which sets the box's window flags anew.
    if (Na_Frente_De_Todas(estilo))
        caixa.setWindowFlag(Qt::WindowStaysOnTopHint);

    switch (estilo & 0x70) {
    case vbCritical:
        caixa.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        caixa.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        caixa.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        caixa.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }

    struct Botao {
        const char* texto;
        int resultado;
        QMessageBox::ButtonRole papel;
    };
    QList<Botao> botoes;
    switch (estilo & 7) {
    case vbOKCancel:
        botoes = {{"OK", vbOK, QMessageBox::AcceptRole},
                  {"Cancelar", vbCancel, QMessageBox::RejectRole}};
        break;
    case vbYesNoCancel:
        botoes = {{"Sim", vbYes, QMessageBox::YesRole},
                  {"Não", vbNo, QMessageBox::NoRole},
                  {"Cancelar", vbCancel, QMessageBox::RejectRole}};
        break;
    case vbYesNo:
        botoes = {{"Sim", vbYes, QMessageBox::YesRole}, {"Não", vbNo, QMessageBox::NoRole}};
        break;
    case vbRetryCancel:
        botoes = {{"Repetir", vbRetry, QMessageBox::AcceptRole},
                  {"Cancelar", vbCancel, QMessageBox::RejectRole}};
        break;
    default:
        botoes = {{"OK", vbOK, QMessageBox::AcceptRole}};
        break;
    }
    QList<QPushButton*> criados;
    for (const Botao& b : botoes)
        criados.append(caixa.addButton(QString::fromUtf8(b.texto), b.papel));
    const int padrao = (estilo & vbDefaultButton2) ? 1 : 0;
    caixa.setDefaultButton(criados.value(padrao, criados.first()));
    for (int i = 0; i < botoes.size(); ++i)
        if (botoes[i].resultado == vbCancel || botoes.size() == 1)
            caixa.setEscapeButton(criados[i]);

    // Qt leaves room for a narrower title than a window manager's bar draws.
    Largura_Do_Titulo(&caixa);

    // A system-modal box answers another start of the program too.
    if (estilo & vbSystemModal)
        Caixa_Do_Sistema(&caixa);
    const auto respondida = qScopeGuard([estilo] {
        if (estilo & vbSystemModal)
            Caixa_Do_Sistema(nullptr);
    });

    // The pointer is the arrow while the box waits for an answer.
    const bool ampulheta = ampulheta_;
    if (ampulheta)
        Ampulheta(false);
    caixa.exec();
    if (ampulheta)
        Ampulheta(true);

    const int i = viva ? criados.indexOf(qobject_cast<QPushButton*>(caixa.clickedButton())) : -1;
    delete viva;
    if (i >= 0)
        return botoes[i].resultado;
    // No button answered (the box went with its window while it waited): the answer is
    // the one that does nothing, as its Esc would give: Cancel, else No (a caller that
    // asks for "Não" would read Cancel as "Sim"), else its one button.
    for (const int seguro : {int(vbCancel), int(vbNo)})
        for (const Botao& b : botoes)
            if (b.resultado == seguro)
                return seguro;
    return botoes.first().resultado;
}

void TelaQt::Ampulheta(bool ligada) {
    if (ligada == ampulheta_)
        return;
    ampulheta_ = ligada;
    if (ligada)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TelaQt::Cede() {
    Cede_Eventos(true);
}

int AmbienteQt::LarguraTela() {
    const QScreen* tela = QGuiApplication::primaryScreen();
    return tela ? tela->geometry().width() : 0;
}
