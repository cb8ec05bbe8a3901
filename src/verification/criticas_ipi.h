#pragma once
// The checks of the IPI sheets: VerificaFichasIPI walks the declaration's
// establishments (sheet 19) and, for each, checks sheets 19, 20, 21, 22, 23, 25, 24
// and 26. Every table is read once per run for all the establishments of the open
// declaration, through their keys as bound values; Estabelecimento_Atual is neither
// read nor changed. Each issue carries the establishment label " / 0001-91".

#include "sheets/engine/valor.h"
#include "verification/pendencias.h"

#include <QHash>
#include <QString>

#include <array>
#include <vector>

void VerificaFichasIPI();
// Fills the entry "19" of the run's step table.
void Registra_Criticas_IPI();

namespace ipi {

// A row of sheet 20.
struct Saldo {
    int mes = 0;     // 1 to 12
    QString periodo; // "00" the month, "01" to "03" the ten-day periods
    bool movimento = false;
    motor::Valor l1, l2, l3, l4;
    bool credor = false;

    // The creditor balance the row carries into the next period: the amount of
    // Linha_04 when the row ends in credit, else 0. The sheet's window and the import
    // keep a credit as a negative balance; declarations imported before the import
    // did so hold its amount with the creditor code. Both carry the amount.
    motor::Valor Credito() const;
    // The balance with its sign: a credit below 0.
    motor::Valor Com_Sinal() const { return credor ? -Credito() : l4; }
};

// A row of sheets 21 and 22: its column and Linha_01 to Linha_19 (index 1 to 19).
struct CreditoDebito {
    QString ficha;
    int coluna = 0;
    std::array<motor::Valor, 20> l{};
};

// A row of sheets 23 and 25 (documento, valor) or 24 and 26 (ncm, nome, valor).
struct Item {
    QString ficha;
    int n = 0;
    QString documento, ncm, nome, st;
    motor::Valor valor;
};

// What the pass holds of one establishment while its sheets are checked.
struct Estabelecimento {
    qint64 chave = 0;
    QString filial, rotulo, inicio, fim, escrituracao, tipo;
    std::vector<Saldo> saldos;
    std::vector<CreditoDebito> creditos;
    std::vector<Item> itens;
};

// Records an issue of the establishment: GravaPendencia with its label.
void Grava(const QString& codigo, const QString& ficha, const Estabelecimento& e, const OpcoesPendencia& o = {});

// The checks of sheets 21 to 26 of one establishment, with the declaration's
// situation flag.
void CriticaCreditosDebitos(const Estabelecimento& e, const QString& ficha);
void CriticaRemetentes(const Estabelecimento& e, const QString& ficha);
void CriticaMercadorias(const Estabelecimento& e, const QString& ficha);

} // namespace ipi
