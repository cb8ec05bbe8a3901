#pragma once
// Sheet 53: the companies that succeed the declarant in a special situation, each
// with its CNPJ, its name and the share of the net equity it received. With the
// events "2" and "3" (merger, incorporation) the sheet holds one successor and takes
// no percentage.

#include "special_sheets/lista_registros.h"

#include <QString>

#include <optional>

// The family of sheet 53 (mode Modo_DS, order by percentage, highest first).
Familia Familia_DS();

// The declaration's event is "2" or "3": one successor, no percentage.
bool Evento_Sucessora_Unica();
// The sheet already holds a successor.
bool Existe_Sucessora(const ListaRegistros& lista);

// Critica_Sucessora over the entry values (field -> value).
std::optional<FalhaCritica> Critica_Sucessora(ListaRegistros& lista, const QVariantMap& campos);
// The check of the CNPJ field when it is left: empty passes; invalid "530020"; a
// repeated root (or a second successor of events "2"/"3") "530040".
std::optional<FalhaCritica> Critica_CNPJ_Sucessora(ListaRegistros& lista, const QString& cnpj);

// "Evento: " and the event's name; "Data do Evento: " and the event date.
QString Titulo_Evento();
QString Titulo_Data_Evento();

// The list's layout by its rows: the name column's width in twips (5000 from 20 rows
// on, else the designed width) and whether the list scrolls vertically.
double Largura_Nome_Sucessora(int linhas);
bool Rolagem_Sucessoras(int linhas);
