/*
 * Builds the SQL behind the windows' lists and the look-ups that turn a code into text. The
 * binders all end in a data control, which keeps the statement and its parameters and can run them
 * again later; the look-ups query Banco_Dados at once and keep nothing. Results also depend on
 * program-wide state read at the moment of the call: the open declaration, the current sheet and
 * the current years. A binder therefore has to be called again when that state changes, as
 * refreshing the control repeats the old values.
 */
#include "consultas.h"
#include "shell/principal.h"

#include "data/banco_dados.h"
#include "shell/controle_dados.h"
#include "shell/registros.h"
#include "shell/utilitarios.h"

#include <QRegularExpression>

namespace {

// Table and field names come from the program; anything else is refused before it
// can reach a statement.
const QString& Identificador(const QString& nome) {
    // Anchored at both ends, so the whole name has to fit: CB_PAIS passes, while "CB PAIS" and
    // "1A" throw. The name comes back unchanged, so the call can stand inside the concatenation of
    // a statement.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!valido.match(nome).hasMatch())
        throw db::Erro(db::ErroItemNaoEncontrado, QStringLiteral("Nome inválido: '%1'.").arg(nome));
    return nome;
}

// The database and the source must be set before Refresh, which opens the one and runs the other.
// If the reading fails, db::Erro passes to the caller and the control is left with the new source
// and no rows.
void Liga(ControleDados& controle, const QString& sql, const QVariantList& parametros = {}) {
    controle.DatabaseName = Arquivo_Dados();
    controle.DefineRecordSource(sql, parametros);
    controle.Refresh();
}

// The first row's field, trimmed; "" without a row or for a null.
QString Primeiro(const QString& sql, const QVariantList& parametros, const QString& campo,
                 db::TipoRecordset tipo = db::dbOpenSnapshot) {
    db::Recordset rs = Banco_Dados.OpenRecordset(sql, tipo, parametros);
    if (rs.Eof())
        return QString();
    return rs.Valor(campo).toString().trimmed();
}

// Reads by position, counted from 0, and does not trim, unlike the overload that takes a field
// name. The type of the third argument alone picks between the two.
QString Primeiro(const QString& sql, const QVariantList& parametros, int coluna) {
    db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenDynaset, parametros);
    if (rs.Eof())
        return QString();
    return rs.Valor(coluna).toString();
}

// The program's test "is the code one of these": the code searched in the
// blank-separated list, so a blank code also passes.
bool UmDe(const QString& codigo, const char* lista) {
    return QString::fromLatin1(lista).contains(codigo);
}

// Starts with a blank because it is appended straight after a column name.
const QString PorNome = QStringLiteral(" COLLATE PTBR");

// The qualification codes of a partner or director by person kind, country and sheet.
QStringList Qualificacoes_Socio(const QString& valor) {
    // The value is the person kind, followed by the country when that is Brazil. The sheet matters
    // only for "02BRASIL". A value not listed here gives an empty list, which the caller must
    // handle before building its filter.
    const QString v = valor.toUpper();
    if (v == QLatin1String("02BRASIL")) {
        if (Ficha_Corrente == QLatin1String("50"))
            return {"01", "02", "09", "00"};
        if (Ficha_Corrente == QLatin1String("51A"))
            return {"01", "02", "09", "10", "11", "12", "13", "14", "15", "17", "00"};
        if (Ficha_Corrente == QLatin1String("51B"))
            return {"10", "11", "12", "13", "14", "15", "16", "17", "00"};
        return {"01", "02", "09", "10", "11", "12", "00"};
    }
    if (v == QLatin1String("02"))
        return {"05", "06", "00"};
    if (v == QLatin1String("01BRASIL"))
        return {"03", "04", "00"};
    if (v == QLatin1String("01"))
        return {"07", "08", "00"};
    return {};
}

// Three codes give "?, ?, ?". The count has to equal the number of parameters passed along with
// the statement.
QString Marcadores(qsizetype n) {
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

} // namespace

QString Arquivo_Dados() { return PastaPrograma + QLatin1Char('/') + Arquivo_Banco; }

void Carrega_Dados_Filtro(ControleDados& controle, const QString& tabela, const QString& campo,
                          const QVariant& valor) {
    // Both names are checked while the arguments are built, so a bad one throws before the control
    // is touched and it keeps its former source and rows.
    Liga(controle,
         QStringLiteral("Select * from ") + Identificador(tabela) + QStringLiteral(" Where ") +
             Identificador(campo) + QStringLiteral(" = ?"),
         {valor});
}

// The declaration's key is copied into the control's parameters here; opening another declaration
// does not change a control already bound.
void Carrega_Dados_Declaracao(ControleDados& controle, const QString& tabela) {
    Liga(controle,
         QStringLiteral("Select * from ") + Identificador(tabela) +
             QStringLiteral(" Where In_Declaracao = ?"),
         {Declaracao_Atual.In_Declaracao});
}

namespace {
// The leading blank lets it follow a condition or a bare table name. Equal company names are told
// apart by the three fields after the name.
const QString OrdemDeclaracoes =
    QStringLiteral(" Order By No_Nome_Empresarial COLLATE PTBR, In_Retificadora, "
                   "In_Situacao_Declaracao, Nu_CNPJ");
}

void Carrega_Lista_Declaracoes(ControleDados& controle) {
    // A declaration is live when both In_Operacao and In_Decla_Excluida are 0.
    Liga(controle, QStringLiteral("Select * from DECLARACAO Where In_Operacao = 0 And "
                                  "In_Decla_Excluida = 0") +
                       OrdemDeclaracoes);
}

void Carrega_Lista_Todas_Declaracoes(ControleDados& controle) {
    Liga(controle, QStringLiteral("Select * from DECLARACAO") + OrdemDeclaracoes);
}

// Starts from the whole table without an order, which is also what a table not named below gets; a
// branch replaces the statement only where its list differs. An absent valor is not the same as a
// blank one: for CB_PAIS a blank text still counts as a value and keeps Brazil in the list, while
// no value leaves it out.
void Carrega_Tabela_Codigos(ControleDados& controle, const QString& tabela,
                            const std::optional<QString>& valor) {
    const QString t = Identificador(tabela);
    // Upper case serves the comparisons only; the statement keeps the name as it was given.
    const QString nome = t.toUpper();
    const QString todos = QStringLiteral("Select * from ") + t;
    QString sql = todos;
    QVariantList p;
    if (nome == QLatin1String("CB_UF")) {
        // This list holds the single column Co_Uf, so its bound controls cannot read other fields
        // of the table.
        sql = QStringLiteral("Select Co_Uf from ") + t + QStringLiteral(" Order By Co_Uf");
    } else if (nome == QLatin1String("CB_PAIS")) {
        // Without a value every country but Brazil ("105").
        sql = valor ? todos + QStringLiteral(" Where Co_Pais >= '001' Order By No_Pais") + PorNome
                    : todos + QStringLiteral(" Where Co_Pais >= '106' Or Co_Pais <= '104' Order By No_Pais") +
                          PorNome;
    } else if (nome == QLatin1String("CB_MOEDA")) {
        // Only the presence of valor counts here: it asks for the order by name, and its text is
        // not used.
        if (valor)
            sql = todos + QStringLiteral(" Order By No_Moeda") + PorNome;
    } else if (nome == QLatin1String("CB_MUNICIPIO")) {
        sql = todos + QStringLiteral(" Where Co_Uf = ? Order By No_Municipio") + PorNome;
        // The statement has one "?" in either case, so a parameter is passed even without a state.
        // A missing state is compared as blank text and does not open the whole table.
        p << valor.value_or(QString());
    } else if (nome == QLatin1String("CB_UNIDADE_MEDIDA")) {
        sql = todos + QStringLiteral(" Order By No_Unidade_Medida") + PorNome;
    } else if (nome == QLatin1String("CB_TIPO_CONTRIBUINTE")) {
        sql = todos + QStringLiteral(" Order By Co_Tipo_Contribuinte Desc");
    } else if (nome == QLatin1String("CB_SIM_NAO")) {
        // Rows with a blank label are kept out of the list.
        sql = todos + QStringLiteral(" Where No_SimNao <> ''");
    } else if (nome == QLatin1String("CB_PERIODO")) {
        sql = todos + QStringLiteral(" Where Co_Periodo <> '04' And Co_Periodo <> '05'");
    } else if (nome == QLatin1String("CB_PROJETO")) {
        // As with the currencies, the presence of a value is what narrows the list, here to
        // project '0'.
        if (valor)
            sql = todos + QStringLiteral(" Where Co_Projeto = '0'");
    } else if (nome == QLatin1String("CB_RECEITA_IR_CSLL_RET_FONTE")) {
        // A blank value counts as none and leaves the whole table, unordered.
        if (valor && !valor->trimmed().isEmpty()) {
            // Rows marked 3 are listed whatever the payer kind; the parameter adds those of the
            // kind itself. A value of 1 gives the rows marked 3 or 1.
            sql = todos + QStringLiteral(" Where (In_Orgao_Publico = 3 Or In_Orgao_Publico = ?) "
                                         "Order By Co_Receita");
            p << qint64(Valor_Numerico(*valor));
        }
    } else if (nome == QLatin1String("CB_QUALIFICACAO_SOCIO")) {
        if (valor) {
            const QStringList codigos = Qualificacoes_Socio(*valor);
            // With no codes there would be nothing to put inside In (...). The control keeps its
            // present source, is read again and the function ends before Liga.
            if (codigos.isEmpty()) {
                controle.Refresh();
                return;
            }
            // For "02" the codes 05, 06 and 00 give "In (?, ?, ?)" and three parameters. Nu_Ordem
            // sets the order of the rows, not the order of the codes.
            sql = todos + QStringLiteral(" Where In_Qualificacao_Socio In (") +
                  Marcadores(codigos.size()) + QStringLiteral(") Order By Nu_Ordem");
            for (const QString& c : codigos)
                p << c;
        }
    } else if (nome == QLatin1String("CB_QUALIFICACAO_REPRE_LEGAL")) {
        // Kind "02" may choose from the whole table and "01" from three codes. No value at all
        // gives the table unordered.
        if (valor) {
            if (*valor == QLatin1String("02")) {
                sql = todos + QStringLiteral(" Order By In_Qualificacao_Repre");
            } else if (*valor == QLatin1String("01")) {
                sql = todos + QStringLiteral(" Where In_Qualificacao_Repre = '1' Or "
                                             "In_Qualificacao_Repre = '6' Or In_Qualificacao_Repre = "
                                             "'0' Order By In_Qualificacao_Repre");
            } else {
                // Another kind changes nothing in the source: the control only reads its present
                // rows again.
                controle.Refresh();
                return;
            }
        }
    }
    Liga(controle, sql, p);
}

QString Obtem_Campo(const QString& tabela, const QString& condicao, const QString& campo,
                    const QVariantList& parametros) {
    // The condition enters the statement as it stands, so its "?" marks must match parametros in
    // number and order. The field is not checked as an identifier because it is only looked up in
    // the row, not written into the SQL.
    return Primeiro(QStringLiteral("Select * from ") + Identificador(tabela) +
                        QStringLiteral(" where ") + condicao,
                    parametros, campo);
}

QString Retorna_Campo(const QString& condicao, const QString& campo, const QString& tabela,
                      const QString& soCampo, const QVariantList& parametros) {
    // soCampo works as a switch and its text is not used. When it is set, campo becomes part of
    // the statement and so must be a plain identifier.
    const QString selecao = soCampo.isEmpty() ? QStringLiteral("*") : Identificador(campo);
    return Primeiro(QStringLiteral("Select ") + selecao + QStringLiteral(" from ") +
                        Identificador(tabela) + QStringLiteral(" Where ") + condicao,
                    parametros, campo, db::dbOpenDynaset);
}

QString Nome_Pais(const QString& codigo) {
    return Primeiro(QStringLiteral("Select No_Pais from CB_PAIS Where Co_Pais = ?"), {codigo},
                    QStringLiteral("No_Pais"));
}

QString Nome_Tipo_Contribuinte(const QString& codigo) {
    return Primeiro(QStringLiteral("Select No_Tipo_Contribuinte from CB_TIPO_CONTRIBUINTE Where "
                                   "Co_Tipo_Contribuinte = ?"),
                    {codigo}, QStringLiteral("No_Tipo_Contribuinte"));
}

QString Nome_Situacao(const QString& codigo, int destino) {
    // Both texts sit in the same row, so destino only decides which field is read from it.
    return Primeiro(QStringLiteral("Select * from CB_SITUACAO Where In_Situacao = ?"), {codigo},
                    destino == 1 ? QStringLiteral("No_Situacao") : QStringLiteral("No_Situacao_ArqGer"));
}

QString Nome_Forma_Tributacao(const QString& codigo, int destino) {
    return Primeiro(QStringLiteral("Select * from CB_FORMA_TRIBUTACAO Where In_Tributacao = ?"), {codigo},
                    destino == 1 ? QStringLiteral("No_Tributacao") : QStringLiteral("No_Trib_ArqGer"));
}

QString Nome_Tipo_Operacao(const QString& ficha, const QString& codigo) {
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select No_Tipo_Operacao from CB_Tipo_Operacao Where Co_Tipo_Operacao = ?"),
        db::dbOpenSnapshot, {codigo});
    // An unknown code leaves the name empty, and the result is then the prefix alone.
    const QString nome = rs.Eof() ? QString() : rs.Valor(0).toString();
    // Only the start of the sheet is compared, so "30A" counts as an export too; a sheet that
    // starts otherwise is taken as an import.
    const bool exportacao = ficha.startsWith(QLatin1String("30")) || ficha.startsWith(QLatin1String("31"));
    return (exportacao ? QStringLiteral("Exportações: ") : QStringLiteral("Importações: ")) + nome;
}

QString Descricao_Codigo(const QString& codigo, int tipo) {
    switch (tipo) {
    case 1: {
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from CB_TIPO_ESTABELECIMENTO Where Co_Tipo_Estabelecimento = ?"),
            db::dbOpenDynaset, {codigo});
        if (rs.Eof())
            return QString();
        // Columns are read by position from "Select *", so this depends on the column order of the
        // table: 0 holds the group and 2 the text. A group other than 1 or 2 gets no prefix.
        const QString grupo = rs.Valor(0).toString();
        QString prefixo;
        if (grupo == QLatin1String("1"))
            prefixo = QStringLiteral(" Industrial / ");
        else if (grupo == QLatin1String("2"))
            prefixo = QStringLiteral(" Equiparados a Industrial / ");
        return prefixo + rs.Valor(2).toString();
    }
    case 2:
        // Takes the second column untrimmed, whereas Nome_Pais reads the name field and trims it.
        return Primeiro(QStringLiteral("Select * from CB_PAIS Where Co_Pais = ?"), {codigo}, 1);
    case 3:
        return Primeiro(QStringLiteral("Select * from CB_CONDICAO_PESSOA Where Co_Condicao_Pessoa = ?"),
                        {codigo}, 1);
    default:
        return QString();
    }
}

QString Texto_Qualificacao(const QString& forma, const QString& qualificacao,
                           const QString& tipoEntidade, int sentido) {
    // The form is compared as a number here, with a fraction cut off, and not as text as in
    // Texto_Caracteristicas.
    const qint64 f = qint64(Valor_Numerico(forma));
    if (f == 1 || f == 2 || f == 3 || f == 4 || f == 5 || f == 8 || f == 9) {
        if (sentido == 0)
            return QStringLiteral("Qualificação da Pessoa Jurídica:  ") +
                   Primeiro(QStringLiteral("Select No_Qualificacao from CB_Qualificacao Where "
                                           "in_Qualificacao = ?"),
                            {qualificacao}, QStringLiteral("No_Qualificacao"));
        // In this direction qualificacao holds the name and the code is what comes back, without a
        // label.
        return Primeiro(QStringLiteral("Select In_Qualificacao from CB_Qualificacao Where No_Qualificacao = ?"),
                        {qualificacao}, QStringLiteral("In_Qualificacao"));
    }
    if (f == 6 || f == 7) {
        // The number is written back as plain text for the query, so form 6 is searched as "6"
        // however it was written in forma.
        const QString fs = QString::number(f);
        // The label is returned even when no entity type is found for the code.
        if (sentido == 0)
            return QStringLiteral("Tipo de Entidade:  ") +
                   Primeiro(QStringLiteral("Select No_Tipo_Entidade_Imunes_Isentas from "
                                           "CB_TIPO_ENTIDADE_IMUNES_ISENTAS Where In_Forma_Tributacao = ? "
                                           "And Co_Tipo_Entidade_Imunes_Isentas = ?"),
                            {fs, tipoEntidade}, QStringLiteral("No_Tipo_Entidade_Imunes_Isentas"));
        return Primeiro(QStringLiteral("Select Co_Tipo_Entidade_Imunes_Isentas from "
                                       "CB_TIPO_ENTIDADE_IMUNES_ISENTAS Where In_Forma_Tributacao = ? "
                                       "And No_Tipo_Entidade_Imunes_Isentas = ?"),
                        {fs, tipoEntidade}, QStringLiteral("Co_Tipo_Entidade_Imunes_Isentas"));
    }
    return QString();
}

QString Texto_Caracteristicas(const QString& forma, const QString& qualificacao, int item,
                              const QString& resposta, const QString& respostaAdicional) {
    // Only "1" reads as SIM; a blank or other answer reads as NÃO.
    const auto simNao = [](const QString& r) {
        return r == QLatin1String("1") ? QStringLiteral("SIM") : QStringLiteral("NÃO");
    };
    const auto linha = [&](const QString& rotulo) { return rotulo + simNao(resposta); };
    // The second answer has two uses: item 1 prints it, while items 4 and 8 use it as a condition
    // for forms 2 and 5.
    const bool adicional = respostaAdicional == QLatin1String("1");
    switch (item) {
    case 1: {
        QString t = linha(QStringLiteral("Operações com o Exterior:  "));
        // The second line appears only under a SIM, since it details the operations the first line
        // affirms.
        if (resposta == QLatin1String("1"))
            t += FimDeLinha() +
                 QStringLiteral("          Operações com Pessoa Vinculada/Interposta Pessoa/País com "
                                "Tributação Favorecida:  ") +
                 simNao(respostaAdicional);
        return t;
    }
    case 2:
        return UmDe(forma, "6 7") ? QString() : linha(QStringLiteral("Doações a Campanhas Eleitorais:  "));
    case 3:
        return UmDe(forma, "1 4 8 9") && qualificacao == QLatin1String("1")
                   ? linha(QStringLiteral("Lucro da Exploração:  "))
                   : QString();
    case 4:
        // Forms 1, 3, 4, 8 and 9 show the line outright; 2 and 5 need the additional answer to be
        // "1" as well.
        return UmDe(forma, "1 3 4 8 9") || (UmDe(forma, "2 5") && adicional)
                   ? linha(QStringLiteral("Participações no Exterior:  "))
                   : QString();
    case 5:
        // For form 7 the qualification is an entity type of two digits, unlike the single digit
        // tested in the other items.
        return UmDe(forma, "1 2 3 4 5 8 9") || (forma == QLatin1String("7") && UmDe(qualificacao, "06 11 12"))
                   ? linha(QStringLiteral("Administradora de Fundos e Clubes de Investimento:  "))
                   : QString();
    case 7:
        return linha(QStringLiteral("Ativos no Exterior:  "));
    case 8:
        return UmDe(forma, "2 5") && adicional && qualificacao == QLatin1String("1")
                   ? linha(QStringLiteral("Isenção e Redução do Imposto:  "))
                   : QString();
    case 9:
        return UmDe(forma, "1 4 8 9") && qualificacao == QLatin1String("1")
                   ? linha(QStringLiteral("Atividade Rural:  "))
                   : QString();
    case 10:
        // Wider than the item before it: qualification "2" gets this line but not the one for
        // rural activity, which asks for "1".
        return UmDe(forma, "1 4 8 9") && qualificacao != QLatin1String("0")
                   ? linha(QStringLiteral("Finor/Finam/Funres:  "))
                   : QString();
    default:
        return QString();
    }
}

QString Descricao_Evento(const QString& codigo) {
    // The position in the table is the event code, so the order is fixed and the range test below
    // must follow its length.
    static const char* const nomes[] = {"Normal",      "Extinção",    "Fusão",
                                        "Incorporação/Incorporada", "Incorporação/Incorporadora",
                                        "Cisão Total", "Cisão Parcial"};
    const double n = Valor_Numerico(codigo);
    // The range is tested before the conversion to an integer. The last test refuses fractions:
    // 2.5 becomes 2, differs and gives "", while 3 gives "Incorporação/Incorporada".
    if (n < 0 || n > 6 || n != double(qint64(n)))
        return QString();
    return QString::fromUtf8(nomes[qint64(n)]);
}

QString Ano_Declaracao() {
    // The situation is trimmed first, so blanks stored around the code do not affect the choice
    // between the two years.
    return Ano_Identificacao(Declaracao_Atual.In_Situacao_Declaracao.trimmed(), AnoCalendarioAtual,
                             AnoExercicioAtual);
}

QString Formata_Data_Periodo(const QString& ddmm) {
    // With a declaration year of 2010, "0101" becomes 31122009 and is shown as 31/12/2009, while
    // "3006" becomes 30/06/2010.
    if (ddmm == QLatin1String("0101"))
        return Formata_Arroba(QStringLiteral("3112") + QString::number(Ano_Declaracao().toInt() - 1),
                              QString::fromLatin1(MascaraData));
    return Formata_Arroba(ddmm + Ano_Declaracao(), QString::fromLatin1(MascaraData));
}
