#pragma once
// The character-cell printer over QPrinter: the printer the user chose in the print
// set-up (escolha.h), else the system's default printer; or a PDF file when the
// printer is made for a file.

#include "impressora.h"

#include <QFont>

#include <memory>

class QPainter;
class QPrinter;

namespace impressao {

class ImpressoraQt : public Impressora {
public:
    // The printer of the print set-up, which each document follows.
    ImpressoraQt();
    // A printer that writes each document as a PDF file at this path.
    explicit ImpressoraQt(const QString& arquivoPdf);
    ~ImpressoraQt() override;

    bool Instalada() const override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    void DefineFonte(const QString& familia, double pontos) override;

protected:
    void desenhaTexto(double x, double y, const QString& texto, bool negrito) override;
    void desenhaLinha(double x1, double y1, double x2, double y2, int caneta) override;
    void novaPagina() override;
    void terminaDocumento() override;
    void abandonaDocumento() override;

private:
    QPrinter& impressora() const;
    QPainter& pintor();
    QSizeF celula() const; // width and height of a cell in device pixels

    QString arquivoPdf_;
    QFont fonte_;
    mutable std::unique_ptr<QPrinter> impressora_;
    mutable int geracao_ = 0; // of the set-up impressora_ was made with
    std::unique_ptr<QPainter> pintor_;
};

} // namespace impressao
