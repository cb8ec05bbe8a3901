#include "printing/ficha_generica.h"

#include "printing/cabecalho.h"
#include "printing/execucao.h"
#include "printing/lista_impressao.h"
#include "sheets/engine/motor.h"
#include "sheets/grade/entrada_grade.h"
#include "shell/impressao.h"
#include "shell/inicio.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"

#include <algorithm>
#include <functional>

namespace {

impressao::Impressora& P() {
    return Printer();
}
QString Bl(int n) {
    return QString(n, QLatin1Char(' '));
}
bool Em(const QString& ficha, const char* lista) {
    return QString::fromLatin1(lista).split(QLatin1Char(' ')).contains(ficha);
}

// A cell of the value matrix as the screen shows it (the matrix keeps a value typed
// or carried into a line as it came, "2469135,78"); empty outside the matrix.
QString Celula(int linha, int coluna) {
    if (linha < 0 || linha >= Matriz_Ficha.Linhas() || coluna < 0 ||
        coluna >= Matriz_Ficha.Colunas() || linha >= Tab_Linhas.size())
        return QString();
    const QString& valor = Matriz_Ficha(linha, coluna);
    const int slot = Slot_Da_Coluna(coluna);
    if (valor.trimmed().isEmpty() || slot < 1)
        return valor;
    return Texto_Exibido(Tab_Linhas.at(linha).slot[size_t(slot - 1)], valor);
}

// A value right-aligned in 18 characters; a longer one is printed whole.
QString Em18(const QString& valor) {
    return valor.rightJustified(18, QLatin1Char(' '));
}

QString Descricao(int linha) {
    return linha >= 0 && linha < Tab_Linhas.size() ? Texto_Linha(Tab_Linhas.at(linha)) : QString();
}

// The state of one call: the value column now printed, whether the column-count
// error was shown, the headings that a page full of lines repeats on the next, whether
// the page holds no line yet, and whether the period's lines already went on to a new
// page because the page was full.
struct Estado {
    QString ficha;
    int colunas = 1;
    int c = 2;
    bool anual = false;
    bool erroColunas = false;
    std::function<void()> cabecalhoPeriodo;
    bool folhaSemLinhas = false;
    bool folhaCheia = false;
};

// The line's text at column 3 with its values right-aligned on its last printed line
// (none: the line ends). The text keeps clear of the values, one blank apart: a longer
// one goes on below, its further lines under the description, after the number.
void Imprime_Descricao(int i, const QString& valores) {
    impressao::Impressora& p = P();
    Fonte_Impressao(9);
    const QString texto = Descricao(i);
    const int numero = i >= 0 && i < Tab_Linhas.size() && Tab_Linhas.at(i).Nu_item > 0
                           ? int(texto.size() - Tab_Linhas.at(i).descricao.size())
                           : 0;
    // An amount column keeps its 18 characters even where the value is shorter, so that
    // the descriptions of one sheet wrap alike.
    const qsizetype reservado = valores.isEmpty() ? 0 : std::max<qsizetype>(valores.size(), 18);
    const int largura = std::max(1, int(p.ScaleWidth() - double(reservado) - 1 - 1 - 3));
    const QList<LinhaQuebrada> partes =
        numero > 0 && largura > numero ? Quebra_Texto(largura - numero, texto.mid(numero))
                                        : Quebra_Texto(largura, texto);
    for (qsizetype k = 0; k < partes.size(); ++k) {
        const bool primeira = k == 0;
        const QString parte = primeira && numero > 0 && largura > numero
                                  ? texto.left(numero) + partes.at(k).texto
                                  : partes.at(k).texto;
        p.CurrentX = primeira ? 3 : 3 + numero;
        if (k + 1 < partes.size())
            p.Print(parte);
        else
            Imprime_Na_Linha(parte);
    }
    if (valores.isEmpty())
        p.Print(QString());
    else
        AjustaDireita(valores);
}

void Imprime_Linha_Valores(Estado& e, int i) {
    switch (e.colunas) {
    case 1:
        Imprime_Descricao(i, Celula(i, e.c));
        break;
    case 2:
        Imprime_Descricao(i, Em18(Celula(i, e.c)) + Bl(1) + Em18(Celula(i, e.c + 1)));
        break;
    case 3:
        if (e.anual && !Em(e.ficha, "21 22")) {
            Imprime_Descricao(i, QString());
            break;
        }
        Imprime_Descricao(i, Em18(Celula(i, e.c)) + Bl(1) + Em18(Celula(i, e.c + 1)) + Bl(1) +
                                 Em18(Celula(i, e.c + 2)));
        break;
    default:
        Imprime_Descricao(i, QString());
        // Shown once per sheet, not once per line.
        if (!e.erroColunas)
            TelaAtual().Caixa(QStringLiteral("Erro Qtd Colunas Impressao"), vbCritical,
                              Titulo_Aplicativo);
        e.erroColunas = true;
        break;
    }
}

// Sheet 27: lines 0 to 2 with the second value, a sub-heading, lines 3 to 7 with both.
void Imprime_Linha_27(Estado& e, int i) {
    if (i > 7)
        return;
    if (i <= 2) {
        Imprime_Descricao(i, Celula(i, e.c + 1));
        if (i == 2) {
            P().Print(QString());
            P().CurrentX = 3;
            AjustaDireita(QStringLiteral("Percentual") + Bl(4) +
                          QStringLiteral("Valor Líquido do"));
            AjustaDireita(QStringLiteral("(%)           Incentivo   "));
            P().Print(QString());
        }
    } else {
        Imprime_Descricao(i, Em18(Celula(i, e.c)) + Bl(4) + Em18(Celula(i, e.c + 1)));
    }
}

void Imprime_Linha(Estado& e, int i) {
    if (e.ficha == QLatin1String("27"))
        Imprime_Linha_27(e, i);
    else
        Imprime_Linha_Valores(e, i);
}

// Whether what `corpo` prints from here stays above the foot of the page.
bool Cabe(const std::function<void()>& corpo) {
    return !lista::Passa_Da_Pagina(corpo);
}

// The page header of the sheet; the page holds no line yet.
void Nova_Folha(Estado& e) {
    Cabecalho_Ficha(e.ficha);
    e.folhaSemLinhas = true;
}

// The page break that repeats the headings.
void Quebra(Estado& e, const QString& titulo) {
    Nova_Folha(e);
    Cabecalho_Colunas(e.ficha, e.colunas, titulo, 4);
    AvancaLinha(0.25, 3);
}

// A line of the period; one that would pass the foot of the page goes to the next,
// under the page header and the period's headings (a line never starts a page it
// would not fit on either).
void Linha_Na_Folha(Estado& e, int i) {
    if (!e.folhaSemLinhas && !Cabe([&] { Imprime_Linha(e, i); })) {
        Nova_Folha(e);
        if (e.cabecalhoPeriodo)
            e.cabecalhoPeriodo();
        e.folhaCheia = true;
    }
    Imprime_Linha(e, i);
    e.folhaSemLinhas = false;
}

void Quebra_Curta(Estado& e, const QString& titulo) {
    Nova_Folha(e);
    P().FontBold(false);
    AvancaLinha(0.25, 3);
    Imprime_Na_Linha(QStringLiteral("Discriminação"));
    AjustaDireita(titulo + QStringLiteral(" Valor "));
    AvancaLinha(0.25, P().CurrentX);
    Regua();
    AvancaLinha(0.25, P().CurrentX);
}

// The forced breaks below split a long sheet in two pages at a fixed line; where a
// full page has already sent the period's lines on to the next, they are not made
// again (a page of a few lines would be left between).

// The annual forced breaks: after the line index, by sheet and columns.
int Quebra_Anual(const QString& ficha, int colunas) {
    struct Q {
        const char* ficha;
        int colunas;
        int apos;
    };
    static const Q tabela[] = {{"17", 1, 66},   {"09A", 1, 69}, {"17R", 2, 66},
                               {"09AR", 2, 69}, {"37C", 2, 69}, {"36C", 2, 63}};
    for (const Q& q : tabela)
        if (ficha == QLatin1String(q.ficha) && colunas == q.colunas)
            return q.apos;
    return -1;
}

const char* const Texto_29A = "PJ ENQUADRADA NOS ARTIGOS 35 OU 36 DA IN MEK N° 243/2002, COM "
                              "REDAÇÃO DAS IN MEK N° 382/2003 E "
                              "703/2006: ";

void Respostas_61A() {
    auto resposta = [](const QString& opcao, const QStringList& textos) {
        const int k = opcao.trimmed().toInt();
        if (opcao.trimmed().isEmpty() || k < 0 || k >= textos.size())
            return;
        AvancaLinha(0.1, 3);
        P().CurrentX = 3;
        P().Print(textos.at(k));
    };
    const QString l11 = QStringLiteral("11.Escrituração em Meio Magnético:  ");
    resposta(Opcao_61A_Linha_11, {l11 + "Não Marcado", l11 + "Não", l11 + "Sim"});
    const QString l12 =
        QStringLiteral("12.Alteração de Capital na Forma dos art. 22 e 23 da Lei nº 9.249/95:  ");
    resposta(Opcao_61A_Linha_12, {l12 + "Não Marcado", l12 + "Não", l12 + "Sim"});
    const QString l13 = QStringLiteral("13.Opção pela Escrit., no Ativo, da Base de");
    const QString r13 = QStringLiteral(" Cálc. Negativa da CSLL (MP 1.807/1999, art. 8º):  ");
    if (Opcao_61A_Linha_13.trimmed() == QLatin1String("0")) {
        AvancaLinha(0.1, 3);
        P().CurrentX = 3;
        P().Print(l13);
        AvancaLinha(0.1, 5);
        P().Print(r13 + QStringLiteral("Não Marcado"));
    } else {
        resposta(Opcao_61A_Linha_13, {QString(), l13 + r13 + "Não", l13 + r13 + "Sim"});
    }
    const QString l14 = QStringLiteral("14.Método de Avaliação de Estoques:  ");
    resposta(Opcao_61A_Linha_14, {l14 + "Não Marcado", l14 + "Custo Médio Ponderado", l14 + "PEPS",
                                  l14 + "Arbitramento - art. 296, Inc I e II, do RIR/99"});
}

void Linhas_61A(Estado& e) {
    for (int i = 0; i <= Dados_Ficha.Nu_Max_Linhas - 4; ++i) {
        if (i == 10) {
            Respostas_61A();
            continue;
        }
        Imprime_Descricao(i, Celula(i, e.c));
    }
}

void Linhas_61B(Estado& e) {
    for (int i = 0; i <= Dados_Ficha.Nu_Max_Linhas - 4; ++i) {
        AvancaLinha(0.25, 3);
        if (i <= 5)
            Imprime_Descricao(i, Em18(Celula(i, e.c)) + Bl(1) + Em18(Celula(i, e.c + 1)));
        else
            Imprime_Descricao(i, Em18(Celula(i, e.c + 1)));
    }
    const QString l11 = QStringLiteral("11.Escrituração:");
    const QString l12 = QStringLiteral("12.Regime de Apuração das Receitas:");
    const QString l13 = QStringLiteral("13.Método de Avaliação de Estoques:");
    auto linha = [](const QString& texto) {
        AvancaLinha(0.25, 3);
        P().CurrentX = 3;
        P().Print(texto);
    };
    if (Declaracao_Atual.In_Forma_Tributacao == "3") {
        linha(l11), linha(l12), linha(l13);
        return;
    }
    auto resposta = [&](const QString& rotulo, const QString& opcao, const QStringList& textos) {
        const int k = opcao.trimmed().toInt();
        if (opcao.trimmed().isEmpty() || k < 0 || k >= textos.size())
            return;
        linha(rotulo + QStringLiteral("  ") + textos.at(k));
    };
    resposta(l11, Opcao_61B_Linha_11, {"Não Marcado", "Livro-Caixa", "Contábil"});
    resposta(l12, Opcao_61B_Linha_12, {"Não Marcado", "Caixa", "Competência"});
    resposta(l13, Opcao_61B_Linha_13,
             {"Não Marcado", "Custo Médio Ponderado", "PEPS",
              "Arbitramento - art. 296, Inc I e II, do RIR/99"});
}

// Sheet 22 after sheet 21 of the same establishment, on its page.
void Titulo_22_Na_Folha() {
    P().Print(QString());
    P().Print(QString());
    Regua();
    AvancaLinha(0.25, P().CurrentX);
    P().FontBold(true);
    Fonte_Impressao(11);
    P().CurrentX = 3;
    P().Print(Dados_Ficha.No_Descricao_Impressao);
    AvancaLinha(0.25, P().CurrentX);
    Regua();
    P().FontBold(false);
}

void Modo_Anual(Estado& e) {
    const QString& f = e.ficha;
    e.cabecalhoPeriodo = [&e] {
        Cabecalho_Colunas(e.ficha, e.colunas, QString(), 4);
        AvancaLinha(0.25, 3);
    };
    // Sheet 22 starts a page of its own where its title, headings and first line do
    // not fit below sheet 21.
    const bool continua22 = f == QLatin1String("22") && !ImprimeFichaCorrente &&
                            Cabe([&] {
                                Titulo_22_Na_Folha();
                                Cabecalho_Colunas(f, e.colunas, QString(), 4);
                                Imprime_Linha(e, 0);
                            });
    if (continua22) {
        Titulo_22_Na_Folha();
    } else if (f != QLatin1String("35")) {
        Nova_Folha(e);
        if (CancelaImpressaoDeclaracao)
            return;
        Fonte_Impressao(9);
        P().FontBold(false);
    }
    Cabecalho_Colunas(f, e.colunas, QString(), 4);
    if (f == QLatin1String("29A")) {
        Fonte_Impressao(9);
        ImprimeTexto(60,
                     QString::fromUtf8(Texto_29A) +
                         (Opcao_29A_PJ_Enquadrada.trimmed() == QLatin1String("1")
                              ? QStringLiteral("Sim")
                              : QStringLiteral("Não")),
                     3);
    }
    if (f == QLatin1String("61A"))
        return Linhas_61A(e);
    if (f == QLatin1String("61B"))
        return Linhas_61B(e);
    if (f == QLatin1String("64")) {
        const QString r = QStringLiteral("Entidade Imune/Isenta de Contribuição Previdenciária:  ");
        const QString o = Opcao_64_Imune_Isenta.trimmed();
        P().CurrentX = 3;
        if (o == QLatin1String("0"))
            P().Print(r + QStringLiteral("Não Marcado"));
        else if (o == QLatin1String("1"))
            P().Print(r + QStringLiteral("Sim"));
        else if (o == QLatin1String("2"))
            P().Print(r + QStringLiteral("Não"));
    }
    const int quebra = Quebra_Anual(f, e.colunas);
    P().FontBold(false);
    for (int i = 0; i < Dados_Ficha.Nu_Max_Linhas; ++i) {
        Linha_Na_Folha(e, i);
        if (i == quebra && !e.folhaCheia)
            Quebra(e, QString());
    }
}

// Sheets whose every quarter starts a page.
bool Trimestre_Por_Pagina(const QString& f) {
    return Em(f, "04A 04AR 05A 05AR 05B 08 09A 09B 09C 10 13 14A 14B 15 18A 09AR") ||
           f.startsWith(QLatin1String("06")) || f.startsWith(QLatin1String("17"));
}

void Modo_Trimestral(Estado& e) {
    const QString& f = e.ficha;
    const QString flags = Trimestres_Ficha(f);
    int impressos = 0;
    for (int q = 1; q <= 4; ++q) {
        if (flags.mid(q - 1, 1) != QLatin1String("1"))
            continue;
        if (CancelaImpressaoDeclaracao)
            return;
        ++impressos;
        bool cabecalho = Trimestre_Por_Pagina(f) || impressos == 1 ||
                         (impressos % 2 == 1 && f != QLatin1String("18B") && f != QLatin1String("27"));
        // The separator of a quarter that shares the page with the one before it.
        const auto separador = [&] {
            P().Print(QString());
            if (f == QLatin1String("18B")) {
                Regua();
                if (impressos == 2)
                    AvancaLinha(0.25, P().CurrentX);
            } else if (f != QLatin1String("27") || impressos == 2) {
                Regua();
                AvancaLinha(0.25, P().CurrentX);
            }
        };
        const QString titulo = Titulo_Periodo_Estimativa(q);
        e.cabecalhoPeriodo = [&e, titulo] {
            Cabecalho_Colunas(e.ficha, e.colunas, titulo, 4);
            AvancaLinha(0.25, 3);
        };
        // A quarter whose headings and first line do not fit below the one before starts
        // a page of its own.
        if (!cabecalho && !Cabe([&] {
                separador();
                Cabecalho_Colunas(f, e.colunas, titulo, q);
                Imprime_Linha(e, 0);
            }))
            cabecalho = true;
        if (cabecalho) {
            Nova_Folha(e);
            if (CancelaImpressaoDeclaracao)
                return;
            Fonte_Impressao(9);
        } else {
            separador();
        }
        P().FontBold(false);
        Cabecalho_Colunas(f, e.colunas, titulo, q);
        e.folhaCheia = false;
        for (int i = 0; i < Dados_Ficha.Nu_Max_Linhas; ++i) {
            if (!e.folhaCheia) {
                if (f == QLatin1String("17") && e.colunas == 1 && i == 67)
                    Quebra(e, titulo);
                else if (f == QLatin1String("09A") && e.colunas == 1 && i == 70)
                    Quebra(e, titulo);
                else if (f == QLatin1String("13") && e.colunas == 1 && i == 59)
                    Quebra_Curta(e, titulo);
                else if (f == QLatin1String("14B") && e.colunas == 1 && i == 64)
                    Quebra_Curta(e, titulo);
            }
            Linha_Na_Folha(e, i);
            if (!e.folhaCheia && ((f == QLatin1String("17R") && e.colunas == 2 && i == 66) ||
                                  (f == QLatin1String("09AR") && e.colunas == 2 && i == 69)))
                Quebra(e, titulo);
        }
        e.c += e.colunas;
    }
}

void Modo_Mensal(Estado& e) {
    const QString& f = e.ficha;
    const QString flags = Meses_Ficha(f);
    const bool tresPorPagina = Em(f, "11 16 62A");
    int impressos = 0;
    for (int m = 1; m <= 12; ++m) {
        if (flags.mid(m - 1, 1) != QLatin1String("1"))
            continue;
        if (CancelaImpressaoDeclaracao)
            return;
        ++impressos;
        const auto cabecalhoMes = [m] {
            P().FontBold(false);
            Fonte_Impressao(10);
            AvancaLinha(0.25, 3);
            Imprime_Na_Linha(QStringLiteral("Discriminação"));
            AjustaDireita(Meses[m] + QStringLiteral(" "));
            AvancaLinha(0.25, P().CurrentX);
            Regua();
            P().FontBold(false);
            P().CurrentY += 0.5;
            Fonte_Impressao(9);
        };
        e.cabecalhoPeriodo = cabecalhoMes;
        // The basis of the month's calculation, on sheets 11 and 16.
        const auto formaMes = [&f, m] {
            if (f != QLatin1String("11") && f != QLatin1String("16"))
                return;
            P().CurrentX = 3;
            P().Print(
                f == QLatin1String("11")
                    ? QStringLiteral("FORMA DE DETERMINAÇÃO DA BASE DE CÁLCULO DO IMPOSTO DE RENDA")
                    : QStringLiteral("FORMA DE DETERMINAÇÃO DA BASE DE CÁLCULO DA CSLL"));
            const QString base = Forma_Calc_Mes[m].trimmed();
            P().CurrentX = 5;
            if (base == QLatin1String("0"))
                P().Print(QStringLiteral("Com Base na Receita Bruta e Acréscimos"));
            else if (base == QLatin1String("1"))
                P().Print(
                    QStringLiteral("Com Base em Balanço ou Balancete de Suspensão ou Redução"));
            P().Print(QString());
        };
        const auto separador = [] {
            P().Print(QString());
            Regua();
        };
        // A month whose heading and first line do not fit below the one before starts
        // a page of its own.
        if ((tresPorPagina && impressos % 3 == 1) ||
            (impressos > 1 && !Cabe([&] {
                 if (tresPorPagina)
                     separador();
                 cabecalhoMes();
                 formaMes();
                 Imprime_Linha(e, 0);
             }))) {
            Nova_Folha(e);
            if (CancelaImpressaoDeclaracao)
                return;
            Fonte_Impressao(9);
        } else if (tresPorPagina) {
            separador();
        }
        cabecalhoMes();
        formaMes();
        for (int i = 0; i < Dados_Ficha.Nu_Max_Linhas; ++i)
            Linha_Na_Folha(e, i);
        e.c += e.colunas;
    }
}

} // namespace

void Imprime_Ficha_Generica(const QString& ficha, int colunas) {
    if (CancelaImpressaoDeclaracao)
        return;
    try {
        Fonte_Impressao(9);
        if (!Calcula_Ficha(ficha, 2))
            throw FalhaGravacaoImpressao{ficha};
        Estado e;
        e.ficha = ficha;
        e.colunas = colunas;
        const QString tipo = Dados_Ficha.In_Mensal_Trimestral_Anual.trimmed();
        if (tipo == QLatin1String("M") || tipo == QLatin1String("DM"))
            return Modo_Mensal(e);
        if (CancelaImpressaoDeclaracao)
            return;
        e.anual = tipo == QLatin1String("A") || tipo == QLatin1String("G") ||
                  (Declaracao_Atual.In_Forma_Apuracao == "1" && tipo != QLatin1String("T"));
        if (e.anual)
            Modo_Anual(e);
        else
            Modo_Trimestral(e);
    } catch (const db::TransacaoDesfeita& e) {
        // The declaration's stores are gone: nothing of its print can stand. The cause
        // goes with the failure, to be told in the run's message.
        throw FalhaGravacaoImpressao{ficha, Texto_Erro_Banco(e)};
    } catch (const impressao::Erro& e) {
        TrataErroImpressao(e.Number(), e.Description());
    } catch (const db::Erro& e) {
        TrataErroImpressao(e.Number(), Texto_Erro_Banco(e));
    }
}
