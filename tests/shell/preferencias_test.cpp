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
#include <QSettings>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escreve(const QString& caminho, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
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

// The values of the print set-up as QSettings reads them from the file.
QVariantMap Lidas_Pelo_QSettings(QSettings::Status* estado = nullptr) {
    QSettings ini(Arquivo_Preferencias(), QSettings::IniFormat);
    if (estado)
        *estado = ini.status();
    QVariantMap valores;
    ini.beginGroup(PreferenciaImpressora);
    for (const QString& nome : ini.childKeys())
        valores.insert(nome, ini.value(nome));
    return valores;
}

// A file cut or spoiled by something else is read as far as it can be, and the next
// change replaces it whole: every value kept from then on comes back, through the
// program and through QSettings, and what could be read of it stays.
TEST_F(Preferencias, ArquivoDanificadoESubstituidoNaMudancaSeguinte) {
    const QByteArray lida = "[Pastas]\nRestauracao=/home/usu\xc3\xa1rio/antes\n";
    const struct {
        const char* caso;
        QByteArray bytes;
        bool guardaLida; // the value before the damage is read and kept
    } casos[] = {
        {"cabeçalho cortado", lida + "\n[Past", true},
        {"cabeçalho sem colchete", lida + "[Navegador\nLargura=300\n", true},
        {"linha sem chave", lida + "=semchave\n", true},
        {"linha sem chave no começo", "=semchave\n" + lida, true},
        {"bytes de outra codificação", lida + "\xff\xfe", true},
        {"só dois bytes", "\xff\xfe", false},
        {"aspas sem fim", "[Navegador]\nLargura=\"300\n" + lida, true},
        {"marca de UTF-8 no começo", "\xef\xbb\xbf" + lida, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Escreve(Arquivo_Preferencias(), c.bytes);
        Nova_Sessao_Preferencias();
        tela.caixas.clear();
        Usado();
        EXPECT_EQ(Le_Preferencia(PreferenciaLarguraNavegador).toInt(), 228);
        EXPECT_EQ(Le_Preferencia(PreferenciaPastaCopia).toString(),
                  QStringLiteral("/home/usuário/Cópias, 2009"));
        EXPECT_EQ(Le_Preferencia(PreferenciaPastaRestauracao).toString(),
                  c.guardaLida ? QStringLiteral("/home/usuário/antes") : QString());
        const QVariantMap impressora = Le_Preferencias(PreferenciaImpressora);
        EXPECT_EQ(impressora.value(QStringLiteral("Nome")).toString(), QStringLiteral("PDF"));
        EXPECT_EQ(impressora.value(QStringLiteral("Copias")).toInt(), 2);
        QSettings::Status estado;
        EXPECT_EQ(Lidas_Pelo_QSettings(&estado), impressora);
        EXPECT_EQ(estado, QSettings::NoError);
        const QSettings ini(Arquivo_Preferencias(), QSettings::IniFormat);
        EXPECT_EQ(ini.value(PreferenciaLarguraNavegador).toInt(), 228);
        QStringList esperadas = {PreferenciaLarguraNavegador, PreferenciaPastaCopia,
                                 QStringLiteral("Impressora/Copias"), QStringLiteral("Impressora/Nome"),
                                 QStringLiteral("Impressora/Paisagem")};
        if (c.guardaLida)
            esperadas << PreferenciaPastaRestauracao;
        esperadas.sort();
        EXPECT_EQ(ini.allKeys(), esperadas);
    }
}

// The file the program writes is the one QSettings writes for the same values, each
// read back the same by the other: texts with what INI text must escape or quote, and
// the numbers and truths the program keeps.
TEST_F(Preferencias, TextoDoQSettings) {
    const QVariantMap valores = {
        {QStringLiteral("Virgula"), QStringLiteral("/home/usuário/Cópias, 2009")},
        {QStringLiteral("Pontas"), QStringLiteral(" espaços nas pontas ")},
        {QStringLiteral("Barras"), QStringLiteral("aspas \" e barra \\ no fim\\")},
        {QStringLiteral("Arroba"), QStringLiteral("@Invalid()")},
        {QStringLiteral("Controles"), QStringLiteral("linha\nquebrada\ttab\r\x01""abc\x1f""9")},
        {QStringLiteral("Sinais"), QStringLiteral("ponto;vírgula=igual#")},
        {QStringLiteral("Largos"), QStringLiteral("€ \U0001D11E ç")},
        {QStringLiteral("Vazio"), QString()},
        {QStringLiteral("Chave com espaço e ação"), QStringLiteral("x")},
        {QStringLiteral("Inteiro"), 228},
        {QStringLiteral("Real"), 297.5},
        {QStringLiteral("Verdade"), false},
    };
    QVariantMap textos;
    for (auto v = valores.cbegin(); v != valores.cend(); ++v)
        textos.insert(v.key(), v.value().toString());

    ASSERT_TRUE(Grava_Preferencias(PreferenciaImpressora, valores));
    QSettings::Status estado;
    EXPECT_EQ(Lidas_Pelo_QSettings(&estado), textos);
    EXPECT_EQ(estado, QSettings::NoError);
    const QByteArray nosso = Le(Arquivo_Preferencias());

    QFile::remove(Arquivo_Preferencias());
    {
        QSettings ini(Arquivo_Preferencias(), QSettings::IniFormat);
        for (auto v = valores.cbegin(); v != valores.cend(); ++v)
            ini.setValue(PreferenciaImpressora + QLatin1Char('/') + v.key(), v.value());
    }
    EXPECT_EQ(Le_Preferencias(PreferenciaImpressora), textos);
    EXPECT_EQ(nosso, Le(Arquivo_Preferencias()));
}

// A file system whose clock marks a change coarsely (FAT's two seconds): every change
// is read at once, and none is lost by the next, though the file keeps its size and its
// time.
TEST_F(Preferencias, CadaMudancaSeLeDeNovo) {
    Usado();
    const timespec marca[2] = {{1234567890, 0}, {1234567890, 0}};
    const QByteArray nome = QFile::encodeName(Arquivo_Preferencias());
    for (int largura = 200; largura < 220; ++largura) {
        ASSERT_TRUE(Grava_Preferencia(PreferenciaLarguraNavegador, largura));
        ASSERT_EQ(utimensat(AT_FDCWD, nome.constData(), marca, 0), 0);
        EXPECT_EQ(Le_Preferencia(PreferenciaLarguraNavegador).toInt(), largura);
        ASSERT_TRUE(Grava_Preferencia(PreferenciaPastaImportacao, QString::number(largura)));
        ASSERT_EQ(utimensat(AT_FDCWD, nome.constData(), marca, 0), 0);
        EXPECT_EQ(Le_Preferencia(PreferenciaLarguraNavegador).toInt(), largura);
        EXPECT_EQ(Le_Preferencia(PreferenciaPastaImportacao).toInt(), largura);
    }
    EXPECT_TRUE(tela.caixas.isEmpty());
}

// The settings are composed in memory: a system temporary folder that cannot be written
// (read-only, a file in its place, missing) plays no part.
TEST_F(Preferencias, PastaTemporariaNaoConta) {
    struct Ambiente {
        QByteArray antes = qgetenv("TMPDIR");
        ~Ambiente() {
            if (antes.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", antes);
        }
    } ambiente;
    teste::PastaTemporaria raiz;
    const QString soLeitura = raiz.arquivo(QStringLiteral("so-leitura"));
    ASSERT_TRUE(QDir().mkpath(soLeitura));
    ASSERT_TRUE(QFile::setPermissions(soLeitura, QFile::ReadOwner | QFile::ExeOwner));
    const QString arquivo = raiz.arquivo(QStringLiteral("arquivo"));
    Escreve(arquivo, "x");
    for (const QString& temporaria : {soLeitura, arquivo, raiz.arquivo(QStringLiteral("ausente"))}) {
        SCOPED_TRACE(temporaria.toStdString());
        qputenv("TMPDIR", QFile::encodeName(temporaria));
        QFile::remove(Arquivo_Preferencias());
        Nova_Sessao_Preferencias();
        tela.caixas.clear();
        Usado();
        EXPECT_EQ(Le_Preferencias(PreferenciaImpressora).value(QStringLiteral("Nome")).toString(),
                  QStringLiteral("PDF"));
    }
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

    // Every size short of the new file, the earlier file's and a byte more included.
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
