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
    // Folders whose files the operation only reads: byte for byte as they were after
    // every run, whatever failed.
    std::function<QStringList(const Bancada&)> lidas = [](const Bancada&) { return QStringList(); };
    // Outcomes sound beside before and after: the operation run without one of its
    // optional parts (a carry-over of the previous year's data that could not be read),
    // each sound only when the user was told in a box whose text begins with avisoParcial.
    std::vector<std::function<void(Bancada&)>> parciais = {};
    const char* avisoParcial = nullptr;
};

const std::vector<OperacaoFalha>& Operacoes();
// The carry-over from the previous year's database and the import of a delivery file.
void Acrescenta_Operacoes_Entrada(std::vector<OperacaoFalha>& ops);
const OperacaoFalha* Operacao(const QString& nome);
