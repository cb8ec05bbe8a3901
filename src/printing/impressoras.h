#pragma once
// The printers of their own of the declaration's sheets, registered by sheet code in
// the dispatch table (Impressoras_Fichas, despacho.h).

#include "printing/despacho.h"

#include <QStringList>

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

// The five texts of the header of the operation whose parties (31, 33) are printed
// from the screen: 0 the NCM or CNC code line, 1 "Exportações: "/"Importações: " and
// the kind's name, 2 the total (or the interest), 3 the description, 4 the order
// number. Read from the operation Seq_Exportacao_Atual (31) or Seq_Importacao_Atual
// (33) of the open declaration; one without a row throws db::Erro.
QStringList Linhas_Cabecalho_Operacao(const QString& ficha);
