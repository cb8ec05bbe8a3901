/*
 * Splits a delivery file into lines, joins them and recomputes its check codes. The lines after
 * the header are sealed first, in order, because the header takes the final chain value and the
 * CNPJ read from T9.
 */
#include "sela.h"

#include "delivery/regras_arquivo.h"

#include <QString>

QList<QByteArray> Linhas(const QByteArray& arquivo) {
    // Lines end with CR LF alone: a lone CR or LF stays inside its line, as the
    // import reads it.
    QList<QByteArray> l;
    qsizetype inicio = 0;
    for (qsizetype fim; (fim = arquivo.indexOf("\r\n", inicio)) >= 0; inicio = fim + 2)
        l << arquivo.mid(inicio, fim - inicio);
    // A last line without CR LF is kept, and Junta ends it with one.
    if (inicio < arquivo.size())
        l << arquivo.mid(inicio);
    return l;
}

QByteArray Junta(const QList<QByteArray>& linhas) {
    QByteArray a;
    for (const QByteArray& l : linhas)
        a += l + "\r\n";
    return a;
}

QByteArray Sela(const QByteArray& arquivo) {
    QList<QByteArray> l = Linhas(arquivo);
    std::int32_t acumulado = 0;
    QString acumuladoTexto = QStringLiteral("0000000000");
    int contadas = 1;
    QByteArray cnpj;
    for (qsizetype i = 1; i < l.size(); ++i) {
        if (l[i].isEmpty())
            continue;
        ++contadas;
        QByteArray texto = l[i].size() > 10 ? l[i].chopped(10) : QByteArray();
        if (texto.startsWith("T9") && texto.size() >= 26) {
            // The count includes the header and T9 itself: header, R01 and T9 give 00003.
            texto.replace(21, 5, QByteArray::number(contadas).rightJustified(5, '0'));
            cnpj = texto.mid(2, 14);
        }
        l[i] = texto + entrega::CalcHash10_Bytes(texto, acumulado, acumuladoTexto).toLatin1();
        if (texto.startsWith("T9"))
            break;
    }
    // The chain fills bytes 101 to 110, so 111 bytes plus the ten-byte code make 121; a shorter
    // header stays unsealed.
    if (l.isEmpty() || l[0].size() < 121)
        return Junta(l);
    QByteArray header = l[0].chopped(10);
    header.replace(101, 10, acumuladoTexto.toLatin1());
    l[0] =
        header +
        entrega::Codigo_Header(QString::fromLatin1(cnpj), QString::fromLatin1(header)).toLatin1();
    return Junta(l);
}
