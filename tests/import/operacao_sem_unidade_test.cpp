// An operation of sheet 30 or 32 whose type takes no unit of measure (services,
// rights, financial, unspecified), saved through its family as the window leaves it
// (closed combos on their "none" codes), written by the program's own writer and
// imported into a fresh database: it comes back, with no issue and a blank unit.
#include "declaracao_completa.h"
#include "importacao_teste.h"

#include "import/importacao.h"
#include "shell/registros.h"
#include "special_sheets/lista_registros.h"
#include "special_sheets/tc_rotinas.h"

namespace {

struct Caso {
    const char* ficha;
    const char* tipo;
    // The fields the type opens, as a user types them.
    QVariantMap abertos;
};

const QVariantMap Servico{{"No_Descricao", "ASSISTENCIA TECNICA"}, {"Va_Total", 5000.0}};
// Sheet 32 asks the method and both prices of types 1 to 3.
const QVariantMap ServicoImportado{{"No_Descricao", "ASSISTENCIA TECNICA"},
                                   {"Va_Total", 5000.0},
                                   {"In_Metodo_Ajuste", "1"},
                                   {"Va_Preco_Medio_Praticado", 40.0},
                                   {"Va_Preco_Medio_Apurado", 30.0}};
const QVariantMap Financeira{{"Va_Juros", 300.0},
                             {"Co_Natureza_CNC", CodigoCNC},
                             {"Co_Moeda", "840"}};
const QVariantMap NaoEspecificada{{"Va_Total", 800.0}, {"Va_Ajuste", 20.0}};

const Caso Casos[] = {
    {"30", "2", Servico},         {"30", "3", Servico},
    {"30", "4", Financeira},      {"30", "5", NaoEspecificada},
    {"32", "2", ServicoImportado}, {"32", "3", ServicoImportado},
    {"32", "4", Financeira},      {"32", "5", NaoEspecificada},
};

class OperacaoSemUnidade : public ImportacaoTeste, public ::testing::WithParamInterface<Caso> {
  protected:
    void TearDown() override {
        Modo_TC.clear();
        ImportacaoTeste::TearDown();
    }
};

TEST_P(OperacaoSemUnidade, VoltaSemPendencia) {
    const Caso& c = GetParam();
    Codigo_CNC();
    const qint32 id = Nova(Respondida(Real()));
    Como_Janelas(id);
    Completa(id);

    // The sheet's operation of the type saved again through its family, as the window
    // leaves every field.
    Ficha_Corrente = QLatin1String(c.ficha);
    QString tipoAnterior;
    {
        ListaRegistros l(Familia_TC(&tipoAnterior));
        l.Carrega_Ficha();
        int linha = l.Linhas() - 1;
        while (linha >= 0 && l.Valor(linha, QStringLiteral("Co_Tipo_Operacao")).toString() != QLatin1String(c.tipo))
            --linha;
        ASSERT_GE(linha, 0);
        tipoAnterior = QLatin1String(c.tipo);
        ASSERT_TRUE(l.Altera_Registro(linha));
        QVariantMap campos = Operacao_Limpa();
        campos.insert(QStringLiteral("Co_Tipo_Operacao"), QLatin1String(c.tipo));
        for (auto it = c.abertos.begin(); it != c.abertos.end(); ++it)
            campos.insert(it.key(), it.value());
        ASSERT_TRUE(l.Confirma_Registro(campos).gravado) << tela.Textos().join(u'\n').toStdString();
    }
    const entrega::Gravacao g = Grava(id);
    ASSERT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada)
        << tela.Textos().join(u'\n').toStdString();

    Banco_Dados.Close();
    teste::PastaPrograma outra;
    Banco_Dados = outra.abre();
    Codigo_CNC();
    tela.caixas.clear();
    const importacao::ResultadoImportacao r = importacao::LerDisquete(g.caminho);
    const QStringList problemas = Problemas_Gravados();
    EXPECT_TRUE(r.armazenada);
    EXPECT_EQ(problemas, QStringList{});
    EXPECT_EQ(Banco_Dados
                  .Valor(QStringLiteral("Select Count(*) from TC_ENTRADAS_SAIDAS_EXTERIOR Where "
                                        "In_Ficha = ? And Co_Tipo_Operacao = ? And "
                                        "Trim(Coalesce(Co_Unidade_Medida, '')) = ''"),
                         {QLatin1String(c.ficha), QLatin1String(c.tipo)})
                  .toInt(),
              1);
    Banco_Dados.Close();
    Banco_Dados = pasta->abre();
}

INSTANTIATE_TEST_SUITE_P(Tipos, OperacaoSemUnidade, ::testing::ValuesIn(Casos),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                             return std::string("Ficha") + i.param.ficha + "Tipo" + i.param.tipo;
                         });

} // namespace
