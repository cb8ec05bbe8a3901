// The windows of sheets 30, 34 and 35 typed with the keyboard alone, offscreen: an
// operation whose fields follow its type and whose NCM is checked on leaving, the
// operation that becomes the current one for sheet 31; a company whose result typed
// on sheet 35 comes back into its sheet-34 row, by the window's own save and by the
// save before a menu command; the recalculation over several companies; and the
// amounts of these and the other record lists held to twelve digits before the comma.

#include "lista_teste.h"

#include "sheets/engine/motor.h"
#include "sheets/grade/lista_vinculada.h"
#include "sheets/janelas/registro_fichas.h"
#include "shell/controles.h"
#include "shell/fichas_declaracao.h"
#include "shell/navegacao.h"
#include "shell/registro_janelas.h"
#include "shell/grade.h"
#include "special_sheets/janelas/frmLE_LucroExterior.h"
#include "special_sheets/janelas/frmLE_Resultado.h"
#include "special_sheets/janelas/frmParticipacaoEComercio.h"
#include "special_sheets/janelas/frmReceitaBrutaEstabelecimento.h"
#include "special_sheets/janelas/frmSocios.h"
#include "special_sheets/janelas/frmTC_ExpImp.h"
#include "special_sheets/comercio_registro.h"
#include "special_sheets/janelas/registro_comercio.h"
#include "shell/aplicacao.h"
#include "support/espera.h"
#include "support/vfs_falha.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace {

class JanelasComercio : public ListaTeste {
  protected:
    void SetUp() override {
        ListaTeste::SetUp();
        PastaPrograma = pasta->caminho();
        Arquivo_Banco = QStringLiteral("VORN2009V21.MDB");
        // A declaration with participations abroad, its sheet list built.
        RegNovaDeclaracao d = Escolhas(CNPJ_B, "1", "1", "1");
        d.In_Lucro_Exterior = "1";
        Carrega(Cria(d));
        Monta_Fichas_Declaracao();
        Registra_Janelas_Fichas();
        Registra_Fichas_Comercio();
        Seq_Empresa_Atual = Seq_Exportacao_Atual = Seq_Importacao_Atual = 0;
    }
    void TearDown() override {
        janela.reset();
        Monta_Cabecalho_Operacao = nullptr;
        Operacoes_Fichas_Especiais = OperacoesFichasEspeciais();
        Modo_TC.clear();
        Modo_LE.clear();
        Seq_Empresa_Atual = Seq_Exportacao_Atual = Seq_Importacao_Atual = 0;
        ListaTeste::TearDown();
    }
    template <class J>
    J* Abre(const QString& ficha) {
        Fecha();
        Ficha_Corrente = ficha;
        auto* j = new J;
        janela.reset(j);
        j->resize(1000, 600);
        j->show();
        j->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(j, teste::LimiteEspera()));
        return j;
    }
    // Closes the window as the main window does (its unload saves), then frees it.
    void Fecha() {
        if (janela)
            janela->close();
        janela.reset();
    }
    static QWidget* Foco() { return QApplication::focusWidget(); }
    static void Tecla(int tecla) { QTest::keyClick(Foco(), Qt::Key(tecla)); }
    // Types the text into the field with the focus and leaves it with Enter.
    static void Campo(const QString& texto) {
        QTest::keyClicks(Foco(), texto);
        Tecla(Qt::Key_Return);
    }
    // Enter until the focus reaches Ok, then Enter on it.
    static void Confirma(frmListaRegistros* j) {
        for (int i = 0; i < 30 && Foco() != j->cmdOk; ++i)
            Tecla(Qt::Key_Return);
        ASSERT_EQ(Foco(), j->cmdOk);
        Tecla(Qt::Key_Return);
    }
    std::unique_ptr<QWidget> janela;
};

TEST_F(JanelasComercio, OperacaoDigitadaSegueOTipoEViraAAtual) {
    Banco_Dados.Execute(QStringLiteral("Insert Into TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, "
                                       "Co_Tipo_Operacao, No_Descricao, Va_Total) Values (?, '30', '2', 'Frete', 900)"),
                        {id});
    auto* j = Abre<frmTC_ExpImp>(QStringLiteral("30"));
    ASSERT_EQ(Foco(), j->Grade());
    j->cmdIncluir->setFocus();
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Modo_TC, QStringLiteral("INCLUIR"));
    ASSERT_EQ(Foco(), j->cmbTipoOperacao);
    // No type yet: only the type is open.
    EXPECT_FALSE(j->TDBTDescricao->isEnabled());
    Campo(QStringLiteral("Bens"));
    EXPECT_TRUE(j->TDBMCo_Produto_NCM->isEnabled());
    EXPECT_FALSE(j->TDBNVa_Juros->isEnabled());
    EXPECT_FALSE(j->cmbMetodo->isEnabled()); // the box is not ticked
    ASSERT_EQ(Foco(), j->TDBNVa_Total);
    Campo(QStringLiteral("1000"));
    Campo(QStringLiteral("Soja em grao"));
    // An NCM of seven digits is refused on leaving, and the field keeps the focus.
    Campo(QStringLiteral("1201900"));
    QApplication::processEvents();
    EXPECT_TRUE(Mostrou(QStringLiteral("300180")));
    EXPECT_EQ(Foco(), j->TDBMCo_Produto_NCM);
    EXPECT_EQ(j->TDBMCo_Produto_NCM->Value(), QString());
    Campo(QStringLiteral("12019000"));
    Campo(QStringLiteral("2,5"));
    Campo(QStringLiteral("QUILOGRAMA LIQUIDO"));
    // The box opens the method and the prices.
    ASSERT_EQ(Foco(), j->chkAjuste);
    QTest::keyClick(Foco(), Qt::Key_Space);
    EXPECT_TRUE(j->cmbMetodo->isEnabled());
    Tecla(Qt::Key_Return);
    Tecla(Qt::Key_Down); // the first method of the exports
    Tecla(Qt::Key_Return);
    Campo(QStringLiteral("10"));
    Campo(QStringLiteral("8"));
    Confirma(j);
    ASSERT_EQ(Modo_TC, QStringLiteral("GRID")) << tela.caixas.last().texto.toStdString();
    EXPECT_TRUE(Mostrou(QStringLiteral("300170")));
    // The goods sort first; the new operation is the list's current row and the current export.
    const qint32 nova = Banco_Dados.Valor(QStringLiteral("Select In_Seq_Ent_Sai from TC_ENTRADAS_SAIDAS_EXTERIOR "
                                                         "Where Co_Tipo_Operacao = '1'")).toInt();
    EXPECT_EQ(j->Linha_Atual(), 0);
    EXPECT_EQ(Seq_Exportacao_Atual, nova);
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Qt_produto_NCM from TC_ENTRADAS_SAIDAS_EXTERIOR Where "
                                               "In_Seq_Ent_Sai = ?"), {nova}).toDouble(), 3.0);
    // Sheet 31 names it in its header.
    Ficha_Corrente = QStringLiteral("31");
    Monta_Cabecalho_Operacao(Seq_Exportacao_Atual);
    EXPECT_EQ(Cabecalho_Operacao[3], QStringLiteral("Descrição: Soja em grao"));
    EXPECT_EQ(Cabecalho_Operacao[4], QStringLiteral("Número de Ordem: 1"));
    Ficha_Corrente = QStringLiteral("30");

    // Altering to another type clears the values on screen.
    j->cmdAlterar->setFocus();
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Modo_TC, QStringLiteral("ALTERAR"));
    EXPECT_EQ(j->TDBTDescricao->text(), QStringLiteral("Soja em grao")); // kept for its own type
    j->cmbTipoOperacao->SetBoundText(QStringLiteral("4"));
    emit j->cmbTipoOperacao->currentIndexChanged(j->cmbTipoOperacao->currentIndex());
    EXPECT_EQ(j->TDBTDescricao->text(), QString());
    EXPECT_TRUE(j->TDBNVa_Juros->isEnabled());
    j->cmdCancelar->click();
    EXPECT_EQ(Modo_TC, QStringLiteral("GRID"));
}

// The result of a company's sheet 35: line 11 plus line 14 of its grid.
double Resultado(qint32 empresa) {
    return Banco_Dados
        .Valor(QStringLiteral("Select Va_Lucro_Liquido_Per_Base from LE_LUCROS_EXTERIOR Where In_Seq_Empresa = ?"),
               {empresa})
        .toDouble();
}

TEST_F(JanelasComercio, EmpresaEResultadoDaFicha35) {
    auto* l = Abre<frmLE_LucroExterior>(QStringLiteral("34"));
    ASSERT_EQ(Foco(), l->cmdIncluir);
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Foco(), l->TDBTNomeEmpresa);
    Campo(QStringLiteral("Filial Belize"));
    Campo(QStringLiteral("Filial"));
    Campo(QStringLiteral("Belize"));
    EXPECT_TRUE(l->cmbEmpresaLider->isEnabled());
    Campo(QStringLiteral("Sim"));
    // Above 100 is refused on leaving the participation.
    Campo(QStringLiteral("100,01"));
    QApplication::processEvents();
    EXPECT_TRUE(Mostrou(QStringLiteral("340070")));
    EXPECT_EQ(Foco(), l->tdbNVa_Participacao);
    l->tdbNVa_Participacao->clear();
    Campo(QStringLiteral("60"));
    Campo(QStringLiteral("1000"));
    QTest::keyClicks(Foco(), QStringLiteral("-250")); // equity takes a minus
    Confirma(l);
    ASSERT_EQ(Modo_LE, QStringLiteral("GRID")) << tela.caixas.last().texto.toStdString();
    EXPECT_TRUE(Mostrou(QStringLiteral("340060")));
    const qint32 empresa = Banco_Dados.Valor(QStringLiteral("Select In_Seq_Empresa from LE_LUCROS_EXTERIOR")).toInt();
    EXPECT_EQ(Seq_Empresa_Atual, empresa);
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select Va_Patrimonio_Liquido from LE_LUCROS_EXTERIOR")).toDouble(), -250.0);
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select No_Tipo_Empresa from LE_LUCROS_EXTERIOR")).toString(),
              QStringLiteral("Filial"));

    // Sheet 35 of the company: its header, the lines typed, the result on leaving.
    auto* r = Abre<frmLE_Resultado>(QStringLiteral("35"));
    EXPECT_EQ(r->lblEmpresa[0]->text(), QStringLiteral("Nome da Empresa:  Filial Belize"));
    EXPECT_EQ(r->lblEmpresa[1]->text(), QStringLiteral("Tipo de Empresa:  Filial"));
    EXPECT_EQ(r->lblEmpresa[2]->text(), QStringLiteral("País:  Belize"));
    const auto digita = [&r](int linha, const QString& texto) {
        r->Grade().SetCurrentCell(Ind_Linhas[linha], 2);
        r->Grade().Divisao(1)->setFocus();
        for (const QChar c : texto)
            QTest::keyClicks(Foco(), QString(c));
        Tecla(Qt::Key_Return);
    };
    digita(1, QStringLiteral("1000"));
    digita(2, QStringLiteral("400"));
    digita(12, QStringLiteral("50"));
    Fecha(); // closing saves
    EXPECT_EQ(Resultado(empresa), 650.0);

    // Through the save before a menu command as well.
    r = Abre<frmLE_Resultado>(QStringLiteral("35"));
    digita(13, QStringLiteral("1"));
    Registro().Grava_Ficha_Ativa();
    EXPECT_EQ(Resultado(empresa), 649.0);
}

// Sheet 35 and its company's result are saved together as the window closes: with any
// one write of the save failing, neither is kept.
TEST_F(JanelasComercio, FichaEResultadoGravadosJuntos) {
    Registra_Rotinas_Comercio();
    Banco_Dados.Execute(QStringLiteral("Insert Into LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa) Values (?, ?)"),
                        {id, QStringLiteral("Filial")});
    const qint32 empresa = Banco_Dados.Valor(QStringLiteral("Select Max(In_Seq_Empresa) from LE_LUCROS_EXTERIOR")).toInt();
    Seq_Empresa_Atual = empresa;
    teste::VfsFalha vfs;
    const QString arquivo = Banco_Dados.Arquivo();
    Banco_Dados.Close();
    Banco_Dados = db::Banco::Abrir(arquivo);
    const auto linha1 = [empresa] {
        return Banco_Dados
            .Valor(QStringLiteral("Select Linha_01 from LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO Where In_Seq_Empresa = ?"),
                   {empresa})
            .toDouble();
    };
    const auto digitaEFecha = [&](const std::function<void()>& arma) {
        auto* r = Abre<frmLE_Resultado>(QStringLiteral("35"));
        r->Grade().SetCurrentCell(Ind_Linhas[1], 2);
        r->Grade().Divisao(1)->setFocus();
        for (const QChar c : QStringLiteral("1000"))
            QTest::keyClicks(Foco(), QString(c));
        Tecla(Qt::Key_Return);
        arma();
        Fecha();
        vfs.Desarma();
    };
    // The writes of the save, counted.
    digitaEFecha([&] { vfs.Conta(); });
    const int escritas = vfs.Contagem(teste::VfsFalha::Escrita);
    ASSERT_GT(escritas, 0);
    ASSERT_EQ(Resultado(empresa), 1000.0);
    int falhas = 0;
    for (int k = 1; k <= escritas; ++k) {
        SCOPED_TRACE(k);
        Banco_Dados.Execute(QStringLiteral("Update LE_LUCROS_EXTERIOR Set Va_Lucro_Liquido_Per_Base = 0"));
        Banco_Dados.Execute(QStringLiteral("Update LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO Set Linha_01 = 0"));
        digitaEFecha([&] { vfs.Arma(teste::VfsFalha::Escrita, k, SQLITE_IOERR_WRITE); });
        // The journal's writes vary with what the cache holds: a save may end before the k-th.
        if (!vfs.Falhou())
            continue;
        ++falhas;
        EXPECT_EQ(linha1(), 0.0);
        EXPECT_EQ(Resultado(empresa), 0.0);
    }
    EXPECT_GT(falhas, 0);
    Banco_Dados.Close();
}

// Recalculating the declaration computes each company's sheet 35 on its own row and
// writes each one's result into its sheet-34 row.
TEST_F(JanelasComercio, RecalculoComVariasEmpresas) {
    Registra_Rotinas_Comercio();
    for (const auto& [nome, receita, participacoes] :
         {std::tuple{"Primeira", 100.0, 7.0}, std::tuple{"Segunda", 300.0, -2.0}}) {
        Banco_Dados.Execute(QStringLiteral("Insert Into LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa) Values (?, ?)"),
                            {id, QString::fromLatin1(nome)});
        const qint64 e = Banco_Dados.Valor(QStringLiteral("Select Max(In_Seq_Empresa) from LE_LUCROS_EXTERIOR")).toLongLong();
        // Stored inputs with their totals never computed, as an import leaves them.
        Banco_Dados.Execute(QStringLiteral("Insert Into LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO (In_Seq_Empresa, "
                                           "Linha_01, Linha_12) Values (?, ?, ?)"),
                            {e, receita, participacoes});
    }
    ASSERT_TRUE(Recalcula_Declaracao(true));
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select E.No_Empresa, R.Linha_11, R.Linha_14, E.Va_Lucro_Liquido_Per_Base From LE_LUCROS_EXTERIOR E "
                       "Join LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO R On R.In_Seq_Empresa = E.In_Seq_Empresa "
                       "Order By E.In_Seq_Empresa"),
        db::dbOpenSnapshot);
    QStringList linhas;
    for (; !rs.Eof(); rs.MoveNext())
        linhas << QStringLiteral("%1 %2 %3 %4")
                      .arg(rs.Valor(0).toString())
                      .arg(rs.Valor(1).toDouble())
                      .arg(rs.Valor(2).toDouble())
                      .arg(rs.Valor(3).toDouble());
    EXPECT_EQ(linhas, (QStringList{"Primeira 100 7 107", "Segunda 300 -2 298"}));
}

// Every amount of the lists takes at most twelve digits before the comma: the thirteenth
// typed is refused, and the largest amount is taken whole; an amount that may be negative
// has the same limit below zero. A field the window opens only for some rows is opened
// here, since its limit is its own.
TEST_F(JanelasComercio, ValoresDasListasAteDozeDigitos) {
    struct Caso {
        const char* ficha;
        std::function<QWidget*()> cria;
        QStringList campos;
        QStringList negativos = {};
    };
    const QList<Caso> casos = {
        {"30",
         [] { return new frmTC_ExpImp; },
         {"TDBNVa_Total", "TDBNVa_Preco_Medio_Praticado", "TDBNVa_Preco_Medio_Apurado",
          "TDBNVa_Ajuste", "TDBNVa_Juros"}},
        {"34",
         [] { return new frmLE_LucroExterior; },
         {"TDBNVa_Ativo_Total", "TDBNVa_Patrimonio_Liquido", "TDBNVa_Lucros_Disponibilizados",
          "TDBNVa_IR_Fonte"},
         {"TDBNVa_Patrimonio_Liquido"}},
        {"51A",
         [] { return new frmSocios(QStringLiteral("51A")); },
         {"TDBNVa_Remuneracao", "TDBNVa_Lucro", "TDBNVa_Juros_Capital", "TDBNVa_Rendimentos",
          "TDBNVa_IR_Retido_Fonte"}},
        {"51B",
         [] { return new frmSocios(QStringLiteral("51B")); },
         {"TDBNVa_Rendimentos_Trabalho", "TDBNVa_Rendimentos", "TDBNVa_IR_Retido_Fonte"}},
        {"52",
         [] { return new frmParticipacaoColigadaControlada; },
         {"TDBNVa_Total", "TDBNVa_Result_Patrimonial"},
         {"TDBNVa_Result_Patrimonial"}},
        {"60", [] { return new frmReceitaBrutaEstabelecimento; }, {"TDBNReceita_Bruta"}},
    };
    for (const Caso& caso : casos) {
        Fecha();
        Ficha_Corrente = QLatin1String(caso.ficha);
        janela.reset(caso.cria());
        janela->resize(1000, 600);
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get(), teste::LimiteEspera())) << caso.ficha;
        auto* lista = qobject_cast<frmListaRegistros*>(janela.get());
        ASSERT_NE(lista, nullptr);
        lista->cmdIncluir->click();
        QApplication::processEvents();
        for (const QString& nome : caso.campos) {
            SCOPED_TRACE(std::string(caso.ficha) + " " + nome.toStdString());
            auto* campo = janela->findChild<CampoNumero*>(nome);
            ASSERT_NE(campo, nullptr);
            campo->setEnabled(true);
            campo->setReadOnly(false);
            QList<std::pair<const char*, double>> digitados = {
                {"1500000000000,00", 150000000000.0}, {"999999999999,99", 999999999999.99}};
            if (caso.negativos.contains(nome))
                digitados += {{"-1500000000000,00", -150000000000.0},
                              {"-999999999999,99", -999999999999.99}};
            for (const auto& [digitado, esperado] : digitados) {
                campo->setFocus();
                campo->selectAll();
                QTest::keyClicks(campo, QLatin1String(digitado));
                EXPECT_DOUBLE_EQ(campo->Value(), esperado)
                    << digitado << " -> " << campo->text().toStdString();
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
