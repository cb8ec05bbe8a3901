#pragma once
// Importing a delivery-layout file as a declaration: a new one, or in place of the
// stored declaration of the same CNPJ, situation and kind once the user confirms.
// The whole run is one transaction: a refused file, a declined replacement or any
// failure leaves the database as it was. The issues found are written afterwards to
// ERRO_PENDENCIA (In_Modulo 3) under the declaration they concern.

#include <QString>

#include <functional>

namespace importacao {

// What the import dialog shows while a run goes on.
struct Progresso {
    std::function<void(int)> barra;      // 0 to 100
    std::function<void()> Atualiza_Pic;  // the declaration's identification changed
};

struct ResultadoImportacao {
    bool arquivoEncontrado = true;  // false: the file was not found or not opened
    bool armazenada = false;        // a declaration was stored
    qint64 declaracao = 0;          // the declaration stored
    qint64 declaracaoProblemas = 0; // the declaration the issues were written under
    int problemas = 0;              // issues written
};

// Imports the file at the path (the dialog's folder and file name).
ResultadoImportacao LerDisquete(const QString& caminho, const Progresso& progresso = {});

} // namespace importacao
