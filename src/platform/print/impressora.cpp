/*
 * Each operation runs the subclass's device step first and moves the print position after it, so a
 * step that throws leaves CurrentX and CurrentY unchanged.
 */
#include "impressora.h"

namespace impressao {

void Impressora::Print(const QString& texto) {
    // An empty text never reaches the device, so blank lines alone do not start a document.
    if (!texto.isEmpty())
        desenhaTexto(CurrentX, CurrentY, texto, negrito_);
    CurrentX = 0;
    CurrentY += 1;
}

void Impressora::Line(double x1, double y1, double x2, double y2) {
    desenhaLinha(x1, y1, x2, y2, caneta_);
    CurrentX = x2;
    CurrentY = y2;
}

void Impressora::NewPage() {
    novaPagina();
    CurrentX = 0;
    CurrentY = 0;
}

void Impressora::EndDoc() {
    terminaDocumento();
    CurrentX = 0;
    CurrentY = 0;
}

void Impressora::KillDoc() {
    abandonaDocumento();
    CurrentX = 0;
    CurrentY = 0;
}

} // namespace impressao
