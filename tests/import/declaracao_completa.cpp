// A declaration filled in every sheet and list as its windows leave it, and the
// picture that compares two declarations row for row apart from their ids.
#include "declaracao_completa.h"

#include "declaracao_teste.h"

#include "data/banco_dados.h"
#include "declaration/criacao.h"
#include "delivery/regras_arquivo.h"
#include "import/leitores.h"
#include "sheets/engine/motor.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"
#include "special_sheets/ipi_rotinas.h"
#include "special_sheets/recb_rotinas.h"
#include "special_sheets/tc_rotinas.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

// Prepares test declarations and turns them into comparable text. Real gives the choices for a new
// declaration with its optional sheets switched on; Completa takes an already filled declaration,
// makes its rows consistent with each other, drops those of sheets it does not have and
// recalculates the totals. Linhas_Declaracao then lists the stored rows as sorted text, and
// Compara_Linhas reports the first difference between two such lists. The work goes through the
// shared database and the globals of the open declaration, so Completa opens the declaration
// before anything else.
RegNovaDeclaracao Real() {
    RegNovaDeclaracao d =
        Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    // Every optional sheet real profit may have (the exemption and reduction sheet is
    // for presumed profit only), the foreign operations, the companies abroad and the IPI
    // establishments among them.
    for (Fixo<1>* f : {&d.In_IPI,
                       &d.In_Oper_Exterior,
                       &d.In_Oper_Exterior_Pessoa,
                       &d.In_Lucro_Exterior,
                       &d.In_Doacoes_Eleitorais,
                       &d.In_Lucro_Exploracao,
                       &d.In_Fundos_Clubes,
                       &d.In_FinorFinamFunres,
                       &d.In_Ativo_Exterior,
                       &d.In_Royalties_Recebidos,
                       &d.In_Royalties_Pagos,
                       &d.In_Rendimentos_Brasil_Exterior,
                       &d.In_Pagamentos_Brasil_Exterior,
                       &d.In_Inovacao_Tecnologica,
                       &d.In_Capacitacao_Informatica,
                       &d.In_Repes_Recap,
                       &d.In_Polo_Manaus,
                       &d.In_Participacao_Coligadas,
                       &d.In_Pj_Com_Exportadora,
                       &d.In_Efetuou_Vendas_Exportadora,
                       &d.In_AtivRural,
                       &d.In_Refis,
                       &d.In_Paes})
        *f = "1";
    // The result is read back from the global, so it must hold these choices before the periods
    // are worked out; returning d would miss what the call writes there.
    DadosNovaDeclaracao = d;
    Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    return DadosNovaDeclaracao;
}

// Each row becomes its table name followed by name=value pairs. With dobra set, values are also
// reduced to a common form, so that differences such as zero against blank do not count.
QStringList Linhas_Declaracao(qint64 id, bool dobra) {
    // These fields identify or mark a declaration and its parent rows. They may differ between two
    // declarations with the same content, so they stay out of the text.
    static const QStringList ignoradas = {
        QStringLiteral("In_Declaracao"),         QStringLiteral("In_Operacao"),
        QStringLiteral("In_Decla_Excluida"),     QStringLiteral("In_Importacao"),
        QStringLiteral("In_Seq_Ent_Sai"),        QStringLiteral("In_Seq_Empresa"),
        QStringLiteral("In_Seq_Estabelecimento")};
    static const QStringList fora = {
        QStringLiteral("ERRO_PENDENCIA"), QStringLiteral("Chaves_TXT"),
        QStringLiteral("TabImpress"), QStringLiteral("PARAMETROS_FISCAIS"),
        QStringLiteral("TRANSPORTE")}; // TRANSPORTE: a cache of the values
    QStringList linhas;
    // Going through the database's own table list means that a new table with one of the four keys
    // below is compared without a change here.
    for (const QString& t : Banco_Dados.Tabelas()) {
        if (t.startsWith(QLatin1String("DIC_")) || t.startsWith(QLatin1String("CB_")) ||
            fora.contains(t))
            continue;
        const QStringList campos = Nomes_Campos(t);
        // The tests go from the direct key to the indirect ones, and the first match wins. A child
        // table without the declaration's id is reached through its parent; a table with none of
        // the four keys does not belong to a declaration and is skipped.
        QString onde;
        if (campos.contains(QStringLiteral("In_Declaracao")))
            onde = QStringLiteral("In_Declaracao = ?");
        else if (campos.contains(QStringLiteral("In_Seq_Estabelecimento")))
            onde = QStringLiteral("In_Seq_Estabelecimento In (Select In_Seq_Estabelecimento from "
                                  "IPI_ESTABELECIMENTOS "
                                  "Where In_Declaracao = ?)");
        else if (campos.contains(QStringLiteral("In_Seq_Ent_Sai")))
            onde = QStringLiteral("In_Seq_Ent_Sai In (Select In_Seq_Ent_Sai from "
                                  "TC_ENTRADAS_SAIDAS_EXTERIOR Where In_Declaracao = ?)");
        else if (campos.contains(QStringLiteral("In_Seq_Empresa")))
            onde = QStringLiteral("In_Seq_Empresa In (Select In_Seq_Empresa from "
                                  "LE_LUCROS_EXTERIOR Where In_Declaracao = ?)");
        else
            continue;
        // Table name and condition are put into the text because SQL cannot bind them, while the
        // id is bound.
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from %1 Where %2").arg(t, onde), db::dbOpenSnapshot, {id});
        for (; !rs.Eof(); rs.MoveNext()) {
            QString l = t + QLatin1Char(':');
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QString nome = rs.Fields(i).Name();
                // The prefix also drops sequence fields that are not in the list above.
                if (ignoradas.contains(nome) || nome.startsWith(QLatin1String("In_Seq_")))
                    continue;
                // Trimming makes a value padded with blanks equal to the same value without them.
                QString v = rs.Valor(i).toString().trimmed();
                if (dobra) {
                    // The value is changed in place to the characters the written file can hold,
                    // so both sides are compared after the same conversion.
                    entrega::TestaCaracterValido(v, entrega::ModoGravacao);
                    // Zero, false and blank become one: a field with "0" and an empty one both
                    // give "name=|". This comes after the conversion so that its result is tested.
                    if (v == QLatin1String("0") || v == QLatin1String("false"))
                        v.clear();
                }
                l += nome + QLatin1Char('=') + v + QLatin1Char('|');
            }
            linhas << l;
        }
    }
    // Sorting removes the influence of insertion order. Equal rows are kept, so a row that was
    // duplicated or lost still shows.
    linhas.sort();
    return linhas;
}

void Compara_Linhas(const QStringList& escrita, const QStringList& importada) {
    // Running to the longer size catches extra rows at the end. Past the end value(i) gives an
    // empty string, which no real row equals because each starts with its table name.
    for (qsizetype i = 0; i < std::max(escrita.size(), importada.size()); ++i)
        if (escrita.value(i) != importada.value(i)) {
            ADD_FAILURE() << "first difference at row " << i << "\n  written:  " << escrita.value(i).toStdString()
                          << "\n  imported: " << importada.value(i).toStdString();
            // One missing row shifts all those after it, so further differences would only repeat
            // the first.
            return;
        }
}

void Codigo_CNC() {
    // Or Ignore lets this be called again when the code is already in the table.
    Banco_Dados.Execute(QStringLiteral("Insert Or Ignore Into CB_CNC (Co_Natureza_CNC, No_Natureza_CNC) "
                                       "Values (?, 'JUROS DE EMPRESTIMOS')"),
                        {QLatin1String(CodigoCNC)});
}

// Gives every field of the window its blank value, so an example operation needs to list only the
// fields it fills and the insert still writes the others.
QVariantMap Operacao_Limpa() {
    return {{"No_Descricao", ""},          {"Va_Total", 0.0},
            {"Co_Produto_NCM", ""},        {"Qt_produto_NCM", 0.0},
            {"Co_Unidade_Medida", "0"},    {"In_Op_Sujeita_Ajuste", false},
            {"In_Metodo_Ajuste", "0"},     {"Va_Preco_Medio_Praticado", 0.0},
            {"Va_Preco_Medio_Apurado", 0.0}, {"Va_Ajuste", 0.0},
            {"Va_Juros", 0.0},             {"Va_Taxa_Juros_Minimo", 0.0},
            {"Va_Taxa_Juros_Maximo", 0.0}, {"Co_Natureza_CNC", ""},
            {"Co_Moeda", "000"}};
}

// Each entry holds the sheet, the operation type, the fields that replace the blank ones, and the
// amount of its single party. That amount equals the operation's total, or the interest for type
// 4, which has no total: 3000 in sheet 30 and 2500 in sheet 32.
const QList<OperacaoExemplo>& Operacoes_Exemplo() {
    // Sheet 30 asks the method and the prices of an operation subject to arbitration
    // (the goods here), sheet 32 of every operation of types 1 to 3.
    static const QList<OperacaoExemplo> operacoes = {
        {"30", "1", {{"No_Descricao", "GRAOS DE SOJA"}, {"Va_Total", 10000.0}, {"Co_Produto_NCM", "12010090"},
                     {"Qt_produto_NCM", 1000.0}, {"Co_Unidade_Medida", "10"}, {"In_Op_Sujeita_Ajuste", true},
                     {"In_Metodo_Ajuste", "1"}, {"Va_Preco_Medio_Praticado", 12.0},
                     {"Va_Preco_Medio_Apurado", 10.0}, {"Va_Ajuste", 200.0}}, 10000},
        {"30", "2", {{"No_Descricao", "FRETE INTERNACIONAL"}, {"Va_Total", 7000.0}}, 7000},
        {"30", "3", {{"No_Descricao", "LICENCA DE MARCA"}, {"Va_Total", 6000.0}}, 6000},
        {"30", "4", {{"Va_Juros", 3000.0}, {"Va_Taxa_Juros_Minimo", 1.5}, {"Va_Taxa_Juros_Maximo", 4.25},
                     {"Co_Natureza_CNC", CodigoCNC}, {"Co_Moeda", "978"}, {"Va_Ajuste", 150.0}}, 3000},
        {"30", "5", {{"Va_Total", 800.0}, {"Va_Ajuste", 20.0}}, 800},
        {"32", "1", {{"No_Descricao", "PECAS DE REPOSICAO"}, {"Va_Total", 9000.0}, {"Co_Produto_NCM", "84713012"},
                     {"Qt_produto_NCM", 50.0}, {"Co_Unidade_Medida", "11"}, {"In_Metodo_Ajuste", "1"},
                     {"Va_Preco_Medio_Praticado", 200.0}, {"Va_Preco_Medio_Apurado", 180.0}}, 9000},
        {"32", "2", {{"No_Descricao", "ASSISTENCIA TECNICA"}, {"Va_Total", 5000.0}, {"In_Metodo_Ajuste", "2"},
                     {"Va_Preco_Medio_Praticado", 40.0}, {"Va_Preco_Medio_Apurado", 30.0}}, 5000},
        {"32", "3", {{"No_Descricao", "DIREITOS AUTORAIS"}, {"Va_Total", 4000.0}, {"In_Metodo_Ajuste", "4"},
                     {"Va_Preco_Medio_Praticado", 30.0}, {"Va_Preco_Medio_Apurado", 25.0}}, 4000},
        {"32", "4", {{"Va_Juros", 2500.0}, {"Va_Taxa_Juros_Minimo", 2.0}, {"Va_Taxa_Juros_Maximo", 6.0},
                     {"Co_Natureza_CNC", CodigoCNC}, {"Co_Moeda", "840"}}, 2500},
        {"32", "5", {{"Va_Total", 700.0}, {"Va_Ajuste", 10.0}}, 700},
    };
    return operacoes;
}

namespace {

// The kinds of operation that the filler's one operation of each sheet is not, as their
// window saves them, each with one party; then each operation's count of parties and
// its number in the sheet's fixed order.
void Outras_Operacoes(qint32 id) {
    // The operations of type 4 refer to this code, so it is put in the table before they are
    // inserted.
    Codigo_CNC();
    for (const OperacaoExemplo& o : Operacoes_Exemplo()) {
        const QString ficha = QLatin1String(o.ficha);
        const QString tipo = QLatin1String(o.tipo);
        // A type the sheet already has is left alone. After Completa_Grupos, sheet 30 has type 1
        // and sheet 32 type 2, so four operations are added to each.
        if (Banco_Dados
                .Valor(QStringLiteral("Select Count(*) from TC_ENTRADAS_SAIDAS_EXTERIOR Where In_Declaracao = ? "
                                      "And In_Ficha = ? And Co_Tipo_Operacao = ?"),
                       {id, ficha, tipo})
                .toInt() > 0)
            continue;
        QVariantMap v = Operacao_Limpa();
        // Inserting a map replaces the values of equal keys, so the example's fields override the
        // blank ones.
        v.insert(o.abertos);
        v.insert(QStringLiteral("Co_Tipo_Operacao"), tipo);
        // The type must already be in the map here, while the declaration and the sheet are added
        // only afterwards.
        Completa_Operacao(v);
        v.insert(QStringLiteral("In_Declaracao"), id);
        v.insert(QStringLiteral("In_Ficha"), ficha);
        // A QVariantMap returns keys and values in the same key order, so each question mark
        // receives the value of its own column.
        Banco_Dados.Execute(QStringLiteral("Insert Into TC_ENTRADAS_SAIDAS_EXTERIOR (%1) Values (%2)")
                                .arg(v.keys().join(u','), QStringList(v.size(), QStringLiteral("?")).join(u',')),
                            v.values());
        // last_insert_rowid() is the operation inserted just above, so no other insert may come
        // between the two. The parties belong to the next sheet number: 31 for sheet 30 and 33 for
        // sheet 32.
        Banco_Dados.Execute(
            QStringLiteral("Insert Into TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha, N, "
                           "No_Empresa, Co_Pais, Co_Pais_N, In_Condicao_Pessoa, Va_Operacao) Values "
                           "(last_insert_rowid(), ?, 1, 'ACME TRADING LTD', '249', 249, '1', ?)"),
            {QString::number(ficha.toInt() + 1), o.parte});
    }
    // Replaces the order numbers given earlier, because the added operations fall between the
    // existing ones. Numbering restarts in each sheet and follows the type, then the larger total,
    // then the larger interest, with the sequence settling ties. The alias s keeps the inner
    // sequence apart from that of the row being updated. The id is bound twice, once for the
    // ranking and once for the rows to update.
    Banco_Dados.Execute(
        QStringLiteral(
            "Update TC_ENTRADAS_SAIDAS_EXTERIOR Set Qt_Remetentes_Destinatarios = (Select Count(*) from "
            "TC_REMETENTES_DESTINATARIO_DIVISAS p Where p.In_Seq_Ent_Sai = TC_ENTRADAS_SAIDAS_EXTERIOR.In_Seq_Ent_Sai), "
            "Nu_Ordem = (Select n from (Select In_Seq_Ent_Sai As s, row_number() Over (Partition By In_Ficha Order By "
            "Co_Tipo_Operacao, Va_Total Desc, Va_Juros Desc, In_Seq_Ent_Sai) As n from TC_ENTRADAS_SAIDAS_EXTERIOR "
            "Where In_Declaracao = ?) Where s = TC_ENTRADAS_SAIDAS_EXTERIOR.In_Seq_Ent_Sai) Where In_Declaracao = ?"),
        {id, id});
}

// The groups of a parent row and its children as their windows leave them: operations
// numbered per sheet and counting their parties, exports of goods and imports of
// services and one of each other kind, parties numbered with a country,
// companies with a country and their result's profit, establishments with the month
// flags of their period, balances assessed within it and their six blank credit and
// debit rows, lists numbered.
void Completa_Grupos(qint32 id) {
    // A party's number is the count of rows of the same operation up to its own rowid, so the
    // third one stored gets 3.
    Banco_Dados.Execute(
        QStringLiteral(
            "Update TC_REMETENTES_DESTINATARIO_DIVISAS Set Co_Pais = '249', Co_Pais_N = 249, "
            "In_Condicao_Pessoa = '1', "
            "N = (Select Count(*) from TC_REMETENTES_DESTINATARIO_DIVISAS b Where "
            "b.In_Seq_Ent_Sai = TC_REMETENTES_DESTINATARIO_DIVISAS.In_Seq_Ent_Sai And "
            "b.rowid <= TC_REMETENTES_DESTINATARIO_DIVISAS.rowid) Where In_Seq_Ent_Sai In "
            "(Select In_Seq_Ent_Sai from TC_ENTRADAS_SAIDAS_EXTERIOR Where In_Declaracao = ?)"),
        {id});
    // First every operation becomes a service, with a method and two equal prices only in sheet
    // 32. The next statement then turns those of sheet 30 into goods.
    Banco_Dados.Execute(
        QStringLiteral(
            "Update TC_ENTRADAS_SAIDAS_EXTERIOR Set Co_Tipo_Operacao = '2', No_Tipo_Operacao = "
            "'Serviços', No_Descricao = 'SERVICOS PRESTADOS', In_Metodo_Ajuste = Case In_Ficha "
            "When '32' Then "
            "'1' Else '0' End, Va_Preco_Medio_Praticado = Case In_Ficha When '32' Then 10 Else 0 "
            "End, Va_Preco_Medio_Apurado = Case In_Ficha When '32' Then 10 Else 0 End, "
            "Co_Moeda = '000', Co_Produto_NCM = '', Co_Natureza_CNC = '', "
            "Qt_Remetentes_Destinatarios = (Select Count(*) from "
            "TC_REMETENTES_DESTINATARIO_DIVISAS p Where p.In_Seq_Ent_Sai = "
            "TC_ENTRADAS_SAIDAS_EXTERIOR.In_Seq_Ent_Sai), Nu_Ordem = (Select Count(*) from "
            "TC_ENTRADAS_SAIDAS_EXTERIOR b Where b.In_Declaracao = "
            "TC_ENTRADAS_SAIDAS_EXTERIOR.In_Declaracao And b.In_Ficha = "
            "TC_ENTRADAS_SAIDAS_EXTERIOR.In_Ficha And b.In_Seq_Ent_Sai <= "
            "TC_ENTRADAS_SAIDAS_EXTERIOR.In_Seq_Ent_Sai) Where In_Declaracao = ?"),
        {id});
    // The exports are goods, with their NCM code, quantity and unit; the imports stay
    // services without codes, written as zeros: both must come back as they were.
    Banco_Dados.Execute(
        QStringLiteral("Update TC_ENTRADAS_SAIDAS_EXTERIOR Set Co_Tipo_Operacao = '1', "
                       "No_Tipo_Operacao = 'Bens', No_Descricao = 'GRAOS DE SOJA', Co_Produto_NCM "
                       "= '12010090', Qt_produto_NCM = 1000, Co_Unidade_Medida = '10', "
                       "No_Unidade_Medida = 'QUILOGRAMA LIQUIDO' Where In_Declaracao = ? And "
                       "In_Ficha = '30'"),
        {id});
    // Must follow the updates above: they rewrite every operation of the declaration and would
    // turn the added ones into services or goods too. The search for missing types also needs the
    // final types.
    Outras_Operacoes(id);
    Banco_Dados.Execute(
        QStringLiteral("Update LE_LUCROS_EXTERIOR Set Co_Pais = '249' Where In_Declaracao = ?"),
        {id});
    // A snapshot is enough because the loop only reads from it and changes the table through
    // separate statements.
    for (db::Recordset e =
             Banco_Dados.OpenRecordset(QStringLiteral("Select * from IPI_ESTABELECIMENTOS Where "
                                                      "In_Declaracao = ?"),
                                       db::dbOpenSnapshot, {id});
         !e.Eof(); e.MoveNext()) {
        const qint32 seq = e.Valor(QStringLiteral("In_Seq_Estabelecimento")).toInt();
        const QString inicio = e.Valor(QStringLiteral("Da_Periodo_Inicial")).toString();
        const QString fim = e.Valor(QStringLiteral("Da_Periodo_Final")).toString();
        // The month flags are derived from the establishment's own period, so they agree with the
        // balances that are kept below.
        Banco_Dados.Execute(
            QStringLiteral("Update IPI_ESTABELECIMENTOS Set In_Cria_IPI_Meses = ?, "
                           "Co_Tipo_Estabelecimento = '01', Co_Atividade_Economica = Null, "
                           "In_Escrit_Eletronico = '1' Where In_Seq_Estabelecimento = ?"),
            {Meses_Estabelecimento(inicio, fim), seq});
        // Removes the balances outside the period before the loop below assesses the rest.
        Exclui_Apuracao_Fora_Periodo(seq, inicio, fim);
        // Two sheets with three columns make the six rows. Or Ignore keeps a row that is already
        // there with its values and adds only the missing ones.
        for (const char* f : {"21", "22"})
            for (int c = 1; c <= 3; ++c)
                Banco_Dados.Execute(
                    QStringLiteral(
                        "Insert Or Ignore into IPI_CREDITOS_DEBITOS (In_Seq_Estabelecimento, "
                        "In_Ficha, In_Trimestre, In_Coluna) Values (?, ?, 4, ?)"),
                    {seq, QLatin1String(f), c});
        // This recordset is a dynaset because its rows are edited in place.
        for (db::Recordset s =
                 Banco_Dados.OpenRecordset(QStringLiteral("Select * from IPI_APURACAO_SALDO Where "
                                                          "In_Seq_Estabelecimento = ?"),
                                           db::dbOpenDynaset, {seq});
             !s.Eof(); s.MoveNext()) {
            const SaldoApurado a = Calcula_Saldo_Apurado(s.Valor(QStringLiteral("Linha_01")),
                                                         s.Valor(QStringLiteral("Linha_02")),
                                                         s.Valor(QStringLiteral("Linha_03")));
            // Edit opens the current row for the assignments, and Update stores them before the
            // loop moves on.
            s.Edit();
            s.Fields(QStringLiteral("Linha_04")) = a.saldo.ParaDouble();
            s.Fields(QStringLiteral("In_Credor_Devedor")) = a.codigo;
            s.Update();
        }
        // Both tables are numbered from 1 within each establishment and sheet. One arg call fills
        // every %1 in the text with the table name.
        for (const char* t :
             {"IPI_REMETENTE_DESTINATARIO_MERC_INS", "IPI_ENTRADAS_SAIDAS_MERC_INS"})
            Banco_Dados.Execute(
                QStringLiteral(
                    "Update %1 Set IN_SUBSTITUICAO_TRIBUTARIA = 'N', N = (Select Count(*) from %1 "
                    "b Where "
                    "b.In_Seq_Estabelecimento = %1.In_Seq_Estabelecimento And b.In_Ficha = "
                    "%1.In_Ficha And b.rowid <= %1.rowid) Where In_Seq_Estabelecimento = ?")
                    .arg(QLatin1String(t)),
                {seq});
    }
}

} // namespace

void Completa(qint32 id) {
    // The lists of sheets the declaration has; the filler puts an item in all.
    Abre_Declaracao_Id(id);
    // Fills Fichas_Declaracao for the declaration just opened; the two lists below are read from
    // it.
    Monta_Fichas_Declaracao();
    Completa_Grupos(id);
    QStringList tabelas, fichas;
    // Codes and table names are trimmed because they are compared with plain names and placed
    // between quotes in SQL.
    for (const LinhaFichaDeclaracao& f : Fichas_Declaracao) {
        fichas << f[FD_Codigo].trimmed();
        tabelas << f[FD_No_Tabela].trimmed();
    }
    // Clears what the filler put in lists the declaration does not have. Tables with a Linha_01
    // column hold sheet lines rather than list items and are left alone, as are tables outside the
    // four prefixes.
    for (const QString& t : Banco_Dados.Tabelas()) {
        const QStringList campos = Nomes_Campos(t);
        if (!campos.contains(QStringLiteral("In_Declaracao")) ||
            campos.contains(QStringLiteral("Linha_01")) ||
            !QRegularExpression(QStringLiteral("^(PJ|TC|LE|IPI)_")).match(t).hasMatch())
            continue;
        // A table that serves none of the declaration's sheets loses all its rows of this
        // declaration. One shared by several sheets loses only the rows of absent sheets; the join
        // closes and reopens the quotes, so codes 30 and 32 give '30','32'.
        if (!tabelas.contains(t))
            Banco_Dados.Execute(QStringLiteral("Delete from %1 Where In_Declaracao = ?").arg(t),
                                {id});
        else if (campos.contains(QStringLiteral("In_Ficha")))
            Banco_Dados.Execute(
                QStringLiteral("Delete from %1 Where In_Declaracao = ? And In_Ficha Not In ('%2')")
                    .arg(t, fichas.join(QStringLiteral("','"))),
                {id});
    }
    // A second pass, after the deletions, so that the numbers have no gaps. The condition on the
    // sheet gets its table name before it is passed on, since text inserted by a two-argument arg
    // is not searched for markers again.
    for (const QString& t : Banco_Dados.Tabelas()) {
        const QStringList campos = Nomes_Campos(t);
        if (!campos.contains(QStringLiteral("In_Declaracao")))
            continue;
        // Order numbers run from 1 in each sheet, as the list windows number them.
        if (campos.contains(QStringLiteral("N")) && !campos.contains(QStringLiteral("Linha_01")))
            Banco_Dados.Execute(
                QStringLiteral(
                    "Update %1 Set N = (Select Count(*) from %1 b Where b.In_Declaracao = "
                    "%1.In_Declaracao%2 And b.rowid <= %1.rowid) Where In_Declaracao = ?")
                    .arg(t, campos.contains(QStringLiteral("In_Ficha"))
                                ? QStringLiteral(" And b.In_Ficha = %1.In_Ficha").arg(t)
                                : QString()),
                {id});
        // The name is taken from the country table by the row's code, so the two agree; a code
        // that is not in the table leaves the name null.
        if (campos.contains(QStringLiteral("No_Pais")))
            Banco_Dados.Execute(
                QStringLiteral("Update %1 Set No_Pais = (Select No_Pais from CB_PAIS Where "
                               "CB_PAIS.Co_Pais = %1.Co_Pais) Where In_Declaracao = ?")
                    .arg(t),
                {id});
    }
    // Each date is stored twice, as day-month-year and inverted as year-month-day, and the pairs
    // must match: 15032008 goes with 20080315.
    Banco_Dados.Execute(
        QStringLiteral("Update PJ_ATIVIDADES_INCENTIVADAS Set DA_INICIO_VIGENCIA = '15032008', "
                       "DA_FIM_VIGENCIA = '31122012', Da_Inicio_Vigencia_Inv = '20080315', "
                       "Da_Fim_Vigencia_Inv = '20121231' Where In_Declaracao = ?"),
        {id});
    // The rowid gives distinct, rising order numbers, though they need not start at 1 for this
    // declaration.
    Banco_Dados.Execute(
        QStringLiteral("Update PJ_BENS_EXTERIOR Set Nu_Ordem = rowid Where In_Declaracao = ?"),
        {id});
    // The doubled quote is SQL's way to write one, so the stored name is D'Ávila Ação Indústria
    // Ltda, with an apostrophe and accents.
    Banco_Dados.Execute(
        QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = 'D''Ávila Ação Indústria Ltda' "
                       "Where In_Declaracao = ?"),
        {id});
    // The closing steps of an import, so that both sides hold the same totals.
    Recalcula_Declaracao(false);
    // This step is given the database and the id, while the calls before and after it take no id
    // and depend on the declaration opened at the start.
    importacao::AtualizaLucroLiquidoPerBase(Banco_Dados, id);
    Atualiza_Va_RBT();
}
