// The frame of the cross-field rules: the record's key, the dictionary positioned on
// the first stored field, and the dispatch from the sheet code and the declaration's
// choices to a rule set.
#include "import/cruzadas.h"

#include "data/banco_dados.h"
#include "import/cruzadas_regras.h"
#include "shell/registros.h"

#include <array>
#include <iterator>

namespace importacao {

namespace {

using Condicao_Declaracao = bool (*)(const RegDeclaracao&);

// One row of the dispatch: the sheet's two digits, the declaration's choices under
// which the row applies (null: always) and its rule set (null: no rule). The first
// row that fits decides.
struct LinhaDespacho {
    const char* ficha;
    Condicao_Declaracao aplica;
    RegraCruzada regras;
};

// The rules of the A sheets: the general company's and the cooperative's.
bool VarianteA(const RegDeclaracao& d) { return Qualificacao_Geral(d.In_Qualificacao_PJ); }
bool Q23(const RegDeclaracao& d) { return d.In_Qualificacao_PJ == "2" || d.In_Qualificacao_PJ == "3"; }
bool RTT(const RegDeclaracao& d) { return d.In_Optante_RTT == "1"; }

const LinhaDespacho Despacho[] = {
    {"02", nullptr, Regras_02},
    {"04", nullptr, Regras_04},
    {"06", nullptr, Regras_06},
    {"08", [](const RegDeclaracao& d) { return !RTT(d); }, Regras_08},
    {"09", [](const RegDeclaracao& d) { return !VarianteA(d) && !RTT(d); }, Regras_09_Geral},
    {"09", [](const RegDeclaracao& d) { return VarianteA(d) && !RTT(d); }, Regras_09_Qualificacao1},
    {"09", [](const RegDeclaracao& d) { return VarianteA(d) && RTT(d); }, Regras_09_Qualificacao1_RTT},
    {"11", nullptr, Regras_11},
    {"12", [](const RegDeclaracao& d) { return !VarianteA(d); }, Regras_12_Geral},
    {"12", VarianteA, Regras_12_Qualificacao1},
    {"14", [](const RegDeclaracao& d) { return d.In_Isencao_Reducao == "1" && d.In_Lucro_Exterior != "0"; },
     Regras_14_Isencao_LucroExterior},
    {"14", [](const RegDeclaracao& d) { return d.In_Isencao_Reducao == "1" && d.In_Lucro_Exterior == "0"; },
     Regras_14_Isencao},
    {"14",
     [](const RegDeclaracao& d) {
         return d.In_Isencao_Reducao == "0" && d.In_Refis != "0" && d.In_Lucro_Exterior != "0";
     },
     Regras_14_Refis_LucroExterior},
    {"14", [](const RegDeclaracao& d) { return d.In_Isencao_Reducao == "0"; }, Regras_14_Geral},
    {"16", nullptr, Regras_16},
    {"17", [](const RegDeclaracao& d) { return !Q23(d) && !RTT(d); }, Regras_17_Geral},
    {"17", [](const RegDeclaracao& d) { return !Q23(d) && RTT(d); }, Regras_17_RTT},
    {"17", [](const RegDeclaracao& d) { return Q23(d) && !RTT(d); }, Regras_17_Qualificacao23},
    {"17", [](const RegDeclaracao& d) { return Q23(d) && RTT(d); }, Regras_17_Qualificacao23_RTT},
    {"18", nullptr, Regras_18},
    {"19", nullptr, Regras_19},
    {"20", nullptr, Regras_20},
    {"21", nullptr, Regras_21},
    {"22", nullptr, Regras_22},
    {"28", nullptr, Regras_28},
    {"30", nullptr, Regras_30},
    {"31", nullptr, Regras_31},
    {"32", nullptr, Regras_32},
    {"33", nullptr, Regras_33},
    {"34", nullptr, Regras_34},
    {"37",
     [](const RegDeclaracao& d) {
         return d.In_Forma_Tributacao == "7" && d.In_Tipo_Entidade_Imunes_Isentas == "12";
     },
     Regras_37_Linhas92a106},
    {"37", nullptr, Regras_37},
    {"41", nullptr, Regras_41},
    {"42", nullptr, Regras_42_44},
    {"44", nullptr, Regras_42_44},
    {"43", nullptr, Regras_43_45},
    {"45", nullptr, Regras_43_45},
    {"50", nullptr, Regras_50},
    {"51", [](const RegDeclaracao& d) { return d.In_Forma_Tributacao == "6" || d.In_Forma_Tributacao == "7"; },
     Regras_51B},
    {"51", nullptr, Regras_51A},
    {"52", nullptr, Regras_52},
    {"53", nullptr, Regras_53},
    {"54", nullptr, Regras_54},
    {"55", nullptr, Regras_55},
    {"56", nullptr, Regras_56},
    {"57", nullptr, Regras_57},
    {"58", nullptr, Regras_58},
    {"59", nullptr, Regras_59},
    {"60", nullptr, Regras_60},
    {"61", nullptr, Regras_61},
    {"62", nullptr, Regras_62},
    {"64", nullptr, Regras_64},
};

// The number of a dispatch row's sheet ("09" is 9).
int Numero(const char* ficha) { return (ficha[0] - '0') * 10 + (ficha[1] - '0'); }

} // namespace

RegraCruzada Escolhe_Regras(const QString& ficha, const RegDeclaracao& declaracao)
{
    // The first row of each sheet number, found once.
    static const std::array<int, 100> primeira = [] {
        std::array<int, 100> p;
        p.fill(-1);
        for (int i = int(std::size(Despacho)) - 1; i >= 0; --i)
            p[size_t(Numero(Despacho[i].ficha))] = i;
        return p;
    }();
    if (ficha.size() < 2 || !ficha[0].isDigit() || !ficha[1].isDigit())
        return nullptr;
    const int numero = ficha[0].digitValue() * 10 + ficha[1].digitValue();
    for (int i = primeira[size_t(numero)]; i >= 0 && i < int(std::size(Despacho)); ++i) {
        const LinhaDespacho& l = Despacho[size_t(i)];
        if (Numero(l.ficha) != numero)
            break;
        if (!l.aplica || l.aplica(declaracao))
            return l.regras;
    }
    return nullptr;
}

void Criticas_Cruzadas(Execucao& exec, const QString& ficha, db::Recordset& linha)
{
    RotinaAtual = QStringLiteral("(Criticas_Cruzadas)");
    const RegraCruzada regras = Escolhe_Regras(ficha, Declaracao_Atual);
    if (!regras)
        return;
    RegistroCruzado r(exec, ficha, linha);
    try {
        r.Posiciona_Dicionario();
        regras(r);
    } catch (...) {
        // A failure inside a rule ends the run, which rolls its transaction back; the
        // half-checked row is refused so that no caller stores it meanwhile.
        exec.RegistroValido = false;
        throw;
    }
}

} // namespace importacao
