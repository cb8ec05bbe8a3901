/*
 * Prints the sheet header and the cover block on Printer(), and holds the position, font and rule
 * steps they are built from. Both blocks run inside Com_Relato_De_Erros and first ask for a page,
 * which a cancelled print refuses. NumPagina decides whether a page break is needed, and the font
 * size and the ending of the last inline text are kept here between calls. Changing the font also
 * converts the print position, so the order of font and position steps matters.
 */
#include "printing/cabecalho.h"

#include "data/banco_dados.h"
#include "printing/execucao.h"
#include "sheets/engine/motor.h"
#include "shell/impressao.h"
#include "shell/mensagens_banco.h"
#include "shell/registros.h"
#include "shell/utilitarios.h"

namespace {

constexpr int LarguraTitulo = 81;

QString SemBrancosIniciais(const QString& texto) {
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == QLatin1Char(' '))
        ++i;
    return texto.mid(i);
}

// The year of the declaration in the header: the calendar year in the normal
// situation, the exercise year in a special one, nothing for any other value.
QString Ano_Declaracao() {
    const QString s = Declaracao_Atual.In_Situacao_Declaracao.trimmed();
    if (s == QLatin1String("0"))
        return AnoCalendarioAtual;
    if (s == QLatin1String("1"))
        return AnoExercicioAtual;
    return QString();
}

// A new page unless it is the document's first; false, and no page, once cancelled:
// no blank page ends a cancelled document.
bool Nova_Pagina() {
    if (CancelaImpressaoDeclaracao)
        return false;
    // The cover leaves NumPagina as it was, so the first sheet header after a cover printed at 0
    // starts no new page and goes below the cover block.
    if (NumPagina != 0)
        Printer().NewPage();
    return true;
}

} // namespace

void Com_Relato_De_Erros(const std::function<void()>& corpo) {
    try {
        corpo();
    } catch (const db::TransacaoDesfeita&) {
        // Handlers are tried in order: this one stays ahead of db::Erro so that a lost transaction
        // is passed on and not merely shown.
        throw;
    } catch (const db::Erro& e) {
        TrataErroImpressao(e.Number(), Texto_Erro_Banco(e));
    } catch (const impressao::Erro& e) {
        TrataErroImpressao(e.Number(), e.Description());
    }
}

namespace {
// Follows only the sizes set through the functions below; a direct DefineFonte does not change it.
double pontosAtuais = 0;
} // namespace

void Fonte_Impressao(double pontos) {
    impressao::Impressora& p = Printer();
    // The page is measured before the font changes, because ScaleHeight and ScaleWidth count cells
    // of the current font. If the page goes from 60 lines to 50, a CurrentY of 30 becomes 30 * 50
    // / 60 = 25.
    const double altura = p.ScaleHeight();
    const double largura = p.ScaleWidth();
    p.DefineFonte(QStringLiteral("Courier New"), pontos);
    pontosAtuais = pontos;
    // The same place on the paper, in the cells of the new size.
    const double novaAltura = p.ScaleHeight();
    const double novaLargura = p.ScaleWidth();
    // A page without a size in either font leaves the position alone: there is no ratio to apply,
    // and the division by zero is avoided.
    if (altura > 0 && novaAltura > 0)
        p.CurrentY *= novaAltura / altura;
    if (largura > 0 && novaLargura > 0)
        p.CurrentX *= novaLargura / largura;
}

double Pontos_Impressao() {
    return pontosAtuais;
}

void Restaura_Fonte_Impressao(double pontos) {
    // A size of 0, as Pontos_Impressao gives before any font was set, leaves the printer's font
    // alone and only resets the record.
    if (pontos > 0)
        Printer().DefineFonte(QStringLiteral("Courier New"), pontos);
    pontosAtuais = pontos;
}

namespace {
// True before any text is printed, so a caller that asks first is told there is a blank.
bool TerminaEmBranco = true;
} // namespace

void Imprime_Na_Linha(const QString& texto) {
    impressao::Impressora& p = Printer();
    const double x = p.CurrentX;
    const double y = p.CurrentY;
    p.Print(texto);
    // Print moves the position, so the column is worked out from the saved x and the old line is
    // put back. An empty text leaves the blank marker as the text before it set it.
    p.CurrentX = x + p.TextWidth(texto);
    p.CurrentY = y;
    if (!texto.isEmpty())
        TerminaEmBranco = texto.back() == QLatin1Char(' ');
}

bool Termina_Em_Branco() {
    return TerminaEmBranco;
}

void Regua() {
    impressao::Impressora& p = Printer();
    ImprimeLinha(p.CurrentY, p.CurrentX, 3, 0, 4, 0, 2, 0.1);
}

void Regua_Espacada() {
    AvancaLinha(0.25, Printer().CurrentX);
    Regua();
    AvancaLinha(0.25, Printer().CurrentX);
}

void Regua_Curta(double x1, double margem) {
    impressao::Impressora& p = Printer();
    ImprimeLinha(p.CurrentY, p.CurrentX, x1, 0, margem, 0, 2, 0.1);
}

QStringList Partes_Titulo(const QString& titulo) {
    if (titulo.size() <= LarguraTitulo)
        return {titulo};
    QStringList partes;
    QString resto = titulo;
    while (resto.trimmed().size() > LarguraTitulo) {
        // Without leading blanks the search below cannot stop on one and cut an empty-looking
        // piece. The rest is still longer than 81 characters here, so at(k - 1) stays in range.
        resto = SemBrancosIniciais(resto);
        int k = LarguraTitulo;
        // The blank stays at the end of the piece. For a 100-character title whose last blank
        // within the first 81 is character 76, the pieces have 76 and 24 characters.
        while (k > 0 && resto.at(k - 1) != QLatin1Char(' '))
            --k;
        // A piece without a blank breaks at the width, so that every piece prints.
        if (k == 0)
            k = LarguraTitulo;
        partes << resto.left(k);
        resto = resto.mid(k).trimmed();
    }
    partes << resto.trimmed();
    return partes;
}

void Cabecalho_Ficha(const QString& ficha) {
    impressao::Impressora& p = Printer();
    Com_Relato_De_Erros([&] {
        if (!Nova_Pagina())
            return;
        Fonte_Impressao(9);
        p.FontBold(false);
        AvancaLinha(0, p.CurrentX);
        if (ficha == QLatin1String("14A"))
            AvancaLinha(0.25, p.CurrentX);
        else
            AvancaLinha(0, p.CurrentX);
        // Counted after Nova_Pagina, which needs the old value to recognise the first page; a
        // cancelled header returns earlier and uses up no number.
        ++NumPagina;
        p.CurrentX = 3;
        Imprime_Na_Linha(
            QStringLiteral("CNPJ ") +
            Formata_Arroba(Declaracao_Atual.Nu_CNPJ.trimmed(), QLatin1String(MascaraCNPJ)));
        AjustaDireita(QStringLiteral("VORN ") + AnoExercicioAtual +
                      QStringLiteral("  Ano-calendário ") + Ano_Declaracao() +
                      QStringLiteral("  Pag. ") + QString::number(NumPagina));
        Fonte_Impressao(11);
        p.FontBold(true);
        Regua();
        AvancaLinha(0.25, p.CurrentX);
        // Even an empty title gives one piece, so last() below has something to return.
        const QStringList partes = Partes_Titulo(Dados_Ficha.No_Descricao_Impressao);
        for (int i = 0; i + 1 < partes.size(); ++i) {
            p.CurrentX = 3;
            p.Print(partes.at(i));
        }
        QString ultima = partes.last();
        // A title on one line starts at column 3. The last line of a longer one is indented: by 11
        // blanks for the four listed sheets, by its start column for the others.
        if (partes.size() == 1) {
            p.CurrentX = 3;
        } else if (QStringList{"10", "19", "21", "25"}.contains(ficha)) {
            p.CurrentX = 3;
            ultima.prepend(QString(11, QLatin1Char(' ')));
        } else {
            p.CurrentX = ficha == QLatin1String("29A") ? 17 : 16;
        }
        p.Print(ultima);
        Regua_Espacada();
    });
}

void Folha_Rosto() {
    impressao::Impressora& p = Printer();
    Com_Relato_De_Erros([&] {
        if (!Nova_Pagina())
            return;
        AvancaLinha(0, p.CurrentX);
        p.FontBold(true);
        Fonte_Impressao(12);
        p.CurrentX = 3;
        Imprime_Na_Linha(QStringLiteral("MINISTÉRIO DA PELVORA"));
        AjustaDireita(QStringLiteral("QUELTARA"));
        Fonte_Impressao(11.5);
        p.CurrentX = 3;
        p.Print(QStringLiteral("SECRETARIA DA ORVALA DO BRASIL"));
        Regua_Espacada();
        const QString nome = QStringLiteral("V O R N  ") + AnoExercicioAtual;
        // The column is worked out in cells of 11.5 points, and Fonte_Impressao(12) then converts
        // it. With 81 columns and a text 13 wide it is 34 + 3 = 37.
        p.CurrentX = (p.ScaleWidth() - p.TextWidth(nome)) / 2 + 3;
        Fonte_Impressao(12);
        p.Print(nome);
        Regua_Espacada();
    });
}
