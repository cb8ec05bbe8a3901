/*
 * Turns the short texts of the rule tables into declaration choices and record fields, and hands
 * them to Importa. Escolhe rewrites the open declaration, which the rules then see; the table form
 * of Confere calls it before each case. Confere with a sheet and fields, and Grava, leave the
 * declaration alone, so they run under the choices set last. Confere cancels its row, while Grava
 * stores it for later checks to find.
 */
#include "registro_teste.h"

#include <QRegularExpression>

namespace {

// "a=1 b='x y'" as (name, value) pairs; a quoted value is text, another a number
// (or its text as written, soTexto).
Campos Pares(const QString& texto, bool soTexto = false)
{
    // The quoted forms come first: \S+ tried earlier would cut 'x y' at the blank.
    static const QRegularExpression re(QStringLiteral(R"((\w+)=('[^']*'|"[^"]*"|\S+))"));
    Campos pares;
    for (auto it = re.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        const QString v = m.captured(2);
        // Drops the two quotes: 'AC' has 4 characters, and mid(1, 2) leaves AC. Unquoted,
        // Linha_43=1.5 becomes the number 1.5, or stays text under soTexto.
        if (v.startsWith(QLatin1Char('\'')) || v.startsWith(QLatin1Char('"')))
            pares.append({m.captured(1), v.mid(1, v.size() - 2)});
        else if (soTexto)
            pares.append({m.captured(1), v});
        else
            pares.append({m.captured(1), v.toDouble()});
    }
    return pares;
}

} // namespace

void RegrasTeste::Escolhe(const QString& escolhas)
{
    RegDeclaracao& d = Declaracao_Atual;
    // d refers to the open declaration, so this wipes the choices of the previous case.
    d = base;
    // Read as text because the choices are codes: E=01 as a number would lose its zero.
    for (const auto& [nome, valor] : Pares(escolhas, true)) {
        const QString v = valor.toString();
        if (nome == QLatin1String("F"))
            d.In_Forma_Tributacao = v;
        else if (nome == QLatin1String("A"))
            d.In_Forma_Apuracao = v;
        else if (nome == QLatin1String("Q"))
            d.In_Qualificacao_PJ = v;
        else if (nome == QLatin1String("E"))
            d.In_Tipo_Entidade_Imunes_Isentas = v;
        else if (nome == QLatin1String("RTT"))
            d.In_Optante_RTT = v;
        else if (nome == QLatin1String("RUR"))
            d.In_AtivRural = v;
        else if (nome == QLatin1String("REF"))
            d.In_Refis = v;
        else if (nome == QLatin1String("LE"))
            d.In_Lucro_Exterior = v;
        else if (nome == QLatin1String("IR"))
            d.In_Isencao_Reducao = v;
        else if (nome == QLatin1String("T"))
            d.In_Trimestres_Apuracao_IR_CSLL = v;
        else if (nome == QLatin1String("MP"))
            d.In_Meses_Periodo = v;
        else if (nome == QLatin1String("MR"))
            d.In_Meses_Real = v;
        else if (nome == QLatin1String("INI"))
            d.Da_Periodo_Inicial = v;
        else if (nome == QLatin1String("FIM"))
            d.Da_Periodo_Final = v;
        else
            ADD_FAILURE() << "escolha desconhecida: " << nome.toStdString();
    }
}

QString RegrasTeste::Confere(const QString& ficha, const QString& campos)
{
    return Importa(ficha, Pares(campos), false);
}

void RegrasTeste::Confere(std::initializer_list<CasoRegra> casos)
{
    for (const CasoRegra& c : casos) {
        SCOPED_TRACE(c.nome);
        Escolhe(QString::fromUtf8(c.escolhas));
        EXPECT_EQ(Confere(QString::fromUtf8(c.ficha), QString::fromUtf8(c.campos)), QString::fromUtf8(c.esperado));
    }
}

// A refused record fails the test but does not stop it, and the row is then not stored.
void RegrasTeste::Grava(const QString& ficha, const QString& campos)
{
    EXPECT_EQ(Importa(ficha, Pares(campos), true), QString()) << ficha.toStdString();
}
