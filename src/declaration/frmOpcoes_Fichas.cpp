#include "declaration/frmOpcoes_Fichas.h"

#include "sheets/engine/motor.h"
#include "sheets/grade/navegacao_grade.h"
#include "sheets/janelas/adaptador_grade.h"
#include "shell/grade.h"
#include "shell/mensagens.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/protecao.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The window whose buttons continue the grid now.
QPointer<frmOpcoesFicha> Dono;
// While a click moves the grid's cursor away and back, the grid hands nothing over.
bool Escolhendo = false;

enum Tecla : int { Abaixo = 40, Acima = 38 };

// The grey of a disabled question (12632256 as the platform writes it).
const QColor Cinza(0xC0, 0xC0, 0xC0);
// The text of a disabled control on it (the platform's grey text, 8421504).
const QColor TextoCinza(0x80, 0x80, 0x80);

} // namespace

frmOpcoesFicha::frmOpcoesFicha(int colunasPorPeriodo, const QString& nomeJanela) : frmGenerico(colunasPorPeriodo) {
    setObjectName(nomeJanela);
    Dono = this;
    Foca_Opcao_Grade = [](const QString& opcao, int indice) {
        if (!Dono || Escolhendo)
            return false;
        for (int g = 0; g < Dono->grupos_.size(); ++g)
            if (Dono->grupos_[g].nome == opcao) {
                const QString anterior = *Dono->grupos_[g].resposta;
                *Dono->grupos_[g].resposta = QString::number(indice);
                const bool ok = Dono->Foca_Grupo(g, false);
                if (!ok)
                    *Dono->grupos_[g].resposta = anterior;
                return ok;
            }
        return false;
    };
    for (int split : {0, 1})
        grade_->Divisao(split)->installEventFilter(this);
    // The grid taking the focus from another control of the window (not by a click in
    // it, which places the cursor itself).
    connect(qApp, &QApplication::focusChanged, this, Protegido([this](QWidget* antes, QWidget* agora) {
        // The widget the focus left may be gone: when the focus reaching a folder
        // button unloads the sheet window that held it (and opens this one), the
        // change is reported afterwards with the deleted widget. Only its address is
        // compared until it is known to be alive.
        if (antes && !QApplication::allWidgets().contains(antes))
            antes = nullptr;
        if (!antes || !Na_Grade(agora) || Na_Grade(antes) || antes->window() != window())
            return;
        adaptador_->SetMarqueeStyle(2);
        if (entregando_ || Executando_Tarefa || QApplication::mouseButtons() != Qt::NoButton)
            return;
        Foco_Grade(Grupo_Do_Botao(antes) >= 0);
    }));
}

frmOpcoesFicha::~frmOpcoesFicha() {
    // The focus leaving the grid while the window's children go reaches none of its
    // handlers.
    QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    if (Dono == this || !Dono)
        Foca_Opcao_Grade = nullptr;
}

bool frmOpcoesFicha::Na_Grade(const QWidget* w) const { return w && (w == grade_ || grade_->isAncestorOf(w)); }

int frmOpcoesFicha::Grupo_Do_Botao(const QObject* objeto) const {
    for (int g = 0; g < grupos_.size(); ++g)
        for (QAbstractButton* b : grupos_[g].botoes->buttons())
            if (b == objeto)
                return g;
    return -1;
}

QRadioButton* frmOpcoesFicha::Botao(const QString& nome, int indice) const {
    for (const Grupo& g : grupos_)
        if (g.nome == nome)
            return qobject_cast<QRadioButton*>(g.botoes->button(indice));
    return nullptr;
}

int frmOpcoesFicha::Adiciona_Grupo(QWidget* painel, const QString& nome, QString* resposta, int linha,
                                   const QString& rotulo, const QList<QPair<int, QString>>& botoes) {
    Grupo g;
    g.nome = nome;
    g.resposta = resposta;
    g.linha = linha;
    g.quadro = new QFrame(painel);
    g.quadro->setObjectName(QStringLiteral("fra") + nome.mid(3));
    auto* leiaute = new QHBoxLayout(g.quadro);
    leiaute->setContentsMargins(2, 1, 2, 1);
    // The caption's words stand one space apart: a run of spaces that laid it out on two
    // lines of a narrow fixed label would open a gap in a label that wraps by itself.
    g.rotulo = new QLabel(QString(rotulo).replace(QRegularExpression(QStringLiteral("(?<=\\S) {2,}(?=\\S)")),
                                                  QStringLiteral(" ")),
                          g.quadro);
    g.rotulo->setObjectName(QStringLiteral("lbl") + nome.mid(3));
    // A long question wraps instead of widening the window past the screen; a question
    // that does not apply keeps its text readable on the grey panel.
    // A short question (up to some 40 characters) keeps its one line: the row, and the
    // window with it, widen for it rather than wrap it; a longer one wraps down to 30.
    g.rotulo->setWordWrap(true);
    const QFontMetrics fm = g.rotulo->fontMetrics();
    const int umaLinha = fm.horizontalAdvance(g.rotulo->text()) + 2 * g.rotulo->margin() + 2;
    g.rotulo->setMinimumWidth(qBound(fm.averageCharWidth() * 30, umaLinha, fm.averageCharWidth() * 40));
    QPalette cores = g.rotulo->palette();
    cores.setColor(QPalette::Disabled, QPalette::WindowText, cores.color(QPalette::Active, QPalette::WindowText));
    g.rotulo->setPalette(cores);
    leiaute->addWidget(g.rotulo, 1);
    g.botoes = new QButtonGroup(g.quadro);
    // Three answers or more stand one under the other beside the question, so that the
    // row fits a narrow window.
    QBoxLayout* respostas = leiaute;
    if (botoes.size() > 2) {
        respostas = new QVBoxLayout;
        respostas->setSpacing(0);
        leiaute->addLayout(respostas);
    }
    for (const auto& [indice, titulo] : botoes) {
        auto* b = new QRadioButton(titulo, g.quadro);
        b->setObjectName(nome + QLatin1Char('_') + QString::number(indice));
        b->installEventFilter(this);
        g.botoes->addButton(b, indice);
        // Each answer as wide as its caption: a click anywhere on it chooses it.
        respostas->addWidget(b, 0, Qt::AlignLeft);
    }
    if (auto* v = qobject_cast<QVBoxLayout*>(painel->layout()))
        v->addWidget(g.quadro);
    grupos_.append(g);
    const int n = int(grupos_.size()) - 1;
    connect(g.botoes, &QButtonGroup::idClicked, this,
            Protegido([this, n](int indice) { Escolhe(grupos_[n], indice); }));
    return n;
}

void frmOpcoesFicha::Coloca_Painel(QWidget* painel, bool acimaDaGrade) {
    auto* v = static_cast<QVBoxLayout*>(layout());
    if (acimaDaGrade)
        v->insertWidget(v->indexOf(grade_), painel);
    else
        v->addWidget(painel);
}

void frmOpcoesFicha::Habilita_Painel(QWidget* painel, bool habilitado) {
    painel->setEnabled(habilitado);
    for (QRadioButton* b : painel->findChildren<QRadioButton*>()) {
        b->setAutoFillBackground(!habilitado);
        QPalette p = b->palette();
        if (!habilitado) {
            p.setColor(QPalette::Window, Cinza);
            // The answers of a question that does not apply read in dark grey on the panel.
            p.setColor(QPalette::Disabled, QPalette::WindowText, TextoCinza);
            p.setColor(QPalette::Disabled, QPalette::ButtonText, TextoCinza);
        }
        b->setPalette(p);
    }
}

namespace {

void Desmarca(QButtonGroup* botoes) {
    if (QAbstractButton* marcado = botoes->checkedButton()) {
        botoes->setExclusive(false);
        marcado->setChecked(false);
        botoes->setExclusive(true);
    }
}

} // namespace

void frmOpcoesFicha::Mostra_Respostas() {
    for (Grupo& g : grupos_) {
        // Index 0 is a button only where "0" is an answer of its own (29A's "NÃO").
        QAbstractButton* b = g.resposta->trimmed().isEmpty() ? nullptr : g.botoes->button(g.resposta->trimmed().toInt());
        if (b)
            b->setChecked(true);
        else
            Desmarca(g.botoes);
    }
}

void frmOpcoesFicha::Ativa() {
    for (Grupo& g : grupos_) {
        // A question the declaration's choices do not ask (hidden, or shown greyed out)
        // has no answer. One stored there by an earlier version of the program (a key
        // that answered a greyed-out question) would be written into the delivery file
        // and refused by its import with the sheet's values, and the user could not
        // take it back through the window: it is cleared, and the sheet stores it so.
        if (!g.quadro->isVisibleTo(this) || !g.quadro->isEnabledTo(this)) {
            if (!g.resposta->trimmed().isEmpty() && *g.resposta != QLatin1String("0")) {
                *g.resposta = QStringLiteral("0");
                Desmarca(g.botoes);
            }
            continue;
        }
        if (g.botoes->checkedButton()) {
            if (QAbstractButton* b = g.botoes->button(g.resposta->trimmed().toInt()))
                b->setChecked(true);
        } else {
            *g.resposta = QStringLiteral("0");
        }
    }
}

void frmOpcoesFicha::showEvent(QShowEvent* evento) {
    Executa_Operacao([&] {
        const bool primeira = primeiraPintura_;
        // The stored answers are shown before the activation rule, which takes an
        // unselected group for an unanswered one.
        if (primeira && !Executando_Tarefa)
            Mostra_Respostas();
        entregando_ = true;
        frmGenerico::showEvent(evento);
        entregando_ = false;
        if (primeira && !Executando_Tarefa)
            Ativa();
    });
}

void frmOpcoesFicha::Escolhe(Grupo& grupo, int indice) {
    // The cursor goes one input line away and back, so that the grid keeps its place;
    // the other answers stay as they are even if the move reached the grid's end.
    QList<QString> respostas;
    for (const Grupo& g : grupos_)
        respostas << *g.resposta;
    const bool desce = Desce_Primeiro(adaptador_->Bookmark());
    Escolhendo = true;
    Grid_KeyDown(desce ? Abaixo : Acima, 0, *adaptador_);
    Grid_KeyDown(desce ? Acima : Abaixo, 0, *adaptador_);
    Escolhendo = false;
    for (int g = 0; g < grupos_.size(); ++g)
        *grupos_[g].resposta = respostas[g];
    *grupo.resposta = QString::number(indice);
}

bool frmOpcoesFicha::Desce_Primeiro(int linha) const { return linha == Dados_Ficha.Nu_Pri_Lin_Util_col1; }

bool frmOpcoesFicha::Foca_Grupo(int grupo, bool respondeUm) {
    Grupo& g = grupos_[grupo];
    if (!g.quadro->isVisibleTo(this) || !g.quadro->isEnabledTo(this) || !g.quadro->isEnabled())
        return false;
    if (respondeUm && (g.resposta->trimmed().isEmpty() || *g.resposta == QLatin1String("0")))
        *g.resposta = QStringLiteral("1");
    QAbstractButton* b = g.botoes->button(g.resposta->trimmed().toInt());
    if (b)
        b->setChecked(true);
    else
        b = g.botoes->buttons().value(0);
    if (!b)
        return false;
    b->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmOpcoesFicha::Entrega_Grade(int linha) {
    entregando_ = true;
    adaptador_->SetCurrentCell(linha, Dados_Ficha.Nu_Pri_Col_Captacaocol1);
    adaptador_->SetMarqueeStyle(2);
    grade_->Divisao(1)->setFocus(Qt::OtherFocusReason);
    entregando_ = false;
}

void frmOpcoesFicha::Enter_Botao(int grupo) {
    for (int g = grupo + 1; g < grupos_.size(); ++g)
        if (Foca_Grupo(g, true))
            return;
    Entrega_Grade(Dados_Ficha.Nu_Pri_Lin_Foco_col1);
}

void frmOpcoesFicha::Foco_Grade(bool) {
    if (Verificando_Pendencias)
        return;
    adaptador_->SetCurrentCell(Dados_Ficha.Nu_Pri_Lin_Foco_col1, Dados_Ficha.Nu_Pri_Col_Captacaocol1);
}

bool frmOpcoesFicha::Filtra_Tecla_Botao(QRadioButton* botao, QKeyEvent* tecla) {
    const int k = tecla->key();
    if (k == Qt::Key_F4 && (tecla->modifiers() & Qt::AltModifier))
        return false;
    if (k >= Qt::Key_F2 && k <= Qt::Key_F12)
        return true;
    // Tab and Shift+Tab go on through the window's chain.
    switch (k) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Menu:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (enterSoEmEdicao_ && Modo_Edicao.toUpper() != QLatin1String("EDICAO"))
            return false;
        Enter_Botao(Grupo_Do_Botao(botao));
        return true;
    default:
        return false;
    }
}

bool frmOpcoesFicha::eventFilter(QObject* objeto, QEvent* evento) {
    return Executa_Operacao(false, [&]() -> bool {
        if (evento->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            if (auto* b = qobject_cast<QRadioButton*>(objeto); b && Grupo_Do_Botao(b) >= 0)
                return Filtra_Tecla_Botao(b, tecla);
            // The context-menu key in the grid works as Esc.
            if (tecla->key() == Qt::Key_Menu && Na_Grade(qobject_cast<QWidget*>(objeto))) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(objeto, &esc);
                return true;
            }
        }
        return frmGenerico::eventFilter(objeto, evento);
    });
}

// ---------------------------------------------------------------------------
// Sheet 61A

namespace {

QFrame* Novo_Painel(QWidget* pai, const QString& nome) {
    auto* painel = new QFrame(pai);
    painel->setObjectName(nome);
    painel->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(painel);
    v->setContentsMargins(4, 2, 4, 2);
    v->setSpacing(0);
    return painel;
}

const QString Arbitramento = QStringLiteral("Arbitramento - art. 296, Inc. I e II, do RIR/99");

} // namespace

frmInformacoesReal::frmInformacoesReal() : frmOpcoesFicha(1, QStringLiteral("frmInformacoesReal")) {
    enterSoEmEdicao_ = true;
    QFrame* painel = Novo_Painel(this, QStringLiteral("fraOpcoes"));
    const QList<QPair<int, QString>> naoSim = {{1, QStringLiteral("Não")}, {2, QStringLiteral("Sim")}};
    Adiciona_Grupo(painel, QStringLiteral("optEscrituracao"), &Opcao_61A_Linha_11, 11,
                   QStringLiteral("11.Escrituração em Meio Magnético:"), naoSim);
    Adiciona_Grupo(painel, QStringLiteral("optAlteracaoCapital"), &Opcao_61A_Linha_12, 12,
                   QStringLiteral("12.Alteração de Capital na Forma dos art. 22 e 23 da Lei nº 9.249/95:"), naoSim);
    Adiciona_Grupo(painel, QStringLiteral("optBaseNegativa"), &Opcao_61A_Linha_13, 13,
                   QStringLiteral(" 13.Opção pela Escrit., no Ativo, da Base de Cálc. Negativa da CSLL (MP "
                                  "1.807/1999, art. 8º):"),
                   naoSim);
    Adiciona_Grupo(painel, QStringLiteral("optEstoques"), &Opcao_61A_Linha_14, 14,
                   QStringLiteral(" 14.Método de Avaliação de Estoques:"),
                   {{1, QStringLiteral("Custo Médio Ponderado")}, {2, QStringLiteral("PEPS")}, {3, Arbitramento}});
    Coloca_Painel(painel, false);
}

void frmInformacoesReal::Foco_Grade(bool vindoDeOpcao) {
    // Coming back from the questions below the grid, the cursor stands on its last line.
    const int linha = vindoDeOpcao ? Dados_Ficha.Nu_Ult_Lin_Util_col1 : Dados_Ficha.Nu_Pri_Lin_Foco_col1;
    adaptador_->SetCurrentCell(linha, Dados_Ficha.Nu_Pri_Col_Captacaocol1);
}

// ---------------------------------------------------------------------------
// Sheet 61B

frmInformacoesPresuArbit::frmInformacoesPresuArbit() : frmOpcoesFicha(2, QStringLiteral("frmInformacoesPresuArbit")) {
    enterSoEmEdicao_ = true;
    QFrame* painel = Novo_Painel(this, QStringLiteral("fraOpcoes"));
    const int escrituracao = Adiciona_Grupo(painel, QStringLiteral("optLivroContabil"), &Opcao_61B_Linha_11, 11,
                                         QStringLiteral("11.Escrituração:"),
                                         {{1, QStringLiteral("Livro Caixa")}, {2, QStringLiteral("Contábil")}});
    Adiciona_Grupo(painel, QStringLiteral("optRegime"), &Opcao_61B_Linha_12, 12,
                   QStringLiteral("12.Regime de Apuração das Receitas:"),
                   {{1, QStringLiteral("Caixa")}, {2, QStringLiteral("Competência")}});
    const int estoques = Adiciona_Grupo(painel, QStringLiteral("optEstoques"), &Opcao_61B_Linha_13, 13,
                                     QStringLiteral("13.Método de Avaliação         de Estoques:"),
                                     {{1, QStringLiteral("Custo Médio Ponderado")},
                                      {2, QStringLiteral("PEPS")},
                                      {3, Arbitramento + QStringLiteral("        ")}});
    Coloca_Painel(painel, false);
    // Lines 11 and 13 are asked of presumed-profit declarations (forms "2" and "5");
    // arbitrated profit (form "3") answers none of the questions.
    const QString forma = Declaracao_Atual.In_Forma_Tributacao.texto();
    const bool presumido = forma == QLatin1String("2") || forma == QLatin1String("5");
    grupos_[escrituracao].quadro->setVisible(presumido);
    grupos_[estoques].quadro->setVisible(presumido);
    if (forma == QLatin1String("3"))
        Habilita_Painel(painel, false);
}

bool frmInformacoesPresuArbit::Desce_Primeiro(int linha) const {
    return linha == Dados_Ficha.Nu_Pri_Lin_Util_col1 || linha == Dados_Ficha.Nu_Pri_Lin_Util_col2;
}
