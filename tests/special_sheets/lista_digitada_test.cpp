// A name typed into a list whose choice opens or closes fields, then Tab, then the keys
// an accountant types next, offscreen with the event loop running: the operation type of
// sheets 30 and 32, the kind of company of sheet 34, the answer and the revenue code of
// sheet 54. Tab lands on the first field the choice opens, and what is typed next goes
// into the fields, never onto the buttons: an operation already stored stays.

#include "janela_teste.h"

#include "data/banco_dados.h"
#include "support/espera.h"
#include "shell/controles.h"
#include "shell/navegacao.h"
#include "special_sheets/janelas/frmDemIRCSLLRetFonte.h"
#include "special_sheets/janelas/frmLE_LucroExterior.h"
#include "special_sheets/janelas/frmTC_ExpImp.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

class TipoDigitado : public JanelaTeste<frmTC_ExpImp> {
  protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        // An export and an import of goods already stored.
        for (const char* ficha : {"30", "32"})
            Banco_Dados.Execute(QStringLiteral("Insert Into TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, "
                                               "Co_Tipo_Operacao, No_Tipo_Operacao, No_Descricao, Va_Total, "
                                               "Co_Produto_NCM, Qt_produto_NCM, Co_Unidade_Medida) Values "
                                               "(?, ?, '1', 'Bens', 'Cafe verde', 900, '09011110', 5, '10')"),
                                {id, QLatin1String(ficha)});
    }
    void TearDown() override {
        Modo_TC.clear();
        Seq_Exportacao_Atual = Seq_Importacao_Atual = 0;
        JanelaTeste::TearDown();
    }
    // Alt+I from the list, as the accountant begins an operation.
    void Incluir() {
        Tecla(Qt::Key_I, Qt::AltModifier);
        // The access key presses its button as a click that shows, a moment later.
        ASSERT_TRUE(teste::Espera([] { return Modo_TC == QLatin1String("INCLUIR"); }));
        ASSERT_EQ(Foco(), janela->cmbTipoOperacao);
    }
    static int Operacoes(const char* condicao = "1 = 1") {
        return Banco_Dados
            .Valor(QStringLiteral("Select Count(*) from TC_ENTRADAS_SAIDAS_EXTERIOR Where %1").arg(QLatin1String(condicao)))
            .toInt();
    }
};

// Every type typed as the accountant types it (the case as it comes), on both sheets:
// Tab reaches the first field the type opens, which the type has opened.
TEST_F(TipoDigitado, TabVaiAoPrimeiroCampoQueOTipoAbre) {
    struct Caso {
        const char* digitado;
        const char* codigo;
        const char* primeiro;
    };
    const Caso casos[] = {
        {"bens", "1", "TDBNVa_Total"},
        {"Serviços", "2", "TDBNVa_Total"},
        {"DIREITOS", "3", "TDBNVa_Total"},
        {"operações financeiras", "4", "TDBNVa_Ajuste"},
        {"Não Especificadas", "5", "TDBNVa_Total"},
    };
    for (const char* ficha : {"30", "32"}) {
        frmTC_ExpImp& j = Abre(QLatin1String(ficha));
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(ficha) + " " + c.digitado);
            Incluir();
            Digita(QString::fromUtf8(c.digitado));
            Tecla(Qt::Key_Tab);
            EXPECT_EQ(j.cmbTipoOperacao->BoundText(), QLatin1String(c.codigo));
            EXPECT_EQ(Nome_Foco(), QLatin1String(c.primeiro));
            EXPECT_TRUE(Foco() && Foco()->isEnabled());
            j.cmdCancelar->click();
        }
    }
}

// The operation of the report: "bens", Tab, a total, Tab, a description with blanks,
// Tab, and on through the goods' fields to Ok. Every value lands in its field, the
// new operation is stored and the one already there stays. Shift+Tab back to the type
// and Tab again keeps what was typed.
TEST_F(TipoDigitado, OperacaoDigitadaAteOOk) {
    frmTC_ExpImp& j = Abre(QStringLiteral("30"));
    Incluir();
    Campo(QStringLiteral("bens"));
    ASSERT_EQ(Foco(), j.TDBNVa_Total);
    Digita(QStringLiteral("1000"));
    Tecla(Qt::Key_Backtab);
    EXPECT_EQ(Foco(), j.cmbTipoOperacao);
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), j.TDBNVa_Total);
    EXPECT_EQ(j.TDBNVa_Total->Value(), 1000.0);
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), j.TDBTDescricao);
    Campo(QStringLiteral("Soja em grao a granel"));
    ASSERT_EQ(Foco(), j.TDBMCo_Produto_NCM);
    Campo(QStringLiteral("12019000"));
    Campo(QStringLiteral("3"));
    Campo(QStringLiteral("quilograma liquido"));
    ASSERT_EQ(Foco(), j.chkAjuste) << Nome_Foco().toStdString();
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), j.cmdOk) << Nome_Foco().toStdString();
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Modo_TC, QStringLiteral("GRID")) << tela.Textos().join(u'\n').toStdString();
    EXPECT_EQ(Operacoes("In_Ficha = '30'"), 2);
    EXPECT_EQ(Operacoes("In_Ficha = '30' And No_Descricao = 'Cafe verde'"), 1);
    EXPECT_EQ(Banco_Dados
                  .Valor(QStringLiteral("Select Co_Tipo_Operacao || '|' || Va_Total || '|' || No_Descricao || '|' || "
                                        "Co_Produto_NCM || '|' || Qt_produto_NCM || '|' || Co_Unidade_Medida from "
                                        "TC_ENTRADAS_SAIDAS_EXTERIOR Where No_Descricao <> 'Cafe verde' And In_Ficha = '30'"))
                  .toString(),
              QStringLiteral("1|1000.0|Soja em grao a granel|12019000|3.0|10"));
}

// A name of no type, then Tab: nothing opens and Tab reaches Ok, which refuses the
// operation without a type and gives the type back the focus; the stored one stays.
TEST_F(TipoDigitado, NomeDeNenhumTipoNaoAbreNada) {
    frmTC_ExpImp& j = Abre(QStringLiteral("30"));
    Incluir();
    Campo(QStringLiteral("bems"));
    EXPECT_EQ(j.cmbTipoOperacao->BoundText(), QString());
    EXPECT_FALSE(j.TDBNVa_Total->isEnabled());
    ASSERT_EQ(Foco(), j.cmdOk) << Nome_Foco().toStdString();
    Tecla(Qt::Key_Return);
    EXPECT_TRUE(Mostrou(QStringLiteral("300030")));
    EXPECT_EQ(Modo_TC, QStringLiteral("INCLUIR"));
    EXPECT_EQ(Foco(), j.cmbTipoOperacao);
    EXPECT_EQ(Operacoes(), 2);
}

// A financial import whose CNC code is "00000", the only code the shipped list holds
// and which the file reads back as none: Ok asks for the code, as the import would
// refuse it, and nothing is stored; with a code the list holds, it is stored.
TEST_F(TipoDigitado, FinanceiraComCNCDeZerosPedeOCodigo) {
    frmTC_ExpImp& j = Abre(QStringLiteral("32"));
    Incluir();
    Campo(QStringLiteral("operações financeiras"));
    ASSERT_EQ(Foco(), j.TDBNVa_Ajuste);
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), j.TDBNVa_Juros);
    Campo(QStringLiteral("300"));
    Campo(QStringLiteral("1,5"));
    Campo(QStringLiteral("4"));
    ASSERT_EQ(Foco(), j.TDBMCo_Natureza_CNC);
    Campo(QStringLiteral("00000"));
    ASSERT_EQ(Foco(), j.cmbMoeda) << Nome_Foco().toStdString();
    Campo(QStringLiteral("euro"));
    ASSERT_EQ(Foco(), j.cmdOk) << Nome_Foco().toStdString();
    Tecla(Qt::Key_Return);
    EXPECT_TRUE(Mostrou(QStringLiteral("320100"))) << tela.Textos().join(u'\n').toStdString();
    EXPECT_EQ(Foco(), j.TDBMCo_Natureza_CNC);
    EXPECT_EQ(Operacoes("In_Ficha = '32'"), 1);

    Banco_Dados.Execute(QStringLiteral("Insert Into CB_CNC Values ('32010', 'JUROS DE EMPRESTIMOS')"));
    Campo(QStringLiteral("32010"));
    ASSERT_EQ(Foco(), j.cmbMoeda) << Nome_Foco().toStdString();
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Modo_TC, QStringLiteral("GRID")) << tela.Textos().join(u'\n').toStdString();
    EXPECT_EQ(Banco_Dados
                  .Valor(QStringLiteral("Select Co_Natureza_CNC || '|' || Co_Moeda || '|' || No_Moeda || '|' || Va_Juros "
                                        "from TC_ENTRADAS_SAIDAS_EXTERIOR Where Co_Tipo_Operacao = '4'"))
                  .toString(),
              QStringLiteral("32010|978|Euro|300.0"));
}

// Sheet 34: the kind of company opens the leading-company answer for a branch or an
// agency and closes it for the others; the country lies between them.
class ClasseDigitada : public JanelaTeste<frmLE_LucroExterior> {
  protected:
    void TearDown() override {
        Modo_LE.clear();
        Seq_Empresa_Atual = 0;
        JanelaTeste::TearDown();
    }
};

TEST_F(ClasseDigitada, PaisEDepoisOQueAClasseAbre) {
    struct Caso {
        const char* classe;
        const char* depoisDoPais;
    };
    const Caso casos[] = {{"filial", "cmbEmpresaLider"}, {"Sucursal", "cmbEmpresaLider"},
                          {"controlada", "tdbNVa_Participacao"}, {"COLIGADA", "tdbNVa_Participacao"}};
    frmLE_LucroExterior& j = Abre(QStringLiteral("34"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.classe);
        j.cmdIncluir->setFocus();
        Tecla(Qt::Key_Return);
        ASSERT_EQ(Foco(), j.TDBTNomeEmpresa);
        Campo(QStringLiteral("Empresa em Belize"));
        ASSERT_EQ(Foco(), j.cmbClassifiscal);
        Campo(QString::fromUtf8(c.classe));
        ASSERT_EQ(Foco(), j.cmbPais) << Nome_Foco().toStdString();
        Campo(QStringLiteral("belize"));
        EXPECT_EQ(Nome_Foco(), QLatin1String(c.depoisDoPais));
        j.cmdCancelar->click();
    }
}

// Sheet 54: the answer narrows the revenue codes, and the code opens the amounts it
// withholds; Tab after each reaches the next open field.
class ReceitaDigitada : public JanelaTeste<frmDemIRCSLLRetFonte> {
  protected:
    void TearDown() override {
        Modo_DEM.clear();
        JanelaTeste::TearDown();
    }
};

TEST_F(ReceitaDigitada, TabAposRespostaECodigo) {
    struct Caso {
        const char* orgao;
        const char* receita;
        const char* depoisDoBruto;
    };
    const Caso casos[] = {
        {"sim", "Contribuição Previdenciária Retida por Órgão Público - Código 2640", "TDBNVa_ContPrev"},
        {"Sim", "CSLL Retida por Órgão Público - Código 4085", "TDBNVa_CSLLRF"},
        {"não", "irrf - código 1708", "TDBNVa_IRRF"},
        {"NÃO", "CSLL - Código 5952", "TDBNVa_CSLLRF"},
    };
    frmDemIRCSLLRetFonte& j = Abre(QStringLiteral("54"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.receita);
        j.cmdIncluir->setFocus();
        Tecla(Qt::Key_Return);
        ASSERT_EQ(Foco(), j.TDBMNu_CNPJ);
        Campo(QStringLiteral("11222333000181"));
        Campo(QStringLiteral("Fonte Pagadora Ltda"));
        ASSERT_EQ(Foco(), j.cmbOrgaoPublico);
        Campo(QString::fromUtf8(c.orgao));
        ASSERT_EQ(Foco(), j.cmbCodReceita) << Nome_Foco().toStdString();
        Campo(QString::fromUtf8(c.receita));
        ASSERT_EQ(Foco(), j.TDBNVa_Rendimento_Bruto) << Nome_Foco().toStdString();
        Campo(QStringLiteral("1000"));
        EXPECT_EQ(Nome_Foco(), QLatin1String(c.depoisDoBruto));
        j.cmdCancelar->click();
    }
}

} // namespace
