/*
 * Checks a value typed into a grid cell before the grid takes it, and recalculates the column with
 * it. Critica normalizes the text, writes it to Matriz_Ficha, applies the rule of the cell's mask
 * and the limits of some sheets, then runs Calcula_Coluna. A refusal after the write has to put
 * the matrix cell back itself. Grid_BeforeColUpdate wraps this and shows exceptions in a message
 * box.
 */
#include "sheets/grade/critica_celula.h"

#include "data/banco_dados.h"
#include "data/criticas.h"
#include "sheets/engine/motor.h"
#include "sheets/grade/entrada_grade.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/registros.h"
#include "shell/tela.h"

#include <exception>

namespace {

// Such a text is replaced by "0" in Critica. ",5" passes, since a comma counts only when it stands
// alone or follows "-".
bool NumeroMalFormado(const QString& t) {
    return t.startsWith(QLatin1Char('.')) || t.startsWith(QLatin1String("-.")) ||
           t.startsWith(QLatin1String("-,")) || t.startsWith(QLatin1String("..")) ||
           t == QLatin1String("-") || t == QLatin1String(",");
}

// True for "0,00" or "0000"; an empty text does not convert and gives false.
bool NumericamenteZero(const QString& s) {
    bool ok = false;
    const double v = QString(s).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && v == 0.0;
}

int Aviso(const char* codigo, int estilo, const QString& p1 = QString()) {
    Mensagem_Habilitada = true;
    if (p1.isEmpty())
        return Mensagem(QString::fromLatin1(codigo), estilo);
    return Mensagem(QString::fromLatin1(codigo), estilo, QString(), p1);
}

// Completes a day and month to the eight digits ValidaData gets, so 29 February depends on this
// year.
QString AnoDaDeclaracao() {
    return Declaracao_Atual.In_Situacao_Declaracao.texto() == QLatin1String("1") ? AnoExercicioAtual
                                                                                 : AnoCalendarioAtual;
}

// Returns true when the entry was refused and the cell reset, to the old value or to "0,00". False
// covers the other exits, including cells outside the period columns. texto is also an output:
// what it holds on return goes back to the caller.
bool Critica(GradeValores& g, int b, int c, QString& texto, const QString& antigo) {
    const int slot = Slot_Coluna_Layout(Colunas_Periodo, c);
    if (b < 0 || b >= Tab_Linhas.size() || slot < 1 || c >= Matriz_Ficha.Colunas())
        return false;
    const LinhaFicha& linha = Tab_Linhas[b];
    const SlotLinha& s = linha.slot[slot - 1];
    QString& celula = Matriz_Ficha(b, c);

    celula = celula.trimmed();
    if (NumeroMalFormado(texto.trimmed()))
        texto = QStringLiteral("0");
    if ((texto.isEmpty() || texto == QLatin1String(" ")) &&
        (s.captacao == CapEntrada || s.captacao == CapCalculadaEditavel ||
         s.captacao == CapTransportadaEditavel) &&
        !s.mascara.startsWith(QLatin1Char('@')))
        texto = QStringLiteral("0");
    const QString novo = texto.trimmed();
    // Stored before the checks because Calcula_Coluna receives only the sheet and the column, not
    // the typed text.
    celula = novo;

    if (s.mascara == QLatin1String("@@/@@/@@@@")) {
        if (!novo.isEmpty()) {
            if (novo.size() != 8 || !ValidaData(novo)) {
                Aviso("280120", vbCritical);
                celula = antigo;
                g.SetFocus();
                return true;
            }
            // Year first makes text order the same as date order: "31122020" becomes "20201231".
            // Both limits are accepted.
            const QString aaaammdd = novo.mid(4, 4) + novo.mid(2, 2) + novo.left(2);
            if (aaaammdd < QLatin1String("19600101") || aaaammdd > QLatin1String("20501231") ||
                novo.right(4) == QLatin1String("0000")) {
                Aviso("280130", vbInformation);
                g.SetFocus();
                return false;
            }
        }
    } else if (s.mascara.startsWith(QLatin1String("@@/@@/")) || s.mascara == QLatin1String("@@/@@")) {
        if (!novo.isEmpty()) {
            // Typing zeros erases the date, without a message and without recalculating.
            if (NumericamenteZero(novo)) {
                celula.clear();
                texto.clear();
                g.SetFocus();
                return false;
            }
            if (novo.size() != 4 || !ValidaData(novo + AnoDaDeclaracao())) {
                Aviso("000030", vbInformation);
                celula = antigo;
                texto = antigo;
                g.SetFocus();
                return true;
            }
        }
    } else if (s.mascara.startsWith(QLatin1String("@@.@@@"))) {
        if (!novo.isEmpty()) {
            if (NumericamenteZero(novo)) {
                celula.clear();
                texto.clear();
                g.SetFocus();
                return false;
            }
            if (novo.size() != 14 || !ValidaCNPJ(novo)) {
                Aviso("000010", vbInformation);
                celula = antigo;
                texto = antigo;
                g.SetFocus();
                return true;
            }
        }
    } else if (Ficha_Corrente == QLatin1String("38") && b > 17) {
        return false;
    }

    // Exactly 100 passes and "100,01" is refused. A text that is not a number converts to 0 and
    // passes. The cell gets "0,00" here, not its old value.
    if (Ficha_Corrente == QLatin1String("27") && (b == 3 || b == 4 || b == 6) &&
        motor::Converte_Moeda(novo) > motor::Valor::DeInteiro(100)) {
        Aviso("270020", vbCritical);
        celula = QStringLiteral("0,00");
        g.SetFocus();
        return true;
    }

    QString r = Calcula_Coluna(Ficha_Corrente, c);
    if (Ficha_Corrente == QLatin1String("06AR") || Ficha_Corrente == QLatin1String("09AR") ||
        Ficha_Corrente == QLatin1String("17R")) {
        // These sheets pair an even column with the odd one after it: 4 goes with 5. The typed
        // column runs again after its partner to take in what that changed, and only this last
        // result is judged.
        Calcula_Coluna(Ficha_Corrente, c % 2 == 0 ? c + 1 : c - 1);
        r = Calcula_Coluna(Ficha_Corrente, c);
    }
    // "-1" means success; any other result is passed to the message as its parameter.
    if (r != QLatin1String("-1")) {
        Aviso(MensagemColunaForaDeFaixa, vbCritical, r);
        Matriz_Ficha(b, c) = antigo;
        texto = antigo;
        // Recalculates with the old value back in place, so the cells derived from the refused one
        // do not remain.
        Calcula_Coluna(Ficha_Corrente, c);
        g.Refresh();
        g.SetFocus();
        return true;
    }
    g.Refresh();
    if (s.captacao == CapCalculadaEditavel || s.captacao == CapTransportadaEditavel) {
        const int periodo = Tipo_Periodo == QLatin1String("M") ? Obtem_Mes_Coluna(c, Ficha_Corrente)
                                                               : Obtem_Trimestre_Coluna(c);
        if (periodo == 0)
            return false;
        // The recalculation may have put the formula's or the transport's value in
        // the cell: the typed value wins and is remembered for the period. When the
        // recalculation left the typed value standing, the cache keeps the computed
        // value, so that the typed one survives every later recalculation that leaves
        // the computed value unchanged.
        if (novo != Matriz_Ficha(b, c)) {
            Matriz_Ficha(b, c) = novo;
            g.Refresh();
            Grava_Cache_Transporte(Ficha_Corrente, linha.Nu_item, periodo, Obtem_Coluna_Periodo(c, Tipo_Periodo),
                                   novo);
        }
        texto = novo;
    } else {
        // The recalculation may have rewritten this cell, so the grid gets the matrix content, not
        // the typed text.
        texto = Matriz_Ficha(b, c);
    }
    return false;
}

} // namespace

bool Grid_BeforeColUpdate(GradeValores& grade, int linha, int coluna, QString& texto,
                          const QString& antigo) {
    // A copy: the old value may be the very matrix cell that the check rewrites.
    const QString anterior = antigo;
    try {
        return Critica(grade, linha, coluna, texto, anterior);
    } catch (const std::exception& e) {
        TelaAtual().Caixa(Texto_Da_Excecao(e), vbCritical, Titulo_Aplicativo);
    } catch (const motor::FalhaCalculo& f) {
        TelaAtual().Caixa(f.descricao, vbCritical, Titulo_Aplicativo);
    }
    return false;
}
