#pragma once
// The field checks of the identification sheets, the first checks of a verification
// run: sheet 01 (CNPJ, situation, event, period, assessment and options) and sheet 02
// (registration data) from the declaration's DECLARACAO row, sheet 03 (representative
// and accountant) from its REPRESENTANTE_RESPONSAVEL row. Each finding is recorded
// with GravaPendencia under "01", "02" or "03"; they run inside VerificaPendencias.
// Throw db::Erro.

namespace db {
class Recordset;
}

void Criticas_Ficha01(db::Recordset& rsDeclaracao);
void Criticas_Ficha02(db::Recordset& rsDeclaracao);
void Criticas_Ficha03();
