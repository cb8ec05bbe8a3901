#pragma once
// The printer as the program's reports see it: a page of character cells in a
// fixed-pitch font. x counts character widths from the left edge of the printable
// area, y counts lines from its top; both may be fractional. Printing a text puts it
// at the print position and moves the position to the start of the next line. The
// first thing drawn starts a document; EndDoc finishes it, KillDoc abandons it.
//
// Impressora keeps the position and the rules; a subclass draws on a real device
// (ImpressoraQt, over QPrinter) or records what it was asked (tests).

#include <QString>

#include <stdexcept>

namespace impressao {

// The number of a printer failure, as the program has always tested it.
inline constexpr int ErroImpressora = 482;

class Erro : public std::runtime_error {
public:
    Erro(int numero, const QString& descricao)
        : std::runtime_error(descricao.toStdString()), numero_(numero), descricao_(descricao) {}
    int Number() const { return numero_; }
    const QString& Description() const { return descricao_; }

private:
    int numero_;
    QString descricao_;
};

class Impressora {
public:
    virtual ~Impressora() = default;

    // Whether there is a printer to print on at all.
    virtual bool Instalada() const = 0;

    // The page in cells of the current font.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    // The width of a text in cells: its length, the font being of fixed pitch.
    double TextWidth(const QString& texto) const { return texto.size(); }

    // Font of the text printed from now on. The family is the name the reports ask
    // for ("Courier New"); the device resolves it to an installed fixed-pitch face.
    virtual void DefineFonte(const QString& familia, double pontos) = 0;
    void FontBold(bool negrito) { negrito_ = negrito; }
    bool FontBold() const { return negrito_; }
    // Width of the lines drawn from now on, in the device's pixels (1 thin).
    void DrawWidth(int largura) { caneta_ = largura; }
    int DrawWidth() const { return caneta_; }

    double CurrentX = 0;
    double CurrentY = 0;

    // Prints the text at the print position; the position moves to the start of the
    // next line (x 0, y + 1). An empty text only ends the line.
    void Print(const QString& texto);
    // Draws a line between two points in cells; the position moves to its end.
    void Line(double x1, double y1, double x2, double y2);
    // Ends the page; the position goes back to the top left of the next page.
    void NewPage();
    // Finishes the document; nothing happens when none was started.
    void EndDoc();
    // Abandons the document being printed: what was drawn is not delivered.
    void KillDoc();

protected:
    // What a device does. Each may throw Erro.
    virtual void desenhaTexto(double x, double y, const QString& texto, bool negrito) = 0;
    virtual void desenhaLinha(double x1, double y1, double x2, double y2, int caneta) = 0;
    virtual void novaPagina() = 0;
    virtual void terminaDocumento() = 0;
    virtual void abandonaDocumento() = 0;

private:
    bool negrito_ = false;
    int caneta_ = 1;
};

} // namespace impressao
