// A user's day with the record lists, offscreen over the real main window: the
// program starts, a declaration with successors is opened, sheets 50, 51A, 51B and 53
// are opened from the folder trees and filled with the keyboard alone, the program is
// closed and started again, and every item is back in its order; the recalculation
// of the declaration leaves every generic sheet as it was.

#include "lista_teste.h"
#include "support/programa_teste.h"

#include "data/banco_dados.h"
#include "declaration/janelas.h"
#include "declaration/janelas_gerais.h"
#include "sheets/engine/motor.h"
#include "sheets/janelas/registro_fichas.h"
#include "shell/MDIVorn.h"
#include "shell/frmAbertura.h"
#include "shell/inicio.h"
#include "shell/registro_janelas.h"
#include "special_sheets/janelas/registro.h"
#include "shell/aplicacao.h"
#include "support/espera.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QWidget* Foco() { return QApplication::focusWidget(); }

void Teclas(const QString& texto) {
    for (const QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(Foco(), c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, Foco(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types each value and moves on with Enter; after the last field Enter reaches Ok,
// and one more presses it.
void Preenche(const QStringList& valores) {
    for (const QString& v : valores) {
        Teclas(v);
        QTest::keyClick(Foco(), Qt::Key_Return);
    }
    EXPECT_EQ(Foco() ? Foco()->objectName() : QString(), QStringLiteral("cmdOk"));
    QTest::keyClick(Foco(), Qt::Key_Return);
}

class ListasPontaAPonta : public teste::ProgramaTeste {
  protected:
    void Registra() override {
        Registra_Janelas_Fichas();
        Registra_Janelas_Declaracao();
        Registra_Janelas_Gerais();
        Registra_Janelas_Especiais();
    }
    // The declarations, made in the database before the start: a total split (event
    // "5", sheets 50, 51A and 53) and an immune entity (sheet 51B).
    void Cria_Declaracoes() {
        Abre_Banco_Do_Ano(pasta);
        RegNovaDeclaracao d = Escolhas(CNPJ_A, "1", "2", "1", "1", "0", "0101", "3006");
        d.In_Evento = "5";
        d.Da_Evento = "30062009";
        DadosNovaDeclaracao = d;
        ASSERT_TRUE(Cria_Declaracao(0, QString(), false).ok());
        DadosNovaDeclaracao = Escolhas(CNPJ_B, "6", "1", "01");
        ASSERT_TRUE(Cria_Declaracao(0, QString(), false).ok());
        Limpa_Declaracao_Atual();
        Banco_Dados.Close();
    }
    // Abrir, choosing the declaration of the CNPJ in the list.
    void Abre_Declaracao(const QString& cnpj) {
        QTimer::singleShot(0, [cnpj] {
            QWidget* abrir = QApplication::activeModalWidget();
            ASSERT_NE(abrir, nullptr);
            auto* grade = abrir->findChild<QTableView*>(QStringLiteral("grdAbrir"));
            for (int l = 0; l < grade->model()->rowCount(); ++l)
                if (grade->model()->index(l, 0).data().toString().remove(QRegularExpression(QStringLiteral("\\D"))) ==
                    cnpj)
                    grade->setCurrentIndex(grade->model()->index(l, 0));
            abrir->findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
        });
        principal->Item(QStringLiteral("mnuAbrir_Decla"))->trigger();
        ASSERT_NE(Declaracao_Atual.In_Declaracao, 0) << tela.Textos().join('|').toStdString();
    }
    // Fechar, then the program.
    void Fecha_E_Encerra() {
        principal->Item(QStringLiteral("mnuFechar_Decla"))->trigger();
        Encerra();
    }
    // Incluir by its key, then the values typed.
    void Inclui(QWidget* janela, const QString* modo, const QStringList& valores) {
        QTest::keyClick(Foco(), Qt::Key_I, Qt::AltModifier);
        ASSERT_TRUE(teste::Espera([&] { return *modo == QLatin1String("INCLUIR"); })) << janela->objectName().toStdString();
        Preenche(valores);
        EXPECT_EQ(*modo, QStringLiteral("GRID")) << tela.Textos().join('|').toStdString();
    }
    // The list's rows as shown: each row's cells joined by "|".
    static QStringList Lista(QWidget* janela) {
        QStringList r;
        auto* g = janela->findChild<QTableView*>(janela->objectName() == QLatin1String("frmDadosSucessora")
                                                     ? QStringLiteral("TDBGDados_Sucessora")
                                                     : QStringLiteral("TDBGSO_Socios"));
        for (int l = 0; l < g->model()->rowCount(); ++l) {
            QStringList c;
            for (int k = 0; k < g->model()->columnCount(); ++k)
                c << g->model()->index(l, k).data().toString();
            r << c.join('|');
        }
        return r;
    }
    // Every row of the generic sheets' value tables.
    static QString Fichas_Genericas() {
        QString r;
        for (const QString& t : Banco_Dados.Tabelas()) {
            bool generica = false;
            for (const db::InfoCampo& c : Banco_Dados.Campos(t))
                generica = generica || c.nome.startsWith(QLatin1String("Linha_"));
            if (!generica)
                continue;
            db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from %1 Order By rowid").arg(t),
                                                         db::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext())
                for (int i = 0; i < rs.FieldCount(); ++i)
                    r += rs.Valor(i).toString() + QLatin1Char('|');
        }
        return r;
    }

};

TEST_F(ListasPontaAPonta, PreencheFechaEReabre) {
    Cria_Declaracoes();
    principal = Inicia();
    ASSERT_NE(principal, nullptr);
    Abre_Declaracao(CNPJ_A);
    ASSERT_TRUE(Recalcula_Declaracao(true));
    const QString genericas = Fichas_Genericas();

    QWidget* f50 = AbreFicha(QStringLiteral("50"));
    ASSERT_NE(f50, nullptr) << tela.Textos().join('|').toStdString();
    // Country Brazil and an individual are the defaults; a second partner abroad
    // without a number gives its representative.
    Inclui(f50, &Modo_SO, {"12345678909", "ANA D'ÁVILA", "Sócio Pessoa Física Residente no Brasil", "40", "40", "",
                           ""});
    Inclui(f50, &Modo_SO, {"52998224725", "BRUNO SOUZA", "Sócio Pessoa Física Residente no Brasil", "60", "60", "",
                           ""});
    const QStringList lista50 = Lista(f50);
    EXPECT_EQ(lista50.size(), 2);
    QWidget* f51a = AbreFicha(QStringLiteral("51A"));
    ASSERT_NE(f51a, nullptr);
    Inclui(f51a, &Modo_SO, {"12345678909", "ANA D'ÁVILA", "Sócio Pessoa Física Residente no Brasil", "1000", "0", "0",
                            "0", "150"});
    QWidget* f53 = AbreFicha(QStringLiteral("53"));
    ASSERT_NE(f53, nullptr);
    Inclui(f53, &Modo_DS, {"11444777000161", "PRIMEIRA SUCESSORA", "30"});
    Inclui(f53, &Modo_DS, {"33000167000101", "SEGUNDA SUCESSORA", "70"});
    const QStringList lista53 = Lista(f53);
    const QStringList lista51a = Lista(AbreFicha(QStringLiteral("51A")));
    ASSERT_TRUE(principal->Fecha_Declaracao_Tela());
    Abre_Declaracao(CNPJ_B);
    QWidget* f51b = AbreFicha(QStringLiteral("51B"));
    ASSERT_NE(f51b, nullptr);
    Inclui(f51b, &Modo_SO, {"11144477735", "CARLA DIRETORA", "Diretor", "5000,50", "0", "0"});
    const QStringList lista51b = Lista(f51b);
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join('|').toStdString();
    Fecha_E_Encerra();

    // The second start: every item back, in its order.
    principal = Inicia();
    ASSERT_NE(principal, nullptr);
    Abre_Declaracao(CNPJ_B);
    EXPECT_EQ(Lista(AbreFicha(QStringLiteral("51B"))), lista51b);
    EXPECT_EQ(lista51b.value(0), QStringLiteral("1|111.444.777-35|CARLA DIRETORA|Diretor|5.000,50|0,00|0,00"));
    ASSERT_TRUE(principal->Fecha_Declaracao_Tela());
    Abre_Declaracao(CNPJ_A);
    EXPECT_EQ(Lista(AbreFicha(QStringLiteral("50"))), lista50);
    EXPECT_EQ(lista50.value(0), QStringLiteral("1|529.982.247-25|BRUNO SOUZA|Sócio Pessoa Física Residente no Brasil|"
                                               "Brasil|60,00|60,00||"));
    EXPECT_EQ(Lista(AbreFicha(QStringLiteral("51A"))), lista51a);
    EXPECT_EQ(lista51a.value(0), QStringLiteral("1|Brasil|123.456.789-09|ANA D'ÁVILA|Sócio Pessoa Física Residente no "
                                                "Brasil|1.000,00|0,00|0,00|0,00|150,00"));
    EXPECT_EQ(Lista(AbreFicha(QStringLiteral("53"))), lista53);
    EXPECT_EQ(lista53, (QStringList{"1|33.000.167/0001-01|SEGUNDA SUCESSORA|70,00",
                                    "2|11.444.777/0001-61|PRIMEIRA SUCESSORA|30,00"}));
    ASSERT_TRUE(principal->Fecha_Declaracao_Tela());
    ASSERT_EQ(Declaracao_Atual.Nu_CNPJ, CNPJ_A);
    ASSERT_TRUE(Recalcula_Declaracao(true));
    EXPECT_EQ(Fichas_Genericas(), genericas);
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
