/*
 * Turns the text of a line formula into a Formula value or into the message that explains its
 * refusal. AnalisaFormula chooses the reader by the shape of the text: a leading "#" is coded, a
 * "(" anywhere is grouped, the rest is plain. The grouped reader has CortaGrupos cut the text,
 * then classifies the pieces and hands the operand groups to LeExpressao, the reader of plain
 * formulas. Constants are checked with NumeroInicial but kept as written.
 */
#include "formula.h"

namespace sheets {

// Repeated lines stay repeated: "01+01" gives 1 twice. A coded formula gives an empty list, and
// constants are left out.
QList<int> Formula::linhas() const {
    QList<int> r;
    auto junta = [&r](const Expressao& e) {
        for (const Termo& t : e.termos)
            r.append(t.linha);
    };
    if (tipo == Tipo::Simples)
        junta(simples);
    else if (tipo == Tipo::Agrupada)
        for (const Peca& p : pecas)
            if (p.tipo == Peca::Tipo::Expressao)
                junta(p.expressao);
    return r;
}

double NumeroInicial(QStringView texto, int* consumidos) {
    int i = 0;
    const int n = static_cast<int>(texto.size());
    while (i < n && texto[i] == QLatin1Char(' '))
        ++i;
    const int inicio = i;
    if (i < n && (texto[i] == QLatin1Char('+') || texto[i] == QLatin1Char('-')))
        ++i;
    bool digito = false;
    while (i < n && texto[i].isDigit()) {
        ++i;
        digito = true;
    }
    // The point needs a digit on at least one side: "5." and ".5" are read whole, a lone "." is no
    // number. A second point ends the number.
    if (i < n && texto[i] == QLatin1Char('.')) {
        int j = i + 1;
        bool decimal = false;
        while (j < n && texto[j].isDigit()) {
            ++j;
            decimal = true;
        }
        if (decimal || digito)
            i = j;
        digito = digito || decimal;
    }
    if (!digito) {
        if (consumidos)
            *consumidos = 0;
        return 0.0;
    }
    if (consumidos)
        *consumidos = i;
    const QStringView numero = texto.mid(inicio, i - inicio);
    // Formulas are full of short whole numbers (line numbers, most constants): up to
    // 15 ASCII digits a whole number is exact in a double, and is read here without
    // the general conversion; anything else goes through it.
    const bool negativo = numero[0] == QLatin1Char('-');
    const int primeiro = numero[0] == QLatin1Char('-') || numero[0] == QLatin1Char('+') ? 1 : 0;
    if (numero.size() - primeiro <= 15) {
        qint64 inteiro = 0;
        int k = primeiro;
        for (; k < numero.size(); ++k) {
            const char16_t c = numero[k].unicode();
            if (c < u'0' || c > u'9')
                break;
            inteiro = inteiro * 10 + (c - u'0');
        }
        if (k == numero.size())
            return negativo ? -double(inteiro) : double(inteiro);
    }
    return numero.toDouble();
}

double NumeroInicial(const QString& texto, int* consumidos) { return NumeroInicial(QStringView(texto), consumidos); }

namespace {

bool DoisDigitos(const QString& t, int i) {
    return i + 1 < t.size() && t[i].isDigit() && t[i + 1].isDigit();
}

// A constant factor as the dictionary must write it: a decimal number read whole by
// the leading-number rule, without a leading zero that would make it look like a
// line operand ("03" counts as the number 3, never as line 03).
QString ErroConstante(const QString& c) {
    // An empty result means accepted: "0", "12" and "0.15" pass. The character test is needed
    // because NumeroInicial would take a leading sign; the length test then catches "1.2.3", of
    // which only three characters are read.
    if (c.isEmpty())
        return QStringLiteral("falta a constante");
    for (QChar ch : c)
        if (!ch.isDigit() && ch != QLatin1Char('.'))
            return QStringLiteral("constante '%1' não é um número com ponto decimal").arg(c);
    int lidos = 0;
    NumeroInicial(c, &lidos);
    if (lidos != c.size())
        return QStringLiteral("constante '%1' não é um número com ponto decimal").arg(c);
    if (c.size() > 1 && c[0] == QLatin1Char('0') && c[1] != QLatin1Char('.'))
        return QStringLiteral("constante '%1' parece um número de linha, mas conta como número")
            .arg(c);
    return {};
}

// A plain formula, strictly.
std::optional<Expressao> LeExpressao(const QString& t, QString& erro) {
    // Each turn reads one operand and looks at what follows: the end returns, "%" takes the whole
    // rest as the constant, an operator is kept for the next operand. "01+02%0.15" gives 1 without
    // operator, 2 with "+", and the constant "0.15". A trailing operator fails on the next turn
    // for lack of digits.
    Expressao e;
    if (t.contains(QLatin1Char(' '))) {
        erro = QStringLiteral("um branco encerra a fórmula e o resto seria ignorado");
        return std::nullopt;
    }
    int i = 0;
    QChar operador;
    for (;;) {
        if (!DoisDigitos(t, i)) {
            erro = QStringLiteral("esperado um número de linha de dois dígitos na posição %1")
                       .arg(i + 1);
            return std::nullopt;
        }
        int linha = t.mid(i, 2).toInt();
        if (linha == 0) {
            erro = QStringLiteral("a linha 00 não existe");
            return std::nullopt;
        }
        e.termos.append({operador, linha});
        i += 2;
        if (i >= t.size())
            return e;
        QChar op = t[i];
        if (op == QLatin1Char('%')) {
            e.constante = t.mid(i + 1);
            QString ec = ErroConstante(e.constante);
            if (!ec.isEmpty()) {
                erro = ec;
                return std::nullopt;
            }
            return e;
        }
        if (op != QLatin1Char('+') && op != QLatin1Char('-') && op != QLatin1Char('*') &&
            op != QLatin1Char('/')) {
            erro = QStringLiteral("operador '%1' desconhecido na posição %2").arg(op).arg(i + 1);
            return std::nullopt;
        }
        operador = op;
        ++i;
    }
}

// Cuts a grouped formula into pieces exactly as the evaluator does. Returns false for
// a text on which the evaluator stops the program.
bool CortaGrupos(const QString& formula, QStringList& pecas) {
    // p is the position of the next "(" counted from 1, or 0 when there is none, and the cuts are
    // computed from it. "(01+02)-(03+04)" becomes "01+02", "-", "03+04". This arithmetic must stay
    // in step with the evaluator, or the pieces would describe a different calculation from the
    // one performed.
    QString resto = formula;
    int p = static_cast<int>(resto.indexOf(QLatin1Char('('))) + 1;
    // Every pass consumes at least one character, so the text's length bounds them.
    for (int voltas = 0; voltas <= formula.size() + 2; ++voltas) {
        // step 1 (and 2: repeated while the rest begins with "+" or "-")
        for (int interno = 0; interno <= formula.size() + 2; ++interno) {
            if (resto.isEmpty())
                break;
            QChar c = resto[0];
            if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('%') ||
                c == QLatin1Char('*')) {
                // In "-(03+04)" p is 2: the piece is "-" and mid(2) drops the parenthesis with it.
                // In "%0.5" p is 1, so the sign is cut alone and "0.5" remains.
                pecas.append(p <= 1 ? resto.left(1) : resto.mid(p - 2, 1));
                resto = resto.mid(p);
            } else if (c == QLatin1Char('(')) {
                resto = resto.mid(1);
            } else {
                // Text standing before a group: in "01+(02)" p is 4, so "01" is cut and "+(02)"
                // remains. There "(" is at position 2, and the leading "+" repeats the inner loop.
                pecas.append(resto.left(qMax(0, p - 2)));
                resto = resto.mid(qMax(0, p - 2));
                p = 2;
            }
            if (!(resto.startsWith(QLatin1Char('+')) || resto.startsWith(QLatin1Char('-'))))
                break;
        }
        // step 3
        int q = static_cast<int>(resto.indexOf(QLatin1Char(')'))) + 1;
        // Without a ")" the rest is a last piece, such as the constant of "(01)%0.5". An empty
        // rest means the text ended in "(" or in a "%" right after a group.
        if (q == 0) {
            if (resto.isEmpty())
                return false;
            pecas.append(resto);
            return true;
        }
        pecas.append(resto.left(q - 1));
        resto = resto.mid(q);
        // step 4
        p = static_cast<int>(resto.indexOf(QLatin1Char('('))) + 1;
        if (p != 0)
            continue;
        if (resto.isEmpty())
            return true;
        // p = 1 makes the next pass cut this "%" alone, leaving the constant. Any other text after
        // the last group becomes one piece, which LeAgrupada refuses.
        if (resto.startsWith(QLatin1Char('%'))) {
            p = 1;
            continue;
        }
        pecas.append(resto);
        return true;
    }
    return false;
}

AnaliseFormula Recusa(const QString& erro) {
    return {std::nullopt, erro};
}

AnaliseFormula LeAgrupada(const QString& texto) {
    if (texto.contains(QLatin1Char(' ')))
        return Recusa(QStringLiteral("um branco dentro de uma fórmula com parênteses"));
    if (texto.contains(QStringLiteral(")/")) || texto.contains(QStringLiteral("/(")))
        return Recusa(QStringLiteral("'/' entre grupos não divide: o avaliador não o conhece"));
    QStringList textos;
    if (!CortaGrupos(texto, textos))
        return Recusa(QStringLiteral(
            "fecha parêntese sem abertura: a fórmula termina em '(' ou em '%' logo após ')'"));
    Formula f;
    f.tipo = Formula::Tipo::Agrupada;
    f.texto = texto;
    // Operands and operators must alternate. Starting at true lets an operand come first, and the
    // i > 0 test below still lets a sign open the formula, as in "-(01+02)".
    bool anteriorOperador = true; // before the first piece
    QChar operadorAnterior;
    for (int i = 0; i < textos.size(); ++i) {
        const QString& t = textos[i];
        Peca peca;
        if (t.contains(QLatin1Char('(')) || t.contains(QLatin1Char(')')))
            return Recusa(QStringLiteral("grupos aninhados ou parênteses fora de lugar em '%1'")
                              .arg(t));
        // Length alone marks a piece as an operator, so a one-digit constant is refused: "(01)%5"
        // has to be written "(01)%5.0", as "05" fails in ErroConstante.
        if (t.size() <= 1) {
            if (t.isEmpty() || QStringLiteral("+-*%").indexOf(t[0]) < 0)
                return Recusa(
                    QStringLiteral("a peça '%1' tem um só caractere e seria pulada").arg(t));
            if (anteriorOperador && i > 0)
                return Recusa(QStringLiteral("dois operadores seguidos entre grupos"));
            peca.tipo = Peca::Tipo::Operador;
            peca.operador = t[0];
            anteriorOperador = true;
            operadorAnterior = t[0];
            f.pecas.append(peca);
            continue;
        }
        if (!anteriorOperador)
            return Recusa(QStringLiteral("o texto '%1' não segue um operador e seria ignorado")
                              .arg(t));
        // After "*" or "%" a piece is a number, never a line: "(01)*(12)" multiplies by 12, and
        // "(01)*(02)" is refused for its leading zero.
        if (i > 0 && (operadorAnterior == QLatin1Char('*') ||
                      operadorAnterior == QLatin1Char('%'))) {
            QString ec = ErroConstante(t);
            if (!ec.isEmpty())
                return Recusa(ec);
            peca.tipo = Peca::Tipo::Constante;
            peca.constante = t;
        } else {
            QString erro;
            std::optional<Expressao> e = LeExpressao(t, erro);
            if (!e)
                return Recusa(QStringLiteral("no grupo '%1': %2").arg(t, erro));
            peca.tipo = Peca::Tipo::Expressao;
            peca.expressao = *e;
        }
        f.pecas.append(peca);
        anteriorOperador = false;
    }
    if (anteriorOperador)
        return Recusa(QStringLiteral("a fórmula termina num operador"));
    return {f, {}};
}

AnaliseFormula LeCodificada(const QString& texto) {
    if (texto.size() != 10 || texto[1] != QLatin1Char('F') || texto[7] != QLatin1Char('I') ||
        !DoisDigitos(texto, 8))
        return Recusa(QStringLiteral(
            "fórmula codificada fora do formato \"#F\" + ficha em cinco posições + \"I\" + linha"));
    QString ficha = texto.mid(2, 5);
    QString semBrancos = ficha.trimmed();
    if (semBrancos.isEmpty() || ficha[0] == QLatin1Char(' ') || semBrancos.contains(' ') ||
        ficha.left(semBrancos.size()) != semBrancos)
        return Recusa(QStringLiteral("a ficha da fórmula codificada deve vir alinhada à esquerda"));
    Formula f;
    f.tipo = Formula::Tipo::Codificada;
    f.texto = texto;
    f.regra.nome = QStringLiteral("F") + semBrancos;
    f.regra.linha = texto.mid(8, 2).toInt();
    return {f, {}};
}

} // namespace

AnaliseFormula AnalisaFormula(const QString& texto) {
    if (texto.isEmpty())
        return Recusa(QStringLiteral("fórmula vazia"));
    // "#" is tested before "(", so a parenthesis inside a coded text cannot send it to the grouped
    // reader.
    if (texto.startsWith(QLatin1Char('#')))
        return LeCodificada(texto);
    if (texto.contains(QLatin1Char('(')))
        return LeAgrupada(texto);
    QString erro;
    std::optional<Expressao> e = LeExpressao(texto, erro);
    if (!e)
        return Recusa(erro);
    Formula f;
    f.tipo = Formula::Tipo::Simples;
    f.texto = texto;
    f.simples = *e;
    return {f, {}};
}

} // namespace sheets
