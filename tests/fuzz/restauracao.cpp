// The restore: a copy that passes its check is restored into the database, which is
// then emptied of declarations again.
#include "comum.h"

#include "data/banco_dados.h"
#include "delivery/copia_formato.h"
#include "delivery/copia_gravacao.h"
#include "delivery/restauracao.h"
#include "shell/tela.h"
#include "support/duplos.h"

#include <QDir>

namespace {

// Built once from the open database in Inicia, then reused to check each input.
QList<TabelaCopia> leiaute;
TelaGravada tela;

void Inicia() {
    fuzz::AbreBancoConstruido();
    Monta_Leiaute_Copia(Banco_Dados, leiaute);
    DefineTela(&tela);
}

void Executa(const std::uint8_t* dados, std::size_t tamanho) {
    QByteArray copia(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    // Must come before the check: a byte changed inside a line breaks its code, and Confere_Copia
    // would refuse the copy before the restore ran.
    if (fuzz::RefazCodigos())
        copia = fuzz::RefazCopia(copia);
    ItemCopia item;
    // On success item.dados holds what was read; a refused copy leaves the database untouched.
    if (!Confere_Copia(copia, leiaute, nullptr, &item.dados))
        return;
    item.caminho = QDir(fuzz::PastaTrabalho()).filePath(QStringLiteral("entrada.DBK"));
    if (!fuzz::GravaEntrada(item.caminho, reinterpret_cast<const std::uint8_t*>(copia.constData()),
                            std::size_t(copia.size())))
        return;
    Zera_Estado_Copia();
    // The screen outlives each input, so boxes recorded for earlier ones would pile up.
    tela.caixas.clear();
    Recupera_Copia(item, true);
    Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
}

} // namespace

VORN_ALVO_FUZZ(restauracao, Inicia, Executa)
