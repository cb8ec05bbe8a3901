#pragma once
// The hand-off of a written delivery file to the transmission program's library.
//
// The transmission program names itself in "kiv-mox.ini" (Arquivo_Kivmox(): section
// "Kiv-mox", keys "Path", its folder, and "Versao", four digits of a year and two of a
// release). Its library is "libdorvak21.so" in that folder, loaded by its full path
// only (never through a search path) after it was found to be a regular file, and it
// exports one C function:
//
//     int32_t EnviarDeclaracaoEx2(intptr_t janela,       // the calling window's id
//                                 const char* arquivo,    // full path of the .dec file
//                                 int32_t certificado,    // 1: sign with a certificate
//                                 char* mensagem,         // 2048 blanks, its message back
//                                 char* reservado);       // 256 blanks
//
// Texts in the Windows code page; both buffers are blank-filled and followed by a
// terminating zero, and the library writes at most their size. 0 means transmitted; a
// result whose decimal text begins with "19" means that an original declaration of the
// CNPJ was already delivered. The working folder of the program is never changed.

#include <QString>

#include <functional>

namespace entrega {

struct JanelaTransmissao {
    qintptr identificador = 0;            // the window handed to the library
    bool certificado = false;             // chkTransmitirDigital
    std::function<void()> mostraKivmox;   // shows frmKivmox modally
};

// Whether the transmission program's version is one the declaration accepts: year
// 2009 with release 01 or later, or a year from 2010 to 2014.
bool Versao_Kivmox_Aceita(const QString& versao);

// Hands the file to the library and shows the outcome (titled "Transmitir via
// Internet", the declaration text above it). True only when the library answered 0.
bool TransmiteDeclaracao(const QString& caminho, const JanelaTransmissao& janela, const QString& textoDeclaracao);

inline const QString TituloTransmitir = QStringLiteral("Transmitir via Internet");
inline constexpr const char* BibliotecaTransmissao = "libdorvak21.so";

} // namespace entrega
