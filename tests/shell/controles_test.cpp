// The input controls, the key filters on Qt events, the field colours, the sheet grid
// and the print-job window, offscreen.

#include "data/banco_dados.h"
#include "support/duplos.h"
#include "support/impressora_gravada.h"
#include "shell/consultas.h"
#include "shell/controle_dados.h"
#include "shell/controles.h"
#include "shell/filtros_qt.h"
#include "shell/filtros_teclas.h"
#include "shell/formularios.h"
#include "shell/frmImprimir.h"
#include "shell/grade.h"
#include "shell/impressao.h"
#include "shell/utilitarios.h"
#include "support/banco_teste.h"
#include "shell/aplicacao.h"
#include "support/espera.h"
#include "support/teclas_servidor.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Types the text one key at a time, accented letters included.
void Digita(QWidget* alvo, const QString& texto) {
    for (QChar c : texto) {
        const int tecla = c.unicode() < 128 ? c.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent aperta(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
        QKeyEvent solta(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c));
        QApplication::sendEvent(alvo, &aperta);
        QApplication::sendEvent(alvo, &solta);
    }
}

TEST(CamposDeEntrada, FiltrosSobreTeclasDoQt) {
    struct Caso {
        const char* classe;
        bool decimal, menos;
        QString digitado, resultado;
    } casos[] = {
        {"1", true, false, QStringLiteral("12.5-a"), QStringLiteral("12,5")},
        {"1", true, true, QStringLiteral("-3.2"), QStringLiteral("-3,2")},
        {"2", false, false, QStringLiteral("Pão D'Ouro 50%;"), QStringLiteral("Pão D'Ouro 50")},
        {"3", false, false, QStringLiteral("ab-12ç"), QStringLiteral("ab12")},
        {"4", false, false, QStringLiteral("a.b@c+d"), QStringLiteral("a.b@cd")},
    };
    for (const Caso& c : casos) {
        QLineEdit campo;
        FiltroTeclas::Classe(&campo, QString::fromLatin1(c.classe), c.decimal, c.menos);
        campo.show();
        Digita(&campo, c.digitado);
        EXPECT_EQ(campo.text(), c.resultado) << c.classe << " " << c.digitado.toStdString();
    }
}

// One key event that types the whole text, as some keyboards and input tools send.
void TeclaComTexto(QWidget* alvo, const QString& texto) {
    QKeyEvent aperta(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, texto);
    QApplication::sendEvent(alvo, &aperta);
}

// The text an input method commits.
void Compoe(QWidget* alvo, const QString& texto) {
    QInputMethodEvent evento;
    evento.setCommitString(texto);
    QApplication::sendEvent(alvo, &evento);
}

// The fields of the identification windows: a telephone, an amount and a name.
QLineEdit* CampoDoTipo(const char* tipo, QWidget* pai) {
    const QString t = QString::fromLatin1(tipo);
    if (t == QLatin1String("telefone"))
        return new CampoTexto(QStringLiteral("1"), 8, pai);
    if (t == QLatin1String("valor"))
        return new CampoNumero(2, false, pai);
    return new CampoTexto(QStringLiteral("2"), 10, pai);
}

TEST(CamposDeEntrada, TextoDeUmaVezFiltradoPorCaractere) {
    enum Via { Tecla, Metodo };
    struct Caso {
        const char* campo;
        Via via;
        QString texto, resultado;
    } casos[] = {
        {"telefone", Tecla, QStringLiteral("ab"), QString()},
        {"telefone", Tecla, QStringLiteral("1a2"), QStringLiteral("12")},
        {"telefone", Metodo, QStringLiteral("ab"), QString()},
        {"telefone", Metodo, QStringLiteral("55"), QStringLiteral("55")},
        {"telefone", Tecla, QStringLiteral("\U0001D7D9"), QString()}, // a digit outside the BMP
        {"telefone", Metodo, QStringLiteral("1\U0001D7D9"), QStringLiteral("1")},
        {"telefone", Tecla, QStringLiteral("1 2"), QStringLiteral("12")},
        {"valor", Tecla, QStringLiteral("1.5"), QStringLiteral("1,5")},
        {"valor", Metodo, QStringLiteral("2 5"), QStringLiteral("25")},
        {"valor", Tecla, QStringLiteral("\U0001D7D9"), QString()},
        {"nome", Tecla, QStringLiteral("Pão%"), QStringLiteral("Pão")},
        {"nome", Metodo, QStringLiteral("\U0001F600é"), QStringLiteral("é")},
    };
    for (const Caso& c : casos) {
        QWidget janela;
        QLineEdit* campo = CampoDoTipo(c.campo, &janela);
        janela.show();
        campo->setFocus();
        if (c.via == Tecla)
            TeclaComTexto(campo, c.texto);
        else
            Compoe(campo, c.texto);
        EXPECT_EQ(campo->text(), c.resultado) << c.campo << " " << c.via << " " << c.texto.toStdString();
    }
}

TEST(CamposDeEntrada, NumeroRecusaBranco) {
    QWidget janela;
    auto* numero = new CampoNumero(2, true, &janela);
    janela.show();
    numero->setFocus();
    Digita(numero, QStringLiteral("-1 2"));
    EXPECT_EQ(numero->text(), QStringLiteral("-12"));
}

// A pasted or dropped text loses its control characters; one longer than the field is
// refused with a message and the field keeps what it had.
TEST(CamposDeEntrada, TextoColado) {
    TelaGravada tela;
    DefineTela(&tela);
    enum Via { CtrlV, ShiftIns, Menu, Soltar };
    const QChar nulo(u'\0');
    struct Caso {
        const char* campo;
        Via via;
        QString colado, resultado;
        bool recusado;
    } casos[] = {
        {"nome", CtrlV, QStringLiteral("ab") + nulo + QStringLiteral("c\r\nd"), QStringLiteral("xabcd"), false},
        {"nome", ShiftIns, QStringLiteral("y\x1b" "z\x7f" "w"), QStringLiteral("xyzw"), false},
        {"nome", Menu, QStringLiteral("linha\r\n"), QStringLiteral("xlinha"), false},
        {"nome", Soltar, QStringLiteral("a\tb"), QStringLiteral("xab"), false},
        {"nome", CtrlV, QStringLiteral("abcdefghij"), QStringLiteral("x"), true},
        {"nome", Menu, QStringLiteral("abcdefghij"), QStringLiteral("x"), true},
        {"telefone", CtrlV, QStringLiteral("5555-123"), QStringLiteral("x5555123"), false},
        {"telefone", CtrlV, QStringLiteral("(11) 5555-1234"), QStringLiteral("x"), true},
    };
    for (const Caso& c : casos) {
        tela.caixas.clear();
        QWidget janela;
        QLineEdit* campo = CampoDoTipo(c.campo, &janela);
        janela.show();
        campo->setFocus();
        campo->setText(QStringLiteral("x")); // what the field had
        QApplication::clipboard()->setText(c.colado);
        switch (c.via) {
        case CtrlV: QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier); break;
        case ShiftIns: QTest::keyClick(campo, Qt::Key_Insert, Qt::ShiftModifier); break;
        case Menu: {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), campo->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(campo, &menu);
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(popup);
            QAction* colar = nullptr;
            for (QAction* a : popup->actions())
                if (a->text().startsWith(QLineEdit::tr("&Paste")))
                    colar = a;
            ASSERT_TRUE(colar);
            colar->trigger();
            popup->close();
            break;
        }
        case Soltar: {
            auto* dados = new QMimeData;
            dados->setText(c.colado);
            const QPointF ponto(campo->width() - 2, 5);
            QDragEnterEvent entra(ponto.toPoint(), Qt::CopyAction, dados, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(campo, &entra);
            QDropEvent solta(ponto, Qt::CopyAction, dados, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(campo, &solta);
            delete dados;
            break;
        }
        }
        EXPECT_EQ(campo->text(), c.resultado) << c.campo << " " << c.via << " " << c.colado.toStdString();
        EXPECT_EQ(tela.caixas.size(), c.recusado ? 1 : 0) << c.colado.toStdString();
        if (c.recusado && !tela.caixas.isEmpty()) {
            EXPECT_TRUE(tela.caixas[0].texto.startsWith(QStringLiteral("O texto colado tem ")))
                << tela.caixas[0].texto.toStdString();
        }
    }
    DefineTela(nullptr);
}

TEST(CamposDeEntrada, TeclasEspeciaisNaoColam) {
    QLineEdit campo;
    new FiltroTeclasEspeciais(&campo, Filtra_Teclas_Especiais);
    campo.show();
    QApplication::clipboard()->setText(QStringLiteral("colado"));
    QTest::keyClick(&campo, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&campo, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(campo.text(), QString());
    Digita(&campo, QStringLiteral("ok"));
    EXPECT_EQ(campo.text(), QStringLiteral("ok"));
}

TEST(CamposDeEntrada, MascaraDeCpfECnpj) {
    CampoMascara campo;
    Mascara_CPF_CNPJ(QStringLiteral(" 11222333000181 "), campo);
    EXPECT_EQ(campo.Format(), QStringLiteral("99\\.999\\.999\\/9999\\-99"));
    EXPECT_EQ(campo.displayText(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(campo.Value(), QStringLiteral("11222333000181"));
    Mascara_CPF_CNPJ(QStringLiteral("12345678909"), campo);
    EXPECT_EQ(campo.displayText(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(campo.Value(), QStringLiteral("12345678909"));
    Mascara_CPF_CNPJ(QStringLiteral("123"), campo); // any other length: unchanged
    EXPECT_EQ(campo.Value(), QStringLiteral("12345678909"));
}

TEST(CamposDeEntrada, CliqueAlemDoDigitadoNaoPerdeDigitos) {
    QWidget janela;
    auto* campo = new CampoMascara(&janela);
    campo->SetFormat(QStringLiteral("99\\/99"));
    campo->resize(200, 24);
    janela.show();
    // A click at the far end of an empty field, then the digits of a day and month.
    QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(190, 12));
    QTest::keyClicks(campo, QStringLiteral("0101"));
    EXPECT_EQ(campo->displayText(), QStringLiteral("01/01"));
    // Half typed: a click at the end goes on after the typed part.
    campo->clear();
    QTest::keyClicks(campo, QStringLiteral("3"));
    QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(190, 12));
    QTest::keyClicks(campo, QStringLiteral("112"));
    EXPECT_EQ(campo->Value(), QStringLiteral("3112"));
}

// The x where a click puts the caret before the character at the index, or past the
// text for an index at its end.
int X_Do_Caractere(QLineEdit* campo, int indice) {
    const int y = campo->height() / 2;
    for (int x = 0; x < campo->width(); ++x)
        if (campo->cursorPositionAt(QPoint(x, y)) >= indice)
            return x;
    return campo->width() - 3;
}

// A CNPJ root punctuated as the establishment's field shows it: "01.234.567/".
QString Pontuada(const QString& raiz) {
    return raiz.left(2) + QLatin1Char('.') + raiz.mid(2, 3) + QLatin1Char('.') + raiz.mid(5, 3) + QLatin1Char('/');
}

// The mask of the establishment's field: the company's root, punctuated, as fixed text,
// then the branch and its check digits.
QString Mascara_Com_Raiz(const QString& raiz) {
    QString mascara;
    for (const QChar c : Pontuada(raiz))
        mascara += QLatin1Char('\\') + QString(c);
    return mascara + QStringLiteral("9999\\-99");
}

// Every mask of the program's fields, and the establishment's mask over roots that hold
// each digit: the digits typed after a click at the start, the middle or the end of the
// shown text, or over a selection of it, each land in their own place; so do the half
// left after a click past what was typed, the text typed with its punctuation, and the
// whole CNPJ typed over the root.
TEST(CamposDeEntrada, CadaDigitoCaiNoSeuLugar) {
    struct Mascara {
        QString formato, digitos, mostrado;
    };
    std::vector<Mascara> mascaras = {
        {QStringLiteral("99\\.999\\.999\\/9999\\-99"), QStringLiteral("11222333000181"), QStringLiteral("11.222.333/0001-81")},
        {QStringLiteral("999\\.999\\.999\\-99"), QStringLiteral("12345678909"), QStringLiteral("123.456.789-09")},
        {QStringLiteral("99\\/99"), QStringLiteral("3112"), QStringLiteral("31/12")},
        {QStringLiteral("99\\/99\\/9999"), QStringLiteral("31122008"), QStringLiteral("31/12/2008")},
        {QStringLiteral("99999\\-999"), QStringLiteral("70040010"), QStringLiteral("70040-010")},
        {QStringLiteral("9999\\.99\\.99"), QStringLiteral("84713012"), QStringLiteral("8471.30.12")},
        {QStringLiteral("99.99\\-9\\/99"), QStringLiteral("2930501"), QStringLiteral("29.30-5/01")},
        {QStringLiteral("99\\.99\\.99\\.99\\.99\\-99"), QStringLiteral("010203040506"), QStringLiteral("01.02.03.04.05-06")},
    };
    // Roots of eight digits from each digit on ("90123456"), each branch beginning with
    // the root's first digit, which the root holds again further on.
    for (int d = 0; d < 10; ++d) {
        QString raiz;
        for (int i = 0; i < 8; ++i)
            raiz += QChar(u'0' + (d + i) % 10);
        const QString filial = raiz.left(1) + QStringLiteral("001") + raiz.left(1) + raiz.at(7);
        mascaras.push_back({Mascara_Com_Raiz(raiz), filial,
                            Pontuada(raiz) + filial.left(4) + QLatin1Char('-') + filial.mid(4)});
    }
    enum Jeito { Inicio, Meio, Fim, Selecao, MetadeEFim, Pontuado, CnpjInteiroSobreSelecao, CnpjInteiroNoInicio };
    const char* const nomes[] = {"início", "meio", "fim", "seleção", "metade, fim", "pontuado", "14 sobre a seleção",
                                 "14 no início"};
    for (const Mascara& m : mascaras) {
        const bool comRaiz = m.formato.startsWith(QLatin1Char('\\'));
        for (const Jeito jeito : {Inicio, Meio, Fim, Selecao, MetadeEFim, Pontuado, CnpjInteiroSobreSelecao, CnpjInteiroNoInicio}) {
            if (!comRaiz && (jeito == CnpjInteiroSobreSelecao || jeito == CnpjInteiroNoInicio))
                continue;
            SCOPED_TRACE(m.formato.toStdString() + ", " + nomes[jeito]);
            QWidget janela;
            auto* campo = new CampoMascara(&janela);
            campo->SetFormat(m.formato);
            campo->resize(campo->fontMetrics().horizontalAdvance(m.mostrado) + 60, 24);
            janela.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela, teste::LimiteEspera()));
            const int y = campo->height() / 2;
            QString digitado = m.digitos;
            switch (jeito) {
            case Inicio:
            case CnpjInteiroNoInicio:
                QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(X_Do_Caractere(campo, 0), y));
                break;
            case Meio:
                QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(X_Do_Caractere(campo, 5), y));
                break;
            case Fim:
                QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(campo->width() - 3, y));
                break;
            case Selecao:
            case CnpjInteiroSobreSelecao:
                campo->setFocus();
                QTest::keyClick(campo, Qt::Key_Home);
                QTest::keyClick(campo, Qt::Key_End, Qt::ShiftModifier);
                ASSERT_TRUE(campo->hasSelectedText());
                break;
            case MetadeEFim:
                QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(X_Do_Caractere(campo, 0), y));
                QTest::keyClicks(campo, m.digitos.left(m.digitos.size() / 2));
                QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(campo->width() - 3, y));
                digitado = m.digitos.mid(m.digitos.size() / 2);
                break;
            case Pontuado:
                QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(X_Do_Caractere(campo, 0), y));
                digitado = m.mostrado;
                break;
            }
            if (jeito == CnpjInteiroSobreSelecao || jeito == CnpjInteiroNoInicio) {
                digitado.clear();
                for (const QChar c : m.mostrado)
                    if (c.isDigit())
                        digitado += c;
            }
            QTest::keyClicks(campo, digitado);
            EXPECT_EQ(campo->displayText().toStdString(), m.mostrado.toStdString());
            EXPECT_EQ(campo->Value().toStdString(), m.digitos.toStdString());
        }
    }
}

// A key that cannot take the place the caret stands on changes nothing: it is not taken
// for a fixed character further on, past blank places.
TEST(CamposDeEntrada, TeclaRecusadaNaoPulaLugares) {
    QWidget janela;
    auto* campo = new CampoMascara(&janela);
    campo->SetFormat(QStringLiteral("99\\.999\\.999\\/9999\\-99"));
    campo->resize(200, 24);
    janela.show();
    campo->setFocus();
    for (const QString& tecla : {QStringLiteral("."), QStringLiteral("/"), QStringLiteral("a")})
        QTest::keyClicks(campo, tecla);
    QTest::keyClicks(campo, QStringLiteral("1"));
    EXPECT_EQ(campo->displayText().toStdString(), "1 .   .   /    -  ");
    // Several characters in one key event, as an input tool sends them.
    TeclaComTexto(campo, QStringLiteral("1.2"));
    EXPECT_EQ(campo->displayText().toStdString(), "11.2  .   /    -  ");
}

// One key typed into a masked field is one edit, told once with the text the key
// leaves: over a selection, the blanks it leaves and the character together, so that a
// check while typed never sees the field blank as if the user had emptied it; the
// places a whole CNPJ typed over its root gives back; a fixed text's first letter,
// which only blanks the selection; several characters in one key event or in one
// commit of an input tool. A key its place refuses tells nothing. The caret's move is
// told after the edit, as the field tells its own.
TEST(CamposDeEntrada, UmaTeclaUmaEdicao) {
    enum Via { Tecla, UmEvento, Metodo };
    QStringList cnpj;
    for (const QChar d : QStringLiteral("11222333000181"))
        cnpj << QString(d);
    const struct {
        const char* caso;
        QString formato, valor;
        Via via;
        QStringList teclas;
        const char* mostrado;
    } casos[] = {
        {"data, 15 sobre tudo", QStringLiteral("99\\/99"), QStringLiteral("0101"), Tecla, {"1", "5"}, "15/  "},
        {"letra recusada", QStringLiteral("99\\/99"), QStringLiteral("0101"), Tecla, {"a"}, "01/01"},
        {"CNPJ inteiro sobre a raiz", Mascara_Com_Raiz(QStringLiteral("11222333")), QStringLiteral("000272"), Tecla,
         cnpj, "11.222.333/0001-81"},
        {"texto fixo soletrado", QStringLiteral("\\A\\B99"), QStringLiteral("12"), Tecla, {"A"}, "AB  "},
        {"dois caracteres numa tecla", QStringLiteral("99\\/99"), QStringLiteral("0101"), UmEvento, {"15"}, "15/  "},
        {"ferramenta de entrada", QStringLiteral("99\\/99"), QStringLiteral("0101"), Metodo, {"15"}, "15/  "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QWidget janela;
        auto* campo = new CampoMascara(&janela);
        campo->SetFormat(c.formato);
        campo->resize(200, 24);
        janela.show();
        campo->SetValue(c.valor);
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_Home);
        QTest::keyClick(campo, Qt::Key_End, Qt::ShiftModifier);
        ASSERT_TRUE(campo->hasSelectedText());
        QStringList edicoes; // the text shown as each edit is told
        int mudancas = 0;
        int cursor = -1;
        QObject::connect(campo, &QLineEdit::textEdited, campo, [&] { edicoes << campo->displayText(); });
        QObject::connect(campo, &QLineEdit::textChanged, campo, [&] { ++mudancas; });
        QObject::connect(campo, &QLineEdit::cursorPositionChanged, campo, [&](int, int novo) {
            EXPECT_EQ(mudancas, edicoes.size()) << "o cursor foi dito antes da edição";
            cursor = novo;
        });
        for (const QString& tecla : c.teclas) {
            SCOPED_TRACE(tecla.toStdString());
            const QString antes = campo->displayText();
            const int cursorAntes = campo->cursorPosition();
            edicoes.clear();
            mudancas = 0;
            cursor = -1;
            switch (c.via) {
            case Tecla: QTest::keyClicks(campo, tecla); break;
            case UmEvento: TeclaComTexto(campo, tecla); break;
            case Metodo: Compoe(campo, tecla); break;
            }
            const QString depois = campo->displayText();
            EXPECT_EQ(edicoes.join(QLatin1Char('|')).toStdString(), depois == antes ? "" : depois.toStdString());
            EXPECT_EQ(mudancas, edicoes.size());
            EXPECT_EQ(cursor, campo->cursorPosition() == cursorAntes ? -1 : campo->cursorPosition());
        }
        EXPECT_EQ(campo->displayText().toStdString(), c.mostrado);
    }
}

// Every letter of the mask language, the ones no field of the program uses among them:
// the value reads the places the field shows, whatever the case marks and the letters
// before them, and a value set comes back as it was.
TEST(CamposDeEntrada, ValorLidoDosLugaresMostrados) {
    const struct {
        const char* formato;
        const char* digitado;
        const char* mostrado;
        const char* valor;
    } casos[] = {
        {">AAA", "abc", "ABC", "ABC"},
        {"<AA>AA", "ABcd", "abCD", "abCD"},
        {"!>A<a", "xY", "Xy", "Xy"},
        {"HH\\-HH", "1f2E", "1f-2E", "1f2E"},
        {"DD\\/99", "1231", "12/31", "1231"},
        {"BBBB", "1010", "1010", "1010"},
        {"#999", "-123", "-123", "-123"},
        {">NN\\.dd", "a1x45", "A1.45", "A145"},
        {"XXX", "a-b", "a-b", "a-b"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formato);
        QWidget janela;
        auto* campo = new CampoMascara(&janela);
        campo->SetFormat(QString::fromLatin1(c.formato));
        campo->resize(200, 24);
        janela.show();
        campo->setFocus();
        QTest::keyClicks(campo, QString::fromLatin1(c.digitado));
        EXPECT_EQ(campo->displayText().toStdString(), c.mostrado);
        EXPECT_EQ(campo->Value().toStdString(), c.valor);
        EXPECT_TRUE(campo->Preenchido());
        campo->clear();
        EXPECT_FALSE(campo->Preenchido());
        campo->SetValue(QString::fromLatin1(c.valor));
        EXPECT_EQ(campo->displayText().toStdString(), c.mostrado);
        EXPECT_EQ(campo->Value().toStdString(), c.valor);
    }
}

TEST(CamposDeEntrada, NumeroFormataAoSair) {
    QWidget janela;
    auto* numero = new CampoNumero(2, false, &janela);
    janela.show();
    numero->setFocus();
    Digita(numero, QStringLiteral("1234.5"));
    EXPECT_EQ(numero->text(), QStringLiteral("1234,5"));
    QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(numero, &sai);
    EXPECT_DOUBLE_EQ(numero->Value(), 1234.5);
    EXPECT_EQ(numero->text(), QStringLiteral("1.234,50"));
}

class ComBanco : public ::testing::Test {
  protected:
    void SetUp() override {
        PastaPrograma = pasta.caminho();
        Arquivo_Banco = QStringLiteral("VORN2009V21.MDB");
        Banco_Dados = pasta.abre();
    }
    void TearDown() override { Banco_Dados.Close(); }
    teste::PastaPrograma pasta;
};

TEST_F(ComBanco, ComboLigadoAoControle) {
    ControleDados controle;
    ComboDados combo;
    Carrega_Tabela_Codigos(controle, QStringLiteral("CB_MUNICIPIO"), QStringLiteral("BA"));
    combo.DefineFonte(controle, QStringLiteral("No_Municipio"), QStringLiteral("Co_Municipio"));
    ASSERT_GT(combo.count(), 400);
    const QString codigo = Obtem_Campo(QStringLiteral("CB_MUNICIPIO"), QStringLiteral("No_Municipio = ?"),
                                       QStringLiteral("Co_Municipio"), {QStringLiteral("DIAS D'AVILA")});
    combo.SetBoundText(codigo);
    EXPECT_EQ(combo.currentText(), QStringLiteral("DIAS D'AVILA"));
    EXPECT_EQ(combo.BoundText(), codigo);
    // Refreshing the control for another state reloads the list; the old choice is gone.
    Carrega_Tabela_Codigos(controle, QStringLiteral("CB_MUNICIPIO"), QStringLiteral("AC"));
    EXPECT_LT(combo.count(), 40);
    EXPECT_EQ(combo.BoundText(), QString());
}

// ---- a list of names

// The keys of the text typed one by one, the event loop running after each; "\b" is
// Backspace.
void Digita_Teclas(QWidget* alvo, const QString& texto) {
    for (const QChar c : texto) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(alvo, Qt::Key_Backspace);
        else
            Digita(alvo, QString(c));
        QApplication::processEvents();
    }
}

// Qt's own search of a list takes the keys typed within a moment as one text and a
// blank as "open the list"; with the moment at nothing, each key comes as after a pause.
class SemIntervaloDeBusca {
  public:
    SemIntervaloDeBusca() { QApplication::setKeyboardInputInterval(0); }
    ~SemIntervaloDeBusca() { QApplication::setKeyboardInputInterval(intervalo_); }

  private:
    int intervalo_ = QApplication::keyboardInputInterval();
};

// Names as a list holds them (a longer name before one it begins with), typed into the
// closed list and into the open one, a key at a time as the X server sends the keys
// (teclas_servidor.h) and each as after a pause: the name typed, blanks included, is
// chosen, whatever its capitals and accents, a key that types nothing of its own (Shift,
// Caps Lock, AltGr, a dead accent) going on with the typing; the name typed whole wins
// over a longer one listed first; where no name begins with what was typed the list
// keeps the choice it had, and Backspace takes the last key back.
TEST(ListaDeNomes, NomeDigitadoEscolheONome) {
    const QStringList nomes = {QStringLiteral("SAO BENTO DO SAPUCAI"), QStringLiteral("SAO PEDRO DO TURVO"),
                               QStringLiteral("SAO PAULO"), QStringLiteral("SAO PEDRO"), QStringLiteral("SAO ROQUE"),
                               QStringLiteral("Áustria"), QStringLiteral("Japão"), QStringLiteral("Lucro Real"),
                               QStringLiteral("Lucro Presumido"), QStringLiteral("Imune do IRPJ"),
                               QStringLiteral("Isenta do IRPJ"), QStringLiteral("Não")};
    const struct {
        const char* antes; // the choice before the typing ("": none)
        const char* digitado;
        const char* escolhido;
    } casos[] = {
        {"", "SAO PAULO", "SAO PAULO"},
        {"SAO ROQUE", "SAO PEDRO", "SAO PEDRO"},
        {"", "sao pedro do", "SAO PEDRO DO TURVO"},
        {"SAO ROQUE", "SAO PAULX", "SAO ROQUE"},
        {"", "SAO PAULX", ""},
        {"SAO ROQUE", "SAO PAULX\b", "SAO PAULO"},
        {"SAO ROQUE", "SAO PAULOO", "SAO ROQUE"},
        {"SAO ROQUE", "SAO\b\b\b", "SAO ROQUE"},
        {"", "áus", "Áustria"},
        {"", "São Paulo", "SAO PAULO"},
        {"", "Lucro Presumido", "Lucro Presumido"},
        {"", "Isenta do IRPJ", "Isenta do IRPJ"},
        {"", "JAPÃO", "Japão"},
        {"", "japao", "Japão"},
        {"", "nao", "Não"},
        {"", "⇪SAO PAULO", "SAO PAULO"},
        {"", "Lucro ⌥Presumido", "Lucro Presumido"},
    };
    SemIntervaloDeBusca semIntervalo;
    for (const bool aberta : {false, true}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.digitado) + (aberta ? ", na lista aberta" : ""));
            QWidget janela;
            auto* lista = new ComboDados(&janela);
            for (int i = 0; i < nomes.size(); ++i)
                lista->addItem(nomes.at(i), QString::number(i));
            lista->setCurrentIndex(lista->findText(QString::fromUtf8(c.antes)));
            janela.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela, teste::LimiteEspera()));
            lista->setFocus(Qt::TabFocusReason);
            if (aberta) {
                QTest::keyClick(lista, Qt::Key_Down, Qt::AltModifier);
                ASSERT_TRUE(teste::Espera([lista] { return lista->view()->isVisible(); }));
                teste::Digita_Pelo_Servidor(QString::fromUtf8(c.digitado));
                // Enter takes the name shown; with none shown, Esc closes the list.
                QTest::keyClick(lista->view(), *c.escolhido ? Qt::Key_Return : Qt::Key_Escape);
                ASSERT_TRUE(teste::Espera([lista] { return !lista->view()->isVisible(); }));
            } else {
                teste::Digita_Pelo_Servidor(QString::fromUtf8(c.digitado));
            }
            EXPECT_EQ(lista->currentText().toStdString(), c.escolhido);
            EXPECT_EQ(lista->BoundText().toStdString(),
                      *c.escolhido ? QString::number(nomes.indexOf(QString::fromUtf8(c.escolhido))).toStdString() : "");
        }
    }
}

// The typing ends with a key that is no character, with the focus leaving and with the
// program choosing another row: what is typed next is a name of its own.
TEST(ListaDeNomes, CadaDigitacaoComecaDeNovo) {
    SemIntervaloDeBusca semIntervalo;
    QWidget janela;
    auto* lista = new ComboDados(&janela);
    auto* outro = new QLineEdit(&janela);
    auto* layout = new QVBoxLayout(&janela);
    layout->addWidget(lista);
    layout->addWidget(outro);
    lista->addItems({QStringLiteral("RIO CLARO"), QStringLiteral("RIO GRANDE"), QStringLiteral("SANTOS"),
                     QStringLiteral("SAO PAULO")});
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela, teste::LimiteEspera()));
    lista->setFocus(Qt::TabFocusReason);
    Digita_Teclas(lista, QStringLiteral("RIO C"));
    EXPECT_EQ(lista->currentText(), QStringLiteral("RIO CLARO"));
    // An arrow moves on; the next key begins another name.
    QTest::keyClick(lista, Qt::Key_Down);
    EXPECT_EQ(lista->currentText(), QStringLiteral("RIO GRANDE"));
    Digita_Teclas(lista, QStringLiteral("SAN"));
    EXPECT_EQ(lista->currentText(), QStringLiteral("SANTOS"));
    // Tab away and back, two names in a row.
    QTest::keyClick(lista, Qt::Key_Tab);
    ASSERT_TRUE(outro->hasFocus());
    QTest::keyClick(outro, Qt::Key_Backtab);
    ASSERT_TRUE(lista->hasFocus());
    Digita_Teclas(lista, QStringLiteral("SAO PAULO"));
    EXPECT_EQ(lista->currentText(), QStringLiteral("SAO PAULO"));
    // The program chooses another row (a list read again): a new name.
    lista->setCurrentIndex(0);
    Digita_Teclas(lista, QStringLiteral("RIO G"));
    EXPECT_EQ(lista->currentText(), QStringLiteral("RIO GRANDE"));
}

const QStringList NomesDigitados = {QStringLiteral("SAO BENTO DO SAPUCAI"), QStringLiteral("SAO PAULO"),
                                    QStringLiteral("Japão"), QStringLiteral("JAMAICA"), QStringLiteral("Lucro Real")};

// An editable list (the record lists') takes the typing in its line: Tab out of it
// chooses the row of the name typed, shown as the list holds it; a text that names no
// row stays as typed and is no code. Its open list is typed in as any other, an input
// method's composing part of the typing.
TEST(ListaDeNomes, EditavelEscolheONomeDigitado) {
    SemIntervaloDeBusca semIntervalo;
    const struct {
        const char* digitado;
        const char* mostrado;
        int codigo; // -1: none
    } casos[] = {
        {"japao", "Japão", 2},
        {"JAPÃO", "Japão", 2},
        {"São Paulo", "SAO PAULO", 1},
        {"  lucro real ", "Lucro Real", 4},
        {"Japan", "Japan", -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        QWidget janela;
        auto* lista = new ComboDados(&janela);
        auto* outro = new QLineEdit(&janela);
        auto* leiaute = new QVBoxLayout(&janela);
        leiaute->addWidget(lista);
        leiaute->addWidget(outro);
        for (int i = 0; i < NomesDigitados.size(); ++i)
            lista->addItem(NomesDigitados.at(i), QString::number(i));
        lista->AceitaNomeDigitado();
        lista->setCurrentIndex(3);
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela, teste::LimiteEspera()));
        lista->setFocus(Qt::TabFocusReason);
        lista->lineEdit()->selectAll();
        teste::Digita_Pelo_Servidor(QString::fromUtf8(c.digitado));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(outro->hasFocus());
        EXPECT_EQ(lista->currentText().toStdString(), c.mostrado);
        EXPECT_EQ(lista->BoundText().toStdString(), c.codigo < 0 ? "" : std::to_string(c.codigo));
    }
    // The open list: the highlight follows the name typed without its accent.
    QWidget janela;
    auto* lista = new ComboDados(&janela);
    lista->addItems(NomesDigitados);
    lista->AceitaNomeDigitado();
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela, teste::LimiteEspera()));
    lista->setFocus(Qt::TabFocusReason);
    QTest::keyClick(lista, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(teste::Espera([lista] { return lista->view()->isVisible(); }));
    // An input method shows the accent while it composes, then commits the letter.
    teste::Digita_Pelo_Servidor(QStringLiteral("Jap"));
    QInputMethodEvent compondo(QStringLiteral("~"), {});
    QApplication::sendEvent(lista->view(), &compondo);
    QInputMethodEvent compoe;
    compoe.setCommitString(QStringLiteral("ã"));
    QApplication::sendEvent(lista->view(), &compoe);
    teste::Digita_Pelo_Servidor(QStringLiteral("o"));
    QTest::keyClick(lista->view(), Qt::Key_Return);
    ASSERT_TRUE(teste::Espera([lista] { return !lista->view()->isVisible(); }));
    EXPECT_EQ(lista->currentText(), QStringLiteral("Japão"));
}

// The names follow the list as it is filled again, emptied and changed while it has the
// focus: a name typed is found among the names it holds then.
TEST(ListaDeNomes, NomesSeguemALista) {
    SemIntervaloDeBusca semIntervalo;
    QWidget janela;
    auto* lista = new ComboDados(&janela);
    lista->addItems({QStringLiteral("ALEMANHA"), QStringLiteral("Japão")});
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela, teste::LimiteEspera()));
    lista->setFocus(Qt::TabFocusReason);
    const auto digita = [lista](const QString& texto) {
        teste::Tecla_Pelo_Servidor(lista, Qt::Key_Escape); // the typing before ends
        lista->setCurrentIndex(-1);
        teste::Digita_Pelo_Servidor(texto);
        return lista->currentText();
    };
    EXPECT_EQ(digita(QStringLiteral("japao")), QStringLiteral("Japão"));
    lista->clear();
    lista->addItems({QStringLiteral("Jamaica"), QStringLiteral("Jordânia")});
    lista->insertItem(0, QStringLiteral("Japão"));
    EXPECT_EQ(digita(QStringLiteral("ja")), QStringLiteral("Japão"));
    EXPECT_EQ(digita(QStringLiteral("jordania")), QStringLiteral("Jordânia"));
    lista->setItemText(0, QStringLiteral("Quênia"));
    EXPECT_EQ(digita(QStringLiteral("japao")), QString());
    EXPECT_EQ(digita(QStringLiteral("quenia")), QStringLiteral("Quênia"));
    lista->removeItem(0);
    EXPECT_EQ(digita(QStringLiteral("jordania")), QStringLiteral("Jordânia"));
}

TEST(Formularios, CoresPorGrupoDeCampos) {
    QWidget janela;
    auto campo = [&](const char* nome, const char* tag) {
        auto* e = new QLineEdit(&janela);
        e->setObjectName(QString::fromLatin1(nome));
        if (tag)
            e->setProperty("Tag", QString::fromLatin1(tag));
        return e;
    };
    QLineEdit* a = campo("a", "CPO2");
    QLineEdit* b = campo("b", "cpo3");
    QLineEdit* c = campo("c", nullptr);
    const int original = Cor_Fundo(c);
    Cor_Campos(&janela, QStringLiteral("GRID"), 2, 1);
    EXPECT_EQ(Cor_Fundo(a), CorCinza);
    EXPECT_EQ(Cor_Fundo(b), CorCinza);
    Cor_Campos(&janela, QStringLiteral("ALTERAR"), 2, 1);
    EXPECT_EQ(Cor_Fundo(a), CorBranca);
    EXPECT_EQ(Cor_Fundo(b), CorCinza);
    EXPECT_EQ(Cor_Fundo(c), original);
}

TEST(Formularios, DicaDoItemSobOMouse) {
    QListWidget lista;
    lista.addItems({QStringLiteral("primeiro"), QStringLiteral("segundo arquivo.dec")});
    lista.show();
    const QRect r = lista.visualItemRect(lista.item(1));
    Dica_Item_Lista(&lista, r.center());
    EXPECT_EQ(lista.toolTip(), QStringLiteral("segundo arquivo.dec"));
    Dica_Item_Lista(&lista, QPoint(r.center().x(), lista.viewport()->height() - 1));
    EXPECT_EQ(lista.toolTip(), QString());
}

// A sheet of 40 lines and 14 columns: text, symbol and 12 months of values.
class Grade : public ::testing::Test {
  protected:
    void SetUp() override {
        grade.resize(500, 300);
        ModeloMatriz& m = grade.Matriz();
        m.Redimensiona(40, 14);
        for (int l = 0; l < 40; ++l) {
            m.DefineValor(l, 0, QStringLiteral("Linha %1").arg(l + 1));
            m.DefineValor(l, 1, QStringLiteral("S"));
            for (int c = 2; c < 14; ++c)
                m.DefineValor(l, c, QStringLiteral("%1").arg(l * 100 + c));
        }
        for (int c = 2; c < 14; ++c) {
            m.DefineTitulo(c, QStringLiteral("Mês %1").arg(c - 1));
            m.DefineFormatoEvento(c, true);
            grade.SetColumnWidth(c, 90);
        }
        m.formataTexto = [](int, int, const QString& v) { return v + QStringLiteral(",00"); };
        m.editavel = [](int, int coluna) { return coluna >= 2; };
        grade.SetCaption(QStringLiteral("Valores em reais"));
        grade.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grade, teste::LimiteEspera()));
    }
    GradeFicha grade;
};

TEST_F(Grade, ModeloPassaNoVerificador) {
    QAbstractItemModelTester verificador(&grade.Matriz(), QAbstractItemModelTester::FailureReportingMode::Warning);
    grade.Matriz().DefineValor(3, 4, QStringLiteral("7"));
    grade.Matriz().Redimensiona(5, 6);
    EXPECT_EQ(grade.Matriz().LimiteSuperior(), 4);
}

TEST_F(Grade, ColunasFixasFicamAoRolarDeLado) {
    grade.SetCurrentCell(0, 2);
    EXPECT_EQ(grade.LeftCol(1), 2);
    int avisos = 0, mudancas = 0;
    QObject::connect(&grade, &GradeFicha::AvisoRolagem, [&] { ++avisos; });
    QObject::connect(&grade, &GradeFicha::LeftColChange, [&](int) { ++mudancas; });
    grade.Scroll(3, 0);
    EXPECT_EQ(grade.LeftCol(1), 5);
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(mudancas, 1);
    // The text and symbol columns are shown by split 0 only, and stay there.
    QTableView* fixa = grade.Divisao(0);
    EXPECT_FALSE(fixa->isColumnHidden(0));
    EXPECT_TRUE(fixa->isColumnHidden(2));
    EXPECT_TRUE(grade.Divisao(1)->isColumnHidden(1));
    EXPECT_EQ(fixa->columnAt(0), 0);
    EXPECT_EQ(grade.Caption(), QStringLiteral("Valores em reais"));
    // Rows scroll together.
    grade.Scroll(0, 10);
    EXPECT_EQ(grade.FirstRow(), 10);
    EXPECT_EQ(fixa->rowAt(0), 10);
}

TEST_F(Grade, TextoFormatadoEMovimento) {
    EXPECT_EQ(grade.Matriz().index(2, 3).data().toString(), QStringLiteral("203,00"));
    EXPECT_EQ(grade.Matriz().index(2, 0).data().toString(), QStringLiteral("Linha 3"));
    int trocas = 0;
    QObject::connect(&grade, &GradeFicha::RowColChange, [&](int, int) { ++trocas; });
    grade.SetCurrentCell(5, 4);
    grade.MoveRelative(3);
    EXPECT_EQ(grade.Bookmark(), 8);
    EXPECT_EQ(grade.Col(), 4);
    EXPECT_EQ(grade.Text(), QStringLiteral("804"));
    grade.MoveRelative(100);
    EXPECT_EQ(grade.Bookmark(), 39);
    grade.MoveFirst();
    EXPECT_EQ(grade.Bookmark(), 0);
    EXPECT_EQ(trocas, 4);
}

TEST_F(Grade, EdicaoRecusadaFicaEmEdicao) {
    grade.Matriz().antesAtualizar = [](int, int, QString& texto) { return texto != QStringLiteral("999"); };
    grade.aoTeclar = [](int codigo) { return Valida_Tecla(codigo, QStringLiteral("1"), true, false); };
    grade.SetCurrentCell(1, 2);
    grade.Divisao(1)->setFocus();
    grade.SetEditActive(true);
    ASSERT_TRUE(grade.EditActive());
    grade.SetText(QString());
    Digita(QApplication::focusWidget(), QStringLiteral("9a9.9"));
    EXPECT_EQ(grade.Text(), QStringLiteral("99,9"));
    grade.SetText(QStringLiteral("999"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The refused value comes back in an editor opened again once the key is over.
    EXPECT_TRUE(teste::Espera([&] { return grade.EditActive() && grade.Text() == QLatin1String("999"); }));
    EXPECT_EQ(grade.Matriz().Valor(1, 2), QStringLiteral("102"));
    grade.SetText(QStringLiteral("55"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(teste::Espera([&] { return !grade.EditActive(); }));
    EXPECT_EQ(grade.Matriz().Valor(1, 2), QStringLiteral("55"));
}

// Several characters at once reach the cell filter one at a time; the clipboard
// shortcut is refused as the filter refuses its character.
TEST_F(Grade, CelulaFiltraCadaCaractereENaoCola) {
    grade.aoTeclar = [](int codigo) { return Valida_Tecla(codigo, QStringLiteral("1"), true, false); };
    grade.SetCurrentCell(1, 2);
    grade.Divisao(1)->setFocus();
    TeclaComTexto(grade.Divisao(1), QStringLiteral("9a9.5"));
    ASSERT_TRUE(grade.EditActive());
    EXPECT_EQ(grade.Text(), QStringLiteral("99,5"));
    Compoe(QApplication::focusWidget(), QStringLiteral("1b\U0001D7D9"));
    EXPECT_EQ(grade.Text(), QStringLiteral("99,51"));
    QApplication::clipboard()->setText(QStringLiteral("77"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grade.Text(), QStringLiteral("99,51"));
}

TEST_F(Grade, TeclaDescartadaNaoChegaAGrade) {
    grade.aoPressionar = Filtra_Teclas_Especiais;
    grade.SetCurrentCell(1, 2);
    grade.Divisao(1)->setFocus();
    QTest::keyClick(grade.Divisao(1), Qt::Key_F2); // F2 would open the editor
    EXPECT_FALSE(grade.EditActive());
}

class JanelaImpressao : public ::testing::Test {
  protected:
    void SetUp() override {
        DefineImpressora(&impressora);
        DefineTela(&tela);
        Trabalhos_Impressao = {};
    }
    void TearDown() override {
        DefineImpressora(nullptr);
        DefineTela(nullptr);
        Trabalhos_Impressao = {};
    }
    ImpressoraGravada impressora;
    TelaGravada tela;
};

TEST_F(JanelaImpressao, TituloPorTrabalhoERodaOTrabalho) {
    struct Caso {
        int tipo;
        QString titulo;
    } casos[] = {{ImpressaoPendencias, QStringLiteral("Impressão de Pendências")},
                 {ImpressaoRecibo, QStringLiteral("Impressão do Recibo")},
                 {ImpressaoImportacao, QStringLiteral("Impressão de Pendências")}};
    for (const Caso& c : casos) {
        QStringList feitos;
        Trabalhos_Impressao.relatorioPendencias = [&] { feitos << QStringLiteral("pendencias"); };
        Trabalhos_Impressao.impressaoRecibo = [&] { feitos << QStringLiteral("recibo"); };
        Trabalhos_Impressao.verifImportacao = [&] { feitos << QStringLiteral("importacao"); };
        TipoImpressao = c.tipo;
        frmImprimir janela;
        EXPECT_EQ(janela.windowTitle(), c.titulo);
        EXPECT_EQ(janela.findChild<QLabel*>(QStringLiteral("lblImprimindo"))->text(), QStringLiteral("Imprimindo..."));
        // Wide enough for its title in a bold face, with room for the frame's icon.
        QFont negrito = janela.font();
        negrito.setBold(true);
        EXPECT_GE(janela.width(), QFontMetrics(negrito).horizontalAdvance(c.titulo) + 48) << janela.width();
        EXPECT_EQ(janela.exec(), QDialog::Accepted);
        EXPECT_EQ(feitos.size(), 1);
    }
}

TEST_F(JanelaImpressao, CancelarAbandonaODocumentoEOTrabalhoPara) {
    int linhas = 0;
    TipoImpressao = ImpressaoPendencias;
    frmImprimir janela;
    auto* cancelar = janela.findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
    ASSERT_TRUE(cancelar);
    EXPECT_TRUE(cancelar->isDefault());
    Trabalhos_Impressao.relatorioPendencias = [&] {
        for (int i = 0; i < 1000 && !CancelaImpressao; ++i) {
            Printer().Print(QStringLiteral("linha %1").arg(i));
            ++linhas;
            if (i == 2)
                QTest::keyClick(&janela, Qt::Key_Escape); // Esc presses Cancel
            QCoreApplication::processEvents();
        }
        if (!CancelaImpressao)
            Printer().EndDoc();
    };
    EXPECT_EQ(janela.exec(), QDialog::Accepted);
    EXPECT_TRUE(CancelaImpressao);
    EXPECT_EQ(linhas, 3);
    EXPECT_EQ(impressora.chamadas.mid(3), (QStringList{QStringLiteral("A"), QStringLiteral("F")}));
    EXPECT_FALSE(janela.isVisible());
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
