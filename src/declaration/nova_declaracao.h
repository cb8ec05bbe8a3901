#pragma once
// The declaration being created: the identification choices that the new-declaration
// window collects (and the import fills from its R01 record), the period flags that
// Calcula_Periodos derives from them, and the id of the row once it is written.

#include "shell/registros.h"

#include <QString>

struct RegNovaDeclaracao {
    qint32 In_Declaracao = 0;
    Fixo<14> Nu_CNPJ;
    Fixo<1> In_Situacao_Declaracao{"0"};
    Fixo<1> In_Retificadora{"0"};
    Fixo<12> Nu_RecDecRetificada;
    Fixo<1> In_Forma_Tributacao{"0"};
    Fixo<1> In_Forma_Apuracao{"0"};
    Fixo<1> In_Qualificacao_PJ{"0"};
    Fixo<2> In_Tipo_Entidade_Imunes_Isentas{"00"};

    // Optional sheets (check boxes 1 to 8, in box order).
    Fixo<1> In_Oper_Exterior{"0"};
    Fixo<1> In_Doacoes_Eleitorais{"0"};
    Fixo<1> In_Lucro_Exploracao{"0"};
    Fixo<1> In_Lucro_Exterior{"0"};
    Fixo<1> In_Fundos_Clubes{"0"};
    Fixo<1> In_FinorFinamFunres{"0"};
    Fixo<1> In_Ativo_Exterior{"0"};
    Fixo<1> In_Oper_Exterior_Pessoa{"0"};

    // Economic information (check boxes 1 to 9, in box order).
    Fixo<1> In_Comercio_Eletronico{"0"};
    Fixo<1> In_Royalties_Recebidos{"0"};
    Fixo<1> In_Royalties_Pagos{"0"};
    Fixo<1> In_Rendimentos_Brasil_Exterior{"0"};
    Fixo<1> In_Pagamentos_Brasil_Exterior{"0"};
    Fixo<1> In_Inovacao_Tecnologica{"0"};
    Fixo<1> In_Capacitacao_Informatica{"0"};
    Fixo<1> In_Repes_Recap{"0"};
    Fixo<1> In_Polo_Manaus{"0"};

    Fixo<1> In_PJ_Sujeita_Aliquota_CSLL_15{"0"}; // "0" unanswered, "1" Sim, "2" Não
    Fixo<1> In_Optante_RTT{"0"};
    Fixo<1> In_AtivRural{"0"};
    Fixo<4> Da_Periodo_Inicial;                 // DDMM, blank until entered
    Fixo<4> Da_Periodo_Final{"3112"};           // DDMM
    Fixo<8> Da_Evento{"00000000"};              // DDMMYYYY
    Fixo<8> Da_Desenquadramento{"00000000"};    // DDMMYYYY
    Fixo<1> In_Evento{"0"};
    Fixo<1> In_Desenquadramento{"0"};
    Fixo<1> In_Refis{"0"};
    Fixo<1> In_Paes{"0"};
    Fixo<1> In_Participacao_Coligadas{"0"};
    Fixo<1> In_Pj_Com_Exportadora{"0"};
    Fixo<1> In_Efetuou_Vendas_Exportadora{"0"};
    Fixo<1> In_Isencao_Reducao{"0"};
    Fixo<1> In_IPI{"0"};

    // The period part, one "0"/"1" per quarter or month.
    Fixo<4> In_Trimestres_Real{"0000"};
    Fixo<4> In_Trimestres_Presumido{"0000"};
    Fixo<4> In_Trimestres_Arbitramento{"0000"};
    Fixo<4> In_Trimestres_Periodo{"0000"};
    Fixo<4> In_Periodos_Estimativa{"0000"};
    Fixo<1> In_Qtd_Trimestres_Periodo{"0"};
    Fixo<12> In_Meses_Real{"000000000000"};
    Fixo<12> In_Meses_Presumido{"000000000000"};
    Fixo<12> In_Meses_Arbitramento{"000000000000"};
    Fixo<12> In_Meses_Periodo{"000000000000"};
    Fixo<2> In_Qtd_Meses_Periodo{"0"};
    Fixo<4> In_Trimestres_Apuracao_IR_CSLL{"0000"}; // per quarter: "0".."4"
    Fixo<12> In_Meses_Apuracao_IR_CSLL{"000000000000"};
    qint16 Pri_Trimestre_Periodo = 0;
    qint16 Ult_Trimestre_Periodo = 0;
    qint16 Pri_Mes_Periodo = 0;
    qint16 Ult_Mes_Periodo = 0;
    qint16 Pri_Trimestre_Arbitramento = 0;
};

extern RegNovaDeclaracao DadosNovaDeclaracao;

// The character at the 1-based index of a flag string, and its replacement.
template <int N> QString Flag(const Fixo<N>& f, int i) { return f.mid(i - 1, 1); }
template <int N> void DefineFlag(Fixo<N>& f, int i, const QString& v) {
    QString t = f.texto();
    t[i - 1] = v.isEmpty() ? QLatin1Char(' ') : v[0];
    f = t;
}

// The optional-sheet flag of box i (1 to 8) and the economic-information flag of box i
// (1 to 9).
Fixo<1>& Flag_Ficha_Opcional(RegNovaDeclaracao& d, int i);
Fixo<1>& Flag_Informacao_Economica(RegNovaDeclaracao& d, int i);

// The economic-information flags in box order: the first five for forms "6" and "7",
// all nine otherwise.
QString Monta_InformacoesEconomicas(const RegNovaDeclaracao& d);

// The year of a declaration of the situation: the calendar year for "0", the exercise
// year for "1".
QString Ano_Situacao(const QString& situacao);
