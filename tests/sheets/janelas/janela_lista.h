#pragma once
// The bound list window's fixture: sheet 23 open over an establishment of an open
// declaration, boxes answered by the test, and the user's ways in: keys typed on the
// focused widget and clicks on the grid's cells, with the event loop running between
// them as it does between a user's keys.

#include "sheets/engine/motor_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "sheets/janelas/frmGenericoBound.h"
#include "shell/mensagens.h"
#include "shell/navegacao.h"
#include "shell/registros.h"
#include "support/espera.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QTableView>
#include <QTest>

#include <memory>

namespace teste_lista {

// The stored rows of sheets 23 (a total) and 24 (a limit of 50), as "name amount" in the
// order typed: the name is the CNPJ/CPF of sheet 23 and the goods of sheet 24.
struct FichaBound {
    const char* ficha;
    const char* tabela;
    const char* nome;
    const char* valor;
};
inline const FichaBound Ficha23{"23", "IPI_REMETENTE_DESTINATARIO_MERC_INS", "Nu_CNPJ_CPF", "Va_Remet_Desti_Mercad_Insumos"};
inline const FichaBound Ficha24{"24", "IPI_ENTRADAS_SAIDAS_MERC_INS", "NO_MERCADORIA_INSUMO", "Va_Mercadoria_Insumo"};

inline QStringList Armazenadas(const FichaBound& f) {
    QStringList r;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select %1, %2 from %3 Where In_Ficha = ? Order By N").arg(f.nome, f.valor, f.tabela),
        db::dbOpenSnapshot, {QString::fromLatin1(f.ficha)});
    for (; !rs.Eof(); rs.MoveNext())
        r << QStringLiteral("%1 %2").arg(rs.Valor(0).toString().trimmed()).arg(rs.Valor(1).toDouble());
    return r;
}

// n rows stored behind the window's back, the largest amount first (the lists show them so).
inline QStringList Semeia(const FichaBound& f, int n) {
    static const char* cnpjs[] = {"11222333000181", "11444777000161", "60746948000112"};
    QStringList r;
    for (int i = 0; i < n; ++i) {
        const QString nome = QLatin1String(f.ficha) == QLatin1String("23") ? QLatin1String(cnpjs[i % 3])
                                                                           : QStringLiteral("ITEM %1").arg(i + 1);
        Banco_Dados.Execute(QStringLiteral("Insert Into %1 (In_Seq_Estabelecimento, In_Ficha, %2, %3, N) "
                                           "Values (?, ?, ?, ?, ?)")
                                .arg(f.tabela, f.nome, f.valor),
                            {Estabelecimento_Atual.In_Seq_Estabelecimento, QString::fromLatin1(f.ficha), nome,
                             1000 - i, i + 1});
        r << QStringLiteral("%1 %2").arg(nome).arg(1000 - i);
    }
    return r;
}

class JanelaLista : public MotorTeste {
protected:
    void SetUp() override {
        MotorTeste::SetUp();
        Carrega_Tab_Fichas();
        DefineTela(&telaSN);
        Abre(PerfilTeste{});
        Banco_Dados.Execute(QStringLiteral("Insert Into IPI_ESTABELECIMENTOS (In_Declaracao) Values (?)"),
                            {Declaracao_Atual.In_Declaracao});
        Estabelecimento_Atual.In_Seq_Estabelecimento =
            Banco_Dados.Valor(QStringLiteral("Select max(In_Seq_Estabelecimento) from IPI_ESTABELECIMENTOS")).toInt();
        Ficha_Corrente = QStringLiteral("23");
        janela = std::make_unique<frmGenericoBound>();
        janela->resize(1000, 500);
        janela->show();
        janela->activateWindow();
        // Focus changes (a cell left for another) need the window active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get(), teste::LimiteEspera()));
    }
    void TearDown() override {
        janela.reset();
        DefineTela(nullptr);
        MotorTeste::TearDown();
    }
    QTableView* g() { return janela->Grade(); }
    QWidget* Foco() { return janela->focusWidget() ? janela->focusWidget() : g(); }
    // Types into a cell and ends the edit with Tab.
    void Digita(int linha, int coluna, const QString& teclas) {
        g()->setFocus();
        g()->setCurrentIndex(g()->model()->index(linha, coluna));
        for (const QChar c : teclas)
            QTest::keyClick(Foco(), c.toLatin1());
        QTest::keyClick(Foco(), Qt::Key_Tab);
    }
    QList<QVariantList> Linhas() {
        QList<QVariantList> r;
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select N, Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos from "
                           "IPI_REMETENTE_DESTINATARIO_MERC_INS Order By N"),
            db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            r << QVariantList{rs.Valor(0), rs.Valor(1), rs.Valor(2)};
        return r;
    }
    // A window of its own for the sheet, over the rows stored.
    void AbreFicha(const QString& ficha) {
        janela.reset();
        Ficha_Corrente = ficha;
        janela = std::make_unique<frmGenericoBound>();
        janela->resize(1000, 500);
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get(), teste::LimiteEspera()));
    }
    int Coluna(const char* campo) {
        for (int c = 0; c < janela->Lista().Colunas().size(); ++c)
            if (janela->Lista().Colunas()[c].campo.compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
                return c;
        ADD_FAILURE() << campo;
        return -1;
    }
    // Types into a cell of the line the cursor stands on, as a user does after moving it.
    void DigitaAqui(int coluna, const QString& teclas) {
        g()->setFocus();
        g()->setCurrentIndex(g()->model()->index(g()->currentIndex().row(), coluna));
        for (const QChar c : teclas)
            QTest::keyClick(Foco(), c.toLatin1());
        QTest::keyClick(Foco(), Qt::Key_Tab);
    }
    // The line as the grid shows it: the texts of its data columns.
    QString Mostrada(int linha) {
        QStringList r;
        for (int c = 0; c < g()->model()->columnCount(); ++c)
            if (janela->Lista().Colunas()[c].papel == ColunaBound::Dados)
                r << g()->model()->index(linha, c).data().toString().trimmed();
        return r.join(QLatin1Char('|'));
    }
    // The event loop runs between the user's steps, as it does between real keys.
    static void Cede() { QCoreApplication::processEvents(); }
    void Tecla(Qt::Key tecla) {
        QTest::keyClick(Foco(), tecla);
        Cede();
    }
    void Teclas(const QString& texto) {
        for (const QChar c : texto) {
            QTest::keyClick(Foco(), c.toLatin1());
            Cede();
        }
    }
    // The middle of a cell, scrolled into view as a user scrolls to it.
    QPoint Centro(int linha, int coluna) {
        const QModelIndex i = g()->model()->index(linha, coluna);
        g()->scrollTo(i);
        return g()->visualRect(i).center();
    }
    void Clica(int linha, int coluna) {
        QTest::mouseClick(g()->viewport(), Qt::LeftButton, {}, Centro(linha, coluna));
        Cede();
    }
    // A mouse event at p of the grid as the system delivers it, `depois` ms after the last
    // one (a whole second when 0: no double click with it), the event loop run after it.
    void Envia(const QPoint& p, QEvent::Type tipo, Qt::MouseButtons botoes, quint64 depois = 1) {
        static quint64 instante = quint64(1) << 32;
        instante += depois ? depois : 1000;
        QWidget* v = g()->viewport();
        QMouseEvent e(tipo, QPointF(p), QPointF(v->mapToGlobal(p)), Qt::LeftButton, botoes, Qt::NoModifier);
        e.setTimestamp(instante);
        QSpontaneKeyEvent::setSpontaneous(&e);
        QApplication::sendEvent(v, &e);
        Cede();
    }
    // A double click as the system delivers it: press, release, press and double click,
    // release, close together in time, the event loop running between them.
    void DuploClique(int linha, int coluna) {
        const QPoint p = Centro(linha, coluna);
        Envia(p, QEvent::MouseButtonPress, Qt::LeftButton, 0);
        Envia(p, QEvent::MouseButtonRelease, Qt::NoButton);
        Envia(p, QEvent::MouseButtonPress, Qt::LeftButton);
        Envia(p, QEvent::MouseButtonDblClick, Qt::LeftButton);
        Envia(p, QEvent::MouseButtonRelease, Qt::NoButton);
    }
    // Two clicks on two cells, the second well within the double-click interval of the
    // first, each cell where it stood before the first click.
    void DoisCliquesSeguidos(int linha1, int coluna1, int linha2, int coluna2) {
        const QPoint p1 = Centro(linha1, coluna1), p2 = Centro(linha2, coluna2);
        const quint64 logo = quint64(QApplication::doubleClickInterval()) / 4;
        Envia(p1, QEvent::MouseButtonPress, Qt::LeftButton, 0);
        Envia(p1, QEvent::MouseButtonRelease, Qt::NoButton, logo);
        Envia(p2, QEvent::MouseButtonPress, Qt::LeftButton, logo);
        Envia(p2, QEvent::MouseButtonRelease, Qt::NoButton, logo);
    }
    // The sheet's table emptied, n rows stored behind the window's back, and the sheet
    // opened over them: the rows as Armazenadas gives them.
    QStringList Reabre(const FichaBound& f, int n) {
        janela.reset();
        Banco_Dados.Execute(QStringLiteral("Delete from %1").arg(QLatin1String(f.tabela)));
        const QStringList r = Semeia(f, n);
        AbreFicha(QString::fromLatin1(f.ficha));
        return r;
    }
    // A row begun on the new-row line: a click on its name cell, the name typed, Tab, and
    // the amount typed, its cell left in edit.
    void DigitaNova(const FichaBound& f, const QString& nome, const QString& valor) {
        Clica(g()->model()->rowCount() - 1, Coluna(f.nome));
        Teclas(nome);
        Tecla(Qt::Key_Tab);
        Teclas(valor);
    }
    // Sheet 23 over three rows, a fourth begun with the given CNPJ and an amount of 77
    // in edit, the boxes so far forgotten: the amount's column.
    int Quarta23(const QString& cnpj) {
        Reabre(Ficha23, 3);
        DigitaNova(Ficha23, cnpj, QStringLiteral("77"));
        telaSN.textos.clear();
        return Coluna(Ficha23.valor);
    }
    // The ways a user leaves the row being typed, a cell of it in edit.
    enum Saida { Baixo, EnterBaixo, Tab, CliqueNova, CliqueOutra, OutraFicha, Fechamento };
    // Leaves it so: a click goes to the column `coluna` of the new-row line `nova` or of
    // the row on line `outra`; true when the window closed.
    bool Deixa(Saida saida, int coluna, int nova, int outra) {
        switch (saida) {
        case Baixo:
            Tecla(Qt::Key_Down);
            break;
        case EnterBaixo:
            Tecla(Qt::Key_Return);
            Tecla(Qt::Key_Down);
            break;
        case Tab:
            Tecla(Qt::Key_Tab);
            break;
        case CliqueNova:
            Clica(nova, coluna);
            break;
        case CliqueOutra:
            Clica(outra, coluna);
            break;
        case OutraFicha: {
            // The navigator takes the focus, and the shell closes the window.
            QLineEdit navegador(janela.get());
            navegador.show();
            navegador.setFocus(Qt::MouseFocusReason);
            Cede();
            janela->setAttribute(Qt::WA_DeleteOnClose, false);
            return janela->close();
        }
        case Fechamento:
            return janela->close();
        }
        return false;
    }
    // The text of the open cell editor, empty without one.
    QString TextoEditado() {
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return e && janela->Editando() ? e->text() : QString();
    }
    TelaRegistro telaSN; // answers questions with simNao
    std::unique_ptr<frmGenericoBound> janela;
};


} // namespace teste_lista
