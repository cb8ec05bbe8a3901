#include "frmGenerico.h"

#include "adaptador_grade.h"
#include "leiaute_ficha.h"

#include "sheets/engine/motor.h"
#include "sheets/grade/dimensiona_grid.h"
#include "sheets/grade/navegacao_grade.h"
#include "shell/grade.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/navegacao.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/protecao.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <array>
#include <exception>

namespace {

QPointer<frmGenerico> Aberta;

const char* NomeJanela(int colunas) {
    switch (colunas) {
    case 2:
        return "frmGenericoDuasColunas";
    case 3:
        return "frmIPIGenericoTresColunas";
    default:
        return "frmGenericoUmaColuna";
    }
}

int NumeroFicha() { return Ficha_Corrente.left(2).toInt(); }

} // namespace

frmGenerico* Janela_Ficha_Aberta() { return Aberta; }

frmGenerico::frmGenerico(int colunasPorPeriodo, QWidget* pai)
    : QWidget(pai), colunas_(colunasPorPeriodo), grade_(new GradeFicha(this)),
      adaptador_(new GradeAdaptada(*grade_, colunasPorPeriodo)), lblCaption_(new QLabel(this)),
      picture1_(new QFrame(this)) {
    setObjectName(QLatin1String(NomeJanela(colunas_)));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(p);
    lblCaption_->setObjectName(QStringLiteral("lblCaption"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    lblCaption_->setFont(f);
    // A long title takes a second line in a narrow window.
    lblCaption_->setWordWrap(true);
    grade_->setObjectName(QStringLiteral("TDBGrid1"));
    grade_->setFont(Fonte_Grade());
    picture1_->setObjectName(QStringLiteral("Picture1"));
    auto* moldura = new QVBoxLayout(picture1_);
    moldura->setContentsMargins(0, 0, 0, 0);
    moldura->addWidget(grade_, 1);
    moldura->addStretch(0);
    grade_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    picture1_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* leiaute = new QVBoxLayout(this);
    leiaute->setContentsMargins(2, 2, 2, 2);
    leiaute->setSpacing(4);
    leiaute->addWidget(lblCaption_);
    leiaute->addWidget(picture1_, 1);
    leiaute->addStretch(0);

    if (colunas_ == 2)
        Coluna_Esquerda_Grade = 0;
    Monta_Ficha();
    adaptador_->Carrega();
    if (colunas_ == 1 && Ficha_Corrente == QLatin1String("18A"))
        Contexto_Ajuda = 7331;
    else if (colunas_ == 1 && Ficha_Corrente == QLatin1String("18B"))
        Contexto_Ajuda = 7332;
    lblCaption_->setText(Dados_Ficha.No_Descricao);
    setProperty("ContextoAjuda", Contexto_Ajuda);
    ficha_ = Ficha_Corrente;
    linhas_ = Dados_Ficha.Nu_Max_Linhas;
    colunasMax_ = Dados_Ficha.Nu_Max_Colunas;
    // The table's measures count a scroll bar on a long sheet until the window's height
    // is known.
    barraVertical_ = Longa();
    if (colunas_ == 2) {
        // "Discriminação" over the two fixed columns.
        for (int c : {0, 1})
            grade_->Matriz().DefineGrupo(c, 0, QStringLiteral("Discriminação"));
        QFont negrito = grade_->Divisao(0)->horizontalHeader()->font();
        negrito.setBold(true);
        grade_->Divisao(0)->horizontalHeader()->setFont(negrito);
    }
    grade_->SetRowHeight(Twips_Em_Pixels(colunas_ == 1 ? 270 : 275));
    Dimensiona_Colunas_Ficha(colunas_);

    connect(grade_, &GradeFicha::AvisoRolagem, this, Protegido([this] {
        if (colunas_ > 1 && !rolando_) {
            Coluna_Esquerda_Grade = grade_->LeftCol(1);
            rolando_ = true;
        }
    }));
    connect(grade_, &GradeFicha::LeftColChange, this, Protegido([this] { MudaPeriodo(); }));
    for (int split : {0, 1})
        InstalaEsc(grade_->Divisao(split)->viewport());
    // Leaving the window for another control of the main window saves the sheet (a
    // message box is a window of its own and does not count).
    // The widget that lost the focus may already be gone (a folder opened by the focus
    // itself unloads the sheet window it was in), so only the new one is looked at:
    // whether the focus was inside is remembered from the previous change.
    connect(qApp, &QApplication::focusChanged, this, Protegido([this](QWidget*, QWidget* agora) {
        const bool estava = focoDentro_;
        focoDentro_ = agora && isAncestorOf(agora);
        // A window closing has saved already: the focus leaving it as it hides saves nothing.
        if (estava && agora && !focoDentro_ && agora->window() == window() && !Executando_Tarefa && !gravada_)
            Grava();
    }));
    Aberta = this;
}

frmGenerico::~frmGenerico() {
    // What is left of the window while its children go is no sheet window: the focus
    // moving off its grid reaches no save, and no one finds it as the open sheet.
    QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    if (Aberta == this)
        Aberta = nullptr;
}

double frmGenerico::VS() const {
    return barraVertical_ ? grade_->Divisao(1)->verticalScrollBar()->sizeHint().width() * Twips_Por_Pixel : 0;
}

DimensoesGrade frmGenerico::Medidas(double hs, double vs) const {
    if (colunas_ == 3)
        return Dimensiona_Grid_Tres_Colunas(linhas_, hs, vs, ficha_);
    return Dimensiona_Grid(colunas_, linhas_, colunasMax_, hs, vs, ficha_, Declaracao_Atual.In_Forma_Apuracao.texto(),
                           !grade_->Caption().isEmpty());
}

void frmGenerico::Dimensiona_Colunas_Ficha(int colunasPorPeriodo) {
    minimas_ = Dimensiona_Colunas(*grade_, colunasPorPeriodo, Twips_Em_Pixels(Medidas(0, VS()).descricao));
    larguras_.clear();
    for (int c = 0; c < minimas_.size(); ++c)
        larguras_ << grade_->Divisao(1)->columnWidth(c);
}

void frmGenerico::Dimensiona() {
    QTableView* valores = grade_->Divisao(1);
    // A long sheet's vertical bar shows only where its lines are taller than the room
    // the window has below the caption: on a tall screen every line may show, and the
    // description then takes the bar's width too.
    if (Longa()) {
        const QMargins m = layout()->contentsMargins();
        // The title's lines at the window's width (it wraps in a narrow window).
        const int titulo = lblCaption_->heightForWidth(width() - m.left() - m.right());
        const int sala = height() - m.top() - m.bottom() - titulo - layout()->spacing();
        const int barra = valores->horizontalScrollBar()->sizeHint().height();
        barraVertical_ = Altura_Conteudo(*grade_, barra) > sala;
    }
    DaLugarADescricao();
    // The horizontal bar shows when the value columns are wider than their room.
    int largura = 0;
    for (int c = 2; c < grade_->Matriz().columnCount(); ++c)
        largura += valores->isColumnHidden(c) ? 0 : valores->columnWidth(c);
    const int janela = Largura_Util();
    // Where the window is too narrow for the description column and a whole period,
    // the description gives way (its lines wrap), so that the value area, which
    // scrolls by periods, shows every column of one.
    int periodo = 0;
    for (int c = 2; c < 2 + colunas_ && c < grade_->Matriz().columnCount(); ++c)
        periodo += valores->columnWidth(c);
    const int simbolo = grade_->Divisao(0)->columnWidth(1);
    const int desenho = Twips_Em_Pixels(Medidas(0, VS()).descricao);
    int descricao = qBound(qMin(200, desenho), janela - simbolo - periodo, desenho);
    // Where every value column fits beside the design's width, the description takes
    // the width the window has left (the design's width is the least), less a few
    // pixels, so that frames and rounding never leave the value area short of a column.
    const int folga = 4;
    if (janela - simbolo - largura - folga > desenho)
        descricao = janela - simbolo - largura - folga;
    if (grade_->Divisao(0)->columnWidth(0) != descricao)
        grade_->SetColumnWidth(0, descricao);
    const int sala = janela - descricao - simbolo;
    const int barraH = largura > sala ? valores->horizontalScrollBar()->sizeHint().height() : 0;
    const DimensoesGrade d = Medidas(barraH * Twips_Por_Pixel, VS());
    // The grid's table gives its least height; it grows to show every line it has, as
    // far as the window's height allows, so that a long sheet leaves no grey below it
    // on a tall screen and the headings or wrapped lines never cost a line.
    const int altura = qMax(Twips_Em_Pixels(d.grade), Altura_Conteudo(*grade_, barraH));
    grade_->setMaximumHeight(altura);
    // No blank grid past the last value column.
    grade_->setMaximumWidth(grade_->Divisao(0)->maximumWidth() + largura + 2 * valores->frameWidth() +
                            valores->verticalScrollBar()->sizeHint().width());
    const int moldura = d.molduraFixa ? Twips_Em_Pixels(d.moldura) : altura + Twips_Em_Pixels(d.moldura);
    picture1_->setMaximumHeight(qMax(altura, moldura));
    // The window is as narrow as the document area leaves it, down to the least
    // description beside the symbol and the widest value column, which the value half
    // scrolls to: the least size of its layout holds the names' half at the width it
    // had, and the area would scroll sideways to the cell typed in and hide the start
    // of its line's name.
    int colunaMaisLarga = 0;
    for (int c = 2; c < minimas_.size(); ++c)
        colunaMaisLarga = qMax(colunaMaisLarga, minimas_[c]);
    const QMargins m = layout()->contentsMargins();
    const int barraV = VS() > 0 ? valores->verticalScrollBar()->sizeHint().width() : 0;
    int minima = 2 * valores->frameWidth() + 2 * grade_->Divisao(0)->frameWidth() + qMin(200, desenho) + simbolo +
                 colunaMaisLarga + barraV;
    // What a sheet window adds beside the grid (its questions) keeps the least width it
    // needs.
    for (int i = 0; i < layout()->count(); ++i) {
        QLayoutItem* item = layout()->itemAt(i);
        if (item->widget() != picture1_ && item->widget() != lblCaption_)
            minima = qMax(minima, item->minimumSize().width());
    }
    setMinimumWidth(m.left() + m.right() + minima);
}

int frmGenerico::Largura_Util() const {
    QTableView* valores = grade_->Divisao(1);
    const int barraV = VS() > 0 ? valores->verticalScrollBar()->sizeHint().width() : 0;
    return width() - layout()->contentsMargins().left() - layout()->contentsMargins().right() - barraV -
           2 * valores->frameWidth() - 2 * grade_->Divisao(0)->frameWidth();
}

void frmGenerico::DaLugarADescricao() {
    QTableView* valores = grade_->Divisao(1);
    const int colunas = int(qMin(larguras_.size(), minimas_.size()));
    if (colunas <= 2)
        return;
    // What the columns of one period lack of the room beside the description at the
    // design's width, taken slot by slot from what each may give.
    int falta = Twips_Em_Pixels(Medidas(0, VS()).descricao) + grade_->Divisao(0)->columnWidth(1) - Largura_Util();
    for (int c = 2; c < 2 + colunas_ && c < colunas; ++c)
        falta += larguras_[c];
    std::array<int, 3> cede{0, 0, 0};
    for (int s = 0; s < colunas_ && s < 3 && 2 + s < colunas && falta > 0; ++s) {
        cede[size_t(s)] = qMin(falta, larguras_[2 + s] - minimas_[2 + s]);
        falta -= cede[size_t(s)];
    }
    for (int c = 2; c < colunas; ++c) {
        const int largura = qMax(minimas_[c], larguras_[c] - cede[size_t((c - 2) % colunas_)]);
        if (valores->columnWidth(c) != largura)
            grade_->SetColumnWidth(c, largura);
    }
}

void frmGenerico::resizeEvent(QResizeEvent* evento) {
    Executa_Operacao([&] {
        QWidget::resizeEvent(evento);
        Dimensiona();
    });
}

void frmGenerico::InstalaEsc(QWidget* alvo) { alvo->installEventFilter(this); }

bool frmGenerico::eventFilter(QObject* objeto, QEvent* evento) {
    return Executa_Operacao(false, [&]() -> bool {
        // The right mouse button over the grid works as Esc.
        if ((evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonRelease) &&
            static_cast<QMouseEvent*>(evento)->button() == Qt::RightButton) {
            if (evento->type() == QEvent::MouseButtonRelease)
                if (QWidget* foco = QApplication::focusWidget()) {
                    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(foco, &esc);
                }
            return true;
        }
        return QWidget::eventFilter(objeto, evento);
    });
}

void frmGenerico::showEvent(QShowEvent* evento) {
    Executa_Operacao([&] {
        QWidget::showEvent(evento);
        Dimensiona();
        if (primeiraPintura_ && !Executando_Tarefa)
            Posiciona();
    });
}

void frmGenerico::Posiciona() {
    if (Executando_Tarefa)
        return;
    const QString ficha = Ficha_Corrente;
    const int foco = Dados_Ficha.Nu_Pri_Lin_Foco_col1;
    const int primeiraColuna = Dados_Ficha.Nu_Pri_Col_Captacaocol1;
    grade_->SetCurrentCell(0, primeiraColuna);
    grade_->SetLeftCol(2);
    const int esquerda = grade_->LeftCol(1);
    if (colunas_ == 1) {
        if (ficha == QLatin1String("12A") || ficha == QLatin1String("17") || ficha == QLatin1String("18A") ||
            ficha == QLatin1String("18B")) {
            Regra_Coluna_Atual = 99;
            const int t = Obtem_Trimestre_Coluna(esquerda);
            if (ficha == QLatin1String("12A"))
                Regras_Linhas_12A(ficha, t, 2);
            else if (ficha == QLatin1String("17"))
                Regras_Linhas_17(ficha, t, 2);
            else if (ficha == QLatin1String("18A"))
                Regras_Linhas_18A(ficha, t, 2);
            else
                Regras_Linhas_18B(ficha, t, 2);
        } else if (ficha == QLatin1String("62A")) {
            Regra_Coluna_Atual = 99;
            Regras_Linhas_Regime_Trimestre(ficha, Obtem_Mes_Coluna(esquerda, ficha), esquerda);
        }
    } else if (colunas_ == 2) {
        const QString apuracao = Declaracao_Atual.In_Forma_Apuracao.texto();
        if (ficha.startsWith(QLatin1String("04A"))) {
            Regra_Coluna_Atual = 99;
            Regras_Linhas_04A(ficha, apuracao == QLatin1String("1") ? 4 : Obtem_Trimestre_Coluna(esquerda), 2);
        } else if (ficha.startsWith(QLatin1String("17R")) &&
                   Declaracao_Atual.In_Situacao_Declaracao.texto() == QLatin1String("0") &&
                   apuracao == QLatin1String("2")) {
            Regra_Coluna_Atual = 99;
            Regras_Linhas_17(ficha, Obtem_Trimestre_Coluna(esquerda), 2);
        }
        if (apuracao == QLatin1String("2") && NumeroFicha() != 36 && NumeroFicha() != 37 && !Verificando_Pendencias)
            grade_->SetCaption(Titulo_Periodo_Estimativa(Obtem_Trimestre_Coluna(esquerda)));
    }
    adaptador_->Refresh();
    setFocus();
    grade_->SetCurrentCell(foco, primeiraColuna);
    grade_->Divisao(1)->setFocus();
    primeiraPintura_ = false;
}

void frmGenerico::MudaPeriodo() {
    const QString ficha = Ficha_Corrente;
    const int esquerda = grade_->LeftCol(1);
    if (colunas_ == 1) {
        if (ficha == QLatin1String("12A") || ficha == QLatin1String("17") || ficha == QLatin1String("18A") ||
            ficha == QLatin1String("18B") || ficha == QLatin1String("62A"))
            Aplica_Regra_Coluna(ficha, esquerda, false);
        adaptador_->Refresh();
        return;
    }
    if (colunas_ == 2) {
        if (ficha.startsWith(QLatin1String("04A"))) {
            Regra_Coluna_Atual = 99;
            Regras_Linhas_04A(ficha, Obtem_Trimestre_Coluna(esquerda), esquerda);
        } else if (ficha.startsWith(QLatin1String("17R")) &&
                   Declaracao_Atual.In_Situacao_Declaracao.texto() == QLatin1String("0") &&
                   Declaracao_Atual.In_Forma_Apuracao.texto() == QLatin1String("2")) {
            Regra_Coluna_Atual = 99;
            Regras_Linhas_17(ficha, Obtem_Trimestre_Coluna(esquerda), esquerda);
            if (const int t = Obtem_Trimestre_Coluna(esquerda + 1); t != 0)
                Regras_Linhas_17(ficha, t, esquerda + 1);
        }
        adaptador_->Refresh();
    }
    if (!rolando_)
        return;
    // The value area stands on the first column of a period.
    rolando_ = false;
    const int n = esquerda, p = Coluna_Esquerda_Grade, max = Dados_Ficha.Nu_Max_Colunas;
    int alvo = n;
    if (colunas_ == 2) {
        if (n < p && n > 2 && n % 2 == 1)
            alvo = n - 1;
        else if (n > p)
            alvo = n >= max ? n - 1 : (n % 2 == 1 ? n + 1 : n);
    } else {
        const int r = n % 3;
        if (n < p && n > 2)
            alvo = r == 0 ? n - 1 : r == 1 ? n - 2 : n;
        else if (n > p && n + 1 < max)
            alvo = r == 0 ? n + 2 : r == 1 ? n + 1 : n;
        else if (n > p)
            alvo = r == 0 ? n - 1 : r == 1 ? n - 2 : n;
    }
    if (alvo != n) {
        const QSignalBlocker bloqueio(grade_);
        grade_->SetLeftCol(alvo);
    }
    if (colunas_ == 2 && Declaracao_Atual.In_Forma_Apuracao.texto() == QLatin1String("2") && NumeroFicha() != 36 &&
        NumeroFicha() != 37)
        grade_->SetCaption(Titulo_Periodo_Estimativa(Obtem_Trimestre_Coluna(grade_->LeftCol(1))));
}

void frmGenerico::Restaura() {
    static const QStringList numeros = QStringLiteral(
        "04 05 06 08 09 10 11 12 13 14 15 16 17 18 21 22 27 29 35 36 37 38 39 40 46 47 48 49 61 62 63 64")
                                           .split(QLatin1Char(' '));
    if (!numeros.contains(Ficha_Corrente.left(2).trimmed()))
        return;
    try {
        Monta_Ficha(true);
        TelaAtual().Cede();
        Posiciona();
    } catch (const std::exception& e) {
        TelaAtual().Caixa(QStringLiteral("Restaura Grid: \n") + Texto_Da_Excecao(e), vbOKOnly,
                          Titulo_Aplicativo);
    }
}

bool frmGenerico::Grava() {
    gravadaNoFechamento_ = Fechamento_Em_Curso;
    bool ok = true;
    if (adaptador_->EditActive())
        ok = adaptador_->EncerraEdicao();
    return Grava_Ficha(Ficha_Corrente, [this] { Grava_Junto(); }) && ok;
}

void frmGenerico::closeEvent(QCloseEvent* evento) {
    Executa_Operacao([&] {
        // Closing is never refused: what was typed is saved first (the save writes
        // nothing when the sheet is stored as it shows). A save that failed on
        // leaving the window is tried again; one the program's closing did already,
        // failed or not, is not.
        if (!gravada_) {
            gravada_ = true;
            if (Fechamento_Em_Curso == 0 || gravadaNoFechamento_ != Fechamento_Em_Curso)
                Grava();
        }
        evento->accept();
    });
}
