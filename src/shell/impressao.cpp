#include "impressao.h"

#include "data/banco_dados.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/protecao.h"

namespace {

// The printer that is not there.
class SemImpressora : public impressao::Impressora {
  public:
    bool Instalada() const override { return false; }
    double ScaleWidth() const override { return 0; }
    double ScaleHeight() const override { return 0; }
    void DefineFonte(const QString&, double) override {}

  protected:
    void desenhaTexto(double, double, const QString&, bool) override { falha(); }
    void desenhaLinha(double, double, double, double, int) override { falha(); }
    void novaPagina() override { falha(); }
    // Ending or abandoning a document does nothing here, while drawing text or lines and starting
    // a page throw.
    void terminaDocumento() override {}
    void abandonaDocumento() override {}

  private:
    // Throws with the number that Texto_Erro_Impressao maps to its fixed printer message, so a
    // handler going through that function shows that message and not this description.
    [[noreturn]] static void falha() {
        throw impressao::Erro(impressao::ErroImpressora, QString::fromUtf8(TextoSemImpressora));
    }
};

// Not owned: whoever installs a printer must keep it alive until another one, or null, replaces
// it.
impressao::Impressora* impressoraAtual = nullptr;

} // namespace

void Avisa_Sem_Impressora(const QString& titulo) {
    TelaAtual().Caixa(QString::fromUtf8(TextoSemImpressora), vbCritical, titulo);
    TelaAtual().Caixa(QString::fromUtf8(TextoImprimirEmPdf), vbInformation, titulo);
}

QString Texto_Impresso_Em_Arquivo(const QString& arquivo) {
    return QStringLiteral("O documento foi gravado no arquivo PDF\n%1").arg(arquivo);
}

bool CancelaImpressao = false;
int TipoImpressao = 0;
TrabalhosImpressao Trabalhos_Impressao;

// Setting null through DefineImpressora brings the uninstalled printer back. The reference belongs
// to the printer installed at the time of the call, so it must not be kept across a change of
// printer.
impressao::Impressora& Printer() {
    static SemImpressora nenhuma;
    return impressoraAtual ? *impressoraAtual : nenhuma;
}

void DefineImpressora(impressao::Impressora* impressora) { impressoraAtual = impressora; }

void Executa_Trabalho_Impressao(int tipo) {
    const TrabalhosImpressao& t = Trabalhos_Impressao;
    switch (tipo) {
    case ImpressaoPendencias:
        // Calling an empty std::function would throw std::bad_function_call, hence the test before
        // each job.
        if (t.relatorioPendencias)
            t.relatorioPendencias();
        break;
    case ImpressaoRecibo: {
        if (t.impressaoRecibo)
            t.impressaoRecibo();
        // The model is read only after the receipt job returns. With no provider it is an empty
        // string, which like "0" matches none of the accepted models and prints no notice.
        const QString modelo = t.modeloNotificacao ? t.modeloNotificacao() : QString();
        // A cancelled or failed receipt is not followed by its notice.
        if (!CancelaImpressao &&
            (modelo == QLatin1String("1") || modelo == QLatin1String("2") ||
             modelo == QLatin1String("3")) &&
            t.imprimeNotificacao)
            t.imprimeNotificacao(modelo.toInt());
        break;
    }
    case ImpressaoImportacao:
        if (t.verifImportacao)
            t.verifImportacao();
        break;
    default:
        break;
    }
}

// The printer error is tested first, then the file errors that have a catalogue code; other errors
// fall back to their own description.
QString Texto_Erro_Impressao(int numero, const QString& descricao) {
    if (numero == impressao::ErroImpressora)
        return QStringLiteral("Não foi possível imprimir, verifique a impressora.");
    if (!Codigo_Erro_Arquivo(numero).isEmpty())
        return Texto_Erro_Arquivo(numero, descricao);
    return numero != 0 ? descricao : QString();
}

void TrataErroImpressao(int numero, const QString& descricao) {
    if (const QString texto = Texto_Erro_Impressao(numero, descricao); !texto.isEmpty())
        Avisa_Falha(texto, QStringLiteral("Atenção!"));
    // The pointer is restored even when the error number is 0 and no box was shown.
    TelaAtual().Ampulheta(false);
}

void Abandona_Documento(const impressao::Erro& erro) {
    // The flag is set before the message, so a second failure, or one that follows a cancel, shows
    // no further box.
    if (!CancelaImpressao) {
        CancelaImpressao = true;
        TrataErroImpressao(erro.Number(), erro.Description());
    }
    // An error raised while discarding the document is swallowed, since the failure that led here
    // has already been handled.
    try {
        Printer().KillDoc();
    } catch (const impressao::Erro&) {
    }
    Printer().FontBold(false);
}

void AjustaDireita(const QString& texto, FalhaImpressao falha) {
    RotinaAtual = QStringLiteral("(AjustaDireita)");
    try {
        impressao::Impressora& p = Printer();
        // On a page 80 cells wide, a text 10 cells wide starts at 80 - 10 - 1 = 69.
        p.CurrentX = p.ScaleWidth() - p.TextWidth(texto) - 1;
        p.Print(texto);
    } catch (const impressao::Erro& e) {
        if (falha == FalhaImpressao::Propaga)
            throw;
        TrataErroImpressao(e.Number(), e.Description());
    }
}

void PosicaoImpressao(double dy, double x) {
    RotinaAtual = QStringLiteral("(PosicaoImpressao)");
    impressao::Impressora& p = Printer();
    p.CurrentY += dy;
    p.CurrentX = x;
}

void AvancaLinha(double dy, double x) {
    impressao::Impressora& p = Printer();
    // Printing an empty text is what ends the line; moving CurrentY alone does not.
    if (dy != 0)
        p.CurrentY += dy;
    else
        p.Print(QString());
    p.CurrentX = x;
}

void ImprimeLinha(double y, double x, double x1, double y1, double x2, double y2, int caneta,
                  double dy) {
    RotinaAtual = QStringLiteral("(ImprimeLinha)");
    impressao::Impressora& p = Printer();
    p.CurrentX = x;
    p.CurrentY = y;
    p.DrawWidth(caneta);
    // With x = 2, x1 = 1, x2 = 10 and a page width of 80, the rule starts at 3 and ends at 3 + 70
    // = 73.
    const double inicioX = x + x1;
    const double inicioY = y + y1;
    p.Line(inicioX, inicioY, inicioX + (p.ScaleWidth() - x2), inicioY + y2);
    p.CurrentY += dy;
}

// Width 10 splits "Nome da empresa" into "Nome da " and "empresa": a line broken at a blank keeps
// that blank, and only the last line is trimmed. An empty text still gives one empty line, and a
// width of zero or less gives the whole trimmed text as one line.
QList<LinhaQuebrada> Quebra_Texto(int largura, const QString& texto) {
    QList<LinhaQuebrada> linhas;
    QString resto = texto;
    while (resto.trimmed().size() > largura && largura > 0) {
        // Leading blanks go; then the last blank within the width.
        qsizetype i = 0;
        while (i < resto.size() && resto.at(i) == QLatin1Char(' '))
            ++i;
        resto = resto.mid(i);
        // Indexing is in range because the remaining text is longer than largura. Each pass
        // removes at least one character, so the loop ends.
        int k = largura;
        while (k > 0 && resto.at(k - 1) != QLatin1Char(' '))
            --k;
        if (k == 0) {
            // A word longer than the width: its first largura characters, marked as
            // cut, and the rest goes on below.
            linhas.append({resto.left(largura), true});
            resto = resto.mid(largura);
        } else {
            linhas.append({resto.left(k), false});
            resto = resto.mid(k);
        }
    }
    linhas.append({resto.trimmed(), false});
    return linhas;
}

int ImprimeTexto(int largura, const QString& texto, double coluna, int* linhas, FalhaImpressao falha) {
    int contadas = 0;
    impressao::Impressora& p = Printer();
    try {
        for (const LinhaQuebrada& l : Quebra_Texto(largura, texto)) {
            p.CurrentX = coluna;
            p.FontBold(l.cortada);
            p.Print(l.texto);
            p.FontBold(false);
            // Counted only after Print succeeds, so a line that fails is left out of the total.
            ++contadas;
        }
    } catch (const impressao::Erro& e) {
        // Bold is turned off before rethrowing or reporting, because the failure may have come in
        // the middle of a cut word.
        p.FontBold(false);
        if (falha == FalhaImpressao::Propaga)
            throw;
        TrataErroImpressao(e.Number(), e.Description());
    }
    if (linhas)
        *linhas = contadas;
    return contadas;
}

void Texto_Relatorio(double x, const QString& texto, bool negrito, bool fica) {
    impressao::Impressora& p = Printer();
    // Print ends the line, so the starting height is saved to let fica return to it and place the
    // next text beside this one.
    const double y = p.CurrentY;
    p.CurrentX = x;
    p.FontBold(negrito);
    p.Print(texto);
    p.FontBold(false);
    if (fica) {
        p.CurrentY = y;
        p.CurrentX = x + p.TextWidth(texto);
    }
}

void Direita_Relatorio(const QString& texto, bool negrito) {
    // With a page width of 80 and a text 10 cells wide, x is 80 - 10 - 7 = 63.
    Texto_Relatorio(Printer().ScaleWidth() - Printer().TextWidth(texto) - MargemRelatorio, texto, negrito);
}

void Regua_Relatorio() {
    impressao::Impressora& p = Printer();
    p.DrawWidth(2);
    p.Line(MargemRelatorio, p.CurrentY, p.ScaleWidth() - MargemRelatorio, p.CurrentY);
    p.CurrentX = MargemRelatorio;
}

void Desce_Relatorio(double dy) {
    Printer().CurrentY += dy;
    Printer().CurrentX = MargemRelatorio;
}

void Imprime_Identificacao_Relatorio(double pontosTopo, double pontosTexto) {
    impressao::Impressora& p = Printer();
    const QString fonte = QStringLiteral("Courier New");
    p.DefineFonte(fonte, pontosTopo);
    Desce_Relatorio(2);
    // Keeps the line open so that the right-aligned text below lands on the same height; the CNPJ
    // and year pair works the same way.
    Texto_Relatorio(MargemRelatorio, QStringLiteral("MINISTÉRIO DA PELVORA"), true, true);
    Direita_Relatorio(QStringLiteral("SECRETARIA DA ORVALA DO BRASIL"), true);
    Regua_Relatorio();
    // May throw RelatorioInterrompido, leaving the block half printed, so callers must let it pass
    // up to Executa_Relatorio.
    Cede_Relatorio();
    p.DefineFonte(fonte, pontosTexto);
    Desce_Relatorio(0.5);
    Texto_Relatorio(MargemRelatorio, QStringLiteral("QUELTARA - VORN ") + AnoExercicioAtual);
    Desce_Relatorio(0.15);
    Texto_Relatorio(MargemRelatorio, QStringLiteral("CNPJ: ") + Formata_CNPJ(Declaracao_Atual.Nu_CNPJ), false, true);
    // Situation "0" prints the calendar year; other values print the exercise year under the same
    // label.
    Direita_Relatorio(QStringLiteral("Ano-calendário: ") + (Declaracao_Atual.In_Situacao_Declaracao == "0"
                                                                ? AnoCalendarioAtual
                                                                : AnoExercicioAtual));
    Desce_Relatorio(0.15);
    Texto_Relatorio(MargemRelatorio,
                    QStringLiteral("Nome Empresarial: ") + Declaracao_Atual.No_Nome_Empresarial.texto().left(54));
    Desce_Relatorio(0.15);
    Texto_Relatorio(MargemRelatorio, QStringLiteral("Tipo: ") + (Declaracao_Atual.In_Retificadora == "1"
                                                                      ? QStringLiteral("Retificadora")
                                                                      : QStringLiteral("Original")));
    Desce_Relatorio(0.5);
    Regua_Relatorio();
    Cede_Relatorio();
}

void Cede_Relatorio() {
    TelaAtual().Cede();
    // Tested after yielding, so a cancel made during the yield stops the report at this step.
    if (CancelaImpressao)
        throw RelatorioInterrompido{};
}

void Executa_Relatorio(const std::function<void()>& corpo) {
    CancelaImpressao = false;
    // The flag is already cleared here, so it stays false when the report does not run for lack of
    // a printer.
    if (!Printer().Instalada()) {
        Avisa_Sem_Impressora(Titulo_Aplicativo);
        return;
    }
    try {
        corpo();
    } catch (const RelatorioInterrompido&) {
    } catch (const impressao::Erro& e) {
        Abandona_Documento(e);
    } catch (const db::Erro& e) {
        // Set here so that code testing the flag after the report sees a database failure as a
        // failed job.
        CancelaImpressao = true;
        Avisa_Falha(Texto_Erro_Banco(e), QStringLiteral("Atenção!"));
        TelaAtual().Ampulheta(false);
    }
}
