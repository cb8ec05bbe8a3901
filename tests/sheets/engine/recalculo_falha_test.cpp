// A whole-declaration recalculation whose writes fail one by one: each failure leaves
// the declaration exactly as it was and is reported as the loss of the whole run. A
// sheet set up while one of its reads fails is never saved from what it could not read.

#include "fichas_teste.h"

#include "data/banco_dados.h"
#include "shell/registros.h"
#include "support/vfs_falha.h"

#include <QFile>

using teste::VfsFalha;

namespace {

class RecalculoFalha : public MotorTeste {
protected:
    // Every row of the declaration's tables, in a fixed order.
    QString Conteudo() {
        QStringList linhas;
        for (const char* t :
             {"DECLARACAO", "PJ_T04", "PJ_T06", "PJ_T09", "PJ_T12", "PJ_T14", "PJ_T17", "PJ_T18", "TRANSPORTE"}) {
            if (Banco_Dados.Valor(QStringLiteral("Select count(*) from sqlite_master Where name = ?"), {t}).toInt() == 0)
                continue;
            db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from %1 Order By rowid").arg(t),
                                                         db::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext()) {
                QStringList campos{QString::fromLatin1(t)};
                for (int i = 0; i < rs.FieldCount(); ++i)
                    campos << (rs.Valor(i).isNull() ? QStringLiteral("<nulo>") : rs.Valor(i).toString());
                linhas << campos.join(QLatin1Char('|'));
            }
        }
        return linhas.join(QLatin1Char('\n'));
    }
    void Reabre(const QString& arquivo) {
        Banco_Dados.Close();
        Banco_Dados = db::Banco::Abrir(arquivo);
    }
};

TEST_F(RecalculoFalha, CadaGravacaoQueFalhaDeixaADeclaracaoComoEstava) {
    PoeDeclaracaoLucroRealAnual();
    const QString banco = pasta->banco();
    const QString copia = pasta->arquivo(QStringLiteral("contagem.mdb"));
    Banco_Dados.Close();
    ASSERT_TRUE(QFile::copy(banco, copia));

    VfsFalha vfs;
    // A run that succeeds, on a copy, counts the operations of each kind.
    Banco_Dados = db::Banco::Abrir(copia);
    vfs.Arma(VfsFalha::Escrita, 0, SQLITE_OK);
    ASSERT_TRUE(Recalcula_Declaracao(true));
    int contagem[VfsFalha::QtdOperacoes];
    for (int op = 0; op < VfsFalha::QtdOperacoes; ++op)
        contagem[op] = vfs.Contagem(VfsFalha::Operacao(op));
    ASSERT_GT(contagem[VfsFalha::Escrita], 0);
    ASSERT_GT(contagem[VfsFalha::Sincronia], 0);

    Reabre(banco);
    const QString antes = Conteudo();
    const QString discoCheio =
        Banco_Dados.Valor(QStringLiteral("Select No_Mensagem from CB_MENSAGENS Where CO_MENSAGEM = '009010'"))
            .toString()
            .replace(QLatin1String("##"), QLatin1String("\n"));
    const QString erroDisco =
        Banco_Dados.Valor(QStringLiteral("Select No_Mensagem from CB_MENSAGENS Where CO_MENSAGEM = '009020'"))
            .toString()
            .replace(QLatin1String("##"), QLatin1String("\n"));
    ASSERT_FALSE(discoCheio.isEmpty());
    ASSERT_FALSE(erroDisco.isEmpty());

    struct Caso {
        VfsFalha::Operacao operacao;
        int codigo;
        const QString& texto;
    };
    const Caso casos[] = {
        {VfsFalha::Escrita, SQLITE_IOERR_WRITE, erroDisco},
        {VfsFalha::Escrita, SQLITE_FULL, discoCheio},
        {VfsFalha::Sincronia, SQLITE_IOERR_FSYNC, erroDisco},
        // The run never truncates a file: its journal is deleted and the database
        // only grows.
    };
    for (const Caso& c : casos)
        for (bool seguintes : {false, true})
            for (int k = 1; k <= contagem[c.operacao]; ++k) {
                const std::string nome = "operacao " + std::to_string(c.operacao) + " codigo " +
                                         std::to_string(c.codigo) + (seguintes ? " e seguintes" : "") +
                                         " k " + std::to_string(k);
                tela.textos.clear();
                vfs.Arma(c.operacao, k, c.codigo, seguintes);
                EXPECT_FALSE(Recalcula_Declaracao(true)) << nome;
                vfs.Desarma();
                ASSERT_TRUE(vfs.Falhou()) << nome;
                EXPECT_EQ(Banco_Dados.NivelTransacao(), 0) << nome;
                EXPECT_FALSE(Recalculando_Declaracao) << nome;
                // Reported once, as the whole run, in the catalogue's words.
                ASSERT_EQ(tela.textos.size(), 1) << nome << ": " << tela.textos.join(" | ").toStdString();
                EXPECT_TRUE(tela.textos[0].startsWith(QStringLiteral("O recálculo da declaração não foi concluído")))
                    << nome << ": " << tela.textos[0].toStdString();
                EXPECT_TRUE(tela.textos[0].contains(c.texto)) << nome << ": " << tela.textos[0].toStdString();
                Reabre(banco); // a new connection reads what the file holds
                ASSERT_EQ(Conteudo(), antes) << nome;
            }
    // The same run, undisturbed, writes the computed lines.
    tela.textos.clear();
    ASSERT_TRUE(Recalcula_Declaracao(true));
    EXPECT_TRUE(tela.textos.isEmpty());
    EXPECT_DOUBLE_EQ(Le("17", 4, 1, 62).toDouble(), 54000);
    Banco_Dados.Close();
}

// A sheet set up in the background (as the sheets a window depends on are brought up
// to date before it opens) while one of its reads fails: its records, the transports
// from the sheets before it, its formulas (a quarterly sheet has a column of them for
// each quarter). The set-up fails and says so once, and neither it nor a later save of
// the sheet writes what could not be read.
class MontagemFalha : public RecalculoFalha, public ::testing::WithParamInterface<const char*> {};

TEST_P(MontagemFalha, FichaMontadaSemUmaLeituraNaoEGravadaEDitaUmaVez) {
    const QString ficha = QString::fromLatin1(GetParam());
    if (ficha == QLatin1String("09A")) {
        PoeDeclaracaoLucroRealAnual();
    } else {
        Define(FichasLucroPresumido());
        PerfilTeste p;
        p.formaTributacao = QStringLiteral("2");
        p.formaApuracao = QStringLiteral("2");
        p.trimestresPresumido = QStringLiteral("1111");
        Abre(p);
        PoeFichasDeclaracao(QStringList{"14A", "18A"});
        for (int t = 1; t <= 4; ++t) {
            Poe("14A", t, 1, 1, 100000 * t);
            Poe("14A", t, 1, 2, 1000000);
            Poe("18A", t, 1, 4, 0);
        }
    }
    // The stored sheets as a set-up computes them: a transport left out would show.
    ASSERT_TRUE(Recalcula_Declaracao(true));
    const QString banco = pasta->banco();
    const QString antes = Conteudo();

    VfsFalha vfs;
    // A set-up without a fault, on a connection as each case has it, counts the reads
    // and saves what was stored.
    Reabre(banco);
    tela.textos.clear();
    vfs.Conta();
    ASSERT_TRUE(Calcula_Ficha(ficha, 1));
    const int leituras = vfs.Contagem(VfsFalha::Leitura);
    ASSERT_GT(leituras, 2);
    ASSERT_TRUE(tela.textos.isEmpty()) << tela.textos.join(" | ").toStdString();
    ASSERT_EQ(Conteudo().toStdString(), antes.toStdString());
    for (bool seguintes : {false, true})
        for (int k = 1; k <= leituras; ++k) {
            const std::string nome = "leitura " + std::to_string(k) + (seguintes ? " em diante" : "");
            Reabre(banco);
            tela.textos.clear();
            vfs.Arma(VfsFalha::Leitura, k, VfsFalha::CodigoDe(VfsFalha::Leitura), seguintes);
            // A failure the set-up lets through is shown by the entry that ran it.
            bool montada = false;
            try {
                montada = Calcula_Ficha(ficha, 1);
            } catch (const db::Erro& e) {
                tela.textos << e.Description();
            }
            vfs.Desarma();
            ASSERT_TRUE(vfs.Falhou()) << nome;
            EXPECT_FALSE(montada) << nome;
            // Told once: the calculation stops at the read it lost.
            EXPECT_EQ(tela.textos.size(), 1) << nome << ": " << tela.textos.join(" | ").toStdString();
            // A later save of the sheet in memory is refused, or writes what was read.
            Grava_Ficha(ficha);
            Reabre(banco);
            EXPECT_EQ(Conteudo().toStdString(), antes.toStdString()) << nome << ": " << tela.textos.join(" | ").toStdString();
        }
    Banco_Dados.Close();
}

INSTANTIATE_TEST_SUITE_P(Fichas, MontagemFalha, ::testing::Values("09A", "18A"));

} // namespace
