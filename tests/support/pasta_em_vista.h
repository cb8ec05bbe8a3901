#pragma once
// Test support for the folder pickers (the Dir1 tree of the backup, restore and import
// dialogs): a folder placed far down its file system or deep below its root, the wait
// until the picker shows it as the user must see it, and the wait until the picker has
// read the folders it shows.

#include "support/espera.h"

#include <QCollator>
#include <QDir>
#include <QFileSystemModel>
#include <QStorageInfo>
#include <QTreeView>

#include <gtest/gtest.h>

namespace teste {

// A folder with eighty sibling folders before it in the tree's order, and one
// subfolder: opened at the file system's root, a tree shows none of it.
inline QString Pasta_Distante(const QString& base) {
    QDir dir(base);
    for (int i = 0; i < 80; ++i)
        dir.mkdir(QStringLiteral("pasta%1").arg(i, 3, 10, QLatin1Char('0')));
    const QString pasta = dir.filePath(QStringLiteral("pasta080"));
    QDir().mkpath(pasta + QStringLiteral("/subpasta"));
    return pasta;
}

// A folder the given number of levels below the root of the base's file system (one
// below the base where the base is already as deep), as a user's folders lie down a
// disk: the tree indents each level.
inline QString Pasta_Funda(const QString& base, int niveis) {
    const QString caminho = QDir(base).absolutePath();
    const QString relativo = QDir(QStorageInfo(caminho).rootPath()).relativeFilePath(caminho);
    int nivel = relativo.isEmpty() || relativo == QLatin1String(".") ? 0 : int(relativo.count(QLatin1Char('/'))) + 1;
    QString pasta = caminho;
    do
        pasta += ++nivel < niveis ? QStringLiteral("/nível %1").arg(nivel, 2, 10, QLatin1Char('0'))
                                  : QStringLiteral("/Declarações da filial");
    while (nivel < niveis);
    EXPECT_TRUE(QDir().mkpath(pasta)) << pasta.toStdString();
    return pasta;
}

// Whether the row's name shows in the tree's visible area: whole, or from its start
// (with room for no more than one indentation before it) where it is wider than the
// area. The row's own rectangle runs to the end of the names column, which is as wide
// as the longest row shown.
inline bool Nome_Em_Vista(const QTreeView* arvore, const QModelIndex& linha) {
    const QRect r = arvore->visualRect(linha);
    const QRect nome(r.topLeft(), QSize(qMin(r.width(), arvore->sizeHintForIndex(linha).width()), r.height()));
    const QRect area = arvore->viewport()->rect();
    if (nome.isEmpty() || nome.top() < area.top() || nome.bottom() > area.bottom())
        return false;
    return area.contains(nome) ||
           (nome.width() > area.width() && nome.left() >= 0 && nome.left() <= arvore->indentation());
}

// Waits until the tree shows every folder there is in each folder it shows open, in the
// order it sorts them (by name, numbers by their value, capitals or not): the tree reads
// its folders in the background and sorts their rows as they come, moving the rows below
// each one that comes.
inline ::testing::AssertionResult Pastas_Lidas(const QTreeView* arvore) {
    auto* modelo = qobject_cast<QFileSystemModel*>(arvore->model());
    if (!modelo)
        return ::testing::AssertionFailure() << "a árvore não mostra pastas";
    QCollator ordem;
    ordem.setNumericMode(true);
    ordem.setCaseSensitivity(Qt::CaseInsensitive);
    QString falta;
    const auto lidas = [&] {
        QList<QModelIndex> abertas{arvore->rootIndex()};
        while (!abertas.isEmpty()) {
            const QModelIndex pasta = abertas.takeLast();
            const QStringList noDisco = QDir(modelo->filePath(pasta)).entryList(modelo->filter());
            const int linhas = modelo->rowCount(pasta);
            if (linhas != noDisco.size()) {
                falta = QStringLiteral("%1 tem %2 pastas, a árvore mostra %3").arg(modelo->filePath(pasta)).arg(noDisco.size()).arg(linhas);
                return false;
            }
            for (int i = 0; i < linhas; ++i) {
                const QModelIndex filha = modelo->index(i, 0, pasta);
                if (i > 0 && ordem.compare(modelo->fileName(modelo->index(i - 1, 0, pasta)), modelo->fileName(filha)) > 0) {
                    falta = QStringLiteral("%1 fora de ordem").arg(modelo->filePath(filha));
                    return false;
                }
                if (arvore->isExpanded(filha))
                    abertas << filha;
            }
        }
        return true;
    };
    if (Espera(lidas))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << falta.toStdString();
}

// Waits until the window's folder tree stands on the folder, opened, with its name
// inside the tree's visible area.
inline ::testing::AssertionResult Pasta_Em_Vista(QWidget* janela, const QString& pasta) {
    auto* arvore = janela->findChild<QTreeView*>(QStringLiteral("Dir1"));
    if (!arvore)
        return ::testing::AssertionFailure() << "a janela não tem a árvore de pastas";
    auto* modelo = qobject_cast<QFileSystemModel*>(arvore->model());
    const auto vista = [&] {
        const QModelIndex atual = arvore->currentIndex();
        return atual.isValid() && QDir(modelo->filePath(atual)) == QDir(pasta) && arvore->isExpanded(atual) &&
               Nome_Em_Vista(arvore, atual);
    };
    if (Espera(vista))
        return ::testing::AssertionSuccess();
    const QModelIndex atual = arvore->currentIndex();
    const QRect r = arvore->visualRect(atual);
    return ::testing::AssertionFailure() << "a árvore está em " << modelo->filePath(atual).toStdString()
                                         << (arvore->isExpanded(atual) ? ", aberta" : ", fechada") << ", nome em ("
                                         << r.x() << "," << r.y() << ") de " << arvore->sizeHintForIndex(atual).width()
                                         << " x " << r.height() << "; a área visível tem "
                                         << arvore->viewport()->width() << " x " << arvore->viewport()->height();
}

} // namespace teste
