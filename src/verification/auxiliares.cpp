/*
 * Answers small questions for the field checks: whether a text is a date, a CNPJ or a known code,
 * whether an amount is too large, whether another row repeats this one. The text checks work on
 * the string alone and return a message fragment, empty when there is no complaint. The duplicate
 * searches take their key from the current record of the caller's record set and ask the database,
 * through TemLinha, for a row of the same declaration with another N. Only ValorLinhaColuna moves
 * the caller's record set.
 */
#include "verification/auxiliares.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "data/criticas.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"

#include <QDate>

namespace {

// Compares as text, which equals numeric order only for digits of equal width. "1 " also lies
// between "01" and "31", so callers need SoDigitos as well.
bool Entre(const QString& texto, const char* de, const char* ate) {
    return texto >= QLatin1String(de) && texto <= QLatin1String(ate);
}

// The value of a digit, 0 for any other character or a position past the end.
int Digito(const QString& texto, int posicao) {
    // Positions count from 1, as in the usual description of check digits.
    if (posicao < 1 || posicao > texto.size())
        return 0;
    const QChar c = texto[posicao - 1];
    return c.isDigit() ? c.digitValue() : 0;
}

// Weighted sum of the first 12 digits, modulo 11; remainders 0 and 1 give digit 0. For
// 112223330001 the first weights add up to 102, remainder 3, digit 8. The second weights give 104,
// plus extra 16 (2 x 8) makes 120, remainder 10, digit 1.
int DigitoCNPJ(const QString& texto, const int (&pesos)[12], int extra) {
    int soma = extra;
    for (int i = 0; i < 12; ++i)
        soma += Digito(texto, i + 1) * pesos[i];
    const int m = soma % 11;
    return m < 2 ? 0 : 11 - m;
}

QString Texto(db::Recordset& rs, const char* campo) {
    return rs.Valor(QString::fromLatin1(campo)).toString();
}

// Whether a query of the program with the values bound returns a row.
bool TemLinha(const QString& sql, const QVariantList& parametros) {
    return !Banco_Dados.Valor(QStringLiteral("Select 1 from (%1) Limit 1").arg(sql), parametros).isNull();
}

QString Tabela(int ficha) { return ficha >= 0 && ficha < int(TabelasPorFicha.size()) ? TabelasPorFicha[ficha] : QString(); }

} // namespace

bool SoDigitos(const QString& texto) {
    // Compared with "0" and "9" because isDigit() would also accept the digits of other scripts.
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool ForaDeCapacidade(motor::Valor valor) {
    // Limits in the raw unit of Valor, ten-thousandths: 9999999999999900 is 999,999,999,999.99.
    // Rounding comes first, so 999,999,999,999.994 still fits and 999,999,999,999.995 does not.
    constexpr qint64 minimo = -999999999999900LL;
    constexpr qint64 maximo = 9999999999999900LL;
    const qint64 v = valor.Arredondado(2).Bruto();
    return v < minimo || v > maximo;
}

bool CampoInformado(const QString& texto, int n) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    // Only exactly n zeros count as not given: with n = 2, "00" is not given but "000" is.
    return t != QString(n, QLatin1Char('0'));
}

QString CriticaData(const QString& texto) {
    if (texto.trimmed().isEmpty())
        return QStringLiteral("Data ausente.");
    const QString dd = texto.mid(0, 2), mm = texto.mid(2, 2), aaaa = texto.mid(4, 4);
    const QString invalida = QStringLiteral("Data inválida.");
    const QString brancos(2, QLatin1Char(' '));
    if (dd == brancos || mm == brancos || aaaa.trimmed().isEmpty())
        return invalida;
    if (!Entre(dd, "01", "31") || !Entre(mm, "01", "12") || aaaa.size() != 4)
        return invalida;
    if ((mm == QLatin1String("04") || mm == QLatin1String("06") || mm == QLatin1String("09") ||
         mm == QLatin1String("11")) &&
        dd > QLatin1String("30"))
        return invalida;
    // A year that is not all digits becomes -1 and counts as not divisible by 4. Divisibility by 4
    // alone lets 29021900 through the two February tests; the QDate test at the end rejects it, as
    // 1900 was no leap year.
    const int ano = SoDigitos(aaaa) ? aaaa.toInt() : -1;
    const bool divisivel = ano >= 0 && ano % 4 == 0;
    if (mm == QLatin1String("02") && divisivel && dd > QLatin1String("29"))
        return invalida;
    if (mm == QLatin1String("02") && !divisivel && dd > QLatin1String("28"))
        return QStringLiteral("Dia inválido.");
    // Last, the calendar itself: digits only, no year 0000, a day the year has.
    if (!SoDigitos(dd) || !SoDigitos(mm) || ano < 1 || !QDate(ano, mm.toInt(), dd.toInt()).isValid())
        return invalida;
    return {};
}

QString CriticaDiaMes(const QString& texto, const QString& ano) {
    const QString dd = texto.mid(0, 2), mm = texto.mid(2, 2);
    const QString invalida = QStringLiteral(" Data inválida.");
    if (dd.size() != 2 || mm.size() != 2 || !SoDigitos(dd) || !SoDigitos(mm))
        return invalida;
    if (!Entre(dd, "01", "31") || !Entre(mm, "01", "12"))
        return invalida;
    if ((mm == QLatin1String("04") || mm == QLatin1String("06") || mm == QLatin1String("09") ||
         mm == QLatin1String("11")) &&
        dd > QLatin1String("30"))
        return invalida;
    // Leap years go by divisibility by 4 alone. A year text that is no number reads as 0 and so
    // allows day 29.
    if (mm == QLatin1String("02") && dd > QLatin1String(ano.trimmed().toInt() % 4 == 0 ? "29" : "28"))
        return invalida;
    return {};
}

QString CriticaCNPJ(const QString& t) {
    QString r;
    if (!t.trimmed().isEmpty() && ClassificaCaracteres(t) != 1)
        r = QStringLiteral("CNPJ inválido. ");
    if (t == QLatin1String("00000000000000"))
        r = QStringLiteral("CNPJ inválido.");
    if (t.trimmed().isEmpty())
        r = QStringLiteral("CNPJ ausente. ");
    if (t.size() != 14)
        return QStringLiteral("CNPJ inválido. ");
    static const int pesos1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int pesos2[12] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
    const int d1 = DigitoCNPJ(t, pesos1, 0);
    if (d1 != Digito(t, 13))
        return QStringLiteral("CNPJ inválido.");
    // The 13th digit enters the second sum with weight 2, passed as extra.
    if (DigitoCNPJ(t, pesos2, 2 * d1) != Digito(t, 14))
        return QStringLiteral("CNPJ inválido.");
    // Fourteen zeros or blanks satisfy both check digits, as each counts as 0; the message set
    // above is what rejects them.
    return r;
}

bool CPFValido(const QString& texto) {
    return ConfereDigitoMod11(texto, 10, 10) && ConfereDigitoMod11(texto, 11, 11);
}

QString CodigoFichaDeclaracao(const QString& numero) {
    for (const LinhaFichaDeclaracao& l : Fichas_Declaracao)
        if (!l[FD_Codigo].isEmpty() && l[FD_Codigo].left(2) == numero)
            return l[FD_Codigo];
    return {};
}

QString TextoTipoOperacao(const QString& codigo) {
    static const char* const textos[] = {"Bens", "Serviços", "Direitos", "Operações Financeiras",
                                         "Não Especificadas"};
    // The length test keeps out texts such as "10"; the digit then gives the index, "4" leading to
    // textos[3].
    if (codigo.size() == 1 && codigo[0] >= QLatin1Char('1') && codigo[0] <= QLatin1Char('5'))
        return QString::fromUtf8(textos[codigo[0].unicode() - '1']);
    return {};
}

bool ExisteNaturezaCNC(const QString& codigo) {
    return TemLinha(QStringLiteral("Select Co_Natureza_CNC from CB_CNC Where Co_Natureza_CNC = ?"), {codigo});
}

motor::Valor ValorLinhaColuna(db::Recordset& rs, int linha, int coluna, const QString& extra) {
    // Both flags together mean an empty record set, which has no first record to move to.
    if (rs.Eof() && rs.Bof())
        return {};
    rs.MoveFirst();
    // The extra condition is joined in as SQL text, so it must come from the program and not from
    // stored values. The search leaves the record set on another record, so a caller that is
    // looping over it loses its place.
    QString criterio = QStringLiteral("In_Coluna = ?");
    if (!extra.isEmpty())
        criterio += QStringLiteral(" And ") + extra;
    rs.FindFirst(criterio, {coluna});
    if (rs.NoMatch())
        return {};
    // The line number is padded to two digits: 7 reads Linha_07.
    return motor::Valor::DeCampo(rs.Valor(QStringLiteral("Linha_%1").arg(linha, 2, 10, QLatin1Char('0'))));
}

bool ExisteBeneficiarioRepetido(db::Recordset& rs, const QString& opcao) {
    // N <> ? leaves out the current record, which would otherwise match itself. An option other
    // than the two below compares the CNPJ alone.
    QString sql = QStringLiteral("Select * from %1 Where IN_DECLARACAO = ? And Nu_CNPJ_Beneficiario = ? And N <> ?")
                      .arg(Tabela(57));
    QVariantList p{Declaracao_Atual.In_Declaracao, Texto(rs, "Nu_CNPJ_Beneficiario"), rs.Valor(QStringLiteral("N"))};
    const QString o = opcao.toUpper();
    if (o == QLatin1String("BENEFICIARIO")) {
        sql += QStringLiteral(" And Co_Tipo_Beneficiario = ?");
        p << Texto(rs, "Co_Tipo_Beneficiario");
    } else if (o == QLatin1String("DOACAO")) {
        sql += QStringLiteral(" And Co_Forma_Doacao = ?");
        p << Texto(rs, "Co_Forma_Doacao");
    }
    return TemLinha(sql, p);
}

bool ExisteEstabelecimentoRepetido(db::Recordset& rs) {
    return TemLinha(QStringLiteral("Select * from %1 Where In_Declaracao = ? And Nu_CNPJ_Estabelecimento = ? "
                                   "And N <> ?")
                        .arg(Tabela(60)),
                    {Declaracao_Atual.In_Declaracao, Texto(rs, "Nu_CNPJ_Estabelecimento"),
                     rs.Valor(QStringLiteral("N"))});
}

bool ExisteNCMRepetido(db::Recordset& rs, int ficha) {
    // Any sheet other than 59 uses the CNPJ column of sheet 58.
    const char* campo = ficha == 59 ? "Nu_CNPJ_CE" : "Nu_CNPJ_Prod_Vendedor";
    return TemLinha(QStringLiteral("Select * from %1 Where In_Declaracao = ? And %2 = ? And Co_NCM = ? And N <> ?")
                        .arg(Tabela(ficha), QString::fromLatin1(campo)),
                    {Declaracao_Atual.In_Declaracao, Texto(rs, campo), Texto(rs, "CO_NCM"),
                     rs.Valor(QStringLiteral("N"))});
}
