#include "frmGenericoBound.h"

#include "delegado_bound.h"
#include "leiaute_ficha.h"

#include "sheets/grade/dimensiona_grid.h"
#include "shell/cabecalho_grade.h"
#include "shell/filtros_qt.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/navegacao.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/protecao.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

#include <stdexcept>

ModeloBound::ModeloBound(ListaVinculada& lista, QObject* pai) : QAbstractTableModel(pai), lista_(lista) {}

void ModeloBound::Recarrega() {
    // A written or renumbered row keeps the row count: the views only repaint, and an
    // editor that is being committed stays theirs.
    const int linhas = linhas_da_lista();
    if (linhas == rowCount()) {
        preenche(0, linhas);
        if (linhas > 0)
            emit dataChanged(index(0, 0), index(linhas - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    linhas_.resize(linhas);
    preenche(0, linhas);
    endResetModel();
}

void ModeloBound::preenche(int primeira, int ultima) {
    const QList<QStringList> valores = lista_.Textos(primeira, ultima);
    if (ultima > linhas_.size())
        linhas_.resize(ultima);
    for (int l = primeira; l < ultima; ++l) {
        Celulas& c = linhas_[l];
        c.valor = valores[l - primeira];
        c.exibido.clear();
        c.editado.clear();
        for (int k = 0; k < c.valor.size(); ++k) {
            c.exibido << lista_.Formata(l, k, c.valor[k], false);
            c.editado << lista_.Formata(l, k, c.valor[k], true);
        }
    }
}

int ModeloBound::linhas_da_lista() const {
    const int n = lista_.Linhas();
    // A list that holds no rows: the pending row at its line and the new-row line (the
    // write judges the limit on the rows stored).
    if (!lista_.Lida())
        return n + 1;
    // The new-row line, while the list may grow.
    const bool nova = lista_.Pendente() && lista_.Linha_Pendente() == n - 1 && n > 0 &&
                      lista_.Linha_Pendente() >= 0 && lista_.Limite() == n;
    return (lista_.Limite() == -1 || n < lista_.Limite()) && !nova ? n + 1 : n;
}

int ModeloBound::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(linhas_.size()); }

int ModeloBound::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(lista_.Colunas().size()); }

QVariant ModeloBound::data(const QModelIndex& i, int papel) const {
    if (!checkIndex(i, CheckIndexOption::IndexIsValid))
        return {};
    const Celulas& celulas = linhas_[i.row()];
    switch (papel) {
    case Qt::DisplayRole:
        return celulas.exibido.value(i.column());
    case Qt::EditRole:
        return celulas.editado.value(i.column());
    case PapelValor:
        return celulas.valor.value(i.column());
    case Qt::TextAlignmentRole: {
        const ColunaBound& c = lista_.Colunas()[i.column()];
        return int(Qt::AlignVCenter | (c.alinhamento == 0   ? Qt::AlignLeft
                                       : c.alinhamento == 2 ? Qt::AlignHCenter
                                                            : Qt::AlignRight));
    }
    default:
        return {};
    }
}

bool ModeloBound::setData(const QModelIndex& i, const QVariant& valor, int papel) {
    return Executa_Operacao(false, [&]() -> bool {
        if (!checkIndex(i, CheckIndexOption::IndexIsValid) || papel != Qt::EditRole)
            return false;
        // A cell the cursor passed through without a change is not an edit: it is neither
        // checked nor put into the row (an empty yes/no cell would be refused). A country
        // is the exception: left without one, its cell is refused until one is chosen.
        const ColunaBound& c = lista_.Colunas()[i.column()];
        const bool deLista = c.tipo == -2 || c.tipo == -3;
        const QString atual = deLista ? data(i, PapelValor).toString().trimmed() : data(i, Qt::EditRole).toString();
        if (valor.toString() == atual && !(c.tipo == -2 && atual.isEmpty()))
            return true;
        // A list that holds no rows is read before a value enters it. The value goes to
        // the row it was typed in: the pending row, wherever it stands among the rows
        // read, or a new row; a value typed on another line is not taken (that line
        // showed no row, and the grid shows the rows now).
        int linha = i.row();
        if (!lista_.Lida()) {
            const bool naPendente = lista_.Pendente() && linha == lista_.Linha_Pendente();
            const bool naNova = linha >= lista_.Linhas();
            const Releitura antes{lista_.Pendente() ? lista_.Linha_Pendente() : -1, lista_.Linhas()};
            lista_.Le_Se_Preciso();
            Recarrega();
            releitura_ = antes;
            if (naPendente)
                linha = lista_.Linha_Pendente();
            else if (naNova && rowCount() > lista_.Linhas())
                linha = rowCount() - 1;
            else
                linha = -1;
            // Typed on the new-row line of a list found full: refused with the limit.
            if (naNova && linha < 0)
                lista_.Avisa_Limite();
            emit Relida(linha);
            if (linha < 0)
                return false;
        }
        const CriticaBound r = lista_.Critica_Celula(linha, i.column(), valor.toString());
        if (r.cancela)
            return false;
        // A row typed on another line and not yet written is written before this one is
        // begun; while it cannot be (the box says why) it stays as typed. The row the
        // value is for is told first: a stored row by its key, or a new row.
        if (lista_.Pendente() && lista_.Linha_Pendente() != linha) {
            const bool nova = linha >= lista_.Linhas();
            const QVariant chave = lista_.Chave_Da_Linha(linha);
            if (!lista_.Grava_Linha())
                return false;
            if (!lista_.Lida()) {
                // Stored, and the rows not read again after it: they are read now, and the
                // value goes to its row among them.
                const auto recarrega = qScopeGuard([this] { Recarrega(); });
                lista_.Le_Se_Preciso();
                Recarrega();
                linha = nova ? (rowCount() > lista_.Linhas() ? rowCount() - 1 : -1) : lista_.Linha_Da_Chave(chave);
                if (nova && linha < 0)
                    lista_.Avisa_Limite();
                emit Relida(linha);
                if (linha < 0)
                    return false;
            }
        }
        // The first value of the new-row line makes it a row of the list; a new-row line
        // follows it while the limit allows. Rows are inserted, not reset: this runs while
        // the view commits its editor.
        const int antes = rowCount();
        int depois = antes;
        if (linha >= lista_.Linhas()) {
            const int n = lista_.Linhas() + 1;
            depois = lista_.Limite() == -1 || n < lista_.Limite() ? n + 1 : n;
        }
        if (depois > antes)
            beginInsertRows({}, antes, depois - 1);
        const bool tomada = lista_.Define_Celula(linha, i.column(), r.texto);
        preenche(linha, depois > antes ? depois : linha + 1);
        if (depois > antes)
            endInsertRows();
        if (linha != lista_.Linha_Pendente() && lista_.Pendente()) {
            Recarrega();
            emit Relida(lista_.Linha_Pendente());
        }
        emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
        return tomada;
    });
}

Qt::ItemFlags ModeloBound::flags(const QModelIndex& i) const {
    if (!i.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (lista_.Colunas()[i.column()].papel == ColunaBound::Dados)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloBound::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && secao >= 0 && secao < lista_.Colunas().size()) {
        if (papel == Qt::DisplayRole)
            return lista_.Colunas()[secao].titulo;
        // The group headings over their columns.
        if (papel == PapelGrupo || papel == PapelTituloGrupo)
            for (int g = 0; g < 2; ++g) {
                const CabecalhoBound& c = lista_.Cabecalhos()[size_t(g)];
                if (!c.texto.trimmed().isEmpty() && secao >= c.primeiraColuna && secao <= c.ultimaColuna)
                    return papel == PapelGrupo ? QVariant(g) : QVariant(c.texto);
            }
        if (papel == PapelGrupo)
            return -1;
    }
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

frmGenericoBound::frmGenericoBound(QWidget* pai)
    : QWidget(pai), modelo_(new ModeloBound(lista_, this)), delegado_(new DelegadoBound(lista_, this)),
      grid_(new QTableView(this)), lblCaption_(new QLabel(this)),
      lblTotal_(new QLabel(this)), cmdExcluir_(new QPushButton(QStringLiteral("E&xcluir"), this)) {
    setObjectName(QStringLiteral("frmGenericoBound"));
    const QString n = Ficha_Corrente.left(2);
    if (n == QLatin1String("23"))
        Contexto_Ajuda = 7638;
    else if (n == QLatin1String("24"))
        Contexto_Ajuda = 7639;
    else if (n == QLatin1String("25"))
        Contexto_Ajuda = 7640;
    else if (n == QLatin1String("26"))
        Contexto_Ajuda = 7641;
    setProperty("ContextoAjuda", Contexto_Ajuda);
    Editando_Celula_Bound = false;
    if (!lista_.Monta(Ficha_Corrente))
        throw std::runtime_error("lista da ficha " + Ficha_Corrente.toStdString() + " não montada");
    modelo_->Recarrega();
    // What the window reads is read before it builds the layouts that it owns only once
    // they are set: a read that fails leaves nothing of them behind.
    QStringList linhasCabecalho;
    if (n == QLatin1String("31") || n == QLatin1String("33")) {
        // The operation the parties belong to.
        if (Monta_Cabecalho_Operacao)
            Monta_Cabecalho_Operacao(n == QLatin1String("31") ? Seq_Exportacao_Atual : Seq_Importacao_Atual);
        for (int i : {4, 1, 2, 0, 3})
            if (!Cabecalho_Operacao[size_t(i)].trimmed().isEmpty())
                linhasCabecalho << Cabecalho_Operacao[size_t(i)];
    }
    // The grid's frame, at its designed place and size where the window has room.
    const MolduraBound medidas = Dimensiona_Bound(Ficha_Corrente);

    lblCaption_->setObjectName(QStringLiteral("lblCaption"));
    lblCaption_->setText(lista_.Titulo());
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    lblCaption_->setFont(f);
    grid_->setObjectName(QStringLiteral("Grid1"));
    grid_->setFont(Fonte_Grade());
    auto* cabecalhoGrade = new CabecalhoGrade(grid_);
    grid_->setHorizontalHeader(cabecalhoGrade);
    grid_->setModel(modelo_);
    grid_->setItemDelegate(delegado_);
    connect(delegado_, &QAbstractItemDelegate::closeEditor, this,
            Protegido([this](QWidget*, QAbstractItemDelegate::EndEditHint dica) {
                Editando_Celula_Bound = false;
                if (dica == QAbstractItemDelegate::RevertModelCache && lista_.Rejeitada() && !fechando_)
                    AvisaRecusa();
            }));
    // A value typed while the rows were read again: the cursor stands on the row it went to.
    connect(
        modelo_, &ModeloBound::Relida, this,
        Protegido([this](int linha) {
            modelo_->Toma_Releitura();
            if (linha < 0 || linha >= modelo_->rowCount())
                return;
            PoeCursor(linha);
            AtualizaTotal();
            cmdExcluir_->setEnabled(lista_.Linhas() > 0);
        }),
        Qt::QueuedConnection);
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed);
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    const QFontMetrics fm(grid_->font());
    for (int c = 0; c < lista_.Colunas().size(); ++c) {
        const ColunaBound& col = lista_.Colunas()[c];
        grid_->setColumnHidden(c, col.papel == ColunaBound::Oculta);
        grid_->setColumnWidth(c, col.papel == ColunaBound::Ordem ? 44
                                                                 : qMax(40, fm.horizontalAdvance(QLatin1Char('0')) *
                                                                                    (col.largura + 1)));
    }
    lblTotal_->setObjectName(QStringLiteral("lblTotal"));
    lblTotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal_->setVisible(lista_.TemRodape());
    cmdExcluir_->setObjectName(QStringLiteral("CmdExcluir"));
    auto* rodape = new QHBoxLayout;
    auto* rotulo = new QLabel(lista_.TemRodape() ? QStringLiteral("TOTAL") : QString(), this);
    rotulo->setObjectName(QStringLiteral("lblRotuloTotal"));
    rodape->addWidget(cmdExcluir_);
    rodape->addStretch(1);
    rodape->addWidget(rotulo);
    rodape->addWidget(lblTotal_);
    auto* leiaute = new QVBoxLayout(this);
    leiaute->addWidget(lblCaption_);
    if (n == QLatin1String("31") || n == QLatin1String("33")) {
        auto* cabecalho = new QLabel(this);
        cabecalho->setObjectName(QStringLiteral("ID_Picture"));
        cabecalho->setText(linhasCabecalho.join(QLatin1Char('\n')));
        cabecalho->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold"));
        leiaute->addWidget(cabecalho);
    }
    auto* gridPicture = new QFrame(this);
    gridPicture->setObjectName(QStringLiteral("Grid_Picture"));
    gridPicture->setMaximumSize(Twips_Em_Pixels(medidas.largura), Twips_Em_Pixels(medidas.altura));
    gridPicture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* moldura = new QVBoxLayout(gridPicture);
    moldura->setContentsMargins(0, 0, 0, 0);
    moldura->addWidget(grid_, 1);
    moldura->addStretch(0);
    grid_->setMaximumHeight(Twips_Em_Pixels(medidas.grade));
    auto* linhaGrade = new QHBoxLayout;
    linhaGrade->addSpacerItem(new QSpacerItem(Twips_Em_Pixels(medidas.esquerda - 30), 0, QSizePolicy::Maximum));
    linhaGrade->addWidget(gridPicture, 1);
    linhaGrade->addStretch(0);
    leiaute->setContentsMargins(2, 2, 2, 2);
    leiaute->addLayout(linhaGrade, 1);
    leiaute->addLayout(rodape);
    leiaute->addStretch(0);
    // The headings: every caption and group heading whole.
    for (int c = 0; c < lista_.Colunas().size(); ++c)
        if (!grid_->isColumnHidden(c) && grid_->columnWidth(c) < cabecalhoGrade->LarguraMinima(c))
            grid_->setColumnWidth(c, cabecalhoGrade->LarguraMinima(c));
    cabecalhoGrade->setFixedHeight(cabecalhoGrade->AlturaNecessaria());

    connect(cmdExcluir_, &QPushButton::clicked, this, Protegido(this, &frmGenericoBound::Exclui));
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Protegido([this](const QModelIndex& atual, const QModelIndex&) { LinhaMudou(atual.row()); }));
    cmdExcluir_->setEnabled(lista_.Linhas() > 0);
    AtualizaTotal();
}

frmGenericoBound::~frmGenericoBound() {
    // The grid, its headings, model and editors read the list: they go before it does.
    delete grid_;
    delete delegado_;
    delete modelo_;
}

QString frmGenericoBound::Total() const { return lblTotal_->text(); }

void frmGenericoBound::AtualizaTotal() {
    if (lista_.TemRodape())
        lblTotal_->setText(lista_.Total_Rodape());
}

void frmGenericoBound::Mostra_Falha(const QString& texto, int estilo) {
    Exibindo_Mensagem = true;
    TelaAtual().Caixa(texto, estilo, Titulo_Aplicativo);
    Exibindo_Mensagem = false;
}

void frmGenericoBound::AvisaRecusa() {
    Mostra_Falha(lista_.Motivo().isEmpty() ? QStringLiteral("A linha em edição não pode ser gravada.")
                                           : lista_.Motivo(),
                 vbExclamation);
}

QWidget* frmGenericoBound::EditorAberto() const {
    for (QWidget* w : grid_->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)))
            return w;
    return nullptr;
}

void frmGenericoBound::Injeta(int tecla, const QString& texto) {
    QWidget* alvo = EditorAberto();
    QKeyEvent pressionada(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(alvo ? alvo : grid_, &pressionada);
}

bool frmGenericoBound::TrataTecla(QObject* objeto, QKeyEvent* k) {
    const QModelIndex i = grid_->currentIndex();
    const int tipo = i.isValid() ? lista_.Colunas()[i.column()].tipo : 0;
    auto* linha = qobject_cast<QLineEdit*>(objeto);
    const bool editando = EditorAberto() != nullptr;
    switch (Trata_Tecla_Bound(CodigoTecla(*k), EstadoShiftDe(*k), tipo, i.isValid(), editando,
                              linha ? linha->cursorPosition() : 0, linha ? int(linha->text().size()) : 0)) {
    case TeclaPassa:
        return false;
    case TeclaDescartada:
        return true;
    case TeclaUltimaLinha:
        grid_->setCurrentIndex(modelo_->index(qMax(0, lista_.Linhas() - 1), qMax(0, lista_.Coluna_Ordem())));
        grid_->viewport()->update();
        return true;
    case TeclaAbreLista:
        grid_->edit(i);
        if (auto* lista = qobject_cast<QComboBox*>(EditorAberto()))
            lista->showPopup();
        return true;
    case TeclaConfirmaCelula:
        // The cell's answer typed again, then Tab.
        for (const QChar c : lista_.Exibe(i.row(), i.column(), false).trimmed())
            Injeta(QChar(c).toUpper().unicode(), QString(c));
        Injeta(Qt::Key_Tab);
        return true;
    }
    return false;
}

void frmGenericoBound::LinhaMudou(int atual) {
    if (voltando_)
        return;
    // The rows read again as the value of the cell left was taken: the line moved onto
    // is a line of what the grid showed before.
    if (const auto antes = modelo_->Toma_Releitura(); antes && atual >= 0) {
        const int destino = atual == antes->pendente && lista_.Pendente() ? lista_.Linha_Pendente()
                            : atual >= antes->nova                         ? modelo_->rowCount() - 1
                                                                           : qMin(atual, modelo_->rowCount() - 1);
        PoeCursor(destino);
        atual = destino;
    }
    // A list that could not be read again is read when the cursor is moved onto a line
    // (not as the grid lets its rows go). The cursor then stands where it was moved to:
    // the pending row or the new-row line among the rows read.
    if (atual >= 0 && !lista_.Lida()) {
        const bool naPendente = lista_.Pendente() && atual == lista_.Linha_Pendente();
        const bool naNova = atual >= lista_.Linhas();
        bool lida = true;
        try {
            lista_.Le_Se_Preciso();
        } catch (const db::Erro& e) {
            lida = false;
            Mostra_Falha(Texto_Da_Excecao(e));
        }
        modelo_->Recarrega();
        AtualizaTotal();
        cmdExcluir_->setEnabled(lista_.Linhas() > 0);
        int destino = naPendente ? lista_.Linha_Pendente()
                      : naNova   ? modelo_->rowCount() - 1
                                 : qMin(atual, modelo_->rowCount() - 1);
        // Not read, a pending row keeps the cursor: leaving it would try its write again.
        if (!lida && lista_.Pendente())
            destino = lista_.Linha_Pendente();
        PoeCursor(destino);
        if (!lida)
            return;
        atual = destino;
    }
    if (!lista_.Pendente())
        return;
    // Leaving the row being typed, whichever way, writes it.
    const int anterior = lista_.Linha_Pendente();
    if (anterior == atual)
        return;
    if (!lista_.Grava_Linha()) {
        // The row stays pending with its text (a value beyond the total's cap put back).
        modelo_->Recarrega();
        if (lista_.Rejeitada())
            AvisaRecusa();
        // The cursor goes back to the row (where the rows read again put it).
        PoeCursor(qMax(0, lista_.Linha_Pendente()));
        return;
    }
    modelo_->Recarrega();
    AtualizaTotal();
    cmdExcluir_->setEnabled(lista_.Linhas() > 0);
}

void frmGenericoBound::PoeCursor(int linha) {
    voltando_ = true;
    grid_->setCurrentIndex(modelo_->index(linha, qMax(0, grid_->currentIndex().column())));
    voltando_ = false;
}

bool frmGenericoBound::EncerraLinha(bool fechando) {
    // An open editor is committed first; a refused value keeps it open.
    if (QWidget* e = EditorAberto()) {
        if (!delegado_->Confirma(e))
            return false;
        QMetaObject::invokeMethod(grid_, "closeEditor", Q_ARG(QWidget*, e),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    if (!lista_.Pendente())
        return true;
    const bool gravada = lista_.Grava_Linha(!fechando);
    modelo_->Recarrega();
    if (!gravada)
        return false;
    AtualizaTotal();
    cmdExcluir_->setEnabled(lista_.Linhas() > 0);
    return true;
}

void frmGenericoBound::Exclui() {
    Controle_Origem = QStringLiteral("CmdExcluir");
    const QModelIndex atual = grid_->currentIndex();
    if (!atual.isValid() || (atual.row() >= lista_.Linhas() && !lista_.Pendente())) {
        grid_->setFocus();
        return;
    }
    if (!lista_.Lida()) {
        // A list that holds no rows deletes none: it is read, and the row to delete is
        // chosen among the rows it shows then.
        try {
            lista_.Le_Se_Preciso();
        } catch (const db::Erro& e) {
            Mostra_Falha(Texto_Da_Excecao(e));
        }
        modelo_->Recarrega();
        AtualizaTotal();
        cmdExcluir_->setEnabled(lista_.Linhas() > 0);
        grid_->setFocus();
        return;
    }
    const int destino = lista_.Exclui_Registro(atual.row());
    modelo_->Recarrega();
    AtualizaTotal();
    cmdExcluir_->setEnabled(lista_.Linhas() > 0);
    if (destino >= 0)
        grid_->setCurrentIndex(modelo_->index(destino, qMax(0, atual.column())));
    grid_->setFocus();
}

bool frmGenericoBound::eventFilter(QObject* objeto, QEvent* evento) {
    return Executa_Operacao(false, [&]() -> bool {
        if (!reenviando_) {
            // Text of several characters, from one key or an input method, is judged one
            // character at a time as typed; a paste is judged as its key, Ctrl+V, which no
            // cell takes.
            if (Reparte_Texto(objeto, evento))
                return true;
            if ((objeto == grid_ || qobject_cast<QLineEdit*>(objeto)) && Evento_De_Colagem(objeto, evento) &&
                Filtra_Tecla_Bound(22, QString(), QString(), 0).tecla == 0)
                return true;
        }
        if (evento->type() == QEvent::KeyPress && !reenviando_) {
            auto* k = static_cast<QKeyEvent*>(evento);
            if (TrataTecla(objeto, k))
                return true;
            const QString t = k->text();
            const QModelIndex i = grid_->currentIndex();
            // The drop-down columns take only their entries: the list itself limits them.
            const int tipo = i.isValid() ? lista_.Colunas()[i.column()].tipo : 0;
            if (t.size() == 1 && t.at(0).unicode() >= 32 && t.at(0).unicode() != 127 && i.isValid() && tipo != -2 &&
                tipo != -3) {
                auto* editor = qobject_cast<QLineEdit*>(objeto);
                const QString mascara = lista_.Mascara_Exibicao(i.column(), editor ? editor->text() : QString());
                const TeclaBound r = Filtra_Tecla_Bound(t.at(0).unicode(), mascara, editor ? editor->text() : QString(),
                                                        editor ? editor->cursorPosition() : 0);
                if (r.tecla == 0)
                    return true;
                if (r.tecla != t.at(0).unicode() || r.injetaVirgula) {
                    QString novo{QChar(char16_t(r.tecla))};
                    if (r.injetaVirgula)
                        novo += QLatin1Char(',');
                    if (editor) {
                        editor->insert(novo);
                    } else {
                        grid_->edit(i);
                        for (QLineEdit* e : grid_->viewport()->findChildren<QLineEdit*>())
                            if (e->isVisible())
                                e->setText(novo), e->installEventFilter(this);
                    }
                    return true;
                }
            }
            if (!qobject_cast<QLineEdit*>(objeto) && k->key() == Qt::Key_Menu) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(grid_, &esc);
                return true;
            }
            if (objeto == grid_) {
                // A key that opens the editor reaches the new editor as the same event:
                // it has been filtered once already.
                reenviando_ = true;
                QApplication::sendEvent(grid_, evento);
                reenviando_ = false;
                return true;
            }
        }
        if (evento->type() == QEvent::ChildPolished && objeto == grid_->viewport())
            if (auto* e = qobject_cast<QWidget*>(static_cast<QChildEvent*>(evento)->child());
                e && (qobject_cast<QLineEdit*>(e) || qobject_cast<QComboBox*>(e))) {
                e->removeEventFilter(this);
                e->installEventFilter(this);
                Editando_Celula_Bound = true;
            }
        return QWidget::eventFilter(objeto, evento);
    });
}

void frmGenericoBound::closeEvent(QCloseEvent* evento) {
    Executa_Operacao([&] {
        Editando_Celula_Bound = false;
        bool encerrada = false;
        // One box for the closing: the checks and the write tell nothing of their own,
        // the question says why the row cannot be written.
        fechando_ = true;
        lista_.Cala(true);
        {
            const auto fala = qScopeGuard([this] {
                lista_.Cala(false);
                fechando_ = false;
            });
            encerrada = EncerraLinha(true);
        }
        if (!encerrada) {
            // The row being edited cannot be written (a write that failed before is
            // tried again): it is dropped only when the user says so. The question says
            // why, once.
            const QString motivo = lista_.Motivo().isEmpty() ? QStringLiteral("A linha em edição não pode ser gravada.")
                                                             : lista_.Motivo();
            Exibindo_Mensagem = true;
            const int resposta =
                TelaAtual().Caixa(motivo + QStringLiteral("\n\nDescartar esta linha e fechar a janela?"),
                                  vbYesNo + vbQuestion + vbDefaultButton2, Titulo_Aplicativo);
            Exibindo_Mensagem = false;
            if (resposta != vbYes) {
                // The user goes on where the typing stood: an open cell keeps its text.
                evento->ignore();
                if (QWidget* e = EditorAberto())
                    e->setFocus();
                else
                    grid_->setFocus();
                return;
            }
            if (QWidget* e = EditorAberto())
                QMetaObject::invokeMethod(grid_, "closeEditor", Q_ARG(QWidget*, e),
                                          Q_ARG(QAbstractItemDelegate::EndEditHint,
                                                QAbstractItemDelegate::NoHint));
            lista_.Descarta_Linha();
            modelo_->Recarrega();
        }
        evento->accept();
    });
}
