// The new-declaration window typed as a user types it, shown and active: the checks
// of a date run as its fourth digit is typed, so the last field typed needs no other
// click than Ok; the keys the window swallows; the help of the three declaration
// dialogs.

#include "declaracao_teste.h"
#include "janela_nova.h"

#include "declaration/frmAbrir_Decla.h"
#include "declaration/frmExcluir_Decla.h"
#include "declaration/criticas_nova.h"
#include "declaration/frmNova.h"
#include "declaration/regras_identificacao.h"
#include "shell/controles.h"
#include "shell/frmAjuda.h"
#include "shell/inicio.h"
#include "shell/principal.h"
#include "shell/aplicacao.h"
#include "shell/tela_qt.h"
#include "support/espera.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

class NovaDigitada : public DeclaracaoTeste {
  protected:
    void SetUp() override {
        DeclaracaoTeste::SetUp();
        Abre();
    }
    // A new window, shown and active, over an empty record.
    void Abre() { Abre_Nova(janela); }
    void TearDown() override {
        janela.reset();
        DeclaracaoTeste::TearDown();
    }

  public:
    template <typename T = QWidget> T* W(const char* nome) {
        T* w = janela->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // Types into a field from its start, as the keys would, and stays in it.
    void Digita(const char* campo, const QString& texto) {
        auto* c = W<CampoMascara>(campo);
        c->setFocus();
        c->selectAll();
        QTest::keyClicks(c, texto);
    }
    // Types and leaves the field with Tab.
    void Preenche(const char* campo, const QString& texto) {
        Digita(campo, texto);
        QTest::keyClick(W(campo), Qt::Key_Tab);
    }
    void Escolhe(const char* combo, const QString& codigo) {
        auto* c = W<QComboBox>(combo);
        const int i = c->findData(codigo);
        ASSERT_GE(i, 0) << combo << " " << codigo.toStdString();
        c->setCurrentIndex(i);
    }
    void Clica(const char* nome) { W<QAbstractButton>(nome)->click(); }
    // The choices of a real-profit declaration that lack nothing but what a case adds.
    void LucroReal() {
        Preenche("mskCNPJ", CNPJ_A);
        Preenche("TDBMPerInicial", QStringLiteral("0101"));
        Escolhe("cboFormaTributacao", QStringLiteral("1"));
        Escolhe("cboQualificacao", QStringLiteral("1"));
        Escolhe("cboApuracao", QStringLiteral("1"));
        Clica("optPJSujeitaAliquota15_2");
        Clica("optRTT2");
        Clica("chkInformacoesEconomicas1");
    }
    QString Coluna(const char* coluna) {
        return Banco_Dados.Valor(QStringLiteral("Select %1 from DECLARACAO").arg(QLatin1String(coluna))).toString();
    }

    std::unique_ptr<frmNova> janela;
};

// The field typed last is never left before Ok is clicked: its check and the
// completeness check ran while it was typed, and one click creates the declaration.
TEST_F(NovaDigitada, UltimoCampoDigitadoUmCliqueEmOk) {
    const QString imune = QStringLiteral("Imune do IRPJ");
    const QString recibo = Recibo_Valido(QStringLiteral("1234567890"));
    struct Caso {
        const char* caso;
        std::function<void(NovaDigitada&)> prepara; // every choice but the last field
        const char* campo;                          // typed last, without leaving it
        QString texto;
        const char* coluna; // of DECLARACAO, and what it holds afterwards
        QString valor;
        QStringList avisos; // every box shown, in order
    };
    const Caso casos[] = {
        {"inclusao no Simples",
         [](NovaDigitada& t) {
             t.LucroReal();
             t.Clica("chkInclusaoSimples");
         },
         "TDBMDataInclusaoSimples", QStringLiteral("0107"), "Da_Desenquadramento || Da_Periodo_Final",
         QStringLiteral("010720083006"),
         {Compoe_Mensagem(QStringLiteral("000150")), Compoe_Mensagem(QStringLiteral("000230"))}},
        {"desenquadramento",
         [](NovaDigitada& t) {
             t.Preenche("mskCNPJ", CNPJ_A);
             t.Preenche("TDBMPerInicial", QStringLiteral("0101"));
             t.Escolhe("cboFormaTributacao", QStringLiteral("6"));
             t.Escolhe("cboQualificacao", QStringLiteral("01"));
             t.Escolhe("cboApuracao", QStringLiteral("3"));
             t.Clica("chkInformacoesEconomicas1");
             t.Clica("chkDesenquadramento");
         },
         "TDBMDataDesenquadramento", QStringLiteral("3006"), "Da_Desenquadramento || Da_Periodo_Final",
         QStringLiteral("300620083006"),
         {Compoe_Mensagem(QStringLiteral("000070"), imune, imune), Compoe_Mensagem(QStringLiteral("000095"))}},
        {"data do evento",
         [](NovaDigitada& t) {
             t.Clica("optSituacaoDeclaracao1");
             t.Escolhe("cboSitEsp", QStringLiteral("1"));
             t.LucroReal();
         },
         "TDBMDataEvento", QStringLiteral("3006"), "Da_Evento || Da_Periodo_Final", QStringLiteral("300620093006"),
         {Compoe_Mensagem(QStringLiteral("000150")), Compoe_Mensagem(QStringLiteral("000170"), AnoExercicioAtual)}},
        {"recibo da retificada",
         [](NovaDigitada& t) {
             t.Clica("chkRetificadora");
             t.LucroReal();
         },
         "TDBMNu_Retificada", recibo, "Nu_RecDecRetificada", recibo,
         {Compoe_Mensagem(QStringLiteral("000053")), Compoe_Mensagem(QStringLiteral("000150"))}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        Abre();
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
        tela.caixas.clear();
        c.prepara(*this);
        Digita(c.campo, c.texto);
        auto* ok = W<QPushButton>("cmdOK");
        EXPECT_TRUE(ok->isEnabled()) << "the completeness check ran while the field was typed";
        DeclaracaoCriada = false;
        QTest::mouseClick(ok, Qt::LeftButton); // the focus leaves the field for Ok
        EXPECT_TRUE(DeclaracaoCriada) << "one click on Ok";
        EXPECT_EQ(Coluna(c.coluna).toStdString(), c.valor.toStdString());
        EXPECT_EQ(tela.Textos().join(QLatin1Char('\n')).toStdString(), c.avisos.join(QLatin1Char('\n')).toStdString());
    }
}

// The date of a Simples inclusion or of a desenquadramento shows, with its year, only
// while its box is ticked: with the box clear no date can be typed that would move the
// period's end.
TEST_F(NovaDigitada, DataSoComACaixaMarcada) {
    struct Caso {
        const char* caixa;
        const char* campo;
        const char* ano;
        std::function<void(NovaDigitada&)> prepara;
    };
    const Caso casos[] = {
        {"chkInclusaoSimples", "TDBMDataInclusaoSimples", "lblAnoInclusaoSimples",
         [](NovaDigitada& t) { t.LucroReal(); }},
        {"chkDesenquadramento", "TDBMDataDesenquadramento", "lblAnoDesenquadramento",
         [](NovaDigitada& t) {
             t.Preenche("mskCNPJ", CNPJ_A);
             t.Preenche("TDBMPerInicial", QStringLiteral("0101"));
             t.Escolhe("cboFormaTributacao", QStringLiteral("6"));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caixa);
        Abre();
        c.prepara(*this);
        ASSERT_TRUE(W(c.caixa)->isVisible());
        const auto mostrada = [&] { return W(c.campo)->isVisible() && W(c.ano)->isVisible(); };
        EXPECT_FALSE(W(c.campo)->isVisible()) << "a data aparece com a caixa limpa";
        EXPECT_FALSE(W(c.ano)->isVisible());
        Clica(c.caixa);
        EXPECT_TRUE(mostrada());
        Clica(c.caixa);
        EXPECT_FALSE(W(c.campo)->isVisible()) << "a data fica com a caixa limpa de novo";
        EXPECT_FALSE(W(c.ano)->isVisible());
        EXPECT_EQ(DadosNovaDeclaracao.Da_Periodo_Final, QStringLiteral("3112"));
    }
}

// A date's box reads its caption from the moment it shows, before any tick: the
// desenquadramento's names the year of the declaration, whether a year option was
// clicked or left as the window opened. Ticking and clearing it shows and hides the
// date's own caption, never the box's.
TEST_F(NovaDigitada, CaixaDaDataLegendadaAntesDaMarca) {
    const QString desenquadramento = QStringLiteral("Desenquadramento em ");
    struct Caso {
        const char* caso;
        const char* opcaoAno; // the year option clicked; null: as the window opened
        const char* forma;
        const char* caixa;
        const char* legendaData;
        QString texto;
    };
    const Caso casos[] = {
        {"imune, ano de abertura", nullptr, "6", "chkDesenquadramento", "lblDataDesenquadramento",
         desenquadramento + AnoCalendarioAtual},
        {"isenta, ano de abertura", nullptr, "7", "chkDesenquadramento", "lblDataDesenquadramento",
         desenquadramento + AnoCalendarioAtual},
        {"imune, situacao especial", "optSituacaoDeclaracao1", "6", "chkDesenquadramento", "lblDataDesenquadramento",
         desenquadramento + AnoExercicioAtual},
        {"isenta, ano-calendario clicado", "optSituacaoDeclaracao0", "7", "chkDesenquadramento",
         "lblDataDesenquadramento", desenquadramento + AnoCalendarioAtual},
        {"inclusao no Simples", nullptr, "1", "chkInclusaoSimples", "lblDataInclusaoSimples",
         QStringLiteral("Inclusão no Simples Nacional")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        Abre();
        if (c.opcaoAno)
            Clica(c.opcaoAno);
        Preenche("mskCNPJ", CNPJ_A);
        Preenche("TDBMPerInicial", QStringLiteral("0101"));
        Escolhe("cboFormaTributacao", QLatin1String(c.forma));
        auto* caixa = W<QCheckBox>(c.caixa);
        ASSERT_TRUE(caixa->isVisible());
        EXPECT_EQ(caixa->text().toStdString(), c.texto.toStdString()) << "a caixa aparece sem legenda";
        EXPECT_FALSE(W(c.legendaData)->isVisible());
        Clica(c.caixa);
        EXPECT_TRUE(W(c.legendaData)->isVisible());
        Clica(c.caixa);
        EXPECT_FALSE(W(c.legendaData)->isVisible());
        EXPECT_TRUE(caixa->isVisible());
        EXPECT_EQ(caixa->text().toStdString(), c.texto.toStdString()) << "a caixa perde a legenda ao ser limpa";
    }
}

// The receipt of the declaration being rectified takes input only while "Declaração
// Retificadora" is ticked.
TEST_F(NovaDigitada, ReciboSoComARetificadora) {
    EXPECT_FALSE(W("TDBMNu_Retificada")->isEnabled()) << "o recibo aceita digitação sem a retificadora";
    Clica("chkRetificadora");
    EXPECT_TRUE(W("TDBMNu_Retificada")->isEnabled());
    EXPECT_TRUE(W("TDBMNu_Retificada")->hasFocus());
    Clica("chkRetificadora");
    EXPECT_FALSE(W("TDBMNu_Retificada")->isEnabled());
}

// A wrong date is refused as its fourth digit is typed: the message shows, the field
// gets back its last accepted text and keeps the focus.
TEST_F(NovaDigitada, DataErradaRecusadaAoDigitar) {
    LucroReal();
    Clica("chkInclusaoSimples");
    Digita("TDBMDataInclusaoSimples", QStringLiteral("3102"));
    ASSERT_EQ(tela.Textos().size(), 2);
    EXPECT_EQ(tela.Textos().last(), Compoe_Mensagem(QStringLiteral("000210")));
    auto* campo = W<CampoMascara>("TDBMDataInclusaoSimples");
    EXPECT_EQ(campo->Value(), QString());
    EXPECT_TRUE(campo->hasFocus());
    EXPECT_FALSE(W<QPushButton>("cmdOK")->isEnabled());

    Digita("TDBMPerInicial", QStringLiteral("3013"));
    EXPECT_EQ(tela.Textos().last(), Compoe_Mensagem(QStringLiteral("000030")));
    EXPECT_EQ(W<CampoMascara>("TDBMPerInicial")->Value(), QStringLiteral("0101"));
}

// The x where a click puts the caret before the character at the index.
int X_Do_Caractere(QLineEdit* campo, int indice) {
    for (int x = 0; x < campo->width(); ++x)
        if (campo->cursorPositionAt(QPoint(x, campo->height() / 2)) >= indice)
            return x;
    return campo->width() - 3;
}

// The window's date fields: the choices that show each one, the notice a new date
// gives, the message that refuses a date, and the DDMM the record holds.
struct CampoData {
    const char* campo;
    std::function<void(NovaDigitada&)> prepara;
    const char* aviso; // "" none
    const char* erro;
    std::function<QString()> guardada;
};

std::vector<CampoData> Campos_Data() {
    return {
        {"TDBMPerInicial", [](NovaDigitada& t) { t.Preenche("mskCNPJ", CNPJ_A); }, "000050", "000030",
         [] { return DadosNovaDeclaracao.Da_Periodo_Inicial.texto(); }},
        {"TDBMDataEvento",
         [](NovaDigitada& t) {
             t.Clica("optSituacaoDeclaracao1");
             t.Escolhe("cboSitEsp", QStringLiteral("1"));
             t.LucroReal();
         },
         "", "000020", [] { return DadosNovaDeclaracao.Da_Evento.texto().left(4); }},
        {"TDBMDataDesenquadramento",
         [](NovaDigitada& t) {
             t.Preenche("mskCNPJ", CNPJ_A);
             t.Preenche("TDBMPerInicial", QStringLiteral("0101"));
             t.Escolhe("cboFormaTributacao", QStringLiteral("6"));
             t.Clica("chkDesenquadramento");
         },
         "000095", "000080", [] { return DadosNovaDeclaracao.Da_Desenquadramento.texto().left(4); }},
        {"TDBMDataInclusaoSimples",
         [](NovaDigitada& t) {
             t.LucroReal();
             t.Clica("chkInclusaoSimples");
         },
         "000230", "000210", [] { return DadosNovaDeclaracao.Da_Desenquadramento.texto().left(4); }},
    };
}

// Each date field of the window holding a date taken, part of it selected as a user
// selects it, and new digits typed over the selection as keys: no box while the blanks
// the selection left are being filled, the new date taken, and on leaving nothing but
// the notice the new date gives.
TEST_F(NovaDigitada, DataDigitadaSobreASelecao) {
    enum Jeito { CliqueDuploNoDia, ShiftSetaNoDia, CliqueDuploNoMes, Tudo, Meio };
    const struct {
        Jeito jeito;
        const char* nome;
        const char* digitado;
        const char* data; // from 01/07
    } jeitos[] = {
        {CliqueDuploNoDia, "clique duplo no dia", "15", "1507"},
        {ShiftSetaNoDia, "Home e Shift+Direita duas vezes", "15", "1507"},
        {CliqueDuploNoMes, "clique duplo no mês", "08", "0108"},
        {Tudo, "tudo", "2006", "2006"},
        {Meio, "do segundo dígito do dia ao primeiro do mês", "20", "0207"},
    };
    for (const CampoData& c : Campos_Data()) {
        for (const auto& j : jeitos) {
            SCOPED_TRACE(std::string(c.campo) + ", " + j.nome);
            Abre();
            c.prepara(*this);
            auto* campo = W<CampoMascara>(c.campo);
            ASSERT_TRUE(campo->isVisible() && campo->isEnabled());
            Digita(c.campo, QStringLiteral("0107"));
            QTest::keyClick(campo, Qt::Key_Tab);
            ASSERT_EQ(c.guardada(), QStringLiteral("0107"));
            campo->setFocus(Qt::MouseFocusReason);
            const int y = campo->height() / 2;
            switch (j.jeito) {
            case CliqueDuploNoDia:
                QTest::mouseDClick(campo, Qt::LeftButton, {}, QPoint(X_Do_Caractere(campo, 1), y));
                break;
            case ShiftSetaNoDia:
                QTest::keyClick(campo, Qt::Key_Home);
                QTest::keyClick(campo, Qt::Key_Right, Qt::ShiftModifier);
                QTest::keyClick(campo, Qt::Key_Right, Qt::ShiftModifier);
                break;
            case CliqueDuploNoMes:
                QTest::mouseDClick(campo, Qt::LeftButton, {}, QPoint(X_Do_Caractere(campo, 4), y));
                break;
            case Tudo:
                QTest::keyClick(campo, Qt::Key_Home);
                QTest::keyClick(campo, Qt::Key_End, Qt::ShiftModifier);
                break;
            case Meio:
                campo->setSelection(1, 3);
                break;
            }
            ASSERT_TRUE(campo->hasSelectedText());
            tela.caixas.clear();
            for (const QChar d : QString::fromLatin1(j.digitado)) {
                QTest::keyClicks(campo, QString(d));
                QApplication::processEvents();
            }
            EXPECT_EQ(campo->Value().toStdString(), j.data);
            EXPECT_TRUE(campo->hasFocus());
            QTest::keyClick(campo, Qt::Key_Tab);
            EXPECT_EQ(c.guardada().toStdString(), j.data);
            EXPECT_EQ(tela.Textos().join(QLatin1Char('\n')).toStdString(),
                      *c.aviso ? Compoe_Mensagem(QLatin1String(c.aviso)).toStdString() : "");
        }
    }
}

// A date left with a blank inside (a digit of the selection typed over, the other
// not) is refused on leaving with its message, and the date taken before comes back.
TEST_F(NovaDigitada, DataComBrancoRecusadaAoSair) {
    Preenche("mskCNPJ", CNPJ_A);
    Preenche("TDBMPerInicial", QStringLiteral("0107"));
    tela.caixas.clear();
    auto* campo = W<CampoMascara>("TDBMPerInicial");
    campo->setFocus();
    campo->setSelection(0, 2);
    QTest::keyClicks(campo, QStringLiteral("1"));
    EXPECT_EQ(campo->displayText(), QStringLiteral("1 /07"));
    EXPECT_TRUE(tela.Textos().isEmpty());
    QTest::keyClick(campo, Qt::Key_Tab);
    EXPECT_EQ(tela.Textos(), QStringList{Compoe_Mensagem(QStringLiteral("000030"))});
    EXPECT_EQ(campo->Value(), QStringLiteral("0107"));
    EXPECT_EQ(DadosNovaDeclaracao.Da_Periodo_Inicial.texto(), QStringLiteral("0107"));
}

// Each date field holding a date taken, its whole text selected (Ctrl+A; Home, then
// Shift+End) and two digits typed over it, a key at a time: the field shows them as
// typed, with no box; leaving it (Shift+Tab: Tab from the desenquadramento date reaches
// Cancelar, for which the checks on leaving are skipped) refuses them with the field's
// message, and the date taken before comes back, the focus kept. Typing over the
// selection first blanks it, which the field's check while typed must not take for a
// field the user emptied.
TEST_F(NovaDigitada, DataParcialSobreTudoRecusadaAoSair) {
    for (const CampoData& c : Campos_Data()) {
        for (const bool ctrlA : {true, false}) {
            SCOPED_TRACE(std::string(c.campo) + (ctrlA ? ", Ctrl+A" : ", Home e Shift+End"));
            Abre();
            c.prepara(*this);
            auto* campo = W<CampoMascara>(c.campo);
            ASSERT_TRUE(campo->isVisible() && campo->isEnabled());
            Preenche(c.campo, QStringLiteral("0107"));
            ASSERT_EQ(c.guardada(), QStringLiteral("0107"));
            campo->setFocus(Qt::MouseFocusReason);
            if (ctrlA) {
                QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
            } else {
                QTest::keyClick(campo, Qt::Key_Home);
                QTest::keyClick(campo, Qt::Key_End, Qt::ShiftModifier);
            }
            ASSERT_EQ(campo->selectedText(), campo->text());
            tela.caixas.clear();
            for (const QChar d : QStringLiteral("15")) {
                QTest::keyClicks(campo, QString(d));
                QApplication::processEvents();
            }
            EXPECT_EQ(campo->displayText().toStdString(), "15/  ");
            EXPECT_TRUE(tela.Textos().isEmpty()) << tela.Textos().join(QLatin1Char('\n')).toStdString();
            QTest::keyClick(campo, Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(tela.Textos(), QStringList{Compoe_Mensagem(QLatin1String(c.erro))});
            EXPECT_EQ(campo->Value().toStdString(), "0107");
            EXPECT_EQ(c.guardada().toStdString(), "0107");
            EXPECT_TRUE(campo->hasFocus());
        }
    }
}

// Ok of a new declaration without economic information asks whether to go on (000045,
// Yes/No), and goes on unless told "Não". The window the box belongs to deleted while it
// waits: the box answers "Não", and no declaration is created.
TEST_F(NovaDigitada, PerguntaSimNaoSemRespostaNaoIncluiDeclaracao) {
    TelaQt qt;
    DefineTela(&qt);
    const auto volta = qScopeGuard([this] { DefineTela(&tela); });
    Escolhas(CNPJ_A, "1", "1", "1");
    DadosNovaDeclaracao.In_Comercio_Eletronico = "0"; // no economic information at all
    ASSERT_FALSE(Monta_InformacoesEconomicas(DadosNovaDeclaracao).contains('1'));
    QString texto;
    QTimer procura;
    QObject::connect(&procura, &QTimer::timeout, [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa || !janela)
            return;
        texto = caixa->text();
        EXPECT_EQ(caixa->parentWidget(), janela.get());
        janela.reset(); // the box goes with its window
    });
    procura.start(0);
    EXPECT_EQ(Grava_NovaDeclaracao(), FimNova::Volta);
    procura.stop();
    EXPECT_TRUE(texto.contains(QStringLiteral("Confirma a inclusão da declaração?"))) << texto.toStdString();
    EXPECT_EQ(Banco_Dados.Valor("Select Count(*) From DECLARACAO").toInt(), 0);
}

// A period start other than 01/01 is accepted with notice "000050", and the focus goes
// back to the field.
TEST_F(NovaDigitada, Aviso50DevolveOFoco) {
    Preenche("mskCNPJ", CNPJ_A);
    Preenche("TDBMPerInicial", QStringLiteral("0201"));
    EXPECT_EQ(tela.Textos(), QStringList{Compoe_Mensagem(QStringLiteral("000050"))});
    EXPECT_EQ(DadosNovaDeclaracao.Da_Periodo_Inicial.texto(), QStringLiteral("0201"));
    EXPECT_TRUE(W("picDados")->isVisible());
    EXPECT_TRUE(W("TDBMPerInicial")->hasFocus());
}

// F4 opens no combo's list, and Shift+Insert pastes into no field of the window.
TEST_F(NovaDigitada, F4EShiftInsertEngolidos) {
    Preenche("mskCNPJ", CNPJ_A);
    Preenche("TDBMPerInicial", QStringLiteral("0101"));
    Escolhe("cboFormaTributacao", QStringLiteral("1"));
    for (const char* nome : {"cboFormaTributacao", "cboQualificacao", "cboApuracao"}) {
        SCOPED_TRACE(nome);
        auto* combo = W<QComboBox>(nome);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_F4);
        EXPECT_FALSE(combo->view()->isVisible());
        combo->hidePopup();
    }
    QApplication::clipboard()->setText(QStringLiteral("3112"));
    for (const char* nome : {"TDBMPerInicial", "mskCNPJ"}) {
        SCOPED_TRACE(nome);
        auto* campo = W<CampoMascara>(nome);
        const QString antes = campo->Value();
        campo->setFocus();
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(campo->Value(), antes);
    }
}

// The window makes no declaration its own delivery file cannot bring back: the
// trading-company answers go with the qualification that offered them, and a choice
// that only the import's rules refuse (a row of the code table gone while the window
// was open) is refused at Ok with the window's message, which names the choice to
// change and gives it the focus. With the row back, the cooperative is created.
TEST_F(NovaDigitada, NadaQueAImportacaoRecuse) {
    LucroReal();
    Clica("chkPjComExportadora");
    Clica("chkEFetuouVendasExportadora");
    ASSERT_EQ(DadosNovaDeclaracao.In_Pj_Com_Exportadora, "1");
    Escolhe("cboQualificacao", QStringLiteral("2"));
    for (const char* caixa : {"chkPjComExportadora", "chkEFetuouVendasExportadora"}) {
        EXPECT_FALSE(W<QCheckBox>(caixa)->isEnabled()) << caixa;
        EXPECT_FALSE(W<QCheckBox>(caixa)->isChecked()) << caixa;
    }
    EXPECT_EQ(DadosNovaDeclaracao.In_Pj_Com_Exportadora, "0");
    EXPECT_EQ(DadosNovaDeclaracao.In_Efetuou_Vendas_Exportadora, "0");

    Escolhe("cboQualificacao", QStringLiteral("4"));
    Clica("chkInformacoesEconomicas1");
    const QString nome = W<QComboBox>("cboQualificacao")->currentText();
    Banco_Dados.Execute(QStringLiteral("Delete from CB_QUALIFICACAO Where In_Qualificacao = '4'"));
    ASSERT_TRUE(W<QPushButton>("cmdOK")->isEnabled());
    tela.caixas.clear();
    DeclaracaoCriada = false;
    QTest::mouseClick(W<QPushButton>("cmdOK"), Qt::LeftButton);
    EXPECT_EQ(tela.Textos(), QStringList{Compoe_Mensagem(QStringLiteral("000169"),
                                                         QStringLiteral("Qualificação da Pessoa Jurídica"))});
    EXPECT_TRUE(W("cboQualificacao")->hasFocus());
    EXPECT_FALSE(DeclaracaoCriada);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(Banco_Dados.Valor(QStringLiteral("Select count(*) from DECLARACAO")).toInt(), 0);

    Banco_Dados.Execute(QStringLiteral("Insert into CB_QUALIFICACAO (In_Qualificacao, No_Qualificacao) Values ('4', ?)"),
                        {nome});
    tela.caixas.clear();
    QTest::mouseClick(W<QPushButton>("cmdOK"), Qt::LeftButton);
    EXPECT_TRUE(DeclaracaoCriada) << tela.Textos().join(u'|').toStdString();
    EXPECT_EQ(Coluna("In_Forma_Tributacao || In_Qualificacao_PJ"), QStringLiteral("14"));
}

// What the window stores of the quarters is what its boxes and lists show: a quarter
// the period loses is hidden with its arbitration box and leaves the record with it,
// every box the period's change clears clears its quarter, and a per-quarter list
// reloaded with its period unchanged shows the regime it still holds. Each case is a
// user's sequence; after every step the record holds the quarters the window shows,
// and Ok creates the declaration with them, with no box that names a hidden choice.
TEST_F(NovaDigitada, GuardaOsTrimestresQueAsCaixasMostram) {
    const auto porRegimes = [] { return QStringList{"8", "9"}.contains(DadosNovaDeclaracao.In_Forma_Tributacao.texto()); };
    // The arbitrated quarters the boxes show ticked and the regimes the lists show, one
    // digit a quarter ("0" for a box or list hidden or empty).
    const auto mostrado = [this, porRegimes] {
        QString arbitrados, regimes;
        for (int q = 1; q <= 4; ++q) {
            auto* caixa = W<QCheckBox>(QStringLiteral("chkTrimArbitramento%1").arg(q).toLatin1().constData());
            arbitrados += caixa->isVisible() && caixa->isChecked() ? u'1' : u'0';
            auto* lista = W<QComboBox>(QStringLiteral("cboApuraIR_CSLL%1").arg(q).toLatin1().constData());
            const QString codigo = lista->isVisible() ? lista->currentData().toString() : QString();
            regimes += codigo.isEmpty() ? QStringLiteral("0") : codigo;
        }
        return porRegimes() ? regimes : arbitrados;
    };
    const auto guardado = [porRegimes] {
        const RegNovaDeclaracao& d = DadosNovaDeclaracao;
        return porRegimes() ? d.In_Trimestres_Apuracao_IR_CSLL.texto() : d.In_Trimestres_Arbitramento.texto();
    };
    using Passo = std::function<void(NovaDigitada&)>;
    const auto escolhas = [](const char* forma) {
        return Passo([forma](NovaDigitada& t) {
            t.Preenche("mskCNPJ", CNPJ_A);
            t.Preenche("TDBMPerInicial", QStringLiteral("0101"));
            t.Escolhe("cboFormaTributacao", QLatin1String(forma));
            t.Escolhe("cboQualificacao", QStringLiteral("1"));
            if (QLatin1String(forma) == QLatin1String("4"))
                t.Escolhe("cboApuracao", QStringLiteral("1"));
            t.Clica("optPJSujeitaAliquota15_2");
            t.Clica("optRTT2");
            t.Clica("chkInformacoesEconomicas1");
        });
    };
    const auto clica = [](const char* nome) { return Passo([nome](NovaDigitada& t) { t.Clica(nome); }); };
    const auto arbitra = [](int q) {
        return Passo([q](NovaDigitada& t) { t.Clica(QStringLiteral("chkTrimArbitramento%1").arg(q).toLatin1().constData()); });
    };
    const auto digita = [](const char* campo, const char* texto) {
        return Passo([campo, texto](NovaDigitada& t) { t.Digita(campo, QLatin1String(texto)); });
    };
    const auto escolhe = [](const char* combo, const char* codigo) {
        return Passo([combo, codigo](NovaDigitada& t) { t.Escolhe(combo, QLatin1String(codigo)); });
    };
    const Passo inclusao0107[] = {clica("chkInclusaoSimples"), digita("TDBMDataInclusaoSimples", "0107")};
    const Passo especial[] = {clica("optSituacaoDeclaracao1"), escolhe("cboSitEsp", "1"),
                              digita("TDBMDataEvento", "3112")};
    struct Caso {
        const char* caso;
        QList<Passo> passos;
        const char* depois; // stored after the steps (and shown)
        bool ok;            // Ok enabled then
        QList<Passo> fim;   // the steps that make it whole
        const char* criada; // stored by Ok
    };
    const auto junta = [](std::initializer_list<QList<Passo>> partes) {
        QList<Passo> l;
        for (const QList<Passo>& p : partes)
            l += p;
        return l;
    };
    const Caso casos[] = {
        {"forma 4: 4º arbitrado, inclusão em 01/07, depois o 1º",
         junta({{escolhas("4"), arbitra(4)}, {std::begin(inclusao0107), std::end(inclusao0107)}}), "0000", false,
         {arbitra(1)}, "1000"},
        {"forma 4: 4º arbitrado, inclusão em 01/07 desmarcada, depois o 2º",
         junta({{escolhas("4"), arbitra(4)}, {std::begin(inclusao0107), std::end(inclusao0107)},
                {clica("chkInclusaoSimples")}}),
         "0000", false, {arbitra(2)}, "0100"},
        {"forma 4: 1º arbitrado, inclusão em 01/07, o 1º de novo",
         junta({{escolhas("4"), arbitra(1)}, {std::begin(inclusao0107), std::end(inclusao0107)}}), "0000", false,
         {arbitra(1)}, "1000"},
        {"forma 5: 3º e 4º arbitrados, inclusão em 01/07, depois o 2º",
         junta({{escolhas("5"), arbitra(3), arbitra(4)}, {std::begin(inclusao0107), std::end(inclusao0107)}}), "0000",
         false, {arbitra(2)}, "0100"},
        {"forma 4, situação especial: 4º arbitrado, evento redigitado em 30/06, depois o 1º",
         junta({{std::begin(especial), std::end(especial)}, {escolhas("4"), arbitra(4)},
                {digita("TDBMDataEvento", "3006")}}),
         "0000", false, {arbitra(1)}, "1000"},
        {"forma 8, situação especial com inclusão: regimes escolhidos, evento redigitado",
         junta({{std::begin(especial), std::end(especial)}, {escolhas("8")},
                {std::begin(inclusao0107), std::end(inclusao0107)},
                {escolhe("cboApuraIR_CSLL1", "3"), escolhe("cboApuraIR_CSLL2", "2"), digita("TDBMDataEvento", "3008")}}),
         "3200", true, {}, "3200"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        Abre();
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
        tela.caixas.clear();
        int passo = 0;
        for (const QList<Passo>* passos : {&c.passos, &c.fim}) {
            for (const Passo& p : *passos) {
                p(*this);
                ++passo;
                EXPECT_EQ(guardado().toStdString(), mostrado().toStdString()) << "passo " << passo;
            }
            if (passos == &c.passos) {
                EXPECT_EQ(guardado().toStdString(), c.depois);
                EXPECT_EQ(W<QPushButton>("cmdOK")->isEnabled(), c.ok);
            }
        }
        ASSERT_TRUE(W<QPushButton>("cmdOK")->isEnabled()) << tela.Textos().join(u'|').toStdString();
        DeclaracaoCriada = false;
        QTest::mouseClick(W<QPushButton>("cmdOK"), Qt::LeftButton);
        EXPECT_TRUE(DeclaracaoCriada) << tela.Textos().join(u'|').toStdString();
        const bool regimes = QStringList{"8", "9"}.contains(Coluna("In_Forma_Tributacao"));
        EXPECT_EQ(Coluna(regimes ? "In_Trimestres_Apuracao_IR_CSLL" : "In_Trimestres_Arbitramento").toStdString(),
                  c.criada);
        // No box said that every quarter is arbitrated, nor named a choice to change.
        for (const QString& texto : tela.Textos()) {
            EXPECT_NE(texto, Compoe_Mensagem(QStringLiteral("000140")));
            EXPECT_FALSE(texto.startsWith(Compoe_Mensagem(QStringLiteral("000169")).left(11))) << texto.toStdString();
        }
    }
}

// Every choice the import's rules on the identification may refuse is named by a
// control of the window.
TEST_F(NovaDigitada, CadaRegraDaIdentificacaoNomeiaUmControle) {
    for (const RegraIdentificacao& r : Regras_Identificacao()) {
        const QString nome = Controle_Da_Ordem(r.ordem);
        EXPECT_NE(janela->findChild<QWidget*>(nome), nullptr) << r.ordem << " " << nome.toStdString();
    }
}

// The mouse over the qualification combo shows the text it holds, which a narrow combo
// cuts, as its tool tip.
TEST_F(NovaDigitada, DicaDaQualificacao) {
    Preenche("mskCNPJ", CNPJ_A);
    Preenche("TDBMPerInicial", QStringLiteral("0101"));
    Escolhe("cboFormaTributacao", QStringLiteral("1"));
    auto* combo = W<QComboBox>("cboQualificacao");
    for (const QString& codigo : {QStringLiteral("1"), QStringLiteral("2")}) {
        Escolhe("cboQualificacao", codigo);
        ASSERT_FALSE(combo->currentText().isEmpty());
        QTest::mouseMove(W("cboFormaTributacao"));
        QTest::mouseMove(combo);
        EXPECT_EQ(combo->toolTip().toStdString(), combo->currentText().toStdString());
    }
}

// The window opens at the top of the screen, centred sideways, at its collapsed size
// (10920 x 3420 twips outside, 15 to the pixel); a period start expands it to 10920 x
// 8885, whose choices scroll inside it while Ok stays on the screen.
TEST_F(NovaDigitada, TamanhosRecolhidaEExpandida) {
    const QRect livre = janela->screen()->availableGeometry();
    ASSERT_GE(livre.height(), 592) << "a tela de prova é menor que a janela";
    const QRect recolhida = janela->frameGeometry();
    EXPECT_EQ(recolhida.size(), QSize(728, 228));
    EXPECT_EQ(recolhida.top(), livre.top());
    EXPECT_EQ(recolhida.left(), livre.left() + (livre.width() - 728) / 2);
    EXPECT_FALSE(W("picDados")->isVisible());

    Preenche("mskCNPJ", CNPJ_A);
    Preenche("TDBMPerInicial", QStringLiteral("0101"));
    ASSERT_TRUE(W("picDados")->isVisible());
    const QRect expandida = janela->frameGeometry();
    EXPECT_EQ(expandida.size(), QSize(728, 592));
    EXPECT_EQ(expandida.topLeft(), recolhida.topLeft());
    for (const char* botao : {"cmdOK", "cmdCancelar", "cmdAjuda"}) {
        QWidget* b = W(botao);
        EXPECT_TRUE(livre.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << botao;
    }
}

// "Ajuda" and F1 in each declaration dialog open the help at the dialog's own topic,
// as a window of that dialog, which a modal dialog lets take input.
TEST_F(DeclaracaoTeste, AjudaDosDialogos) {
    Arquivo_Ajuda = QStringLiteral(VORN_ARQUIVO_AJUDA);
    struct Caso {
        std::function<QDialog*()> cria;
        const char* topico;
    };
    const Caso casos[] = {
        {[] { return new frmNova; }, "/topicos/abertura-nova.htm"},
        {[] { return new frmAbrir_Decla; }, "/topicos/abrir-declaracao.htm"},
        {[] { return new frmExcluir_Decla; }, "/topicos/excluir-declaracao.htm"},
    };
    for (const Caso& c : casos) {
        for (const bool tecla : {false, true}) {
            SCOPED_TRACE(std::string(c.topico) + (tecla ? " F1" : " Ajuda"));
            std::unique_ptr<QDialog> dialogo(c.cria());
            dialogo->setWindowModality(Qt::ApplicationModal);
            dialogo->show();
            auto* ajuda = dialogo->findChild<QPushButton*>(QStringLiteral("cmdAjuda"));
            ASSERT_NE(ajuda, nullptr);
            if (tecla)
                QTest::keyClick(dialogo->focusWidget() ? dialogo->focusWidget() : dialogo.get(),
                                Qt::Key_F1);
            else
                ajuda->click();
            frmAjuda* janela = frmAjuda::Instancia();
            EXPECT_TRUE(janela->isVisible());
            EXPECT_EQ(janela->Topico(), QLatin1String(c.topico));
            EXPECT_FALSE(janela->Navegador()->toPlainText().isEmpty());
            ASSERT_NE(janela->windowHandle(), nullptr);
            EXPECT_EQ(janela->windowHandle()->transientParent(), dialogo->windowHandle());
            // The modal dialog lets its help take a click.
            QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("cmdConteudo")),
                              Qt::LeftButton);
            EXPECT_EQ(janela->Navegador()->source().path(), QStringLiteral("/topicos/inicio.htm"));
            // The dialog stays as it was.
            EXPECT_TRUE(dialogo->isVisible());
            janela->close();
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
