// The identification record: lines written by the delivery writer for declarations
// the program created, with one or two columns changed, to the issues they draw.

#include "criticas_teste.h"

#include <QMap>

#include <functional>
#include <vector>

namespace {

using importacao::Critica_R01;

// A named starting declaration. The choices are a function, so they are built when the test asks
// for them and not while the table is being initialised.
struct Perfil {
    const char* nome;
    std::function<RegNovaDeclaracao()> escolhas;
};

// The date is the day after the period ends: 30 June, then 1 July 2008. The table breaks each side
// of that tie, with an end of 3112 drawing 900325 and a date of 01072009 drawing 900495.
RegNovaDeclaracao Desenquadrada()
{
    RegNovaDeclaracao d = Escolhas(CNPJ_A, "1", "1", "1", "0", "0", "0101", "3006");
    d.In_Desenquadramento = "1";
    d.Da_Desenquadramento = "01072008";
    return d;
}

// clang-format off
const std::vector<Perfil> Perfis = {
    {"real",          [] { return Escolhas(CNPJ_A, "1", "1", "1"); }},
    {"presumido",     [] { return Escolhas(CNPJ_A, "2", "2", "1"); }},
    {"arbitrado",     [] { return Escolhas(CNPJ_A, "3", "2", "1", "0", "0", "0104", "3112", "0000", "0111"); }},
    {"real_arb",      [] { return Escolhas(CNPJ_A, "4", "2", "1", "0", "0", "0101", "3112", "0000", "0100"); }},
    {"imune",         [] { return Escolhas(CNPJ_A, "6", "1", "01"); }},
    {"isenta",        [] { return Escolhas(CNPJ_A, "7", "1", "06"); }},
    {"forma8",        [] { return Escolhas(CNPJ_A, "8", "2", "1", "0", "0", "0101", "3112", "3222"); }},
    {"especial",      [] { return Escolhas(CNPJ_A, "1", "1", "1", "1", "0", "0101", "3006"); }},
    {"retificadora",  [] { return Escolhas(CNPJ_A, "1", "1", "1", "0", "1"); }},
    {"desenquadrada", Desenquadrada},
};
// clang-format on

struct Caso {
    // Must be the nome of an entry in Perfis. An unknown name would fetch an empty line from the
    // map and not a missing-key failure.
    const char* perfil;
    // The length of the text decides how many columns change, so {89, "01072008"} covers 89 to 96.
    // The pairs are applied in order to the same line.
    std::vector<std::pair<int, const char*>> colunas; // 1-based column, new text
    // Code and order number of each expected issue. An empty list means that the changed line must
    // still pass and leave the header error flag down.
    Achados esperado;
};

// clang-format off
const std::vector<Caso> Casos = {
    // Format pass: one field by itself; the consistency pass does not run after it.
    {"real", {{4, "X"}},              {{"900240", 2}, {"900240", 3}}},
    {"real", {{6, "1"}},              {{"900240", 3}}},
    {"real", {{22, "2"}},             {{"900240", 4}}},
    {"real", {{23, "2"}},             {{"900240", 5}}},
    {"real", {{24, " "}},             {{"900240", 6}}},
    {"real", {{36, "A"}},             {{"900240", 7}}},
    {"real", {{37, "8"}},             {{"900240", 8}}},
    {"especial", {{37, "7"}},         {}},
    {"real", {{38, "3102"}},          {{"900240", 9}}},
    {"real", {{42, "3202"}},          {{"900240", 10}}},
    {"real", {{46, "0013"}},          {{"900240", 11}}},
    {"real", {{50, " "}, {52, "0"}},  {{"900240", 12}, {"900240", 14}}},
    {"real", {{51, "2"}},             {{"900240", 13}}},
    {"real", {{53, "5"}},             {{"900240", 15}}},
    {"real", {{54, "'"}},             {{"900240", 16}}},
    {"real", {{57, "2"}},             {{"900240", 17}}},
    {"real", {{60, "5"}},             {{"900240", 18}}},
    {"real", {{63, "2"}},             {{"900240", 19}}},
    {"imune", {{72, "1"}},            {{"900240", 28}}},
    {"imune", {{79, "1"}},            {{"900240", 35}}},
    {"real", {{53, "2"}, {84, "1"}},  {{"900240", 40}}},
    {"real", {{86, "13"}},            {{"900240", 42}}},
    {"real", {{88, "2"}},             {{"900240", 43}}},
    {"real", {{89, "01072010"}},      {{"900240", 44}}},
    {"real", {{111, "3"}},            {{"900240", 46}}},
    {"real", {{112, "'"}},            {{"900240", 47}}},
    {"real", {{97, "' OR '1'='1  "}}, {}},
    // Consistency pass, each check on both sides of its bound.
    {"real", {{25, "000000000001"}},  {{"900255", 7}}},
    {"retificadora", {{25, "000000000000"}}, {{"900900", 7}}},
    {"retificadora", {{25, "9"}},      {{"900240", 7}}},
    {"real", {{37, "1"}},             {{"900250", 8}}},
    {"especial", {{37, "0"}},         {{"900260", 8}}},
    {"real", {{38, "0101"}},          {{"900270", 9}}},
    {"especial", {{38, "0000"}},      {{"900280", 9}, {"900320", 11}}},
    {"real", {{42, "0102"}, {46, "3101"}}, {{"900290", 11}, {"900310", 11}}},
    {"real", {{46, "3011"}},          {{"900310", 11}}},
    {"especial", {{46, "2906"}},      {{"900320", 11}}},
    {"desenquadrada", {{46, "3112"}}, {{"900325", 11}}},
    {"imune", {{88, "1"}, {89, "31122008"}}, {}},
    {"imune", {{88, "1"}, {89, "30112008"}}, {{"900300", 11}}},
    {"imune", {{53, "1"}},            {{"900330", 15}}},
    {"real", {{53, "0"}},             {{"900340", 15}}},
    {"presumido", {{53, "2"}},        {{"900350", 15}}},
    {"presumido", {{53, "4"}},        {}},
    {"real", {{53, "4"}},             {}},
    {"real", {{50, "1"}, {53, "3"}},  {{"900350", 15}}},
    {"real", {{54, "0"}},             {{"900360", 16}}},
    {"presumido", {{54, "1"}},        {{"900370", 16}}},
    {"imune", {{54, "0"}},            {{"900365", 16}}},
    {"forma8", {{54, "1"}},           {{"900375", 16}}},
    {"real_arb", {{55, "0000"}},      {{"900390", 17}}},
    {"real_arb", {{55, "1111"}},      {{"900400", 17}}},
    {"arbitrado", {{55, "1111"}},     {{"900380", 17}}},
    {"arbitrado", {{55, "0011"}},     {{"900420", 17}}},
    {"real", {{55, "0100"}},          {{"900430", 17}}},
    {"forma8", {{59, "0222"}},        {{"900395", 18}}},
    {"forma8", {{59, "3232"}},        {{"900397", 18}}},
    {"real", {{59, "3222"}},          {{"900445", 18}}},
    {"imune", {{64, "1"}},            {{"900355", 20}}},
    {"isenta", {{64, "1"}},           {}},
    {"imune", {{76, "1"}},            {{"900330", 32}}},
    {"real", {{77, "1"}},             {{"900335", 33}}},
    {"presumido", {{78, "1"}},        {{"900500", 34}}},
    {"real", {{78, "1"}},             {}},
    {"presumido", {{80, "1"}},        {{"900440", 36}}},
    {"real", {{80, "1"}},             {}},
    {"real", {{81, "1"}},             {{"900443", 37}}},
    {"presumido", {{82, "1"}},        {{"900440", 38}}},
    {"presumido", {{83, "1"}},        {{"900510", 39}}},
    {"imune", {{86, "03"}},           {}},
    {"imune", {{86, "04"}},           {{"900450", 42}}},
    {"imune", {{86, "99"}},           {}},
    {"isenta", {{86, "04"}},          {}},
    {"isenta", {{86, "12"}},          {}},
    {"isenta", {{86, "03"}},          {{"900460", 42}}},
    {"isenta", {{50, "1"}, {86, "10"}}, {}},
    {"isenta", {{50, "1"}, {86, "11"}}, {{"900465", 42}}},
    {"isenta", {{86, "99"}},          {}},
    {"isenta", {{50, "1"}, {86, "99"}}, {}},
    {"real", {{86, "99"}},            {{"900470", 42}}},
    {"real", {{89, "01072008"}},      {{"900497", 44}}},
    {"real", {{88, "1"}},             {{"900490", 44}}},
    {"desenquadrada", {{89, "01072009"}}, {{"900495", 44}}},
    {"especial", {{88, "1"}, {89, "01072008"}}, {{"900493", 44}, {"900295", 44}}},
    {"especial", {{88, "1"}, {89, "01072009"}}, {{"900505", 44}}},
    {"imune", {{42, "0102"}, {46, "3101"}, {88, "1"}, {89, "31012008"}}, {{"900290", 11}, {"900290", 44}}},
    {"real", {{88, "1"}, {89, "01012008"}}, {{"900485", 44}}},
    {"real", {{111, "0"}},            {{"901170", 46}}},
    {"imune", {{54, "3"}},            {{"901175", 46}, {"901175", 47}}},
    {"arbitrado", {{112, "2"}},       {{"901180", 47}}},
    {"real", {{112, "0"}},            {{"901170", 47}}},
};
// clang-format on

class CriticaR01 : public CriticasTeste {
  protected:
    // The R01 line of the profile's declaration, answered on sheet 01 as a user who
    // may deliver it would answer.
    QString Linha(const Perfil& p)
    {
        const qint32 id = Cria(p.escolhas());
        // Read back from the stored row, so the answers below follow what the creation kept and
        // not what the profile asked for.
        const QString apuracao = Banco_Dados.Valor(QStringLiteral("Select In_Forma_Apuracao from DECLARACAO Where In_Declaracao = ?"), {id}).toString();
        const QString forma = Banco_Dados.Valor(QStringLiteral("Select In_Forma_Tributacao from DECLARACAO Where In_Declaracao = ?"), {id}).toString();
        const bool ap3 = apuracao == QLatin1String("3");
        // Has to come before LinhaR01, which writes the line for this id. Apuração 3 takes "0" in
        // both answers and form 3 takes "0" in the second one; otherwise they are "2". Other
        // values here would give the unchanged line issues of its own, such as 901170 or 901180.
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_PJ_Sujeita_Aliquota_CSLL_15 = ?, In_Optante_RTT = ? Where In_Declaracao = ?"),
                            {ap3 ? "0" : "2", ap3 || forma == QLatin1String("3") ? "0" : "2", id});
        return LinhaR01(id);
    }

    Achados Critica(const QString& linha)
    {
        // A new run for each line, so that neither the issues nor ErroHeaderR01 of the line before
        // can reach this one. The 2 set next is the sequence number expected in the issues.
        NovaExecucao();
        exec->SeqRegistro = 2;
        exec->RegR01TXT = linha;
        Critica_R01(*exec);
        return Issues();
    }
};

// Works in two passes. The first writes one line for each profile and requires it to be accepted
// unchanged; the second changes columns in copies of those lines, so an issue found there can be
// put down to the change.
TEST_F(CriticaR01, LinhasDoProgramaPassamEComUmaColunaTrocadaDaoOsProblemasDaTabela)
{
    QMap<QString, QString> linhas;
    for (const Perfil& p : Perfis) {
        linhas[QLatin1String(p.nome)] = Linha(p);
        EXPECT_EQ(Critica(linhas[QLatin1String(p.nome)]), Achados()) << p.nome << " " << linhas[QLatin1String(p.nome)].toStdString();
        EXPECT_FALSE(exec->ErroHeaderR01);
    }
    for (const Caso& c : Casos) {
        // A copy: the line in the map stays as written for the other cases of the same profile.
        QString linha = linhas.value(QLatin1String(c.perfil));
        QString alteracoes;
        for (const auto& [coluna, texto] : c.colunas) {
            // Table columns count from 1 and string positions from 0. For "real" with {46,
            // "3011"}, positions 45 to 48 are overwritten, the period ends on 30 November, and the
            // expected issue is 900310 with order 11.
            linha.replace(coluna - 1, int(qstrlen(texto)), QString::fromLatin1(texto));
            alteracoes += QStringLiteral(" %1='%2'").arg(coluna).arg(QLatin1String(texto));
        }
        // The trace shows the profile and the changed columns, since the cases have no name of
        // their own.
        SCOPED_TRACE(c.perfil + alteracoes.toStdString());
        EXPECT_EQ(Critica(linha), c.esperado);
        // The flag must follow the issues in both directions, for format errors as well as for
        // consistency errors.
        EXPECT_EQ(exec->ErroHeaderR01, !c.esperado.isEmpty());
        for (const importacao::Problema& p : exec->problemas) {
            EXPECT_EQ(p.nivel, importacao::NivelErro);
            EXPECT_EQ(p.chave, QStringLiteral("R01"));
            EXPECT_EQ(p.sequencia, 2);
        }
    }
}

// With a temporary declaration set in the run, the issue must be filed under that number and not
// under the id of the declaration the line was written from.
TEST_F(CriticaR01, ProblemasFicamNaLinhaDeConferencia)
{
    const QString linha = Linha(Perfis[0]);
    NovaExecucao();
    exec->Declaracao_Temporaria = 777;
    // Position 52 is column 53, so this is the table's {53, "0"} change to "real", which draws the
    // single issue 900340. The copy is needed because replace alters the string it is called on.
    exec->RegR01TXT = QString(linha).replace(52, 1, QStringLiteral("0"));
    Critica_R01(*exec);
    ASSERT_EQ(exec->problemas.size(), 1);
    EXPECT_EQ(exec->problemas[0].declaracao, 777);
}

} // namespace
