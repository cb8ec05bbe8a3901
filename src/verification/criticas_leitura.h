#pragma once
// Field readers that the checks of the record-list and IPI sheets share. A list of
// 1,000 rows is read field by field: each name is looked up in the record set once.

#include "platform/db/banco.h"
#include "verification/limites_consultas.h"

#include <QHash>
#include <QString>

// A record set walked by the checks; a field the set lacks reads as Null.
class CamposLidos {
  public:
    explicit CamposLidos(db::Recordset& rs) : rs_(rs) {}
    bool Eof() const { return rs_.Eof(); }
    void MoveNext() { rs_.MoveNext(); }
    QVariant Valor(int indice) { return rs_.Valor(indice); }
    // The name is a literal of the program: its position is kept by its address.
    QVariant Valor(const char* campo) {
        auto it = indices_.constFind(campo);
        if (it == indices_.cend())
            it = indices_.insert(campo, rs_.IndiceCampo(QString::fromLatin1(campo)));
        return *it < 0 ? QVariant() : rs_.Valor(*it);
    }

  private:
    db::Recordset& rs_;
    QHash<const char*, int> indices_;
};

// A stored text (Null: empty) and a stored amount (Null, empty or not a number: 0).
inline QString Texto(CamposLidos& rs, const char* campo) { return rs.Valor(campo).toString(); }
inline motor::Valor Numero(CamposLidos& rs, const char* campo) { return ValorNumerico(rs.Valor(campo)); }
