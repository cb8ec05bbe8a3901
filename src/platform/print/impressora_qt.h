#pragma once
// The character-cell printer over QPrinter: the printer the user chose in the print
// set-up (escolha.h), else the system's default printer; or a PDF file when the
// printer is made for a file or the set-up chose one.
//
// A document for a PDF file is made in memory, on a PDF writer with the page and the
// resolution of the printer's set-up, and only once it is ended is it put in place by
// the program's checked writer (plataforma::Grava_Arquivo_Novo), at the first free
// name among the file and its numbered names (Nome_Numerado): a file that stands, or
// one made while the document is written, is never replaced, a document abandoned leaves no file, and a failed write leaves what
// stood as it was and ends the document with an Erro carrying the file error number.

#include "impressora.h"

#include <QFont>
#include <QString>

#include <functional>
#include <memory>

class QBuffer;
class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;

namespace impressao {

// Told of each document put in place as a PDF file, with the file's path: the windows
// tell the user where it went. Empty: nobody is told.
extern std::function<void(const QString& arquivo)> Documento_Em_Arquivo;

class ImpressoraQt : public Impressora {
public:
    // The printer of the print set-up, which each document follows.
    ImpressoraQt();
    // A printer that writes each document as a PDF file at this path, or at the first
    // free numbered name beside it.
    explicit ImpressoraQt(const QString& arquivoPdf);
    // A document left open is given up: only an ended document is put in place.
    ~ImpressoraQt() override;

    bool Instalada() const override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    void DefineFonte(const QString& familia, double pontos) override;

    // The file the last ended document was written to; empty when it went to a printer.
    const QString& Ultimo_Arquivo() const { return ultimoArquivo_; }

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
    void largaDocumento();

    QString arquivoPdf_;
    QFont fonte_;
    mutable std::unique_ptr<QPrinter> impressora_; // the set-up: page and resolution
    mutable int geracao_ = 0; // of the set-up impressora_ was made with
    // The document for a file: its PDF made in memory, and the file it goes to.
    std::unique_ptr<QBuffer> memoria_;
    std::unique_ptr<QPdfWriter> pdf_;
    QString destino_;
    QPagedPaintDevice* dispositivo_ = nullptr; // the PDF writer or the printer
    std::unique_ptr<QPainter> pintor_;
    QString ultimoArquivo_;
};

} // namespace impressao
