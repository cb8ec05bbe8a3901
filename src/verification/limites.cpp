#include "data/banco_dados.h"
#include "shell/registros.h"
#include "verification/limites_fichas.h"
#include "verification/limites_motor.h"
#include "verification/verificacao.h"

namespace {

using Entrada = void (*)(MotorLimites&);

struct Passo {
    Entrada entrada;
    int ficha;    // the record set that must have rows
    int progresso; // the bar after it; -1: unchanged
};

// The entries of the normal situation, in run order.
const Passo PassosNormais[] = {
    {LimitesFicha04, 4, -1}, {LimitesFicha05, 5, -1}, {LimitesFicha06, 6, 10}, {LimitesFicha08, 8, 15},
    {LimitesFicha09, 9, 20}, {LimitesFicha10, 10, 25}, {LimitesFicha11, 11, 30},
    {LimitesFicha12, 12, 35}, {LimitesFicha13, 13, 40},
    {LimitesFicha14, 14, 45}, {LimitesFicha15, 15, 50},
    {LimitesFicha17, 17, 55}, {LimitesFicha18, 18, 60},
    {LimitesFicha27, 27, 65}, {LimitesFicha29, 29, 70}, {LimitesFicha36, 36, 75}, {LimitesFicha37, 37, 80},
    {LimitesFicha38, 38, 85}, {LimitesFicha39, 39, 90},
};

} // namespace

void VerificaLimitesLegais(ProgressoVerificacao& janela) {
    MotorLimites m;
    m.AbreFichasLimites();
    const RegDeclaracao& d = Declaracao_Atual;

    if (m.Ficha(16).TemLinhas())
        LimitesFicha16(m);
    janela.Progresso(55);
    if (d.In_Situacao_Declaracao == "0") {
        for (const Passo& p : PassosNormais) {
            if (m.Ficha(p.ficha).TemLinhas())
                p.entrada(m);
            if (p.progresso >= 0)
                janela.Progresso(p.progresso);
        }
        janela.Progresso(100);
    } else if (m.Ficha(29).TemLinhas())
        LimitesFicha29(m);
}

void Registra_Limites_Legais() {
    Registra_Critica(EtapaLimites, [](const QString&, ProgressoVerificacao& janela) { VerificaLimitesLegais(janela); });
}
