/*
 * Supports the entry of foreign operations on the import sheet 32 and its export counterpart:
 * which fields are open, which entries are refused and what is filled in before storing. The
 * operation type, 1 to 5, drives nearly all of it, from the field states to the compulsory values.
 * Familia_TC ties the pieces together for the list engine: Critica_Operacao judges the entry, then
 * the hook before storing tells the user and calls Completa_Operacao. Ficha_Corrente is read as
 * shared state throughout, so the right sheet must be current when these run.
 * Monta_Cabecalho_Operacao_TC serves the dependent sheets, describing the operation they belong
 * to.
 */
#include "special_sheets/tc_rotinas.h"

#include "special_sheets/exportadora_rotinas.h"

#include "data/banco_dados.h"
#include "sheets/grade/lista_vinculada.h"
#include "shell/consultas.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"
#include "special_sheets/valor_entrada.h"

#include <QRegularExpression>

namespace {

const QString Tabela = QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR");

motor::Valor Numero(const QVariantMap& c, const char* campo) {
    return Valor_Entrada(c.value(QLatin1String(campo)));
}

// Zero does not count as positive, so an amount left at its default is treated as not filled in.
bool Positivo(const QVariantMap& c, const char* campo) {
    return Numero(c, campo) > motor::Valor();
}

QString Texto(const QVariantMap& c, const char* campo) {
    return c.value(QLatin1String(campo)).toString().trimmed();
}

// Accepts the forms a check box may arrive in: true, any nonzero number such as 1 or -1, or the
// text "1". Blank, "0" and "false" read as unmarked.
bool Marcada(const QVariant& v) {
    return v.toBool() || v.toString() == QLatin1String("1");
}

} // namespace

// The pattern also matches an empty string, so null, blank, "0" and "000" all count as not
// informed, while "010" is a real code.
bool Codigo_Nao_Informado(const QVariant& codigo) {
    static const QRegularExpression zeros(QStringLiteral("^0*$"));
    return zeros.match(codigo.toString().trimmed()).hasMatch();
}

// On sheet 32 the adjustment is compulsory for goods, services and rights whatever the box says;
// on the other sheet it depends on the box. Types 4 and 5 give false on both. Estados_Operacao and
// Critica_Operacao share this rule, so what the window opens is what the check demands.
bool Ajuste_Exigido(const QString& ficha, int tipo, bool caixaMarcada) {
    if (ficha.startsWith(QLatin1String("32")))
        return tipo >= 1 && tipo < 4;
    return caixaMarcada && tipo >= 1 && tipo <= 3;
}

// Starts with every group at Limpo and then raises the ones the type uses, so a group not named in
// a case stays Limpo. For type 2 with the box unmarked on the export sheet, description, total and
// box are open while method and adjustment are Limpo.
EstadosOperacao Estados_Operacao(const QString& ficha, int tipo, bool caixaMarcada) {
    EstadosOperacao e{};
    for (EstadoCampo& g : e.grupo)
        g = Limpo;
    e.grupo[GrupoTipo] = Aberto;
    const bool importacao = ficha.startsWith(QLatin1String("32"));
    switch (tipo) {
    case 0:
        // With no type chosen yet the adjustment is closed rather than left at Limpo.
        e.grupo[GrupoAjuste] = Fechado;
        break;
    case 1:
    case 2:
    case 3: {
        e.grupo[GrupoDescricao] = Aberto;
        e.grupo[GrupoTotal] = Aberto;
        // Goods alone carry the merchandise code, quantity and unit.
        if (tipo == 1)
            e.grupo[GrupoMercadoria] = Aberto;
        // Sheet 32 has no use for the box, because the adjustment is required there regardless.
        e.grupo[GrupoCaixaAjuste] = importacao ? Limpo : Aberto;
        const bool exigido = Ajuste_Exigido(ficha, tipo, caixaMarcada);
        e.grupo[GrupoMetodo] = exigido ? Aberto : Limpo;
        e.grupo[GrupoAjuste] = exigido ? Aberto : Limpo;
        break;
    }
    case 4:
        e.grupo[GrupoAjuste] = Aberto;
        e.grupo[GrupoFinanceiro] = Aberto;
        break;
    case 5:
        e.grupo[GrupoTotal] = Aberto;
        e.grupo[GrupoAjuste] = Aberto;
        break;
    // An unknown type leaves just the type group open, so the user can still correct it.
    default:
        break;
    }
    return e;
}

// False for 2 to 5. Type 0, where nothing is chosen yet, and codes beyond the known ones count as
// applying, so Completa_Operacao does not blank their unit.
bool Unidade_Se_Aplica(int tipo) {
    return tipo < 2 || tipo > 5;
}

// CPO1 is part of every answer, and alone when the type is 0 or unknown. Types 2 and 3 differ from
// type 1 by lacking CPO3.
QStringList Grupos_Brancos_Operacao(int tipo) {
    switch (tipo) {
    case 1:
        return {"CPO1", "CPO2", "CPO3", "CPO6"};
    case 2:
    case 3:
        return {"CPO1", "CPO2", "CPO6"};
    case 4:
        return {"CPO1", "CPO4"};
    case 5:
        return {"CPO1", "CPO6"};
    default:
        return {"CPO1"};
    }
}

// A blank is accepted so the field can be left; Critica_Operacao refuses it later for goods.
bool NCM_Operacao_Valido(const QString& texto) {
    return texto.trimmed().isEmpty() || NCM_Valido(texto);
}

// The table is consulted when In_Situacao_Declaracao is "0"; in other situations any code passes
// without a query. Callers that require a code must test for blank themselves, since a blank also
// passes.
bool CNC_Valido(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || Declaracao_Atual.In_Situacao_Declaracao.texto() != QLatin1String("0"))
        return true;
    // The query compares the first 5 characters of the stored code, so a shorter or longer entry
    // could not match and is refused without asking the database.
    if (t.size() != 5)
        return false;
    return Banco_Dados
               .Valor(QStringLiteral(
                          "Select Count(*) from CB_CNC Where substr(Co_Natureza_CNC, 1, 5) = ?"),
                      {t})
               .toInt() > 0;
}

// The list is indexed by the code itself, hence the empty entry at 0. Text that is not a number,
// or a number outside 0 to 5, gives an empty name instead of an index out of bounds.
QString Nome_Tipo(const QString& codigo) {
    static const QStringList nomes{QString(),
                                   QStringLiteral("Bens"),
                                   QStringLiteral("Serviços"),
                                   QStringLiteral("Direitos"),
                                   QStringLiteral("Operações Financeiras"),
                                   QStringLiteral("Não Especificadas")};
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    return ok && n >= 0 && n < nomes.size() ? nomes[n] : QString();
}

namespace {

// Returns the first refusal, so the order below sets which message appears. tipoAnterior is the
// type the row had before editing and matters for type 5 alone.
std::optional<FalhaCritica> Critica_Operacao(const QVariantMap& c, bool incluindo,
                                             const QString& tipoAnterior) {
    // The first two characters of the current sheet form the start of the message code: sheet 32
    // with "0030" gives "320030".
    const QString ficha = Ficha_Corrente.left(2);
    const auto falha = [&ficha](const char* sufixo, const char* campo) {
        return FalhaCritica{ficha + QLatin1String(sufixo), QLatin1String(campo), {}};
    };
    const QVariant codigoTipo = c.value(QStringLiteral("Co_Tipo_Operacao"));
    if (Codigo_Nao_Informado(codigoTipo))
        return falha("0030", "Co_Tipo_Operacao");
    const int tipo = codigoTipo.toString().trimmed().toInt();
    const bool bensServicosDireitos = tipo >= 1 && tipo <= 3;
    // Financial operations have no total; their amount is the interest, tested further down.
    if (tipo != 4 && !Positivo(c, "Va_Total"))
        return falha("0040", "Va_Total");
    if (bensServicosDireitos && Texto(c, "No_Descricao").isEmpty())
        return falha("0050", "No_Descricao");
    if (tipo == 1) {
        const QString ncm = Texto(c, "Co_Produto_NCM");
        if (Codigo_Nao_Informado(ncm))
            return falha("0070", "Co_Produto_NCM");
        // Tested after the blank check so that a missing code and one of the wrong length, such as
        // 6 digits, get different messages.
        if (ncm.size() != 8)
            return falha("0180", "Co_Produto_NCM");
        if (!Positivo(c, "Qt_produto_NCM"))
            return falha("0080", "Qt_produto_NCM");
        if (Codigo_Nao_Informado(c.value(QStringLiteral("Co_Unidade_Medida"))))
            return falha("0090", "Co_Unidade_Medida");
    }
    // Applies whenever the type is 1 to 3, even if no adjustment is required. A price equal to the
    // total passes; with a total of 1000, 1000,01 is refused.
    if (bensServicosDireitos && Numero(c, "Va_Preco_Medio_Apurado") > Numero(c, "Va_Total"))
        return falha("0150", "Va_Preco_Medio_Apurado");
    const bool exigido =
        Ajuste_Exigido(ficha, tipo, Marcada(c.value(QStringLiteral("In_Op_Sujeita_Ajuste"))));
    // exigido implies a type from 1 to 3, so it can never hide the branch for type 4.
    if (exigido) {
        if (Codigo_Nao_Informado(c.value(QStringLiteral("In_Metodo_Ajuste"))))
            return falha("0120", "In_Metodo_Ajuste");
        if (!Positivo(c, "Va_Preco_Medio_Praticado"))
            return falha("0130", "Va_Preco_Medio_Praticado");
        if (!Positivo(c, "Va_Preco_Medio_Apurado"))
            return falha("0140", "Va_Preco_Medio_Apurado");
    } else if (tipo == 4) {
        if (!Positivo(c, "Va_Juros"))
            return falha("0060", "Va_Juros");
        const QString cnc = Texto(c, "Co_Natureza_CNC");
        if (Codigo_Nao_Informado(cnc))
            return falha("0100", "Co_Natureza_CNC");
        if (Codigo_Nao_Informado(c.value(QStringLiteral("Co_Moeda"))))
            return falha("0110", "Co_Moeda");
        // Comes after the blank test because CNC_Valido lets a blank through.
        if (!CNC_Valido(cnc))
            return falha("0190", "Co_Natureza_CNC");
    }
    // A sheet may hold one operation of type 5. The search runs when a row is added or changed
    // into that type; a row that was already 5 would find itself and be refused on every edit.
    if (tipo == 5 && (incluindo || tipoAnterior != QLatin1String("5"))) {
        const bool existe =
            Banco_Dados
                .Valor(
                    QStringLiteral("Select Count(*) from ") + Tabela +
                        QStringLiteral(
                            " Where In_Declaracao = ? And In_Ficha = ? And Co_Tipo_Operacao = '5'"),
                    {Declaracao_Atual.In_Declaracao, ficha})
                .toInt() > 0;
        if (existe) {
            FalhaCritica f = falha("0010", "Co_Tipo_Operacao");
            f.volta = QVariant();
            return f;
        }
    }
    return std::nullopt;
}

QString Nome_Do_Codigo(const QString& tabela, const QString& campoCodigo, const QString& campoNome,
                       const QVariant& codigo) {
    // A null code means there is nothing to look up, so the query is spared.
    if (codigo.isNull())
        return QString();
    return Obtem_Campo(tabela, campoCodigo + QStringLiteral(" = ?"), campoNome, {codigo});
}

} // namespace

// Fills the name columns from the codes, overwriting whatever names the map held, so names and
// codes cannot drift apart.
void Completa_Operacao(QVariantMap& v) {
    const QString tipo = v.value(QStringLiteral("Co_Tipo_Operacao")).toString();
    v.insert(QStringLiteral("No_Tipo_Operacao"), Nome_Tipo(tipo));
    // Only goods have a unit: for the other types the window leaves the combo on its
    // "none" code "0", but the file carries a blank unit for them, so a blank is kept.
    if (!Unidade_Se_Aplica(tipo.trimmed().toInt()))
        v.insert(QStringLiteral("Co_Unidade_Medida"), QString());
    // Must follow the blanking of the unit above, so that the name is looked up from the code that
    // will really be stored.
    v.insert(QStringLiteral("No_Unidade_Medida"),
             Nome_Do_Codigo(QStringLiteral("CB_UNIDADE_MEDIDA"),
                            QStringLiteral("Co_Unidade_Medida"),
                            QStringLiteral("No_Unidade_Medida"),
                            v.value(QStringLiteral("Co_Unidade_Medida"))));
    v.insert(QStringLiteral("No_Moeda"),
             Nome_Do_Codigo(QStringLiteral("CB_MOEDA"), QStringLiteral("Co_Moeda"),
                            QStringLiteral("No_Moeda"), v.value(QStringLiteral("Co_Moeda"))));
    // The quantity is kept as a whole number: 12,3 becomes 12. A null is left null, and a value
    // that cannot be read stays as it came.
    const auto q = v.constFind(QStringLiteral("Qt_produto_NCM"));
    if (q != v.constEnd() && !q->isNull()) {
        try {
            v.insert(QStringLiteral("Qt_produto_NCM"),
                     motor::Valor::DeCampo(*q).Arredondado(0).ParaDouble());
        } catch (const motor::FalhaCalculo&) {
        }
    }
}

// The pointer is kept and read each time the check runs, so the string must outlive the family and
// hold the type of the row being edited. A null pointer makes the earlier type count as blank.
Familia Familia_TC(QString* tipoAnterior) {
    Familia f;
    f.tag = QStringLiteral("TC01");
    f.modo = &Modo_TC;
    f.tabela = Tabela;
    f.campoOrdem = QStringLiteral("Nu_Ordem");
    // The table also holds the rows of the other sheet, so the list is limited to its own.
    f.porFicha = true;
    f.ordem = QStringLiteral("Co_Tipo_Operacao Asc, Va_Total Desc, Va_Juros Desc");
    f.limite = 50;
    // Read once, while the family is built, and fixes the first column's title and the width of
    // the box column. Changing sheets calls for a new family.
    const bool importacao = Ficha_Corrente.startsWith(QLatin1String("32"));
    f.colunas = {
        {"Co_Tipo_Operacao", importacao ? "Importações" : "Exportações", 2200, ColunaGrade::Texto,
         [](const QVariant& v) { return Nome_Tipo(v.toString()); }},
        {"No_Descricao", "Descrição", 3000},
        {"Va_Total", "Total da Operação", 1800, ColunaGrade::Evento},
        {"Va_Juros", "Juros", 1600, ColunaGrade::Evento},
        {"Co_Produto_NCM", "Código NCM", 1200, ColunaGrade::Evento},
        {"Co_Natureza_CNC", "Código CNC", 1000, ColunaGrade::Evento},
    };
    // Hidden on sheet 32; the columns after it keep their places.
    f.colunas.append({"In_Op_Sujeita_Ajuste",
                      "Operação Sujeita a Arbitramento (Art.14 da IN MEK nº 38/97)",
                      importacao ? 0.0 : 2600.0, ColunaGrade::Texto, [](const QVariant& v) {
                          return Marcada(v) ? QStringLiteral("SIM") : QStringLiteral("NÃO");
                      }});
    f.colunas.append(
        {{"In_Metodo_Ajuste", "Método", 2200, ColunaGrade::Evento},
         {"Va_Ajuste", "Valor do Ajuste", 1600, ColunaGrade::Evento},
         {"Qt_Remetentes_Destinatarios", "Quantidade de Contratantes", 1400, ColunaGrade::Evento},
         {"Nu_Ordem", "Ordem", 700}});
    // The mode is asked of the list at check time, since the same family serves both adding and
    // editing.
    f.critica = [tipoAnterior](ListaRegistros& lista, const QVariantMap& c) {
        return Critica_Operacao(c, lista.Modo() == ModoIncluir,
                                tipoAnterior ? *tipoAnterior : QString());
    };
    // Runs between the checks and the storing. The map is taken by reference, so the names and
    // blanks put in by Completa_Operacao reach the stored row.
    f.antesDeGravar = [](ListaRegistros& lista, QVariantMap& v, bool) {
        Mensagem_Habilitada = true;
        Mensagem(Ficha_Corrente.left(2) + QStringLiteral("0170"), vbOKOnly + vbInformation,
                 QStringLiteral("TC01"), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                 lista.Modo());
        Completa_Operacao(v);
    };
    return f;
}

void Monta_Cabecalho_Operacao_TC(qint32 sequencia) {
    // Cleared before the search so that an operation not found leaves an empty header instead of
    // the previous one's text.
    for (QString& l : Cabecalho_Operacao)
        l.clear();
    // A dependent sheet is numbered one above the sheet holding its operations: 33 looks in 32.
    const QString pai = QString::number(Ficha_Corrente.left(2).toInt() - 1);
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral(
            "Select * from TC_ENTRADAS_SAIDAS_EXTERIOR Where In_Declaracao = ? And In_Ficha = ? "
            "And In_Seq_Ent_Sai = ?"),
        db::dbOpenSnapshot, {Declaracao_Atual.In_Declaracao, pai, sequencia});
    if (rs.Eof())
        return;
    const QString tipo = rs.Valor(QStringLiteral("Co_Tipo_Operacao")).toString().trimmed();
    const QString mascara = QStringLiteral("###,###,###,##0.00");
    // Type 4 shows its interest where the other types show the total, as it is stored without a
    // compulsory total.
    if (tipo == QLatin1String("4")) {
        Cabecalho_Operacao[0] =
            QStringLiteral("Código CNC: ") + rs.Valor(QStringLiteral("Co_Natureza_CNC")).toString();
        Cabecalho_Operacao[2] =
            QStringLiteral("Juros: ") +
            motor::Formata_Valor(rs.Valor(QStringLiteral("Va_Juros")).toDouble(), mascara);
    } else {
        Cabecalho_Operacao[2] =
            QStringLiteral("Total da Operação: ") +
            motor::Formata_Valor(rs.Valor(QStringLiteral("Va_Total")).toDouble(), mascara);
        if (tipo == QLatin1String("1"))
            Cabecalho_Operacao[0] =
                QStringLiteral("Código NCM: ") +
                Formata_Arroba(rs.Valor(QStringLiteral("Co_Produto_NCM")).toString(),
                               QStringLiteral("@@@@.@@.@@"));
    }
    Cabecalho_Operacao[1] = Nome_Tipo_Operacao(Ficha_Corrente, tipo);
    // Matches the types for which Critica_Operacao demands a description; 4 and 5 leave the line
    // blank.
    if (tipo.toInt() < 4)
        Cabecalho_Operacao[3] =
            QStringLiteral("Descrição: ") + rs.Valor(QStringLiteral("No_Descricao")).toString();
    Cabecalho_Operacao[4] =
        QStringLiteral("Número de Ordem: ") + rs.Valor(QStringLiteral("Nu_Ordem")).toString();
}
