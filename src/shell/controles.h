#pragma once
// The input controls of the identification and record-list windows: a masked field,
// a text field and a numeric field, each with its character filter, and a combo
// bound to a data control.

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

class ControleDados;
class ModeloControle;
class QTreeWidget;
class QTreeWidgetItem;

// A field with an edit mask: "9" a digit, "\" makes the next character literal
// ("99\.999\.999\/9999\-99"). Value is the text without the literals.
//
// A typed character lands in the first place at or after the caret that takes typing:
// it is never taken for a fixed character of the mask (the company's root of an
// establishment's CNPJ is fixed text holding digits), and a character that place does
// not take changes nothing. Typed over the fixed text right before that place, the
// fixed text itself (the whole CNPJ typed over its root) is taken as read, and what
// follows goes on from that place.
class CampoMascara : public QLineEdit {
    Q_OBJECT
  public:
    explicit CampoMascara(QWidget* pai = nullptr);
    QString Format() const { return formato_; }
    void SetFormat(const QString& formato);
    // The characters of the places that take typing, as the field shows them.
    QString Value() const;
    // Whether every place that takes typing holds a character: a date typed over a
    // selection is whole only once its last blank is filled.
    bool Preenchido() const;
    // The value shown; a field that has the focus keeps its caret on its first blank
    // place, so that what is typed next fills the mask from there.
    void SetValue(const QString& valor);

  protected:
    // Entering the field, however the focus came, or a click puts the caret on a place
    // that takes typing: past the fixed text it stands on, and back to the first blank
    // place when it lies past it, so the digits that follow are not lost against the
    // end of the mask.
    void focusInEvent(QFocusEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void inputMethodEvent(QInputMethodEvent* evento) override;

  private:
    struct Lugar {
        QChar caractere; // the fixed character, or the mask's character of a place to type
        bool fixo;
    };
    // The characters typed one after another from one place: the fixed text just
    // before it, as much of it as they spelled so far, and the text they began on.
    struct Sequencia {
        bool ativa = false;
        int inicio = -1;  // the place the typing began at
        int proximo = -1; // the place the next character goes to; -1: none is left
        QString fixo;     // the letters and digits of the fixed text before inicio
        bool soletrando = false;
        int soletrados = 0;
        QString base;     // the text shown as the typing began
        QString deixado;  // the text and caret the last character left
        int cursorDeixado = -1;
    };
    void cursor_no_vazio();
    int proximo_lugar(int posicao) const;
    bool aceita(QChar c, int lugar) const;
    // The characters of one key or one commit of an input tool, told as one edit.
    void digita(const QString& texto);
    void digita(QChar c);
    // Writes the character (a blank empties the place); whether the field then shows
    // just that change.
    bool escreve(int lugar, QChar c);

    QString formato_;
    QList<Lugar> lugares_;
    Sequencia sequencia_;
};

// A text field of a character class of Valida_Tecla ("2" free text, "3" letters and
// digits, "4" e-mail) and a maximum length.
class CampoTexto : public QLineEdit {
    Q_OBJECT
  public:
    explicit CampoTexto(const QString& classe = QStringLiteral("2"), int tamanho = 0, QWidget* pai = nullptr);
};

// A numeric field: digits, the decimal comma ("." typed becomes ",") and, when
// accepted, the minus; shown with "." grouping and its decimals when it loses the focus.
class CampoNumero : public QLineEdit {
    Q_OBJECT
  public:
    explicit CampoNumero(int decimais = 2, bool aceitaMenos = false, QWidget* pai = nullptr);
    double Value() const;
    void SetValue(double valor);

  protected:
    void focusOutEvent(QFocusEvent* evento) override;

  private:
    int decimais_;
};

// A list of names takes what is typed as a name, blanks included and at any speed:
// each character chooses the name that equals what was typed since the typing began,
// else the first name that begins with it, letters compared without their accents and
// case (Chave_Nome); where no name begins so, the list holds the choice it had before
// the typing. A key that types nothing of its own (Shift, Caps Lock, AltGr, a dead
// accent, the compose key) and an input method's composing belong to the typing; the
// letter an input method commits is typed as a key is. Backspace takes the last
// character back; any other key, a click or the focus moving ends the typing. In the
// open list the same typing moves the highlight. An editable list takes the typing in
// its line, the name chosen as it is left (ComboDados); its open list is as any other.
void Busca_Nome_Digitado(QComboBox* lista);
// The row of the list whose name is the text, compared as a typed name is; -1 for none.
int Linha_Do_Nome(const QComboBox* lista, const QString& texto);

// A combo bound to a data control: it lists the ListField of the rows and its
// BoundText is the BoundColumn of the chosen row. It finds a name as it is typed
// (Busca_Nome_Digitado).
class ComboDados : public QComboBox {
    Q_OBJECT
  public:
    explicit ComboDados(QWidget* pai = nullptr);
    void DefineFonte(ControleDados& controle, const QString& listField, const QString& boundColumn);
    // The BoundColumn of the chosen row. A combo that takes typed names resolves the
    // text shown against its own rows (Linha_Do_Nome): a name not in the list is no code.
    QString BoundText() const;
    // Chooses the row whose BoundColumn is the value; none when no row has it.
    void SetBoundText(const QString& valor);
    // Lets the user type a name instead of choosing it; leaving the combo chooses the
    // row of that name, or none.
    void AceitaNomeDigitado();
    // Chooses the row of the name typed, shown as the list holds it; a text that names
    // no row stays as typed.
    void Escolhe_Nome_Digitado();
    // The open list is as wide as its longest name, as far as the screen allows.
    void showPopup() override;

  private:
    void recarrega();
    int linha_do_texto() const;

    ModeloControle* modelo_ = nullptr;
    QString listField_;
    QString boundColumn_;
    QString pendente_;
};

// The label beside a code's field that shows the code's name: plain text wrapped at
// words in the width left beside the field, never narrower than its longest word (its
// row, and the window, widen for it). Given the names it may show, it is as tall as the
// tallest of them needs at its width while their picker is open, so that a name chosen
// in the picker below it moves nothing under the pointer; the picker closed, it is as
// tall as its own text.
class RotuloNome : public QLabel {
    Q_OBJECT
  public:
    explicit RotuloNome(QWidget* pai = nullptr);
    void Define_Nomes(const QStringList& nomes);
    // The names of a picker's tree: of each item, the text the label shows when it is
    // chosen (empty for a heading); the room is kept while the tree shows.
    void Define_Nomes(const QTreeWidget* arvore, const std::function<QString(const QTreeWidgetItem*)>& nome);
    int heightForWidth(int largura) const override;

  protected:
    void changeEvent(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    QStringList nomes_;
    QPointer<const QTreeWidget> arvore_; // the picker whose names they are, if any
    mutable QHash<int, int> alturas_; // by width, for the names
};

// A label for a text the user typed (a company name, a file's path): plain text wrapped
// at words, and a word wider than the label broken where the line ends, so that no text
// widens its window past the screen. It takes about sixty characters a line, at least,
// and as many lines as its width needs.
class RotuloQuebrado : public QLabel {
    Q_OBJECT
  public:
    explicit RotuloQuebrado(QWidget* pai = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int largura) const override;

  protected:
    void paintEvent(QPaintEvent* evento) override;
};

// A list of paths (the units a declaration is written to or its receipt read from, the
// mounted disks): however long its paths, it keeps its window's width. The path chosen
// shows elided in the middle, its beginning and its last folder in view, and whole in
// the tool tip; the open list shows each path whole where the screen has room for it,
// else elided in the middle and whole in the item's tool tip.
class ListaCaminhos : public QComboBox {
    Q_OBJECT
  public:
    explicit ListaCaminhos(QWidget* pai = nullptr);

  protected:
    void paintEvent(QPaintEvent* evento) override;
};

// A view's column of paths: a path the column cuts is elided in the middle, its
// beginning and its file in view; the view shows it whole as the item's tool tip.
class DelegadoCaminho : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override;
};

// A label that names where a file goes, one path or piece of path to a line: a line
// wider than the label shows elided in the middle, so that no path widens its window,
// and the pointer resting on it shows the whole text as a tool tip.
class RotuloCaminho : public QLabel {
    Q_OBJECT
  public:
    explicit RotuloCaminho(QWidget* pai = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

  private:
    QStringList linhas() const;
};
