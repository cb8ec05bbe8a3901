#pragma once
// Sheet 60, sales revenue by establishment and economic activity, and the company's
// total gross sales revenue (Va_RBT) that the program derives from other sheets and
// keeps in the declaration.

#include "sheets/engine/valor.h"
#include "special_sheets/lista_registros.h"

#include <QString>

#include <optional>

// The total gross sales revenue of the open declaration, from the lines of sheets 04,
// 06, 14, 15 and 39 chosen by its qualification, form of taxation and assessment,
// summed quarter by quarter where the form asks for it. A line without a value counts
// as 0. Outside -99.999.999.999,99 .. 999.999.999.999,99 the total is 0 and estouro
// is set; otherwise estouro is left as it was. Errors of the database throw db::Erro.
motor::Valor Calcula_Receita_Bruta_Total(bool& estouro);

// Stores the given total in DECLARACAO.Va_RBT, unless the column holds it already, and
// in Declaracao_Atual.Va_RBT. True when it was written. Throws db::Erro.
bool Guarda_Va_RBT(const motor::Valor& total);
// Works out the total and stores it (Guarda_Va_RBT). True when the
// total was out of range (0 was stored): the caller tells the user. Throws db::Erro.
bool Atualiza_Va_RBT();

// Whether the total was worked out already in the program's closing under way; the
// first asking in a closing answers false and marks it. One closing reads the total
// once (the main window's store of the active sheet, then the window closing), and a
// failure to read it is told once.
bool Total_Lido_No_Fechamento();

// Puts Atualiza_Va_RBT where the engine calls it (the save of sheet 60 before a menu
// command, the verification, the import).
void Registra_Operacoes_Receita_Bruta();

// The largest and the smallest total kept.
inline constexpr motor::Valor Maximo_RBT = motor::Valor::DeBruto(9999999999999900);
inline constexpr motor::Valor Minimo_RBT = motor::Valor::DeBruto(-999999999999900);

// The economic activity's name as sheet 60's label shows it: at most 110 characters.
QString Rotulo_Atividade(const QString& nome);
// The activity's name when the code is one of CB_ATIVIDADE_ECONOMICA's activities
// (not a heading, not "0000000"); nothing otherwise. Throws db::Erro.
std::optional<QString> Busca_Atividade(const QString& codigo);

// The family of sheet 60: the list by establishment number, its checks (600010 to
// 600050, the notice 600040 of a revenue of 0) and the revenue column's cap.
Familia Familia_Receita_Bruta();
