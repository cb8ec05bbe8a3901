#pragma once
// The recalculation and consistency batch that opens every verification run: each
// calculated sheet of the declaration's list is recalculated through the engine,
// saved (which writes the transports other sheets read) and given the generic
// consistency check; sheet 35 once per foreign company, sheet 60 only its
// gross-revenue total. Runs inside VerificaPendencias, whose transaction holds the
// saves.

#include <QString>

class ProgressoVerificacao;

// A sheet that could not be set up or saved: the run fails with this reason (the
// engine has already shown its own message).
struct FalhaRecalculo {
    QString motivo;
};

// Walks the sheet list and moves the bar from 0 to 100. Throws FalhaRecalculo or
// db::Erro.
void Calcula_Transporta_Fichas(ProgressoVerificacao& janela);

// Re-evaluates every calculated line of the sheet the engine has just calculated and
// records "001450" for each result that, taken to two decimals, lies outside the
// amount range. A database failure of the recording throws db::Erro.
void Criticas_Genericas(const QString& ficha);

// The caption of a value column in the issues of a sheet: by the sheet, the
// assessment form and the rural activity, from the period caption and the value slot
// (1 to 3).
QString Legenda_Coluna(const QString& periodo, int slot, const QString& ficha);
