#pragma once
// The writing operations of the program, each with the smallest fixture that takes it
// through its paths, as the fault walks and the kill runs drive them.

#include "bancada.h"

#include <functional>
#include <vector>

struct OperacaoFalha {
    const char* nome;
    // Builds the fixture on the open Banco_Dados of a fresh bench (run once).
    std::function<void(Bancada&)> prepara;
    // The operation as its window runs it, with Banco_Dados open on the fixture; every
    // failure is shown in a box. Installs the bench's file device where it writes a file.
    std::function<void(Bancada&)> executa;
    // Folders whose files the operation writes or replaces.
    std::function<QStringList(const Bancada&)> pastas = [](const Bancada&) { return QStringList(); };
    // Whether the operation writes its file through the bench's file device.
    bool dispositivo = false;
};

const std::vector<OperacaoFalha>& Operacoes();
const OperacaoFalha* Operacao(const QString& nome);
