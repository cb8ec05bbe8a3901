/*
 * Prepares the declaration a verification test runs over and reads back what the run leaves in the
 * database. SetUp loads the caches and empties the routines of the step table, so a test starts
 * with no step active; TearDown empties them again. AbreDeclaracaoCorreta fills the declaration
 * and must come before Muda and Codigos, which find their rows through the In_Declaracao of the
 * global Declaracao_Atual.
 */
#include "verificacao_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/registros.h"

namespace {

// Takes a code from the fixture's own tables, so the declaration refers to an entry that exists
// there.
QString Primeiro(const char* sql) { return Banco_Dados.Valor(QString::fromLatin1(sql)).toString(); }

} // namespace

void VerificacaoTeste::SetUp() {
    MotorTeste::SetUp();
    Carrega_Tab_Fichas();
    Carrega_Tabelas_Fichas();
    AnoCalendarioAtual = QStringLiteral("2008");
    AnoExercicioAtual = QStringLiteral("2009");
    Etapas_Verificacao(); // the table as shipped: every routine empty
    for (EtapaVerificacao& e : Etapas_Verificacao())
        e.rotina = nullptr;
}

void VerificacaoTeste::TearDown() {
    // The table outlives the test, so a routine left in it could run in the next one.
    for (EtapaVerificacao& e : Etapas_Verificacao())
        e.rotina = nullptr;
    MotorTeste::TearDown();
}

void VerificacaoTeste::AbreDeclaracaoCorreta(const QStringList& outrasFichas) {
    PerfilTeste perfil;
    perfil.csll15 = QStringLiteral("1");
    Abre(perfil);
    // The Update below does not reach the record in memory, so the name and In_Retificadora are
    // set in both places.
    Declaracao_Atual.Nu_CNPJ = "11222333000181";
    Declaracao_Atual.No_Nome_Empresarial = "Oficina Exemplo Ltda";
    Declaracao_Atual.In_Retificadora = "0";
    const qint32 id = Declaracao_Atual.In_Declaracao;
    // Values are bound in the order of the question marks, the id last. The municipality is picked
    // from AC to agree with the state bound after it.
    Banco_Dados.Execute(
        QStringLiteral("Update DECLARACAO Set In_Situacao_Declaracao = '0', In_Desenquadramento = '0', "
                       "Da_Evento = '00000000', Da_Desenquadramento = '00000000', Da_Periodo_Inicial = '0101', "
                       "Da_Periodo_Final = '3112', In_Forma_Tributacao = '1', In_Forma_Apuracao = '1', "
                       "In_PJ_Sujeita_Aliquota_CSLL_15 = '1', In_Optante_RTT = '1', "
                       "In_Trimestres_Arbitramento = '0000', In_Retificadora = '0', "
                       "No_Nome_Empresarial = 'Oficina Exemplo Ltda', Co_Natureza_Juridica = ?, "
                       "Co_Atividade_Economica = ?, Co_Tipo_Logradouro = '01', No_Logradouro = 'Rua Um', "
                       "Co_Municipio = ?, Co_UF_Logradouro = ?, Nu_CEP_UF_Logradouro = '69900000', "
                       "Nu_DDD_Logradouro = '68', Nu_Telefone = '32231111', No_Email = 'contato@exemplo.com' "
                       "Where In_Declaracao = ?"),
        {Primeiro("Select Co_Natureza_Juridica from CB_NATUREZA_JURIDICA Where Co_Natureza_Juridica <> '0000'"),
         Primeiro("Select Co_Atividade from CB_ATIVIDADE_ECONOMICA Where Co_Atividade <> '0000000'"),
         Primeiro("Select Co_Municipio from CB_MUNICIPIO Where Co_Uf = 'AC'"), QStringLiteral("AC"), id});
    // Muda can change REPRESENTANTE_RESPONSAVEL because this row exists; an Update that matches no
    // row changes nothing.
    Banco_Dados.Execute(
        QStringLiteral("Insert Into REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante, "
                       "Nu_CPF_Representante, Nu_DDD_Telefone_Representante, Nu_Telefone_Representante, "
                       "No_Responsavel, Nu_CPF_Responsavel, Nu_CRC_Responsavel, Co_UF_CRC_Responsavel) "
                       "Values (?, 'Maria da Silva', '52998224725', '68', '32231111', 'João Souza', "
                       "'11144477735', '012345', 'AC')"),
        {id});
    PoeFichasDeclaracao(QStringList{"01", "02", "03"} + outrasFichas);
}

void VerificacaoTeste::Muda(const QString& tabela, const QString& campo, const QVariant& valor) {
    // Table and field are put into the SQL text because only values can be bound. Declaracao_Atual
    // in memory keeps its old value.
    Banco_Dados.Execute(QStringLiteral("Update %1 Set %2 = ? Where In_Declaracao = ?").arg(tabela, campo),
                        {valor, Declaracao_Atual.In_Declaracao});
}

QStringList VerificacaoTeste::Codigos() {
    QStringList c;
    // A code recorded twice appears twice, and a run without findings gives an empty list.
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select Nu_Mensagem from ERRO_PENDENCIA Where In_Declaracao = ? And In_Modulo = 1 "
                       "Order By Co_Ficha, Co_Estabelecimento, Co_Coluna, Co_Sequencia, Co_Linha, Nu_Mensagem"),
        db::dbOpenSnapshot, {Declaracao_Atual.In_Declaracao});
    for (; !rs.Eof(); rs.MoveNext())
        c << rs.Valor(0).toString();
    return c;
}

// Reads whole tables, rows of other declarations included, and adds the tables of the sheets in
// definidas. Null and empty text look alike here, and the queries set no row order.
QString VerificacaoTeste::Retrato() {
    QString t;
    QStringList tabelas{QStringLiteral("ERRO_PENDENCIA"), QStringLiteral("PARAMETROS_FISCAIS"),
                        QStringLiteral("DECLARACAO"), QStringLiteral("TRANSPORTE")};
    for (const FichaTeste& f : definidas)
        tabelas << f.tabela;
    for (const QString& tabela : tabelas) {
        db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from %1").arg(tabela), db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            t += tabela;
            for (int i = 0; i < rs.FieldCount(); ++i)
                t += QLatin1Char('|') + rs.Valor(i).toString();
            t += QLatin1Char('\n');
        }
    }
    return t;
}
