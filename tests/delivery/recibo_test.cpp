// The amounts of the receipt section: which line of which sheet fills which slot,
// read in column 1 and period order from the declaration's own variant only, and the
// IPI amount from the establishments' assessments.

#include "entrega_teste.h"

#include "delivery/cabecalho_zol.h"
#include "delivery/recibo_zol.h"
#include "shell/fichas_declaracao.h"

using namespace entrega;

namespace {

TEST_F(EntregaTeste, ValoresDoReciboLucroRealRural) {
    RegNovaDeclaracao e = Escolhas(CNPJ_A, "1", "2", "1");
    e.In_AtivRural = "1";
    const qint32 id = Nova(e, false);
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                 db::dbOpenSnapshot, {id});
    Carrega_Declaracao_Atual(rs);
    Monta_Fichas_Declaracao();
    ASSERT_TRUE(Codigos_Fichas_Declaracao().contains(QStringLiteral("17R")));
    Linha_Declaracao = LinhaBanco(rs);
    Banco_Dados.Execute(QStringLiteral("Delete from PJ_CSLL_LUCRO_REAL Where In_Declaracao = ?"), {id});
    // Sheet 17R has lines 76 to 79 in column 1 only: column 2 holds other values,
    // stored after it; a stale row of sheet 17 must not count.
    const char* insere = "Insert into PJ_CSLL_LUCRO_REAL (In_Declaracao, In_Ficha, In_Trimestre, In_Coluna, "
                         "Linha_76, Linha_77, Linha_78, Linha_79) Values (?, ?, ?, ?, ?, ?, ?, ?)";
    for (int q = 1; q <= 4; ++q) {
        Banco_Dados.Execute(QLatin1String(insere), {id, "17R", q, 1, 10.0 * q, -1.0, QVariant(), 1234.565});
        Banco_Dados.Execute(QLatin1String(insere), {id, "17R", q, 2, 999.0, 999.0, 999.0, 999.0});
    }
    Banco_Dados.Execute(QLatin1String(insere), {id, "17", 1, 1, 555.0, 555.0, 555.0, 555.0});
    // IPI: only debtor rows ("2") with a positive line 04 add up.
    Banco_Dados.Execute(QStringLiteral("Insert into IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento) "
                                       "Values (?, '000181')"),
                        {id});
    const qint64 est = Banco_Dados.Valor(QStringLiteral("Select last_insert_rowid()")).toLongLong();
    const std::tuple<const char*, const char*, double> apuracoes[] = {
        {"01", "2", 100.25}, {"02", "2", -50}, {"03", "1", 70}, {"04", "2", 0.5}};
    for (const auto& [mes, credor, valor] : apuracoes)
        Banco_Dados.Execute(QStringLiteral("Insert into IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo, "
                                           "In_Credor_Devedor, Linha_04) Values (?, ?, '00', ?, ?)"),
                            {est, QLatin1String(mes), QLatin1String(credor), valor});
    RegHeaderTXT.valorResumo = QStringLiteral("00000000001234");

    Calcula_Recibo_Valores();
    enum { F = 5, G = 6, H = 7, J = 9 };
    const QString quinze(15, QLatin1Char('0'));
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(Recibo_Valores.trimestrais[F][q], QStringLiteral("%1,00").arg(10 * (q + 1)));
        EXPECT_EQ(Recibo_Valores.trimestrais[G][q], quinze); // negative
        EXPECT_EQ(Recibo_Valores.trimestrais[J][q], quinze); // Null
        EXPECT_EQ(Recibo_Valores.trimestrais[H][q], QStringLiteral("1234,57"));
        EXPECT_EQ(Recibo_Valores.trimestrais[0][q], QStringLiteral("0,00")); // no rows of sheet 12
    }
    EXPECT_EQ(Recibo_Valores.ipi, QStringLiteral("100,75"));
    EXPECT_EQ(Recibo_Valores.resumo, QStringLiteral("000000000001234"));
}

} // namespace
