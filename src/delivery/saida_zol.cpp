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
