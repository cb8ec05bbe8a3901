/*
 * Keeps the one registry as a function-local static, built on first use, before any registration
 * can reach it.
 */
#include "shell/registro_janelas.h"

RegistroJanelas& Registro() {
    static RegistroJanelas registro;
    return registro;
}

void Registra_Janela(const QString& nome, FabricaJanela fabrica) {
    Registro().janelas[nome] = std::move(fabrica);
}

void Registra_Ficha(const QString& nome, FabricaFicha fabrica) {
    Registro().fichas[nome] = std::move(fabrica);
}
