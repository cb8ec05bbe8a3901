// Whole declarations of several forms of taxation recalculated over the shipped
// dictionary, against values computed by hand; and the sheets recalculated once per
// IPI establishment and once per foreign company.

#include "motor_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"

#include <functional>

namespace {

// A value of a sheet's record: the sheet, the quarter, the column of the period, the
// line and the amount.
struct ValorFicha {
    // A plain literal, widened with `fromLatin1` where a query needs it, so the tables of values
    // below can be written as brace lists.
    const char* ficha;
    // Annual declarations keep their record under quarter 4; quarterly ones use the quarter
    // itself.
    int trimestre;
    int coluna;
    int linha;
    // The amount to store when the entry is an input, or the amount the recalculation must produce
    // when it is an expected result.
    double valor;
};

// Works on the shipped sheets and their real tables. Its static `Poe` and `Le` hide those of
// MotorTeste, so a call in these tests goes through `Onde`, and `Poe` here updates a row that must
// already exist instead of making one.
class RecalculoDistribuido : public MotorTeste {
protected:
    void SetUp() override {
        // The base set-up goes first, so that both loads run on the fixture it prepares; `Onde`
        // later asks the sheet table for the name of each sheet's table.
        MotorTeste::SetUp();
        Carrega_Tab_Fichas();
        Carrega_Tabelas_Fichas();
    }

    // A declaration with no optional sheet, its sheet list, and its records written by
    // a first recalculation.
    void Declaracao(const PerfilTeste& perfil) {
        Abre(perfil);
        Monta_Fichas_Declaracao();
        // This run creates the rows. `Poe` only issues an Update, which would match no row without
        // it.
        ASSERT_TRUE(Recalcula_Declaracao(true));
        // Boxes of this preparatory run are dropped, so that `Confere` judges only the
        // recalculation it starts itself.
        tela.textos.clear();
    }

    // The record's selection: the declaration (or the establishment or company), the
    // sheet where the table holds several, the quarter and the column.
    static QString Onde(const QString& ficha, int trimestre, int coluna, QVariantList& p) {
        const QString tabela = Obtem_Dado_Ficha(ficha, TF_No_Tabela).toString();
        // The text starts with the table name, then " Where ", then the conditions. `Le` puts it
        // after "from " as it stands, while `Poe` cuts it at those two points, so the shape must
        // be kept.
        QString onde = QStringLiteral("%1 Where In_Declaracao = ? And In_Trimestre = ? And In_Coluna = ?").arg(tabela);
        // Values stand in the order of the question marks; anything added to the conditions must
        // add its value at the same end.
        p = {Declaracao_Atual.In_Declaracao, trimestre, coluna};
        // A table shared by several sheets has a field In_Ficha, and there the quarter and column
        // alone would match the rows of all its sheets. The condition is added only when the field
        // exists, since a table without it would reject the query.
        for (const db::InfoCampo& c : Banco_Dados.Campos(tabela))
            if (c.nome == QLatin1String("In_Ficha")) {
                onde += QStringLiteral(" And In_Ficha = ?");
                p << ficha;
            }
        return onde;
    }
    static QString Campo(int linha) { return QStringLiteral("Linha_%1").arg(linha, 2, 10, QLatin1Char('0')); }

    static void Poe(const ValorFicha& v) {
        QVariantList p;
        const QString onde = Onde(QString::fromLatin1(v.ficha), v.trimestre, v.coluna, p);
        // The amount goes to the front because "Set ... = ?" comes before the conditions in the
        // Update.
        p.prepend(v.valor);
        ASSERT_EQ(Banco_Dados.Execute(QStringLiteral("Update %1").arg(onde.section(' ', 0, 0)) +
                                          QStringLiteral(" Set %1 = ? Where ").arg(Campo(v.linha)) +
                                          onde.section(QStringLiteral(" Where "), 1),
                                      p),
                  1)
            << v.ficha << " linha " << v.linha;
    }

    static QVariant Le(const ValorFicha& v) {
        QVariantList p;
        const QString onde = Onde(QString::fromLatin1(v.ficha), v.trimestre, v.coluna, p);
        return Banco_Dados.Valor(QStringLiteral("Select %1 from ").arg(Campo(v.linha)) + onde, p);
    }

    // Stores every input before the single recalculation, so that amounts carried from sheet to
    // sheet come from the complete set, then compares the stored results.
    void Confere(const QList<ValorFicha>& entradas, const QList<ValorFicha>& esperados) {
        for (const ValorFicha& v : entradas)
            Poe(v);
        ASSERT_TRUE(Recalcula_Declaracao(true));
        // Any box shown during the run fails the test, and comparing the joined text puts its
        // words in the failure message.
        EXPECT_EQ(tela.textos.join(" | ").toStdString(), "");
        for (const ValorFicha& e : esperados)
            EXPECT_DOUBLE_EQ(Le(e).toDouble(), e.valor)
                << e.ficha << " trimestre " << e.trimestre << " coluna " << e.coluna << " linha " << e.linha;
    }
};

} // namespace

TEST_F(RecalculoDistribuido, LucroRealAnual) {
    Declaracao(PerfilTeste{});
    ASSERT_TRUE(Ficha_Na_Declaracao(QStringLiteral("12A")));
    Confere(
        {
            {"04A", 4, 1, 1, 500000},
            {"04A", 4, 2, 4, 20000},
            {"05A", 4, 1, 1, 100000},
            {"05A", 4, 2, 1, 5000},
            {"06A", 4, 1, 1, 1000000},
            {"06A", 4, 1, 9, 50000},
            {"06A", 4, 1, 18, 10000},
            {"06A", 4, 1, 58, 30000},
            {"06A", 4, 1, 63, 60000},
            {"09A", 4, 1, 8, 10000},
            {"09A", 4, 1, 41, 15000},
            {"09A", 4, 1, 68, 40000},
            {"12A", 4, 1, 3, 1000},
        },
        {
            {"04A", 4, 1, 44, 500000},
            {"04A", 4, 2, 44, 20000},
            {"06A", 4, 1, 15, 950000},  // 1.000.000 - 50.000
            {"06A", 4, 1, 16, 500000},  // from 04A line 44
            {"06A", 4, 1, 34, 100000},  // from 05A line 31
            {"06A", 4, 1, 50, 360000},  // 450.000 + 10.000 - 100.000
            {"06A", 4, 1, 62, 330000},  // - 30.000
            {"06A", 4, 1, 66, 270000},  // - 60.000
            {"09A", 4, 1, 1, 270000},   // 06A line 64
            {"09A", 4, 1, 5, 20000},    // 04A line 44, column 2
            {"09A", 4, 1, 6, 5000},     // 05A line 31, column 2
            {"09A", 4, 1, 7, 60000},    // coded: 06A line 63
            {"09A", 4, 1, 40, 95000},   // 20.000 + 5.000 + 60.000 + 10.000
            {"09A", 4, 1, 67, 350000},  // 270.000 + 95.000 - 15.000
            {"09A", 4, 1, 78, 310000},  // - 40.000
            {"12A", 4, 1, 1, 46500},    // 15 % of 310.000
            {"12A", 4, 1, 2, 7000},     // (310.000 - 12 x 20.000) x 10 %
            {"12A", 4, 1, 20, 52500},   // - 1.000
            {"17", 4, 1, 1, 330000},    // coded: 06A line 62
            {"17", 4, 1, 8, 10000},     // coded: 09A line 8
            {"17", 4, 1, 34, 15000},    // coded: 09A line 41
            {"17", 4, 1, 55, 325000},   // 330.000 + 10.000 - 15.000
            {"17", 4, 1, 61, 325000},
            {"17", 4, 1, 62, 29250},    // 9 % (answer "2")
        });
}

TEST_F(RecalculoDistribuido, LucroPresumidoTrimestral) {
    PerfilTeste p;
    p.formaTributacao = QStringLiteral("2");
    p.formaApuracao = QStringLiteral("2");
    p.trimestresApuracao = QStringLiteral("3333");
    // The default profile marks every quarter and month as real profit, so those marks are cleared
    // as the presumed ones are set.
    p.trimestresReal = QStringLiteral("0000");
    p.trimestresPresumido = QStringLiteral("1111");
    p.mesesReal = QStringLiteral("000000000000");
    p.mesesPresumido = QStringLiteral("111111111111");
    Declaracao(p);
    ASSERT_TRUE(Ficha_Na_Declaracao(QStringLiteral("14A")));
    Confere(
        {
            {"14A", 1, 1, 1, 100000},
            {"14A", 1, 1, 2, 1000000},
            {"14A", 1, 1, 4, 10000},
            {"14A", 1, 1, 6, 5000},
            {"14A", 2, 1, 2, 500000},
            {"18A", 1, 1, 1, 1100000},
        },
        {
            {"14A", 1, 1, 5, 84800},   // 1,6 % x 100.000 + 8 % x 1.000.000 + 32 % x 10.000
            {"14A", 1, 1, 24, 89800},  // + 5.000
            {"14A", 1, 1, 25, 13470},  // 15 %
            {"14A", 1, 1, 26, 2980},   // (89.800 - 3 x 20.000) x 10 %
            {"14A", 1, 1, 33, 16450},
            {"14A", 2, 1, 5, 40000},
            {"14A", 2, 1, 26, 0},      // below the threshold
            {"18A", 1, 1, 3, 132000},  // 12 % of 1.100.000
            {"18A", 1, 1, 4, 5000},    // coded: 14A line 6 of a presumed quarter
            {"18A", 1, 1, 21, 137000},
            {"18A", 1, 1, 25, 12330},  // 9 %
            {"18A", 1, 1, 35, 12330},
            {"18A", 2, 1, 25, 0},
        });
}

TEST_F(RecalculoDistribuido, LucroArbitrado) {
    PerfilTeste p;
    p.formaTributacao = QStringLiteral("3");
    p.formaApuracao = QStringLiteral("2");
    p.trimestresApuracao = QStringLiteral("4444");
    p.trimestresReal = QStringLiteral("0000");
    p.trimestresArbitramento = QStringLiteral("1111");
    // The presumed marks already default to zeros, so only the real ones need clearing.
    p.mesesReal = QStringLiteral("000000000000");
    Declaracao(p);
    ASSERT_TRUE(Ficha_Na_Declaracao(QStringLiteral("15")));
    Confere(
        {
            {"15", 1, 1, 3, 100000},
            {"15", 1, 1, 7, 800},
            {"15", 1, 1, 20, 50000},
            {"15", 1, 1, 21, 10000},
            {"15", 2, 1, 4, 1000000},
            {"18A", 1, 1, 2, 100000},
        },
        {
            {"15", 1, 1, 6, 19200},    // 19,2 % of 100.000
            {"15", 1, 1, 19, 20000},
            {"15", 1, 1, 22, 40000},
            {"15", 1, 1, 23, 9000},    // 15 % of 20.000 + 40.000
            {"15", 1, 1, 24, 0},       // not above 3 x 20.000
            {"15", 1, 1, 31, 9000},
            {"15", 2, 1, 6, 384000},   // 38,4 %
            {"15", 2, 1, 24, 32400},   // (384.000 - 60.000) x 10 %
            {"18A", 1, 1, 3, 32000},   // 32 % of 100.000
            {"18A", 1, 1, 4, 800},     // coded: 15 line 7 of an arbitrated quarter
            {"18A", 1, 1, 22, 50000},  // coded: 15 line 20
            {"18A", 1, 1, 24, 40000},
            {"18A", 1, 1, 25, 6552},   // 9 % of 32.800 + 40.000
        });
}

TEST_F(RecalculoDistribuido, UmaVezPorEstabelecimentoEPorEmpresa) {
    Abre(PerfilTeste{});
    const qint32 id = Declaracao_Atual.In_Declaracao;
    QList<int> estabelecimentos, empresas;
    for (int i = 0; i < 2; ++i) {
        Banco_Dados.Execute(QStringLiteral("Insert Into IPI_ESTABELECIMENTOS (In_Declaracao) Values (?)"), {id});
        // Reading the highest key right after each insert yields the key of the row just added,
        // and leaves both lists in ascending order.
        estabelecimentos << Banco_Dados.Valor(QStringLiteral("Select max(In_Seq_Estabelecimento) from "
                                                             "IPI_ESTABELECIMENTOS")).toInt();
        Banco_Dados.Execute(QStringLiteral("Insert Into LE_LUCROS_EXTERIOR (In_Declaracao) Values (?)"), {id});
        empresas << Banco_Dados.Valor(QStringLiteral("Select max(In_Seq_Empresa) from LE_LUCROS_EXTERIOR")).toInt();
    }
    // Sets the list by hand in place of `Monta_Fichas_Declaracao`, so only these sheets take part.
    // Sheets 21 and 22 share IPI_CREDITOS_DEBITOS and are told apart by In_Ficha.
    PoeFichasDeclaracao({"19", "20", "21", "22", "34", "35"});
    // Creates the records of each establishment and company, which the Updates below then fill.
    ASSERT_TRUE(Recalcula_Declaracao(true));
    tela.textos.clear();
    // Each establishment and company gets its own records and its own values.
    for (int i = 0; i < 2; ++i) {
        Banco_Dados.Execute(QStringLiteral("Update IPI_CREDITOS_DEBITOS Set Linha_01 = ?, Linha_02 = 1 Where "
                                           "In_Seq_Estabelecimento = ?"),
                            {100 * (i + 1), estabelecimentos[i]});
        Banco_Dados.Execute(QStringLiteral("Update LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO Set Linha_01 = ?, "
                                           "Linha_07 = 1 Where In_Seq_Empresa = ?"),
                            {1000 * (i + 1), empresas[i]});
    }
    ASSERT_TRUE(Recalcula_Declaracao(true));
    EXPECT_EQ(tela.textos.join(" | ").toStdString(), "");
    for (int i = 0; i < 2; ++i) {
        for (const char* ficha : {"21", "22"}) {
            const QVariantList p{estabelecimentos[i], QString::fromLatin1(ficha)};
            // One row for each of the three columns. Counted after two recalculations, it also
            // shows that the second one reuses the rows instead of adding more.
            EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select count(*) from IPI_CREDITOS_DEBITOS Where "
                                                       "In_Seq_Estabelecimento = ? And In_Ficha = ? And In_Trimestre = 4"),
                                        p).toInt(),
                      3) << ficha;
            // Line 06 adds lines 01 to 05 in each of the three columns.
            EXPECT_DOUBLE_EQ(Banco_Dados.Valor(QStringLiteral("Select Linha_06 from IPI_CREDITOS_DEBITOS Where "
                                                              "In_Seq_Estabelecimento = ? And In_Ficha = ? And "
                                                              "In_Coluna = 3"),
                                               p).toDouble(),
                             100.0 * (i + 1) + 1)
                << ficha << " estabelecimento " << i;
        }
        // Line 08 of sheet 35 is 03 + 04 - 05 + 06 - 07, and line 03 is 01 - 02.
        EXPECT_DOUBLE_EQ(Banco_Dados.Valor(QStringLiteral("Select Linha_08 from LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO "
                                                          "Where In_Seq_Empresa = ?"),
                                           {empresas[i]}).toDouble(),
                         1000.0 * (i + 1) - 1);
    }
    // The run ends with no establishment selected, whereas the current company stays on the last
    // one visited, the higher of the two keys.
    EXPECT_EQ(Estabelecimento_Atual.In_Seq_Estabelecimento, 0);
    EXPECT_EQ(Seq_Empresa_Atual, empresas[1]);
}

// Both sheets are on the list, but the declaration has neither a company nor an establishment. The
// run must still succeed, without a box.
TEST_F(RecalculoDistribuido, SemEmpresaNoExteriorAFicha35NaoEMontada) {
    Abre(PerfilTeste{});
    PoeFichasDeclaracao({"35", "21"});
    ASSERT_TRUE(Recalcula_Declaracao(true));
    EXPECT_TRUE(tela.textos.isEmpty());
    // Counts the whole table with no filter by declaration, so a row written under any key, even a
    // zero one, would be caught.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select count(*) from LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO"))
                  .toInt(),
              0);
    // The same holds for sheet 21 when there is no establishment to repeat it for.
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select count(*) from IPI_CREDITOS_DEBITOS")).toInt(), 0);
}
