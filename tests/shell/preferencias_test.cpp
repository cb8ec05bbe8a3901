// The settings file: written whole through the program's checked writer, so that a full
// medium or a failing call keeps the file that was there and tells the user once.

#include "data/banco_dados.h"
#include "shell/mensagens.h"
#include "shell/preferencias.h"
#include "support/banco_teste.h"
#include "support/disco_cheio.h"
#include "support/duplos.h"
#include "support/saida_falha.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Preferencias : public ::testing::Test {
  protected:
    void SetUp() override {
        Banco_Dados = pasta.abre();
        DefineTela(&tela);
        Nova_Sessao_Preferencias();
    }
    void TearDown() override {
        Banco_Dados.Close();
        DefineTela(nullptr);
    }
    // The box of a failure, with the catalogue's text of the error.
    QString Aviso(const char* codigo) const {
        return QStringLiteral("Não foi possível gravar as preferências do programa em ") +
               Arquivo_Preferencias() + QStringLiteral(".\n\n") +
               Compoe_Mensagem(QString::fromLatin1(codigo));
    }
    // A file as the program leaves it after some use.
    void Usado() {
        ASSERT_TRUE(Grava_Preferencia(PreferenciaLarguraNavegador, 228));
        ASSERT_TRUE(
            Grava_Preferencia(PreferenciaPastaCopia, QStringLiteral("/home/usuário/Cópias, 2009")));
        ASSERT_TRUE(Grava_Preferencias(PreferenciaImpressora,
                                       {{QStringLiteral("Nome"), QStringLiteral("PDF")},
                                        {QStringLiteral("Copias"), 2},
                                        {QStringLiteral("Paisagem"), false}}));
        ASSERT_TRUE(tela.caixas.isEmpty());
    }

    teste::PastaPrograma pasta;
    TelaGravada tela;
};

// The values come back as they were kept, through QSettings' reader; a section written
// again keeps the others; the settings folder is made when missing.
TEST_F(Preferencias, GuardaEDevolve) {
    ASSERT_FALSE(QFileInfo::exists(QFileInfo(Arquivo_Preferencias()).path()));
    Usado();
    EXPECT_EQ(Le_Preferencia(PreferenciaLarguraNavegador).toInt(), 228);
    EXPECT_EQ(Le_Preferencia(PreferenciaPastaCopia).toString(),
              QStringLiteral("/home/usuário/Cópias, 2009"));
    const QVariantMap impressora = Le_Preferencias(PreferenciaImpressora);
    EXPECT_EQ(impressora.value(QStringLiteral("Nome")).toString(), QStringLiteral("PDF"));
    EXPECT_EQ(impressora.value(QStringLiteral("Copias")).toInt(), 2);
    EXPECT_FALSE(impressora.value(QStringLiteral("Paisagem")).toBool());
    ASSERT_TRUE(Grava_Preferencias(PreferenciaImpressora,
                                   {{QStringLiteral("Nome"), QStringLiteral("Outra")}}));
    EXPECT_EQ(Le_Preferencias(PreferenciaImpressora).keys(), QStringList{QStringLiteral("Nome")});
    EXPECT_EQ(Le_Preferencia(PreferenciaLarguraNavegador).toInt(), 228);
    EXPECT_EQ(QDir(QFileInfo(Arquivo_Preferencias()).path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("preferencias.ini")});
}

// A medium with room for fewer bytes than the new file: the file keeps every byte it
// had, the user reads that the disk is full, once a session; with room enough the
// value is kept.
TEST_F(Preferencias, DiscoCheioGuardaOArquivoAnterior) {
    Usado();
    const QByteArray anterior = Le(Arquivo_Preferencias());
    ASSERT_GT(anterior.size(), 100);
    const QString nova =
        QStringLiteral("/media/usuário/pen drive com nome comprido/Declarações importadas");
    ASSERT_TRUE(Grava_Preferencia(PreferenciaPastaImportacao, nova));
    const qint64 tamanho = QFileInfo(Arquivo_Preferencias()).size();
    ASSERT_GT(tamanho, anterior.size());
    const QByteArray depois = Le(Arquivo_Preferencias());

    // Below the earlier file's size the private copy fails; above it, QSettings' own
    // write of the new text, which it does not always tell (the last line break cut).
    for (const qint64 livres : {qint64(0), qint64(9), qint64(anterior.size() - 1),
                                qint64(anterior.size()), tamanho - 2, tamanho - 1, tamanho}) {
        QFile f(Arquivo_Preferencias());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(anterior);
        f.close();
        Nova_Sessao_Preferencias();
        tela.caixas.clear();
        bool gravou;
        {
            teste::DiscoCheio disco(livres);
            gravou = Grava_Preferencia(PreferenciaPastaImportacao, nova);
        }
        if (livres >= tamanho) {
            EXPECT_TRUE(gravou) << livres;
            EXPECT_EQ(Le(Arquivo_Preferencias()), depois) << livres;
            continue;
        }
        EXPECT_FALSE(gravou) << livres;
        EXPECT_EQ(Le(Arquivo_Preferencias()), anterior) << livres;
        EXPECT_EQ(tela.Textos(), QStringList{Aviso("990061")}) << livres;
        // Once a session: the next failure says nothing more.
        {
            teste::DiscoCheio disco(livres);
            EXPECT_FALSE(Grava_Preferencia(PreferenciaPastaImportacao, nova));
        }
        EXPECT_EQ(tela.caixas.size(), 1) << livres;
        EXPECT_EQ(Le_Preferencia(PreferenciaLarguraNavegador).toInt(), 228) << livres;
    }
}

// The settings folder that cannot be made: what failed is told, nothing is left.
TEST_F(Preferencias, PastaQueNaoPodeSerCriada) {
    teste::SaidaFalha saida;
    for (const int k : {1, 2}) {
        Nova_Sessao_Preferencias();
        tela.caixas.clear();
        saida.Arma(teste::SaidaFalha::CriacaoPasta, k, ENOSPC);
        EXPECT_FALSE(Grava_Preferencia(PreferenciaLarguraNavegador, 228));
        EXPECT_TRUE(saida.Falhou()) << k;
        EXPECT_EQ(tela.Textos(), QStringList{Aviso("990061")}) << k;
        EXPECT_FALSE(QFileInfo::exists(Pasta_Configuracao_Usuario())) << k;
    }
}

} // namespace
