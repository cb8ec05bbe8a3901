#include "shell/preferencias.h"

#include "data/banco_dados.h"
#include "shell/mensagens.h"
#include "shell/tela.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <functional>

namespace {
// One message a session: a settings folder that cannot be written stays so.
bool FalhaRelatada = false;
} // namespace

QString Pasta_Configuracao_Usuario() {
    const QString pasta = qEnvironmentVariable("XDG_CONFIG_HOME");
    return pasta.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : pasta;
}

QString Arquivo_Preferencias() {
    return Inclui_Barra(Pasta_Configuracao_Usuario()) + QStringLiteral("vorn2009/preferencias.ini");
}

QVariant Le_Preferencia(const QString& chave) {
    const QSettings ini(Arquivo_Preferencias(), QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return {};
    return ini.value(chave);
}

namespace {

// Writes the file with the change made; the first failure of a session is shown.
bool Grava(const std::function<void(QSettings&)>& muda) {
    // QSettings writes the whole file to a new one and renames it into place, under a
    // lock file, and makes the folder when it is missing.
    QSettings ini(Arquivo_Preferencias(), QSettings::IniFormat);
    muda(ini);
    ini.sync();
    if (ini.status() == QSettings::NoError)
        return true;
    if (!FalhaRelatada) {
        FalhaRelatada = true;
        TelaAtual().Caixa(QStringLiteral("Não foi possível gravar as preferências do programa em ") +
                              Arquivo_Preferencias() + QLatin1Char('.'),
                          vbExclamation, Titulo_Aplicativo);
    }
    return false;
}

} // namespace

bool Grava_Preferencia(const QString& chave, const QVariant& valor) {
    return Grava([&](QSettings& ini) { ini.setValue(chave, valor); });
}

QVariantMap Le_Preferencias(const QString& secao) {
    QSettings ini(Arquivo_Preferencias(), QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return {};
    QVariantMap valores;
    ini.beginGroup(secao);
    for (const QString& nome : ini.childKeys())
        valores.insert(nome, ini.value(nome));
    return valores;
}

bool Grava_Preferencias(const QString& secao, const QVariantMap& valores) {
    return Grava([&](QSettings& ini) {
        ini.remove(secao);
        ini.beginGroup(secao);
        for (auto v = valores.cbegin(); v != valores.cend(); ++v)
            ini.setValue(v.key(), v.value());
        ini.endGroup();
    });
}

QString Pasta_Inicial(const QString& chave) {
    const QString pasta = Le_Preferencia(chave).toString();
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir())
        return QDir::cleanPath(pasta);
    return QDir::homePath();
}

int Largura_Navegador(const QVariant& guardada, int minimo, int maximo, int larguraTela) {
    bool ok = false;
    const int largura = guardada.toInt(&ok);
    if (ok && largura >= minimo && largura <= maximo)
        return largura;
    return qBound(minimo, minimo + (larguraTela - 800) / 4, qMax(minimo, maximo));
}
