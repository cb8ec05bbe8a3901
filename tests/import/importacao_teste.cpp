/*
 * Supports the import tests with a database that can be swapped, a run built over plain text, and
 * helpers that fill a declaration the way its windows would. Banco_Dados is the shared state: the
 * imports, the verification and the SQL helpers work on whichever database it has open. An import
 * into a fresh database therefore moves the later queries there too, until the test's own database
 * is opened again. Issues come back as flat strings, read from the run in memory or from
 * ERRO_PENDENCIA, where In_Modulo separates the verification's (1) from the import's (3).
 */
#include "importacao_teste.h"

#include "data/caches.h"
#include "delivery/leiaute_zol.h"

#include "declaration/criacao.h"
#include "delivery/regras_arquivo.h"
#include "import/leitores.h"
#include "sheets/engine/motor.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"
#include "special_sheets/ipi_rotinas.h"
#include "special_sheets/recb_rotinas.h"
#include "verification/criticas_exterior.h"
#include "verification/criticas_ipi.h"
#include "verification/criticas_listas.h"
#include "verification/limites_motor.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <utility>

void ImportacaoTeste::SetUp() {
    EntregaTeste::SetUp();
    exec.reset();
}

void ImportacaoTeste::TearDown() {
    // Comes before the base class's teardown, so that Banco_Dados is the test's own database again
    // by then. It does nothing if no fresh database is in use.
    Volta_Ao_Banco();
    EntregaTeste::TearDown();
}

importacao::ResultadoImportacao ImportacaoTeste::Importa_Em_Banco_Novo(const QString& caminho) {
    // The close comes before pastaImportacao is replaced: on a second call the open database lies
    // in the folder that the assignment destroys.
    Banco_Dados.Close();
    pastaImportacao = std::make_unique<teste::PastaPrograma>();
    Banco_Dados = pastaImportacao->abre();
    tela.caixas.clear();
    return importacao::LerDisquete(caminho);
}

void ImportacaoTeste::Volta_Ao_Banco() {
    // No import folder means that the test's own database is already the open one, so a test may
    // call this itself and TearDown may call it again.
    if (!pastaImportacao)
        return;
    Banco_Dados.Close();
    Banco_Dados = pasta->abre();
    // Dropped only once its database is closed. The null pointer also marks that the swap is over.
    pastaImportacao.reset();
}

// The initialiser copies the registered steps before the body registers more, so the copy holds
// the list as it was. The object must outlive the verifications that rely on it.
VerificacaoRegistrada::VerificacaoRegistrada() : etapas(Etapas_Verificacao()) {
    Registra_Limites_Legais();
    Registra_Criticas_Exterior();
    Registra_Criticas_IPI();
    Registra_Criticas_Listas();
    Registra_Operacoes_Receita_Bruta();
}

// The steps come back from the copy. The gross-revenue callback, the current establishment and the
// IPI mode are cleared instead, so that none of them reaches the next test.
VerificacaoRegistrada::~VerificacaoRegistrada() {
    Etapas_Verificacao() = etapas;
    Operacoes_Fichas_Especiais.Atualiza_Va_RBT = nullptr;
    Limpa_Estabelecimento_Atual();
    Modo_IPI_Apuracao.clear();
}

QStringList ImportacaoTeste::Verifica(qint32 id) {
    Abre_Declaracao_Id(id);
    Monta_Fichas_Declaracao();
    SemProgresso janela;
    // A negative result fails the test without stopping it: the issues stored so far are still
    // read and returned, and the recorded boxes are printed to show why.
    EXPECT_GE(VerificaPendencias(janela), 0) << tela.Textos().join(u'\n').toStdString();
    QStringList l;
    for (db::Recordset rs = Banco_Dados.OpenRecordset(
             QStringLiteral("Select Nu_Mensagem, In_Mensagem, Co_Ficha, CO_SEQUENCIA from ERRO_PENDENCIA "
                            "Where In_Declaracao = ? And In_Modulo = 1"),
             db::dbOpenSnapshot, {id});
         !rs.Eof(); rs.MoveNext())
        l << QStringLiteral("%1 %2 %3 %4")
                 .arg(rs.Valor(0).toString(), rs.Valor(1).toString(), rs.Valor(2).toString(), rs.Valor(3).toString());
    return l;
}

// Relies on the text layout that Verifica builds, where the level is the second word: "00012 2
// R04A 1" is kept and "00009 4 R12 1" is dropped.
QStringList ImportacaoTeste::Erros(const QStringList& pendencias) {
    QStringList e;
    for (const QString& p : pendencias)
        if (p.section(u' ', 1, 1) == QLatin1String("2"))
            e << p;
    return e;
}

importacao::Execucao& ImportacaoTeste::Corrida(const QString& texto) {
    // Replaces the former run, so a reference from an earlier call is no longer valid. Problemas
    // reads this same run.
    exec = std::make_unique<importacao::Execucao>(Banco_Dados);
    exec->arquivo = texto;
    return *exec;
}

QStringList ImportacaoTeste::Problemas() const {
    QStringList l;
    // Before the first Corrida of a test there is no run, and the list is empty.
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
    // Closing flushes the buffered bytes, so the import reads the whole file.
    f.close();
    tela.caixas.clear();
    return importacao::LerDisquete(caminho);
}

// Does not filter by declaration, so issues that a refused import wrote under declaration 0 are
// listed as well.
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
    // A sheet without a dictionary yields the bare key, with no padding and no fields.
    if (!dic)
        return chave;
    // The writer follows the type and order with the declarant: CNPJ, situation and
    // the rectifying flag (CNPJ_A, normal, original).
    QString k = chave;
    // Only a key of exactly 8 characters is completed, to 8 + 14 + 2 = 24. A key of another length
    // is taken as the caller gave it.
    if (k.size() == 8)
        k += CNPJ_A + QStringLiteral("00");
    QString r = k.leftJustified(dic->tamanhoRegistro - 2, QLatin1Char(' '));
    for (const entrega::CampoLeiaute& c : dic->campos) {
        // Fields before the first mapped one are skipped, so the key at the start of the record is
        // not overwritten by filler.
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
        // A given value is padded with blanks on the right and cut to the field's width, even in a
        // numeric field: "12" in a width of 5 becomes "12   ", not "00012". Callers pass the
        // leading zeros themselves.
        if (campos.contains(c.ordem))
            t = campos.value(c.ordem).leftJustified(c.tamanho, QLatin1Char(' ')).left(c.tamanho);
        // posInicial counts from 1 and the string from 0: a field at 25 with width 3 fills indexes
        // 24 to 26.
        r.replace(c.posInicial - 1, c.tamanho, t);
    }
    // Padding does not shorten a key that is too long, and a field reaching past the end lengthens
    // the record, so the length is cut here.
    return r.left(dic->tamanhoRegistro - 2);
}

RegNovaDeclaracao Respondida(RegNovaDeclaracao d) {
    // Works on a copy, so the caller keeps the returned value. With In_Forma_Apuracao "1" and
    // In_Forma_Tributacao "3", the first answer becomes "2" and In_Optante_RTT stays as it came.
    if (d.In_Forma_Apuracao != "3") {
        d.In_PJ_Sujeita_Aliquota_CSLL_15 = "2";
        if (d.In_Forma_Tributacao != "3")
            d.In_Optante_RTT = "2";
    }
    return d;
}

void Como_Janelas(qint32 id) {
    // Binds the id to a single placeholder, so each statement must contain exactly one question
    // mark. They are all updates: rows must exist beforehand, and all matching rows of a table
    // receive the same values.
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
    // The successors' window stores the declaration's event and its date with each row,
    // and a successor's name.
    executa("Update PJ_DADOS_SUCESSORAS Set In_Evento = (Select In_Evento from DECLARACAO D Where "
            "D.In_Declaracao = PJ_DADOS_SUCESSORAS.In_Declaracao), Da_Evento = (Select Da_Evento from "
            "DECLARACAO D Where D.In_Declaracao = PJ_DADOS_SUCESSORAS.In_Declaracao), No_Empresarial = "
            "'Sucessora Ltda', Va_Percentual_Patrimonio_Liquido = 50 Where In_Declaracao = ?");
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
    // These IPI rows are reached through their establishment, hence the subquery that finds the
    // declaration's establishments.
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
    // Characters 9 to 14 of the CNPJ are the branch and check digits: '11222333000181' gives
    // '000181'.
    executa("Update PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA Set Nu_CNPJ_Estabelecimento = (Select "
            "substr(Nu_CNPJ, 9, 6) from DECLARACAO d Where d.In_Declaracao = "
            "PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA.In_Declaracao), Co_CNAE = '6622300' Where "
            "In_Declaracao = ?");
}

void Guarda_Semente(const QByteArray& arquivo, const QString& nome) {
    const QString pasta = qEnvironmentVariable("VORN_SEMENTES");
    // Without the variable this does nothing, so tests can call it unconditionally. A file of
    // exactly 204800 bytes is still kept.
    if (pasta.isEmpty() || arquivo.size() > 200 * 1024)
        return;
    // The mode is written as one byte ahead of the content, 0 under the plain name and 1 under the
    // name ending in "-selado", so each seed is one byte longer than the file.
    for (const char modo : {'\0', '\1'}) {
        QFile f(QDir(pasta).filePath(nome + (modo ? QStringLiteral("-selado") : QString())));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(1, modo) + arquivo);
    }
}

// What the declaration needs besides its IPI sheets to verify without error: the
// company's data, a partner who is also paid (the pay on sheet 51A only, as the
// windows keep it), the yes/no answers of sheet 61A and a balance sheet.
void Completa_Sem_IPI(qint32 id) {
    // Adds the same person to both sheets, with pay 0 on sheet 50 and 1000 on 51A.
    for (const auto& [ficha, pago] : {std::pair{"50", 0.0}, std::pair{"51A", 1000.0}})
        Banco_Dados.Execute(QStringLiteral("Insert into PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, "
                                           "Nu_CPF_CNPJ, Va_Trabalho, N) Values (?, ?, '12345678909', ?, 1)"),
                            {id, QLatin1String(ficha), pago});
    // Must follow the inserts, because it only updates: partner rows added later would lack the
    // name, the qualification and the shares.
    Como_Janelas(id);
    // A table name cannot be a bound parameter, so it is put into the text, while the id stays
    // bound.
    Banco_Dados.Execute(QStringLiteral("Update %1 Set Linha_11 = '2', Linha_12 = '2', Linha_13 = '2' Where "
                                       "In_Declaracao = ?")
                            .arg(TabelasPorFicha[61]),
                        {id});
    // Both sheets get the same 1000, so their amounts agree. Change them together.
    for (int ficha : {36, 37})
        Banco_Dados.Execute(QStringLiteral("Update %1 Set Linha_01 = 1000 Where In_Declaracao = ?")
                                .arg(TabelasPorFicha[size_t(ficha)]),
                            {id});
}
