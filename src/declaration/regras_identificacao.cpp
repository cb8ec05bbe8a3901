/*
 * Holds the identification rules as one table and runs them over a flat copy of the identification
 * fields. Each row names its pass, check number and field, and has a function that returns a
 * message code, or an empty text when the rule holds. Identificacao_Gravada builds the flat copy
 * from a new declaration's record, and Primeira_Quebra walks the table and stops at the first
 * code. Several rules ask the database through the pointer kept in that copy. Row order therefore
 * decides which message is reported when more than one rule is broken.
 */
#include "declaration/regras_identificacao.h"

#include "declaration/criticas_nova.h"
#include "declaration/nova_declaracao.h"
#include "declaration/periodos.h"

namespace {

// An empty text means that the rule holds; Primeira_Quebra tests for just that.
QString Se(bool quebra, const char* codigo) {
    return quebra ? QString::fromLatin1(codigo) : QString();
}

// The quarter (1 to 4) of the month of a DDMM date; 0 when the month is no number.
int Trimestre(const QString& ddmm) {
    bool ok = false;
    // Month 06 gives (6 - 1) / 3 + 1 = 2.
    const int mes = ddmm.mid(2, 2).toInt(&ok);
    return ok && mes >= 1 && mes <= 12 ? (mes - 1) / 3 + 1 : 0;
}

// Whether a quarter outside the period (fora) or inside it has a flag other than "0"
// (zero false) or equal to "0" (zero true).
bool Algum(const IdentificacaoR01& r, const QString& flags, bool fora, bool zero) {
    // For a period from April to September these are 2 and 3, so quarters 1 and 4 are outside. An
    // unreadable end gives 0 and puts all four quarters outside.
    const int primeiro = Trimestre(r.inicio), ultimo = Trimestre(r.fim);
    for (int q = 1; q <= 4; ++q) {
        const bool dentro = q >= primeiro && q <= ultimo;
        // The first comparison picks the side asked for. A missing flag reads as empty and so
        // counts as other than "0".
        if (dentro != fora && (flags.mid(q - 1, 1) == QLatin1String("0")) == zero)
            return true;
    }
    return false;
}

bool Q23(const IdentificacaoR01& r) {
    return Em(r.qualificacao, {"2", "3"});
}

bool Sim(const IdentificacaoR01& r, int ordem) {
    return r.Opcao(ordem) == QLatin1String("1");
}

// Rules that serve several fields.
// The answers that immune and exempt entities do not give.
QString Imune_Responde(const IdentificacaoR01& r, int o) {
    // The answer must be exactly "0": a blank one breaks the rule too, unlike in the rules built
    // on Sim, which object only to "1".
    return Se(r.Forma({"6", "7"}) && r.Opcao(o) != QLatin1String("0"), "900240");
}
// The trading-company answers, by the rule the new-declaration window offers them.
QString Exportadora(const IdentificacaoR01& r, int o) {
    return Se(!Responde_Comercial_Exportadora(r.forma, r.qualificacao) &&
                  r.Opcao(o) != QLatin1String("0"),
              "900240");
}
// Exploration profit (36) and rural activity (38) ask for the real profit of a company
// in general.
QString Real_Em_Geral(const IdentificacaoR01& r, int o) {
    return Se((r.Forma({"2", "3", "5", "6", "7"}) || Q23(r)) && Sim(r, o), "900440");
}

using P = PassoR01;

// The rows, in the order the import runs them: the format pass's rules that hold a field
// to the code table the window's list reads or tie it to the others, then the
// consistency checks by their number (check 28, the
// desenquadramento date, and checks 1 to 9, the receipt, event and period dates, are
// the import's alone: the window's date fields hold them as they are typed).
// clang-format off
const RegraIdentificacao Regras[] = {
    {P::Formato, 0, 8, [](const IdentificacaoR01& r, int) { return Se(!Evento_Aceito(*r.banco, r.evento), "900240"); }},
    {P::Formato, 0, 15, [](const IdentificacaoR01& r, int) { return Se(!Qualificacao_Aceita(*r.banco, r.qualificacao), "900240"); }},
    {P::Formato, 0, 28, Imune_Responde},
    {P::Formato, 0, 29, Imune_Responde},
    {P::Formato, 0, 30, Imune_Responde},
    {P::Formato, 0, 31, Imune_Responde},
    {P::Formato, 0, 35, Imune_Responde},
    {P::Formato, 0, 40, Exportadora},
    {P::Formato, 0, 41, Exportadora},
    {P::Formato, 0, 42, [](const IdentificacaoR01& r, int) { return Se(!Tipo_Entidade_Aceito(*r.banco, r.entidade), "900240"); }},

    // Qualification and assessment against the form of taxation and Refis.
    {P::Consistencia, 10, 15, [](const IdentificacaoR01& r, int) { return Se(r.Forma({"6", "7"}) && r.qualificacao != QLatin1String("0"), "900330"); }},
    {P::Consistencia, 11, 15, [](const IdentificacaoR01& r, int) {
         // With check 10 this ties qualification "0" to forms "6" and "7"; check 12 can then pass
         // over "0" without a message of its own.
         return Se(r.Forma({"1", "2", "3", "4", "5", "8", "9"}) && r.qualificacao == QLatin1String("0"), "900340");
     }},
    {P::Consistencia, 12, 15, [](const IdentificacaoR01& r, int) { return Critica_Qualificacao(*r.banco, r.forma, r.refis, r.qualificacao); }},
    {P::Consistencia, 13, 16, [](const IdentificacaoR01& r, int) { return Se(r.Forma({"1", "4"}) && Em(r.apuracao, {"0", "3"}), "900360"); }},
    {P::Consistencia, 14, 16, [](const IdentificacaoR01& r, int) { return Se(r.Forma({"2", "3", "5"}) && Em(r.apuracao, {"0", "1", "3"}), "900370"); }},
    {P::Consistencia, 15, 16, [](const IdentificacaoR01& r, int) { return Se(r.Forma({"6", "7"}) && r.apuracao == QLatin1String("0"), "900365"); }},
    {P::Consistencia, 16, 16, [](const IdentificacaoR01& r, int) { return Se(r.Forma({"8", "9"}) && Em(r.apuracao, {"1", "2", "3"}), "900375"); }},

    // The arbitrated quarters.
    {P::Consistencia, 17, 17, [](const IdentificacaoR01& r, int) { return Se(r.Forma({"3", "4", "5"}) && Algum(r, r.arbitrados, true, false), "900380"); }},
    {P::Consistencia, 17, 17, [](const IdentificacaoR01& r, int) {
         // Forms "4" and "5" mix arbitrated quarters with others, so the period needs at least one
         // of each. For quarters 2 to 4, "0000" gives 900390, "0111" gives 900400 and "0011"
         // passes. With flags of "0" and "1", a period within a single quarter always gets one of
         // the two codes.
         if (!r.Forma({"4", "5"}))
             return QString();
         bool todos0 = true, todos1 = true;
         // If the start is unreadable the loop does not run, both flags stay true and the result
         // is 900390.
         for (int q = Trimestre(r.inicio); q >= 1 && q <= Trimestre(r.fim); ++q) {
             todos0 = todos0 && r.arbitrados.mid(q - 1, 1) == QLatin1String("0");
             todos1 = todos1 && r.arbitrados.mid(q - 1, 1) == QLatin1String("1");
         }
         return todos0 ? QStringLiteral("900390") : Se(todos1, "900400");
     }},
    {P::Consistencia, 17, 17, [](const IdentificacaoR01& r, int) { return Se(r.Forma({"3"}) && Algum(r, r.arbitrados, false, true), "900420"); }},
    {P::Consistencia, 17, 17, [](const IdentificacaoR01& r, int) {
         // Form "9" falls under this rule although Calcula_Periodos marks arbitrated quarters for
         // it; Identificacao_Gravada therefore hands over "0000" for that form.
         return Se(!r.Forma({"3", "4", "5"}) && r.arbitrados.trimmed() != QLatin1String("0000"), "900430");
     }},

    // The per-quarter regimes of forms 8 and 9.
    {P::Consistencia, 18, 18, [](const IdentificacaoR01& r, int) { return Se(r.Forma({"8", "9"}) && Algum(r, r.regimes, true, false), "900380"); }},
    {P::Consistencia, 18, 18, [](const IdentificacaoR01& r, int) { return Se(r.Forma({"8", "9"}) && Algum(r, r.regimes, false, true), "900395"); }},
    {P::Consistencia, 18, 18, [](const IdentificacaoR01& r, int) {
         // Only a null text breaks the rule: a row with empty estimate quarters is still a valid
         // combination. The form is tested first, so other forms cause no query. The situation
         // goes in unchanged, since the lookup itself takes account of desenquadramento.
         return Se(r.Forma({"8", "9"}) &&
                       Combinacao_Trimestres(*r.banco, r.refis, r.forma, r.situacao, r.desenquadramento, r.regimes).isNull(),
                   "900397");
     }},
    {P::Consistencia, 18, 18, [](const IdentificacaoR01& r, int) { return Se(!r.Forma({"8", "9"}) && r.regimes != QLatin1String("0000"), "900445"); }},

    // The answers against the form, Refis, qualification and entity type.
    {P::Consistencia, 19, 20, [](const IdentificacaoR01& r, int o) {
         // Form "6" may never answer "1", and form "7" only with entity type "06", "11" or "12".
         return Se((r.Forma({"6"}) || (r.Forma({"7"}) && !Em(r.entidade, {"06", "11", "12"}))) && Sim(r, o), "900355");
     }},
    {P::Consistencia, 20, 32, [](const IdentificacaoR01& r, int o) { return Se(r.Forma({"6", "7"}) && Sim(r, o), "900330"); }},
    {P::Consistencia, 21, 33, [](const IdentificacaoR01& r, int o) { return Se(r.Opcao(32) == QLatin1String("0") && Sim(r, o), "900335"); }},
    {P::Consistencia, 22, 34, [](const IdentificacaoR01& r, int o) {
         // Forms "2" and "5" may answer "1" here only when Refis is not "0".
         return Se((r.Forma({"6", "7"}) || (r.Forma({"2", "5"}) && r.refis == QLatin1String("0"))) && Sim(r, o), "900500");
     }},
    {P::Consistencia, 23, 36, Real_Em_Geral},
    {P::Consistencia, 24, 37, [](const IdentificacaoR01& r, int o) {
         // Of forms "1" to "9" this leaves "2" and "5", and those only with Refis other than "0"
         // and a qualification other than "2" or "3".
         return Se((r.Forma({"1", "3", "4", "6", "7", "8", "9"}) || r.refis == QLatin1String("0") || Q23(r)) && Sim(r, o), "900443");
     }},
    {P::Consistencia, 25, 38, Real_Em_Geral},
    {P::Consistencia, 26, 39, [](const IdentificacaoR01& r, int o) { return Se(r.Forma({"2", "3", "5", "6", "7"}) && Sim(r, o), "900510"); }},
    {P::Consistencia, 27, 42, [](const IdentificacaoR01& r, int) { return Critica_Tipo_Entidade(*r.banco, r.forma, r.refis, r.entidade); }},

    // The CSLL 15 % and RTT answers against the assessment.
    {P::Consistencia, 29, 46, [](const IdentificacaoR01& r, int) { return Se(r.apuracao != QLatin1String("3") && r.csll15 == QLatin1String("0"), "901170"); }},
    {P::Consistencia, 30, 46, [](const IdentificacaoR01& r, int) { return Se(r.apuracao == QLatin1String("3") && Em(r.csll15, {"1", "2"}), "901175"); }},
    {P::Consistencia, 31, 47, [](const IdentificacaoR01& r, int) {
         // Form "3" is settled here whatever its assessment, so an answer of "0" passes for it,
         // while form "1" with assessment "2" and answer "0" reaches the last line and gets
         // 901170.
         if (r.Forma({"3"}))
             return Se(Em(r.rtt, {"1", "2"}), "901180");
         if (r.apuracao == QLatin1String("3"))
             return Se(Em(r.rtt, {"1", "2"}), "901175");
         return Se(r.rtt == QLatin1String("0"), "901170");
     }},
};
// clang-format on

} // namespace

// The order is that of the import's fields 19 to 41, so index 17 is field 36 (exploration profit)
// and index 19 is field 38 (rural activity). Identificacao_Gravada joins the answers in this
// order, and the rules ask for them by field number: an entry added or moved in the middle would
// shift the later answers onto the wrong rules.
Fixo<1> RegNovaDeclaracao::*const Opcoes_R01[23] = {
    &RegNovaDeclaracao::In_IPI,
    &RegNovaDeclaracao::In_Fundos_Clubes,
    &RegNovaDeclaracao::In_Ativo_Exterior,
    &RegNovaDeclaracao::In_Participacao_Coligadas,
    &RegNovaDeclaracao::In_Comercio_Eletronico,
    &RegNovaDeclaracao::In_Royalties_Recebidos,
    &RegNovaDeclaracao::In_Royalties_Pagos,
    &RegNovaDeclaracao::In_Rendimentos_Brasil_Exterior,
    &RegNovaDeclaracao::In_Pagamentos_Brasil_Exterior,
    &RegNovaDeclaracao::In_Inovacao_Tecnologica,
    &RegNovaDeclaracao::In_Capacitacao_Informatica,
    &RegNovaDeclaracao::In_Repes_Recap,
    &RegNovaDeclaracao::In_Polo_Manaus,
    &RegNovaDeclaracao::In_Oper_Exterior,
    &RegNovaDeclaracao::In_Oper_Exterior_Pessoa,
    &RegNovaDeclaracao::In_Lucro_Exterior,
    &RegNovaDeclaracao::In_Doacoes_Eleitorais,
    &RegNovaDeclaracao::In_Lucro_Exploracao,
    &RegNovaDeclaracao::In_Isencao_Reducao,
    &RegNovaDeclaracao::In_AtivRural,
    &RegNovaDeclaracao::In_FinorFinamFunres,
    &RegNovaDeclaracao::In_Pj_Com_Exportadora,
    &RegNovaDeclaracao::In_Efetuou_Vendas_Exportadora,
};

// The match is exact, so "6" is not "06" and a code padded with blanks is not found.
bool Em(const QString& codigo, std::initializer_list<const char*> lista) {
    for (const char* x : lista)
        if (codigo == QLatin1String(x))
            return true;
    return false;
}

bool IdentificacaoR01::Forma(std::initializer_list<const char*> formas) const {
    return Em(forma, formas);
}

// Brings the record into the shape the rules expect of an import. Fields that Calcula_Periodos
// fills in as results, and not as choices of the form at hand, are replaced by their neutral
// value, or the rules would object to them.
IdentificacaoR01 Identificacao_Gravada(const RegNovaDeclaracao& d, db::Banco& banco) {
    IdentificacaoR01 r;
    const bool oitoNove = Em(d.In_Forma_Tributacao, {"8", "9"});
    r.situacao = d.In_Situacao_Declaracao;
    r.evento = d.In_Evento;
    r.refis = d.In_Refis;
    r.forma = d.In_Forma_Tributacao;
    r.qualificacao = d.In_Qualificacao_PJ;
    // Calcula_Periodos stores "2" for forms "8" and "9", which check 16 would refuse with 900375.
    r.apuracao = oitoNove ? QStringLiteral("0") : d.In_Forma_Apuracao.texto();
    r.inicio = d.Da_Periodo_Inicial;
    r.fim = d.Da_Periodo_Final;
    r.arbitrados = oitoNove ? QStringLiteral("0000") : d.In_Trimestres_Arbitramento.texto();
    // For the other forms the stored regimes are derived ones, and the last row of check 18
    // accepts only "0000" there.
    r.regimes = oitoNove ? d.In_Trimestres_Apuracao_IR_CSLL.texto() : QStringLiteral("0000");
    for (Fixo<1> RegNovaDeclaracao::*const o : Opcoes_R01)
        r.opcoes += (d.*o).texto();
    // The rules compare with two-character codes such as "00" and "06", so padding has to go.
    r.entidade = QString(d.In_Tipo_Entidade_Imunes_Isentas.texto()).remove(QLatin1Char(' '));
    r.desenquadramento = d.In_Desenquadramento;
    r.csll15 = d.In_PJ_Sujeita_Aliquota_CSLL_15;
    r.rtt = d.In_Optante_RTT;
    // Only the address is kept, so the database object must outlive the result.
    r.banco = &banco;
    return r;
}

std::span<const RegraIdentificacao> Regras_Identificacao() {
    return Regras;
}

// Goes through the whole table once for each pass, so every format rule runs before the first
// consistency check, wherever its row stands. The field number is handed to the function, which
// lets one function serve several rows, and is returned with the code. When no rule is broken the
// code is empty.
QuebraIdentificacao Primeira_Quebra(const IdentificacaoR01& r) {
    for (const PassoR01 passo : {PassoR01::Formato, PassoR01::Consistencia})
        for (const RegraIdentificacao& regra : Regras)
            if (regra.passo == passo)
                if (const QString c = regra.critica(r, regra.ordem); !c.isEmpty())
                    return {c, regra.ordem};
    return {};
}

// Accepts the event when at least one row of the table carries its code.
bool Evento_Aceito(db::Banco& banco, const QString& evento) {
    return banco.Valor(QStringLiteral("Select count(*) from CB_SITUACAO Where In_Situacao = ?"), {evento}).toLongLong() > 0;
}

bool Qualificacao_Aceita(db::Banco& banco, const QString& qualificacao) {
    return banco.Valor(QStringLiteral("Select count(*) from CB_QUALIFICACAO Where In_Qualificacao = ?"), {qualificacao})
               .toLongLong() > 0;
}

bool Tipo_Entidade_Aceito(db::Banco& banco, const QString& tipo) {
    // "00" is accepted without asking the table; whether it suits the form is left to
    // Critica_Tipo_Entidade.
    return tipo == QLatin1String("00") ||
           banco.Valor(QStringLiteral("Select count(*) from CB_TIPO_ENTIDADE_IMUNES_ISENTAS "
                                      "Where Co_Tipo_Entidade_Imunes_Isentas = ?"),
                       {tipo})
                   .toLongLong() > 0;
}

QString Critica_Qualificacao(db::Banco& banco, const QString& forma, const QString& refis, const QString& qualificacao) {
    // For forms "6" and "7" the list of Codigos_Qualificacao is matched against the entity type
    // instead, in Critica_Tipo_Entidade. Qualification "0" is left to check 11.
    if (Em(forma, {"6", "7"}) || qualificacao == QLatin1String("0"))
        return QString();
    return Se(!Codigos_Qualificacao(banco, forma, refis).contains(qualificacao), "900350");
}

// Outside forms "6" and "7" only "00" passes. Within them the type must be in the list for the
// form and Refis, and the code tells the cases apart: 900450 for form "6", and for form "7" 900465
// with Refis "1" and 900460 otherwise.
QString Critica_Tipo_Entidade(db::Banco& banco, const QString& forma, const QString& refis, const QString& tipo) {
    if (!Em(forma, {"6", "7"}))
        return Se(tipo != QLatin1String("00"), "900470");
    if (Codigos_Qualificacao(banco, forma, refis).contains(tipo))
        return QString();
    if (forma == QLatin1String("6"))
        return QStringLiteral("900450");
    return refis == QLatin1String("1") ? QStringLiteral("900465") : QStringLiteral("900460");
}
