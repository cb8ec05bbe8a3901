// The import's cross-field rules of the foreign-trade sheets 30 to 33: the fields an
// operation fills or leaves empty by its type (a table per sheet, read in order),
// and the country a foreign party may not have.
#include "import/cruzadas_regras.h"

namespace importacao {

namespace {

// What a row of the table tests on its field.
enum class Teste {
    Branco,            // blank
    Preenchido,        // not blank
    Zero,              // amount 0
    NaoZero,           // amount not 0
    NcmAusente,        // blank or "00000000"
    NcmPresente,       // neither blank nor "00000000"
    UnidadeAusente,    // blank or "00"
    Verdadeiro,        // a yes/no field answered yes
    MetodoNenhum,      // "0"
    MetodoAlgum,       // not "0"
    MetodoDeAjuste,    // one of "1" to "4"
    MoedaZero,         // the code's numeric value is 0
    MoedaNaoZero,      // the code's numeric value is not 0
    TotalMenorApurado, // Va_Total below Va_Preco_Medio_Apurado
    AjusteSemSujeicao, // an adjustment amount on an operation not subject to adjustment
};

// Which adjustment answer (sheet 30's In_Op_Sujeita_Ajuste) a row asks for.
enum class Sujeicao { Qualquer, Sujeita, NaoSujeita };

// One table row: when the type and the adjustment answer both fit and the test holds on campo,
// codigo is raised on field ordem. The test describes the broken state, not the wanted one.
struct Regra {
    // Each character is one type, so "1235" covers types 1, 2, 3 and 5 and leaves out 4.
    const char* tipos; // the operation types it applies to; "*" any code
    Sujeicao sujeicao;
    Teste teste;
    // The column read by the test, except that Verdadeiro and AjusteSemSujeicao also depend on
    // In_Op_Sujeita_Ajuste and TotalMenorApurado on Va_Total, whatever is named here.
    const char* campo;
    const char* codigo;
    int ordem;
};

// Marks the rows that apply whatever the answer in In_Op_Sujeita_Ajuste.
constexpr Sujeicao Q = Sujeicao::Qualquer;

// clang-format off
constexpr Regra Exportacao[] = {
    {"123",  Q, Teste::Branco,         "No_Descricao",             "900663",  8},
    {"45",   Q, Teste::Preenchido,     "No_Descricao",             "900660",  8},
    {"1235", Q, Teste::Zero,           "Va_Total",                 "900667",  9},
    {"4",    Q, Teste::NaoZero,        "Va_Total",                 "900665",  9},
    {"1",    Q, Teste::NcmAusente,     "Co_Produto_NCM",           "900671", 10},
    {"1",    Q, Teste::Zero,           "Qt_produto_NCM",           "900671", 11},
    {"1",    Q, Teste::Branco,         "Co_Unidade_Medida",        "900671", 12},
    {"2345", Q, Teste::Preenchido,     "Co_Produto_NCM",           "900675", 10},
    {"2345", Q, Teste::NaoZero,        "Qt_produto_NCM",           "900675", 11},
    {"2345", Q, Teste::Preenchido,     "Co_Unidade_Medida",        "900670", 12},
    {"45",   Q, Teste::Verdadeiro,     "In_Op_Sujeita_Ajuste",     "900666", 13},
    {"*", Sujeicao::Sujeita,    Teste::MetodoNenhum, "In_Metodo_Ajuste",         "900700", 14},
    {"*", Sujeicao::Sujeita,    Teste::Zero,         "Va_Preco_Medio_Praticado", "900700", 15},
    {"*", Sujeicao::Sujeita,    Teste::Zero,         "Va_Preco_Medio_Apurado",   "900700", 16},
    {"*", Sujeicao::NaoSujeita, Teste::MetodoAlgum,  "In_Metodo_Ajuste",         "900702", 14},
    {"*", Sujeicao::NaoSujeita, Teste::NaoZero,      "Va_Preco_Medio_Praticado", "900702", 15},
    {"*", Sujeicao::NaoSujeita, Teste::NaoZero,      "Va_Preco_Medio_Apurado",   "900702", 16},
    {"*",    Q, Teste::TotalMenorApurado, "Va_Preco_Medio_Apurado", "900703", 16},
    {"123",  Q, Teste::AjusteSemSujeicao, "Va_Ajuste",             "900664", 17},
    {"1235", Q, Teste::NaoZero,        "Va_Juros",                 "900704", 18},
    {"1235", Q, Teste::NaoZero,        "Va_Taxa_Juros_Minimo",     "900704", 19},
    {"1235", Q, Teste::NaoZero,        "Va_Taxa_Juros_Maximo",     "900704", 20},
    {"1235", Q, Teste::Preenchido,     "Co_Natureza_CNC",          "900704", 21},
    {"1235", Q, Teste::MoedaNaoZero,   "Co_Moeda",                 "900704", 22},
    {"4",    Q, Teste::Zero,           "Va_Juros",                 "900673", 18},
    {"4",    Q, Teste::Branco,         "Co_Natureza_CNC",          "900240", 21},
    {"4",    Q, Teste::MoedaZero,      "Co_Moeda",                 "900240", 22},
};

// Unlike the export table, no row here depends on the adjustment answer: the operation type
// decides whether the method and the two average prices are filled. Placeholders count as blank in
// more places, so "00000000" is accepted as an absent product code for types 2 to 5, and "00" is
// refused as a unit for type 1.
constexpr Regra Importacao[] = {
    {"123",  Q, Teste::Branco,         "No_Descricao",             "900672",  8},
    {"45",   Q, Teste::Preenchido,     "No_Descricao",             "900710",  8},
    {"1235", Q, Teste::Zero,           "Va_Total",                 "900668",  9},
    {"4",    Q, Teste::NaoZero,        "Va_Total",                 "900669",  9},
    {"1",    Q, Teste::NcmAusente,     "Co_Produto_NCM",           "900730", 10},
    {"1",    Q, Teste::Zero,           "Qt_produto_NCM",           "900730", 11},
    {"1",    Q, Teste::UnidadeAusente, "Co_Unidade_Medida",        "900730", 12},
    {"2345", Q, Teste::NcmPresente,    "Co_Produto_NCM",           "900680", 10},
    {"2345", Q, Teste::NaoZero,        "Qt_produto_NCM",           "900680", 11},
    {"2345", Q, Teste::Preenchido,     "Co_Unidade_Medida",        "900720", 12},
    {"45",   Q, Teste::MetodoDeAjuste, "In_Metodo_Ajuste",         "900690", 14},
    {"123",  Q, Teste::MetodoNenhum,   "In_Metodo_Ajuste",         "900740", 14},
    {"45",   Q, Teste::NaoZero,        "Va_Preco_Medio_Praticado", "900707", 15},
    {"45",   Q, Teste::NaoZero,        "Va_Preco_Medio_Apurado",   "900707", 16},
    {"123",  Q, Teste::Zero,           "Va_Preco_Medio_Praticado", "900706", 15},
    {"123",  Q, Teste::Zero,           "Va_Preco_Medio_Apurado",   "900706", 16},
    {"*",    Q, Teste::TotalMenorApurado, "Va_Preco_Medio_Apurado", "900703", 16},
    {"1235", Q, Teste::NaoZero,        "Va_Juros",                 "900708", 18},
    {"1235", Q, Teste::NaoZero,        "Va_Taxa_Juros_Minimo",     "900708", 19},
    {"1235", Q, Teste::NaoZero,        "Va_Taxa_Juros_Maximo",     "900708", 20},
    {"1235", Q, Teste::Preenchido,     "Co_Natureza_CNC",          "900708", 21},
    {"1235", Q, Teste::MoedaNaoZero,   "Co_Moeda",                 "900708", 22},
    {"4",    Q, Teste::Zero,           "Va_Juros",                 "900709", 18},
    {"4",    Q, Teste::Branco,         "Co_Natureza_CNC",          "900240", 21},
    {"4",    Q, Teste::MoedaZero,      "Co_Moeda",                 "900240", 22},
};
// clang-format on

bool Sujeita(RegistroCruzado& r) { return r.Valor(QStringLiteral("In_Op_Sujeita_Ajuste")).toBool(); }

// True means the rule is broken. For instance, Teste::Zero on Qt_produto_NCM returns true for a
// quantity of 0, which refuses a type 1 operation.
bool Falha(RegistroCruzado& r, const Regra& regra)
{
    const QString campo = QLatin1String(regra.campo);
    switch (regra.teste) {
    case Teste::Branco:
        return r.Branco(campo);
    case Teste::Preenchido:
        return !r.Branco(campo);
    case Teste::Zero:
        return r.Zero(campo);
    case Teste::NaoZero:
        return !r.Zero(campo);
    case Teste::NcmAusente:
    case Teste::NcmPresente: {
        const QString t = r.Texto(campo).trimmed();
        const bool ausente = t.isEmpty() || t == QLatin1String("00000000");
        // Both tests share one definition of an absent code, so a value cannot count as absent and
        // present at once.
        return regra.teste == Teste::NcmAusente ? ausente : !ausente;
    }
    case Teste::UnidadeAusente: {
        const QString t = r.Texto(campo).trimmed();
        return t.isEmpty() || t == QLatin1String("00");
    }
    case Teste::Verdadeiro:
        // Reads In_Op_Sujeita_Ajuste rather than regra.campo, so this test suits only rows that
        // name that field.
        return Sujeita(r);
    case Teste::MetodoNenhum:
        return r.Texto(campo) == QLatin1String("0");
    case Teste::MetodoAlgum:
        // Only the exact text "0" means no method. A blank therefore fails this test's rows, yet
        // passes those of MetodoNenhum.
        return r.Texto(campo) != QLatin1String("0");
    case Teste::MetodoDeAjuste: {
        const QString t = r.Texto(campo);
        // The size test is needed because contains looks for a substring: an empty text or "12"
        // would otherwise be found in "1234".
        return t.size() == 1 && QStringLiteral("1234").contains(t);
    }
    case Teste::MoedaZero:
        return r.Numero(campo) == 0;
    case Teste::MoedaNaoZero:
        return r.Numero(campo) != 0;
    case Teste::TotalMenorApurado:
        // The comparison is strict: a total of 100 against a determined price of 100 passes, while
        // 99 is an issue.
        return r.Quantia(QStringLiteral("Va_Total")) < r.Quantia(campo);
    case Teste::AjusteSemSujeicao:
        return !r.Zero(campo) && !Sujeita(r);
    }
    return false;
}

// N is deduced from the table, so added rows are walked without touching a count. Rows are
// independent and none stops the walk: an import of type 4 with total 0 and a determined price of
// 50 draws 900707 and then 900703, both on field 16.
template <size_t N> void Aplica(RegistroCruzado& r, const Regra (&regras)[N])
{
    const QString tipo = r.Texto(QStringLiteral("Co_Tipo_Operacao"));
    for (const Regra& regra : regras) {
        const QString tipos = QLatin1String(regra.tipos);
        // The type must be a single character, since "12" is a substring of "123" and an empty
        // text is one of every list. A blank or unknown type is thus checked by the "*" rows
        // alone.
        if (tipos != QLatin1String("*") && (tipo.size() != 1 || !tipos.contains(tipo)))
            continue;
        // The answer is compared as a yes/no value, so a Sujeita row and a NaoSujeita row can
        // never both apply to one record.
        if (regra.sujeicao != Sujeicao::Qualquer && Sujeita(r) != (regra.sujeicao == Sujeicao::Sujeita))
            continue;
        if (Falha(r, regra))
            r.Problema(QLatin1String(regra.codigo), regra.ordem);
    }
}

void Pais(RegistroCruzado& r)
{
    // Regras_34 refuses the same country under the same code but on field 10, because the
    // country's position differs between the sheets.
    if (r.Texto(QStringLiteral("Co_Pais")) == QLatin1String("105"))
        r.Problema(QStringLiteral("900685"), 8);
}

} // namespace

// Sheets 30 and 32 hold the operations and go through the tables; 31 and 33 need only the country
// test.
void Regras_30(RegistroCruzado& r) { Aplica(r, Exportacao); }
void Regras_32(RegistroCruzado& r) { Aplica(r, Importacao); }
void Regras_31(RegistroCruzado& r) { Pais(r); }
void Regras_33(RegistroCruzado& r) { Pais(r); }

} // namespace importacao
