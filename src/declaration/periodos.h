#pragma once
// The period flags of the declaration being created.

#include "platform/db/banco.h"

#include <QString>

// Recomputes the period part of DadosNovaDeclaracao from the months of the start and
// end (DDMM; a blank start counts as January) and its choices: the quarters and months
// of the period, which of them are under real, presumed or arbitrated profit, the
// estimate quarters (forms "8" and "9", from CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL), the
// per-quarter regimes, the counts and the first and last quarter and month. Throws
// db::Erro when the combination table cannot be read.
void Calcula_Periodos(const QString& inicio, const QString& fim);

struct RegNovaDeclaracao;

// The row of CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL for Refis, form, situation and the four
// per-quarter regimes (a Simples inclusion in the normal year, desenquadramento "1", is
// looked up as the special situation): its Trimestres_Estimativa, or a null text when
// the combination has no row. The new-declaration window and the import's check of R01
// both ask it here.
QString Combinacao_Trimestres(db::Banco& banco, const QString& refis, const QString& forma, const QString& situacao,
                              const QString& desenquadramento, const QString& regimes);
// The same for the choices of the declaration being created, in Banco_Dados.
QString Combinacao_Trimestres(const RegNovaDeclaracao& d);

// Whether a company of the form and qualification may answer the trading-company
// questions (PJ Comercial Exportadora, vendas a comercial exportadora): qualification
// "1" outside forms "6" and "7". The new-declaration window offers them and the import
// accepts them by this rule.
bool Responde_Comercial_Exportadora(const QString& forma, const QString& qualificacao);
