// The generic sheet printer over the shipped dictionary and the engine: page breaks,
// the grouping of quarters on pages and the sheets with lines of their own.

#include "impressao_teste.h"

#include "data/caches.h"
#include "printing/cabecalho.h"
#include "printing/execucao.h"
#include "printing/ficha_generica.h"
#include "sheets/engine/motor.h"
#include "sheets/grade/entrada_grade.h"
#include "shell/registros.h"

#include <QRegularExpression>

namespace {

class FichaGenerica : public ImpressaoTeste {
  protected:
    void SetUp() override {
        ImpressaoTeste::SetUp();
        // An A4 page in 9-point type, as the PDF printer lays it out.
        impressora.altura = 80;
        impressora.largura = 106;
    }
    // The texts printed and "P" for each new page, in order.
    QStringList Eventos() const {
        QStringList e;
        for (const QString& c : impressora.chamadas)
            if (c == QLatin1String("P"))
                e << c;
            else if (c.startsWith(QLatin1String("T ")))
                e << c.section(QLatin1Char(' '), 3)
                         .remove(QRegularExpression(QStringLiteral(" \\[N\\]$")));
        return e;
    }
    static QString D(int linha) {
        EXPECT_LT(linha, Tab_Linhas.size());
        return linha < Tab_Linhas.size() ? Texto_Linha(Tab_Linhas.at(linha)) : QString();
    }
    // A value as the screen and the paper show it (an empty cell stays empty).
    static QString M(int linha, int coluna) {
        const QString& v = Matriz_Ficha(linha, coluna);
        return v.trimmed().isEmpty() ? v : Texto_Exibido(Tab_Linhas.at(linha).slot[size_t(Slot_Da_Coluna(coluna) - 1)], v);
    }
    static QString Em18(const QString& v) { return v.rightJustified(18, QLatin1Char(' ')); }
    QString Pagina(int n) const {
        return QStringLiteral("VORN 2009  Ano-calendário 2008  Pag. %1").arg(n);
    }
    void Poe(const QString& ficha, const QString& atribuicao) {
        const QString tabela = Obtem_Dado_Ficha(ficha, TF_No_Tabela).toString();
        Banco_Dados.Execute(
            QStringLiteral("UPDATE %1 SET %2 WHERE In_Declaracao = ?").arg(tabela, atribuicao),
            {Declaracao_Atual.In_Declaracao});
    }
};

TEST_F(FichaGenerica, Ficha17AnualQuebraAposALinha66) {
    Cria_Preenchida();
    Imprime_Ficha_Generica(QStringLiteral("17"), 1);
    ASSERT_GT(Dados_Ficha.Nu_Max_Linhas, 67);
    EXPECT_TRUE(
        Em_Ordem(Eventos(), {Pagina(1), QStringLiteral("Discriminação"), D(66), QStringLiteral("P"),
                             Pagina(2), QStringLiteral("Discriminação"), D(67)}));
    EXPECT_EQ(impressora.chamadas.count(QStringLiteral("P")), 1);
    EXPECT_FALSE(Eventos().mid(0, Eventos().indexOf(QStringLiteral("P"))).contains(D(67)));
}

TEST_F(FichaGenerica, DoisTrimestresPorPaginaComOsTrimestres1_3e4) {
    Cria_Preenchida(QStringLiteral("1"), QStringLiteral("2"));
    Declaracao_Atual.In_Trimestres_Real = "1011";
    Declaracao_Atual.In_Periodos_Estimativa = "0000";
    // Every quarter's inputs apart, so that each value shows its column.
    const QString tabela = Obtem_Dado_Ficha(QStringLiteral("12A"), TF_No_Tabela).toString();
    QStringList campos;
    for (const db::InfoCampo& c : Banco_Dados.Campos(tabela))
        if (c.nome.startsWith(QLatin1String("Linha_")) && c.tipo == db::dbDouble)
            campos << QStringLiteral("%1 = In_Trimestre * 1000 + %2")
                          .arg(c.nome)
                          .arg(c.nome.mid(6).toInt());
    Poe(QStringLiteral("12A"), campos.join(QStringLiteral(", ")));
    Imprime_Ficha_Generica(QStringLiteral("12A"), 1);
    ASSERT_EQ(Matriz_Ficha.Colunas(), 5);
    int i = 0;
    while (i < Matriz_Ficha.Linhas() &&
           (M(i, 2).isEmpty() || M(i, 2) == M(i, 3) || M(i, 3) == M(i, 4)))
        ++i;
    ASSERT_LT(i, Dados_Ficha.Nu_Max_Linhas);
    EXPECT_TRUE(Em_Ordem(Eventos(),
                         {Pagina(1), QStringLiteral("1º Trimestre Valor "), D(i), M(i, 2),
                          QStringLiteral("3º Trimestre Valor "), D(i), M(i, 3), QStringLiteral("P"),
                          Pagina(2), QStringLiteral("4º Trimestre Valor "), D(i), M(i, 4)}));
    EXPECT_EQ(impressora.chamadas.count(QStringLiteral("P")), 1);
}

TEST_F(FichaGenerica, Ficha27UmValorSubtituloEDoisValores) {
    impressora.largura = 130; // no description wraps
    Cria_Preenchida();
    Imprime_Ficha_Generica(QStringLiteral("27"), 2);
    ASSERT_GE(Dados_Ficha.Nu_Max_Linhas, 8);
    // Lines 0 to 2 with their second value alone (a heading line has none).
    QStringList esperado;
    for (int i = 0; i <= 2; ++i) {
        esperado << D(i);
        if (!M(i, 3).isEmpty())
            esperado << M(i, 3);
    }
    esperado << QStringLiteral("Percentual    Valor Líquido do")
             << QStringLiteral("(%)           Incentivo   ");
    for (int i = 3; i <= 7; ++i)
        esperado << D(i) << Em18(M(i, 2)) + QStringLiteral("    ") + Em18(M(i, 3));
    EXPECT_TRUE(Em_Ordem(Eventos(), esperado));
    for (int i = 8; i < Tab_Linhas.size(); ++i)
        EXPECT_FALSE(Eventos().contains(D(i))) << i;
}

TEST_F(FichaGenerica, RespostasDas61A_61BE64) {
    struct Caso {
        const char* forma;
        const char* ficha;
        int colunas;
        const char* atribuicao;
        QStringList antes;  // the lines printed before the answers
        QStringList textos; // the answers in order
    };
    const QString l61b = QStringLiteral("13.Método de Avaliação de Estoques:  ");
    const Caso casos[] = {
        {"1",
         "61A",
         2,
         "Linha_11 = '2', Linha_12 = '1', Linha_13 = '0', Linha_14 = '3'",
         {"9"},
         {QStringLiteral("11.Escrituração em Meio Magnético:  Sim"),
          QStringLiteral(
              "12.Alteração de Capital na Forma dos art. 22 e 23 da Lei nº 9.249/95:  Não"),
          QStringLiteral("13.Opção pela Escrit., no Ativo, da Base de"),
          QStringLiteral(" Cálc. Negativa da CSLL (MP 1.807/1999, art. 8º):  Não Marcado"),
          QStringLiteral("14.Método de Avaliação de Estoques:  Arbitramento - art. 296, Inc I e "
                         "II, do RIR/99")}},
        {"2",
         "61B",
         2,
         "Linha_11 = '2', Linha_12 = '1', Linha_13 = '2'",
         {"last"},
         {QStringLiteral("11.Escrituração:  Contábil"),
          QStringLiteral("12.Regime de Apuração das Receitas:  Caixa"),
          l61b + QStringLiteral("PEPS")}},
        {"3",
         "61B",
         2,
         "Linha_11 = '2', Linha_12 = '1', Linha_13 = '2'",
         {"last"},
         {QStringLiteral("11.Escrituração:"), QStringLiteral("12.Regime de Apuração das Receitas:"),
          QStringLiteral("13.Método de Avaliação de Estoques:")}},
        {"1",
         "64",
         1,
         "In_Entidade_Imune_Isenta = '2'",
         {},
         {QStringLiteral("Entidade Imune/Isenta de Contribuição Previdenciária:  Não"),
          QStringLiteral("first")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ficha) + " forma " + c.forma);
        Banco_Dados.Execute(QStringLiteral("DELETE FROM DECLARACAO"));
        const QString apuracao = QLatin1String(c.forma) == QLatin1String("1") ? QStringLiteral("1")
                                                                              : QStringLiteral("0");
        Cria_Preenchida(QLatin1String(c.forma), apuracao,
                        QLatin1String(c.forma) == QLatin1String("3") ? QStringLiteral("2")
                                                                     : QStringLiteral("1"));
        Poe(QLatin1String(c.ficha), QLatin1String(c.atribuicao));
        impressora.chamadas.clear();
        NumPagina = 0;
        Imprime_Ficha_Generica(QLatin1String(c.ficha), c.colunas);
        QStringList esperado;
        for (const QString& a : c.antes)
            esperado << D(a == QLatin1String("last") ? Dados_Ficha.Nu_Max_Linhas - 4 : a.toInt());
        for (const QString& t : c.textos)
            esperado << (t == QLatin1String("first") ? D(0) : t);
        EXPECT_TRUE(Em_Ordem(Eventos(), esperado));
        // Line index 10 of 61A is the place of the answers (the print presentation
        // has lines 0 to 9).
        if (QLatin1String(c.ficha) == QLatin1String("61A")) {
            EXPECT_EQ(Tab_Linhas.size(), 10);
        }
    }
}

// Sheets whose lines fill more than a page, or whose descriptions are long: on an A4
// page in 9-point type every line is printed whole, within the printable area, its
// description with its number and clear of the amounts; each page repeats the page
// header and the column headings.
TEST_F(FichaGenerica, FichasLongasCabemNaFolha) {
    struct Caso {
        const char* ficha;
        int colunas;
        const char* apuracao;
    };
    const Caso casos[] = {
        {"36A", 2, "1"}, {"06A", 1, "1"}, {"09A", 1, "1"}, {"17", 1, "1"},
        {"46", 1, "1"},  {"05A", 2, "2"}, {"06A", 1, "2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ficha) + " apuração " + c.apuracao);
        Banco_Dados.Execute(QStringLiteral("DELETE FROM DECLARACAO"));
        Cria_Preenchida(QStringLiteral("1"), QLatin1String(c.apuracao));
        impressora.chamadas.clear();
        impressora.CurrentX = impressora.CurrentY = 0;
        NumPagina = 0;
        Imprime_Ficha_Generica(QLatin1String(c.ficha), c.colunas);
        EXPECT_EQ(Defeitos_Das_Paginas(), QStringList());
        const QString corrido = Texto_Corrido();
        for (int i = 0; i < Dados_Ficha.Nu_Max_Linhas; ++i)
            EXPECT_TRUE(corrido.contains(Texto_Linha(Tab_Linhas.at(i)).simplified()))
                << Texto_Linha(Tab_Linhas.at(i)).toStdString();
        // Every page under its header and the column headings.
        const QStringList e = Eventos();
        const int paginas = int(e.count(QStringLiteral("P"))) + 1;
        qsizetype inicio = 0;
        for (int p = 1; p <= paginas; ++p) {
            const qsizetype fim = p < paginas ? e.indexOf(QStringLiteral("P"), inicio) : e.size();
            const QStringList folha = e.mid(inicio, fim - inicio);
            EXPECT_TRUE(folha.contains(Pagina(p))) << p;
            EXPECT_TRUE(folha.contains(QStringLiteral("Discriminação"))) << p;
            inicio = fim + 1;
        }
    }
}

// An amount carried into a line the user may change is kept unformatted in the value
// matrix; printed, it takes the same form as every other amount.
TEST_F(FichaGenerica, ValoresTransportadosComSeparadores) {
    Cria_Preenchida(QStringLiteral("1"), QStringLiteral("2"));
    Poe(QStringLiteral("06A"), QStringLiteral("Linha_64 = 2469135.78"));
    Imprime_Ficha_Generica(QStringLiteral("09A"), 1);
    const QString corrido = Texto_Corrido();
    EXPECT_TRUE(corrido.contains(QStringLiteral("2.469.135,78"))) << corrido.toStdString();
    // No amount of four digits or more without its grouping.
    const QRegularExpression semGrupos(QStringLiteral("(^|[^\\d.])\\d{4,},\\d"));
    EXPECT_FALSE(corrido.contains(semGrupos)) << corrido.toStdString();
}

TEST_F(FichaGenerica, CanceladaNaoImprimeNemRecalcula) {
    Cria_Preenchida();
    const QString antes = Retrato();
    CancelaImpressaoDeclaracao = true;
    Imprime_Ficha_Generica(QStringLiteral("04A"), 2);
    EXPECT_TRUE(impressora.chamadas.isEmpty());
    EXPECT_EQ(Retrato(), antes);
}

} // namespace
