// The receipt reader: a delivery folder as the transmission leaves it, holding a
// delivery file the program wrote and the receipt under test, read and checked whole
// (LerRecibo: the folder, the delivery file's codes, the receipt's lines, codes and
// number) and, when it passes, printed to a printer that keeps nothing. Both kinds of
// receipt are one target: bit 0 of the first byte names the file ".REC" (0) or ".bin"
// (1); the rest is the receipt's bytes. With the codes put right, the ".REC" lines'
// running codes and receipt number, and the control number and check code a ".bin"
// carries, are made again for the delivery file of the folder.
#include "comum.h"

#include "delivery/recibo_impressao.h"
#include "delivery/recibo_leitura.h"
#include "platform/print/impressora.h"
#include "platform/texto/pagina_windows.h"
#include "platform/texto/recibo_transmissao.h"
#include "shell/impressao.h"

#include <QDir>
#include <QFile>

namespace {

// A printer that draws nothing: the print job still runs every step over what was read.
class ImpressoraMuda : public impressao::Impressora {
  public:
    bool Instalada() const override { return true; }
    double ScaleWidth() const override { return 80; }
    double ScaleHeight() const override { return 66; }
    void DefineFonte(const QString&, double) override {}

  protected:
    void desenhaTexto(double, double, const QString&, bool) override {}
    void desenhaLinha(double, double, double, double, int) override {}
    void novaPagina() override {}
    void terminaDocumento() override {}
    void abandonaDocumento() override {}
};

ImpressoraMuda impressora;
QString pasta, cnpj, controle, base;

// The text of a receipt line's date and time as numbers.
int Numero(const QString& t, int i, int k) {
    return t.mid(i, k).toInt();
}

QString Recibo_REC(QStringList l) {
    if (l.size() > 1 && l[1].size() >= 69) {
        const QString& r = l[1];
        const QString n = plataforma::NumeroReciboCalculado(
            cnpj, controle, Numero(r, 16, 2), Numero(r, 18, 2), Numero(r, 20, 4), Numero(r, 24, 2),
            Numero(r, 26, 2), Numero(r, 28, 2));
        if (!n.isEmpty())
            l[1].replace(59, 10, n);
    }
    std::int32_t corrente = 0;
    QString correnteTexto;
    for (QString& linha : l)
        if (linha.size() > 10) {
            const QString texto = linha.left(linha.size() - 10);
            entrega::CalcHash10Recibo(texto, corrente, correnteTexto);
            linha = texto + correnteTexto;
        }
    return l.join(QStringLiteral("\r\n"));
}

QString Recibo_BIN(QStringList l) {
    if (l.isEmpty() || l[0].size() < 74)
        return l.join(QStringLiteral("\r\n"));
    std::optional<QString> plano = plataforma::ConverteReciboBin(l[0].left(64));
    if (!plano)
        return l.join(QStringLiteral("\r\n"));
    plano->replace(54, 10, controle);
    const QString deslocado = plataforma::CodificaReciboBin(*plano).value_or(l[0].left(64));
    std::int32_t corrente = 0;
    QString correnteTexto;
    l[0] = deslocado + entrega::CalcHash10Recibo(deslocado, corrente, correnteTexto) + l[0].mid(74);
    return l.join(QStringLiteral("\r\n"));
}

QByteArray Refaz(const QByteArray& recibo, bool bin) {
    const QStringList l = plataforma::De_Pagina_Windows(recibo).split(QStringLiteral("\r\n"));
    const QString r = bin ? Recibo_BIN(l) : Recibo_REC(l);
    return plataforma::Para_Pagina_Windows(r).value_or(recibo);
}

void Inicia() {
    fuzz::PreparaPrograma();
    DefineImpressora(&impressora);
    entrega::Mostra_Impressao_Recibo = nullptr;
    entrega::Registra_Impressao_Recibo();
    const QByteArray dec = fuzz::EntregaEscrita(QStringLiteral("ida-presumed-profit"));
    const QString header = QString::fromLatin1(dec.left(111));
    cnpj = header.mid(21, 14);
    controle = header.mid(101, 10);
    base = cnpj + QStringLiteral("-VORN-2009-2008-ORIGI");
    pasta = QDir(fuzz::PastaTrabalho()).filePath(QStringLiteral("recibo/") + base);
    QDir().mkpath(pasta);
    fuzz::GravaEntrada(QDir(pasta).filePath(base + QStringLiteral(".dec")),
                       reinterpret_cast<const std::uint8_t*>(dec.constData()),
                       std::size_t(dec.size()));
}

void Executa(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho == 0)
        return;
    const bool bin = dados[0] & 1;
    QByteArray recibo(reinterpret_cast<const char*>(dados + 1), qsizetype(tamanho - 1));
    if (fuzz::RefazCodigos())
        recibo = Refaz(recibo, bin);
    const QDir d(pasta);
    QFile::remove(d.filePath(base + (bin ? QStringLiteral(".REC") : QStringLiteral(".bin"))));
    fuzz::GravaEntrada(d.filePath(base + (bin ? QStringLiteral(".bin") : QStringLiteral(".REC"))),
                       reinterpret_cast<const std::uint8_t*>(recibo.constData()),
                       std::size_t(recibo.size()));
    CancelaImpressao = false;
    entrega::LerRecibo(pasta);
}

} // namespace

VORN_ALVO_FUZZ(recibo, Inicia, Executa)
