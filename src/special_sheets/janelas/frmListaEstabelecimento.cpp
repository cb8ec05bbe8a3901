/*
 * Builds the entry fields and picker trees that a record window places in Picture3, and extends
 * the inherited value binding and event filter to handle them. A composite row stands in for its
 * code field through the focus proxy, so the base class binds the row while values travel to and
 * from the inner field. Values move through Define_Campo when a row is shown and through
 * Valor_Campo when Ok collects them. Trees start hidden, take the focus when shown, and report
 * nodes to No_Clicado, which a derived window overrides.
 */
#include "special_sheets/janelas/frmListaEstabelecimento.h"

#include "shell/formularios.h"
#include "shell/controles.h"
#include "shell/mensagens.h"
#include "shell/tela.h"
#include "shell/twips.h"
#include "special_sheets/estabelecimento.h"
#include "shell/protecao.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

CampoMascara* frmListaEstabelecimento::Novo_Campo_CNPJ(const QString& nome) {
    campoCnpj_ = new CampoMascara(Picture3);
    campoCnpj_->setObjectName(nome);
    campoCnpj_->SetFormat(Mascara_CNPJ_Estabelecimento());
    campoCnpj_->setFixedWidth(campoCnpj_->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + 16);
    return campoCnpj_;
}

QWidget* frmListaEstabelecimento::Composto(QWidget* campo, std::initializer_list<QWidget*> outros) {
    auto* linha = new QWidget(Picture3);
    linha->setObjectName(campo->objectName() + QStringLiteral("_linha"));
    // An empty string still counts as a valid property, so Vincula does not give the row its
    // default CPO1 tag.
    linha->setProperty("Tag", QString()); // its fields carry their own colour groups
    auto* l = new QHBoxLayout(linha);
    l->setContentsMargins(0, 0, 0, 0);
    campo->setParent(linha);
    l->addWidget(campo);
    for (QWidget* w : outros) {
        w->setParent(linha);
        l->addWidget(w);
    }
    l->addStretch(1);
    // Valor_Campo and Define_Campo follow this proxy; without it a bound row would read as an
    // invalid value and ignore what is written to it.
    linha->setFocusProxy(campo);
    return linha;
}

frmListaEstabelecimento::CodigoComSeletor
frmListaEstabelecimento::Codigo_Com_Seletor(const QString& nomeCampo, const QString& mascara, const QString& exemplo,
                                            const QString& nomeBotao, const QString& nomeRotulo) {
    auto* campo = new CampoMascara(Picture3);
    campo->setObjectName(nomeCampo);
    campo->SetFormat(mascara);
    campo->setFixedWidth(campo->fontMetrics().horizontalAdvance(exemplo) + 16);
    campo->setProperty("Tag", QStringLiteral("CPO1"));
    auto* botao = new QPushButton(QStringLiteral("..."), Picture3);
    botao->setObjectName(nomeBotao);
    // Clicking the button leaves the focus in the code field, so the click by itself does not set
    // off the field's exit check.
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setFixedWidth(botao->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    // A long name wraps at word boundaries beside its code, the row growing for it.
    auto* rotulo = new RotuloNome(Picture3);
    rotulo->setObjectName(nomeRotulo);
    QWidget* linha = Composto(campo, {botao, rotulo});
    static_cast<QHBoxLayout*>(linha->layout())->setStretchFactor(rotulo, 1);
    return {campo, botao, rotulo, linha};
}

QTreeWidget* frmListaEstabelecimento::Nova_Arvore(const QString& nome, double alturaTwips) {
    auto* arvore = new QTreeWidget(Picture3);
    arvore->setObjectName(nome);
    arvore->setProperty("Tag", QString());
    arvore->setHeaderHidden(true);
    arvore->setFixedHeight(Twips_Em_Pixels(alturaTwips));
    arvore->hide();
    arvore->installEventFilter(this);
    connect(arvore, &QTreeWidget::itemClicked, this,
            Protegido([this, arvore](QTreeWidgetItem* no) { No_Clicado(arvore, no, false); }));
    // Qt sends itemClicked before itemDoubleClicked, so an override can see the same node with
    // false first and then with true.
    connect(arvore, &QTreeWidget::itemDoubleClicked, this,
            Protegido([this, arvore](QTreeWidgetItem* no) { No_Clicado(arvore, no, true); }));
    return arvore;
}

void frmListaEstabelecimento::Mostra_Arvore(QTreeWidget* arvore) {
    // Shown before it is focused, because a hidden widget cannot take the focus, and the keys and
    // the closing on focus loss depend on the tree having it.
    arvore->show();
    arvore->setFocus(Qt::OtherFocusReason);
}

int frmListaEstabelecimento::Aviso(const QString& codigo, const QVariantList& parametros, int botoes) {
    // Fills the four message slots: with one parameter, p(0) carries it and p(1) to p(3) are
    // nullopt. A fifth parameter would be ignored.
    const auto p = [&parametros](int i) -> ParametroMensagem {
        return i < parametros.size() ? ParametroMensagem(parametros[i]) : std::nullopt;
    };
    Mensagem_Habilitada = true;
    return Mensagem(codigo, botoes, objectName(), p(0), p(1), p(2), p(3), Lista().Modo());
}

void frmListaEstabelecimento::Texto_Legivel() {
    Picture3->setStyleSheet(QStringLiteral("QLabel:disabled, QCheckBox:disabled, QLineEdit:disabled, "
                                           "QComboBox:disabled { color: #000000; }"));
}

void frmListaEstabelecimento::Pinta(QWidget* campo, bool aberto) {
    Pinta_Fundo(campo, QColor(aberto ? QStringLiteral("#FFFFFF") : QStringLiteral("#C0C0C0")));
    QPalette p = campo->palette();
    p.setColor(QPalette::Text, Qt::black);
    campo->setPalette(p);
}

QVariant frmListaEstabelecimento::Valor_Campo(QWidget* controle) const {
    if (controle->focusProxy())
        return Valor_Campo(controle->focusProxy());
    // Yes is -1 and no is 0, which a SimNao column of the list shows as SIM and NÃO.
    if (auto* c = qobject_cast<QCheckBox*>(controle))
        return c->isChecked() ? -1 : 0;
    return frmListaRegistros::Valor_Campo(controle);
}

void frmListaEstabelecimento::Define_Campo(QWidget* controle, const QVariant& valor) {
    if (controle->focusProxy()) {
        Define_Campo(controle->focusProxy(), valor);
        return;
    }
    if (auto* c = qobject_cast<QCheckBox*>(controle)) {
        // The text "true" converts to 0 as a number, hence the second test. A null value, as shown
        // for a new record, unchecks the box.
        c->setChecked(valor.toInt() != 0 || valor.toString() == QLatin1String("true"));
        return;
    }
    // Must come before the base call, which would put the stored value into this masked field
    // without the conversion.
    if (controle == campoCnpj_) {
        campoCnpj_->SetValue(Texto_CNPJ_Estabelecimento(valor.toString()));
        return;
    }
    frmListaRegistros::Define_Campo(controle, valor);
}

bool frmListaEstabelecimento::eventFilter(QObject* objeto, QEvent* evento) {
    return Executa_Operacao(false, [&]() -> bool {
        auto* arvore = qobject_cast<QTreeWidget*>(objeto);
        // The tree's keys are handled ahead of the base filter, which would turn Enter into a move
        // to the next field.
        if (arvore && arvore->isVisible()) {
            if (evento->type() == QEvent::KeyPress) {
                const int tecla = static_cast<QKeyEvent*>(evento)->key();
                if (tecla == Qt::Key_Escape) {
                    arvore->hide();
                    return true;
                }
                if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                    // Only a leaf can be chosen; Enter on a branch is swallowed and does nothing.
                    if (QTreeWidgetItem* no = arvore->currentItem(); no && no->childCount() == 0)
                        No_Clicado(arvore, no, true);
                    return true;
                }
            } else if (evento->type() == QEvent::FocusOut &&
                       static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason) {
                // Switching to another window also closes the tree; only a popup taking the focus
                // leaves it open. The event still goes on to the base filter.
                arvore->hide();
            }
        }
        return frmListaRegistros::eventFilter(objeto, evento);
    });
}
