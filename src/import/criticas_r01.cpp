// The identification record R01: a format pass over every field by itself, then,
// when that found nothing, the consistency of the fields with each other. Any issue
// ends the import: nothing of the file is stored.
#include "declaration/regras_identificacao.h"
#include "import/criticas_comum.h"
#include "shell/utilitarios.h"

namespace importacao {

using namespace criticas;

namespace {

// Works on one R01 record, cut into fields when the object is built. Both passes write their
// issues to the run and return nothing, so the caller learns the result from there.
class ChecagemR01 {
  public:
    // Padding to 122 columns lets a short record be cut like a full one, its missing fields
    // reading as blanks. The year comes from the situation in column 23 and completes the dates
    // that the record gives without one.
    explicit ChecagemR01(Execucao& exec)
        : exec_(exec), r_(exec.RegR01TXT.leftJustified(122, QLatin1Char(' '))),
          ano_(AnoSituacao(Col(r_, 23))), id_(Identificacao())
    {
    }

    void Formato();
    // Needs a clean Formato first: it compares and cuts dates without checking their digits again.
    void Consistencia();

  private:
    // Both ends are included, so C(25, 36) is the 12 characters of the receipt number.
    QString C(int ini, int fim) const { return Col(r_, ini, fim); }
    QString C(int coluna) const { return Col(r_, coluna); }
    // The option flag of a layout order 19 to 41 (columns 63 to 85).
    QString Opcao(int ordem) const { return C(ordem + 44); }
    bool Forma(const char* lista) const { return NaLista(C(52), QLatin1String(lista)); }
    // Also raises ErroHeaderR01, so checks that call this need not set the flag themselves.
    void Erro(const char* codigo, int ordem)
    {
        exec_.grava_erro(NivelErro, exec_.SeqRegistro, QStringLiteral("R01"), ordem,
                         QLatin1String(codigo), exec_.Declaracao_Temporaria);
        exec_.ErroHeaderR01 = true;
    }
    // Format failures share the code 900240; the layout order tells which field is wrong.
    void Formato(bool ok, int ordem)
    {
        if (!ok)
            Erro("900240", ordem);
    }
    // The date is DDMM and takes its year from ano_, so 2902 passes only in a leap year. The
    // digits are tested before the date is built.
    bool DataSituacao(const QString& ddmm) const { return SoDigitos(ddmm) && ValidaData(ddmm + ano_); }
    IdentificacaoR01 Identificacao() const;
    // Whether the field of the order passes the shared format rules that tie it to the
    // other fields.
    bool Passa(int ordem) const;
    // The shared consistency checks numbered de to ate, each recording its issue.
    void Regras(int de, int ate);

    void Termino();
    void Desenquadramento();

    // The order of these members matters: r_ is cut to find the year, and Identificacao reads r_
    // and exec_, so id_ must stay last.
    Execucao& exec_;
    const QString r_;
    const QString ano_;
    const IdentificacaoR01 id_;
};

// Hands the record to the shared identification rules in the form they expect, blanks removed from
// the entity type, with the database for them to query.
IdentificacaoR01 ChecagemR01::Identificacao() const
{
    IdentificacaoR01 r;
    r.situacao = C(23);
    r.evento = C(37);
    r.inicio = C(42, 45);
    r.fim = C(46, 49);
    r.refis = C(50);
    r.forma = C(52);
    r.qualificacao = C(53);
    r.apuracao = C(54);
    r.arbitrados = C(55, 58);
    r.regimes = C(59, 62);
    r.opcoes = C(63, 85);
    r.entidade = C(86, 87).remove(QLatin1Char(' '));
    r.desenquadramento = C(88);
    r.csll15 = C(111);
    r.rtt = C(112);
    r.banco = &exec_.banco;
    return r;
}

// A field without a format rule passes. The code a rule answers is dropped, since the caller
// reports 900240 for the field.
bool ChecagemR01::Passa(int ordem) const
{
    for (const RegraIdentificacao& regra : Regras_Identificacao())
        if (regra.passo == PassoR01::Formato && regra.ordem == ordem && !regra.critica(id_, ordem).isEmpty())
            return false;
    return true;
}

// Does not stop at the first failure, so one call can record several issues. They come in the
// order of the rule list, not by check number.
void ChecagemR01::Regras(int de, int ate)
{
    for (const RegraIdentificacao& regra : Regras_Identificacao())
        if (regra.passo == PassoR01::Consistencia && regra.checagem >= de && regra.checagem <= ate)
            if (const QString codigo = regra.critica(id_, regra.ordem); !codigo.isEmpty())
                Erro(codigo.toLatin1().constData(), regra.ordem);
}

void ChecagemR01::Formato()
{
    const auto um = [&](int coluna, const char* lista) { return NaLista(C(coluna), QLatin1String(lista)); };
    // Tests a run of one-column fields as a whole, so several bad columns among 55 to 58 still
    // give a single issue.
    const auto cada = [&](int ini, int fim, const char* lista) {
        for (int c = ini; c <= fim; ++c)
            if (!um(c, lista))
                return false;
        return true;
    };
    Formato(C(4) == QLatin1String(" "), 2);
    // The trim drops the blank that column 4 must hold, leaving four zeros from columns 5 to 8.
    // Five zeros fail here as well as in the test above.
    Formato(C(4, 8).trimmed() == QLatin1String("0000"), 3);
    Formato(SoDigitos(C(9, 22)) && ValidaCNPJ(C(9, 22)), 4);
    Formato(um(23, "0 1"), 5);
    Formato(um(24, "0 1"), 6);
    Formato(SoDigitos(C(25, 36)), 7);
    Formato(Passa(8), 8);
    // 0000 stands for no event date; whether one is required depends on the situation and is left
    // to Consistencia.
    Formato(C(38, 41) == QLatin1String("0000") || DataSituacao(C(38, 41)), 9);
    Formato(DataSituacao(C(42, 45)), 10);
    Formato(DataSituacao(C(46, 49)), 11);
    Formato(um(50, "0 1"), 12);
    Formato(um(51, "0 1"), 13);
    Formato(um(52, "1 2 3 4 5 6 7 8 9"), 14);
    Formato(Passa(15), 15);
    Formato(um(54, "0 1 2 3"), 16);
    Formato(cada(55, 58, "0 1"), 17);
    Formato(cada(59, 62, "0 1 2 3 4"), 18);
    // The value is tested before the shared rules, and a flag that fails either test gives one
    // issue.
    for (int ordem = 19; ordem <= 41; ++ordem)
        Formato(NaLista(Opcao(ordem), QStringLiteral("0 1")) && Passa(ordem), ordem);
    Formato(Passa(42), 42);
    Formato(um(88, "0 1"), 43);
    const QString desenq = C(89, 96);
    // Either all zeros or a real DDMMYYYY date whose last four digits are the calendar or the
    // exercise year.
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
        // A result of 2 is read as the second date being the later one. When the exclusion falls
        // after the start, the period must end on the day before it: 0107 asks for 3006. That day
        // takes its year from ano_.
        if (ComparaDatas(C(42, 45) + ano_, des, 8, 0) == 2 &&
            fim != Dia_Anterior(des.mid(0, 2), des.mid(2, 2), des.mid(4, 4)) + ano_)
            Erro("900325", 11);
    } else if (C(88) == QLatin1String("0")) {
        // Without an exclusion, a normal situation must end on 3112 and a special one on the event
        // date of columns 38 to 41.
        if (C(23) == QLatin1String("0") && C(46, 49) != QLatin1String("3112"))
            Erro("900310", 11);
        else if (C(23) == QLatin1String("1") && C(46, 49).trimmed() != C(38, 41).trimmed())
            Erro("900320", 11);
    } else if (imune && C(88) == QLatin1String("1") && ValidaData(des) && des != fim) {
        // For forms 6 and 7 the period ends on the exclusion date itself, not the day before. A
        // zeroed date fails ValidaData and is left to Desenquadramento.
        Erro("900300", 11);
    }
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
    // The flag says yes but no date is given. Returning here keeps the year and order tests below
    // from working on zeros.
    if (zeros) {
        Erro("900490", 44);
        return;
    }
    const QString ano = des.mid(4, 4);
    const QString situacao = C(23);
    // A normal situation may not carry a date in the exercise year, nor a special one a date in
    // the calendar year; within the exercise year the date may not be later than the event.
    if (situacao == QLatin1String("0") && ano == AnoExercicioAtual)
        Erro("900495", 44);
    else if (situacao == QLatin1String("1") && ano == AnoCalendarioAtual)
        Erro("900493", 44);
    else if (situacao == QLatin1String("1") && ano == AnoExercicioAtual &&
             ComparaDatas(C(38, 41) + AnoExercicioAtual, des, 8, 0) == 2)
        Erro("900505", 44);
    const QString inicio = C(42, 45) + ano_;
    const bool inicioDepois = ComparaDatas(des, inicio, 8, 0) == 2;
    // Runs in addition to the tests above, so one date can give two issues. With start and
    // exclusion both on the same day, forms 6 and 7 pass and the others get 900485.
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
    // An original carries twelve zeros as its receipt; type 1 must carry a number, whose last two
    // digits are verified by modulo 11 below.
    if (tipo == QLatin1String("0") && recibo != zeros12)
        Erro("900255", 7);
    if (tipo == QLatin1String("1") && recibo == zeros12)
        Erro("900900", 7);
    if (tipo == QLatin1String("1") && !(ConfereDigitoMod11(C(25, 36), 11, 9) && ConfereDigitoMod11(C(25, 36), 12, 9)))
        Erro("900240", 7);

    // Situation 0 demands event 0 and date 0000, situation 1 demands both to be filled; each
    // mismatch is reported on its own field.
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

    // Checks 10 to 27: qualification, assessment, quarters, answers and entity type.
    Regras(10, 27);
    Desenquadramento();

    // Checks 29 to 31: the CSLL 15 % and RTT answers against the assessment.
    Regras(29, 31);
}

} // namespace

void Critica_R01(Execucao& exec)
{
    RotinaAtual = QStringLiteral("(Critica_R01)");
    ChecagemR01 checagem(exec);
    // Comparing with the count at the start keeps issues recorded earlier in the run from blocking
    // the second pass.
    const qsizetype antes = exec.problemas.size();
    checagem.Formato();
    if (exec.problemas.size() != antes)
        return;
    checagem.Consistencia();
}

} // namespace importacao
