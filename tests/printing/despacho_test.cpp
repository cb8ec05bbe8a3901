// The sheet dispatch: which printer each code reaches in each way of printing, the
// loops over establishments, operations and companies, and the empty sheets that get
// a page of their own or a notice on the page being printed.

#include "impressao_teste.h"

#include "printing/cabecalho.h"
#include "printing/despacho.h"
#include "printing/execucao.h"
#include "shell/fichas_declaracao.h"
#include "shell/navegacao.h"
#include "shell/principal.h"
#include "shell/registros.h"

namespace {

using F = FormaImpressao;

// Runs the dispatch with marker printers in place of the sheets' own, so a test can read from the
// recorded texts which printer was called, in what order, and what was printed around it.
class DespachoTeste : public ImpressaoTeste {
  protected:
    // The base fixture is set up first, and the markers are then registered for every test of the
    // class.
    void SetUp() override {
        ImpressaoTeste::SetUp();
        Impressoras_Marcadoras();
    }
    // What happened to the sheets among `codigos`: "imprime NN" (its own printer),
    // "pagina NN" (the empty-sheet page, under a page header) or "aviso NN" (the
    // notice on the page being printed).
    QStringList Eventos(const QStringList& codigos) const {
        // A notice and an empty-sheet page differ by the text just before them, so the walk keeps
        // the previous text. A title right after a text with "Pag. " is a page; a line starting
        // "Ficha 25 - " after any other text is a notice for 25.
        QStringList e;
        QString anterior;
        for (const QString& t : Textos()) {
            for (const QString& c : codigos) {
                // A marker such as "<<51 P 51B 0>>" starts with the two-digit number, and its
                // third blank-separated field is the full code. Comparing both tells 51A from 51B,
                // which share the prefix.
                if (t.startsWith(QStringLiteral("<<") + c.left(2) + QLatin1Char(' ')) &&
                    t.section(QLatin1Char(' '), 2, 2) == c)
                    e << QStringLiteral("imprime ") + c;
                else if (anterior.contains(QLatin1String("Pag. ")) &&
                         t == Partes_Titulo(Titulo(c)).first())
                    e << QStringLiteral("pagina ") + c;
                else if (!anterior.contains(QLatin1String("Pag. ")) &&
                         t.startsWith(QStringLiteral("Ficha ") + c + " - "))
                    e << QStringLiteral("aviso ") + c;
            }
            // Kept for every text, matched or not, since only the text immediately before counts.
            anterior = t;
        }
        return e;
    }
};

// Needs no fixture or open declaration: Despacho_Ficha is asked only for a code and a mode. Sheets
// 19, 30, 32 and 34 are loops in the folder print, and sheets such as 20, 31 and 35 give Nada
// there because those loops print them; dispatching them again would print them twice. As the
// current sheet, each of these has a form of its own.
TEST(Despacho, FormaDeCadaCodigoEmCadaModo) {
    // The whole code counts, not just its number: 06A has 1 in colunas and 06AR has 2. The field
    // is 0 for every form but Generica. Codes that name no printable sheet, such as 07 and R88,
    // give Nada in both modes.
    const struct {
        const char* ficha;
        Despacho pasta;
        Despacho corrente;
    } casos[] = {
        {"01", {F::Propria, 0}, {F::Propria, 0}},     {"03", {F::Propria, 0}, {F::Propria, 0}},
        {"04A", {F::Generica, 2}, {F::Generica, 2}},  {"04AR", {F::Generica, 2}, {F::Generica, 2}},
        {"04B", {F::Generica, 1}, {F::Generica, 1}},  {"05C", {F::Generica, 2}, {F::Generica, 2}},
        {"06AR", {F::Generica, 2}, {F::Generica, 2}}, {"06A", {F::Generica, 1}, {F::Generica, 1}},
        {"08", {F::Generica, 1}, {F::Generica, 1}},   {"09AR", {F::Generica, 2}, {F::Generica, 2}},
        {"09C", {F::Generica, 1}, {F::Generica, 1}},  {"12B", {F::Generica, 1}, {F::Generica, 1}},
        {"16", {F::Generica, 1}, {F::Generica, 1}},   {"17", {F::Generica, 1}, {F::Generica, 1}},
        {"17R", {F::Generica, 2}, {F::Generica, 2}},  {"18B", {F::Generica, 1}, {F::Generica, 1}},
        {"19", {F::Laco, 0}, {F::Propria, 0}},        {"20", {F::Nada, 0}, {F::Propria, 0}},
        {"21", {F::Nada, 0}, {F::Generica, 3}},       {"22", {F::Nada, 0}, {F::Generica, 3}},
        {"25", {F::Nada, 0}, {F::Propria, 0}},        {"27", {F::Generica, 2}, {F::Generica, 2}},
        {"28", {F::Propria, 0}, {F::Propria, 0}},     {"29A", {F::Generica, 1}, {F::Generica, 1}},
        {"30", {F::Laco, 0}, {F::Propria, 0}},        {"31", {F::Nada, 0}, {F::Propria, 0}},
        {"32", {F::Laco, 0}, {F::Propria, 0}},        {"34", {F::Laco, 0}, {F::Propria, 0}},
        {"35", {F::Nada, 0}, {F::Propria, 0}},        {"36C", {F::Generica, 2}, {F::Generica, 2}},
        {"37D", {F::Generica, 2}, {F::Generica, 2}},  {"40", {F::Generica, 1}, {F::Generica, 1}},
        {"45", {F::Propria, 0}, {F::Propria, 0}},     {"47", {F::Generica, 1}, {F::Generica, 1}},
        {"51B", {F::Propria, 0}, {F::Propria, 0}},    {"60", {F::Propria, 0}, {F::Propria, 0}},
        {"61A", {F::Generica, 2}, {F::Generica, 2}},  {"61B", {F::Generica, 2}, {F::Generica, 2}},
        {"62A", {F::Generica, 1}, {F::Generica, 1}},  {"64", {F::Generica, 1}, {F::Generica, 1}},
        {"07", {F::Nada, 0}, {F::Nada, 0}},           {"", {F::Nada, 0}, {F::Nada, 0}},
        {"R88", {F::Nada, 0}, {F::Nada, 0}},
    };
    for (const auto& c : casos) {
        for (const bool corrente : {false, true}) {
            const Despacho d = Despacho_Ficha(QLatin1String(c.ficha), corrente);
            const Despacho& e = corrente ? c.corrente : c.pasta;
            EXPECT_EQ(d.forma, e.forma) << c.ficha << (corrente ? " corrente" : " pasta");
            EXPECT_EQ(d.colunas, e.colunas) << c.ficha << (corrente ? " corrente" : " pasta");
        }
    }
}

// The whole declaration reaches every printer of its own in the list's order, the
// IPI sheets once per establishment, the parties after their operation and the result
// of each company after it.
TEST_F(DespachoTeste, DeclaracaoCompletaChamaCadaImpressoraNaOrdemDaLista) {
    Cria_Preenchida();
    Impressao_Pasta(QStringLiteral("TODAS"));
    // Sheets 21 and 22 are missing because they use the generic printer, which leaves no marker,
    // and 25 and 26 because they have no rows here; the last check of this test covers those two.
    const QStringList ipi = {"<<19 P 19 0>>", "<<20 P 20 0>>", "<<23 P 23 0>>", "<<24 P 24 0>>"};
    QStringList esperado = {"<<01 P 01 0>>", "<<02 P 02 0>>", "<<03 P 03 0>>"};
    // The filled declaration has two establishments, so the IPI block is expected twice in a row,
    // not each sheet twice.
    esperado << ipi << ipi;
    esperado << QStringList{"<<28 P 28 0>>", "<<30 P 30 1>>", "<<31 P 31 0>>", "<<32 P 32 1>>",
                            "<<33 P 33 0>>", "<<34 P 34 0>>", "<<41 P 41 0>>", "<<42 P 42 0>>",
                            "<<43 P 43 0>>", "<<44 P 44 0>>", "<<45 P 45 0>>", "<<50 P 50 0>>",
                            "<<52 P 52 0>>", "<<54 P 54 0>>", "<<55 P 55 0>>", "<<56 P 56 0>>",
                            "<<57 P 57 0>>", "<<58 P 58 0>>", "<<59 P 59 0>>", "<<60 P 60 0>>"};
    EXPECT_TRUE(Em_Ordem(chamadas, esperado));
    // The order check is joined by a count, which fixes the number of passes through the
    // establishments at two.
    EXPECT_EQ(chamadas.filter(QStringLiteral("<<19 ")).size(), 2);
    // Sheet 35 of the company right after it, without a page of its own.
    const QStringList t = Textos();
    // The text right after the marker of 34 has to be the column heading of sheet 35. A page
    // header in between would mean that 35 had started a page.
    const qsizetype k = t.indexOf(QStringLiteral("<<34 P 34 0>>"));
    ASSERT_GE(k, 0);
    EXPECT_EQ(t.at(k + 1), QStringLiteral("Discriminação"));
    // Each establishment: 25 without rows after a printed 24 gets its page, 26 a notice.
    EXPECT_EQ(Eventos({"25", "26"}),
              (QStringList{"pagina 25", "aviso 26", "pagina 25", "aviso 26"}));
}

TEST_F(DespachoTeste, CadeiaDasListasIPIDeUmEstabelecimento) {
    const qint32 id = Cria_Preenchida();
    // With one establishment left, each sheet gives a single event per print, and the query below
    // can only find that one.
    Banco_Dados.Execute(
        QStringLiteral("DELETE FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? AND "
                       "Nu_CNPJ_Estabelecimento = '000262'"),
        {id});
    const qint32 e =
        Banco_Dados
            .Valor(QStringLiteral("SELECT In_Seq_Estabelecimento FROM IPI_ESTABELECIMENTOS "
                                  "WHERE In_Declaracao = ?"),
                   {id})
            .toInt();
    // An empty list gets a page when the list before it was printed, and a notice when that one
    // was empty too. With rows only in 24: 23 is empty and opens a page, 24 prints, 25 follows a
    // printed list and gets a page, and 26 follows the empty 25 and gets a notice. An empty 23,
    // first of the chain, gets a page in each case.
    const struct {
        const char* comLinhas; // the lists with rows
        QStringList eventos;
    } casos[] = {
        {"", {"pagina 23", "aviso 24", "aviso 25", "aviso 26"}},
        {"23", {"imprime 23", "pagina 24", "aviso 25", "aviso 26"}},
        {"24", {"pagina 23", "imprime 24", "pagina 25", "aviso 26"}},
        {"25", {"pagina 23", "aviso 24", "imprime 25", "pagina 26"}},
        {"23 24 25", {"imprime 23", "imprime 24", "imprime 25", "pagina 26"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comLinhas);
        Banco_Dados.Execute(QStringLiteral("DELETE FROM IPI_REMETENTE_DESTINATARIO_MERC_INS"));
        Banco_Dados.Execute(QStringLiteral("DELETE FROM IPI_ENTRADAS_SAIDAS_MERC_INS"));
        // Each name listed becomes one bare row of the establishment. Sheets 23 and 25 share one
        // table and are told apart by In_Ficha, while 24 goes to the other.
        for (const QString& f :
             QString::fromLatin1(c.comLinhas).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            Banco_Dados.Execute(
                QStringLiteral("INSERT INTO %1 (In_Seq_Estabelecimento, In_Ficha) VALUES (?, ?)")
                    .arg(f == QLatin1String("23") || f == QLatin1String("25")
                             ? QStringLiteral("IPI_REMETENTE_DESTINATARIO_MERC_INS")
                             : QStringLiteral("IPI_ENTRADAS_SAIDAS_MERC_INS")),
                {e, f});
        // Eventos reads everything recorded, so the texts of the previous case have to go before
        // each print.
        impressora.chamadas.clear();
        Impressao_Pasta(QStringLiteral("IPI"));
        EXPECT_EQ(Eventos({"23", "24", "25", "26"}), c.eventos);
    }
}

TEST_F(DespachoTeste, SemEstabelecimentosSoAPaginaDa19) {
    const qint32 id = Cria_Preenchida();
    Banco_Dados.Execute(QStringLiteral("DELETE FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?"),
                        {id});
    Impressao_Pasta(QStringLiteral("IPI"));
    // Without establishments the loop has nothing to go through: sheet 19 alone reports the lack,
    // and the sheets that depend on it leave neither page nor notice.
    EXPECT_EQ(Eventos({"19", "20", "21", "22", "23", "24", "25", "26"}), QStringList{"pagina 19"});
}

TEST_F(DespachoTeste, Grupo50e51EFicha53Apos52Vazia) {
    const qint32 id = Cria_Preenchida();
    const QStringList lista = Codigos_Fichas_Declaracao();
    // Unlike the IPI lists, an empty 51A or 51B gets a notice whether or not 50 was printed. Sheet
    // 53 does depend on the one before: after an empty 52 it is a notice, after a printed 52 it
    // gets a page.
    const struct {
        const char* comLinhas;
        QStringList eventos;
    } casos[] = {
        {"", {"pagina 50", "aviso 51A", "aviso 51B", "pagina 52", "aviso 53"}},
        {"50", {"imprime 50", "aviso 51A", "aviso 51B", "pagina 52", "aviso 53"}},
        {"51A 52", {"pagina 50", "imprime 51A", "aviso 51B", "imprime 52", "pagina 53"}},
        {"53", {"pagina 50", "aviso 51A", "aviso 51B", "pagina 52", "imprime 53"}},
    };
    const QStringList codigos = {"50", "51A", "51B", "52", "53"};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comLinhas);
        // All three tables are emptied for each case, so that neither the filled declaration nor
        // an earlier case adds rows.
        for (const char* t :
             {"PJ_DIRIGENTES_SOCIOS_TITULAR", "PJ_COLIGADAS_CONTROLADAS", "PJ_DADOS_SUCESSORAS"})
            Banco_Dados.Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        for (const QString& f :
             QString::fromLatin1(c.comLinhas).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // Sheets 50, 51A and 51B share one table and need In_Ficha to tell their rows apart:
            // "51A" gives 51, which passes the test. Sheets 52 and 53 each have a table of their
            // own, so the declaration is enough.
            if (f.startsWith(QLatin1String("5")) && f.left(2).toInt() <= 51)
                Banco_Dados.Execute(
                    QStringLiteral(
                        "INSERT INTO PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha) "
                        "VALUES (?, ?)"),
                    {id, f});
            else
                Banco_Dados.Execute(QStringLiteral("INSERT INTO %1 (In_Declaracao) VALUES (?)")
                                        .arg(f == QLatin1String("52")
                                                 ? QStringLiteral("PJ_COLIGADAS_CONTROLADAS")
                                                 : QStringLiteral("PJ_DADOS_SUCESSORAS")),
                                    {id});
        }
        impressora.chamadas.clear();
        Impressao_Pasta(QStringLiteral("Informações"));
        QStringList esperado;
        // Expected events are kept only for sheets in the declaration's list, as the folder print
        // passes over the others. The code is what follows the first blank, so "aviso 51A" gives
        // "51A".
        for (const QString& ev : c.eventos)
            if (lista.contains(ev.section(QLatin1Char(' '), 1)))
                esperado << ev;
        EXPECT_EQ(Eventos(codigos), esperado);
    }
}

TEST_F(DespachoTeste, FichaCorrenteDasPartesDeUmaOperacao) {
    const qint32 id = Cria_Preenchida();
    // Printing the current sheet takes the operation from this global, which stands for the one
    // open on screen, so it is set before the print.
    Seq_Exportacao_Atual =
        Banco_Dados
            .Valor(QStringLiteral("SELECT In_Seq_Ent_Sai FROM TC_ENTRADAS_SAIDAS_EXTERIOR "
                                  "WHERE In_Declaracao = ? AND In_Ficha = '30'"),
                   {id})
            .toInt();
    Ficha_Corrente = QStringLiteral("31");
    // The deletions add up from case to case. Without parties, sheet 31 still gets its empty page;
    // once the operations are gone as well, nothing is printed, not even that page.
    const struct {
        const char* apaga;
        QStringList eventos;
    } casos[] = {
        {"", {"imprime 31"}},
        {"DELETE FROM TC_REMETENTES_DESTINATARIO_DIVISAS", {"pagina 31"}},
        {"DELETE FROM TC_ENTRADAS_SAIDAS_EXTERIOR", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.apaga);
        if (*c.apaga)
            Banco_Dados.Execute(QLatin1String(c.apaga));
        impressora.chamadas.clear();
        // Set again in every round because the print leaves it false, as the last check requires.
        // Left on, it would make a later folder print behave as a print of the current sheet.
        ImprimeFichaCorrente = true;
        Impressao_FichaCorrente();
        // Sheet 30 is looked for as well, to show that printing the parties does not bring their
        // operation's sheet along.
        EXPECT_EQ(Eventos({"30", "31"}), c.eventos);
        EXPECT_FALSE(ImprimeFichaCorrente);
    }
}

} // namespace
