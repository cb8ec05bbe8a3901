#pragma once
// Delivery-layout files taken apart and sealed again, for the import's tests and its
// fuzz target.

#include <QByteArray>
#include <QList>

// The lines of a file without their CR LF, and back.
QList<QByteArray> Linhas(const QByteArray& arquivo);
QByteArray Junta(const QList<QByteArray>& linhas);

// The file with every check code made again over its lines as they now stand: the
// line codes, the chain in the header, the header's own code and T9's count, so that
// a changed record reaches the readers. Empty lines stay and are not counted; lines
// after T9 are left as they are.
QByteArray Sela(const QByteArray& arquivo);
