/*
 * Writes the rows of a new declaration: its DECLARACAO row, the representative, the group rows and
 * the blank sheet records. Inclui_Declaracao comes first and leaves the new id in
 * DadosNovaDeclaracao; Abre_NovaDeclaracao then loads it into Declaracao_Atual, from which the
 * sheet routines take the id and the form of assessment. Column lists are read from the tables, so
 * several routines rely on the order of the columns. Nothing here opens a transaction; the caller
 * supplies it.
 */
#include "declaration/criacao.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "declaration/nova_declaracao.h"
#include "declaration/periodos.h"
#include "declaration/perfil.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"

// The list is rebuilt on each call, so the codes follow the declaration open at that moment.
std::function<QStringList()> Lista_Fichas_Declaracao = [] {
    Monta_Fichas_Declaracao();
    return Codigos_Fichas_Declaracao();
};
std::function<void(const QString&)> Ponto_Interrupcao;

// Called after a write has been done. A registered function that throws db::Erro stops the
// operation right there, and the caller's transaction then has to undo the steps before it.
void Passo(const QString& nome) {
    if (Ponto_Interrupcao)
        Ponto_Interrupcao(nome);
}

QList<FichaDeclaracao> Fichas_Da_Declaracao() {
    if (!Lista_Fichas_Declaracao)
        throw db::Erro(db::ErroMotor,
                       QStringLiteral("A lista de fichas da declaração não está disponível."));
    QList<FichaDeclaracao> lista;
    for (const QString& codigo : Lista_Fichas_Declaracao()) {
        // A blank code ends the list; codes after it are not read.
        if (codigo.trimmed().isEmpty())
            break;
        FichaDeclaracao f;
        f.ficha = codigo;
        f.maxColunas = Obtem_Dado_Ficha(codigo, TF_Nu_Max_Colunas).toInt();
        f.tabela = Obtem_Dado_Ficha(codigo, TF_No_Tabela).toString();
        f.periodo = Obtem_Dado_Ficha(codigo, TF_In_Mensal_Trimestral_Anual).toString().trimmed();
        lista.append(f);
    }
    return lista;
}

// The totals fit one column plus k for each of 1, 4 or 12 periods: 9 = 1 + 4 x 2 and 25 = 1 + 12 x
// 2 both give 2, and 37 = 1 + 12 x 3 gives 3. An unlisted total gives 0, and the callers' loops
// then insert no row.
int Colunas_Por_Periodo(int maxColunas) {
    switch (maxColunas) {
    case 2: case 5: case 13: return 1;
    case 3: case 9: case 25: return 2;
    case 4: case 37: return 3;
    default: return 0;
    }
}

// "A" is annual and "T" is not, whatever the declaration. Other values, such as "TA", follow
// In_Forma_Apuracao of Declaracao_Atual, so the declaration must be open before this is asked.
bool Ficha_Anual(const QString& periodo) {
    return periodo == QLatin1String("A") ||
           (periodo != QLatin1String("T") && Declaracao_Atual.In_Forma_Apuracao == "1");
}

QStringList Nomes_Campos(const QString& tabela) {
    QStringList nomes;
    for (const db::InfoCampo& c : Banco_Dados.Campos(tabela))
        nomes << c.nome;
    return nomes;
}

// Takes the columns that stand before the first "Linha_" column. A key column placed after it
// would be missed, and a table without such columns returns all of its names.
QStringList Chaves_Tabela(const QString& tabela) {
    QStringList chaves;
    for (const QString& n : Nomes_Campos(tabela)) {
        if (n.startsWith(QLatin1String("Linha_"), Qt::CaseInsensitive))
            break;
        chaves << n;
    }
    return chaves;
}

qint32 Inclui_Declaracao(qint32 existente, int operacao, bool copiaEmpresa) {
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    const QMap<QString, QString> colunas = Colunas_Nova(d);

    // The sixty identification columns in the row's order, then the marker.
    QStringList nomes = Nomes_Campos(QStringLiteral("DECLARACAO"));
    // Leaves out the first column, so that SQLite assigns the id, and stops just before
    // In_Operacao.
    nomes = nomes.mid(1, nomes.indexOf(QStringLiteral("In_Operacao")) - 1);
    QVariantList valores;
    for (const QString& n : nomes) {
        const QString v = colunas.value(n);
        if (n.startsWith(QLatin1String("Pri_")) || n.startsWith(QLatin1String("Ult_")))
            valores << v.toInt();
        else if (n == QLatin1String("In_Qtd_Meses_Periodo") || n == QLatin1String("In_Qtd_Trimestres_Periodo"))
            valores << v.trimmed();
        else
            valores << v;
    }
    // Matches the final "?" of the statement: sixty names give sixty "?," and this value fills the
    // sixty-first place.
    valores << operacao;
    Banco_Dados.Execute(QStringLiteral("Insert into DECLARACAO (%1, In_Operacao) VALUES (%2?)")
                            .arg(nomes.join(QLatin1Char(',')), QStringLiteral("?,").repeated(nomes.size())),
                        valores);
    // Must come before another insert on this connection, which would change the rowid returned.
    const qint32 id = Banco_Dados.Valor(QStringLiteral("Select last_insert_rowid()")).toInt();
    Passo(QStringLiteral("Inclui_Declaracao"));

    if (existente != 0 && copiaEmpresa) {
        // Positions 62 to the last but one: the company columns.
        const QStringList todas = Nomes_Campos(QStringLiteral("DECLARACAO"));
        const QStringList empresa = todas.mid(61, todas.size() - 62);
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set (%1) = (Select %1 from DECLARACAO "
                                           "Where In_Declaracao = ?) Where In_Declaracao = ?")
                                .arg(empresa.join(QLatin1Char(','))),
                            {existente, id});
        Passo(QStringLiteral("Copia_Empresa"));
    }
    // Abre_NovaDeclaracao finds the new row through this field.
    d.In_Declaracao = id;
    return id;
}

void Abre_Declaracao_Id(qint32 id) {
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"), db::dbOpenSnapshot, {id});
    Carrega_Declaracao_Atual(rs);
}

// Needs the id that Inclui_Declaracao stored. The representative row is inserted with its key
// alone, and Copia_Representante may fill it afterwards. The declaration is loaded first because
// Cria_Fichas_Declaracao works on Declaracao_Atual.
void Abre_NovaDeclaracao(bool criaRegistros) {
    Abre_Declaracao_Id(DadosNovaDeclaracao.In_Declaracao);
    const qint32 id = Declaracao_Atual.In_Declaracao;
    Banco_Dados.Execute(QStringLiteral("Insert into REPRESENTANTE_RESPONSAVEL (In_Declaracao) VALUES (?)"),
                        {id});
    Passo(QStringLiteral("Representante"));
    if (criaRegistros)
        Cria_Fichas_Declaracao();
}

// The first column, the key, is left out so that the new row keeps its own id. Without the Exists
// test, a source declaration with no representative would set the other columns of the new row to
// NULL.
void Copia_Representante(qint32 existente, qint32 nova) {
    const QStringList campos = Nomes_Campos(QStringLiteral("REPRESENTANTE_RESPONSAVEL")).mid(1);
    Banco_Dados.Execute(QStringLiteral("Update REPRESENTANTE_RESPONSAVEL Set (%1) = (Select %1 from "
                                       "REPRESENTANTE_RESPONSAVEL Where In_Declaracao = ?) "
                                       "Where In_Declaracao = ? And Exists (Select 1 from "
                                       "REPRESENTANTE_RESPONSAVEL Where In_Declaracao = ?)")
                            .arg(campos.join(QLatin1Char(','))),
                        {existente, nova, existente});
    Passo(QStringLiteral("Copia_Representante"));
}

void Insere_Grupos(qint32 id) {
    for (const char* t : {"GRUPO_INFO", "GRUPO_INFO_2", "GRUPO_INFO_PREV", "GRUPO_IRPJ"})
        Banco_Dados.Execute(QStringLiteral("Insert Into %1 (In_Declaracao) VALUES (?)").arg(QLatin1String(t)),
                            {id});
    Passo(QStringLiteral("Grupos"));
}

// Sheets of period "T", "A" and "TA" share the quarterly routine, which settles for itself whether
// one annual record is enough. A sheet with another period gets no record and no Passo.
void Cria_Fichas_Declaracao() {
    Insere_Grupos(Declaracao_Atual.In_Declaracao);
    for (const FichaDeclaracao& f : Fichas_Da_Declaracao()) {
        if (f.periodo == QLatin1String("T") || f.periodo == QLatin1String("A") ||
            f.periodo == QLatin1String("TA"))
            Cria_Registros_Trimestrais(f.maxColunas, f.ficha, f.tabela, f.periodo);
        else if (f.periodo == QLatin1String("M"))
            Cria_Registros_Mensais(f.maxColunas, f.ficha, f.tabela, f.periodo);
        else
            continue;
        Passo(QStringLiteral("Ficha ") + f.ficha);
    }
}

// Fills the key columns it knows and leaves the others, and the "Linha_" columns, to the table's
// defaults. The same periodo goes into In_Mes or In_Trimestre, whichever the table has.
void Insere_Registro_Branco(const QString& ficha, const QString& tabela, int periodo, int coluna) {
    QStringList nomes;
    QVariantList valores;
    for (const QString& c : Chaves_Tabela(tabela)) {
        if (c.compare(QLatin1String("In_Declaracao"), Qt::CaseInsensitive) == 0)
            valores << Declaracao_Atual.In_Declaracao;
        else if (c.compare(QLatin1String("In_Ficha"), Qt::CaseInsensitive) == 0)
            valores << ficha;
        else if (c.compare(QLatin1String("In_Mes"), Qt::CaseInsensitive) == 0 ||
                 c.compare(QLatin1String("In_Trimestre"), Qt::CaseInsensitive) == 0)
            valores << periodo;
        else if (c.compare(QLatin1String("In_Coluna"), Qt::CaseInsensitive) == 0)
            valores << coluna;
        else
            continue;
        // Reached only when a value was added, so names and values stay in step.
        nomes << c;
    }
    Banco_Dados.Execute(QStringLiteral("Insert into %1 (%2) VALUES (%3)")
                            .arg(tabela, nomes.join(QLatin1Char(',')),
                                 QStringList(nomes.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                        valores);
}

// One record for each marked month and column. With months "000111000000" and k = 2, months 4, 5
// and 6 get two records each, six in all. A string shorter than twelve characters leaves the
// remaining months out.
void Cria_Registros_Mensais(int maxColunas, const QString& ficha, const QString& tabela,
                            const QString&) {
    const int k = Colunas_Por_Periodo(maxColunas);
    const QString meses = Meses_Ficha(ficha);
    for (int m = 1; m <= 12; ++m) {
        if (meses.mid(m - 1, 1) != QLatin1String("1"))
            continue;
        for (int c = 1; c <= k; ++c)
            Insere_Registro_Branco(ficha, tabela, m, c);
    }
}

// With quarters "0111" and k = 1, a quarterly sheet gets records for quarters 2, 3 and 4, while an
// annual one gets a single record, stored under quarter 4. If no quarter is marked, an annual
// sheet gets none either.
void Cria_Registros_Trimestrais(int maxColunas, const QString& ficha, const QString& tabela,
                                const QString& periodo) {
    const int k = Colunas_Por_Periodo(maxColunas);
    const QString trimestres = Trimestres_Ficha(ficha);
    const bool anual = Ficha_Anual(periodo);
    for (int q = 1; q <= 4; ++q) {
        if (trimestres.mid(q - 1, 1) != QLatin1String("1"))
            continue;
        for (int c = 1; c <= k; ++c)
            Insere_Registro_Branco(ficha, tabela, anual ? 4 : q, c);
        if (anual)
            break;
    }
}

// Relies on the twelve months standing in order from the fourth column on, so month m is campos[m
// + 2]. For a period from month 4 to 9, months 1 to 3 and 10 to 12 are set to 0, which are
// campos[3] to [5] and [12] to [14]. The period is that of Declaracao_Atual.
void Zera_Meses_Fora_Periodo(const QString& tabela, qint32 id) {
    const QStringList campos = Nomes_Campos(tabela);
    QStringList atribuicoes;
    for (int m = 1; m <= 12 && m + 2 < campos.size(); ++m)
        if (m < Declaracao_Atual.Pri_Mes_Periodo || m > Declaracao_Atual.Ult_Mes_Periodo)
            atribuicoes << campos[m + 2] + QStringLiteral(" = 0");
    // A full-year period leaves nothing to set, and an Update with an empty Set list would be a
    // syntax error.
    if (atribuicoes.isEmpty())
        return;
    Banco_Dados.Execute(QStringLiteral("Update %1 Set %2 Where In_Declaracao = ?")
                            .arg(tabela, atribuicoes.join(QLatin1Char(','))),
                        {id});
}

// Six records for each establishment: columns 1 to 3 of sheets 21 and 22, all under quarter 4.
void Insere_Creditos_Debitos_IPI(qint32 estabelecimento) {
    for (const char* ficha : {"21", "22"})
        for (int c = 1; c <= 3; ++c)
            Banco_Dados.Execute(QStringLiteral("INSERT INTO IPI_CREDITOS_DEBITOS (In_Seq_Estabelecimento, "
                                               "In_Ficha, In_Trimestre, In_Coluna) VALUES (?, ?, 4, ?)"),
                                {estabelecimento, QLatin1String(ficha), c});
}

// The month is the third and fourth characters of each date: "0104" at the start gives "04". Both
// comparisons are strict, so the first and last months of the period keep their rows.
void Exclui_Apuracao_Fora_Periodo(qint32 estabelecimento, const QString& inicio, const QString& fim) {
    Banco_Dados.Execute(QStringLiteral("Delete from IPI_APURACAO_SALDO Where In_Seq_Estabelecimento = ? "
                                       "And In_Mes < ?"),
                        {estabelecimento, inicio.mid(2, 2)});
    Banco_Dados.Execute(QStringLiteral("Delete from IPI_APURACAO_SALDO Where In_Seq_Estabelecimento = ? "
                                       "And In_Mes > ?"),
                        {estabelecimento, fim.mid(2, 2)});
}

// Only the company key is given; the other columns take the table's defaults.
void Insere_Resultado_Exercicio(qint32 empresa) {
    Banco_Dados.Execute(
        QStringLiteral("INSERT INTO LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa) VALUES (?)"),
        {empresa});
}
