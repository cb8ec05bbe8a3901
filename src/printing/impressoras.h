#pragma once
// The printers of their own of the declaration's sheets, registered by sheet code in
// the dispatch table (Impressoras_Fichas, despacho.h).

#include "printing/despacho.h"

// Fills Impressoras_Fichas() with every printer below.
void Registra_Impressoras_Fichas();

// The groups, each filling its codes.
void Registra_Impressoras_Identificacao(std::map<QString, ImpressorasDaFicha>& t); // 01-03
void Registra_Impressoras_IPI(std::map<QString, ImpressorasDaFicha>& t);           // 19-26
void Registra_Impressoras_Empresas(std::map<QString, ImpressorasDaFicha>& t);      // 28, 34, 35
void Registra_Impressoras_Operacoes(std::map<QString, ImpressorasDaFicha>& t);     // 30-33
void Registra_Impressoras_Paises(std::map<QString, ImpressorasDaFicha>& t);        // 41-45
void Registra_Impressoras_Socios(std::map<QString, ImpressorasDaFicha>& t);        // 50-53
void Registra_Impressoras_Fontes(std::map<QString, ImpressorasDaFicha>& t);        // 54-57
void Registra_Impressoras_Comercial(std::map<QString, ImpressorasDaFicha>& t);     // 58-60

