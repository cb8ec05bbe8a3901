#pragma once
// The two routines the transmission side shares with the program over the receipt
// files it leaves beside a delivery file. The transmission library and the program
// both use these; nothing else decides whether a receipt is authentic.
//
// ValidaNumeroRecibo: the receipt number is the ten-digit unsigned CRC-32 (zlib
// polynomial, start 0, the form of Crc_Em_Digitos) of the 38 characters
//     CNPJ (14 digits) + control number (10 digits) + reception YYYYMMDDHHMMSS (14)
// in that order. The number is authentic exactly when every part has its width and
// holds digits only, the date and time exist, and the number equals that CRC.
//   Worked example: CNPJ "11222333000181", control number "0123456789", reception on
//   15/06/2009 at 10:20:30 hash "11222333000181012345678920090615102030", whose CRC
//   is 855665976: the receipt number "0855665976".
//
// ConverteReciboBin: a ".bin" receipt keeps its first 64 characters in a shifted form.
// Each character must be printable ASCII (32 to 126); character i (1 to 64) was
// shifted forward by k(i) = (7 * i + 13) mod 95 within that range of 95 characters,
// and the conversion shifts it back: plain = 32 + ((shifted - 32 - k(i)) mod 95).
// Anything but 64 printable characters is refused.
//   Worked example: the shifted text begins "'%" : "'" (39) at i = 1 goes back by
//   k = 20 to 32 + ((39 - 32 - 20) mod 95) = 114, "r"; "%" (37) at i = 2 goes back by
//   27 to 32 + ((37 - 32 - 27) mod 95) = 105, "i".
// CodificaReciboBin is its inverse (the sender's side).

#include <QString>

#include <optional>

namespace plataforma {

// The receipt number of a reception (see above); empty when a part is malformed.
QString NumeroReciboCalculado(const QString& cnpj, const QString& controle, int dia, int mes, int ano,
                              int hora, int minuto, int segundo);

// True exactly when the receipt number is the one of that reception.
bool ValidaNumeroRecibo(const QString& numeroRecibo, const QString& cnpj, const QString& controle, int dia,
                        int mes, int ano, int hora, int minuto, int segundo);

// The plain 64 characters of a ".bin" receipt line; nullopt when refused.
std::optional<QString> ConverteReciboBin(const QString& texto);
// The shifted form of 64 printable characters; nullopt when refused.
std::optional<QString> CodificaReciboBin(const QString& texto);

} // namespace plataforma
