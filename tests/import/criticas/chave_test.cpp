// The key part of the records against the declaration being imported, and the
// memory of stored keys that finds a repeated record.

#include "criticas_teste.h"

#include <QMap>

#include <functional>
#include <vector>

namespace {

using importacao::CriticaChaveTXT;
using importacao::GravaChaveTXT;
using importacao::VerificaDuplicataTXT;

// clang-format off
const QMap<QString, std::function<RegNovaDeclaracao()>> Perfis = {
    {"anual",      [] { return Escolhas(CNPJ_A, "1", "1", "1"); }},
    {"anual_q2",   [] { return Escolhas(CNPJ_A, "1", "1", "2"); }},
    {"trimestral", [] { return Escolhas(CNPJ_A, "1", "2", "1", "0", "0", "0104", "3112"); }},
    {"real_arb",   [] { return Escolhas(CNPJ_A, "4", "2", "1", "0", "0", "0101", "3112", "0000", "0100"); }},
    {"real_arb_a", [] { return Escolhas(CNPJ_A, "4", "1", "1", "0", "0", "0101", "3112", "0000", "0100"); }},
    {"pres_arb",   [] { return Escolhas(CNPJ_A, "5", "2", "1", "0", "0", "0101", "3112", "0000", "0010"); }},
    {"imune",      [] { return Escolhas(CNPJ_A, "6", "1", "01"); }},
    {"exterior",   [] { RegNovaDeclaracao d = Escolhas(CNPJ_A, "1", "1", "1"); d.In_Oper_Exterior = "1"; return d; }},
};
// clang-format on

// A record's key part: type and letter, period or order, column, then the declarant.
QString Reg(const char* inicio, const QString& cnpj = CNPJ_A, const char* fim = "00")
{
    // Plain concatenation, so the caller supplies the exact widths. With the default tail,
    // R04A0001 is followed by CNPJ_A and 00; on such a sheet those two characters are layout
    // orders 6 and 7, which is why the tail 10 is refused at 6 and 0X at 7.
    return QLatin1String(inicio) + cnpj + QLatin1String(fim);
}

// The expected issues are compared as a list, so a row with several of them must name them in the
// order the check records them.
struct Caso {
    const char* perfil;
    QString registro;
    Achados esperado;
};

// Abre switches the open declaration and Critica then judges one key against it in a fresh run, so
// Abre must come first. The ids last for one test, as each test gets its own fixture object.
class Chave : public CriticasTeste {
  protected:
    // Makes the profile's declaration the open one (created once).
    void Abre(const QString& perfil)
    {
        // The table returns to a profile after others were open, so the id is kept and the
        // declaration is not created twice. The name must be a key of Perfis: an unknown one
        // yields an empty function, and calling that throws.
        if (!ids.contains(perfil))
            ids[perfil] = Cria(Perfis.value(perfil)());
        db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                     db::dbOpenSnapshot, {ids[perfil]});
        Carrega_Declaracao_Atual(rs);
    }
    Achados Critica(const QString& registro)
    {
        // Without a new run, the issues of earlier rows would still be in the list and count
        // against this one.
        NovaExecucao();
        // Plays the part of the last R19 read: a sheet 21 key ending in 00000182 is then refused
        // at order 8, while a sheet 23 key ending in 00000181 passes.
        exec->EstabelecimentoTXT = QStringLiteral("000181");
        const int r = CriticaChaveTXT(*exec, registro);
        // The return value and the list must agree: 0 when nothing was recorded, -1 for one issue
        // or for five.
        EXPECT_EQ(r, exec->problemas.isEmpty() ? 0 : -1);
        return Issues();
    }
    QMap<QString, qint32> ids;
};

// In most sheets the four digits are period and column: under trimestral, which starts in April,
// R04A0201 is quarter 02, column 01 and passes, while R04A0101 gives 900050. Sheets 50 and 52 read
// the same digits as one order number with a limit of its own, so 1000 is refused in sheet 50 and
// 9999 passes in 52.
TEST_F(Chave, TabelaDeRegistros)
{
    // clang-format off
    const std::vector<Caso> casos = {
        {"anual", Reg("R04A0001"), {}},
        {"anual", Reg("R04 0001"), {{"900240", 2}}},
        {"anual", Reg("R08A0001"), {{"900240", 2}}},
        {"anual", Reg("R04B0001"), {{"900020", 2}}},
        {"anual", Reg("R13 0001"), {{"900240", 3}}},
        {"anual", Reg("R04A0501"), {{"900240", 3}}},
        {"anual", Reg("R04A0101"), {{"900080", 3}}},
        {"anual", Reg("R15 0101"), {{"900070", 3}}},
        {"trimestral", Reg("R04A0101"), {{"900050", 3}}},
        {"trimestral", Reg("R04A0001"), {{"900240", 3}}},
        {"trimestral", Reg("R04A0201"), {}},
        {"real_arb", Reg("R04A0201"), {{"900060", 3}}},
        {"real_arb", Reg("R04A0101"), {}},
        {"real_arb", Reg("R15 0101"), {{"900070", 3}}},
        {"real_arb", Reg("R15 0201"), {}},
        {"real_arb", Reg("R18A0101"), {{"900070", 3}}},
        {"real_arb_a", Reg("R18A0101"), {{"900070", 3}}},
        {"pres_arb", Reg("R13 0301"), {{"900060", 3}}},
        {"pres_arb", Reg("R15 0201"), {{"900070", 3}}},
        {"imune", Reg("R18B0001"), {}},
        {"imune", Reg("R18B0101"), {{"900080", 3}}},
        // Months.
        {"anual", Reg("R11 0101"), {}},
        {"trimestral", Reg("R11 0101"), {{"900095", 3}}},
        {"real_arb_a", Reg("R11 0501"), {{"900100", 3}}},
        {"real_arb_a", Reg("R11 0101"), {}},
        {"anual", Reg("R11 1301"), {{"900240", 3}}},
        {"anual", Reg("R11 '101"), {{"900240", 3}}},
        // Columns.
        {"anual", Reg("R04A0002"), {}},
        {"anual", Reg("R06A0002"), {{"900180", 4}}},
        {"anual_q2", Reg("R06B0002"), {{"900160", 4}}},
        {"anual", Reg("R05A0003"), {{"900240", 4}}},
        {"anual", Reg("R08 0002"), {{"900240", 4}}},
        // Order numbers.
        {"anual", Reg("R50 0000"), {{"900240", 3}}},
        {"anual", Reg("R50 0999"), {}},
        {"anual", Reg("R50 1000"), {{"900240", 3}}},
        {"anual", Reg("R52 9999"), {}},
        {"anual", Reg("R31 0031"), {{"900240", 3}}},
        {"anual", Reg("R30 0051"), {{"900240", 3}}},
        {"anual", Reg("R50 '1'1"), {{"900240", 3}}},
        {"anual", Reg("R02 0000"), {}},
        {"anual", Reg("R02 0001"), {{"900240", 3}}},
        {"anual", Reg("R62B0101"), {{"900240", 2}}},
        // The declarant: list sheets at orders 4 to 6, the others at 5 to 7.
        {"anual", Reg("R04A0001", CNPJ_B), {{"900190", 5}}},
        {"anual", Reg("R50 0001", CNPJ_B), {{"900190", 4}}},
        {"anual", Reg("R04A0001", CNPJ_A, "10"), {{"900200", 6}}},
        {"anual", Reg("R04A0001", CNPJ_A, "0X"), {{"900240", 7}}},
        {"anual", Reg("R04 0101", CNPJ_B, "11"), {{"900240", 2}, {"900080", 3}, {"900190", 5}, {"900200", 6}, {"900210", 7}}},
        // The establishment of the last R19, and sheet 29 without related persons.
        {"anual", Reg("R21 0001", CNPJ_A, "00000182"), {{"900795", 8}}},
        {"anual", Reg("R23 0001", CNPJ_A, "00000181"), {}},
        {"anual", Reg("R23 0001", CNPJ_A, "00000999"), {{"900795", 7}}},
        {"exterior", Reg("R29B0001", CNPJ_A, "001"), {{"900230", 8}}},
        {"exterior", Reg("R29B0001", CNPJ_A, "000"), {}},
        {"anual", Reg("R01 XXXX"), {}},
        {"anual", Reg("R07XXXXX"), {}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.perfil) + " " + c.registro.toStdString());
        Abre(QLatin1String(c.perfil));
        EXPECT_EQ(Critica(c.registro), c.esperado);
        // The issue keeps type and letter only, a blank letter included: all five issues of R04
        // 0101 carry R04 and one space.
        for (const importacao::Problema& p : exec->problemas)
            EXPECT_EQ(p.chave, c.registro.left(4));
    }
}

// Sheet 20: the ten-day part against the establishment's period; a period that starts
// and ends in one month bounds the part at both ends.
TEST_F(Chave, DecendiosDaFicha20)
{
    // inicio and fim are day and month, mesParte is month and part. Part 01 ends on day 10 and
    // part 02 on day 20, so a start of 1501 refuses 0101 and accepts 0102, and a start of 2501
    // refuses 0102 too. Part 00 is judged by its month alone. Part 04 does not exist and gets
    // 900240 instead of 900120.
    struct Decendio {
        const char* inicio;
        const char* fim;
        const char* mesParte;
        Achados esperado;
    };
    // clang-format off
    const std::vector<Decendio> casos = {
        {"0101", "3112", "0100", {}},
        {"0101", "3112", "0104", {{"900240", 4}}},
        {"1501", "3112", "0101", {{"900120", 4}}},
        {"1501", "3112", "0102", {}},
        {"2501", "3112", "0102", {{"900120", 4}}},
        {"0101", "1512", "1203", {{"900120", 4}}},
        {"0101", "0512", "1202", {{"900120", 4}}},
        {"0101", "2512", "1203", {}},
        {"0106", "1506", "0601", {}},
        {"0106", "1506", "0602", {}},
        {"0106", "1506", "0603", {{"900120", 4}}},
        {"1206", "2806", "0601", {{"900120", 4}}},
        {"1206", "2806", "0603", {}},
        {"0106", "1506", "0600", {}},
        {"0106", "1506", "0700", {{"900120", 4}}},
        {"0106", "1506", "0501", {{"900120", 4}}},
    };
    // clang-format on
    Abre(QStringLiteral("anual"));
    for (const Decendio& c : casos) {
        SCOPED_TRACE(std::string(c.inicio) + "-" + c.fim + " " + c.mesParte);
        Estabelecimento_Atual.Da_Periodo_Inicial = c.inicio;
        Estabelecimento_Atual.Da_Periodo_Final = c.fim;
        // The temporary made by toLatin1 lives until the whole expression ends, so the pointer is
        // still valid while Reg copies the text.
        EXPECT_EQ(Critica(Reg((QStringLiteral("R20 ") + QLatin1String(c.mesParte)).toLatin1().constData(), CNPJ_A, "00000181")),
                  c.esperado);
    }
}

// The memory works in two steps: VerificaDuplicataTXT judges a key and, when it answers 0, leaves
// it in ChaveRegistro; GravaChaveTXT, which receives only the run, then stores it. Answer 1 is a
// stored key, 2 a repeated R19 order number, 3 an R19 establishment already held.
TEST_F(Chave, Duplicatas)
{
    Abre(QStringLiteral("anual"));
    const QString k = QStringLiteral("R41 0001") + CNPJ_A + QStringLiteral("00  ");
    // A record refused by another check leaves no key: its twin is judged as new.
    EXPECT_EQ(VerificaDuplicataTXT(*exec, k), 0);
    EXPECT_EQ(exec->ChaveRegistro, k.trimmed());
    EXPECT_EQ(VerificaDuplicataTXT(*exec, k), 0);
    GravaChaveTXT(*exec);
    EXPECT_EQ(VerificaDuplicataTXT(*exec, k), 1);
    // A repeated key is not left waiting, so it cannot be taken for one to store.
    EXPECT_TRUE(exec->ChaveRegistro.isEmpty());
    // SQL text in a key is a key like any other.
    const QString injetada = QStringLiteral("R41 0002' OR '1'='1");
    // One key is already stored, so a condition that holds for every row would answer 1 here
    // instead of 0.
    EXPECT_EQ(VerificaDuplicataTXT(*exec, injetada), 0);
    GravaChaveTXT(*exec);
    EXPECT_EQ(VerificaDuplicataTXT(*exec, injetada), 1);
    EXPECT_EQ(VerificaDuplicataTXT(*exec, QStringLiteral("R41 0003") + CNPJ_A + QStringLiteral("00")), 0);

    // R19: the same order number, then an establishment the declaration holds.
    const QString r19 = QStringLiteral("R19 0001") + CNPJ_A + QStringLiteral("00000181");
    EXPECT_EQ(VerificaDuplicataTXT(*exec, r19), 0);
    GravaChaveTXT(*exec);
    // Order number 0001 was stored with establishment 000181. Another establishment under it still
    // answers 2, because the number alone makes the repeat.
    EXPECT_EQ(VerificaDuplicataTXT(*exec, QStringLiteral("R19 0001") + CNPJ_A + QStringLiteral("00000999")), 2);
    // The establishment goes into the table under the open declaration. Order number 0002 is new,
    // so the answer 3 is about 000181, and 000182 under the same number passes.
    Banco_Dados.Execute(QStringLiteral("Insert into IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento) Values (?, '000181')"),
                        {Declaracao_Atual.In_Declaracao});
    EXPECT_EQ(VerificaDuplicataTXT(*exec, QStringLiteral("R19 0002") + CNPJ_A + QStringLiteral("00000181")), 3);
    EXPECT_EQ(VerificaDuplicataTXT(*exec, QStringLiteral("R19 0002") + CNPJ_A + QStringLiteral("00000182")), 0);

    // A second run builds another declaration: its keys start clean.
    Abre(QStringLiteral("trimestral"));
    NovaExecucao();
    EXPECT_EQ(VerificaDuplicataTXT(*exec, k), 0);
}

} // namespace
