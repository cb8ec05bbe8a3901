// The print run: one document per declaration, the declaration's stores in one
// transaction with its document, Cancel, the printer that is not there, a printer
// error, and the open-declaration records put back.

#include "impressao_teste.h"

#include "data/caches.h"
#include "printing/cabecalho.h"
#include "printing/despacho.h"
#include "printing/execucao.h"
#include "sheets/engine/motor.h"
#include "shell/fichas_declaracao.h"
#include "shell/impressao.h"
#include "shell/principal.h"
#include "shell/protecao.h"
#include "shell/registros.h"
#include "shell/utilitarios.h"
#include "support/comando_falha.h"

#include <sqlite3.h>

#include <QRegularExpression>

namespace {

// The window system's yield: at the n-th, the user presses Cancel.
class TelaCancela : public TelaGravada {
  public:
    int cancelaEm = 0;
    int cedidas = 0;
    void Cede() override {
        if (++cedidas == cancelaEm)
            Cancela_Impressao_Declaracao();
    }
};

class Execucao : public ImpressaoTeste {
  protected:
    void Imprime_Completas(const QList<qint32>& ids) {
        DeclaracoesImpressao = ids;
        ImprimeDeclaracaoCompleta = true;
        Impressao_Declaracao();
    }
    // The values of the generic sheets' tables; of one declaration's rows where given.
    QString Valores(qint32 id = 0) {
        QString r;
        QSet<QString> vistas;
        for (const LinhaTabFichas& l : Tab_Fichas) {
            const QString t = l[TF_No_Tabela].toString();
            QString tipo;
            int colunas = 0;
            if (t.isEmpty() || vistas.contains(t) ||
                !Montagem_Ficha(l[TF_Nu_Ficha].toString(), tipo, colunas))
                continue;
            vistas.insert(t);
            const bool daDeclaracao =
                id != 0 && Banco_Dados
                                   .Valor(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) "
                                                         "WHERE name = 'In_Declaracao'"),
                                          {t})
                                   .toInt() > 0;
            if (id != 0 && !daDeclaracao)
                continue;
            db::Recordset rs = Banco_Dados.OpenRecordset(
                daDeclaracao ? QStringLiteral("SELECT * FROM %1 WHERE In_Declaracao = ? ORDER BY rowid").arg(t)
                             : QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t),
                db::dbOpenSnapshot, daDeclaracao ? QVariantList{id} : QVariantList{});
            for (; !rs.Eof(); rs.MoveNext())
                for (int i = 0; i < rs.FieldCount(); ++i)
                    r += rs.Valor(i).toString() + QLatin1Char('|');
        }
        return r;
    }
};

TEST_F(Execucao, CadaDeclaracaoEUmDocumentoNumeradoDe1EGuardaOQueRecalculou) {
    const qint32 a = Cria_Preenchida();
    const qint32 b = Cria(Com_Todas_Opcoes(Escolhas(CNPJ_B, "2", "0", "1")));
    Preenche(b);
    const QString antes = Valores();
    Imprime_Completas({a, b});
    EXPECT_EQ(impressora.chamadas.count(QStringLiteral("F")), 2);
    EXPECT_EQ(impressora.chamadas.count(QStringLiteral("A")), 0);
    const QStringList textos = Textos();
    EXPECT_EQ(textos.filter(QRegularExpression(QStringLiteral("Pag\\. 1$"))).size(), 2)
        << textos.filter("Pag.").join('|').toStdString();
    const int fim = int(impressora.chamadas.indexOf(QStringLiteral("F")));
    EXPECT_TRUE(impressora.chamadas.mid(fim).join('\n').contains(
        QStringLiteral("CNPJ 11.444.777/0001-61")));
    EXPECT_NE(Valores(), antes);
    EXPECT_TRUE(tela.Textos().isEmpty()) << tela.Textos().join('|').toStdString();
}

// A run of two declarations whose second fails to be read as it starts: the first is
// printed, and the one box says so, names the step and the declaration not printed; a
// run whose first fails says nothing was printed.
TEST_F(Execucao, FalhaDepoisDeUmaImpressaDizOQueFoiImpresso) {
    const qint32 a = Cria_Preenchida();
    const qint32 b = Cria(Com_Todas_Opcoes(Escolhas(CNPJ_B, "2", "0", "1")));
    Preenche(b);
    const auto cnpj = [](qint32 id) {
        return Formata_Arroba(
            Banco_Dados.Valor(QStringLiteral("SELECT Nu_CNPJ FROM DECLARACAO WHERE In_Declaracao = ?"), {id}).toString(),
            QLatin1String(MascaraCNPJ));
    };
    const QString cnpjA = cnpj(a);
    // The first document's reads of its declaration, counted.
    const QByteArray leitura = "SELECT * FROM DECLARACAO WHERE In_Declaracao = ?";
    int porDocumento = 0;
    {
        teste::ComandoFalha conta;
        conta.Arma(teste::ComandoFalha::Passo, leitura, 1 << 30, SQLITE_IOERR_READ);
        Imprime_Completas({a});
        porDocumento = conta.Contagem();
    }
    ASSERT_GT(porDocumento, 0);
    for (int qual : {1, 2}) {
        SCOPED_TRACE(qual);
        tela.caixas.clear();
        impressora.chamadas.clear();
        {
            teste::ComandoFalha falha;
            falha.Arma(teste::ComandoFalha::Passo, leitura, (qual - 1) * porDocumento + 1, SQLITE_IOERR_READ);
            Executa_Operacao([&] { Imprime_Completas({a, b}); });
            EXPECT_TRUE(falha.Falhou());
        }
        EXPECT_EQ(impressora.chamadas.count(QStringLiteral("F")), qual - 1);
        ASSERT_EQ(tela.caixas.size(), 1) << tela.Textos().join('|').toStdString();
        const QString& t = tela.caixas[0].texto;
        if (qual == 1) {
            EXPECT_FALSE(t.contains(QStringLiteral("foi impressa"))) << t.toStdString();
        } else {
            EXPECT_TRUE(t.startsWith(QStringLiteral("A declaração de %1 foi impressa, mas não foi possível imprimir a "
                                                    "declaração seguinte.").arg(cnpjA)))
                << t.toStdString();
            EXPECT_TRUE(t.endsWith(QStringLiteral("o comando não chegou ao fim: a declaração de %1 não foi impressa.")
                                       .arg(cnpj(b))))
                << t.toStdString();
        }
    }
}

// A declaration's print ending in a failure, once and from then on: the COMMIT of what it
// stored, or the end of its document (the printer, or the file a PDF is written to), for
// the current sheet, one declaration and the first or second of two. Every document
// ended is told as printed and every other one is not, in the one box; a box after a
// document printed gives the failure's first line, never the advice to repeat, and says
// what remains. A COMMIT that fails leaves the declaration's values as they were and
// delivers no document; a document that cannot be ended leaves its recalculated sheets
// stored, as printing them stores them.
TEST_F(Execucao, FalhaAoFimDaDeclaracaoSoDizImpressoODocumentoEntregue) {
    const auto cnpj = [](qint32 id) {
        return Formata_Arroba(
            Banco_Dados.Valor(QStringLiteral("SELECT Nu_CNPJ FROM DECLARACAO WHERE In_Declaracao = ?"), {id}).toString(),
            QLatin1String(MascaraCNPJ));
    };
    enum Onde { Confirmacao, FimDoDocumento };
    const struct {
        const char* nome;
        int declaracoes; // 0: the current sheet of the open declaration
        int falha;       // the document whose end fails, counted from 1
    } casos[] = {
        {"ficha corrente", 0, 1},
        {"uma declaração", 1, 1},
        {"a primeira de duas", 2, 1},
        {"a segunda de duas", 2, 2},
    };
    for (const auto& c : casos) {
        // The declaration whose print fails is the one filled by Cria_Preenchida, whose
        // print changes its values.
        QList<qint32> ids;
        // Before each run: the boxes cleared, the printer as new (where a run left its
        // position, the next one would break its pages elsewhere).
        const auto limpa = [&] {
            tela.caixas.clear();
            impressora = ImpressoraGravada();
        };
        const auto prepara = [&] {
            Banco_Dados.Execute(QStringLiteral("DELETE FROM DECLARACAO"));
            const qint32 b = Cria(Com_Todas_Opcoes(Escolhas(CNPJ_B, "2", "0", "1")));
            Preenche(b);
            const qint32 a = Cria_Preenchida();
            ids = c.declaracoes == 2 ? c.falha == 2 ? QList<qint32>{b, a} : QList<qint32>{a, b} : QList<qint32>{a};
        };
        const auto imprime = [&] {
            Executa_Operacao([&] {
                if (c.declaracoes == 0) {
                    NumPagina = 0; // as the progress window's loading sets it
                    Ficha_Corrente = QStringLiteral("04A");
                    ImprimeFichaCorrente = true;
                    Impressao_Declaracao();
                } else {
                    Imprime_Completas(ids);
                }
            });
        };
        // A run with the failure; `novos`: the failing declaration's values not yet
        // recalculated by a print.
        const auto confere = [&](Onde onde, bool seguintes, qsizetype fim, bool novos) {
            SCOPED_TRACE(testing::Message() << c.nome << (onde == Confirmacao ? ", confirmação" : ", fim do documento")
                                            << (seguintes ? ", em diante" : ", uma vez"));
            limpa();
            if (onde == FimDoDocumento)
                (seguintes ? impressora.falhaDesde : impressora.falhaNaChamada) = int(fim);
            const QString antes = Valores(ids[c.falha - 1]);
            {
                teste::ComandoFalha falha;
                if (onde == Confirmacao)
                    falha.Arma(teste::ComandoFalha::Execucao, "COMMIT", c.falha, SQLITE_IOERR_WRITE, seguintes);
                imprime();
                EXPECT_TRUE(onde == FimDoDocumento || falha.Falhou());
            }
            EXPECT_TRUE(impressora.chamadas.contains(QStringLiteral("!")) || onde == Confirmacao);
            EXPECT_EQ(impressora.chamadas.count(QStringLiteral("F")), c.falha - 1);
            ASSERT_EQ(tela.caixas.size(), 1) << tela.Textos().join('|').toStdString();
            const QString& t = tela.caixas[0].texto;
            for (int k = 0; k < ids.size(); ++k) {
                const QString impressa = QStringLiteral("A declaração de %1 foi impressa").arg(cnpj(ids[k]));
                EXPECT_EQ(t.contains(impressa), k < c.falha - 1) << k << ": " << t.toStdString();
                if (k < c.falha - 1) {
                    EXPECT_FALSE(t.contains(QStringLiteral("%1 não foi impressa").arg(cnpj(ids[k])))) << t.toStdString();
                } else if (c.falha > 1) {
                    EXPECT_TRUE(t.contains(cnpj(ids[k]) + QStringLiteral(" não foi impressa"))) << t.toStdString();
                }
            }
            if (c.falha > 1) {
                EXPECT_FALSE(t.contains(QStringLiteral("repita"), Qt::CaseInsensitive)) << t.toStdString();
            }
            EXPECT_FALSE(t.contains(QStringLiteral("não precisa ser feito de novo"))) << t.toStdString();
            if (onde == Confirmacao) {
                EXPECT_EQ(Valores(ids[c.falha - 1]), antes);
            } else if (novos && c.declaracoes > 0) {
                EXPECT_NE(Valores(ids[c.falha - 1]), antes);
            }
            EXPECT_EQ(Banco_Dados.NivelTransacao(), 0);
        };
        // A COMMIT that fails leaves the declarations as they were for the next run.
        prepara();
        for (const bool seguintes : {false, true})
            confere(Confirmacao, seguintes, -1, true);
        // The printer's call that ends the document, in a run without a fault.
        limpa();
        imprime();
        qsizetype fim = -1;
        for (int k = 0; k < c.falha; ++k)
            fim = impressora.chamadas.indexOf(QStringLiteral("F"), fim + 1);
        ASSERT_GE(fim, 0) << c.nome;
        prepara();
        for (const bool seguintes : {false, true})
            confere(FimDoDocumento, seguintes, fim, !seguintes);
    }
}

TEST_F(Execucao, GravacaoQueFalhaDesfazADeclaracaoEAbandonaODocumento) {
    const qint32 id = Cria_Preenchida();
    // The save of a sheet in the middle of the list fails: the sheets before it were
    // stored in the run's transaction.
    const QStringList fichas =
        Codigos_Fichas_Declaracao().filter(QRegularExpression(QStringLiteral("^(09|1)")));
    ASSERT_FALSE(fichas.isEmpty());
    const QString ficha = fichas.first();
    Banco_Dados.Execute(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON %1 BEGIN SELECT "
                                       "RAISE(ABORT, 'disco cheio'); END")
                            .arg(Obtem_Dado_Ficha(ficha, TF_No_Tabela).toString()));
    const QString antes = Valores();
    Imprime_Completas({id});
    EXPECT_EQ(Valores(), antes);
    EXPECT_TRUE(impressora.chamadas.contains(QStringLiteral("A")));
    EXPECT_FALSE(impressora.chamadas.contains(QStringLiteral("F")));
    EXPECT_FALSE(tela.Textos()
                     .filter(QStringLiteral("A ficha %1 não pôde ser gravada").arg(ficha))
                     .isEmpty())
        << tela.Textos().join('|').toStdString();
}

TEST_F(Execucao, CancelarDesfazAsGravacoesEParaAntesDaProximaDeclaracao) {
    const qint32 a = Cria_Preenchida();
    const qint32 b = Cria(Com_Todas_Opcoes(Escolhas(CNPJ_B, "1", "1", "1")));
    Preenche(b);
    TelaCancela cancela;
    cancela.cancelaEm = 12;
    DefineTela(&cancela);
    const QString antes = Valores();
    Imprime_Completas({a, b});
    EXPECT_EQ(Valores(), antes);
    EXPECT_EQ(impressora.chamadas.last(), QStringLiteral("A"));
    EXPECT_FALSE(impressora.chamadas.contains(QStringLiteral("F")));
    EXPECT_FALSE(impressora.chamadas.join('\n').contains(QStringLiteral("11.444.777")));
    EXPECT_EQ(cancela.cedidas, 12);
}

TEST_F(Execucao, SemImpressoraNadaEImpresso) {
    const qint32 id = Cria_Preenchida();
    impressora.instalada = false;
    const QString antes = Valores();
    Imprime_Completas({id});
    EXPECT_TRUE(impressora.chamadas.isEmpty());
    // The text every job shows, an error; then the way to a PDF file, a hint.
    ASSERT_EQ(tela.caixas.size(), 2);
    EXPECT_EQ(tela.caixas[0].texto, QStringLiteral("Não há impressora instalada."));
    EXPECT_EQ(tela.caixas[0].estilo, vbCritical);
    EXPECT_EQ(tela.caixas[1].texto, QString::fromUtf8(TextoImprimirEmPdf));
    EXPECT_EQ(tela.caixas[1].estilo, vbInformation);
    EXPECT_EQ(Valores(), antes);
}

TEST_F(Execucao, ErroDaImpressoraNumaFichaEMostradoEAImpressaoSegue) {
    const qint32 id = Cria_Preenchida();
    impressora.falhaNaChamada = 40;
    Imprime_Completas({id});
    EXPECT_EQ(tela.Textos(),
              QStringList{QStringLiteral("Não foi possível imprimir, verifique a impressora.")});
    EXPECT_EQ(impressora.chamadas.last(), QStringLiteral("F"));
    EXPECT_GT(impressora.chamadas.size(), 400);
}

TEST_F(Execucao, PastaQueAListaNaoTemNadaImprime) {
    const qint32 id = Cria_Preenchida();
    DeclaracoesImpressao = {id};
    ImprimeDeclaracaoCompleta = false;
    PastasImpressao = {QStringLiteral("Inexistente")};
    Impressao_Declaracao();
    EXPECT_EQ(impressora.chamadas, QStringList{QStringLiteral("F")});
}

// Whatever command started the run, the open sheet is set up again afterwards for the
// establishment and company it showed.
TEST_F(Execucao, RegistrosAbertosVoltamComoEstavam) {
    const qint32 id = Cria_Preenchida();
    db::Recordset e = Banco_Dados.OpenRecordset(
        QStringLiteral("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ? ORDER BY "
                       "Nu_CNPJ_Estabelecimento DESC"),
        db::dbOpenSnapshot, {id});
    Carrega_Estabelecimento_Atual(e);
    const qint32 segundo = Estabelecimento_Atual.In_Seq_Estabelecimento;
    Banco_Dados.Execute(
        QStringLiteral(
            "INSERT INTO LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa) VALUES (?, 'Y')"),
        {id});
    const qint32 empresa =
        Banco_Dados.Valor(QStringLiteral("SELECT min(In_Seq_Empresa) FROM LE_LUCROS_EXTERIOR"))
            .toInt();
    const struct {
        bool corrente;
        const char* ficha;
    } casos[] = {{false, "21"}, {true, "19"}, {true, "21"}, {true, "35"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ficha);
        Seq_Empresa_Atual = empresa;
        Ficha_Corrente = QLatin1String(c.ficha);
        DeclaracoesImpressao = {id};
        ImprimeFichaCorrente = c.corrente;
        ImprimeDeclaracaoCompleta = !c.corrente;
        Impressao_Declaracao();
        EXPECT_EQ(Declaracao_Atual.In_Declaracao, id);
        EXPECT_EQ(Estabelecimento_Atual.In_Seq_Estabelecimento, segundo);
        EXPECT_EQ(Seq_Empresa_Atual, empresa);
        EXPECT_FALSE(ImprimeFichaCorrente);
    }
}

} // namespace

namespace {

// Every profile of the fixtures printed as a user prints it: whole, folder by folder
// and sheet by sheet as the sheet on the screen. Each print is one document, ended,
// with no message; a generic sheet printed alone shows its title.
TEST_F(Execucao, CadaPerfilInteiroPorPastasEFichaAFicha) {
    RegNovaDeclaracao especial = Escolhas(CNPJ_A, "1", "2", "1", "1", "0", "0101", "1505");
    especial.In_Evento = "2";
    RegNovaDeclaracao maior =
        Escolhas(CNPJ_A, "9", "2", "1", "0", "0", "0101", "3112", "3412", "0100");
    maior.In_AtivRural = "1";
    const RegNovaDeclaracao perfis[] = {
        Escolhas(CNPJ_A, "1", "1", "1"),
        Escolhas(CNPJ_A, "1", "2", "3"),
        Escolhas(CNPJ_A, "2", "0", "1"),
        Escolhas(CNPJ_A, "3", "0", "2"),
        Escolhas(CNPJ_A, "4", "2", "1", "0", "0", "0101", "3112", "0000", "0110"),
        Escolhas(CNPJ_A, "6", "1", "01"),
        Escolhas(CNPJ_A, "7", "2", "12"),
        Escolhas(CNPJ_A, "8", "0", "1", "0", "0", "0101", "3112", "3322"),
        maior,
        especial,
    };
    for (const RegNovaDeclaracao& p : perfis) {
        const std::string nome =
            (p.In_Forma_Tributacao + "/" + p.In_Forma_Apuracao + "/" + p.In_Situacao_Declaracao)
                .toStdString();
        SCOPED_TRACE(nome);
        Banco_Dados.Execute(QStringLiteral("DELETE FROM DECLARACAO"));
        const qint32 id = Cria(Com_Todas_Opcoes(p));
        Preenche(id);
        Abre(id);
        impressora.chamadas.clear();
        Imprime_Completas({id});
        EXPECT_EQ(impressora.chamadas.count(QStringLiteral("F")), 1);
        const int completa = int(impressora.chamadas.size());

        // Folder by folder: as many pages in all as the whole print.
        QStringList pastas;
        for (const LinhaFichaDeclaracao& l : Fichas_Declaracao)
            if (!l[FD_No_Pasta].isEmpty() && !pastas.contains(l[FD_No_Pasta]))
                pastas << l[FD_No_Pasta];
        impressora.chamadas.clear();
        DeclaracoesImpressao = {id};
        ImprimeDeclaracaoCompleta = false;
        PastasImpressao = pastas;
        Impressao_Declaracao();
        EXPECT_EQ(int(impressora.chamadas.size()), completa);

        // Sheet by sheet, the first establishment and company current.
        Abre(id);
        db::Recordset e = Banco_Dados.OpenRecordset(
            QStringLiteral("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Declaracao = ?"),
            db::dbOpenSnapshot, {id});
        Carrega_Estabelecimento_Atual(e);
        Seq_Empresa_Atual =
            Banco_Dados
                .Valor(QStringLiteral(
                           "SELECT In_Seq_Empresa FROM LE_LUCROS_EXTERIOR WHERE In_Declaracao = ?"),
                       {id})
                .toInt();
        for (const QString& ficha : Codigos_Fichas_Declaracao()) {
            impressora.chamadas.clear();
            Ficha_Corrente = ficha;
            DeclaracoesImpressao = {id};
            ImprimeFichaCorrente = true;
            Impressao_Declaracao();
            EXPECT_EQ(impressora.chamadas.count(QStringLiteral("F")), 1) << ficha.toStdString();
            if (Despacho_Ficha(ficha, true).forma == FormaImpressao::Generica &&
                ficha != QLatin1String("35")) {
                EXPECT_TRUE(Textos().contains(Partes_Titulo(Titulo(ficha)).first()))
                    << ficha.toStdString();
            }
        }
        EXPECT_FALSE(impressora.chamadas.contains(QStringLiteral("A")));
        EXPECT_TRUE(tela.Textos().isEmpty()) << tela.Textos().join('|').toStdString();
        tela.caixas.clear();
    }
}

} // namespace
