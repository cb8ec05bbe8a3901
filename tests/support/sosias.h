#pragma once
// Test support: files of a user whose names look like the new files a writer makes
// beside its file (the name with a suffix of six letters or digits, hidden copies, names
// near the program's own new-file names), put beside a file before a writer runs, and
// the check that each is still there, byte for byte, after it.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>

namespace teste {

// The names, for the file alvo (its name without the folder).
inline QStringList Nomes_Sosias(const QString& alvo) {
    QStringList nomes;
    for (const char* sufixo : {".novo-versao", ".novo-2009ok", ".novo-backup", ".novo-antigo", ".novo-Ab12Cd",
                               ".novo-", ".bak", "~", ".tmp"})
        nomes << alvo + QLatin1String(sufixo);
    // Hidden names, and names one step from the program's own: no number of a process,
    // a number with a leading zero or a letter, five or seven letters, no leading dot,
    // another mark.
    const QString oculto = QLatin1Char('.') + alvo;
    for (const char* sufixo : {"", ".swp", ".vorn-novo-Ab12Cd", ".vorn-novo-0123-Ab12Cd", ".vorn-novo-12a-Ab12Cd",
                               ".vorn-novo-123-Ab12C", ".vorn-novo-123-Ab12Cde", ".vorn-nova-123-Ab12Cd"})
        nomes << oculto + QLatin1String(sufixo);
    nomes << alvo + QStringLiteral(".vorn-novo-123-Ab12Cd");
    return nomes;
}

// Puts the look-alikes beside the file at caminho (its folder made where missing);
// returns their paths with their bytes.
inline QMap<QString, QByteArray> Planta_Sosias(const QString& caminho) {
    QMap<QString, QByteArray> plantadas;
    const QFileInfo alvo(caminho);
    QDir().mkpath(alvo.absolutePath());
    for (const QString& nome : Nomes_Sosias(alvo.fileName())) {
        const QString c = alvo.absoluteDir().filePath(nome);
        const QByteArray bytes = "do usuário: " + nome.toUtf8();
        QFile f(c);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size())
            plantadas.insert(c, bytes);
    }
    return plantadas;
}

// The look-alikes that are gone or changed.
inline QStringList Sosias_Perdidas(const QMap<QString, QByteArray>& plantadas) {
    QStringList perdidas;
    for (auto it = plantadas.cbegin(); it != plantadas.cend(); ++it) {
        QFile f(it.key());
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != it.value())
            perdidas << QFileInfo(it.key()).fileName();
    }
    return perdidas;
}

} // namespace teste
