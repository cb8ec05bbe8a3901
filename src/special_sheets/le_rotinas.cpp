/*
 * Describes the list of companies abroad to the shared list class and carries each company's
 * result back from its sheet-35 grid. Familia_LE gives ListaRegistros the table, the columns and
 * three hooks: Critica_Empresa judges the entry, antesDeGravar completes the values, and aoGravar
 * runs inside the write transaction. Atualiza_Lucro_Liquido works apart from the list, on the
 * shared Seq_Empresa_Atual, Ind_Linhas and Matriz_Ficha, which must all belong to the same company
 * when it is called.
 */
#include "special_sheets/le_rotinas.h"

#include "data/banco_dados.h"
#include "declaration/criacao.h"
#include "sheets/engine/motor.h"
#include "shell/consultas.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "special_sheets/valor_entrada.h"

namespace {

// A field missing from the map and one holding only spaces both come back as empty text, so the
// checks need a single test for either.
QString Codigo(const QVariantMap& c, const char* campo) {
    return c.value(QLatin1String(campo)).toString().trimmed();
}

bool Filial_Ou_Sucursal(const QString& codigo) {
    return codigo == QLatin1String("1") || codigo == QLatin1String("2");
}

// Stops at the first failure and returns its message code with the field at fault;
// Confirma_Registro shows the message and writes nothing. An empty optional lets the save go on.
std::optional<FalhaCritica> Critica_Empresa(ListaRegistros& lista, const QVariantMap& c) {
    const auto falha = [](const char* codigo, const char* campo) {
        return FalhaCritica{QLatin1String(codigo), QLatin1String(campo), {}};
    };
    const QString nome = Codigo(c, "No_Empresa");
    if (nome.isEmpty())
        return falha("340020", "No_Empresa");
    // Counted after trimming: a name of three letters between spaces is refused, one of four
    // passes.
    if (nome.size() < 4)
        return falha("340025", "No_Empresa");
    const QString classe = Codigo(c, "In_Tipo_Empresa");
    if (classe.isEmpty() || classe == QLatin1String("0"))
        return falha("340030", "In_Tipo_Empresa");
    const QString pais = Codigo(c, "Co_Pais");
    if (pais.isEmpty())
        return falha("340040", "Co_Pais");
    // The leader question is put to branches and agencies alone; for the other types antesDeGravar
    // blanks the answer.
    if (Filial_Ou_Sucursal(classe)) {
        const QString lider = Codigo(c, "In_Empresa_Lider");
        if (lider.isEmpty() || lider == QLatin1String("0"))
            return falha("340045", "In_Empresa_Lider");
        if (lider == QLatin1String("1")) {
            // One leader company per country among the declaration's branches and agencies.
            const QVariant outra = Banco_Dados.Valor(
                QStringLiteral("Select In_Seq_Empresa from LE_LUCROS_EXTERIOR Where In_Declaracao "
                               "= ? And Co_Pais = ? "
                               "And In_Empresa_Lider = '1' Order By In_Seq_Empresa"),
                {Declaracao_Atual.In_Declaracao, pais});
            // The key is null while a company is being added, so any leader found is another one.
            // When company 7 is edited, finding 7 is finding itself and passes, while finding 3
            // refuses the country.
            const QVariant propria = lista.Chave_Em_Edicao();
            if (!outra.isNull() && (propria.isNull() || outra.toLongLong() != propria.toLongLong()))
                return falha("340047", "Co_Pais");
        }
    }
    // A zero participation is refused with the same message as a blank one.
    const motor::Valor participacao = Valor_Entrada(c.value(QStringLiteral("Va_Participacao")));
    if (participacao == motor::Valor())
        return falha("340050", "Va_Participacao");
    if (!Participacao_Valida(c.value(QStringLiteral("Va_Participacao"))))
        return falha("340070", "Va_Participacao");
    return std::nullopt;
}

} // namespace

QString Nome_Classificacao(const QString& codigo) {
    // The blank first name keeps each code equal to its index: "3" gives Controlada, while "0",
    // "5" or text that is not a number gives an empty name.
    static const QStringList nomes{QString(), QStringLiteral("Filial"), QStringLiteral("Sucursal"),
                                   QStringLiteral("Controlada"), QStringLiteral("Coligada")};
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    return ok && n >= 0 && n < nomes.size() ? nomes[n] : QString();
}

bool Participacao_Valida(const QVariant& valor) {
    return Valor_Entrada(valor) <= motor::Valor::DeInteiro(100);
}

Familia Familia_LE() {
    Familia f;
    f.tag = QStringLiteral("LE01");
    // The list writes its mode through this pointer, so Modo_LE follows each add, edit, save and
    // cancel.
    f.modo = &Modo_LE;
    f.tabela = QStringLiteral("LE_LUCROS_EXTERIOR");
    // Being empty, it also makes ListaRegistros skip the renumbering on load, save and delete.
    f.campoOrdem.clear(); // the list has no order field
    f.ordem = QStringLiteral("No_Empresa, In_Tipo_Empresa, No_Pais");
    f.limite = 50;
    f.colunas = {
        {"No_Empresa", "Nome da Empresa", 3000},
        {"In_Tipo_Empresa", "Tipo de Empresa", 1300, ColunaGrade::Texto,
         [](const QVariant& v) { return Nome_Classificacao(v.toString()); }},
        {"No_Pais", "País", 1800},
        {"In_Empresa_Lider", "Empresa Líder", 900, ColunaGrade::Evento},
        {"Va_Participacao", "Participação %", 1100, ColunaGrade::Evento},
        {"Va_Ativo_Total", "Ativo Total", 1700, ColunaGrade::Evento},
        {"Va_Patrimonio_Liquido", "Patrimônio Líquido", 1700, ColunaGrade::Evento},
        {"Va_Lucros_Disponibilizados", "Lucros Disponibilizados", 1700, ColunaGrade::Evento},
        {"Va_IR_Fonte", "Imposto de Renda Retido na Fonte", 1700, ColunaGrade::Evento},
        {"Va_Lucro_Liquido_Per_Base", "Resultado do Período de Apuração (Ficha 35)", 1900,
         ColunaGrade::Evento},
    };
    f.critica = Critica_Empresa;
    // Runs after the checks have passed and before the transaction opens. The message only
    // informs: its answer is not read, and the save goes on.
    f.antesDeGravar = [](ListaRegistros& lista, QVariantMap& v, bool) {
        Mensagem_Habilitada = true;
        Mensagem(QStringLiteral("340060"), vbOKOnly + vbInformation, QStringLiteral("LE01"),
                 std::nullopt, std::nullopt, std::nullopt, std::nullopt, lista.Modo());
        // The names of the chosen codes, on every save.
        v.insert(QStringLiteral("No_Pais"),
                 Nome_Pais(v.value(QStringLiteral("Co_Pais")).toString()));
        v.insert(QStringLiteral("No_Tipo_Empresa"),
                 Obtem_Campo(QStringLiteral("CB_CLASSIFICACAO_FISCAL"),
                             QStringLiteral("Co_Classificacao_Fiscal = ?"),
                             QStringLiteral("No_Classificacao_Fiscal"),
                             {v.value(QStringLiteral("In_Tipo_Empresa"))}));
        // A company changed from branch to controlled would otherwise keep its old '1' and still
        // be found as its country's leader by the query in Critica_Empresa.
        if (!Filial_Ou_Sucursal(v.value(QStringLiteral("In_Tipo_Empresa")).toString().trimmed()))
            v.insert(QStringLiteral("In_Empresa_Lider"), QString());
    };
    // A new company has its empty sheet-35 row from its first save on.
    f.aoGravar = [](ListaRegistros& lista, const QVariant& chave, const QVariantMap&) {
        // The mode still says add here, because Confirma_Registro resets it only after the commit.
        // An exception thrown from this insertion rolls back the company's row as well.
        if (lista.Modo() == ModoIncluir)
            Insere_Resultado_Exercicio(qint32(chave.toLongLong()));
    };
    return f;
}

void Atualiza_Lucro_Liquido() {
    // Zero means that no company is current, so there is no row to write to.
    if (Seq_Empresa_Atual == 0)
        return;
    // Ind_Linhas turns a line number of the sheet into a row of the grid, a negative entry meaning
    // the line has none. The amount is the text in column 2, hence the need for three columns. A
    // line that is absent, blank or unreadable counts as zero, so the other line still makes the
    // result.
    const auto linha = [](int numero) {
        if (numero >= Ind_Linhas.size() || Ind_Linhas[numero] < 0 ||
            Ind_Linhas[numero] >= Matriz_Ficha.Linhas() || Matriz_Ficha.Colunas() < 3)
            return motor::Valor();
        const QString t = Matriz_Ficha(Ind_Linhas[numero], 2).trimmed();
        try {
            return t.isEmpty() ? motor::Valor() : motor::Valor::DeTexto(t);
        } catch (const motor::FalhaCalculo&) {
            return motor::Valor();
        }
    };
    motor::Valor resultado;
    try {
        // A sum that cannot be calculated leaves the stored result as it was.
        resultado = linha(11) + linha(14);
    } catch (const motor::FalhaCalculo&) {
        return;
    }
    // Written only where it differs: a save of the sheet that writes nothing else
    // still runs this, since the company's row may have been changed elsewhere. A row
    // that holds the value already is not touched, and nothing reaches the disk.
    const double valor = resultado.ParaDouble();
    // The same double is both stored and compared, so a second run with unchanged lines matches no
    // row. Is Not, unlike <>, also holds for a null column, so a company without a result yet gets
    // one, even zero.
    Banco_Dados.Execute(
        QStringLiteral("Update LE_LUCROS_EXTERIOR Set Va_Lucro_Liquido_Per_Base = ? "
                       "Where In_Declaracao = ? And In_Seq_Empresa = ? And Va_Lucro_Liquido_Per_Base Is Not ?"),
        {valor, Declaracao_Atual.In_Declaracao, Seq_Empresa_Atual, valor});
}
