// The folder rules and the sheet list. Each rule writes the entries of its folder
// in display order; an entry's parent is always written before it.

#include "shell/fichas_declaracao.h"

#include "data/caches.h"
#include "shell/principal.h"
#include "shell/registros.h"

// Turns the answers in Declaracao_Atual into the folders, the tree of entries in each folder, and
// one flat list of the sheets found there. Monta_Fichas_Declaracao drives it: Monta_Pastas clears
// Pastas and Nos_Pastas, runs one rule per folder, and the entries that carry a sheet code are
// then copied into Fichas_Declaracao. These tables are shared state rebuilt whole on each run, so
// a position kept from an earlier run may mean another folder or entry. The two lookups at the end
// read the result and build nothing themselves.
std::array<RegPasta, MaxPastas> Pastas;
// Entries count from 1 and position 0 stays blank, hence the extra place. A position doubles as
// the entry's key, so moving an entry inside its table would break the links of its children.
std::array<std::array<RegNo, MaxNosPasta + 1>, MaxPastas> Nos_Pastas;
std::array<LinhaFichaDeclaracao, MaxFichasDeclaracao> Fichas_Declaracao;
// May stay unset: Monta_Pastas tests it first, because calling an empty std::function throws.
std::function<void()> Atualiza_Botoes_Pastas;

namespace {

// Only the exact text "1" counts as marked; an empty indicator reads the same as "0".
bool Marcado(const QString& indicador) {
    return indicador == QLatin1String("1");
}

// The marks hold one character per period, and a single "1" anywhere is enough: "0010" gives true,
// "0000" and an empty text give false.
bool TemUm(const QString& marcas) {
    return marcas.contains(QLatin1Char('1'));
}

// Writes the entries of one folder's node table, position after position.
class Escritor {
  public:
    explicit Escritor(int pasta) : pasta_(pasta) {}
    // The entry count reaches Pastas only here, so Qtd_Nos is not to be read while a rule is still
    // running. A rule that returns early still leaves a consistent count.
    ~Escritor() {
        // The rule ends by showing every entry it wrote with its built title.
        Pastas[pasta_].Qtd_Nos = n_;
        // Starts at 1 to match Escreve, which raises n_ before its first write.
        for (int i = 1; i <= n_; ++i) {
            RegNo& no = Nos_Pastas[pasta_][i];
            no.Visivel = true;
            no.Texto_Atual = no.Texto;
        }
    }
    // A copy would have its own n_, and its destructor would overwrite the folder's count with
    // that number.
    Escritor(const Escritor&) = delete;
    Escritor& operator=(const Escritor&) = delete;

    // A top-level entry: a sheet, or a heading when it has no code.
    int Topo(const QString& texto, const QString& codigo = QString(), bool expande = false) {
        return Escreve(QString(), texto, codigo, expande);
    }
    // An entry under the entry at position pai: a sheet, or a sub-heading.
    int Sob(int pai, const QString& texto, const QString& codigo = QString(),
            bool expande = false) {
        // The parent is named by its position written as text, the same form Escreve gives to
        // Chave. That is why callers keep the number returned for a heading and pass it on here.
        return Escreve(QString::number(pai), texto, codigo, expande);
    }

  private:
    int Escreve(const QString& pai, const QString& texto, const QString& codigo, bool expande) {
        // The position is raised before use, so the first entry lands at 1. A rule may write at
        // most MaxNosPasta entries, the last position the table has.
        RegNo& no = Nos_Pastas[pasta_][++n_];
        no.Chave_Pai = pai;
        no.Chave = QString::number(n_);
        no.Texto = texto;
        // Tells only whether the entry has a parent, not how deep it lies: an entry at the fourth
        // level gets "1" just like one at the second.
        no.Filho = pai.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
        no.Expande = expande ? QStringLiteral("1") : QStringLiteral("0");
        no.Codigo_Ficha = codigo;
        // The returned position is what Sob expects as pai for the entries below this one.
        return n_;
    }

    int pasta_;
    int n_ = 0;
};

// The sheets of the IRPJ folder whose title and code follow the qualification.
struct PorQualificacao {
    const char* q1;
    const char* q2;
    const char* q3;
    const char* codigo1; // the code for qualification "1" (AR when rural)
    const char* codigo2;
    const char* codigo3;
};

// Title and code by qualification: the general company and the cooperative take the A
// variant; an empty code when the qualification is none of "1" to "4" (no entry is
// written then).
struct TituloCodigo {
    QString titulo;
    QString codigo;
};

// The first match decides. With F04, a general company with rural activity gets "04AR", and
// qualification "2" gets "04B" whatever its rural indicator, since the R is only ever added to
// codigo1.
TituloCodigo Por_Qualificacao(const PorQualificacao& p, bool ruralVariante) {
    const RegDeclaracao& d = Declaracao_Atual;
    const QString q = d.In_Qualificacao_PJ;
    if (Qualificacao_Geral(q)) {
        QString codigo = QString::fromUtf8(p.codigo1);
        // Every value of the indicator except "0" adds the R, provided the caller asked for the
        // rural variant.
        if (ruralVariante && d.In_AtivRural != "0")
            codigo += QLatin1Char('R');
        return {QString::fromUtf8(p.q1), codigo};
    }
    if (q == QLatin1String("2"))
        return {QString::fromUtf8(p.q2), QString::fromUtf8(p.codigo2)};
    if (q == QLatin1String("3"))
        return {QString::fromUtf8(p.q3), QString::fromUtf8(p.codigo3)};
    // Both texts stay empty, which Escreve_Por_Qualificacao takes as the sign to write nothing.
    return {};
}

const PorQualificacao F04{"Custo dos Bens e Serviços Vendidos - F04A",
                          "Despesas da Atividade Financeira - F04B",
                          "Receitas e Despesas de Seguros, Previdência e Capitalização- F04C",
                          "04A",
                          "04B",
                          "04C"};
const PorQualificacao F05{"Despesas Operacionais - F05A",
                          "Despesas Operacionais Instituições Financeiras - F05B",
                          "Despesas Administrativas - F05C",
                          "05A",
                          "05B",
                          "05C"};
const PorQualificacao F06{"Resultado do Período de Apuração - F06A",
                          "Resultado do Período de Apuração - F06B",
                          "Resultado do Período de Apuração - F06C",
                          "06A",
                          "06B",
                          "06C"};
// Sheet 09 keeps one title text and changes only its letter, so title and code must be altered
// together.
const PorQualificacao F09{
    "Lucro Real - F09A", "Lucro Real - F09B", "Lucro Real - F09C", "09A", "09B", "09C"};
// Qualifications "2" and "3" share sheet 12B, so its title and code stand here twice on purpose.
const PorQualificacao F12{"IR sobre o Lucro Real - F12A",
                          "IR sobre o Lucro Real - F12B",
                          "IR sobre o Lucro Real - F12B",
                          "12A",
                          "12B",
                          "12B"};

// The code is tested because Topo given an empty code would write a heading instead of a sheet.
void Escreve_Por_Qualificacao(Escritor& e, const PorQualificacao& p, bool ruralVariante) {
    const TituloCodigo t = Por_Qualificacao(p, ruralVariante);
    if (!t.codigo.isEmpty())
        e.Topo(t.titulo, t.codigo);
}

// The forms of taxation with real profit.
bool Real(const QString& t) {
    // Forms "8" and "9" count here and also among the forms that lead to sheets 14 and 18, so one
    // declaration can hold sheets of both kinds.
    return UmDe(t, QStringLiteral("1 4 8 9"));
}

bool Imune_Isenta(const QString& t) {
    return UmDe(t, QStringLiteral("6 7"));
}

// Sheet 18 applies, and its title and code.
TituloCodigo Ficha_18() {
    const RegDeclaracao& d = Declaracao_Atual;
    const QString t = d.In_Forma_Tributacao;
    // Form "1" is in neither part and never has sheet 18. Forms "6" and "7" have it unless the
    // assessment form is "3".
    const bool aplica =
        UmDe(t, QStringLiteral("2 3 4 5 8 9")) || (Imune_Isenta(t) && d.In_Forma_Apuracao != "3");
    if (!aplica)
        return {};
    // Must come before the tests on the other forms: "6" and "7" match none of them and would fall
    // through to the last return, taking 18A in place of 18B.
    if (Imune_Isenta(t))
        return {QStringLiteral("CSLL - Cálculo - F18B"), QStringLiteral("18B")};
    if (UmDe(t, QStringLiteral("2 8")))
        return {QStringLiteral("CSLL - Lucro Presumido - F18A"), QStringLiteral("18A")};
    if (UmDe(t, QStringLiteral("3 4")))
        return {QStringLiteral("CSLL - Lucro Arbitrado - F18A"), QStringLiteral("18A")};
    // Forms "5" and "9" are what remains here, since the earlier tests took "2", "8", "3" and "4"
    // and the immune and exempt ones.
    return {QStringLiteral("CSLL - Lucro Presumido/Arbitrado - F18A"), QStringLiteral("18A")};
}

// Two conditions must meet: a basis for monthly estimates and at least one marked month. Forms "8"
// and "9" take the basis from the marked quarters, the others from assessment form "1". Form "8"
// with quarters "1000" but no month marked has no sheet 16.
bool Ficha_16() {
    const RegDeclaracao& d = Declaracao_Atual;
    const QString t = d.In_Forma_Tributacao;
    return ((UmDe(t, QStringLiteral("8 9")) && TemUm(d.In_Trimestres_Apuracao_IR_CSLL)) ||
            (UmDe(t, QStringLiteral("1 4 6 7")) && d.In_Forma_Apuracao == "1")) &&
           TemUm(d.In_Meses_Real);
}

// Has to cover the same three sheets as Monta_Pasta_CSLL; a sheet added there but not here could
// be lost with its whole folder. Among forms "1" to "9" the folder is missing only for "6" and "7"
// with assessment form "3".
bool Ha_CSLL() {
    return Ficha_16() || Real(Declaracao_Atual.In_Forma_Tributacao) || !Ficha_18().codigo.isEmpty();
}

// Clears every place, not just those in use, because the next run may write fewer folders or
// entries and old ones would otherwise remain behind the new.
void Limpa_Pastas() {
    for (RegPasta& p : Pastas)
        p = RegPasta();
    for (auto& nos : Nos_Pastas)
        for (RegNo& no : nos)
            no = RegNo();
}

// The balance-sheet variant of sheets 36 and 37; empty when none applies.
QString Variante_Balanco() {
    const RegDeclaracao& d = Declaracao_Atual;
    const QString t = d.In_Forma_Tributacao;
    const QString q = d.In_Qualificacao_PJ;
    const QString entidade = d.In_Tipo_Entidade_Imunes_Isentas;
    if (Qualificacao_Geral(q) || t == QLatin1String("6") ||
        (t == QLatin1String("7") && !UmDe(entidade, QStringLiteral("06 11 12"))))
        return QStringLiteral("A");
    if (q == QLatin1String("2") || entidade == QLatin1String("11"))
        return QStringLiteral("B");
    if (q == QLatin1String("3") || entidade == QLatin1String("12"))
        return QStringLiteral("C");
    if (entidade == QLatin1String("06"))
        return QStringLiteral("D");
    return QString();
}

} // namespace

void Monta_Pasta_Cadastro(int pasta) {
    Escritor e(pasta);
    e.Topo(QStringLiteral("Dados Iniciais - F01"), QStringLiteral("01"));
    e.Topo(QStringLiteral("Dados Cadastrais - F02"), QStringLiteral("02"));
    e.Topo(QStringLiteral("Dados do Representante e do Responsável - F03"), QStringLiteral("03"));
}

// Entries are written in sheet order, which is why tests on the same condition are repeated
// between others instead of being grouped. A general company of form "9" with no rural activity,
// exploration profit or estimates gets 04A, 05A, 06A, 09A, 12A, 14A and 15.
void Monta_Pasta_IRPJ(int pasta) {
    const RegDeclaracao& d = Declaracao_Atual;
    const QString t = d.In_Forma_Tributacao;
    const bool real = Real(t);
    const bool exploracao = Marcado(d.In_Lucro_Exploracao);
    // The same test as Ficha_16 without forms "6" and "7", for which Monta_Pastas builds no IRPJ
    // folder. A change to the estimate rule concerns both places.
    const bool estimativa =
        ((UmDe(t, QStringLiteral("8 9")) && TemUm(d.In_Trimestres_Apuracao_IR_CSLL)) ||
         (UmDe(t, QStringLiteral("1 4")) && d.In_Forma_Apuracao == "1")) &&
        TemUm(d.In_Meses_Real);
    // The answer that counts depends on the form: exemption or reduction for "2" and "5",
    // exploration profit for "8" and "9". Any other form gives false.
    const bool incentivo = (UmDe(t, QStringLiteral("2 5")) && Marcado(d.In_Isencao_Reducao)) ||
                           (UmDe(t, QStringLiteral("8 9")) && exploracao);
    // Sheets 13 and 14B are the general company's alone; a cooperative presumes its
    // profit on 14A as the general company does without them.
    const bool q1 = d.In_Qualificacao_PJ == "1";
    const bool geral = Qualificacao_Geral(d.In_Qualificacao_PJ);
    const bool refis = Marcado(d.In_Refis);

    Escritor e(pasta);
    if (real) {
        Escreve_Por_Qualificacao(e, F04, true);
        Escreve_Por_Qualificacao(e, F05, true);
        Escreve_Por_Qualificacao(e, F06, true);
    }
    if (exploracao)
        e.Topo(QStringLiteral("Lucro da Exploração - F08"), QStringLiteral("08"));
    if (real)
        Escreve_Por_Qualificacao(e, F09, true);
    if (exploracao)
        e.Topo(QStringLiteral("Isenção e Redução do Imposto - F10"), QStringLiteral("10"));
    if (estimativa)
        e.Topo(QStringLiteral("IR Mensal por Estimativa - F11"), QStringLiteral("11"));
    // Passes false because sheet 12 has no rural variant here: a rural general company still gets
    // "12A", not "12AR".
    if (real)
        Escreve_Por_Qualificacao(e, F12, false);
    if (refis && q1 && incentivo)
        e.Topo(QStringLiteral("Receitas Incentivadas - F13"), QStringLiteral("13"));
    // 14A and 14B exclude each other, and 14B comes with sheet 13 because both hang on the same
    // three conditions. Forms "3" and "4" get neither.
    if (UmDe(t, QStringLiteral("2 5 8 9")) && geral) {
        if (refis && q1 && incentivo)
            e.Topo(
                QStringLiteral("IR sobre o Lucro Presumido e Cálculo da Isenção e Redução - F14B"),
                QStringLiteral("14B"));
        else
            e.Topo(QStringLiteral("IR sobre o Lucro Presumido - F14A"), QStringLiteral("14A"));
    }
    // Forms "5" and "9" are also in the list for sheet 14, so a general company with one of them
    // has both sheets.
    if (UmDe(t, QStringLiteral("3 4 5 9")))
        e.Topo(QStringLiteral("IR sobre o Lucro Arbitrado - F15"), QStringLiteral("15"));
}

// The three sheets are independent and can stand together: form "4" with assessment form "1" and a
// marked month gets 16, 17 and 18A. Without any of them the folder would be empty, which the
// caller prevents by asking Ha_CSLL first.
void Monta_Pasta_CSLL(int pasta) {
    const RegDeclaracao& d = Declaracao_Atual;
    Escritor e(pasta);
    if (Ficha_16())
        e.Topo(QStringLiteral("CSLL - Mensal por Estimativa - F16"), QStringLiteral("16"));
    if (Real(d.In_Forma_Tributacao))
        e.Topo(QStringLiteral("CSLL - Lucro Real - F17"),
               Marcado(d.In_AtivRural) ? QStringLiteral("17R") : QStringLiteral("17"));
    const TituloCodigo f18 = Ficha_18();
    if (!f18.codigo.isEmpty())
        e.Topo(f18.titulo, f18.codigo);
}

// Builds a fixed tree of eleven entries, whatever the answers. Sheet 19 takes position 1 and is
// itself the root; the current establishment is 2, F20 is 3, the information heading is 4, the
// supplies heading is 7, and sheets 23 to 26 end at 11.
void Monta_Pasta_IPI(int pasta) {
    Escritor e(pasta);
    const int f19 = e.Topo(TituloEstabelecimentos, QStringLiteral("19"), true);
    const int corrente = e.Sob(f19, QStringLiteral("Estabelecimento Corrente"), QString(), true);
    e.Sob(corrente, QStringLiteral("Apuração do Saldo do IPI - F20"), QStringLiteral("20"));
    const int informacoes = e.Sob(corrente, QStringLiteral("Informações"), QString(), true);
    e.Sob(informacoes, QStringLiteral("Entradas e Créditos - F21"), QStringLiteral("21"));
    e.Sob(informacoes, QStringLiteral("Saídas e Débitos - F22"), QStringLiteral("22"));
    const int insumos =
        e.Sob(informacoes, QStringLiteral("Insumos e Mercadorias"), QString(), true);
    e.Sob(insumos, QStringLiteral("Remetentes de Insumos/Mercadorias - F23"), QStringLiteral("23"));
    e.Sob(insumos, QStringLiteral("Entradas de Insumos/Mercadorias - F24"), QStringLiteral("24"));
    e.Sob(insumos, QStringLiteral("Destinatários de Produtos/Mercadorias/Insumos - F25"),
          QStringLiteral("25"));
    e.Sob(insumos, QStringLiteral("Saídas de Produtos/Mercadorias/Insumos - F26"),
          QStringLiteral("26"));
}

// Writes the groups in a fixed order. Each conditional heading appears only when at least one
// entry will stand below it, so no group opens on nothing; the general group at the end is written
// unconditionally.
void Monta_Pasta_Informacoes(int pasta) {
    const RegDeclaracao& d = Declaracao_Atual;
    const QString t = d.In_Forma_Tributacao;
    const QString entidade = d.In_Tipo_Entidade_Imunes_Isentas;
    const bool imune = Imune_Isenta(t);
    Escritor e(pasta);

    // Tax incentives.
    const bool finor = Marcado(d.In_FinorFinamFunres);
    const bool exploracao = Marcado(d.In_Lucro_Exploracao);
    const bool isencao = Marcado(d.In_Isencao_Reducao);
    if (finor || exploracao || isencao) {
        const int g = e.Topo(QStringLiteral("Incentivos Fiscais"), QString(), true);
        if (finor)
            e.Sob(g, QStringLiteral("Aplicações em Incentivos Fiscais - F27"),
                  QStringLiteral("27"));
        // Either answer brings sheet 28, and both together still bring it once.
        if (exploracao || isencao)
            e.Sob(g, QStringLiteral("Atividades Incentivadas - F28"), QStringLiteral("28"));
    }

    // Transfer prices.
    if (Marcado(d.In_Oper_Exterior)) {
        const int g = e.Topo(QStringLiteral("Preços de Transferência"), QString(), true);
        const int operacoes = e.Sob(g, QStringLiteral("Operações com Exterior"), QString(), true);
        // Export and import groups exist only for linked persons. With no group before this one,
        // the linked case fills positions 1 to 9, while the other case stops at 3 with sheet 29B.
        if (Marcado(d.In_Oper_Exterior_Pessoa)) {
            e.Sob(operacoes, QStringLiteral("Operações com o Exterior - Pessoa Vinculada - F29A"),
                  QStringLiteral("29A"));
            const int exportacoes = e.Sob(g, QStringLiteral("Exportações"), QString(), true);
            e.Sob(exportacoes, QStringLiteral("Exportações - F30"), QStringLiteral("30"));
            e.Sob(exportacoes, QStringLiteral("Contratantes das Exportações - F31"),
                  QStringLiteral("31"));
            const int importacoes = e.Sob(g, QStringLiteral("Importações"), QString(), true);
            e.Sob(importacoes, QStringLiteral("Importações - F32"), QStringLiteral("32"));
            e.Sob(importacoes, QStringLiteral("Contratantes das Importações - F33"),
                  QStringLiteral("33"));
        } else {
            e.Sob(operacoes,
                  QStringLiteral("Operações com o Exterior - Pessoa Não Vinculada - F29B"),
                  QStringLiteral("29B"));
        }
    }

    // Participations abroad.
    if (Marcado(d.In_Lucro_Exterior)) {
        const int g = e.Topo(QStringLiteral("Participações no Exterior"), QString(), true);
        e.Sob(g, QStringLiteral("Participações no Exterior - F34"), QStringLiteral("34"));
        e.Sob(g, QStringLiteral("Resultado do Período de Apuração - F35"), QStringLiteral("35"));
    }

    // Financial statements.
    if (UmDe(t, QStringLiteral("1 4 6 7 8 9"))) {
        const int g = e.Topo(QStringLiteral("Demonstrações Financeiras"), QString(), true);
        const QString v = Variante_Balanco();
        if (!v.isEmpty()) {
            // The letter goes onto title and code alike: variant "D" gives a title ending in F36D
            // and the code "36D".
            e.Sob(g, QStringLiteral("Ativo - Balanço Patrimonial - F36") + v,
                  QStringLiteral("36") + v);
            e.Sob(g, QStringLiteral("Passivo - Balanço Patrimonial - F37") + v,
                  QStringLiteral("37") + v);
        }
        if (Real(t))
            e.Sob(g, QStringLiteral("Lucros ou Prejuízos Acumulados - F38"), QStringLiteral("38"));
        // Form "7" with entity "06" and a qualification that is not general, "2" or "3" therefore
        // shows 36D and 37D but no sheet 39.
        if (imune && entidade != QLatin1String("06"))
            e.Sob(g, QStringLiteral("Origem e Aplicação de Recursos - F39"), QStringLiteral("39"));
    }

    // Economic information.
    const bool comercio = Marcado(d.In_Comercio_Eletronico);
    const bool royRecebidos = Marcado(d.In_Royalties_Recebidos);
    const bool royPagos = Marcado(d.In_Royalties_Pagos);
    const bool rendimentos = Marcado(d.In_Rendimentos_Brasil_Exterior);
    const bool pagamentos = Marcado(d.In_Pagamentos_Brasil_Exterior);
    const bool inovacao = Marcado(d.In_Inovacao_Tecnologica);
    const bool capacitacao = Marcado(d.In_Capacitacao_Informatica);
    const bool repes = Marcado(d.In_Repes_Recap);
    const bool polo = Marcado(d.In_Polo_Manaus);
    // Must name every answer used inside the block; a sheet added below under a new answer would
    // not appear alone unless that answer joins this test.
    if (comercio || royRecebidos || royPagos || rendimentos || pagamentos || inovacao ||
        capacitacao || repes || polo) {
        const int g = e.Topo(QStringLiteral("Informações Econômicas"), QString(), true);
        if (comercio) {
            e.Sob(g, QStringLiteral("Comércio Eletrônico e Tecnologia da Informação - F40"),
                  QStringLiteral("40"));
            e.Sob(g, QStringLiteral("Comércio Eletrônico - F41"), QStringLiteral("41"));
        }
        if (royRecebidos)
            e.Sob(g, QStringLiteral("Royalties Recebidos do Brasil e do Exterior - F42"),
                  QStringLiteral("42"));
        if (rendimentos)
            e.Sob(g,
                  QStringLiteral(
                      "Rendimentos de Serviços, Juros e Divid. Recebidos do Brasil/Exterior - F43"),
                  QStringLiteral("43"));
        if (royPagos)
            e.Sob(g,
                  QStringLiteral("Royalties Pagos a Beneficiários do Brasil e do Exterior - F44"),
                  QStringLiteral("44"));
        if (pagamentos)
            e.Sob(
                g,
                QStringLiteral(
                    "Pagtos./Remessas a Título Serv., Juros/Divid. a Benef. Brasil/Exterior - F45"),
                QStringLiteral("45"));
        if (inovacao)
            e.Sob(g, QStringLiteral("Inovação Tecnológica e Desenvolvimento Tecnológico - F46"),
                  QStringLiteral("46"));
        if (capacitacao)
            e.Sob(g, QStringLiteral("Capacitação de Informática e Inclusão Digital - F47"),
                  QStringLiteral("47"));
        if (repes)
            e.Sob(g, QStringLiteral("Repes, Recap, Padis, PATVD ou Reidi - F48"),
                  QStringLiteral("48"));
        if (polo)
            e.Sob(g, QStringLiteral("Pólo Industrial de Manaus e Amazônia Ocidental - F49"),
                  QStringLiteral("49"));
    }

    // General information, in every declaration.
    const int g = e.Topo(QStringLiteral("Informações Gerais"), QString(), true);
    // Exactly one of 51A and 51B is written, and sheet 50 goes only with 51A.
    if (!imune) {
        e.Sob(g, QStringLiteral("Identificação de Sócios ou Titular - F50"), QStringLiteral("50"));
        e.Sob(g,
              QStringLiteral("Rendimentos de Dirigentes, Conselheiros, Sócios ou Titular - F51A"),
              QStringLiteral("51A"));
    } else {
        e.Sob(g, QStringLiteral("Rendimentos de Dirigentes e Conselheiros - F51B"),
              QStringLiteral("51B"));
    }
    if (Marcado(d.In_Participacao_Coligadas))
        e.Sob(g, QStringLiteral("Coligadas ou Controladas - F52"), QStringLiteral("52"));
    // Both parts are needed: situation "1" with event "1" or "4" leaves the sheet out.
    if (d.In_Situacao_Declaracao == "1" && !UmDe(d.In_Evento, QStringLiteral("1 4")))
        e.Sob(g, QStringLiteral("Dados de Sucessoras - F53"), QStringLiteral("53"));
    // Leaves out the same case in which Ficha_18 gives no sheet: an immune or exempt entity with
    // assessment form "3".
    if (!(imune && d.In_Forma_Apuracao == "3"))
        e.Sob(g, QStringLiteral("IR, CSLL e Contribuição Previdenciária Retidos na Fonte - F54"),
              QStringLiteral("54"));
    if (Marcado(d.In_Ativo_Exterior))
        e.Sob(g, QStringLiteral("Ativos no Exterior - F55"), QStringLiteral("55"));
    // For the others the answer alone decides; an immune or exempt entity must also be of type
    // "06", "11" or "12".
    if (Marcado(d.In_Fundos_Clubes) && (!imune || UmDe(entidade, QStringLiteral("06 11 12"))))
        e.Sob(g, QStringLiteral("Fundos/Clubes de Investimento - F56"), QStringLiteral("56"));
    if (Marcado(d.In_Doacoes_Eleitorais) && !imune)
        e.Sob(g, QStringLiteral("Doações a Campanhas Eleitorais - F57"), QStringLiteral("57"));
    if (Marcado(d.In_Pj_Com_Exportadora) && !imune)
        e.Sob(g, QStringLiteral("Detalhamento das Exportações da Comercial Exportadora - F58"),
              QStringLiteral("58"));
    if (Marcado(d.In_Efetuou_Vendas_Exportadora) && !imune)
        e.Sob(
            g,
            QStringLiteral("Vendas a Comercial Exportadora com Fim Específico de Exportação - F59"),
            QStringLiteral("59"));
    // The entity type counts only for forms "6" and "7", so an "06" still stored under another
    // form does not remove the sheet.
    if (!imune || entidade != QLatin1String("06"))
        e.Sob(g, QStringLiteral("Receita de Vendas por CNAE - F60"), QStringLiteral("60"));
    // Immune and exempt entities have no sheet 61.
    if (Real(t))
        e.Sob(g, QStringLiteral("Outras Informações - F61A"), QStringLiteral("61A"));
    // Shares no form with the list in Real, so 61A and 61B never appear together.
    if (UmDe(t, QStringLiteral("0 2 3 5")))
        e.Sob(g, QStringLiteral("Outras Informações - F61B"), QStringLiteral("61B"));
    if (Marcado(d.In_Refis) && !imune)
        e.Sob(g, QStringLiteral("Refis - F62A"), QStringLiteral("62A"));
    if (Marcado(d.In_Refis) && imune)
        e.Sob(g, QStringLiteral("Refis - F62B"), QStringLiteral("62B"));
    if (Marcado(d.In_Paes))
        e.Sob(g, QStringLiteral("Paes - F63"), QStringLiteral("63"));
}

void Monta_Pasta_Previdenciarias(int pasta) {
    Escritor e(pasta);
    e.Topo(QStringLiteral("Informações Previdenciárias - F64"), QStringLiteral("64"));
}

// Folder numbers depend on the answers. Form "0" gives registration 0, information 1 and social
// security 2; with IRPJ, CSLL and IPI all present, information moves to 4 and social security to
// 5.
void Monta_Pastas() {
    const RegDeclaracao& d = Declaracao_Atual;
    Limpa_Pastas();
    int pasta = 0;
    // The number is captured by reference and raised only after the rule returns, so name and
    // entries go to the same folder and the numbers have no gaps when a folder is skipped.
    const auto Nova = [&pasta](const QString& nome, void (*regra)(int)) {
        Pastas[pasta].Nome = nome;
        regra(pasta);
        ++pasta;
    };
    Nova(PastaCadastro, Monta_Pasta_Cadastro);
    if (d.In_Forma_Tributacao != "0") {
        // The IRPJ folder stands even when none of its rules yields a sheet.
        if (!Imune_Isenta(d.In_Forma_Tributacao))
            Nova(PastaIRPJ, Monta_Pasta_IRPJ);
        if (Ha_CSLL())
            Nova(PastaCSLL, Monta_Pasta_CSLL);
        if (d.In_IPI == "1")
            Nova(PastaIPI, Monta_Pasta_IPI);
    }
    Nova(PastaInformacoes, Monta_Pasta_Informacoes);
    Nova(PastaPrevidenciarias, Monta_Pasta_Previdenciarias);
    // Holds the number of the last folder, not how many there are: three folders give 2. Loops
    // over the folders therefore run up to and including it.
    Qtd_Pastas = pasta - 1;
    // Called last, once tables and folder number are complete, so the callback can read them.
    // Fichas_Declaracao is not yet refilled at this point.
    if (Atualiza_Botoes_Pastas)
        Atualiza_Botoes_Pastas();
}

// Rebuilds the folders itself, so the list always matches the current answers. Form "0" with no
// optional answer marked gives nine lines: 01, 02 and 03, then 50, 51A, 54, 60 and 61B, then 64.
void Monta_Fichas_Declaracao() {
    Monta_Pastas();
    // All lines are emptied first: a shorter list would otherwise be followed by leftover sheets
    // instead of the empty code that ends it.
    for (LinhaFichaDeclaracao& linha : Fichas_Declaracao)
        linha.fill(QString());
    int n = 0;
    for (int pasta = 0; pasta <= Qtd_Pastas; ++pasta) {
        for (int i = 1; i <= Pastas[pasta].Qtd_Nos; ++i) {
            const QString codigo = Nos_Pastas[pasta][i].Codigo_Ficha;
            // Headings have no code and take no line; n moves only for sheets, which keeps the
            // list free of gaps.
            if (codigo.isEmpty())
                continue;
            LinhaFichaDeclaracao& linha = Fichas_Declaracao[n++];
            const auto Dado = [&codigo](int coluna) {
                return Obtem_Dado_Ficha(codigo, coluna).toString();
            };
            linha[FD_Nu_Max_Colunas] = Dado(TF_Nu_Max_Colunas);
            linha[FD_Codigo] = codigo;
            // The folder's number in Pastas for this run, valid until the folders are built again.
            linha[FD_Pasta] = QString::number(pasta);
            linha[FD_No_Tabela] = Dado(TF_No_Tabela);
            linha[FD_In_Mensal_Trimestral_Anual] = Dado(TF_In_Mensal_Trimestral_Anual);
            linha[FD_No_Descricao] = Dado(TF_No_Descricao);
            linha[FD_No_Pasta] = Dado(TF_No_Pasta);
        }
    }
}

// Gives the codes in display order, folder after folder. When every line is in use there is no
// empty code to stop at, and the loop ends with the table.
QStringList Codigos_Fichas_Declaracao() {
    QStringList codigos;
    for (const LinhaFichaDeclaracao& linha : Fichas_Declaracao) {
        if (linha[FD_Codigo].isEmpty())
            break;
        codigos << linha[FD_Codigo];
    }
    return codigos;
}

// Finds a folder by name because its number shifts with the folders before it. A folder that the
// current answers leave out gives -1, so callers must test the result before using it as an index.
int Indice_Pasta(const QString& nome) {
    for (int i = 0; i <= Qtd_Pastas && i < MaxPastas; ++i)
        if (Pastas[i].Nome == nome)
            return i;
    return -1;
}
