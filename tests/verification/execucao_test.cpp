// The verification run as a whole: its result and globals, the replacement of its
// rows, the table of later checks with its gates, and a run that fails and keeps
// nothing.

#include "verificacao_teste.h"

#include "data/banco_dados.h"
#include "shell/registros.h"
#include "support/comando_falha.h"
#include "support/vfs_falha.h"
#include "verification/pendencias.h"

#include <sqlite3.h>

namespace {

const QString ConsultaModulo3 = QStringLiteral("Select count(*) from ERRO_PENDENCIA Where In_Modulo = 3");

class Execucao : public VerificacaoTeste {
  protected:
    // A sheet of one value column whose line 3 adds lines 1 and 2; line 2 shows four
    // decimals and line 3 keeps them, so that the sum may end in thousandths.
    void DefineFicha08() {
        Define({{"08", "VT_08", ChavesPeriodo(), {{1, {"E"}}, {2, {"E"}, 7}, {3, {"C 01+02"}, 7}}}});
    }
    static QStringList ChavesPeriodo() { return {"In_Declaracao", "In_Ficha", "In_Trimestre", "In_Coluna"}; }
};

TEST_F(Execucao, DeclaracaoCorretaNaoTemPendenciasEGuardaAsMarcas) {
    AbreDeclaracaoCorreta();
    EXPECT_EQ(VerificaPendencias(janela), 0) << Codigos().join(' ').toStdString();
    EXPECT_EQ(TotalErros, 0);
    EXPECT_EQ(TotalAvisos, 0);
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select count(*) from (%1)").arg(SQLPendencias)).toInt(), 0);
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select ParametroFiscal, ParametroValor from PARAMETROS_FISCAIS Where In_Declaracao = ?"),
        db::dbOpenSnapshot, {Declaracao_Atual.In_Declaracao});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Valor(0).toString(), QString(228, QLatin1Char('0')));
    EXPECT_EQ(rs.Valor(1).toString(), QString(228, QLatin1Char('0')));
    EXPECT_TRUE(Veredito_Verificacao().PermiteGravar(Declaracao_Atual.In_Declaracao));
    EXPECT_EQ(janela.valores.last(), 100);
    EXPECT_TRUE(tela.textos.isEmpty()) << tela.textos.join('|').toStdString();
}

TEST_F(Execucao, DuasVezesDaoAsMesmasLinhasEAsDaImportacaoFicam) {
    AbreDeclaracaoCorreta();
    Muda(QStringLiteral("DECLARACAO"), QStringLiteral("No_Nome_Empresarial"), QString());
    Muda(QStringLiteral("DECLARACAO"), QStringLiteral("Da_Periodo_Inicial"), QStringLiteral("0201"));
    Banco_Dados.Execute(QStringLiteral("Insert Into ERRO_PENDENCIA (In_Declaracao, In_Modulo, In_Mensagem, "
                                       "No_Mensagem) Values (?, 3, '2', 'da importação')"),
                        {Declaracao_Atual.In_Declaracao});
    EXPECT_EQ(VerificaPendencias(janela), 2);
    const QStringList primeira = Codigos();
    EXPECT_EQ(primeira, (QStringList{"000050", "020010"}));
    EXPECT_EQ(TotalErros, 1);
    EXPECT_EQ(TotalAvisos, 1);
    // The result counts the rows the issue list shows, not the import's.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select count(*) from (%1)").arg(SQLPendencias)).toInt(), 2);
    EXPECT_FALSE(Veredito_Verificacao().PermiteGravar(Declaracao_Atual.In_Declaracao));
    EXPECT_EQ(VerificaPendencias(janela), 2);
    EXPECT_EQ(Codigos(), primeira);
    EXPECT_EQ(Banco_Dados.Valor(ConsultaModulo3).toInt(), 1);
}

TEST_F(Execucao, AsEtapasSeguintesCorremNaOrdemQuandoSeusPortoesAbrem) {
    QStringList chamadas;
    for (EtapaVerificacao& e : Etapas_Verificacao())
        e.rotina = [&](const QString& ficha, ProgressoVerificacao& j) {
            EXPECT_EQ(&j, &janela);
            chamadas << ficha;
            if (ficha == QLatin1String("28"))
                GravaPendencia(QStringLiteral("000040"), ficha);
        };
    // One entry left empty is skipped, whatever its gate.
    Etapas_Verificacao()[1].rotina = nullptr;
    const QStringList sempre = {"LIMITES", "30", "32", "31", "33", "34", "50", "51", "53", "54", "60"};
    const QStringList todas = {"LIMITES", "30", "32", "31", "33", "34", "41", "42", "44", "43", "45", "50",
                               "51", "52", "53", "54", "55", "56", "57", "58", "59", "60", "19"};
    AbreDeclaracaoCorreta();
    Etapas_Verificacao()[1].rotina = [&](const QString& ficha, ProgressoVerificacao&) {
        chamadas << ficha;
        GravaPendencia(QStringLiteral("000040"), ficha);
    };
    struct Caso {
        const char* opcoes;
        QStringList esperadas;
    };
    for (const Caso& c : {Caso{"0", sempre}, Caso{"1", todas}}) {
        SCOPED_TRACE(c.opcoes);
        // The gates read the open-declaration record, not the stored row.
        for (const EtapaVerificacao& e : Etapas_Verificacao())
            if (e.portao)
                Declaracao_Atual.*e.portao = c.opcoes;
        chamadas.clear();
        janela.valores.clear();
        EXPECT_EQ(VerificaPendencias(janela), 1);
        QStringList esperadas = c.esperadas;
        esperadas.insert(1, QStringLiteral("28"));
        EXPECT_EQ(chamadas, esperadas);
        EXPECT_EQ(TotalErros, 1);
        // The bar: the batch, then each step's mark, the count and the end.
        const QList<int> marcas = janela.valores.mid(janela.valores.indexOf(5));
        EXPECT_EQ(marcas, (QList<int>{5, 80, 85, 90, 95, 100}));
    }
    EXPECT_FALSE(Registra_Critica(QStringLiteral("99"), {}));
}

// What a failure at each place leaves: the database as before the run, a message
// with the reason, the blocking verdict and the failure status.
TEST_F(Execucao, UmaFalhaNoMeioNaoMudaNadaEBloqueiaAGravacao) {
    DefineFicha08();
    AbreDeclaracaoCorreta({"08"});
    Poe("08", 4, 1, 1, 5);
    ASSERT_EQ(VerificaPendencias(janela), 0) << tela.textos.join('|').toStdString();
    Muda(QStringLiteral("DECLARACAO"), QStringLiteral("No_Nome_Empresarial"), QStringLiteral("AB"));
    Poe("08", 4, 1, 2, 7);
    const RegDeclaracao declaracaoAntes = Declaracao_Atual;

    using teste::ComandoFalha;
    struct Caso {
        const char* nome;
        const char* gatilho; // SQL that makes the failure
        bool disco;          // a disk that fills up instead
        // Or the read of the issue list's columns (before its first row is written)
        // failing in this call with this code.
        ComandoFalha::Chamada leitura = ComandoFalha::Preparo;
        int codigoLeitura = SQLITE_OK;
    };
    const Caso casos[] = {
        {"gravação de uma ficha", "Create Trigger falha Before Insert On VT_08 Begin Select Raise(Abort, 'sem espaço'); End", false},
        {"gravação de uma pendência",
         "Create Trigger falha Before Insert On ERRO_PENDENCIA When New.Nu_Mensagem = '020020' Begin "
         "Select Raise(Abort, 'sem espaço'); End", false},
        {"disco cheio", nullptr, true},
        {"forma da lista, preparo", nullptr, false, ComandoFalha::Preparo, SQLITE_IOERR_READ},
        {"forma da lista, passo", nullptr, false, ComandoFalha::Passo, SQLITE_IOERR_READ},
        {"forma da lista, recusada", nullptr, false, ComandoFalha::Preparo, SQLITE_ERROR},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        tela.textos.clear();
        if (c.gatilho)
            Banco_Dados.Execute(QString::fromLatin1(c.gatilho));
        const QString antes = Retrato();
        int r = 0;
        const bool reabre = c.disco || c.codigoLeitura != SQLITE_OK;
        {
            teste::VfsFalha vfs;
            ComandoFalha falha;
            if (reabre) { // through the failing file system, the columns not read yet
                Banco_Dados.Close();
                Banco_Dados = pasta->abre();
            }
            if (c.disco)
                vfs.Arma(teste::VfsFalha::Escrita, 1, SQLITE_FULL, true);
            if (c.codigoLeitura != SQLITE_OK)
                falha.Arma(c.leitura, "table_info(\"ERRO_PENDENCIA\")", 1, c.codigoLeitura);
            r = VerificaPendencias(janela);
            vfs.Desarma();
            if (c.codigoLeitura != SQLITE_OK) {
                EXPECT_TRUE(falha.Falhou());
            }
            if (reabre)
                Banco_Dados.Close();
        }
        if (reabre)
            Banco_Dados = pasta->abre();
        EXPECT_EQ(r, FalhaVerificacao);
        EXPECT_EQ(Retrato(), antes);
        EXPECT_FALSE(Veredito_Verificacao().concluida);
        EXPECT_FALSE(Veredito_Verificacao().PermiteGravar(Declaracao_Atual.In_Declaracao));
        ASSERT_FALSE(tela.textos.isEmpty());
        EXPECT_TRUE(tela.textos.last().startsWith(QStringLiteral("A verificação de pendências não foi concluída")))
            << tela.textos.last().toStdString();
        EXPECT_TRUE(Declaracao_Atual.Co_UF_Logradouro == declaracaoAntes.Co_UF_Logradouro);
        if (c.gatilho)
            Banco_Dados.Execute(QStringLiteral("Drop Trigger falha"));
    }
    // Mended, the same run goes through and finds the short name.
    EXPECT_EQ(VerificaPendencias(janela), 1);
    EXPECT_EQ(Codigos(), QStringList{"020020"});
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Linha_03 from VT_08")).toDouble(), 12);
}

TEST_F(Execucao, SemALinhaDaDeclaracaoVoltaMenosUmSemMensagem) {
    AbreDeclaracaoCorreta();
    Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
    EXPECT_EQ(VerificaPendencias(janela), SemDeclaracao);
    EXPECT_TRUE(tela.textos.isEmpty());
    EXPECT_FALSE(Veredito_Verificacao().concluida);
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select count(*) from PARAMETROS_FISCAIS")).toInt(), 0);
}

// Stored texts with quotes and SQL are checked as the texts they are.
TEST_F(Execucao, TextosComApostrofoSaoCriticadosComoTexto) {
    AbreDeclaracaoCorreta();
    Muda(QStringLiteral("DECLARACAO"), QStringLiteral("Co_Municipio"), QStringLiteral("1'--"));
    Muda(QStringLiteral("DECLARACAO"), QStringLiteral("Co_Natureza_Juridica"), QStringLiteral("'or'"));
    Muda(QStringLiteral("DECLARACAO"), QStringLiteral("Co_Atividade_Economica"), QStringLiteral("'); --"));
    Muda(QStringLiteral("DECLARACAO"), QStringLiteral("Nu_CNPJ"), QStringLiteral("1122'; Drop T"));
    EXPECT_EQ(VerificaPendencias(janela), 4);
    EXPECT_EQ(Codigos(), (QStringList{"000010", "020050", "020070", "020135"}));
    EXPECT_TRUE(Banco_Dados.ExisteTabela(QStringLiteral("DECLARACAO")));
}

// A recomputed result out of the capacity of amounts, taken exactly to two decimals.
TEST_F(Execucao, CapacidadeDoValorRecalculado) {
    DefineFicha08();
    AbreDeclaracaoCorreta({"08"});
    struct Caso {
        double linha1, linha2;
        bool pendencia;
    };
    const Caso casos[] = {
        {1000000000000.00, 0, true},   {999999999999.99, 0.005, true}, {999999999999.99, 0, false},
        {-99999999999.99, 0, false},   {-99999999999.99, -0.005, true}, {0.01, 0.004, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 + %2").arg(c.linha1, 0, 'f', 4).arg(c.linha2, 0, 'f', 4).toStdString());
        Poe("08", 4, 1, 1, c.linha1);
        Poe("08", 4, 1, 2, c.linha2);
        EXPECT_EQ(VerificaPendencias(janela), c.pendencia ? 1 : 0);
        if (!c.pendencia)
            continue;
        db::Recordset rs = Banco_Dados.OpenRecordset(SQLPendencias, db::dbOpenSnapshot);
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs.Valor("Nu_Mensagem").toString(), QStringLiteral("001450"));
        EXPECT_EQ(rs.Valor("In_Mensagem").toString(), QStringLiteral("2"));
        EXPECT_EQ(rs.Valor("Co_Ficha").toString(), QStringLiteral("08"));
        EXPECT_EQ(rs.Valor("Co_Linha").toInt(), 3);
        EXPECT_EQ(rs.Valor("CO_SEQUENCIA").toString(), QStringLiteral("Linha 03"));
    }
}

} // namespace
