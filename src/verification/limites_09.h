#pragma once
// The checks of sheet 09 over one quarter, general and rural activity, sharing the
// readers of the sheets they compare and the first-period check.

#include "verification/limites_motor.h"

#include <QList>

class Ficha09 {
  public:
    explicit Ficha09(MotorLimites& motor);

    void LucroExteriorGeral();
    void PrejuizoTrimestralGeral();
    void Gerais();
    void LucroExteriorRural();
    void PrejuizoTrimestralRural();
    void Rurais();

  private:
    motor::Valor F09(int linha, int coluna = 1, std::optional<int> trimestre = {});
    motor::Valor F06(int linha, int coluna = 1);
    motor::Valor F04(int linha);
    motor::Valor F08(int linha);
    // Both columns of a line of sheet 09.
    motor::Valor Ambas(int linha, std::optional<int> trimestre = {});
    // 30 % of the amount, the exact fixed-point product.
    static motor::Valor Trinta(motor::Valor v);

    // Period form with the period text, the general or the rural text.
    void P(const char* codigo);
    void G(const char* codigo);
    void R(const char* codigo);
    // Records the code in that form and marks the fiscal-parameter flag.
    void Se(bool condicao, void (Ficha09::*forma)(const char*), const char* codigo, int flag);
    // A line that differs from the value transported into it: "001430" in line form;
    // the value flag for a line below (abaixo) or above (acima) it, 0 for none.
    void Transportado(int linha, int coluna, const QString& texto, int abaixo, int acima);

    // The first-period check: in an annual assessment, or in the first quarter of a
    // quarterly one that is not arbitrated, each offset recorded when the period
    // starts after 1 January.
    struct Oferta {
        bool compensa;
        const char* codigo;
        QString texto;
    };
    void PrimeiroPeriodo(const QList<Oferta>& ofertas);

    MotorLimites& m;
    const RegDeclaracao& d;
};
