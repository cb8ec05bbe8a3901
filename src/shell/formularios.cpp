#include "formularios.h"

#include "data/banco_dados.h"
#include "platform/db/banco.h"
#include "shell/controles.h"
#include "shell/twips.h"
#include "shell/utilitarios.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

void Cor_Campos(QWidget* janela, const QString& modo, int caso, int seletor) {
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        const QVariant tag = w->property("Tag");
        if (!tag.isValid())
            continue;
        const int cor = Cor_Grupo(caso, tag.toString(), modo, seletor);
        if (cor >= 0)
            Pinta_Fundo(w, QColor::fromRgb(QRgb(cor)));
    }
}

void Pinta_Fundo(QWidget* controle, const QColor& cor) {
    QPalette p = controle->palette();
    for (const QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor c = grupo == QPalette::Disabled ? QColor::fromRgb(QRgb(CorCinza)) : cor;
        p.setColor(grupo, QPalette::Base, c);
        p.setColor(grupo, QPalette::Window, c);
    }
    controle->setPalette(p);
    controle->setAutoFillBackground(true);
}

int Cor_Fundo(const QWidget* controle) { return int(controle->palette().color(QPalette::Base).rgb() & 0xFFFFFF); }

namespace {
QScreen* Tela_Da_Janela(const QWidget* janela) {
    return janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
}
// What the window system adds around the window (title bar and borders); nothing
// before the window is first shown.
QSize Moldura(const QWidget* janela) {
    return Geometria_Externa(janela).size() - janela->size();
}
// Runs `recoloca` once, when the window system first gives the window another frame.
void Uma_Vez_Ao_Mudar_Moldura(QWidget* janela, std::function<void()> recoloca);

// Moves the window so that the top left corner of its frame is at the point. The
// toolkit's move places the frame by the frame it remembers, which may be none where
// the manager framed the window in place: the difference is made good.
void Move_Canto(QWidget* janela, const QPoint& canto) {
    const QPoint lembrada = janela->geometry().topLeft() - janela->pos();
    const QPoint real = janela->geometry().topLeft() - Geometria_Externa(janela).topLeft();
    janela->move(canto + real - lembrada);
}

// Moves the window, its frame included, inside the area as far as its outer size
// allows.
void Dentro_Da_Area(QWidget* janela, const QRect& area, const QSize& externo) {
    const QPoint canto = Geometria_Externa(janela).topLeft();
    const QPoint dentro(qBound(area.left(), canto.x(), qMax(area.left(), area.right() + 1 - externo.width())),
                        qBound(area.top(), canto.y(), qMax(area.top(), area.bottom() + 1 - externo.height())));
    if (dentro != canto)
        Move_Canto(janela, dentro);
}
} // namespace

QRect Geometria_Externa(const QWidget* janela) {
    const QWindow* sistema = janela->windowHandle();
    const QMargins moldura = sistema && janela->isWindow() && janela->isVisible() ? sistema->frameMargins() : QMargins();
    // None yet (a window shown again, before the manager frames it anew): the frame it
    // had.
    if (moldura.isNull())
        return janela->frameGeometry();
    return janela->geometry().marginsAdded(moldura);
}

void Centraliza_Form(QWidget* janela) {
    QScreen* tela = Tela_Da_Janela(janela);
    if (!tela)
        return;
    // A window not sized yet takes the size its layout asks before it is placed.
    if (!janela->testAttribute(Qt::WA_Resized))
        janela->adjustSize();
    const QRect area = tela->geometry();
    const QSize tamanho = Geometria_Externa(janela).size();
    Move_Canto(janela, QPoint(area.x() + (area.width() - tamanho.width()) / 2,
                              area.y() + (area.height() - tamanho.height()) / 2 + Twips_Em_Pixels(500)));
    // A tall window, moved below the middle, would leave the screen at the bottom.
    Dentro_Da_Area(janela, tela->availableGeometry(), tamanho);
}

void Centraliza_Pelos_Textos(QWidget* janela) {
    if (!janela->isVisible()) {
        Centraliza_Form(janela);
        return;
    }
    const QSize antes = janela->size();
    // A text changed inside a panel lays the panel out first, and the panel's new size
    // the window: the layouts are laid from the innermost out.
    QList<QWidget*> dentro = janela->findChildren<QWidget*>();
    const auto profundidade = [janela](const QWidget* w) {
        int n = 0;
        for (; w && w != janela; w = w->parentWidget())
            ++n;
        return n;
    };
    std::stable_sort(dentro.begin(), dentro.end(),
                     [&](const QWidget* a, const QWidget* b) { return profundidade(a) > profundidade(b); });
    dentro << janela;
    for (QWidget* w : dentro)
        if (w->layout() && !w->isHidden())
            w->layout()->activate();
    Altura_Dos_Textos(janela);
    if (janela->size() == antes)
        return;
    Centraliza_Form(janela);
    // Placed before the window manager framed it (its texts came as it showed, before the
    // manager's answer, as on a busy machine): the manager frames it where it stands, its
    // title bar above the place. It is placed again by its outer size once the frame comes.
    if (Moldura(janela).isNull())
        Uma_Vez_Ao_Mudar_Moldura(janela, [janela] { Centraliza_Form(janela); });
}

void Coloca_No_Topo(QWidget* janela) {
    Centraliza_Form(janela);
    if (QScreen* tela = Tela_Da_Janela(janela))
        Move_Canto(janela, QPoint(Geometria_Externa(janela).x(), tela->availableGeometry().top()));
}

void Dentro_Da_Tela(QWidget* janela) {
    if (QScreen* tela = Tela_Da_Janela(janela))
        Dentro_Da_Area(janela, tela->availableGeometry(), Geometria_Externa(janela).size());
}

namespace {
// The height a scrolled form of the window (Area_Rolavel) needs past the least its
// area asks: the height of the rows it holds now, at the width it has, so that none of
// them is cut at the edge of the window.
int Altura_Das_Linhas(const QWidget* janela, int largura) {
    int falta = 0;
    for (const QScrollArea* area : janela->findChildren<QScrollArea*>(Qt::FindDirectChildrenOnly)) {
        const QWidget* conteudo = area->widget();
        if (area->isHidden() || !conteudo || !area->widgetResizable())
            continue;
        const QMargins margens = janela->layout()->contentsMargins();
        const int moldura = 2 * area->frameWidth();
        int altura = conteudo->minimumSizeHint().height();
        if (conteudo->hasHeightForWidth())
            altura = qMax(altura, conteudo->heightForWidth(largura - margens.left() - margens.right() - moldura));
        falta += qMax(0, altura + moldura - area->minimumSizeHint().height());
    }
    return falta;
}

// The room the window's content needs at that width: the least size of its layout
// (with the height its wrapped texts take), or, for controls placed at fixed points,
// as far as the visible ones reach and a margin beyond them.
QSize Conteudo_Minimo(const QWidget* janela, int largura) {
    if (janela->layout()) {
        QSize minimo = janela->minimumSizeHint();
        if (janela->hasHeightForWidth())
            minimo.setHeight(qMax(minimo.height(), janela->heightForWidth(qMax(largura, minimo.width()))));
        return minimo;
    }
    QRect alcance;
    for (const QWidget* w : janela->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && !w->isWindow())
            alcance |= w->geometry();
    if (alcance.isEmpty())
        return {};
    const int margem = Twips_Em_Pixels(120);
    return {alcance.right() + 1 + margem, alcance.bottom() + 1 + margem};
}
} // namespace

void Largura_Do_Titulo(QWidget* janela) {
    const QString titulo = janela->windowTitle();
    // The desktop's title font where it has one, else the window's own; the wider of
    // the two, in bold.
    int texto = 0;
    for (QFont fonte : {QFontDatabase::systemFont(QFontDatabase::TitleFont), janela->font()}) {
        fonte.setBold(true);
        texto = qMax(texto, QFontMetrics(fonte).horizontalAdvance(titulo));
    }
    // The icon at the left end of the bar and the buttons at the right.
    const int largura = texto + 96;
    auto* espaco = new QSpacerItem(largura, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    QLayout* leiaute = janela->layout();
    auto* caixa = qobject_cast<QBoxLayout*>(leiaute);
    if (auto* grade = qobject_cast<QGridLayout*>(leiaute)) {
        grade->addItem(espaco, grade->rowCount(), 0, 1, qMax(1, grade->columnCount()));
    } else if (caixa && (caixa->direction() == QBoxLayout::TopToBottom ||
                         caixa->direction() == QBoxLayout::BottomToTop)) {
        caixa->addItem(espaco);
    } else {
        delete espaco;
        janela->setMinimumWidth(qMax(janela->minimumWidth(), largura));
    }
}

void Dimensiona_Externo(QWidget* janela, double larguraTwips, double alturaTwips) {
    // The sizes are those of the rows shown now: the layouts take in the rows shown or
    // hidden since they last ran, and the window's least size with them.
    for (const QScrollArea* area : janela->findChildren<QScrollArea*>(Qt::FindDirectChildrenOnly))
        if (area->widget() && area->widget()->layout())
            area->widget()->layout()->activate();
    if (janela->layout())
        janela->layout()->activate();
    QScreen* tela = Tela_Da_Janela(janela);
    const QSize moldura = Moldura(janela);
    // The frame takes its room from the size given, never from what the content
    // needs: a window manager's title bar may be taller than the one the sizes were
    // laid out with.
    QSize externo(Twips_Em_Pixels(larguraTwips), Twips_Em_Pixels(alturaTwips));
    const QSize minimo = Conteudo_Minimo(janela, externo.width() - moldura.width()) + moldura;
    externo = externo.expandedTo(minimo);
    QRect area;
    if (tela) {
        area = tela->availableGeometry();
        // A scrolled form's rows show whole where the screen has room for them all;
        // else the form scrolls inside the size given.
        if (janela->layout()) {
            const int largura = qMax(externo.width(), minimo.width()) - moldura.width();
            const int inteira = minimo.height() + Altura_Das_Linhas(janela, largura);
            if (inteira <= area.height())
                externo.setHeight(qMax(externo.height(), inteira));
        }
        externo = externo.boundedTo(area.size());
    }
    janela->resize(externo - moldura);
    // A window that grows, or that its frame pushed out, stays on the screen.
    if (tela)
        Dentro_Da_Area(janela, area, externo);
}

QWidget* Janela_Dona() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* ativa = QApplication::activeWindow())
        return ativa;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    return nullptr;
}

void Altura_Dos_Textos(QWidget* janela) {
    if (!janela->isWindow() || !janela->isVisible() || !janela->hasHeightForWidth() ||
        (janela->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) ||
        janela->minimumHeight() == janela->maximumHeight())
        return;
    int altura = janela->heightForWidth(janela->width());
    if (altura <= janela->height())
        return;
    QScreen* tela = Tela_Da_Janela(janela);
    const QSize moldura = Moldura(janela);
    if (tela)
        altura = qMin(altura, tela->availableGeometry().height() - moldura.height());
    if (altura <= janela->height())
        return;
    janela->resize(janela->width(), altura);
    if (tela)
        Dentro_Da_Area(janela, tela->availableGeometry(), janela->size() + moldura);
}

namespace {
// Watches a window's frame: when the window system gives it another frame (on the
// first showing under a window manager), the window is sized again; a watch for once
// ends there.
class VigiaMoldura : public QObject {
  public:
    VigiaMoldura(QWidget* janela, std::function<void()> redimensiona, bool umaVez = false)
        : QObject(janela), janela_(janela), redimensiona_(std::move(redimensiona)), moldura_(Moldura(janela)),
          umaVez_(umaVez) {
        janela->installEventFilter(this);
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // A manager may frame the window without moving it (its title bar above the
        // place the window was given): the frame is looked at again as the window is
        // activated and painted too. The window is sized once the event is over.
        switch (evento->type()) {
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::WindowActivate:
        case QEvent::Paint:
            if (objeto == janela_ && Moldura(janela_) != moldura_ && !feito_) {
                moldura_ = Moldura(janela_);
                feito_ = umaVez_;
                QTimer::singleShot(0, this, [this] {
                    redimensiona_();
                    if (umaVez_)
                        deleteLater();
                });
            }
            break;
        default:
            break;
        }
        return false;
    }

  private:
    QWidget* janela_;
    std::function<void()> redimensiona_;
    QSize moldura_;
    bool umaVez_;
    bool feito_ = false;
};

// The watch for the frame a window placed before it was framed awaits: one per window,
// however often it is placed before the frame comes.
constexpr char VigiaDoLugar[] = "VigiaDoLugar";

void Uma_Vez_Ao_Mudar_Moldura(QWidget* janela, std::function<void()> recoloca) {
    if (janela->findChild<VigiaMoldura*>(QLatin1String(VigiaDoLugar), Qt::FindDirectChildrenOnly))
        return;
    auto* vigia = new VigiaMoldura(janela, std::move(recoloca), true);
    vigia->setObjectName(QLatin1String(VigiaDoLugar));
}
} // namespace

void Ao_Mudar_Moldura(QWidget* janela, std::function<void()> redimensiona) {
    new VigiaMoldura(janela, std::move(redimensiona));
}

double Largura_Tela() {
    QScreen* tela = QGuiApplication::primaryScreen();
    return tela ? tela->geometry().width() : 0;
}

QWidget* Area_Rolavel(QWidget* janela) {
    auto* leiaute = new QVBoxLayout(janela);
    leiaute->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea(janela);
    area->setObjectName(QStringLiteral("areaRolavel"));
    area->setFrameShape(QFrame::NoFrame);
    // The area is no field: Tab passes it by, and the field that takes the focus
    // scrolls into view by itself.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    auto* conteudo = new QWidget(area);
    conteudo->setObjectName(QStringLiteral("conteudo"));
    area->setWidget(conteudo);
    leiaute->addWidget(area);
    return conteudo;
}

void Dica_Item_Lista(QAbstractItemView* lista, const QPoint& ponto) {
    const QModelIndex i = lista->indexAt(ponto);
    lista->setToolTip(i.isValid() ? i.data(Qt::DisplayRole).toString() : QString());
}

QTableView* Nova_Grade_Selecao(const QString& nome) {
    auto* grade = new QTableView;
    grade->setObjectName(nome);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::MultiSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grade;
}

void Configura_Grade_Declaracoes(QTableView* grade) {
    static const double larguras[] = {1635.024, LarguraNomeListas, 1049.953, 1365.165, 2234.835, 900.2835};
    // The widths were laid out for the screens' 8-point font: the list takes it, so
    // that every heading and every CNPJ is whole at them.
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(8.25);
    grade->setFont(fonte);
    grade->horizontalHeader()->setFont(fonte);
    grade->verticalHeader()->setDefaultSectionSize(QFontMetrics(fonte).height() + 6);
    int total = 0;
    for (int c = 0; c < 6; ++c) {
        grade->setColumnWidth(c, Twips_Em_Pixels(larguras[c]));
        total += Twips_Em_Pixels(larguras[c]);
    }
    // The grid opens wide enough to show the six columns side by side.
    total += grade->verticalHeader()->sizeHint().width() + 2 * grade->frameWidth() +
             grade->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grade);
    grade->setMinimumWidth(total);
}

void Exibe_Dados_Declaracao(QWidget* janela, db::Recordset& registros) {
    const auto rotulo = [janela](const char* nome) {
        return janela->findChild<QLabel*>(QString::fromLatin1(nome));
    };
    const QString situacao = registros.Valor(QStringLiteral("In_Situacao_Declaracao")).toString();
    const QString retificadora = registros.Valor(QStringLiteral("In_Retificadora")).toString();
    const struct {
        const char* nome;
        QString texto;
    } labels[] = {
        {"lblNome", registros.Valor(QStringLiteral("No_Nome_Empresarial")).toString()},
        {"lblCGC", Formata_Arroba(registros.Valor(QStringLiteral("Nu_CNPJ")).toString(),
                                  QString::fromLatin1(MascaraCNPJ))},
        {"lblAnoCalendario", situacao == QLatin1String("0") ? AnoCalendarioAtual : AnoExercicioAtual},
        {"lblTipo", retificadora == QLatin1String("0") ? QStringLiteral("Original") : QStringLiteral("Retificadora")},
    };
    for (const auto& l : labels)
        if (QLabel* w = rotulo(l.nome)) {
            w->setText(l.texto);
            w->repaint();
        }
}

void Mascara_CPF_CNPJ(const QString& texto, CampoMascara& controle) {
    const QString t = texto.trimmed();
    if (t.size() == 14) {
        controle.SetFormat(QStringLiteral("99\\.999\\.999\\/9999\\-99"));
        controle.SetValue(texto);
    } else if (t.size() == 11) {
        controle.SetFormat(QStringLiteral("999\\.999\\.999\\-99"));
        controle.SetValue(t.left(11));
    }
}
