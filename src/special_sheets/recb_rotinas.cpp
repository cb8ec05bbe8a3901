/*
 * Computes the declaration's total gross revenue from the value tables of several sheets, stores
 * it in the declaration, and describes the list of revenue by establishment.
 * Calcula_Receita_Bruta_Total chooses the sheets and lines from the taxpayer's qualification and
 * form of taxation, and Guarda_Va_RBT writes the result to the database and to Declaracao_Atual.
 * Atualiza_Va_RBT joins the two and reports only an overflow. Registra_Operacoes_Receita_Bruta
 * must run before other code can reach this through Operacoes_Fichas_Especiais, and the hook it
 * installs does the work at most once in a row for the same closing.
 */
#include "special_sheets/recb_rotinas.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "sheets/engine/motor.h"
#include "shell/mensagens.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"
#include "special_sheets/estabelecimento.h"

#include <utility>

namespace {

// A sum of lines in which a line without a value counts as 0.
QString Linhas(std::initializer_list<int> linhas) {
    // Line numbers are padded to two digits to match the column names: 9 gives Linha_09 and 20
    // gives Linha_20. Without IFNULL a single null line would make the whole row's sum null in
    // SQL.
    QStringList termos;
    for (const int l : linhas)
        termos << QStringLiteral("IFNULL(Linha_%1, 0)").arg(l, 2, 10, QLatin1Char('0'));
    return termos.join(QLatin1Char('+'));
}

// Each expression belongs to particular sheets, because a line number means something only within
// its own table: E1 and E2 go with sheet 6, E3 with 14, E4 with 15, E5 with 6 or 4, and E6 with
// 39.
const QString E1 = Linhas({1, 2, 3, 4, 5, 6, 7, 8});
const QString E2 = Linhas({9});
const QString E3 = Linhas({1, 2, 3, 4});
const QString E4 = Linhas({1, 2, 3, 4, 5, 20});
const QString E5 = Linhas({33});
const QString E6 = Linhas({2});

// The sum of the expression over the declaration's rows of the sheet's value table,
// of one quarter or of all (trimestre < 0).
motor::Valor S(int ficha, const QString& expressao, int trimestre = -1) {
    // The sheet number is the index into the table names. Quarter 0 is a real filter value; only a
    // negative quarter drops the filter and sums all the rows.
    const QString& tabela = TabelasPorFicha[size_t(ficha)];
    const double soma = trimestre < 0 ? SomaCamposDeclaracao(tabela, expressao)
                                      : SomaCamposDeclaracao(tabela, expressao, QStringLiteral("In_Trimestre = ?"),
                                                             {trimestre});
    return motor::Valor::DeDouble(soma);
}

// The sum quarter by quarter from the quarter given to the fourth.
motor::Valor Sigma(int de, int ficha, const QString& expressao) {
    // Both ends are included: from 3 it adds quarters 3 and 4, and from 0 it also adds the rows
    // stored under quarter 0. A start above 4 would give zero.
    motor::Valor total;
    for (int k = de; k <= 4; ++k)
        total += S(ficha, expressao, k);
    return total;
}

motor::Valor Total_Por_Forma() {
    const RegDeclaracao& d = Declaracao_Atual;
    const QString q = d.In_Qualificacao_PJ.trimmed();
    const QString t = d.In_Forma_Tributacao.trimmed();
    const QString a = d.In_Forma_Apuracao.trimmed();
    // The position of the first "1" gives the first quarter of the period: "0011" gives index 2,
    // so 3. With no "1", indexOf returns -1 and p becomes 0, which makes Sigma start at quarter 0.
    const int p = int(d.In_Trimestres_Periodo.texto().indexOf(QLatin1Char('1'))) + 1; // 0: none
    const bool anual = a == QLatin1String("1");
    const bool trimestral = a == QLatin1String("2");
    const motor::Valor zero;
    const auto Real = [&]() { return S(6, E1) - S(6, E2); };
    const auto RealP = [&]() { return Sigma(p, 6, E1) - Sigma(p, 6, E2); };
    // The cooperative's revenue is on the general company's sheets.
    if (Qualificacao_Geral(q)) {
        // In these rules, a form of assessment that is neither "1" nor "2" makes the part taken
        // from sheet 6 zero, but the parts from sheets 14 and 15 still count.
        if (t == QLatin1String("1"))
            return anual ? Real() : trimestral ? RealP() : zero;
        if (t == QLatin1String("2"))
            return Sigma(p, 14, E3);
        if (t == QLatin1String("3"))
            return Sigma(p, 15, E4);
        if (t == QLatin1String("4"))
            return (anual ? Real() : trimestral ? RealP() : zero) + Sigma(p, 15, E4);
        if (t == QLatin1String("5"))
            return Sigma(p, 14, E3) + Sigma(p, 15, E4);
        if (t == QLatin1String("8")) {
            // For this form the choice between quarterly and whole-year sums depends on these two
            // flags, both of which must be "1", and not on In_Forma_Apuracao.
            const bool porTrimestre = d.In_Refis == QLatin1String("1") && d.In_Lucro_Exploracao == QLatin1String("1");
            return Sigma(p, 14, E3) + (porTrimestre ? RealP() : Real());
        }
        if (t == QLatin1String("9"))
            return Sigma(p, 14, E3) + Sigma(p, 15, E4) + RealP();
        return zero;
    }
    if (q == QLatin1String("2")) {
        // This qualification reads a single line, 33, of sheet 6 in place of the difference used
        // above. Forms other than "1", "3" and "4" give zero.
        const auto Fin = [&]() { return anual ? S(6, E5) : trimestral ? Sigma(p, 6, E5) : zero; };
        if (t == QLatin1String("1"))
            return Fin();
        if (t == QLatin1String("3"))
            return Sigma(p, 15, E4);
        if (t == QLatin1String("4"))
            return Fin() + Sigma(p, 15, E4);
        return zero;
    }
    if (q == QLatin1String("3")) {
        // Insurers sum every quarter, 0 to 4, whatever the period.
        const auto Seg = [&]() { return anual ? S(4, E5) : trimestral ? Sigma(0, 4, E5) : zero; };
        if (t == QLatin1String("1"))
            return Seg();
        if (t == QLatin1String("3"))
            return Sigma(0, 15, E4);
        if (t == QLatin1String("4"))
            return Seg() + Sigma(0, 15, E4);
        return zero;
    }
    return zero;
}

} // namespace

// The flag estouro is only ever set to true here, so the caller must start it at false. On
// overflow the returned total is zero, and the flag alone tells it from a real zero.
motor::Valor Calcula_Receita_Bruta_Total(bool& estouro) {
    const RegDeclaracao& d = Declaracao_Atual;
    const QString t = d.In_Forma_Tributacao.trimmed();
    motor::Valor total;
    try {
        // Immune and exempt entities: line 02 of sheet 39, whatever the form's rule gives.
        if (t == QLatin1String("6") ||
            (t == QLatin1String("7") && d.In_Tipo_Entidade_Imunes_Isentas.trimmed() != QLatin1String("06")))
            total = S(39, E6);
        else
            total = Total_Por_Forma();
    } catch (const motor::FalhaCalculo&) {
        estouro = true; // a sum beyond the range of amounts is beyond the total's
        return {};
    }
    // Both limits are tested because the deductions can take the total below zero.
    if (total > Maximo_RBT || total < Minimo_RBT) {
        estouro = true;
        return {};
    }
    return total;
}

bool Guarda_Va_RBT(const motor::Valor& total) {
    const QVariant guardado = Banco_Dados.Valor(
        QStringLiteral("Select Va_RBT from DECLARACAO Where In_Declaracao = ?"), {Declaracao_Atual.In_Declaracao});
    // A null counts as different even when the total is zero, so the first calculation always
    // stores a number. Both sides are compared as doubles, the form in which the value is written.
    const bool muda = guardado.isNull() || guardado.toDouble() != total.ParaDouble();
    if (muda)
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set Va_RBT = ? Where In_Declaracao = ?"),
                            {total.ParaDouble(), Declaracao_Atual.In_Declaracao});
    // The copy in memory is set after the write, so an exception from the database leaves it as it
    // was. It is refreshed even when the stored value did not change.
    Declaracao_Atual.Va_RBT = total.Texto();
    return muda;
}

bool Atualiza_Va_RBT() {
    bool estouro = false;
    // On overflow a zero is stored as the total, replacing the earlier one. The returned value
    // means overflow, not that the total changed, so the result of Guarda_Va_RBT is dropped.
    Guarda_Va_RBT(Calcula_Receita_Bruta_Total(estouro));
    return estouro;
}

bool Total_Lido_No_Fechamento() {
    // Remembers the number of the last closing that asked. In closing 5 the first call swaps in 5
    // and returns false, and the next returns true; closing 6 starts again with false. This relies
    // on each closing having a number different from the previous one. Outside a closing the
    // answer is false and the memory is untouched.
    static int lido = 0;
    if (Fechamento_Em_Curso == 0)
        return false;
    return std::exchange(lido, Fechamento_Em_Curso) == Fechamento_Em_Curso;
}

void Registra_Operacoes_Receita_Bruta() {
    // The order of the operands matters: a repeated call in the same closing stops at the first
    // one and returns false, so the total is not calculated again and an overflow is reported
    // once.
    Operacoes_Fichas_Especiais.Atualiza_Va_RBT = [] { return !Total_Lido_No_Fechamento() && Atualiza_Va_RBT(); };
}

QString Rotulo_Atividade(const QString& nome) { return nome.left(110); }

// Nothing is returned for a blank code, for "0000000" or for a code not found; the first two are
// settled without a query. Rows whose class is '00' do not count as a match. A row found with an
// empty name still returns a value, an empty text.
std::optional<QString> Busca_Atividade(const QString& codigo) {
    const QString c = codigo.trimmed();
    if (c.isEmpty() || c == QLatin1String("0000000"))
        return std::nullopt;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select No_Atividade from CB_ATIVIDADE_ECONOMICA Where Co_Atividade = ? And Co_Classe <> '00'"),
        db::dbOpenSnapshot, {c});
    if (rs.Eof())
        return std::nullopt;
    return rs.Valor(0).toString().trimmed();
}

Familia Familia_Receita_Bruta() {
    Familia f;
    f.tag = QStringLiteral("RECB01");
    f.modo = &Modo_RECB;
    // The order field keeps its default "N", so the rows are numbered even though no column shows
    // the number.
    f.tabela = TabelasPorFicha[60];
    f.ordem = QStringLiteral("Nu_CNPJ_Estabelecimento");
    f.limite = 9999;
    f.colunas = {{"Nu_CNPJ_Estabelecimento", "CNPJ do Estabelecimento", 2200, ColunaGrade::Evento},
                 {"Va_Receita_Bruta", "Receita de Vendas de Bens e Serviços do Estabelecimento", 3600,
                  ColunaGrade::Standard},
                 {"Co_CNAE", "CNAE Preponderante do Estabelecimento", 2600, ColunaGrade::Evento}};
    // Naming the amount here puts it under the column cap, which the list tests after the checks
    // below; the next line only gives it a footer total.
    f.colunasValor = {QStringLiteral("Va_Receita_Bruta")};
    f.colunasRodape = {QStringLiteral("Va_Receita_Bruta")};
    f.critica = [](ListaRegistros& lista, const QVariantMap& c) -> std::optional<FalhaCritica> {
        // The sheet's title goes with each failure as the value its message text takes.
        const QVariantList titulo{Titulo_Ficha()};
        const QString cnpj = c.value(QStringLiteral("Nu_CNPJ_Estabelecimento")).toString().trimmed();
        const QString campoCnpj = QStringLiteral("Nu_CNPJ_Estabelecimento");
        if (cnpj.isEmpty())
            return FalhaCritica{QStringLiteral("600010"), campoCnpj, titulo};
        if (!CNPJ_Estabelecimento_Valido(cnpj))
            return FalhaCritica{QStringLiteral("600020"), campoCnpj, titulo};
        if (c.value(QStringLiteral("Co_CNAE")).toString().trimmed().isEmpty())
            return FalhaCritica{QStringLiteral("600030"), QStringLiteral("Co_CNAE"), titulo};
        // A zero amount is allowed. After the notice the duplicate check still runs and can refuse
        // the entry.
        if (motor::Valor::DeCampo(c.value(QStringLiteral("Va_Receita_Bruta"))) == motor::Valor()) {
            // A notice only: the checks go on.
            Mensagem_Habilitada = true;
            Mensagem(QStringLiteral("600040"), vbOKOnly + vbInformation, lista.Descricao().tag, titulo[0], std::nullopt,
                     std::nullopt, std::nullopt, lista.Modo());
        }
        // The whole CNPJ is compared, so several establishments of one company can be listed, each
        // once.
        if (lista.Existe_Outra(QStringLiteral("Nu_CNPJ_Estabelecimento = ?"), {cnpj}))
            return FalhaCritica{QStringLiteral("600050"), campoCnpj, titulo};
        return std::nullopt;
    };
    return f;
}
