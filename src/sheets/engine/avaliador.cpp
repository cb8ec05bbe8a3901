// The formula evaluator of the generic sheets and the column recalculation.

#include "sheets/engine/motor.h"

#include "sheets/formula.h"
#include "data/banco_dados.h"
#include "shell/mensagens_banco.h"
#include "shell/registros.h"

using motor::FalhaCalculo;
using motor::Valor;

namespace {

// The row of a line number; a number the sheet does not have is a failure.
int LinhaDoNumero(int numero) {
    // Ind_Linhas goes from line number to row. Index 0 is not a line, and a negative entry marks a
    // number without a row.
    if (numero < 1 || numero >= Ind_Linhas.size() || Ind_Linhas[numero] < 0)
        throw FalhaCalculo{motor::TextoForaDoIntervalo()};
    return Ind_Linhas[numero];
}

// The value of a line operand in a grid column: a percentage cell ("12,50 %") by its
// number, an empty or unreadable cell as 0.
Valor ValorOperando(int numero, int coluna) {
    const int r = LinhaDoNumero(numero);
    if (coluna < 0 || coluna >= Matriz_Ficha.Colunas())
        throw FalhaCalculo{motor::TextoForaDoIntervalo()};
    const QString& celula = Matriz_Ficha(r, coluna);
    if (celula.contains(QLatin1String(" %"))) {
        const QString t = celula.trimmed();
        return Valor::DeTexto(t.left(t.size() - 2));
    }
    return motor::Converte_Moeda(celula);
}

// Where a failure happened, for the reader of the box.
QString LinhaNomeada(const QString& ficha, int linha) {
    const int numero = linha >= 0 && linha < Tab_Linhas.size() ? Tab_Linhas[linha].Nu_item : 0;
    return QStringLiteral("\nFicha %1, linha %2: o valor anterior foi mantido.")
        .arg(ficha)
        .arg(numero, 2, 10, QLatin1Char('0'));
}

// The pieces of a grouped formula as the evaluator cuts it; false for a formula
// that closes a parenthesis it never opened.
bool CortaFormula(const QString& formula, QStringList& pecas) {
    QString resto = formula;
    // p is the 1-based place of the next "(", or 0 when there is none, so resto[p - 2] is the
    // character before it. "01+(02-03)" starts with p = 4 and is cut into "01", "+", "02-03";
    // "(01+02)-(03+04)" into "01+02", "-", "03+04".
    int p = int(resto.indexOf(QLatin1Char('('))) + 1;
    for (int voltas = 0; voltas < 1000; ++voltas) {
        // Step 1, repeated while the rest begins with "+" or "-".
        do {
            if (resto.isEmpty())
                break;
            const QChar c = resto[0];
            if (QStringLiteral("+-%*").contains(c)) {
                pecas << QString(p > 1 && p - 2 < resto.size() ? resto[p - 2] : resto[0]);
                // With p = 2, as in "-(03+04)", this drops the sign and the parenthesis; with p at
                // 0 or 1, only the sign.
                resto = resto.mid(p > 0 ? p : 1);
            } else if (c == QLatin1Char('(')) {
                resto = resto.mid(1);
            } else {
                // With a parenthesis ahead, all that stands before its operator is one piece. The
                // rest then begins with that operator and "(", hence p = 2.
                pecas << resto.left(std::max(p - 2, 0));
                resto = resto.mid(std::max(p - 2, 0));
                p = 2;
            }
        } while (resto.startsWith(QLatin1Char('+')) || resto.startsWith(QLatin1Char('-')));
        const int q = int(resto.indexOf(QLatin1Char(')'))) + 1;
        if (q == 0) {
            if (resto.isEmpty())
                return false;
            pecas << resto;
            return true;
        }
        pecas << resto.left(q - 1);
        resto = resto.mid(q);
        p = int(resto.indexOf(QLatin1Char('('))) + 1;
        if (p != 0)
            continue;
        if (resto.isEmpty())
            return true;
        // p = 1 makes the next pass cut the sign alone: "(01+02)%0.15" ends as "01+02", "%",
        // "0.15".
        if (resto.startsWith(QLatin1Char('%'))) {
            p = 1;
            continue;
        }
        pecas << resto;
        return true;
    }
    return false;
}

// A grouped formula; resultado holds the running value when a failure is thrown.
void AvaliaAgrupada(const QString& formula, int coluna, Valor& resultado) {
    QStringList pecas;
    if (!CortaFormula(formula, pecas)) {
        Mostra_Falha(QStringLiteral("Erro em formula fecha parentese sem abertura.\n") + formula);
        resultado = Valor();
        return;
    }
    // A first piece of one character is a leading sign, so the total starts at 0: "-(01+02)" is 0
    // minus the group.
    resultado = pecas.isEmpty() || pecas[0].size() == 1 ? Valor() : Avalia_Expressao(pecas[0], coluna);
    for (int i = 1; i < pecas.size(); ++i) {
        const QString& peca = pecas[i];
        if (peca.size() <= 1)
            continue;
        // The piece before is the operator, applied left to right. After "*" or "%" the piece is a
        // literal number, not a line: a group worth 150 followed by "%" and "0.15" gives 22.5.
        const QString& antes = pecas[i - 1];
        if (antes == QLatin1String("+"))
            resultado = resultado + Avalia_Expressao(peca, coluna);
        else if (antes == QLatin1String("-"))
            resultado = resultado - Avalia_Expressao(peca, coluna);
        else if (antes == QLatin1String("*") || antes == QLatin1String("%"))
            resultado = Valor::DeDouble(resultado.ParaDouble() * sheets::NumeroInicial(peca));
    }
}

// The limits are not symmetric: the floor is a tenth of the ceiling in size. Calcula_Coluna stores
// no result outside them.
const Valor MinimoCalculado = Valor::DeBruto(-999999999999999LL); // -99.999.999.999,99
const Valor MaximoCalculado = Valor::DeBruto(9999999999999999LL); // 999.999.999.999,99

} // namespace

namespace {

// A plain formula; a failure is thrown to the caller.
Valor Expressao(const QString& formula, int coluna) {
    {
        // A single character is a one-digit line number; an empty formula is 0.
        if (formula.size() < 2)
            return formula.isEmpty() ? Valor() : ValorOperando(int(sheets::NumeroInicial(formula)), coluna);
        const QStringView f(formula);
        Valor v = ValorOperando(int(sheets::NumeroInicial(f.left(2))), coluna);
        int i = 2;
        while (i < formula.size()) {
            const QChar op = formula[i];
            if (op == QLatin1Char(' '))
                break;
            if (op == QLatin1Char('%'))
                return v * Valor::DeDouble(sheets::NumeroInicial(f.mid(i + 1)));
            const QStringView operando = f.mid(i + 1, 2);
            i += 3;
            if (op == QLatin1Char('+'))
                v = v + ValorOperando(int(sheets::NumeroInicial(operando)), coluna);
            else if (op == QLatin1Char('-'))
                v = v - ValorOperando(int(sheets::NumeroInicial(operando)), coluna);
            else if (op == QLatin1Char('*'))
                v = v * ValorOperando(int(sheets::NumeroInicial(operando)), coluna);
            else if (op == QLatin1Char('/'))
                v = Valor::Divide(v, ValorOperando(int(sheets::NumeroInicial(operando)), coluna));
            else
                v = Valor();
        }
        return v;
    }
}

} // namespace

// Turns a calculation failure into a message and 0, so a failing piece of a grouped formula counts
// 0 and the other pieces still count. Database errors pass through.
Valor Avalia_Expressao(const QString& formula, int coluna) {
    try {
        return Expressao(formula, coluna);
    } catch (const FalhaCalculo& f) {
        Mostra_Falha(f.descricao);
        return Valor();
    }
}

// Picks the evaluator by the formula's form: "#" first for a coded rule, then "(" for a grouped
// one, else a plain one. When falhou is set, the returned value is only what had been reached,
// unrounded, and must not be stored.
Valor Avalia_Formula(const QString& formula, int linha, int coluna, const QString& ficha, bool* falhou) {
    if (falhou)
        *falhou = false;
    Valor resultado;
    try {
        // Characters 1 to 6 name the rule, blanks removed, and characters 8 and 9 are its number,
        // 0 when they are not digits.
        if (formula.startsWith(QLatin1Char('#')))
            Regra_Codificada(formula.mid(1, 6).remove(QLatin1Char(' ')), formula.mid(8, 2).toInt(), coluna,
                             ficha, resultado);
        else if (formula.contains(QLatin1Char('(')))
            AvaliaAgrupada(formula, coluna, resultado);
        else {
            // A plain formula that fails counts 0, and the line is named.
            try {
                // Calls Expressao directly because Avalia_Expressao would show the failure without
                // the sheet and line. falhou stays false on this path, so the caller stores the 0.
                resultado = Expressao(formula, coluna);
            } catch (const FalhaCalculo& f) {
                Mostra_Falha(f.descricao + QStringLiteral("\nFicha %1, linha %2.")
                                               .arg(ficha)
                                               .arg(linha >= 0 && linha < Tab_Linhas.size() ? Tab_Linhas[linha].Nu_item : 0,
                                                    2, 10, QLatin1Char('0')));
                resultado = Valor();
            }
        }
    } catch (const FalhaCalculo& f) {
        Mostra_Falha(f.descricao + LinhaNomeada(ficha, linha));
        if (falhou)
            *falhou = true;
        return resultado;
    } catch (const db::TransacaoDesfeita&) {
        // TransacaoDesfeita is also a db::Erro, so this handler must stay ahead of the next one,
        // which would swallow the loss.
        throw; // a caller's transaction, lost with the read: the caller tells it
    } catch (const db::Erro& e) {
        Mostra_Leitura_Perdida(Texto_Erro_Banco(e) + LinhaNomeada(ficha, linha));
        if (falhou)
            *falhou = true;
        return resultado;
    }
    // Rounded as the line's value mask in this column shows it.
    const int s = Slot_Da_Coluna(coluna);
    if (s == 0 || linha < 0 || linha >= Tab_Linhas.size())
        return resultado;
    const SlotLinha& sl = Tab_Linhas[linha].slot[s - 1];
    // An empty reduced mask, or one of character places, gives no decimals to round to.
    if (sl.reduzida.isEmpty() || sl.reduzida.startsWith(QLatin1Char('@')))
        return resultado;
    return resultado.Arredondado(sl.decimais);
}

// Calculates the formula lines of the period that holds coluna, or of every period when coluna is
// negative. Returns "-1", or the number of the first line whose result is out of range; the work
// stops there, and cells already written keep their new values.
QString Calcula_Coluna(const QString& ficha, int coluna) {
    QString resultado = QStringLiteral("-1");
    const Uma_Leitura_Perdida_Mostrada uma;
    const int ultima = std::min<int>(Dados_Ficha.Nu_Max_Colunas, Matriz_Ficha.Colunas() - 1);
    try {
        // At most three slots, as Listas_Linhas has lists for three.
        for (int slot = 1; slot <= std::min(Colunas_Periodo, 3); ++slot) {
            QList<int> colunas;
            if (coluna < 0) {
                // Value columns start at 2: with two columns per period, slot 1 takes 2, 4, 6 and
                // slot 2 takes 3, 5, 7.
                for (int c = 1 + slot; c <= ultima; c += Colunas_Periodo)
                    colunas << c;
            } else {
                // Steps back to the first column of the period: column 5 in slot 2 gives 4, so the
                // slots cover 4 and 5.
                const int inicio = coluna - (Slot_Da_Coluna(coluna) - 1);
                if (inicio + slot - 1 <= ultima)
                    colunas << inicio + slot - 1;
            }
            const QList<int> lista = Listas_Linhas[slot - 1][Lista_Formula];
            // List order matters: a formula reads its operands from the grid, so a calculated line
            // it uses must come earlier to be up to date. A negative entry ends the list.
            for (int r : lista) {
                if (r < 0)
                    break;
                for (int k : colunas) {
                    const LinhaFicha& l = Tab_Linhas[r];
                    const SlotLinha& sl = l.slot[slot - 1];
                    if (sl.captacao == CapCalculadaEditavel && Declaracao_Atual.In_Situacao_Declaracao == "1")
                        continue;
                    // An empty formula would evaluate to 0 and wipe the cell.
                    if (sl.formula.isEmpty())
                        continue;
                    bool falhou = false;
                    const Valor v = Avalia_Formula(sl.formula, r, k, ficha, &falhou);
                    // A formula that failed keeps the cell's previous value.
                    if (falhou)
                        continue;
                    const QString t = v.Texto();
                    if (v < MinimoCalculado || v > MaximoCalculado) {
                        // Looks up the line number of the row; if none points to it, the size of
                        // Ind_Linhas is returned, one past the last number.
                        int n = int(Ind_Linhas.size());
                        for (int i = 1; i < Ind_Linhas.size(); ++i)
                            if (Ind_Linhas[i] == r) {
                                n = i;
                                break;
                            }
                        return QString::number(n);
                    }
                    const int cp = Obtem_Coluna_Periodo(k, Tipo_Periodo);
                    const int periodo = Tipo_Periodo == QLatin1String("M") ? Obtem_Mes_Coluna(k, ficha)
                                                                           : Obtem_Trimestre_Coluna(k);
                    if (periodo == 0)
                        continue;
                    const QString mascara = sl.mascara.contains(QLatin1Char('%')) ? sl.reduzida : sl.mascara;
                    // A purely calculated cell goes to the grid alone. For the others, a
                    // whole-declaration run writes only the cache; otherwise grid and cache change
                    // only when the result differs from the cached one. So with 100 cached and 120
                    // in the cell, the 120 stays while the formula still gives 100, and is
                    // replaced once it gives 150.
                    if (Indice_Captacao_Coluna(r, k) == CapCalculada) {
                        Matriz_Ficha(r, k) = motor::Formata_Valor(v, mascara);
                    } else if (Recalculando_Declaracao) {
                        Grava_Cache_Transporte(ficha, l.Nu_item, periodo, cp, t);
                    } else if (v != Valor::DeTexto(Le_Cache_Transporte(ficha, l.Nu_item, periodo, cp))) {
                        Matriz_Ficha(r, k) = motor::Formata_Valor(v, mascara);
                        Grava_Cache_Transporte(ficha, l.Nu_item, periodo, cp, t);
                    }
                }
            }
        }
    } catch (const FalhaCalculo& f) {
        // Reached by failures outside the formula itself, such as a cached text that is not a
        // number. The remaining lines stay uncalculated, and the result is still "-1".
        Mostra_Falha(f.descricao);
    }
    return resultado;
}
