#pragma once
// "Nova Declaração" as the window tests open it.

#include "declaration/frmNova.h"
#include "declaration/nova_declaracao.h"
#include "support/espera.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A new window in place of the one held, over an empty record, shown and active.
inline void Abre_Nova(std::unique_ptr<frmNova>& janela) {
    janela.reset();
    DadosNovaDeclaracao = RegNovaDeclaracao();
    janela = std::make_unique<frmNova>();
    janela->show();
    QApplication::setActiveWindow(janela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get(), teste::LimiteEspera()));
}
