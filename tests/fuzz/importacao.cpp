// The import of a delivery-layout file: the file pass, the record reading, the readers,
// the record checks and the cross-field rules, over a copy of the shipped database that
// loses every declaration again after each input. The first byte is the delivery chain
// target's mode byte, so that both targets share their seeds; here it is not read.
#include "comum.h"

#include "data/banco_dados.h"
#include "import/importacao.h"

#include <QDir>

namespace {

const QString Nome = QStringLiteral("11222333000181-VORN-2009-2008-ORIGI.DEC");
QString arquivo;

void Inicia() {
    fuzz::PreparaPrograma();
    arquivo = QDir(fuzz::PastaTrabalho()).filePath(QStringLiteral("importar.dec"));
}

void Executa(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho == 0)
        return;
    QByteArray bytes(reinterpret_cast<const char*>(dados + 1), qsizetype(tamanho - 1));
    if (fuzz::RefazCodigos())
        bytes = fuzz::RefazEntrega(bytes, Nome);
    if (!fuzz::GravaEntrada(arquivo, reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                            std::size_t(bytes.size())))
        return;
    importacao::LerDisquete(arquivo);
    Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
    Banco_Dados.Execute(QStringLiteral("Delete from ERRO_PENDENCIA"));
}

} // namespace

VORN_ALVO_FUZZ(importacao, Inicia, Executa)
