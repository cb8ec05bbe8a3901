/*
 * Hands a finished delivery file to an external transmission library and tells the user how it
 * went. TransmiteDeclaracao takes the library's folder and version from an ini file; until both
 * pass its checks, it calls the window's mostraKivmox callback, if set, and returns false without
 * a box. Envia then loads the library for a single call and brings back its code and message, and
 * the code decides which boxes follow.
 */
#include "delivery/transmissao.h"

#include "platform/texto/pagina_windows.h"
#include "shell/principal.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <dlfcn.h>

#include <cstdint>

namespace entrega {

namespace {

using FuncaoEnvio = std::int32_t (*)(std::intptr_t, const char*, std::int32_t, char*, char*);

// Neither size is passed in the call, so both must cover the most the library writes.
constexpr int TamanhoMensagem = 2048;
constexpr int TamanhoReservado = 256;

void Kivmox(const JanelaTransmissao& j) {
    if (j.mostraKivmox)
        j.mostraKivmox();
}

int Caixa(const QString& texto, int estilo) {
    return TelaAtual().Caixa(texto, estilo | vbSystemModal, TituloTransmitir);
}

// Loads the library by its full path and calls it; nullopt when it cannot be called.
std::optional<std::int32_t> Envia(const QString& biblioteca, const QString& caminho, const JanelaTransmissao& j,
                                  QString& mensagem) {
    // RTLD_NOW makes an unresolved symbol fail here, as nullopt, instead of in the middle of the
    // call.
    void* lib = dlopen(QFile::encodeName(biblioteca).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return std::nullopt;
    auto* funcao = reinterpret_cast<FuncaoEnvio>(dlsym(lib, "EnviarDeclaracaoEx2"));
    if (!funcao) {
        dlclose(lib);
        return std::nullopt;
    }
    QByteArray arquivo = plataforma::Para_Pagina_Windows(caminho).value_or(QFile::encodeName(caminho));
    QByteArray msg(TamanhoMensagem, ' ');
    QByteArray reservado(TamanhoReservado, ' ');
    // QByteArray keeps a zero after its size: the library sees terminated texts.
    const std::int32_t r = funcao(j.identificador, arquivo.constData(), j.certificado ? 1 : 0, msg.data(), reservado.data());
    dlclose(lib);
    // The message ends at the first zero; without one the whole buffer is taken, and trimming
    // drops the blanks it was filled with.
    const qsizetype fim = msg.indexOf('\0');
    mensagem = plataforma::De_Pagina_Windows(QByteArrayView(msg).first(fim < 0 ? msg.size() : fim)).trimmed();
    return r;
}

} // namespace

bool Versao_Kivmox_Aceita(const QString& versao) {
    bool ok = false;
    // The size test is needed because a short text such as "209" also converts to a number. For
    // 2009 the next two characters must be a number from 1 up: "200901" passes, "200900", "2009"
    // and "2009.1" do not.
    const int ano = versao.left(4).toInt(&ok);
    if (!ok || versao.size() < 4)
        return false;
    if (ano == 2009) {
        bool okRelease = false;
        const int release = versao.mid(4, 2).toInt(&okRelease);
        return okRelease && release >= 1;
    }
    return ano >= 2010 && ano <= 2014;
}

bool TransmiteDeclaracao(const QString& caminho, const JanelaTransmissao& janela, const QString& textoDeclaracao) {
    const QString ini = Arquivo_Kivmox();
    if (!ExisteArquivo(ini)) {
        Kivmox(janela);
        return false;
    }
    const QSettings config(ini, QSettings::IniFormat);
    const QString pasta = config.value(QStringLiteral("Kiv-mox/Path")).toString().trimmed();
    const QString versao = config.value(QStringLiteral("Kiv-mox/Versao")).toString().trimmed();
    if (!Versao_Kivmox_Aceita(versao)) {
        Kivmox(janela);
        return false;
    }
    const QString biblioteca = QDir(pasta).absoluteFilePath(QLatin1String(BibliotecaTransmissao));
    const QFileInfo info(biblioteca);
    // A blank or relative folder would resolve against the working directory, so it is refused
    // even if a library exists there.
    if (pasta.isEmpty() || !QDir::isAbsolutePath(pasta) || !info.exists() || !info.isFile()) {
        Kivmox(janela);
        return false;
    }
    QString mensagem;
    const std::optional<std::int32_t> r =
        Envia(info.absoluteFilePath(), QFileInfo(caminho).absoluteFilePath(), janela, mensagem);
    const QString inicio = textoDeclaracao + QStringLiteral("\r\n\r\n");
    if (!r) {
        Caixa(inicio + QStringLiteral("A declaração não foi transmitida: o programa de transmissão não pôde ser "
                                      "utilizado."),
              vbOKOnly + vbCritical);
        return false;
    }
    // The test is on the decimal text: 19, 190 and 1905 all lead to the question, -19 does not. Of
    // the other codes only 0 counts as sent.
    if (!QString::number(*r).startsWith(QLatin1String("19"))) {
        Caixa(inicio + mensagem, vbOKOnly);
        return *r == 0;
    }
    if (Caixa(inicio + mensagem, vbYesNo) == vbYes)
        Caixa(inicio + QStringLiteral("Grave uma declaração retificadora e faça a transmissão"), vbOKOnly);
    else
        Caixa(inicio + QStringLiteral("ERRO! A DECLARAÇÃO NÃO FOI TRANSMITIDA. Já foi entregue declaração original "
                                      "para este CNPJ."),
              vbOKOnly);
    return false;
}

} // namespace entrega
