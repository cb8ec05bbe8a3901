// Sheet 55 typed with the keyboard: the type picked in its tree, a typed type code
// refused back to the entry's own type, the limits of the value fields, and the list
// read again as after a restart.

#include "janela_teste.h"

#include "shell/controles.h"
#include "special_sheets/janelas/frmBE_RelBensExterior.h"

#include <QImage>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

namespace {

using FichaBens = JanelaTeste<frmBE_RelBensExterior>;

TEST_F(FichaBens, TipoEscolhidoNaArvoreETipoDigitadoRecusado) {
    frmBE_RelBensExterior& j = Abre(QStringLiteral("55"));
    EXPECT_EQ(Foco(), j.cmdIncluir);
    EXPECT_FALSE(j.cmdAlterar->isEnabled());
    EXPECT_EQ(j.Grade()->model()->headerData(3, Qt::Horizontal).toString(),
              QStringLiteral("Valor em 31/12/2007 (R$)"));

    Tecla(Qt::Key_Return); // Incluir
    EXPECT_EQ(Modo_BE, QStringLiteral("INCLUIR"));
    EXPECT_EQ(Foco(), j.cmdTipoAtivo);
    Tecla(Qt::Key_Return); // "..."
    ASSERT_TRUE(j.trvTipoAtivo->isVisible());
    EXPECT_EQ(Foco(), j.trvTipoAtivo);
    Tecla(Qt::Key_Return); // opens the first class
    Tecla(Qt::Key_Down);
    Tecla(Qt::Key_Down);   // "0102 - Quotas"
    Tecla(Qt::Key_Return); // picks it
    EXPECT_FALSE(j.trvTipoAtivo->isVisible());
    EXPECT_EQ(Foco(), j.TDBMTipoAtivo);
    EXPECT_EQ(j.TDBMTipoAtivo->Value(), QStringLiteral("0102"));
    EXPECT_EQ(j.lblTipoAtivo->text(), QStringLiteral("Quotas"));
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Foco()->parentWidget() == j.cmbPais || Foco() == j.cmbPais, true) << Nome_Foco().toStdString();
    Campo(QStringLiteral("Alemanha"));
    Campo(QStringLiteral("Quotas da filial"));
    Campo(QStringLiteral("-1.5"));                 // no minus; "." enters ","
    EXPECT_EQ(j.TDBNVa_AnoAnterior->text(), QStringLiteral("1,50"));
    Digita(QStringLiteral("12345678901234"));      // at most twelve digits
    EXPECT_EQ(j.TDBNVa_AnoCalendario->text(), QStringLiteral("123456789012"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Foco(), j.cmdOk) << Nome_Foco().toStdString();
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Modo_BE, QStringLiteral("GRID")) << tela.Textos().join('|').toStdString();
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select No_Tipo_Bem || '|' || No_Pais || '|' || Va_AnoAnterior "
                                               "from PJ_BENS_EXTERIOR"))
                  .toString(),
              QStringLiteral("Quotas|Alemanha|1.5"));
    EXPECT_EQ(Rodape(QStringLiteral("Va_AnoCalendario")), QStringLiteral("123.456.789.012,00"));

    // A new item: a typed code the table does not hold is refused back to no type,
    // not to the type just picked for the other item.
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Foco(), j.cmdIncluir);
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Modo_BE, QStringLiteral("INCLUIR"));
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Foco(), j.TDBMTipoAtivo);
    const int caixas = int(tela.caixas.size());
    Campo(QStringLiteral("0105"));
    ASSERT_EQ(tela.caixas.size(), caixas + 1);
    EXPECT_TRUE(Mostrou(QStringLiteral("550015")));
    EXPECT_EQ(Foco(), j.TDBMTipoAtivo);
    EXPECT_EQ(j.TDBMTipoAtivo->Value(), QString());
    EXPECT_EQ(j.lblTipoAtivo->text(), QString());
    Tecla(Qt::Key_Escape);
    j.Cancelar();

    // Changing the stored item: a refused code returns to the item's own type.
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Foco(), j.cmdAlterar);
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Modo_BE, QStringLiteral("ALTERAR"));
    Tecla(Qt::Key_Tab);
    j.TDBMTipoAtivo->selectAll();
    Campo(QStringLiteral("0000"));
    EXPECT_TRUE(Mostrou(QStringLiteral("550015")));
    EXPECT_EQ(j.TDBMTipoAtivo->Value(), QStringLiteral("0102"));
    EXPECT_EQ(j.lblTipoAtivo->text(), QStringLiteral("Quotas"));
    j.Cancelar();

    // Read again: the item in its place with its footers.
    frmBE_RelBensExterior& k = Abre(QStringLiteral("55"));
    ASSERT_EQ(k.Lista().Linhas(), 1);
    EXPECT_EQ(Foco(), k.Grade());
    EXPECT_EQ(k.lblTipoAtivo->text(), QStringLiteral("Quotas"));
    EXPECT_EQ(Rodape(QStringLiteral("Va_AnoAnterior")), QStringLiteral("1,50"));
    EXPECT_EQ(k.Grade()->model()->index(0, 1).data().toString(), QStringLiteral("Alemanha"));
}

// The pixels of the label drawn as it stands that are dark enough to read on the grey
// of a closed panel.
int Pontos_Escuros(QLabel* rotulo) {
    const QImage imagem = rotulo->grab().toImage();
    int escuros = 0;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            escuros += qGray(imagem.pixel(x, y)) < 100 ? 1 : 0;
    return escuros;
}

// The type's name beside its code is shown, and can be read, once the row is saved and
// the list is browsed (the panel closed), as the cursor moves to another row, and when
// the sheet is opened again.
TEST_F(FichaBens, NomeDoTipoLegivelComAListaPercorrida) {
    frmBE_RelBensExterior& j = Abre(QStringLiteral("55"));
    for (const char* tipo : {"0102", "0301"}) {
        j.cmdIncluir->setFocus();
        Tecla(Qt::Key_Return);
        ASSERT_EQ(Modo_BE, QStringLiteral("INCLUIR"));
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(Foco(), j.TDBMTipoAtivo);
        Campo(QLatin1String(tipo));
        Campo(QStringLiteral("Alemanha"));
        Campo(QStringLiteral("Bem em Berlim"));
        Campo(QStringLiteral("0"));
        Digita(QLatin1String(tipo) == QLatin1String("0102") ? QStringLiteral("200") : QStringLiteral("100"));
        Tecla(Qt::Key_Return);
        ASSERT_EQ(Foco(), j.cmdOk) << Nome_Foco().toStdString();
        Tecla(Qt::Key_Return);
        ASSERT_EQ(Modo_BE, QStringLiteral("GRID")) << tela.Textos().join('|').toStdString();
        EXPECT_FALSE(j.lblTipoAtivo->isEnabled());
        EXPECT_EQ(j.lblTipoAtivo->text(), QLatin1String(tipo) == QLatin1String("0102") ? QStringLiteral("Quotas")
                                                                                      : QStringLiteral("Terrenos"));
        EXPECT_GT(Pontos_Escuros(j.lblTipoAtivo), 0) << tipo;
    }
    // The quotas, worth more, come first; the cursor on the land's row shows its type.
    j.Grade()->setFocus();
    Tecla(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(j.lblTipoAtivo->text(), QStringLiteral("Quotas"));
    Tecla(Qt::Key_Down);
    EXPECT_EQ(j.lblTipoAtivo->text(), QStringLiteral("Terrenos"));
    EXPECT_GT(Pontos_Escuros(j.lblTipoAtivo), 0);

    frmBE_RelBensExterior& k = Abre(QStringLiteral("55"));
    EXPECT_EQ(k.lblTipoAtivo->text(), QStringLiteral("Quotas"));
    EXPECT_GT(Pontos_Escuros(k.lblTipoAtivo), 0);
}

// The label cuts a long type name; the tool tip keeps it whole.
TEST_F(FichaBens, RotuloCortaNomeLongo) {
    const QString nome = QStringLiteral("Participações em consórcios no exteriors");
    Banco_Dados.Execute(QStringLiteral("Insert Into CB_TIPO_BEM (Co_Tipo_Classe, Co_Tipo_Bem, No_Tipo_Bem) "
                                       "Values ('01', '0150', ?)"),
                        {nome});
    frmBE_RelBensExterior& j = Abre(QStringLiteral("55"));
    Tecla(Qt::Key_Return);
    Tecla(Qt::Key_Tab);
    Campo(QStringLiteral("0150"));
    EXPECT_EQ(j.lblTipoAtivo->text(), nome.left(35) + QStringLiteral("..."));
    EXPECT_EQ(j.lblTipoAtivo->toolTip(), nome);
    j.Cancelar();
}

} // namespace
