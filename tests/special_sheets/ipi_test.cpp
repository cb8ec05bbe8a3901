// The IPI establishments (sheet 19) and the IPI balance of the current establishment
// (sheet 20), without a window: their checks at Ok, the month flags, the ten-day
// rules, the balance and the writes of each Ok in one transaction.

#include "lista_teste.h"

#include "data/caches.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "special_sheets/ipi_rotinas.h"

namespace {

// Branches of CNPJ_A (11.222.333): 0001-81 is the company itself.
const QString Propria = QStringLiteral("000181");
// Each suffix is a four-digit branch order followed by two check digits computed over the whole
// CNPJ, so a new branch needs its own pair: 0002 gives 62 and 0003 gives 43. An arbitrary pair,
// like the "000299" in CriticasDoOk, is refused.
const QString Filial2 = QStringLiteral("000262");
const QString Filial3 = QStringLiteral("000343");

// Dates are day and month (ddmm), and the result holds one flag per month, January first. A month
// counts even when only partly covered: 15 March to 20 August sets positions 3 to 8.
TEST(IPI, MesesDoEstabelecimento) {
    const struct {
        const char *inicio, *fim, *meses;
    } casos[] = {
        {"1503", "2008", "001111110000"},
        {"0101", "3112", "111111111111"},
        {"1512", "3112", "000000000001"},
        {"0107", "3107", "000000100000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Meses_Estabelecimento(c.inicio, c.fim), QLatin1String(c.meses)) << c.inicio << '-' << c.fim;
}

// The parts "01", "02" and "03" cover days 1-10, 11-20 and 21 to the month's end. A part is
// refused when it shares no day with the active period, so a start on the 10th still keeps part
// 01, and an end on the 20th loses part 03 while the 21st keeps it. Only the months holding the
// start or the end are restricted.
TEST(IPI, PartesDoMesRecusadasPeloPeriodoDeAtividade) {
    const struct {
        const char *mes, *inicio, *fim, *recusadas;
    } casos[] = {
        {"03", "1003", "3112", ""},        // from day 10: every part
        {"03", "1503", "3112", "01"},      // from the 15th: not the first ten days
        {"03", "2003", "3112", "01"},
        {"03", "2503", "3112", "01 02"},   // from the 25th: only the third part
        {"11", "0101", "0511", "02 03"},   // until the 5th: only the first part
        {"11", "0101", "1511", "03"},
        {"11", "0101", "2011", "03"},
        {"11", "0101", "2111", ""},
        {"06", "1503", "0511", ""},        // a month between: every part
        {"03", "1503", "1803", "01 03"},   // one month holds both ends
    };
    for (const auto& c : casos)
        EXPECT_EQ(Partes_Recusadas(c.mes, c.inicio, c.fim).join(QLatin1Char(' ')), QLatin1String(c.recusadas))
            << c.mes << ' ' << c.inicio << '-' << c.fim;
}

// The balance is debit minus credit minus the previous credit: 100 - 30 - 50 = 20 is owed (code
// 2), 10 - 30 - 0 = -20 is a credit (code 1), and zero has an empty text and code 0.
TEST(IPI, SaldoApurado) {
    const struct {
        double anterior, debito, credito, saldo;
        const char *texto, *codigo;
        // Whether the balance fits its limit, which differs by sign: a debt may reach
        // 999,999,999,999.99, a credit only 99,999,999,999.99. One cent more clears this flag, yet
        // the balance, text and code are still filled in.
        bool dentro;
    } casos[] = {
        {50, 100, 30, 20, "Devedor", "2", true},
        {0, 10, 30, -20, "Credor", "1", true},
        {20, 50, 30, 0, "", "0", true},
        {0, 999999999999.99, 0, 999999999999.99, "Devedor", "2", true},
        {0, 1000000000000.00, 0, 1000000000000.00, "Devedor", "2", false},
        {99999999999.99, 0, 0, -99999999999.99, "Credor", "1", true},
        {100000000000.00, 0, 0, -100000000000.00, "Credor", "1", false},
    };
    for (const auto& c : casos) {
        const SaldoApurado s = Calcula_Saldo_Apurado(c.anterior, c.debito, c.credito);
        EXPECT_EQ(s.saldo, motor::Valor::DeDouble(c.saldo)) << c.debito;
        EXPECT_EQ(s.texto, QLatin1String(c.texto)) << c.debito;
        EXPECT_EQ(s.codigo, QLatin1String(c.codigo)) << c.debito;
        EXPECT_EQ(s.dentro, c.dentro) << c.debito;
    }
}

TEST(IPI, NomeERotuloDoTipo) {
    EXPECT_EQ(Nome_Tipo_Estabelecimento("05", "X"), QStringLiteral("Industrial / X"));
    EXPECT_EQ(Nome_Tipo_Estabelecimento("06", "Y"), QStringLiteral("Equiparados a Industrial / Y"));
    // 59 characters pass unchanged; with "bc" added the text has 61, so the label keeps the first
    // 60 and appends three dots.
    const QString curto(59, QLatin1Char('a'));
    EXPECT_EQ(Rotulo_Tipo(curto), curto);
    EXPECT_EQ(Rotulo_Tipo(curto + "bc"), curto + QStringLiteral("b..."));
}

// Fixture for sheet 19, also the base of the sheet 20 fixture. It fixes the declaration's period,
// against which the period checks compare, and offers two ways in: Entrada builds what a user
// would confirm through ListaRegistros, while Insere puts a row straight into the table. The
// counters then read the tables themselves, so a test sees what was really stored and not only
// what the list holds.
class Estabelecimentos : public ListaTeste {
  protected:
    void SetUp() override {
        ListaTeste::SetUp();
        // A declaration of March to October.
        Declaracao_Atual.Da_Periodo_Inicial = "0103";
        Declaracao_Atual.Da_Periodo_Final = "3110";
        Ficha_Corrente = QStringLiteral("19");
    }
    // The modes and the current establishment are globals that outlive a test. A test may end with
    // an entry still open, as the one with the failing child insert does, so they are cleared here
    // for the next test.
    void TearDown() override {
        Modo_IPI_Estabelecimento.clear();
        Modo_IPI_Apuracao.clear();
        Limpa_Estabelecimento_Atual();
        ListaTeste::TearDown();
    }
    // The defaults make a filled-in entry whose period equals the declaration's, so a case names
    // just the arguments up to the field it wants to spoil.
    static QVariantMap Entrada(const QString& cnpj, const QString& tipo = "01", const QString& escrit = "1",
                               const QString& inicio = "0103", const QString& fim = "3110") {
        return {{"Nu_CNPJ_Estabelecimento", cnpj}, {"Co_Tipo_Estabelecimento", tipo},
                {"In_Substituto", -1}, {"In_Substituido", 0}, {"In_Escrit_Eletronico", escrit},
                {"Da_Periodo_Inicial", inicio}, {"Da_Periodo_Final", fim}};
    }
    // Writes the row without the checks of Ok and without its child rows or month flags. Tests
    // rely on this: after Insere, Filhos() is still 0 and In_Cria_IPI_Meses has not been computed.
    qint32 Insere(const QString& cnpj, const QString& inicio = "0103", const QString& fim = "3110") {
        Banco_Dados.Execute(QStringLiteral("Insert into IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                                           "Co_Tipo_Estabelecimento, Da_Periodo_Inicial, Da_Periodo_Final) "
                                           "Values (?, ?, '01', ?, ?)"),
                            {id, cnpj, inicio, fim});
        // The new key is taken as the highest one, which holds while keys grow with each insert.
        return Banco_Dados.Valor(QStringLiteral("Select max(In_Seq_Estabelecimento) from IPI_ESTABELECIMENTOS")).toInt();
    }
    int Conta(const QString& sql, const QVariantList& p = {}) { return Banco_Dados.Valor(sql, p).toInt(); }
    int Estabs() { return Conta(QStringLiteral("Select count(*) from IPI_ESTABELECIMENTOS Where In_Declaracao = ?"), {id}); }
    // Counts the whole table, whatever the establishment, so stray child rows of a refused entry
    // would show too.
    int Filhos() { return Conta(QStringLiteral("Select count(*) from IPI_CREDITOS_DEBITOS")); }
};

TEST_F(Estabelecimentos, CriticasDoOk) {
    // The one existing establishment: it gives the duplicate case something to collide with and is
    // the single row that must remain after each refusal.
    Insere(Filial3);
    // Each case breaks one rule. 3104 and 3109 are not dates, as April and September have 30 days;
    // 2802 and 0111 lie outside March to October; 1405 precedes its start of 1505. An end of 2802
    // also precedes its start of 0103, but the expected code is 190130, so the declaration's
    // limits are tested before the order of the two dates.
    const struct {
        QVariantMap entrada;
        const char* codigo;
        const char* campo;
        // What the field gets back: nothing means the typed text stays, an empty QString means the
        // field is emptied.
        std::optional<QVariant> volta;
    } casos[] = {
        {Entrada(""), "190030", "Nu_CNPJ_Estabelecimento", {}},
        {Entrada(Filial3), "190040", "Nu_CNPJ_Estabelecimento", QString()},          // emptied
        {Entrada("000299"), "190010", "Nu_CNPJ_Estabelecimento", QString()},         // none accepted
        {Entrada(Filial2, ""), "190050", "Co_Tipo_Estabelecimento", {}},
        {Entrada(Filial2, "00"), "190060", "Co_Tipo_Estabelecimento", {}},           // a group's heading
        {Entrada(Filial2, "99"), "190060", "Co_Tipo_Estabelecimento", {}},
        {Entrada(Filial2, "01", ""), "190095", "In_Escrit_Eletronico", {}},
        {Entrada(Filial2, "01", "0"), "190095", "In_Escrit_Eletronico", {}},
        {Entrada(Filial2, "01", "1", ""), "190090", "Da_Periodo_Inicial", {}},
        {Entrada(Filial2, "01", "1", "3104"), "190100", "Da_Periodo_Inicial", QString()},
        {Entrada(Filial2, "01", "1", "2802"), "190110", "Da_Periodo_Inicial", {}},
        {Entrada(Filial2, "01", "1", "0103", ""), "190120", "Da_Periodo_Final", {}},
        {Entrada(Filial2, "01", "1", "0103", "3109"), "190100", "Da_Periodo_Final", QString()},
        {Entrada(Filial2, "01", "1", "0103", "2802"), "190130", "Da_Periodo_Final", {}},
        {Entrada(Filial2, "01", "1", "0103", "0111"), "190140", "Da_Periodo_Final", {}},
        {Entrada(Filial2, "01", "1", "1505", "1405"), "190150", "Da_Periodo_Final", {}},
    };
    for (const auto& c : casos) {
        ListaRegistros lista(Familia_Estabelecimentos());
        lista.Carrega_Ficha();
        lista.Inclui_Registro();
        // Cleared after the entry opens, so that Mostrou finds only messages shown by this Ok.
        tela.caixas.clear();
        const ListaRegistros::Resultado r = lista.Confirma_Registro(c.entrada);
        EXPECT_FALSE(r.gravado) << c.codigo;
        EXPECT_TRUE(Mostrou(QLatin1String(c.codigo))) << c.codigo;
        EXPECT_EQ(r.campo, QLatin1String(c.campo)) << c.codigo;
        EXPECT_EQ(r.volta, c.volta) << c.codigo;
        // A refused Ok leaves the entry open for correction, with nothing written.
        EXPECT_EQ(Modo_IPI_Estabelecimento, ModoIncluir) << c.codigo;
        EXPECT_EQ(Estabs(), 1) << c.codigo;
        // Closes the entry still open, so the next case starts outside ModoIncluir.
        lista.Cancela_Registro();
    }
    EXPECT_EQ(Filhos(), 0);
}

// The cases share one database, so accepted rows pile up. Filial3 can come twice because the No of
// its first try stored nothing; otherwise the second would be a duplicate.
TEST_F(Estabelecimentos, PeriodoDiferenteDoDaDeclaracaoPergunta) {
    const struct {
        QString cnpj, inicio, fim;
        std::optional<int> resposta; // nothing: no question
        bool gravado;
    } casos[] = {
        {Filial2, "0103", "3110", {}, true},        // the declaration's period: no question
        {Filial3, "1503", "2008", vbNo, false},      // No keeps the entry open
        {Filial3, "1503", "2008", vbYes, true},
        {Propria, "", "", {}, true},                 // the company itself: no period checks
    };
    for (const auto& c : casos) {
        ListaRegistros lista(Familia_Estabelecimentos());
        lista.Carrega_Ficha();
        lista.Inclui_Registro();
        tela.caixas.clear();
        // An answer is queued only where a question is due, and the count of boxes below proves
        // that it was asked once, or not at all.
        if (c.resposta)
            tela.respostas.push_back(*c.resposta);
        const ListaRegistros::Resultado r = lista.Confirma_Registro(Entrada(c.cnpj, "06", "2", c.inicio, c.fim));
        EXPECT_EQ(r.gravado, c.gravado) << c.cnpj.toStdString();
        EXPECT_EQ(tela.caixas.size(), c.resposta ? 1 : 0) << c.cnpj.toStdString();
        if (c.resposta) {
            EXPECT_EQ(tela.caixas.last().texto,
                      Compoe_Mensagem(QStringLiteral("190170"), Obtem_Dado_Ficha(QStringLiteral("19"), 2).toString()));
        }
        if (!r.gravado) {
            // After No the focus target is the end date, with the entry still open.
            EXPECT_EQ(r.campo, QStringLiteral("Da_Periodo_Final"));
            lista.Cancela_Registro();
        }
    }
    // Filial2, Filial3 after the Yes, and the company itself, whose empty dates would be refused
    // for another branch.
    EXPECT_EQ(Estabs(), 3);
}

TEST_F(Estabelecimentos, NovoEstabelecimentoComMesesESeisLinhasNumaTransacao) {
    ListaRegistros lista(Familia_Estabelecimentos());
    lista.Carrega_Ficha();
    lista.Inclui_Registro();
    const ListaRegistros::Resultado r = lista.Confirma_Registro(Entrada(Filial2, "06", "2", "1503", "3110"));
    ASSERT_TRUE(r.gravado);
    // The row is found through r.linha, as the list may place the new record anywhere in its
    // order.
    const QVariant chave = lista.Valor(r.linha, QStringLiteral("In_Seq_Estabelecimento"));
    EXPECT_EQ(lista.Valor(r.linha, QStringLiteral("In_Cria_IPI_Meses")).toString(), QStringLiteral("001111111100"));
    EXPECT_EQ(lista.Valor(r.linha, QStringLiteral("In_Declaracao")).toInt(), id);
    // Quarter 4, columns 1 to 3. The later Filhos() == 6 shows that these six are all the child
    // rows there are.
    EXPECT_EQ(Conta(QStringLiteral("Select count(*) from IPI_CREDITOS_DEBITOS Where In_Seq_Estabelecimento = ? "
                                   "And In_Trimestre = 4 And In_Coluna Between 1 And 3"),
                    {chave}),
              6);

    // A child insert that fails leaves neither the establishment nor any child row.
    Banco_Dados.Execute(QStringLiteral("Create Trigger falha Before Insert On IPI_CREDITOS_DEBITOS "
                                       "Begin Select Raise(Abort, 'falha'); End"));
    // In SQLite, Raise(Abort) undoes only the statement that failed, not the transaction around
    // it. The establishment row therefore disappears only if the Ok itself rolls back, which
    // Estabs() == 1 confirms.
    lista.Inclui_Registro();
    EXPECT_FALSE(lista.Confirma_Registro(Entrada(Filial3)).gravado);
    EXPECT_EQ(Modo_IPI_Estabelecimento, ModoIncluir);
    EXPECT_EQ(Estabs(), 1);
    EXPECT_EQ(Filhos(), 6);
}

// One balance is stored for each month, then the establishment is confirmed with a period of 15
// May to 15 August. Only months 05 to 08 may survive, and the deletion must stand or fall together
// with the change of type.
TEST_F(Estabelecimentos, AlteracaoApagaAsApuracoesForaDoPeriodoNaMesmaTransacao) {
    const qint32 e = Insere(Filial2, "1505", "1508");
    for (int m = 1; m <= 12; ++m)
        Banco_Dados.Execute(QStringLiteral("Insert into IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo) "
                                           "Values (?, ?, '00')"),
                            {e, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))});
    // Reads the months from the database, not from the list, so it shows what was committed or
    // rolled back.
    const auto Meses = [&] {
        QStringList m;
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select In_Mes from IPI_APURACAO_SALDO Where In_Seq_Estabelecimento = ? Order By In_Mes"),
            db::dbOpenSnapshot, {e});
        for (; !rs.Eof(); rs.MoveNext())
            m << rs.Valor(0).toString();
        return m.join(QLatin1Char(' '));
    };
    ListaRegistros lista(Familia_Estabelecimentos());
    lista.Carrega_Ficha();

    // A failing delete undoes the alteration as well.
    Banco_Dados.Execute(QStringLiteral("Create Trigger falha Before Delete On IPI_APURACAO_SALDO "
                                       "Begin Select Raise(Abort, 'falha'); End"));
    ASSERT_TRUE(lista.Altera_Registro(0));
    EXPECT_FALSE(lista.Confirma_Registro(Entrada(Filial2, "07", "2", "1505", "1508")).gravado);
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Co_Tipo_Estabelecimento from IPI_ESTABELECIMENTOS")).toString(),
              QStringLiteral("01"));
    EXPECT_EQ(Meses(), QStringLiteral("01 02 03 04 05 06 07 08 09 10 11 12"));
    // The failed alteration is still open; it is cancelled before the same row is altered again.
    lista.Cancela_Registro();

    Banco_Dados.Execute(QStringLiteral("Drop Trigger falha"));
    ASSERT_TRUE(lista.Altera_Registro(0));
    ASSERT_TRUE(lista.Confirma_Registro(Entrada(Filial2, "07", "2", "1505", "1508")).gravado);
    // The same entry that failed under the trigger now goes through, removing 01 to 04 and 09 to
    // 12.
    EXPECT_EQ(Meses(), QStringLiteral("05 06 07 08"));
    EXPECT_EQ(lista.Valor(0, QStringLiteral("Co_Tipo_Estabelecimento")).toString(), QStringLiteral("07"));
    // Insere left the flags uncomputed, so this value comes from the alteration: May to August.
    EXPECT_EQ(lista.Valor(0, QStringLiteral("In_Cria_IPI_Meses")).toString(), QStringLiteral("000011110000"));
}

// Sheet 03 clears Mensagem_Habilitada; the delete question of sheets 19 and 20 is
// still shown and answered.
TEST_F(Estabelecimentos, ExcluirDepoisDaFicha03PerguntaEApaga) {
    const qint32 e = Insere(Filial2);
    Banco_Dados.Execute(QStringLiteral("Insert into IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, In_Periodo) "
                                       "Values (?, '05', '00')"),
                        {e});
    const struct {
        // A function rather than a ready family, so that each one is built inside the loop, after
        // Estabelecimento_Atual has been set.
        std::function<Familia()> familia;
        const char* codigo;
        const char* tabela;
    } casos[] = {
        {[] { return Familia_Apuracao(); }, "001460", "IPI_APURACAO_SALDO"},
        {[] { return Familia_Estabelecimentos(); }, "190020", "IPI_ESTABELECIMENTOS"},
    };
    // Sheet 20 lists the balances of this establishment. Its case runs first because the second
    // case deletes the establishment.
    Estabelecimento_Atual.In_Seq_Estabelecimento = e;
    for (const auto& c : casos) {
        ListaRegistros lista(c.familia());
        lista.Carrega_Ficha();
        ASSERT_EQ(lista.Linhas(), 1) << c.codigo;
        // Set again for each case, just before the deletion, so both questions are tested with
        // messages switched off.
        Mensagem_Habilitada = false;
        tela.caixas.clear();
        // The only row is deleted, so no row is left to stand on and -1 comes back.
        EXPECT_EQ(lista.Exclui_Registro(0), -1) << c.codigo;
        EXPECT_TRUE(Mostrou(QLatin1String(c.codigo))) << c.codigo;
        EXPECT_EQ(Conta(QStringLiteral("Select count(*) from %1").arg(QLatin1String(c.tabela))), 0) << c.codigo;
    }
}

// Adds to the sheet 19 fixture an establishment active from 15 March to 5 October, with a balance
// for April, and makes it the current one. A second establishment with a balance for June is there
// to show that sheet 20 neither lists, blocks on nor changes another's rows.
class Apuracao : public Estabelecimentos {
  protected:
    void SetUp() override {
        Estabelecimentos::SetUp();
        Ficha_Corrente = QStringLiteral("20");
        e = Insere(Filial2, "1503", "0510");
        outro = Insere(Filial3);
        Banco_Dados.Execute(QStringLiteral("Insert into IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, "
                                           "In_Periodo) Values (?, '04', '00'), (?, '06', '00')"),
                            {e, outro});
        // The current establishment is loaded from its full row, as the checks of sheet 20 need
        // its period as well as its key.
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from IPI_ESTABELECIMENTOS Where In_Seq_Estabelecimento = ?"), db::dbOpenSnapshot, {e});
        Carrega_Estabelecimento_Atual(rs);
    }
    // Linha_04 is always passed as 0, so any other balance found in a saved row was computed by
    // Ok.
    static QVariantMap Linha(const QString& mes, const QString& parte, const QString& mov, double anterior,
                             double debito, double credito) {
        return {{"In_Mes", mes}, {"In_Periodo", parte}, {"In_Movimento", mov},
                {"Linha_01", anterior}, {"Linha_02", debito}, {"Linha_03", credito}, {"Linha_04", 0.0}};
    }
    qint32 e = 0, outro = 0;
};

TEST_F(Apuracao, CriticasDoOk) {
    // The first case exceeds the debt limit by one cent and sends the focus to Linha_01. The last
    // two hit the ten-day rule: 1 to 10 March ends before the 15th, and 11 to 20 October begins
    // after the 5th.
    const struct {
        QVariantMap entrada;
        const char* codigo;
        const char* campo;
    } casos[] = {
        {Linha("05", "00", "1", 0, 1000000000000.00, 0), "001450", "Linha_01"},
        {Linha("", "00", "1", 0, 1, 0), "200030", "In_Mes"},       // a month text that names no code
        {Linha("05", "", "1", 0, 1, 0), "200031", "In_Periodo"},
        {Linha("05", "00", "", 0, 1, 0), "200032", "In_Movimento"},
        {Linha("05", "00", "1", 5, 0, 0), "200010", "In_Movimento"}, // movement without debit or credit
        {Linha("04", "00", "1", 0, 1, 0), "200020", "In_Mes"},       // April is there already
        {Linha("03", "01", "1", 0, 1, 0), "200025", "In_Periodo"},   // before the 15th of March
        {Linha("10", "02", "1", 0, 1, 0), "200025", "In_Periodo"},   // after the 5th of October
    };
    for (const auto& c : casos) {
        ListaRegistros lista(Familia_Apuracao());
        lista.Carrega_Ficha();
        // The table has two balances, but the list shows only the current establishment's April.
        ASSERT_EQ(lista.Linhas(), 1);
        lista.Inclui_Registro();
        tela.caixas.clear();
        const ListaRegistros::Resultado r = lista.Confirma_Registro(c.entrada);
        EXPECT_FALSE(r.gravado) << c.codigo;
        EXPECT_TRUE(Mostrou(QLatin1String(c.codigo))) << c.codigo;
        EXPECT_EQ(r.campo, QLatin1String(c.campo)) << c.codigo;
        // April here and June of the other establishment: a refused Ok adds nothing.
        EXPECT_EQ(Conta(QStringLiteral("Select count(*) from IPI_APURACAO_SALDO")), 2) << c.codigo;
        lista.Cancela_Registro();
    }
}

// The balances follow 100 - 30 - 50 = 20, 10 - 30 - 0 = -20 and 50 - 30 - 20 = 0. With movement
// "2" the debit and credit are dropped, leaving 0 - 0 - 7 = -7. March is accepted twice because
// its parts differ, and June is free although the other establishment already has it.
TEST_F(Apuracao, GravaOSaldoEOEstabelecimento) {
    const struct {
        QVariantMap entrada;
        double saldo;
        const char* credorDevedor;
    } casos[] = {
        {Linha("03", "02", "1", 50, 100, 30), 20, "2"},
        {Linha("03", "00", "1", 0, 10, 30), -20, "1"},
        {Linha("06", "00", "1", 20, 50, 30), 0, "0"},
        {Linha("10", "01", "2", 7, 100, 30), -7, "1"}, // no movement: debit and credit stored as 0
    };
    ListaRegistros lista(Familia_Apuracao());
    lista.Carrega_Ficha();
    for (const auto& c : casos) {
        lista.Inclui_Registro();
        const ListaRegistros::Resultado r = lista.Confirma_Registro(c.entrada);
        ASSERT_TRUE(r.gravado);
        EXPECT_DOUBLE_EQ(lista.Valor(r.linha, "Linha_04").toDouble(), c.saldo);
        EXPECT_EQ(lista.Valor(r.linha, "In_Credor_Devedor").toString(), QLatin1String(c.credorDevedor));
        EXPECT_EQ(lista.Valor(r.linha, "In_Seq_Estabelecimento").toInt(), e);
    }
    // October is the latest month and stands last in the list; its typed debit of 100 was stored
    // as 0.
    EXPECT_DOUBLE_EQ(lista.Valor(lista.Linhas() - 1, "Linha_02").toDouble(), 0);
    // Only this establishment's rows.
    EXPECT_EQ(lista.Linhas(), 5);
    // The other establishment keeps its single June row, even though June was also saved for the
    // current one.
    EXPECT_EQ(Conta(QStringLiteral("Select count(*) from IPI_APURACAO_SALDO Where In_Seq_Estabelecimento = ?"), {outro}),
              1);
}

} // namespace
