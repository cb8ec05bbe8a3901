#include "controles.h"

#include "shell/filtros_qt.h"
#include "shell/filtros_teclas.h"
#include "shell/modelo_controle.h"
#include "shell/nomes_lista.h"
#include "shell/protecao.h"
#include "shell/visibilidade.h"

#include <QCompleter>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QScreen>
#include <QEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QLocale>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextLayout>
#include <QToolTip>
#include <QtMath>

#include <algorithm>

CampoMascara::CampoMascara(QWidget* pai) : QLineEdit(pai) {}

void CampoMascara::SetFormat(const QString& formato) {
    formato_ = formato;
    // The places of the mask, as Qt reads it: "\" makes the next character fixed, the
    // case marks take no place, the mask characters are places to type, anything else is
    // fixed.
    lugares_.clear();
    for (qsizetype i = 0; i < formato.size(); ++i) {
        const QChar c = formato.at(i);
        if (c == QLatin1Char('\\') && i + 1 < formato.size())
            lugares_.append({formato.at(++i), true});
        else if (QStringLiteral("<>!").contains(c))
            continue;
        else
            lugares_.append({c, !QStringLiteral("AaNnXx90Dd#HhBb").contains(c)});
    }
    sequencia_ = {};
    // The mask's language is Qt's own for "9" and "\"; the blank fills empty places.
    setInputMask(formato + QStringLiteral("; "));
}

QString CampoMascara::Value() const {
    const QString mostrado = displayText();
    QString valor;
    for (int i = 0; i < lugares_.size() && i < mostrado.size(); ++i)
        if (!lugares_.at(i).fixo)
            valor += mostrado.at(i);
    return valor.trimmed();
}

bool CampoMascara::Preenchido() const {
    const QString mostrado = displayText();
    for (int i = 0; i < lugares_.size(); ++i)
        if (!lugares_.at(i).fixo && (i >= mostrado.size() || mostrado.at(i) == QLatin1Char(' ')))
            return false;
    return !lugares_.isEmpty();
}

void CampoMascara::SetValue(const QString& valor) {
    // Setting the text puts the caret at the end of the mask: a field emptied while it
    // has the focus would take no digit.
    setText(valor);
    if (hasFocus())
        cursor_no_vazio();
}

void CampoMascara::focusInEvent(QFocusEvent* evento) {
    QLineEdit::focusInEvent(evento);
    sequencia_.ativa = false;
    cursor_no_vazio();
}

void CampoMascara::mousePressEvent(QMouseEvent* evento) {
    QLineEdit::mousePressEvent(evento);
    sequencia_.ativa = false;
    cursor_no_vazio();
}

void CampoMascara::keyPressEvent(QKeyEvent* evento) {
    const QString texto = evento->text();
    const bool digitado = !inputMask().isEmpty() && !isReadOnly() && !texto.isEmpty() &&
                          !(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                          std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isPrint(); });
    if (!digitado) {
        QLineEdit::keyPressEvent(evento);
        return;
    }
    digita(texto);
    evento->accept();
}

void CampoMascara::inputMethodEvent(QInputMethodEvent* evento) {
    // What an input tool commits is typed as keys are; composing goes as Qt has it.
    if (inputMask().isEmpty() || isReadOnly() || evento->commitString().isEmpty() ||
        !evento->preeditString().isEmpty() || evento->replacementLength() != 0) {
        QLineEdit::inputMethodEvent(evento);
        return;
    }
    digita(evento->commitString());
    evento->accept();
}

void CampoMascara::digita(const QString& texto) {
    // One key is one edit: the selection typed over blanked, the places a spelled fixed
    // text gives back and the characters themselves reach the field's handlers as one
    // change, the one the key leaves. A handler shown the blanked selection on its own
    // would take it for a field the user emptied.
    const QString antes = text();
    const int cursorAntes = cursorPosition();
    const bool selecao = hasSelectedText();
    {
        const QSignalBlocker umaEdicao(this);
        for (const QChar c : texto)
            if (c.isPrint())
                digita(c);
    }
    // Told in the order the field tells its own edits.
    if (selecao && !hasSelectedText())
        emit selectionChanged();
    if (text() != antes) {
        emit textEdited(text());
        emit textChanged(text());
    }
    if (cursorPosition() != cursorAntes)
        emit cursorPositionChanged(cursorAntes, cursorPosition());
}

void CampoMascara::cursor_no_vazio() {
    if (inputMask().isEmpty() || hasSelectedText())
        return;
    int cursor = cursorPosition();
    // Past the fixed text the caret stands on.
    if (cursor < lugares_.size() && lugares_.at(cursor).fixo)
        if (const int lugar = proximo_lugar(cursor); lugar >= 0)
            cursor = lugar;
    // The first place still blank: literals are never blank, typed digits never are.
    const int vazio = int(displayText().indexOf(QLatin1Char(' ')));
    if (vazio >= 0 && cursor > vazio)
        cursor = vazio;
    if (cursor != cursorPosition())
        setCursorPosition(cursor);
}

int CampoMascara::proximo_lugar(int posicao) const {
    for (int i = qMax(posicao, 0); i < lugares_.size(); ++i)
        if (!lugares_.at(i).fixo)
            return i;
    return -1;
}

bool CampoMascara::aceita(QChar c, int lugar) const {
    const auto digito = [c] { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    switch (lugares_.at(lugar).caractere.unicode()) {
    case '9':
    case '0':
    case 'd': return digito();
    case 'D': return digito() && c != QLatin1Char('0');
    case '#': return digito() || c == QLatin1Char('+') || c == QLatin1Char('-');
    case 'A':
    case 'a': return c.isLetter();
    case 'N':
    case 'n': return c.isLetterOrNumber();
    case 'X':
    case 'x': return c.isPrint() && c != QLatin1Char(' ');
    case 'H':
    case 'h': return digito() || QStringLiteral("abcdefABCDEF").contains(c);
    case 'B':
    case 'b': return c == QLatin1Char('0') || c == QLatin1Char('1');
    default: return false;
    }
}

void CampoMascara::digita(QChar c) {
    Sequencia& s = sequencia_;
    if (!s.ativa || hasSelectedText() || displayText() != s.deixado || cursorPosition() != s.cursorDeixado) {
        // A new sequence, from the first place that takes typing at or after the caret
        // (or the selection's start): the caret may stand on fixed text.
        const int lugar = proximo_lugar(hasSelectedText() ? selectionStart() : cursorPosition());
        QString fixo;
        for (int i = lugar - 1; i >= 0 && lugares_.at(i).fixo; --i)
            if (lugares_.at(i).caractere.isLetterOrNumber())
                fixo.prepend(lugares_.at(i).caractere);
        if (lugar < 0 || ((fixo.isEmpty() || fixo.at(0) != c) && !aceita(c, lugar)))
            return; // refused: nothing changes
        if (hasSelectedText())
            del(); // the selected places become blank
        s = Sequencia{};
        s.ativa = true;
        s.inicio = s.proximo = lugar;
        s.fixo = fixo;
        s.soletrando = !fixo.isEmpty();
        s.base = displayText();
    }
    // What a handler of the field's edits does to it after the key (a check that empties
    // it) ends the sequence: the next key starts from where the caret then stands.
    bool intacto = true;
    if (s.soletrando && c == s.fixo.at(s.soletrados)) {
        // Spelling the fixed text before the first place: until it is spelled whole,
        // the characters are taken as typed in the places (a branch may begin as the
        // root does); once it is, the places take back what they showed and the typing
        // goes on from the first.
        if (++s.soletrados == s.fixo.size()) {
            const int fim = s.proximo < 0 ? int(lugares_.size()) : s.proximo;
            for (int i = s.inicio; intacto && i >= 0 && i < fim; i = proximo_lugar(i + 1))
                if (displayText().at(i) != s.base.at(i))
                    intacto = escreve(i, s.base.at(i));
            s.proximo = s.inicio;
            s.soletrando = false;
            if (intacto)
                setCursorPosition(s.inicio);
        } else if (s.proximo >= 0 && aceita(c, s.proximo)) {
            intacto = escreve(s.proximo, c);
            s.proximo = proximo_lugar(s.proximo + 1);
        }
    } else {
        if (c.isLetterOrNumber())
            s.soletrando = false;
        if (s.proximo < 0 || !aceita(c, s.proximo))
            return; // refused: nothing changes
        // The caret goes to the next place, as Qt leaves it after a character typed.
        intacto = escreve(s.proximo, c);
        s.proximo = proximo_lugar(s.proximo + 1);
    }
    s.ativa = intacto;
    s.deixado = displayText();
    s.cursorDeixado = cursorPosition();
}

bool CampoMascara::escreve(int lugar, QChar c) {
    QString esperado = displayText();
    esperado[lugar] = c;
    if (c == QLatin1Char(' ')) {
        setSelection(lugar, 1);
        del();
    } else {
        setCursorPosition(lugar);
        insert(QString(c));
    }
    return displayText() == esperado;
}

CampoTexto::CampoTexto(const QString& classe, int tamanho, QWidget* pai) : QLineEdit(pai) {
    if (tamanho > 0)
        setMaxLength(tamanho);
    FiltroTeclas::Classe(this, classe);
}

CampoNumero::CampoNumero(int decimais, bool aceitaMenos, QWidget* pai) : QLineEdit(pai), decimais_(decimais) {
    setAlignment(Qt::AlignRight);
    FiltroTeclas::Classe(this, QStringLiteral("1"), decimais > 0, aceitaMenos);
}

double CampoNumero::Value() const {
    QString t = text().trimmed();
    t.remove(QLatin1Char('.'));
    t.remove(QLatin1Char(' '));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

void CampoNumero::SetValue(double valor) {
    setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', decimais_));
}

void CampoNumero::focusOutEvent(QFocusEvent* evento) {
    SetValue(Value());
    QLineEdit::focusOutEvent(evento);
}

namespace {

// Whether a key types nothing of its own and belongs to the typing around it: a
// modifier pressed for the next key (Shift for a capital, AltGr), a lock, a dead accent
// waiting for its letter, the compose key.
bool Parte_Da_Digitacao(const QKeyEvent& evento) {
    if (!evento.text().isEmpty())
        return false;
    const int tecla = evento.key();
    switch (tecla) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_Multi_key:
    case Qt::Key_Codeinput:
        return true;
    default:
        return tecla >= Qt::Key_Dead_Grave && tecla <= Qt::Key_Dead_Longsolidusoverlay;
    }
}

bool Imprimivel(const QString& texto) {
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isPrint(); });
}

// The typing of a name into one list, closed or open, and the list's names prepared
// for it as the list fills.
class BuscaNome : public QObject {
  public:
    explicit BuscaNome(QComboBox* lista) : QObject(lista), lista_(lista) {
        lista->installEventFilter(this);
        lista->view()->installEventFilter(this);
        liga();
    }

    // The row whose name is the text; -1 for none.
    int Linha(const QString& texto) {
        confere();
        return nomes_.Igual(texto);
    }

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        switch (evento->type()) {
        case QEvent::KeyPress:
            return tecla(objeto == lista_->view(), *static_cast<QKeyEvent*>(evento));
        case QEvent::InputMethod:
            return metodo(objeto == lista_->view(), *static_cast<QInputMethodEvent*>(evento));
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::MouseButtonPress:
            deixada_ = SemDigitacao;
            break;
        default:
            break;
        }
        return false;
    }

  private:
    static constexpr int SemDigitacao = -2; // below every row index, -1 (no row) too

    // The names follow the list's model: rows in and out as they come, all of them read
    // again where the model changes whole or another model is set.
    void liga() {
        modelo_ = lista_->model();
        inteiros_ = false;
        if (!modelo_)
            return;
        const auto daLista = [this](const QModelIndex& pai) { return inteiros_ && pai == lista_->rootModelIndex(); };
        connect(modelo_, &QAbstractItemModel::rowsInserted, this, [this, daLista](const QModelIndex& pai, int p, int u) {
            if (daLista(pai))
                nomes_.Insere(p, nomes(p, u - p + 1));
        });
        connect(modelo_, &QAbstractItemModel::rowsRemoved, this, [this, daLista](const QModelIndex& pai, int p, int u) {
            if (daLista(pai))
                nomes_.Remove(p, u - p + 1);
        });
        connect(modelo_, &QAbstractItemModel::dataChanged, this,
                [this, daLista](const QModelIndex& de, const QModelIndex& ate) {
                    if (!daLista(de.parent()) || lista_->modelColumn() < de.column() ||
                        lista_->modelColumn() > ate.column())
                        return;
                    for (int r = de.row(); r <= ate.row(); ++r)
                        nomes_.Troca(r, lista_->itemText(r));
                });
        const auto todos = [this] { inteiros_ = false; };
        connect(modelo_, &QAbstractItemModel::modelReset, this, todos);
        connect(modelo_, &QAbstractItemModel::layoutChanged, this, todos);
        connect(modelo_, &QAbstractItemModel::rowsMoved, this, todos);
        confere();
    }
    void confere() {
        if (modelo_ != lista_->model()) {
            if (modelo_)
                disconnect(modelo_, nullptr, this, nullptr);
            liga();
            return;
        }
        if (inteiros_ || !modelo_)
            return;
        nomes_.Define(nomes(0, modelo_->rowCount(lista_->rootModelIndex())));
        inteiros_ = true;
    }
    QStringList nomes(int primeira, int quantas) const {
        QStringList r;
        r.reserve(quantas);
        for (int i = primeira; i < primeira + quantas; ++i)
            r << lista_->itemText(i);
        return r;
    }

    bool tecla(bool aberta, const QKeyEvent& evento) {
        // A closed editable list takes the typing in its line.
        if (!aberta && lista_->isEditable())
            return false;
        // Shift before a capital, a dead accent before its letter: the typing goes on.
        if (Parte_Da_Digitacao(evento))
            return false;
        const QString texto = evento.text();
        const bool caractere =
            Imprimivel(texto) && !(evento.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (caractere)
            return digita(aberta, texto, false);
        if (evento.key() == Qt::Key_Backspace && atual(aberta) == deixada_ && !digitado_.isEmpty())
            return digita(aberta, QString(), true);
        deixada_ = SemDigitacao;
        return false;
    }
    // What an input method commits (a letter composed with its accent) is typed as a key
    // is; what it is still composing belongs to the typing and changes nothing yet.
    bool metodo(bool aberta, const QInputMethodEvent& evento) {
        if (!aberta && lista_->isEditable())
            return false;
        if (!Imprimivel(evento.commitString()) || evento.replacementLength() != 0)
            return false;
        return digita(aberta, evento.commitString(), false);
    }
    int atual(bool aberta) const {
        return aberta ? lista_->view()->currentIndex().row() : lista_->currentIndex();
    }
    bool digita(bool aberta, const QString& texto, bool volta) {
        confere();
        QAbstractItemView* vista = lista_->view();
        // Another choice since the last key (an arrow, the program) begins a new typing.
        if (const int agora = atual(aberta); agora != deixada_) {
            digitado_.clear();
            antes_ = agora;
        }
        if (volta)
            digitado_.chop(1);
        else
            digitado_ += texto;
        int escolhida = nomes_.Busca(digitado_);
        if (escolhida < 0)
            escolhida = antes_;
        if (aberta)
            vista->setCurrentIndex(lista_->model()->index(escolhida, lista_->modelColumn(), vista->rootIndex()));
        else
            lista_->setCurrentIndex(escolhida);
        deixada_ = escolhida;
        return true;
    }

    QComboBox* lista_;
    QPointer<QAbstractItemModel> modelo_;
    bool inteiros_ = false; // the names hold every row of the model
    IndiceNomes nomes_;
    QString digitado_;
    int antes_ = -1;               // the choice before the typing began
    int deixada_ = SemDigitacao;   // the row the last key typed left chosen
};

BuscaNome* Busca_Da_Lista(const QComboBox* lista) {
    for (QObject* filho : lista->children())
        if (auto* busca = dynamic_cast<BuscaNome*>(filho))
            return busca;
    return nullptr;
}

} // namespace

void Busca_Nome_Digitado(QComboBox* lista) {
    if (!Busca_Da_Lista(lista))
        new BuscaNome(lista);
}

int Linha_Do_Nome(const QComboBox* lista, const QString& texto) {
    if (BuscaNome* busca = Busca_Da_Lista(lista))
        return busca->Linha(texto);
    const QString chave = Chave_Nome(texto);
    for (int i = 0; !chave.isEmpty() && i < lista->count(); ++i)
        if (Chave_Nome(lista->itemText(i)) == chave)
            return i;
    return -1;
}

ComboDados::ComboDados(QWidget* pai) : QComboBox(pai) {
    Busca_Nome_Digitado(this);
}

void ComboDados::DefineFonte(ControleDados& controle, const QString& listField, const QString& boundColumn) {
    listField_ = listField;
    boundColumn_ = boundColumn;
    delete modelo_;
    modelo_ = new ModeloControle(controle, this);
    connect(modelo_, &QAbstractItemModel::modelReset, this, Protegido(this, &ComboDados::recarrega));
    recarrega();
}

void ComboDados::recarrega() {
    const QString atual = pendente_.isNull() ? BoundText() : pendente_;
    clear();
    if (!modelo_)
        return;
    const int cLista = modelo_->Coluna(listField_);
    const int cValor = modelo_->Coluna(boundColumn_);
    for (int r = 0; r < modelo_->rowCount(); ++r)
        addItem(modelo_->Valor(r, cLista).toString(), modelo_->Valor(r, cValor));
    pendente_ = QString();
    SetBoundText(atual);
}

int ComboDados::linha_do_texto() const {
    const QString texto = currentText();
    if (currentIndex() >= 0 && !texto.trimmed().isEmpty() && Chave_Nome(itemText(currentIndex())) == Chave_Nome(texto))
        return currentIndex();
    return Linha_Do_Nome(this, texto);
}

QString ComboDados::BoundText() const {
    const int i = isEditable() ? linha_do_texto() : currentIndex();
    return i < 0 ? QString() : itemData(i).toString();
}

void ComboDados::AceitaNomeDigitado() {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    if (completer()) {
        completer()->setCaseSensitivity(Qt::CaseInsensitive);
        completer()->setCompletionMode(QCompleter::InlineCompletion);
    }
    connect(lineEdit(), &QLineEdit::editingFinished, this, Protegido(this, &ComboDados::Escolhe_Nome_Digitado));
}

void ComboDados::Escolhe_Nome_Digitado() {
    if (!isEditable())
        return;
    const QString texto = currentText();
    const int i = linha_do_texto();
    if (i >= 0) {
        if (i != currentIndex())
            setCurrentIndex(i);
        if (currentText() != itemText(i))
            setEditText(itemText(i)); // the name as the list holds it, accents and case
    } else if (!texto.trimmed().isEmpty()) {
        setEditText(texto); // stays as typed: no code
    }
}

void ComboDados::showPopup() {
    QComboBox::showPopup();
    QWidget* lista = view()->window();
    if (lista == window() || !lista->isVisible())
        return;
    const QRect tela = lista->screen() ? lista->screen()->availableGeometry() : QRect();
    // The longest name, with the room the list takes around its items (frames, bar).
    const int largura =
        qMax(lista->width(), view()->sizeHintForColumn(0) + lista->width() - view()->viewport()->width());
    QRect r = lista->geometry();
    r.setWidth(tela.isValid() ? qMin(largura, tela.width()) : largura);
    if (tela.isValid()) {
        if (r.right() > tela.right())
            r.moveRight(tela.right());
        if (r.left() < tela.left())
            r.moveLeft(tela.left());
    }
    if (r != lista->geometry())
        lista->setGeometry(r);
}

void ComboDados::SetBoundText(const QString& valor) {
    int escolhido = -1;
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toString() == valor)
            escolhido = i;
    if (escolhido < 0 && count() == 0)
        pendente_ = valor; // chosen when the rows arrive
    setCurrentIndex(escolhido);
}

RotuloNome::RotuloNome(QWidget* pai) : QLabel(pai) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    // Its least width is its longest word; beyond it the label takes what its row has
    // left (a wrapped label asks for more than it needs). Its height follows its width
    // from the start: the label sets that only once it is given a text, and the first
    // name picked would then make the row grow and move what lies below it.
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

void RotuloNome::Define_Nomes(const QStringList& nomes) {
    nomes_ = nomes;
    alturas_.clear();
    updateGeometry();
}

void RotuloNome::Define_Nomes(const QTreeWidget* arvore,
                              const std::function<QString(const QTreeWidgetItem*)>& nome) {
    QStringList nomes;
    for (QTreeWidgetItemIterator i(const_cast<QTreeWidget*>(arvore)); *i; ++i)
        if (const QString n = nome(*i); !n.isEmpty())
            nomes << n;
    if (arvore_ != arvore) {
        if (arvore_)
            const_cast<QTreeWidget*>(arvore_.data())->removeEventFilter(this);
        arvore_ = arvore;
        const_cast<QTreeWidget*>(arvore)->installEventFilter(this);
    }
    Define_Nomes(nomes);
}

bool RotuloNome::eventFilter(QObject* objeto, QEvent* evento) {
    // The picker opening or closing gives or takes back the room of its names.
    if (objeto == arvore_ && (evento->type() == QEvent::Show || evento->type() == QEvent::Hide))
        updateGeometry();
    return QLabel::eventFilter(objeto, evento);
}

int RotuloNome::heightForWidth(int largura) const {
    const int propria = QLabel::heightForWidth(largura);
    if (nomes_.isEmpty() || (arvore_ && arvore_->isHidden()))
        return propria;
    auto achada = alturas_.constFind(largura);
    if (achada == alturas_.constEnd()) {
        // The room the text has, as the label lays it out: the frame, the margins and
        // the indent that a framed label gives its text.
        const QMargins m = contentsMargins();
        const int recuo = indent() >= 0 ? indent() : frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        const int sala = qMax(1, largura - m.left() - m.right() - 2 * margin() - recuo);
        int texto = 0;
        for (const QString& nome : nomes_)
            texto = qMax(texto, fontMetrics().boundingRect(QRect(0, 0, sala, 100000), Qt::TextWordWrap, nome).height());
        achada = alturas_.insert(largura, texto + m.top() + m.bottom() + 2 * margin());
    }
    return qMax(propria, *achada);
}

void RotuloNome::changeEvent(QEvent* evento) {
    if (evento->type() == QEvent::FontChange || evento->type() == QEvent::StyleChange)
        alturas_.clear();
    QLabel::changeEvent(evento);
}

namespace {

// The text laid out in lines of the width, a word that does not fit broken where the
// line ends; the height of its lines.
int Dispoe_Quebrado(QTextLayout& disposicao, int largura, Qt::Alignment alinhamento) {
    QTextOption opcao(alinhamento & Qt::AlignHorizontal_Mask);
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    disposicao.setTextOption(opcao);
    disposicao.beginLayout();
    qreal altura = 0;
    for (QTextLine linha = disposicao.createLine(); linha.isValid(); linha = disposicao.createLine()) {
        linha.setLineWidth(qMax(1, largura));
        linha.setPosition(QPointF(0, altura));
        altura += linha.height();
    }
    disposicao.endLayout();
    return qCeil(altura);
}

QString Texto_Em_Linhas(QString texto) {
    texto.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return texto;
}

} // namespace

RotuloQuebrado::RotuloQuebrado(QWidget* pai) : QLabel(pai) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

int RotuloQuebrado::heightForWidth(int largura) const {
    const QMargins m = contentsMargins();
    const int sala = largura - m.left() - m.right() - 2 * margin();
    QTextLayout disposicao(Texto_Em_Linhas(text()), font());
    const int texto = text().isEmpty() ? fontMetrics().height() : Dispoe_Quebrado(disposicao, sala, alignment());
    return texto + m.top() + m.bottom() + 2 * margin();
}

QSize RotuloQuebrado::sizeHint() const {
    const QMargins m = contentsMargins();
    int largura = 0;
    for (const QString& linha : text().split(QLatin1Char('\n')))
        largura = qMax(largura, fontMetrics().horizontalAdvance(linha));
    largura = qMin(largura, 60 * fontMetrics().averageCharWidth()) + m.left() + m.right() + 2 * margin();
    return {largura, heightForWidth(largura)};
}

QSize RotuloQuebrado::minimumSizeHint() const {
    // As wide as it asks and as tall as its lines need there: a window lays out its
    // least size without asking heights by width.
    return sizeHint();
}

void RotuloQuebrado::paintEvent(QPaintEvent* evento) {
    QFrame::paintEvent(evento);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QTextLayout disposicao(Texto_Em_Linhas(text()), font());
    const int altura = Dispoe_Quebrado(disposicao, area.width(), alignment());
    int y = area.top();
    if (alignment() & Qt::AlignVCenter)
        y += (area.height() - altura) / 2;
    else if (alignment() & Qt::AlignBottom)
        y += area.height() - altura;
    QPainter pintor(this);
    pintor.setPen(palette().color(foregroundRole()));
    disposicao.draw(&pintor, QPointF(area.left(), y));
}

ListaCaminhos::ListaCaminhos(QWidget* pai) : QComboBox(pai) {
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
    view()->setTextElideMode(Qt::ElideMiddle);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { setToolTip(currentText()); });
}

void ListaCaminhos::paintEvent(QPaintEvent*) {
    // As the list draws itself, with the text elided in the field it has.
    QStylePainter pintor(this);
    pintor.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opcao;
    initStyleOption(&opcao);
    pintor.drawComplexControl(QStyle::CC_ComboBox, opcao);
    const QRect campo = style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, this);
    // The style draws the text one pixel in from each side.
    opcao.currentText = fontMetrics().elidedText(opcao.currentText, Qt::ElideMiddle, campo.width() - 2);
    pintor.drawControl(QStyle::CE_ComboBoxLabel, opcao);
}

RotuloCaminho::RotuloCaminho(QWidget* pai) : QLabel(pai) {
    setTextFormat(Qt::PlainText);
}

QStringList RotuloCaminho::linhas() const {
    QStringList l = QString(text()).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    while (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

QSize RotuloCaminho::sizeHint() const {
    return minimumSizeHint();
}

QSize RotuloCaminho::minimumSizeHint() const {
    // Its lines' height at any width: what does not fit is elided.
    const QMargins m = contentsMargins();
    const int linhasMostradas = qMax(1, int(linhas().size()));
    return {16 * fontMetrics().averageCharWidth() + m.left() + m.right() + 2 * margin(),
            linhasMostradas * fontMetrics().lineSpacing() + m.top() + m.bottom() + 2 * margin()};
}

bool RotuloCaminho::event(QEvent* evento) {
    if (evento->type() != QEvent::ToolTip)
        return QLabel::event(evento);
    const int largura = contentsRect().width() - 2 * margin();
    const QStringList l = linhas();
    if (std::any_of(l.begin(), l.end(), [&](const QString& t) { return fontMetrics().horizontalAdvance(t) > largura; }))
        Mostra_Dica(this, static_cast<QHelpEvent*>(evento)->globalPos(), l.join(QLatin1Char('\n')));
    else
        QToolTip::hideText();
    return true;
}

void RotuloCaminho::paintEvent(QPaintEvent* evento) {
    QFrame::paintEvent(evento);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QPainter pintor(this);
    QRect linha(area.left(), area.top(), area.width(), fontMetrics().lineSpacing());
    for (const QString& texto : linhas()) {
        style()->drawItemText(&pintor, linha, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
                              fontMetrics().elidedText(texto, Qt::ElideMiddle, area.width()), foregroundRole());
        linha.translate(0, fontMetrics().lineSpacing());
    }
}

void DelegadoCaminho::initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const {
    QStyledItemDelegate::initStyleOption(opcao, indice);
    opcao->textElideMode = Qt::ElideMiddle;
}
