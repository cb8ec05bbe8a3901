/*
 * Prints the import issues of one declaration, and counts, tests for and deletes them; all of this
 * works on the ERRO_PENDENCIA rows with In_Modulo = 3. Impr_VerifImportacao loads the rows, prints
 * the page header and then each entry, opening a new page when the position has gone too far down.
 * The header hands its font size to the entries through PontosFonte, so it must run before the
 * first entry of a page. The report is started through Trabalhos_Impressao once
 * Registra_Relatorio_Importacao has run.
 */
#include "import/relatorio.h"

#include "data/banco_dados.h"
#include "shell/impressao.h"
#include "shell/mensagens.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"

#include <QList>

namespace importacao {

// The print job takes no argument, so the declaration to report on must be set here before it
// starts.
qint64 Declaracao_Pendencias = 0;

namespace {

constexpr double ColunaRegistro = 9;
constexpr double ColunaContinuacao = 17;
// Compared only between entries: one that starts at exactly 54 stays on the page, and its own
// lines are not tested.
constexpr double UltimaLinha = 54;
// Widths in characters; the first piece is shorter because it shares its line with the level's
// label.
constexpr int LarguraPrimeira = 70;
constexpr int LarguraSeguintes = 75;

struct Entrada {
    QString sequencia, chave, ordem, nivel, mensagem;
};

impressao::Impressora& P() { return Printer(); }

// The level is compared as text: "2" counts errors and "4" warnings.
int Conta(qint64 declaracao, const char* nivel) {
    return Banco_Dados
        .Valor(QStringLiteral("Select Count(*) from ERRO_PENDENCIA Where In_Declaracao = ? And In_Modulo = 3 "
                              "And In_Mensagem = ?"),
               {declaracao, QLatin1String(nivel)})
        .toInt();
}

// The issues in the order they were recorded.
QList<Entrada> LeEntradas(qint64 declaracao) {
    QList<Entrada> entradas;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from ERRO_PENDENCIA Where In_Declaracao = ? And In_Modulo = 3 Order By rowid"),
        db::dbOpenSnapshot, {declaracao});
    // Reads the row rs stands on at the time of the call, so each Entrada must be built before
    // MoveNext.
    auto campo = [&rs](const char* nome) { return rs.Valor(QString::fromLatin1(nome)).toString(); };
    for (; !rs.Eof(); rs.MoveNext())
        entradas << Entrada{campo("CO_SEQUENCIA"), campo("Co_Chave"), campo("No_Descricao"), campo("In_Mensagem"),
                            campo("No_Mensagem").trimmed()};
    return entradas;
}

// The font of the rows is the one the page header leaves: 10 points after the first
// page's legend, 11 points on the following pages.
double PontosFonte = 10;

// Keeps the size in PontosFonte so that ImprimeEntrada can set the weight again without changing
// the size.
void Fonte(double pontos, bool negrito) {
    PontosFonte = pontos;
    P().DefineFonte(QStringLiteral("Courier New"), pontos);
    P().FontBold(negrito);
}

void ImprimeEntrada(const Entrada& e) {
    Desce_Relatorio(1);
    Fonte(PontosFonte, true);
    QString registro = QStringLiteral("Registro ") + e.sequencia + QStringLiteral(" Tipo ") + e.chave;
    if (!e.ordem.trimmed().isEmpty())
        registro += QStringLiteral("  Ordem do Campo ") + e.ordem;
    Texto_Relatorio(ColunaRegistro, registro, true);
    // Any level other than "2" is labelled a warning.
    Texto_Relatorio(ColunaRegistro, e.nivel == QLatin1String("2") ? QStringLiteral("Erro - ") : QStringLiteral("Aviso - "),
          true, true);
    // The message goes on from the level's line; its following pieces are indented.
    const QStringList linhas = Quebra_Mensagem_Importacao(e.mensagem);
    // The first piece starts at CurrentX, where the label just printed ended, so nothing may be
    // printed in between.
    for (qsizetype i = 0; i < linhas.size(); ++i)
        Texto_Relatorio(i == 0 ? P().CurrentX : ColunaContinuacao, linhas[i]);
}

} // namespace

TotaisImportacao Totais_Importacao(qint64 declaracao) {
    return {Conta(declaracao, "2"), Conta(declaracao, "4")};
}

// Issues of every level count, so a declaration with warnings alone also gives true.
bool Tem_Pendencias_Importacao(qint64 declaracao) {
    return Banco_Dados
        .Valor(QStringLiteral("Select Exists (Select 1 from ERRO_PENDENCIA Where In_Declaracao = ? And In_Modulo = 3)"),
               {declaracao})
        .toBool();
}

// Issues that other modules recorded for the same declaration stay.
void Exclui_Pendencias_Importacao(qint64 declaracao) {
    Banco_Dados.Execute(QStringLiteral("Delete from ERRO_PENDENCIA Where In_Declaracao = ? And In_Modulo = 3"),
                        {declaracao});
}

QStringList Quebra_Mensagem_Importacao(const QString& mensagem) {
    const QString m = mensagem.trimmed();
    // A message of 74 characters stays whole and one of 75 is split. An empty message gives one
    // empty piece, so the list always has a first element.
    if (m.size() < LarguraSeguintes)
        return {m};
    // The first piece: up to the last blank within 70 characters, or the 70 first.
    const QString primeira = Quebra_Texto(LarguraPrimeira, m).first().texto;
    QStringList linhas{primeira.trimmed()};
    // The rest is cut by the untrimmed length of the first piece; using the trimmed length could
    // shift the cut and repeat characters. The rest is never empty, since at least 75 characters
    // lose at most 70.
    for (const LinhaQuebrada& l : Quebra_Texto(LarguraSeguintes, m.mid(primeira.size()).trimmed()))
        linhas << l.texto.trimmed();
    return linhas;
}

void CabecVerifPend(int pagina, const TotaisImportacao& totais) {
    impressao::Impressora& p = P();
    RotinaAtual = QStringLiteral("(CabecVerifPend)");
    Imprime_Identificacao_Relatorio(11, 10);
    Desce_Relatorio(1);
    // Must precede the centring below, because TextWidth measures in the current font. With a page
    // width of 80 and a title of 40, the title starts at (80 - 40) / 2 - 3 = 17.
    Fonte(11, true);
    const QString titulo = (QStringLiteral("RELAÇÃO DE ERROS DA IMPORTAÇÃO DO VORN ") + AnoExercicioAtual).trimmed();
    Texto_Relatorio((p.ScaleWidth() - p.TextWidth(titulo)) / 2 - 3, titulo, true, true);
    Direita_Relatorio(QStringLiteral("Página ") + QString::number(pagina), true);
    Desce_Relatorio(1);
    Regua_Relatorio();
    Cede_Relatorio();
    if (pagina == 1) {
        Desce_Relatorio(0.5);
        Texto_Relatorio(MargemRelatorio, QStringLiteral("ERROS:"), true);
        Fonte(10, false);
        Texto_Relatorio(MargemRelatorio, QStringLiteral("        NO REGISTRO TIPO R01 >>> IMPEDEM a importação da declaração."));
        Texto_Relatorio(MargemRelatorio, QStringLiteral("        NOS DEMAIS REGISTROS >>> IMPEDEM a importação do registro indicado."));
        Desce_Relatorio(0.25);
        const QString brancos(15, QLatin1Char(' '));
        Texto_Relatorio(MargemRelatorio, brancos + QStringLiteral("TOTAL DE AVISOS = ") + QString::number(totais.avisos), true, true);
        // Continues from CurrentX, which puts both totals on one line.
        Texto_Relatorio(p.CurrentX, brancos + QStringLiteral("TOTAL DE ERROS = ") + QString::number(totais.erros), true);
        Desce_Relatorio(0.5);
        Regua_Relatorio();
    }
    Cede_Relatorio();
}

void Impr_VerifImportacao() {
    ModuloAtual = QStringLiteral("Importação");
    RotinaAtual = QStringLiteral("(Impr_VerifImportacao)");
    Executa_Relatorio([] {
        impressao::Impressora& p = P();
        // The rows first: without them no document is started.
        const QList<Entrada> entradas = LeEntradas(Declaracao_Pendencias);
        if (entradas.isEmpty()) {
            TelaAtual().Caixa(QString::fromUtf8(TextoSemPendencia), vbInformation, Titulo_Aplicativo);
            return;
        }
        // Counted once, before printing, and passed to every header, though only page 1 shows the
        // totals.
        const TotaisImportacao totais = Totais_Importacao(Declaracao_Pendencias);
        int pagina = 1;
        CabecVerifPend(pagina, totais);
        for (const Entrada& e : entradas) {
            Cede_Relatorio();
            // Tested before the entry is printed, so a new page is opened only when an entry is
            // left to go on it.
            if (p.CurrentY > UltimaLinha) {
                p.NewPage();
                Cede_Relatorio();
                CabecVerifPend(++pagina, totais);
            }
            ImprimeEntrada(e);
        }
        p.EndDoc();
    });
}

void Registra_Relatorio_Importacao() { Trabalhos_Impressao.verifImportacao = Impr_VerifImportacao; }

} // namespace importacao
