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

frmGenericoBound::frmGenericoBound(QWidget* pai)
    : QWidget(pai), modelo_(new ModeloBound(lista_, this)), delegado_(new DelegadoBound(lista_, this)),
      grid_(new GradeBound(*modelo_, this)), selecao_(nullptr), lblCaption_(new QLabel(this)),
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
    modelo_->Sincroniza();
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
    QItemSelectionModel* propria = grid_->selectionModel();
    selecao_ = new SelecaoBound(modelo_, grid_);
    grid_->setSelectionModel(selecao_);
    delete propria;
    selecao_->aoMover = [this](const QModelIndex& para, QItemSelectionModel::SelectionFlags comando) {
        Move(para, comando);
    };
    grid_->setItemDelegate(delegado_);
    connect(delegado_, &QAbstractItemDelegate::closeEditor, this,
            Protegido([this](QWidget*, QAbstractItemDelegate::EndEditHint dica) {
                Editando_Celula_Bound = false;
                if (dica == QAbstractItemDelegate::RevertModelCache && lista_.Rejeitada() && !fechando_)
                    lista_.Avisa_Recusa();
            }));
    // A value typed may have read or written rows: the total and the delete button follow.
    connect(modelo_, &ModeloBound::Digitado, this, Protegido(this, &frmGenericoBound::Decora));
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
    Decora();
}

frmGenericoBound::~frmGenericoBound() {
    // The grid, its headings, model and editors read the list: they go before it does.
    delete grid_;
    delete delegado_;
    delete modelo_;
}

QTableView* frmGenericoBound::Grade() const { return grid_; }

QString frmGenericoBound::Total() const { return lblTotal_->text(); }

void frmGenericoBound::Decora() {
    if (lista_.TemRodape())
        lblTotal_->setText(lista_.Total_Rodape());
    cmdExcluir_->setEnabled(lista_.Linhas() > 0);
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

void frmGenericoBound::Move(const QModelIndex& para, QItemSelectionModel::SelectionFlags comando) {
    const QModelIndex atual = grid_->currentIndex();
    const bool mesmaLinha = para.isValid() && atual.isValid() && para.row() == atual.row();
    // Within a row of a list that holds its rows, the list has nothing to do; nor while
    // the grid's lines change under the view.
    if (!para.isValid() || (mesmaLinha && lista_.Lida()) || modelo_->Sincronizando()) {
        selecao_->Interno([&] { selecao_->setCurrentIndex(para, comando); });
        return;
    }
    Executa_Operacao([&] {
        const QPersistentModelIndex destino(para);
        // The value of the cell being edited belongs to the line it was typed on: it is
        // taken before the move, and a value refused keeps its cell in edit and the
        // cursor where it is.
        if (!mesmaLinha && !ConfirmaEditor())
            return;
        if (!destino.isValid())
            return;
        const bool mudou = lista_.Vai_Para(destino.row());
        Segue(destino.column(), mudou);
    });
}

void frmGenericoBound::Segue(int coluna, bool linhas) {
    if (linhas)
        modelo_->Sincroniza();
    const int linha = lista_.Linha_Do_Cursor();
    if (linha >= 0)
        PoeCursor(linha, coluna >= 0 ? coluna : qMax(0, grid_->currentIndex().column()));
    Decora();
}

void frmGenericoBound::PoeCursor(int linha, int coluna) {
    const QModelIndex i = modelo_->index(linha, coluna);
    if (!i.isValid())
        return;
    selecao_->Interno([&] { grid_->setCurrentIndex(i); });
    grid_->scrollTo(i);
}

bool frmGenericoBound::ConfirmaEditor() {
    QWidget* e = EditorAberto();
    if (!e)
        return true;
    if (!delegado_->Confirma(e))
        return false;
    grid_->Fecha(e);
    Editando_Celula_Bound = false;
    return true;
}

bool frmGenericoBound::EncerraLinha(bool fechando) {
    // An open editor is committed first; a refused value keeps it open.
    if (!ConfirmaEditor())
        return false;
    if (!lista_.Pendente())
        return true;
    const bool gravada = lista_.Grava_Linha(!fechando);
    Segue();
    return gravada;
}

void frmGenericoBound::Exclui() {
    Controle_Origem = QStringLiteral("CmdExcluir");
    const QModelIndex atual = grid_->currentIndex();
    const auto foco = qScopeGuard([this] { grid_->setFocus(); });
    if (!atual.isValid() || !ConfirmaEditor())
        return;
    if (!lista_.Lida()) {
        // A list that holds no rows deletes none: it is read, and the row to delete is
        // chosen among the rows it shows then.
        lista_.Vai_Para(atual.row());
        Segue(atual.column());
        return;
    }
    // The new-row line deletes nothing.
    if (atual.row() >= lista_.Linhas())
        return;
    lista_.Exclui_Registro(atual.row());
    Segue(atual.column());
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
                // The key rule counts the caret from the selection's start: a key typed
                // over a selection (the whole cell, as a double click opens it) replaces it.
                const int caret = !editor ? 0 : editor->hasSelectedText() ? editor->selectionStart()
                                                                          : editor->cursorPosition();
                const TeclaBound r =
                    Filtra_Tecla_Bound(t.at(0).unicode(), mascara, editor ? editor->text() : QString(), caret);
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
                grid_->Fecha(e);
            lista_.Descarta_Linha();
            Segue();
        }
        evento->accept();
    });
}
