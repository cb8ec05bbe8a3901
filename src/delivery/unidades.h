#pragma once
// The units a declaration is written to or its receipt read from: each mounted
// removable medium, then the program's own place (the folder "Declaracoes Gravadas" of
// the program folder, shown by its path). With two media or more the first is
// proposed, otherwise the program's own place.

#include <QList>
#include <QString>

#include <functional>

namespace entrega {

struct Unidade {
    QString texto;   // as the list shows it
    QString caminho; // the medium's root, or the program folder
    bool midia = false;
};

// The roots of the mounted removable media, in the system's order. Tests replace it.
extern std::function<QStringList()> Midias_Removiveis;

QList<Unidade> Unidades_Entrega();
int Unidade_Proposta(const QList<Unidade>& unidades);

} // namespace entrega
