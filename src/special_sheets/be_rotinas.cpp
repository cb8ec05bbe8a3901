/*
 * Describes the list of assets abroad to the shared list code and supplies the lookups and texts
 * that go with it. The entry check validates the typed codes, the description and the two amounts,
 * and the save hook then turns the type and country codes into names stored with the row. The type
 * lookup serves both steps: the check refuses a code it cannot find, and the hook stores the name
 * it returns.
 */
#include "special_sheets/be_rotinas.h"

#include "data/banco_dados.h"
#include "shell/consultas.h"
#include "shell/registros.h"
#include "special_sheets/criticas_lista.h"

namespace {

const QString Tipo = QStringLiteral("Co_Tipo_Bem");
const QString Pais = QStringLiteral("Co_Pais");
const QString Descricao = QStringLiteral("No_Descricao");
const QString Anterior = QStringLiteral("Va_AnoAnterior");
const QString Calendario = QStringLiteral("Va_AnoCalendario");

std::optional<FalhaCritica> Critica_BE(ListaRegistros&, const QVariantMap& c) {
    const QString tipo = Texto(c, Tipo);
    if (tipo.isEmpty())
        return Falha("550010", Tipo);
    if (Texto(c, Pais).isEmpty())
        return Falha("550020", Pais);
    const QString descricao = c.value(Descricao).toString();
    if (descricao.isEmpty())
        return Falha("550030", Descricao);
    // The test above looks at the raw text and this one at the trimmed text, so a description of
    // blanks alone fails here with 550040, not 550030.
    if (descricao.trimmed().size() < 3)
        return Falha("550040", Descricao);
    // One amount other than zero is enough; the focus goes to the first of the two when both are
    // zero.
    if (Zero(c, Anterior) && Zero(c, Calendario))
        return Falha("550050", Anterior);
    // The table is queried only once every other test has passed.
    if (!Localiza_Tipo_Ativo(tipo))
        return Falha("550015", Tipo);
    return std::nullopt;
}

} // namespace

std::optional<QString> Localiza_Tipo_Ativo(const QString& codigo) {
    const QString c = codigo.trimmed();
    if (c.isEmpty() || c == QLatin1String("0000"))
        return std::nullopt;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select No_Tipo_Bem from CB_TIPO_BEM Where Co_Tipo_Bem = ?"), db::dbOpenSnapshot, {c});
    // No row means an unknown code, which callers can tell apart from a row whose name is empty.
    if (rs.Eof())
        return std::nullopt;
    return rs.Valor(0).toString().trimmed();
}

QString Rotulo_Tipo_Ativo(const QString& nome) {
    // A name of 40 characters comes out with 38: its first 35 and the three dots.
    return nome.size() < 35 ? nome : nome.left(35) + QStringLiteral("...");
}

QString Titulo_Valor_Periodo(const QString& ddmm) {
    return QStringLiteral("Valor em ") + Formata_Data_Periodo(ddmm) + QStringLiteral(" (R$)");
}

Familia Familia_BE() {
    Familia f;
    f.tag = QStringLiteral("BE01");
    f.modo = &Modo_BE;
    f.tabela = QStringLiteral("PJ_BENS_EXTERIOR");
    f.campoOrdem = QStringLiteral("Nu_Ordem");
    // The key last: equal assets keep one order in the list and in its numbers.
    f.ordem = QStringLiteral("Va_AnoCalendario Desc, No_Pais Asc, Co_Tipo_Bem Asc, In_Seq_Bens");
    f.renumeraEmConjunto = true;
    f.limite = 9999;
    // The value headings are built here from the current declaration's period, so the declaration
    // must be loaded before this function is called.
    f.colunas = {{"No_Tipo_Bem", "Tipo de Ativo", 2000},
                 {"No_Pais", "País", 1600},
                 {"No_Descricao", "Discriminação", 2600},
                 {Anterior, Titulo_Valor_Periodo(Declaracao_Atual.Da_Periodo_Inicial), 1900, ColunaGrade::Evento},
                 {Calendario, Titulo_Valor_Periodo(Declaracao_Atual.Da_Periodo_Final), 1900, ColunaGrade::Evento},
                 {"Nu_Ordem", "Ordem", 675.2126}};
    f.colunasValor = {Anterior, Calendario};
    f.colunasRodape = {Anterior, Calendario};
    f.critica = Critica_BE;
    f.campoLegenda = Descricao;
    f.legenda = QStringLiteral("  TOTAL");
    // The names go with the row in both modes: the whole type name (the label's cut is
    // for display only) and the country's name.
    f.antesDeGravar = [](ListaRegistros&, QVariantMap& c, bool) {
        c.insert(QStringLiteral("No_Tipo_Bem"), Localiza_Tipo_Ativo(Texto(c, Tipo)).value_or(QString()));
        // The list is sorted by this name as well, so it has to follow every change of the country
        // code.
        c.insert(QStringLiteral("No_Pais"), Nome_Pais(Texto(c, Pais)));
    };
    return f;
}
