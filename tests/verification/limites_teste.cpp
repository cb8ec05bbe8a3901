/*
 * Builds the declarations on which the legal limits are tested and turns what a pass records into
 * text that can be compared. LeCenario only parses a scenario file into cases; Prepara then opens
 * a declaration through NovaDeclaracao and writes the rows of one case, and Executa runs the pass
 * and reads ERRO_PENDENCIA back. Rows are stored under whatever Declaracao_Atual holds at that
 * moment, so a declaration has to be made before its rows, and the one made last is the one that
 * is checked.
 */
#include "limites_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/fichas_declaracao.h"
#include "shell/inicio.h"
#include "shell/registros.h"
#include "verification/limites_motor.h"
#include "verification/pendencias.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Any run of blanks separates parts, so a scenario value cannot contain a space; an underscore is
// written in its place and turned back by the code that uses the value.
QStringList Partes(const QString& linha) {
    return linha.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Starts at 1 because the first part is the key: "fiscal 3 6" gives 3 and 6.
QList<int> Posicoes(const QStringList& p) {
    QList<int> r;
    for (int i = 1; i < p.size(); ++i)
        r << p[i].toInt();
    return r;
}

// The answers of the declaration that scenarios set, by field name.
void Responde(RegDeclaracao& d, const QString& campo, const QString& valor) {
    // There is one map for each field width, since a member pointer to Fixo<1> cannot share a map
    // with one to Fixo<4>. A new answer goes into the map of its width. The maps are asked with
    // contains before they are indexed, because a missing key would yield a null member pointer.
    static const QMap<QString, Fixo<1> RegDeclaracao::*> uma = {
        {"In_Situacao_Declaracao", &RegDeclaracao::In_Situacao_Declaracao},
        {"In_Forma_Tributacao", &RegDeclaracao::In_Forma_Tributacao},
        {"In_Forma_Apuracao", &RegDeclaracao::In_Forma_Apuracao},
        {"In_Qualificacao_PJ", &RegDeclaracao::In_Qualificacao_PJ},
        {"In_AtivRural", &RegDeclaracao::In_AtivRural},
        {"In_Royalties_Pagos", &RegDeclaracao::In_Royalties_Pagos},
        {"In_Royalties_Recebidos", &RegDeclaracao::In_Royalties_Recebidos},
        {"In_Pagamentos_Brasil_Exterior", &RegDeclaracao::In_Pagamentos_Brasil_Exterior},
        {"In_Rendimentos_Brasil_Exterior", &RegDeclaracao::In_Rendimentos_Brasil_Exterior},
        {"In_Pj_Com_Exportadora", &RegDeclaracao::In_Pj_Com_Exportadora},
        {"In_Efetuou_Vendas_Exportadora", &RegDeclaracao::In_Efetuou_Vendas_Exportadora},
        {"In_Lucro_Exploracao", &RegDeclaracao::In_Lucro_Exploracao},
        {"In_Lucro_Exterior", &RegDeclaracao::In_Lucro_Exterior},
        {"In_Comercio_Eletronico", &RegDeclaracao::In_Comercio_Eletronico},
        {"In_Inovacao_Tecnologica", &RegDeclaracao::In_Inovacao_Tecnologica},
        {"In_Capacitacao_Informatica", &RegDeclaracao::In_Capacitacao_Informatica},
        {"In_Repes_Recap", &RegDeclaracao::In_Repes_Recap},
        {"In_Polo_Manaus", &RegDeclaracao::In_Polo_Manaus},
        {"In_Refis", &RegDeclaracao::In_Refis},
        {"In_Paes", &RegDeclaracao::In_Paes},
        {"In_Optante_RTT", &RegDeclaracao::In_Optante_RTT},
        {"In_Isencao_Reducao", &RegDeclaracao::In_Isencao_Reducao},
        {"In_FinorFinamFunres", &RegDeclaracao::In_FinorFinamFunres},
        {"In_Evento", &RegDeclaracao::In_Evento},
        {"In_PJ_Sujeita_Aliquota_CSLL_15", &RegDeclaracao::In_PJ_Sujeita_Aliquota_CSLL_15},
    };
    static const QMap<QString, Fixo<4> RegDeclaracao::*> quatro = {
        {"In_Periodos_Estimativa", &RegDeclaracao::In_Periodos_Estimativa},
        {"In_Trimestres_Real", &RegDeclaracao::In_Trimestres_Real},
        {"In_Trimestres_Periodo", &RegDeclaracao::In_Trimestres_Periodo},
        {"In_Trimestres_Presumido", &RegDeclaracao::In_Trimestres_Presumido},
        {"In_Trimestres_Arbitramento", &RegDeclaracao::In_Trimestres_Arbitramento},
        {"In_Trimestres_Apuracao_IR_CSLL", &RegDeclaracao::In_Trimestres_Apuracao_IR_CSLL},
        {"Da_Periodo_Inicial", &RegDeclaracao::Da_Periodo_Inicial},
        {"Da_Periodo_Final", &RegDeclaracao::Da_Periodo_Final},
        {"Co_Natureza_Juridica", &RegDeclaracao::Co_Natureza_Juridica},
    };
    static const QMap<QString, Fixo<12> RegDeclaracao::*> doze = {
        {"In_Meses_Periodo", &RegDeclaracao::In_Meses_Periodo},
        {"In_Meses_Real", &RegDeclaracao::In_Meses_Real},
    };
    // Only a value that is exactly "_" becomes a blank answer; underscores inside a longer value
    // stay as they are.
    const QString v = valor == QLatin1String("_") ? QString(" ") : valor;
    if (campo == QLatin1String("Co_UF_Logradouro"))
        d.Co_UF_Logradouro = v;
    else if (campo == QLatin1String("Co_Atividade_Economica"))
        d.Co_Atividade_Economica = v;
    else if (campo == QLatin1String("In_Tipo_Entidade_Imunes_Isentas"))
        d.In_Tipo_Entidade_Imunes_Isentas = v;
    else if (doze.contains(campo))
        d.*doze[campo] = v;
    else if (uma.contains(campo))
        d.*uma[campo] = v;
    else if (quatro.contains(campo))
        d.*quatro[campo] = v;
    else
        ADD_FAILURE() << "campo desconhecido " << campo.toStdString();
}

// A Null is shown as "-" so that it can be told from an empty text in the expected lines.
QString Texto(const QVariant& v) { return v.isNull() ? QStringLiteral("-") : v.toString(); }

} // namespace

// The folder comes from a macro set by the build, which must expand to a quoted string for
// QStringLiteral to accept it.
QString PastaCenarios() { return QStringLiteral(VORN_CENARIOS_LIMITES); }

// A file that cannot be opened fails the test and gives an empty list, and the caller has to check
// for that or its loop would run no case at all.
QList<CasoLimites> LeCenario(const QString& arquivo) {
    QFile f(PastaCenarios() + QLatin1Char('/') + arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "sem o cenário " << arquivo.toStdString();
        return {};
    }
    QList<CasoLimites> casos;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString linha = in.readLine().trimmed();
        // Blank lines and lines starting with "#" may stand anywhere, even before the first case.
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        const QStringList p = Partes(linha);
        const QString chave = p[0];
        // The rest of the line is kept whole beside the split parts, because a case name and an
        // expected sequence such as "1° Trimestre" contain spaces.
        const QString resto = linha.mid(chave.size()).trimmed();
        if (chave == QLatin1String("caso")) {
            casos.append(CasoLimites{});
            casos.last().nome = resto;
            continue;
        }
        // Every key but "caso" belongs to the latest case, so a line before the first one is
        // reported and skipped; last() needs a list that is not empty.
        if (casos.isEmpty()) {
            ADD_FAILURE() << "linha fora de um caso: " << linha.toStdString();
            continue;
        }
        // Taken anew for each line, since appending the next case may move the list and leave an
        // old reference dangling.
        CasoLimites& c = casos.last();
        // Keys add to what the case already has, so a long profile or sheet list may be spread
        // over several lines.
        if (chave == QLatin1String("perfil"))
            c.perfil += p.mid(1);
        else if (chave == QLatin1String("fichas"))
            c.fichas += p.mid(1);
        else if (chave == QLatin1String("valor"))
            c.valores << resto;
        else if (chave == QLatin1String("campo"))
            c.campos << resto;
        else if (chave == QLatin1String("transporte"))
            c.transportes << resto;
        else if (chave == QLatin1String("lista"))
            c.listas << resto;
        else if (chave == QLatin1String("espera")) {
            // The fields are trimmed and joined again with " | ", the form Executa produces. A
            // file may therefore align its columns freely: "050530|05A" and "050530  |  05A"
            // compare as equal.
            QStringList campos = resto.split(QLatin1Char('|'));
            for (QString& s : campos)
                s = s.trimmed();
            c.esperadas << campos.join(QStringLiteral(" | "));
        } else if (chave == QLatin1String("fiscal"))
            c.fiscal += Posicoes(p);
        else if (chave == QLatin1String("valor-flag"))
            c.valorFlag += Posicoes(p);
        else
            ADD_FAILURE() << "linha desconhecida: " << linha.toStdString();
    }
    return casos;
}

void LimitesTeste::SetUp() {
    VerificacaoTeste::SetUp();
    // There are 14 entries: 1 to 12 are the months, 0 repeats December and 13 repeats January, so
    // the month before or after any month can be read without leaving the list. Each name is
    // padded on the left to 9 characters, so a reader of Meses[3] gets "    Março" and must trim
    // it.
    Meses = {QStringLiteral(" Dezembro"), QStringLiteral("  Janeiro"), QStringLiteral("Fevereiro"),
             QStringLiteral("    Março"), QStringLiteral("    Abril"), QStringLiteral("     Maio"),
             QStringLiteral("    Junho"), QStringLiteral("    Julho"), QStringLiteral("   Agosto"),
             QStringLiteral(" Setembro"), QStringLiteral("  Outubro"), QStringLiteral(" Novembro"),
             QStringLiteral(" Dezembro"), QStringLiteral("  Janeiro")};
}

void LimitesTeste::NovaDeclaracao(const QStringList& perfil, const QStringList& fichas) {
    Abre(PerfilTeste{});
    // Set before the profile is applied, so that a case can still give its own value, as
    // "In_Periodos_Estimativa=1100" does.
    Declaracao_Atual.In_Periodos_Estimativa = "0000";
    for (const QString& par : perfil) {
        // Cuts at the first "=": the field name stands before it and everything after it is the
        // answer.
        const qsizetype i = par.indexOf(QLatin1Char('='));
        Responde(Declaracao_Atual, par.left(i), par.mid(i + 1));
    }
    PoeFichasDeclaracao(fichas);
    // Entry i of Fichas_Declaracao belongs to fichas[i], so the list has to be placed first. The
    // description is taken from the sheet dictionary, and the sheet's variant is found from it.
    for (int i = 0; i < fichas.size(); ++i)
        Fichas_Declaracao[i][FD_No_Descricao] = Obtem_Dado_Ficha(fichas[i], TF_No_Descricao).toString();
}

void LimitesTeste::PoeTransporte(const QString& ficha, int linha, int periodo, int coluna, double valor) {
    const QString ins = QStringLiteral(
        "Insert Into TRANSPORTE (In_Declaracao, In_Ficha, Seq_Campo, In_Periodo, In_Coluna, Va_Transporte) "
        "Values (?, ?, ?, ?, ?, ?)");
    const int slot = 100 + linha;
    // The row that ties the slot to its line is made only once; a second amount for the same line
    // adds just its own row.
    if (Banco_Dados
            .Valor(QStringLiteral("Select count(*) from TRANSPORTE Where In_Declaracao = ? And In_Ficha = ? And "
                                  "Seq_Campo = ? And In_Periodo = 0"),
                   {Declaracao_Atual.In_Declaracao, ficha, slot})
            .toInt() == 0)
        Banco_Dados.Execute(ins, {Declaracao_Atual.In_Declaracao, ficha, slot, 0, 0, linha});
    // A plain insert: a second call for the same period and column does not replace the first
    // amount.
    Banco_Dados.Execute(ins, {Declaracao_Atual.In_Declaracao, ficha, slot, periodo, coluna, valor});
}

void LimitesTeste::Prepara(const CasoLimites& caso, double fator, double soma) {
    NovaDeclaracao(caso.perfil, caso.fichas);
    // Scales every amount of the case. With factor 3 and sum 7 an amount of 50 becomes 157 and 0
    // becomes 7, so even zero amounts differ in the declaration that the pass must not see.
    const auto numero = [&](const QString& t) { return t.toDouble() * fator + soma; };
    for (const QString& c : caso.campos) {
        const QStringList p = Partes(c);
        Poe(p[0], p[1].toInt(), p[2].toInt(), 1, 0); // the row, made when missing
        PoeCampo(p[0], p[1].toInt(), p[2].toInt(), p[3],
                 p.size() > 4 ? QVariant(p[4] == QLatin1String("_") ? QStringLiteral(" ") : p[4]) : QVariant());
    }
    for (const QString& v : caso.valores) {
        const QStringList p = Partes(v);
        // "-" asks for a Null amount. Poe only takes numbers, so it makes the row with 0 and
        // PoeCampo then sets the field to Null; the line is padded to two digits, 9 giving
        // Linha_09.
        if (p[4] == QLatin1String("-")) {
            Poe(p[0], p[1].toInt(), p[2].toInt(), p[3].toInt(), 0);
            PoeCampo(p[0], p[1].toInt(), p[2].toInt(), QStringLiteral("Linha_%1").arg(p[3].toInt(), 2, 10, QLatin1Char('0')),
                     QVariant());
        } else
            Poe(p[0], p[1].toInt(), p[2].toInt(), p[3].toInt(), numero(p[4]));
    }
    for (const QString& t : caso.transportes) {
        // The parts are sheet, line, period, column and amount, in the order of PoeTransporte;
        // only the amount is scaled.
        const QStringList p = Partes(t);
        PoeTransporte(p[0], p[1].toInt(), p[2].toInt(), p[3].toInt(), numero(p[4]));
    }
    for (const QString& l : caso.listas) {
        const QStringList p = Partes(l);
        QStringList nomes;
        QVariantList valores;
        // The declaration's key is added here, so scenario lines leave it out. It is looked up
        // among the table's fields and used in the table's own spelling.
        for (const db::InfoCampo& c : Banco_Dados.Campos(TabelasPorFicha[p[0].toInt()]))
            if (c.nome.compare(QLatin1String("In_Declaracao"), Qt::CaseInsensitive) == 0) {
                nomes << c.nome;
                valores << Declaracao_Atual.In_Declaracao;
            }
        // nomes and valores must grow together, one value for each name, also on the path that
        // leaves early with continue; the insert below relies on equal lengths.
        for (int i = 1; i < p.size(); ++i) {
            const qsizetype k = p[i].indexOf(QLatin1Char('='));
            nomes << p[i].left(k);
            QString v = p[i].mid(k + 1);
            if (v.startsWith(QLatin1Char('@'))) {
                // "@30:3": the key of operation 3 of sheet 30 of this declaration.
                const QStringList o = v.mid(1).split(QLatin1Char(':'));
                // The key is looked up when this line is handled, so the operation it points to
                // must come in an earlier "lista" line of the same case.
                valores << Banco_Dados.Valor(QStringLiteral("Select In_Seq_Ent_Sai from TC_ENTRADAS_SAIDAS_EXTERIOR "
                                                            "Where In_Declaracao = ? And In_Ficha = ? And Nu_Ordem = ?"),
                                             {Declaracao_Atual.In_Declaracao, o[0], o[1].toInt()});
                continue;
            }
            // Here every underscore becomes a space, unlike in "campo" lines, where only a lone
            // "_" does.
            v.replace(QLatin1Char('_'), QLatin1Char(' '));
            bool ok = false;
            const double d = v.toDouble(&ok);
            // Only numbers in fields whose name starts with "Va" are amounts and get scaled.
            // In_Ficha=42 stays the text "42" in both declarations, so keys and codes still match
            // and the two differ in amounts alone.
            valores << (ok && nomes.last().startsWith(QLatin1String("Va")) ? QVariant(d * fator + soma) : QVariant(v));
        }
        // Table and field names cannot be bound as parameters and go into the text; the values are
        // bound, with one "?" for each name.
        Banco_Dados.Execute(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                                .arg(TabelasPorFicha[p[0].toInt()], nomes.join(','),
                                     QStringList(nomes.size(), QStringLiteral("?")).join(',')),
                            valores);
    }
}

// Overwrites one field of an existing row. It never inserts, so without the row nothing changes,
// and for that reason Prepara calls Poe first.
void LimitesTeste::PoeCampo(const QString& ficha, int periodo, int coluna, const QString& campo, const QVariant& valor) {
    const QString tabela = Obtem_Dado_Ficha(ficha, TF_No_Tabela).toString();
    bool mensal = false;
    // A table with an In_Mes field is monthly and its rows are found by month; otherwise periodo
    // is the quarter.
    for (const db::InfoCampo& c : Banco_Dados.Campos(tabela))
        mensal = mensal || c.nome.compare(QLatin1String("In_Mes"), Qt::CaseInsensitive) == 0;
    Banco_Dados.Execute(QStringLiteral("Update %1 Set %2 = ? Where In_Declaracao = ? And %3 = ? And In_Coluna = ?")
                            .arg(tabela, campo, mensal ? QStringLiteral("In_Mes") : QStringLiteral("In_Trimestre")),
                        {valor, Declaracao_Atual.In_Declaracao, periodo, coluna});
}

QStringList LimitesTeste::Executa() { return Executa([this] { VerificaLimitesLegais(janela); }); }

// Runs any step of the verification as a pass of its own and returns one line for each issue of
// the open declaration. The step is a parameter so that a test can run a single check instead of
// all the limits.
QStringList LimitesTeste::Executa(const std::function<void()>& passo, bool estabelecimento) {
    // Both flag strings are global. They start each run as all zeros, so the marks a test reads
    // afterwards come from this step alone.
    FlagsParametroFiscal = QString(QtdParametrosFiscais, QLatin1Char('0'));
    FlagsParametroValor = QString(QtdParametrosFiscais, QLatin1Char('0'));
    const qint32 id = Declaracao_Atual.In_Declaracao;
    {
        // The recording lives only inside this block, so it has ended before the issues are read
        // back below.
        const GravacaoPendencias gravacao(id);
        passo();
    }
    QStringList r;
    // Ordering by rowid gives the issues as they were recorded, which is the order the scenario
    // files expect, not the sorted order of the report.
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select Nu_Mensagem, Co_Ficha, CO_SEQUENCIA, Co_Linha, Co_Coluna, CO_ESTABELECIMENTO from "
                       "ERRO_PENDENCIA Where "
                       "In_Declaracao = ? Order By rowid"),
        db::dbOpenSnapshot, {id});
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList partes{Texto(rs.Valor(0)), Texto(rs.Valor(1)), Texto(rs.Valor(2)), Texto(rs.Valor(3)),
                           Texto(rs.Valor(4))};
        // The establishment is added only on request, so the usual line keeps the five fields of
        // an "espera" line.
        if (estabelecimento)
            partes << Texto(rs.Valor(5));
        r << partes.join(QStringLiteral(" | "));
    }
    return r;
}

// Positions count from 1 and the string from 0, so {3, 6} gives "001001" followed by zeros up to
// QtdParametrosFiscais. A position must lie between 1 and that length.
QString LimitesTeste::Flags(const QList<int>& posicoes) {
    QString f(QtdParametrosFiscais, QLatin1Char('0'));
    for (int k : posicoes)
        f[k - 1] = QLatin1Char('1');
    return f;
}
