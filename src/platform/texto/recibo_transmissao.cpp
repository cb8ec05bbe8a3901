/*
 * Computes and checks receipt numbers, and shifts 64-character receipt text forward or back. Both
 * jobs refuse malformed input before any arithmetic. The check recomputes the number with the
 * function that makes it, and the two conversions share one routine, called with opposite signs.
 */
#include "platform/texto/recibo_transmissao.h"

#include "platform/texto/pagina_windows.h"

#include <QDate>
#include <QTime>

#include <algorithm>

namespace plataforma {

namespace {

// The explicit range takes ASCII digits only, where QChar::isDigit also takes those of other
// scripts, so toLatin1 on the hashed text loses no digit.
bool Digitos(const QString& t, int largura) {
    return t.size() == largura &&
           std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

constexpr int Faixa = 95;
// Positions count from 1: i = 12 gives (84 + 13) mod 95 = 2.
int Passo(int i) { return (7 * i + 13) % Faixa; }

std::optional<QString> Desloca(const QString& texto, int sentido) {
    if (texto.size() != 64)
        return std::nullopt;
    QString r(64, QLatin1Char(' '));
    for (int i = 0; i < 64; ++i) {
        const int c = texto.at(i).unicode();
        if (c < 32 || c > 126)
            return std::nullopt;
        // A remainder of a negative number is negative in C++, so 95 is added and the remainder
        // taken again. A blank at position 1 going back gives 0 - 20 = -20, then 75: character
        // 107, "k".
        const int v = ((c - 32 + sentido * Passo(i + 1)) % Faixa + Faixa) % Faixa;
        r[i] = QChar(32 + v);
    }
    return r;
}

} // namespace

QString NumeroReciboCalculado(const QString& cnpj, const QString& controle, int dia, int mes, int ano,
                              int hora, int minuto, int segundo) {
    if (!Digitos(cnpj, 14) || !Digitos(controle, 10) || !QDate::isValid(ano, mes, dia) ||
        !QTime::isValid(hora, minuto, segundo))
        return QString();
    const QString base = cnpj + controle +
                         QStringLiteral("%1%2%3%4%5%6")
                             .arg(ano, 4, 10, QLatin1Char('0'))
                             .arg(mes, 2, 10, QLatin1Char('0'))
                             .arg(dia, 2, 10, QLatin1Char('0'))
                             .arg(hora, 2, 10, QLatin1Char('0'))
                             .arg(minuto, 2, 10, QLatin1Char('0'))
                             .arg(segundo, 2, 10, QLatin1Char('0'));
    return Crc_Em_Digitos(Crc32(base.toLatin1()));
}

bool ValidaNumeroRecibo(const QString& numeroRecibo, const QString& cnpj, const QString& controle, int dia,
                        int mes, int ano, int hora, int minuto, int segundo) {
    if (!Digitos(numeroRecibo, 10))
        return false;
    const QString esperado = NumeroReciboCalculado(cnpj, controle, dia, mes, ano, hora, minuto, segundo);
    return !esperado.isEmpty() && esperado == numeroRecibo;
}

std::optional<QString> ConverteReciboBin(const QString& texto) { return Desloca(texto, -1); }
std::optional<QString> CodificaReciboBin(const QString& texto) { return Desloca(texto, 1); }

} // namespace plataforma
