#include "shell/preferencias.h"

#include "data/banco_dados.h"
#include "platform/arquivo/arquivo_novo.h"
#include "shell/mensagens.h"
#include "shell/tela.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace {
// One message a session: a settings folder that cannot be written stays so.
bool FalhaRelatada = false;
} // namespace

void Nova_Sessao_Preferencias() {
    FalhaRelatada = false;
}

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

using plataforma::FalhaGravacao;

// Whether a value read back from the INI text is the value kept: a number or a truth
// comes back as its text.
bool Mesmo_Valor(const QVariant& guardado, const QVariant& lido) {
    return lido.isValid() && (guardado == lido || guardado.toString() == lido.toString());
}

// The bytes of a file, or the failure to read them.
std::optional<FalhaGravacao> Le_Bytes(const QString& caminho, QByteArray& bytes) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return FalhaGravacao{75, f.errorString()};
    bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return FalhaGravacao{57, f.errorString()};
    return std::nullopt;
}

// The settings file with the change made. QSettings composes the INI text on a
// private copy in a temporary folder; the text is read back whole from a file of its
// own and every value checked there, so that a copy that QSettings left empty or short
// without a word is caught; then the text goes in place through the program's checked
// writer. Whatever fails, the file keeps what it held.
std::optional<FalhaGravacao> Compoe_E_Grava(const QString& arquivo,
                                            const std::function<void(QSettings&)>& muda) {
    // The folder is the program's own, new and writable: a copy that QSettings could
    // not write there, or left short, is one the medium had no room for.
    const FalhaGravacao SemEspaco{61,
                                  QStringLiteral("Não houve espaço para compor as preferências.")};
    // A file that cannot be read is never replaced by one without its values.
    QByteArray anterior;
    if (QFileInfo::exists(arquivo))
        if (auto f = Le_Bytes(arquivo, anterior))
            return f;
    const QTemporaryDir privada;
    if (!privada.isValid())
        return FalhaGravacao{75, privada.errorString()};
    const QString copia = privada.filePath(QStringLiteral("preferencias.ini"));
    if (!anterior.isEmpty())
        if (auto f = plataforma::Grava_Arquivo_Novo(copia, anterior))
            return f;
    QVariantMap esperado;
    {
        QSettings ini(copia, QSettings::IniFormat);
        muda(ini);
        const QStringList chaves = ini.allKeys();
        for (const QString& chave : chaves)
            esperado.insert(chave, ini.value(chave));
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return SemEspaco;
    }
    // Read back from a path QSettings has not seen, so that what is checked is read
    // from these bytes and not from QSettings' memory of the copy.
    QByteArray texto;
    if (auto f = Le_Bytes(copia, texto))
        return f;
    // Every line QSettings writes ends in a line break: a text cut before its last one
    // reads the same, but it is not what was written.
    if (!texto.isEmpty() && !texto.endsWith('\n'))
        return SemEspaco;
    const QString conferencia = privada.filePath(QStringLiteral("conferencia.ini"));
    if (auto f = plataforma::Grava_Arquivo_Novo(conferencia, texto))
        return f;
    {
        const QSettings lido(conferencia, QSettings::IniFormat);
        QStringList chaves = lido.allKeys();
        chaves.sort();
        bool confere = lido.status() == QSettings::NoError && chaves == esperado.keys();
        for (auto v = esperado.cbegin(); confere && v != esperado.cend(); ++v)
            confere = Mesmo_Valor(v.value(), lido.value(v.key()));
        if (!confere)
            return SemEspaco;
    }
    QStringList feitas;
    if (auto f = plataforma::Cria_Pasta(QFileInfo(arquivo).path(), &feitas))
        return f;
    const std::optional<FalhaGravacao> falha = plataforma::Grava_Arquivo_Novo(arquivo, texto);
    if (falha)
        plataforma::Remove_Pastas(feitas); // the settings folder too, when this write made it
    return falha;
}

// Writes the file with the change made; the first failure of a session is shown, with
// what failed.
bool Grava(const std::function<void(QSettings&)>& muda) {
    const QString arquivo = Arquivo_Preferencias();
    const std::optional<FalhaGravacao> falha = Compoe_E_Grava(arquivo, muda);
    if (!falha)
        return true;
    if (!FalhaRelatada) {
        FalhaRelatada = true;
        TelaAtual().Caixa(
            QStringLiteral("Não foi possível gravar as preferências do programa em ") + arquivo +
                QStringLiteral(".\n\n") + Texto_Erro_Arquivo(falha->numero, falha->descricao),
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
