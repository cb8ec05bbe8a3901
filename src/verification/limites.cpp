/*
 * Runs the legal-limit checks sheet by sheet on one MotorLimites and moves the progress bar on the
 * way. A sheet's entry is called when its record set has rows, when the declaration answers "1" to
 * the matching question, or, for sheet 62, when both hold. The table of entries is walked only in
 * situation "0"; in the others sheet 29 is the one entry of it that can still run. The run is
 * registered under EtapaLimites.
 */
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
    // The record sets are opened before the first Ficha call asks whether a sheet has rows.
    m.AbreFichasLimites();
    const RegDeclaracao& d = Declaracao_Atual;

    if (m.Ficha(16).TemLinhas())
        LimitesFicha16(m);
    janela.Progresso(55);
    if (m.Ficha(61).TemLinhas())
        LimitesFicha61(m);
    if (d.In_Situacao_Declaracao == "0") {
        for (const Passo& p : PassosNormais) {
            if (m.Ficha(p.ficha).TemLinhas())
                p.entrada(m);
            // The bar moves even when the sheet was skipped for having no rows. After sheets 04
            // and 05 (-1) it stays where it was, and sheet 06 sets it to 10.
            if (p.progresso >= 0)
                janela.Progresso(p.progresso);
        }
        // Sheets 44 and 45 share one entry, told apart by the number passed as text. The
        // declaration's answer decides here, not the presence of rows.
        if (d.In_Royalties_Pagos == "1")
            LimitesFicha44e45(m, QStringLiteral("44"));
        if (d.In_Pagamentos_Brasil_Exterior == "1")
            LimitesFicha44e45(m, QStringLiteral("45"));
        janela.Progresso(100);
    } else if (m.Ficha(29).TemLinhas())
        LimitesFicha29(m);

    // In every situation.
    if (d.In_Comercio_Eletronico == "1")
        LimitesFichaPreenchida(m, 40);
    if (d.In_Inovacao_Tecnologica == "1")
        LimitesFichaPreenchida(m, 46);
    if (d.In_Capacitacao_Informatica == "1")
        LimitesFichaPreenchida(m, 47);
    if (d.In_Repes_Recap == "1")
        LimitesFichaPreenchida(m, 48);
    if (d.In_Polo_Manaus == "1")
        LimitesFichaPreenchida(m, 49);
    // Unlike the neighbouring sheets, which depend on the answer alone, this one needs the answer
    // and at least one row.
    if (d.In_Refis == "1" && m.Ficha(62).TemLinhas())
        LimitesFicha62(m);
    if (d.In_Paes == "1")
        LimitesFichaPreenchida(m, 63);
    if (m.Ficha(64).TemLinhas())
        LimitesFicha64(m);
}

void Registra_Limites_Legais() {
    Registra_Critica(EtapaLimites, [](const QString&, ProgressoVerificacao& janela) { VerificaLimitesLegais(janela); });
}
