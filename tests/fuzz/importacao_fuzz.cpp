// The import of a delivery-layout file under libFuzzer: the file pass, the record
// reading and the readers, over a database built from the shipped sources. The first
// byte of an input chooses the mode: even, the bytes are imported as they are (the
// file pass refuses nearly every change); odd, the check codes are made again over
// the lines first, so that changed records reach the readers. After each input the
// database loses every declaration again.
#include "data/banco_dados.h"
#include "data/caches.h"
#include "import/importacao.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "support/banco_teste.h"

#include "../import/sela.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

// Every box answered as a user who agrees would.
class TelaMuda : public Tela {
  public:
    int Caixa(const QString&, int estilo, const QString&) override {
        return (estilo & 7) == vbYesNo || (estilo & 7) == vbYesNoCancel ? vbYes : vbOK;
    }
    void Ampulheta(bool) override {}
    void Cede() override {}
};

struct Ambiente {
    std::unique_ptr<teste::PastaPrograma> pasta;
    TelaMuda tela;
    QString arquivo;
};

Ambiente* ambiente = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ambiente = new Ambiente;
    ambiente->pasta = std::make_unique<teste::PastaPrograma>();
    Banco_Dados = ambiente->pasta->abre();
    PastaPrograma = ambiente->pasta->caminho();
    AnoCalendarioAtual = QStringLiteral("2008");
    AnoExercicioAtual = QStringLiteral("2009");
    Titulo_Aplicativo = QStringLiteral("VORN 2009");
    Modo_Edicao = QStringLiteral("Menu");
    DefineTela(&ambiente->tela);
    Carrega_Tab_Simbolos();
    Carrega_Tab_Mascaras();
    Carrega_Tab_Fichas();
    Carrega_Tabelas_Fichas();
    ambiente->arquivo = ambiente->pasta->arquivo(QStringLiteral("importar.dec"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho == 0)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(dados) + 1, qsizetype(tamanho - 1));
    if (dados[0] & 1)
        bytes = Sela(bytes);
    {
        QFile f(ambiente->arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    importacao::LerDisquete(ambiente->arquivo);
    Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
    Banco_Dados.Execute(QStringLiteral("Delete from ERRO_PENDENCIA"));
    return 0;
}
