/*
 * Turns the loaded declaration row into two fixed-width records of the delivery file: the
 * identification record R01 and the header, which is put at position 1. Both read the shared rows
 * declared below, so these must be loaded before either writer is called. The header also carries
 * HashAcumuladoTexto as it stands at the call, so it belongs after the step that makes that text
 * final. On the way it works out a summary code and amount from sheets 12, 14 and 15. Each writer
 * checks its whole line first and returns false without writing when a field fails.
 */
#include "delivery/cabecalho_zol.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "delivery/regras_arquivo.h"
#include "delivery/saida_zol.h"
#include "platform/db/banco.h"
#include "shell/fichas_declaracao.h"
#include "shell/inicio.h"
#include "shell/registros.h"
#include "shell/mensagens.h"
#include "shell/tela.h"
#include "sheets/engine/valor.h"

namespace entrega {

// The functions below read these rows but never fill them; an amount or a flag is taken from
// whatever declaration they hold at that moment.
LinhaBanco Linha_Declaracao;
LinhaBanco Linha_Representante;
RegHeader RegHeaderTXT;
QString NumeroControle;

namespace {

const LinhaBanco& D() { return Linha_Declaracao; }
QString T(const char* campo) { return Linha_Declaracao.Texto(QLatin1String(campo)); }

using motor::Valor;

// A default Valor is zero, so a negative difference becomes zero: 300 less 450 gives 0, not -150.
Valor Positivo(Valor v) { return v > Valor() ? v : Valor(); }

// Sum over the declaration's rows of one of the IRPJ sheets (12, 14, 15) of a sum of
// lines, for one quarter or (0) the whole year. A null line counts 0. Where the table
// holds several variants, only the declaration's own sheet counts.
Valor Soma(int folha, std::initializer_list<int> linhas, int trimestre) {
    const QString tabela = TabelasPorFicha[folha];
    QString sql = QStringLiteral("Select ");
    for (int l : linhas)
        sql += QStringLiteral("Linha_%1, ").arg(l, 2, 10, QLatin1Char('0'));
    sql.chop(2);
    sql += QStringLiteral(" from ") + tabela + QStringLiteral(" Where In_Declaracao = ?");
    QVariantList p{Linha_Declaracao[QStringLiteral("In_Declaracao")]};
    bool temFicha = false;
    // Only a table that has an In_Ficha column holds several variants; asking for that column in
    // any other table would make the query fail.
    for (const db::InfoCampo& c : Banco_Dados.Campos(tabela))
        temFicha = temFicha || c.nome.compare(QLatin1String("In_Ficha"), Qt::CaseInsensitive) == 0;
    if (temFicha) {
        QString codigo;
        // A code is matched by its two leading digits, so "12A" answers to sheet 12. When the
        // declaration has no variant of the sheet the sum is zero, rather than a sum over variants
        // that are not its own.
        for (const QString& f : Codigos_Fichas_Declaracao())
            if (f.left(2).toInt() == folha)
                codigo = f;
        if (codigo.isEmpty())
            return Valor();
        sql += QStringLiteral(" And In_Ficha = ?");
        p << codigo;
    }
    // The values in p must follow the order of the question marks: declaration, then variant, then
    // quarter. Quarter 0 adds no condition, so the rows of every period enter the sum.
    if (trimestre > 0) {
        sql += QStringLiteral(" And In_Trimestre = ?");
        p << trimestre;
    }
    Valor total;
    db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot, p);
    for (; !rs.Eof(); rs.MoveNext())
        for (int i = 0; i < rs.FieldCount(); ++i)
            total += Valor::DeCampo(rs.Valor(i));
    return total;
}

} // namespace

// Situation "0" takes the calendar year, any other the exercise year. The header writes this year
// three times: by itself and after each of the two period dates.
QString Ano_Declaracao_ZOL() {
    return T("In_Situacao_Declaracao") == QLatin1String("0") ? AnoCalendarioAtual : AnoExercicioAtual;
}

// An original declaration gives ten blanks, not zeros. Otherwise the number is cut to its first
// ten characters and filled on the left, so "12345" becomes "0000012345". R01 carries the same
// number in a field of 12.
QString ObtemReciboRetificada() {
    if (T("In_Retificadora") == QLatin1String("0"))
        return QString(10, QLatin1Char(' '));
    return T("Nu_RecDecRetificada").trimmed().left(10).rightJustified(10, QLatin1Char('0'));
}

// Gives the summary amount as text in cents and its code through codigo. Where no combination of
// qualification, form and assessment sets a code, codigo keeps the caller's text. An empty result
// means that the amount could not be computed or does not fit.
std::optional<QString> Calcula_Valor_Resumo(QString& codigo) {
    const QString forma = T("In_Forma_Tributacao");
    const QString qualificacao = T("In_Qualificacao_PJ").trimmed();
    const bool anual = T("In_Forma_Apuracao") == QLatin1String("1");
    const bool refis = T("In_Refis") == QLatin1String("1");
    const bool isencao = T("In_Isencao_Reducao") == QLatin1String("1");
    const bool exploracao = T("In_Lucro_Exploracao") == QLatin1String("1");
    const QString periodo = T("In_Trimestres_Periodo");
    // The first quarter of the period, from the position of the first "1": "0110" gives 2. A text
    // without a "1" gives 0, which is raised to 1 so that the sums start at a real quarter.
    int primeiro = periodo.indexOf(QLatin1Char('1')) + 1;
    if (primeiro < 1)
        primeiro = 1;

    auto A = [](int q) { return Soma(12, {1, 2, 21}, q); };
    auto A2 = [](int q) { return Soma(12, {1, 2, 17}, q); };
    auto B = [](int q) { return Soma(12, {3, 4, 5, 6, 7, 8}, q); };
    auto R = [](int q) { return Soma(15, {23, 24, 25, 34}, q); };
    // The second set of lines of sheet 14 counts only with both Refis and the flag. Forms 2 and 5
    // pass the exemption flag, forms 8 and 9 the exploration-profit flag.
    auto P = [refis](bool flag, int q) {
        return refis && flag ? Soma(14, {56, 57, 58, 70}, q) : Soma(14, {25, 26, 27, 36}, q);
    };
    // Adds the term quarter by quarter up to the fourth, so a term that cuts negatives does so
    // before the addition: differences of 100 and -40 add up to 100, not 60.
    auto porTrimestre = [](int de, const auto& termo) {
        Valor s;
        for (int q = de; q <= 4; ++q)
            s += termo(q);
        return s;
    };
    Valor total;
    try {
        // The cooperative's tax is on the general company's sheets (12A, 14A, 15).
        if (Qualificacao_Geral(qualificacao)) {
            auto AB = [&](int q) { return Positivo(A(q) - B(q)); };
            const int f = forma.toInt();
            if (forma == QLatin1String("1")) {
                if (anual) {
                    // The annual case takes quarter 4 alone, unlike the annual case of form 4,
                    // which sums the rows of the whole year.
                    codigo = QStringLiteral("01");
                    total = AB(4);
                } else if (T("In_Forma_Apuracao") == QLatin1String("2")) {
                    codigo = QStringLiteral("02");
                    total = porTrimestre(primeiro, AB);
                } else {
                    total = porTrimestre(1, AB);
                }
            } else if (forma == QLatin1String("2")) {
                codigo = refis && isencao ? QStringLiteral("03") : QStringLiteral("04");
                total = porTrimestre(primeiro, [&](int q) { return P(isencao, q); });
            } else if (forma == QLatin1String("3")) {
                codigo = QStringLiteral("05");
                total = porTrimestre(primeiro, R);
            } else if (forma == QLatin1String("4")) {
                if (!anual) {
                    codigo = QStringLiteral("10");
                    total = porTrimestre(primeiro, [&](int q) { return R(q) + AB(q); });
                } else {
                    // The year is netted as a whole, and the code is chosen before the negative is
                    // cut: 500 gives "08" and adds 500, while zero or -200 gives "09" and adds
                    // nothing to the sheet 15 part.
                    const Valor ano = A(0) - B(0);
                    codigo = ano > Valor() ? QStringLiteral("08") : QStringLiteral("09");
                    total = porTrimestre(primeiro, R) + Positivo(ano);
                }
            } else if (forma == QLatin1String("5")) {
                codigo = refis && isencao ? QStringLiteral("06") : QStringLiteral("07");
                total = porTrimestre(primeiro, [&](int q) { return P(isencao, q) + R(q); });
            } else if (f == 8 || f == 9) {
                // Form 9 differs from form 8 by its codes and by adding sheet 15. With Refis and
                // exploration profit the codes are "13" and "11", otherwise "14" and "12".
                const bool nove = f == 9;
                codigo = QLatin1String(refis && exploracao ? (nove ? "13" : "11") : (nove ? "14" : "12"));
                total = porTrimestre(primeiro, [&](int q) {
                    return P(exploracao, q) + (nove ? R(q) : Valor()) + AB(q);
                });
            }
        } else if (qualificacao.isEmpty() || qualificacao == QLatin1String("2") ||
                   qualificacao == QLatin1String("3")) {
            auto AB = [&](int q) { return Positivo(A2(q) - B(q)); };
            if (forma == QLatin1String("1")) {
                codigo = anual ? QStringLiteral("15") : QStringLiteral("16");
                total = anual ? AB(4) : porTrimestre(primeiro, AB);
            } else if (forma == QLatin1String("4")) {
                if (!anual) {
                    codigo = QStringLiteral("19");
                    total = porTrimestre(primeiro, [&](int q) { return R(q) + AB(q); });
                } else {
                    const Valor ano = A2(0) - B(0);
                    codigo = ano > Valor() ? QStringLiteral("17") : QStringLiteral("18");
                    total = porTrimestre(primeiro, R) + Positivo(ano);
                }
            } else if (forma == QLatin1String("3")) {
                codigo = QStringLiteral("21");
                // Here each quarter of sheet 15 is cut at zero, which the general qualification's
                // form 3 does not do.
                total = porTrimestre(primeiro, [&](int q) { return Positivo(R(q)); });
            }
        } else if (forma == QLatin1String("6") || forma == QLatin1String("7")) {
            // No sheet is read for this code, so it goes out with an amount of zero.
            codigo = QStringLiteral("20");
        }
    } catch (const motor::FalhaCalculo&) {
        // A failed calculation ends like an amount that does not fit: GravarHeader shows its
        // message and writes no header.
        return std::nullopt;
    }
    const std::optional<qint64> centavos = Valor_Escalado(total.ParaDouble(), 2);
    if (!centavos)
        return std::nullopt;
    // An amount of 1234.56 is 123456 cents and becomes "00000000123456". The length must be
    // checked here because the header adds this text as a literal, with no field width to hold it.
    const QString valor = Zeros_Com_Sinal(*centavos, 14);
    if (valor.size() > 14)
        return std::nullopt;
    return valor;
}

// The order of the calls below is the record's column layout, so moving or resizing one field
// shifts all that follow.
bool Grava_R01(int tamanho) {
    RotinaAtual = QStringLiteral("(Grava_R01)");
    const bool oitoNove = T("In_Forma_Tributacao") == QLatin1String("8") || T("In_Forma_Tributacao") == QLatin1String("9");
    const bool original = T("In_Retificadora") == QLatin1String("0");
    LinhaFixa l(QStringLiteral("01"));
    // The receipt number is left out for an original declaration, and the event date for situation
    // "0". The event date is cut to day and month here, while the header gives it eight digits.
    l.Literal(QStringLiteral("R01 0000"))
        .Digitos(QStringLiteral("CNPJ"), D()[QStringLiteral("Nu_CNPJ")], 14)
        .Texto(QStringLiteral("Situação da declaração"), T("In_Situacao_Declaracao"), 1)
        .Texto(QStringLiteral("Declaração retificadora"), T("In_Retificadora"), 1)
        .Digitos(QStringLiteral("Número do recibo da declaração retificada"),
                 original ? QString() : T("Nu_RecDecRetificada"), 12)
        .Texto(QStringLiteral("Evento"), T("In_Evento"), 1)
        .Digitos(QStringLiteral("Data do evento"),
                 T("In_Situacao_Declaracao") == QLatin1String("0") ? QString() : T("Da_Evento").left(4), 4)
        .Digitos(QStringLiteral("Início do período"), T("Da_Periodo_Inicial"), 4)
        .Digitos(QStringLiteral("Fim do período"), T("Da_Periodo_Final"), 4);
    for (const char* c : {"In_Refis", "In_Paes", "In_Forma_Tributacao", "In_Qualificacao_PJ"})
        l.Texto(QLatin1String(c), T(c), 1);
    // Forms 8 and 9 get assessment "0", no arbitrated quarters and their regimes; other forms get
    // no regimes. Identificacao_Gravada describes the same choices for the window's checks, so the
    // two must change together.
    l.Texto(QStringLiteral("In_Forma_Apuracao"), oitoNove ? QStringLiteral("0") : T("In_Forma_Apuracao"), 1)
        .Digitos(QStringLiteral("In_Trimestres_Arbitramento"), oitoNove ? QString() : T("In_Trimestres_Arbitramento"), 4)
        .Digitos(QStringLiteral("In_Trimestres_Apuracao_IR_CSLL"), oitoNove ? T("In_Trimestres_Apuracao_IR_CSLL") : QString(), 4);
    // The fields before these take 62 columns, so the 23 flags fill columns 63 to 85. Their order
    // must stay that of Opcoes_R01, as the import finds each answer by its position.
    for (const char* c : {"In_IPI", "In_Fundos_Clubes", "In_Ativo_Exterior", "In_Participacao_Coligadas",
                          "In_Comercio_Eletronico", "In_Royalties_Recebidos", "In_Royalties_Pagos",
                          "In_Rendimentos_Brasil_Exterior", "In_Pagamentos_Brasil_Exterior", "In_Inovacao_Tecnologica",
                          "In_Capacitacao_Informatica", "In_Repes_Recap", "In_Polo_Manaus", "In_Oper_Exterior",
                          "In_Oper_Exterior_Pessoa", "In_Lucro_Exterior", "In_Doacoes_Eleitorais",
                          "In_Lucro_Exploracao", "In_Isencao_Reducao", "In_AtivRural", "In_FinorFinamFunres",
                          "In_Pj_Com_Exportadora", "In_Efetuou_Vendas_Exportadora"})
        l.Texto(QLatin1String(c), T(c), 1);
    l.Digitos(QStringLiteral("In_Tipo_Entidade_Imunes_Isentas"), T("In_Tipo_Entidade_Imunes_Isentas"), 2)
        .Texto(QStringLiteral("In_Desenquadramento"), T("In_Desenquadramento"), 1)
        .Digitos(QStringLiteral("Da_Desenquadramento"), T("Da_Desenquadramento"), 8);
    // Va_RBT in cents; an amount beyond the range of amounts does not fit either.
    const std::optional<qint64> rbt = Valor_Escalado(D()[QStringLiteral("Va_RBT")], 2);
    // Fifteen nines are one digit too many for the field, so an amount out of range fails the
    // width check instead of being written as a wrong value.
    l.Digitos(QStringLiteral("Va_RBT"), rbt ? Zeros_Com_Sinal(*rbt, 14) : QString(15, QLatin1Char('9')), 14);
    l.Texto(QStringLiteral("In_PJ_Sujeita_Aliquota_CSLL_15"), T("In_PJ_Sujeita_Aliquota_CSLL_15"), 1)
        .Texto(QStringLiteral("In_Optante_RTT"), T("In_Optante_RTT"), 1);
    // Asked once after the last field, so a failure anywhere in the chain stops the record before
    // it reaches the file.
    if (!l.Ok())
        return false;
    QString registro = l.TextoLinha();
    return Grava_Registro_ZOL(registro, tamanho);
}

bool GravarHeader() {
    RotinaAtual = QStringLiteral("(GravarHeader)");
    const QString ano = Ano_Declaracao_ZOL();
    const QString cpf = Linha_Representante.Texto(QStringLiteral("Nu_CPF_Representante")).trimmed();
    const QString nome = T("No_Nome_Empresarial").left(60);
    // These two blanks go out as the summary code when Calcula_Valor_Resumo sets none.
    QString codigo = QStringLiteral("  ");
    const std::optional<QString> resumo = Calcula_Valor_Resumo(codigo);
    LinhaFixa l(QStringLiteral("Header"));
    if (!resumo) {
        Mensagem(QStringLiteral("001190"), vbCritical, TituloGravar, QStringLiteral("Header"),
                 QStringLiteral("Valor do resumo"), 14);
        return false;
    }
    // One padded text serves the control code, the CNPJ field and the closing header code, so that
    // all three rest on the same 14 digits.
    const QString cnpj = FormataN(T("Nu_CNPJ")).rightJustified(14, QLatin1Char('0'));
    const QString controle = Monta_Codigo_Controle(HashAcumuladoTexto, cnpj);
    l.Literal(QStringLiteral("VORN    "))
        .Digitos(QStringLiteral("AnoExercicioAtual"), AnoExercicioAtual, 4)
        .Digitos(QStringLiteral("Ano da declaração"), ano, 4)
        .Literal(QStringLiteral("198"))
        .Texto(QStringLiteral("In_Forma_Tributacao"), T("In_Forma_Tributacao"), 1)
        .Literal(T("In_Retificadora") == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1"))
        .Digitos(QStringLiteral("Nu_CNPJ"), cnpj, 14)
        .Literal(QStringLiteral("2210"))
        .Texto(QStringLiteral("No_Nome_Empresarial"), nome, 60)
        .Texto(QStringLiteral("Co_UF_Logradouro"), T("Co_UF_Logradouro"), 2)
        .Digitos(QStringLiteral("Número de controle"), HashAcumuladoTexto, 10)
        .Literal(QStringLiteral("1"))
        .Digitos(QStringLiteral("In_Evento"), T("In_Evento"), 2);
    // A missing CPF is written as 11 blanks, which a digits field is not used for; the width stays
    // the same, so the later columns do not move.
    if (cpf.isEmpty())
        l.Literal(QString(11, QLatin1Char(' ')));
    else
        l.Digitos(QStringLiteral("Nu_CPF_Representante"), cpf, 11);
    // Each period date is stored as day and month, so the year follows it as a field of its own:
    // "0101" and the year make eight digits. The receipt and the amount go in as literals because
    // their functions already gave them widths of 10 and 14.
    l.Digitos(QStringLiteral("Da_Periodo_Inicial"), T("Da_Periodo_Inicial"), 4)
        .Digitos(QStringLiteral("Ano da declaração"), ano, 4)
        .Digitos(QStringLiteral("Da_Periodo_Final"), T("Da_Periodo_Final"), 4)
        .Digitos(QStringLiteral("Ano da declaração"), ano, 4)
        .Digitos(QStringLiteral("Da_Evento"), FormataN(T("Da_Evento")), 8)
        .Digitos(QStringLiteral("In_Desenquadramento"), FormataN(T("In_Desenquadramento")), 1)
        .Digitos(QStringLiteral("In_Importacao"), FormataN(T("In_Importacao")), 1)
        .Literal(ObtemReciboRetificada())
        .Texto(QStringLiteral("Código do resumo"), codigo, 2)
        .Literal(*resumo)
        .Texto(QStringLiteral("No_Nome_Empresarial"), nome, 60)
        .Literal(controle)
        .Texto(QStringLiteral("In_Optante_RTT"), T("In_Optante_RTT"), 1)
        .Literal(QString(109, QLatin1Char(' ')))
        .Literal(Reserva_Header.leftJustified(3, QLatin1Char(' ')).left(3));
    if (!l.Ok())
        return false;
    QString texto = l.TextoLinha();
    // The check runs on the assembled line, before the shared header data or the file is touched.
    if (!TestaCaracterValido(texto, ModoGravacao)) {
        TelaAtual().Caixa(QStringLiteral("Registro referente ao Header da Declaração contem algum caracter inválido."),
                          vbCritical, TituloGravar);
        return false;
    }
    // Set before the line is put in the file, so they describe this header even if that step then
    // fails.
    RegHeaderTXT = {texto, codigo, *resumo, controle};
    NumeroControle = HashAcumuladoTexto;
    // The closing code is computed from the finished text and added after it, so any change to the
    // text must come before this. Latin-1 gives one byte per character, which keeps columns and
    // byte positions equal.
    const QByteArray linha = (texto + Codigo_Header(cnpj, texto)).toLatin1() + "\r\n";
    if (!Poe_Arquivo_ZOL(1, linha))
        return false;
    // The header counts as a record too, but only once it has been put in the file.
    ++QtdRegistros;
    return true;
}

} // namespace entrega
