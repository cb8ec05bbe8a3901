/*
 * Prepares a declaration on disk and a receipt for it, with settings kept in a temporary folder.
 * SetUp redirects the settings folder before writing the ini there, then installs the recording
 * printer and the receipt hooks; TearDown clears them before the base fixture goes down. Gravada
 * comes first, since Transmite needs the path it returns. The free functions let a test take a
 * receipt apart, change its lines and give them matching codes again.
 */
#include "recibo_teste.h"

#include "delivery/recibo_impressao.h"
#include "delivery/recibo_leitura.h"
#include "delivery/transmissao.h"
#include "shell/impressao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

void ReciboTeste::SetUp() {
    EntregaTeste::SetUp();
    configAnterior = qEnvironmentVariable("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    Ini(QFileInfo(QStringLiteral(VORN_DORVAK21)).absolutePath(), QStringLiteral("200901"));
    DefineImpressora(&impressora);
    entrega::Mostra_Impressao_Recibo = nullptr;
    entrega::Registra_Impressao_Recibo();
    CancelaImpressao = false;
    qunsetenv("DORVAK_RESULTADO");
    qunsetenv("DORVAK_RECIBO");
}

void ReciboTeste::TearDown() {
    DefineImpressora(nullptr);
    Trabalhos_Impressao.impressaoRecibo = nullptr;
    Trabalhos_Impressao.modeloNotificacao = nullptr;
    Trabalhos_Impressao.imprimeNotificacao = nullptr;
    qputenv("XDG_CONFIG_HOME", configAnterior.toLocal8Bit());
    qunsetenv("DORVAK_RESULTADO");
    qunsetenv("DORVAK_RECIBO");
    EntregaTeste::TearDown();
}

void ReciboTeste::Ini(const QString& path, const QString& versao) {
    // QSettings would keep the keys of an existing file, so a key meant to be left out would
    // survive from the previous call.
    QFile::remove(config.filePath(QStringLiteral("kiv-mox.ini")));
    QSettings ini(config.filePath(QStringLiteral("kiv-mox.ini")), QSettings::IniFormat);
    if (!path.isEmpty())
        ini.setValue(QStringLiteral("Kiv-mox/Path"), path);
    if (!versao.isEmpty())
        ini.setValue(QStringLiteral("Kiv-mox/Versao"), versao);
}

QString ReciboTeste::Gravada(const RegNovaDeclaracao& escolhas) {
    const entrega::Gravacao g = Grava(Nova(escolhas));
    EXPECT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada);
    // Boxes shown while preparing are dropped, so a test that checks for none sees just those of
    // its own steps.
    tela.caixas.clear();
    return g.caminho;
}

bool ReciboTeste::Transmite(const QString& caminho, const char* recibo) {
    qputenv("DORVAK_RECIBO", recibo);
    const bool r = entrega::TransmiteDeclaracao(caminho, {}, QString());
    tela.caixas.clear();
    return r;
}

QStringList Linhas_Arquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList l = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    // The final CR LF leaves one empty piece after the split: "A\r\nB\r\n" gives A, B and "". Only
    // that one goes; earlier blank lines stay.
    if (!l.isEmpty() && l.back().isEmpty())
        l.removeLast();
    return l;
}

void Escreve_Linhas(const QString& caminho, const QStringList& linhas) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString& l : linhas)
        f.write((l + QStringLiteral("\r\n")).toLatin1());
}

QStringList Recodifica_Recibo(const QStringList& linhas) {
    // Declared outside the loop because the codes form a chain: the running value passes from line
    // to line, so changing one line alters the codes after it too.
    std::int32_t corrente = 0;
    QString texto;
    QStringList r;
    for (const QString& l : linhas) {
        entrega::CalcHash10Recibo(l.left(l.size() - 10), corrente, texto);
        r << l.left(l.size() - 10) + texto;
    }
    return r;
}
