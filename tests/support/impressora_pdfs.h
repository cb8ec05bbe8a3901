#pragma once
// Test support: a printer that writes each document to a PDF file of its own, for
// tests that read the printed pages back (texto_pdf.h) or look at them.

#include "platform/print/impressora_qt.h"

#include <QFile>
#include <QStringList>

#include <memory>

// A printer that writes each document to a PDF file of its own: base-1.pdf,
// base-2.pdf, ...; what a document abandoned drew is not kept.
class ImpressoraPdfs : public impressao::Impressora {
  public:
    explicit ImpressoraPdfs(QString base) : base_(std::move(base)) {}
    QStringList arquivos; // the documents delivered

    bool Instalada() const override { return true; }
    double ScaleWidth() const override { return atual().ScaleWidth(); }
    double ScaleHeight() const override { return atual().ScaleHeight(); }
    void DefineFonte(const QString& familia, double pontos) override {
        familia_ = familia;
        pontos_ = pontos;
        atual().DefineFonte(familia, pontos);
    }

  protected:
    void desenhaTexto(double x, double y, const QString& texto, bool negrito) override {
        impressao::Impressora& i = atual();
        i.CurrentX = x;
        i.CurrentY = y;
        i.FontBold(negrito);
        i.Print(texto);
    }
    void desenhaLinha(double x1, double y1, double x2, double y2, int caneta) override {
        atual().DrawWidth(caneta);
        atual().Line(x1, y1, x2, y2);
    }
    void novaPagina() override { atual().NewPage(); }
    void terminaDocumento() override {
        atual().EndDoc();
        if (QFile::exists(Arquivo())) {
            arquivos << Arquivo();
            ++n_;
        }
        i_.reset();
    }
    void abandonaDocumento() override {
        atual().KillDoc();
        i_.reset();
    }

  private:
    QString Arquivo() const { return QStringLiteral("%1-%2.pdf").arg(base_).arg(n_); }
    impressao::ImpressoraQt& atual() const {
        if (!i_) {
            i_ = std::make_unique<impressao::ImpressoraQt>(Arquivo());
            i_->DefineFonte(familia_, pontos_);
        }
        return *i_;
    }
    QString base_;
    int n_ = 1;
    QString familia_ = QStringLiteral("Courier New");
    double pontos_ = 12;
    mutable std::unique_ptr<impressao::ImpressoraQt> i_;
};
