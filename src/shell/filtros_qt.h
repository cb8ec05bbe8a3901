#pragma once
// The keystroke filters on Qt key events. FiltroTeclas applies a KeyPress filter
// (a function of the character's code, 0 discards) to the typed characters of a
// widget; control characters keep their Qt meaning (Enter, Backspace, the menu
// shortcuts). FiltroTeclasEspeciais applies a KeyDown filter (key code and shift
// state) to the keys before the widget sees them.

#include <QObject>

#include <functional>

class QEvent;
class QKeyEvent;
class QLineEdit;

// A key event that types several characters, and an input method's commit, sent
// again to the object as one KeyPress per character (a character outside the BMP is
// one), so that the key filters on it judge each where the one before it left the
// field. True when the event was replaced so.
bool Reparte_Texto(QObject* objeto, QEvent* evento);

// A paste into a grid cell's editor: the paste keys, and the context menu and a drop
// on the editor. Grids judge it as the character Ctrl+V (22).
bool Evento_De_Colagem(QObject* objeto, QEvent* evento);

// Judges with a KeyPress filter the text that a key or input-method event would type,
// one character at a time (a character outside the BMP is one character): an event
// of one character goes on, is discarded, or is sent again with the filter's
// replacement while reenviando is set; an event of several characters, and an input
// method's commit, is sent again as one KeyPress per character, so that the filter
// judges each where the one before it left the field. True when the event was
// consumed.
bool Filtra_Evento_Texto(QObject* objeto, QEvent* evento, const std::function<int(int)>& filtro,
                         bool& reenviando);

class FiltroTeclas : public QObject {
    Q_OBJECT
  public:
    using Filtro = std::function<int(int codigo)>;
    // Installs itself on the widget; owned by it.
    FiltroTeclas(QObject* alvo, Filtro filtro);
    // The Valida_Tecla filter of a character class.
    static FiltroTeclas* Classe(QObject* alvo, const QString& classe, bool aceitaDecimal = false,
                                bool aceitaMenos = false);

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    // Pasting into a text field (the paste keys, the context menu, a drop): the text
    // is judged as typed; one longer than the room left is refused with a message.
    bool trataColagem(QLineEdit* campo, QEvent* evento);
    void cola(QLineEdit* campo, const QString& colado);

    Filtro filtro_;
    bool reenviando_ = false;
};

// The key code the program has always used for a Qt key (F1 112 ... F12 123,
// Insert 45, letters and digits their upper-case character, Ctrl+Break 3), and the
// shift state (1 Shift, 2 Ctrl, 4 Alt).
int CodigoTecla(const QKeyEvent& evento);
int EstadoShiftDe(const QKeyEvent& evento);

class FiltroTeclasEspeciais : public QObject {
    Q_OBJECT
  public:
    using Filtro = std::function<int(int codigo, int shift)>;
    FiltroTeclasEspeciais(QObject* alvo, Filtro filtro);

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    Filtro filtro_;
};
