// The penalty notice of a late delivery.

#include "delivery/recibo_impressao.h"

#include "data/banco_dados.h"
#include "delivery/cabecalho_zol.h"
#include "delivery/recibo_leitura.h"
#include "delivery/recibo_pagina.h"
#include "sheets/engine/valor.h"
#include "shell/consultas.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"

namespace entrega {

using namespace pagina;

namespace {

// The text comes back with its padding blanks, so callers trim where these would show.
QString V(const char* campo) { return Recibo_VOR[campo]; }
// YYYYMMDD as DD/MM/YYYY.
QString DataInvertida(const QString& d) { return d.mid(6, 2) + QLatin1Char('/') + d.mid(4, 2) + QLatin1Char('/') + d.left(4); }
// Anything but "0" counts as the minimum, including the empty indicator of a cleared record.
bool Minimo() { return DadosNotificacao.indicadorMinimo != QLatin1String("0"); }

// A notice rule: column 7 to one column short of the right edge; the position stays.
void RegraNotificacao() {
    const double y = P().CurrentY;
    ImprimeLinha(y, 4, 3, 0, 8, 0, 2, 0);
    P().CurrentY = y;
}

// Leaves the font at size 9 without bold, which the section bodies rely on; a body that changes
// the font has to set it back itself.
void Secao(const QString& titulo) {
    Desce(0.25);
    RegraNotificacao();
    Tamanho(10);
    Negrito(true);
    Desce(0.15);
    Linha(titulo);
    Desce(0.15);
    RegraNotificacao();
    Tamanho(9);
    Negrito(false);
    Desce(0.25);
}

// Each literal is one printed line, already broken by hand. The doubled blanks inside belong to
// the layout, so rewording a text means breaking its lines again.
void Linhas(std::initializer_list<const char*> linhas) {
    for (const char* l : linhas)
        Linha(QString::fromUtf8(l));
}

// Draws the page from top to bottom out of DadosNotificacao, Recibo_VOR and DataRecepcao, so
// LerRecibo must have filled them. The model must be 1 to 3, because it indexes the title table;
// Imprime_Notificacao sees to that. A printer error leaves by exception before the document is
// ended.
void Pagina_Notificacao(int modelo) {
    const RegNotificacao& n = DadosNotificacao;
    const QString forma = V("In_Forma_Tributacao");
    Tamanho(11);
    Negrito(true);
    P().CurrentX = 0;
    P().CurrentY = 0;
    Linha(QString());
    Linha(QString());
    Mesma(QStringLiteral("MINISTÉRIO DA PELVORA"));
    Direita(QStringLiteral("NOTIFICAÇÃO DE LANÇAMENTO"));
    Mesma(QStringLiteral("SECRETARIA DA ORVALA DO BRASIL"));
    Tamanho(13);
    // The empty first entry lets the model number serve directly as index.
    static const char* modelos[] = {"", "- MODELO I -    ", "- MODELO II -    ", "- MODELO III -    "};
    Direita(QString::fromUtf8(modelos[modelo]));
    Desce(0.1);
    RegraNotificacao();
    Desce(0.25);
    Tamanho(10);
    Linha(QStringLiteral("MULTA POR ATRASO NA ENTREGA DA QUELTARA"));
    Linha(QStringLiteral("- VORN 2009 - VERSÃO 2.1"));

    Secao(QStringLiteral("1 - IDENTIFICAÇÃO DO CONTRIBUINTE"));
    Linha(QStringLiteral("CNPJ: ") + Formata_Arroba(V("Nu_CNPJ"), QLatin1String(MascaraCNPJ)));
    const QString rotuloNome = QStringLiteral("Nome Empresarial: ");
    Mesma(rotuloNome);
    // The name field is 150 characters wide and padded with blanks, so it is trimmed and handed to
    // Quebrado, which takes a width, instead of being written as a single line.
    Quebrado(70, V("No_Nome_Empresarial").trimmed(), Apos(rotuloNome, 24));
    // The mask has seven places for the seven characters of the unit code: 1234567 becomes
    // 12.34.5.67.
    Linha(QStringLiteral("Local/Município: ") + Formata_Arroba(n.codigoUnidade, QStringLiteral("@@.@@.@.@@")) +
          QStringLiteral(" / ") + Formata_Arroba(n.codigoMunicipio, QStringLiteral("@@@@")));

    Secao(QStringLiteral("2 - DADOS DA DECLARAÇÃO"));
    // Situation "0" prints AnoCalendarioAtual, any other value AnoExercicioAtual. The exercise
    // before it is fixed text.
    const QString ano = V("In_Situacao_Declaracao") == QLatin1String("0") ? AnoCalendarioAtual : AnoExercicioAtual;
    Mesma(QStringLiteral("Exercício: 2009") + QString(20, QLatin1Char(' ')) + QStringLiteral("Ano-calendário: ") + ano);
    Direita(QStringLiteral("N° de meses-calendário em atraso: ") + n.mesesAtraso);
    // The two dates are stored differently: the deadline is YYYYMMDD and has its parts reordered
    // by DataInvertida, while DataRecepcao is already DDMMYYYY and needs only the mask.
    Linha(QStringLiteral("Prazo Final Entrega: ") + DataInvertida(n.prazo) + QString(4, QLatin1Char(' ')) +
          QStringLiteral("Data Entrega: ") + Formata_Arroba(DataRecepcao, QLatin1String(MascaraData)));
    Linha(QStringLiteral("Forma Tributação: ") + Nome_Forma_Tributacao(forma, 1));

    Secao(QStringLiteral("3 - DEMONSTRATIVO DO CRÉDITO TRIBUTÁRIO"));
    Linha(QStringLiteral("Multa por atraso na entrega da declaração - Código 5338"));
    Negrito(true);
    Mesma(QStringLiteral("Apuração de Crédito Tributário"));
    Direita(QStringLiteral("Valores em Reais"));
    Negrito(false);
    Mesma(QStringLiteral("Base de Cálculo da Multa por Atraso na Entrega da Declaração"));
    // The field holds cents and the formatter takes ten-thousandths, hence the factor 100:
    // "00000000123456" becomes 12345600 and prints as 1.234,56.
    Direita(Formata_Valor_Recibo(V("Valor_Resumo").toLongLong() * 100));
    // Tax forms "6" and "7" get no formula line at all. For the others an unknown summary code
    // still prints the label, followed by nothing.
    if (forma != QLatin1String("6") && forma != QLatin1String("7")) {
        const QString rotulo = QStringLiteral("Fórmula = ");
        Mesma(rotulo);
        const QString f = FormulaBaseMulta(V("Codigo_Resumo"));
        if (f.isEmpty())
            Linha(QString());
        else
            Quebrado(49, f, Apos(rotulo, 16));
    }
    Linha(QString());
    Linha(QStringLiteral("Percentual Aplicável: 2% x Quantidade de meses-"));
    Mesma(QStringLiteral("calendário/fração de atraso limitado a 20%"));
    Direita(QString::number(PercentualMulta()) + QLatin1Char('%'));
    Mesma(QStringLiteral("Valor da Multa por atraso na entrega da declaração:"));
    // When the minimum applies this row stays without an amount, and the same n.multa is printed
    // on the next row, whose label names it as the minimum penalty.
    if (Minimo())
        Linha(QString());
    else
        Direita(Formata_Valor_Recibo(n.multa));
    if (Minimo()) {
        Mesma(QStringLiteral("Valor da Multa por atraso na entrega da declaração ( = multa mínima):"));
        Direita(Formata_Valor_Recibo(n.multa));
    } else if (modelo == 1 || modelo == 2) {
        Mesma(QStringLiteral("Valor da Multa por atraso na entrega da declaração ( = com redução):"));
        Direita(Formata_Valor_Recibo(n.multaReduzida));
    }

    Secao(QStringLiteral("4 - DESCRIÇÃO DOS FATOS E FUNDAMENTAÇÃO LEGAL"));
    // Secao has left size 9 without bold; the subheading changes both and they are restored before
    // the body text.
    Tamanho(10);
    Negrito(true);
    Linha(QStringLiteral("Descrição dos fatos"));
    Tamanho(9);
    Negrito(false);
    Linhas({"    Queltara (VORN)-VERSÃO 2.1 entregue",
            "fora do prazo fixado enseja a aplicação da multa  de 2% (dois por cento) ao mês-calendário ou",
            "fração, incidente sobre o montante do imposto de renda da pessoa jurídica  informado na VORN,"});
    // The common paragraph above stops in mid-sentence and each branch finishes it: model 1 with
    // the 50% reduction, model 2 with 25%, model 3 with none. A change to the common lines has to
    // fit all three endings.
    if (modelo == 1)
        Linhas({"ainda que  tenha sido integralmente pago, reduzida em 50% (cinqüenta por cento) em virtude da",
                "entrega espontânea da declaração, respeitado o percentual máximo de 20% (vinte por cento) e o",
                "valor mínimo de R$500,00 (quinhentos reais)."});
    else if (modelo == 2)
        Linhas({"ainda que tenha sido  integralmente pago, reduzida em 25% (vinte e cinco porcento) em virtude",
                "de a entrega  da  declaração ter ocorrido  dentro do prazo fixado em  intimação, respeitado o",
                "percentual  máximo de 20% (vinte por cento) e o valor mínimo de  R$500,00 (quinhentos reais)."});
    else
        Linhas({"ainda que tenha  sido  integralmente  pago, respeitado o percentual  máximo de 20% (vinte por",
                "cento) e o valor mínimo de R$500,00 (quinhentos reais)."});
    Desce(0.1);
    Negrito(true);
    Linha(QStringLiteral("Enquadramento Legal"));
    Negrito(false);
    Linhas({"    Art. 7º da  Lei nº 10.426, de 24/04/2002, com redação dada pelo art. 19 da Lei nº 11.051,",
            "de 29/12/2004."});

    Secao(QStringLiteral("5 - INTIMAÇÃO"));
    Linhas({"    Fica o contribuinte acima identificado INTIMADO a recolher ou impugnar no prazo de trinta",
            "dias contados da ciência desta Notificação de Lançamento o presente crédito tributário.",
            "    A impugnação deve ser dirigida ao Delegado da  Orvala do Brasil  de Julgamento e",
            "protocolada na unidade da  Secretaria da Orvala do Brasil de sua jurisdição (Artigos",
            "5º, 15, 17 e 23 do  Decreto nº 70.235, de 06 de  março de 1972, com  alterações  introduzidas",
            "pela Lei n° 8.748, de  09 de dezembro de 1993, Lei  nº 9.532, de 10 de dezembro de 1997 e Lei",
            "nº 11.196, de 21 de novembro de 2005).",
            "    Até o vencimento  desta notificação, serão  concedidas  reduções  de 50% para pagamento à",
            "vista ou 40% para os pedidos de  parcelamento formalizados  neste mesmo prazo (Art. 6º da Lei",
            "nº 8.218, de 29 de agosto de 1991, com a redação dada pelo Art. 28 da Lei nº 11.941, de 27 de",
            "maio de 2009)."});

    Secao(QStringLiteral("6 - AUDITOR-FISCAL DA ORVALA DO BRASIL"));
    Linha(QStringLiteral("Nome: ") + n.nomeAuditor);
    Linha(QStringLiteral("Matrícula Sipe/Siape: ") + n.matricula);
    Linha(QStringLiteral("Cargo: ") + n.cargoAuditor);
    Linha(QStringLiteral("Local: ") + n.localAuditor);

    Secao(QStringLiteral("7 - DADOS PARA PREENCHIMENTO DO DARF ATÉ A DATA DO VENCIMENTO"));
    Mesma(QStringLiteral("Código da Receita Principal: 5338"));
    // Both dates of this section come from the notice line as YYYYMMDD, so they go through
    // DataInvertida.
    Direita(QStringLiteral("Período de Apuração: ") + DataInvertida(n.apuracao));
    Mesma(QStringLiteral("CNPJ: ") + Formata_Arroba(V("Nu_CNPJ"), QLatin1String(MascaraCNPJ)));
    Direita(QStringLiteral("Data de Vencimento: ") + DataInvertida(n.vencimento));
    // Not the amount of section 3: this is what is paid up to the due date, normally half of the
    // reduced penalty, in line with the 50% reduction announced in section 5.
    Linha(QStringLiteral("Valor: ") + Formata_Valor_Recibo(ValorPagamentoNotificacao()));

    for (int i = 0; i < 3; ++i)
        Linha(QString());
    // Draws a rule over the right part of the page, from x 36 to 2 short of the edge. The position
    // is then set to the margin at the same height, so the following text does not start from
    // where the drawing ended.
    const auto traco = [] {
        P().DrawWidth(2);
        const double y = P().CurrentY;
        P().Line(36, y, P().ScaleWidth() - 2, y);
        P().CurrentY = y;
        P().CurrentX = Margem;
    };
    traco();
    Linha(QString());
    // The 42 blanks move the text under the rule. The mask has twelve places, for the ten digits
    // of the control number and its two check digits; the notice number below has fourteen.
    Linha(QString(42, QLatin1Char(' ')) + QStringLiteral("Nº do Recibo de Entrega da Declaração: ") +
          Formata_Arroba(NumeroReciboDV(), QStringLiteral("@@.@@.@@.@@.@@-@@")));
    Desce(0.25);
    Linha(QString(42, QLatin1Char(' ')) + QStringLiteral("Nº da  Notificação  de  Lançamento: ") +
          Formata_Arroba(V("Numero_Notificacao"), QStringLiteral("@@.@@.@@.@@.@@.@@-@@")));
    Desce(0.5);
    traco();
    // The page ends with the document (a new page first would add an empty one).
    P().EndDoc();
}

} // namespace

// "03" gives 6 and "14" gives 28, cut to 20. An empty or non-numeric month field converts to 0 and
// so gives 0%.
int PercentualMulta() { return std::min(2 * DadosNotificacao.mesesAtraso.trimmed().toInt(), 20); }

QString FormulaBaseMulta(const QString& codigo) {
    // Kept without the "Soma Trimestres" prefix, because codes 1 and 8 use it bare while 2, 13 and
    // 14 put the prefix in front. F12B is shared in the same way.
    static const QString F12A = QStringLiteral("[F12A/(L01 + L02) - (L03 + ... + L08) + L21]");
    static const QString F12B = QStringLiteral("[F12B/(L01 + L02) - (L03 + ... + L08) + L17]");
    static const QString F14A = QStringLiteral("Soma Trimestres[F14A/(L25 + L26 + L27 + L36)]");
    static const QString F14B = QStringLiteral("Soma Trimestres[F14B/(L56 + L57 + L58 + L70)]");
    static const QString F15 = QStringLiteral("Soma Trimestres[F15/(L23 + L24 + L25 + L34)]");
    static const QString positivo = QStringLiteral(", apenas para os trimestres cujo resultado seja positivo");
    // Differs from the prefix plus F12A only by the missing blank after L01; merging the two would
    // change the printed text of codes 10 and 12.
    static const QString F12Aj = QStringLiteral("Soma Trimestres[F12A/(L01+ L02) - (L03 + ... + L08) + L21]");
    // Requires exactly two digits, so "1" or a blank field becomes 0 and falls to the empty
    // default, whereas "01" finds its formula.
    const bool digitos = codigo.size() == 2 && codigo.at(0).isDigit() && codigo.at(1).isDigit();
    const int c = digitos ? codigo.toInt() : 0;
    switch (c) {
    case 1: return F12A + QStringLiteral(", apenas quando o resultado for positivo.");
    case 2: return QStringLiteral("Soma Trimestres") + F12A + positivo;
    case 3: return F14B;
    case 4: return F14A;
    case 5: case 9: case 18: return F15;
    case 6: return F14B + QStringLiteral(" + ") + F15;
    case 7: return F14A + QStringLiteral(" + ") + F15;
    case 8: return F15 + QStringLiteral(" + ") + F12A;
    case 10: return F15 + QStringLiteral(" + ") + F12Aj + positivo + QLatin1Char('.');
    case 11: return F14B + QStringLiteral(" + Soma Trimestres[F12A/(L01+L02) - (L03 + ... + L08) + L21]") + positivo + QLatin1Char('.');
    case 12: return F14A + QStringLiteral(" + ") + F12Aj + positivo + QLatin1Char('.');
    case 13: return F14B + QStringLiteral(" + ") + F15 + QStringLiteral(" + Soma Trimestres") + F12A + positivo + QLatin1Char('.');
    case 14: return F14A + QStringLiteral(" + ") + F15 + QStringLiteral(" + Soma Trimestres") + F12A + positivo + QLatin1Char('.');
    case 15: return F12B + QStringLiteral(", apenas quando o resultado for positivo.");
    case 16: return QStringLiteral("Soma Trimestres") + F12B + positivo + QLatin1Char('.');
    case 17: return F15 + QStringLiteral(" + ") + F12B;
    case 19: return F15 + QStringLiteral(" + ") + F12B + positivo + QLatin1Char('.');
    // Not empty, so the notice prints the zero after the label instead of leaving the line blank.
    case 20: return QStringLiteral(" 0 ");
    case 21: return F15 + positivo + QLatin1Char('.');
    default: return QString();
    }
}

qint64 ValorPagamentoNotificacao() {
    // With 5000100 (500,01) the minimum case returns the value whole. Otherwise half is 2500050,
    // the division by 100 drops the last 50, and 2500000 (250,00) is returned.
    const qint64 reduzida = DadosNotificacao.multaReduzida;
    if (Minimo())
        return reduzida;
    // Half, cut after the second decimal (100 ten-thousandths to the cent).
    return reduzida / 2 / 100 * 100;
}

QString Formata_Valor_Recibo(qint64 dezMilesimos) {
    // Cut to the cent; then the form of every printed amount.
    return motor::Formata_Valor(motor::Valor::DeBruto(dezMilesimos / 100 * 100),
                                QStringLiteral("##,###,###,###,##0.#0"));
}

void Imprime_Notificacao(int modelo) {
    RotinaAtual = QStringLiteral("(Imprime_Notificacao)");
    // Another model, such as the 0 of a record without notice, returns without a message and
    // before the printer is touched.
    if (modelo < 1 || modelo > 3)
        return;
    impressao::Impressora& p = P();
    // Tested before drawing starts, so a missing printer gets its own message instead of being
    // handled as a failure in mid-document.
    if (!p.Instalada()) {
        Avisa_Sem_Impressora(TituloRecibo);
        return;
    }
    // The whole page lies inside the try, and ending the document is its last step, so an error on
    // the way abandons the document before that step is reached.
    try {
        Pagina_Notificacao(modelo);
    } catch (const impressao::Erro& e) {
        Abandona_Documento(e);
    }
}

} // namespace entrega
