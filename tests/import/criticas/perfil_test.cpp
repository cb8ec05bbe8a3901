// Which sheets and variants a declaration may receive: the rules by choices and by
// the rows the run stored, and the sheet lists of the declaration profiles, against
// which no record may vanish without an issue.

#include "criticas_teste.h"
#include "shell/fichas_declaracao.h"
#include "shell/perfis_declaracao.h"

#include <vector>

namespace {

using namespace perfis_declaracao;
using importacao::Critica_LetraFicha;
using importacao::Critica_Perfil;
using importacao::NaLista;

// One stored declaration serves a whole test. Monta changes the choices held in Declaracao_Atual
// and Guarda adds the rows that an earlier part of the run would have stored, so a profile and its
// stored rows can be varied apart.
class Perfil : public CriticasTeste {
  protected:
    void SetUp() override
    {
        CriticasTeste::SetUp();
        id = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
    }
    // The declaration's choices as the adjustment sets them, on the created row.
    void Monta(const Ajuste& ajuste)
    {
        // Base runs before the adjustment, which then overrides it. The id is set last, so
        // whatever the two write there, the choices point at the created row and at the rows
        // Guarda stores under it.
        Base(Declaracao_Atual);
        ajuste(Declaracao_Atual);
        Declaracao_Atual.In_Declaracao = id;
        Monta_Fichas_Declaracao();
    }
    // Takes words separated by spaces and inserts one row for each. An empty text stores nothing,
    // and a word outside the four kinds is passed over without a failure, so a misspelt one shows
    // up only through the expected result.
    void Guarda(const QString& quais)
    {
        for (const QString& g : quais.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (g == QLatin1String("estabelecimento"))
                Banco_Dados.Execute(QStringLiteral("Insert into IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento) Values (?, '000181')"), {id});
            else if (g.startsWith(QLatin1String("operacao")))
                Banco_Dados.Execute(QStringLiteral("Insert into TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, Co_Tipo_Operacao) Values (?, ?, ?)"),
                                    {id, g.mid(8, 2), g.mid(11, 1)});
            else if (g == QLatin1String("empresa"))
                Banco_Dados.Execute(QStringLiteral("Insert into LE_LUCROS_EXTERIOR (In_Declaracao) Values (?)"), {id});
            else if (g == QLatin1String("sucessora"))
                Banco_Dados.Execute(QStringLiteral("Insert into PJ_DADOS_SUCESSORAS (In_Declaracao, Nu_CNPJ_Sucessora, N) Values (?, '11444777000161', 1)"), {id});
        }
    }
    // Set in SetUp. Guarda writes its rows under this id, and the issues are expected to name it
    // as their declaration.
    qint32 id = 0;
};

// A special situation with the given event code. The lambda keeps the pointer and not a copy of
// the text, so the argument must outlive it, as a string literal does.
Ajuste Evento(const char* e) { return [=](RegDeclaracao& d) { d.In_Situacao_Declaracao = "1"; d.In_Evento = e; }; }
const Ajuste Nada = [](RegDeclaracao&) {};
// Both flags are needed for the related-party sheets: with In_Oper_Exterior alone, R30 is refused
// with 900020. Casos copies this object and Nada while it is being initialised, so both must stay
// defined above it.
const Ajuste Exterior = Marca({&RD::In_Oper_Exterior, &RD::In_Oper_Exterior_Pessoa});

struct Caso {
    const char* nome;
    Ajuste escolhas;
    // Record type as Critica_Perfil receives it, with the "R" and, where the sheet has variants,
    // the letter. The issue must carry the same text as its key.
    const char* tipo;
    // Words for Guarda, stored after the choices are set and before the record is judged.
    const char* guardados;
    // The expected answer. When it is true the run must hold no issue, and the three fields below
    // are not compared.
    bool aceito;
    const char* codigo;
    // Level of the issue. Refusal does not imply one fixed level: form 8 turns R04A away with "4",
    // while form 2 turns the same record away with "2".
    const char* nivel;
    int ordem;
};

// clang-format off
const std::vector<Caso> Casos = {
    {"forma 8: ficha 38 aceita",             Forma("8"), "R38", "", true, "", "", 0},
    {"forma 8: ficha 04 avisada e recusada", Forma("8"), "R04A", "", false, "900025", "4", 1},
    {"forma 2: ficha 04 recusada",           Forma("2"), "R04A", "", false, "900020", "2", 1},
    {"R20 sem estabelecimento",              Marca({&RD::In_IPI}), "R20", "", false, "900795", "2", 1},
    {"R20 com estabelecimento",              Marca({&RD::In_IPI}), "R20", "estabelecimento", true, "", "", 0},
    {"R19 sem IPI",                          Nada, "R19", "", false, "900020", "2", 1},
    {"R31 sem operação 30",                  Exterior, "R31", "operacao32-1", false, "900705", "2", 1},
    {"R31 com operação 30",                  Exterior, "R31", "operacao30-1", true, "", "", 0},
    {"R33 sem operação 32",                  Exterior, "R33", "operacao30-1", false, "900745", "2", 1},
    {"R30 com operação 5 guardada",          Exterior, "R30", "operacao30-5", false, "900035", "2", 7},
    {"R32 com operação 5 guardada",          Exterior, "R32", "operacao32-5", false, "900045", "2", 7},
    {"R32 com operação 5 da ficha 30",       Exterior, "R32", "operacao30-5", true, "", "", 0},
    {"R30 sem vinculada",                    Marca({&RD::In_Oper_Exterior}), "R30", "", false, "900020", "2", 1},
    {"R35 sem participação",                 Marca({&RD::In_Lucro_Exterior}), "R35", "", false, "900747", "2", 1},
    {"R35 com participação",                 Marca({&RD::In_Lucro_Exterior}), "R35", "empresa", true, "", "", 0},
    {"isenta 06: ficha 39",                  Imune("7", "06", "1"), "R39", "", false, "900020", "2", 1},
    {"isenta 06: ficha 60",                  Imune("7", "06", "1"), "R60", "", false, "900020", "2", 1},
    {"isenta 06: ficha 36",                  Imune("7", "06", "1"), "R36D", "", true, "", "", 0},
    {"incorporada com sucessora guardada",   Evento("3"), "R53", "sucessora", false, "900055", "2", 1},
    {"incorporada sem sucessora",            Evento("3"), "R53", "", true, "", "", 0},
    {"cisão: segunda sucessora",             Evento("5"), "R53", "sucessora", true, "", "", 0},
    {"extinção: ficha 53",                   Evento("1"), "R53", "", false, "900020", "2", 1},
    {"imune com inovação",                   E({Imune("6", "01", "1"), Marca({&RD::In_Inovacao_Tecnologica})}), "R46", "", false, "900028", "2", 1},
    {"exportadora qualificação 2",           E({Forma("1", "2"), Marca({&RD::In_Pj_Com_Exportadora})}), "R58", "", false, "900029", "2", 1},
    {"estimativa que a declaração não tem",  Nada, "R16", "", false, "900020", "2", 1},
    {"ficha 02",                             Nada, "R02", "", true, "", "", 0},
    {"registro R80",                         Nada, "R80", "", true, "", "", 0},
};
// clang-format on

TEST_F(Perfil, TabelaDeEscolhasFichaELinhasGuardadas)
{
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.nome);
        // The declaration is shared by the cases, so rows left by one would decide the next. A
        // leftover "operacao32-5", for example, would refuse R32 in the following case, which
        // stores only "operacao30-5" and expects it to pass.
        Banco_Dados.Execute(QStringLiteral("Delete from IPI_ESTABELECIMENTOS"));
        Banco_Dados.Execute(QStringLiteral("Delete from TC_ENTRADAS_SAIDAS_EXTERIOR"));
        Banco_Dados.Execute(QStringLiteral("Delete from LE_LUCROS_EXTERIOR"));
        Banco_Dados.Execute(QStringLiteral("Delete from PJ_DADOS_SUCESSORAS"));
        Monta(c.escolhas);
        Guarda(QLatin1String(c.guardados));
        // A fresh run, so that the issue count below belongs to this case. The 9 is looked for
        // again in the issue's sequencia, as no line is passed to the call.
        NovaExecucao().SeqRegistro = 9;
        EXPECT_EQ(Critica_Perfil(*exec, QLatin1String(c.tipo)), c.aceito);
        if (c.aceito) {
            EXPECT_TRUE(exec->problemas.isEmpty());
            continue;
        }
        // Fatal on purpose: with an empty list the next line would read past its end. A failure
        // here ends the table, and the trace names the case that did it.
        ASSERT_EQ(exec->problemas.size(), 1);
        const importacao::Problema& p = exec->problemas[0];
        EXPECT_EQ(p.codigo, QLatin1String(c.codigo));
        EXPECT_EQ(p.nivel, QLatin1String(c.nivel));
        EXPECT_EQ(p.ordem, c.ordem);
        EXPECT_EQ(p.chave, QLatin1String(c.tipo));
        EXPECT_EQ(p.sequencia, 9);
        EXPECT_EQ(p.declaracao, id);
    }
}

// A list sheet's issue carries the line of the record judged: the one just read, or
// the one about to be read when the caller says so.
TEST_F(Perfil, ProblemaNaLinhaDoProprioRegistro)
{
    Monta(Imune("6", "01", "1"));
    NovaExecucao().SeqRegistro = 10;
    EXPECT_FALSE(Critica_Perfil(*exec, QStringLiteral("R50")));
    // Same run as the call above, so the two issues pile up in call order. The third argument
    // takes the place of SeqRegistro for this issue.
    EXPECT_FALSE(Critica_Perfil(*exec, QStringLiteral("R50"), 11));
    ASSERT_EQ(exec->problemas.size(), 2);
    EXPECT_EQ(exec->problemas[0].sequencia, 10);
    EXPECT_EQ(exec->problemas[1].sequencia, 11);
}

// The count is read at the call: the first type-5 export passes, the next is refused
// once the first is stored.
TEST_F(Perfil, ContagemLidaNaChamada)
{
    Monta(Exterior);
    EXPECT_TRUE(Critica_Perfil(*exec, QStringLiteral("R30")));
    // The run object stays the same between the two calls, so a count remembered in it from the
    // first call would let the second one through.
    Guarda(QStringLiteral("operacao30-5"));
    EXPECT_FALSE(Critica_Perfil(*exec, QStringLiteral("R30")));
}

struct CasoLetra {
    Ajuste escolhas;
    const char* ficha;
    // In the table, 0 goes with a letter that fits the choices, 1 with a letter the sheet has for
    // other choices, and 2 with a letter the sheet lacks. With form 1, "04A" gives 0 for
    // qualification 1 and 1 for qualification 2, and "04D" gives 2. "07X" gives 0 although its
    // letter is odd.
    int resposta;
};

TEST_F(Perfil, LetraDaFicha)
{
    // clang-format off
    const std::vector<CasoLetra> casos = {
        {Forma("1", "1"), "04A", 0}, {Forma("1", "2"), "04A", 1}, {Forma("1", "2"), "04B", 0},
        {Forma("8", "3"), "09C", 0}, {Forma("2"), "05A", 1},
        {Forma("1"), "04 ", 2}, {Forma("1"), "04D", 2}, {Forma("1"), "07X", 0},
        {Forma("1", "3"), "12B", 0}, {Forma("1", "3"), "12C", 2},
        {Forma("2"), "14A", 0}, {E({Forma("2"), Marca({&RD::In_Refis, &RD::In_Isencao_Reducao})}), "14A", 1},
        {E({Forma("2"), Marca({&RD::In_Refis, &RD::In_Isencao_Reducao})}), "14B", 0},
        {E({Forma("9"), Marca({&RD::In_Refis, &RD::In_Lucro_Exploracao})}), "14B", 0},
        {Imune("6", "01", "3"), "18B", 1}, {Imune("6", "01", "1"), "18B", 0}, {Forma("3"), "18A", 0},
        {Exterior, "29A", 0}, {Exterior, "29B", 1}, {Marca({&RD::In_Oper_Exterior}), "29B", 0},
        {Imune("7", "06", "1"), "36D", 0}, {Imune("7", "06", "1"), "36A", 1}, {Imune("7", "11", "1"), "37B", 0},
        {Imune("6", "01", "1"), "37A", 0}, {Imune("6", "01", "1"), "37E", 2},
        {Forma("1"), "51A", 0}, {Forma("1"), "51B", 1}, {Imune("7", "01", "1"), "51B", 0},
        {Forma("1"), "61A", 0}, {Forma("5"), "61B", 0}, {Forma("5"), "61A", 1}, {Forma("1"), "61C", 2},
    };
    // clang-format on
    for (const CasoLetra& c : casos) {
        // The choices have to be in Declaracao_Atual before the call, because the sheet text alone
        // does not settle the answer. Issues are not looked at here, so the run is not renewed.
        Monta(c.escolhas);
        EXPECT_EQ(Critica_LetraFicha(*exec, QLatin1String(c.ficha)), c.resposta)
            << c.ficha << " forma " << Declaracao_Atual.In_Forma_Tributacao.texto().toStdString();
    }
}

// The identification record of the open declaration's choices: the program's own
// line for the created declaration with the choices' columns laid over it.
QString R01DasEscolhas(const QString& linha)
{
    const RegDeclaracao& d = Declaracao_Atual;
    QString r = linha;
    // Columns count from 1. A text replaces exactly as many characters as it has, so the columns
    // after it stay in place: "06" at column 86 covers 86 and 87.
    const auto poe = [&](int coluna, const QString& t) { r.replace(coluna - 1, t.size(), t); };
    poe(50, d.In_Refis);
    poe(51, d.In_Paes);
    poe(52, d.In_Forma_Tributacao);
    poe(53, d.In_Qualificacao_PJ);
    // Forms 8 and 9 carry "0" in this column whatever Declaracao_Atual holds.
    poe(54, NaLista(d.In_Forma_Tributacao, QStringLiteral("8 9")) ? QStringLiteral("0") : d.In_Forma_Apuracao.texto());
    // The order is the order of the columns from 63 on: In_IPI goes to 63,
    // In_Inovacao_Tecnologica, at index 9, to 72, and the last, at index 22, to 85. The loop's 23
    // must match the number of entries, and column 86 already belongs to the entity type.
    const Fixo<1> RegDeclaracao::*opcoes[] = {
        &RD::In_IPI, &RD::In_Fundos_Clubes, &RD::In_Ativo_Exterior, &RD::In_Participacao_Coligadas,
        &RD::In_Comercio_Eletronico, &RD::In_Royalties_Recebidos, &RD::In_Royalties_Pagos,
        &RD::In_Rendimentos_Brasil_Exterior, &RD::In_Pagamentos_Brasil_Exterior, &RD::In_Inovacao_Tecnologica,
        &RD::In_Capacitacao_Informatica, &RD::In_Repes_Recap, &RD::In_Polo_Manaus, &RD::In_Oper_Exterior,
        &RD::In_Oper_Exterior_Pessoa, &RD::In_Lucro_Exterior, &RD::In_Doacoes_Eleitorais, &RD::In_Lucro_Exploracao,
        &RD::In_Isencao_Reducao, &RD::In_AtivRural, &RD::In_FinorFinamFunres, &RD::In_Pj_Com_Exportadora,
        &RD::In_Efetuou_Vendas_Exportadora};
    for (int i = 0; i < 23; ++i)
        poe(63 + i, d.*opcoes[i]);
    poe(86, d.In_Tipo_Entidade_Imunes_Isentas);
    // Quarter flags all "0" (their rules are judged apart) and sheet 01's answers as a
    // user who may deliver gives them.
    poe(55, QStringLiteral("00000000"));
    // Forms 8 and 9 are left out because column 54 was written as "0" for them above. With
    // apuração 3 both answers are "0"; form 3 otherwise clears just the second one, at column 112.
    const bool ap3 = d.In_Forma_Apuracao == "3" && !NaLista(d.In_Forma_Tributacao, QStringLiteral("8 9"));
    poe(111, ap3 ? QStringLiteral("0") : QStringLiteral("2"));
    poe(112, ap3 || d.In_Forma_Tributacao == "3" ? QStringLiteral("0") : QStringLiteral("2"));
    return r;
}

// Every sheet a profile lists is let in (or warned about, and then the user types it),
// unless no import accepts the profile's identification record; every sheet it does
// not list is refused with an error: no record is dropped unseen.
TEST_F(Perfil, NenhumRegistroSomeNosPerfisDaListaDeFichas)
{
    std::vector<std::pair<std::string, Ajuste>> perfis;
    for (const auto& p : Perfis)
        perfis.emplace_back(p.nome, p.ajuste);
    // One option at a time, so that a sheet opened by a single flag is judged without the others
    // hiding a missing rule.
    for (const Opcao& o : Opcoes)
        perfis.emplace_back(o.nome, Marca({o.campo}));
    perfis.emplace_back("completa", Completa());
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_PJ_Sujeita_Aliquota_CSLL_15 = '2', In_Optante_RTT = '2' Where In_Declaracao = ?"), {id});
    const QString linha = LinhaR01(id);
    // One row of each kind that R20, R31, R33 and R35 demand, so that they are not refused for
    // lack of it. Operation 5 and a successor are left out, since a stored one makes R30, R32 or
    // R53 be refused.
    Guarda(QStringLiteral("estabelecimento operacao30-1 operacao32-1 empresa"));
    for (const auto& [nome, ajuste] : perfis) {
        Monta(ajuste);
        // Read after Monta, which rebuilds the sheets for this profile.
        const QStringList lista = Codigos_Fichas_Declaracao();
        for (int n = 2; n <= 64; ++n) {
            if (n == 7)
                continue;
            const QString numero = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            // A listed code may carry a letter while the record judged here has none, so the two
            // digits are compared as a prefix: "04" is matched by "04A".
            const bool listada = std::any_of(lista.begin(), lista.end(), [&](const QString& c) { return c.startsWith(numero); });
            NovaExecucao();
            const bool aceito = Critica_Perfil(*exec, QLatin1Char('R') + numero);
            SCOPED_TRACE(nome + " ficha " + numero.toStdString());
            if (aceito) {
                EXPECT_TRUE(listada);
                continue;
            }
            // A refusal that leaves no issue is the silent loss this test guards against, so it
            // fails here before the issue is read.
            ASSERT_EQ(exec->problemas.size(), 1);
            const importacao::Problema& p = exec->problemas[0];
            // Code 900025 on a listed sheet needs no more proof, as the user was warned. Another
            // code is tolerated only if the identification record of the same choices would be
            // refused too, which is judged in a run of its own because p still refers to the first
            // one.
            if (listada && p.codigo != QLatin1String("900025")) {
                importacao::Execucao r01(Banco_Dados);
                r01.RegR01TXT = R01DasEscolhas(linha);
                importacao::Critica_R01(r01);
                // The line carries zeros in the quarter columns, so these codes can come from the
                // way it was built. Counting them, or the format code 900240, would excuse a
                // refusal the profile itself does not explain.
                const QStringList trimestrais = QStringLiteral("900380 900390 900395 900397 900400 900420 900430 900445").split(u' ');
                const bool recusada = std::any_of(r01.problemas.begin(), r01.problemas.end(), [&](const importacao::Problema& x) {
                    return x.codigo != QLatin1String("900240") && !trimestrais.contains(x.codigo); });
                EXPECT_TRUE(recusada) << "listada e recusada com " << p.codigo.toStdString();
            } else if (!listada) {
                // A warning is not enough for a sheet outside the list: the level must be the
                // error level.
                EXPECT_EQ(p.nivel, importacao::NivelErro) << p.codigo.toStdString();
            }
        }
    }
}

} // namespace
