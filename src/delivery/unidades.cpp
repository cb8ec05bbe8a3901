/*
 * Lists the places a declaration can go, removable media first and the program folder last;
 * Unidade_Proposta relies on that order, since index 0 is then the first medium and the last index
 * the folder.
 */
#include "delivery/unidades.h"

#include "data/banco_dados.h"
#include "delivery/gravacao.h"
#include "shell/utilitarios.h"

#include <QDir>
#include <QStorageInfo>

namespace entrega {

std::function<QStringList()> Midias_Removiveis = [] {
    QStringList raizes;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (s.isValid() && s.isReady() && Tipo_Unidade(s.rootPath()) == QLatin1String("2"))
            raizes << s.rootPath();
    return raizes;
};

QList<Unidade> Unidades_Entrega() {
    QList<Unidade> u;
    for (const QString& r : Midias_Removiveis())
        u.append({r, r, true});
    // The program's own place shows as the folder it is.
    u.append({QDir(PastaPrograma).filePath(PastaGravadas), PastaPrograma, false});
    return u;
}

int Unidade_Proposta(const QList<Unidade>& unidades) {
    int midias = 0;
    for (const Unidade& u : unidades)
        midias += u.midia ? 1 : 0;
    // One medium and the folder make a list of two, so 1, the folder, is proposed.
    return midias >= 2 ? 0 : int(unidades.size()) - 1;
}

} // namespace entrega
