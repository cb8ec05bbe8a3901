#pragma once
// Test support for the folder pickers (the Dir1 tree of the backup, restore and import
// dialogs): a folder placed far down its file system, and the wait until the picker
// shows it as the user must see it.

#include "support/espera.h"

#include <QDir>
#include <QFileSystemModel>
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

// Waits until the window's folder tree stands on the folder, opened, with its row
// inside the tree's visible area.
inline ::testing::AssertionResult Pasta_Em_Vista(QWidget* janela, const QString& pasta) {
    auto* arvore = janela->findChild<QTreeView*>(QStringLiteral("Dir1"));
    if (!arvore)
        return ::testing::AssertionFailure() << "a janela não tem a árvore de pastas";
    auto* modelo = qobject_cast<QFileSystemModel*>(arvore->model());
    const auto vista = [&] {
        const QModelIndex atual = arvore->currentIndex();
        return atual.isValid() && QDir(modelo->filePath(atual)) == QDir(pasta) && arvore->isExpanded(atual) &&
               arvore->viewport()->rect().contains(arvore->visualRect(atual));
    };
    if (Espera(vista))
        return ::testing::AssertionSuccess();
    const QModelIndex atual = arvore->currentIndex();
    const QRect r = arvore->visualRect(atual);
    return ::testing::AssertionFailure() << "a árvore está em " << modelo->filePath(atual).toStdString()
                                         << (arvore->isExpanded(atual) ? ", aberta" : ", fechada") << ", linha em "
                                         << r.y() << " de altura " << r.height() << "; a área visível tem "
                                         << arvore->viewport()->height();
}

} // namespace teste
