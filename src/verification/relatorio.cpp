/*
 * Prints the issues selected by SQLPendencias, with the totals the last finished verification left
 * in TotalErros and TotalAvisos. All rows are read into Entrada values before printing starts.
 * Each entry is then measured by Tamanho, moved to a new page if it would not fit, and printed by
 * ImprimeEntrada. Those two must agree line for line, or the page break falls in the wrong place.
 */
#include "verification/relatorio.h"

#include "data/banco_dados.h"
#include "shell/impressao.h"
#include "shell/mensagens.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "verification/verificacao.h"

#include <QList>

namespace {

constexpr double ColunaPasta = 9;
constexpr double ColunaMensagem = 17;
// Both widths are used for measuring and for printing; change them here and not at one of the
// calls.
constexpr int LarguraDescricao = 78;
constexpr int LarguraMensagem = 70;
// Compared with CurrentY plus a count of lines, so it relies on one text line being one unit high.
constexpr double FimDaPagina = 60;

struct Entrada {
    QString pasta, descricao, sequencia, nivel, mensagem;
};

impressao::Impressora& P() { return Printer(); }

// Prints the lines of a wrapped text at x; a cut word in bold.
void Linhas(const QList<LinhaQuebrada>& linhas, double x, bool negrito) {
    for (const LinhaQuebrada& l : linhas)
        Texto_Relatorio(x, l.texto, negrito || l.cortada);
}

QList<Entrada> LeEntradas() {
    QList<Entrada> entradas;
    db::Recordset rs = Banco_Dados.OpenRecordset(SQLPendencias, db::dbOpenSnapshot);
    // Holds the recordset by reference, so it reads whichever row the loop has reached.
    auto campo = [&rs](const char* nome) { return rs.Valor(QString::fromLatin1(nome)).toString().trimmed(); };
    for (; !rs.Eof(); rs.MoveNext()) {
        Entrada e;
        e.pasta = campo("No_Pasta");
        // Appended untrimmed because the stored text brings its own separator: "IPI" and " / 0001"
        // give "IPI / 0001".
        if (e.pasta == QLatin1String("IPI"))
            e.pasta += rs.Valor(QStringLiteral("CO_ESTABELECIMENTO")).toString();
        e.descricao = campo("No_Descricao");
        e.sequencia = campo("CO_SEQUENCIA");
        const QString nivel = rs.Valor(QStringLiteral("In_Mensagem")).toString();
        // GravaPendencia writes only "2", "4" or null; any other stored level is printed as it is.
        e.nivel = nivel == QLatin1String("2") ? QStringLiteral("Erro")
                  : nivel == QLatin1String("4") ? QStringLiteral("Aviso")
                                                : nivel;
        e.mensagem = campo("No_Mensagem");
        entradas << e;
    }
    return entradas;
}

// Any line added or removed here must be matched in Tamanho.
void ImprimeEntrada(const Entrada& e) {
    const QList<LinhaQuebrada> descricao = Quebra_Texto(LarguraDescricao, e.descricao);
    const QList<LinhaQuebrada> mensagem = Quebra_Texto(LarguraMensagem, e.mensagem);
    Desce_Relatorio(1);
    Texto_Relatorio(ColunaPasta, e.pasta, true);
    Linhas(descricao, ColunaPasta, true);
    if (!e.sequencia.isEmpty())
        Texto_Relatorio(ColunaPasta, e.sequencia, true);
    // The last argument keeps the position on this line, so the first message line prints beside
    // the level.
    Texto_Relatorio(ColunaPasta, e.nivel + QStringLiteral(" - "), true, true);
    // The message goes on from the level's line.
    Linhas(mensagem, ColunaMensagem, false);
}

// The lines an entry takes, its blank line first.
int Tamanho(const Entrada& e) {
    // The 2 stands for the blank line and the folder. A one-line description, a sequence and a
    // two-line message make 2 + 1 + 1 + 2 = 6; the level adds nothing, as it shares the first
    // message line.
    return 2 + int(Quebra_Texto(LarguraDescricao, e.descricao).size()) + (e.sequencia.isEmpty() ? 0 : 1) +
           int(Quebra_Texto(LarguraMensagem, e.mensagem).size());
}

} // namespace

void ImprimeCabecPendencias(int pagina) {
    impressao::Impressora& p = P();
    Imprime_Identificacao_Relatorio(10, 10);
    Desce_Relatorio(1);
    const QString titulo =
        (QStringLiteral("RELATÓRIO DE VERIFICAÇÃO DE PENDÊNCIAS DA VORN ") + AnoExercicioAtual).trimmed();
    // Centred, then moved 4 units left; the line is kept open so that the page number can go at
    // its right end.
    Texto_Relatorio((p.ScaleWidth() - p.TextWidth(titulo)) / 2 - 4, titulo, true, true);
    Direita_Relatorio(QStringLiteral("Página ") + QString::number(pagina), true);
    Desce_Relatorio(1);
    Regua_Relatorio();
    Cede_Relatorio();
    Desce_Relatorio(0.5);
    Texto_Relatorio(MargemRelatorio, QStringLiteral("ERRO >>> "), false, true);
    // Starting at CurrentX continues the sentence where the last piece ended, which lets one line
    // mix styles.
    Texto_Relatorio(p.CurrentX, QStringLiteral("IMPEDE "), true, true);
    Texto_Relatorio(p.CurrentX, QStringLiteral("a gravação da declaração."));
    Desce_Relatorio(0.15);
    Texto_Relatorio(MargemRelatorio, QStringLiteral("AVISO >>> "), false, true);
    Texto_Relatorio(p.CurrentX, QStringLiteral("NÃO IMPEDE "), true, true);
    Texto_Relatorio(p.CurrentX, QStringLiteral("a gravação da declaração. Além disso, não  contempla todas "));
    Desce_Relatorio(0.15);
    Texto_Relatorio(MargemRelatorio, QStringLiteral("as possibilidades de verificação e pode, inclusive, não se aplicar à situação"));
    Desce_Relatorio(0.15);
    Texto_Relatorio(MargemRelatorio, QStringLiteral("da pessoa jurídica declarante."));
    Desce_Relatorio(0.25);
    const QString brancos(15, QLatin1Char(' '));
    // These are the totals of the run and not of the page, so every header shows the same figures.
    Texto_Relatorio(MargemRelatorio, brancos + QStringLiteral("TOTAL DE ERROS = ") + QString::number(TotalErros) + brancos +
                      QStringLiteral("TOTAL DE AVISOS = ") + QString::number(TotalAvisos),
          true);
    Desce_Relatorio(0.5);
    Regua_Relatorio();
    Cede_Relatorio();
}

void ImprimeRelatorioPendencias() {
    Executa_Relatorio([] {
        impressao::Impressora& p = P();
        // The rows first: without them no document is started.
        const QList<Entrada> entradas = LeEntradas();
        if (entradas.isEmpty()) {
            TelaAtual().Caixa(QString::fromUtf8(TextoSemPendencia), vbInformation, Titulo_Aplicativo);
            return;
        }
        int pagina = 1;
        ImprimeCabecPendencias(pagina);
        for (const Entrada& e : entradas) {
            Cede_Relatorio();
            // An entry may end exactly on the limit: with 6 lines it still fits at 54, while at
            // 54.5 it moves to a new page.
            if (p.CurrentY + Tamanho(e) > FimDaPagina) {
                p.NewPage();
                Cede_Relatorio();
                ImprimeCabecPendencias(++pagina);
                Desce_Relatorio(0.5);
            }
            ImprimeEntrada(e);
        }
        // Closes the document after the last entry. The early return above never reaches it,
        // having started none.
        p.EndDoc();
    });
}

void Registra_Relatorio_Pendencias() { Trabalhos_Impressao.relatorioPendencias = ImprimeRelatorioPendencias; }
