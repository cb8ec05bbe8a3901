// The checks of assets abroad (55), investment funds (56), electoral donations (57)
// the trading-company sheets (58 and 59) and the revenue by establishment (60).

#include "listas_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"

namespace {

// Returns a variant, not a string, so that the texts can stand beside numbers in the field maps
// below.
QVariant T(const char* s) { return QString::fromUtf8(s); }

// It shares the first eight digits, 11222333, with the declarant's 11222333000181, which is what
// makes it one of the declarant's own.
const char* const Propria = "11222333000262"; // a branch of the declarant
const char* const Outra = "44455566000183";
const char* const OutraFilial = "44455566000264";
const char* const Terceira = "77788899000183";

// A row that passes the checks by itself; each case changes only the fields it is about. The value
// of 20000 keeps the year's total above the 10,000 below which a message of its own appears.
LinhaFixa Bem(int n, const QVariantMap& mudancas = {}) {
    return {"PJ_BENS_EXTERIOR", Junta({{"Nu_Ordem", n}, {"Co_Tipo_Bem", T("0101")}, {"No_Pais", T("Uruguai")},
                                       {"No_Descricao", T("Ações da empresa X")}, {"Va_AnoCalendario", 20000}},
                                      mudancas)};
}

class Bens : public ListasTeste {};

TEST_F(Bens, Ficha55) {
    // Sheet 55 is checked only when this option is on, which is why the first case, with an empty
    // type but no option, expects nothing.
    auto sim = [](RegDeclaracao& d) { d.In_Ativo_Exterior = "1"; };
    // Each case gives a name, the rows, the expected messages as sheet, number and row (0 for the
    // sheet as a whole) and a change to the declaration. The type is judged apart from the other
    // fields, of which only the first failure is told: row 2 gets 550015 and 550020, but row 6
    // gets 550040 without 550050 for its zero value. In the total case 5000 + 3000 = 8000, so
    // 550060 comes twice, once for each row with a value.
    Verifica({"55"}, {
        {"opção desmarcada", {Bem(1, {{"Co_Tipo_Bem", T("")}})}, {}},
        {"sem bem", {}, {"55 550055 0"}, sim},
        {"tipo e a primeira falta dos outros campos",
         {Bem(1, {{"Co_Tipo_Bem", T("")}}), Bem(2, {{"Co_Tipo_Bem", T("0000")}, {"No_Pais", T("")}}),
          Bem(3, {{"Co_Tipo_Bem", T("01'1")}}), Bem(4, {{"Co_Tipo_Bem", T("' Or")}}),
          Bem(5, {{"No_Descricao", T(" ")}}), Bem(6, {{"No_Descricao", T("ab")}, {"Va_AnoCalendario", 0}}),
          Bem(7, {{"Va_AnoCalendario", 0}})},
         {"55 550010 1", "55 550015 2", "55 550020 2", "55 550015 3", "55 550015 4", "55 550030 5", "55 550040 6",
          "55 550050 7"},
         sim},
        {"total do ano abaixo de 10.000: uma vez por bem com valor",
         {Bem(1, {{"Va_AnoCalendario", 5000}}), Bem(2, {{"Va_AnoCalendario", 3000}}),
          Bem(3, {{"Va_AnoCalendario", 0}, {"Va_AnoAnterior", 0}})},
         {"55 550060 0", "55 550060 0", "55 550050 3"}, sim},
        {"capacidade", {Bem(1, {{"Va_AnoAnterior", 1e12}})}, {"55 001450 0"}, sim},
    });
}

// An open fund with nothing to report: the closing date is empty and the opening lies well before
// the declaration's year. Its default CNPJ is the same for every row, so cases with several funds
// must give each its own.
LinhaFixa Fundo(int n, const QVariantMap& mudancas = {}) {
    return {"PJ_FUNDOS_CLUBES_INVESTIMENTO",
            Junta({{"N", n}, {"Nu_CNPJ_Fundo", T(Outra)}, {"Nu_Quotista", 1}, {"Nu_Quotas", 10},
                   {"Va_Patrimonio", 100}, {"Da_Abertura", T("01012000")}, {"Data_Encerramento", T("")}},
                  mudancas)};
}

// A valid CNPJ of a root of its own for each order number up to 8.
QVariant Raiz(int n) {
    // Order numbers start at 1, since 0 would index before the table. The remainder sends 9 back
    // to the first entry, so a case with more than eight funds would repeat a root.
    static const char* const cnpjs[] = {"20000001000143", "20000002000198", "20000003000132", "20000004000187", "20000005000121", "20000006000176", "20000007000110", "20000008000165"};
    return T(cnpjs[(n - 1) % 8]);
}

// Funds of another root each, so that only the dates speak.
LinhaFixa Datas(int n, const char* abertura, const char* encerramento) {
    // Dates are eight digits, day, month, year; an empty closing date stands for a fund still
    // open.
    return Fundo(n, {{"Nu_CNPJ_Fundo", Raiz(n)}, {"Da_Abertura", T(abertura)}, {"Data_Encerramento", T(encerramento)}});
}

TEST_F(Bens, Ficha56) {
    auto sim = [](RegDeclaracao& d) { d.In_Fundos_Clubes = "1"; };
    // Row 2 of the quota case lacks both quotas and opening date but gets only 560040, the first
    // failure. An opening of seven digits and 31/02/2000 share 560070. The normal-period case
    // tests the edges of 2008: an opening on 01/01/1951 passes where 31/12/1950 does not, a
    // closing on 31/12/2007 comes too early and one on 01/01/2009 too late, and row 6, open from
    // the first to the last day of the year, passes.
    Verifica({"56"}, {
        {"sem fundo", {}, {"56 560150 0"}, sim},
        {"CNPJ do fundo",
         {Fundo(1), Fundo(2, {{"Nu_CNPJ_Fundo", T(OutraFilial)}}), Fundo(3, {{"Nu_CNPJ_Fundo", T("")}}),
          Fundo(4, {{"Nu_CNPJ_Fundo", T("44455566000100")}}), Fundo(5, {{"Nu_CNPJ_Fundo", T(Propria)}})},
         {"56 560028 2", "56 560010 3", "56 560020 4", "56 560025 5"}, sim},
        {"quotas, patrimônio e datas: a primeira falta",
         {Fundo(1, {{"Nu_CNPJ_Fundo", Raiz(1)}, {"Nu_Quotista", 0}}),
          Fundo(2, {{"Nu_CNPJ_Fundo", Raiz(2)}, {"Nu_Quotas", 0}, {"Da_Abertura", T("")}}),
          Fundo(3, {{"Nu_CNPJ_Fundo", Raiz(3)}, {"Va_Patrimonio", 0}}),
          Fundo(4, {{"Nu_CNPJ_Fundo", Raiz(4)}, {"Da_Abertura", T(" ")}}),
          Fundo(5, {{"Nu_CNPJ_Fundo", Raiz(5)}, {"Da_Abertura", T("3102200")}}),
          Fundo(6, {{"Nu_CNPJ_Fundo", Raiz(6)}, {"Da_Abertura", T("31022000")}}),
          Fundo(7, {{"Nu_CNPJ_Fundo", Raiz(7)}, {"Data_Encerramento", T("31022008")}})},
         {"56 560030 1", "56 560040 2", "56 560050 3", "56 560060 4", "56 560070 5", "56 560070 6", "56 560080 7"},
         sim},
        {"datas no período da situação normal",
         {Datas(1, "01012009", ""), Datas(2, "31121950", ""), Datas(3, "01011951", "31122007"),
          Datas(4, "01062008", "01012009"), Datas(5, "01062008", "01052008"), Datas(6, "01012008", "31122008")},
         {"56 560130 1", "56 560160 2", "56 560100 3", "56 560110 4", "56 560120 5"}, sim},
        {"situação especial: abertura depois do evento",
         {Datas(1, "01072009", ""), Datas(2, "01012009", "01072009")}, {"56 560090 1", "56 560110 2"},
         [](RegDeclaracao& d) {
             // The period now ends with the event on 30/06/2009, so an opening on 01/01/2009
             // becomes acceptable, while 01/07/2009 gives 560090 instead of the 560130 of a normal
             // declaration.
             d.In_Fundos_Clubes = "1";
             d.In_Situacao_Declaracao = "1";
             d.Da_Evento = "30062009";
             d.Da_Periodo_Final = "3006";
         }},
    });
}

// The year of the declaration is the number of the texts of "560130" and "560110".
TEST_F(Bens, Ficha56TextoDoAno) {
    AbreDeclaracaoCorreta({"56"});
    Declaracao_Atual.In_Fundos_Clubes = "1";
    // Opening and closing both fall one day after the end of 2008, so a single row brings out both
    // texts.
    Insere(Datas(1, "01012009", "01012009"));
    VerificaPendencias(janela);
    // The messages are joined into one text, so the test depends neither on their order nor on
    // their number.
    const QString textos = Banco_Dados
                               .Valor(QStringLiteral("Select group_concat(No_Mensagem, '|') from ERRO_PENDENCIA "
                                                     "Where In_Declaracao = ? And In_Modulo = 1"),
                                      {Declaracao_Atual.In_Declaracao})
                               .toString();
    EXPECT_TRUE(textos.contains(QStringLiteral("31/12/2008"))) << textos.toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("período da declaração de 2008"))) << textos.toStdString();
}

// A complete donation. Since the CNPJ is the same by default, two unchanged rows count as
// repeated.
LinhaFixa Doacao(int n, const QVariantMap& mudancas = {}) {
    return {"PJ_DOACOES_ELEITORAIS", Junta({{"N", n}, {"Nu_CNPJ_Beneficiario", T(Outra)},
                                            {"Co_Tipo_Beneficiario", T("01")}, {"Co_Forma_Doacao", T("01")},
                                            {"Valor", 100}},
                                           mudancas)};
}

TEST_F(Bens, Ficha57) {
    auto sim = [](RegDeclaracao& d) { d.In_Doacoes_Eleitorais = "1"; };
    const QVariantMap terceira{{"Nu_CNPJ_Beneficiario", T(Terceira)}};
    // In the second case each row has a different CNPJ, so no repetition hides the decision under
    // test; row 1, without CNPJ and value, stops at 570010. A repetition is told on both rows. In
    // the last case row 3 differs from the others in form and has no value, so it gets only
    // 570060, while rows 1 and 2, equal in everything, get 570080 and not 570070.
    Verifica({"57"}, {
        {"sem doação", {}, {"57 570090 0"}, sim},
        {"a ordem das decisões",
         {Doacao(1, {{"Nu_CNPJ_Beneficiario", T("")}, {"Valor", 0}}),
          Doacao(2, {{"Nu_CNPJ_Beneficiario", T("44455566000100")}}),
          Doacao(3, {{"Nu_CNPJ_Beneficiario", T(Propria)}}), Doacao(4, {{"Co_Tipo_Beneficiario", T("00")}}),
          Doacao(5, {{"Nu_CNPJ_Beneficiario", T("12345678000195")}, {"Co_Forma_Doacao", T(" ")}}),
          Doacao(6, {{"Nu_CNPJ_Beneficiario", T("98765432000198")}, {"Valor", 0}})},
         {"57 570010 1", "57 570020 2", "57 570030 3", "57 570040 4", "57 570050 5", "57 570060 6"}, sim},
        {"mesmo CNPJ com outro tipo",
         {Doacao(1, terceira), Doacao(2, Junta(terceira, {{"Co_Tipo_Beneficiario", T("02")}, {"Co_Forma_Doacao", T("02")}}))},
         {"57 570070 1", "57 570070 2"}, sim},
        {"mesmo CNPJ, tipo e forma",
         {Doacao(1, terceira), Doacao(2, terceira), Doacao(3, Junta(terceira, {{"Co_Forma_Doacao", T("02")}, {"Valor", 0}}))},
         {"57 570080 1", "57 570080 2", "57 570060 3"}, sim},
    });
}

// The exported value is left out, so a case that sets the purchase to zero has neither value
// unless it gives one.
LinhaFixa Compra(int n, const QVariantMap& mudancas = {}) {
    return {"PJ_DETALHAMENTO_EXPORTACOES_CE",
            Junta({{"N", n}, {"Nu_CNPJ_Prod_Vendedor", T(Outra)}, {"Co_NCM", T("12345678")}, {"Valor_Compra", 10}},
                  mudancas)};
}

LinhaFixa Venda(int n, const QVariantMap& mudancas = {}) {
    return {"PJ_VENDAS_CE", Junta({{"N", n}, {"Nu_CNPJ_CE", T(Outra)}, {"Co_NCM", T("12345678")}, {"Va_Venda", 10}},
                                  mudancas)};
}

TEST_F(Bens, Fichas58e59) {
    // Each sheet has its own option; both are turned on so that one run covers the two.
    auto ambas = [](RegDeclaracao& d) {
        d.In_Pj_Com_Exportadora = "1";
        d.In_Efetuou_Vendas_Exportadora = "1";
    };
    // Row 1 of the purchases gets 580010 and also 580070, so the missing values are judged even
    // when the CNPJ fails; row 9 has no purchase but an exported value of 5, and that is enough.
    // The lone sale there keeps sheet 59 from reporting an empty list. Among the sales, row 3
    // repeats rows 1 and 2 but has no value, so it gets 590070 alone. The capacity case uses 1e12
    // for a positive amount and only -1e11 for a negative one.
    Verifica({"58", "59"}, {
        {"opções desmarcadas", {Compra(1, {{"Co_NCM", T("")}})}, {}},
        {"sem linhas", {}, {"58 580090 0", "59 590090 0"}, ambas},
        {"CNPJ e código NCM",
         {Compra(1, {{"Nu_CNPJ_Prod_Vendedor", T("")}, {"Valor_Compra", 0}}),
          Compra(2, {{"Nu_CNPJ_Prod_Vendedor", T("44455566000100")}}),
          Compra(3, {{"Nu_CNPJ_Prod_Vendedor", T(Propria)}}), Compra(4, {{"Co_NCM", T("")}}),
          Compra(5, {{"Co_NCM", T("1234567")}}), Compra(6, {{"Co_NCM", T("1234567A")}}),
          Compra(7, {{"Co_NCM", T("1234'678")}}),
          Compra(9, {{"Nu_CNPJ_Prod_Vendedor", T(Terceira)}, {"Valor_Compra", 0}, {"Valor_Exportado", 5}}),
          Venda(1)},
         {"58 580010 1", "58 580070 1", "58 580020 2", "58 580030 3", "58 580040 4", "58 580050 5", "58 580050 6",
          "58 580050 7"},
         ambas},
        {"mesma exportadora e mesmo NCM",
         {Compra(1), Venda(1), Venda(2), Venda(3, {{"Va_Venda", 0}}), Venda(4, {{"Nu_CNPJ_CE", T(Terceira)}})},
         {"59 590080 1", "59 590080 2", "59 590070 3"}, ambas},
        {"capacidade",
         {Compra(1, {{"Valor_Exportado", 1e12}}), Venda(1, {{"Va_Venda", -1e11}})},
         {"58 001450 0", "59 001450 0"}, ambas},
    });
}

// The establishment is given by the last six digits of its CNPJ, the root being the declarant's.
LinhaFixa Receita(int n, const char* estabelecimento, double valor, const char* cnae = "1011201") {
    return {"PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA",
            {{"N", n}, {"Nu_CNPJ_Estabelecimento", T(estabelecimento)}, {"Va_Receita_Bruta", valor}, {"Co_CNAE", T(cnae)}}};
}

// The company's gross revenue total of a real-profit annual declaration: line 01 of
// sheet 06, the only line given.
std::function<void(RegDeclaracao&)> TotalDaPJ(double total) {
    // The total is captured by value because the function runs later, when the case is prepared,
    // after this call has returned.
    return [total](RegDeclaracao& d) {
        const QString tabela = TabelasPorFicha[6];
        QStringList campos{"In_Declaracao", "In_Trimestre", "Linha_01"};
        QVariantList v{d.In_Declaracao, 0, total};
        // The table's own columns decide what else the row needs: In_Coluna and In_Ficha are
        // filled in only where they exist. The continue skips the other columns, keeping the names
        // and values in step.
        for (const db::InfoCampo& c : Banco_Dados.Campos(tabela)) {
            if (c.nome == QLatin1String("In_Coluna"))
                v << 1;
            else if (c.nome == QLatin1String("In_Ficha"))
                v << QStringLiteral("06");
            else
                continue;
            campos << c.nome;
        }
        // Earlier rows of the declaration go first; otherwise their lines could add to the total
        // the case asks for.
        Banco_Dados.Execute(QStringLiteral("Delete from %1 Where In_Declaracao = ?").arg(tabela), {d.In_Declaracao});
        // The field list already includes In_Declaracao, which has the fixed placeholder, so one
        // fewer is repeated.
        Banco_Dados.Execute(QStringLiteral("Insert Into %1 (%2) Values (?%3)")
                                .arg(tabela, campos.join(QLatin1Char(',')), QStringLiteral(", ?").repeated(campos.size() - 1)),
                            v);
    };
}

TEST_F(Bens, Ficha60) {
    // The declarant is 11222333000181: 000181 and 000262 are its establishments.
    Verifica({"60"}, {
        {"sem linhas e sem receita", {}, {}, TotalDaPJ(0)},
        {"sem linhas com receita: só a falta da lista", {}, {"60 600060 0"}, TotalDaPJ(100)},
        {"estabelecimento, atividade, receita e repetido",
         {Receita(1, "", 10, ""), Receita(2, "000199", 0), Receita(3, "000181", 20), Receita(4, "000181", 30, "4711302"),
          Receita(5, "00'262", 1), Receita(6, "000262", 1)},
         {"60 600010 1", "60 600030 1", "60 600020 2", "60 600040 2", "60 600050 3", "60 600050 4", "60 600020 5"},
         TotalDaPJ(62)},
        {"estabelecimentos sem receita não se repetem",
         {Receita(1, "000181", 0), Receita(2, "000181", 0)}, {"60 600040 1", "60 600040 2"}, TotalDaPJ(0)},
        {"soma abaixo do total, uma vez", {Receita(1, "000181", 20), Receita(2, "000262", 30)}, {"60 600070 0"},
         TotalDaPJ(50.01)},
        {"coluna fora da capacidade", {Receita(1, "000181", 1e12)}, {"60 001450 0", "60 600070 0"}, TotalDaPJ(100)},
        {"total da PJ fora da capacidade e lista vazia", {}, {"60 600080 0"}, TotalDaPJ(1e12)},
        {"total da PJ fora da capacidade com linhas", {Receita(1, "000181", 5)}, {"60 600070 0", "60 600080 0"},
         TotalDaPJ(1e12)},
    });
}

TEST_F(Bens, Ficha60ForaDaDeclaracao) {
    // The row would fail several checks of sheet 60, but the declaration holds only sheet 58, so
    // nothing may be reported.
    Verifica({"58"}, {{"sem a ficha 60", {Receita(1, "", 0, "")}, {}, TotalDaPJ(100)}});
}

} // namespace
