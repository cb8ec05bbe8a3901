/*
 * Checks the text of the registration fields and records a pending item for each test that fails.
 * A field travels from the recordset through Campo, which trims it, into small predicates, and
 * from there through Grava to GravaPendencia. Sheets 01 and 02 read the row the caller has already
 * positioned, while sheet 03 opens its own query. Nothing is returned: separate if statements can
 * add several findings for one row, and an else-if chain keeps only the first that applies. The
 * current declaration and the year globals must be loaded before the sheet functions run.
 */
#include "verification/criticas_cadastro.h"

#include "data/banco_dados.h"
#include "data/criticas.h"
#include "shell/registros.h"
#include "verification/auxiliares.h"
#include "verification/pendencias.h"

namespace {

// A field of the row as text without its surrounding blanks; no value gives "".
QString Campo(db::Recordset& rs, const char* nome) {
    // Because of the trim, the callers need only isEmpty to detect a blank column, and their size
    // tests count characters without the outer blanks.
    return rs.Valor(QString::fromLatin1(nome)).toString().trimmed();
}

// A date's month and day as one number (MMDD); the year takes no part.
int MesDia(const QString& data) { return (data.mid(2, 2) + data.mid(0, 2)).toInt(); }

bool Preenchido(const QString& t) { return !t.isEmpty(); }

bool SoDigitosInformados(const QString& t) { return ClassificaCaracteres(t) == 1; }

// Digits only once every blank is out.
bool SoDigitosSemBrancos(QString t) { return SoDigitosInformados(t.remove(QLatin1Char(' '))); }

// A phone or fax number: 6 to 8 characters, digits only.
bool TelefoneInvalido(const QString& t) {
    // An empty number passes, since a missing number is judged together with its area code
    // elsewhere. "12345" fails by size and "1234-567" fails by its hyphen although it has 8
    // characters.
    return Preenchido(t) && (t.size() < 6 || t.size() > 8 || !SoDigitosInformados(t));
}

// A postal code: 8 characters, no blank, digits only.
bool CEPInvalido(const QString& t) {
    // Empty text is invalid here because its size is 0, so callers test for emptiness first,
    // either to give it a code of its own or to let it pass.
    return t.size() < 8 || t.contains(QLatin1Char(' ')) || !SoDigitosInformados(t);
}

bool EmailInvalido(const QString& t) {
    return Preenchido(t) && (t.size() < 5 || !t.contains(QLatin1Char('@')) || !t.contains(QLatin1Char('.')));
}

// Table and column names are spliced into the SQL because a placeholder cannot stand for an
// identifier, so pass only literals there. The code itself comes from the row and is bound as a
// parameter. A null answer is read as no such code.
bool ExisteCodigo(const char* tabela, const char* campo, const QString& codigo) {
    return !Banco_Dados
                .Valor(QStringLiteral("Select 1 from %1 Where %2 = ? Limit 1")
                           .arg(QString::fromLatin1(tabela), QString::fromLatin1(campo)),
                       {codigo})
                .isNull();
}

// A receipt number: 12 digits, not zeros, both modulo-11 check digits right.
bool ReciboValido(const QString& t) {
    // The order matters: length and digits are settled first, so the check-digit routine is called
    // only on a 12-character text that passed the digit test.
    return t.size() == 12 && t != QLatin1String("000000000000") && SoDigitosInformados(t) &&
           ConfereDigitoMod11(t, 11, 9) && ConfereDigitoMod11(t, 12, 9);
}

// Eleven zeros are refused explicitly because they satisfy the CPF arithmetic: a weighted sum of 0
// gives the check digits 0 and 0. Empty text fails by size, so callers report a missing CPF before
// calling this.
bool CPFValidoCompleto(const QString& t) {
    return t.size() == 11 && SoDigitosInformados(t) && t != QLatin1String("00000000000") && CPFValido(t);
}

void Grava(const char* codigo, const char* ficha) {
    GravaPendencia(QString::fromLatin1(codigo), QString::fromLatin1(ficha));
}

// A name: empty, 1 to 3 characters, or digits only.
void CriticaNome(const QString& nome, const char* vazio, const char* curto, const char* digitos,
                 const char* ficha) {
    // At most one code is recorded. Length is tested before content, so "123" counts as short,
    // while "12 34" reaches the last test and counts as digits only.
    if (nome.isEmpty())
        Grava(vazio, ficha);
    else if (nome.size() <= 3)
        Grava(curto, ficha);
    else if (SoDigitosSemBrancos(nome))
        Grava(digitos, ficha);
}

// An area code and its number, on sheet 03: a one-character code, a code without its
// number, a number without its code, then the number itself.
void CriticaTelefone(const QString& ddd, const QString& numero, const char* umCaractere, const char* semNumero,
                     const char* semDDD, const char* numeroInvalido) {
    // This chain records at most one code, but the number's own test below is separate. An area
    // code "1" with the number "12345" therefore gives two findings, umCaractere and
    // numeroInvalido.
    if (ddd.size() == 1)
        Grava(umCaractere, "03");
    else if (ddd.size() >= 2 && numero.isEmpty())
        Grava(semNumero, "03");
    else if (ddd.isEmpty() && Preenchido(numero))
        Grava(semDDD, "03");
    if (TelefoneInvalido(numero))
        Grava(numeroInvalido, "03");
}

} // namespace

// Most tests here are independent, so one row can yield many findings. The period columns are read
// as DDMM and the event dates as DDMMYYYY; MesDia can compare them because it uses only the first
// four characters, turning "3112" into 1231.
void Criticas_Ficha01(db::Recordset& rs) {
    const QString s = Campo(rs, "In_Situacao_Declaracao");
    const QString d = Campo(rs, "In_Desenquadramento");
    const QString forma = Campo(rs, "In_Forma_Tributacao");
    const QString evento = Campo(rs, "Da_Evento");
    const QString desenquadramento = Campo(rs, "Da_Desenquadramento");
    const QString inicio = Campo(rs, "Da_Periodo_Inicial");
    const QString fim = Campo(rs, "Da_Periodo_Final");
    const QString apuracao = Declaracao_Atual.In_Forma_Apuracao.trimmed();
    // The blanks between the codes keep a text such as "67" from matching. The isEmpty test is
    // needed because every string contains the empty string, which would make a blank form match
    // both lists.
    const bool imune = !forma.isEmpty() && QStringLiteral("6 7").contains(forma);
    const bool tributada = !forma.isEmpty() && QStringLiteral("1 2 4 5 8 9").contains(forma);
    const bool anualOuTrimestral = apuracao == QLatin1String("1") || apuracao == QLatin1String("2");
    // The period dates carry no year, so one is supplied for CriticaDiaMes: the calendar year in
    // situation "0", the exercise year otherwise.
    const QString ano = s == QLatin1String("0") ? AnoCalendarioAtual : AnoExercicioAtual;
    const bool comEvento = evento != QLatin1String("00000000");

    if (!CriticaCNPJ(Campo(rs, "Nu_CNPJ")).isEmpty())
        Grava("000010", "01");
    if (comEvento && !CriticaData(evento).isEmpty())
        Grava("000020", "01");
    // A start of "0104" gives 401 and an event of "15032010" gives 315, so the event falls before
    // the period and 000025 is recorded.
    if (comEvento && MesDia(inicio) > MesDia(evento))
        Grava("000025", "01");
    // Forms 6 and 7 report the same condition under a code of their own, here and in the tests
    // further down.
    if (comEvento && d == QLatin1String("1") && desenquadramento != QLatin1String("00000000") &&
        MesDia(desenquadramento) > MesDia(evento))
        Grava(imune ? "000027" : "000028", "01");
    // The start must be a valid date before it is compared with 1 January, so a bad date gives
    // 000030 and not 000050 as well.
    if (!CriticaDiaMes(inicio, ano).isEmpty() || inicio.isEmpty())
        Grava("000030", "01");
    else if (inicio != QLatin1String("0101"))
        Grava("000050", "01");
    if (!CriticaDiaMes(fim, ano).isEmpty())
        Grava("000030", "01");
    // This runs even when a date was just refused. Text that is not a number counts as 0, so an
    // empty end against a start of "0101" compares 0 with 101 and records 000040.
    if (MesDia(fim) < MesDia(inicio))
        Grava("000040", "01");
    if (anualOuTrimestral && Campo(rs, "In_PJ_Sujeita_Aliquota_CSLL_15") == QLatin1String("0"))
        Grava("000115", "01");
    // For the taxed forms the assessment does not matter; forms 6 and 7 are held to this only with
    // assessment "1" or "2".
    if (Campo(rs, "In_Optante_RTT") == QLatin1String("0") && (tributada || (imune && anualOuTrimestral)))
        Grava("000117", "01");
    if (d == QLatin1String("1") && (s == QLatin1String("0") || s == QLatin1String("1"))) {
        if (!CriticaData(desenquadramento).isEmpty())
            Grava(imune ? "000080" : "000210", "01");
        // Equal days are a finding only outside forms 6 and 7: a start of "0101" and a date of
        // "01012010" both give 101, which records 000225.
        if (MesDia(inicio) > MesDia(desenquadramento))
            Grava(imune ? "000090" : "000220", "01");
        else if (!imune && MesDia(inicio) == MesDia(desenquadramento))
            Grava("000225", "01");
        if (s == QLatin1String("1") && MesDia(evento) < MesDia(desenquadramento))
            Grava(imune ? "000120" : "000121", "01");
    }
    if (forma == QLatin1String("5") && Campo(rs, "In_Trimestres_Arbitramento") == QLatin1String("1111"))
        Grava("000140", "01");
    // A missing receipt number and a wrong one share this code, since empty text already fails
    // ReciboValido by its size.
    if (Campo(rs, "In_Retificadora") == QLatin1String("1") && !ReciboValido(Campo(rs, "Nu_RecDecRetificada")))
        Grava("000055", "01");
}

// The blocks are independent of one another. Inside a block emptiness is tested before the table
// look-up, so no query is sent for an empty code.
void Criticas_Ficha02(db::Recordset& rs) {
    const QString nome = Campo(rs, "No_Nome_Empresarial");
    if (nome.isEmpty())
        Grava("020010", "02");
    else if (nome.size() < 4)
        Grava("020020", "02");
    else if (SoDigitosSemBrancos(nome))
        Grava("020030", "02");

    const QString natureza = Campo(rs, "Co_Natureza_Juridica");
    if (natureza.isEmpty())
        Grava("020040", "02");
    else if (natureza == QLatin1String("0000") || !ExisteCodigo("CB_NATUREZA_JURIDICA", "CO_NATUREZA_JURIDICA", natureza))
        Grava("020050", "02");

    const QString atividade = Campo(rs, "Co_Atividade_Economica");
    if (atividade.isEmpty() || atividade == QLatin1String("0000000"))
        Grava("020060", "02");
    else if (!ExisteCodigo("CB_ATIVIDADE_ECONOMICA", "CO_ATIVIDADE", atividade))
        Grava("020070", "02");

    if (Campo(rs, "Co_Tipo_Logradouro") == QLatin1String("00"))
        Grava("020105", "02");
    if (Campo(rs, "No_Logradouro").isEmpty())
        Grava("020110", "02");
    const QString municipio = Campo(rs, "Co_Municipio");
    if (municipio.isEmpty())
        Grava("020130", "02");
    else if (!ExisteCodigo("CB_MUNICIPIO", "CO_MUNICIPIO", municipio))
        Grava("020135", "02");
    const QString uf = Campo(rs, "Co_UF_Logradouro");
    if (uf.isEmpty() || !ExisteCodigo("CB_UF", "CO_UF", uf))
        Grava("020120", "02");
    const QString cep = Campo(rs, "Nu_CEP_UF_Logradouro");
    if (cep.isEmpty())
        Grava("020150", "02");
    else if (CEPInvalido(cep))
        Grava("020140", "02");

    const QString caixa = Campo(rs, "Nu_Caixa_Postal");
    const QString ufCaixa = Campo(rs, "Co_UF_Caixa_Postal");
    const QString cepCaixa = Campo(rs, "Nu_CEP_Caixa_Postal");
    // The box, its state and its postal code go together: each empty one is reported when another
    // is filled. A box number alone gives 020230 and 020240; three empty fields give nothing.
    if (caixa.isEmpty() && (Preenchido(cepCaixa) || Preenchido(ufCaixa)))
        Grava("020220", "02");
    if (ufCaixa.isEmpty() && (Preenchido(cepCaixa) || Preenchido(caixa)))
        Grava("020230", "02");
    if (cepCaixa.isEmpty() && (Preenchido(ufCaixa) || Preenchido(caixa)))
        Grava("020240", "02");
    if (Preenchido(cepCaixa) && CEPInvalido(cepCaixa))
        Grava("020250", "02");

    const QString telefone = Campo(rs, "Nu_Telefone");
    const QString ddd = Campo(rs, "Nu_DDD_Logradouro");
    if (TelefoneInvalido(telefone))
        Grava("020170", "02");
    // Unlike CriticaTelefone, this test is not chained to the next one: a one-character area code
    // without a number records both 020175 and 020180.
    if (ddd.size() == 1)
        Grava("020175", "02");
    if (telefone.isEmpty() && Preenchido(ddd))
        Grava("020180", "02");
    else if (Preenchido(telefone) && ddd.isEmpty())
        Grava("020160", "02");
    const QString fax = Campo(rs, "Nu_Fax");
    const QString dddFax = Campo(rs, "Nu_DDD_Fax");
    if (TelefoneInvalido(fax))
        Grava("020200", "02");
    if (dddFax.size() == 1)
        Grava("020205", "02");
    if (fax.isEmpty() && Preenchido(dddFax))
        Grava("020210", "02");
    else if (Preenchido(fax) && dddFax.isEmpty())
        Grava("020190", "02");
    if (EmailInvalido(Campo(rs, "No_Email")))
        Grava("020260", "02");
}

void Criticas_Ficha03() {
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from REPRESENTANTE_RESPONSAVEL Where In_Declaracao = ?"), db::dbOpenSnapshot,
        {Declaracao_Atual.In_Declaracao});
    // Without a row, the findings are those an entirely empty row would give: both names and both
    // CPFs missing, and nothing for the optional fields. The return keeps the code below from
    // reading a record that does not exist.
    if (rs.Eof()) {
        for (const char* codigo : {"030010", "030050", "030170", "030130"})
            Grava(codigo, "03");
        return;
    }
    CriticaNome(Campo(rs, "No_Representante"), "030010", "030020", "030030", "03");
    const QString cpfRepresentante = Campo(rs, "Nu_CPF_Representante");
    if (cpfRepresentante.isEmpty())
        Grava("030050", "03");
    else if (!CPFValidoCompleto(cpfRepresentante))
        Grava("030040", "03");
    // The codes are matched by position (one character, no number, no area code, bad number), not
    // in numeric order, so keep the argument order when changing them.
    CriticaTelefone(Campo(rs, "Nu_DDD_Telefone_Representante"), Campo(rs, "Nu_Telefone_Representante"),
                    "030065", "030070", "030060", "030080");
    CriticaTelefone(Campo(rs, "Nu_DDD_Fax_Representante"), Campo(rs, "Nu_Fax_Representante"), "030105", "030110",
                    "030090", "030100");
    if (EmailInvalido(Campo(rs, "No_Email_Representante")))
        Grava("030120", "03");

    CriticaNome(Campo(rs, "No_Responsavel"), "030130", "030140", "030150", "03");
    const QString cpfResponsavel = Campo(rs, "Nu_CPF_Responsavel");
    if (cpfResponsavel.isEmpty())
        Grava("030170", "03");
    else if (!CPFValidoCompleto(cpfResponsavel))
        Grava("030160", "03");
    const QString crc = Campo(rs, "Nu_CRC_Responsavel");
    const QString ufCrc = Campo(rs, "Co_UF_CRC_Responsavel");
    // Testing for exactly 2 characters covers a missing state too, as its size is 0. The other
    // branch catches a state given without a registration number.
    if (Preenchido(crc) && ufCrc.size() != 2)
        Grava("030180", "03");
    else if (crc.isEmpty() && Preenchido(ufCrc))
        Grava("030190", "03");
    CriticaTelefone(Campo(rs, "Nu_DDD_Telefone_Responsavel"), Campo(rs, "Nu_Telefone_Responsavel"), "030205",
                    "030210", "030200", "030220");
    CriticaTelefone(Campo(rs, "Nu_DDD_Fax_Responsavel"), Campo(rs, "Nu_Fax_Responsavel"), "030245", "030250",
                    "030230", "030240");
    if (EmailInvalido(Campo(rs, "No_Email_Responsavel")))
        Grava("030260", "03");
}
