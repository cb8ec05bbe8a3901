/*
 * Runs the list window of sales revenue per establishment, with the company's total shown above
 * the list. An item has a CNPJ, a value and an activity code, which is typed or picked from a
 * tree; both codes are checked on leaving the field and fall back to the last accepted value. The
 * total is worked out again from the data whenever it is shown or stored: Mostra_Total displays
 * it, and Atualiza_Total stores it when the focus leaves the window and when the window closes.
 * Database errors met in working out the total are caught here and told to the user.
 */
#include "special_sheets/janelas/frmReceitaBrutaEstabelecimento.h"

#include "declaration/arvore_atividades.h"
#include "shell/controles.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/tela.h"
#include "special_sheets/estabelecimento.h"
#include "special_sheets/janelas/campos_lista.h"
#include "special_sheets/recb_rotinas.h"
#include "shell/protecao.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <utility>

frmReceitaBrutaEstabelecimento::frmReceitaBrutaEstabelecimento(QWidget* pai)
    : frmListaEstabelecimento(Familia_Receita_Bruta(), QStringLiteral("frmReceitaBrutaEstabelecimento"),
                              QStringLiteral("TDBG_RECEITA_BRUTA"), pai) {
    auto* total = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Valor Total da Receita de Vendas da PJ:"), this);
    rotulo->setObjectName(QStringLiteral("lblTotal"));
    TDBNumber2 = new CampoNumero(2, true, this);
    TDBNumber2->setObjectName(QStringLiteral("TDBNumber2"));
    // The total is worked out, never typed; the style keeps its digits black although the field is
    // disabled.
    TDBNumber2->setEnabled(false);
    TDBNumber2->setStyleSheet(QStringLiteral("QLineEdit:disabled { color: #000000; }"));
    // Wide enough for the sample text in the field's own font, plus 16 pixels; the entry value
    // below takes the same width.
    TDBNumber2->setFixedWidth(TDBNumber2->fontMetrics().horizontalAdvance(QStringLiteral("-999.999.999.999,99")) + 16);
    total->addWidget(rotulo);
    total->addWidget(TDBNumber2);
    total->addStretch(1);
    Insere_Abaixo_Do_Titulo(total);

    TDBMNu_CNPJ = Novo_Campo_CNPJ(QStringLiteral("TDBMNu_CNPJ"));
    Vincula(TDBMNu_CNPJ, QStringLiteral("Nu_CNPJ_Estabelecimento"), QStringLiteral("CNPJ do Estabelecimento"), 0, 0);
    TDBNReceita_Bruta = Campo_Valor("TDBNReceita_Bruta", Picture3);
    TDBNReceita_Bruta->setFixedWidth(TDBNumber2->width());
    Vincula(TDBNReceita_Bruta, QStringLiteral("Va_Receita_Bruta"),
            QStringLiteral("Receita de Vendas de Bens e Serviços do Estabelecimento"), 1, 0);
    const CodigoComSeletor atividade =
        Codigo_Com_Seletor(QStringLiteral("TDBMAtEcon"), QStringLiteral("99.99\\-9\\/99"), QStringLiteral("00.00-0/00"),
                           QStringLiteral("cmdAtEcon"), QStringLiteral("lblAtEcon"));
    TDBMAtEcon = atividade.campo;
    cmdAtEcon = atividade.botao;
    lblAtEcon = atividade.rotulo;
    lblAtEcon->setWordWrap(true);
    // The row is placed with an empty field name because it holds several controls; only the code
    // field inside it is bound, by the next call.
    Vincula(atividade.linha, QString(), QStringLiteral("CNAE Preponderante do Estabelecimento"), 2, 0);
    Vincula_Campo(TDBMAtEcon, QStringLiteral("Co_CNAE"));
    trvAtEcon = Nova_Arvore(QStringLiteral("trvAtEcon"), 900 * 2);
    Vincula(trvAtEcon, QString(), QString(), 3, 0);

    connect(cmdAtEcon, &QPushButton::clicked, this, Protegido([this] {
        // The tree is built on the first click, not with the window. The flag is cleared only
        // after the build has succeeded, so a failed read is tried again on the next click.
        if (montarArvore_) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            try {
                Monta_Arvore_CNAE(trvAtEcon, PapelChave);
                // The label keeps the height of the longest activity while the user
                // picks one.
                lblAtEcon->Define_Nomes(trvAtEcon, [](const QTreeWidgetItem* no) {
                    return no->data(0, PapelChave).toString().startsWith(QLatin1String("AECO"))
                               ? Rotulo_Atividade(no->text(0).mid(10))
                               : QString();
                });
                montarArvore_ = false;
            } catch (const db::Erro& e) {
                Mensagem_Falha(Texto_Erro_Banco(e), objectName(), Lista().Modo());
            }
            QApplication::restoreOverrideCursor();
        }
        Mostra_Arvore(trvAtEcon);
    }));
    connect(TDBMAtEcon, &QLineEdit::textChanged, this, Protegido([this] {
        // Clears the activity name as soon as the code is emptied during an entry, without waiting
        // for the field to be left. Outside an entry the name is set by Linha_Mudou.
        if (Lista().Editando() && TDBMAtEcon->Value().isEmpty())
            Mostra_Atividade(QString());
    }));
    Texto_Legivel();
    Inicia();
    Mostra_Total();
    // A total that could not be read, told once, is not worked out again to be stored.
    try {
        // An overflow found here is only remembered; showEvent gives the warning.
        if (!totalIlegivel_)
            estouroNaCarga_ = Atualiza_Va_RBT();
    } catch (const db::Erro& e) {
        Mensagem_Falha(Texto_Erro_Banco(e), objectName(), Lista().Modo());
    }
    // The focus leaving the window stores the total.
    foco_ = connect(qApp, &QApplication::focusChanged, this, Protegido([this](QWidget* antes, QWidget* depois) {
        // Acts only when the focus goes from a control of this window to another widget of the
        // program. When the program itself loses the focus, depois is null and nothing is stored;
        // a message box on display doesn't count as leaving either.
        if (antes && isAncestorOf(antes) && depois && !isAncestorOf(depois) && !Exibindo_Mensagem)
            Atualiza_Total();
    }));
}

// The connection is to the application object, so it is cut before the members and child widgets
// go; a focus change during destruction then no longer reaches the handler.
frmReceitaBrutaEstabelecimento::~frmReceitaBrutaEstabelecimento() { disconnect(foco_); }

// A total that could not be read is not shown as zero: the field stays empty and the
// failure is told once for the window.
void frmReceitaBrutaEstabelecimento::Mostra_Total() {
    bool estouro = false;
    try {
        // The overflow flag is not used here: this only displays, and the warning belongs to
        // showEvent and Atualiza_Total.
        TDBNumber2->SetValue(Calcula_Receita_Bruta_Total(estouro).ParaDouble());
        totalIlegivel_ = false;
    } catch (const db::Erro& e) {
        TDBNumber2->clear();
        // After a committed step the box says what was stored, the failure by its first
        // line only.
        const bool dito = std::exchange(totalIlegivel_, true);
        if (Lista().Depois_Do_Passo())
            Lista().Avisa_Leitura_Depois_Do_Passo(e);
        else if (!dito)
            Mensagem_Falha(Texto_Erro_Banco(e), objectName(), Lista().Modo());
    }
}

// Works out the total and stores it. The atualizando_ flag makes a nested call return at once, as
// a message shown from here can itself move the focus.
void frmReceitaBrutaEstabelecimento::Atualiza_Total() {
    if (atualizando_ || Total_Lido_No_Fechamento())
        return;
    atualizando_ = true;
    try {
        bool estouro = false;
        const motor::Valor total = Calcula_Receita_Bruta_Total(estouro);
        // The storing must stay on the left of the &&: with the operands swapped, the total would
        // be stored only when it overflowed. The warning needs both a true result from the storing
        // and an overflow.
        if (Guarda_Va_RBT(total) && estouro)
            Aviso(QStringLiteral("600080"));
    } catch (const db::Erro& e) {
        Mensagem_Falha(Texto_Erro_Banco(e), objectName(), Lista().Modo());
    }
    atualizando_ = false;
}

// The total is read again at each showing, as the data may have changed since the window was
// built.
void frmReceitaBrutaEstabelecimento::showEvent(QShowEvent* evento) {
    Executa_Operacao([&] {
        frmListaEstabelecimento::showEvent(evento);
        Mostra_Total();
        if (estouroNaCarga_) {
            // Cleared before the warning, so the overflow found at loading is told once even if
            // the window is shown again.
            estouroNaCarga_ = false;
            Aviso(QStringLiteral("600080"));
        }
    });
}

void frmReceitaBrutaEstabelecimento::closeEvent(QCloseEvent* evento) {
    Executa_Operacao([&] {
        // Cut first, so the focus moving away as the window closes doesn't store the total as
        // well; the call after the base class's closing does it.
        disconnect(foco_);
        frmListaEstabelecimento::closeEvent(evento);
        Atualiza_Total();
    });
}

// The label gets the text Rotulo_Atividade makes of the name, while the tooltip keeps the name as
// given. Apos_Alterar reads it back from the tooltip, so the two must be set together.
void frmReceitaBrutaEstabelecimento::Mostra_Atividade(const QString& nome) {
    lblAtEcon->setText(Rotulo_Atividade(nome));
    lblAtEcon->setToolTip(nome);
}

void frmReceitaBrutaEstabelecimento::Apos_Incluir() {
    Mostra_Atividade(QString());
    TDBNReceita_Bruta->SetValue(0);
    Define_Campo(TDBMNu_CNPJ, QString());
    // With the accepted values emptied, a refusal in the new item restores a blank field, not data
    // of the item edited before.
    cnpjAceito_.clear();
    atividadeAceita_.clear();
    nomeAceito_.clear();
}

// The values on display become the ones to return to if the user's change is refused.
void frmReceitaBrutaEstabelecimento::Apos_Alterar() {
    cnpjAceito_ = TDBMNu_CNPJ->Value();
    atividadeAceita_ = TDBMAtEcon->Value();
    nomeAceito_ = lblAtEcon->toolTip();
}

void frmReceitaBrutaEstabelecimento::Apos_Confirmar() {
    // A confirmed item can change the sum, so the total is worked out again.
    Mostra_Total();
    trvAtEcon->hide();
}

void frmReceitaBrutaEstabelecimento::Apos_Cancelar() { trvAtEcon->hide(); }

// The list row brings only the activity code; its name is looked up here, and a code without a
// name leaves the label blank.
void frmReceitaBrutaEstabelecimento::Linha_Mudou() {
    const std::optional<QString> nome = Busca_Atividade(TDBMAtEcon->Value());
    Mostra_Atividade(nome.value_or(QString()));
}

// Checks the CNPJ and the activity code when they are left. An empty value passes in both and
// becomes the accepted one, so a later refusal goes back to empty.
bool frmReceitaBrutaEstabelecimento::Critica_Saida(QWidget* controle) {
    if (controle == TDBMNu_CNPJ) {
        Mensagem_Habilitada = true;
        const QString cnpj = TDBMNu_CNPJ->Value();
        if (!cnpj.isEmpty() && !CNPJ_Estabelecimento_Valido(cnpj)) {
            Aviso(QStringLiteral("600020"), {windowTitle()});
            Define_Campo(TDBMNu_CNPJ, cnpjAceito_);
            return false;
        }
        cnpjAceito_ = cnpj;
        return true;
    }
    if (controle == TDBMAtEcon) {
        const QString codigo = TDBMAtEcon->Value();
        const std::optional<QString> nome = Busca_Atividade(codigo);
        if (!codigo.isEmpty() && !nome) {
            Aviso(QStringLiteral("020070"), {windowTitle()});
            // The code is put back before the name: changing the text can trigger the handler that
            // blanks the label. The name comes from nomeAceito_, without another look-up.
            TDBMAtEcon->SetValue(atividadeAceita_);
            Mostra_Atividade(nomeAceito_);
            return false;
        }
        atividadeAceita_ = codigo;
        nomeAceito_ = nome.value_or(QString());
        Mostra_Atividade(nomeAceito_);
        return true;
    }
    return true;
}

// Takes the activity of the clicked node into the entry; headings, whose key doesn't start with
// AECO, are ignored. Without escolhe the tree stays open for another pick; with it the tree closes
// and the focus goes to the code field, whose check runs when it is left.
void frmReceitaBrutaEstabelecimento::No_Clicado(QTreeWidget*, QTreeWidgetItem* no, bool escolhe) {
    if (!no || !no->data(0, PapelChave).toString().startsWith(QLatin1String("AECO")))
        return;
    const QString texto = no->text(0);
    // The node's text holds the code in its first seven characters and the name from the eleventh
    // on: "1234567 - Comércio" gives 1234567 and Comércio.
    TDBMAtEcon->SetValue(texto.left(7));
    Mostra_Atividade(texto.mid(10));
    Mensagem_Habilitada = true;
    if (escolhe) {
        trvAtEcon->hide();
        TDBMAtEcon->setFocus();
    }
}
