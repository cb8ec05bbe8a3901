// Folder buttons, trees and their events; the remembered node. The dispatcher that
// opens a node's sheet is in despacho.cpp.

#include "shell/arvores.h"

#include "data/banco_dados.h"
#include "shell/MDIVorn.h"
#include "shell/fichas_declaracao.h"
#include "shell/inicio.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/navegacao.h"
#include "shell/principal.h"
#include "shell/protecao.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"
#include "shell/twips.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Truncates toward zero, because the folder layout is worked out in whole twips; the tops and
// heights that come back are turned into pixels again when the widgets are placed.
int Twips(int pixels) {
    return int(pixels * Twips_Por_Pixel);
}

// The design's panel is 1700 twips wide and its buttons and trees 1635: they keep
// that margin at whatever width the user gives the panel.
const int MargemPainel = 1700 - 1635;

// A folder button's caption broken between words where it is wider than the button, as
// a graphical button shows a long caption on two lines.
QString Legenda_Botao(const QString& texto, const QFontMetrics& fm, int largura) {
    // Words are packed greedily, and a word wider than the button gets a line to itself rather
    // than being cut. With 100 pixels to fill, a space of 5 and words of 60, 30 and 50, the first
    // two share a line (95) and the third starts another (150 would not fit). Runs of spaces
    // collapse, and an empty name gives an empty caption.
    QStringList linhas;
    for (const QString& palavra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!linhas.isEmpty() && fm.horizontalAdvance(linhas.last() + QLatin1Char(' ') + palavra) <= largura)
            linhas.last() += QLatin1Char(' ') + palavra;
        else
            linhas << palavra;
    }
    return linhas.join(QLatin1Char('\n'));
}

// Texto_No_Lembrado when nothing is remembered: the first folder opens at its first node.
const QString NadaLembrado = QStringLiteral("Dados Cadastrais");

// Reads back the key that Adiciona_No stored in the item, prefix "n" included, so it is compared
// with "n" plus an entry's Chave and not with the bare Chave.
const QString ChaveNo(const QTreeWidgetItem* no) {
    return no->data(0, Qt::UserRole).toString();
}

} // namespace

ArvoresPastas::ArvoresPastas(MDIVorn* principal) : QObject(principal), principal_(principal) {
    // Starting tops in twips, one button every 480: 0, 480 and so on to 2880. Aplica_Posicoes
    // hands them to the layout as the current positions and replaces them with its result.
    for (int i = 0; i < 7; ++i)
        topos_[i] = 480 * i;
    for (int i = 0; i < 7; ++i) {
        QPushButton* botao = principal->cmdForms(i);
        connect(botao, &QPushButton::clicked, this, Protegido([this, i] {
            // Pressing the button focuses it first, and the event filter has then already asked
            // for the folder. If the sheet window refused to close, this click belongs to the same
            // gesture, so it is swallowed once and the mark cleared; the next click asks again.
            if (pastaRecusada_ == i) {
                pastaRecusada_ = -1;
                return;
            }
            Pasta_Pedida(i);
        }));
        botao->installEventFilter(this);
        QTreeWidget* arvore = principal->trvForms(i);
        // A double click expands by the folder's own rule only.
        arvore->setExpandsOnDoubleClick(false);
        arvore->setSelectionMode(QAbstractItemView::SingleSelection);
        // The node is marked before it is requested, so that No_Corrente and No_Clicado already
        // describe the click while the sheet is being opened.
        connect(arvore, &QTreeWidget::itemClicked, this, Protegido([this, i](QTreeWidgetItem* no) {
            Marca_No_Clicado(Indice(i, no));
            No_Pedido(i);
        }));
        connect(arvore, &QTreeWidget::itemDoubleClicked, this,
                Protegido([this, i] { Expande_No_Duplo_Clique(i); }));
        arvore->installEventFilter(this);
        // A tree receives its keys itself but its mouse presses through its viewport, so the
        // filter has to sit on both.
        arvore->viewport()->installEventFilter(this);
    }
    principal->cmdTreeView()->installEventFilter(this);
    principal->picTreeView()->installEventFilter(this);
}

ArvoresPastas::~ArvoresPastas() {
    // The main window deletes the navigator before its controls go, so each of them
    // is still there to drop the filter.
    for (int i = 0; i < 7; ++i) {
        principal_->cmdForms(i)->removeEventFilter(this);
        principal_->trvForms(i)->removeEventFilter(this);
        principal_->trvForms(i)->viewport()->removeEventFilter(this);
    }
    principal_->cmdTreeView()->removeEventFilter(this);
    principal_->picTreeView()->removeEventFilter(this);
}

int ArvoresPastas::Largura_Botoes() const {
    return principal_->picTreeView()->width() - Twips_Em_Pixels(MargemPainel);
}

// The line breaks depend on the button's font and the panel's present width, so this must run
// again after either the name or the width changes. The folder must be a valid index: it is not
// checked here.
void ArvoresPastas::Legenda_Pasta(int pasta) {
    QPushButton* botao = principal_->cmdForms(pasta);
    // The frame and its margins take a few pixels of the width.
    botao->setText(Legenda_Botao(Pastas[pasta].Nome, botao->fontMetrics(), Largura_Botoes() - 8));
}

QTreeWidget* ArvoresPastas::Arvore(int pasta) const {
    return pasta >= 0 && pasta < 7 ? principal_->trvForms(pasta) : nullptr;
}

// Indexes from outside start at 1 while the list starts at 0, so index 3 reads position 2. Index
// 0, the "none" of the other methods, falls out of range here and gives null, which lets callers
// pass it on unchecked.
QTreeWidgetItem* ArvoresPastas::No(int pasta, int indice) const {
    if (pasta < 0 || pasta >= 7 || indice < 1 || indice > nos_[pasta].size())
        return nullptr;
    return nos_[pasta][indice - 1];
}

int ArvoresPastas::Indice(int pasta, const QTreeWidgetItem* no) const {
    if (pasta < 0 || pasta >= 7 || !no)
        return 0;
    // A node that is not in the list gives -1, which the added 1 turns into 0, meaning none. The
    // cast only matches the list's element type; the node is not changed.
    return int(nos_[pasta].indexOf(const_cast<QTreeWidgetItem*>(no))) + 1;
}

int ArvoresPastas::Qtd_Nos_Arvore(int pasta) const {
    return pasta >= 0 && pasta < 7 ? int(nos_[pasta].size()) : 0;
}

int ArvoresPastas::No_Selecionado(int pasta) const {
    QTreeWidget* arvore = Arvore(pasta);
    return arvore ? Indice(pasta, arvore->currentItem()) : 0;
}

bool ArvoresPastas::Arvore_Visivel(int pasta) const {
    QTreeWidget* arvore = Arvore(pasta);
    // isHidden tells whether the tree itself was hidden, not whether it can be seen: the open
    // folder's tree still counts as visible while the whole panel is hidden by Oculta_Arvores.
    // Lembra_No_Corrente and Marca_Pasta_Aberta get the open folder this way.
    return arvore && !arvore->isHidden();
}

// Node numbers and entry numbers differ as soon as an entry is left out of the tree: with entry 2
// not visible, entry 3 is node 2. The way back from node to entry therefore goes through the key,
// not through arithmetic.
int ArvoresPastas::Entrada_Do_No(int pasta, int indice) const {
    const QTreeWidgetItem* no = No(pasta, indice);
    return no ? Entrada_Da_Chave(pasta, ChaveNo(no)) : 0;
}

// The current folder and node are recorded even when the node does not exist. Setting the current
// item raises no itemClicked, so no sheet opens by this alone; callers that want the sheet call
// trvForms_Click afterwards.
void ArvoresPastas::Seleciona_No(int pasta, int indice) {
    No_Corrente = indice;
    Pasta_Corrente = pasta;
    if (QTreeWidgetItem* no = No(pasta, indice))
        Arvore(pasta)->setCurrentItem(no);
}

void ArvoresPastas::Expande(int pasta, int indice, bool expande) {
    if (QTreeWidgetItem* no = No(pasta, indice))
        no->setExpanded(expande);
}

void ArvoresPastas::Adiciona_No(int pasta, int entrada) {
    RegNo& e = Nos_Pastas[pasta][entrada];
    auto* no = new QTreeWidgetItem(QStringList{e.Texto});
    no->setData(0, Qt::UserRole, QStringLiteral("n") + e.Chave);
    // The folder panel is narrow: a title it cuts reads whole under the pointer.
    no->setToolTip(0, e.Texto);
    // The parent is looked for among the nodes already added, so a heading must be added before
    // its children. A child whose heading is not in the tree goes in at the top level.
    QTreeWidgetItem* pai = nullptr;
    if (e.Filho == QLatin1String("1")) {
        const QString chavePai = QStringLiteral("n") + e.Chave_Pai;
        for (QTreeWidgetItem* n : nos_[pasta])
            if (ChaveNo(n) == chavePai) {
                pai = n;
                break;
            }
    }
    if (pai)
        pai->addChild(no);
    else
        Arvore(pasta)->addTopLevelItem(no);
    // The number is the order of adding, not the place on screen: a child added later to a tree of
    // 10 nodes becomes node 11, even under the first heading. The entry keeps that number so that
    // it can be expanded or selected later.
    nos_[pasta].append(no);
    e.Indice_Arvore = int(nos_[pasta].size());
}

// ---- folders

void ArvoresPastas::Atualiza_Botoes() {
    for (int i = 0; i < 7; ++i) {
        QPushButton* botao = principal_->cmdForms(i);
        // Qtd_Pastas is compared as the index of the last folder, not as a count: with the value
        // 4, buttons 0 to 4 are used and 5 and 6 are disabled and hidden.
        const bool usada = i <= Qtd_Pastas;
        if (usada)
            Legenda_Pasta(i);
        botao->setEnabled(usada);
        botao->setVisible(usada);
    }
}

// The layout starts from the tops kept from the last call and its result is kept for the next one.
// The tree gets its place only when abrindo is true; its height is held at zero or more for a
// panel too short to hold it.
void ArvoresPastas::Aplica_Posicoes(int pasta, bool abrindo) {
    QWidget* painel = principal_->picTreeView();
    const PosicoesPasta p =
        Posiciona_Pasta(pasta, Qtd_Pastas, Twips(painel->height()), topos_, abrindo);
    topos_ = p.topos;
    for (int i = 0; i < 7; ++i)
        principal_->cmdForms(i)->setGeometry(0, Twips_Em_Pixels(topos_[i]), Largura_Botoes(),
                                             Twips_Em_Pixels(AlturaBotaoPasta));
    if (abrindo)
        Arvore(pasta)->setGeometry(0, Twips_Em_Pixels(p.topoArvore), Largura_Botoes(),
                                   qMax(0, Twips_Em_Pixels(p.alturaArvore)));
}

// The user's own ways into the navigator: the open sheet is saved as it is left, and
// the command reaches its end once the folder (its first sheet) or the node's sheet is
// open.
void ArvoresPastas::Pasta_Pedida(int pasta) {
    // The folder's name is read before Abre_Pasta checks the index, so callers must pass one that
    // exists in Pastas.
    Rumo_Ao_Fim(QStringLiteral("abra a pasta %1 de novo").arg(Pastas[pasta].Nome), [&] { Abre_Pasta(pasta); });
}

void ArvoresPastas::No_Pedido(int pasta) {
    Rumo_Ao_Fim(QStringLiteral("abra a ficha de novo"), [&] { trvForms_Click(pasta); });
}

void ArvoresPastas::Abre_Pasta(int pasta) {
    if (Exibindo_Mensagem || !principal_->Declaracao_Em_Tela() || pasta < 0 || pasta > Qtd_Pastas ||
        pasta >= 7)
        return;
    QTreeWidget* arvore = Arvore(pasta);
    // Cleared at each attempt that gets this far, so that the mark speaks only of the latest one.
    pastaRecusada_ = -1;
    // A hidden tree means that another folder, or none, is open. Only then are the sheet windows
    // asked to close; asking for the folder already open leaves its sheet alone, puts the buttons
    // in place and gives the focus back to the child window.
    if (arvore->isHidden() && !principal_->Descarrega_Janelas()) {
        // The sheet window kept itself open: its folder stays open with it.
        pastaRecusada_ = pasta;
        Foca_Unica_Filha();
        return;
    }
    Aplica_Posicoes(pasta, false);
    Etapa(QStringLiteral("abrir a pasta ") + Pastas[pasta].Nome, [&] {
        if (arvore->isHidden()) {
            // This hides and disables all seven trees, the one being opened included, so it has to
            // come before the enable and show below.
            Limpa_Arvores();
            arvore->setEnabled(true);
            arvore->show();
            No_Corrente = 1;
            // These branches are set before Preenche_Arvore reads the node table, which it does
            // once per opening. A database error is reported and the tree is still filled, from
            // the table as it then stands.
            try {
                if (Pastas[pasta].Nome == PastaIPI) {
                    Exibe_Nos_Filhos(PastaIPI, TituloEstabelecimentos,
                                     Conta_Registros_Tabela(QStringLiteral("IPI_ESTABELECIMENTOS")));
                } else if (Pastas[pasta].Nome == PastaInformacoes) {
                    for (const char* cabecalho :
                         {"Incentivos Fiscais", "Preços de Transferência", "Participações no Exterior",
                          "Demonstrações Financeiras", "Informações Econômicas", "Informações Gerais"})
                        Exibe_Nos_Filhos(PastaInformacoes, QString::fromUtf8(cabecalho), 1);
                }
            } catch (const db::Erro& e) {
                Relata_Erro(e.Number(), Texto_Erro_Banco(e));
            }
            Preenche_Arvore(pasta);
            Aplica_Posicoes(pasta, true);
            arvore->update();
            if (arvore->isEnabled())
                arvore->setFocus();
            // The first node is made current before the click is simulated, because the sheet
            // opened is that of the selected node.
            Seleciona_No(pasta, 1);
            trvForms_Click(pasta);
        }
    });
    Foca_Unica_Filha();
}

void ArvoresPastas::Limpa_Arvores() {
    // Every slot: a rebuild may have left fewer folders than the trees were filled for.
    for (int i = 0; i < 7; ++i) {
        QTreeWidget* arvore = Arvore(i);
        // Clearing a tree deletes its items, so the list of pointers to them must be emptied with
        // it. An item pointer taken before this call must not be used after it.
        arvore->clear();
        nos_[i].clear();
        arvore->setGeometry(0, Twips_Em_Pixels(5930), Largura_Botoes(), Twips_Em_Pixels(30));
        arvore->hide();
        arvore->setEnabled(false);
    }
}

void ArvoresPastas::Preenche_Arvore(int pasta) {
    // Table entries count from 1. An entry left out takes the number of the last node added before
    // it: with 1 and 2 visible and 3 not, entry 3 gets 2; one with no node before it gets 0. The
    // tree must be empty on entry, since nodes are appended and calling this twice would double
    // them.
    for (int i = 1; i <= Pastas[pasta].Qtd_Nos; ++i) {
        if (Nos_Pastas[pasta][i].Visivel)
            Adiciona_No(pasta, i);
        else
            Nos_Pastas[pasta][i].Indice_Arvore = int(nos_[pasta].size());
    }
    Arvore(pasta)->update();
}

void ArvoresPastas::Oculta_Arvores() {
    QWidget* painel = principal_->picTreeView();
    painel->setEnabled(false);
    painel->hide();
    painel->update();
}

void ArvoresPastas::Expande_Grupo(const QString& titulo, int pasta) {
    if (pasta < 0 || pasta >= 7)
        return;
    const int qtd = Pastas[pasta].Qtd_Nos;
    int inicio = 0;
    // Only this folder has its groups looked up by title; in the others the title is ignored and
    // the group starts at entry 1. An unknown title here leaves the tree as it is.
    if (Pastas[pasta].Nome == PastaInformacoes) {
        for (int i = 1; i <= qtd && !inicio; ++i)
            if (Nos_Pastas[pasta][i].Texto == titulo)
                inicio = i;
    } else if (qtd > 0) {
        inicio = 1;
    }
    if (!inicio)
        return;
    // An entry that is not visible carries the number of the node before it, so without this test
    // some other node would be expanded.
    if (Nos_Pastas[pasta][inicio].Visivel)
        Expande(pasta, Nos_Pastas[pasta][inicio].Indice_Arvore, true);
    // A group is its heading and the run of child entries right after it; the first entry that is
    // not a child ends it.
    for (int i = inicio + 1; i <= qtd && Nos_Pastas[pasta][i].Filho == QLatin1String("1"); ++i) {
        const RegNo& e = Nos_Pastas[pasta][i];
        if (e.Expande == QLatin1String("1") && e.Visivel)
            Expande(pasta, e.Indice_Arvore, true);
    }
    Arvore(pasta)->update();
}

// ---- tree events

void ArvoresPastas::Marca_No_Clicado(int no) {
    // While a message box is up the click leaves no trace, so the current node stays. Otherwise
    // No_Clicado stays set until other code consumes it, as Atualiza_Ramo_Arvore does.
    if (Exibindo_Mensagem)
        return;
    No_Corrente = no;
    No_Clicado = true;
}

void ArvoresPastas::trvForms_Click(int pasta) {
    Abre_Ficha_No(pasta);
}

void ArvoresPastas::Expande_No_Duplo_Clique(int pasta) {
    if (Exibindo_Mensagem)
        return;
    const int selecionado = No_Selecionado(pasta);
    const int entrada = Entrada_Do_No(pasta, selecionado);
    if (!entrada)
        return;
    // Expansion is refused unless the folder is one of the two below, and the establishments'
    // group also needs at least one record in its table. A refused node is collapsed, and a failed
    // count is reported and treated as a refusal.
    bool permitido = false;
    const QString nome = Pastas[pasta].Nome;
    if (nome == PastaInformacoes || nome == PastaIPI) {
        const int cabecalho = Cabecalho_Da_Entrada(pasta, entrada);
        permitido = true;
        if (Nos_Pastas[pasta][cabecalho].Texto == TituloEstabelecimentos) {
            try {
                permitido = Conta_Registros_Tabela(QStringLiteral("IPI_ESTABELECIMENTOS")) != 0;
            } catch (const db::Erro& e) {
                permitido = false;
                Relata_Erro(e.Number(), Texto_Erro_Banco(e));
            }
        }
    }
    const RegNo& e = Nos_Pastas[pasta][entrada];
    if (!permitido) {
        Expande(pasta, selecionado, false);
    } else {
        if (e.Expande == QLatin1String("1"))
            Expande(pasta, selecionado, true);
        if (e.Filho == QLatin1String("1")) {
            // The node one number lower is tried as the one to open above this child. For node 1
            // that gives index 0, hence no entry, and nothing more is done.
            const int acima = Entrada_Do_No(pasta, selecionado - 1);
            if (acima && Nos_Pastas[pasta][acima].Expande == QLatin1String("1")) {
                Expande(pasta, selecionado - 1, true);
                // The selection and the current node are set again on the child that was
                // double-clicked, not on the node just expanded.
                Seleciona_No(pasta, selecionado);
            }
        } else {
            Expande(pasta, selecionado, true);
        }
    }
    Foca_Janela_Frm();
}

void ArvoresPastas::Marca_Pasta_Aberta() {
    // Abre_Pasta clears the other trees before showing its own, so the first visible tree is the
    // open folder. With none visible, Pasta_Corrente keeps its value.
    for (int i = 0; i < 7; ++i)
        if (Arvore_Visivel(i)) {
            Pasta_Corrente = i;
            return;
        }
}

bool ArvoresPastas::eventFilter(QObject* objeto, QEvent* evento) {
    return Executa_Operacao(false, [&]() -> bool {
        const QEvent::Type tipo = evento->type();
        if (objeto == principal_->picTreeView()) {
            // The panel widened or narrowed: its buttons, captions and trees follow.
            if (tipo == QEvent::Resize) {
                // All seven are resized so that a folder put to use later already has the right
                // width, but only the folders in use have a name to wrap. Heights are left alone,
                // since only the width changed here.
                for (int i = 0; i < 7; ++i) {
                    principal_->cmdForms(i)->resize(Largura_Botoes(), principal_->cmdForms(i)->height());
                    Arvore(i)->resize(Largura_Botoes(), Arvore(i)->height());
                    if (i <= Qtd_Pastas)
                        Legenda_Pasta(i);
                }
            }
            return false;
        }
        if (objeto == principal_->cmdTreeView()) {
            // Selects the current node again when this control takes the focus, without opening
            // its sheet.
            if (tipo == QEvent::FocusIn)
                Seleciona_No(Pasta_Corrente, No_Corrente);
            return false;
        }
        for (int i = 0; i < 7; ++i) {
            if (objeto == principal_->cmdForms(i)) {
                if (tipo == QEvent::MouseButtonPress) {
                    Controle_Origem = QStringLiteral("cmdForms");
                } else if (tipo == QEvent::FocusIn) {
                    // Moving the focus onto a folder button opens its folder; the window's
                    // own activation does not.
                    const auto razao = static_cast<QFocusEvent*>(evento)->reason();
                    if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason &&
                        !principal_->picTreeView()->isHidden())
                        Pasta_Pedida(i);
                }
                return false;
            }
            QTreeWidget* arvore = Arvore(i);
            if (objeto == arvore->viewport()) {
                if (tipo == QEvent::MouseButtonPress)
                    Controle_Origem = QStringLiteral("TrvForms");
                return false;
            }
            if (objeto != arvore)
                continue;
            if (tipo == QEvent::KeyPress) {
                const int tecla = static_cast<QKeyEvent*>(evento)->key();
                // The arrow keys do not move the selection.
                if (tecla == Qt::Key_Up || tecla == Qt::Key_Down || tecla == Qt::Key_Menu)
                    return true;
                // Enter opens the node the keyboard stands on, as a click would.
                if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                    // The key is consumed even when no node is current, so it never reaches the
                    // tree's own handling.
                    if (QTreeWidgetItem* no = arvore->currentItem()) {
                        Marca_No_Clicado(Indice(i, no));
                        No_Pedido(i);
                    }
                    return true;
                }
            } else if (tipo == QEvent::KeyRelease) {
                if (static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Menu) {
                    // The menu key is swallowed on the way down and answered on release with an
                    // Escape. sendEvent delivers at once, so an event on the stack is enough; it
                    // passes through this same filter, which lets Escape by.
                    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QCoreApplication::sendEvent(arvore, &esc);
                    return true;
                }
            } else if (tipo == QEvent::ContextMenu) {
                return true;
            }
            return false;
        }
        return QObject::eventFilter(objeto, evento);
    });
}

// ---- remembering

void ArvoresPastas::Lembra_No_Corrente() {
    // With no child window open nothing is stored, and what was remembered earlier stays.
    if (!principal_->Janela_Filha())
        return;
    for (int i = 0; i < 7; ++i) {
        if (!Arvore_Visivel(i))
            continue;
        Pasta_Lembrada = i;
        const QTreeWidgetItem* no = Arvore(i)->currentItem();
        // Stored in capitals because Reabre_No_Lembrado compares in capitals. A remembered node
        // therefore never equals the mixed-case NadaLembrado, even when it is the node of that
        // name. With no node selected the text is empty.
        Texto_No_Lembrado = no ? no->text(0).toUpper() : QString();
        return;
    }
}

void ArvoresPastas::Reabre_No_Lembrado(bool manter) {
    if (!manter) {
        No_Corrente = 0;
        Texto_No_Lembrado = NadaLembrado;
        Pasta_Lembrada = 0;
        Ficha_Corrente.clear();
        Seq_Exportacao_Atual = 0;
        Seq_Importacao_Atual = 0;
        Seq_Empresa_Atual = 0;
    }
    // Stays 0 if the count fails, which also skips the renaming of the establishment's node
    // further down.
    int estabelecimentos = 0;
    try {
        estabelecimentos = Conta_Registros_Tabela(QStringLiteral("IPI_ESTABELECIMENTOS"));
        Exibe_Nos_Filhos(PastaIPI, TituloEstabelecimentos, estabelecimentos);
    } catch (const db::Erro& e) {
        Relata_Erro(e.Number(), Texto_Erro_Banco(e));
    }
    QWidget* painel = principal_->picTreeView();
    painel->show();
    // The panel is enabled before the folder opens because a tree inside a disabled panel reports
    // itself disabled, and Abre_Pasta would then not give it the focus.
    painel->setEnabled(true);
    painel->update();

    // The node tables may have been rebuilt with fewer folders since the folder was remembered; an
    // index beyond the last one falls back to the first folder.
    const int pasta = Pasta_Lembrada >= 0 && Pasta_Lembrada <= Qtd_Pastas ? Pasta_Lembrada : 0;
    Abre_Pasta(pasta);
    if (Texto_No_Lembrado == NadaLembrado)
        return;

    Abre_Pasta(pasta);
    Expande(pasta, 1, false);
    const QString lembrado = Texto_No_Lembrado;
    int inicio = 0;
    // Searches the labels shown in the tree, then goes from the node found to its table entry,
    // since the two numberings can differ.
    for (int i = 1; i <= Pastas[pasta].Qtd_Nos && i <= Qtd_Nos_Arvore(pasta) && !inicio; ++i)
        if (No(pasta, i)->text(0).toUpper() == lembrado)
            inicio = Entrada_Do_No(pasta, i);
    // A remembered node that the rebuilt tree lacks leaves the folder at its first node.
    if (!inicio)
        return;
    Expande_Grupo(lembrado, pasta);
    int no = 0;
    // Goes from the entry back to a node number, accepting either the entry's own title or the
    // text it was last renamed to.
    for (int j = inicio; j <= Pastas[pasta].Qtd_Nos && !no; ++j) {
        const RegNo& e = Nos_Pastas[pasta][j];
        if (e.Texto.toUpper() == lembrado || e.Texto_Atual.toUpper() == lembrado)
            no = e.Indice_Arvore;
    }
    // Refilling the tree labels each node with its entry's Texto, so the current establishment's
    // number has to be written on its node again.
    if (Pastas[pasta].Nome == PastaIPI && estabelecimentos > 0)
        Renomeia_No_Estabelecimento(TituloEstabelecimentos,
                                    Estabelecimento_Atual.Nu_CNPJ_Estabelecimento);
    Arvore(pasta)->setFocus();
    Seleciona_No(pasta, no);
    trvForms_Click(pasta);
}

// ---- the establishments' branch

void ArvoresPastas::Atualiza_Ramo_Arvore(int pasta, int ultimo, bool mostra) {
    // Walks back from the branch's last entry to its heading: with a heading at 5 and children 6
    // to 8, ultimo is 8 and the walk stops at 5. Entry 1 is the limit even if it is marked as a
    // child.
    int cabecalho = ultimo;
    while (cabecalho > 1 && Nos_Pastas[pasta][cabecalho].Filho == QLatin1String("1"))
        --cabecalho;
    const RegNo& c = Nos_Pastas[pasta][cabecalho];
    if (!mostra) {
        Expande(pasta, c.Indice_Arvore, false);
        return;
    }
    if (No_Clicado) {
        // A node click still pending is undone: the node selected before stays.
        No_Clicado = false;
        Seleciona_No(pasta, No_Anterior);
        return;
    }
    QTreeWidgetItem* noCabecalho = No(pasta, c.Indice_Arvore);
    // Children are added only to a heading that has none, so showing the branch repeatedly does
    // not duplicate them. They are numbered after all the nodes already in the tree.
    if (noCabecalho && noCabecalho->childCount() == 0)
        for (int i = cabecalho + 1; i <= ultimo; ++i)
            if (Nos_Pastas[pasta][i].Visivel)
                Adiciona_No(pasta, i);
    Expande_Grupo(c.Texto, pasta);
}

void ArvoresPastas::Renomeia_No_Estabelecimento(const QString& cabecalho, const QString& valor) {
    const QString texto =
        cabecalho == TituloEstabelecimentos ? Formata_Estabelecimento(valor) : valor;
    // Only the open folder's tree is searched; with no tree visible neither the node nor the table
    // changes.
    int pasta = -1;
    for (int i = 0; i < 7 && pasta < 0; ++i)
        if (Arvore_Visivel(i))
            pasta = i;
    if (pasta < 0)
        return;
    int indiceCabecalho = 0;
    for (int i = 1; i <= Qtd_Nos_Arvore(pasta) && !indiceCabecalho; ++i)
        if (No(pasta, i)->text(0) == cabecalho)
            indiceCabecalho = i;
    if (!indiceCabecalho || No(pasta, indiceCabecalho)->childCount() == 0)
        return;
    const int entrada = Entrada_Do_No(pasta, indiceCabecalho);
    if (!entrada || entrada + 1 > Pastas[pasta].Qtd_Nos)
        return;
    // The node to rename is the heading's first child, which is the table entry right after the
    // heading's. The key identifies it in the tree, where its number need not follow the
    // heading's.
    RegNo& alvo = Nos_Pastas[pasta][entrada + 1];
    const QString chave = QStringLiteral("n") + alvo.Chave;
    for (int i = indiceCabecalho + 1; i <= Qtd_Nos_Arvore(pasta); ++i) {
        QTreeWidgetItem* no = No(pasta, i);
        if (ChaveNo(no) != chave)
            continue;
        // The label is replaced only where it still shows a text this entry gave it, or while the
        // entry's current text is the generic one.
        if (no->text(0) == alvo.Texto_Atual || no->text(0) == alvo.Texto ||
            alvo.Texto_Atual == QLatin1String("Estabelecimento Corrente")) {
            no->setText(0, texto);
            no->setToolTip(0, texto);
            break;
        }
    }
    // Recorded even when no label was rewritten. The next renaming recognises the label by it, and
    // Reabre_No_Lembrado can find the node by the text the user saw.
    alvo.Texto_Atual = texto;
}

// ---- installation

ArvoresPastas* Instala_Arvores(MDIVorn* principal) {
    // The main window is the parent and owns the navigator. The hooks below hold a plain pointer
    // to it, so they must not outlive it.
    auto* arvores = new ArvoresPastas(principal);
    RegistroJanelas& r = Registro();
    r.Monta_Fichas_Declaracao = [] { Monta_Fichas_Declaracao(); };
    r.Lembra_No_Corrente = [arvores] { arvores->Lembra_No_Corrente(); };
    r.Reabre_No_Lembrado = [arvores](int modo) { arvores->Reabre_No_Lembrado(modo != 0); };
    r.Limpa_Arvores = [arvores] { arvores->Limpa_Arvores(); };
    r.Oculta_Arvores = [arvores] { arvores->Oculta_Arvores(); };
    Navegacao.marcaPastaAberta = [arvores] { arvores->Marca_Pasta_Aberta(); };
    Atualiza_Botoes_Pastas = [arvores] { arvores->Atualiza_Botoes(); };
    Ganchos_Arvores.arvoreComNos = [arvores](int pasta) {
        return arvores->Arvore_Visivel(pasta) && arvores->Qtd_Nos_Arvore(pasta) > 0;
    };
    Ganchos_Arvores.atualizaRamo = [arvores](int pasta, int ultimo, bool mostra) {
        arvores->Atualiza_Ramo_Arvore(pasta, ultimo, mostra);
    };
    Ganchos_Arvores.renomeiaNo = [arvores](const QString& cabecalho, const QString& valor) {
        arvores->Renomeia_No_Estabelecimento(cabecalho, valor);
    };
    // Empties every hook set above once the navigator goes, so that none is left calling a deleted
    // object. The signal comes from the base class destructor, when the navigator's own members
    // are already gone; the handler therefore touches only the global tables.
    QObject::connect(arvores, &QObject::destroyed, [] {
        RegistroJanelas& registro = Registro();
        registro.Monta_Fichas_Declaracao = nullptr;
        registro.Lembra_No_Corrente = nullptr;
        registro.Reabre_No_Lembrado = nullptr;
        registro.Limpa_Arvores = nullptr;
        registro.Oculta_Arvores = nullptr;
        Navegacao.marcaPastaAberta = nullptr;
        Atualiza_Botoes_Pastas = nullptr;
        Ganchos_Arvores = GanchosArvores();
    });
    return arvores;
}
