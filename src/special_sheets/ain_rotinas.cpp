/*
 * Describes the list of incentivised activities to the shared list code: its table, order,
 * columns, entry check and a hook that runs before saving. The check returns the first failure
 * with the field to focus, so the order of its tests decides which message the user sees. The save
 * hook adds reversed copies of the two dates, and the list order relies on them. The project combo
 * is filled separately, from a fixed table of the projects each benefit allows.
 */
#include "special_sheets/ain_rotinas.h"

#include "data/banco_dados.h"
#include "data/criticas.h"
#include "shell/consultas.h"
#include "shell/controle_dados.h"
#include "shell/registros.h"
#include "special_sheets/criticas_lista.h"

namespace {

const QString Beneficio = QStringLiteral("Co_Beneficio_Fiscal");
const QString Projeto = QStringLiteral("Co_Projeto");
const QString Ato = QStringLiteral("No_Natureza_Ato");
const QString Inicio = QStringLiteral("Da_Inicio_Vigencia");
const QString Fim = QStringLiteral("Da_Fim_Vigencia");

std::optional<FalhaCritica> Critica_AIN(ListaRegistros&, const QVariantMap& c) {
    const QString beneficio = Texto(c, Beneficio);
    // toLongLong also gives 0 for text that is not a number, so this one test refuses an empty
    // code, "0" and "abc".
    if (beneficio.toLongLong() == 0)
        return Falha("280150", Beneficio);
    if (Texto(c, Projeto).toLongLong() == 0)
        return Falha("280160", Projeto);
    if (Texto(c, Ato).isEmpty())
        return Falha("280170", Ato);
    const QString inicio = Texto(c, Inicio);
    const QString fim = Texto(c, Fim);
    // A benefit code containing the digit 8 may leave either date empty, but a date that is filled
    // in still goes through the checks below.
    if (!beneficio.contains(QLatin1Char('8'))) {
        if (inicio.isEmpty())
            return Falha("280180", Inicio);
        if (fim.isEmpty())
            return Falha("280190", Fim);
    }
    const QString ano = Ano_Declaracao();
    if (!inicio.isEmpty()) {
        if (!Data_Valida(inicio))
            return Falha("280200", Inicio);
        // The period's end holds only day and month, so the year is appended: "3112" and "2009"
        // give "31122009". Result 1 is taken as the first date being later, so a start on the last
        // day of the period still passes.
        if (ComparaDatas(inicio, QString(Declaracao_Atual.Da_Periodo_Final) + ano, 8, 0) == 1)
            return Falha("280205", Inicio);
    }
    if (!fim.isEmpty()) {
        if (!Data_Valida(fim))
            return Falha("280210", Fim);
        if (ComparaDatas(fim, QString(Declaracao_Atual.Da_Periodo_Inicial) + ano, 8, 0) == 2)
            return Falha("280215", Fim);
    }
    if (!inicio.isEmpty() && !fim.isEmpty() && ComparaDatas(inicio, fim, 8, 0) == 1)
        return Falha("280220", Fim);
    return std::nullopt;
}

} // namespace

QStringList Projetos_Do_Beneficio(const QString& beneficio) {
    static const QHash<QString, QString> projetos{{"1", "1 2 3 4 6 8"}, {"2", "7 8"}, {"3", "1 2 3 4 8"},
                                                  {"4", "1 8"},         {"5", "1 3 8"}, {"6", "5"},
                                                  {"7", "3 8"},         {"8", "8"}};
    // The code is matched as text, so "01" is not "1" and falls back to "0". The fallback also
    // keeps the list from being empty.
    return projetos.value(beneficio.trimmed(), QStringLiteral("0")).split(QLatin1Char(' '));
}

void carregaComboProjeto(ControleDados& projetos, const QString& beneficio) {
    const QStringList codigos = Projetos_Do_Beneficio(beneficio);
    QStringList marcas;
    QVariantList parametros;
    for (const QString& c : codigos) {
        // One placeholder per code: benefit "2" allows "7 8", which gives "In (?,?)" with two
        // parameters.
        marcas << QStringLiteral("?");
        parametros << c;
    }
    projetos.DatabaseName = Banco_Dados.Arquivo();
    projetos.DefineRecordSource(QStringLiteral("Select * from CB_PROJETO Where Co_Projeto In (") +
                                    marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                                parametros);
    projetos.Refresh();
}

QString Data_Invertida(const QString& data) {
    const QString d = data.trimmed();
    if (d.isEmpty())
        return QString();
    // "31122009" becomes "20091231", so that comparing the texts also compares the dates.
    return d.right(4) + d.mid(2, 2) + d.left(2);
}

Familia Familia_AIN() {
    Familia f;
    f.tag = QStringLiteral("AIN01");
    f.modo = &Modo_AIN;
    f.tabela = QStringLiteral("PJ_ATIVIDADES_INCENTIVADAS");
    f.ordem = QStringLiteral("Co_Beneficio_Fiscal, Da_Inicio_Vigencia_Inv, Da_Fim_Vigencia_Inv");
    f.limite = 999;
    f.colunas = {{"N", "Ordem", 600},
                 {Beneficio, "Benefício Fiscal", 2400, ColunaGrade::Evento},
                 {Projeto, "Projeto", 3000, ColunaGrade::Evento},
                 {Ato, "Ato Concessório - Natureza e Número", 3000},
                 {Inicio, "Início da Vigência", 1400, ColunaGrade::Evento},
                 {Fim, "Fim da Vigência", 1400, ColunaGrade::Evento}};
    f.critica = Critica_AIN;
    // The reversed dates go with every save.
    f.antesDeGravar = [](ListaRegistros&, QVariantMap& c, bool) {
        c.insert(QStringLiteral("Da_Inicio_Vigencia_Inv"), Data_Invertida(Texto(c, Inicio)));
        c.insert(QStringLiteral("Da_Fim_Vigencia_Inv"), Data_Invertida(Texto(c, Fim)));
    };
    return f;
}
