#pragma once
// The words every cross-field rule of the import is written in: the record being
// checked with its key and its issues, amounts, blanks, codes, CNPJ roots, dates,
// counts over the rows stored earlier in the run, and the walk that pairs the
// row's columns with the sheet's layout fields.
//
// Every value taken from the record is a bound parameter of the look-ups: a quote
// or SQL text in a field is data. Table and column names come from the code.

#include "import/execucao.h"
#include "sheets/engine/valor.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>

namespace importacao {

// The record of a sheet while its rules run: the row being imported (mapped, not
// yet stored; the rules only read it), its sheet code and the key its issues are
// filed under.
class RegistroCruzado {
public:
    RegistroCruzado(Execucao& execucao, const QString& codigoFicha, db::Recordset& row);

    Execucao& exec;
    db::Recordset& linha;
    const QString ficha; // the sheet code as passed ("04A", "51B", "42")
    const QString chave; // "R" and the code's first four characters, trimmed: "R51B"

    // No issue recorded yet in this call; the rules of sheet 06 read it.
    bool primeiroProblema = true;

    // Records an issue of level "2" on the layout field and refuses the record.
    void Problema(const QString& codigo, int campo);

    // The field's value; its text (a missing value is empty); its amount in four
    // decimals (a missing value is 0); whether the amount is 0; whether the text is
    // blank.
    QVariant Valor(const QString& campo);
    QString Texto(const QString& campo);
    motor::Valor Quantia(const QString& campo);
    bool Zero(const QString& campo);
    bool Branco(const QString& campo);
    // The number at the start of the field's text (ValorNumerico).
    int Numero(const QString& campo);
    // Whether every amount of the list is 0.
    bool TodosZero(const QStringList& campos);

    // The dictionary row of the first layout field stored in a column
    // (Nu_Pri_Cpo_Layout) becomes the current field (exec.Campo_Atual); throws
    // db::Erro when the sheet has no dictionary or the dictionary lacks that row.
    void Posiciona_Dicionario();
    // Index in the dictionary's fields of the current row; the field walk moves it.
    int posicaoDicionario = -1;
};

// Blank: trimmed length 0.
bool Branco(const QString& texto);
// The number at the start of the text; 0 when it does not start with a digit.
int ValorNumerico(const QString& texto);
// The first eight characters of a CNPJ; the declarant's root.
QString Raiz(const QString& cnpj);
QString RaizDeclarante();
// Digits only: the trimmed text holds digits and nothing else.
bool SoDigitos(const QString& texto);
// Two dates as DDMMYYYY: a after b / a before b; a blank date is neither.
bool DataDepois(const QString& a, const QString& b);
bool DataAntes(const QString& a, const QString& b);

// A look-up a rule runs for every record: the rows of a table, of the open
// declaration or of a code table, whose columns (or expressions over columns,
// written by the code) compare with the values given, each bound as a parameter.
// The SQL text is written on the first call and kept while the table stays the
// same, so a call only binds its values and the database layer finds its
// statement again.
class Consulta {
public:
    enum Origem { DaDeclaracao, DeCodigos };
    // A condition: the column and its operator.
    struct Coluna {
        Coluna(QString n, QString op = QStringLiteral("=")) : nome(std::move(n)), operador(std::move(op)) {}
        QString nome;
        QString operador;
    };
    Consulta(Origem origem, QList<Coluna> colunas) : origem_(origem), colunas_(std::move(colunas)) {}

    // How many rows meet every condition.
    qint64 Conta(Execucao& exec, const QString& tabela, std::initializer_list<QVariant> valores) const;
    // A column of the first row (in the order the rows were stored) that meets every
    // condition; null when there is none.
    QVariant Primeira(Execucao& exec, const QString& tabela, const QString& coluna,
                      std::initializer_list<QVariant> valores) const;

private:
    // The text for the table and column (the first row's, or count(*)).
    const QString& Texto(const QString& tabela, const QString& coluna, bool primeira) const;
    QVariant Valor(Execucao& exec, const QString& sql, std::initializer_list<QVariant> valores) const;
    Origem origem_;
    QList<Coluna> colunas_;
    // The text kept, and the table, column and kind it was written for; the parameters
    // of the last call, their room kept for the next.
    mutable QString tabela_, coluna_, texto_;
    mutable bool primeira_ = false;
    mutable QVariantList parametros_;
};

// The value table of the sheet of a code (its first two digits); throws db::Erro
// when the dictionary names none.
const QString& TabelaDaFicha(const QString& ficha);

// The field walk: the row's columns from Nu_Pri_Cpo_Tabela to Nu_Ult_Cpo_Tabela,
// each paired with a dictionary row from the positioned one on, one row per column;
// the dictionary stops moving past its last row, where the field is null.
// exec.Campo_Atual follows the walk (the capture check reads it).
using VisitaCampo = std::function<void(int coluna, const entrega::CampoLeiaute* campo)>;
void Percorre_Campos(RegistroCruzado& r, const VisitaCampo& visita);

} // namespace importacao
