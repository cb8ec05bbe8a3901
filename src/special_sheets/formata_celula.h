#pragma once
// The text shown in a cell of the lists of the record-list sheets and of the IPI
// establishment windows: a code as its name, a CNPJ or CPF with its punctuation, a
// date with slashes, an amount with thousands separators. One routine decides it for
// every such list, by the window's Tag and the column; it changes only what is shown,
// never what is stored.

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// A look-up of a code's name in a code table: the row of `tabela` whose `campoCodigo`
// equals `codigo` (and, when `campoFiltro` is given, whose `campoFiltro` equals
// `valorFiltro`); the name is that row's `campoNome`. Table and field names are the
// program's own; the code is a value.
struct ConsultaCodigo {
    QString tabela;
    QString campoCodigo;
    QString campoNome;
    QVariant codigo;
    QString campoFiltro;
    QVariant valorFiltro;
};

// Answers a look-up: the name, or nothing when the table has no such row.
using BuscaNome = std::function<std::optional<QString>(const ConsultaCodigo&)>;

// The look-up over the open database (Banco_Dados): each code table is read once, with
// the code as a bound parameter of nothing (the whole table), and kept while the
// object lives, so that a list of a thousand rows reads each table once. The copy
// returned by Funcao() shares the object's memory: keep the object alive.
class BuscaCodigosBanco {
  public:
    std::optional<QString> operator()(const ConsultaCodigo& c);
    BuscaNome Funcao() {
        return [this](const ConsultaCodigo& c) { return (*this)(c); };
    }
    void Limpa() { tabelas_.clear(); }

  private:
    // key: table|code field|name field|filter field|filter value
    QHash<QString, QHash<QString, QString>> tabelas_;
};

// The text of the cell at column `coluna` of the list of the window with the Tag
// (for example "SO01", "DS01", "TC01"), whose stored value is `valor`. Columns that
// need a code's name ask `busca`; without it they keep their value. Columns the
// routine does not know keep their value as text. Reads Declaracao_Atual,
// Estabelecimento_Atual, Ficha_Corrente and the declaration years where a Tag needs
// them.
QString Formata_Celula_Grade(const QString& tag, int coluna, const QVariant& valor, const BuscaNome& busca = {});
