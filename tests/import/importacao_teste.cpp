#include "importacao_teste.h"

#include "delivery/leiaute_zol.h"

#include "delivery/regras_arquivo.h"
#include "import/leitores.h"
#include "sheets/engine/motor.h"
#include "shell/fichas_declaracao.h"
#include "special_sheets/ipi_rotinas.h"
#include "special_sheets/recb_rotinas.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

void ImportacaoTeste::SetUp() {
    EntregaTeste::SetUp();
    exec.reset();
}

importacao::Execucao& ImportacaoTeste::Corrida(const QString& texto) {
    exec = std::make_unique<importacao::Execucao>(Banco_Dados);
    exec->arquivo = texto;
    return *exec;
}

QStringList ImportacaoTeste::Problemas() const {
    QStringList l;
    if (exec)
        for (const importacao::Problema& p : exec->problemas)
            l << QStringLiteral("%1/%2/%3/%4")
                     .arg(p.codigo)
                     .arg(p.sequencia)
                     .arg(p.chave.trimmed())
                     .arg(p.ordem);
    return l;
}

importacao::ResultadoImportacao ImportacaoTeste::Importa_Bytes(const QByteArray& bytes) {
    const QString caminho = pasta->arquivo(QStringLiteral("importar.dec"));
    QFile f(caminho);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    f.close();
    tela.caixas.clear();
    return importacao::LerDisquete(caminho);
}

QStringList ImportacaoTeste::Problemas_Gravados() {
    QStringList p;
    for (db::Recordset rs = Banco_Dados.OpenRecordset(
             QStringLiteral("Select * from ERRO_PENDENCIA Where In_Modulo = 3 Order By rowid"),
             db::dbOpenSnapshot);
         !rs.Eof(); rs.MoveNext())
        p << QStringLiteral("%1 %2 %3 %4")
                 .arg(rs.Valor(QStringLiteral("Nu_Mensagem")).toString(),
                      rs.Valor(QStringLiteral("CO_SEQUENCIA")).toString(),
                      rs.Valor(QStringLiteral("Co_Chave")).toString().trimmed(),
                      rs.Valor(QStringLiteral("No_Descricao")).toString());
    return p;
}

QString Registro(const QString& ficha, const QString& chave, const QMap<int, QString>& campos) {
    const std::optional<entrega::DicionarioFicha> dic = entrega::Carrega_Dicionario_Ficha(ficha);
    if (!dic)
        return chave;
    // The writer follows the type and order with the declarant: CNPJ, situation and
    // the rectifying flag (CNPJ_A, normal, original).
    QString k = chave;
    if (k.size() == 8)
        k += CNPJ_A + QStringLiteral("00");
    QString r = k.leftJustified(dic->tamanhoRegistro - 2, QLatin1Char(' '));
    for (const entrega::CampoLeiaute& c : dic->campos) {
        if (c.ordem < dic->priCpoLayout || c.posInicial < 1 || c.formato[0] == 9)
            continue;
        QString t;
        switch (c.formato[0]) {
        case 1:
        case 2:
        case 3:
        case 6:
        case 7:
        case 8:
        case 30:
            t = QString(c.tamanho, QLatin1Char(' '));
            break;
        default:
            t = QString(c.tamanho, QLatin1Char('0'));
        }
        if (campos.contains(c.ordem))
            t = campos.value(c.ordem).leftJustified(c.tamanho, QLatin1Char(' ')).left(c.tamanho);
        r.replace(c.posInicial - 1, c.tamanho, t);
    }
    return r.left(dic->tamanhoRegistro - 2);
}

RegNovaDeclaracao Respondida(RegNovaDeclaracao d) {
    if (d.In_Forma_Apuracao != "3") {
        d.In_PJ_Sujeita_Aliquota_CSLL_15 = "2";
        if (d.In_Forma_Tributacao != "3")
            d.In_Optante_RTT = "2";
    }
    return d;
}

void Como_Janelas(qint32 id) {
    const auto executa = [&](const char* sql) {
        Banco_Dados.Execute(QString::fromUtf8(sql), {id});
    };
    executa("Update DECLARACAO Set Co_Natureza_Juridica = '2062', Co_Atividade_Economica = "
            "'6622300', Co_Tipo_Logradouro = '01', No_Logradouro = 'Rua das Flores', "
            "Co_UF_Logradouro = 'SP', Co_Municipio = '4780', Nu_CEP_UF_Logradouro = '01001000' "
            "Where In_Declaracao = ?");
    executa("Update REPRESENTANTE_RESPONSAVEL Set No_Responsavel = 'Maria Souza', "
            "Nu_CPF_Responsavel = '12345678909' Where In_Declaracao = ?");
    executa("Update PJ_COMERCIO_ELETRONICO Set In_Homepage = '1', In_Servidor_Disposicao = '2' "
            "Where In_Declaracao = ?");
    executa(
        "Update PJ_DIRIGENTES_SOCIOS_TITULAR Set In_PF_PJ = '02', In_Qualificacao_Socio = "
        "'01', No_Nome_Empresarial = 'Joana Araujo', Co_Pais = '105' Where In_Declaracao = ? And "
        "In_Ficha In ('50', '51A')");
    executa("Update PJ_DIRIGENTES_SOCIOS_TITULAR Set In_Qualificacao_Socio = '01', "
            "No_Nome_Empresarial = 'Joana Araujo' Where In_Declaracao = ? And In_Ficha = '51B'");
    executa("Update PJ_DIRIGENTES_SOCIOS_TITULAR Set Va_Percentual_Total = 100, "
            "Va_Percentual_Votante = 100 Where In_Declaracao = ? And In_Ficha = '50'");
    executa("Update PJ_IR_FONTE Set Nu_CNPJ = '11222333000181', No_Fonte_Pagadora = 'Fonte "
            "Pagadora Ltda', In_Orgao_Publico = '2', Co_Receita_IRRF = '1708', "
            "Va_Rendimento_Bruto = 100 Where In_Declaracao = ?");
    executa("Update PJ_ATIVIDADES_INCENTIVADAS Set Co_Beneficio_Fiscal = '1', Co_Projeto = '1' "
            "Where In_Declaracao = ?");
    executa("Update PJ_COLIGADAS_CONTROLADAS Set No_Empresarial = 'Coligada do Sul Ltda', "
            "Va_Percentual_Total = 50 Where In_Declaracao = ?");
    executa(
        "Update PJ_BENS_EXTERIOR Set No_Descricao = 'Imovel em Lisboa' Where In_Declaracao = ?");
    executa(
        "Update PJ_FUNDOS_CLUBES_INVESTIMENTO Set Nu_CNPJ_Fundo = '33445566000186', "
        "Nu_Quotista = '10', Nu_Quotas = '100', Da_Abertura = '01012005' Where In_Declaracao = ?");
    executa("Update PJ_DOACOES_ELEITORAIS Set Nu_CNPJ_Beneficiario = '77788899000183', "
            "Co_Tipo_Beneficiario = '01', Co_Forma_Doacao = '01' Where In_Declaracao = ?");
    executa("Update PJ_DETALHAMENTO_EXPORTACOES_CE Set Nu_CNPJ_Prod_Vendedor = '77788899000183', "
            "Co_NCM = '84713012' Where In_Declaracao = ?");
    executa("Update PJ_VENDAS_CE Set Nu_CNPJ_CE = '77788899000183', Co_NCM = '84713012' Where "
            "In_Declaracao = ?");
    executa("Update LE_LUCROS_EXTERIOR Set No_Empresa = 'Controlada no Exterior', In_Tipo_Empresa "
            "= '1', No_Tipo_Empresa = 'Filial', In_Empresa_Lider = '2', Va_Participacao = 100 "
            "Where In_Declaracao = ?");
    executa("Update IPI_REMETENTE_DESTINATARIO_MERC_INS Set Nu_CNPJ_CPF = '77788899000183' Where "
            "In_Seq_Estabelecimento In (Select In_Seq_Estabelecimento from IPI_ESTABELECIMENTOS "
            "Where In_Declaracao = ?)");
    executa("Update IPI_ENTRADAS_SAIDAS_MERC_INS Set NO_MERCADORIA_INSUMO = 'Parafusos' Where "
            "In_Seq_Estabelecimento In (Select In_Seq_Estabelecimento from IPI_ESTABELECIMENTOS "
            "Where In_Declaracao = ?)");
    // The head office's period starts with the declaration's.
    executa("Update IPI_ESTABELECIMENTOS Set Da_Periodo_Inicial = (Select Da_Periodo_Inicial "
            "from DECLARACAO d Where d.In_Declaracao = IPI_ESTABELECIMENTOS.In_Declaracao) Where "
            "In_Declaracao = ? And Nu_CNPJ_Estabelecimento Like '0001%'");
    // The filler puts no debit or credit in the balances: answered "without movement".
    executa("Update IPI_APURACAO_SALDO Set In_Movimento = '2' Where In_Seq_Estabelecimento In "
            "(Select In_Seq_Estabelecimento from IPI_ESTABELECIMENTOS Where In_Declaracao = ?)");
    executa("Update PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA Set Nu_CNPJ_Estabelecimento = (Select "
            "substr(Nu_CNPJ, 9, 6) from DECLARACAO d Where d.In_Declaracao = "
            "PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA.In_Declaracao), Co_CNAE = '6622300' Where "
            "In_Declaracao = ?");
}

void Guarda_Semente(const QByteArray& arquivo, const QString& nome) {
    const QString pasta = qEnvironmentVariable("VORN_SEMENTES");
    if (pasta.isEmpty() || arquivo.size() > 200 * 1024)
        return;
    for (const char modo : {'\0', '\1'}) {
        QFile f(QDir(pasta).filePath(nome + (modo ? QStringLiteral("-selado") : QString())));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(1, modo) + arquivo);
    }
}

RegNovaDeclaracao Todas_As_Fichas() {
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

// The groups of a parent row and its children as their windows leave them: operations
// numbered per sheet and counting their parties, exports of goods and imports of
// services, parties numbered with a country,
// companies with a country and their result's profit, establishments with the month
// flags of their period, balances assessed within it and their six blank credit and
// debit rows, lists numbered.
static void Completa_Grupos(qint32 id) {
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
                           "Co_Tipo_Estabelecimento = '01', Co_Atividade_Economica = '0000000', "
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
            s.Fields(QStringLiteral("Linha_04")) =
                (a.saldo < motor::Valor() ? -a.saldo : a.saldo).ParaDouble();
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

// What a user's windows would have set besides the values: order numbers and the
// names looked up from codes.
void Completa_Como_Janelas(qint32 id) {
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
                QStringLiteral(
                    "Delete from %1 Where In_Declaracao = ? And In_Ficha Not In ('%2')")
                    .arg(t, fichas.join(QStringLiteral("','"))),
                {id});
    }
    for (const QString& t : Banco_Dados.Tabelas()) {
        const QStringList campos = Nomes_Campos(t);
        if (!campos.contains(QStringLiteral("In_Declaracao")))
            continue;
        // Order numbers run from 1 in each sheet, as the list windows number them.
        if (campos.contains(QStringLiteral("N")) &&
            !campos.contains(QStringLiteral("Linha_01")))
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
        QStringLiteral(
            "Update DECLARACAO Set No_Nome_Empresarial = 'D''Ávila Ação Indústria Ltda' "
            "Where In_Declaracao = ?"),
        {id});
    // The closing steps of an import, so that both sides hold the same totals.
    Recalcula_Declaracao(false);
    importacao::AtualizaLucroLiquidoPerBase(Banco_Dados, id);
    Atualiza_Va_RBT();
}
