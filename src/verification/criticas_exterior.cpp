/*
 * Checks the incentivised activities of sheet 28 and the companies abroad of sheet 34, and
 * registers the checks of sheets 28 and 30 to 34. Both checks first resolve the sheet's variant
 * and stop when it is empty. They then read their rows into memory, as counts by benefit or as a
 * list of companies, because some tests need the whole set before one entry can be judged.
 * Findings leave through GravaPendencia. Registra_Criticas_Exterior has to run before the checks
 * can be reached by sheet number.
 */
#include "verification/criticas_exterior.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "data/criticas.h"
#include "shell/registros.h"
#include "shell/utilitarios.h"
#include "verification/auxiliares.h"
#include "verification/criticas_leitura.h"
#include "verification/limites_consultas.h"
#include "verification/pendencias.h"
#include "verification/verificacao.h"

#include <QHash>
#include <QSet>

namespace {

bool SituacaoNormal() { return Declaracao_Atual.In_Situacao_Declaracao == "0"; }

// ---------------------------------------------------------------------------
// Sheet 34: companies abroad

struct Empresa {
    // The company's key, used to find its entry among the results read separately.
    qint64 chave = 0;
    // Texts are kept as stored and trimmed only where tested. Leaders are counted by codigoPais;
    // pais is only tested for being blank.
    QString nome, tipo, pais, codigoPais, lider;
    motor::Valor participacao, disponibilizados, lucroBase;
};

// ---------------------------------------------------------------------------
// Sheet 28: incentivised activities

// Compares two dates DDMMYYYY: 1 when the second is earlier, 2 when later, 0 when
// equal, when either is empty or when their lengths differ.
int Compara(const QString& a, const QString& b) {
    // A result of 0 triggers no finding, because callers look only for 1 or 2. A missing or
    // incomplete date is thus left to the emptiness and validity tests.
    if (a.isEmpty() || b.isEmpty() || a.size() != b.size())
        return 0;
    return ComparaDatas(a, b, 8, 0);
}
// The length is settled first, so ValidaData is called only with 8 characters. Empty text is
// invalid, which is why optional dates are exempted by the caller.
bool DataValida(const QString& t) { return t.size() == 8 && ValidaData(t); }

// The first failing test of one record; empty when it passes them all.
const char* CriticaAtividade(CamposLidos& rs, const QString& inicioDecl, const QString& fimDecl) {
    const QString beneficio = Texto(rs, "Co_Beneficio_Fiscal").trimmed();
    if (beneficio == QLatin1String("0"))
        return "280150";
    if (!CampoInformado(Texto(rs, "Co_Projeto"), 1))
        return "280160";
    if (Texto(rs, "No_Natureza_Ato").trimmed().isEmpty())
        return "280170";
    const QString inicio = Texto(rs, "Da_Inicio_Vigencia").trimmed();
    const QString fim = Texto(rs, "Da_Fim_Vigencia").trimmed();
    // Benefit "8", and a blank benefit, have optional validity dates.
    const bool opcionais = beneficio.isEmpty() || beneficio == QLatin1String("8");
    if (!opcionais && inicio.isEmpty())
        return "280180";
    if (!opcionais && fim.isEmpty())
        return "280190";
    // A required date that is empty has already returned above. An optional one is skipped when
    // empty but must be valid once filled in.
    if ((!opcionais || !inicio.isEmpty()) && !DataValida(inicio))
        return "280200";
    // The benefit may not start after the declared period ends: a start of 01022011 against an end
    // of 31122010 compares as 1 and gives 280205.
    if (Compara(inicio, fimDecl) == 1)
        return "280205";
    if ((!opcionais || !fim.isEmpty()) && !DataValida(fim))
        return "280210";
    // The mirror case: a result of 2 means the declared period begins after the benefit has ended.
    if (Compara(fim, inicioDecl) == 2)
        return "280215";
    if (Compara(inicio, fim) == 1)
        return "280220";
    return nullptr;
}

} // namespace

// Works in two halves: first the activity records one by one, then the amounts on sheets 10, 12
// and 14 that call for a benefit with no record here. The second half depends on the counts
// gathered in the first.
void VerificaFicha28() {
    const QString c = VarianteFicha(QStringLiteral("28"));
    if (c.isEmpty())
        return;
    const QString ano = SituacaoNormal() ? AnoCalendarioAtual : AnoExercicioAtual;
    // The period is stored without a year, and Compara needs both dates at the same length: "0101"
    // with the year 2010 becomes "01012010".
    const QString inicioDecl = Declaracao_Atual.Da_Periodo_Inicial.trimmed() + ano;
    const QString fimDecl = Declaracao_Atual.Da_Periodo_Final.trimmed() + ano;
    QHash<QString, int> contagem; // records by stored benefit code
    // When no query can be built, the counts stay empty and the second half treats the benefits as
    // absent.
    if (const auto consulta = MontaSQLChave(QStringLiteral("PJ_ATIVIDADES_INCENTIVADAS"))) {
        db::Recordset conjunto = Banco_Dados.OpenRecordset(consulta->sql, db::dbOpenSnapshot, consulta->parametros);
        CamposLidos rs(conjunto);
        for (; !rs.Eof(); rs.MoveNext()) {
            // Counted before the record is judged, so one with a finding still counts as a
            // declared benefit.
            ++contagem[Texto(rs, "Co_Beneficio_Fiscal")];
            if (const char* codigo = CriticaAtividade(rs, inicioDecl, fimDecl))
                GravaPendencia(QString::fromLatin1(codigo), c,
                               {.linha = rs.Valor("N").toInt()});
        }
    }
    if (Declaracao_Atual.In_Situacao_Declaracao == "1")
        return;
    const bool v12A = VarianteFicha(QStringLiteral("12")) == QLatin1String("12A");
    const bool v14B = VarianteFicha(QStringLiteral("14")) == QLatin1String("14B");
    const QVariantList id{Declaracao_Atual.In_Declaracao};
    // The expression becomes part of the SQL, which allows sums of columns such as "Linha_09 +
    // Linha_10"; pass only literals.
    const auto soma = [&](int ficha, const char* expressao) {
        return SomaCamposCondicao(TabelasPorFicha[ficha], QString::fromLatin1(expressao),
                                  QStringLiteral("In_Declaracao = ?"), id);
    };
    // The variant is tested first, so a sheet that is not in use is not queried.
    const auto positiva = [&](bool aplica, int ficha, const char* expressao, const char* codigo) {
        if (aplica && soma(ficha, expressao) > motor::Valor{})
            GravaPendencia(QString::fromLatin1(codigo), c);
    };
    // Ties a benefit code to the lines that may hold an amount for it and to the finding for each.
    // A null linha14 means there is no line to test on sheet 14.
    struct Grupo {
        const char* beneficio;
        const char* linha10; // sheet 10 (always), or sheet 12 for benefit "8"
        const char* codigo10;
        const char* linha14;
        const char* codigo14;
    };
    static const Grupo grupos[] = {
        {"1", "Linha_05", "280020", "Linha_29", "280021"}, {"3", "Linha_15", "280030", "Linha_34", "280031"},
        {"4", "Linha_20", "280040", "Linha_39", "280041"}, {"5", "Linha_25", "280050", "Linha_44", "280051"},
        {"6", "Linha_30", "280060", "Linha_49", "280061"}, {"7", "Linha_35", "280070", "Linha_54", "280071"},
        {"8", "Linha_11", "280090", "Linha_61", "280091"}, {"2", "Linha_10", "280010", nullptr, nullptr},
    };
    // A benefit with at least one record needs no further test. Without a record for "3", a sum of
    // 500 in Linha_15 of sheet 10 gives 280030, and a positive Linha_34 gives 280031 when variant
    // 14B is in use.
    for (const Grupo& g : grupos) {
        if (contagem.value(QString::fromLatin1(g.beneficio)) > 0)
            continue;
        const bool doze = g.beneficio[0] == '8';
        positiva(!doze || v12A, doze ? 12 : 10, g.linha10, g.codigo10);
        if (g.linha14)
            positiva(v14B, 14, g.linha14, g.codigo14);
    }
    // These lines are accepted with a record of any benefit from "1" to "7"; benefit "8" does not
    // count towards them.
    int reducoes = 0;
    for (char b = '1'; b <= '7'; ++b)
        reducoes += contagem.value(QString(QLatin1Char(b)));
    if (reducoes == 0) {
        positiva(v12A, 12, "Linha_09 + Linha_10", "280100");
        positiva(v14B, 14, "Linha_59 + Linha_60", "280101");
    }
}

// Loads the companies before judging them, because whether a country has more than one leader is
// known only after the last row. Results come from a second query and are matched by company key.
void VerificaFicha34() {
    const QString c = VarianteFicha(QStringLiteral("34"));
    if (c.isEmpty())
        return;
    const qint32 id = Declaracao_Atual.In_Declaracao;
    std::vector<Empresa> empresas;
    // The leaders of each country code, and the result of each company, read once.
    QHash<QString, int> lideres;
    {
        // The order decides the position number shown in the findings, so changing it would make
        // them point to other companies.
        db::Recordset conjunto = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from LE_LUCROS_EXTERIOR Where In_Declaracao = ? "
                           "Order By No_Empresa Asc, In_Tipo_Empresa Asc, No_Pais Asc"),
            db::dbOpenSnapshot, {id});
        CamposLidos rs(conjunto);
        for (; !rs.Eof(); rs.MoveNext()) {
            Empresa e{rs.Valor("In_Seq_Empresa").toLongLong(),
                      Texto(rs, "No_Empresa"),
                      Texto(rs, "In_Tipo_Empresa"),
                      Texto(rs, "No_Pais"),
                      Texto(rs, "Co_Pais"),
                      Texto(rs, "In_Empresa_Lider"),
                      Numero(rs, "Va_Participacao"),
                      Numero(rs, "Va_Lucros_Disponibilizados"),
                      Numero(rs, "Va_Lucro_Liquido_Per_Base")};
            if (e.lider == QLatin1String("1"))
                ++lideres[e.codigoPais];
            empresas.push_back(std::move(e));
        }
    }
    // The sheet is in use but lists no company: this is the only finding, and nothing is left to
    // examine.
    if (empresas.empty()) {
        GravaPendencia(QStringLiteral("340100"), c);
        return;
    }
    const bool normal = SituacaoNormal();
    // Lines 11 + 14 of each company's result; a company without its result row reads 0.
    QHash<qint64, motor::Valor> resultados;
    if (normal) {
        db::Recordset conjunto = Banco_Dados.OpenRecordset(
            QStringLiteral("Select r.In_Seq_Empresa, r.Linha_11, r.Linha_14 from "
                           "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO r Inner Join LE_LUCROS_EXTERIOR e On "
                           "e.In_Seq_Empresa = r.In_Seq_Empresa Where e.In_Declaracao = ?"),
            db::dbOpenSnapshot, {id});
        CamposLidos rs(conjunto);
        for (; !rs.Eof(); rs.MoveNext()) {
            const qint64 k = rs.Valor(0).toLongLong();
            // Only the first result row of a company is kept, should the query return more than
            // one.
            if (!resultados.contains(k))
                resultados.insert(k, ValorNumerico(rs.Valor(1)) + ValorNumerico(rs.Valor(2)));
        }
    }
    int posicao = 0;
    bool lucroZero = false;
    for (const Empresa& e : empresas) {
        ++posicao;
        const bool filial = e.tipo == QLatin1String("1") || e.tipo == QLatin1String("2");
        if (normal && filial && e.disponibilizados < resultados.value(e.chave))
            GravaPendencia(QStringLiteral("340090"), c, {.sequencia = QStringLiteral("Empresa: ") + e.nome});
        const QString seq = Ajusta_Tamanho(QString::number(posicao), 2, 0);
        const auto grava = [&](const char* codigo) { GravaPendencia(QString::fromLatin1(codigo), c, {.sequencia = seq}); };
        const QString nome = e.nome.trimmed();
        // Only the first problem in this chain is reported. The empty branch for types "1" and "2"
        // is deliberate in effect: it ends the chain, so the leader tests apply only to the other
        // types. There, 340047 goes to each company that reaches the test in a country with
        // several leaders, not just to the leaders.
        if (nome.isEmpty())
            grava("340020");
        else if (nome.size() < 4)
            grava("340025");
        else if (e.tipo.trimmed().isEmpty())
            grava("340030");
        else if (e.pais.trimmed().isEmpty())
            grava("340040");
        else if (filial) {
        } else if (e.lider.trimmed().isEmpty())
            grava("340045");
        else if (lideres.value(e.codigoPais) > 1)
            grava("340047");
        // Judged apart from the chain above, so a company can get a finding from both. Exactly 100
        // passes.
        if (e.participacao == motor::Valor{})
            grava("340050");
        else if (e.participacao > motor::Valor::DeInteiro(100))
            grava("340070");
        // Only remembered here, so that several companies with a zero profit still give one
        // finding after the loop.
        lucroZero = lucroZero || e.lucroBase == motor::Valor{};
    }
    if (normal && lucroZero)
        GravaPendencia(QStringLiteral("340080"), c);
}

// The lambdas adapt the check functions to the signature the registry expects. Sheets 30 and 32
// share one function, as do 31 and 33, so those need the sheet number passed on; 28 and 34 ignore
// it.
void Registra_Criticas_Exterior() {
    Registra_Critica(QStringLiteral("28"), [](const QString&, ProgressoVerificacao&) { VerificaFicha28(); });
    for (const char* f : {"30", "32"})
        Registra_Critica(QString::fromLatin1(f),
                         [](const QString& ficha, ProgressoVerificacao&) { VerificaOperacoesExterior(ficha); });
    for (const char* f : {"31", "33"})
        Registra_Critica(QString::fromLatin1(f),
                         [](const QString& ficha, ProgressoVerificacao&) { VerificaRemetentesDestinatarios(ficha); });
    Registra_Critica(QStringLiteral("34"), [](const QString&, ProgressoVerificacao&) { VerificaFicha34(); });
}
