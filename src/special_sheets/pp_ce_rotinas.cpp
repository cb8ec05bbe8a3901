/*
 * Builds the descriptions of two record lists, one of participations and one of electronic
 * commerce by country, and holds the checks run on an entry when the user presses Ok. Each Familia
 * function returns a plain value whose critica points to a check function in the unnamed
 * namespace; the shared list code calls it with the entry values. The checks run in a fixed order
 * and stop at the first failure, so a later check can rely on the earlier ones. They read the open
 * declaration from the global Declaracao_Atual, and they query the list itself only to find
 * duplicates.
 */
#include "special_sheets/pp_ce_rotinas.h"

#include "data/criticas.h"
#include "shell/consultas.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "special_sheets/valor_entrada.h"

namespace {

// A field missing from the map gives an empty text, so the checks treat missing, null and blank
// alike.
QString Texto(const QVariantMap& c, const char* campo) {
    return c.value(QLatin1String(campo)).toString().trimmed();
}

FalhaCritica Falha(const char* codigo, const char* campo) {
    return {QLatin1String(codigo), QLatin1String(campo), {}};
}

std::optional<FalhaCritica> Critica_Participacao(ListaRegistros& lista, const QVariantMap& c) {
    const QString cnpj = Texto(c, "Nu_CNPJ");
    // The country is recognised by its name, trimmed and in upper case, not by its code, so a
    // changed name in the country table would switch off the rule below that requires a CNPJ.
    const QString pais = Nome_Pais(Texto(c, "Co_Pais")).trimmed().toUpper();
    if (cnpj.isEmpty() && pais == QLatin1String("BRASIL"))
        return Falha("520010", "Nu_CNPJ");
    if (!cnpj.isEmpty()) {
        if (!ValidaCNPJ(cnpj))
            return Falha("520020", "Nu_CNPJ");
        // The first eight characters identify the company and the rest its establishment.
        // Comparing only these refuses every establishment of the declarant itself, not just the
        // one that declares.
        if (cnpj.left(8) == Declaracao_Atual.Nu_CNPJ.texto().left(8))
            return Falha("520030", "Nu_CNPJ");
        // The same eight characters may appear once in the list: with 12345678 stored, another
        // entry beginning 12345678 is refused even if its ending differs. Entries without a CNPJ
        // never get here, so several foreign companies can be listed.
        if (lista.Existe_Outra(QStringLiteral("substr(Nu_CNPJ, 1, 8) = ?"), {cnpj.left(8)}))
            return Falha("520040", "Nu_CNPJ");
    }
    const QString nome = Texto(c, "No_Empresarial");
    if (nome.isEmpty())
        return Falha("520050", "No_Empresarial");
    if (nome.size() < 4)
        return Falha("520060", "No_Empresarial");
    if (ClassificaCaracteres(nome) == 1)
        return Falha("520070", "No_Empresarial");
    if (Valor_Entrada(c.value(QStringLiteral("Va_Total"))) == motor::Valor())
        return Falha("520080", "Va_Total");
    if (Valor_Entrada(c.value(QStringLiteral("Va_Percentual_Total"))) == motor::Valor())
        return Falha("520090", "Va_Percentual_Total");
    if (!Percentual_Valido(c.value(QStringLiteral("Va_Percentual_Total"))))
        return Falha("520100", "Va_Percentual_Total");
    // Only the upper limit is checked for the voting share; unlike the total share above, it may
    // be zero.
    if (!Percentual_Valido(c.value(QStringLiteral("Va_Percentual_Votante"))))
        return Falha("520110", "Va_Percentual_Votante");
    // A zero result is questioned, not refused, and only where the field is open. This stays the
    // last check so that the user is asked only about an entry that is otherwise acceptable.
    if (Resultado_Patrimonial_Aberto() &&
        Valor_Entrada(c.value(QStringLiteral("Va_Result_Patrimonial"))) == motor::Valor()) {
        Mensagem_Habilitada = true;
        if (Mensagem(QStringLiteral("520120"), vbYesNo + vbQuestion, QStringLiteral("PP01"),
                     std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                     lista.Modo()) != vbYes) {
            FalhaCritica f = Falha("520120", "Va_Result_Patrimonial");
            // The user has just answered the question, so the failure is marked as shown;
            // otherwise the list would put up a second box for the same code.
            f.mostrada = true;
            return f;
        }
    }
    return std::nullopt;
}

// An option group counts as unanswered when it is empty or holds "0".
bool Sem_Resposta(const QString& codigo) {
    return codigo.isEmpty() || codigo == QLatin1String("0");
}

std::optional<FalhaCritica> Critica_Comercio(ListaRegistros& lista, const QVariantMap& c) {
    const QString pais = Texto(c, "Co_Pais");
    if (pais.isEmpty())
        return Falha("410010", "Co_Pais");
    const QString homepage = Texto(c, "In_Homepage");
    const QString servidor = Texto(c, "In_Servidor_Disposicao");
    if (Sem_Resposta(homepage))
        return Falha("410020", "In_Homepage");
    if (Sem_Resposta(servidor))
        return Falha("410030", "In_Servidor_Disposicao");
    // "2" in both answers is refused, while "1" with "2", in either order, passes. Both fields are
    // known to be answered by now.
    if (homepage == QLatin1String("2") && servidor == QLatin1String("2"))
        return Falha("410040", "In_Homepage");
    // PaisRepetido: another row of the list holds the country.
    if (lista.Existe_Outra(QStringLiteral("Co_Pais = ?"), {pais}))
        return Falha("410045", "Co_Pais");
    return std::nullopt;
}

} // namespace

bool Resultado_Patrimonial_Aberto() {
    const QString f = Declaracao_Atual.In_Forma_Tributacao.texto();
    return f == QLatin1String("1") || f == QLatin1String("4") || f == QLatin1String("8") ||
           f == QLatin1String("9");
}

// Leaving the field empty is accepted here because the need for a CNPJ depends on the country,
// which may not be chosen yet; Critica_Participacao settles that on Ok.
bool CNPJ_Participacao_Valido(const QString& cnpj) {
    return cnpj.trimmed().isEmpty() || ValidaCNPJ(cnpj);
}

bool Percentual_Valido(const QVariant& valor) {
    // The limit is inclusive: 100 passes and 100.01 does not.
    return Valor_Entrada(valor) <= motor::Valor::DeInteiro(100);
}

Familia Familia_PP() {
    Familia f;
    f.tag = QStringLiteral("PP01");
    f.modo = &Modo_PP;
    f.tabela = QStringLiteral("PJ_COLIGADAS_CONTROLADAS");
    // Rows without a CNPJ tie on the first field, so among them the larger Va_Total comes first.
    // The order numbers follow this order.
    f.ordem = QStringLiteral("Nu_CNPJ, Va_Total Desc");
    f.limite = 9999;
    f.colunas = {
        {"N", "Ordem", 700},
        {"Co_Pais", "País", 1800, ColunaGrade::Evento},
        {"Nu_CNPJ", "CNPJ", 1900, ColunaGrade::Evento},
        {"No_Empresarial", "Nome Empresarial", 3200},
        {"Va_Total", "Valor", 1700, ColunaGrade::Evento},
        {"Va_Percentual_Total", "Percentual sobre o Capital Total", 1400, ColunaGrade::Evento},
        {"Va_Percentual_Votante", "Percentual sobre o Capital Votante", 1400, ColunaGrade::Evento},
        {"Va_Result_Patrimonial", "Resultado de Equivalência Patrimonial", 1900,
         ColunaGrade::Evento},
    };
    f.critica = Critica_Participacao;
    return f;
}

Familia Familia_CE() {
    Familia f;
    f.tag = QStringLiteral("CE01");
    f.modo = &Modo_CE;
    f.tabela = QStringLiteral("PJ_COMERCIO_ELETRONICO");
    f.ordem = QStringLiteral("No_Pais Asc");
    f.limite = 999;
    f.colunas = {
        {"N", "Ordem", 700},
        {"No_Pais", "País", 2600},
        {"In_Homepage", "Homepage Disponível", 1800, ColunaGrade::Evento},
        {"In_Servidor_Disposicao", "Mantém Servidor à Disposição", 2200, ColunaGrade::Evento},
    };
    f.critica = Critica_Comercio;
    // The list is ordered and displayed by No_Pais, but the entry is checked by Co_Pais. The name
    // is derived again on every save, before the row is written, so that a changed country also
    // moves the row to its right place when the list is renumbered.
    f.antesDeGravar = [](ListaRegistros&, QVariantMap& v, bool) {
        v.insert(QStringLiteral("No_Pais"),
                 Nome_Pais(v.value(QStringLiteral("Co_Pais")).toString()));
    };
    return f;
}
