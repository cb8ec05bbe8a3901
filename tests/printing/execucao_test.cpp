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
    // The values of the generic sheets' tables.
    QString Valores() {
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
            db::Recordset rs = Banco_Dados.OpenRecordset(
                QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t), db::dbOpenSnapshot);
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
