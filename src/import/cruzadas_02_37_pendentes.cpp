// The rule sets of sheets 02 to 37 until they are written: each accepts every record.
#include "import/cruzadas_regras.h"

namespace importacao {

// Accepts the records of sheets 02 to 37 without looking at them: the bodies read nothing and
// raise no issue, so exec.RegistroValido keeps the value it had. The dispatch still finds a
// non-null rule set, so Criticas_Cruzadas builds the RegistroCruzado and positions the dictionary
// before the empty call, where a null entry would return earlier. Real rule sets carry the same
// names and signature, and a program can link only one definition of each.
void Regras_02(RegistroCruzado&) {}
void Regras_04(RegistroCruzado&) {}
void Regras_06(RegistroCruzado&) {}
void Regras_08(RegistroCruzado&) {}
void Regras_09_Geral(RegistroCruzado&) {}
void Regras_09_Qualificacao1(RegistroCruzado&) {}
void Regras_09_Qualificacao1_RTT(RegistroCruzado&) {}
void Regras_11(RegistroCruzado&) {}
void Regras_12_Geral(RegistroCruzado&) {}
void Regras_12_Qualificacao1(RegistroCruzado&) {}
void Regras_14_Isencao_LucroExterior(RegistroCruzado&) {}
void Regras_14_Isencao(RegistroCruzado&) {}
void Regras_14_Refis_LucroExterior(RegistroCruzado&) {}
void Regras_14_Geral(RegistroCruzado&) {}
void Regras_16(RegistroCruzado&) {}
void Regras_17_Geral(RegistroCruzado&) {}
void Regras_17_RTT(RegistroCruzado&) {}
void Regras_17_Qualificacao23(RegistroCruzado&) {}
void Regras_17_Qualificacao23_RTT(RegistroCruzado&) {}
void Regras_18(RegistroCruzado&) {}
void Regras_19(RegistroCruzado&) {}
void Regras_20(RegistroCruzado&) {}
void Regras_21(RegistroCruzado&) {}
void Regras_22(RegistroCruzado&) {}
void Regras_28(RegistroCruzado&) {}
void Regras_30(RegistroCruzado&) {}
void Regras_31(RegistroCruzado&) {}
void Regras_32(RegistroCruzado&) {}
void Regras_33(RegistroCruzado&) {}
void Regras_34(RegistroCruzado&) {}
void Regras_37(RegistroCruzado&) {}
void Regras_37_Linhas92a106(RegistroCruzado&) {}

} // namespace importacao
