#pragma once
// The rule sets of the import's cross-field checks, one function per row of the
// dispatch table (cruzadas.cpp): a sheet whose rules depend on the declaration's
// choices has one function per case. Each runs its sheet's rules in order on the
// record, records what breaks through RegistroCruzado::Problema and returns where
// its rules end. The frame has positioned the field dictionary on the record's
// first layout field stored in a column (r.posicaoDicionario, exec.Campo_Atual).

#include "import/cruzadas_primitivas.h"
#include "shell/registros.h"

namespace importacao {

using RegraCruzada = void (*)(RegistroCruzado&);

// The rule set that a sheet code (its first two characters) takes under the
// declaration's choices; nullptr when the sheet has no rule in that case.
RegraCruzada Escolhe_Regras(const QString& ficha, const RegDeclaracao& declaracao);

// Sheets 02 to 09.
void Regras_02(RegistroCruzado& r);
void Regras_04(RegistroCruzado& r);
void Regras_06(RegistroCruzado& r);
void Regras_08(RegistroCruzado& r);                    // In_Optante_RTT not "1"
void Regras_09_Geral(RegistroCruzado& r);              // qualification not "1", RTT not "1"
void Regras_09_Qualificacao1(RegistroCruzado& r);      // qualification "1", RTT not "1"
void Regras_09_Qualificacao1_RTT(RegistroCruzado& r);  // qualification "1", RTT "1"

// Sheets 11 to 18.
void Regras_11(RegistroCruzado& r);
void Regras_12_Geral(RegistroCruzado& r);              // qualification not "1"
void Regras_12_Qualificacao1(RegistroCruzado& r);      // qualification "1"
void Regras_14_Isencao_LucroExterior(RegistroCruzado& r); // In_Isencao_Reducao "1", In_Lucro_Exterior not "0"
void Regras_14_Isencao(RegistroCruzado& r);            // In_Isencao_Reducao "1", In_Lucro_Exterior "0"
void Regras_14_Refis_LucroExterior(RegistroCruzado& r); // "0", In_Refis and In_Lucro_Exterior not "0"
void Regras_14_Geral(RegistroCruzado& r);              // "0", In_Refis or In_Lucro_Exterior "0"
void Regras_16(RegistroCruzado& r);
void Regras_17_Geral(RegistroCruzado& r);              // qualification not "2"/"3", RTT not "1"
void Regras_17_RTT(RegistroCruzado& r);                // qualification not "2"/"3", RTT "1"
void Regras_17_Qualificacao23(RegistroCruzado& r);     // qualification "2" or "3", RTT not "1"
void Regras_17_Qualificacao23_RTT(RegistroCruzado& r); // qualification "2" or "3", RTT "1"
void Regras_18(RegistroCruzado& r);

// The IPI sheets 19 to 22.
void Regras_19(RegistroCruzado& r);
void Regras_20(RegistroCruzado& r);
void Regras_21(RegistroCruzado& r);
void Regras_22(RegistroCruzado& r);

// Foreign trade 30 to 33; sheets 28, 34 and 37.
void Regras_28(RegistroCruzado& r);
void Regras_30(RegistroCruzado& r);
void Regras_31(RegistroCruzado& r);
void Regras_32(RegistroCruzado& r);
void Regras_33(RegistroCruzado& r);
void Regras_34(RegistroCruzado& r);
void Regras_37(RegistroCruzado& r);                    // without the walk over lines 92 to 106
void Regras_37_Linhas92a106(RegistroCruzado& r);       // form "7", entity type "12"

// Sheets 41 to 64.
void Regras_41(RegistroCruzado& r);
void Regras_42_44(RegistroCruzado& r);
void Regras_43_45(RegistroCruzado& r);
void Regras_50(RegistroCruzado& r);
void Regras_51A(RegistroCruzado& r);                   // form of taxation other than "6" and "7"
void Regras_51B(RegistroCruzado& r);                   // form of taxation "6" or "7"
void Regras_52(RegistroCruzado& r);
void Regras_53(RegistroCruzado& r);
void Regras_54(RegistroCruzado& r);
void Regras_55(RegistroCruzado& r);
void Regras_56(RegistroCruzado& r);
void Regras_57(RegistroCruzado& r);
void Regras_58(RegistroCruzado& r);
void Regras_59(RegistroCruzado& r);
void Regras_60(RegistroCruzado& r);
void Regras_61(RegistroCruzado& r);
void Regras_62(RegistroCruzado& r);
void Regras_64(RegistroCruzado& r);

} // namespace importacao
