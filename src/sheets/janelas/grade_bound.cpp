#include "grade_bound.h"

#include "shell/cabecalho_grade.h"
#include "shell/protecao.h"

#include <QApplication>
#include <QHash>
#include <QMouseEvent>
#include <QStyleHints>

#include <algorithm>

ModeloBound::ModeloBound(ListaVinculada& lista, QObject* pai) : QAbstractTableModel(pai), lista_(lista) {}

void ModeloBound::preenche(Celulas& c, int linha, const ListaVinculada::LinhaGrade& g) const {
    c.id = g.id;
    c.novaPendente = g.novaPendente;
    c.valor = g.valores;
    c.exibido.clear();
    c.editado.clear();
    for (int k = 0; k < c.valor.size(); ++k) {
        c.exibido << lista_.Formata(linha, k, c.valor[k], false);
        c.editado << lista_.Formata(linha, k, c.valor[k], true);
    }
}

void ModeloBound::Sincroniza() {
    const QList<ListaVinculada::LinhaGrade> novas = lista_.Grade();
    const int n = int(novas.size());
    // A line that shows no row matches the line at its place that shows none either.
    const auto chave = [](const QString& id, int linha) { return id.isEmpty() ? QStringLiteral("-%1").arg(linha) : id; };
    QHash<QString, int> onde;
    for (int j = 0; j < n; ++j)
        onde.insert(chave(novas[j].id, j), j);
    // The lines that show the same before and after: the longest run of them in the same
    // order stays, and the views keep their current cell and editors on it.
    QVector<int> velhas, para;
    for (int i = 0; i < linhas_.size(); ++i)
        if (const auto j = onde.constFind(chave(linhas_[i].id, i)); j != onde.constEnd()) {
            velhas << i;
            para << *j;
        }
    QVector<int> caudas, antes(para.size(), -1);
    for (int k = 0; k < para.size(); ++k) {
        const auto pos = std::lower_bound(caudas.begin(), caudas.end(), para[k],
                                          [&para](int a, int valor) { return para[a] < valor; });
        const int comprimento = int(pos - caudas.begin());
        if (comprimento > 0)
            antes[k] = caudas[comprimento - 1];
        if (pos == caudas.end())
            caudas << k;
        else
            *pos = k;
    }
    QVector<bool> ficaVelha(linhas_.size(), false), ficaNova(n, false);
    for (int k = caudas.isEmpty() ? -1 : caudas.last(); k >= 0; k = antes[k]) {
        ficaVelha[velhas[k]] = true;
        ficaNova[para[k]] = true;
    }
    sincronizando_ = true;
    // What no line shows now goes, from the last line up; what no line showed comes.
    for (int i = int(linhas_.size()) - 1; i >= 0;) {
        if (ficaVelha[i]) {
            --i;
            continue;
        }
        const int ultima = i;
        while (i >= 0 && !ficaVelha[i])
            --i;
        beginRemoveRows({}, i + 1, ultima);
        linhas_.remove(i + 1, ultima - i);
        endRemoveRows();
        ++forma_;
    }
    for (int j = 0; j < n;) {
        if (ficaNova[j]) {
            ++j;
            continue;
        }
        const int primeira = j;
        while (j < n && !ficaNova[j])
            ++j;
        beginInsertRows({}, primeira, j - 1);
        linhas_.insert(primeira, j - primeira, Celulas{});
        for (int l = primeira; l < j; ++l)
            preenche(linhas_[l], l, novas[l]);
        endInsertRows();
        ++forma_;
    }
    // The lines whose texts changed are told, and only they: telling a line puts its
    // texts into an editor open on it, and a value refused there stays as typed.
    QVector<bool> mudou(novas.size(), false);
    for (int l = 0; l < n; ++l) {
        // A line that shows the same values as before shows the same texts.
        if (linhas_[l].id == novas[l].id && linhas_[l].novaPendente == novas[l].novaPendente &&
            linhas_[l].valor == novas[l].valores)
            continue;
        Celulas c;
        preenche(c, l, novas[l]);
        mudou[l] = c.valor != linhas_[l].valor || c.exibido != linhas_[l].exibido || c.editado != linhas_[l].editado;
        linhas_[l] = std::move(c);
    }
    sincronizando_ = false;
    for (int l = 0; l < n;) {
        if (!mudou[l]) {
            ++l;
            continue;
        }
        const int primeira = l;
        while (l < n && mudou[l])
            ++l;
        emit dataChanged(index(primeira, 0), index(l - 1, columnCount() - 1));
    }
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
        if (sincronizando_ || !checkIndex(i, CheckIndexOption::IndexIsValid) || papel != Qt::EditRole)
            return false;
        // A cell the cursor passed through without a change is not an edit: it is neither
        // checked nor put into the row (an empty yes/no cell would be refused). A country
        // is the exception: left without one, its cell is refused until one is chosen.
        const ColunaBound& c = lista_.Colunas()[i.column()];
        const bool deLista = c.tipo == -2 || c.tipo == -3;
        const QString atual = deLista ? data(i, PapelValor).toString().trimmed() : data(i, Qt::EditRole).toString();
        if (valor.toString() == atual && !(c.tipo == -2 && atual.isEmpty()))
            return true;
        // The value is for the row its line shows. On a line other than the pending row's,
        // a list that holds no rows reads them first: the lines follow what they show, and
        // the value goes to the row of its line among them, or nowhere (told).
        const QPersistentModelIndex celula(i);
        if (!lista_.Lida() && !(lista_.Pendente() && i.row() == lista_.Linha_Pendente())) {
            const int lida = lista_.Le_Para_Linha(i.row());
            Sincroniza();
            emit Digitado();
            if (lida < 0 || !celula.isValid())
                return false;
        }
        const CriticaBound r = lista_.Critica_Celula(celula.row(), i.column(), valor.toString());
        if (r.cancela)
            return false;
        const bool tomada = lista_.Define_Celula(celula.row(), i.column(), r.texto);
        Sincroniza();
        emit Digitado();
        return tomada;
    });
}

Qt::ItemFlags ModeloBound::flags(const QModelIndex& i) const {
    if (!checkIndex(i, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A line that shows no row (a list that could not be read again) takes no typing.
    if (lista_.Colunas()[i.column()].papel == ColunaBound::Dados && !linhas_[i.row()].id.isEmpty())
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

void SelecaoBound::setCurrentIndex(const QModelIndex& indice, QItemSelectionModel::SelectionFlags comando) {
    if (interno_ || !aoMover)
        QItemSelectionModel::setCurrentIndex(indice, comando);
    else
        aoMover(indice, comando);
}

void GradeBound::mousePressEvent(QMouseEvent* evento) {
    // The second press of a double click whose first press changed the lines belongs to
    // that double click: it lands on what the lines show now, not on what was clicked.
    // A double click is two presses close in time and in place, as the system tells them
    // apart: a press soon after but elsewhere is a click of its own.
    const QPoint lugar = evento->position().toPoint();
    if (interrompido_ && evento->timestamp() - instante_ <= quint64(QApplication::doubleClickInterval()) &&
        (lugar - lugar_).manhattanLength() <= QGuiApplication::styleHints()->mouseDoubleClickDistance()) {
        evento->accept();
        return;
    }
    const int forma = modelo_.Forma();
    QTableView::mousePressEvent(evento);
    interrompido_ = modelo_.Forma() != forma;
    if (interrompido_) {
        instante_ = evento->timestamp();
        lugar_ = lugar;
        // The selection stands on the cell the cursor went to, not on the one under the pointer.
        if (selectionModel())
            selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
    }
}

void GradeBound::mouseMoveEvent(QMouseEvent* evento) {
    // A drag from such a press would move the cursor onto what stands under the pointer now.
    if (interrompido_ && evento->buttons() != Qt::NoButton) {
        evento->accept();
        return;
    }
    QTableView::mouseMoveEvent(evento);
}

void GradeBound::mouseDoubleClickEvent(QMouseEvent* evento) {
    if (interrompido_) {
        evento->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(evento);
}
