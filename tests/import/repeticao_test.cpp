// A failure of the disk or of a lock while a file is imported is offered again: Retry
// reads the file once more from its start and stores the declaration whole; Cancel
// leaves the database as it was and says that nothing was imported (900006).
#include "importacao_teste.h"

#include "import/importacao.h"
#include "shell/mensagens.h"
#include "support/banco_teste.h"
#include "support/vfs_falha.h"

#include <functional>

using teste::VfsFalha;

namespace {

// Answers the Retry box with the answer given, after the user's own step (closing the
// program that holds the database).
class TelaRepete : public TelaGravada {
  public:
    int resposta = vbRetry;
    std::function<void()> antes;
    int Caixa(const QString& texto, int estilo, const QString& titulo) override {
        if ((estilo & 7) != vbRetryCancel)
            return TelaGravada::Caixa(texto, estilo, titulo);
        caixas.append({texto, estilo, titulo});
        if (antes)
            antes();
        return resposta;
    }
};

class ImportacaoRepetida : public ImportacaoTeste {};

TEST_F(ImportacaoRepetida, FalhaDoDiscoOuDeTravaOfereceRepetir) {
    const qint32 id = Nova(Respondida(Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"))));
    const entrega::Gravacao g = Grava(id);
    ASSERT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada) << tela.Textos().join(u'\n').toStdString();
    const auto texto = [](const char* codigo) { return Obtem_Mensagem(QString::fromLatin1(codigo)).replace(QLatin1String("##"), QLatin1String("\n")); };
    const QString erroDisco = texto("009020"), emUso = texto("009030"), importada = texto("900005"),
                  nadaImportado = texto("900006");
    Banco_Dados.Close();

    VfsFalha vfs;
    // A run that succeeds counts its writes; the failure comes half way.
    int escritas = 0;
    {
        teste::PastaPrograma limpa;
        Banco_Dados = limpa.abre();
        vfs.Conta();
        ASSERT_TRUE(importacao::LerDisquete(g.caminho).armazenada) << tela.Textos().join(u'\n').toStdString();
        escritas = vfs.Contagem(VfsFalha::Escrita);
        Banco_Dados.Close();
    }
    ASSERT_GT(escritas, 4);

    struct Caso {
        const char* nome;
        bool disco; // else another program holds the database
        int resposta;
    };
    const Caso casos[] = {
        {"disco, Repetir", true, vbRetry},
        {"disco, Cancelar", true, vbCancel},
        {"banco em uso, Repetir", false, vbRetry},
        {"banco em uso, Cancelar", false, vbCancel},
    };
    for (const Caso& c : casos) {
        teste::PastaPrograma pastaCaso;
        Banco_Dados = pastaCaso.abre();
        Banco_Dados.Execute(QStringLiteral("PRAGMA busy_timeout = 0"));
        db::Banco outro;
        TelaRepete t;
        t.resposta = c.resposta;
        if (c.disco) {
            vfs.Arma(VfsFalha::Escrita, escritas / 2, SQLITE_IOERR_WRITE);
        } else {
            outro = db::Banco::Abrir(pastaCaso.banco());
            outro.Execute(QStringLiteral("BEGIN IMMEDIATE"));
            t.antes = [&outro] { outro.Execute(QStringLiteral("ROLLBACK")); };
        }
        DefineTela(&t);
        const importacao::ResultadoImportacao r = importacao::LerDisquete(g.caminho);
        DefineTela(&tela);
        vfs.Desarma();
        const bool repetiu = c.resposta == vbRetry;
        EXPECT_EQ(t.Textos(), (QStringList{c.disco ? erroDisco : emUso, repetiu ? importada : nadaImportado}))
            << c.nome;
        EXPECT_EQ(t.caixas.value(0).estilo & 7, vbRetryCancel) << c.nome;
        EXPECT_EQ(r.armazenada, repetiu) << c.nome;
        EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select count(*) from DECLARACAO")).toInt(), repetiu ? 1 : 0)
            << c.nome;
        EXPECT_EQ(Conta_Declaracoes(), repetiu ? 1 : 0) << c.nome;
        EXPECT_EQ(Banco_Dados.NivelTransacao(), 0) << c.nome;
        outro.Close();
        Banco_Dados.Close();
    }
}

} // namespace
