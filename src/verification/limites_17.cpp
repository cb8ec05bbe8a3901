// Legal limits of sheet 17 (CSLL on real profit), quarters 1 to 4. Without rural
// activity the one-column set (codes "170..."); with it the two-column set (codes
// "173..."), column 1 the general activity and column 2 the rural one.

#include "data/banco_dados.h"
#include "shell/registros.h"
#include "verification/limites_fichas.h"
#include "verification/limites_motor.h"

using limites::Um;
using limites::Zero;
using motor::Valor;

namespace {

// Holds the tests of one quarter. A single object serves the whole loop: what is fixed for the
// declaration is read in the constructor, while the quarter and the two period texts are taken
// from the engine at each call. The caller must therefore refresh those texts before UmaColuna or
// DuasColunas.
class Ficha17 {
  public:
    // The first marked month and the sheet 05 variant do not depend on the quarter, so they are
    // read once here.
    explicit Ficha17(MotorLimites& motor) : m(motor), d(Declaracao_Atual) {
        primeiroMes = limites::PrimeiroMesMarcado(QStringLiteral("17"));
        variante05 = VarianteFicha(QStringLiteral("05"));
    }
    void UmaColuna();
    void DuasColunas();

  private:
    Valor L(int linha, int coluna = 1) { return m.ValorLinha(17, linha, coluna); }
    // Adds the general and rural columns for tests on the activity as a whole; a loss in one can
    // offset a profit in the other.
    Valor Ambas(int linha) { return L(linha, 1) + L(linha, 2); }
    Valor F04(int linha, int coluna) { return m.ValorLinha(4, linha, coluna); }
    Valor F05(int linha) { return m.ValorLinha(5, linha, 1); }
    // A sum over column 2 of the quarter's sheet-05 rows.
    Valor Soma05(const char* expressao) {
        return m.Soma(5, QString::fromLatin1(expressao), QStringLiteral("In_Coluna = 2 And In_Trimestre = ?"),
                      {m.TrimestreAtual});
    }
    static Valor Trinta(Valor v) { return v * Valor::DeBruto(3000); }

    // Returns the engine's own text by reference, so it is valid only after the caller has set it
    // for the quarter.
    const QString& Texto(int coluna) const { return coluna == 1 ? m.TextoPeriodoGeralAtual : m.TextoPeriodoRuralAtual; }
    // The general or rural form (column 1 or 2), with a line when given.
    void Grava(const char* codigo, int coluna, std::optional<int> linha = {}, int flag = 0) {
        // The column does no more than choose the period text. The optional number is not always a
        // line: the start-date tests pass the calendar year in it.
        GravaPendencia(QString::fromLatin1(codigo), m.FichaSelecionada, {.sequencia = Texto(coluna), .linha = linha});
        MarcaParametroFiscal(flag);
    }
    // For findings that belong to neither column in particular; the text is the engine's period
    // form and not the general or rural one.
    void Periodo(const char* codigo, int flag = 0) {
        m.Periodo(QString::fromLatin1(codigo));
        MarcaParametroFiscal(flag);
    }
    // "001430" in the general or rural line form; the value flag when below or above.
    void Transportado(int linha, int coluna, int abaixo, int acima) {
        // A value of 10 against a transported 12 records "001430" and marks abaixo; 15 against 12
        // marks acima. Callers pass 0 for a side without a flag of its own, but the code is still
        // recorded on that side.
        const Valor v = L(linha, coluna), t = m.ValorTransporte(linha, coluna, m.TrimestreAtual);
        if (v != t)
            Grava("001430", coluna, linha);
        if (v < t)
            MarcaParametroValor(abaixo);
        if (v > t)
            MarcaParametroValor(acima);
    }

    bool AplicaLinha62() const;
    bool LinhaAplicavel(int linha) const;
    void Linha65(const char* codigo30, const char* codigoOutra);
    bool IniciaDepoisDeJaneiro() const;
    bool PrimeiroPeriodoCorre();
    // The 15 % test of a column: the code when line 61 > 0 and line 62 = 0.
    void Quinze(const char* anual, const char* segundo, int coluna);

    // Both members are references, so the engine and the current declaration must outlive the
    // object, and changes in them are seen at once.
    MotorLimites& m;
    const RegDeclaracao& d;
    int primeiroMes = 0;
    QString variante05;
};

bool Ficha17::AplicaLinha62() const {
    if (d.In_PJ_Sujeita_Aliquota_CSLL_15 == "2")
        return true;
    if (d.In_PJ_Sujeita_Aliquota_CSLL_15 != "1")
        return false;
    // An annual assessment is compared only if the first marked month is May or later.
    if (d.In_Forma_Apuracao == "1")
        return primeiroMes > 4;
    // With a first month before May, quarter 2 alone is left out, and Quinze covers that quarter;
    // from May on, all quarters are compared.
    if (d.In_Forma_Apuracao == "2")
        return primeiroMes < 5 ? m.TrimestreAtual != 2 : true;
    return false;
}

bool Ficha17::LinhaAplicavel(int linha) const {
    if (Qualificacao_Geral(d.In_Qualificacao_PJ))
        return linha != 29 && linha != 48;
    return linha != 22 && linha != 23 && linha != 35 && linha != 44;
}

void Ficha17::Linha65(const char* codigo30, const char* codigoOutra) {
    const bool acima = Trinta(L(64)) < L(65);
    // The codes given by the caller serve qualification "1" alone; the others record "170570" in
    // the period form in both column sets.
    if (d.In_Qualificacao_PJ != "1") {
        if (acima)
            Periodo("170570", 56);
        return;
    }
    const QString atividade = d.Co_Atividade_Economica.texto().trimmed();
    if (atividade.isEmpty())
        return;
    if (atividade == QLatin1String("6622300")) {
        if (acima)
            Grava(codigo30, 1, {}, 56);
    } else if (L(65) > Zero)
        Grava(codigoOutra, 1, {}, 57);
}

bool Ficha17::IniciaDepoisDeJaneiro() const {
    const QString inicio = d.Da_Periodo_Inicial.texto();
    // The stored date has the day first and then the month. Putting year, month and day in order
    // lets the numbers compare as dates: "1503" becomes the year followed by 0315, which is after
    // 0101, while 1 January itself is not later.
    const QString data = m.AnoDeclaracaoVerificada + inicio.mid(2, 2) + inicio.mid(0, 2);
    // Both read as numbers; a date that holds none reads 0 and starts no later.
    return (AnoCalendarioAtual + QStringLiteral("0101")).toLongLong() < data.toLongLong();
}

// Says whether this quarter is the one for the start-date test, and remembers the answer in the
// engine. In a quarterly assessment just the first quarter that is not arbitrated qualifies: with
// "1100" that is quarter 3, and quarter 4 then finds the flag set. An annual assessment always
// qualifies.
bool Ficha17::PrimeiroPeriodoCorre() {
    const int q = m.TrimestreAtual;
    const QString arbitrados = d.In_Trimestres_Arbitramento.texto();
    // The range test on q must stay ahead of arbitrados[q - 1], because quarter 1 is position 0
    // and a quarter of 0 would index before the text.
    const bool corre = d.In_Forma_Apuracao == "1" ||
                       (d.In_Forma_Apuracao == "2" && q >= 1 && q <= 4 && arbitrados[q - 1] == QLatin1Char('0') &&
                        !m.PeriodoInicial17Verificado);
    if (corre)
        m.PeriodoInicial17Verificado = true;
    return corre;
}

void Ficha17::Quinze(const char* anual, const char* segundo, int coluna) {
    if (d.In_PJ_Sujeita_Aliquota_CSLL_15 != "1" || primeiroMes > 4 || !(L(61, coluna) > Zero && L(62, coluna) == Zero))
        return;
    // An annual assessment records its code in each quarter visited; a quarterly one records only
    // in quarter 2, the one holding the change of month from April to May.
    if (d.In_Forma_Apuracao == "1")
        Grava(anual, coluna);
    else if (d.In_Forma_Apuracao == "2" && m.TrimestreAtual == 2)
        Grava(segundo, coluna);
}

// The order of the tests is the order in which codes are recorded: floors from sheets 04 and 05,
// limits and totals, the start date, and last the transported lines.
void Ficha17::UmaColuna() {
    const int q = m.TrimestreAtual;
    const bool a05 = variante05 == QLatin1String("05A");
    if (a05 && L(5) < F04(12, 2) + F04(36, 2) + F05(25) - Um)
        Grava("170505", 1, {}, 47);
    std::optional<Valor> b;
    if (a05)
        b = F05(9) + Soma05("Linha_07 + Linha_08 + Linha_15 + Linha_16 + Linha_20 + Linha_21");
    else if (variante05 == QLatin1String("05B"))
        b = F05(10) + Soma05("Linha_08 + Linha_09 + Linha_17 + Linha_18 + Linha_22");
    else if (variante05 == QLatin1String("05C"))
        b = F05(16) + Soma05("Linha_07 + Linha_14 + Linha_15");
    if (b && L(6) < *b - Um)
        Grava("170530", 1, {}, 49);
    if (d.Co_Natureza_Juridica != "2143" && L(35) > Zero)
        Grava("170540", 1, {}, 51);
    if (L(58) < Zero && L(49) > Zero)
        Periodo("170545", 52);
    if (L(58) < Zero && L(50) > Zero)
        Periodo("170548", 53);
    if (L(58) > Zero && Trinta(L(55)) + Um < L(59) + L(60))
        Grava("170550", 1, {}, 54);
    Linha65("170570", "170575");
    if (d.In_Forma_Apuracao == "1" && L(40) > Zero)
        Grava("170110", 1);
    else if (d.In_Forma_Apuracao == "2" && q == 4 && L(40) > Zero)
        Grava("170120", 1);
    const Valor a = m.Soma(17, QStringLiteral("Linha_65 + Linha_66 + Linha_67 + Linha_68 + Linha_69"),
                           QStringLiteral("In_Trimestre = ?"), {q});
    if (a > Zero && L(64) < a)
        Periodo("170100");
    if (L(58) > Zero && L(58) < L(59) + L(60))
        Grava("170280", 1);
    if (L(58) < Zero && L(59) + L(60) > Zero)
        Grava("170290", 1);
    if (PrimeiroPeriodoCorre() && L(59) + L(60) > Zero && IniciaDepoisDeJaneiro())
        Grava("170300", 1, AnoCalendarioAtual.toInt());
    Quinze("170310", "170320", 1);
    if (AplicaLinha62())
        Transportado(62, 1, 111, 0);
    // Line lists of column 1: positions from 31 by 2, every line counted.
    int posicao = 31;
    QList<int> primeiras{1, 2, 3};
    for (int linha = 8; linha <= 29; ++linha)
        primeiras << linha;
    for (int linha : primeiras) {
        if (LinhaAplicavel(linha)) {
            const int flag = linha == 29 ? 131 : posicao;
            if (linha <= 3)
                Transportado(linha, 1, flag, 0);
            else
                Transportado(linha, 1, flag, flag);
        }
        posicao += 2;
    }
    // Lines 34 to 48: positions from 80, counting only the lines compared.
    posicao = 80;
    for (int linha = 34; linha <= 48; ++linha) {
        if (!LinhaAplicavel(linha))
            continue;
        const int flag = linha == 48 ? 132 : posicao;
        Transportado(linha, 1, flag, flag);
        posicao += 2;
    }
}

// Repeats the tests of the one-column set by activity and adds those that exist only between two
// activities. A finding in one column is recorded with that column's text, one on the total of
// both with the period form.
void Ficha17::DuasColunas() {
    const int q = m.TrimestreAtual;
    const bool a05 = variante05 == QLatin1String("05A");
    if (a05 && L(5, 1) < F04(12, 2) + F04(36, 2) + F05(25) - Um)
        Grava("173510", 1, {}, 47);
    if (a05 && L(5, 2) < F05(49) - Um)
        Grava("173515", 2, {}, 48);
    if (a05 && L(6, 1) < F05(9) + Soma05("Linha_07 + Linha_08 + Linha_15 + Linha_16 + Linha_20 + Linha_21") - Um)
        Grava("173520", 1, {}, 49);
    if (a05 && L(6, 2) < Soma05("Linha_37 + Linha_43 + Linha_44 + Linha_46 + Linha_47") - Um)
        Grava("173525", 2, {}, 50);
    if (d.Co_Natureza_Juridica != "2143" && Ambas(35) > Zero)
        Periodo("173540", 51);
    if (Ambas(58) < Zero && Ambas(49) > Zero)
        Periodo("173545", 52);
    if (Ambas(58) < Zero && Ambas(50) > Zero)
        Periodo("173548", 53);
    if (L(58, 1) > Zero && Trinta(L(55, 1)) + Um < L(59, 1) + L(60, 1))
        Grava("173550", 1, {}, 54);
    if (L(58, 2) > Zero && Trinta(L(55, 2)) + Um < L(59, 2))
        Grava("173555", 2, {}, 55);
    Linha65("173570", "173575");
    // Null stands for a quarter without this test, such as quarters 1 to 3 of a quarterly
    // assessment. Otherwise both columns share the code and differ in the period text.
    const char* linha40 = d.In_Forma_Apuracao == "1" ? "173110"
                          : d.In_Forma_Apuracao == "2" && q == 4 ? "173120"
                                                                 : nullptr;
    if (linha40 && L(40, 1) > Zero)
        Grava(linha40, 1);
    if (linha40 && L(40, 2) > Zero)
        Grava(linha40, 2);
    if (L(40, 2) > Zero)
        Grava("173090", 2);
    // The filter on column 1 keeps the rural row of the same quarter out of the sum.
    const Valor a = m.Soma(17, QStringLiteral("Linha_65 + Linha_66 + Linha_67 + Linha_68 + Linha_69"),
                           QStringLiteral("In_Trimestre = ? And In_Coluna = 1"), {q});
    if (a > Zero && L(64, 1) < a)
        Grava("173100", 1);
    // Compensation between the activities.
    const Valor g55 = L(55, 1), g57 = L(57, 1), r55 = L(55, 2), r56 = L(56, 2);
    if (g55 >= Zero && g55 < g57) Grava("173130", 1);
    if (g55 < Zero && g57 > Zero) Grava("173140", 1);
    if (r55 < Zero && -r55 < g57) Grava("173150", 1);
    if (g57 > Zero && r55 > Zero) Grava("173160", 1);
    if (r55 >= Zero && r55 < r56) Grava("173210", 2);
    if (r55 < Zero && r56 > Zero) Grava("173220", 2);
    if (g55 < Zero && -g55 < r56) Grava("173230", 2);
    if (g55 > Zero && r56 > Zero) Grava("173240", 2);
    // Lines the rural activity may not hold.
    int contador = 50;
    for (int linha : {8, 9, 15, 24, 45}) {
        QByteArray codigo;
        if (linha == 24)
            codigo = "173085";
        else if (linha == 45)
            codigo = "173095";
        else {
            contador += 10;
            codigo = QByteArray("1730") + QByteArray::number(contador);
        }
        if (L(linha, 2) > Zero)
            Grava(codigo.constData(), 2, linha);
    }
    if (PrimeiroPeriodoCorre() && IniciaDepoisDeJaneiro()) {
        if (L(59, 1) > Zero || L(60, 1) > Zero)
            Grava("173190", 1, AnoCalendarioAtual.toInt());
        if (L(59, 2) > Zero || L(60, 2) > Zero)
            Grava("173270", 2, AnoCalendarioAtual.toInt());
    }
    Quinze("173310", "173320", 1);
    Quinze("173315", "173325", 2);
    for (int coluna : {1, 2}) {
        const Valor l58 = L(58, coluna), l5960 = L(59, coluna) + L(60, coluna);
        if (l58 >= Zero && l58 < l5960)
            Grava(coluna == 1 ? "173170" : "173250", coluna);
        if (l58 < Zero && l5960 > Zero)
            Grava(coluna == 1 ? "173180" : "173260", coluna);
    }
    Transportado(57, 1, 0, 110);
    if (AplicaLinha62())
        Transportado(62, 1, 111, 0);
    Transportado(56, 2, 0, 109);
    if (AplicaLinha62())
        Transportado(62, 2, 112, 0);
    // Line lists of both columns: positions from 31 (column 1) or 32 (column 2), by 2,
    // by 3 after line 28.
    QList<int> linhas{1, 2, 3};
    for (int linha = 8; linha <= 28; ++linha)
        linhas << linha;
    for (int linha = 34; linha <= 47; ++linha)
        linhas << linha;
    for (int coluna : {1, 2}) {
        int posicao = 30 + coluna;
        for (int linha : linhas) {
            Transportado(linha, coluna, posicao, linha == 1 ? 0 : posicao);
            posicao += linha == 28 ? 3 : 2;
        }
    }
}

} // namespace

// Prepares the state shared by the quarters, then hands each one to the column set chosen by the
// rural activity indicator.
void LimitesFicha17(MotorLimites& m) {
    m.SelecionaFicha(QStringLiteral("17"));
    if (m.FichaSelecionada.isEmpty())
        return;
    // The flag lives in the engine and outlasts the call; left set by an earlier run, it would
    // suppress the start-date test of a quarterly assessment.
    m.PeriodoInicial17Verificado = false;
    m.Retencao54(17, QStringLiteral("Linha_72 + Linha_73"), 2, QStringLiteral("540270"));
    m.Retencao54(17, QStringLiteral("Linha_70 + Linha_71"), 1, QStringLiteral("540280"));
    Ficha17 f(m);
    const bool rural = Declaracao_Atual.In_AtivRural != "0";
    m.LacoTrimestres(
        m.Ficha(17),
        [&] {
            // Both texts are renewed for the quarter before the tests run, because Grava takes its
            // period text from them.
            m.TextoPeriodoGeralAtual = m.TextoPeriodoGeral();
            m.TextoPeriodoRuralAtual = m.TextoPeriodoRural();
            if (rural)
                f.DuasColunas();
            else
                f.UmaColuna();
        },
        1);
}
