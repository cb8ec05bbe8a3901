/*
 * Builds and runs the window that sets a new declaration beside an existing one and asks what to
 * do with them. The caller fills ParametrosResumo before constructing it, because the constructor
 * reads the texts, the message codes and the choice of button row just once. Slots 0 and 1 give
 * the two columns, 2 and 4 the messages above and below them, 3 the button row, 6 the CNPJ and 8
 * one button's caption. The answer goes back through slot 5 of the same array, written by the
 * buttons and by reject(), while dimensiona() fits the window to the screen.
 */
#include "declaration/frmResumo.h"

#include "declaration/perfil.h"
#include "sheets/grade/dimensiona_grid.h"
#include "shell/formularios.h"
#include "shell/mensagens.h"
#include "shell/protecao.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The size of each summary column.
constexpr double LarguraResumoTwips = 5670;
constexpr double AlturaResumoTwips = 6225;


QLabel* Rotulo(const QString& nome, const QString& texto = QString()) {
    auto* l = new QLabel(texto);
    l->setObjectName(nome);
    l->setStyleSheet(QStringLiteral("color: #000080;"));
    return l;
}

// Everything after the first CR LF, so "A\r\nB\r\nC" gives "B\r\nC". A text without a line break
// has no body, since Titulo already returns the whole of it.
QString Corpo(const QString& resumo) {
    const int fim = resumo.indexOf(QStringLiteral("\r\n"));
    return fim < 0 ? QString() : resumo.mid(fim + 2).trimmed();
}

QString Titulo(const QString& resumo) {
    return resumo.section(QStringLiteral("\r\n"), 0, 0);
}

} // namespace

frmResumo::frmResumo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmResumo"));
    setWindowTitle(QStringLiteral("Nova Declaração"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The messages and the summaries scroll inside the window when the screen is too
    // short for them; the buttons stay below them, always in view.
    QWidget* conteudo = Area_Rolavel(this);
    // The cast and the lookup by name count on Area_Rolavel having given this dialog a vertical
    // box layout and a scroll area called "areaRolavel". The button rows are added to this outer
    // layout, so they don't scroll.
    auto* janela = static_cast<QVBoxLayout*>(layout());
    janela->setContentsMargins(9, 9, 9, 9);
    area_ = findChild<QScrollArea*>(QStringLiteral("areaRolavel"));
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* raiz = new QVBoxLayout(conteudo);
    raiz->setContentsMargins(0, 0, 0, 0);
    auto* ident = Rotulo(QStringLiteral("lblIdentNova"), QStringLiteral("CNPJ: ") + ParametrosResumo[6]);
    ident->setWordWrap(true);
    raiz->addWidget(ident);
    auto* msg0 = Rotulo(QStringLiteral("lblMsg0"), Compoe_Mensagem(ParametrosResumo[2]));
    msg0->setWordWrap(true);
    raiz->addWidget(msg0);
    auto* colunas = colunas_ = new QGridLayout;
    const QString titulos[] = {QStringLiteral("Nova Declaração"), QStringLiteral("Declaração Existente")};
    for (int i = 0; i < 2; ++i) {
        auto* t = Rotulo(QStringLiteral("lblTitulo%1").arg(i), titulos[i]);
        t->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold; text-decoration: underline;"));
        t->setAlignment(Qt::AlignCenter);
        colunas->addWidget(t, 0, i);
        auto* titulo = Rotulo(QStringLiteral("lblTitulo%1").arg(i + 2), Titulo(ParametrosResumo[i]));
        titulo->setWordWrap(true);
        colunas->addWidget(titulo, 1, i, Qt::AlignTop);
        // Each summary at least as tall as its column was drawn; a longer line wraps.
        auto* c = Rotulo(QStringLiteral("lblCarac%1").arg(i), Corpo(ParametrosResumo[i]));
        c->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        c->setWordWrap(true);
        c->setMinimumHeight(Twips_Em_Pixels(AlturaResumoTwips));
        colunas->addWidget(c, 2, i);
        colunas->setColumnStretch(i, 1);
    }
    raiz->addLayout(colunas);
    auto* msg1 = Rotulo(QStringLiteral("lblMsg1"), Compoe_Mensagem(ParametrosResumo[4]));
    msg1->setWordWrap(true);
    raiz->addWidget(msg1);

    // painel is the row a button belongs to, indice ends its object name and tag is the answer it
    // leaves in slot 5. Both Cancelar buttons carry the same tag, "2".
    struct Botao {
        int painel;
        int indice;
        QString texto;
        const char* tag;
    };
    const Botao botoes[] = {{0, 3, QStringLiteral("&Ok"), "1"},       {0, 4, QStringLiteral("&Cancelar"), "2"},
                            {1, 0, QStringLiteral("&Abrir"), "3"},    {1, 1, ParametrosResumo[8], "4"},
                            {1, 2, QStringLiteral("&Cancelar"), "2"}};
    QWidget* paineis[2];
    for (int p = 0; p < 2; ++p) {
        paineis[p] = new QWidget;
        paineis[p]->setObjectName(QStringLiteral("PicBotoes%1").arg(p));
        new QHBoxLayout(paineis[p]);
        // Slot 3 picks the row: "0" shows Ok and Cancelar, "1" shows the other three buttons, and
        // another text leaves both rows hidden.
        paineis[p]->setVisible(ParametrosResumo[3] == QString::number(p));
        janela->addWidget(paineis[p]);
    }
    for (const Botao& b : botoes) {
        auto* botao = new QPushButton(b.texto);
        botao->setObjectName(QStringLiteral("cmdBotoes%1").arg(b.indice));
        paineis[b.painel]->layout()->addWidget(botao);
        if (b.indice == 3)
            botao->setDefault(true);
        const QString tag = QLatin1String(b.tag);
        // Cancelar also ends in accept(), so the result of exec() doesn't tell the buttons apart;
        // only slot 5 does. The tag is captured by value because the button table ends with the
        // constructor.
        connect(botao, &QPushButton::clicked, this, Protegido([this, tag] {
            ParametrosResumo[5] = tag;
            accept();
        }));
    }
    // Clears the answer of an earlier run; "0" stands until a button or reject() replaces it.
    ParametrosResumo[5] = QStringLiteral("0");
    dimensiona();
    Coloca_No_Topo(this);
    Ao_Mudar_Moldura(this, [this] {
        dimensiona();
        Coloca_No_Topo(this);
    });
}

// Fixes the width first, because the labels wrap and their height follows from it, then adds the
// button rows and cuts both measures to the free screen area less the window frame.
void frmResumo::dimensiona() {
    QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without a screen, a 16384-pixel square stands in, so that the limits below hardly ever bind.
    const QRect livre = tela ? tela->availableGeometry() : QRect(0, 0, 1 << 14, 1 << 14);
    const QSize moldura = Geometria_Externa(this).size() - size();
    const QMargins margens = layout()->contentsMargins();
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int espaco = colunas_->horizontalSpacing();
    // The two summary columns at their width, side by side, within the screen.
    const int largura = qMin(2 * Twips_Em_Pixels(LarguraResumoTwips) + espaco + barra + margens.left() + margens.right(),
                             livre.width() - moldura.width());
    // The scroll bar's width is taken off even when no bar is needed, so its appearance can't
    // rewrap the text to a greater height.
    const int conteudo = area_->widget()->heightForWidth(largura - barra - margens.left() - margens.right());
    int botoes = 0;
    // isHidden() is true only for the row that was hidden on purpose. isVisible() would be false
    // for both rows while the constructor is running, and the buttons would get no room.
    for (QWidget* p : findChildren<QWidget*>(QRegularExpression(QStringLiteral("^PicBotoes"))))
        if (!p->isHidden())
            botoes += p->sizeHint().height() + layout()->spacing();
    const int altura = qMin(conteudo + botoes + margens.top() + margens.bottom(), livre.height() - moldura.height());
    resize(largura, altura);
}

// Closing by Esc comes through here and not through a button, so it leaves the same answer as
// Cancelar.
void frmResumo::reject() {
    ParametrosResumo[5] = QStringLiteral("2");
    QDialog::reject();
}
