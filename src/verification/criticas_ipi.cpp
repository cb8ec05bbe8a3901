/*
 * Loads the open declaration's IPI establishments into memory, hangs their balance, credit and
 * debit, and item rows on them, and then checks them one establishment at a time. LeTabela finds
 * the owner of each row through a map of pointers into the establishment vector, so that vector
 * must be complete before the map is built and must not grow afterwards. The checks of sheets 19
 * and 20 are here; those of sheets 21 to 26 are called from VerificaFichasIPI on the same
 * in-memory rows. Issues of an establishment go through Grava, which adds its label.
 */
#include "verification/criticas_ipi.h"

#include "data/banco_dados.h"
#include "shell/inicio.h"
#include "shell/registros.h"
#include "verification/auxiliares.h"
#include "verification/criticas_leitura.h"
#include "verification/pendencias.h"
#include "verification/verificacao.h"

#include <QSet>

#include <algorithm>
#include <map>

using namespace ipi;

namespace {

// Reads a table of the IPI sheets for every establishment of the open declaration,
// in the table's order within each establishment, and hands each row to the reader.
template <class Leitor>
void LeTabela(const char* tabela, std::map<qint64, Estabelecimento*>& porChave, Leitor leitor) {
    // A table name cannot be a bound value, so it is placed in the text; callers must pass a
    // literal. The join limits the rows to the open declaration.
    db::Recordset conjunto = Banco_Dados.OpenRecordset(
        QStringLiteral("Select t.* from %1 t Inner Join IPI_ESTABELECIMENTOS e On e.In_Seq_Estabelecimento = "
                       "t.In_Seq_Estabelecimento Where e.In_Declaracao = ? Order By t.In_Seq_Estabelecimento, "
                       "t.rowid")
            .arg(QLatin1String(tabela)),
        db::dbOpenSnapshot, {Declaracao_Atual.In_Declaracao});
    // Keeps a reference to conjunto, which therefore has to outlive it.
    CamposLidos rs(conjunto);
    for (; !rs.Eof(); rs.MoveNext()) {
        // A row whose establishment is not in the map is skipped.
        const auto it = porChave.find(rs.Valor("In_Seq_Estabelecimento").toLongLong());
        if (it != porChave.end())
            leitor(rs, *it->second);
    }
}

// Maps the first column of the statement to the second, so the statement must select two. When a
// code comes twice, the later row replaces the earlier one.
QHash<QString, QString> LeCodigos(const char* sql) {
    QHash<QString, QString> r;
    db::Recordset conjunto = Banco_Dados.OpenRecordset(QString::fromLatin1(sql), db::dbOpenSnapshot);
    CamposLidos rs(conjunto);
    for (; !rs.Eof(); rs.MoveNext())
        r.insert(rs.Valor(0).toString(), rs.Valor(1).toString());
    return r;
}

// "MMDD" of a DDMM text; empty for a blank date, which takes part in no comparison.
QString MesDia(const QString& ddmm) {
    // Putting the month first makes plain text comparison follow the calendar: "3112" becomes
    // "1231" and "0502" becomes "0205". The text is not validated here, and characters after the
    // fourth are ignored.
    const QString t = ddmm.trimmed();
    return t.isEmpty() ? QString() : t.mid(2, 2) + t.left(2);
}
// A blank on either side gives false, so a missing date is reported as missing and not also as out
// of order.
bool Antes(const QString& a, const QString& b) { return !a.isEmpty() && !b.isEmpty() && a < b; }

void GravaIPI(const char* codigo, const char* ficha, const Estabelecimento& e, const OpcoesPendencia& o = {}) {
    Grava(QString::fromLatin1(codigo), QString::fromLatin1(ficha), e, o);
}

// The checks are independent of each other, so one establishment can collect several issues.
// filiais counts establishments by trimmed branch; every establishment that shares a branch gets
// its own 190040.
void CriticaFicha19(const Estabelecimento& e, const QHash<QString, int>& filiais, const QSet<QString>& tipos,
                    const QString& ano) {
    // The branch holds only the last 6 characters of the CNPJ. The first 8 of the declarant's
    // complete it to the 14 that CriticaCNPJ examines; an empty answer means no objection.
    const QString filial = e.filial.trimmed();
    if (filial.isEmpty())
        GravaIPI("190030", "19", e);
    else if (filial.size() != 6 || !CriticaCNPJ(Declaracao_Atual.Nu_CNPJ.trimmed().left(8) + filial).isEmpty())
        GravaIPI("190010", "19", e);
    if (filiais.value(filial) > 1)
        GravaIPI("190040", "19", e);
    if (e.escrituracao == QLatin1String("0"))
        GravaIPI("190095", "19", e);
    // The stored date has day and month only, so the year is appended before CriticaData sees it.
    // The code for a blank date differs between start and end; the code for an invalid one is
    // shared.
    const auto data = [&](const QString& d, const char* ausente) {
        if (d.trimmed().isEmpty())
            GravaIPI(ausente, "19", e);
        else if (!CriticaData(d.trimmed() + ano).isEmpty())
            GravaIPI("190100", "19", e);
    };
    data(e.inicio, "190090");
    data(e.fim, "190120");
    const QString inicio = MesDia(e.inicio), fim = MesDia(e.fim);
    const QString inicioDecl = MesDia(Declaracao_Atual.Da_Periodo_Inicial);
    const QString fimDecl = MesDia(Declaracao_Atual.Da_Periodo_Final);
    // A start of "1502" in a declaration that begins on "0103" compares "0215" with "0301" and is
    // recorded as too early.
    if (Antes(inicio, inicioDecl))
        GravaIPI("190110", "19", e);
    if (Antes(fim, inicioDecl))
        GravaIPI("190130", "19", e);
    if (Antes(fimDecl, fim))
        GravaIPI("190140", "19", e);
    if (Antes(fim, inicio))
        GravaIPI("190150", "19", e);
    const QString tipo = e.tipo.trimmed();
    if (tipo.isEmpty())
        GravaIPI("190050", "19", e);
    else if (!tipos.contains(tipo))
        GravaIPI("190060", "19", e);
}

// ---------------------------------------------------------------------------
// Sheet 20

int Decendio(int dia) { return dia <= 10 ? 1 : dia <= 20 ? 2 : 3; }

// Names a row for the issue text: period "02" gives "2º Decêndio/" and the month's name, period
// "00" the month's name alone. The range test keeps a stored month outside 1 to 12 from indexing
// Meses.
QString TextoPeriodo(const Saldo& s) {
    const QString mes = s.mes >= 1 && s.mes <= 12 ? Meses[s.mes].trimmed() : QString();
    if (s.periodo == QLatin1String("00"))
        return mes;
    return QString::number(s.periodo.toInt()) + QStringLiteral("º Decêndio/") + mes;
}

// The ten-day patterns a month may hold, by where it stands in the establishment's period.
bool PadraoPermitido(const QString& padrao, int mes, int mesInicio, int dInicio, int mesFim, int dFim) {
    // A pattern has one character for each ten-day period in order, "1" where a row exists: "011"
    // means the second and third are present.
    const auto um = [&](std::initializer_list<const char*> l) {
        return std::any_of(l.begin(), l.end(), [&](const char* p) { return padrao == QLatin1String(p); });
    };
    // When the period starts and ends in one month, exactly one pattern is accepted. A start on
    // day 12 and an end on day 20 both fall in the second ten days, so only "010" passes.
    if (mesInicio == mesFim) {
        if (dInicio == 3 || (dInicio == 2 && dFim == 1))
            return um({"001"});
        if (dInicio == 2)
            return um({dFim == 2 ? "010" : "011"});
        return um({dFim == 1 ? "100" : dFim == 2 ? "110" : "111"});
    }
    // The first month may always be complete, even when the establishment starts later in it. The
    // surplus rows are not lost: CriticaFicha20 reports them one by one as 200025.
    if (mes == mesInicio)
        return dInicio == 1 ? um({"111"}) : dInicio == 2 ? um({"111", "011"}) : um({"111", "011", "001", "101"});
    if (mes == mesFim)
        return dFim == 1 ? um({"111", "110", "100", "101"}) : dFim == 2 ? um({"111", "110"}) : um({"111"});
    // A month strictly between the first and the last needs all three periods.
    return um({"111"});
}

// Day and month of a DDMM text; the declaration's date when the text is no date.
std::pair<int, int> DiaMes(const QString& ddmm, const Fixo<4>& daDeclaracao) {
    // Only the ranges are tested, so "3102" is taken as day 31 of month 2.
    const QString t = ddmm.trimmed();
    const int dia = t.left(2).toInt(), mes = t.mid(2, 2).toInt();
    if (t.size() == 4 && dia >= 1 && dia <= 31 && mes >= 1 && mes <= 12)
        return {dia, mes};
    const QString d = daDeclaracao.trimmed();
    // The clamp holds even for a blank declaration date, which gives day 1 and month 1.
    // CriticaFicha20 uses the month as an array index and relies on 1 to 12.
    return {std::clamp(d.left(2).toInt(), 1, 31), std::clamp(d.mid(2, 2).toInt(), 1, 12)};
}

void CriticaFicha20(const Estabelecimento& e, const QHash<QString, QString>& nomesMes,
                    const QHash<QString, QString>& nomesPeriodo) {
    const std::vector<Saldo>& saldos = e.saldos;
    // The return also protects the steps below, which take the first of the sorted rows.
    if (saldos.empty()) {
        GravaIPI("200040", "20", e);
        return;
    }
    const auto [diaInicio, mesInicio] = DiaMes(e.inicio, Declaracao_Atual.Da_Periodo_Inicial);
    const auto [diaFim, mesFim] = DiaMes(e.fim, Declaracao_Atual.Da_Periodo_Final);
    // Month times 100 plus the ten-day period gives a number that sorts by time: 15 March is 302,
    // 1 April is 401.
    const int codInicio = mesInicio * 100 + Decendio(diaInicio);
    const int codFim = mesFim * 100 + Decendio(diaFim);
    // Indexed by month (0 unused) and period, where column 0 stands for the monthly row and 1 to 3
    // for the ten-day rows.
    bool presenca[13][4] = {};
    bool mensais = false, decendiais = false;
    for (const Saldo& s : saldos) {
        // The code table is looked up with two digits, so month 3 becomes "03".
        const QString mes = QStringLiteral("%1").arg(s.mes, 2, 10, QLatin1Char('0'));
        // The row says there was movement, yet both of its amounts are zero.
        if (s.movimento && s.l2 == motor::Valor{} && s.l3 == motor::Valor{})
            GravaIPI("200010", "20", e,
                     {.sequencia = nomesMes.value(mes) + QStringLiteral(" - ") + nomesPeriodo.value(s.periodo)});
        const int p = s.periodo.toInt();
        const bool mensal = s.periodo == QLatin1String("00");
        // Keeps an unexpected stored month or period from writing outside the array.
        if (s.mes >= 1 && s.mes <= 12 && p >= 0 && p <= 3)
            presenca[s.mes][p] = true;
        mensais = mensais || mensal;
        decendiais = decendiais || !mensal;
        // A monthly row is compared by month alone. With a start on 15 March its code would be
        // 300, below 302, and a legitimate March row would be rejected. A ten-day row 301 is
        // rightly outside in that case.
        const bool fora = mensal ? s.mes < mesInicio || s.mes > mesFim
                                 : s.mes * 100 + p < codInicio || s.mes * 100 + p > codFim;
        if (fora)
            GravaIPI("200025", "20", e, {.sequencia = TextoPeriodo(s), .coluna = s.mes});
    }
    bool faltaMes = false, padraoErrado = false;
    // Each kind of row is checked over the whole period as soon as one row of that kind exists. A
    // sheet that mixes both kinds therefore needs every month in both. If the last month precedes
    // the first, the loop does not run and neither flag is set.
    for (int m = mesInicio; m <= mesFim; ++m) {
        faltaMes = faltaMes || (mensais && !presenca[m][0]);
        QString padrao;
        for (int d = 1; d <= 3; ++d)
            padrao += presenca[m][d] ? QLatin1Char('1') : QLatin1Char('0');
        padraoErrado = padraoErrado ||
                       (decendiais &&
                        !PadraoPermitido(padrao, m, mesInicio, Decendio(diaInicio), mesFim, Decendio(diaFim)));
    }
    if (faltaMes)
        GravaIPI("200050", "20", e);
    if (padraoErrado)
        GravaIPI("200055", "20", e);

    // Pointers are sorted so that saldos keeps its stored order, which the position count at the
    // end needs. The rows were read in table order, not by period, and both the chain and the
    // opening check need them by period.
    std::vector<const Saldo*> ordenados;
    for (const Saldo& s : saldos)
        ordenados.push_back(&s);
    std::stable_sort(ordenados.begin(), ordenados.end(), [](const Saldo* a, const Saldo* b) {
        return std::pair(a->mes, a->periodo) < std::pair(b->mes, b->periodo);
    });
    // The same break in the chain has another code when the sheet mixes monthly and ten-day rows.
    const char* codigoCadeia = mensais && decendiais ? "200053" : "200052";
    // Within one kind of row, Linha_01 must repeat the credit left by the row before. After a
    // credit balance of 50 it must be 50; after a debit balance it must be 0. The first row has no
    // predecessor and is not compared.
    const auto cadeia = [&](bool mensal) {
        const Saldo* anterior = nullptr;
        for (const Saldo* s : ordenados) {
            if ((s->periodo == QLatin1String("00")) != mensal)
                continue;
            if (anterior) {
                if (s->l1 != anterior->Credito())
                    GravaIPI(codigoCadeia, "20", e, {.sequencia = TextoPeriodo(*s), .coluna = s->mes});
            }
            anterior = s;
        }
    };
    // With a period missing, neighbouring rows are not consecutive and the comparison would report
    // false breaks, so each chain runs only when its own kind has no gap.
    if (!faltaMes)
        cadeia(true);
    if (!padraoErrado)
        cadeia(false);

    // An establishment that does not start on 1 January may not open with a credit brought
    // forward. A blank start also counts as different from "0101".
    if (e.inicio.trimmed() != QLatin1String("0101")) {
        const int primeiro = ordenados.front()->mes;
        bool abertura = false, primeiroDecendio = true;
        for (const Saldo* s : ordenados) {
            if (s->mes != primeiro)
                continue;
            const bool mensal = s->periodo == QLatin1String("00");
            // Of the first month, the monthly rows and only the first ten-day row are examined.
            // The later ten-day rows may properly carry the credit of the one before.
            if (mensal || primeiroDecendio)
                abertura = abertura || s->l1 != motor::Valor{};
            primeiroDecendio = primeiroDecendio && mensal;
        }
        if (abertura)
            GravaIPI("200060", "20", e);
    }
    // Counts rows from 1 in stored order, over both kinds together.
    int posicao = 0;
    for (const Saldo& s : saldos) {
        ++posicao;
        if (ForaDeCapacidade(s.Com_Sinal()))
            GravaIPI("001450", "20", e, {.sequencia = TextoPeriodo(s), .linha = posicao});
    }
}

} // namespace

motor::Valor ipi::Saldo::Credito() const {
    if (!credor)
        return {};
    // With the creditor flag set, a Linha_04 of -50 and one of 50 both give 50. Com_Sinal negates
    // this again, so either form is measured as -50.
    return l4 < motor::Valor{} ? -l4 : l4;
}

void VerificaFichasIPI() {
    std::vector<Estabelecimento> estabelecimentos;
    QHash<QString, int> filiais;
    {
        db::Recordset conjunto = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from IPI_ESTABELECIMENTOS Where In_Declaracao = ?"), db::dbOpenSnapshot,
            {Declaracao_Atual.In_Declaracao});
        CamposLidos rs(conjunto);
        for (; !rs.Eof(); rs.MoveNext()) {
            Estabelecimento e;
            e.chave = rs.Valor("In_Seq_Estabelecimento").toLongLong();
            e.filial = Texto(rs, "Nu_CNPJ_Estabelecimento");
            const QString f = e.filial.trimmed();
            // "000191" gives " / 0001-91".
            e.rotulo = QStringLiteral(" / ") + f.left(4) + QLatin1Char('-') + f.mid(4, 2);
            e.inicio = Texto(rs, "Da_Periodo_Inicial");
            e.fim = Texto(rs, "Da_Periodo_Final");
            e.escrituracao = Texto(rs, "In_Escrit_Eletronico");
            e.tipo = Texto(rs, "Co_Tipo_Estabelecimento");
            // Counted during the read so that repeats are known before the first establishment is
            // checked.
            ++filiais[f];
            estabelecimentos.push_back(std::move(e));
        }
    }
    // There is no establishment to name, so the issue is recorded without a label and the other
    // sheets are not checked.
    if (estabelecimentos.empty()) {
        GravaPendencia(QStringLiteral("190160"), QStringLiteral("19"));
        return;
    }
    // Holds addresses of the vector's elements: adding an establishment after this point could
    // leave them dangling.
    std::map<qint64, Estabelecimento*> porChave;
    for (Estabelecimento& e : estabelecimentos)
        porChave[e.chave] = &e;
    LeTabela("IPI_APURACAO_SALDO", porChave, [](CamposLidos& rs, Estabelecimento& e) {
        // The values are given by position and must follow the order of the fields in Saldo.
        e.saldos.push_back({Texto(rs, "In_Mes").toInt(), Texto(rs, "In_Periodo"),
                            Texto(rs, "In_Movimento").trimmed() == QLatin1String("1"), Numero(rs, "Linha_01"),
                            Numero(rs, "Linha_02"), Numero(rs, "Linha_03"), Numero(rs, "Linha_04"),
                            Texto(rs, "In_Credor_Devedor") == QLatin1String("1")});
    });
    LeTabela("IPI_CREDITOS_DEBITOS", porChave, [](CamposLidos& rs, Estabelecimento& e) {
        // CamposLidos remembers a field by the address of its name, so the names are literals and
        // not built from the number.
        static const char* const linhas[] = {"Linha_01", "Linha_02", "Linha_03", "Linha_04", "Linha_05",
                                             "Linha_06", "Linha_07", "Linha_08", "Linha_09", "Linha_10",
                                             "Linha_11", "Linha_12", "Linha_13", "Linha_14", "Linha_15",
                                             "Linha_16", "Linha_17", "Linha_18", "Linha_19"};
        // Entry 0 of the array stays zero, so that l[7] is Linha_07.
        CreditoDebito c{Texto(rs, "In_Ficha"), rs.Valor("In_Coluna").toInt(), {}};
        for (int i = 1; i <= 19; ++i)
            c.l[i] = Numero(rs, linhas[i - 1]);
        e.creditos.push_back(std::move(c));
    });
    // This table and the next fill the same list; the sheet code in each row tells them apart.
    // Fields that a table does not have stay empty.
    LeTabela("IPI_REMETENTE_DESTINATARIO_MERC_INS", porChave, [](CamposLidos& rs, Estabelecimento& e) {
        e.itens.push_back({Texto(rs, "In_Ficha"), rs.Valor("N").toInt(), Texto(rs, "Nu_CNPJ_CPF"),
                           {}, {}, Texto(rs, "IN_SUBSTITUICAO_TRIBUTARIA"),
                           Numero(rs, "Va_Remet_Desti_Mercad_Insumos")});
    });
    LeTabela("IPI_ENTRADAS_SAIDAS_MERC_INS", porChave, [](CamposLidos& rs, Estabelecimento& e) {
        e.itens.push_back({Texto(rs, "In_Ficha"), rs.Valor("N").toInt(), {},
                           Texto(rs, "CO_CLASSIFICACAO_FISCAL"), Texto(rs, "NO_MERCADORIA_INSUMO"),
                           Texto(rs, "IN_SUBSTITUICAO_TRIBUTARIA"), Numero(rs, "Va_Mercadoria_Insumo")});
    });
    QSet<QString> tipos;
    // LeCodigos reads two columns, hence the empty text as the second; only the codes are kept.
    for (const QString& t : LeCodigos("Select Co_Tipo_Estabelecimento, '' from CB_TIPO_ESTABELECIMENTO").keys())
        tipos.insert(t);
    const QHash<QString, QString> nomesMes = LeCodigos("Select In_Mes, No_NoMes from CB_PAMES");
    const QHash<QString, QString> nomesPeriodo = LeCodigos("Select Co_Periodo, No_Periodo from CB_PERIODO");
    // The year completes the day and month texts of sheet 19 and depends on the declaration's
    // situation.
    const QString ano = Declaracao_Atual.In_Situacao_Declaracao == "1" ? AnoExercicioAtual : AnoCalendarioAtual;
    for (const Estabelecimento& e : estabelecimentos) {
        CriticaFicha19(e, filiais, tipos, ano);
        CriticaFicha20(e, nomesMes, nomesPeriodo);
        CriticaCreditosDebitos(e, QStringLiteral("21"));
        CriticaCreditosDebitos(e, QStringLiteral("22"));
        CriticaRemetentes(e, QStringLiteral("23"));
        CriticaRemetentes(e, QStringLiteral("25"));
        CriticaMercadorias(e, QStringLiteral("24"));
        CriticaMercadorias(e, QStringLiteral("26"));
    }
}

void Registra_Criticas_IPI() {
    // One entry runs the checks of sheets 19 to 26 together.
    Registra_Critica(QStringLiteral("19"), [](const QString&, ProgressoVerificacao&) { VerificaFichasIPI(); });
}
