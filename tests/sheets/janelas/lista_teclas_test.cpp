// The bound list grid driven as a user drives it: keys typed on the focused widget and
// clicks and double clicks on its cells, the event loop running between them, while the
// writes and readings of the list fail once or from then on, on lists of a few rows
// (sheet 23) and of many (sheet 24). Each value typed is stored in the row it was typed
// in, whole, or stays pending with a box; no row is stored twice; the cursor and the
// keyboard focus end where the user went.

#include "janela_lista.h"

#include "sheets/janelas/grade_bound.h"
#include "support/comando_falha.h"

#include <QLineEdit>
#include <QPushButton>

#include <sqlite3.h>

namespace {

using namespace teste_lista;
using teste::ComandoFalha;

// Sheet 23's three rows as Semeia stores them, largest amount first.
const QStringList Tres{QStringLiteral("11222333000181 1000"), QStringLiteral("11444777000161 999"),
                       QStringLiteral("60746948000112 998")};
const QString CnpjNovo = QStringLiteral("19131243000197");

QString Unidas(const QStringList& linhas) { return linhas.join(QLatin1Char('|')); }

// A fourth row typed on sheet 23, whose write and the reading after it fail once: a box,
// and the row stays pending. The disk back, its amount is changed from 77 to 78, the row
// is left in one of the ways a user leaves it, and 5 is typed. The row is stored with 78,
// and the 5 goes to the line the user went to: the new-row line (a row of its own) or
// the second row.
TEST_F(JanelaLista, ValorDepoisDeUmaEscritaRelidaVaiParaOndeOUsuarioFoi) {
    struct Caso {
        Saida saida;
        const char* nome;
        int destino; // the line gone to
    };
    const Caso casos[] = {
        {Baixo, "Baixo no editor", 4},
        {EnterBaixo, "Enter e Baixo", 4},
        {CliqueNova, "clique na linha nova", 4},
        {CliqueOutra, "clique na segunda linha", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int valor = Quarta23(CnpjNovo);
        {
            ComandoFalha disco;
            disco.Arma(ComandoFalha::Passo, "INSERT INTO", 1, SQLITE_IOERR_WRITE);
            disco.Arma(ComandoFalha::Passo, "Select * from", 1, SQLITE_IOERR_READ);
            Tecla(Qt::Key_Return);
            Tecla(Qt::Key_Down);
            ASSERT_EQ(disco.Contagem(0), 1);
            ASSERT_EQ(disco.Contagem(1), 1);
        }
        ASSERT_EQ(telaSN.textos.size(), 1) << Unidas(telaSN.textos).toStdString();
        EXPECT_TRUE(telaSN.textos[0].startsWith(QStringLiteral("O registro não foi gravado")));
        ASSERT_TRUE(janela->Lista().Pendente());

        telaSN.textos.clear();
        Clica(3, valor);
        Teclas(QStringLiteral("78"));
        Deixa(c.saida, valor, 4, 1);
        EXPECT_EQ(g()->currentIndex(), g()->model()->index(c.destino, valor));
        EXPECT_EQ(QApplication::focusWidget(), g());
        Teclas(QStringLiteral("5"));
        Tecla(Qt::Key_Return);
        EXPECT_TRUE(janela->EncerraLinha());
        EXPECT_TRUE(telaSN.textos.isEmpty()) << Unidas(telaSN.textos).toStdString();
        QStringList esperadas = Tres;
        if (c.destino == 1)
            esperadas[1] = QStringLiteral("11444777000161 5");
        esperadas << CnpjNovo + QStringLiteral(" 78");
        if (c.destino == 4)
            esperadas << QStringLiteral(" 5");
        EXPECT_EQ(Unidas(Armazenadas(Ficha23)).toStdString(), Unidas(esperadas).toStdString());
    }
}

// A fourth row typed on sheet 23 (77), whose write and the reading after it failed once:
// a box, the row pending, the other lines blank. The disk back, a click that reads the
// list again and writes the row (on the first line's amount, or on the new-row line), and
// at once, within the double-click interval, a click on the second line's amount: that
// click lands elsewhere and is a click of its own. The cursor goes to the second row, and
// the 5 typed next is stored there; the row typed and the first row stay as they were.
TEST_F(JanelaLista, CliqueLogoDepoisDeUmaReleituraContaOndeCai) {
    for (const int primeira : {0, 4}) {
        SCOPED_TRACE(primeira == 0 ? "primeiro clique na primeira linha" : "primeiro clique na linha nova");
        const int valor = Quarta23(CnpjNovo);
        {
            ComandoFalha disco;
            disco.Arma(ComandoFalha::Passo, "INSERT INTO", 1, SQLITE_IOERR_WRITE);
            disco.Arma(ComandoFalha::Passo, "Select * from", 1, SQLITE_IOERR_READ);
            Tecla(Qt::Key_Return);
            Tecla(Qt::Key_Down);
            ASSERT_EQ(disco.Contagem(1), 1);
        }
        ASSERT_EQ(telaSN.textos.size(), 1) << Unidas(telaSN.textos).toStdString();
        ASSERT_TRUE(janela->Lista().Pendente());
        telaSN.textos.clear();

        const auto* modelo = qobject_cast<const ModeloBound*>(g()->model());
        ASSERT_NE(modelo, nullptr);
        const int forma = modelo->Forma();
        DoisCliquesSeguidos(primeira, valor, 1, valor);
        EXPECT_NE(modelo->Forma(), forma) << "the first click did not read the list again";
        EXPECT_FALSE(janela->Lista().Pendente());
        EXPECT_EQ(g()->currentIndex(), g()->model()->index(1, valor));
        EXPECT_EQ(QApplication::focusWidget(), g());
        Teclas(QStringLiteral("5"));
        Tecla(Qt::Key_Return);
        EXPECT_TRUE(janela->EncerraLinha());
        EXPECT_TRUE(telaSN.textos.isEmpty()) << Unidas(telaSN.textos).toStdString();
        QStringList esperadas = Tres;
        esperadas[1] = QStringLiteral("11444777000161 5");
        esperadas << CnpjNovo + QStringLiteral(" 77");
        EXPECT_EQ(Unidas(Armazenadas(Ficha23)).toStdString(), Unidas(esperadas).toStdString());
    }
}

// Sheet 24 of 48 rows: Excluir on the first row, the reading after the delete failing
// from then on: the list shows its one new-row line. The disk back: a click (or a double
// click) on that line, a whole row typed at the keyboard and left by the Tab of its last
// cell, then a click on the first row. The row is stored whole, once, with no box; the
// cursor and the focus stand on the first row.
TEST_F(JanelaLista, LinhaDigitadaNaListaEsvaziadaGravadaInteira) {
    for (const bool duplo : {false, true}) {
        SCOPED_TRACE(duplo ? "duplo clique" : "clique");
        QStringList esperadas = Reabre(Ficha24, 48);
        const int ncm = Coluna("CO_CLASSIFICACAO_FISCAL"), nome = Coluna(Ficha24.nome);
        Clica(0, nome);
        telaSN.textos.clear();
        {
            ComandoFalha disco;
            // The renumbering in the delete's transaction reads the rows; every reading after fails.
            disco.Arma(ComandoFalha::Passo, "Select * from", 2, SQLITE_IOERR_READ, true);
            janela->findChild<QPushButton*>(QStringLiteral("CmdExcluir"))->click();
            Cede();
            ASSERT_TRUE(disco.Falhou());
        }
        ASSERT_GE(telaSN.textos.size(), 2) << Unidas(telaSN.textos).toStdString(); // the question, the box
        esperadas.removeFirst();
        ASSERT_EQ(Unidas(Armazenadas(Ficha24)).toStdString(), Unidas(esperadas).toStdString());
        ASSERT_EQ(g()->model()->rowCount(), 1);

        telaSN.textos.clear();
        if (duplo)
            DuploClique(0, ncm);
        else
            Clica(0, ncm);
        EXPECT_FALSE(janela->Editando());
        Teclas(QStringLiteral("84714100"));
        Tecla(Qt::Key_Tab);
        Teclas(QStringLiteral("1"));
        Tecla(Qt::Key_Tab);
        Teclas(QStringLiteral("PORCA NOVA"));
        Tecla(Qt::Key_Tab);
        Teclas(QStringLiteral("77"));
        Tecla(Qt::Key_Tab);
        Teclas(QStringLiteral("S"));
        Tecla(Qt::Key_Tab);
        Clica(0, nome);
        EXPECT_TRUE(telaSN.textos.isEmpty()) << Unidas(telaSN.textos).toStdString();
        esperadas << QStringLiteral("PORCA NOVA 77");
        EXPECT_EQ(Unidas(Armazenadas(Ficha24)).toStdString(), Unidas(esperadas).toStdString());
        EXPECT_EQ(Banco_Dados
                      .Valor(QStringLiteral("Select CO_CLASSIFICACAO_FISCAL || '/' || Co_Ex || '/' || "
                                            "IN_SUBSTITUICAO_TRIBUTARIA from IPI_ENTRADAS_SAIDAS_MERC_INS "
                                            "Where NO_MERCADORIA_INSUMO = 'PORCA NOVA'"))
                      .toString(),
                  QStringLiteral("84714100/1/S"));
        EXPECT_EQ(g()->currentIndex(), g()->model()->index(0, nome));
        EXPECT_EQ(Mostrada(0).section(QLatin1Char('|'), 2, 2), QStringLiteral("ITEM 2"));
        EXPECT_EQ(QApplication::focusWidget(), g());
    }
}

// A row pending whose write fails from then on (a new row with 77, or the first row's
// amount changed to 999), on sheet 23 of 3 rows and sheet 24 of 48. A double click on
// another row's amount tells why the row is not written and opens that cell, where the
// user clicked; the digit typed goes there, never into the pending row, and waits in its
// cell (a box says why) while the pending row cannot be written. The disk back, the
// pending row is written and the digit taken by its own row.
TEST_F(JanelaLista, DuploCliqueEmOutraLinhaComAPendenteSemGravar) {
    struct Caso {
        const FichaBound& f;
        int armazenadas;
        bool altera;
    };
    const Caso casos[] = {{Ficha23, 3, false}, {Ficha23, 3, true}, {Ficha24, 48, false}, {Ficha24, 48, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "ficha " << c.f.ficha << (c.altera ? ", valor alterado" : ", linha nova"));
        QStringList esperadas = Reabre(c.f, c.armazenadas);
        const int valor = Coluna(c.f.valor);
        const QString digitado = c.altera ? QStringLiteral("999") : QStringLiteral("77");
        if (c.altera) {
            Clica(0, valor);
            Teclas(digitado);
            esperadas[0] = esperadas[0].section(QLatin1Char(' '), 0, -2) + QStringLiteral(" 999");
        } else {
            const QString novo = &c.f == &Ficha23 ? CnpjNovo : QStringLiteral("QUARTA PARTE");
            DigitaNova(c.f, novo, digitado);
            esperadas << novo + QStringLiteral(" 77");
        }
        Tecla(Qt::Key_Return);
        ASSERT_TRUE(janela->Lista().Pendente());
        const int pendente = janela->Lista().Linha_Pendente();
        telaSN.textos.clear();
        {
            ComandoFalha disco;
            disco.Arma(ComandoFalha::Passo, c.altera ? "UPDATE " : "INSERT INTO", 1, SQLITE_IOERR_WRITE, true);
            DuploClique(1, valor);
            ASSERT_EQ(telaSN.textos.size(), 1) << Unidas(telaSN.textos).toStdString();
            EXPECT_TRUE(telaSN.textos[0].startsWith(QStringLiteral("O registro não foi gravado")));
            EXPECT_EQ(g()->currentIndex(), g()->model()->index(1, valor));
            ASSERT_TRUE(janela->Editando());
            Teclas(QStringLiteral("5"));
            EXPECT_EQ(TextoEditado(), QStringLiteral("5"));
            EXPECT_EQ(janela->Lista().Texto(pendente, valor), digitado);
            telaSN.textos.clear();
            Tecla(Qt::Key_Return);
            ASSERT_EQ(telaSN.textos.size(), 1) << Unidas(telaSN.textos).toStdString();
            EXPECT_TRUE(telaSN.textos[0].startsWith(QStringLiteral("O registro não foi gravado")));
            EXPECT_EQ(TextoEditado(), QStringLiteral("5"));
            EXPECT_EQ(g()->currentIndex(), g()->model()->index(1, valor));
            EXPECT_EQ(janela->Lista().Linha_Pendente(), pendente);
            EXPECT_EQ(janela->Lista().Texto(pendente, valor), digitado);
        }
        telaSN.textos.clear();
        Tecla(Qt::Key_Return);
        EXPECT_FALSE(janela->Editando());
        EXPECT_EQ(g()->currentIndex(), g()->model()->index(1, valor));
        EXPECT_EQ(QApplication::focusWidget(), g());
        EXPECT_TRUE(janela->EncerraLinha());
        EXPECT_TRUE(telaSN.textos.isEmpty()) << Unidas(telaSN.textos).toStdString();
        esperadas[1] = esperadas[1].section(QLatin1Char(' '), 0, -2) + QStringLiteral(" 5");
        EXPECT_EQ(Unidas(Armazenadas(c.f)).toStdString(), Unidas(esperadas).toStdString());
    }
}

// The first row's amount changed to 999 and left for the third row while its write fails
// from then on. Excluir on the third row writes the pending row first, so while it cannot
// be written nothing is deleted and a box says why; the disk back, Excluir stores it and
// deletes the third row after the question: each row once, as typed.
TEST_F(JanelaLista, ExcluirOutraLinhaGravaAntesAPendente) {
    const QStringList tres = Reabre(Ficha23, 3);
    const int valor = Coluna(Ficha23.valor);
    auto* excluir = janela->findChild<QPushButton*>(QStringLiteral("CmdExcluir"));
    Clica(0, valor);
    Teclas(QStringLiteral("999"));
    Tecla(Qt::Key_Return);
    telaSN.textos.clear();
    {
        ComandoFalha disco;
        disco.Arma(ComandoFalha::Passo, "UPDATE ", 1, SQLITE_IOERR_WRITE, true);
        Clica(2, valor);
        ASSERT_EQ(telaSN.textos.size(), 1) << Unidas(telaSN.textos).toStdString();
        telaSN.textos.clear();
        QTest::mouseClick(excluir, Qt::LeftButton);
        Cede();
        ASSERT_EQ(telaSN.textos.size(), 1) << Unidas(telaSN.textos).toStdString();
        EXPECT_TRUE(telaSN.textos[0].startsWith(QStringLiteral("O registro não foi gravado")));
        EXPECT_EQ(Unidas(Armazenadas(Ficha23)).toStdString(), Unidas(tres).toStdString());
        ASSERT_TRUE(janela->Lista().Pendente());
        EXPECT_EQ(janela->Lista().Texto(0, valor), QStringLiteral("999"));
        EXPECT_EQ(g()->currentIndex(), g()->model()->index(2, valor));
    }
    telaSN.textos.clear();
    QTest::mouseClick(excluir, Qt::LeftButton);
    Cede();
    ASSERT_EQ(telaSN.textos.size(), 1) << Unidas(telaSN.textos).toStdString(); // the question
    EXPECT_FALSE(telaSN.textos[0].startsWith(QStringLiteral("O registro"))) << telaSN.textos[0].toStdString();
    EXPECT_FALSE(janela->Lista().Pendente());
    EXPECT_EQ(Unidas(Armazenadas(Ficha23)).toStdString(), "11222333000181 999|11444777000161 999");
}

// A row typed and left while its write and every reading fail: the box of the leave.
// Then a cell opened while the disk still fails (the pending row's amount, or the
// new-row line's) and the window closed: one box, the question, telling the disk's
// failure by its first line, with nothing to repeat. No keeps the window and what was
// typed: the pending row with its new amount, or the new-row line's cell in edit; the
// disk back, the closing stores every row typed.
TEST_F(JanelaLista, FechamentoComCelulaAbertaEListaSemLeituraPerguntaUmaVez) {
    struct Caso {
        const char* nome;
        int linha; // the line of the cell opened
        const char* esperadas;
    };
    const Caso casos[] = {
        {"na linha pendente", 3, "19131243000197 78"},
        {"na linha nova", 4, "19131243000197 77| 78"},
    };
    const QString disco1 = Compoe_Mensagem(QStringLiteral("009020")).section(QStringLiteral("\r\n"), 0, 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int valor = Quarta23(CnpjNovo);
        {
            ComandoFalha disco;
            disco.Arma(ComandoFalha::Passo, "INSERT INTO", 1, SQLITE_IOERR_WRITE, true);
            disco.Arma(ComandoFalha::Passo, "Select * from", 1, SQLITE_IOERR_READ, true);
            Clica(1, valor);
            ASSERT_EQ(telaSN.textos.size(), 1) << Unidas(telaSN.textos).toStdString();
            EXPECT_FALSE(janela->Lista().Lida());
            Clica(c.linha, valor);
            Teclas(QStringLiteral("78"));
            ASSERT_TRUE(janela->Editando());
            telaSN.textos.clear();
            telaSN.simNao = vbNo;
            EXPECT_FALSE(janela->close());
            ASSERT_EQ(telaSN.textos.size(), 1) << Unidas(telaSN.textos).toStdString();
            EXPECT_EQ(telaSN.textos[0], QStringLiteral("O registro não foi gravado: ") + disco1 +
                                            QStringLiteral("\n\nDescartar esta linha e fechar a janela?"));
            if (c.linha == 3)
                EXPECT_EQ(janela->Lista().Texto(3, valor), QStringLiteral("78"));
            else
                EXPECT_EQ(TextoEditado(), QStringLiteral("78"));
        }
        telaSN.textos.clear();
        EXPECT_TRUE(janela->close());
        EXPECT_TRUE(telaSN.textos.isEmpty()) << Unidas(telaSN.textos).toStdString();
        EXPECT_EQ(Unidas(Armazenadas(Ficha23)).toStdString(),
                  (Unidas(Tres) + QLatin1Char('|') + QLatin1String(c.esperadas)).toStdString());
    }
}

// One row typed on sheet 23 (three rows stored) and left in each way a user leaves a
// row: with nothing failing, with its write failing from then on, and with its write and
// every reading failing from then on. Then, the disk back, the user types 5 in the amount
// of the line the cursor stands on and closes the window. Each value typed is stored in
// the row it was typed in, once, or stays pending with one box; the cursor and the
// focus end where the user went.
TEST_F(JanelaLista, CadaModoDeDeixarUmaLinha) {
    enum Falha { Nada, Escrita, EscritaELeitura };
    struct ModoSaida {
        Saida saida;
        const char* nome;
        int destino; // the line the cursor ends on; -1 where the window closes
    };
    const ModoSaida saidas[] = {
        {Baixo, "Baixo no editor", 4},
        {EnterBaixo, "Enter e Baixo", 4},
        {Tab, "Tab da última célula", 4},
        {CliqueNova, "clique na linha nova", 4},
        {CliqueOutra, "clique na segunda linha", 1},
        {OutraFicha, "outra ficha aberta", -1},
        {Fechamento, "fechamento", -1},
    };
    const std::pair<Falha, const char*> falhas[] = {
        {Nada, "nada falha"}, {Escrita, "a escrita falha"}, {EscritaELeitura, "a escrita e as leituras falham"}};
    for (const ModoSaida& s : saidas)
        for (const auto& [falha, descricao] : falhas) {
            SCOPED_TRACE(testing::Message() << s.nome << ", " << descricao);
            const int valor = Quarta23(CnpjNovo);
            if (s.saida == Tab) { // to the last cell, whose Tab leaves the row
                Tecla(Qt::Key_Tab);
                Teclas(QStringLiteral("S"));
            }
            telaSN.textos.clear();
            telaSN.simNao = vbNo;
            bool fechou = false;
            {
                ComandoFalha disco;
                if (falha != Nada)
                    disco.Arma(ComandoFalha::Passo, "INSERT INTO", 1, SQLITE_IOERR_WRITE, true);
                if (falha == EscritaELeitura)
                    disco.Arma(ComandoFalha::Passo, "Select * from", 1, SQLITE_IOERR_READ, true);
                fechou = Deixa(s.saida, valor, 4, 1);
                if (falha == Nada) {
                    EXPECT_TRUE(telaSN.textos.isEmpty()) << Unidas(telaSN.textos).toStdString();
                    EXPECT_EQ(fechou, s.destino < 0);
                } else {
                    ASSERT_EQ(telaSN.textos.size(), 1) << Unidas(telaSN.textos).toStdString();
                    EXPECT_TRUE(telaSN.textos[0].startsWith(QStringLiteral("O registro não foi gravado")))
                        << telaSN.textos[0].toStdString();
                    EXPECT_FALSE(fechou);
                    ASSERT_TRUE(janela->Lista().Pendente());
                    EXPECT_EQ(janela->Lista().Texto(janela->Lista().Linha_Pendente(), valor), QStringLiteral("77"));
                }
                if (s.destino >= 0) {
                    EXPECT_EQ(g()->currentIndex().row(), s.destino);
                    EXPECT_EQ(QApplication::focusWidget(), g());
                }
            }
            telaSN.textos.clear();
            QStringList esperadas = Tres;
            esperadas << CnpjNovo + QStringLiteral(" 77");
            if (!fechou) {
                if (s.destino >= 0) {
                    const int linha = g()->currentIndex().row();
                    Clica(linha, valor);
                    Teclas(QStringLiteral("5"));
                    Tecla(Qt::Key_Return);
                    if (linha == 1)
                        esperadas[1] = QStringLiteral("11444777000161 5");
                    else
                        esperadas << QStringLiteral(" 5");
                }
                EXPECT_TRUE(janela->close());
            }
            EXPECT_TRUE(telaSN.textos.isEmpty()) << Unidas(telaSN.textos).toStdString();
            EXPECT_EQ(Unidas(Armazenadas(Ficha23)).toStdString(), Unidas(esperadas).toStdString());
        }
}

} // namespace
