// Sheet 54 typed with the keyboard: a wrong CNPJ refused on leaving, the answer that
// narrows the revenue codes, the amounts each code opens, and the list read again.

#include "janela_teste.h"

#include "shell/controles.h"
#include "special_sheets/janelas/frmDemIRCSLLRetFonte.h"
#include "support/comando_falha.h"
#include "support/janelas_teste.h"
#include "support/vfs_falha.h"

#include <sqlite3.h>

#include <cerrno>
#include <functional>

#include <QMap>
#include <QPushButton>
#include <QTableView>

namespace {

class FichaRetencoes : public JanelaTeste<frmDemIRCSLLRetFonte> {
  protected:
    // A row typed whole from Incluir to Ok's focus: the payer's CNPJ and name, the
    // answer left at "Não", CSLL's code and its amounts.
    void Digita_Linha(frmDemIRCSLLRetFonte& j, const QString& cnpj, const QString& csll) {
        j.cmdIncluir->setFocus();
        Tecla(Qt::Key_Return);
        ASSERT_EQ(Modo_DEM, QStringLiteral("INCLUIR"));
        Campo(cnpj);
        Campo(QStringLiteral("Fonte ") + cnpj.left(4));
        Tecla(Qt::Key_Tab);
        Campo(QStringLiteral("CSLL - Código 5952"));
        Campo(QStringLiteral("1000"));
        Campo(csll);
        ASSERT_EQ(Foco(), j.cmdOk) << Nome_Foco().toStdString();
    }
    // The rows of the table, by CNPJ, with their CSLL withheld; each row is there once.
    static QMap<QString, double> Linhas_54() {
        QMap<QString, double> linhas;
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select Nu_CNPJ, Va_CSLLRF, count(*) Over (Partition By Nu_CNPJ) from PJ_IR_FONTE"),
            db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            EXPECT_EQ(rs.Valor(2).toInt(), 1) << rs.Valor(0).toString().toStdString();
            linhas.insert(rs.Valor(0).toString().trimmed(), rs.Valor(1).toDouble());
        }
        return linhas;
    }
};

TEST_F(FichaRetencoes, DigitadaComOTeclado) {
    frmDemIRCSLLRetFonte& j = Abre(QStringLiteral("54"));
    Tecla(Qt::Key_Return); // Incluir
    ASSERT_EQ(Modo_DEM, QStringLiteral("INCLUIR"));
    EXPECT_EQ(Foco(), j.TDBMNu_CNPJ);
    EXPECT_EQ(j.cmbOrgaoPublico->currentText(), QStringLiteral("Não"));
    // The payer is no public body: only its codes and those of both are offered.
    for (int i = 0; i < j.cmbCodReceita->count(); ++i)
        EXPECT_NE(j.cmbCodReceita->itemData(i).toString(), QStringLiteral("2640"));
    Campo(QStringLiteral("11444777000162"));
    EXPECT_TRUE(Mostrou(QStringLiteral("540020")));
    EXPECT_EQ(Foco(), j.TDBMNu_CNPJ);
    EXPECT_EQ(j.TDBMNu_CNPJ->Value(), QString());
    Campo(QStringLiteral("11444777000161"));
    EXPECT_EQ(Foco(), j.TDBTNo_PJ);
    Campo(QStringLiteral("D'Ávila Serviços"));
    Tecla(Qt::Key_Tab); // the answer stays "Não"
    Campo(QStringLiteral("CSLL - Código 5952"));
    EXPECT_EQ(j.cmbCodReceita->BoundText(), QStringLiteral("5952"));
    EXPECT_FALSE(j.TDBNVa_IRRF->isEnabled());
    EXPECT_TRUE(j.TDBNVa_CSLLRF->isEnabled());
    EXPECT_FALSE(j.TDBNVa_ContPrev->isEnabled());
    EXPECT_EQ(Foco(), j.TDBNVa_Rendimento_Bruto);
    Campo(QStringLiteral("1000"));
    EXPECT_EQ(Foco(), j.TDBNVa_CSLLRF) << Nome_Foco().toStdString();
    Campo(QStringLiteral("10,5"));
    EXPECT_EQ(Foco(), j.cmdOk) << Nome_Foco().toStdString();
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Modo_DEM, QStringLiteral("GRID")) << tela.Textos().join('|').toStdString();
    EXPECT_EQ(Rodape(QStringLiteral("Va_CSLLRF")), QStringLiteral("10,50"));
    EXPECT_EQ(Rodape(QStringLiteral("Va_IRRF")), QStringLiteral("0,00"));

    // Changing the answer narrows the codes and lets the chosen one go.
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), j.cmdAlterar);
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Modo_DEM, QStringLiteral("ALTERAR"));
    EXPECT_EQ(j.cmbCodReceita->BoundText(), QStringLiteral("5952"));
    j.cmbOrgaoPublico->setFocus();
    Tecla(Qt::Key_Up); // "Sim"
    EXPECT_EQ(j.cmbOrgaoPublico->BoundText(), QStringLiteral("1"));
    EXPECT_EQ(j.cmbCodReceita->BoundText(), QString());
    EXPECT_EQ(j.cmbCodReceita->count(), 3);
    EXPECT_TRUE(j.TDBNVa_IRRF->isEnabled());
    Tecla(Qt::Key_Escape);
    j.Cancelar();

    frmDemIRCSLLRetFonte& k = Abre(QStringLiteral("54"));
    ASSERT_EQ(k.Lista().Linhas(), 1);
    EXPECT_EQ(k.Grade()->model()->index(0, 1).data().toString(), QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(k.Grade()->model()->index(0, 2).data().toString(), QStringLiteral("D'Ávila Serviços"));
    EXPECT_EQ(k.Grade()->model()->index(0, 3).data().toString(), QStringLiteral("Não"));
    EXPECT_EQ(k.cmbCodReceita->count(), 26);
}

// Rows entered with the window's buttons clicked, as a user with the mouse does: the
// CNPJ field takes the focus while it still shows the row at rest and is emptied after;
// the digits typed then fill it from its first place, and each row keeps its CNPJ.
TEST_F(FichaRetencoes, IncluirClicadoDepoisDeUmaLinhaGuardaOCnpjDigitado) {
    const QString a = QStringLiteral("11444777000161"), b = QStringLiteral("11222333000181"),
                  c = QStringLiteral("34028316000103");
    const auto clica = [](QPushButton* botao) {
        ASSERT_TRUE(botao->isVisible() && botao->isEnabled()) << botao->objectName().toStdString();
        QTest::mouseClick(botao, Qt::LeftButton);
        QApplication::processEvents();
    };
    const auto inclui = [&](frmDemIRCSLLRetFonte& j, const QString& cnpj) {
        clica(j.cmdIncluir);
        ASSERT_EQ(Modo_DEM, QStringLiteral("INCLUIR"));
        ASSERT_EQ(Foco(), j.TDBMNu_CNPJ) << Nome_Foco().toStdString();
        EXPECT_EQ(j.TDBMNu_CNPJ->Value(), QString());
        EXPECT_EQ(j.TDBMNu_CNPJ->cursorPosition(), 0);
        Campo(cnpj);
        EXPECT_EQ(Foco(), j.TDBTNo_PJ) << "o CNPJ " << cnpj.toStdString() << " ficou em \""
                                        << j.TDBMNu_CNPJ->displayText().toStdString() << "\"";
        Campo(QStringLiteral("Fonte ") + cnpj.left(4));
        Tecla(Qt::Key_Tab);
        Campo(QStringLiteral("CSLL - Código 5952"));
        Campo(QStringLiteral("1000"));
        Campo(QStringLiteral("10"));
        clica(j.cmdOk);
        ASSERT_EQ(Modo_DEM, QStringLiteral("GRID")) << tela.Textos().join('|').toStdString();
    };
    frmDemIRCSLLRetFonte& j = Abre(QStringLiteral("54"));
    inclui(j, a);
    inclui(j, b); // after an Ok
    EXPECT_EQ(Linhas_54(), (QMap<QString, double>{{a, 10}, {b, 10}}));
    // After Excluir, the remaining row shown.
    j.Seleciona_Linha(0);
    clica(j.cmdExcluir);
    ASSERT_EQ(j.Lista().Linhas(), 1) << tela.Textos().join('|').toStdString();
    inclui(j, c);
    EXPECT_EQ(Linhas_54().size(), 2);
    EXPECT_TRUE(Linhas_54().contains(c));
}

// A field the chosen code closes is drawn grey, as at rest, never white like the fields
// that take typing: IRRF's code closes CSLL and the social security contribution.
TEST_F(FichaRetencoes, CampoFechadoPeloCodigoNaoPareceAberto) {
    frmDemIRCSLLRetFonte& j = Abre(QStringLiteral("54"));
    Tecla(Qt::Key_Return); // Incluir
    ASSERT_EQ(Modo_DEM, QStringLiteral("INCLUIR"));
    Campo(QStringLiteral("11444777000161"));
    Campo(QStringLiteral("Fonte"));
    Tecla(Qt::Key_Tab);
    Campo(QStringLiteral("IRRF - Código 1708"));
    ASSERT_EQ(j.cmbCodReceita->BoundText(), QStringLiteral("1708"));
    const QString branco = QStringLiteral("#ffffff"), cinza = QStringLiteral("#c0c0c0");
    EXPECT_EQ(teste::Fundo_Desenhado(j.TDBNVa_Rendimento_Bruto).name(), branco);
    EXPECT_EQ(teste::Fundo_Desenhado(j.TDBNVa_IRRF).name(), branco);
    for (CampoNumero* fechado : {j.TDBNVa_CSLLRF, j.TDBNVa_ContPrev}) {
        SCOPED_TRACE(fechado->objectName().toStdString());
        ASSERT_FALSE(fechado->isEnabled());
        EXPECT_EQ(teste::Fundo_Desenhado(fechado).name(), cinza);
    }
    // The same fields at rest, all closed: grey alike.
    j.Cancelar();
    QApplication::processEvents();
    EXPECT_EQ(teste::Fundo_Desenhado(j.TDBNVa_Rendimento_Bruto).name(), cinza);
}

// An Ok whose commit fails, and the rollback after it too, closes the connection: the
// box says the row was not kept and the list stays in its editing state. The next Ok,
// the first to use the database again, stores the row, and the catalogue's texts read
// as before.
TEST_F(FichaRetencoes, OkCujaConfirmacaoEDesfazimentoFalhamGravaNaVezSeguinte) {
    frmDemIRCSLLRetFonte& j = Abre(QStringLiteral("54"));
    const QString aviso = Compoe_Mensagem(QStringLiteral("540020"));
    const auto linhas = [] {
        return Banco_Dados.Valor(QStringLiteral("Select count(*) from PJ_IR_FONTE")).toInt();
    };
    Tecla(Qt::Key_Return); // Incluir
    ASSERT_EQ(Modo_DEM, QStringLiteral("INCLUIR"));
    Campo(QStringLiteral("11444777000161"));
    Campo(QStringLiteral("Fonte"));
    Tecla(Qt::Key_Tab);
    Campo(QStringLiteral("CSLL - Código 5952"));
    Campo(QStringLiteral("1000"));
    Campo(QStringLiteral("10,5"));
    ASSERT_EQ(Foco(), j.cmdOk) << Nome_Foco().toStdString();
    tela.caixas.clear();
    {
        teste::ComandoFalha falha;
        falha.ArmaConfirmacaoSemDesfazimento();
        Tecla(Qt::Key_Return);
        ASSERT_TRUE(falha.Falhou());
    }
    EXPECT_EQ(tela.caixas.size(), 1) << tela.Textos().join('|').toStdString();
    EXPECT_EQ(Modo_DEM, QStringLiteral("INCLUIR"));
    tela.caixas.clear();
    j.cmdOk->setFocus();
    Tecla(Qt::Key_Return);
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join('|').toStdString();
    EXPECT_EQ(Modo_DEM, QStringLiteral("GRID"));
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(Rodape(QStringLiteral("Va_CSLLRF")), QStringLiteral("10,50"));
    EXPECT_EQ(Compoe_Mensagem(QStringLiteral("540020")), aviso);
}

// Incluir, Alterar and Excluir stored or deleted their row, then the reading of the
// list after the commit fails once: the box says what was stored, the window leaves
// its entry state as after any Ok, and the next Incluir, which reads the list again,
// stores one more row; the table holds each row once.
TEST_F(FichaRetencoes, ListaQueNaoPodeSerLidaDepoisDaGravacaoDizOQueFoiGravado) {
    const QString a = QStringLiteral("11444777000161"), b = QStringLiteral("11222333000181");
    struct Caso {
        const char* passo;
        const char* feito; // the word of the box
        QMap<QString, double> depois; // the table after the step
    };
    const Caso casos[] = {
        {"Incluir", "gravado", {{a, 10.5}}},
        {"Alterar", "gravado", {{a, 20}}},
        {"Excluir", "excluído", {{b, 30}}},
    };
    // What failed, in the layer's words of a disk failure: its first line, without the
    // advice to repeat what was stored.
    const QString disco = Compoe_Mensagem(QStringLiteral("009020")).section(QStringLiteral("\r\n"), 0, 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.passo);
        Banco_Dados.Execute(QStringLiteral("Delete from PJ_IR_FONTE"));
        frmDemIRCSLLRetFonte& j = Abre(QStringLiteral("54"));
        const QString passo = QLatin1String(c.passo);
        if (passo != QLatin1String("Incluir")) {
            Digita_Linha(j, a, QStringLiteral("10,5"));
            Tecla(Qt::Key_Return);
            if (passo == QLatin1String("Excluir")) {
                Digita_Linha(j, b, QStringLiteral("30"));
                Tecla(Qt::Key_Return);
            }
            ASSERT_EQ(Modo_DEM, QStringLiteral("GRID"));
            // The row of a, wherever the list's order puts it.
            j.Grade()->setFocus();
            for (int l = 0; l < j.Lista().Linhas(); ++l)
                if (j.Grade()->model()->index(l, 1).data().toString() == QStringLiteral("11.444.777/0001-61"))
                    j.Grade()->setCurrentIndex(j.Grade()->model()->index(l, 1));
            ASSERT_EQ(j.Grade()->currentIndex().data().toString(), QStringLiteral("11.444.777/0001-61"));
        }
        if (passo == QLatin1String("Incluir")) {
            Digita_Linha(j, a, QStringLiteral("10,5"));
        } else if (passo == QLatin1String("Alterar")) {
            j.cmdAlterar->setFocus();
            Tecla(Qt::Key_Return);
            ASSERT_EQ(Modo_DEM, QStringLiteral("ALTERAR"));
            j.TDBNVa_CSLLRF->setFocus(Qt::TabFocusReason);
            Campo(QStringLiteral("20"));
            ASSERT_EQ(Foco(), j.cmdOk) << Nome_Foco().toStdString();
        } else {
            j.cmdExcluir->setFocus();
        }
        tela.caixas.clear();
        {
            teste::ComandoFalha falha;
            falha.Arma(teste::ComandoFalha::Passo, "Select * from PJ_IR_FONTE Where", 1, SQLITE_IOERR_READ);
            Tecla(Qt::Key_Return); // Ok, or Excluir and Yes to its question
            ASSERT_TRUE(falha.Falhou());
        }
        ASSERT_FALSE(tela.caixas.isEmpty());
        EXPECT_EQ(tela.caixas.last().texto,
                  Compoe_Mensagem(QStringLiteral("001480"), QString::fromUtf8(c.feito), disco))
            << tela.Textos().join('|').toStdString();
        EXPECT_EQ(Modo_DEM, QStringLiteral("GRID"));
        EXPECT_FALSE(j.pancmdOkCancel->isVisible());
        EXPECT_TRUE(j.cmdIncluir->isVisible());
        EXPECT_EQ(Linhas_54(), c.depois);

        tela.caixas.clear();
        const QString outra = passo == QLatin1String("Excluir") ? a : b;
        Digita_Linha(j, outra, QStringLiteral("40"));
        Tecla(Qt::Key_Return);
        EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join('|').toStdString();
        EXPECT_EQ(Modo_DEM, QStringLiteral("GRID"));
        QMap<QString, double> esperadas = c.depois;
        esperadas.insert(outra, 40);
        EXPECT_EQ(Linhas_54(), esperadas);
        EXPECT_EQ(j.Lista().Linhas(), esperadas.size());
    }
}

// Ok stores the row, and the reading of the revenue codes the window does after it (the
// entry's list narrowed back to every code) fails once: the box says the row was stored
// and does not tell to repeat it; the window leaves its entry state.
TEST_F(FichaRetencoes, LeituraDaJanelaDepoisDaGravacaoDizQueGravou) {
    frmDemIRCSLLRetFonte& j = Abre(QStringLiteral("54"));
    Digita_Linha(j, QStringLiteral("11444777000161"), QStringLiteral("10,5"));
    tela.caixas.clear();
    {
        teste::ComandoFalha falha;
        falha.Arma(teste::ComandoFalha::Passo, "Select * from CB_RECEITA_IR_CSLL_RET_FONTE", 1, SQLITE_IOERR_READ);
        Tecla(Qt::Key_Return);
        ASSERT_TRUE(falha.Falhou());
    }
    ASSERT_EQ(tela.caixas.size(), 1) << tela.Textos().join('|').toStdString();
    EXPECT_EQ(tela.caixas[0].texto,
              Compoe_Mensagem(QStringLiteral("001480"), QStringLiteral("gravado"),
                              Compoe_Mensagem(QStringLiteral("009020")).section(QStringLiteral("\r\n"), 0, 0)));
    EXPECT_FALSE(tela.caixas[0].texto.contains(QStringLiteral("e repita")));
    EXPECT_EQ(Modo_DEM, QStringLiteral("GRID"));
    EXPECT_EQ(Linhas_54(), (QMap<QString, double>{{QStringLiteral("11444777000161"), 10.5}}));
    EXPECT_EQ(j.Lista().Linhas(), 1);
}

// An Ok whose commit and rollback fail, and the reading of the list after them too,
// the disk failing still: the entry stays and says the row was not stored. With the
// disk back, Ok stores the row, and Cancelar leaves the entry.
TEST_F(FichaRetencoes, OkQueFalhaComALeituraSeguinteNaoPrendeAEntrada) {
    for (const bool cancela : {false, true}) {
        SCOPED_TRACE(cancela ? "Cancelar" : "Ok");
        Banco_Dados.Execute(QStringLiteral("Delete from PJ_IR_FONTE"));
        frmDemIRCSLLRetFonte& j = Abre(QStringLiteral("54"));
        Digita_Linha(j, QStringLiteral("11444777000161"), QStringLiteral("10,5"));
        tela.caixas.clear();
        {
            teste::ComandoFalha falha;
            falha.ArmaConfirmacaoSemDesfazimento();
            falha.Arma(teste::ComandoFalha::Passo, "Select * from PJ_IR_FONTE Where", 1, SQLITE_IOERR_READ);
            Tecla(Qt::Key_Return);
            ASSERT_EQ(falha.Contagem(2), 1);
        }
        ASSERT_EQ(tela.caixas.size(), 1) << tela.Textos().join('|').toStdString();
        EXPECT_TRUE(tela.caixas[0].texto.startsWith(QStringLiteral("O registro não foi gravado")));
        EXPECT_EQ(Modo_DEM, QStringLiteral("INCLUIR"));
        tela.caixas.clear();
        if (cancela) {
            j.cmdCancelar->setFocus();
            Tecla(Qt::Key_Return);
            EXPECT_EQ(Linhas_54(), (QMap<QString, double>{}));
        } else {
            j.cmdOk->setFocus();
            Tecla(Qt::Key_Return);
            EXPECT_EQ(Linhas_54(), (QMap<QString, double>{{QStringLiteral("11444777000161"), 10.5}}));
            EXPECT_EQ(Rodape(QStringLiteral("Va_CSLLRF")), QStringLiteral("10,50"));
        }
        EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join('|').toStdString();
        EXPECT_EQ(Modo_DEM, QStringLiteral("GRID"));
        EXPECT_FALSE(j.pancmdOkCancel->isVisible());
        EXPECT_EQ(travas.last(), true); // the navigation unlocked
    }
}

// Ok while the system fails three opens in a row (the journal's, its read-only retry,
// then the file's own as the connection opens it again, whose read-only retry SQLite
// takes on its own), and Ok while the system refuses to lower the lock as the COMMIT
// ends, its journal already gone (once, and from then on). Once the disk is back the
// entry ends with the row stored once and the navigation unlocked; a row the file holds
// is never told as not stored.
TEST_F(FichaRetencoes, OkComAberturasETravasDoSistemaQueFalhamGravaUmaVez) {
    teste::VfsFalha vfs;
    const QString arquivo = Banco_Dados.Arquivo();
    Banco_Dados.Close();
    Banco_Dados = db::Banco::Abrir(arquivo); // through the failing file system
    struct Caso {
        const char* nome;
        std::function<void()> arma;
        bool guardadaNoOk; // the file holds the row after the Ok the fault fell on
    };
    const Caso casos[] = {
        {"três aberturas", [&vfs] { vfs.ArmaAberturasNoSistema(1, 3, EIO); }, false},
        {"fim da escrita", [&vfs] { vfs.ArmaDestrancaDoSistema(1, EIO); }, true},
        {"fim da escrita em diante", [&vfs] { vfs.ArmaDestrancaDoSistema(1, EIO, true); }, true},
    };
    const QMap<QString, double> uma{{QStringLiteral("11444777000161"), 10.5}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Banco_Dados.Execute(QStringLiteral("Delete from PJ_IR_FONTE"));
        frmDemIRCSLLRetFonte& j = Abre(QStringLiteral("54"));
        Digita_Linha(j, QStringLiteral("11444777000161"), QStringLiteral("10,5"));
        tela.caixas.clear();
        c.arma();
        Tecla(Qt::Key_Return);
        EXPECT_TRUE(vfs.Falhou());
        vfs.Desarma();
        if (c.guardadaNoOk) {
            EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join('|').toStdString();
        } else {
            ASSERT_EQ(tela.caixas.size(), 1) << tela.Textos().join('|').toStdString();
            EXPECT_TRUE(tela.caixas[0].texto.startsWith(QStringLiteral("O registro não foi gravado")));
            EXPECT_EQ(Modo_DEM, QStringLiteral("INCLUIR"));
            EXPECT_EQ(Linhas_54(), (QMap<QString, double>{}));
            tela.caixas.clear();
            j.cmdOk->setFocus();
            Tecla(Qt::Key_Return);
            EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join('|').toStdString();
        }
        EXPECT_EQ(Modo_DEM, QStringLiteral("GRID"));
        EXPECT_EQ(Linhas_54(), uma);
        EXPECT_EQ(travas.last(), true); // the navigation unlocked
    }
    Banco_Dados.Close(); // before the file system goes
}

} // namespace
