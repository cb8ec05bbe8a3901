#include "declaration/frmResumo.h"

#include "declaration/perfil.h"
#include "shell/formularios.h"
#include "shell/mensagens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* Rotulo(const QString& nome, const QString& texto = QString()) {
    auto* l = new QLabel(texto);
    l->setObjectName(nome);
    l->setStyleSheet(QStringLiteral("color: #000080;"));
    return l;
}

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
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(Rotulo(QStringLiteral("lblIdentNova"), QStringLiteral("CNPJ: ") + ParametrosResumo[6]));
    auto* msg0 = Rotulo(QStringLiteral("lblMsg0"), Compoe_Mensagem(ParametrosResumo[2]));
    msg0->setWordWrap(true);
    raiz->addWidget(msg0);
    auto* colunas = new QGridLayout;
    const QString titulos[] = {QStringLiteral("Nova Declaração"), QStringLiteral("Declaração Existente")};
    for (int i = 0; i < 2; ++i) {
        auto* t = Rotulo(QStringLiteral("lblTitulo%1").arg(i), titulos[i]);
        t->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold; text-decoration: underline;"));
        t->setAlignment(Qt::AlignCenter);
        colunas->addWidget(t, 0, i);
        colunas->addWidget(Rotulo(QStringLiteral("lblTitulo%1").arg(i + 2), Titulo(ParametrosResumo[i])), 1, i);
        auto* c = Rotulo(QStringLiteral("lblCarac%1").arg(i), Corpo(ParametrosResumo[i]));
        c->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        colunas->addWidget(c, 2, i);
    }
    raiz->addLayout(colunas);
    auto* msg1 = Rotulo(QStringLiteral("lblMsg1"), Compoe_Mensagem(ParametrosResumo[4]));
    msg1->setWordWrap(true);
    raiz->addWidget(msg1);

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
        paineis[p]->setVisible(ParametrosResumo[3] == QString::number(p));
        raiz->addWidget(paineis[p]);
    }
    for (const Botao& b : botoes) {
        auto* botao = new QPushButton(b.texto);
        botao->setObjectName(QStringLiteral("cmdBotoes%1").arg(b.indice));
        paineis[b.painel]->layout()->addWidget(botao);
        if (b.indice == 3)
            botao->setDefault(true);
        const QString tag = QLatin1String(b.tag);
        connect(botao, &QPushButton::clicked, this, [this, tag] {
            ParametrosResumo[5] = tag;
            accept();
        });
    }
    ParametrosResumo[5] = QStringLiteral("0");
    Centraliza_Form(this);
}

void frmResumo::reject() {
    ParametrosResumo[5] = QStringLiteral("2");
    QDialog::reject();
}
