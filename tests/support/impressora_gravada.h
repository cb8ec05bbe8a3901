#pragma once
// A printer double that records what the reports draw, one line of text per call:
// "T x y texto" (with " [N]" when bold), "L x1 y1 x2 y2 caneta", "P" new page,
// "F" end of document, "A" abandoned document.

#include "platform/print/impressora.h"

#include <QStringList>

class ImpressoraGravada : public impressao::Impressora {
  public:
    QStringList chamadas;
    double largura = 80;
    double altura = 66; // the printable height in lines
    bool instalada = true;
    int falhaNaChamada = -1; // the call (0-based) that fails with a printer error
    int falhaDesde = -1;     // every call from this one on fails (a printer that stays off)

    bool Instalada() const override { return instalada; }
    double ScaleWidth() const override { return largura; }
    double ScaleHeight() const override { return altura; }
    void DefineFonte(const QString&, double) override {}

    QStringList Textos() const {
        QStringList t;
        for (const QString& c : chamadas)
            if (c.startsWith(QLatin1String("T ")))
                t << c.section(QLatin1Char(' '), 3);
        return t;
    }

  protected:
    void desenhaTexto(double x, double y, const QString& texto, bool negrito) override {
        registra(QStringLiteral("T %1 %2 %3%4").arg(x).arg(y).arg(texto, negrito ? QStringLiteral(" [N]") : QString()));
    }
    void desenhaLinha(double x1, double y1, double x2, double y2, int caneta) override {
        registra(QStringLiteral("L %1 %2 %3 %4 %5").arg(x1).arg(y1).arg(x2).arg(y2).arg(caneta));
    }
    void novaPagina() override { registra(QStringLiteral("P")); }
    void terminaDocumento() override { registra(QStringLiteral("F")); }
    void abandonaDocumento() override { registra(QStringLiteral("A")); }

  private:
    void registra(const QString& c) {
        if (int(chamadas.size()) == falhaNaChamada ||
            (falhaDesde >= 0 && int(chamadas.size()) >= falhaDesde)) {
            chamadas << QStringLiteral("!");
            throw impressao::Erro(impressao::ErroImpressora, QStringLiteral("Erro de impressora"));
        }
        chamadas << c;
    }
};
