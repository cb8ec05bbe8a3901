#pragma once
// Written declarations with the receipts the stand-in transmission library leaves:
// the program folder of the delivery tests, a kiv-mox.ini in a temporary settings
// folder that names the library, and a recording printer.

#include "entrega_teste.h"

#include "support/impressora_gravada.h"

#include <QTemporaryDir>

class ReciboTeste : public EntregaTeste {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the declaration to the program's own place; the delivery file's path.
    QString Gravada(const RegNovaDeclaracao& escolhas);
    // Hands the file to the stand-in library with the receipt kind ("REC", "BIN",
    // "REC1" to "REC3"); its result.
    bool Transmite(const QString& caminho, const char* recibo = "REC");
    // kiv-mox.ini with these keys (an empty value leaves the key out).
    void Ini(const QString& path, const QString& versao);

    QTemporaryDir config;
    QString configAnterior;
    ImpressoraGravada impressora;
};

// The lines of a file (CR LF) and the file from lines.
QStringList Linhas_Arquivo(const QString& caminho);
void Escreve_Linhas(const QString& caminho, const QStringList& linhas);
// A receipt's lines with their codes made again over the texts (line less 10).
QStringList Recodifica_Recibo(const QStringList& linhas);
