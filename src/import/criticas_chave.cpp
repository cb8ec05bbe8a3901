// The key part of every record (sheet letter, period or order number, column, the
// declarant, and the IPI establishment), and the memory of the keys stored in the run
// that finds a record repeated.
#include "import/criticas_comum.h"

#include <algorithm>
#include <initializer_list>

namespace importacao {

using namespace criticas;

namespace {

bool Em(int n, std::initializer_list<int> fichas)
{
    return std::find(fichas.begin(), fichas.end(), n) != fichas.end();
}
bool Entre(int n, int de, int ate) { return n >= de && n <= ate; }

// A number of digits only within 1 and the maximum.
bool OrdemValida(const QString& texto, int maximo)
{
    // SoDigitos comes first because toInt alone would accept padding blanks: with a maximum of 30,
    // "0030" passes, while "30  ", "0000" and "0031" are refused.
    return SoDigitos(texto) && texto.toInt() >= 1 && texto.toInt() <= maximo;
}

// Checks the key part of one record. Each part reports through Erro and the next part still runs,
// so a single record can leave several issues; achou_ remembers that there was at least one. An
// object serves one record only, as achou_ is never reset.
class ChecagemChave {
  public:
    // The record is padded to 30 columns, the end of the key, so a short line is judged as if
    // blanks followed it. Columns 2-3 that are no number make n_ 0.
    ChecagemChave(Execucao& exec, const QString& registro)
        : exec_(exec), r_(registro.leftJustified(30, QLatin1Char(' '))), n_(Col(r_, 2, 3).toInt())
    {
    }
    bool Executa();

  private:
    bool F(const char* l) const { return NaLista(d_.In_Forma_Tributacao, QLatin1String(l)); }
    bool Q(const char* l) const { return NaLista(d_.In_Qualificacao_PJ, QLatin1String(l)); }
    void Erro(const char* codigo, int ordem)
    {
        exec_.grava_erro(NivelErro, exec_.SeqRegistro, r_.left(4), ordem, QLatin1String(codigo));
        achou_ = true;
    }
    void Letra();
    void Periodo();
    void Trimestre(int q);
    // Compares months only, taken from DDMM dates: a period from 0103 to 3009 accepts 3 to 9.
    bool MesDoPeriodo(int mes) const
    {
        return mes >= d_.Da_Periodo_Inicial.mid(2, 2).toInt() && mes <= d_.Da_Periodo_Final.mid(2, 2).toInt();
    }
    void Mensal();
    void Decendio();
    void Coluna();
    void Declarante();
    void Ultimas();

    Execucao& exec_;
    const RegDeclaracao& d_ = Declaracao_Atual;
    // Must stay declared before n_, whose initial value is cut from it.
    const QString r_;
    const int n_;
    bool achou_ = false;
};

// Sheets with variants leave the letter to Critica_LetraFicha, in capitals, so a small letter is
// judged like its capital. Sheet 62 has its letter fixed by the form of taxation, and the other
// sheets must have a blank there.
void ChecagemChave::Letra()
{
    const QString letra = Col(r_, 4);
    if (Em(n_, {4, 5, 6, 9, 12, 14, 18, 29, 36, 37, 51, 61})) {
        const int resposta = Critica_LetraFicha(exec_, Col(r_, 2, 4).toUpper());
        if (resposta == 1)
            Erro("900020", 2);
        else if (resposta == 2)
            Erro("900240", 2);
    } else if (n_ == 62) {
        if (letra != (F("6 7") ? QLatin1String("B") : QLatin1String("A")))
            Erro("900240", 2);
    } else if (letra != QLatin1String(" ")) {
        Erro("900240", 2);
    }
}

// The quarter rules, after a valid quarter q (0 to 4).
void ChecagemChave::Trimestre(int q)
{
    // Both tests index by t - 1, so quarter 0 has to be ruled out before either is asked.
    const auto periodo = [&](int t) { return d_.In_Trimestres_Periodo[t - 1] == u'1'; };
    const auto arbitrado = [&](int t) { return d_.In_Trimestres_Arbitramento[t - 1] == u'1'; };
    const bool geral = Em(n_, {4, 5, 6, 8, 9, 10, 12, 17, 27});
    // The first rule that fails is the only one reported. With "2" and form of taxation 4, quarter
    // 03 flagged in In_Trimestres_Arbitramento gives 900060 on sheet 06, while on sheet 15 it is
    // the missing flag that gives 900070.
    if (d_.In_Forma_Apuracao == "2") {
        if (q == 0)
            Erro("900240", 3);
        else if (!periodo(q))
            Erro("900050", 3);
        else if (((geral && F("4")) || (Em(n_, {13, 14}) && F("5"))) && arbitrado(q))
            Erro("900060", 3);
        else if (((n_ == 15 && F("4 5")) || (n_ == 18 && F("4"))) && !arbitrado(q))
            Erro("900070", 3);
    } else if (d_.In_Forma_Apuracao == "1") {
        // With "1" the sheets of the general group accept only quarter 00; sheets 13 and 14 have
        // no rule here.
        if (geral && q != 0)
            Erro("900080", 3);
        else if (n_ == 15 && q != 0 && !arbitrado(q))
            Erro("900070", 3);
        else if (n_ == 18 && F("6 7") && q != 0)
            Erro("900080", 3);
        else if (n_ == 18 && F("4") && q != 0 && !periodo(q))
            Erro("900050", 3);
        else if (n_ == 18 && F("4") && q != 0 && !arbitrado(q))
            Erro("900070", 3);
    }
}

void ChecagemChave::Mensal()
{
    const QString p = Col(r_, 5, 6);
    // The return keeps mes within 1 to 12, which the index into In_Meses_Arbitramento below
    // depends on.
    if (!OrdemValida(p, 12)) {
        Erro("900240", 3);
        return;
    }
    const int mes = p.toInt();
    if (!MesDoPeriodo(mes))
        Erro("900095", 3);
    else if (n_ != 62 && d_.In_Forma_Apuracao == "1" && F("4") && d_.In_Meses_Arbitramento[mes - 1] == u'1')
        Erro("900100", 3);
}

// Reads the same columns in two ways: 5-6 as a quarter, month or fixed "00", and 5-8 as the order
// number of a list sheet. The format is tested first, and only a well-formed quarter or month goes
// on to be compared with the declaration.
void ChecagemChave::Periodo()
{
    const QString p = Col(r_, 5, 6);
    const QString o = Col(r_, 5, 8);
    const auto trimestre = [&](const char* validos) {
        if (!NaLista(p, QLatin1String(validos)))
            Erro("900240", 3);
        else
            Trimestre(p.toInt());
    };
    const auto ordem = [&](int maximo) {
        if (!OrdemValida(o, maximo))
            Erro("900240", 3);
    };
    if (Em(n_, {2, 3})) {
        if (o.trimmed() != QLatin1String("0000"))
            Erro("900240", 3);
    } else if (Em(n_, {4, 5, 6, 8, 9, 10, 12, 17, 27})) {
        trimestre("00 01 02 03 04");
    } else if (Em(n_, {13, 14, 15})) {
        trimestre("01 02 03 04");
    } else if (n_ == 18) {
        trimestre(F("6 7") ? "00 01 02 03 04" : "01 02 03 04");
    } else if (Em(n_, {11, 16})) {
        Mensal();
    } else if (n_ == 20) {
        // Only the month's format is tested here; Decendio compares it with the establishment's
        // period.
        if (!OrdemValida(p, 12))
            Erro("900240", 3);
    } else if (Em(n_, {21, 22, 29, 61, 63, 64}) || Entre(n_, 35, 40) || Entre(n_, 46, 49)) {
        if (p != QLatin1String("00"))
            Erro("900240", 3);
    } else if (n_ == 62) {
        if (!F("6 7"))
            Mensal();
        else if (!(p.trimmed().isEmpty() || (SoDigitos(p.trimmed()) && p.toInt() == 0)))
            Erro("900240", 3);
    } else if (Em(n_, {19, 52, 54, 55, 56, 58, 59, 60})) {
        ordem(9999);
    } else if (Em(n_, {28, 50, 51, 53, 57}) || Entre(n_, 41, 45)) {
        ordem(999);
    } else if (Em(n_, {23, 25})) {
        ordem(100);
    } else if (Em(n_, {24, 26, 30, 32, 34})) {
        ordem(50);
    } else if (Em(n_, {31, 33})) {
        ordem(30);
    }
}

// Sheet 20: the ten-day part of the month against the establishment's period. When
// the period starts and ends in the record's month, both its ends bound the part.
void ChecagemChave::Decendio()
{
    const QString parte = Col(r_, 7, 8);
    if (!NaLista(parte, QStringLiteral("00 01 02 03"))) {
        Erro("900240", 4);
        return;
    }
    const int dec = parte.toInt();
    const int m = Col(r_, 5, 6).toInt();
    const QString ini = Estabelecimento_Atual.Da_Periodo_Inicial;
    const QString fim = Estabelecimento_Atual.Da_Periodo_Final;
    const int sd = ini.left(2).toInt(), sm = ini.mid(2, 2).toInt();
    const int ed = fim.left(2).toInt(), em = fim.mid(2, 2).toInt();
    bool fora;
    // For a period from 1503 to 2503, part 01 of month 03 is refused because day 15 is past the
    // 10th, and parts 02 and 03 pass because the end, day 25, is not before the 21st.
    if (dec >= 1 && (m == sm || m == em)) {
        fora = false;
        if (m == sm)
            fora = fora || (sd > 10 && dec == 1) || (sd > 20 && dec <= 2);
        if (m == em)
            fora = fora || (ed < 11 && dec >= 2) || (ed < 21 && dec == 3);
    } else {
        // Part 00, and any part of a month that is neither the first nor the last, needs only a
        // month inside the period.
        fora = m < sm || m > em;
    }
    if (fora)
        Erro("900120", 4);
}

// The list sheets are absent here because their columns 7-8 are the end of the order number,
// already tested by Periodo; sheet 20 goes to Decendio instead.
void ChecagemChave::Coluna()
{
    const QString c = Col(r_, 7, 8);
    const auto permite = [&](const char* lista) {
        if (!NaLista(c, QLatin1String(lista)))
            Erro("900240", 4);
    };
    if (Em(n_, {4, 6, 9, 17})) {
        permite("01 02");
        if (c == QLatin1String("02")) {
            if (Q("2 3"))
                Erro("900160", 4);
            else if (Q("1 4") && d_.In_AtivRural == "0" && n_ != 4)
                Erro("900180", 4);
        }
    } else if (Em(n_, {5, 27, 36, 37})) {
        permite("01 02");
    } else if (Em(n_, {8, 18, 29, 35, 38, 39, 40, 62, 63, 64}) || Entre(n_, 10, 16) || Entre(n_, 46, 49)) {
        permite("01");
    } else if (Em(n_, {21, 22})) {
        permite("01 02 03");
    } else if (n_ == 61) {
        if (F("1 4 8 9"))
            permite("01");
        else if (F("2 3 5"))
            permite("01 02");
    }
}

void ChecagemChave::Declarante()
{
    const bool listas = Em(n_, {2, 3, 19, 28}) || Entre(n_, 23, 26) || Entre(n_, 30, 34) ||
                        Entre(n_, 41, 45) || Entre(n_, 50, 60);
    // Layout order of the CNPJ field. On a list sheet columns 5-8 are one field, order 3, so the
    // CNPJ is field 4; elsewhere period and column are fields 3 and 4 and it moves to 5. The two
    // digits after it follow as base + 1 and base + 2.
    const int base = listas ? 4 : 5;
    if (Col(r_, 9, 22) != d_.Nu_CNPJ.texto())
        Erro("900190", base);
    const auto digito = [&](int coluna, const Fixo<1>& esperado, const char* codigo, int ordem) {
        const QString c = Col(r_, coluna);
        // isDigit also accepts digits of other scripts; the bound at '9' leaves only 0 to 9.
        if (!c[0].isDigit() || c[0].unicode() > '9')
            Erro("900240", ordem);
        else if (c != esperado.texto())
            Erro(codigo, ordem);
    };
    digito(23, d_.In_Situacao_Declaracao, "900200", base + 1);
    digito(24, d_.In_Retificadora, "900210", base + 2);
}

void ChecagemChave::Ultimas()
{
    // The establishment field follows the same shift as in Declarante: order 8 on sheets 20 to 22,
    // which have a column field, and 7 on the list sheets 23 to 26.
    if (Entre(n_, 20, 26) && Col(r_, 25, 30).trimmed() != exec_.EstabelecimentoTXT.trimmed())
        Erro("900795", n_ <= 22 ? 8 : 7);
    if (n_ == 29 && d_.In_Oper_Exterior_Pessoa == "0" && Col(r_, 25).trimmed() != QLatin1String("0"))
        Erro("900230", 8);
}

bool ChecagemChave::Executa()
{
    // A sheet number outside 2 to 64, or 7, has no key rules here and counts as sound.
    if (!Entre(n_, 2, 64) || n_ == 7)
        return true;
    Letra();
    Periodo();
    if (n_ == 20)
        Decendio();
    else
        Coluna();
    Declarante();
    Ultimas();
    return !achou_;
}

} // namespace

int CriticaChaveTXT(Execucao& exec, const QString& registro)
{
    RotinaAtual = QStringLiteral("(CriticaChaveTXT)");
    ChecagemChave checagem(exec, registro);
    return checagem.Executa() ? 0 : -1;
}

int VerificaDuplicataTXT(Execucao& exec, const QString& chave)
{
    RotinaAtual = QStringLiteral("(VerificaDuplicataTXT)");
    const QString k = chave.trimmed();
    const qint64 decl = Declaracao_Atual.In_Declaracao;
    // Cleared first, so that after a repeated key GravaChaveTXT finds it empty and stores nothing.
    exec.ChaveRegistro.clear();
    const auto conta = [&](const QString& sql, const QVariantList& p) { return exec.banco.Valor(sql, p).toLongLong(); };
    // The set in memory replaces the query for the whole key only; the R19 tests below still read
    // the table.
    if (exec.memoriaDaExecucao) {
        const auto gravadas = exec.chavesGravadas.constFind(decl);
        if (gravadas != exec.chavesGravadas.cend() && gravadas->contains(k))
            return 1;
    } else if (conta(QStringLiteral("Select count(*) from Chaves_TXT Where In_Declaracao = ? And Co_Chave = ?"),
                     {decl, k}) > 0) {
        return 1;
    }
    if (k.startsWith(QLatin1String("R19"))) {
        // The first 8 characters are the sheet code and order number, so "R19 0003" is found again
        // even when the rest of the key differs.
        if (conta(QStringLiteral("Select count(*) from Chaves_TXT Where In_Declaracao = ? And substr(Co_Chave, 1, 8) = ?"),
                  {decl, k.left(8)}) > 0)
            return 2;
        if (conta(QStringLiteral("Select count(*) from IPI_ESTABELECIMENTOS Where In_Declaracao = ? And "
                                 "Nu_CNPJ_Estabelecimento = ?"),
                  {decl, k.mid(24, 6)}) > 0)
            return 3;
    }
    exec.ChaveRegistro = k;
    return 0;
}

void GravaChaveTXT(Execucao& exec)
{
    RotinaAtual = QStringLiteral("(GravaChaveTXT)");
    const QString k = exec.ChaveRegistro.trimmed();
    if (k.isEmpty())
        return;
    const qint64 decl = Declaracao_Atual.In_Declaracao;
    // Inserted even when the keys are kept in memory, because the R19 order test queries this
    // table. Both copies hold the trimmed key, the form VerificaDuplicataTXT searches for.
    exec.banco.Execute(QStringLiteral("Insert into Chaves_TXT (In_Declaracao, Co_Chave) Values (?, ?)"), {decl, k});
    if (exec.memoriaDaExecucao)
        exec.chavesGravadas[decl].insert(k);
}

} // namespace importacao
