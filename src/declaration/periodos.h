#pragma once
// The period flags of the declaration being created.

#include <QString>

// Recomputes the period part of DadosNovaDeclaracao from the months of the start and
// end (DDMM; a blank start counts as January) and its choices: the quarters and months
// of the period, which of them are under real, presumed or arbitrated profit, the
// estimate quarters (forms "8" and "9", from CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL), the
// per-quarter regimes, the counts and the first and last quarter and month. Throws
// db::Erro when the combination table cannot be read.
void Calcula_Periodos(const QString& inicio, const QString& fim);

struct RegNovaDeclaracao;

// The row of CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL for the choices (a Simples inclusion in
// the normal year is looked up as the special situation): its Trimestres_Estimativa,
// or a null text when the combination has no row.
QString Combinacao_Trimestres(const RegNovaDeclaracao& d);
