// Legal limits of sheet 18 (CSLL on presumed or arbitrated profit, variants 18A and
// 18B), quarters 1 to 4.

#include "verification/limites_fichas.h"
#include "verification/limites_motor.h"

using limites::Zero;
using motor::Valor;

// Checks sheet 18 against its own lines, sheets 14 and 15 and the carried values, and reports each
// breach by code through the engine. The variant selected at the start decides the branch: 18A and
// 18B share the quarter loop but have separate rules, and the Retencao54 checks run once before
// it. Inside the loop PosicionaTrimestre must succeed before a line is read. The quarter, the
// period text and the running total Acumulado18 live in the engine, so the order of the quarters
// matters.
void LimitesFicha18(MotorLimites& m) {
    m.SelecionaFicha(QStringLiteral("18"));
    if (m.FichaSelecionada.isEmpty())
        return;
    const RegDeclaracao& d = Declaracao_Atual;
    const bool a = m.VarianteSelecionada == QLatin1String("18A"), b = m.VarianteSelecionada == QLatin1String("18B");
    // The total outlives this call because it is held in the engine, and the reset after quarter 4
    // is not reached on every path, so it starts from zero here.
    m.Acumulado18 = Valor();
    if (a) {
        m.Retencao54(18, QStringLiteral("Linha_33 + Linha_34"), 2, QStringLiteral("540290"));
        m.Retencao54(18, QStringLiteral("Linha_31 + Linha_32"), 1, QStringLiteral("540300"));
    } else if (b) {
        m.Retencao54(18, QStringLiteral("Linha_08 + Linha_09"), 2, QStringLiteral("540310"));
        m.Retencao54(18, QStringLiteral("Linha_06 + Linha_07"), 1, QStringLiteral("540320"));
    }
    const bool quinze = d.In_PJ_Sujeita_Aliquota_CSLL_15 == "1";
    const int mesInicio = limites::MesInicioPeriodo();
    const int primeiroMes = limites::PrimeiroMesMarcado(m.FichaSelecionada);
    const QString presumido = d.In_Trimestres_Presumido.texto(), arbitrado = d.In_Trimestres_Arbitramento.texto();
    FichaLimites& f = m.Ficha(18);
    for (m.TrimestreAtual = 1; m.TrimestreAtual <= 4; ++m.TrimestreAtual) {
        if (!m.PosicionaTrimestre(f))
            continue;
        const int q = m.TrimestreAtual;
        const QString trimestre = QString::number(q) + QStringLiteral("° Trimestre");
        m.TextoPeriodoAtual = a || d.In_Forma_Apuracao == "2" ? trimestre : QString();
        const auto L = [&](int linha) { return m.ValorLinha(18, linha, 1); };
        const auto Soma = [&](int ficha, const char* expressao, const char* condicao = "In_Trimestre = ?") {
            return m.Soma(ficha, QString::fromLatin1(expressao), QString::fromLatin1(condicao), {q});
        };
        const auto Grava = [&](bool condicao, const char* codigo, int flag = 0) {
            if (condicao) {
                m.Periodo(QString::fromLatin1(codigo));
                MarcaParametroFiscal(flag);
            }
        };
        Grava(a && d.Co_Natureza_Juridica != "2143" && L(20) > Zero, "180505", 58);
        Grava(a && L(13) < L(19), "180530", 59);
        Grava(b && (L(2) * Valor::DeBruto(3000)).Arredondado(2) < L(3), "181540", 60);
        if (a && d.In_Forma_Tributacao != "3") {
            if (limites::TrimestreMarcado(presumido, q))
                m.Acumulado18 += Soma(18, "Linha_21", "In_Coluna = 1 And In_Trimestre = ?") * Valor::DeBruto(100);
            if (q == 4) {
                Grava(m.Acumulado18 < L(28), "180540", 61);
                m.Acumulado18 = Valor();
            }
        }
        const bool segundoDoQuinze = quinze && mesInicio < 5 && q == 2;
        if (a) {
            Grava(segundoDoQuinze && L(25) == Zero && (L(21) > Zero || L(24) > Zero), "180045");
            Grava(L(27) < Soma(18, "Linha_28 + Linha_29 + Linha_30 + Linha_31 + Linha_32 + Linha_33 + Linha_34"),
                  "180050");
            Grava(limites::TrimestreMarcado(presumido, q) && Soma(14, "Linha_01 + Linha_02 + Linha_03 + Linha_04") != L(1) + L(2), "180060");
            Grava(limites::TrimestreMarcado(arbitrado, q) &&
                      Soma(15, "Linha_01 + Linha_02 + Linha_03 + Linha_04 + Linha_05") != L(1) + L(2),
                  "180070");
        }
        const bool cedo = primeiroMes <= 4;
        if (b && quinze && cedo && L(1) > Zero && L(2) == Zero) {
            Grava(d.In_Forma_Apuracao == "1", "181010");
            Grava(d.In_Forma_Apuracao == "2" && q == 2, "181020");
        }
        if (b) {
            const bool linha2 = d.In_PJ_Sujeita_Aliquota_CSLL_15 == "2" ||
                                (quinze && ((d.In_Forma_Apuracao == "1" && !cedo) ||
                                            (d.In_Forma_Apuracao == "2" && (!cedo || q != 2))));
            if (linha2)
                m.Transportado(18, 2, 130);
        }
        if (a) {
            m.Transportado(18, 3, 113);
            if (!segundoDoQuinze)
                m.Transportado(18, 25, 130);
            int posicao = 114;
            for (int linha : {4, 5, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 22, 23}) {
                m.Transportado(18, linha, posicao, posicao);
                ++posicao;
            }
        }
    }
}
