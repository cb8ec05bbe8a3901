// A whole-declaration recalculation whose writes fail one by one: each failure leaves
// the declaration exactly as it was and is reported as the loss of the whole run.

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
        for (const char* t : {"DECLARACAO", "PJ_T04", "PJ_T06", "PJ_T09", "PJ_T12", "PJ_T17", "TRANSPORTE"}) {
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

} // namespace
