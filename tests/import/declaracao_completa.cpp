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

#include <QRegularExpression>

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
    DadosNovaDeclaracao = d;
    Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    return DadosNovaDeclaracao;
}

QStringList Linhas_Declaracao(qint64 id, bool dobra) {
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
    for (const QString& t : Banco_Dados.Tabelas()) {
        if (t.startsWith(QLatin1String("DIC_")) || t.startsWith(QLatin1String("CB_")) ||
            fora.contains(t))
            continue;
        const QStringList campos = Nomes_Campos(t);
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
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from %1 Where %2").arg(t, onde), db::dbOpenSnapshot, {id});
        for (; !rs.Eof(); rs.MoveNext()) {
            QString l = t + QLatin1Char(':');
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QString nome = rs.Fields(i).Name();
                if (ignoradas.contains(nome) || nome.startsWith(QLatin1String("In_Seq_")))
                    continue;
                QString v = rs.Valor(i).toString().trimmed();
                if (dobra) {
                    entrega::TestaCaracterValido(v, entrega::ModoGravacao);
                    if (v == QLatin1String("0") || v == QLatin1String("false"))
                        v.clear();
                }
                l += nome + QLatin1Char('=') + v + QLatin1Char('|');
            }
            linhas << l;
        }
    }
    linhas.sort();
    return linhas;
}

namespace {

// The groups of a parent row and its children as their windows leave them: operations
// numbered per sheet and counting their parties, exports of goods and imports of
// services, parties numbered with a country,
// companies with a country and their result's profit, establishments with the month
// flags of their period, balances assessed within it and their six blank credit and
// debit rows, lists numbered.
void Completa_Grupos(qint32 id) {
    Banco_Dados.Execute(
        QStringLiteral(
            "Update TC_REMETENTES_DESTINATARIO_DIVISAS Set Co_Pais = '249', Co_Pais_N = 249, "
            "In_Condicao_Pessoa = '1', "
            "N = (Select Count(*) from TC_REMETENTES_DESTINATARIO_DIVISAS b Where "
            "b.In_Seq_Ent_Sai = TC_REMETENTES_DESTINATARIO_DIVISAS.In_Seq_Ent_Sai And "
            "b.rowid <= TC_REMETENTES_DESTINATARIO_DIVISAS.rowid) Where In_Seq_Ent_Sai In "
            "(Select In_Seq_Ent_Sai from TC_ENTRADAS_SAIDAS_EXTERIOR Where In_Declaracao = ?)"),
        {id});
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
    Banco_Dados.Execute(
        QStringLiteral("Update LE_LUCROS_EXTERIOR Set Co_Pais = '249' Where In_Declaracao = ?"),
        {id});
    for (db::Recordset e =
             Banco_Dados.OpenRecordset(QStringLiteral("Select * from IPI_ESTABELECIMENTOS Where "
                                                      "In_Declaracao = ?"),
                                       db::dbOpenSnapshot, {id});
         !e.Eof(); e.MoveNext()) {
        const qint32 seq = e.Valor(QStringLiteral("In_Seq_Estabelecimento")).toInt();
        const QString inicio = e.Valor(QStringLiteral("Da_Periodo_Inicial")).toString();
        const QString fim = e.Valor(QStringLiteral("Da_Periodo_Final")).toString();
        Banco_Dados.Execute(
            QStringLiteral("Update IPI_ESTABELECIMENTOS Set In_Cria_IPI_Meses = ?, "
                           "Co_Tipo_Estabelecimento = '01', Co_Atividade_Economica = Null, "
                           "In_Escrit_Eletronico = '1' Where In_Seq_Estabelecimento = ?"),
            {Meses_Estabelecimento(inicio, fim), seq});
        Exclui_Apuracao_Fora_Periodo(seq, inicio, fim);
        for (const char* f : {"21", "22"})
            for (int c = 1; c <= 3; ++c)
                Banco_Dados.Execute(
                    QStringLiteral(
                        "Insert Or Ignore into IPI_CREDITOS_DEBITOS (In_Seq_Estabelecimento, "
                        "In_Ficha, In_Trimestre, In_Coluna) Values (?, ?, 4, ?)"),
                    {seq, QLatin1String(f), c});
        for (db::Recordset s =
                 Banco_Dados.OpenRecordset(QStringLiteral("Select * from IPI_APURACAO_SALDO Where "
                                                          "In_Seq_Estabelecimento = ?"),
                                           db::dbOpenDynaset, {seq});
             !s.Eof(); s.MoveNext()) {
            const SaldoApurado a = Calcula_Saldo_Apurado(s.Valor(QStringLiteral("Linha_01")),
                                                         s.Valor(QStringLiteral("Linha_02")),
                                                         s.Valor(QStringLiteral("Linha_03")));
            s.Edit();
            s.Fields(QStringLiteral("Linha_04")) = a.saldo.ParaDouble();
            s.Fields(QStringLiteral("In_Credor_Devedor")) = a.codigo;
            s.Update();
        }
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
    Monta_Fichas_Declaracao();
    Completa_Grupos(id);
    QStringList tabelas, fichas;
    for (const LinhaFichaDeclaracao& f : Fichas_Declaracao) {
        fichas << f[FD_Codigo].trimmed();
        tabelas << f[FD_No_Tabela].trimmed();
    }
    for (const QString& t : Banco_Dados.Tabelas()) {
        const QStringList campos = Nomes_Campos(t);
        if (!campos.contains(QStringLiteral("In_Declaracao")) ||
            campos.contains(QStringLiteral("Linha_01")) ||
            !QRegularExpression(QStringLiteral("^(PJ|TC|LE|IPI)_")).match(t).hasMatch())
            continue;
        if (!tabelas.contains(t))
            Banco_Dados.Execute(QStringLiteral("Delete from %1 Where In_Declaracao = ?").arg(t),
                                {id});
        else if (campos.contains(QStringLiteral("In_Ficha")))
            Banco_Dados.Execute(
                QStringLiteral("Delete from %1 Where In_Declaracao = ? And In_Ficha Not In ('%2')")
                    .arg(t, fichas.join(QStringLiteral("','"))),
                {id});
    }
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
        if (campos.contains(QStringLiteral("No_Pais")))
            Banco_Dados.Execute(
                QStringLiteral("Update %1 Set No_Pais = (Select No_Pais from CB_PAIS Where "
                               "CB_PAIS.Co_Pais = %1.Co_Pais) Where In_Declaracao = ?")
                    .arg(t),
                {id});
    }
    Banco_Dados.Execute(
        QStringLiteral("Update PJ_ATIVIDADES_INCENTIVADAS Set DA_INICIO_VIGENCIA = '15032008', "
                       "DA_FIM_VIGENCIA = '31122012', Da_Inicio_Vigencia_Inv = '20080315', "
                       "Da_Fim_Vigencia_Inv = '20121231' Where In_Declaracao = ?"),
        {id});
    Banco_Dados.Execute(
        QStringLiteral("Update PJ_BENS_EXTERIOR Set Nu_Ordem = rowid Where In_Declaracao = ?"),
        {id});
    Banco_Dados.Execute(
        QStringLiteral("Update DECLARACAO Set No_Nome_Empresarial = 'D''Ávila Ação Indústria Ltda' "
                       "Where In_Declaracao = ?"),
        {id});
    // The closing steps of an import, so that both sides hold the same totals.
    Recalcula_Declaracao(false);
    importacao::AtualizaLucroLiquidoPerBase(Banco_Dados, id);
    Atualiza_Va_RBT();
}
