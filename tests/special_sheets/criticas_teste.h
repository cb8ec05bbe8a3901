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
    // The rows of a query over the open declaration's rows ("?" its id), each as its
    // fields joined by ":".
    QStringList Linhas_Texto(const QString& sql) {
        QStringList r;
        db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot, {id});
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList campos;
            for (int i = 0; i < rs.FieldCount(); ++i)
                campos << rs.Valor(i).toString();
            r << campos.join(QLatin1Char(':'));
        }
        return r;
    }
};
