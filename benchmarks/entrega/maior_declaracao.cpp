/*
 * Builds one filled declaration through the program's own globals. The constructor opens the
 * environment, sets the choices from Maior, creates the declaration and takes its id from
 * Declaracao_Atual. Preenche must run before Listas_Com_Mil, which can only multiply rows that
 * already exist.
 */
#include "maior_declaracao.h"

#include "delivery/fichas_zol.h"

RegNovaDeclaracao Maior() {
    RegNovaDeclaracao d = Escolhas(CNPJ_A, "9", "0", "1", "0", "0", "0101", "3112", "3242");
    for (int i = 1; i <= 8; ++i)
        Flag_Ficha_Opcional(d, i) = "1";
    for (int i = 1; i <= 9; ++i)
        Flag_Informacao_Economica(d, i) = "1";
    d.In_IPI = d.In_Refis = d.In_Paes = d.In_AtivRural = "1";
    d.In_Participacao_Coligadas = d.In_Pj_Com_Exportadora = d.In_Efetuou_Vendas_Exportadora = "1";
    d.In_Oper_Exterior = d.In_Oper_Exterior_Pessoa = "1";
    // Calcula_Periodos runs with the choices already in the global, and the global is returned
    // instead of d, so what it changes there is kept.
    DadosNovaDeclaracao = d;
    Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    return DadosNovaDeclaracao;
}

void Listas_Com_Mil(qint32 id) {
    for (const QString& t : Banco_Dados.Tabelas()) {
        const QList<db::InfoCampo> campos = Banco_Dados.Campos(t);
        if (campos.isEmpty() || campos.first().nome != QLatin1String("In_Declaracao"))
            continue;
        // An auto-number column marks a table as a record list; it stays out of the copied columns
        // so that copies don't repeat its number.
        bool lista = false;
        QStringList copiadas;
        for (const db::InfoCampo& c : campos) {
            lista = lista || c.autoNumero;
            if (!c.autoNumero)
                copiadas << c.nome;
        }
        // Rows of other tables hang from these two, and copied parents would have none.
        if (!lista || t == QLatin1String("IPI_ESTABELECIMENTOS") || t == QLatin1String("LE_LUCROS_EXTERIOR"))
            continue;
        const QString c = copiadas.join(QStringLiteral(", "));
        const int tem = Banco_Dados.Valor(QStringLiteral("Select Count(*) from %1 Where In_Declaracao = ?").arg(t), {id}).toInt();
        // The recursive select yields at least one row, so a full list would still grow without
        // this test.
        if (tem == 0 || tem >= 1000)
            continue;
        try {
            // With 3 rows present, n counts 1 to 997 and the join repeats one row 997 times,
            // making 1,000.
            Banco_Dados.Execute(QStringLiteral("With Recursive n(k) As (Select 1 Union All Select k + 1 from n Where k < ?) "
                                               "Insert into %1 (%2) Select %2 from (Select * from %1 Where In_Declaracao = ? "
                                               "Limit 1), n")
                                    .arg(t, c),
                                {1000 - tem, id});
        } catch (const db::Erro&) {
            // A list whose rows must differ keeps the rows it has.
        }
    }
}

Declaracao::Declaracao() {
    a.SetUp();
    PastaPrograma = a.pasta->caminho();
    entrega::Cede_ZOL = [] {};
    DadosNovaDeclaracao = Maior();
    Cria_Declaracao(0, QString(), false);
    id = Declaracao_Atual.In_Declaracao;
    a.Preenche(id);
    Listas_Com_Mil(id);
    Banco_Dados.Execute(QStringLiteral("Update REPRESENTANTE_RESPONSAVEL Set No_Representante = 'Ana' Where In_Declaracao = ?"),
                        {id});
}

Declaracao::~Declaracao() { a.TearDown(); }
