// The sheets of the lists abroad, at source, by country, of funds, of trading
// companies and of donations, each opened under the name the folder trees open it by
// and filled with the keyboard alone; then the database is closed and opened again as
// at a restart: every item is back in its place with its footers, and recalculating
// the declaration leaves every generic sheet as it was.

#include "lista_teste.h"

#include "sheets/engine/motor.h"
#include "shell/fichas_declaracao.h"
#include "shell/navegacao.h"
#include "shell/registro_janelas.h"
#include "special_sheets/janelas/frmListaRegistros.h"
#include "special_sheets/janelas/registro_fichas_bens.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The tables of these sheets.
const QStringList Tabelas{"PJ_ATIVIDADES_INCENTIVADAS",        "PJ_ROYALTIES_RECEBIDOS_PAGOS",
                          "PJ_RENDIMENTOS_RECEBIDOS_SERVICOS", "PJ_PAGAMENTOS_SERVICOS",
                          "PJ_IR_FONTE",                       "PJ_BENS_EXTERIOR",
                          "PJ_FUNDOS_CLUBES_INVESTIMENTO",     "PJ_DOACOES_ELEITORAIS",
                          "PJ_DETALHAMENTO_EXPORTACOES_CE",    "PJ_VENDAS_CE"};

class ListasDoTeclado : public ListaTeste {
  protected:
    void SetUp() override {
        ListaTeste::SetUp();
        Registro() = RegistroJanelas();
        Registra_Fichas_Bens();
        const QFileInfo arquivo(Banco_Dados.Arquivo());
        PastaPrograma = arquivo.path();
        Arquivo_Banco = arquivo.fileName();
    }
    void TearDown() override {
        janela.reset();
        Registro() = RegistroJanelas();
        ListaTeste::TearDown();
    }
    // The sheet's window, by the dispatcher's name, as the folder tree opens it.
    frmListaRegistros* Abre(const QString& ficha) {
        janela.reset();
        Ficha_Corrente = ficha;
        const QString nome = Janela_Da_Ficha(ficha).janela;
        EXPECT_TRUE(Registro().fichas.count(nome)) << nome.toStdString();
        janela.reset(Registro().fichas.at(nome)());
        janela->resize(1100, 750);
        janela->show();
        QApplication::setActiveWindow(janela.get());
        QApplication::processEvents();
        return qobject_cast<frmListaRegistros*>(janela.get());
    }
    void Tecla(int tecla) {
        QTest::keyClick(janela->windowHandle(), Qt::Key(tecla));
        QApplication::processEvents();
    }
    void Digita(const QString& texto) {
        for (const QChar c : texto) {
            QWidget* w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr);
            if (c.unicode() < 128) {
                QTest::keyClicks(w, QString(c));
            } else {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(w, &press);
            }
        }
    }
    // Each text typed into the field with the focus, then Tab; an empty one only Tab.
    void Campos(const QStringList& textos) {
        for (const QString& t : textos) {
            Digita(t);
            Tecla(Qt::Key_Tab);
        }
    }
    QString Rodape(const QString& campo) {
        auto* l = janela->findChild<QLabel*>(QStringLiteral("lblTotal_") + campo);
        return l ? l->text() : QStringLiteral("(sem rodapé)");
    }
    // The picture of the database without the tables of these sheets.
    QString Genericas() {
        QString r;
        QString retrato = Retrato();
        retrato.truncate(retrato.lastIndexOf(QLatin1String("\nseq "))); // the auto-numbers' counters
        for (const QString& bloco : retrato.split(QStringLiteral("## ")))
            if (!Tabelas.contains(bloco.section(QLatin1Char('\n'), 0, 0)))
                r += bloco;
        return r;
    }

    std::unique_ptr<QWidget> janela;
};

struct Roteiro {
    const char* ficha;
    QStringList campos; // from Incluir's first field to Ok
    const char* rodape;  // a footer's field and its total, or none
    const char* total;
};

TEST_F(ListasDoTeclado, PreenchidasReabertasERecalculadas) {
    Preenche(id);
    for (const QString& t : Tabelas)
        Banco_Dados.Execute(QStringLiteral("Delete From ") + t + QStringLiteral(" Where In_Declaracao = ?"), {id});
    Monta_Fichas_Declaracao();
    ASSERT_TRUE(Recalcula_Declaracao(true));
    const QString antes = Genericas();

    const QString B = CNPJ_B;
    const Roteiro roteiros[] = {
        {"28", {"Isenção", "Implantação", "Portaria 9", "01012008", "31122008"}, nullptr, nullptr},
        {"42", {"Alemanha", "100", "", "", "", "", "", ""}, "Va_Direitos_Rel_Software", "100,00"},
        {"43", {"Argentina", "", "", "", "7.5", "", ""}, "Va_Juros", "7,50"},
        {"44", {"Alemanha", "", "", "", "", "", "", "30"}, "Va_Direitos_Cultivares", "30,00"},
        {"45", {"Brasil", "", "", "", "", "", "", "", "45"}, "Va_Dividendos_Juridica", "45,00"},
        {"54", {B, "Fonte Pagadora", "", "IRRF - Código 0916", "1000", "150"}, "Va_IRRF", "150,00"},
        {"55", {"", "0101", "Alemanha", "Ações da filial", "10", "20"}, "Va_AnoCalendario", "20,00"},
        {"56", {"33000167000101", "5", "100", "1000", "01012005", ""}, nullptr, nullptr},
        {"57", {B, "Candidato", "Dinheiro", "500"}, nullptr, nullptr},
        {"58", {B, "12345678", "100", "200"}, "Valor_Exportado", "200,00"},
        {"59", {B, "12345678", "300"}, "Va_Venda", "300,00"},
    };
    for (const Roteiro& r : roteiros) {
        SCOPED_TRACE(r.ficha);
        frmListaRegistros* j = Abre(QLatin1String(r.ficha));
        ASSERT_NE(j, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), j->cmdIncluir);
        Tecla(Qt::Key_Return);
        ASSERT_TRUE(j->Lista().Editando());
        Campos(r.campos);
        ASSERT_EQ(QApplication::focusWidget(), j->cmdOk)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
        Tecla(Qt::Key_Return);
        ASSERT_FALSE(j->Lista().Editando()) << tela.Textos().join('|').toStdString();
    }

    // A restart: the database closed and opened again, the declaration loaded.
    janela.reset();
    const QString arquivo = Banco_Dados.Arquivo();
    Banco_Dados.Close();
    Banco_Dados = db::Banco::Abrir(arquivo);
    Carrega(id);
    Monta_Fichas_Declaracao();
    for (const Roteiro& r : roteiros) {
        SCOPED_TRACE(r.ficha);
        frmListaRegistros* j = Abre(QLatin1String(r.ficha));
        ASSERT_EQ(j->Lista().Linhas(), 1);
        EXPECT_EQ(j->Grade()->model()->index(0, j->Lista().Descricao().campoOrdem == QLatin1String("N") ? 0 : 5)
                      .data()
                      .toString(),
                  QStringLiteral("1"));
        if (r.rodape) {
            EXPECT_EQ(Rodape(QLatin1String(r.rodape)), QLatin1String(r.total));
        }
    }
    janela.reset();
    ASSERT_TRUE(Recalcula_Declaracao(true));
    EXPECT_TRUE(Genericas() == antes);
}

} // namespace
