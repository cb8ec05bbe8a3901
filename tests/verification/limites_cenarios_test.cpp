// The legal limits of each group of sheets, one scenario file per group: each case a
// declaration of a few values, the issues expected in recording order and the two
// flag strings expected whole. A second declaration holding the same rows with other
// amounts is made before each case; the pass must not see it.

#include "limites_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"
#include "verification/limites_motor.h"

namespace {

class Cenarios : public LimitesTeste, public ::testing::WithParamInterface<const char*> {};

TEST_P(Cenarios, CadaCasoGravaAsPendenciasEAsMarcasEsperadas) {
    const QList<CasoLimites> casos = LeCenario(QString::fromLatin1(GetParam()));
    ASSERT_FALSE(casos.isEmpty());
    for (const CasoLimites& caso : casos) {
        SCOPED_TRACE(caso.nome.toStdString());
        Prepara(caso, 3, 7);
        Prepara(caso);
        const QStringList obtidas = Executa();
        EXPECT_EQ(obtidas.join('\n').toStdString(), caso.esperadas.join('\n').toStdString());
        EXPECT_EQ(FlagsParametroFiscal.toStdString(), Flags(caso.fiscal).toStdString());
        EXPECT_EQ(FlagsParametroValor.toStdString(), Flags(caso.valorFlag).toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Limites, Cenarios, ::testing::Values("04_08.txt", "09_geral.txt", "09_rural.txt", "10_11.txt", "12_13.txt", "14_15.txt", "16.txt", "17.txt", "18.txt", "27_39.txt", "40_64.txt"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             std::string n = i.param;
                             return std::string("F").append(n, 0, n.find('.'));
                         });

} // namespace

namespace {

TEST_F(LimitesTeste, AVerificacaoGuardaAsDuasMarcasEmParametrosFiscais) {
    Registra_Limites_Legais();
    AbreDeclaracaoCorreta({"05A"});
    Fichas_Declaracao[3][FD_No_Descricao] = Obtem_Dado_Ficha(QStringLiteral("05A"), TF_No_Descricao).toString();
    Declaracao_Atual.In_Royalties_Pagos = "1";
    Poe("05A", 4, 1, 9, 50);
    Poe("05A", 4, 1, 26, 10);
    EXPECT_GE(VerificaPendencias(janela), 2);
    EXPECT_EQ(Codigos(), (QStringList{"050530", "050550"}));
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select ParametroFiscal, ParametroValor from PARAMETROS_FISCAIS Where In_Declaracao = ?"),
        db::dbOpenSnapshot, {Declaracao_Atual.In_Declaracao});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Valor(0).toString().toStdString(), Flags({3, 6}).toStdString());
    EXPECT_EQ(rs.Valor(1).toString().toStdString(), Flags({}).toStdString());
}

} // namespace
