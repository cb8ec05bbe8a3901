#pragma once
// What the checks of the record-list sheets 41 to 59 share: reading a sheet's rows of
// the open declaration once, fields as trimmed text or exact amounts, the capacity of
// an amount, names and roots, and the count of repeated keys among rows already read.
// Every stored value stays a value: the rows are read by MontaSQLChave's statement with
// bound parameters, and look-ups bind the codes they look for.

#include "platform/db/banco.h"
#include "sheets/engine/valor.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace listas {

// One row of a sheet, its fields by name as read.
class Linha {
  public:
    // The positions of the fields by name, shared by the rows of one read.
    using Nomes = std::shared_ptr<const QHash<QString, int>>;
    Linha(Nomes nomes, std::vector<QVariant> valores) : nomes_(std::move(nomes)), valores_(std::move(valores)) {}
    // The field as text without its surrounding blanks; Null gives "".
    QString T(const char* nome) const;
    // The field as text as stored; Null gives "".
    QString Bruto(const char* nome) const;
    // The field as an exact amount; Null, empty or not a number gives 0.
    motor::Valor V(const char* nome) const;
    // The order number (N, or Nu_Ordem on sheet 55).
    int Ordem() const;

  private:
    // The field as read; Null when the row has no field of that name.
    QVariant Valor(const QString& nome) const;
    Nomes nomes_;
    std::vector<QVariant> valores_;
};

// The open declaration's rows of the table, in the order the table holds them; the
// extra condition ("In_Ficha = ?") takes the values given. Throws db::Erro.
std::vector<Linha> LeLinhas(const QString& tabela, const QString& condicao = {}, const QVariantList& parametros = {});

// The amount taken to two decimals (halves away from zero) lies below
// -99,999,999,999.99 or above 999,999,999,999.99.
bool ForaDeCapacidade(motor::Valor v);
// Records "001450" once for the sheet when the sum of any of the columns over the
// declaration's rows of the table (meeting the condition) is out of capacity.
void CriticaCapacidade(const QString& ficha, const QString& tabela, const std::vector<const char*>& colunas,
                       const QString& condicao = {}, const QVariantList& parametros = {});

// A row-level issue: the order number as line, no sequence text.
void GravaLinha(const QString& codigo, const QString& ficha, const Linha& l);
// A sheet-level issue.
void GravaFicha(const QString& codigo, const QString& ficha);

// The first 8 characters of the declarant's CNPJ.
QString RaizDeclarante();
// A name made of digits alone (and not empty).
bool NomeNumerico(const QString& nome);

// The rows read, by key; rows whose key is empty are not kept.
class Contagem {
  public:
    void Soma(const QString& chave, int ordem = 0) {
        if (!chave.isEmpty())
            n_[chave].append(ordem);
    }
    // More than one row gives the key.
    bool Repetida(const QString& chave) const { return !chave.isEmpty() && n_.value(chave).size() > 1; }
    // A row of another order number gives the key.
    bool Outra(const QString& chave, int ordem) const {
        for (int o : n_.value(chave))
            if (o != ordem)
                return true;
        return false;
    }

  private:
    QHash<QString, QList<int>> n_;
};

// Fills the run's entry of the sheet with a check that takes the entry's code.
void RegistraRotina(const char* ficha, void (*rotina)(const QString& ficha));

} // namespace listas

// Fill the entries of sheets 41 to 60 in the run's table of steps: all of them, and
// each family (41 to 45; 50 to 54; 55 to 60).
void Registra_Criticas_Listas();
void Registra_Criticas_Paises();
void Registra_Criticas_Socios();
void Registra_Criticas_Bens();
