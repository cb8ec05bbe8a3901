#pragma once
// The IPI sheets: the company's industrial establishments (sheet 19), each the
// parent of its IPI sheets 20 to 26, and the IPI balance of each month or ten-day
// part of a month of the current establishment (sheet 20).

#include "sheets/engine/valor.h"
#include "special_sheets/lista_registros.h"

#include <QString>
#include <QStringList>

#include <optional>

// ---- sheet 19

// The name of an establishment type as the window shows it: "Industrial / " before
// the name for the codes below "06", "Equiparados a Industrial / " from "06" on.
QString Nome_Tipo_Estabelecimento(const QString& codigo, const QString& nome);
// The type's label: the whole name when shorter than 60 characters, else its first
// 60 characters followed by "...".
QString Rotulo_Tipo(const QString& nome);
// The type code of CB_TIPO_ESTABELECIMENTO with its display name; nothing for an
// empty code, "00" (a group's heading) or a code the table lacks. Throws db::Erro.
std::optional<QString> Busca_Tipo_Estabelecimento(const QString& codigo);

// The month flags: "1" for every month from the month of the start (DDMM) to the
// month of the end, "0" elsewhere.
QString Meses_Estabelecimento(const QString& inicio, const QString& fim);

// The check of a typed start or end date (DDMM) of another establishment than the
// declarant: occasion 1 when the field has just reached four digits, 2 when it is
// left. The failure carries the value the field takes. A question 190170 comes back
// as its code with `pergunta` set.
struct CriticaData {
    QString codigo;
    std::optional<QString> volta;
    bool pergunta = false;
};
std::optional<CriticaData> Critica_Data_Inicial(const QString& inicio, int ocasiao);
std::optional<CriticaData> Critica_Data_Final(const QString& fim, const QString& inicio, int ocasiao);

// The family of sheet 19: the declaration's establishments in the table's order, its
// checks at Ok (190030 to 190170), the month flags, and in the row's transaction the
// six sheet-21/22 rows of a new establishment or the deletion of an altered one's
// sheet-20 rows outside its period. No record limit; Excluir asks "190020".
Familia Familia_Estabelecimentos(std::function<QString()> ultimoCnpjAceito = {});

// ---- sheet 20

// The assessed balance: debits less the previous creditor balance less the credits;
// "Devedor" above 0, "Credor" below, empty at 0; its code "2", "1" or "0"; and whether
// it lies within -99.999.999.999,99 .. 999.999.999.999,99.
struct SaldoApurado {
    motor::Valor saldo;
    QString texto;
    QString codigo;
    bool dentro = true;
};
SaldoApurado Calcula_Saldo_Apurado(const QVariant& anterior, const QVariant& debito, const QVariant& credito);

// The parts of the month ("01" to "03") refused for a month by the establishment's
// first and last days of activity (DDMM).
QStringList Partes_Recusadas(const QString& mes, const QString& inicio, const QString& fim);

// The family of sheet 20: the current establishment's rows in the table's order, the
// balance and its range (001450), the codes of the shown texts (200030 month, 200031
// part, 200032 movement when a text names no code), 200010, 200020 and 200025; the
// balance and its creditor/debtor code are written from the amounts. 9999 rows.
Familia Familia_Apuracao();
