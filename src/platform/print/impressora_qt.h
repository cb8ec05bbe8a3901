#pragma once
// The character-cell printer over QPrinter: the system's default printer, or a PDF
// file when the printer is set to a file.

#include "impressora.h"

#include <QFont>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;

namespace impressao {

// The names of the printers the system has. A test puts its own list in place (an
// empty one: no printer installed); an empty function gives the system's back.
QStringList ImpressorasDoSistema();
void DefineImpressorasDoSistema(std::function<QStringList()> lista);

class ImpressoraQt : public Impressora {
public:
    // The system's default printer.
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
    std::unique_ptr<QPainter> pintor_;
};

} // namespace impressao
