// The import of a delivery-layout file: the file pass, the record reading, the readers,
// the record checks and the cross-field rules, over a copy of the shipped database that
// loses every declaration again after each input. The first byte is the delivery chain
// target's mode byte, so that both targets share their seeds; here it is not read.
#include "comum.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "import/importacao.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "shell/tela.h"

#include <QDir>

namespace {

// Every box answered as a user who agrees would, so that a replacement goes on.
class TelaConcorda : public Tela {
public:
    int Caixa(const QString&, int estilo, const QString&) override {
        return (estilo & 7) == vbYesNo || (estilo & 7) == vbYesNoCancel ? vbYes : vbOK;
    }
    void Ampulheta(bool) override {}
    void Cede() override {}
};

const QString Nome = QStringLiteral("11222333000181-VORN-2009-2008-ORIGI.DEC");
TelaConcorda tela;
QString arquivo;

void Inicia() {
    fuzz::AbreBancoConstruido();
    PastaPrograma = fuzz::PastaTrabalho();
    Titulo_Aplicativo = QStringLiteral("VORN 2009");
    Modo_Edicao = QStringLiteral("Menu");
    DefineTela(&tela);
    Carrega_Tab_Simbolos();
    Carrega_Tab_Mascaras();
    Carrega_Tab_Fichas();
    Carrega_Tabelas_Fichas();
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
