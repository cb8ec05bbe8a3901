// The questions that continue a sheet's grid (61A, 61B, 29A, 64) under every form of
// taxation, walked with the keys a user presses: a value typed into the grid's last
// input cell, then Down, Tab or Enter from there, and Shift+Tab from its first. A key
// hands the focus to a question only where the window offers it, answering an
// unanswered one with its first button; a question the window disables or hides keeps
// its answer, and the cursor stays in the grid. The declaration the keys leave is
// verified, written for delivery and imported into a fresh database: nothing is
// refused and every value comes back. An answer stored by an earlier version of the
// program where the form takes none is named by the verification (written all the
// same, the import's list tells the record it refused) and cleared by the sheet's
// window, which offers no answer there.

#include "declaracao_completa.h"
#include "opcoes_fichas_teste.h"

#include "data/caches.h"
#include "import/janelas/frmImportar.h"
#include "delivery/janelas/seletor_pasta.h"
#include "support/espera.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <memory>

using teste::Filho;

namespace {

// A form of taxation as the new-declaration window makes it, with the questions it
// asks answered; with operations abroad of a related party where the form has them, so
// that sheet 29A is among its sheets.
struct Forma {
    const char* forma;
    RegNovaDeclaracao (*escolhas)();
    const char* ficha61; // the sheet 61 of the form (none for immune and exempt entities)
};

// clang-format off
const Forma Formas[] = {
    {"1", [] { return ComExterior(Escolhas(CNPJ_A, "1", "1", "1")); }, "61A"},
    {"2", [] { return ComExterior(Escolhas(CNPJ_A, "2", "2", "1")); }, "61B"},
    {"3", [] { return ComExterior(Escolhas(CNPJ_A, "3", "2", "1", "0", "0", "0104", "3112", "0000", "0111")); }, "61B"},
    {"4", [] { return ComExterior(Escolhas(CNPJ_A, "4", "2", "1", "0", "0", "0101", "3112", "0000", "0100")); }, "61A"},
    {"5", [] { return ComExterior(Escolhas(CNPJ_A, "5", "2", "1", "0", "0", "0101", "3112", "0000", "1000")); }, "61B"},
    {"6", [] { return Respondida(Escolhas(CNPJ_A, "6", "1", "01")); }, nullptr},
    {"7", [] { return Respondida(Escolhas(CNPJ_A, "7", "1", "06")); }, nullptr},
    {"8", [] { return ComExterior(Escolhas(CNPJ_A, "8", "2", "1", "0", "0", "0101", "3112", "3222")); }, "61A"},
    {"9", [] { return ComExterior(Escolhas(CNPJ_A, "9", "0", "1", "0", "0", "0101", "3112", "3242")); }, "61A"},
};
// clang-format on

// Every answer a key could set: all stay as they were but the one of a question handed
// the focus from the grid's end.
QString* const Campos[] = {&Opcao_61A_Linha_11, &Opcao_61A_Linha_12, &Opcao_61A_Linha_13,
                           &Opcao_61A_Linha_14, &Opcao_61B_Linha_11, &Opcao_61B_Linha_12,
                           &Opcao_61B_Linha_13, &Opcao_29A_PJ_Enquadrada, &Opcao_64_Imune_Isenta};
QStringList Respostas() {
    QStringList l;
    for (const QString* c : Campos)
        l << *c;
    return l;
}
int Indice(const QString* campo) { return int(std::find(std::begin(Campos), std::end(Campos), campo) - std::begin(Campos)); }

// The keys: Shift+Tab from the grid's first input cell, the others from its last, each
// pressed after a value typed there.
struct Tecla {
    const char* nome;
    Qt::Key tecla;
    Qt::KeyboardModifiers modificadores;
};
const Tecla Teclas[] = {{"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
                        {"Tab", Qt::Key_Tab, Qt::NoModifier},
                        {"Enter", Qt::Key_Return, Qt::NoModifier},
                        {"Down", Qt::Key_Down, Qt::NoModifier}};

class OpcoesPelasTeclas : public OpcoesFichasTeste {
  protected:
    // The sheet's key, with a value typed into the last cell first; returns the answers
    // before the key.
    QStringList Pressiona(const Tecla& t, int digitado) {
        const bool doFim = t.tecla != Qt::Key_Backtab;
        Cursor(doFim);
        const QStringList antes = Respostas();
        if (doFim) {
            // Each key where the focus is: the cell's editor once the first key opened it.
            for (const QChar c : QString::number(digitado))
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            EXPECT_EQ(janela->Adaptador().Text(), QString::number(digitado));
        }
        QTest::keyClick(QApplication::focusWidget(), t.tecla, t.modificadores);
        return antes;
    }
};

TEST_F(OpcoesPelasTeclas, SoAPerguntaOferecidaRecebeOFocoEADeclaracaoVoltaInteira) {
    const VerificacaoRegistrada verificacao;
    for (const Forma& forma : Formas) {
        SCOPED_TRACE(std::string("forma ") + forma.forma);
        const QString f = QLatin1String(forma.forma);
        const qint32 id = Nova(forma.escolhas(), false);
        Como_Janelas(id);
        Abre_Declaracao_Id(id);
        Monta_Fichas_Declaracao();
        ASSERT_EQ(Declaracao_Atual.In_Forma_Tributacao.texto(), f);
        int digitado = 100;
        for (const Pergunta& p : Perguntas) {
            const QString ficha = QLatin1String(p.ficha);
            const bool tem = ficha.startsWith(QLatin1String("61"))    ? forma.ficha61 && ficha == QLatin1String(forma.ficha61)
                             : ficha == QLatin1String("29A") ? Declaracao_Atual.In_Oper_Exterior_Pessoa == "1"
                                                             : true;
            ASSERT_EQ(TemFicha(ficha), tem) << p.ficha;
            if (!tem)
                continue;
            SCOPED_TRACE(p.ficha);
            const bool oferecida = p.oferecida(f);
            for (const Tecla& t : Teclas) {
                SCOPED_TRACE(t.nome);
                // Each key from questions left unanswered, as a new declaration has them.
                Banco_Dados.Execute(QLatin1String(p.zera) + QStringLiteral(" Where In_Declaracao = ?"), {id});
                Abre(ficha);
                const QStringList antes = Pressiona(t, ++digitado);
                const bool entrega = oferecida && (t.tecla == Qt::Key_Backtab) != p.doFim;
                QStringList esperadas = antes;
                if (entrega && p.doFim)
                    esperadas[Indice(p.resposta)] = QStringLiteral("1");
                EXPECT_EQ(Respostas(), esperadas);
                QWidget* foco = QApplication::focusWidget();
                if (entrega) {
                    ASSERT_NE(foco, nullptr);
                    EXPECT_TRUE(foco->objectName().startsWith(QLatin1String(p.opcao) + QLatin1Char('_')))
                        << foco->objectName().toStdString();
                } else if (!oferecida || t.tecla == Qt::Key_Down || t.tecla == Qt::Key_Return) {
                    // Tab and Shift+Tab go on to the window's next field where it has one.
                    EXPECT_TRUE(Foco_Na_Grade()) << (foco ? foco->objectName().toStdString() : "");
                }
                // Leaving the sheet stores what was typed and answered.
                janela->close();
                janela.reset();
                if (t.tecla != Qt::Key_Backtab) {
                    EXPECT_TRUE(Linhas_Declaracao(id).join(u'\n').contains(QStringLiteral("=%1|").arg(digitado)));
                }
            }
        }
        // The last key's answers and every value typed are in the declaration, which the
        // verification finds nothing against, and which its import takes back whole.
        ASSERT_NO_FATAL_FAILURE(Grava_E_Importa(id));
    }
}

// A declaration of arbitrated profit whose sheet 61B holds the "Caixa" answer that an
// earlier version of the program stored at Down from the grid's end. The verification
// names it, an error that keeps the file from being written; written all the same and
// imported through the dialog, the run ends with its message and then the list of issues
// names the record refused and its field. The user's way out is the sheet: it opens with
// the greyed-out question unanswered, no key answers it, and closing it stores it so;
// verified again, the declaration is written and its import takes it back whole.
TEST_F(OpcoesPelasTeclas, RespostaQueAFormaNaoTomaEhNomeadaAntesDeGravar) {
    const VerificacaoRegistrada verificacao;
    const qint32 id = Nova(Formas[2].escolhas(), false);
    Como_Janelas(id);
    Banco_Dados.Execute(QStringLiteral("Update PJ_INFORMACOES_GERAIS_PRESUMIDO Set Linha_12 = '1' Where In_Declaracao = ?"),
                        {id});
    Banco_Dados.Execute(QStringLiteral("Update PJ_INFORMACOES_GERAIS_PRESUMIDO Set Linha_01 = 500000, Linha_03 = 45000, "
                                       "Linha_09 = 360000, Linha_10 = 1200000 Where In_Declaracao = ? And In_Coluna = 2"),
                        {id});
    const QString nomeada = QStringLiteral("900715 2 61B Ano da Declaração - Linha 12");
    Modo_Edicao = QStringLiteral("Menu");
    QStringList erros = Erros(Verifica(id));
    EXPECT_TRUE(erros.contains(nomeada)) << erros.join(u'\n').toStdString();
    const entrega::Gravacao antiga = Grava(id);
    ASSERT_EQ(antiga.resultado, entrega::ResultadoGravacao::Gravada) << tela.Textos().join(u'\n').toStdString();
    QTemporaryDir guardada;
    ASSERT_TRUE(guardada.isValid());
    const QString arquivoAntigo = guardada.filePath(QFileInfo(antiga.caminho).fileName());
    ASSERT_TRUE(QFile::copy(antiga.caminho, arquivoAntigo));
    QDir(QFileInfo(antiga.caminho).path()).removeRecursively();

    Modo_Edicao = QStringLiteral("Edicao");
    Abre_Declaracao_Id(id);
    Monta_Fichas_Declaracao();
    Abre(QStringLiteral("61B"));
    for (const char* botao : {"optRegime_1", "optRegime_2"}) {
        auto* b = janela->findChild<QRadioButton*>(QLatin1String(botao));
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->isChecked()) << botao;
        EXPECT_FALSE(b->isEnabled()) << botao;
    }
    EXPECT_EQ(Opcao_61B_Linha_12, QStringLiteral("0"));
    for (const Tecla& t : Teclas) {
        SCOPED_TRACE(t.nome);
        Pressiona(t, 1200000);
        EXPECT_EQ(Opcao_61B_Linha_12, QStringLiteral("0"));
        EXPECT_TRUE(Foco_Na_Grade());
    }
    janela->close();
    janela.reset();
    EXPECT_EQ(Banco_Dados
                  .Valor(QStringLiteral("Select Count(*) from PJ_INFORMACOES_GERAIS_PRESUMIDO Where In_Declaracao = ? "
                                        "And Linha_12 <> '0'"),
                         {id})
                  .toInt(),
              0);

    Modo_Edicao = QStringLiteral("Menu");
    erros = Erros(Verifica(id));
    EXPECT_FALSE(erros.join(u'\n').contains(QLatin1String("900715"))) << erros.join(u'\n').toStdString();
    const QStringList original = Linhas_Declaracao(id);
    const entrega::Gravacao g = Grava(id);
    ASSERT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada) << tela.Textos().join(u'\n').toStdString();
    const importacao::ResultadoImportacao r = Importa_Em_Banco_Novo(g.caminho);
    ASSERT_TRUE(r.armazenada) << Problemas_Gravados().join(u'\n').toStdString();
    EXPECT_EQ(Problemas_Gravados(), QStringList());
    Compara_Linhas(original, Linhas_Declaracao(r.declaracao));
    Volta_Ao_Banco();
    QDir(QFileInfo(g.caminho).path()).removeRecursively();

    // The file written with the old answer, imported through the dialog.
    Limpa_Declaracao_Atual();
    Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
    tela.caixas.clear();
    frmImportar j;
    j.show();
    j.findChild<SeletorPasta*>()->DefinePasta(guardada.path());
    QApplication::processEvents();
    QStringList lista;
    auto vigia = teste::QuandoAparecer(QStringLiteral("frmErroImportacao"), [&](QWidget* relacao) {
        const QAbstractItemModel* m = Filho<QTableView>(relacao, "TDBGrid1")->model();
        for (int l = 0; l < m->rowCount(); ++l) {
            QStringList celulas;
            for (int c = 0; c < m->columnCount(); ++c)
                celulas << m->index(l, c).data().toString().trimmed();
            lista << celulas.join(u'|');
        }
        QTest::mouseClick(Filho<QPushButton>(relacao, "ComFechar"), Qt::LeftButton);
    });
    auto* nome = Filho<QLineEdit>(&j, "Text1");
    QTest::keyClicks(nome, QFileInfo(arquivoAntigo).fileName());
    QTest::keyClick(nome, Qt::Key_Return);
    EXPECT_EQ(tela.Textos(), QStringList{Obtem_Mensagem(QStringLiteral("900005"))});
    ASSERT_EQ(lista.size(), 1) << lista.join(u'\n').toStdString();
    EXPECT_TRUE(lista[0].contains(QLatin1String("R61B"))) << lista[0].toStdString();
    EXPECT_TRUE(lista[0].contains(QLatin1String("|19|"))) << lista[0].toStdString();
    EXPECT_TRUE(lista[0].contains(Obtem_Mensagem(QStringLiteral("900715")))) << lista[0].toStdString();
}

// The other values the import refuses under the declaration's choices are lines the
// sheet does not take under them: the grid offers no input there, and storing the
// sheet leaves them out. One left by an earlier program, or by an alteration of the
// choices that carried the sheet over, is gone once the verification's recalculation
// has stored the sheet again, before the file is written: the import refuses nothing.
TEST_F(OpcoesPelasTeclas, LinhaQueAFichaNaoTomaNaoChegaAoArquivo) {
    const VerificacaoRegistrada verificacao;
    struct Caso {
        const char* caso;
        RegNovaDeclaracao (*escolhas)();
        int ficha;         // the sheet number, for its value table
        const char* linha; // a line the sheet does not take under the choices
        const char* recusa; // the import's code for it
    };
    // clang-format off
    const Caso casos[] = {
        {"64 de uma cooperativa", [] { return Respondida(Escolhas(CNPJ_A, "1", "1", "2")); }, 64, "Linha_01", "900333"},
        {"62A do lucro presumido", [] {
             RegNovaDeclaracao d = Escolhas(CNPJ_A, "2", "2", "1");
             d.In_Refis = "1";
             return Respondida(d);
         }, 62, "Linha_09", "900143"},
        {"04A do lucro real anual", [] { return Respondida(Escolhas(CNPJ_A, "1", "1", "1")); }, 4, "Linha_43", "900570"},
    };
    // clang-format on
    Modo_Edicao = QStringLiteral("Menu");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const qint32 id = Nova(c.escolhas(), false);
        Como_Janelas(id);
        const QString tabela = TabelasPorFicha[size_t(c.ficha)];
        Banco_Dados.Execute(QStringLiteral("Update %1 Set %2 = 250 Where In_Declaracao = ?").arg(tabela, QLatin1String(c.linha)),
                            {id});
        Verifica(id);
        EXPECT_EQ(Banco_Dados
                      .Valor(QStringLiteral("Select Count(*) from %1 Where In_Declaracao = ? And %2 <> 0")
                                 .arg(tabela, QLatin1String(c.linha)),
                             {id})
                      .toInt(),
                  0);
        const entrega::Gravacao g = Grava(id);
        ASSERT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada) << tela.Textos().join(u'\n').toStdString();
        const importacao::ResultadoImportacao r = Importa_Em_Banco_Novo(g.caminho);
        ASSERT_TRUE(r.armazenada) << Problemas_Gravados().join(u'\n').toStdString();
        EXPECT_EQ(Problemas_Gravados(), QStringList()) << c.recusa;
        Volta_Ao_Banco();
        Limpa_Declaracao_Atual();
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
        QDir(QFileInfo(g.caminho).path()).removeRecursively();
    }
}

} // namespace
