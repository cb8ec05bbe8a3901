#pragma once
// Sheets 30 (exports) and 32 (imports): one row of TC_ENTRADAS_SAIDAS_EXTERIOR per
// foreign-trade operation, told apart by In_Ficha. The operation's type decides which
// entry fields are open; the arbitration box (sheet 30) or the import direction decide
// whether the price adjustment is required. The current operation of each direction
// (Seq_Exportacao_Atual, Seq_Importacao_Atual) is the one sheets 31 and 33 list the
// contracting parties of, under the header lines Monta_Cabecalho_Operacao builds.

#include "special_sheets/lista_registros.h"

#include <QString>
#include <QVariant>

// The entry fields by what a type does with them.
enum GrupoOperacao {
    GrupoTipo,        // the type combo
    GrupoDescricao,   // description
    GrupoTotal,       // total of the operation
    GrupoMercadoria,  // NCM code, quantity, unit
    GrupoCaixaAjuste, // the arbitration check box (sheet 30)
    GrupoMetodo,      // method, parameter price, practised price
    GrupoAjuste,      // adjustment amount
    GrupoFinanceiro,  // interest, both rates, CNC code, currency
    GruposOperacao
};

// Open: enabled and white. Closed: disabled and grey, its value kept. Cleared: closed
// and emptied (texts), set to 0 (amounts) or to code "0" (combos), the box unticked.
enum EstadoCampo { Aberto, Fechado, Limpo };

struct EstadosOperacao {
    EstadoCampo grupo[GruposOperacao];
};

// The adjustment is required when the arbitration box is ticked, or on sheet 32 for
// the types below 4 (no box there).
bool Ajuste_Exigido(const QString& ficha, int tipo, bool caixaMarcada);

// The state of every group once the type is applied (and the box's rule run) while an
// operation is entered. On sheet 32 the box is hidden and stays unticked.
EstadosOperacao Estados_Operacao(const QString& ficha, int tipo, bool caixaMarcada);

// False for the types that take no unit of measure (2 to 5: services, rights,
// financial, unspecified): their unit is stored and written blank.
bool Unidade_Se_Aplica(int tipo);

// The Tag groups the type paints white ("CPO1" ...), for Cor_Campos.
QStringList Grupos_Brancos_Operacao(int tipo);

// A code of an operation that names nothing: blank or zeros only. The lists' "none"
// rows ("0", "000"), the table's defaults of the NCM and CNC codes ("00000000",
// "00000") and the delivery file, which writes an empty code as zeros, all have it
// so, and the import reads it back as no code: where a type needs the code, the
// window and the verification ask for it as for an empty one.
bool Codigo_Nao_Informado(const QVariant& codigo);

// The field checks on leaving: an NCM code is empty or valid (NCM_Valido); a CNC code,
// only in the normal situation and when given, has 5 digits that begin a row of CB_CNC.
bool NCM_Operacao_Valido(const QString& texto);
bool CNC_Valido(const QString& texto);

// The type's name as the list and the header show it ("" for 0 or an unknown code).
QString Nome_Tipo(const QString& codigo);

// The family of sheets 30 and 32. tipoAnterior: the type the operation had when its
// alteration began (empty while one is included); the window keeps it up to date.
Familia Familia_TC(QString* tipoAnterior);

// The values derived on every save: the type, unit and currency names of their codes,
// the unit blank where the type takes none, and the quantity rounded to a whole
// number, halves away from zero.
void Completa_Operacao(QVariantMap& valores);

// The header lines of sheet 31 (33) for an operation of sheet 30 (32), into
// Cabecalho_Operacao; Ficha_Corrente tells which sheet is shown.
void Monta_Cabecalho_Operacao_TC(qint32 sequencia);
