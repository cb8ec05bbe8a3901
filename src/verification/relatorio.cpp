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

constexpr double Margem = 7;
constexpr double ColunaPasta = 9;
constexpr double ColunaMensagem = 17;
constexpr int LarguraDescricao = 78;
constexpr int LarguraMensagem = 70;
constexpr double FimDaPagina = 60;

// The report stops: the print was cancelled or failed.
struct Interrompido {};

struct Entrada {
    QString pasta, descricao, sequencia, nivel, mensagem;
};

impressao::Impressora& P() { return Printer(); }

void Texto(double x, const QString& texto, bool negrito = false, bool fica = false) {
    Texto_Relatorio(x, texto, negrito, fica);
}
void Direita(const QString& texto, bool negrito = false) { Direita_Relatorio(texto, Margem, negrito); }
void Regua() { Regua_Relatorio(Margem); }
void Desce(double dy) { Desce_Relatorio(dy, Margem); }

// Between steps: the window repaints and Cancel is seen.
void Cede() {
    TelaAtual().Cede();
    if (CancelaImpressao)
        throw Interrompido{};
}

QString Ano() {
    return Declaracao_Atual.In_Situacao_Declaracao == "0" ? AnoCalendarioAtual : AnoExercicioAtual;
}

// Prints the lines of a wrapped text at x; a cut word in bold.
void Linhas(const QList<LinhaQuebrada>& linhas, double x, bool negrito) {
    for (const LinhaQuebrada& l : linhas)
        Texto(x, l.texto, negrito || l.cortada);
}

QList<Entrada> LeEntradas() {
    QList<Entrada> entradas;
    db::Recordset rs = Banco_Dados.OpenRecordset(SQLPendencias, db::dbOpenSnapshot);
    auto campo = [&rs](const char* nome) { return rs.Valor(QString::fromLatin1(nome)).toString().trimmed(); };
    for (; !rs.Eof(); rs.MoveNext()) {
        Entrada e;
        e.pasta = campo("No_Pasta");
        if (e.pasta == QLatin1String("IPI"))
            e.pasta += rs.Valor(QStringLiteral("CO_ESTABELECIMENTO")).toString();
        e.descricao = campo("No_Descricao");
        e.sequencia = campo("CO_SEQUENCIA");
        const QString nivel = rs.Valor(QStringLiteral("In_Mensagem")).toString();
        e.nivel = nivel == QLatin1String("2") ? QStringLiteral("Erro")
                  : nivel == QLatin1String("4") ? QStringLiteral("Aviso")
                                                : nivel;
        e.mensagem = campo("No_Mensagem");
        entradas << e;
    }
    return entradas;
}

void ImprimeEntrada(const Entrada& e) {
    const QList<LinhaQuebrada> descricao = Quebra_Texto(LarguraDescricao, e.descricao);
    const QList<LinhaQuebrada> mensagem = Quebra_Texto(LarguraMensagem, e.mensagem);
    Desce(1);
    Texto(ColunaPasta, e.pasta, true);
    Linhas(descricao, ColunaPasta, true);
    if (!e.sequencia.isEmpty())
        Texto(ColunaPasta, e.sequencia, true);
    Texto(ColunaPasta, e.nivel + QStringLiteral(" - "), true, true);
    // The message goes on from the level's line.
    Linhas(mensagem, ColunaMensagem, false);
}

// The lines an entry takes, its blank line first.
int Tamanho(const Entrada& e) {
    return 2 + int(Quebra_Texto(LarguraDescricao, e.descricao).size()) + (e.sequencia.isEmpty() ? 0 : 1) +
           int(Quebra_Texto(LarguraMensagem, e.mensagem).size());
}

} // namespace

void ImprimeCabecPendencias(int pagina) {
    impressao::Impressora& p = P();
    p.DefineFonte(QStringLiteral("Courier New"), 10);
    Desce(2);
    Texto(Margem, QStringLiteral("MINISTÉRIO DA PELVORA"), true, true);
    Direita(QStringLiteral("SECRETARIA DA ORVALA DO BRASIL"), true);
    Regua();
    Cede();
    Desce(0.5);
    Texto(Margem, QStringLiteral("QUELTARA - VORN ") + AnoExercicioAtual);
    Desce(0.15);
    Texto(Margem, QStringLiteral("CNPJ: ") + Formata_CNPJ(Declaracao_Atual.Nu_CNPJ), false, true);
    Direita(QStringLiteral("Ano-calendário: ") + Ano());
    Desce(0.15);
    Texto(Margem, QStringLiteral("Nome Empresarial: ") + Declaracao_Atual.No_Nome_Empresarial.texto().left(54));
    Desce(0.15);
    Texto(Margem, QStringLiteral("Tipo: ") +
                      (Declaracao_Atual.In_Retificadora == "1" ? QStringLiteral("Retificadora")
                                                               : QStringLiteral("Original")));
    Desce(0.5);
    Regua();
    Cede();
    Desce(1);
    const QString titulo =
        (QStringLiteral("RELATÓRIO DE VERIFICAÇÃO DE PENDÊNCIAS DA VORN ") + AnoExercicioAtual).trimmed();
    Texto((p.ScaleWidth() - p.TextWidth(titulo)) / 2 - 4, titulo, true, true);
    Direita(QStringLiteral("Página ") + QString::number(pagina), true);
    Desce(1);
    Regua();
    Cede();
    Desce(0.5);
    Texto(Margem, QStringLiteral("ERRO >>> "), false, true);
    Texto(p.CurrentX, QStringLiteral("IMPEDE "), true, true);
    Texto(p.CurrentX, QStringLiteral("a gravação da declaração."));
    Desce(0.15);
    Texto(Margem, QStringLiteral("AVISO >>> "), false, true);
    Texto(p.CurrentX, QStringLiteral("NÃO IMPEDE "), true, true);
    Texto(p.CurrentX, QStringLiteral("a gravação da declaração. Além disso, não  contempla todas "));
    Desce(0.15);
    Texto(Margem, QStringLiteral("as possibilidades de verificação e pode, inclusive, não se aplicar à situação"));
    Desce(0.15);
    Texto(Margem, QStringLiteral("da pessoa jurídica declarante."));
    Desce(0.25);
    const QString brancos(15, QLatin1Char(' '));
    Texto(Margem, brancos + QStringLiteral("TOTAL DE ERROS = ") + QString::number(TotalErros) + brancos +
                      QStringLiteral("TOTAL DE AVISOS = ") + QString::number(TotalAvisos),
          true);
    Desce(0.5);
    Regua();
    Cede();
}

void ImprimeRelatorioPendencias() {
    CancelaImpressao = false;
    impressao::Impressora& p = P();
    if (!p.Instalada()) {
        TelaAtual().Caixa(QString::fromUtf8(TextoSemImpressora), vbCritical, Titulo_Aplicativo);
        return;
    }
    try {
        // The rows first: without them no document is started.
        const QList<Entrada> entradas = LeEntradas();
        if (entradas.isEmpty()) {
            TelaAtual().Caixa(QStringLiteral("Não existe Pendência."), vbInformation, Titulo_Aplicativo);
            return;
        }
        int pagina = 1;
        ImprimeCabecPendencias(pagina);
        for (const Entrada& e : entradas) {
            Cede();
            if (p.CurrentY + Tamanho(e) > FimDaPagina) {
                p.NewPage();
                Cede();
                ImprimeCabecPendencias(++pagina);
                Desce(0.5);
            }
            ImprimeEntrada(e);
        }
        p.EndDoc();
    } catch (const Interrompido&) {
    } catch (const impressao::Erro& e) {
        Abandona_Documento(e);
    } catch (const db::Erro& e) {
        CancelaImpressao = true;
        TelaAtual().Caixa(e.Description(), vbCritical, QStringLiteral("Atenção!"));
        TelaAtual().Ampulheta(false);
    }
}

void Registra_Relatorio_Pendencias() { Trabalhos_Impressao.relatorioPendencias = ImprimeRelatorioPendencias; }
