/*
 * Passes the dispatch table by reference through the group registrars in turn, so all their
 * entries land in one map.
 */
#include "printing/impressoras.h"

void Registra_Impressoras_Fichas() {
    auto& t = Impressoras_Fichas();
    Registra_Impressoras_Identificacao(t);
    Registra_Impressoras_IPI(t);
    Registra_Impressoras_Empresas(t);
    Registra_Impressoras_Operacoes(t);
    Registra_Impressoras_Paises(t);
    Registra_Impressoras_Socios(t);
    Registra_Impressoras_Fontes(t);
    Registra_Impressoras_Comercial(t);
}
