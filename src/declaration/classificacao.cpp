/*
 * Decides what Ok does with the choices held in DadosNovaDeclaracao and carries it out.
 * Grava_NovaDeclaracao first classifies them against the live rows of the CNPJ, then asks the
 * user, and then creates, copies or opens a declaration. The writing operations run inside
 * Em_Transacao, which reports a db::Erro as a Resultado and puts Declaracao_Atual back. The two
 * sides also share ParametrosResumo: the classification fills slots 0, 1, 6 and 7, and Resumo
 * fills the others before the dialog opens.
 */
#include "declaration/classificacao.h"

#include "data/banco_dados.h"
#include "data/falha_banco.h"
#include "declaration/criacao.h"
#include "declaration/migracao.h"
#include "declaration/nova_declaracao.h"
#include "declaration/perfil.h"
#include "sheets/engine/motor.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/protecao.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"

std::function<QString()> Mostra_Resumo;
OperacoesAnoAnterior Ano_Anterior;

namespace {

// A copy of one row, so that the recordset can be closed before the rows are sorted out and
// compared.
struct Linha {
    qint32 id;
    QString situacao, retificadora;
    QMap<QString, QString> colunas;
};

// The hourglass goes off before the box opens, since the failure may come while an operation still
// has it on.
void Informa_Falha(const QString& descricao) {
    TelaAtual().Ampulheta(false);
    Avisa_Falha(descricao, Titulo_Aplicativo);
}

} // namespace

// The engine walks the sheet list of the open declaration, which the operation left
// built for the new declaration.
std::function<bool(bool)> Recalcula = [](bool grava) { return Recalcula_Declaracao(grava); };

// Narrows the live rows in two steps, by situation and then by kind, and compares profiles only
// with the one row that is left. The early returns for values 0 and 1 leave the profiles and
// ParametrosResumo untouched.
Classificacao Verifica_DeclaracaoExistente() {
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    Classificacao c;
    TelaAtual().Ampulheta(true);
    // Turns the hourglass off on each return and also when db::Erro leaves the function.
    struct Ponteiro {
        ~Ponteiro() { TelaAtual().Ampulheta(false); }
    } ponteiro;

    QList<Linha> linhas;
    {
        // The order matters beyond display: first() below picks the match, so among several
        // candidates the lowest In_Retificadora wins, and then the lowest In_Declaracao.
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from DECLARACAO Where Nu_CNPJ = ? And In_Operacao = 0 "
                           "And In_Decla_Excluida = 0 "
                           "Order By In_Situacao_Declaracao, In_Retificadora, In_Declaracao"),
            db::dbOpenSnapshot, {d.Nu_CNPJ.texto()});
        while (!rs.Eof()) {
            Linha l;
            l.id = rs.Valor(QStringLiteral("In_Declaracao")).toInt();
            l.colunas = Colunas_Existente(rs);
            l.situacao = l.colunas.value(QStringLiteral("In_Situacao_Declaracao")).trimmed();
            l.retificadora = l.colunas.value(QStringLiteral("In_Retificadora")).trimmed();
            linhas << l;
            rs.MoveNext();
        }
    }
    if (linhas.isEmpty())
        return c;

    QList<Linha> mesmaSituacao, outraSituacao;
    // Both sides are trimmed, so padding in the stored column does not make equal situations look
    // different.
    for (const Linha& l : linhas)
        (l.situacao == d.In_Situacao_Declaracao.trimmed() ? mesmaSituacao : outraSituacao) << l;
    if (mesmaSituacao.isEmpty()) {
        c.valor = 1;
        c.existente = outraSituacao.first().id;
        return c;
    }
    QList<Linha> mesmoTipo, outroTipo;
    for (const Linha& l : mesmaSituacao)
        (l.retificadora == d.In_Retificadora.trimmed() ? mesmoTipo : outroTipo) << l;

    // The new declaration's profile: forms whose assessment is always quarterly say so.
    if (UmDe(d.In_Forma_Tributacao, QStringLiteral("2 3 5 8 9")))
        d.In_Forma_Apuracao = "2";
    // Read only after In_Forma_Apuracao is settled. Otherwise the profile would carry the value
    // the window left there and could differ from an existing declaration with the same choices.
    // The change stays in the record, so Inclui_Declaracao writes it too.
    const QMap<QString, QString> nova = Colunas_Nova(d);
    const QString perfilNova = Perfil_Comparacao(nova);
    c.perfilMigracaoNova = Perfil_Migracao(nova, true);
    ParametrosResumo[0] = Monta_Resumo(nova, true);
    ParametrosResumo[6] = Identificacao_Nova(d.Nu_CNPJ, d.In_Situacao_Declaracao);

    // A row of the same kind is preferred; one of the other kind serves only when there is none.
    // One of the two lists has a row, because mesmaSituacao is not empty here.
    const Linha& casada = mesmoTipo.isEmpty() ? outroTipo.first() : mesmoTipo.first();
    const QString perfilExistente = Perfil_Comparacao(casada.colunas);
    c.perfilMigracaoExistente = Perfil_Migracao(casada.colunas, false);
    ParametrosResumo[1] = Monta_Resumo(casada.colunas, false);
    ParametrosResumo[7] = Identificacao_Existente(casada.colunas.value(QStringLiteral("Nu_CNPJ")),
                                                  casada.situacao);
    // For the same kind the whole profile counts; for the other kind only its first 126 characters
    // do. Two profiles that differ only at character 130 therefore give 9 for the same kind but 4
    // for the other.
    if (!mesmoTipo.isEmpty())
        c.valor = perfilExistente != perfilNova ? 9 : 8;
    else
        c.valor = perfilExistente.left(126) != perfilNova.left(126) ? 5 : 4;
    // Shifts 4, 5, 8 and 9 to 2, 3, 6 and 7. Only the CNPJ is compared, not the id of the matched
    // row.
    if (Declaracao_Atual.In_Declaracao != 0 && d.Nu_CNPJ == Declaracao_Atual.Nu_CNPJ)
        c.valor -= 2;
    c.existente = casada.id;
    return c;
}

namespace {

// Runs one operation in a transaction; on failure everything is undone and the open
// declaration is the one open before.
template <typename F> Resultado Em_Transacao(F&& trabalho) {
    // A full copy, because the work replaces Declaracao_Atual as soon as it opens the new row.
    const RegDeclaracao antes = Declaracao_Atual;
    try {
        // Lives inside the try block, so it is destroyed before the handler runs. The sheet list
        // is then rebuilt from the database as it was, not from half-written rows.
        db::Transacao t(Banco_Dados);
        trabalho();
        // The last point at which a db::Erro thrown by Ponto_Interrupcao still undoes the whole
        // operation.
        Passo(QStringLiteral("Commit"));
        t.Commit();
    } catch (const db::Erro& e) {
        // The declaration open before is open again, with its own sheet list.
        Declaracao_Atual = antes;
        // Relisting may fail as well. That second error is dropped so that the caller gets the one
        // that stopped the operation.
        if (antes.In_Declaracao != 0 && Lista_Fichas_Declaracao) {
            try {
                Lista_Fichas_Declaracao();
            } catch (const db::Erro&) {
            }
        }
        return Resultado_Da_Falha(e);
    }
    return Resultado::Sucesso();
}

} // namespace

// The steps depend on each other: Inclui_Declaracao leaves the new id in DadosNovaDeclaracao,
// Abre_NovaDeclaracao opens that id and inserts the representative row, and Copia_Representante
// can only update a row that is there.
Resultado Cria_Declaracao(qint32 copiaDe, const QString& pastaAnterior, bool bensAnterior) {
    return Em_Transacao([&] {
        // Built under the marker of a new row, live only at the end.
        const qint32 id = Inclui_Declaracao(copiaDe, 1, copiaDe != 0);
        Abre_NovaDeclaracao(true);
        if (copiaDe != 0)
            Copia_Representante(copiaDe, id);
        if (!pastaAnterior.isEmpty() && Ano_Anterior.Recupera_DadosCadastrais) {
            Ano_Anterior.Recupera_DadosCadastrais(id, pastaAnterior);
            Passo(QStringLiteral("Recupera_DadosCadastrais"));
        }
        // Independent of pastaAnterior: the user may refuse the registration data and still accept
        // the assets, in which case the folder arrives empty and bensAnterior is true.
        if (bensAnterior && Ano_Anterior.Recupera_BensExterior) {
            Ano_Anterior.Recupera_BensExterior(id);
            Passo(QStringLiteral("Recupera_BensExterior"));
        }
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_Operacao = 0, In_Decla_Excluida = 0 "
                                           "Where In_Declaracao = ?"),
                            {id});
        // Opened again because Declaracao_Atual was loaded before the marker was cleared and
        // before any data was carried over.
        Abre_Declaracao_Id(id);
    });
}

// Unlike Cria_Declaracao, it makes no blank sheet rows and does not clear the marker itself. It
// ends by handing both ids and both migration profiles to Altera_Opcoes_Declaracao.
Resultado Copia_Declaracao(int operacao, const Classificacao& c) {
    return Em_Transacao([&] {
        // An alteration keeps its own number, 7 or 9, as the marker; copies 2 to 5 are marked 1.
        const int marcador = (operacao == 7 || operacao == 9) ? operacao : 1;
        const qint32 id = Inclui_Declaracao(c.existente, marcador, true);
        Abre_NovaDeclaracao(false);
        if (c.existente != 0)
            Copia_Representante(c.existente, id);
        Altera_Opcoes_Declaracao(operacao, c.existente, c.perfilMigracaoExistente, id,
                                 c.perfilMigracaoNova);
    });
}

namespace {

// Slot 5 carries the answer. It is preset to "0", so a dialog that sets nothing sends the user
// back to the window. Callers act on "4" (go on with the copy or alteration) and "3" (keep or open
// the existing declaration); other answers, the "2" of an unregistered dialog among them, mean go
// back.
QString Resumo(const char* codigo1, const char* codigo2, const char* botao) {
    ParametrosResumo[2] = QLatin1String(codigo1);
    ParametrosResumo[3] = QStringLiteral("1");
    ParametrosResumo[4] = QLatin1String(codigo2);
    ParametrosResumo[8] = QString::fromUtf8(botao);
    ParametrosResumo[5] = QStringLiteral("0");
    return Mostra_Resumo ? Mostra_Resumo() : QStringLiteral("2");
}

void Abre_Existente(qint32 id) {
    Abre_Declaracao_Id(id);
}

// The copy is committed before the recalculation starts. A failed copy returns to the window, but
// a failed recalculation only warns, because the new declaration already exists.
FimNova Copia_E_Recalcula(int operacao, const Classificacao& c) {
    TelaAtual().Ampulheta(true);
    const Resultado r = Copia_Declaracao(operacao, c);
    if (!r.ok()) {
        Informa_Falha(r.descricao);
        return FimNova::Volta;
    }
    const bool alteracao = operacao == 7 || operacao == 9;
    Registra_Feito(alteracao ? QStringLiteral("A declaração foi alterada") : QStringLiteral("A declaração foi copiada"));
    // Only situation "0" is recalculated; other declarations go straight to the end.
    if (Declaracao_Atual.In_Situacao_Declaracao == "0") {
        // Copies 2 and 4, whose profiles agree in the compared part, call Recalcula(false).
        // Operations 3, 5, 7 and 9 call Recalcula(true).
        const bool soCache = operacao == 2 || operacao == 4;
        Recalculando_Declaracao = soCache;
        QString falha;
        try {
            if (!Recalcula(!soCache))
                falha = QStringLiteral("Uma ou mais fichas não foram recalculadas.");
        } catch (const db::Erro& e) {
            falha = Motivo_Da_Falha(e);
        } catch (const std::exception& e) {
            falha = Motivo_Da_Falha(e);
        }
        if (!falha.isEmpty()) {
            // The new declaration is written and stays open; the user is told that its
            // computed lines may not follow the new choices yet.
            Recalculando_Declaracao = false;
            TelaAtual().Ampulheta(false);
            Mensagem(QStringLiteral("000177"), vbExclamation, QStringLiteral("Nova Declaração"),
                     alteracao ? QStringLiteral("alterada") : QStringLiteral("copiada"), falha);
        }
    }
    TelaAtual().Ampulheta(false);
    return FimNova::Conclui;
}

} // namespace

// Each case asks its questions before it writes, so a refusal costs nothing. Volta keeps the
// window open, Fecha leaves the present declaration open, and Conclui means Declaracao_Atual is
// now the chosen one.
FimNova Grava_NovaDeclaracao() {
    RegNovaDeclaracao& d = DadosNovaDeclaracao;
    const QString titulo = QStringLiteral("Nova Declaração");
    const int info = vbInformation;
    Classificacao c;
    try {
        c = Verifica_DeclaracaoExistente();
    } catch (const db::Erro& e) {
        Informa_Falha(Texto_Erro_Banco(e));
        return FimNova::Volta;
    }

    try {
        switch (c.valor) {
        case 0: {
            if (d.In_Situacao_Declaracao == "1" &&
                Mensagem(QStringLiteral("000170"), vbOKCancel + info, titulo, AnoExercicioAtual) != vbOK)
                return FimNova::Volta;
            // No "1" in the string means no economic information was marked, and the user must
            // confirm going on without it.
            if (!Monta_InformacoesEconomicas(d).contains(QLatin1Char('1')) &&
                Mensagem(QStringLiteral("000045"), vbYesNo + info, titulo) == vbNo)
                return FimNova::Volta;
            const QString pasta = Ano_Anterior.Localiza_DeclaracaoAnterior
                                      ? Ano_Anterior.Localiza_DeclaracaoAnterior(d.Nu_CNPJ)
                                      : QString();
            // Stays vbNo when no previous declaration is found, so the creation goes on without a
            // question and without registration data.
            int resposta = vbNo;
            if (!pasta.isEmpty())
                resposta = Mensagem(QStringLiteral("000172"), vbYesNoCancel + info, titulo,
                                    QStringLiteral("na pasta ") + pasta);
            // The search may have left the previous database open, so cancelling closes it here.
            // The normal path closes it after Cria_Declaracao, which still needs it for the
            // carry-over.
            if (resposta == vbCancel) {
                if (Ano_Anterior.Fecha_BancoAnterior)
                    Ano_Anterior.Fecha_BancoAnterior(pasta);
                return FimNova::Volta;
            }
            bool bens = false;
            // The assets are offered only for situation "0", and also when the user has just
            // answered No to the registration data.
            if (!pasta.isEmpty() && d.In_Situacao_Declaracao == "0" && Ano_Anterior.Tem_BensExteriorAnterior &&
                Ano_Anterior.Tem_BensExteriorAnterior(pasta))
                bens = Mensagem(QStringLiteral("000173"), vbYesNo + info, titulo,
                                QStringLiteral("na pasta ") + pasta) == vbYes;
            TelaAtual().Ampulheta(true);
            const Resultado r = Cria_Declaracao(0, resposta == vbYes ? pasta : QString(), bens);
            // Runs before the result is tested, so the previous database is closed on failure too.
            if (!pasta.isEmpty() && Ano_Anterior.Fecha_BancoAnterior)
                Ano_Anterior.Fecha_BancoAnterior(pasta);
            if (!r.ok()) {
                Informa_Falha(r.descricao);
                return FimNova::Volta;
            }
            Registra_Feito(QStringLiteral("A declaração foi incluída"));
            TelaAtual().Ampulheta(false);
            return FimNova::Conclui;
        }
        case 1: {
            const int resposta =
                d.In_Situacao_Declaracao == "0"
                    ? Mensagem(QStringLiteral("000175"), vbYesNoCancel + info, titulo, QStringLiteral("na pasta"))
                    : Mensagem(QStringLiteral("000171"), vbYesNoCancel + info, titulo, AnoExercicioAtual);
            // An answer of 0, which is no button, counts as a cancel.
            if (resposta == vbCancel || resposta == 0)
                return FimNova::Volta;
            TelaAtual().Ampulheta(true);
            // Yes takes the company columns and the representative from the existing row; No
            // starts a blank declaration.
            const Resultado r = Cria_Declaracao(resposta == vbYes ? c.existente : 0, QString(), false);
            if (!r.ok()) {
                Informa_Falha(r.descricao);
                return FimNova::Volta;
            }
            Registra_Feito(QStringLiteral("A declaração foi incluída"));
            TelaAtual().Ampulheta(false);
            return FimNova::Conclui;
        }
        case 2: case 3: case 4: case 5: {
            const bool iguais = c.valor == 2 || c.valor == 4;
            const QString r = iguais ? Resumo("000180", "000185", "&Incluir")
                                     : Resumo("000190", "000200", "&Incluir");
            if (r == QLatin1String("4"))
                return Copia_E_Recalcula(c.valor, c);
            if (r == QLatin1String("3")) {
                // With 2 and 3 the CNPJ is that of the declaration already open, so closing the
                // window is enough; 4 and 5 have to open the matched row.
                if (c.valor <= 3)
                    return FimNova::Fecha;
                Abre_Existente(c.existente);
                return FimNova::Conclui;
            }
            return FimNova::Volta;
        }
        // Same identity and same profile: there is nothing to write, only the existing declaration
        // to go to.
        case 6: case 8: {
            const int r = Mensagem(QStringLiteral("000160"), vbOKCancel + info, titulo,
                                   Formata_Arroba(d.Nu_CNPJ, MascaraCNPJ),
                                   d.In_Situacao_Declaracao == "0"
                                       ? QStringLiteral("Normal")
                                       : QStringLiteral("Especial em ") + AnoExercicioAtual,
                                   d.In_Retificadora == "0" ? QStringLiteral("Original")
                                                             : QStringLiteral("Retificadora"));
            if (r != vbOK)
                return FimNova::Volta;
            if (c.valor == 6)
                return FimNova::Fecha;
            Abre_Existente(c.existente);
            return FimNova::Conclui;
        }
        case 7: case 9: {
            const QString r = Resumo("000190", "000195", "A&lterar");
            if (r == QLatin1String("4"))
                return Copia_E_Recalcula(c.valor, c);
            if (r == QLatin1String("3")) {
                if (c.valor == 7)
                    return FimNova::Fecha;
                Abre_Existente(c.existente);
                return FimNova::Conclui;
            }
            return FimNova::Volta;
        }
        default:
            return FimNova::Volta;
        }
    } catch (const db::Erro& e) {
        Informa_Falha(Texto_Erro_Banco(e));
        return FimNova::Volta;
    }
}
