// The identification record R01: a format pass over every field by itself, then,
// when that found nothing, the consistency of the fields with each other. Any issue
// ends the import: nothing of the file is stored.
#include "declaration/criticas_nova.h"
#include "declaration/periodos.h"
#include "import/criticas_comum.h"
#include "shell/utilitarios.h"

namespace importacao {

using namespace criticas;

namespace {

class ChecagemR01 {
  public:
    explicit ChecagemR01(Execucao& exec)
        : exec_(exec), r_(exec.RegR01TXT.leftJustified(122, QLatin1Char(' '))),
          ano_(AnoSituacao(Col(r_, 23)))
    {
    }

    void Formato();
    void Consistencia();

  private:
    QString C(int ini, int fim) const { return Col(r_, ini, fim); }
    QString C(int coluna) const { return Col(r_, coluna); }
    // The option flag of a layout order 19 to 41 (columns 63 to 85).
    QString Opcao(int ordem) const { return C(ordem + 44); }
    bool Forma(const char* lista) const { return NaLista(C(52), QLatin1String(lista)); }
    void Erro(const char* codigo, int ordem)
    {
        exec_.grava_erro(NivelErro, exec_.SeqRegistro, QStringLiteral("R01"), ordem,
                         QLatin1String(codigo), exec_.Declaracao_Temporaria);
        exec_.ErroHeaderR01 = true;
    }
    void Formato(bool ok, int ordem)
    {
        if (!ok)
            Erro("900240", ordem);
    }
    bool DataSituacao(const QString& ddmm) const { return SoDigitos(ddmm) && ValidaData(ddmm + ano_); }

    void Termino();
    void Trimestres();
    void Entidade();
    void Desenquadramento();

    Execucao& exec_;
    const QString r_;
    const QString ano_;
};

void ChecagemR01::Formato()
{
    const auto um = [&](int coluna, const char* lista) { return NaLista(C(coluna), QLatin1String(lista)); };
    const auto cada = [&](int ini, int fim, const char* lista) {
        for (int c = ini; c <= fim; ++c)
            if (!um(c, lista))
                return false;
        return true;
    };
    Formato(C(4) == QLatin1String(" "), 2);
    Formato(C(4, 8).trimmed() == QLatin1String("0000"), 3);
    Formato(SoDigitos(C(9, 22)) && ValidaCNPJ(C(9, 22)), 4);
    Formato(um(23, "0 1"), 5);
    Formato(um(24, "0 1"), 6);
    Formato(SoDigitos(C(25, 36)), 7);
    Formato(um(37, "0 1 2 3 4 5 6"), 8);
    Formato(C(38, 41) == QLatin1String("0000") || DataSituacao(C(38, 41)), 9);
    Formato(DataSituacao(C(42, 45)), 10);
    Formato(DataSituacao(C(46, 49)), 11);
    Formato(um(50, "0 1"), 12);
    Formato(um(51, "0 1"), 13);
    Formato(um(52, "1 2 3 4 5 6 7 8 9"), 14);
    Formato(Qualificacao_Aceita(C(53)), 15);
    Formato(um(54, "0 1 2 3"), 16);
    Formato(cada(55, 58, "0 1"), 17);
    Formato(cada(59, 62, "0 1 2 3 4"), 18);
    const bool imune = Forma("6 7");
    for (int ordem = 19; ordem <= 41; ++ordem) {
        bool ok = NaLista(Opcao(ordem), QStringLiteral("0 1"));
        if (imune && NaLista(QString::number(ordem), QStringLiteral("28 29 30 31 35")))
            ok = ok && Opcao(ordem) == QLatin1String("0");
        // The trading-company answers, by the rule the new-declaration window offers them.
        if ((ordem == 40 || ordem == 41) && !Responde_Comercial_Exportadora(C(52), C(53)))
            ok = ok && Opcao(ordem) == QLatin1String("0");
        Formato(ok, ordem);
    }
    Formato(Tipo_Entidade_Aceito(C(86, 87)), 42);
    Formato(um(88, "0 1"), 43);
    const QString desenq = C(89, 96);
    Formato(desenq == QLatin1String("00000000") ||
                (SoDigitos(desenq) && ValidaData(desenq) &&
                 (desenq.mid(4) == AnoCalendarioAtual || desenq.mid(4) == AnoExercicioAtual)),
            44);
    Formato(um(111, "0 1 2"), 46);
    Formato(um(112, "0 1 2"), 47);
}

// Check 9: where the period must end.
void ChecagemR01::Termino()
{
    const QString fim = C(46, 49) + ano_;
    const QString des = C(89, 96);
    const bool imune = Forma("6 7");
    if (!imune && C(88) == QLatin1String("1")) {
        if (ComparaDatas(C(42, 45) + ano_, des, 8, 0) == 2 &&
            fim != Dia_Anterior(des.mid(0, 2), des.mid(2, 2), des.mid(4, 4)) + ano_)
            Erro("900325", 11);
    } else if (C(88) == QLatin1String("0")) {
        if (C(23) == QLatin1String("0") && C(46, 49) != QLatin1String("3112"))
            Erro("900310", 11);
        else if (C(23) == QLatin1String("1") && C(46, 49).trimmed() != C(38, 41).trimmed())
            Erro("900320", 11);
    } else if (imune && C(88) == QLatin1String("1") && ValidaData(des) && des != fim) {
        Erro("900300", 11);
    }
}

// Checks 17 and 18: the quarter flags of arbitration and of the IRPJ/CSLL regimes.
void ChecagemR01::Trimestres()
{
    const int primeiro = TrimestreDe(C(42, 45));
    const int ultimo = TrimestreDe(C(46, 49));
    const auto dentro = [&](int q) { return q >= primeiro && q <= ultimo; };
    // The first quarter outside (or inside) the period whose flag is (or is not) zero.
    const auto algumFora = [&](const QString& f, bool fora, bool zero) {
        for (int q = 1; q <= 4; ++q)
            if (dentro(q) != fora && (f[q - 1] == QLatin1Char('0')) == zero)
                return true;
        return false;
    };

    const QString arb = C(55, 58);
    if (Forma("4 5")) {
        if (algumFora(arb, true, false))
            Erro("900380", 17);
        bool todos0 = true, todos1 = true;
        for (int q = primeiro; q <= ultimo; ++q) {
            todos0 = todos0 && arb[q - 1] == QLatin1Char('0');
            todos1 = todos1 && arb[q - 1] == QLatin1Char('1');
        }
        if (todos0)
            Erro("900390", 17);
        else if (todos1)
            Erro("900400", 17);
    } else if (Forma("3")) {
        if (algumFora(arb, true, false))
            Erro("900380", 17);
        if (algumFora(arb, false, true))
            Erro("900420", 17);
    } else if (arb.trimmed() != QLatin1String("0000")) {
        Erro("900430", 17);
    }

    const QString reg = C(59, 62);
    if (Forma("8 9")) {
        if (algumFora(reg, true, false))
            Erro("900380", 18);
        if (algumFora(reg, false, true))
            Erro("900395", 18);
        if (Combinacao_Trimestres(exec_.banco, C(50), C(52), C(23), C(88), reg).isNull())
            Erro("900397", 18);
    } else if (reg != QLatin1String("0000")) {
        Erro("900445", 18);
    }
}

// Check 27: the entity type against the form of taxation, by the rule the
// new-declaration window holds its choices to.
void ChecagemR01::Entidade()
{
    const QString codigo = Critica_Tipo_Entidade(C(52), C(50), C(86, 87).remove(QLatin1Char(' ')));
    if (!codigo.isEmpty())
        Erro(codigo.toLatin1().constData(), 42);
}

// Check 28: the desenquadramento flag and its date.
void ChecagemR01::Desenquadramento()
{
    const QString flag = C(88);
    const QString des = C(89, 96);
    const bool zeros = des == QLatin1String("00000000");
    if (flag == QLatin1String("0")) {
        if (!zeros)
            Erro("900497", 44);
        return;
    }
    if (zeros) {
        Erro("900490", 44);
        return;
    }
    const QString ano = des.mid(4, 4);
    const QString situacao = C(23);
    if (situacao == QLatin1String("0") && ano == AnoExercicioAtual)
        Erro("900495", 44);
    else if (situacao == QLatin1String("1") && ano == AnoCalendarioAtual)
        Erro("900493", 44);
    else if (situacao == QLatin1String("1") && ano == AnoExercicioAtual &&
             ComparaDatas(C(38, 41) + AnoExercicioAtual, des, 8, 0) == 2)
        Erro("900505", 44);
    const QString inicio = C(42, 45) + ano_;
    const bool inicioDepois = ComparaDatas(des, inicio, 8, 0) == 2;
    if (Forma("6 7")) {
        if (inicioDepois)
            Erro("900290", 44);
    } else if (inicioDepois) {
        Erro("900295", 44);
    } else if (inicio == des) {
        Erro("900485", 44);
    }
}

void ChecagemR01::Consistencia()
{
    const QString tipo = C(24);
    const QString recibo = C(25, 36).remove(QLatin1Char(' '));
    const QString zeros12(12, QLatin1Char('0'));
    if (tipo == QLatin1String("0") && recibo != zeros12)
        Erro("900255", 7);
    if (tipo == QLatin1String("1") && recibo == zeros12)
        Erro("900900", 7);
    if (tipo == QLatin1String("1") && !(ConfereDigitoMod11(C(25, 36), 11, 9) && ConfereDigitoMod11(C(25, 36), 12, 9)))
        Erro("900240", 7);

    const QString situacao = C(23);
    if (situacao == QLatin1String("0") && C(37) != QLatin1String("0"))
        Erro("900250", 8);
    if (situacao == QLatin1String("1") && C(37) == QLatin1String("0"))
        Erro("900260", 8);
    if (situacao == QLatin1String("0") && C(38, 41) != QLatin1String("0000"))
        Erro("900270", 9);
    if (situacao == QLatin1String("1") && C(38, 41) == QLatin1String("0000"))
        Erro("900280", 9);
    // MMDD of the end against MMDD of the start.
    if (C(48, 49) + C(46, 47) < C(44, 45) + C(42, 43))
        Erro("900290", 11);
    Termino();

    const QString q = C(53), a = C(54), refis = C(50);
    const bool q23 = NaLista(q, QStringLiteral("2 3"));
    if (Forma("6 7") && q != QLatin1String("0"))
        Erro("900330", 15);
    if (Forma("1 2 3 4 5 8 9") && q == QLatin1String("0"))
        Erro("900340", 15);
    if ((Forma("2 5 8 9") || refis == QLatin1String("1")) && q23)
        Erro("900350", 15);
    if (Forma("1 4") && NaLista(a, QStringLiteral("0 3")))
        Erro("900360", 16);
    if (Forma("2 3 5") && NaLista(a, QStringLiteral("0 1 3")))
        Erro("900370", 16);
    if (Forma("6 7") && a == QLatin1String("0"))
        Erro("900365", 16);
    if (Forma("8 9") && NaLista(a, QStringLiteral("1 2 3")))
        Erro("900375", 16);
    Trimestres();

    const QString e = C(86, 87).remove(QLatin1Char(' '));
    const auto sim = [&](int ordem) { return Opcao(ordem) == QLatin1String("1"); };
    if ((Forma("6") || (Forma("7") && !NaLista(e, QStringLiteral("06 11 12")))) && sim(20))
        Erro("900355", 20);
    if (Forma("6 7") && sim(32))
        Erro("900330", 32);
    if (Opcao(32) == QLatin1String("0") && sim(33))
        Erro("900335", 33);
    if ((Forma("6 7") || (Forma("2 5") && refis == QLatin1String("0"))) && sim(34))
        Erro("900500", 34);
    if ((Forma("2 3 5 6 7") || q23) && sim(36))
        Erro("900440", 36);
    if ((Forma("1 3 4 6 7 8 9") || refis == QLatin1String("0") || q23) && sim(37))
        Erro("900443", 37);
    if ((Forma("2 3 5 6 7") || q23) && sim(38))
        Erro("900440", 38);
    if (Forma("2 3 5 6 7") && sim(39))
        Erro("900510", 39);
    Entidade();
    Desenquadramento();

    const bool um_ou_dois111 = NaLista(C(111), QStringLiteral("1 2"));
    if (a != QLatin1String("3") && C(111) == QLatin1String("0"))
        Erro("901170", 46);
    if (a == QLatin1String("3") && um_ou_dois111)
        Erro("901175", 46);
    const bool um_ou_dois112 = NaLista(C(112), QStringLiteral("1 2"));
    if (Forma("3")) {
        if (um_ou_dois112)
            Erro("901180", 47);
    } else if (a == QLatin1String("3")) {
        if (um_ou_dois112)
            Erro("901175", 47);
    } else if (C(112) == QLatin1String("0")) {
        Erro("901170", 47);
    }
}

} // namespace

void Critica_R01(Execucao& exec)
{
    RotinaAtual = QStringLiteral("(Critica_R01)");
    ChecagemR01 checagem(exec);
    const qsizetype antes = exec.problemas.size();
    checagem.Formato();
    if (exec.problemas.size() != antes)
        return;
    checagem.Consistencia();
}

} // namespace importacao
