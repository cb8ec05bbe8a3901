// The last boundary, where the application dispatches events: a failure that a
// handler lets through ends neither the program nor its event
// loop; what the handler began in the database is rolled back and the box says that
// the failure was not handled, in the catalogue's words for a failing disk even when
// the catalogue itself can no longer be read.

#include "data/banco_dados.h"
#include "shell/aplicacao.h"
#include "shell/mensagens.h"
#include "shell/protecao.h"
#include "support/banco_teste.h"
#include "support/duplos.h"
#include "support/espera.h"
#include "support/vfs_falha.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

class UltimaFronteira : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(dynamic_cast<Aplicacao*>(QCoreApplication::instance()), nullptr);
        vfs_ = std::make_unique<teste::VfsFalha>();
        Banco_Dados = pasta_.abre();
        DefineTela(&tela_);
    }
    void TearDown() override {
        DefineTela(nullptr);
        Banco_Dados.Close();
        vfs_.reset();
    }
    qint64 Mensagens() { return Banco_Dados.Valor(QStringLiteral("Select Count(*) from CB_MENSAGENS")).toLongLong(); }
    // Begins a transaction and deletes a row, as an operation does before it fails.
    void Comeca() {
        Banco_Dados.BeginTrans();
        Banco_Dados.Execute(QStringLiteral("Delete from CB_MENSAGENS Where CO_MENSAGEM = '001205'"));
    }
    // Runs the handler from the event loop, then a second timer after it: the loop
    // must still be there to run it.
    bool DoLaco(const std::function<void()>& handler) {
        bool seguiu = false;
        QTimer::singleShot(0, [handler] { handler(); });
        QTimer::singleShot(0, [&seguiu] { seguiu = true; });
        return teste::Espera([&] { return seguiu; });
    }

    teste::PastaPrograma pasta_;
    std::unique_ptr<teste::VfsFalha> vfs_;
    TelaGravada tela_;
};

struct Falha {
    const char* nome;
    std::function<void()> lanca;
    const char* texto; // the box's text after the first line
};

const Falha Falhas[] = {
    {"disco", [] { throw db::Erro(db::ErroDisco, QStringLiteral("Erro de leitura no disco.")); }, "Erro de leitura no disco."},
    {"banco", [] { throw db::Erro(db::ErroMotor, QStringLiteral("no such table: X")); }, "no such table: X - 3000"},
    {"outra", [] { throw std::runtime_error("vetor fora dos limites"); }, "vetor fora dos limites"},
    {"desconhecida", [] { throw 7; }, "Falha de origem desconhecida."},
};

TEST_F(UltimaFronteira, FalhaDeUmTemporizadorEDesfeitaEMostrada) {
    const qint64 antes = Mensagens();
    for (const Falha& f : Falhas) {
        tela_.caixas.clear();
        EXPECT_TRUE(DoLaco([&] {
            Comeca();
            f.lanca();
        })) << f.nome;
        EXPECT_EQ(Banco_Dados.NivelTransacao(), 0) << f.nome;
        EXPECT_EQ(Mensagens(), antes) << f.nome;
        ASSERT_EQ(tela_.caixas.size(), 1) << f.nome;
        EXPECT_EQ(tela_.caixas[0].texto,
                  QString::fromUtf8(TextoFalhaEscapada) + QStringLiteral("\n\n") + QString::fromUtf8(f.texto))
            << f.nome;
    }
}

// The catalogue read of a message fails with every read of the disk: the box still
// says so in the catalogue's words, read when the database was opened.
TEST_F(UltimaFronteira, CatalogoIlegivelAindaDizQueODiscoFalhou) {
    const QString esperado = Compoe_Mensagem(QStringLiteral("009020")).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    ASSERT_FALSE(esperado.startsWith(QLatin1String("****")));
    tela_.caixas.clear();
    EXPECT_TRUE(DoLaco([this] {
        vfs_->Arma(teste::VfsFalha::Leitura, 1, teste::VfsFalha::CodigoDe(teste::VfsFalha::Leitura), true);
        Mensagem(QStringLiteral("001205"), vbCritical);
    }));
    vfs_->Desarma();
    EXPECT_TRUE(vfs_->Falhou());
    ASSERT_EQ(tela_.caixas.size(), 1) << tela_.Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(tela_.caixas[0].texto.startsWith(QString::fromUtf8(TextoFalhaEscapada)));
    EXPECT_TRUE(tela_.caixas[0].texto.endsWith(esperado)) << tela_.caixas[0].texto.toStdString();
}

} // namespace
