#pragma once
// The families' check tables: one Ok of an item, accepted or refused with its code.

#include "lista_teste.h"

#include "special_sheets/lista_registros.h"

class CriticaTeste : public ListaTeste {
  protected:
    // Incluir and Ok over the values: accepted when the code is empty; otherwise refused
    // with the code's text shown and the field named, and the item abandoned.
    void Inclui(ListaRegistros& lista, const QVariantMap& campos, const char* codigo = "", const char* campo = "") {
        lista.Inclui_Registro();
        Confere_Ok(lista, campos, codigo, campo);
    }
    void Confere_Ok(ListaRegistros& lista, const QVariantMap& campos, const char* codigo, const char* campo) {
        const ListaRegistros::Resultado r = lista.Confirma_Registro(campos);
        EXPECT_EQ(r.gravado, !*codigo);
        if (!*codigo)
            return;
        EXPECT_EQ(r.campo, QLatin1String(campo));
        EXPECT_TRUE(Mostrou(QLatin1String(codigo)))
            << (tela.caixas.isEmpty() ? std::string() : tela.caixas.last().texto.toStdString());
        lista.Cancela_Registro();
    }
};
