#pragma once
// The largest declaration of the benchmarks: form 9, every option ticked, every sheet
// filled, each record list at 1,000 rows (a list whose rows must differ keeps the rows
// it has), in a program folder of its own with the database open as Banco_Dados.

#include "declaration/declaracao_teste.h"

// The declaration tests' set-up, usable outside a test.
struct AmbienteDeclaracao : DeclaracaoTeste {
    void TestBody() override {}
    using DeclaracaoTeste::Preenche;
    using DeclaracaoTeste::SetUp;
    using DeclaracaoTeste::TearDown;
    using DeclaracaoTeste::pasta;
    using DeclaracaoTeste::tela;
};

// The identification choices of the largest declaration.
RegNovaDeclaracao Maior();

// The record lists of the declaration at 1,000 rows each: the first row copied.
void Listas_Com_Mil(qint32 id);

// The largest declaration created and filled; torn down with the object.
struct Declaracao {
    AmbienteDeclaracao a;
    qint32 id = 0;
    Declaracao();
    ~Declaracao();
};
