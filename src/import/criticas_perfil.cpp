// Which sheets and sheet variants the declaration being imported may hold: rule
// tables over its identification choices and over what the run has stored so far.
#include "import/criticas_comum.h"
#include "shell/fichas_declaracao.h"

#include <functional>

namespace importacao {

using namespace criticas;

namespace {

// The general refusal, used where the declaration's choices rule the sheet out or its sheet list
// lacks it; the more specific codes are written out in the rules.
const QString Recusa = QStringLiteral("900020");
const QString Aviso = QStringLiteral("900025"); // warned, and refused all the same

// The declaration's choices as the rules name them, and the rows the run stored.
struct Escolhas {
    // A reference to the global declaration, not a copy, so a rule reads the choices as they stand
    // when it runs.
    const RegDeclaracao& d = Declaracao_Atual;
    Execucao& exec;

    // The lists hold accepted values separated by blanks, so F("1 4") is true for value 1 or value
    // 4. E works on two-character values such as 06.
    bool F(const char* lista) const { return NaLista(d.In_Forma_Tributacao, QLatin1String(lista)); }
    bool A(const char* lista) const { return NaLista(d.In_Forma_Apuracao, QLatin1String(lista)); }
    bool Q(const char* lista) const { return NaLista(d.In_Qualificacao_PJ, QLatin1String(lista)); }
    bool E(const char* lista) const
    {
        return NaLista(d.In_Tipo_Entidade_Imunes_Isentas, QLatin1String(lista));
    }
    static bool Sim(const Fixo<1>& flag) { return flag == "1"; }

    // Rows of a table of the declaration (at the moment of the call).
    bool Tem(const char* tabela, const QString& condicao = QString(), const QVariantList& valores = {}) const
    {
        QVariantList p{Declaracao_Atual.In_Declaracao};
        p += valores;
        return exec.banco
                   .Valor(QStringLiteral("Select count(*) from %1 Where In_Declaracao = ?%2")
                              .arg(QLatin1String(tabela), condicao),
                          p)
                   .toLongLong() > 0;
    }
    // The cast lets the integer parameter match In_Ficha whether it holds 30 or '30'. With tipo5
    // set, only rows of operation type 5 count.
    bool Operacao(int ficha, bool tipo5 = false) const
    {
        return Tem("TC_ENTRADAS_SAIDAS_EXTERIOR",
                   tipo5 ? QStringLiteral(" And CAST(In_Ficha AS INTEGER) = ? And Co_Tipo_Operacao = '5'")
                         : QStringLiteral(" And CAST(In_Ficha AS INTEGER) = ?"),
                   {ficha});
    }
};

// The answer of a rule: an empty code lets the record in.
using Regra = std::function<QString(int ficha, const Escolhas&)>;

// One row of the table: the sheets it covers and the rule they share. The first row that lists a
// sheet decides, so a number repeated further down would have no effect there.
struct LinhaPerfil {
    QList<int> fichas;
    Regra regra;
};

// Sheets 04 to 06, 09, 12, 17 and 38, and the base of 08, 10 and 11.
QString Base(int n, const Escolhas& e)
{
    // Three outcomes by form of taxation: 2, 3, 5, 6 and 7 refuse, 1 and 4 let in, and what
    // remains, such as 8 and 9, is warned about, except for sheet 38, which is let in.
    if (e.F("2 3 5 6 7"))
        return Recusa;
    if (e.F("1 4"))
        return {};
    return n == 38 ? QString() : Aviso;
}

// For sheets that hang on a single answer of the declaration: anything but "1" refuses them.
QString Opcao(const Fixo<1>& flag) { return Escolhas::Sim(flag) ? QString() : Recusa; }

// The flag is tested first, so 900028 is given only when the answer is "1" but the form is 6 or 7;
// without the answer the general refusal wins.
QString Incentivo(const Fixo<1>& flag, const Escolhas& e)
{
    if (!Escolhas::Sim(flag))
        return Recusa;
    return e.F("6 7") ? QStringLiteral("900028") : QString();
}

// The order of the tests picks the code. With the flag at "1", form 6 gives 900028 whatever the
// qualification, while form 1 with qualification 2 gives 900029.
QString Exportadora(const Fixo<1>& flag, const Escolhas& e)
{
    if (!Escolhas::Sim(flag))
        return Recusa;
    if (e.F("6 7"))
        return QStringLiteral("900028");
    return e.Q("1") ? QString() : QStringLiteral("900029");
}

// clang-format off
const QList<LinhaPerfil> TabelaPerfil = {
    {{4, 5, 6, 9, 12, 17, 38}, Base},
    {{8, 10}, [](int n, const Escolhas& e) {
         const QString r = Base(n, e);
         // An empty answer from Base means form 1 or 4 here; these sheets then also need
         // In_Lucro_Exploracao and a qualification outside 0, 2 and 3. A warning from Base passes
         // through without those tests.
         if (r.isEmpty() && (e.Q("0 2 3") || !Escolhas::Sim(e.d.In_Lucro_Exploracao)))
             return Recusa;
         return r; }},
    {{11}, [](int n, const Escolhas& e) {
         const QString r = Base(n, e);
         // Sheet 11 follows Base, but assessment 2 closes it to forms 1 and 4.
         return r.isEmpty() && e.F("1 4") && e.A("2") ? Recusa : r; }},
    {{13}, [](int, const Escolhas& e) {
         // Qualification 1 and In_Refis are needed on both paths. Forms 2 and 5 then look at
         // In_Isencao_Reducao, forms 8 and 9 at In_Lucro_Exploracao. Critica_LetraFicha gives 14B
         // under the same conditions, so the two must change together.
         const bool base = e.Q("1") && Escolhas::Sim(e.d.In_Refis);
         if (base && e.F("2 5") && Escolhas::Sim(e.d.In_Isencao_Reducao))
             return QString();
         if (base && e.F("8 9") && Escolhas::Sim(e.d.In_Lucro_Exploracao))
             return Aviso;
         return Recusa; }},
    {{14}, [](int, const Escolhas& e) { return e.F("2 5") ? QString() : e.F("8 9") ? Aviso : Recusa; }},
    {{15}, [](int, const Escolhas& e) { return e.F("3 4 5") ? QString() : e.F("9") ? Aviso : Recusa; }},
    {{16}, [](int, const Escolhas& e) {
         // The assessment narrows each group differently: 2 refuses forms 1 and 4, while 2 or 3
         // refuses forms 6 and 7. Form 1 with assessment 3 is let in, form 6 with 3 is not.
         if (e.F("1 4"))
             return e.A("2") ? Recusa : QString();
         if (e.F("6 7"))
             return e.A("2 3") ? Recusa : QString();
         return e.F("8 9") ? Aviso : Recusa; }},
    {{18}, [](int, const Escolhas& e) {
         // Form 4 is let in although form 1 is refused, which agrees with variant 18A in
         // Critica_LetraFicha.
         if (e.F("1") || (e.F("6 7") && e.A("3")))
             return Recusa;
         return e.F("8 9") ? Aviso : QString(); }},
    {{19, 20, 21, 22, 23, 24, 25, 26}, [](int n, const Escolhas& e) {
         if (!Escolhas::Sim(e.d.In_IPI))
             return Recusa;
         // Sheet 19 needs only the IPI answer. Sheets 20 to 26 also need an establishment row
         // already stored, so their records must come after the one that stores it.
         return n > 19 && !e.Tem("IPI_ESTABELECIMENTOS") ? QStringLiteral("900795") : QString(); }},
    {{27}, [](int, const Escolhas& e) {
         // What passes this test is form 1 or 4, let in, or form 8 or 9, warned about.
         if (!Escolhas::Sim(e.d.In_FinorFinamFunres) || e.F("2 3 5 6 7"))
             return Recusa;
         return e.F("8 9") ? Aviso : QString(); }},
    {{28}, [](int, const Escolhas& e) {
         // Forms 1, 4, 8 and 9 need qualification 1 with In_Lucro_Exploracao; forms 2 and 5 need
         // In_Refis and In_Isencao_Reducao, with no test of the qualification, unlike sheet 13.
         const bool exploracao = e.Q("1") && Escolhas::Sim(e.d.In_Lucro_Exploracao);
         if ((e.F("1 4") && exploracao) ||
             (Escolhas::Sim(e.d.In_Refis) && e.F("2 5") && Escolhas::Sim(e.d.In_Isencao_Reducao)))
             return QString();
         return e.F("8 9") && exploracao ? Aviso : Recusa; }},
    {{29}, [](int, const Escolhas& e) {
         return e.F("6 7") || !Escolhas::Sim(e.d.In_Oper_Exterior) ? Recusa : QString(); }},
    {{30, 31, 32, 33}, [](int n, const Escolhas& e) {
         // The answers come before the stored rows, so a sheet closed by the declaration gets the
         // general refusal and not a complaint about a missing operation.
         if (e.F("6 7") || !Escolhas::Sim(e.d.In_Oper_Exterior) || !Escolhas::Sim(e.d.In_Oper_Exterior_Pessoa))
             return Recusa;
         // Sheet 31 depends on an operation already stored for sheet 30, and 33 on one for 32, so
         // the parent's records must be imported first.
         if (n == 31 && !e.Operacao(30))
             return QStringLiteral("900705");
         if (n == 33 && !e.Operacao(32))
             return QStringLiteral("900745");
         // Once a type 5 operation of sheet 30 is stored, further records of that sheet are
         // refused; sheet 32 follows the same rule below. Sheets 31 and 33 are still let in, since
         // their test accepts an operation of any type.
         if (n == 30 && e.Operacao(30, true))
             return QStringLiteral("900035");
         if (n == 32 && e.Operacao(32, true))
             return QStringLiteral("900045");
         return QString(); }},
    {{34, 35}, [](int n, const Escolhas& e) {
         // Forms 2 and 5 get in only with In_Refis, and forms 6 and 7 not at all.
         if (!Escolhas::Sim(e.d.In_Lucro_Exterior) ||
             !(e.F("1 3 4 8 9") || (Escolhas::Sim(e.d.In_Refis) && e.F("2 5"))))
             return Recusa;
         // Sheet 35 needs a row in LE_LUCROS_EXTERIOR first; sheet 34 has no such dependency.
         return n == 35 && !e.Tem("LE_LUCROS_EXTERIOR") ? QStringLiteral("900747") : QString(); }},
    {{36, 37}, [](int, const Escolhas& e) { return e.F("2 3 5") ? Recusa : QString(); }},
    {{39}, [](int, const Escolhas& e) {
         // Leaves form 6, and form 7 with an entity type other than 06.
         return e.F("1 2 3 4 5 8 9") || (e.F("7") && e.E("06")) ? Recusa : QString(); }},
    {{40, 41}, [](int, const Escolhas& e) { return Opcao(e.d.In_Comercio_Eletronico); }},
    {{42}, [](int, const Escolhas& e) { return Opcao(e.d.In_Royalties_Recebidos); }},
    {{43}, [](int, const Escolhas& e) { return Opcao(e.d.In_Rendimentos_Brasil_Exterior); }},
    {{44}, [](int, const Escolhas& e) { return Opcao(e.d.In_Royalties_Pagos); }},
    {{45}, [](int, const Escolhas& e) { return Opcao(e.d.In_Pagamentos_Brasil_Exterior); }},
    {{46}, [](int, const Escolhas& e) { return Incentivo(e.d.In_Inovacao_Tecnologica, e); }},
    {{47}, [](int, const Escolhas& e) { return Incentivo(e.d.In_Capacitacao_Informatica, e); }},
    {{48}, [](int, const Escolhas& e) { return Incentivo(e.d.In_Repes_Recap, e); }},
    {{49}, [](int, const Escolhas& e) { return Incentivo(e.d.In_Polo_Manaus, e); }},
    {{50, 61}, [](int, const Escolhas& e) { return e.F("6 7") ? Recusa : QString(); }},
    {{52}, [](int, const Escolhas& e) { return Opcao(e.d.In_Participacao_Coligadas); }},
    {{53}, [](int, const Escolhas& e) {
         if (NaLista(e.d.In_Evento, QStringLiteral("0 1 4")))
             return Recusa;
         // Event 3 allows one successor: the first record finds the table empty and is let in, the
         // next one finds its row and gets 900055. Other events that pass the test above have no
         // such limit.
         return e.d.In_Evento == "3" && e.Tem("PJ_DADOS_SUCESSORAS") ? QStringLiteral("900055") : QString(); }},
    {{54}, [](int, const Escolhas& e) { return e.F("6 7") && e.A("3") ? Recusa : QString(); }},
    {{55}, [](int, const Escolhas& e) { return Opcao(e.d.In_Ativo_Exterior); }},
    {{56}, [](int, const Escolhas& e) {
         // Form 7 needs one of three entity types and form 6 is out. The flag refuses only when it
         // is "0", whereas Sim would demand "1".
         const bool ok = !e.F("6") && (!e.F("7") || e.E("06 11 12")) && e.d.In_Fundos_Clubes != "0";
         return ok ? QString() : Recusa; }},
    {{57}, [](int, const Escolhas& e) { return Opcao(e.d.In_Doacoes_Eleitorais); }},
    {{58}, [](int, const Escolhas& e) { return Exportadora(e.d.In_Pj_Com_Exportadora, e); }},
    {{59}, [](int, const Escolhas& e) { return Exportadora(e.d.In_Efetuou_Vendas_Exportadora, e); }},
    {{60}, [](int, const Escolhas& e) { return e.F("7") && e.E("06") ? Recusa : QString(); }},
    {{62}, [](int, const Escolhas& e) {
         return e.Q("2 3") || e.E("06 11 12") || !Escolhas::Sim(e.d.In_Refis) ? Recusa : QString(); }},
    {{63}, [](int, const Escolhas& e) { return Opcao(e.d.In_Paes); }},
};
// clang-format on

// Whether the declaration's sheet list holds a sheet of that number (1 to 99). Its
// two digits compared in place: every record asks it.
bool NaDeclaracao(int ficha)
{
    // Sheet 8 becomes '0' and '8', sheet 38 '3' and '8'. A number above 99 would turn the tens
    // into a character that is no digit.
    const QChar dezena(u'0' + ficha / 10), unidade(u'0' + ficha % 10);
    for (const LinhaFichaDeclaracao& linha : Fichas_Declaracao) {
        const QString& codigo = linha[FD_Codigo];
        // The first empty code ends the list, so filled lines must stand together at its front.
        if (codigo.isEmpty())
            break;
        // Only the first two characters count, so a variant letter after them does not matter.
        if (codigo.size() >= 2 && codigo[0] == dezena && codigo[1] == unidade)
            return true;
    }
    return false;
}

} // namespace

bool Critica_Perfil(Execucao& exec, const QString& tipo)
{
    // Reports any issue against the record being read now; the other overload takes the line from
    // the caller.
    return Critica_Perfil(exec, tipo, exec.SeqRegistro);
}

// Returns true when the record may be stored. On false the issue has already been recorded, and
// that includes a plain warning.
bool Critica_Perfil(Execucao& exec, const QString& tipo, qint64 linha)
{
    RotinaAtual = QStringLiteral("(Critica_Perfil)");
    const QString chave = tipo.trimmed();
    // Skips the leading letter: "R30" gives 30. Text that is not a number gives 0, which matches
    // no row and also escapes the sheet list test, so it is let in.
    const int ficha = chave.mid(1, 2).toInt();
    const Escolhas escolhas{Declaracao_Atual, exec};
    QString codigo;
    // A sheet without a row, such as 7 or 51, keeps an empty code and is then judged by the
    // declaration's sheet list alone.
    for (const LinhaPerfil& l : TabelaPerfil)
        if (l.fichas.contains(ficha)) {
            codigo = l.regra(ficha, escolhas);
            break;
        }
    // A sheet the rules let in (or warn about) that the declaration does not hold has
    // nowhere to go: refused, so that no record is dropped without an issue.
    if ((codigo.isEmpty() || codigo == Aviso) && ficha >= 1 && ficha <= 64 && !NaDeclaracao(ficha))
        codigo = Recusa;
    if (codigo.isEmpty())
        return true;
    // The two codes about a type 5 operation point at field 7 of the record, the rest at field 1.
    const int ordem = codigo == QLatin1String("900035") || codigo == QLatin1String("900045") ? 7 : 1;
    exec.grava_erro(codigo == Aviso ? NivelAviso : NivelErro, linha, chave, ordem, codigo);
    return false;
}

// Answers 0 when the variant applies to the declaration, 1 when it does not, and 2 when the sheet
// has no variant of that letter. Sheets outside the switch answer 0 whatever follows their number.
int Critica_LetraFicha(Execucao&, const QString& ficha)
{
    const RegDeclaracao& d = Declaracao_Atual;
    const auto F = [&](const char* l) { return NaLista(d.In_Forma_Tributacao, QLatin1String(l)); };
    const auto Q = [&](const char* l) { return NaLista(d.In_Qualificacao_PJ, QLatin1String(l)); };
    const auto E = [&](const char* l) { return NaLista(d.In_Tipo_Entidade_Imunes_Isentas, QLatin1String(l)); };
    const auto sim = [](const Fixo<1>& f) { return f == "1"; };
    const int numero = ficha.left(2).toInt();
    // "04A" gives 4 and 'A'. For a sheet with variants, a bare "04" yields the letter '4' and so
    // ends in answer 2.
    const QChar letra = ficha.isEmpty() ? QChar() : ficha.back();
    const auto resposta = [](bool aplica) { return aplica ? 0 : 1; };
    const bool real = F("1 4 8 9");
    switch (numero) {
    case 4: case 5: case 6: case 9: case 12:
        if (letra == u'A')
            return resposta(real && Q("1 4"));
        // Sheet 12 has two variants, so its B takes qualifications 2 and 3 together, where the
        // other sheets split them between B and C.
        if (letra == u'B')
            return resposta(real && (numero == 12 ? Q("2 3") : Q("2")));
        if (letra == u'C' && numero != 12)
            return resposta(real && Q("3"));
        return 2;
    case 14: {
        // 14B goes with sheet 13, the general company's alone; a cooperative has 14A.
        const bool isencao = F("2 5") && Q("1") && sim(d.In_Refis) && sim(d.In_Isencao_Reducao);
        const bool exploracao = F("8 9") && Q("1") && sim(d.In_Refis) && sim(d.In_Lucro_Exploracao);
        // 14A takes whatever 14B leaves of forms 2, 5, 8 and 9, so exactly one of the two applies
        // to those forms and neither to the others.
        if (letra == u'A')
            return resposta((F("2 5") && !isencao) || (F("8 9") && !exploracao));
        if (letra == u'B')
            return resposta(isencao || exploracao);
        return 2;
    }
    case 18:
        if (letra == u'A')
            return resposta(F("2 3 4 5 8 9"));
        if (letra == u'B')
            return resposta(F("6 7") && d.In_Forma_Apuracao != "3");
        return 2;
    case 29:
        // The comparison with the letter picks one side: with In_Oper_Exterior set, A applies when
        // In_Oper_Exterior_Pessoa is "1" and B when it is not.
        if (letra == u'A' || letra == u'B')
            return resposta(sim(d.In_Oper_Exterior) && sim(d.In_Oper_Exterior_Pessoa) == (letra == u'A'));
        return 2;
    case 36: case 37:
        // At most one letter applies. Form 7 is split by entity type: 11 takes B, 12 takes C, 06
        // takes D and the rest A. Forms 1, 4, 8 and 9 are split by qualification instead.
        if (letra == u'A')
            return resposta(F("6") || (F("7") && !E("06 11 12")) || (real && Q("1 4")));
        if (letra == u'B')
            return resposta((F("7") && E("11")) || (real && Q("2")));
        if (letra == u'C')
            return resposta((F("7") && E("12")) || (real && Q("3")));
        if (letra == u'D')
            return resposta(F("7") && E("06"));
        return 2;
    case 51:
        // Forms 6 and 7 take B and every other form takes A, so one variant applies in each case.
        if (letra == u'A' || letra == u'B')
            return resposta(F("6 7") == (letra == u'B'));
        return 2;
    case 61:
        if (letra == u'A')
            return resposta(real);
        if (letra == u'B')
            return resposta(F("2 3 5"));
        return 2;
    default:
        return 0;
    }
}

} // namespace importacao
