/*
 * Runs a whole verification inside one transaction: it deletes the old issues, recalculates the
 * sheets, runs the checks and stores the fiscal flags. Sheets 01 to 03 are checked by direct
 * calls, the others through the stage table, whose routines are supplied by Registra_Critica.
 * Totals, query and verdict are published only after the commit. A database or recalculation
 * failure undoes the stored changes, restores the open-declaration records and shows the reason.
 */
#include "verification/verificacao.h"

#include "data/banco_dados.h"
#include "sheets/engine/motor.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/protecao.h"
#include "shell/tela.h"
#include "verification/criticas_cadastro.h"
#include "verification/pendencias.h"
#include "verification/recalculo.h"

int TotalErros = 0;
int TotalAvisos = 0;
// Set only by a finished run. The declaration number is written into the text, so the query can be
// opened without parameters.
QString SQLPendencias;

namespace {

VereditoVerificacao veredito;

// The message of a run that could not finish, with its reason. The catalogue may be
// out of reach when the disk failed: the reason is then shown alone.
void MostraFalha(const QString& motivo) {
    QString texto;
    try {
        texto = Compoe_Mensagem(QStringLiteral("000250"), motivo);
    } catch (const db::Erro&) {
        texto = motivo;
    }
    Avisa_Falha(texto, Titulo_Aplicativo);
}

int Conta(const QString& sql, const QVariantList& parametros) {
    return Banco_Dados.Valor(sql, parametros).toInt();
}

} // namespace

// Built on the first call and handed out by reference, so a routine registered later lands in the
// same table that the run walks.
std::vector<EtapaVerificacao>& Etapas_Verificacao() {
    static std::vector<EtapaVerificacao> etapas = [] {
        using R = RegDeclaracao;
        // A progress of -1 leaves the bar alone, and a null gate means the stage does not depend
        // on the declaration. Each stage starts without a routine.
        auto e = [](const char* ficha, int progresso = -1, Fixo<1> R::*portao = nullptr) {
            return EtapaVerificacao{QString::fromLatin1(ficha), progresso, portao, {}};
        };
        // This is the order of execution, not of sheet numbers: 32 runs before 31, 44 before 43,
        // and 19 comes last. The bar positions rise along it, so moving a stage that has one can
        // make the bar jump back.
        return std::vector<EtapaVerificacao>{
            e("LIMITES", 5),
            e("28", 80), e("30"), e("32"), e("31"), e("33"), e("34"),
            e("41", 85, &R::In_Comercio_Eletronico),
            e("42", -1, &R::In_Royalties_Recebidos),
            e("44", -1, &R::In_Royalties_Pagos),
            e("43", -1, &R::In_Rendimentos_Brasil_Exterior),
            e("45", -1, &R::In_Pagamentos_Brasil_Exterior),
            e("50"), e("51"),
            e("52", -1, &R::In_Participacao_Coligadas),
            e("53"), e("54"),
            e("55", -1, &R::In_Ativo_Exterior),
            e("56", -1, &R::In_Fundos_Clubes),
            e("57", -1, &R::In_Doacoes_Eleitorais),
            e("58", -1, &R::In_Pj_Com_Exportadora),
            e("59", -1, &R::In_Efetuou_Vendas_Exportadora),
            e("60"),
            e("19", 90, &R::In_IPI),
        };
    }();
    return etapas;
}

// Needs the exact stage key and returns false when there is none, registering nothing. A second
// routine for the same key replaces the first.
bool Registra_Critica(const QString& ficha, RotinaCritica rotina) {
    for (EtapaVerificacao& e : Etapas_Verificacao())
        if (e.ficha == ficha) {
            e.rotina = std::move(rotina);
            return true;
        }
    return false;
}

VereditoVerificacao Veredito_Verificacao() { return veredito; }

int VerificaPendencias(ProgressoVerificacao& janela) {
    // Copies for the failure path at the end. A finished run does not use them, so changes made to
    // the open records during the run remain.
    const RegDeclaracao declaracaoAntes = Declaracao_Atual;
    const qint32 empresaAntes = Seq_Empresa_Atual;
    const qint32 id = Declaracao_Atual.In_Declaracao;
    const QVariantList n{id};

    // Reset before any check, because marks are only ever added during the run and are stored at
    // its end.
    FlagsParametroValor = QString(QtdParametrosFiscais, QLatin1Char('0'));
    FlagsParametroFiscal = QString(QtdParametrosFiscais, QLatin1Char('0'));
    TotalErros = 0;
    TotalAvisos = 0;
    // Starts as not finished with zero counts, so an exit before the commit leaves that verdict
    // standing.
    veredito = VereditoVerificacao{id, false, 0, 0};
    janela.Progresso(0);

    QString motivo;
    try {
        db::Transacao transacao(Banco_Dados);
        // Restricted to this declaration and module 1, so a repeated run replaces its own issues
        // and leaves other modules' rows alone.
        Banco_Dados.Execute(
            QStringLiteral("Delete from ERRO_PENDENCIA Where In_Declaracao = ? And In_Modulo = 1"), n);
        db::Recordset rsDeclaracao = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"), db::dbOpenSnapshot, n);
        if (rsDeclaracao.Eof()) {
            rsDeclaracao.Close();
            // With no declaration row there is nothing to check, but the deletion of old issues is
            // still kept.
            transacao.Commit();
            return SemDeclaracao;
        }
        // Must exist before the recalculation, whose generic check already records issues.
        // Declared after the transaction, it is closed before the transaction ends when an
        // exception leaves the block.
        const GravacaoPendencias gravacao(id);

        Calcula_Transporta_Fichas(janela);
        Declaracao_Atual.Co_UF_Logradouro = rsDeclaracao.Valor(QStringLiteral("Co_UF_Logradouro")).toString();

        janela.Progresso(0);
        janela.Legenda(QStringLiteral("Verificando pendências da declaração"));
        janela.Cede();
        // Sheets 01 and 02 read the same declaration row, so the recordset is closed only after
        // both.
        Criticas_Ficha01(rsDeclaracao);
        Criticas_Ficha02(rsDeclaracao);
        rsDeclaracao.Close();
        Criticas_Ficha03();

        for (const EtapaVerificacao& e : Etapas_Verificacao()) {
            // The bar moves before the stage is tested, so it advances even when the stage is
            // skipped.
            if (e.progresso >= 0)
                janela.Progresso(e.progresso);
            // The gate is read from the open declaration at this moment, after the recalculation,
            // and only "1" opens it.
            if (!e.rotina || (e.portao && Declaracao_Atual.*e.portao != "1"))
                continue;
            e.rotina(e.ficha, janela);
        }
        janela.Progresso(95);

        const QString modulo = QStringLiteral(" And In_Declaracao = ? And In_Modulo = 1");
        // Rows stored without a level match neither count nor the list: 3 errors, 5 warnings and 1
        // such row give a result of 8.
        const int erros = Conta(QStringLiteral("Select count(*) from ERRO_PENDENCIA Where "
                                               "(In_MENSAGEM = '2' Or In_MENSAGEM = '3')") + modulo, n);
        const int avisos = Conta(QStringLiteral("Select count(*) from ERRO_PENDENCIA Where "
                                                "(In_MENSAGEM = '4' Or In_MENSAGEM = '5')") + modulo, n);
        // The declaration number is a number of the program, written as digits. The
        // list's rows are counted without its order: sorting tens of thousands of rows
        // to count them would change nothing but the time.
        const QString listadas = QStringLiteral("from ERRO_PENDENCIA Where (In_MENSAGEM Between '2' And '5') And "
                                                "In_Declaracao = %1 And In_Modulo = 1")
                                     .arg(id);
        const QString consulta =
            QStringLiteral("Select * %1 Order By Co_Ficha, Co_Estabelecimento, Co_Coluna, Co_Sequencia, Co_Linha, "
                           "Nu_Mensagem")
                .arg(listadas);
        const int resultado = Conta(QStringLiteral("Select count(*) %1").arg(listadas), {});

        // Deleting first leaves one row of flags per declaration however often the verification
        // runs.
        Banco_Dados.Execute(QStringLiteral("Delete from PARAMETROS_FISCAIS Where In_Declaracao = ?"), n);
        Banco_Dados.Execute(QStringLiteral("Insert into PARAMETROS_FISCAIS (In_Declaracao, ParametroFiscal, "
                                           "ParametroValor) Values (?, ?, ?)"),
                            {id, FlagsParametroFiscal, FlagsParametroValor});
        transacao.Commit();
        Registra_Feito(QStringLiteral("As pendências da declaração foram verificadas"));

        // Published after the commit, so the report cannot show totals of a run that was undone.
        TotalErros = erros;
        TotalAvisos = avisos;
        SQLPendencias = consulta;
        veredito = VereditoVerificacao{id, true, erros, avisos};
        janela.Progresso(100);
        return resultado;
    } catch (const db::Erro& e) {
        // Only the text is kept here; the box waits until the block has been left and the records
        // are restored.
        motivo = QStringLiteral("%1 - %2").arg(Texto_Erro_Banco(e)).arg(e.Number());
    } catch (const FalhaRecalculo& f) {
        motivo = f.motivo;
    }
    // The transaction is gone: the engine must not trust what it read inside it, and
    // the open-declaration records go back to what the database holds.
    Memoria_Leituras::Esquece();
    Declaracao_Atual = declaracaoAntes;
    Seq_Empresa_Atual = empresaAntes;
    MostraFalha(motivo);
    return FalhaVerificacao;
}
