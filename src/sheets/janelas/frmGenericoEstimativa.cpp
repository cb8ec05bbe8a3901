/*
 * Runs the estimate window, where one pair of options stands for the tax basis of whichever month
 * is first in view. Forma_Calc_Mes holds the basis per month, "1" for the second option and
 * anything else shown as the first. Scrolling passes through MudaPeriodo, which sets the options
 * from that table, while a click passes through MudaBase, which may ask first and then writes the
 * table. Both then reapply the line rules through AplicaRegras, MudaBase only when the basis
 * changed. The event filter carries the keyboard between grid and options.
 */
#include "frmGenericoEstimativa.h"

#include "adaptador_grade.h"
#include "leiaute_ficha.h"

#include "sheets/engine/motor.h"
#include "sheets/grade/dimensiona_grid.h"
#include "sheets/grade/navegacao_grade.h"
#include "shell/grade.h"
#include "shell/inicio.h"
#include "shell/mensagens.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/protecao.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The position (1-12) of the sheet's first month, 0 when it has none.
int PrimeiroMes(const QString& ficha) { return int(Meses_Ficha(ficha).indexOf(QLatin1Char('1'))) + 1; }

// The question before a change of basis, or empty when none is asked.
QString Pergunta(const QString& ficha, bool paraReceita, int mes) {
    // The code depends on the sheet, the direction of the change, the declaration's situation and
    // whether the month is the sheet's first. On sheet 16 with situation "0" and first month 1,
    // going to gross revenue asks 160020 in month 3 and nothing in month 1.
    const bool normal = Declaracao_Atual.In_Situacao_Declaracao.texto() == QLatin1String("0");
    const bool primeiro = mes == PrimeiroMes(ficha);
    if (ficha == QLatin1String("11")) {
        // Leaving gross revenue asks only when the situation is "0", and the first month makes no
        // difference in this direction.
        if (!paraReceita)
            return normal ? QStringLiteral("110020") : QString();
        if (normal)
            return primeiro ? QStringLiteral("110005") : QStringLiteral("110010");
        return primeiro ? QStringLiteral("110012") : QStringLiteral("110015");
    }
    if (!paraReceita)
        return normal ? QStringLiteral("160030") : QString();
    if (primeiro)
        return QString();
    return normal ? QStringLiteral("160020") : QStringLiteral("160025");
}

} // namespace

frmGenericoEstimativa::frmGenericoEstimativa(QWidget* pai) : frmGenerico(1, pai) {
    setObjectName(QStringLiteral("frmGenericoEstimativa"));
    // The options stand in the heading over the description column, the grid's
    // headings being six lines high for them.
    QHeaderView* cabecalho = grade_->Divisao(0)->horizontalHeader();
    // The box is a child of the heading but in no layout of it, so eventFilter gives it the
    // heading's size at each resize.
    caixaOpcoes_ = new QWidget(cabecalho);
    caixaOpcoes_->setObjectName(QStringLiteral("caixaOpcoes"));
    auto* lblForma = new QLabel(caixaOpcoes_);
    lblForma->setObjectName(QStringLiteral("lblForma"));
    lblForma->setStyleSheet(QStringLiteral("color: navy"));
    lblForma->setText(QStringLiteral("FORMA DE DETERMINAÇÃO DA BASE DE CÁLCULO") +
                      (Ficha_Corrente == QLatin1String("11") ? QStringLiteral(" DO IMPOSTO DE RENDA")
                                                             : QStringLiteral(" DA CSLL")));
    opcao_[0] = new QRadioButton(QStringLiteral("Com Base na &Receita Bruta e Acréscimos"), caixaOpcoes_);
    opcao_[1] =
        new QRadioButton(QStringLiteral("Com Base em &Balanço ou Balancete de Suspensão ou Redução"), caixaOpcoes_);
    auto* grupo = new QButtonGroup(this);
    for (int i : {0, 1}) {
        opcao_[i]->setObjectName(QStringLiteral("Optbaserecbruta_%1").arg(i));
        grupo->addButton(opcao_[i], i);
        opcao_[i]->installEventFilter(this);
        // The signal is clicked and not toggled: setChecked does not emit clicked, so showEvent
        // and MudaPeriodo can show a month's basis without starting a change of it.
        connect(opcao_[i], &QRadioButton::clicked, this, Protegido([this, i] { MudaBase(i); }));
    }
    opcao_[0]->setChecked(true);
    // The grid's own Alt keys come before the options' mnemonics (which would choose).
    for (int split : {0, 1})
        grade_->Divisao(split)->installEventFilter(this);
    auto* lblDiscriminacao = new QLabel(QStringLiteral("Discriminação"), caixaOpcoes_);
    lblDiscriminacao->setObjectName(QStringLiteral("LblDiscriminacao"));
    lblDiscriminacao->setAlignment(Qt::AlignCenter);
    QFont negrito = lblDiscriminacao->font();
    negrito.setBold(true);
    lblDiscriminacao->setFont(negrito);
    auto* caixa = new QVBoxLayout(caixaOpcoes_);
    caixa->setContentsMargins(6, 2, 6, 2);
    caixa->setSpacing(0);
    caixa->addWidget(lblForma);
    caixa->addWidget(opcao_[0]);
    caixa->addWidget(opcao_[1]);
    caixa->addStretch(1);
    caixa->addWidget(lblDiscriminacao);
    cabecalho->installEventFilter(this);
    grade_->SetHeadLines(6);
    grade_->SetRowHeight(Twips_Em_Pixels(270));
    Dimensiona_Colunas_Ficha(1);
    Regra_Coluna_Atual = 99;
    Foca_Opcao_Grade = [this](const QString& nome, int indice) {
        // The range test comes before isEnabled, so opcao_ is never read outside 0 and 1. False
        // means that the focus was not moved.
        if (nome != QLatin1String("Optbaserecbruta") || indice < 0 || indice > 1 || !opcao_[indice]->isEnabled())
            return false;
        grade_->SetMarqueeStyle(1, 5);
        opcao_[indice]->setFocus();
        return true;
    };
}

// The 270 is the row height, in twips, that the constructor sets on the grid, so the two have to
// change together.
DimensoesGrade frmGenericoEstimativa::Medidas(double, double) const {
    // A row serves as the further height the grid asks for.
    return Dimensiona_Grid_Estimativa(ficha_, linhas_, colunasMax_, 270);
}

// Users of this value that index Forma_Calc_Mes test it for 1 to 12 first.
int frmGenericoEstimativa::MesEmVista() const { return Obtem_Mes_Coluna(grade_->LeftCol(1), Ficha_Corrente); }

// The order matters: the rules run for the month in view, then the cell forms are rebuilt from
// their outcome, and the repaint comes last.
void frmGenericoEstimativa::AplicaRegras() {
    Regra_Coluna_Atual = 99;
    Regras_Linhas_Estimativa(Ficha_Corrente, MesEmVista(), grade_->LeftCol(1));
    // The month's basis decides what its lines are.
    adaptador_->RefazFormas();
    adaptador_->Refresh();
}

void frmGenericoEstimativa::showEvent(QShowEvent* evento) {
    Executa_Operacao([&] {
        // Copied before the base handler runs, so that the test below sees the state from before
        // this showing.
        const bool primeira = primeiraPintura_;
        frmGenerico::showEvent(evento);
        if (primeira && !Executando_Tarefa) {
            // The first month's options and lines.
            const int mes = MesEmVista();
            if (mes >= 1 && mes <= 12)
                opcao_[Forma_Calc_Mes[mes] == QLatin1String("1") ? 1 : 0]->setChecked(true);
            AplicaRegras();
        }
    });
}

void frmGenericoEstimativa::MudaPeriodo() {
    // While this is set MudaBase returns without changing a basis, as the options are only
    // following the scroll.
    seguindo_ = true;
    const int mes = MesEmVista();
    if (grade_->LeftCol(1) > 1 && mes >= 1 && mes <= 12) {
        opcao_[Forma_Calc_Mes[mes] == QLatin1String("1") ? 1 : 0]->setChecked(true);
        grade_->SetMarqueeStyle(1, 2);
        grade_->Matriz().DefineTitulo(grade_->LeftCol(1), Meses[mes].trimmed());
    }
    seguindo_ = false;
    AplicaRegras();
    grade_->SetMarqueeStyle(1, 2);
}

void frmGenericoEstimativa::MudaBase(int indice) {
    // Cell editing ends before anything else, even for a click that is then ignored.
    adaptador_->SetEditActive(false);
    // The flag serves for one click only, the one MudaBase itself causes after a refused question;
    // it is cleared here so that the user's next click counts.
    if (ignoraClique_) {
        ignoraClique_ = false;
        return;
    }
    if (primeiraPintura_ || seguindo_)
        return;
    grade_->SetMarqueeStyle(1, 5);
    const QString ficha = Ficha_Corrente;
    const int mes = MesEmVista();
    if (mes < 1 || mes > 12)
        return;
    const int coluna = grade_->LeftCol(1);
    const QString atual = Forma_Calc_Mes[mes];
    const QString nova = indice == 0 ? QStringLiteral("0") : QStringLiteral("1");
    if (atual != nova) {
        const QString codigo = Pergunta(ficha, indice == 0, mes);
        if (!codigo.isEmpty()) {
            Mensagem_Habilitada = true;
            if (Mensagem(codigo, vbOKCancel + vbQuestion) == vbCancel) {
                // The previous option comes back as the arrow that leads to it brings it:
                // chosen, and with the focus, so that the next arrow asks again. The click
                // that causes is ignored.
                ignoraClique_ = true;
                opcao_[1 - indice]->setFocus(Qt::OtherFocusReason);
                opcao_[1 - indice]->click();
                return;
            }
        }
        Forma_Calc_Mes[mes] = nova;
        if (indice == 1 && !codigo.isEmpty() && ficha == QLatin1String("16") &&
            Declaracao_Atual.In_PJ_Sujeita_Aliquota_CSLL_15.texto() == QLatin1String("1") && PrimeiroMes(ficha) < 5 &&
            mes >= 5 && Matriz_Ficha.Linhas() > 2) {
            Matriz_Ficha(2, coluna) = QStringLiteral("0,00");
            Grava_Cache_Transporte(ficha, 2, mes, Obtem_Coluna_Periodo(coluna, Tipo_Periodo), QStringLiteral("0"));
        }
        AplicaRegras();
    }
    grade_->SetCurrentCell(Dados_Ficha.Nu_Pri_Lin_Foco_col1, coluna);
    // Outside the test for a changed basis, so choosing gross revenue zeroes this line in the
    // cache even when the month already had that basis.
    if (indice == 0)
        Grava_Cache_Transporte(ficha, ficha == QLatin1String("11") ? 6 : 5, mes,
                               Obtem_Coluna_Periodo(coluna, Tipo_Periodo), QStringLiteral("0"));
    adaptador_->Refresh();
}

void frmGenericoEstimativa::VoltaParaGrade() {
    const int coluna = grade_->LeftCol(1);
    grade_->SetCurrentCell(Ficha_Corrente == QLatin1String("11") ? 1 : Dados_Ficha.Nu_Pri_Lin_Foco_col1, coluna);
    grade_->SetMarqueeStyle(1, 2);
    grade_->Divisao(1)->setFocus();
}

bool frmGenericoEstimativa::AtalhoDaGrade(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::ShortcutOverride && evento->type() != QEvent::KeyPress)
        return false;
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w || !grade_->isAncestorOf(w))
        return false;
    auto* k = static_cast<QKeyEvent*>(evento);
    if ((k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) != Qt::AltModifier ||
        (k->key() != Qt::Key_R && k->key() != Qt::Key_B && k->key() != Qt::Key_I))
        return false;
    // Qt offers the key first as a ShortcutOverride; accepting it makes the same key arrive again
    // as a KeyPress, and that second pass moves the focus.
    if (evento->type() == QEvent::ShortcutOverride) {
        // Taken as a key of the grid, not as a mnemonic.
        k->accept();
        return true;
    }
    // The month is that of the cursor's column, not of the first column in view as in MesEmVista.
    // Outside 1 to 12 the first option is taken.
    const int mes = Obtem_Mes_Coluna(grade_->Col(), Ficha_Corrente);
    const int indice = mes >= 1 && mes <= 12 && Forma_Calc_Mes[mes] == QLatin1String("1") ? 1 : 0;
    if (opcao_[indice]->isEnabled()) {
        grade_->SetMarqueeStyle(1, 5);
        opcao_[indice]->setFocus(Qt::ShortcutFocusReason);
    }
    // The key is consumed even when the option is disabled and the focus stays put.
    return true;
}

bool frmGenericoEstimativa::eventFilter(QObject* objeto, QEvent* evento) {
    return Executa_Operacao(false, [&]() -> bool {
        if (evento->type() == QEvent::Resize && objeto == grade_->Divisao(0)->horizontalHeader())
            caixaOpcoes_->setGeometry(QRect(QPoint(0, 0), static_cast<QWidget*>(objeto)->size()));
        // A cell editor of the grid takes the same Alt keys.
        if (evento->type() == QEvent::ChildPolished)
            if (auto* e = qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(evento)->child()))
                if (grade_->isAncestorOf(e)) {
                    // Removing the filter before installing it keeps a single one on an editor
                    // that is polished more than once.
                    e->removeEventFilter(this);
                    e->installEventFilter(this);
                }
        if (AtalhoDaGrade(objeto, evento))
            return true;
        if ((objeto == opcao_[0] || objeto == opcao_[1]) && evento->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            // F2 to F12 do nothing while an option has the focus.
            if (k->key() >= Qt::Key_F2 && k->key() <= Qt::Key_F12)
                return true;
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ||
                ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & Qt::ShiftModifier))) {
                // Tab, Shift+Tab and Enter without Shift lead back to the cells instead of to the
                // next widget.
                VoltaParaGrade();
                return true;
            }
            // Other keys, the arrows among them, go on to the radio button, past the base class's
            // filter.
            return false;
        }
        if ((objeto == opcao_[0] || objeto == opcao_[1]) && evento->type() == QEvent::FocusIn && !Verificando_Pendencias)
            grade_->SetMarqueeStyle(1, 5);
        return frmGenerico::eventFilter(objeto, evento);
    });
}
