// The lists a user types rows into, each in its own window, while the system's own calls
// fail as a disk or a share that goes and comes back makes them fail: three opens in a
// row (a journal's, SQLite's read-only retry of it, the file's own when the connection
// opens it again) and the lock not lowered as a write's COMMIT ends (its journal already
// gone), once and from then on. The user types a row and leaves it as the list asks
// (the bound grids: the new line's amount, Enter, Down; the record lists: Incluir, the
// fields, Ok); the disk comes back; the user goes on as the window stands (leaves the
// row again, presses Ok again while the entry stays open). Then every declaration is as
// the same steps leave it without a fault: the row stored once, not lost and not
// doubled; the list is out of its entry, the navigator back on; no box says that a row
// the file holds was not stored; and the session writes. CI walks a sample of the calls
// (VORN_FALHAS_TODOS=1, scripts/falhas, every one).

#include "bancada.h"
#include "caminhada.h"

#include "data/banco_dados.h"
#include "importacao_teste.h"
#include "janelas_programa.h"
#include "shell/fichas_declaracao.h"
#include "shell/navegacao.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"
#include "sheets/janelas/frmGenericoBound.h"
#include "special_sheets/janelas/frmListaRegistros.h"
#include "support/espera.h"
#include "support/janelas_teste.h"
#include "support/vfs_falha.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <iostream>
#include <memory>

namespace {

using teste::Teclas;
using teste::VfsFalha;

// A key typed after a field's text: Enter, Tab, or nothing.
struct Campo {
    QString texto;
    Qt::Key tecla = Qt::Key_Tab;
    bool substitui = false; // the field's text selected first (Ctrl+A), typed over
};

struct RoteiroLista {
    const char* ficha;
    // The record lists: from Incluir's first field to Ok. Empty for a bound grid, whose
    // row is the amount typed on the new line.
    QList<Campo> campos;
};

void PrintTo(const RoteiroLista& r, std::ostream* os) { *os << r.ficha; }

const QString B = CNPJ_B;
const RoteiroLista Roteiros[] = {
    {"23", {}},
    {"24", {}},
    {"25", {}},
    {"26", {}},
    {"31", {}},
    {"33", {}},
    {"50",
     {{QStringLiteral("52998224725"), Qt::Key_Return},
      {QStringLiteral("JOANA D'ARC")},
      {QStringLiteral("Sócio Pessoa Física Residente no Brasil"), Qt::Key_Return},
      {QStringLiteral("90")},
      {QStringLiteral("90")},
      {QString()},
      {QString()}}},
    {"54",
     {{B}, {QStringLiteral("Fonte Pagadora")}, {QString()}, {QStringLiteral("IRRF - Código 0916")},
      {QStringLiteral("1000")}, {QStringLiteral("150")}}},
    {"57", {{B}, {QStringLiteral("Candidato")}, {QStringLiteral("Dinheiro")}, {QStringLiteral("500")}}},
    {"60",
     {{QStringLiteral("000262"), Qt::Key_Return},
      {QStringLiteral("1400,25"), Qt::Key_Return, true},
      {QStringLiteral("6622300"), Qt::Key_Return}}},
};

QWidget* Foco() { return QApplication::focusWidget(); }

void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    if (QWidget* w = Foco())
        QTest::keyClick(w, k, m);
}

void ClicaCelula(QTableView* grade, int linha, int coluna) {
    const QModelIndex i = grade->model()->index(linha, coluna);
    grade->scrollTo(i);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(i).center());
}

class ListasSobFalha : public ::testing::TestWithParam<RoteiroLista> {
  protected:
    void SetUp() override {
        b_.Monta();
        Arquivo_Banco = QStringLiteral("VORN2009V21.MDB"); // the record lists' data controls read it
        Registra_Janelas_Programa();
        RegNovaDeclaracao d = Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
        for (auto* f : {&d.In_IPI, &d.In_Oper_Exterior, &d.In_Oper_Exterior_Pessoa, &d.In_Doacoes_Eleitorais,
                           &d.In_Pj_Com_Exportadora, &d.In_Efetuou_Vendas_Exportadora})
            *f = QStringLiteral("1");
        id_ = b_.Cria(d);
        b_.Preenche(id_);
        b_.Completa_Estabelecimentos(id_);
        b_.Identifica(id_);
        Como_Janelas(id_);
        Navegacao.habilitaNavegacao = [this](bool habilita) { navegacao_ = habilita; };
        Banco_Dados.Close();
        base_ = b_.Banco() + QStringLiteral(".base");
        QFile::remove(base_);
        QFile::copy(b_.Banco(), base_);
        vfs_ = std::make_unique<VfsFalha>(); // the database is opened through it from now on
    }
    void TearDown() override {
        janela_.reset();
        Banco_Dados.Close();
        vfs_.reset();
        Navegacao = GanchosNavegacao();
        Registro() = RegistroJanelas();
        b_.Desmonta();
    }

    // The declaration open over the bench's database as it was, the sheet's window shown.
    void Abre() {
        janela_.reset();
        Banco_Dados.Close();
        for (const char* resto : {"", "-journal"})
            QFile::remove(b_.Banco() + QLatin1String(resto));
        QFile::copy(base_, b_.Banco());
        Banco_Dados = db::Banco::Abrir(b_.Banco());
        Carrega_Aberta(id_);
        Monta_Fichas_Declaracao();
        const QString ficha = QLatin1String(GetParam().ficha);
        // The parties of the first operation of its sheet.
        const auto operacao = [this](const char* de) {
            return Banco_Dados
                .Valor(QStringLiteral("Select min(In_Seq_Ent_Sai) from TC_ENTRADAS_SAIDAS_EXTERIOR Where "
                                      "In_Declaracao = ? And In_Ficha = ?"),
                       {id_, QLatin1String(de)})
                .toInt();
        };
        Seq_Exportacao_Atual = operacao("30");
        Seq_Importacao_Atual = operacao("32");
        Ficha_Corrente = ficha;
        b_.telaFalhas.caixas.clear();
        navegacao_ = true;
        const QString nome = Janela_Da_Ficha(ficha).janela;
        ASSERT_TRUE(Registro().fichas.count(nome)) << nome.toStdString();
        janela_.reset(Registro().fichas.at(nome)());
        janela_->resize(1100, 700);
        janela_->show();
        janela_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela_.get(), teste::LimiteEspera()));
    }

    frmGenericoBound* Bound() const { return qobject_cast<frmGenericoBound*>(janela_.get()); }
    frmListaRegistros* Registros() const { return qobject_cast<frmListaRegistros*>(janela_.get()); }

    // The user's row, typed and left.
    void Digita() {
        if (frmGenericoBound* j = Bound()) {
            QTableView* g = j->Grade();
            const int nova = g->model()->rowCount() - 1;
            ClicaCelula(g, nova, j->Lista().ColunaValor());
            Teclas(QStringLiteral("77"));
            Tecla(Qt::Key_Return);
            Tecla(Qt::Key_Down);
            return;
        }
        frmListaRegistros* j = Registros();
        QTest::mouseClick(j->cmdIncluir, Qt::LeftButton);
        for (const Campo& c : GetParam().campos) {
            if (c.substitui)
                Tecla(Qt::Key_A, Qt::ControlModifier);
            Teclas(c.texto);
            Tecla(c.tecla);
        }
        if (j->cmdOk->isVisible() && j->cmdOk->isEnabled())
            QTest::mouseClick(j->cmdOk, Qt::LeftButton);
    }

    // The user goes on once the disk is back: the row left again, Ok pressed again while
    // the entry stays open.
    void Retoma() {
        if (frmGenericoBound* j = Bound()) {
            QTableView* g = j->Grade();
            if (g->model()->rowCount() > 1)
                ClicaCelula(g, 0, j->Lista().ColunaValor());
            return;
        }
        frmListaRegistros* j = Registros();
        if (j->Lista().Editando() && j->cmdOk->isVisible() && j->cmdOk->isEnabled())
            QTest::mouseClick(j->cmdOk, Qt::LeftButton);
    }

    struct Desfecho {
        Retrato digitada;       // the database once the row is typed and left
        QStringList caixas;     // what the user was told then
        Retrato retrato;        // at the end
        QStringList problemas;
        int aberturas = 0, destrancas = 0; // the system's calls of the row's steps
    };

    // The steps, the fault armed just before the row is typed; the disk back after it.
    Desfecho Percorre(const std::function<void()>& arma) {
        Desfecho d;
        Abre();
        if (HasFatalFailure())
            return d;
        arma();
        Digita();
        d.aberturas = vfs_->Contagem(VfsFalha::AberturaNoSistema);
        d.destrancas = vfs_->Contagem(VfsFalha::Destranca);
        vfs_->Desarma();
        d.digitada = Retrata(b_.Banco());
        d.caixas = b_.telaFalhas.Textos();
        Retoma();
        if (frmListaRegistros* j = Registros(); j && j->Lista().Editando())
            d.problemas << QStringLiteral("a lista ficou na inclusão");
        if (!navegacao_)
            d.problemas << QStringLiteral("o navegador ficou desligado");
        // The window closed as the user closes it: nothing is left for it to write.
        janela_->close();
        janela_.reset();
        try {
            db::Transacao t(Banco_Dados);
            Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_Operacao = In_Operacao"));
            t.Commit();
        } catch (const db::Erro& e) {
            d.problemas << QStringLiteral("a sessão não grava com o disco de volta: %1 %2").arg(e.Number()).arg(e.Description());
        }
        Banco_Dados.Close();
        d.problemas += RecuperaComoNoInicio(b_.Banco());
        d.retrato = Retrata(b_.Banco());
        return d;
    }

    Bancada b_;
    qint32 id_ = 0;
    QString base_;
    Retrato antes_;
    std::unique_ptr<VfsFalha> vfs_;
    std::unique_ptr<QWidget> janela_;
    bool navegacao_ = true;
};

TEST_P(ListasSobFalha, ChamadasDoSistemaQueFalhamNaoPerdemNemDobramALinha) {
    const std::string nome = GetParam().ficha;
    antes_ = Retrata(base_);
    const Desfecho limpo = Percorre([this] { vfs_->Conta(); });
    ASSERT_TRUE(limpo.problemas.isEmpty()) << nome << " sem falhas: " << limpo.problemas.join('\n').toStdString();
    ASSERT_TRUE(limpo.digitada != antes_) << nome << ": a linha digitada sem falhas não foi gravada ["
                                      << limpo.caixas.join(QStringLiteral(" | ")).toStdString() << "]";
    ASSERT_GT(limpo.destrancas, 0) << nome;
    int indice = 0, casos = 0, comProblema = 0;
    const auto confere = [&](const std::function<void()>& arma, const QString& caso) {
        if (!Caminhada::DaFatia(indice++))
            return;
        ++casos;
        Desfecho d = Percorre(arma);
        if (d.retrato != limpo.retrato)
            d.problemas << QStringLiteral("difere da execução sem falha em [%1]")
                               .arg(Diferencas(d.retrato, limpo.retrato).join(QLatin1Char(' ')));
        // Once the file holds the row, no box says that it was not stored, to repeat,
        // or that it is already there.
        if (d.digitada == limpo.digitada)
            for (const QString& c : std::as_const(d.caixas))
                if (c.contains(QLatin1String("não foi gravad")) || c.contains(QLatin1String("repita"), Qt::CaseInsensitive) ||
                    c.contains(QLatin1String("já existe")))
                    d.problemas << QStringLiteral("gravada e dita não gravada: [%1]").arg(c);
        if (!d.problemas.isEmpty()) {
            ++comProblema;
            ADD_FAILURE() << nome << ' ' << caso.toStdString() << ": " << d.problemas.join(QStringLiteral("; ")).toStdString()
                          << " [" << d.caixas.join(QStringLiteral(" | ")).toStdString() << "]";
        }
    };
    for (int k : Caminhada::Amostra(limpo.aberturas, 3))
        confere([this, k] { vfs_->ArmaAberturasNoSistema(k, 3, EIO); },
                QStringLiteral("aberturas %1 a %2 de %3").arg(k).arg(k + 2).arg(limpo.aberturas));
    for (int k : Caminhada::Amostra(limpo.destrancas, 3))
        for (bool seguintes : {false, true})
            confere([this, k, seguintes] { vfs_->ArmaDestrancaDoSistema(k, EIO, seguintes); },
                    QStringLiteral("fim de escrita %1 de %2%3")
                        .arg(k)
                        .arg(limpo.destrancas)
                        .arg(seguintes ? QStringLiteral(" em diante") : QString()));
    std::cout << "[ falhas ] lista " << nome << ": aberturas " << limpo.aberturas << ", fins de escrita "
              << limpo.destrancas << "; " << casos << " casos, " << comProblema << " com problema\n";
}

INSTANTIATE_TEST_SUITE_P(Listas, ListasSobFalha, ::testing::ValuesIn(Roteiros),
                         [](const ::testing::TestParamInfo<RoteiroLista>& i) { return std::string("F") + i.param.ficha; });

} // namespace
