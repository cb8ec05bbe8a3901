#pragma once
// The data control of a window: the record source behind a list, a combo or a grid.
// It names a database file and a query, and Refresh runs the query again; the
// controls bound to it redraw on Atualizado. Values that come from the user or from
// a file are parameters of the query ("?"), never part of its text.

#include "platform/db/banco.h"

#include <QObject>
#include <QString>
#include <QVariantList>

class ControleDados : public QObject {
    Q_OBJECT
  public:
    explicit ControleDados(QObject* pai = nullptr);
    ~ControleDados() override;

    // The database file. When it is the open database (Banco_Dados), the control
    // reads through it and sees its uncommitted work; any other file is opened apart.
    QString DatabaseName;

    void DefineRecordSource(const QString& sql, const QVariantList& parametros = {});
    const QString& RecordSource() const { return sql_; }
    const QVariantList& Parametros() const { return parametros_; }

    // Runs the record source again (a dynaset), read whole, and tells the bound
    // controls; the cursor stands on the first row. The rows held before go first: the
    // control holds all its rows or, when the reading fails, none. Throws db::Erro.
    void Refresh();

    // The rows of the last Refresh; when the control holds none (its last reading
    // failed, or none was made) the record source is read again first, and a failure of
    // that reading is thrown. Throws db::Erro (closed) while there is no record source.
    db::Recordset& Recordset();
    // Whether the control holds its rows (all of them; none after a failed reading).
    bool Carregado() const { return rs_.Aberto(); }
    // Lets the rows go: the control holds none until it reads them again.
    void Esvazia() { rs_.Close(); }

  signals:
    void Atualizado();

  private:
    db::Banco& banco();

    QString sql_;
    QVariantList parametros_;
    db::Banco proprio_; // the file when it is not Banco_Dados
    db::Recordset rs_;
};
