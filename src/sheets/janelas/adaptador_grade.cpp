#include "adaptador_grade.h"

#include "sheets/engine/motor.h"
#include "sheets/grade/critica_celula.h"
#include "sheets/grade/entrada_grade.h"
#include "sheets/grade/navegacao_grade.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/protecao.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool CapturaEditavel(const QList<LinhaFicha>& linhas, int linha, int coluna, int colunasPorPeriodo) {
    const int slot = Slot_Coluna_Layout(colunasPorPeriodo, coluna);
    if (coluna < 2 || slot < 1 || linha < 0 || linha >= linhas.size())
        return false;
    const int c = linhas[linha].slot[slot - 1].captacao;
    return c == CapEntrada || c == CapCalculadaEditavel || c == CapTransportadaEditavel;
}

} // namespace

GradeAdaptada::GradeAdaptada(GradeFicha& grade, int colunasPorPeriodo)
    : QObject(&grade), grade_(grade), colunasPorPeriodo_(colunasPorPeriodo) {
    ModeloMatriz& m = grade_.Matriz();
    // While a menu command's task runs (Executando_Tarefa) the display rules stand
    // still: each cell shows what it showed before, its value unchanged.
    m.formataTexto = [this](int linha, int coluna, const QString& valor) {
        const qint64 chave = (qint64(linha) << 32) | quint32(coluna);
        if (Executando_Tarefa) {
            const auto e = exibidos_.constFind(chave);
            return e != exibidos_.cend() && e->valor == valor ? e->texto : valor;
        }
        const QString texto = Grid_FormatText(colunasPorPeriodo_, coluna, valor, linha, Linhas(coluna));
        exibidos_.insert(chave, {valor, texto});
        return texto;
    };
    m.estiloCelula = [this](int linha, int, EstiloCelula& estilo) {
        EstiloLinha e;
        if (!Executando_Tarefa)
            estilos_.insert(linha, e = MudaCor_Total(linha));
        else
            e = estilos_.value(linha);
        // The colour comes in the platform's blue-green-red order.
        estilo.frente = QColor(int(e.corBGR & 0xFF), int((e.corBGR >> 8) & 0xFF), int((e.corBGR >> 16) & 0xFF));
        estilo.negrito = e.destaque;
    };
    m.editavel = [this](int linha, int coluna) {
        return CapturaEditavel(Linhas(coluna), linha, coluna, colunasPorPeriodo_);
    };
    m.antesAtualizar = [this](int linha, int coluna, QString& texto) {
        Molda(coluna);
        const QString antigo = grade_.Matriz().Valor(linha, coluna);
        const bool cancela = Grid_BeforeColUpdate(*this, linha, coluna, texto, antigo);
        // A refused value stays in edit with what the check left in the cell (the
        // old value where it put it back).
        if (cancela) {
            if (QLineEdit* e = editor())
                e->setText(texto);
        } else if (texto != antigo) {
            Marca_Ficha_Digitada();
        }
        return !cancela;
    };
    grade_.aoTeclar = [this](int codigo) {
        Molda(Col());
        return Grid_KeyPress(codigo, *this);
    };
    grade_.aoPressionar = [this](int codigo, int shift) {
        Molda(Col());
        return Grid_KeyDown(codigo, shift, *this);
    };
    connect(&grade_, &GradeFicha::RowColChange, this, Protegido([this] {
        static bool dentro = false;
        if (dentro)
            return;
        dentro = true;
        Molda(Col());
        Grid_RowColChange(*this);
        dentro = false;
    }));
    // The editor of a cell: Tab and Enter end the edit through the cell check and move
    // the cursor by the sheet's input lines, before the item view would move it to the
    // next cell of its own.
    for (int split : {0, 1})
        grade_.Divisao(split)->viewport()->installEventFilter(this);
}

bool GradeAdaptada::eventFilter(QObject* objeto, QEvent* evento) {
    return Executa_Operacao(false, [&]() -> bool {
        if (evento->type() == QEvent::ChildPolished) {
            if (auto* e = qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(evento)->child())) {
                e->removeEventFilter(this);
                e->installEventFilter(this);
            }
            return false;
        }
        if (evento->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(objeto)) {
            auto* k = static_cast<QKeyEvent*>(evento);
            int codigo = 0;
            switch (k->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                codigo = 9;
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                codigo = 13;
                break;
            default:
                return false;
            }
            int shift = 0;
            if (k->modifiers() & Qt::ShiftModifier || k->key() == Qt::Key_Backtab)
                shift |= 1;
            if (k->modifiers() & Qt::ControlModifier)
                shift |= 2;
            if (k->modifiers() & Qt::AltModifier)
                shift |= 4;
            Molda(Col());
            return Grid_KeyDown(codigo, shift, *this) == 0;
        }
        return false;
    });
}

void GradeAdaptada::RefazFormas() {
    formas_.clear();
    for (int c = 2; c <= Dados_Ficha.Nu_Max_Colunas; ++c) {
        QList<LinhaFicha> linhas = Linhas_Da_Coluna(Ficha_Corrente, c);
        if (linhas.isEmpty())
            break;
        formas_.resize(size_t(c) + 1);
        formas_[size_t(c)] = std::move(linhas);
    }
}

const QList<LinhaFicha>& GradeAdaptada::Linhas(int coluna) const {
    return coluna >= 0 && size_t(coluna) < formas_.size() && !formas_[size_t(coluna)].isEmpty()
               ? formas_[size_t(coluna)]
               : Tab_Linhas;
}

void GradeAdaptada::Molda(int coluna) {
    if (Executando_Tarefa || coluna < 2 || size_t(coluna) >= formas_.size() || Regra_Coluna_Atual == coluna)
        return;
    if (Aplica_Regra_Coluna(Ficha_Corrente, coluna, true))
        Refresh();
}

void GradeAdaptada::Carrega() {
    // From the sheet's set-up on, a move of the cursor onto a line that takes no typing
    // (a click) goes on to one that does.
    Grade_Configurada = true;
    RefazFormas();
    ModeloMatriz& m = grade_.Matriz();
    const int linhas = Matriz_Ficha.Linhas();
    const int colunas = Matriz_Ficha.Colunas();
    m.Redimensiona(linhas, colunas);
    for (int l = 0; l < linhas; ++l)
        for (int c = 0; c < colunas; ++c)
            m.DefineValor(l, c, Matriz_Ficha(l, c));
    const QString cabecalhos[3] = {Dados_Ficha.Ds_Cabec_Col1, Dados_Ficha.Ds_Cabec_Col2, Dados_Ficha.Ds_Cabec_Col3};
    for (int c = 0; c < colunas; ++c) {
        // A value column the set-up leaves without a heading keeps the window's: the
        // sheet's heading of its slot.
        QString titulo = Cabecalho_Coluna.value(c);
        const int slot = Slot_Coluna_Layout(colunasPorPeriodo_, c);
        if (c >= 2 && titulo.isEmpty() && slot >= 1 && slot <= 3)
            titulo = cabecalhos[slot - 1];
        m.DefineTitulo(c, titulo);
        m.DefineFormatoEvento(c, c >= 2);
        // The value area's caption of a period stands over that period's columns.
        // A quarter's title is the one the value area shows while the quarter is in
        // view.
        const QString area = Tipo_Periodo == QLatin1String("T") && colunasPorPeriodo_ > 1 && c >= 2
                                 ? Titulo_Periodo_Estimativa(Obtem_Trimestre_Coluna(c))
                                 : Titulo_Area_Coluna.value(c);
        if (c >= 2 && colunasPorPeriodo_ > 1 && !area.trimmed().isEmpty())
            m.DefineGrupo(c, (c - 2) / colunasPorPeriodo_, area);
    }
    grade_.SetCaption(Titulo_Area_Coluna.value(2));
}

QLineEdit* GradeAdaptada::editor() const {
    for (int split : {0, 1})
        for (QLineEdit* e : grade_.Divisao(split)->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
    return nullptr;
}

QTableView* GradeAdaptada::vistaAtual() const { return grade_.Divisao(grade_.Col() >= 2 ? 1 : 0); }

int GradeAdaptada::Bookmark() const { return grade_.Bookmark(); }
int GradeAdaptada::Col() const { return grade_.Col(); }
void GradeAdaptada::SetCurrentCell(int linha, int coluna) { grade_.SetCurrentCell(linha, coluna); }

QString GradeAdaptada::Text() const {
    if (QLineEdit* e = editor())
        return e->text();
    const int l = Bookmark(), c = Col();
    if (l >= 0 && l < Matriz_Ficha.Linhas() && c >= 0 && c < Matriz_Ficha.Colunas())
        return Matriz_Ficha(l, c);
    return grade_.Text();
}

void GradeAdaptada::SetText(const QString& texto) {
    if (QLineEdit* e = editor()) {
        e->setText(texto);
        return;
    }
    const int l = Bookmark(), c = Col();
    if (l >= 0 && l < Matriz_Ficha.Linhas() && c >= 0 && c < Matriz_Ficha.Colunas())
        Matriz_Ficha(l, c) = texto;
    grade_.Matriz().DefineValor(l, c, texto);
}

bool GradeAdaptada::EditActive() const { return editor() != nullptr; }

void GradeAdaptada::SetEditActive(bool ativo) {
    if (ativo) {
        if (!editor())
            grade_.SetEditActive(true);
        return;
    }
    // Leaves edit mode without storing the text.
    if (QLineEdit* e = editor())
        QMetaObject::invokeMethod(vistaAtual(), "closeEditor", Q_ARG(QWidget*, e),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

bool GradeAdaptada::EncerraEdicao() {
    QLineEdit* e = editor();
    if (!e)
        return true;
    const QModelIndex i = grade_.Matriz().index(Bookmark(), Col());
    if (!grade_.Matriz().setData(i, e->text(), Qt::EditRole))
        return false;
    SetEditActive(false);
    return true;
}

int GradeAdaptada::SelStart() const { return grade_.SelStart(); }
int GradeAdaptada::SelLength() const { return grade_.SelLength(); }
void GradeAdaptada::SetSel(int inicio, int tamanho) { grade_.SetSel(inicio, tamanho); }
int GradeAdaptada::FirstRow() const { return grade_.FirstRow(); }
int GradeAdaptada::VisibleRows() const { return grade_.VisibleRows(); }
void GradeAdaptada::ScrollRows(int linhas) { grade_.Scroll(0, linhas); }
int GradeAdaptada::LeftCol() const { return grade_.LeftCol(1); }
void GradeAdaptada::ScrollCols(int colunas) { grade_.Scroll(colunas, 0); }
QString GradeAdaptada::Caption() const { return grade_.Caption(); }
void GradeAdaptada::SetCaption(const QString& titulo) { grade_.SetCaption(titulo); }
void GradeAdaptada::SetMarqueeStyle(int estilo) { grade_.SetMarqueeStyle(1, estilo); }

void GradeAdaptada::Refresh() {
    // Only the cells the engine changed are sent to the views: the values, and the
    // symbols of the lines, which follow the period the cursor is in.
    ModeloMatriz& m = grade_.Matriz();
    const int linhas = qMin(Matriz_Ficha.Linhas(), m.rowCount());
    const int colunas = qMin(Matriz_Ficha.Colunas(), m.columnCount());
    for (int l = 0; l < linhas; ++l)
        for (int c = 1; c < colunas; ++c)
            if (m.Valor(l, c) != Matriz_Ficha(l, c))
                m.DefineValor(l, c, Matriz_Ficha(l, c));
    grade_.Refresh();
}

void GradeAdaptada::SetFocus() {
    if (!editor())
        vistaAtual()->setFocus();
}
