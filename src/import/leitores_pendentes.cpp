// The readers of the foreign-operation, foreign-company and IPI records until their
// own land: each skips its record, and the net profit per base is left as stored.
#include "import/leitores.h"
#include "import/leitura.h"

namespace importacao {

void LerFicha30(Execucao& exec, int&) {
    LerDummy(exec);
}
void LerFicha32(Execucao& exec, int&) {
    LerDummy(exec);
}
void LerFicha34(Execucao& exec, int&) {
    LerDummy(exec);
}
void LerFichaIPI(Execucao& exec, int&) {
    LerDummy(exec);
}
void AtualizaLucroLiquidoPerBase(db::Banco&, qint64) {}

} // namespace importacao
