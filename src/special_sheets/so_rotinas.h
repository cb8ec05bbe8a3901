#pragma once
// Sheets 50, 51A and 51B: the partners or the holder with their shares of the capital
// and their legal representative (50), the income paid to partners (51A) and to
// directors (51B). The three keep their rows in one table told apart by In_Ficha and
// share the mode Modo_SO; the window Tag ("SO01", "SO02", "SO03") selects each
// sheet's columns, checks and messages.
//
// Brazil is told by its country code "105", never by its name.

#include "special_sheets/lista_registros.h"

#include <QString>

#include <optional>

namespace so {
inline const QString Brasil = QStringLiteral("105");
inline const QString PessoaJuridica = QStringLiteral("01");
inline const QString PessoaFisica = QStringLiteral("02");
} // namespace so

// The family of a sheet code ("50", "51A", "51B"): table, order, grid columns,
// defaults of the columns its window does not show, and its checks.
Familia Familia_SO(const QString& ficha);

// Critica_Registro of the sheet over the entry values (field -> value).
std::optional<FalhaCritica> Critica_Registro_SO(const QString& ficha, ListaRegistros& lista,
                                                const QVariantMap& campos);

// The check of a field when it is left: the number (Nu_CPF_CNPJ), the representative's
// CPF (Nu_CPF_Representante) and the two percentages (Va_Percentual_Total,
// Va_Percentual_Votante). A refusal gives its code; the window puts back the value
// the field had before.
std::optional<FalhaCritica> Critica_Campo_SO(const QString& ficha, ListaRegistros& lista, const QString& campo,
                                             const QVariantMap& campos);

// The message of a number typed on sheet 50 or 51A while no kind of person is chosen.
QString Codigo_Numero_Sem_Tipo(const QString& ficha);

// Verifica_Duplicidade: true when the number is empty or no other row of the sheet's
// list holds it (a 14-digit number: a legal entity with the same 8-digit root).
bool Verifica_Duplicidade(ListaRegistros& lista, const QString& numero);

// Whether the open declaration holds more than one row of the sheet with the number:
// an 11-character CPF by itself, a 14-character CNPJ by its root among legal entities,
// on sheet 53 the successor's CNPJ root. Any other number gives false.
bool Verifica_CPF_CNPJ_Duplicado(const QString& numero, int numeroFicha, const QString& ficha);

// The selector of the partner qualifications for a country and a kind of person
// ("01BRASIL", "02BRASIL", "01", "02"), or none: every qualification.
std::optional<QString> Seletor_Qualificacao(const QString& pais, const QString& tipo);
// The selector of the representative's qualifications for the partner's kind.
std::optional<QString> Seletor_Qualificacao_Repre(const QString& tipo);
// The mask of the number field for a kind ("" when the kind chooses none) and whether
// a number of that length stays when the kind is chosen.
QString Mascara_Numero(const QString& tipo);
bool Numero_Serve(const QString& tipo, const QString& numero);

inline const QString MascaraCPF = QStringLiteral("999\\.999\\.999\\-99");
inline const QString MascaraCNPJ_Campo = QStringLiteral("99\\.999\\.999\\/9999\\-99");
