// The printers of the identification sheets, of sheet 28 and of the foreign-trade
// operations: what each prints from the stored rows, and the faults of absent dates,
// unknown codes, a failing printer and the notice of an operation without parties.

#include "lista_teste.h"

#include "printing/execucao.h"
#include "printing/cabecalho.h"
#include "printing/consultas_impressao.h"
#include "printing/impressoras.h"
#include "sheets/grade/lista_vinculada.h"
#include "shell/navegacao.h"
#include "special_sheets/comercio_registro.h"
#include "shell/principal.h"

namespace {

// Checks the printers of sheets 01, 02, 03, 28, 30 to 35 by storing rows, calling a sheet's
// printer and comparing the texts and positions that the recording printer kept. SetUp gives each
// test a new declaration; Altera changes its fields and Insere adds rows of other tables. The
// calls then go through Chama or Imprime, mostly with a recordset from Abre_Registros_Impressao.
// The current company, the current operation, the page count and the printing flags are globals,
// so a test sets them before the call that depends on them, and Limpa clears the printer's record
// between cases. Operacoes adds the foreign-trade rows.
class FichasProprias : public ListaTeste {
  protected:
    void SetUp() override {
        ListaTeste::SetUp();
        Nova(Escolhas(CNPJ_A, "1", "1", "1"));
    }
    // Changes fields of the declaration and reopens it as the run does.
    void Altera(const QVariantMap& campos) {
        // One pass over the map fills both lists, so the n-th placeholder gets the n-th value, and
        // the declaration's id goes last for the WHERE. The keys are spliced into the SQL as
        // column names, which means they must be real columns of DECLARACAO. An empty map would
        // leave SET without a list and the statement would not parse.
        QStringList sets;
        QVariantList valores;
        for (auto it = campos.begin(); it != campos.end(); ++it) {
            sets << it.key() + QStringLiteral(" = ?");
            valores << it.value();
        }
        valores << id;
        Banco_Dados.Execute(QStringLiteral("UPDATE DECLARACAO SET %1 WHERE In_Declaracao = ?")
                                .arg(sets.join(QLatin1Char(','))),
                            valores);
        Abre(id);
        // Opened after the UPDATE, because a recordset taken earlier would not be a reading of the
        // changed row.
        DeclaracaoImpressao = Banco_Dados.OpenRecordset(
            QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), db::dbOpenSnapshot,
            {id});
    }
    // Brings back the state that one print leaves to the next: the recorded calls, the vertical
    // position, the page count (the next page header is number 1 again) and the message boxes. It
    // does not touch stored rows, the current company or operation, or the printer's falhaDesde,
    // so a test that changes those puts them back itself.
    void Limpa() {
        impressora.chamadas.clear();
        impressora.CurrentY = 0;
        NumPagina = 0;
        tela.caixas.clear();
    }
};

// Sheet 01 by profile: the rows printed and the rows left out.
TEST_F(FichasProprias, Ficha01PorPerfil) {
    // All cases update the same declaration, so the fields listed here are written again for each
    // one and do not carry over from the case before. In_Optante_RTT and Da_Evento are not listed:
    // once a case has set them they keep that value in the cases after it, which makes the order
    // of the cases count for these two.
    const QVariantMap base{{"In_Forma_Tributacao", "1"}, {"In_Forma_Apuracao", "1"},
                           {"In_Qualificacao_PJ", "1"}, {"In_Situacao_Declaracao", "0"},
                           {"In_Refis", "0"}, {"In_Evento", "0"},
                           {"Da_Periodo_Inicial", "0101"}, {"Da_Periodo_Final", "3112"},
                           {"In_Trimestres_Arbitramento", "0000"},
                           {"In_Trimestres_Apuracao_IR_CSLL", "0000"},
                           {"In_Tipo_Entidade_Imunes_Isentas", ""}};
    // Both lists are compared with whole printed texts, so an entry needs its exact blanks, such
    // as the two after a colon. The quarter fields hold one digit per quarter: "0101" in
    // In_Trimestres_Arbitramento prints the 2nd and 4th, "1101" the 1st, 2nd and 4th. In
    // In_Trimestres_Apuracao_IR_CSLL the digit also gives the regime: "1302" prints
    // Real-Estimativa for the 1st, Presumido for the 2nd and Real-Trimestral for the 4th, and
    // "0004" prints Arbitrado for the 4th.
    const struct {
        const char* perfil;
        QVariantMap campos;
        QStringList impressas;
        QStringList ausentes;
    } casos[] = {
        {"real anual", {},
         {"Forma de Tributação do Lucro:  Lucro Real", "Apuração do IRPJ e da CSLL:  Anual",
          "Período:  01/01/2008  a  31/12/2008", "Participações no Exterior:  NÃO",
          "Finor/Finam/Funres:  NÃO", "Lucro da Exploração:  NÃO", "PJ Comercial Exportadora:  NÃO",
          "Inovação Tecnológica e Desenvolvimento Tecnológico:  NÃO"},
         {"Apuração da CSLL:  ", "Trimestres de Arbitramento:  "}},
        {"presumido sem Refis", {{"In_Forma_Tributacao", "2"}},
         {"Forma de Tributação do Lucro:  Lucro Presumido", "Doações a Campanhas Eleitorais:  NÃO"},
         {"Participações no Exterior:  NÃO", "Apuração do IRPJ e da CSLL:  Anual",
          "Finor/Finam/Funres:  NÃO"}},
        {"presumido com Refis", {{"In_Forma_Tributacao", "2"}, {"In_Refis", "1"}},
         {"Participações no Exterior:  NÃO", "Isenção e Redução do Imposto:  NÃO"},
         {}},
        {"arbitrado", {{"In_Forma_Tributacao", "3"}},
         {"Forma de Tributação do Lucro:  Lucro Arbitrado"}, {"Apuração do IRPJ e da CSLL:  Anual"}},
        {"real/arbitrado 0101",
         {{"In_Forma_Tributacao", "4"}, {"In_Trimestres_Arbitramento", "0101"}},
         {"Apuração do IRPJ e da CSLL:  Anual",
          "Trimestres de Arbitramento:  2° Trimestre e 4° Trimestre"},
         {}},
        {"presumido/arbitrado 1101",
         {{"In_Forma_Tributacao", "5"}, {"In_Trimestres_Arbitramento", "1101"}},
         {"Trimestres de Arbitramento:  1° Trimestre, 2° Trimestre e 4° Trimestre"},
         {"Participações no Exterior:  NÃO", "Isenção e Redução do Imposto:  NÃO"}},
        {"imune", {{"In_Forma_Tributacao", "6"}, {"In_Forma_Apuracao", "3"}, {"In_Tipo_Entidade_Imunes_Isentas", "06"}},
         {"Forma de Tributação do Lucro:  Imune do IRPJ", "Apuração da CSLL:  Desobrigada",
          "Desenquadramento:  NÃO", "Administradora de Fundos e Clubes de Investimentos:  NÃO"},
         {"Inclusão no Simples Nacional:  NÃO", "Finor/Finam/Funres:  NÃO",
          "PJ Comercial Exportadora:  NÃO", "Inovação Tecnológica e Desenvolvimento Tecnológico:  NÃO",
          "Optante pelo RTT:  NÃO"}},
        {"isenta", {{"In_Forma_Tributacao", "7"}, {"In_Forma_Apuracao", "2"}, {"In_Optante_RTT", "2"}},
         {"Forma de Tributação do Lucro:  Isenta do IRPJ", "Apuração da CSLL:  Trimestral",
          "Optante pelo RTT:  NÃO"},
         {"Administradora de Fundos e Clubes de Investimentos:  NÃO",
          "Doações a Campanhas Eleitorais:  NÃO", "Participações no Exterior:  NÃO"}},
        {"presumido/real", {{"In_Forma_Tributacao", "8"}, {"In_Trimestres_Apuracao_IR_CSLL", "1302"}},
         {"Forma de Tributação do Lucro:  Lucro Presumido/Real",
          "1° Trimestre Real-Estimativa", "2° Trimestre Presumido", "4° Trimestre Real-Trimestral",
          "Finor/Finam/Funres:  NÃO"},
         {"3° Trimestre Real-Estimativa"}},
        {"presumido/real/arbitrado", {{"In_Forma_Tributacao", "9"}, {"In_Trimestres_Apuracao_IR_CSLL", "0004"}},
         {"Forma de Tributação do Lucro:  Lucro Presumido/Real/Arbitrado", "4° Trimestre Arbitrado"},
         {}},
        {"qualificação 3", {{"In_Qualificacao_PJ", "3"}},
         {"Qualificação da Pessoa Jurídica:  Sociedades Seguradoras, de Capitalização ou Entidade "
          "Aberta ",
          "de Previdência Complementar"},
         {"Lucro da Exploração:  NÃO", "PJ Comercial Exportadora:  NÃO"}},
        {"situação especial",
         {{"In_Situacao_Declaracao", "1"}, {"In_Evento", "3"}, {"Da_Evento", "30062009"}},
         {"Situação da Declaração:  Especial", "Evento:  Incorporação/Incorporada",
          "   Data do Evento:  30/06/2009", "Ano-calendário:  2009"},
         {"Situação da Declaração:  Normal"}},
        {"início do período vazio", {{"Da_Periodo_Inicial", ""}},
         {"Ano-calendário:  2008"}, {"Período:  "}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.perfil);
        QVariantMap campos = base;
        // QMap::insert replaces the value of a key already there, so the case's fields win over
        // the base.
        for (auto it = c.campos.begin(); it != c.campos.end(); ++it)
            campos.insert(it.key(), it.value());
        Altera(campos);
        // Cleared after Altera, so that nothing recorded while the declaration is reopened counts
        // as part of the case's print.
        Limpa();
        Chama(QStringLiteral("01"), nullptr);
        const QStringList t = Textos();
        for (const QString& e : c.impressas)
            EXPECT_TRUE(t.contains(e)) << e.toStdString() << "\n" << t.join(QLatin1Char('\n')).toStdString();
        for (const QString& a : c.ausentes)
            EXPECT_FALSE(t.contains(a)) << a.toStdString();
        // Holds for the case with an empty period start too: the year 2008 is still printed and no
        // message is shown.
        EXPECT_TRUE(tela.caixas.isEmpty());
    }
}

// Whole printing: the cover and sheet 01's title, sheet 02 on the same page, which
// it counts; sheet 03 then opens page 2.
TEST_F(FichasProprias, Fichas01A03DividemAsPaginas) {
    // The order of the calls is what is tested: sheet 02 goes on from the position and page count
    // that sheet 01 leaves. Neither gets a recordset, unlike sheet 03.
    Chama(QStringLiteral("01"), nullptr);
    Chama(QStringLiteral("02"), nullptr);
    EXPECT_EQ(NumPagina, 1);
    // The test stores no representative or preparer of its own, yet both headings are expected
    // from sheet 03.
    db::Recordset rs = Abre_Registros_Impressao(QStringLiteral("REPRESENTANTE_RESPONSAVEL"),
                                                QString(), QString());
    Chama(QStringLiteral("03"), &rs);
    const QStringList t = Textos();
    // The header with "Pag. 2" has to come after the last text of sheet 02 and before the first
    // heading of sheet 03, which a plain search for each text would not show.
    EXPECT_TRUE(Em_Ordem(t, {Partes_Titulo(Titulo(QStringLiteral("01"))).first(), QStringLiteral("CNPJ:  11.222.333/0001-81"),
                             Partes_Titulo(Titulo(QStringLiteral("02"))).first(), QStringLiteral("Nome Empresarial: "),
                             QStringLiteral("Código da Natureza Jurídica:"),
                             QStringLiteral("VORN 2009  Ano-calendário 2008  Pag. 2"),
                             QStringLiteral("DADOS DO REPRESENTANTE DA PESSOA JURÍDICA"),
                             QStringLiteral("DADOS DO RESPONSÁVEL PELO PREENCHIMENTO")}));
    // "P" is recorded for each new page, so a count of one means that the break before sheet 03 is
    // the only one.
    EXPECT_EQ(impressora.chamadas.count(QStringLiteral("P")), 1);
}

// Sheet 02's codes and their names: the name after the blank that follows the code's
// " - ", never over it.
TEST_F(FichasProprias, Ficha02NomeDepoisDoCodigo) {
    // The legal nature is stored as bare digits and printed with a hyphen before the last: 2062
    // becomes "206-2", then " - " and the name.
    Altera({{QStringLiteral("Co_Natureza_Juridica"), QStringLiteral("2062")},
            {QStringLiteral("Co_Atividade_Economica"), QStringLiteral("6622300")}});
    Chama(QStringLiteral("01"), nullptr);
    Chama(QStringLiteral("02"), nullptr);
    // The position of the name is covered by the page check; the search below only confirms the
    // form of the code.
    EXPECT_EQ(Defeitos_Das_Paginas(), QStringList());
    EXPECT_TRUE(Texto_Corrido().contains(QStringLiteral("206-2 - "))) << Texto_Corrido().toStdString();
}

// Sheet 28: an activity whose project has no row prints the label alone; a validity
// stored as "00000000" is absent.
TEST_F(FichasProprias, Ficha28ProjetoDesconhecidoEDatasAusentes) {
    // The first row has the project code without a project and both dates as zeros; the second has
    // real dates and no project, so the two forms of the validity line appear in one print. N
    // gives the printed number, 1 becoming "001.".
    Insere(QStringLiteral("PJ_ATIVIDADES_INCENTIVADAS"),
           {{"N", 1}, {"Co_Projeto", "9"}, {"NO_NATUREZA_ATO", "Portaria"},
            {"DA_INICIO_VIGENCIA", "00000000"}, {"DA_FIM_VIGENCIA", "00000000"}});
    Insere(QStringLiteral("PJ_ATIVIDADES_INCENTIVADAS"),
           {{"N", 2}, {"DA_INICIO_VIGENCIA", "01012008"}, {"DA_FIM_VIGENCIA", "31122012"}});
    Imprime(QStringLiteral("28"), QStringLiteral("PJ_ATIVIDADES_INCENTIVADAS"));
    const QStringList t = Textos();
    EXPECT_TRUE(Em_Ordem(t, {QStringLiteral("001. Benefício Fiscal: "), QStringLiteral("Projeto: "),
                             QStringLiteral("Ato Concessório: Portaria"),
                             QStringLiteral("Prazo de Vigência: "), QStringLiteral("002. Benefício Fiscal: "),
                             QStringLiteral("Prazo de Vigência: 01/01/2008  a  31/12/2012")}))
        << t.join(QLatin1Char('\n')).toStdString();
    // filter looks inside every text, so zeros put through the date mask would be found even in
    // the middle of a longer line.
    EXPECT_TRUE(t.filter(QStringLiteral("00/00/0000")).isEmpty());
}

// A company abroad: alone on a page with the title of its sheet 35 in folder
// printing, in the list of the sheet on the screen, and above the lines of its sheet
// 35 on the screen; the two ways of printing space the type and the country apart.
TEST_F(FichasProprias, EmpresaNoExteriorNosDoisModos) {
    // The returned key is the company's number, compared later with Seq_Empresa_Atual. The amounts
    // are chosen to show their formats: 12.5 prints as "12,50%" and 1000 as "1.000,00".
    const qint64 empresa = Insere(QStringLiteral("LE_LUCROS_EXTERIOR"),
                                  {{"No_Empresa", "Filial Lisboa"}, {"In_Tipo_Empresa", "1"},
                                   {"In_Empresa_Lider", "1"}, {"No_Pais", "PORTUGAL"},
                                   {"Va_Participacao", 12.5}, {"Va_Ativo_Total", 1000}});
    Seq_Empresa_Atual = qint32(empresa);
    // corrente is false for folder printing and true for the sheet on the screen. The blanks are
    // part of the expectation: one after "Tipo de Empresa:" in the folder, two in the list on the
    // screen, and for sheet 35 a single text with the type and the country 30 blanks apart.
    const struct {
        const char* ficha;
        bool corrente;
        QStringList textos;
    } casos[] = {
        {"34", false,
         {"Nome da Empresa: ", "Filial Lisboa", "Tipo de Empresa: Filial", "Empresa Líder:  SIM",
          "País: PORTUGAL", "Participação %", "12,50%", "Ativo Total ", "1.000,00",
          Partes_Titulo(Titulo(QStringLiteral("35"))).first()}},
        {"34", true,
         {"Nome da Empresa: ", "Filial Lisboa", "Tipo de Empresa:  Filial", "Empresa Líder:  SIM",
          "País:  PORTUGAL"}},
        {"35", true,
         {"Nome da Empresa: ", "Filial Lisboa",
          "Tipo de Empresa: Filial" + QString(30, QLatin1Char(' ')) + "País: PORTUGAL"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ficha) + (c.corrente ? " corrente" : " pasta"));
        Limpa();
        // Set to zero so that the check at the end of the folder case can tell that the printer
        // itself made the company current.
        Seq_Empresa_Atual = 0;
        // The recordset is that of sheet 34 in all three cases, and it is opened while no company
        // is current. Only afterwards does the sheet 35 case choose its company.
        db::Recordset rs = Abre_Registros_Impressao(QStringLiteral("LE_LUCROS_EXTERIOR"), QString(),
                                                    QStringLiteral("34"));
        if (QLatin1String(c.ficha) == QLatin1String("35"))
            Seq_Empresa_Atual = qint32(empresa);
        Chama(QLatin1String(c.ficha), &rs, c.corrente);
        EXPECT_TRUE(Em_Ordem(Textos(), c.textos));
        EXPECT_EQ(Paginas(), 1);
        if (!c.corrente) {
            EXPECT_EQ(Seq_Empresa_Atual, qint32(empresa));
        }
    }
}

// An operation is one row in TC_ENTRADAS_SAIDAS_EXTERIOR under sheet 30 or 32, and its parties are
// rows in TC_REMETENTES_DESTINATARIO_DIVISAS under the sheet numbered one higher. In_Seq_Ent_Sai
// ties them together, so the operation is inserted first and its key handed to Parte.
class Operacoes : public FichasProprias {
  protected:
    // Works on a copy of the fields because the sheet number is added to them; an In_Ficha given
    // by the caller would be replaced. Returns the key that Parte needs.
    qint64 Operacao(const char* ficha, const QVariantMap& campos) {
        QVariantMap c = campos;
        c.insert(QStringLiteral("In_Ficha"), QLatin1String(ficha));
        return Insere(QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR"), c);
    }
    // n serves both as the order of the party and as its name, "Parte 1" for 1. The value is fixed
    // at 25, printed as "25,00".
    void Parte(qint64 operacao, const char* ficha, int n, const char* condicao) {
        Insere(QStringLiteral("TC_REMETENTES_DESTINATARIO_DIVISAS"),
               {{"In_Seq_Ent_Sai", operacao}, {"In_Ficha", ficha}, {"N", n},
                {"No_Empresa", QStringLiteral("Parte %1").arg(n)}, {"Va_Operacao", 25},
                {"In_Condicao_Pessoa", condicao}});
    }
};

// The sheet on the screen: the open operation's header, its description after the
// colon, the parties with their conditions (the blank one as its label alone).
TEST_F(Operacoes, ContratantesDaOperacaoAberta) {
    // The description has a colon of its own, so a printer that cut the header text at the last
    // colon would lose "Café". The other fields show their masks: 12345678 prints as 1234.56.78
    // and 1500.5 as 1.500,50.
    const qint64 op = Operacao("30", {{"Nu_Ordem", 3}, {"Co_Tipo_Operacao", "1"},
                                      {"Co_Produto_NCM", "12345678"}, {"Va_Total", 1500.5},
                                      {"No_Descricao", "Café: em grão"}});
    Parte(op, "31", 1, "2");
    Parte(op, "31", 2, "");
    Seq_Exportacao_Atual = qint32(op);
    // The sheet's window sets up the operation's header when it opens.
    Registra_Rotinas_Comercio();
    Ficha_Corrente = QStringLiteral("31");
    // Built after Ficha_Corrente and the current operation are set, and before the print, which is
    // expected to show this header above the parties.
    Monta_Cabecalho_Operacao(Seq_Exportacao_Atual);
    ImprimeFichaCorrente = true;
    Imprime(QStringLiteral("31"), QStringLiteral("TC_REMETENTES_DESTINATARIO_DIVISAS"),
            QStringLiteral("TC"), true);
    const QStringList t = Textos();
    EXPECT_TRUE(Em_Ordem(
        t, {QStringLiteral("Número de Ordem: 3"),
            QStringLiteral("Exportações: Bens          Código NCM: 1234.56.78"),
            QStringLiteral("Total da Operação: 1.500,50 "), QStringLiteral("Descrição:"),
            QStringLiteral("Café: em grão"), QStringLiteral("01.Nome da Pessoa Jurídica/Física: "),
            QStringLiteral("Parte 1"), QStringLiteral("País: "),
            QStringLiteral("Valor da Operação: 25,00"),
            QStringLiteral("Condição da Pessoa Envolvida na Operação: Interposta Pessoa - "
                           "Transação com Vinculada"),
            QStringLiteral("Parte 2"), QStringLiteral("Condição da Pessoa Envolvida na Operação:")}))
        << t.join(QLatin1Char('\n')).toStdString();
}

// A printer that stops working during the print of the open operation's header or
// parties (after the page header, which reports its own failures): one message, and
// the printer returns.
TEST_F(Operacoes, FalhaDaImpressoraUmaMensagem) {
    const qint64 op = Operacao("30", {{"Nu_Ordem", 1}, {"Co_Tipo_Operacao", "2"}});
    Parte(op, "31", 1, "1");
    Parte(op, "31", 2, "1");
    Seq_Exportacao_Atual = qint32(op);
    Registra_Rotinas_Comercio();
    Ficha_Corrente = QStringLiteral("31");
    Monta_Cabecalho_Operacao(Seq_Exportacao_Atual);
    ImprimeFichaCorrente = true;
    // Counts of printer calls at which the fault begins, spread so that it strikes at different
    // points after the page header.
    for (const int falha : {5, 9, 14}) {
        SCOPED_TRACE(falha);
        Limpa();
        // falhaDesde makes the calls from this one onwards fail, not just one. A printer that went
        // on after the first failure would meet a second, and the checks below would see it.
        impressora.falhaDesde = falha;
        Imprime(QStringLiteral("31"), QStringLiteral("TC_REMETENTES_DESTINATARIO_DIVISAS"),
                QStringLiteral("TC"), true);
        EXPECT_EQ(tela.caixas.size(), 1);
        EXPECT_EQ(impressora.chamadas.count(QStringLiteral("!")), 1);
        // The failed call being the last one recorded shows that nothing more was sent to the
        // printer after the message.
        EXPECT_EQ(impressora.chamadas.last(), QStringLiteral("!"));
    }
    // Limpa leaves this setting alone, so the fault would otherwise stay on for anything printed
    // later in the test.
    impressora.falhaDesde = -1;
}

// Folder printing: each operation on its page, its parties below it; an operation
// without parties gets the notice at line 15, or below the operation when that
// reaches further down.
TEST_F(Operacoes, AvisoSemContratantesAbaixoDaOperacao) {
    // Thirty words of eight characters with their blank, "texto00 " to "texto29 ", 240 in all,
    // enough to wrap over several lines.
    QString longa;
    for (int i = 0; i < 30; ++i)
        longa += QStringLiteral("texto%1 ").arg(i, 2, 10, QLatin1Char('0'));
    // linha is the line where the parties' heading is expected, 15 after an operation of sheet 30
    // and 14 after one of sheet 32.
    const struct {
        const char* ficha;
        QString descricao;
        double linha;
    } casos[] = {{"30", QStringLiteral("Curta"), 15}, {"32", QStringLiteral("Curta"), 14}};
    for (const auto& c : casos) {
        Limpa();
        Operacao(c.ficha, {{"Nu_Ordem", 1}, {"Co_Tipo_Operacao", "1"}, {"No_Descricao", c.descricao}});
        db::Recordset ops = Abre_Registros_Impressao(QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR"),
                                                     QStringLiteral("TC"), QLatin1String(c.ficha));
        Chama(QLatin1String(c.ficha), &ops, false, 1);
        // Read from the recordset just printed, which must still stand on the operation's row, and
        // set before the parties' recordset is opened.
        Operacao_Em_Impressao = ops.Valor(QStringLiteral("In_Seq_Ent_Sai")).toInt();
        // The parties' sheet follows the operation's: 30 gives 31 and 32 gives 33.
        const QString partes = QString::number(QString::fromLatin1(c.ficha).toInt() + 1);
        db::Recordset rs = Abre_Registros_Impressao(QStringLiteral("TC_REMETENTES_DESTINATARIO_DIVISAS"),
                                                    QStringLiteral("TC"), partes);
        // Only these short cases put LinhaPagina at 0; the long one below leaves it as it stands
        // after the operation's print.
        LinhaPagina = 0;
        Chama(partes, &rs);
        bool achou = false;
        for (const QString& ch : impressora.chamadas)
            if (ch.contains(QStringLiteral("Ficha %1 - Operações com o Exterior").arg(partes))) {
                achou = true;
                // A recorded text is "T", two position fields and the text, parted by blanks;
                // field 2 is the vertical position. The heading lies 0.35 below its line, so 15.35
                // is expected for sheet 31. The tolerance allows for the number having been read
                // back from text.
                EXPECT_NEAR(ch.section(QLatin1Char(' '), 2, 2).toDouble(), c.linha + 0.35, 1e-9);
            }
        // Without this, a heading that was never printed would pass, since the loop would have
        // compared nothing.
        EXPECT_TRUE(achou);
        EXPECT_TRUE(Textos().contains(QString(24, QLatin1Char(' ')) + QStringLiteral("***   FICHA NÃO PREENCHIDA   ***")));
    }
    // An operation whose description runs past line 15: the notice follows it.
    Limpa();
    // Limpa clears only what was printed; the short operations are still stored and would be read
    // along with the long one.
    Banco_Dados.Execute(QStringLiteral("DELETE FROM TC_ENTRADAS_SAIDAS_EXTERIOR"));
    Operacao("30", {{"Nu_Ordem", 1}, {"Co_Tipo_Operacao", "1"}, {"No_Descricao", longa},
                    {"Qt_produto_NCM", 0}, {"In_Op_Sujeita_Ajuste", 1}});
    db::Recordset ops = Abre_Registros_Impressao(QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR"),
                                                 QStringLiteral("TC"), QStringLiteral("30"));
    Chama(QStringLiteral("30"), &ops, false, 1);
    // The lowest text of the operation, as the largest vertical position recorded. It is taken
    // before the parties are printed, because the calls are not cleared in between and the notice
    // would count too.
    double fim = 0;
    for (const QString& ch : impressora.chamadas)
        if (ch.startsWith(QLatin1String("T ")))
            fim = std::max(fim, ch.section(QLatin1Char(' '), 2, 2).toDouble());
    ASSERT_GT(fim, 15);
    Operacao_Em_Impressao = ops.Valor(QStringLiteral("In_Seq_Ent_Sai")).toInt();
    db::Recordset vazio = Abre_Registros_Impressao(QStringLiteral("TC_REMETENTES_DESTINATARIO_DIVISAS"),
                                                   QStringLiteral("TC"), QStringLiteral("31"));
    Chama(QStringLiteral("31"), &vazio);
    for (const QString& ch : impressora.chamadas)
        if (ch.contains(QStringLiteral("Ficha 31 - Operações com o Exterior"))) {
            EXPECT_GT(ch.section(QLatin1Char(' '), 2, 2).toDouble(), fim);
        }
    // The quantity was stored as 0, for which the label is printed with no number after it.
    EXPECT_TRUE(Textos().contains(QStringLiteral("Quantidade: ")));
}

} // namespace
