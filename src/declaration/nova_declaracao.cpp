/*
 * Holds the record of the declaration being created and lets callers reach its check-box flags by
 * box number instead of by field name.
 */
#include "declaration/nova_declaracao.h"

#include "data/banco_dados.h"

RegNovaDeclaracao DadosNovaDeclaracao;

Fixo<1>& Flag_Ficha_Opcional(RegNovaDeclaracao& d, int i) {
    Fixo<1>* flags[] = {&d.In_Oper_Exterior,   &d.In_Doacoes_Eleitorais, &d.In_Lucro_Exploracao,
                        &d.In_Lucro_Exterior,  &d.In_Fundos_Clubes,      &d.In_FinorFinamFunres,
                        &d.In_Ativo_Exterior,  &d.In_Oper_Exterior_Pessoa};
    // The reference points into d, so assigning to it changes the record; i must be 1 to 8.
    return *flags[i - 1];
}

Fixo<1>& Flag_Informacao_Economica(RegNovaDeclaracao& d, int i) {
    Fixo<1>* flags[] = {&d.In_Comercio_Eletronico,         &d.In_Royalties_Recebidos,
                        &d.In_Royalties_Pagos,             &d.In_Rendimentos_Brasil_Exterior,
                        &d.In_Pagamentos_Brasil_Exterior,  &d.In_Inovacao_Tecnologica,
                        &d.In_Capacitacao_Informatica,     &d.In_Repes_Recap,
                        &d.In_Polo_Manaus};
    return *flags[i - 1];
}

QString Monta_InformacoesEconomicas(const RegNovaDeclaracao& d) {
    // The cast only satisfies the accessor's mutable parameter; the flags are just read here.
    auto& r = const_cast<RegNovaDeclaracao&>(d);
    const bool imune = d.In_Forma_Tributacao == "6" || d.In_Forma_Tributacao == "7";
    QString t;
    for (int i = 1; i <= (imune ? 5 : 9); ++i)
        t += Flag_Informacao_Economica(r, i).texto();
    return t;
}

// Any value other than "1", a blank included, gets the calendar year.
QString Ano_Situacao(const QString& situacao) {
    return situacao == QLatin1String("1") ? AnoExercicioAtual : AnoCalendarioAtual;
}
