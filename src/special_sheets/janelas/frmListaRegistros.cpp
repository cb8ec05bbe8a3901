#include "special_sheets/janelas/frmListaRegistros.h"

#include "data/caches.h"
#include "sheets/engine/valor.h"
#include "sheets/janelas/leiaute_ficha.h"
#include "shell/cabecalho_grade.h"
#include "shell/controles.h"
#include "shell/filtros_qt.h"
#include "shell/filtros_teclas.h"
#include "shell/formularios.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/navegacao.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/twips.h"
#include "shell/visibilidade.h"
#include "shell/protecao.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

const QString Cinza = QStringLiteral("#C0C0C0");

QFont Fonte_Arial(double pontos, bool negrito) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

QPushButton* Botao(const QString& texto, const char* nome, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setFont(Fonte_Arial(8.25, true));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// ---- the list's model

ModeloListaRegistros::ModeloListaRegistros(ListaRegistros& lista, QObject* pai)
    : QAbstractTableModel(pai), lista_(lista) {}

void ModeloListaRegistros::Recarrega() {
    // After a look-up has failed the others of this reading are not tried: one failed
    // read for the whole list, not one for each of its rows.
    bool falhou = false;
    const BuscaNome busca = [&](const ConsultaCodigo& c) -> std::optional<QString> {
        if (falhou)
            return std::nullopt;
        try {
            return busca_(c);
        } catch (const db::Erro&) {
            falhou = true;
            falha_ = Texto_Da_Falha(std::current_exception());
            return std::nullopt;
        }
    };
    QVector<QStringList> textos(lista_.Linhas());
    const int colunas = columnCount();
    for (int l = 0; l < textos.size(); ++l) {
        textos[l].reserve(colunas);
        for (int c = 0; c < colunas; ++c)
            textos[l] << texto_celula(l, c, busca);
    }
    beginResetModel();
    textos_ = std::move(textos);
    endResetModel();
}

QString ModeloListaRegistros::Falha() { return std::exchange(falha_, QString()); }

int ModeloListaRegistros::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(textos_.size()); }

int ModeloListaRegistros::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : int(lista_.Descricao().colunas.size());
}

QString ModeloListaRegistros::Texto(int linha, int coluna) const {
    if (linha < 0 || linha >= textos_.size() || coluna < 0 || coluna >= textos_[linha].size())
        return QString();
    return textos_[linha][coluna];
}

QString ModeloListaRegistros::texto_celula(int linha, int coluna, const BuscaNome& busca) const {
    const ColunaGrade& c = lista_.Descricao().colunas[coluna];
    const QVariant v = lista_.Valor(linha, c.campo);
    if (c.itens)
        return c.itens(v);
    switch (c.exibicao) {
    case ColunaGrade::Standard:
        return v.isNull() ? QString() : motor::Formata_Valor(v.toDouble(), QStringLiteral("###,###,###,##0.00"));
    case ColunaGrade::Evento:
        return Formata_Celula_Grade(lista_.Descricao().tag, coluna, v, busca);
    case ColunaGrade::SimNao:
        if (v.isNull() || v.toString().trimmed().isEmpty())
            return QString();
        return v.toString().trimmed() == QLatin1String("1") || v.toInt() == -1 || v.toString() == QLatin1String("true")
                   ? QStringLiteral("SIM")
                   : QStringLiteral("NÃO");
    case ColunaGrade::Texto:
        break;
    }
    return v.isNull() ? QString() : v.toString();
}

QVariant ModeloListaRegistros::data(const QModelIndex& i, int papel) const {
    if (!checkIndex(i, CheckIndexOption::IndexIsValid))
        return {};
    if (papel == Qt::DisplayRole || papel == Qt::ToolTipRole)
        return Texto(i.row(), i.column());
    if (papel == Qt::TextAlignmentRole) {
        const ColunaGrade& c = lista_.Descricao().colunas[i.column()];
        const bool direita = c.exibicao == ColunaGrade::Standard || c.campo == lista_.Descricao().campoOrdem;
        return int((direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    return {};
}

QVariant ModeloListaRegistros::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < columnCount())
        return lista_.Descricao().colunas[secao].titulo;
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

// ---- the window

frmListaRegistros::frmListaRegistros(Familia familia, const QString& nomeJanela, const QString& nomeGrade,
                                     QWidget* pai)
    : QWidget(pai), lista_(std::move(familia)) {
    setObjectName(nomeJanela);
    setProperty("Tag", lista_.Descricao().tag);
    setProperty("ContextoAjuda", Contexto_Ajuda);
    const QString titulo = Obtem_Dado_Ficha(Ficha_Corrente, 2).toString();
    setWindowTitle(titulo);
    // The values of the current item read black on the grey of the panel at rest.
    setStyleSheet(QStringLiteral("QWidget#Picture3, QWidget#PicGrid { background: %1; }"
                                 "QWidget#Picture3 QLineEdit:disabled, QWidget#Picture3 QComboBox:disabled "
                                 "{ color: black; }")
                      .arg(Cinza));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(Cinza));
    setPalette(p);

    auto* leiaute = new QVBoxLayout(this);
    leiaute_ = leiaute;
    leiaute->setContentsMargins(4, 4, 4, 4);
    lblTituloForm = new QLabel(titulo, this);
    lblTituloForm->setObjectName(QStringLiteral("lblTituloForm"));
    lblTituloForm->setFont(Fonte_Arial(9.75, true));
    lblTituloForm->setWordWrap(true);
    leiaute->addWidget(lblTituloForm);

    Picture3 = new QWidget(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setEnabled(false);
    campos_ = new QGridLayout(Picture3);
    campos_->setContentsMargins(2, 2, 2, 2);
    campos_->setHorizontalSpacing(6);
    campos_->setVerticalSpacing(3);
    leiaute->addWidget(Picture3);

    auto* botoes = new QHBoxLayout;
    panInclAltExc = new QWidget(this);
    panInclAltExc->setObjectName(QStringLiteral("panInclAltExc"));
    auto* b1 = new QHBoxLayout(panInclAltExc);
    b1->setContentsMargins(0, 0, 0, 0);
    cmdIncluir = Botao(QStringLiteral("&Incluir"), "cmdIncluir", panInclAltExc);
    cmdAlterar = Botao(QStringLiteral("Al&terar"), "cmdAlterar", panInclAltExc);
    cmdExcluir = Botao(QStringLiteral("E&xcluir"), "cmdExcluir", panInclAltExc);
    b1->addWidget(cmdIncluir);
    b1->addWidget(cmdAlterar);
    b1->addWidget(cmdExcluir);
    pancmdOkCancel = new QWidget(this);
    pancmdOkCancel->setObjectName(QStringLiteral("pancmdOkCancel"));
    auto* b2 = new QHBoxLayout(pancmdOkCancel);
    b2->setContentsMargins(0, 0, 0, 0);
    cmdOk = Botao(QStringLiteral("Ok"), "cmdOk", pancmdOkCancel);
    cmdCancelar = Botao(QStringLiteral("Cancelar"), "cmdCancelar", pancmdOkCancel);
    b2->addWidget(cmdOk);
    b2->addWidget(cmdCancelar);
    pancmdOkCancel->hide();
    botoes->addWidget(panInclAltExc);
    botoes->addWidget(pancmdOkCancel);
    botoes->addStretch(1);
    leiaute->addLayout(botoes);

    PicGrid = new QWidget(this);
    PicGrid->setObjectName(QStringLiteral("PicGrid"));
    auto* g = new QVBoxLayout(PicGrid);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(0);
    grade_ = new QTableView(PicGrid);
    grade_->setObjectName(nomeGrade);
    grade_->setFont(Fonte_Grade());
    modelo_ = new ModeloListaRegistros(lista_, this);
    auto* cabecalho = new CabecalhoGrade(grade_);
    grade_->setHorizontalHeader(cabecalho);
    grade_->setModel(modelo_);
    grade_->verticalHeader()->hide();
    grade_->verticalHeader()->setDefaultSectionSize(QFontMetrics(grade_->font()).height() + 6);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setTabKeyNavigation(false);
    grade_->setWordWrap(false);
    const QList<ColunaGrade>& colunas = lista_.Descricao().colunas;
    for (int c = 0; c < colunas.size(); ++c) {
        grade_->setColumnWidth(c, qMax(Twips_Em_Pixels(colunas[c].larguraTwips), cabecalho->LarguraMinima(c)));
        grade_->setColumnHidden(c, colunas[c].larguraTwips <= 0);
    }
    cabecalho->setFixedHeight(cabecalho->AlturaNecessaria());
    g->addWidget(grade_, 1);
    if (!lista_.Descricao().colunasRodape.isEmpty()) {
        rodape_ = new QWidget(PicGrid);
        rodape_->setObjectName(QStringLiteral("rodape"));
        rodape_->setFixedHeight(QFontMetrics(grade_->font()).height() + 6);
        for (const QString& campo : lista_.Descricao().colunasRodape) {
            auto* l = new QLabel(rodape_);
            l->setObjectName(QStringLiteral("lblTotal_") + campo);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setFont(grade_->font());
            totais_[campo] = l;
        }
        if (!lista_.Descricao().campoLegenda.isEmpty()) {
            auto* l = new QLabel(lista_.Descricao().legenda, rodape_);
            l->setObjectName(QStringLiteral("lblLegendaRodape"));
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            l->setFont(grade_->font());
            legenda_ = l;
        }
        g->addWidget(rodape_);
        connect(grade_->horizontalHeader(), &QHeaderView::sectionResized, this,
                Protegido([this] { Totaliza_Colunas(); }));
        connect(grade_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                Protegido([this] { Totaliza_Colunas(); }));
    }
    leiaute->addWidget(PicGrid, 1);

    connect(cmdIncluir, &QPushButton::clicked, this, Protegido(this, &frmListaRegistros::Incluir));
    connect(cmdAlterar, &QPushButton::clicked, this, Protegido(this, &frmListaRegistros::Alterar));
    connect(cmdExcluir, &QPushButton::clicked, this, Protegido(this, &frmListaRegistros::Excluir));
    connect(cmdOk, &QPushButton::clicked, this, Protegido(this, &frmListaRegistros::Ok));
    connect(cmdCancelar, &QPushButton::clicked, this, Protegido(this, &frmListaRegistros::Cancelar));
    connect(grade_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Protegido([this](const QModelIndex& atual) {
                if (lista_.Editando())
                    return;
                const auto mostra = [&] {
                    Mostra_Linha(atual.isValid() ? atual.row() : -1);
                    Linha_Mudou();
                };
                // The list read again after a commit moves the current row: what that
                // reads belongs to the step that stored.
                if (lista_.Depois_Do_Passo())
                    Depois_Do_Passo(mostra);
                else
                    mostra();
            }));
    lista_.aoAtualizar = [this] {
        modelo_->Recarrega();
        // A failed read of what the list shows is told once for the window; the list
        // shows what it holds and stays usable and closable.
        if (const QString falha = modelo_->Falha(); !falha.isEmpty() && !falhaMostrada_) {
            falhaMostrada_ = true;
            // After a commit the box says what was stored.
            if (lista_.Depois_Do_Passo())
                lista_.Avisa_Leitura_Depois_Do_Passo(std::runtime_error(falha.toStdString()));
            else
                Avisa_Falha(falha, Titulo_Aplicativo);
        }
        Larguras_Dos_Textos();
        Ajusta_Grade();
        Totaliza_Colunas();
        // The buttons follow the rows as read (none when the list could not be read).
        if (!lista_.Editando())
            Habilita_Botoes();
    };
}

void frmListaRegistros::Larguras_Dos_Textos() {
    // Each column at its design's width, or wider where a row's text needs it (a long
    // name or qualification), so that no cell's text is cut.
    const QList<ColunaGrade>& colunas = lista_.Descricao().colunas;
    auto* cabecalho = static_cast<CabecalhoGrade*>(grade_->horizontalHeader());
    const QFontMetrics fm(grade_->font());
    const int margem = 2 * (grade_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade_) + 1) + 4;
    for (int c = 0; c < colunas.size(); ++c) {
        if (colunas[c].larguraTwips <= 0)
            continue;
        int largura = qMax(Twips_Em_Pixels(colunas[c].larguraTwips), cabecalho->LarguraMinima(c));
        for (int l = 0; l < modelo_->rowCount(); ++l)
            largura = qMax(largura, fm.horizontalAdvance(modelo_->Texto(l, c)) + margem);
        if (grade_->columnWidth(c) != largura)
            grade_->setColumnWidth(c, largura);
    }
}

frmListaRegistros::~frmListaRegistros() {
    // The list goes before the widgets do: nothing that reads it may outlive it.
    lista_.aoAtualizar = nullptr;
    for (QWidget* w : findChildren<QWidget*>())
        w->removeEventFilter(this);
    // The grid and its model go before the list whose columns they read: children
    // outlive the members, and a grid being torn down still asks for its headings.
    delete PicGrid;
    delete modelo_;
}

void frmListaRegistros::Vincula(QWidget* controle, const QString& campo, const QString& rotulo, int linha,
                                int coluna, int colunas) {
    // The caption above its field, so that the panel fits the narrowest screen.
    if (!rotulo.isEmpty()) {
        auto* l = new QLabel(rotulo, Picture3);
        l->setObjectName(QStringLiteral("lbl") + controle->objectName());
        l->setFont(Fonte_Arial(8.25, false));
        l->setStyleSheet(QStringLiteral("color: #000080"));
        l->setBuddy(controle);
        // The caption fills its cell, so that a long one wraps at the cell's width.
        l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        campos_->addWidget(l, linha * 2, coluna, 1, colunas);
    }
    campos_->addWidget(controle, linha * 2 + 1, coluna, 1, colunas);
    if (auto* c = qobject_cast<QComboBox*>(controle)) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(8);
        // A choice among a few short answers ("PESSOA JURÍDICA") shows whichever is
        // chosen whole.
        int longa = 0;
        bool curtas = c->count() > 0 && c->count() <= 5;
        for (int i = 0; i < c->count() && curtas; ++i) {
            curtas = c->itemText(i).trimmed().size() <= 20;
            longa = qMax(longa, c->fontMetrics().horizontalAdvance(c->itemText(i).trimmed()));
        }
        if (curtas) {
            QStyleOptionComboBox opcao;
            opcao.initFrom(c);
            opcao.editable = c->isEditable();
            // An editable field lays its text out inside its own margins.
            const QSize texto(longa + (c->isEditable() ? 4 : 0), c->fontMetrics().height());
            c->setMinimumWidth(c->style()->sizeFromContents(QStyle::CT_ComboBox, &opcao, texto, c).width());
        }
    }
    if (!controle->property("Tag").isValid())
        controle->setProperty("Tag", QStringLiteral("CPO1"));
    vinculos_.append({controle, campo});
}

void frmListaRegistros::Vincula_Campo(QWidget* controle, const QString& campo) { vinculos_.append({controle, campo}); }

QString frmListaRegistros::Campo_De(QWidget* controle) const {
    for (const auto& [c, campo] : vinculos_)
        if (c == controle)
            return campo;
    return QString();
}

QWidget* frmListaRegistros::Controle_De(const QString& campo) const {
    for (const auto& [c, f] : vinculos_)
        if (f.compare(campo, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void frmListaRegistros::instala_filtros(QWidget* raiz) {
    for (QWidget* w : raiz->findChildren<QWidget*>())
        w->installEventFilter(this);
}

namespace {

void Foca(QWidget* w);

// The list that takes typed names and holds the control, if any (its own line editor
// is a child of it).
ComboDados* Lista_Digitada(QWidget* w) {
    while (w && !qobject_cast<ComboDados*>(w))
        w = w->parentWidget();
    auto* lista = qobject_cast<ComboDados*>(w);
    return lista && lista->isEditable() ? lista : nullptr;
}

// Enter moves on from every field of the panel; Tab and Shift+Tab as the toolkit
// takes them, without Ctrl or Alt.
bool Move_Para_Outro_Campo(const QKeyEvent& k) {
    switch (k.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return !(k.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    default:
        return false;
    }
}

} // namespace

void frmListaRegistros::Inicia() {
    for (int c = 0; c < campos_->columnCount(); ++c)
        campos_->setColumnStretch(c, 1);
    instala_filtros(this);
    lista_.Carrega_Ficha();
    modo_entrada(false);
    Habilita_Botoes();
    if (lista_.Linhas() > 0)
        Seleciona_Linha(0);
    else
        Mostra_Linha(-1);
    Linha_Mudou();
}

QVariant frmListaRegistros::Valor_Campo(QWidget* controle) const {
    if (auto* m = qobject_cast<CampoMascara*>(controle))
        return m->Value().trimmed();
    if (auto* n = qobject_cast<CampoNumero*>(controle))
        return n->Value();
    if (auto* c = qobject_cast<ComboDados*>(controle))
        return c->BoundText();
    if (auto* e = qobject_cast<QLineEdit*>(controle))
        return e->text();
    return {};
}

void frmListaRegistros::Define_Campo(QWidget* controle, const QVariant& valor) {
    if (auto* m = qobject_cast<CampoMascara*>(controle))
        m->SetValue(valor.toString().trimmed());
    else if (auto* n = qobject_cast<CampoNumero*>(controle))
        valor.isNull() ? n->clear() : n->SetValue(valor.toDouble());
    else if (auto* c = qobject_cast<ComboDados*>(controle))
        c->SetBoundText(valor.toString());
    else if (auto* e = qobject_cast<QLineEdit*>(controle))
        e->setText(valor.toString());
}

void frmListaRegistros::Mostra_Linha(int linha) {
    for (const auto& [c, campo] : vinculos_)
        if (!campo.isEmpty())
            Define_Campo(c, linha < 0 ? QVariant() : lista_.Valor(linha, campo));
}

int frmListaRegistros::Linha_Atual() const {
    const QModelIndex i = grade_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void frmListaRegistros::Seleciona_Linha(int linha) {
    if (linha < 0 || linha >= lista_.Linhas())
        return;
    const QModelIndex i = modelo_->index(linha, 0);
    grade_->setCurrentIndex(i);
    grade_->selectRow(linha);
    grade_->scrollTo(i);
    if (!lista_.Editando()) {
        Mostra_Linha(linha);
        Linha_Mudou();
    }
}

void frmListaRegistros::Habilita_Botoes() {
    const bool temLinhas = lista_.Linhas() > 0;
    cmdAlterar->setEnabled(temLinhas);
    cmdExcluir->setEnabled(temLinhas);
    cmdIncluir->setEnabled(lista_.Incluir_Habilitado());
    PicGrid->setEnabled(true);
    grade_->setEnabled(true);
}

void frmListaRegistros::modo_entrada(bool entrada) {
    PicGrid->setEnabled(!entrada);
    Picture3->setEnabled(entrada);
    pancmdOkCancel->setVisible(entrada);
    panInclAltExc->setVisible(!entrada);
    Cor_Campos(this, lista_.Modo(), 15, 1);
}

void frmListaRegistros::Totaliza_Colunas() {
    if (!rodape_)
        return;
    const QList<ColunaGrade>& colunas = lista_.Descricao().colunas;
    const auto coluna = [&](const QString& campo) {
        for (int c = 0; c < colunas.size(); ++c)
            if (colunas[c].campo.compare(campo, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    };
    const auto largura = [](QLabel* rotulo) { return rotulo->fontMetrics().horizontalAdvance(rotulo->text()) + 4; };
    std::vector<std::pair<QLabel*, int>> rodapes;
    for (auto& [campo, rotulo] : totais_) {
        rotulo->setText(lista_.Total_Rodape(campo));
        rodapes.emplace_back(rotulo, coluna(campo));
    }
    if (legenda_)
        rodapes.emplace_back(legenda_, coluna(lista_.Descricao().campoLegenda));
    // A column narrower than its footer widens to hold it whole (the grid scrolls
    // sideways when the columns no longer fit).
    for (const auto& [rotulo, c] : rodapes)
        if (c >= 0 && grade_->columnWidth(c) < largura(rotulo))
            grade_->setColumnWidth(c, largura(rotulo));
    for (const auto& [rotulo, c] : rodapes) {
        if (c < 0)
            continue;
        // Only the part of the column in view; a footer whose column is scrolled partly out
        // of view is hidden until it is back whole.
        const int x = grade_->columnViewportPosition(c) + grade_->frameWidth();
        const int inicio = qMax(x, grade_->frameWidth());
        const int fim = qMin(x + grade_->columnWidth(c), grade_->frameWidth() + grade_->viewport()->width());
        rotulo->setVisible(fim - inicio >= largura(rotulo));
        rotulo->setGeometry(inicio, 0, qMax(0, fim - inicio), rodape_->height());
    }
}

namespace {

// The focus the program gives a control (Incluir, Alterar, a field sent back to after a
// refusal). A field takes it as from Tab: its text selected, or a masked field's caret at
// its first place, so that what is typed takes the place of what it holds. The areas
// around it then show it as any control the program focuses: a text field where it
// begins, from the start of the contents where that lies in the view there, so that the
// sheet's title and what comes before the field are not scrolled away.
void Foca(QWidget* w) {
    if (!w || !w->isEnabled() || !w->isVisible())
        return;
    w->setFocus(Qt::TabFocusReason);
    // After the areas have followed the focus as Tab's (queued as the focus changed).
    QMetaObject::invokeMethod(
        w, [w] { if (w->hasFocus()) Mostra_Controle(w, Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

} // namespace

QWidget* frmListaRegistros::Primeiro_Campo() const {
    for (const auto& [c, campo] : vinculos_)
        if (c->isEnabled() && !c->isHidden() && c->focusPolicy() != Qt::NoFocus)
            return c;
    return nullptr;
}

void frmListaRegistros::Insere_Abaixo_Do_Titulo(QLayout* linha) { leiaute_->insertLayout(1, linha); }

QVariantMap frmListaRegistros::Valores() const {
    QVariantMap valores;
    for (const auto& [c, campo] : vinculos_)
        if (!campo.isEmpty())
            valores.insert(campo, Valor_Campo(c));
    return valores;
}

void frmListaRegistros::Incluir() {
    if (lista_.Editando() || !lista_.Incluir_Habilitado())
        return;
    try {
        // The rows read again leave no room: the list shows them, Incluir disabled.
        if (!lista_.Inclui_Registro())
            return;
    } catch (const db::Erro& e) {
        Mensagem_Falha(Texto_Erro_Banco(e), objectName());
        return;
    }
    modo_entrada(true);
    Mostra_Linha(-1);
    Apos_Incluir();
    Foca(Primeiro_Campo());
}

void frmListaRegistros::Alterar() {
    const int linha = Linha_Atual();
    if (lista_.Editando())
        return;
    try {
        if (!lista_.Altera_Registro(linha))
            return;
    } catch (const db::Erro& e) {
        Mensagem_Falha(Texto_Erro_Banco(e), objectName());
        return;
    }
    modo_entrada(true);
    Mostra_Linha(linha);
    Apos_Alterar();
    Foca(Primeiro_Campo());
}

void frmListaRegistros::Ok() {
    if (recusaPendente_ || !lista_.Editando())
        return;
    const ListaRegistros::Resultado r = lista_.Confirma_Registro(Valores());
    if (!r.gravado) {
        if (r.volta && Controle_De(r.campo))
            Define_Campo(Controle_De(r.campo), *r.volta);
        if (!r.campo.isEmpty())
            Foca(Controle_De(r.campo));
        return;
    }
    modo_entrada(false);
    Habilita_Botoes();
    Depois_Do_Passo([&] {
        if (r.linha >= 0) {
            Seleciona_Linha(r.linha);
        } else {
            Mostra_Linha(-1);
            Linha_Mudou();
        }
        Apos_Confirmar();
    });
    Fim_Do_Passo();
    Foca(lista_.Linhas() > 0 ? static_cast<QWidget*>(grade_) : cmdIncluir);
}

// The reads that follow a committed Ok or Excluir in the same click belong to it: when
// one fails the box says what was stored, never to repeat it.
void frmListaRegistros::Depois_Do_Passo(const std::function<void()>& passo) {
    try {
        passo();
    } catch (const db::Erro& e) {
        lista_.Avisa_Leitura_Depois_Do_Passo(e);
    }
}

void frmListaRegistros::Fim_Do_Passo() { lista_.Encerra_Passo(); }

// A list that could not be read again is read at the user's next move in it.
void frmListaRegistros::Le_Lista_Se_Preciso() {
    try {
        lista_.Le_Se_Preciso();
    } catch (const db::Erro& e) {
        Mensagem_Falha(Texto_Erro_Banco(e), objectName());
    }
}

void frmListaRegistros::Cancelar() {
    if (!lista_.Editando())
        return;
    lista_.Cancela_Registro();
    modo_entrada(false);
    Habilita_Botoes();
    const int linha = Linha_Atual();
    Mostra_Linha(linha);
    Apos_Cancelar();
    Foca(lista_.Linhas() > 0 ? static_cast<QWidget*>(grade_) : cmdIncluir);
}

void frmListaRegistros::Excluir() {
    if (lista_.Editando())
        return;
    const std::optional<int> r = lista_.Exclui_Registro(Linha_Atual());
    Habilita_Botoes();
    if (!r) {
        Foca(grade_);
        return;
    }
    Depois_Do_Passo([&] {
        if (*r >= 0) {
            Seleciona_Linha(*r);
        } else {
            Mostra_Linha(-1);
            Linha_Mudou();
        }
    });
    Fim_Do_Passo();
    Foca(lista_.Linhas() > 0 ? static_cast<QWidget*>(grade_) : cmdIncluir);
}

bool frmListaRegistros::eventFilter(QObject* objeto, QEvent* evento) {
    return Executa_Operacao(false, [&]() -> bool {
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!w)
            return QWidget::eventFilter(objeto, evento);
        switch (evento->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(evento);
            if (w == grade_ && !lista_.Editando())
                Le_Lista_Se_Preciso(); // a cursor move on a list that holds no rows reads them
            // A name typed into a list is matched to its row as the list is left; the
            // fields that choice opens must be open before a key that moves the focus on
            // looks for the next field, as they are when the row is chosen from the open
            // list. A name of no row chooses none.
            if (Move_Para_Outro_Campo(*k))
                if (ComboDados* lista = Lista_Digitada(w))
                    lista->Escolhe_Nome_Digitado();
            // Enter on a button presses it (the application sees to that for every
            // window); on the fields it moves on as Tab does.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
            if (k->key() == Qt::Key_Menu)
                return true;
            // Keys without a code of their own (punctuation, accented letters, the minus, the
            // decimal comma) are characters for the fields' filters, not special keys.
            if (const int codigo = CodigoTecla(*k); codigo != 0 && Filtra_Teclas_Especiais(codigo, EstadoShiftDe(*k)) == 0)
                return true;
            break;
        }
        case QEvent::KeyRelease:
            if (static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Menu)
                return true;
            break;
        case QEvent::MouseButtonPress:
            // A click on what takes no typing (a caption, a closed field, the entry
            // panel's background) reaches the panel and leaves the focus where it was.
            if (w == grade_->viewport() && static_cast<QMouseEvent*>(evento)->button() == Qt::RightButton)
                return true;
            if (w == grade_->viewport() && !lista_.Editando())
                Le_Lista_Se_Preciso();
            break;
        case QEvent::Resize:
            if (w == grade_->viewport())
                Totaliza_Colunas(); // the footers follow the part of the grid in view
            break;
        case QEvent::ContextMenu:
            if (w == grade_ || w == grade_->viewport())
                return true;
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if ((w == grade_->viewport()) && static_cast<QMouseEvent*>(evento)->button() == Qt::RightButton)
                return true;
            break;
        case QEvent::FocusOut: {
            const auto razao = static_cast<QFocusEvent*>(evento)->reason();
            if (!lista_.Editando() || saindo_ || Exibindo_Mensagem || razao == Qt::PopupFocusReason ||
                razao == Qt::ActiveWindowFocusReason)
                break;
            QWidget* campo = w;
            while (campo && Campo_De(campo).isEmpty() && campo != this)
                campo = campo->parentWidget();
            if (!campo || campo == this)
                break;
            // Leaving for Cancelar, or within the field (an editable combo's own editor), checks nothing.
            QWidget* destino = QApplication::focusWidget();
            if (destino == cmdCancelar || (destino && (destino == campo || campo->isAncestorOf(destino))))
                break;
            saindo_ = true;
            // A check that fails keeps the field, as a refusal does.
            const bool aceito = Executa_Operacao(false, [&] { return Critica_Saida(campo); });
            saindo_ = false;
            if (!aceito) {
                recusaPendente_ = true;
                QPointer<QWidget> volta = campo;
                QPointer<frmListaRegistros> eu = this;
                QTimer::singleShot(0, this, [volta, eu] {
                    Foca(volta);
                    if (eu)
                        eu->recusaPendente_ = false;
                });
            }
            break;
        }
        default:
            break;
        }
        return QWidget::eventFilter(objeto, evento);
    });
}

void frmListaRegistros::showEvent(QShowEvent* evento) {
    Executa_Operacao([&] {
        QWidget::showEvent(evento);
        if (!primeiraAtivacao_)
            return;
        primeiraAtivacao_ = false;
        Totaliza_Colunas();
        Foca(lista_.Linhas() == 0 ? static_cast<QWidget*>(cmdIncluir) : grade_);
    });
}

void frmListaRegistros::closeEvent(QCloseEvent* evento) {
    Executa_Operacao([&] {
        Mensagem_Habilitada = true;
        if (lista_.Editando()) {
            try {
                lista_.Cancela_Registro();
            } catch (const db::Erro&) {
            }
        }
        QWidget::closeEvent(evento);
    });
}
