#include "formularios.h"

#include "data/banco_dados.h"
#include "platform/db/banco.h"
#include "shell/controles.h"
#include "shell/twips.h"
#include "shell/utilitarios.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

void Cor_Campos(QWidget* janela, const QString& modo, int caso, int seletor) {
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        const QVariant tag = w->property("Tag");
        if (!tag.isValid())
            continue;
        const int cor = Cor_Grupo(caso, tag.toString(), modo, seletor);
        if (cor < 0)
            continue;
        QPalette p = w->palette();
        const QColor c = QColor::fromRgb(QRgb(cor));
        p.setColor(QPalette::Base, c);
        p.setColor(QPalette::Window, c);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
}

int Cor_Fundo(const QWidget* controle) { return int(controle->palette().color(QPalette::Base).rgb() & 0xFFFFFF); }

namespace {
QScreen* Tela_Da_Janela(const QWidget* janela) {
    return janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
}
// What the window system adds around the window (title bar and borders); nothing
// before the window is first shown.
QSize Moldura(const QWidget* janela) {
    return janela->frameGeometry().size() - janela->size();
}
} // namespace

void Centraliza_Form(QWidget* janela) {
    QScreen* tela = Tela_Da_Janela(janela);
    if (!tela)
        return;
    // A window not sized yet takes the size its layout asks before it is placed.
    if (!janela->testAttribute(Qt::WA_Resized))
        janela->adjustSize();
    const QRect area = tela->geometry();
    const QSize tamanho = janela->frameGeometry().size();
    janela->move(area.x() + (area.width() - tamanho.width()) / 2,
                 area.y() + (area.height() - tamanho.height()) / 2 + Twips_Em_Pixels(500));
}

void Coloca_No_Topo(QWidget* janela) {
    Centraliza_Form(janela);
    if (QScreen* tela = Tela_Da_Janela(janela))
        janela->move(janela->frameGeometry().x(), tela->availableGeometry().top());
}

void Dimensiona_Externo(QWidget* janela, double larguraTwips, double alturaTwips) {
    QScreen* tela = Tela_Da_Janela(janela);
    const QSize moldura = Moldura(janela);
    QSize externo(Twips_Em_Pixels(larguraTwips), Twips_Em_Pixels(alturaTwips));
    QRect area;
    if (tela) {
        area = tela->availableGeometry();
        externo = externo.boundedTo(area.size());
    }
    janela->resize(externo - moldura);
    // A window that grows keeps its bottom on the screen.
    if (tela && janela->frameGeometry().bottom() > area.bottom())
        janela->move(janela->frameGeometry().x(), qMax(area.top(), area.bottom() + 1 - externo.height()));
}

namespace {
// Watches a window's frame: when the window system gives it another frame (on the
// first showing under a window manager), the window is sized again.
class VigiaMoldura : public QObject {
  public:
    VigiaMoldura(QWidget* janela, std::function<void()> redimensiona)
        : QObject(janela), janela_(janela), redimensiona_(std::move(redimensiona)), moldura_(Moldura(janela)) {
        janela->installEventFilter(this);
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == janela_ && (evento->type() == QEvent::Move || evento->type() == QEvent::Show)) {
            const QSize moldura = Moldura(janela_);
            if (moldura != moldura_) {
                moldura_ = moldura;
                redimensiona_();
            }
        }
        return false;
    }

  private:
    QWidget* janela_;
    std::function<void()> redimensiona_;
    QSize moldura_;
};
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
    static const double larguras[] = {1635.024, 2654.929, 1049.953, 1365.165, 2234.835, 900.2835};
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
