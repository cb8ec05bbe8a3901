#include "delivery/saida_zol.h"

#include "delivery/regras_arquivo.h"
#include "platform/texto/pagina_windows.h"
#include "shell/tela.h"

namespace entrega {

QString CaminhoDeclaracao;
qint64 PosGravacao = 1;
qint64 QtdRegistros = 0;
std::int32_t HashAcumulado = 0;
QString HashAcumuladoTexto = QStringLiteral("0000000000");
std::optional<FalhaArquivo> Falha_Arquivo_ZOL;

FabricaArquivo Fabrica_Arquivo_ZOL = [](const QString& caminho) {
    return std::make_unique<QSaveFile>(caminho);
};

namespace {

std::unique_ptr<QSaveFile> Arquivo;

// The error number of the file-error dialog for a failure of the device.
int NumeroErro(const QFileDevice& f, bool abrindo) {
    switch (f.error()) {
    case QFileDevice::PermissionsError:
        return 70;
    case QFileDevice::ResourceError:
        return 61;
    case QFileDevice::OpenError:
        return 75;
    default:
        return abrindo ? 75 : 57;
    }
}

void Falhou(bool abrindo) {
    Falha_Arquivo_ZOL = FalhaArquivo{Arquivo ? NumeroErro(*Arquivo, abrindo) : 75,
                                     Arquivo ? Arquivo->errorString() : QString()};
}

} // namespace

bool AbreArquivoZOL() {
    Falha_Arquivo_ZOL.reset();
    Arquivo = Fabrica_Arquivo_ZOL(CaminhoDeclaracao);
    Arquivo->setDirectWriteFallback(false);
    if (!Arquivo->open(QIODevice::WriteOnly)) {
        Falhou(true);
        Arquivo.reset();
        return false;
    }
    return true;
}

bool Poe_Arquivo_ZOL(qint64 posicao, const QByteArray& bytes) {
    if (!Arquivo) {
        Falha_Arquivo_ZOL = FalhaArquivo{52, QStringLiteral("Bad file name or number")};
        return false;
    }
    // Seeking flushes the buffer: only when the place is not where the file stands.
    if (Arquivo->pos() != posicao - 1 && !Arquivo->seek(posicao - 1)) {
        Falhou(false);
        return false;
    }
    if (Arquivo->write(bytes) != bytes.size()) {
        Falhou(false);
        return false;
    }
    return true;
}

bool Fecha_Arquivo_ZOL() {
    if (!Arquivo)
        return false;
    const bool ok = Arquivo->commit();
    if (!ok)
        Falhou(false);
    Arquivo.reset();
    return ok;
}

void Descarta_Arquivo_ZOL() {
    if (Arquivo)
        Arquivo->cancelWriting();
    Arquivo.reset(); // a QSaveFile not committed removes its temporary file
}

bool Grava_Registro_ZOL(QString& registro, int tamanhoEsperado) {
    if (!TestaCaracterValido(registro, ModoGravacao)) {
        TelaAtual().Caixa(QStringLiteral("Registro referente a ficha < ") + registro.mid(1, 2) +
                              QStringLiteral(" > contem algum caracter inválido."),
                          vbCritical, TituloGravar);
        return false;
    }
    // After the rule every character is plain ASCII: one byte each.
    QByteArray linha = registro.toLatin1();
    const QString codigo = CalcHash10_Bytes(linha, HashAcumulado, HashAcumuladoTexto);
    registro += codigo;
    // Every line is checked against its size, the fixed lines after the sheets too.
    if (registro.size() + 2 != tamanhoEsperado) {
        TelaAtual().Caixa(QStringLiteral(" Registro ") + registro.left(3) +
                              QStringLiteral(" com tamanho inválido.") + QLatin1Char('\r') +
                              QStringLiteral("=> ") + QLatin1Char(' ') + QString::number(tamanhoEsperado) +
                              QStringLiteral(" x ") + QString::number(registro.size() + 2),
                          vbCritical, TituloGravar);
        return false;
    }
    linha += codigo.toLatin1();
    linha += "\r\n";
    if (!Poe_Arquivo_ZOL(PosGravacao, linha))
        return false;
    PosGravacao += linha.size();
    ++QtdRegistros;
    return true;
}

} // namespace entrega
