// The sheet windows over the shipped dictionary inside the main window, offscreen, at
// 800 x 600 and 1366 x 768: each opens maximised, its grid sized by the sheet's lines
// and columns, the description column at its width, a heading over every value column
// and nothing cut; where lines or columns do not all show, the grid fills the window. Each window is saved as a PNG under the build folder.

#include "sheets/engine/motor_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "sheets/janelas/frmGenerico.h"
#include "sheets/janelas/frmGenericoBound.h"
#include "sheets/janelas/frmGenericoEstimativa.h"
#include "shell/MDIVorn.h"
#include "shell/cabecalho_grade.h"
#include "shell/inicio.h"
#include "shell/grade.h"
#include "shell/registros.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

struct Tela_ {
    int largura, altura;
};

class Dimensoes : public MotorTeste {
protected:
    void SetUp() override {
        MotorTeste::SetUp();
        AnoCalendarioAtual = QStringLiteral("2008");
        Carrega_Tab_Fichas();
        Carrega_Tabelas_Fichas();
    }
    void TearDown() override {
        principal->Area()->closeAllSubWindows();
        QApplication::processEvents();
        principal.release()->deleteLater(); // its end closes the database
        MotorTeste::TearDown();
    }
    // The main window at the screen's size with the sheet's window opened in it.
    QWidget* Abre(const QString& ficha, const Tela_& t) {
        if (!principal)
            principal = std::make_unique<MDIVorn>();
        principal->Area()->closeAllSubWindows();
        QApplication::processEvents();
        principal->resize(t.largura, t.altura);
        // As with a declaration open: the identification panels and the folder panel.
        principal->Mostra_Paineis();
        if (auto* pastas = principal->findChild<QWidget*>(QStringLiteral("picTreeView")))
            pastas->show();
        principal->show();
        Ficha_Corrente = ficha;
        QWidget* janela = nullptr;
        if (ficha == QLatin1String("11") || ficha == QLatin1String("16"))
            janela = new frmGenericoEstimativa;
        else if (ficha.left(2).toInt() >= 23 && ficha.left(2).toInt() <= 26)
            janela = new frmGenericoBound;
        else
            janela = new frmGenerico(ficha == QLatin1String("04A") || ficha == QLatin1String("04AR") ||
                                             ficha == QLatin1String("09AR") || ficha.startsWith(QLatin1String("36"))
                                         ? 2
                                     : ficha == QLatin1String("21") ? 3
                                                                    : 1);
        principal->Mostra_Filha(janela);
        QApplication::processEvents();
        return janela;
    }
    void Guarda(QWidget* w, const QString& nome) {
        QDir().mkpath(QStringLiteral("figuras"));
        principal->grab().save(QStringLiteral("figuras/%1.png").arg(nome));
        Q_UNUSED(w);
    }
    std::unique_ptr<MDIVorn> principal;
};

// The checks of a sheet window shown in the main window at a screen's size.
void ConfereGrade(frmGenerico* janela, const QString& ficha, bool telaGrande) {
    const std::string onde = ficha.toStdString() + (telaGrande ? " 1366x768" : " 800x600");
    auto* moldura = qobject_cast<QMdiSubWindow*>(janela->parentWidget());
    ASSERT_NE(moldura, nullptr) << onde;
    EXPECT_TRUE(moldura->isMaximized()) << onde;
    GradeFicha& g = janela->Grade();
    QTableView* fixa = g.Divisao(0);
    QTableView* valores = g.Divisao(1);
    ModeloMatriz& m = g.Matriz();
    // The grid lies inside the window, and shows more than a handful of lines.
    const QRect grade(g.mapTo(janela, QPoint(0, 0)), g.size());
    EXPECT_TRUE(janela->rect().contains(grade)) << onde;
    EXPECT_GE(valores->viewport()->height(), 12 * fixa->rowHeight(1)) << onde;
    // The description column at least the design's width where the screen has room (less
    // the vertical scroll bar), never narrower than it reads, the symbol column narrow.
    const int descricao = fixa->columnWidth(0);
    const QString nome = janela->objectName();
    const int desenho = nome == QLatin1String("frmGenericoDuasColunas")      ? 436
                        : nome == QLatin1String("frmIPIGenericoTresColunas") ? 293
                                                                             : 544;
    if (telaGrande) {
        EXPECT_GE(descricao, desenho - 17) << onde;
    }
    EXPECT_GE(descricao, qMin(desenho, 380)) << onde;
    // A column as wide as a free text gives way to the description, down to the width
    // of its amounts; where the screen has room it shows the text's every place.
    if (ficha == QLatin1String("38")) {
        EXPECT_GE(descricao, desenho) << onde;
        if (telaGrande) {
            EXPECT_GE(valores->columnWidth(2), QFontMetrics(valores->font()).horizontalAdvance(QString(30, QLatin1Char('9'))))
                << onde;
        }
    }
    // Where every value column fits, the grid fills the window's width: no grey to the
    // right of the last column beyond a few pixels of slack.
    if (!valores->horizontalScrollBar()->isVisible()) {
        int usada = fixa->width() + 2 * valores->frameWidth() +
                    (valores->verticalScrollBar()->isVisible() ? valores->verticalScrollBar()->width() : 0);
        for (int c = 0; c < m.columnCount(); ++c)
            usada += valores->isColumnHidden(c) ? 0 : valores->columnWidth(c);
        const int esquerda = fixa->mapTo(janela, QPoint(0, 0)).x();
        EXPECT_LE(janela->width() - 2 * esquerda - usada, 8) << onde << " descrição " << descricao;
    }
    // Where the grid does not show every line, it takes the window's height: no grey
    // below it beyond a few pixels of margin.
    if (valores->verticalScrollBar()->isVisible()) {
        EXPECT_LE(janela->height() - grade.bottom() - 1, 8) << onde << " grade " << grade.height();
    }
    EXPECT_LE(fixa->columnWidth(1), 24) << onde;
    // Every line's text whole in its row.
    const QFontMetrics fm(fixa->font());
    for (int l = 0; l < m.rowCount(); ++l)
        EXPECT_LE(fm.boundingRect(QRect(0, 0, descricao - 6, 1000), Qt::TextWordWrap, m.Valor(l, 0)).height(),
                  fixa->rowHeight(l))
            << onde << " linha " << l;
    // A heading over every value column, whole: no word wider than its column, every
    // line within the heading's height; a period's columns share its title.
    auto* cabecalho = static_cast<CabecalhoGrade*>(valores->horizontalHeader());
    EXPECT_GE(cabecalho->height(), cabecalho->AlturaNecessaria()) << onde;
    EXPECT_EQ(fixa->horizontalHeader()->height(), cabecalho->height()) << onde;
    int periodo = 0;
    const int porPeriodo = nome == QLatin1String("frmGenericoDuasColunas")      ? 2
                           : nome == QLatin1String("frmIPIGenericoTresColunas") ? 3
                                                                                : 1;
    for (int c = 2; c < m.columnCount(); ++c) {
        if (valores->isColumnHidden(c))
            continue;
        const QString titulo = m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // An annual sheet of one value column whose dictionary gives it no heading
        // shows none.
        if (Tipo_Periodo != QLatin1String("A") || porPeriodo > 1 || !Dados_Ficha.Ds_Cabec_Col1.trimmed().isEmpty()) {
            EXPECT_FALSE(titulo.trimmed().isEmpty()) << onde << " coluna " << c;
        }
        EXPECT_GE(valores->columnWidth(c), cabecalho->LarguraMinima(c)) << onde << " coluna " << c;
        EXPECT_GE(valores->columnWidth(c), fm.horizontalAdvance(QStringLiteral("999.999.999.999,99")))
            << onde << " coluna " << c;
        if (porPeriodo == 2 && Tipo_Periodo == QLatin1String("T")) {
            EXPECT_EQ(m.headerData(c, Qt::Horizontal, PapelGrupo).toInt(), (c - 2) / 2) << onde << " coluna " << c;
            EXPECT_EQ(m.headerData(c, Qt::Horizontal, PapelTituloGrupo).toString(),
                      Titulo_Periodo_Estimativa(Obtem_Trimestre_Coluna(c)))
                << onde << " coluna " << c;
        }
        if (c < 2 + porPeriodo)
            periodo += valores->columnWidth(c);
    }
    // The value area, which scrolls by periods, shows every column of one.
    EXPECT_LE(periodo, valores->viewport()->width()) << onde;
}

TEST_F(Dimensoes, JanelasCabemELeem) {
    Meses = {QStringLiteral(" Dezembro"), QStringLiteral("  Janeiro"), QStringLiteral("Fevereiro"),
             QStringLiteral("    Março"), QStringLiteral("    Abril"), QStringLiteral("     Maio"),
             QStringLiteral("    Junho"), QStringLiteral("    Julho"), QStringLiteral("   Agosto"),
             QStringLiteral(" Setembro"), QStringLiteral("  Outubro"), QStringLiteral(" Novembro"),
             QStringLiteral(" Dezembro"), QStringLiteral("  Janeiro")};
    const Tela_ telas[] = {{800, 600}, {1366, 768}};
    struct Caso {
        const char* ficha;
        const char* apuracao; // In_Forma_Apuracao: 1 annual, 2 quarterly
        const char* rural;
    };
    const Caso casos[] = {{"04A", "1", "0"}, {"04AR", "2", "1"}, {"09AR", "2", "1"}, {"17", "2", "0"}, {"16", "2", "0"},
                          {"11", "2", "0"},  {"36A", "1", "0"},  {"21", "1", "0"},   {"23", "1", "0"},
                          {"38", "1", "0"}};
    for (const Caso& c : casos)
        for (const Tela_& t : telas) {
            PerfilTeste p;
            p.formaApuracao = QLatin1String(c.apuracao);
            p.rural = QLatin1String(c.rural);
            MotorTeste::Abre(p);
            Banco_Dados.Execute(QStringLiteral("Insert Into IPI_ESTABELECIMENTOS (In_Declaracao) Values (?)"),
                                {Declaracao_Atual.In_Declaracao});
            Estabelecimento_Atual.In_Seq_Estabelecimento = Banco_Dados.Valor(
                QStringLiteral("Select max(In_Seq_Estabelecimento) from IPI_ESTABELECIMENTOS")).toInt();
            const QString ficha = QLatin1String(c.ficha);
            QWidget* j = Abre(ficha, t);
            Guarda(j, QStringLiteral("%1-%2x%3").arg(ficha).arg(t.largura).arg(t.altura));
            if (auto* generica = qobject_cast<frmGenerico*>(j))
                ConfereGrade(generica, ficha, t.largura > 800);
        }
}

} // namespace
