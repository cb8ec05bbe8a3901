#pragma once
// The readers of the record kinds of a delivery-layout file. The driver calls each
// with the reading position at the start of its record and exec.TipoRegistro read;
// a reader consumes its record (or a run of records), stores what passes and
// records what it refuses. indice is the record's row in Fichas_Declaracao.

#include "import/execucao.h"

namespace importacao {

// The header, the identification record and the records R02 and R03.
void LerHeader(Execucao& exec);
void LerR01(Execucao& exec);
void LerR02(Execucao& exec);
void LerR03(Execucao& exec);

// Quarterly, monthly and sheet-61 records.
void LerTrimestreColuna(Execucao& exec, int& indice);
void LerMesColuna(Execucao& exec, int& indice);
void LerFicha61(Execucao& exec, int& indice);

// Record lists: on return tipo and indice are those of the record after the run.
void LerFichaLista(Execucao& exec, int& indice, QString& tipo);
void LerFicha55(Execucao& exec, int& indice);

// Foreign operations (30 with its 31 parties, 32 with its 33 parties) and foreign
// companies (34 with its 35 results).
void LerFicha30(Execucao& exec, int& indice);
void LerFicha32(Execucao& exec, int& indice);
void LerFicha34(Execucao& exec, int& indice);

// An IPI establishment (19) with its records of sheets 20 to 26.
void LerFichaIPI(Execucao& exec, int& indice);

// Whether the balance records (sheet 20) of the establishment just read (its
// identifier in exec.EstabelecimentoTXT) form a run of two or more that all cover a
// whole month (period "00"). Looks through the file text from the reading position,
// up to the first record of sheet 27 or later, or the trailer.
bool ContaR20Estabelecimento(const Execucao& exec);

// After a completed import: the net profit per base of sheet 34's rows.
void AtualizaLucroLiquidoPerBase(db::Banco& banco, qint64 declaracao);

} // namespace importacao
