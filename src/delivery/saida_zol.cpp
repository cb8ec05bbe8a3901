#include "delivery/saida_zol.h"

#include "delivery/regras_arquivo.h"
#include "platform/texto/pagina_windows.h"
#include "shell/tela.h"

#include <memory>

namespace entrega {

QString CaminhoDeclaracao;
qint64 PosGravacao = 1;
qint64 QtdRegistros = 0;
std::int32_t HashAcumulado = 0;
QString HashAcumuladoTexto = QStringLiteral("0000000000");
std::optional<FalhaArquivo> Falha_Arquivo_ZOL;

namespace {

std::unique_ptr<plataforma::ArquivoNovo> Arquivo;

bool Falhou() {
    Falha_Arquivo_ZOL = Arquivo && Arquivo->Falha() ? *Arquivo->Falha() : FalhaArquivo{57, QString()};
    return false;
}

} // namespace

bool AbreArquivoZOL() {
    Falha_Arquivo_ZOL.reset();
    Arquivo = std::make_unique<plataforma::ArquivoNovo>(CaminhoDeclaracao);
    if (!Arquivo->Abre()) {
        Falhou();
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
    return Arquivo->Poe(posicao - 1, bytes) || Falhou();
}

bool Fecha_Arquivo_ZOL() {
    if (!Arquivo)
        return false;
    const bool ok = Arquivo->Conclui() || Falhou();
    Arquivo.reset();
    return ok;
}

void Descarta_Arquivo_ZOL() { Arquivo.reset(); }

bool Grava_Registro_ZOL(QString& registro, int tamanhoEsperado) {
    // The line is laid out once, in its final size: the text's bytes as the writing rule
    // leaves them, its ten-digit code, CR LF.
    const qsizetype n = registro.size();
    QByteArray linha(n + 12, Qt::Uninitialized);
    char* const p = linha.data();
    if (!Regra_Gravacao(registro, p)) {
        TelaAtual().Caixa(QStringLiteral("Registro referente a ficha < ") + registro.mid(1, 2) +
                              QStringLiteral(" > contem algum caracter inválido."),
                          vbCritical, TituloGravar);
        return false;
    }
    const std::int32_t propria = plataforma::Crc32(QByteArrayView(p, n));
    plataforma::Crc_Em_Digitos(propria, p + n);
    // The running value goes on over the text and then the code; the text's part is
    // joined from the code just made instead of reading the text a second time.
    HashAcumulado =
        plataforma::Crc32(QByteArrayView(p + n, 10), plataforma::Crc32_Junta(HashAcumulado, propria, n));
    char acumulado[10];
    plataforma::Crc_Em_Digitos(HashAcumulado, acumulado);
    HashAcumuladoTexto = QLatin1String(acumulado, 10);
    registro += QLatin1String(p + n, 10);
    // Every line is checked against its size, the fixed lines after the sheets too.
    if (registro.size() + 2 != tamanhoEsperado) {
        TelaAtual().Caixa(QStringLiteral(" Registro ") + registro.left(3) +
                              QStringLiteral(" com tamanho inválido.") + QLatin1Char('\r') +
                              QStringLiteral("=> ") + QLatin1Char(' ') + QString::number(tamanhoEsperado) +
                              QStringLiteral(" x ") + QString::number(registro.size() + 2),
                          vbCritical, TituloGravar);
        return false;
    }
    p[n + 10] = '\r';
    p[n + 11] = '\n';
    if (!Poe_Arquivo_ZOL(PosGravacao, linha))
        return false;
    PosGravacao += linha.size();
    ++QtdRegistros;
    return true;
}

} // namespace entrega
