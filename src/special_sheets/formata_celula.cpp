/*
 * Turns a stored grid value into the text its cell shows. Formata_Celula_Grade picks the format by
 * the grid's tag and the column position, and hands codes to Nome, which asks the given look-up
 * for the matching name. BuscaCodigosBanco is such a look-up: it reads a code table whole on first
 * use and answers from memory afterwards. Some cells also depend on shared state, namely the open
 * declaration, the current establishment, the current sheet and the two years, so the same value
 * can show differently when these change.
 */
#include "special_sheets/formata_celula.h"

#include "data/banco_dados.h"
#include "sheets/engine/valor.h"
#include "shell/registros.h"
#include "shell/utilitarios.h"

namespace {

const QString MascaraCPF = QStringLiteral("@@@.@@@.@@@-@@");
const QString MascaraNCM = QStringLiteral("@@@@.@@.@@");
const QString MascaraCNAE = QStringLiteral("@@.@@-@/@@");
const QString Valor = QStringLiteral("###,###,###,##0.00");
const QString Contagem = QStringLiteral("###,###,###,##0");
const QString ContagemCurta = QStringLiteral("#,###,###,##0");
const QString Percentual = QStringLiteral("##0.00 %");

QString Texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A value laid into a mask of "@" places; an empty value stays empty.
QString Mascara(const QString& t, const QString& mascara) {
    if (t.trimmed().isEmpty())
        return QString();
    return Formata_Arroba(t.trimmed(), mascara);
}

QString CNPJ(const QString& t) { return Mascara(t, QLatin1String(MascaraCNPJ)); }

// CPF for 11 characters, CNPJ for 14 (when allowed), else as stored.
QString CPF_CNPJ(const QString& t, bool cnpj) {
    const QString n = t.trimmed();
    if (n.size() == 11)
        return Formata_Arroba(n, MascaraCPF);
    if (cnpj && n.size() == 14)
        return Formata_Arroba(n, QLatin1String(MascaraCNPJ));
    // Any other length comes back untouched, with its blanks; so does a 14-character number when
    // `cnpj` is false.
    return t;
}

// A number by a numeric picture; a null is an empty cell, a text is read as typed.
QString Numero(const QVariant& v, const QString& figura) {
    if (v.isNull())
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    // The type is tested as well as the conversion because a text such as "12.50" converts to a
    // number too, yet has to go through Formata_Texto.
    if (v.typeId() == QMetaType::QString || !ok)
        return motor::Formata_Texto(v.toString(), figura);
    return motor::Formata_Valor(d, figura);
}

QString NCM(const QString& t) {
    if (t.isEmpty())
        return t;
    // The length is taken without trimming: "12345678" becomes "1234.56.78", while any other
    // length is shown as stored.
    return t.size() == 8 ? Formata_Arroba(t, MascaraNCM) : t;
}

QString SimNao(const QString& t, bool outrosVazios) {
    if (t.trimmed() == QLatin1String("1"))
        return QStringLiteral("Sim");
    if (t.trimmed() == QLatin1String("2"))
        return QStringLiteral("Não");
    // `outrosVazios` decides what happens to a value other than "1" and "2": blank when true, the
    // stored text when false.
    return outrosVazios ? QString() : t;
}

QString Raiz_Declarante() { return Declaracao_Atual.Nu_CNPJ.texto().left(8); }

// The name of a code, the value itself when the table has no row or there is no
// look-up, or `semNome` when given and the row is absent.
QString Nome(const BuscaNome& busca, const QString& tabela, const QString& campoCodigo, const QString& campoNome,
             const QVariant& valor, const std::optional<QString>& semNome = std::nullopt,
             const QString& campoFiltro = QString(), const QVariant& valorFiltro = QVariant()) {
    const QString t = Texto(valor);
    if (!busca)
        return t;
    const std::optional<QString> nome =
        busca(ConsultaCodigo{tabela, campoCodigo, campoNome, valor, campoFiltro, valorFiltro});
    if (nome)
        return *nome;
    // An empty string given as `semNome` is not the same as none given: the first blanks the cell
    // for an unknown code, the second shows the code.
    return semNome.value_or(t);
}

} // namespace

std::optional<QString> BuscaCodigosBanco::operator()(const ConsultaCodigo& c) {
    // The key holds everything but the code itself, so one load serves all codes of a table. The
    // filter value has to be part of it, or the names loaded for one filter would answer for
    // another.
    const QString chave = c.tabela + QLatin1Char('|') + c.campoCodigo + QLatin1Char('|') + c.campoNome +
                          QLatin1Char('|') + c.campoFiltro + QLatin1Char('|') + Texto(c.valorFiltro);
    auto it = tabelas_.find(chave);
    // An entry, once loaded, is not read again here, so later changes to the table stay unseen by
    // this object. A table with no rows is kept as well and is not queried twice.
    if (it == tabelas_.end()) {
        QHash<QString, QString> nomes;
        // Table and field names come from the display routine, never from input.
        QString sql = QStringLiteral("Select ") + c.campoCodigo + QStringLiteral(", ") + c.campoNome +
                      QStringLiteral(" From ") + c.tabela;
        QVariantList parametros;
        if (!c.campoFiltro.isEmpty()) {
            sql += QStringLiteral(" Where ") + c.campoFiltro + QStringLiteral(" = ?");
            // The filter value is bound as a parameter, unlike the names joined into the text.
            parametros << c.valorFiltro;
        }
        db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot, parametros);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString codigo = Texto(rs.Valor(0)).trimmed();
            // The first row of a code wins; a plain insert would let a later duplicate replace its
            // name.
            if (!nomes.contains(codigo))
                nomes.insert(codigo, Texto(rs.Valor(1)));
        }
        it = tabelas_.insert(chave, nomes);
    }
    // The code is trimmed just as it was on loading, so padding on either side does not prevent a
    // match.
    const auto nome = it->constFind(Texto(c.codigo).trimmed());
    if (nome == it->constEnd())
        return std::nullopt;
    // A row whose name is null gives an empty string and still counts as found, so the caller's
    // text for an absent row is not used.
    return *nome;
}

QString Formata_Celula_Grade(const QString& tag, int coluna, const QVariant& valor, const BuscaNome& busca) {
    const QString t = Texto(valor);
    // The comparisons below use capitals, so the tag is accepted in either case.
    const QString Tag = tag.toUpper();
    const auto E = [&Tag](const char* s) { return Tag == QLatin1String(s); };
    // This and the next are lambdas so that the look-up runs only in the columns that call them.
    const auto Pais = [&] { return Nome(busca, "CB_PAIS", "Co_Pais", "No_Pais", valor); };
    const auto Qualificacao = [&] {
        return Nome(busca, "CB_QUALIFICACAO_SOCIO", "In_Qualificacao_Socio", "No_Qualificacao_Socio", valor);
    };

    if (E("AIN01")) {
        // The empty last argument blanks the cell when the code has no row, where most other
        // columns show the code.
        if (coluna == 1)
            return Nome(busca, "CB_BENEFICIO_FISCAL", "Co_Beneficio_Fiscal", "No_Beneficio_Fiscal", valor, QString());
        if (coluna == 2)
            return Nome(busca, "CB_PROJETO", "Co_Projeto", "No_Projeto", valor, QString());
        if (coluna == 4 || coluna == 5)
            return Mascara(t, QLatin1String(MascaraData));
    } else if (E("BE01")) {
        if (coluna == 3 || coluna == 4)
            return Numero(valor, Valor);
    } else if (E("CE01")) {
        if (coluna == 2 || coluna == 3)
            return SimNao(t, false);
    } else if (E("COM01") || E("VC01")) {
        if (coluna == 1)
            return CNPJ(t);
        if (coluna == 2)
            return NCM(t);
        // Only "COM01" has a second amount, in column 4.
        if (coluna == 3 || (E("COM01") && coluna == 4))
            return Numero(valor, Valor);
    } else if (E("DEL01")) {
        if (coluna == 1)
            return CNPJ(t);
        if (coluna == 2)
            return Nome(busca, "CB_TIPO_BENEFICIARIO", "Co_Tipo_Beneficiario", "No_Tipo_Beneficiario", valor);
        if (coluna == 3)
            return Nome(busca, "CB_FORMA_DOACAO", "Co_Forma_Doacao", "No_Forma_Doacao", valor);
        if (coluna == 4)
            return Numero(valor, Valor);
    } else if (E("DEM01")) {
        if (coluna == 1)
            return CNPJ(t);
        if (coluna == 3)
            return Nome(busca, "CB_SIM_NAO", "Co_SimNao", "No_SimNao", valor);
        if (coluna == 4)
            return Nome(busca, "CB_RECEITA_IR_CSLL_RET_FONTE", "Co_Receita", "No_Receita", valor);
        if (coluna >= 5 && coluna <= 8)
            return Numero(valor, Valor);
    } else if (E("DS01")) {
        // Masks only a text of 14 characters and shows any other as stored, whereas CNPJ() masks
        // whatever is not blank.
        if (coluna == 1)
            return t.trimmed().size() == 14 ? Formata_Arroba(t.trimmed(), QLatin1String(MascaraCNPJ)) : t;
    } else if (E("FCI01")) {
        if (coluna == 1)
            return CNPJ(t);
        if (coluna == 2 || coluna == 3)
            return Numero(valor, Contagem);
        if (coluna == 4)
            return Numero(valor, Valor);
        if (coluna == 5 || coluna == 6)
            return Mascara(t, QLatin1String(MascaraData));
    } else if (E("IPI01")) {
        // The cell stores only the establishment's last digits; the declarant's root goes in front
        // to complete the number before masking.
        if (coluna == 0)
            return Formata_Arroba(Raiz_Declarante() + t.trimmed(), QLatin1String(MascaraCNPJ));
        if (coluna == 1) {
            if (!busca)
                return t;
            const std::optional<QString> nome = busca(
                {"CB_TIPO_ESTABELECIMENTO", "Co_Tipo_Estabelecimento", "No_Tipo_Estabelecimento", valor, {}, {}});
            if (!nome)
                return t;
            // A second look-up on the same table, this time for the group field; the field is part
            // of the cache key, so it gets its own entry. With code "01", group "1" and name X the
            // cell reads "01 - Industrial / X"; any other group, or none, gives the second
            // wording.
            const std::optional<QString> grupo =
                busca({"CB_TIPO_ESTABELECIMENTO", "Co_Tipo_Estabelecimento", "Id_Grupo_Tipo", valor, {}, {}});
            return t + (grupo.value_or(QString()).trimmed() == QLatin1String("1")
                            ? QStringLiteral(" - Industrial / ")
                            : QStringLiteral(" - Equiparados a Industrial / ")) +
                   *nome;
        }
        if (coluna == 6 || coluna == 7) {
            // The stored date lacks its year, which is added by the declaration's situation: "1"
            // takes the exercise year, "0" the calendar year, and anything else adds none.
            const QString s = Declaracao_Atual.In_Situacao_Declaracao.trimmed();
            const QString ano = s == QLatin1String("1") ? AnoExercicioAtual
                                : s == QLatin1String("0") ? AnoCalendarioAtual
                                                          : QString();
            return Mascara(t.trimmed() + ano, QLatin1String(MascaraData));
        }
    } else if (E("IPI02")) {
        if (coluna == 0) {
            // The number comes from the current establishment and not from the cell's value, so
            // that record must be the one whose rows are being shown.
            const QString n = Raiz_Declarante() + Estabelecimento_Atual.Nu_CNPJ_Estabelecimento.trimmed();
            if (n.size() == 11)
                return Formata_Arroba(n, MascaraCPF);
            if (n.size() == 14)
                return Formata_Arroba(n, QLatin1String(MascaraCNPJ));
            return n;
        }
        // Shortens the month to three capitals, so "Janeiro" becomes "JAN".
        if (coluna == 1)
            return Nome(busca, "CB_PAMES", "In_Mes", "No_NoMes", valor).left(3).toUpper();
        if (coluna == 2)
            return Nome(busca, "CB_PERIODO", "Co_Periodo", "No_Periodo", valor);
        if (coluna == 7)
            return Nome(busca, "CB_CREDOR_DEVEDOR", "Co_Credor_Devedor", "No_Credor_Devedor", valor);
        // Takes all remaining columns of this grid. The blank test is needed because Numero gives
        // an empty cell only for a null, not for an empty text.
        return t.trimmed().isEmpty() ? QString() : Numero(valor, Valor);
    } else if (E("LE01")) {
        if (coluna == 3)
            return SimNao(t, true);
        if (coluna == 4)
            return Numero(valor, Percentual);
        if (coluna >= 5)
            return Numero(valor, Valor);
    } else if (E("PP01")) {
        if (coluna == 1)
            return Pais();
        if (coluna == 2)
            return CNPJ(t);
        if (coluna == 4 || coluna == 7)
            return Numero(valor, Valor);
        if (coluna == 5 || coluna == 6)
            return Numero(valor, Percentual);
    } else if (E("PR01") || E("PR02") || E("RO01")) {
        if (coluna >= 2)
            return Numero(valor, Valor);
    } else if (E("RECB01")) {
        if (coluna == 0)
            return Formata_Arroba(Raiz_Declarante() + t.trimmed(), QLatin1String(MascaraCNPJ));
        if (coluna == 1)
            return Numero(valor, Valor);
        if (coluna == 2)
            return Mascara(t, MascaraCNAE);
    } else if (E("SO01")) {
        if (coluna == 1)
            return CPF_CNPJ(t, true);
        if (coluna == 3)
            return Qualificacao();
        if (coluna == 4)
            return Pais();
        // Only a CPF is masked here; a 14-character number stays as stored.
        if (coluna == 7)
            return CPF_CNPJ(t, false);
        if (coluna == 8)
            return Nome(busca, "CB_QUALIFICACAO_REPRE_LEGAL", "In_Qualificacao_Repre", "No_Qualificacao_Repre",
                        valor);
    } else if (E("SO02")) {
        if (coluna == 1)
            return Pais();
        if (coluna == 2)
            return CPF_CNPJ(t, true);
        if (coluna == 4)
            return Qualificacao();
    } else if (E("SO03")) {
        if (coluna == 1)
            return CPF_CNPJ(t, false);
        if (coluna == 3)
            return Qualificacao();
    } else if (E("TC01")) {
        if (coluna == 2 || coluna == 3 || coluna == 8)
            return Numero(valor, Valor);
        if (coluna == 4)
            return NCM(t);
        // A code of five zeros is shown as an empty cell.
        if (coluna == 5)
            return t.trimmed() == QLatin1String("00000") ? QString() : t.trimmed();
        if (coluna == 7) {
            if (t.isEmpty())
                return t;
            // The methods are filtered by direction: sheet "32" takes the rows marked 2, any other
            // sheet those marked 1. Each direction is cached apart because the filter value is in
            // the key.
            const int entradaSaida = Ficha_Corrente == QLatin1String("32") ? 2 : 1;
            return Nome(busca, "CB_METODO", "Co_Metodo", "No_Metodo", valor, QString(), "In_Entr_Saida",
                        entradaSaida);
        }
        if (coluna == 9)
            return Numero(valor, ContagemCurta);
    }
    // Reached by unknown tags and by columns without a rule, such as names and the order number;
    // they show the stored text, and a null shows as empty.
    return t;
}
