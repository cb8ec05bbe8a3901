// Sheets 01 and 02 driven offscreen: the identification summary built from the open
// declaration, and the company data typed into their fields, checked when left and
// stored in the declaration's row.

#include "declaracao_teste.h"

#include "declaration/criacao.h"
#include "declaration/frmDadContr.h"
#include "declaration/frmDadPJ.h"
#include "declaration/janelas_gerais.h"
#include "shell/mensagens.h"
#include "shell/MDIVorn.h"
#include "shell/controles.h"
#include "shell/registro_janelas.h"
#include "support/espera.h"

#include <QApplication>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

// ---- sheet 01

class FichaDadosIniciais : public DeclaracaoTeste {};

// The window reads Declaracao_Atual as it is constructed, so a case needs no row in the database:
// it fills the record in memory, builds the window and compares the labels, which are found by
// their index in lblDados.
TEST_F(FichaDadosIniciais, LinhasPorDeclaracao) {
    // the declaration's choices, lines expected (line -> text), lines and frames hidden
    struct Caso {
        const char* nome;
        // Runs after the common defaults set in the loop, so a case states just what differs from
        // them.
        std::function<void(RegDeclaracao&)> prepara;
        std::map<int, QString> linhas;
        std::vector<int> ocultas;
        // A function and not a list, because the frames belong to a window that does not exist
        // until the loop builds it.
        std::function<std::vector<QFrame*>(frmDadContr&)> quadrosOcultos;
    };
    const auto nenhum = [](frmDadContr&) { return std::vector<QFrame*>{}; };
    const Caso casos[] = {
        {"ano normal, lucro real anual",
         [](RegDeclaracao& d) {
             d.In_Forma_Tributacao = "1";
             d.In_Forma_Apuracao = "1";
             d.In_Qualificacao_PJ = "1";
             d.In_PJ_Sujeita_Aliquota_CSLL_15 = "1";
             d.In_Pj_Com_Exportadora = "1";
         },
         {{13, "CNPJ:  11.222.333/0001-81"},
          {0, "Ano-calendário:  2008"},
          {1, ""},
          {14, ""},
          {2, "Retificadora:  NÃO"},
          {3, ""},
          {4, "Período:  01/01/2008    a    31/12/2008"},
          {7, "Apuração do IRPJ e da CSLL:  Anual"},
          {12, ""},
          {23, ""},
          {8, ""},
          {40, "PJ Sujeita à Alíquota da CSLL de 15%: SIM"},
          {41, "Optante pelo RTT: "},
          {39, "Inclusão no Simples Nacional: NÃO "},
          {16, "Operações com o Exterior:  NÃO"},
          {17, ""},
          {37, "PJ Comercial Exportadora: SIM"},
          {10, "Apuração e Informações de IPI no Período:  NÃO"}},
         {12, 23, 8},
         [](frmDadContr& j) { return std::vector<QFrame*>{j.fraTributacao}; }},
        {"situação especial mostra o ano do exercício e o evento",
         [](RegDeclaracao& d) {
             // The normal year shows 2008, the special situation 2009: both ends of the period
             // take the exercise year, so a final "3006" reads 30/06/2009. The event date carries
             // its own year.
             d.In_Forma_Tributacao = "2";
             d.In_Situacao_Declaracao = "1";
             d.In_Evento = "1";
             d.Da_Evento = "30062009";
             d.Da_Periodo_Final = "3006";
         },
         {{0, "Ano-calendário:  2009"},
          {14, "Data do Evento:  30/06/2009"},
          {4, "Período:  01/01/2009    a    30/06/2009"},
          {7, ""}},
         {},
         nenhum},
        {"retificadora com recibo, exterior com pessoa vinculada",
         [](RegDeclaracao& d) {
             // The twelve digits of the receipt are shown in pairs with the check digits after a
             // hyphen.
             d.In_Forma_Tributacao = "1";
             d.In_Retificadora = "1";
             d.Nu_RecDecRetificada = "123456789012";
             d.In_Oper_Exterior = "1";
             d.In_Oper_Exterior_Pessoa = "0";
             d.In_Qualificacao_PJ = "2";
             d.In_Pj_Com_Exportadora = "1";
             d.In_Desenquadramento = "1";
             d.Da_Desenquadramento = "01072008";
         },
         {{2, "Retificadora:  SIM"},
          {3, "Nº do Recibo da VORN a ser Retificada:  12.34.56.78.90-12"},
          {16, "Operações com o Exterior:  SIM"},
          {17, "Operações com Pessoa Vinculada/Interposta Pessoa/País com Tributação Favorecida:  NÃO"},
          {37, ""},
          {38, ""},
          {39, "Inclusão no Simples Nacional: SIM        Data da Inclusão: 01/07/2008"}},
         {},
         nenhum},
        {"presumido: RTT vazio, CSLL 15% respondida",
         [](RegDeclaracao& d) {
             d.In_Forma_Tributacao = "3";
             d.In_Forma_Apuracao = "1";
             d.In_PJ_Sujeita_Aliquota_CSLL_15 = "2";
             d.In_Optante_RTT = "1";
         },
         {{40, "PJ Sujeita à Alíquota da CSLL de 15%: NÃO"}, {41, ""}, {7, ""}},
         {},
         nenhum},
        {"arbitrado: trimestres de arbitramento",
         [](RegDeclaracao& d) {
             d.In_Forma_Tributacao = "4";
             d.In_Trimestres_Arbitramento = "1010";
         },
         {{23, ""}, {8, ""}},
         {23, 8},
         nenhum},
        {"imune sem apuração: alíquota e RTT ocultos",
         [](RegDeclaracao& d) {
             d.In_Forma_Tributacao = "6";
             d.In_Forma_Apuracao = "0";
             d.In_Tipo_Entidade_Imunes_Isentas = "01";
             d.In_PJ_Sujeita_Aliquota_CSLL_15 = "1";
         },
         {{8, "Desenquadramento:  NÃO "}, {7, ""}, {40, ""}, {41, ""}, {33, ""}, {39, ""}, {12, ""}},
         {40, 41, 33, 34, 35, 36, 37, 38, 39, 12, 23},
         [](frmDadContr& j) {
             return std::vector<QFrame*>{j.fraAliquota, j.fraExterior, j.fraCaracteristicas, j.fraFundos};
         }},
        {"imune com apuração anual: respostas 1/2",
         [](RegDeclaracao& d) {
             d.In_Forma_Tributacao = "6";
             d.In_Forma_Apuracao = "1";
             d.In_Tipo_Entidade_Imunes_Isentas = "01";
             d.In_PJ_Sujeita_Aliquota_CSLL_15 = "2";
             d.In_Optante_RTT = "1";
             d.In_Desenquadramento = "1";
             d.Da_Desenquadramento = "15082008";
         },
         {{7, "Apuração da CSLL:  Anual"},
          {40, "PJ Sujeita à Alíquota da CSLL de 15%: NÃO"},
          {41, "Optante pelo RTT: SIM"},
          {8, "Desenquadramento:  SIM              Data do Desenquadramento:  15/08/2008"}},
         {39},
         [](frmDadContr& j) { return std::vector<QFrame*>{j.fraExterior, j.fraCaracteristicas}; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears what the previous case left, since the cases fill different fields and share the
        // global record.
        Limpa_Declaracao_Atual();
        RegDeclaracao& d = Declaracao_Atual;
        d.In_Declaracao = 1;
        d.Nu_CNPJ = CNPJ_A;
        d.In_Situacao_Declaracao = "0";
        d.In_Evento = "0";
        d.Da_Periodo_Inicial = "0101";
        d.Da_Periodo_Final = "3112";
        d.In_Forma_Apuracao = "0";
        c.prepara(d);
        // Built after the record is complete: a later change to Declaracao_Atual would not be what
        // this test measures.
        frmDadContr janela;
        for (const auto& [linha, texto] : c.linhas)
            EXPECT_EQ(janela.lblDados[linha]->text(), texto) << "linha " << linha;
        // The window is never shown, so isVisible would be false for all its labels; isHidden
        // tells the ones hidden on purpose.
        for (int linha : c.ocultas)
            EXPECT_TRUE(janela.lblDados[linha]->isHidden()) << "linha " << linha;
        for (QFrame* q : c.quadrosOcultos(janela))
            EXPECT_TRUE(q->isHidden());
        // The company's frame stays in sight in all cases.
        EXPECT_FALSE(janela.fraEmpresa->isHidden());
    }
}

// Both quarter texts are filled for both forms, so it is the form that decides which line the
// frame shows. In "1010" the first and third quarters are marked, hence the "3º Trimestre" looked
// for with form 4.
TEST_F(FichaDadosIniciais, QuadroDaTributacaoMostraUmaSoLinha) {
    // form, quarter flags, the one line shown in the frame
    const struct {
        const char* forma;
        int linha;
        const char* contem;
    } casos[] = {{"4", 12, "3º Trimestre"}, {"8", 23, "Trimestre"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        Limpa_Declaracao_Atual();
        Declaracao_Atual.In_Forma_Tributacao = c.forma;
        Declaracao_Atual.In_Trimestres_Arbitramento = "1010";
        Declaracao_Atual.In_Trimestres_Apuracao_IR_CSLL = "1200";
        frmDadContr janela;
        EXPECT_FALSE(janela.fraTributacao->isHidden());
        // One comparison covers both directions: the expected line must be in sight and the other
        // two hidden.
        for (int linha : {8, 12, 23})
            EXPECT_EQ(janela.lblDados[linha]->isHidden(), linha != c.linha) << linha;
        EXPECT_TRUE(janela.lblDados[c.linha]->text().contains(QString::fromUtf8(c.contem)))
            << janela.lblDados[c.linha]->text().toStdString();
    }
}

// ---- sheet 02

class FichaDadosCadastrais : public DeclaracaoTeste {
  protected:
    // The order matters: the base opens the database, the declaration is created and its row given
    // known values, and the window comes last because it shows what it finds.
    void SetUp() override {
        DeclaracaoTeste::SetUp();
        // The window's data controls name the database of the program folder.
        PastaPrograma = pasta->caminho();
        // With PastaPrograma it gives the database that the window opens, which has to be the one
        // the test reads through Banco_Dados.
        Arquivo_Banco = QStringLiteral("VORN2009V21.MDB");
        id = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
        // A name longer than the label shows.
        Banco_Dados.Execute("Insert Into CB_ATIVIDADE_ECONOMICA (Co_Grupo, Co_Classe, Co_Atividade, No_Atividade) "
                            "Values ('K', '66', '6622399', ?)",
                            {NomeLongo});
        Restaura();
        // Replaces the "Menu" that the base set up; TearDown puts it back after the window is
        // gone.
        Modo_Edicao = "Edicao";
        Abre();
    }
    // The window goes first, while the database is still open: it can write the row as it closes,
    // as the tests further down show.
    void TearDown() override {
        janela.reset();
        Modo_Edicao = "Menu";
        DeclaracaoTeste::TearDown();
    }
    // Gives the row known values and then reopens the declaration, so that Declaracao_Atual agrees
    // with it. Refused input is expected to leave these very values. It does not refresh a window
    // already open: call Abre after it.
    void Restaura() {
        Banco_Dados.Execute("Update DECLARACAO Set No_Nome_Empresarial = 'EMPRESA A', Co_Natureza_Juridica = '2011', "
                            "Co_Atividade_Economica = '', Co_UF_Logradouro = 'SP', Co_Municipio = '5344', "
                            "Co_UF_Caixa_Postal = 'SP', Nu_Telefone = '' Where In_Declaracao = ?",
                            {id});
        Abre_Declaracao_Id(id);
    }
    void Abre() {
        // The new window is built before the assignment destroys the old one, so for a moment both
        // exist.
        janela = std::make_unique<frmDadPJ>();
        janela->show();
        // Forgets the messages of the opening, so that a test counts just those it causes.
        tela.caixas.clear();
    }
    // Reads the row in the database and not the field or the record in memory, which is what
    // proves that a value was stored.
    QString Guardado(const QString& coluna) {
        return Banco_Dados.Valor("Select " + coluna + " From DECLARACAO Where In_Declaracao = ?", {id}).toString();
    }
    // The text arrives as key strokes, so the field's own handling of keys applies; an empty text
    // leaves the field cleared. Sai_Campo is called directly, without moving the focus, and its
    // result tells whether the field may be left.
    bool Digita(QLineEdit* campo, const QString& texto) {
        campo->clear();
        campo->setFocus();
        QTest::keyClicks(campo, texto);
        return janela->Sai_Campo(campo);
    }
    // Searches all levels for the first item whose text begins this way; null when there is none,
    // so the tests assert the result before using it.
    QTreeWidgetItem* No(QTreeWidget* arvore, const QString& comeco) {
        const auto achados = arvore->findItems(comeco, Qt::MatchStartsWith | Qt::MatchRecursive);
        return achados.isEmpty() ? nullptr : achados.first();
    }

    // 130 letters and " FIM", 134 characters in all. The label cuts at 110, so the ending can be
    // seen in the tip alone.
    const QString NomeLongo = QString(130, QLatin1Char('X')) + QStringLiteral(" FIM");
    qint32 id = 0;
    // Owned here until a test releases it to the main window; after that it is null and TearDown
    // has nothing to destroy.
    std::unique_ptr<frmDadPJ> janela;
};

// The row holds codes, and the names come from the tables of the database: "2011" shows as
// "Empresa Pública" and "5344" as "SAO PAULO". The municipality list is enabled because a UF is
// stored.
TEST_F(FichaDadosCadastrais, MostraOsDadosGuardados) {
    EXPECT_EQ(janela->TDBTNome->text(), "EMPRESA A");
    EXPECT_EQ(janela->tdbmNatJur->Value(), "2011");
    EXPECT_EQ(janela->lblNatJur->text(), "Empresa Pública");
    EXPECT_EQ(janela->TDBMUF_Logradouro->text(), "SP");
    EXPECT_TRUE(janela->cmbMunicipio->isEnabled());
    EXPECT_EQ(janela->cmbMunicipio->BoundText(), "5344");
    EXPECT_EQ(janela->cmbMunicipio->currentText(), "SAO PAULO");
    EXPECT_GT(janela->cmbTipo_Logradouro->count(), 0);
}

// A refusal must do two things, tell the user once and keep what was stored: the invalid codes
// expect "2011", "SP" or the empty activity that Restaura wrote. A blank code is accepted and
// stored as blank. Accepted text can also change on its way, "rj" into "RJ" and "12a-34" into
// "1234", and the apostrophe in the name must reach the row intact.
TEST_F(FichaDadosCadastrais, CamposDigitadosAoSair) {
    // field, typed text, leave allowed, message shown (part of its text), stored column and value
    struct Caso {
        const char* nome;
        // Finds the field in the window given, because each case opens a new one and a stored
        // pointer would belong to a window already destroyed.
        std::function<QLineEdit*(frmDadPJ&)> campo;
        QString digitado;
        // What Sai_Campo must return: false keeps the user in the field.
        bool sai;
        // Empty when no message may appear at all.
        QString mensagem;
        QString coluna;
        QString guardado;
    } casos[] = {
        {"natureza jurídica existente", [](frmDadPJ& j) { return j.tdbmNatJur; }, "2038", true, "",
         "Co_Natureza_Juridica", "2038"},
        {"natureza jurídica de cabeçalho", [](frmDadPJ& j) { return j.tdbmNatJur; }, "0000", false,
         "Natureza Jurídica inválida", "Co_Natureza_Juridica", "2011"},
        {"natureza jurídica inexistente", [](frmDadPJ& j) { return j.tdbmNatJur; }, "9999", false,
         "Natureza Jurídica inválida", "Co_Natureza_Juridica", "2011"},
        {"natureza jurídica em branco", [](frmDadPJ& j) { return j.tdbmNatJur; }, "", true, "",
         "Co_Natureza_Juridica", ""},
        {"atividade existente", [](frmDadPJ& j) { return j.TDBMAtEcon; }, "6622300", true, "",
         "Co_Atividade_Economica", "6622300"},
        {"atividade de cabeçalho", [](frmDadPJ& j) { return j.TDBMAtEcon; }, "0000000", false,
         "Atividade Econômica inválido", "Co_Atividade_Economica", ""},
        {"atividade inexistente", [](frmDadPJ& j) { return j.TDBMAtEcon; }, "1234567", false,
         "Atividade Econômica inválido", "Co_Atividade_Economica", ""},
        {"uf em minúsculas", [](frmDadPJ& j) { return j.TDBMUF_Logradouro; }, "rj", true, "", "Co_UF_Logradouro",
         "RJ"},
        {"uf inexistente", [](frmDadPJ& j) { return j.TDBMUF_Logradouro; }, "XX", false, "UF inválida",
         "Co_UF_Logradouro", "SP"},
        {"uf da caixa postal", [](frmDadPJ& j) { return j.TDBMUF_Caixa_Postal; }, "mg", true, "",
         "Co_UF_Caixa_Postal", "MG"},
        {"uf da caixa postal inexistente", [](frmDadPJ& j) { return j.TDBMUF_Caixa_Postal; }, "QQ", false,
         "UF inválida", "Co_UF_Caixa_Postal", "SP"},
        {"telefone só aceita dígitos", [](frmDadPJ& j) { return j.TDBTTel; }, "12a-34", true, "", "Nu_Telefone",
         "1234"},
        {"cep sem a máscara", [](frmDadPJ& j) { return j.TDBMCEP; }, "01310100", true, "",
         "Nu_CEP_UF_Logradouro", "01310100"},
        {"correio eletrônico", [](frmDadPJ& j) { return j.TDBTEMail; }, "contato@empresa.com.br", true, "",
         "No_Email", "contato@empresa.com.br"},
        {"nome", [](frmDadPJ& j) { return j.TDBTNome; }, "D'AVILA COMERCIO", true, "", "No_Nome_Empresarial",
         "D'AVILA COMERCIO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The row is put back before the window opens, so a case does not start from what the one
        // before it stored.
        Restaura();
        Abre();
        QLineEdit* campo = c.campo(*janela);
        EXPECT_EQ(Digita(campo, c.digitado), c.sai);
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(tela.caixas.isEmpty());
        } else {
            // An assertion and not an expectation, since the next line reads the first message.
            ASSERT_EQ(tela.caixas.size(), 1);
            EXPECT_TRUE(tela.caixas[0].texto.contains(c.mensagem)) << tela.caixas[0].texto.toStdString();
        }
        EXPECT_EQ(Guardado(c.coluna), c.guardado);
    }
}

// Four places must agree again after a refusal: the field, the name beside it and the record in
// memory here, the stored row in the cases above.
TEST_F(FichaDadosCadastrais, CodigoRecusadoVoltaAoAnterior) {
    EXPECT_FALSE(Digita(janela->tdbmNatJur, "9999"));
    EXPECT_EQ(janela->tdbmNatJur->Value(), "2011");
    EXPECT_EQ(janela->lblNatJur->text(), "Empresa Pública");
    EXPECT_EQ(Declaracao_Atual.Co_Natureza_Juridica.trimmed(), "2011");
}

// The old municipality belongs to the old UF, so it is emptied while the new UF is typed; kept
// until the field was left, the row could pair a municipality with the wrong UF.
TEST_F(FichaDadosCadastrais, TrocarUfEsvaziaOMunicipioERecarregaALista) {
    janela->TDBMUF_Logradouro->setFocus();
    janela->TDBMUF_Logradouro->clear();
    QTest::keyClicks(janela->TDBMUF_Logradouro, "RJ");
    // Stored as soon as the new UF is typed, before the field is left.
    EXPECT_EQ(Guardado("Co_Municipio"), "");
    EXPECT_TRUE(janela->cmbMunicipio->isEnabled());
    // The expected number comes from the table itself, so it follows the data instead of being
    // fixed here.
    const int doRJ = Banco_Dados.Valor("Select Count(*) From CB_MUNICIPIO Where Co_Uf = 'RJ'").toInt();
    ASSERT_EQ(janela->cmbMunicipio->count(), doRJ);
    // Compares neighbours, starting at the second item; equal names may follow each other.
    for (int i = 1; i < janela->cmbMunicipio->count(); ++i)
        EXPECT_LE(janela->cmbMunicipio->itemText(i - 1), janela->cmbMunicipio->itemText(i));
    EXPECT_EQ(janela->cmbMunicipio->BoundText(), "");

    ASSERT_TRUE(janela->Sai_Campo(janela->TDBMUF_Logradouro));
    // A name not found would give index -1 and clear the choice, which the check of the stored
    // code below would catch.
    janela->cmbMunicipio->setCurrentIndex(janela->cmbMunicipio->findText("ANGRA DOS REIS"));
    ASSERT_TRUE(janela->Sai_Campo(janela->cmbMunicipio));
    EXPECT_EQ(Guardado("Co_UF_Logradouro"), "RJ");
    // The row keeps the code "3590", not the name chosen in the list.
    EXPECT_EQ(Guardado("Co_Municipio"), "3590");
    EXPECT_EQ(Declaracao_Atual.Co_UF_Logradouro.trimmed(), "RJ");
}

// A blank UF is accepted, unlike an unknown one, but leaves no list to choose from: the
// municipality is emptied together with it and its list disabled.
TEST_F(FichaDadosCadastrais, UfEmBrancoDesabilitaOMunicipio) {
    EXPECT_TRUE(Digita(janela->TDBMUF_Logradouro, ""));
    EXPECT_FALSE(janela->cmbMunicipio->isEnabled());
    EXPECT_EQ(Guardado("Co_Municipio"), "");
    EXPECT_EQ(Guardado("Co_UF_Logradouro"), "");
}

// Clicking an item and choosing it are two steps: the click stores the activity and leaves the
// tree open, the choice closes it. The test calls the window's own methods for both after opening
// the tree by its button.
TEST_F(FichaDadosCadastrais, ArvoreDeAtividades) {
    janela->cmdAtEcon->click();
    QTreeWidget* arvore = janela->trvAtEcon;
    ASSERT_FALSE(arvore->isHidden());
    // A class heading changes nothing.
    QTreeWidgetItem* classe = No(arvore, "Atividades Auxiliares");
    ASSERT_TRUE(classe);
    EXPECT_EQ(classe->childCount(), 2);
    janela->Clica_No(arvore, classe);
    EXPECT_EQ(janela->TDBMAtEcon->Value(), "");
    EXPECT_EQ(Guardado("Co_Atividade_Economica"), "");
    // An activity is stored at once; its label shows 110 characters, the tip the whole name.
    QTreeWidgetItem* atividade = No(arvore, "6622399");
    // This activity exists because SetUp inserted it with the long name.
    ASSERT_TRUE(atividade);
    janela->Clica_No(arvore, atividade);
    EXPECT_EQ(janela->TDBMAtEcon->Value(), "6622399");
    EXPECT_EQ(Guardado("Co_Atividade_Economica"), "6622399");
    EXPECT_EQ(janela->lblAtEcon->text(), NomeLongo.left(110));
    // The tip is asked for by a help event made by hand, as resting the mouse would do. sendEvent
    // returns after the label has handled it, so the tip can be read on the next line.
    QHelpEvent dica(QEvent::ToolTip, QPoint(1, 1), janela->lblAtEcon->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(janela->lblAtEcon, &dica);
    EXPECT_EQ(janela->lblAtEcon->toolTip(), NomeLongo);
    // Choosing it closes the tree.
    janela->Escolhe_No(arvore);
    EXPECT_TRUE(arvore->isHidden());
    EXPECT_TRUE(tela.caixas.isEmpty());
}

// Headings and codes are told apart by what a click does: the heading leaves "2011" stored, while
// the code below it is written to the row at once, and its name goes to the label and to the
// record in memory.
TEST_F(FichaDadosCadastrais, ArvoreDeNaturezasJuridicas) {
    janela->cmdNatJur->click();
    QTreeWidget* arvore = janela->trvNatJur;
    // Group headings on top, codes under them.
    QTreeWidgetItem* grupo = No(arvore, "Entidades Empresariais");
    ASSERT_TRUE(grupo);
    // No parent means a top-level item.
    EXPECT_FALSE(grupo->parent());
    QTreeWidgetItem* codigo = No(arvore, "2038 - ");
    ASSERT_TRUE(codigo);
    EXPECT_EQ(codigo->parent(), grupo);
    janela->Clica_No(arvore, grupo);
    EXPECT_EQ(Guardado("Co_Natureza_Juridica"), "2011");
    janela->Clica_No(arvore, codigo);
    EXPECT_EQ(Guardado("Co_Natureza_Juridica"), "2038");
    EXPECT_EQ(janela->lblNatJur->text(), "Sociedade de Economia Mista");
    EXPECT_EQ(Declaracao_Atual.No_Natureza_Juridica.trimmed(), "Sociedade de Economia Mista");
}

// setText puts the invalid text in without leaving the field, so closing is the first moment it
// can be judged. The user gets no message then, and the row keeps its last valid values.
TEST_F(FichaDadosCadastrais, FecharComUfInvalidaGuardaAUltimaValida) {
    janela->TDBMUF_Caixa_Postal->setText("ZZ");
    janela->TDBMUF_Logradouro->setText("YY");
    janela->close();
    EXPECT_TRUE(tela.caixas.isEmpty());
    EXPECT_EQ(Guardado("Co_UF_Caixa_Postal"), "SP");
    EXPECT_EQ(Guardado("Co_UF_Logradouro"), "SP");
}

TEST_F(FichaDadosCadastrais, NomeAtualizaOsPaineisDaJanelaPrincipal) {
    MDIVorn principal;
    principal.show();
    // Released because the main window takes the sheet in; left in janela it would be destroyed a
    // second time by TearDown.
    auto* ficha = janela.release();
    principal.Mostra_Filha(ficha);
    ficha->TDBTNome->clear();
    QTest::keyClicks(ficha->TDBTNome, "NOVO NOME LTDA");
    ASSERT_TRUE(ficha->Sai_Campo(ficha->TDBTNome));
    EXPECT_EQ(Declaracao_Atual.No_Nome_Empresarial.trimmed(), "NOVO NOME LTDA");
    EXPECT_EQ(principal.lblRazao()->text().trimmed(), "NOVO NOME LTDA");
    EXPECT_EQ(Guardado("No_Nome_Empresarial"), "NOVO NOME LTDA");
    // Closes the sheet explicitly before the main window leaves the scope, since the end of that
    // window closes the database.
    principal.Area()->closeAllSubWindows();
}

// The row is written only when a field changed it, once: not as the window opens, not
// as the focus goes through fields left as they were, not again as the window or the
// program closes after a field was left. Each update of the row counts.
TEST_F(FichaDadosCadastrais, GravaSoOQueMudouUmaVez) {
    Banco_Dados.Execute("Create Table GRAVACOES (n)");
    // The trigger counts inside the database, so an update is seen whichever part of the program
    // makes it, even one that writes the same values again.
    Banco_Dados.Execute("Create Trigger conta After Update On DECLARACAO Begin Insert Into GRAVACOES Values (1); End");
    const auto gravacoes = [] { return Banco_Dados.Valor("Select count(*) From GRAVACOES").toInt(); };
    // Its end closes the database: one for the test.
    MDIVorn principal;
    principal.resize(1000, 700);
    // The turn that closes the main window comes last, because the same window serves both turns.
    for (const bool programa : {false, true}) {
        SCOPED_TRACE(programa ? "o programa fecha" : "a janela fecha");
        Restaura();
        // Restaura itself updates the row, so the count is emptied after it and before the window
        // opens, whose writes must count.
        Banco_Dados.Execute("Delete From GRAVACOES");
        Abre();
        // Taken before the release below, which empties janela; the rest of the turn works through
        // this pointer in both cases.
        frmDadPJ* ficha = janela.get();
        if (programa)
            principal.Mostra_Filha(janela.release());
        // As a child the sheet cannot be the active window, so the main window is activated in its
        // place.
        QWidget* ativa = programa ? static_cast<QWidget*>(&principal) : ficha;
        ativa->show();
        ativa->activateWindow();
        // Leaving a field by Tab depends on real focus changes, which need an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(ativa, teste::LimiteEspera()));
        EXPECT_EQ(gravacoes(), 0) << "ao abrir";
        ficha->TDBTNome->setFocus();
        // Six steps through fields that are merely visited: a store made on leaving, without
        // comparing, would show in the count.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(gravacoes(), 0) << "campos deixados como estavam";
        ficha->TDBTTel->setFocus();
        QTest::keyClicks(ficha->TDBTTel, "9");
        QTest::keyClick(ficha->TDBTTel, Qt::Key_Tab);
        EXPECT_EQ(gravacoes(), 1) << "campo mudado";
        // Leaves one more unchanged field after the store, so a second write by a later focus
        // change would be counted as well.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (programa)
            principal.close();
        else
            janela->close();
        // Still one: closing finds the phone already stored.
        EXPECT_EQ(gravacoes(), 1) << "ao fechar";
        EXPECT_EQ(Guardado("Nu_Telefone"), "9");
        EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join(" | ").toStdString();
        janela.reset();
    }
}

// A value typed back to what the window last stored is stored when something else has
// written the row since (another connection on the same file): whether the field is
// unchanged is decided by what the row holds.
TEST_F(FichaDadosCadastrais, ValorDeVoltaAoGravadoEGravadoSobreOQueOutraConexaoGuardou) {
    // The window must be active here too, because the Tab keys are meant to make it store on its
    // own, without a call to Sai_Campo.
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get(), teste::LimiteEspera()));
    janela->TDBTTel->setFocus();
    QTest::keyClicks(janela->TDBTTel, "1");
    QTest::keyClick(janela->TDBTTel, Qt::Key_Tab);
    ASSERT_EQ(Guardado("Nu_Telefone"), "1");
    // A separate connection, so the window gets no notice of the change. It is closed before the
    // typing goes on and holds no lock on the file.
    db::Banco outra = db::Banco::Abrir(Banco_Dados.Arquivo());
    outra.Execute("Update DECLARACAO Set Nu_Telefone = '3' Where In_Declaracao = ?", {id});
    outra.Close();
    janela->TDBTTel->setFocus();
    // Passes through "2" and ends at "1", the value the window stored last. Compared with the
    // window's own memory the field would look unchanged and the "3" would stay in the row.
    for (const char* valor : {"2", "1"}) {
        janela->TDBTTel->clear();
        QTest::keyClicks(janela->TDBTTel, valor);
    }
    QTest::keyClick(janela->TDBTTel, Qt::Key_Tab);
    EXPECT_EQ(Guardado("Nu_Telefone"), "1");
    janela->close();
    EXPECT_EQ(Guardado("Nu_Telefone"), "1");
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join(" | ").toStdString();
}

// A store that fails as a field is left is not a store: the window closing tries it
// again, and stores the value once the disk works (a failure again is told again),
// and the focus leaving its field as it closes checks and stores nothing.
TEST_F(FichaDadosCadastrais, GravacaoQueFalhaAoSairDoCampoETentadaAoFechar) {
    for (const bool volta : {true, false}) {
        SCOPED_TRACE(volta ? "disco de volta" : "disco ainda em falha");
        // Both calls come before the trigger is created: Restaura updates the row and would fail
        // with it in place.
        Restaura();
        Abre();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get(), teste::LimiteEspera()));
        janela->TDBTTel->setFocus();
        // Makes the database abort every update of the row, which plays the part of a disk that
        // fails.
        Banco_Dados.Execute(
            "Create Trigger falha Before Update On DECLARACAO Begin Select Raise(Abort, 'disco cheio'); End");
        QTest::keyClicks(janela->TDBTTel, "9");
        // Moving the focus leaves the phone field and starts the store, whose failure gives the
        // single message counted next.
        janela->TDBTDDDFax->setFocus();
        ASSERT_EQ(tela.caixas.size(), 1) << tela.Textos().join(" | ").toStdString();
        // The engine tells the trigger's abort in its own words: the user reads the catalogue's.
        EXPECT_EQ(tela.caixas[0].texto, Compoe_Mensagem(QStringLiteral("009000")));
        if (volta)
            Banco_Dados.Execute("Drop Trigger falha");
        // Closed with the focus in a field.
        janela->close();
        // One message when the second try succeeds, two when it fails as well. A further one would
        // mean that the focus lost in closing had started a store of its own.
        EXPECT_EQ(tela.caixas.size(), volta ? 1 : 2) << tela.Textos().join(" | ").toStdString();
        // With the failure still on, the row keeps the empty phone that Restaura wrote.
        EXPECT_EQ(Guardado("Nu_Telefone"), QString(volta ? "9" : ""));
        // Removed for the turn that kept it, so that the trigger is gone before TearDown.
        if (!volta)
            Banco_Dados.Execute("Drop Trigger falha");
    }
}

// The dispatcher finds a sheet by name, so the name registered and the objectName of the window it
// makes have to match.
TEST_F(FichaDadosCadastrais, RegistradasParaODespachante) {
    Registra_Janelas_Gerais();
    for (const char* nome : {"frmDadContr", "frmDadPJ"}) {
        SCOPED_TRACE(nome);
        // Asserted first: indexing a name that is not there would add an empty factory, and
        // calling that would fail.
        ASSERT_TRUE(Registro().fichas.count(nome));
        // The factory hands over a bare pointer, so the test takes ownership and destroys the
        // window at the end of the turn.
        std::unique_ptr<QWidget> w(Registro().fichas[nome]());
        EXPECT_EQ(w->objectName(), nome);
    }
}

} // namespace
