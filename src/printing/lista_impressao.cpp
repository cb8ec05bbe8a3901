/*
 * Prints lists of records as blocks on paged sheets, with the formatting and positioning helpers
 * that the sheet printers share. Imprime_Lista drives a list: it prints the heading, filters the
 * records, decides on page breaks, calls the layout's block function and finishes with totals or a
 * custom closing. Besides counting lines, it tries a block on a measuring printer that temporarily
 * replaces the current one. Drawing code must therefore reach the printer through P() or the
 * shared helpers, and must be able to run twice with the same result.
 */
#include "printing/lista_impressao.h"

#include "printing/cabecalho.h"
#include "printing/execucao.h"
#include "sheets/engine/motor.h"
#include "shell/consultas.h"
#include "shell/impressao.h"
#include "shell/utilitarios.h"

#include <algorithm>

namespace lista {

// Asks for the current printer on every call. A reference kept by drawing code would miss the swap
// made by Passa_Da_Pagina.
impressao::Impressora& P() {
    return Printer();
}

void Fonte_Bloco() {
    Fonte_Impressao(9);
    P().FontBold(false);
}

namespace {

// A printer that draws nothing and keeps how far down the page its drawing reached,
// as a fraction of the page's height in the font of each drawing. Its page is the
// real printer's, in whatever font the measured code sets.
class ImpressoraMedida : public impressao::Impressora {
public:
    // Starts from the real printer's position, weight and line width, so the trial drawing begins
    // exactly where the real one would.
    explicit ImpressoraMedida(impressao::Impressora& real)
        : real_(real), largura_(real.ScaleWidth()), altura_(real.ScaleHeight()) {
        CurrentX = real.CurrentX;
        CurrentY = real.CurrentY;
        FontBold(real.FontBold());
        DrawWidth(real.DrawWidth());
        Marca(CurrentY);
    }
    double fracao = 0; // the lowest point reached, 1 at the page's foot
    bool Instalada() const override { return true; }
    double ScaleWidth() const override { return largura_; }
    double ScaleHeight() const override { return altura_; }
    // The page's width and height are expressed in units of the current font, so the real printer
    // has to take the font and be asked again. This changes the real printer, and Passa_Da_Pagina
    // must undo it.
    void DefineFonte(const QString& familia, double pontos) override {
        real_.DefineFonte(familia, pontos);
        largura_ = real_.ScaleWidth();
        altura_ = real_.ScaleHeight();
    }
    void Fim() { Marca(CurrentY); }

protected:
    // A line of text takes one unit below y: on a page 60 high, text at 59.5 reaches 60.5, a
    // fraction of about 1.008, and does not fit.
    void desenhaTexto(double, double y, const QString&, bool) override { Marca(y + 1); }
    void desenhaLinha(double, double y1, double, double y2, int) override {
        Marca(std::max(y1, y2));
    }
    // Page and document operations do nothing, so a trial drawing cannot eject paper or end the
    // job.
    void novaPagina() override {}
    void terminaDocumento() override {}
    void abandonaDocumento() override {}

private:
    void Marca(double y) {
        // Kept as a fraction because the height changes with the font: 46 is within a page 60 high
        // but past the foot of one 45 high.
        if (altura_ > 0)
            fracao = std::max(fracao, y / altura_);
    }
    impressao::Impressora& real_;
    double largura_;
    double altura_;
};

} // namespace

// The first piece prints at the current position; its own dy and coluna are not used. The last
// piece keeps the line open so that a value can follow it. An empty label prints nothing.
void Imprime_Rotulo(const Rotulo& rotulo) {
    for (size_t i = 0; i < rotulo.size(); ++i) {
        const PedacoRotulo& r = rotulo[i];
        if (i > 0) {
            if (r.dy != 0)
                AvancaLinha(r.dy, r.coluna);
            else
                P().CurrentX = r.coluna;
        }
        if (i + 1 < rotulo.size())
            P().Print(r.texto);
        else
            Imprime_Na_Linha(r.texto);
    }
}

void Linha_Valor(const Rotulo& rotulo, const QString& valor, double coluna) {
    AvancaLinha(0.25, coluna);
    Imprime_Rotulo(rotulo);
    AjustaDireita(valor);
}

namespace {

// The totals must be in the same order and number as l.totais, since both are read with one index.
void Bloco_Totais(const LeiauteLista& l, const std::vector<motor::Valor>& totais) {
    AvancaLinha(0.25, P().CurrentX);
    Regua();
    AvancaLinha(0.25, P().CurrentX);
    AvancaLinha(0.25, 3);
    P().Print(QStringLiteral("T O T A L"));
    AvancaLinha(0.25, P().CurrentX);
    for (size_t i = 0; i < l.totais.size(); ++i) {
        AvancaLinha(0.25, 3);
        Imprime_Rotulo(l.totais[i].rotulo);
        AjustaDireita(motor::Formata_Valor(totais[i], QLatin1String(FormatoQuantia)));
    }
}

} // namespace

QString Texto(db::Recordset& rs, const QString& campo) {
    const QVariant v = rs.Valor(campo);
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Null and blank values give an empty string, not a formatted zero. Text is first read with a
// decimal point, so "1234.5" becomes the number 1234.5; other text goes to Formata_Texto.
QString Numero(const QVariant& valor, const char* figura) {
    if (valor.isNull())
        return QString();
    const QString f = QLatin1String(figura);
    if (valor.typeId() == QMetaType::QString || valor.typeId() == QMetaType::QByteArray) {
        const QString t = valor.toString().trimmed();
        if (t.isEmpty())
            return QString();
        bool ok = false;
        const double d = t.toDouble(&ok); // the database's own form, "1234.5"
        if (ok)
            return motor::Formata_Valor(d, f);
        const QString r = motor::Formata_Texto(t, f);
        // Text that comes back unchanged is taken as not being a number and prints as nothing.
        return r == t ? QString() : r;
    }
    return motor::Formata_Valor(valor.toDouble(), f);
}

QString Quantia(const QVariant& valor) {
    return Numero(valor, FormatoQuantia);
}

// The length selects the mask: 14 characters for a CNPJ and 11 for a CPF, so "12345678901" prints
// as "123.456.789-01". Other lengths give an empty string.
QString Documento(const QString& numero) {
    const QString t = numero.trimmed();
    if (t.size() == 14)
        return Formata_Arroba(t, QLatin1String(MascaraCNPJ));
    if (t.size() == 11)
        return Formata_Arroba(t, QStringLiteral("@@@.@@@.@@@-@@"));
    return QString();
}

QString Cnpj(const QString& numero) {
    const QString t = numero.trimmed();
    return t.size() == 14 ? Formata_Arroba(t, QLatin1String(MascaraCNPJ)) : QString();
}

QString Nome_Evento(const QString& codigo) {
    static const char* const nomes[] = {"",
                                        "Extinção",
                                        "Fusão",
                                        "Incorporação/Incorporada",
                                        "Incorporação/Incorporadora",
                                        "Cisão Total",
                                        "Cisão Parcial",
                                        "Desenquadramento"};
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    // The code is an index into the table above, so "5" gives "Cisão Total". Text that is not a
    // number, or a number outside 0 to 7, gives an empty string; the bound must follow the table
    // if names are added.
    return ok && n >= 0 && n <= 7 ? QString::fromUtf8(nomes[n]) : QString();
}

QString Mascara(const QString& texto, const char* mascara) {
    if (texto.trimmed().isEmpty())
        return QString();
    return Formata_Arroba(texto.trimmed(), QLatin1String(mascara));
}

// Pads without cutting: with width 3, 7 gives "007" and 1234 stays "1234". Null counts as 0 and
// gives "000".
QString Ordem(const QVariant& n, int largura) {
    return QString::number(n.toLongLong()).rightJustified(largura, QLatin1Char('0'));
}

QString Sim_Nao(const QString& resposta) {
    // An empty answer, like any answer other than "1", prints as "NÃO".
    return resposta.trimmed() == QLatin1String("1") ? QStringLiteral("SIM")
                                                      : QStringLiteral("NÃO");
}

// The code is passed as a parameter, but the field name becomes part of the condition's text, so
// callers must give real column names.
QString Nome_Codigo(const QString& tabela, const QString& campoCodigo, const QString& campoNome,
                    const QString& codigo) {
    if (codigo.trimmed().isEmpty())
        return QString();
    return Retorna_Campo(campoCodigo + QStringLiteral(" = ?"), campoNome, tabela, campoNome,
                         {codigo.trimmed()});
}

void Linha(const QString& texto, double coluna) {
    AvancaLinha(0.25, coluna);
    P().Print(texto);
}

void Inicio_Linha(const QString& texto, double coluna) {
    AvancaLinha(0.25, coluna);
    Imprime_Na_Linha(texto);
}

void Linha_Valor(const QString& rotulo, const QString& valor, double coluna) {
    Inicio_Linha(rotulo, coluna);
    AjustaDireita(valor);
}

void Desce(double dy, double coluna) {
    P().CurrentY += dy;
    P().CurrentX = coluna;
}

double Coluna(double coluna) {
    // Adds one column of space unless the last text ended in a blank. With CurrentX at 17.5 and no
    // blank, a request for 16 gives 18.5, while a request for 28 stays 28.
    return std::max(coluna, P().CurrentX + (Termina_Em_Branco() ? 0 : 1));
}

int Texto_Longo(int largura, const QString& texto, double coluna) {
    return ImprimeTexto(largura, texto, coluna);
}

// Prints the description held in Dados_Ficha, so the sheet's data must already be loaded, as
// Cabecalho does.
void Titulo_Entre_Reguas(double antes, double depois) {
    Regua();
    AvancaLinha(antes, 3);
    P().Print(Dados_Ficha.No_Descricao_Impressao);
    AvancaLinha(depois, P().CurrentX);
    Regua();
}

void Fecha_Bloco() {
    AvancaLinha(0.25, P().CurrentX);
    P().Print(QString());
}

// Null adds nothing. Text such as "1234.5" is turned into "1234,5" before Converte_Moeda reads it.
// The sum is rounded to two places at each step, so it stays in whole cents.
motor::Valor Soma(motor::Valor total, const QVariant& valor) {
    motor::Valor v;
    if (valor.isNull())
        v = motor::Valor();
    else if (valor.typeId() == QMetaType::QString)
        v = motor::Converte_Moeda(valor.toString().trimmed().replace(QLatin1Char('.'),
                                                                       QLatin1Char(',')));
    else
        v = motor::Valor::DeDouble(valor.toDouble());
    return (total + v).Arredondado(2);
}

void Cabecalho(const QString& ficha) {
    Carrega_Dados_Ficha(ficha);
    Cabecalho_Ficha(ficha);
}

// Runs corpo on the measuring printer and tells whether it would pass the foot of the page. As
// corpo runs again for the real printing, it must not move the recordset or accumulate anything.
bool Passa_Da_Pagina(const std::function<void()>& corpo) {
    impressao::Impressora& real = P();
    const double pontos = Pontos_Impressao();
    ImpressoraMedida medida(real);
    DefineImpressora(&medida);
    // Must run on every way out: the measuring printer is a local object that cannot stay
    // installed, and the trial may have changed the real printer's font size.
    const auto restaura = [&] {
        DefineImpressora(&real);
        Restaura_Fonte_Impressao(pontos);
    };
    try {
        corpo();
    } catch (...) {
        restaura();
        throw;
    }
    medida.Fim();
    restaura();
    // Drawing that ends exactly at the foot, a fraction of 1, still fits.
    return medida.fracao > 1;
}

// Reads from the recordset's current position and does not rewind it, so the caller must position
// it first. The caller's contador returns to 0 at each heading and otherwise carries on, which
// lets a list continue a page with semCabecalho set.
void Imprime_Lista(const QString& ficha, db::Recordset& rs, const LeiauteLista& l, int& contador,
                   bool semCabecalho) {
    Com_Relato_De_Erros([&] {
        try {
            if (!semCabecalho) {
                Cabecalho(ficha);
                contador = 0;
            }
            if (l.retornaNoPrimeiro && CancelaImpressaoDeclaracao)
                return;
            if (l.inicio)
                l.inicio();
            // Whether the page holds a block yet: a block taller than a whole page
            // prints where it starts rather than opening page after page.
            bool paginaVazia = !semCabecalho;
            const auto novaPagina = [&] {
                Cabecalho(ficha);
                contador = 0;
                paginaVazia = true;
                if (l.aposCabecalho)
                    l.aposCabecalho();
                return !(l.retornaNoCabecalho && CancelaImpressaoDeclaracao);
            };
            std::vector<motor::Valor> totais(l.totais.size());
            for (; !rs.Eof(); rs.MoveNext()) {
                // Leaves only the loop: totals or a closing, if the layout has them, are still
                // printed.
                if (l.cancelaPorRegistro && CancelaImpressaoDeclaracao)
                    break;
                if (l.imprime && !l.imprime(rs))
                    continue;
                // With limite 40 and passo 8, the count is 40 after five blocks: atingir breaks
                // the page there, and without it a sixth block goes in and the break comes at 48.
                const bool limite = l.atingir ? contador >= l.limite : contador > l.limite;
                // The trial drawing is skipped when the count already forces a break or when the
                // page is empty.
                if (limite || (!paginaVazia && Passa_Da_Pagina([&] { l.bloco(rs); }))) {
                    if (!novaPagina())
                        return;
                }
                const int extra = l.bloco(rs);
                paginaVazia = false;
                contador += l.passo + extra;
                // Added after the real drawing, outside the block function, so the trial drawing
                // cannot count a record twice.
                for (size_t i = 0; i < l.totais.size(); ++i)
                    totais[i] = Soma(totais[i], rs.Valor(l.totais[i].campo));
            }
            std::function<void()> fim;
            // A custom closing takes precedence over the standard totals; with neither, the list
            // ends here.
            if (l.fecho)
                fim = [&] { l.fecho(totais); };
            else if (!l.totais.empty())
                fim = [&] { Bloco_Totais(l, totais); };
            if (!fim)
                return;
            // The closing is tested by height alone, not by the line count, and is moved whole to
            // a new page if it does not fit.
            if (!paginaVazia && Passa_Da_Pagina(fim) && !novaPagina())
                return;
            fim();
        } catch (const motor::FalhaCalculo& f) {
            // A calculation failure ends the sheet where it stands, without the closing, and is
            // reported as a print error.
            TrataErroImpressao(6, f.descricao);
        }
    });
}

} // namespace lista
