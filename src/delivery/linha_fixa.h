#pragma once
// The fixed lines of the delivery file (header, R01, R80 to R9) are built field by
// field from the declaration's rows: texts blank-padded on the right, numbers and
// absent dates zero-padded on the left. A value wider than its field is not cut: the
// line is refused with a message naming the line and the field.

#include <QHash>
#include <QString>
#include <QVariant>

namespace db {
class Recordset;
}

namespace entrega {

// A row read whole, its fields by name (any case).
class LinhaBanco {
  public:
    LinhaBanco() = default;
    explicit LinhaBanco(db::Recordset& rs);
    bool Vazia() const { return campos_.isEmpty(); }
    QVariant operator[](const QString& campo) const { return campos_.value(campo.toLower()); }
    // The text of a field, "" for a null.
    QString Texto(const QString& campo) const { return (*this)[campo].toString(); }

  private:
    QHash<QString, QVariant> campos_;
};

class LinhaFixa {
  public:
    explicit LinhaFixa(QString nome) : nome_(std::move(nome)) {}
    LinhaFixa& Literal(const QString& texto) {
        texto_ += texto;
        return *this;
    }
    // A text left-aligned and blank-padded; a null gives blanks.
    LinhaFixa& Texto(const QString& campo, const QVariant& valor, int largura);
    // A number or digit text right-aligned and zero-padded; null or blank gives zeros.
    LinhaFixa& Digitos(const QString& campo, const QVariant& valor, int largura);
    // False once a field did not fit (its message shown).
    bool Ok() const { return ok_; }
    const QString& TextoLinha() const { return texto_; }

  private:
    LinhaFixa& Coloca(const QString& campo, const QString& valor, int largura);
    QString nome_;
    QString texto_;
    bool ok_ = true;
};

} // namespace entrega
