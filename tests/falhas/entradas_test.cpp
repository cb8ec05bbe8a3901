// Every entry a user reaches, run as the user runs it, through the event loop, with
// each SQLite read of the run failing in turn (once, and from then on), and no guard of
// the test's own around it: each item of the main window's menus and each button of its
// tool bar, each dialog's Ok, opening every node of the navigator, leaving a sheet after
// typing in it, and Incluir, Alterar and Excluir in the record lists. The windows an
// entry opens are driven by the keys a user would press, their timers fire, and whatever
// they let through meets only the program's own boundaries. After each case the process
// is alive, no failure reached the last boundary (the dispatch of events), every
// declaration is as before or as after the same entry without a fault (every table),
// no file lies outside the database that the run without a fault did not leave, a
// failure reached the user in a message of the catalogue, and a few boxes told it. CI
// walks a sample of the entries and of the reads; VORN_FALHAS_TODOS=1 (scripts/falhas)
// walks every one. Each sheet that takes typing is also typed in while its saves fail,
// typed again (or not) once the disk works, and closed: what it showed must be stored
// (CI does it in one sheet of each declaration). Every grid sheet, stored as it shows,
// is crossed by Tabs and by the navigator without a write.

#include "programa_bancada.h"

#include "data/banco_dados.h"
#include "janelas_programa.h"
#include "delivery/fichas_zol.h"
#include "delivery/gravacao.h"
#include "importacao_teste.h"
#include "shell/fichas_declaracao.h"
#include "shell/navegacao.h"
#include "shell/principal.h"
#include "special_sheets/janelas/frmListaRegistros.h"
#include "support/espera.h"
#include "delivery/unidades.h"
#include "shell/MDIVorn.h"
#include "shell/frmAbertura.h"
#include "shell/impressao.h"
#include "shell/inicio.h"
#include "shell/preferencias.h"
#include "shell/protecao.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"
#include "support/impressora_gravada.h"
#include "support/janelas_teste.h"
#include "support/vfs_falha.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <memory>

namespace {

using teste::Filho;
using teste::VfsFalha;

struct Entrada {
    const char* nome; // the menu item's name, "BotaoN" for a tool bar button, "BotaoMenuN" for button 8's menu
    bool aberta;      // run with a declaration open
    std::map<QString, PassoJanela> passos = {};
    const char* rotulo = nullptr; // the case's name when the item is walked more than one way
};

const Entrada Entradas[] = {
    {"mnuNova_Decla", false},
    {"mnuAbrir_Decla", false, Percurso},
    {"mnuImportar_Decla", false},
    {"mnuFechar_Decla", true},
    {"mnuExcluir_Decla", false},
    {"mnuVerif_Pend", true},
    {"mnuGravar_Disq", false, Percurso},
    {"mnuTrans_Internet", false, Percurso},
    {"mnuImpr_Decla", false},
    {"mnuImpr_FichaCorrente", true},
    {"mnuImpr_Recibo", false, Percurso},
    {"mnuConfig_Impr", false},
    {"mnuCopia_Seguranca", false},
    {"mnuRecup_Seguranca", false},
    {"mnuSobre", false},
    {"Botao2", false},
    {"Botao3", false, Percurso},
    {"Botao4", true},
    {"Botao5", true},
    {"Botao6", true, Percurso},
    {"Botao8", true},
    {"Botao10", false, Percurso},
    {"BotaoMenu1", true},
    {"BotaoMenu2", true},
    // Each dialog's Ok.
    {"mnuNova_Decla", false, Confirmacoes, "Nova_Ok"},
    {"mnuGravar_Disq", false, Confirmacoes, "Gravar_Ok"},
    {"mnuTrans_Internet", false, Confirmacoes, "Transmitir_Ok"},
    {"mnuCopia_Seguranca", false, Confirmacoes, "Copia_Ok"},
    {"mnuRecup_Seguranca", false, Confirmacoes, "Recupera_Ok"},
    {"mnuImportar_Decla", false, Confirmacoes, "Importa_Ok"},
    {"mnuExcluir_Decla", false, Confirmacoes, "Exclui_Ok"},
    {"mnuImpr_Decla", false, Confirmacoes, "Imprime_Ok"},
};

std::string Nome(const Entrada& e) { return e.rotulo ? e.rotulo : e.nome; }
void PrintTo(const Entrada& e, std::ostream* os) { *os << Nome(e); }

class EntradasJanela : public ProgramaNaBancada, public ::testing::WithParamInterface<Entrada> {};

TEST_P(EntradasJanela, CadaLeituraQueFalhaEMostradaSemEncerrar) {
    const Entrada& e = GetParam();
    passos_ = e.passos;
    aberta_ = e.aberta;
    QAction* acao = Acao(QLatin1String(e.nome));
    ASSERT_NE(acao, nullptr) << e.nome;
    // CI fails the first and the last read of each entry; the whole walk, every one.
    Caminha(Nome(e), {}, [acao, nome = e.nome] {
        EXPECT_TRUE(acao->isEnabled()) << nome;
        acao->trigger();
    }, 1);
}

INSTANTIATE_TEST_SUITE_P(Principal, EntradasJanela, ::testing::ValuesIn(Entradas),
                         [](const ::testing::TestParamInfo<Entrada>& i) { return Nome(i.param); });

// ---- inside the windows: every node of the navigator, typing, the record lists

// Declarations that together hold every sheet of the dictionary: the real profit with
// every option, the other forms and kinds, the plain variants, a succession.
RegNovaDeclaracao Todas(RegNovaDeclaracao d) {
    for (auto* f : {&d.In_Oper_Exterior, &d.In_Doacoes_Eleitorais, &d.In_Lucro_Exploracao, &d.In_Lucro_Exterior,
                    &d.In_Fundos_Clubes, &d.In_FinorFinamFunres, &d.In_Ativo_Exterior, &d.In_Oper_Exterior_Pessoa,
                    &d.In_Comercio_Eletronico, &d.In_Royalties_Recebidos, &d.In_Royalties_Pagos,
                    &d.In_Rendimentos_Brasil_Exterior, &d.In_Pagamentos_Brasil_Exterior, &d.In_Inovacao_Tecnologica,
                    &d.In_Capacitacao_Informatica, &d.In_Repes_Recap, &d.In_Polo_Manaus, &d.In_AtivRural, &d.In_Refis,
                    &d.In_Paes, &d.In_Participacao_Coligadas, &d.In_Pj_Com_Exportadora,
                    &d.In_Efetuou_Vendas_Exportadora, &d.In_Isencao_Reducao, &d.In_IPI, &d.In_Optante_RTT,
                    &d.In_PJ_Sujeita_Aliquota_CSLL_15})
        *f = "1";
    return d;
}
RegNovaDeclaracao Simples(RegNovaDeclaracao d) {
    d = Todas(d);
    d.In_AtivRural = "0";
    d.In_Oper_Exterior_Pessoa = "0";
    d.In_Refis = "0";
    return d;
}
RegNovaDeclaracao Sucessao() {
    RegNovaDeclaracao d = Todas(Escolhas(CNPJ_A, "1", "2", "1", "1", "0", "0101", "1505"));
    d.In_Evento = "2";
    return d;
}

struct Perfil {
    const char* nome;
    RegNovaDeclaracao (*escolhas)();
};

const Perfil Perfis[] = {
    {"Real", [] { return Todas(Escolhas(CNPJ_A, "1", "1", "1")); }},
    {"RealTrimestral", [] { return Todas(Escolhas(CNPJ_A, "1", "2", "1")); }},
    {"Presumido", [] { return Todas(Escolhas(CNPJ_A, "2", "0", "1")); }},
    {"Arbitrado", [] { return Todas(Escolhas(CNPJ_A, "3", "0", "2")); }},
    {"RealArbitrado", [] { return Todas(Escolhas(CNPJ_A, "4", "2", "1", "0", "0", "0101", "3112", "0000", "0110")); }},
    {"Imune", [] { return Todas(Escolhas(CNPJ_A, "6", "1", "01")); }},
    {"Isenta06", [] { return Todas(Escolhas(CNPJ_A, "7", "2", "06")); }},
    {"Isenta12", [] { return Todas(Escolhas(CNPJ_A, "7", "2", "12")); }},
    {"PresumidoReal", [] { return Todas(Escolhas(CNPJ_A, "8", "0", "1", "0", "0", "0101", "3112", "3322")); }},
    {"RealSimples", [] { return Simples(Escolhas(CNPJ_A, "1", "1", "1")); }},
    {"RealSimples2", [] { return Simples(Escolhas(CNPJ_A, "1", "1", "2")); }},
    {"RealSimples3", [] { return Simples(Escolhas(CNPJ_A, "1", "1", "3")); }},
    {"PresumidoSimples", [] { return Simples(Escolhas(CNPJ_A, "2", "0", "1")); }},
    {"Sucessao", Sucessao},
};

void PrintTo(const Perfil& p, std::ostream* os) { *os << p.nome; }

// What names a node across declarations: its sheet, or its folder and title for a
// heading without one.
QString ChaveDoNo(int pasta, int entrada) {
    const RegNo& e = Nos_Pastas[pasta][entrada];
    return e.Codigo_Ficha.isEmpty() ? Pastas[pasta].Nome + QLatin1Char('/') + e.Texto : e.Codigo_Ficha;
}

// The nodes of the declaration in Declaracao_Atual, its navigator built.
QSet<QString> NosDaDeclaracao() {
    Monta_Fichas_Declaracao();
    QSet<QString> nos;
    for (int p = 0; p <= Qtd_Pastas; ++p)
        for (int i = 1; i <= Pastas[p].Qtd_Nos; ++i)
            nos << ChaveDoNo(p, i);
    return nos;
}

// The record's fields gone through with Enter (an empty field typed "1") until Ok, and
// Ok pressed; Cancelar when the entry stays on a field it refuses.
void ConfirmaRegistro(frmListaRegistros* j, bool digita) {
    for (int i = 0; i < 40 && j && j->cmdOk->isVisible(); ++i) {
        QWidget* foco = QApplication::focusWidget();
        if (!foco || foco == j->cmdOk || !j->isAncestorOf(foco))
            break;
        if (auto* e = qobject_cast<QLineEdit*>(foco); digita && e && e->text().trimmed().isEmpty())
            QTest::keyClicks(e, QStringLiteral("1"));
        QTest::keyClick(foco, Qt::Key_Return);
        if (QApplication::focusWidget() == foco)
            break;
    }
    if (j && j->cmdOk->isVisible() && j->cmdOk->isEnabled())
        QTest::mouseClick(j->cmdOk, Qt::LeftButton);
    if (j && j->cmdCancelar->isVisible() && j->cmdCancelar->isEnabled())
        QTest::mouseClick(j->cmdCancelar, Qt::LeftButton);
}

class FichasNaBancada : public ProgramaNaBancada, public ::testing::WithParamInterface<Perfil> {
  protected:
    // The declarations of the profiles before this one give the nodes already walked;
    // the bench keeps this profile's alone, filled in.
    void Prepara() override {
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
        for (const Perfil& p : Perfis) {
            if (QLatin1String(p.nome) == QLatin1String(GetParam().nome))
                break;
            const qint32 outra = b_.Cria(p.escolhas());
            anteriores_ += NosDaDeclaracao();
            Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO Where In_Declaracao = ?"), {outra});
            ++posicao_;
        }
        id_ = b_.Cria(GetParam().escolhas());
        b_.Preenche(id_);
        b_.Completa_Estabelecimentos(id_);
        b_.Identifica(id_);
        Como_Janelas(id_);
    }

    QTreeWidgetItem* ItemDoNo(int pasta, const QString& chave) const {
        for (QTreeWidgetItemIterator it(principal_->trvForms(pasta)); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == chave)
                return *it;
        return nullptr;
    }

    // Clicks on the folder's button, as the user opens a folder (which opens its first node).
    void AbrePasta(int pasta) {
        principal_->activateWindow();
        QTest::mouseClick(principal_->cmdForms(pasta), Qt::LeftButton);
    }

    void ClicaNo(int pasta, const QString& chave) {
        QTreeWidget* arvore = principal_->trvForms(pasta);
        QTreeWidgetItem* no = ItemDoNo(pasta, chave);
        if (!no) {
            ADD_FAILURE() << "nó " << chave.toStdString() << " ausente da pasta " << pasta;
            return;
        }
        for (QTreeWidgetItem* pai = no->parent(); pai; pai = pai->parent())
            pai->setExpanded(true);
        arvore->scrollToItem(no);
        // The title may run past the tree's width: the click lands on its visible part.
        const QRect r = arvore->visualItemRect(no);
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {},
                          QPoint(qMin(r.center().x(), arvore->viewport()->width() - 4), r.center().y()));
    }

    // The node shown on the way: its folder open and, unless opening the folder shows
    // it, the node clicked.
    void MostraNo(int pasta, const QString& chave, bool primeiro) {
        if (!principal_->trvForms(pasta)->isVisible())
            AbrePasta(pasta);
        if (!primeiro)
            ClicaNo(pasta, chave);
        principal_->activateWindow();
    }

    frmListaRegistros* Lista() const { return qobject_cast<frmListaRegistros*>(principal_->Janela_Filha()); }

    struct No {
        int pasta;
        QString chave, nome;
        bool primeiro; // opening its folder shows it
    };

    // The bench's declaration as the windows leave it: a sheet saves what it shows when
    // it is left, recalculated, and the bench filled its tables without that. Each node
    // opened and left until nothing changes, so that a case's before is the state its
    // way there leaves.
    void Assenta(const QList<No>& nos) {
        for (int volta = 0; volta < 3; ++volta) {
            Restaura();
            for (const No& n : nos)
                EXPECT_TRUE(Executa([&] { MostraNo(n.pasta, n.chave, n.primeiro); }, {})) << n.nome.toStdString();
            QStringList problemas;
            Apura(problemas);
            EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
            Banco_Dados.Close();
            QFile::remove(base_);
            QFile::copy(b_.Banco(), base_);
            const Retrato r = Retrata(base_);
            const bool igual = r == antes_;
            antes_ = r;
            Banco_Dados = db::Banco::Abrir(b_.Banco());
            if (igual)
                return;
        }
    }

    // Typing in the sheet while its writes fail, the focus leaving the window (its save
    // fails and is told), the disk working again, then the same typed again or nothing,
    // and the declaration closed with the focus where it stands: the end is the end of
    // the same steps without a failure, so that no value the window showed is left
    // unstored. The cases with a problem.
    int DigitaAposFalha(const std::string& nome, const No& n) {
        struct Variante {
            const char* nome;
            bool redigita; // typed again (the focus back inside), else closed with the focus outside
        };
        const Variante variantes[] = {{"redigita após falha", true}, {"fecha após falha", false}};
        QAction* fechar = principal_->Item(QStringLiteral("mnuFechar_Decla"));
        int comProblema = 0;
        for (const Variante& v : variantes) {
            if (!Caminhada::DaFatia(indice_++))
                continue;
            const std::string caso = nome + " " + v.nome;
            // The steps, with or without the failure; what the failing part showed.
            const auto percorre = [&](bool falha, QStringList& problemas) {
                Restaura();
                if (!Executa([&] { MostraNo(n.pasta, n.chave, n.primeiro); }, {}))
                    problemas << QStringLiteral("a ficha não abriu");
                b_.telaFalhas.caixas.clear();
                const bool voltou = Executa(
                    [&] {
                        DigitaNaFicha(principal_->Janela_Filha());
                        principal_->trvForms(n.pasta)->setFocus();
                    },
                    [&] {
                        if (falha)
                            vfs_->Arma(VfsFalha::Escrita, 1, VfsFalha::CodigoDe(VfsFalha::Escrita), true);
                        else
                            vfs_->Conta();
                    });
                const bool falhou = vfs_->Falhou();
                if (!voltou)
                    problemas << QStringLiteral("a digitação não voltou");
                if (v.redigita && !Executa([&] { DigitaNaFicha(principal_->Janela_Filha()); }, {}))
                    problemas << QStringLiteral("a nova digitação não voltou");
                if (!Executa([&] { fechar->trigger(); }, {}))
                    problemas << QStringLiteral("o fechamento não voltou");
                return falhou;
            };
            QStringList problemas;
            percorre(false, problemas);
            const qsizetype caixasLimpo = b_.telaFalhas.caixas.size();
            const Desfecho limpo = Apura(problemas);
            if (!problemas.isEmpty()) {
                ++comProblema;
                ADD_FAILURE() << caso << " sem falhas: " << problemas.join(QLatin1Char('\n')).toStdString();
                continue;
            }
            const bool falhou = percorre(true, problemas);
            const qsizetype caixas = b_.telaFalhas.caixas.size();
            const Desfecho d = Apura(problemas);
            if (d.retrato != limpo.retrato)
                problemas << QStringLiteral("o que a janela mostrava não ficou gravado: difere da execução sem falha em [%1]")
                                 .arg(Diferencas(d.retrato, limpo.retrato).join(QLatin1Char(' ')));
            if (falhou)
                problemas += SemMensagemCatalogo(base_, b_.telaFalhas);
            if (caixas > caixasLimpo + CaixasPorCaso)
                problemas << QStringLiteral("%1 caixas num caso: [%2]")
                                 .arg(caixas)
                                 .arg(b_.telaFalhas.Textos().join(QStringLiteral(" | ")));
            if (!problemas.isEmpty()) {
                ++comProblema;
                ADD_FAILURE() << caso << ": " << problemas.join(QStringLiteral("; ")).toStdString();
            }
            std::cout << "[ falhas ] " << caso << (falhou ? "" : ": nenhuma gravação falhou") << "\n";
        }
        return comProblema;
    }

    // A sheet window (a grid sheet, or one built on it) stored as it shows is written by
    // nothing done around it: 30 Tabs (past its last input cell the focus goes round the
    // main window and comes back), then the navigator, another folder opened and the
    // sheet's own again. The bench stores the inputs and not the lines worked out from
    // them, so the steps are done once first: the sheet's first save, and those of the
    // sheets the navigator shows, store what they show. Done again, no write reaches the
    // disk; no box shows along the way. Whether the node is such a sheet, and its
    // problems counted into comProblema.
    bool TabsSemGravacao(const std::string& nome, const No& n, int& comProblema) {
        Restaura();
        if (!Executa([&] { MostraNo(n.pasta, n.chave, n.primeiro); }, {}) || !principal_->Janela_Filha() ||
            !principal_->Janela_Filha()->inherits("frmGenerico"))
            return false;
        const int outra = n.pasta == 0 ? 1 : 0;
        const auto passos = [&] {
            principal_->Janela_Filha()->setFocus();
            for (int i = 0; i < 30; ++i) {
                QWidget* foco = QApplication::focusWidget();
                QTest::keyClick(foco ? foco : principal_, Qt::Key_Tab);
            }
            AbrePasta(outra);
            MostraNo(n.pasta, n.chave, n.primeiro);
            if (n.primeiro)
                AbrePasta(n.pasta);
        };
        const bool assentou = Executa(passos, {});
        const bool voltou = assentou && principal_->Janela_Filha() && Executa(passos, [&] { vfs_->Conta(); });
        QStringList problemas;
        if (!voltou)
            problemas << QStringLiteral("os Tabs não voltaram");
        if (const int escritas = vfs_->Contagem(VfsFalha::Escrita); escritas != 0)
            problemas << QStringLiteral("%1 escritas no disco").arg(escritas);
        if (!b_.telaFalhas.caixas.isEmpty())
            problemas << QStringLiteral("caixas: [%1]").arg(b_.telaFalhas.Textos().join(QStringLiteral(" | ")));
        if (!problemas.isEmpty()) {
            ++comProblema;
            ADD_FAILURE() << nome << " Tabs sem mudança: " << problemas.join(QStringLiteral("; ")).toStdString();
        }
        return true;
    }

    QSet<QString> anteriores_;
    int posicao_ = 0; // the profile's place in the table
};

TEST_P(FichasNaBancada, CadaLeituraQueFalhaDentroDasJanelasEMostrada) {
    aberta_ = true;
    const bool inteira = qEnvironmentVariableIsSet("VORN_FALHAS_TODOS");
    Restaura();
    QList<No> nos, todos, novos, proprios;
    QSet<QString> vistos;
    for (int p = 0; p <= Qtd_Pastas; ++p) {
        ASSERT_TRUE(Executa([this, p] { AbrePasta(p); }, {})) << "pasta " << p;
        bool primeiro = true;
        for (QTreeWidgetItemIterator it(principal_->trvForms(p)); *it; ++it) {
            const QString chave = (*it)->data(0, Qt::UserRole).toString();
            const QString no = ChaveDoNo(p, Entrada_Da_Chave(p, chave));
            if (!vistos.contains(no)) {
                proprios.append({p, chave, no, primeiro});
                if (!anteriores_.contains(no))
                    novos.append(proprios.last());
            }
            if (primeiro || inteira)
                todos.append({p, chave, no, primeiro});
            vistos << no;
            primeiro = false;
        }
    }
    // The whole walk takes every node no profile before this one showed. CI takes every
    // sixteenth of them, the first included; a profile that shows no node of its own
    // walks one of its nodes all the same, its values being its own, chosen by its
    // place in the table so that such profiles reach other parts of the tree.
    for (int i = 0; i < novos.size(); ++i)
        if (inteira || i % 16 == 0)
            nos.append(novos[i]);
    if (!inteira && nos.isEmpty() && !proprios.isEmpty())
        nos.append(proprios[(16 * posicao_) % proprios.size()]);
    Assenta(todos + nos);
    QSet<QString> janelas;
    int comProblema = 0;
    // Every grid sheet the walk shows first in this profile crossed by Tabs and the
    // navigator, unchanged.
    int grades = 0;
    for (const No& n : std::as_const(novos))
        grades += TabsSemGravacao(std::string(GetParam().nome) + " " + n.nome.toStdString(), n, comProblema);
    // CI types after a failed save in the first sheet of the profile's sample that takes
    // typing; the whole walk in every one.
    bool aposFalha = false;
    for (const No& n : std::as_const(nos)) {
        const int outra = n.pasta == 0 ? 1 : 0;
        Restaura();
        ASSERT_TRUE(Executa([&] { MostraNo(n.pasta, n.chave, n.primeiro); }, {})) << n.nome.toStdString();
        const QString janela = principal_->Janela_Filha() ? principal_->Janela_Filha()->objectName() : QString();
        const bool lista = Lista() != nullptr;
        const bool digitavel = !lista && DigitaNaFicha(principal_->Janela_Filha(), false);
        janelas << janela;
        const std::string nome = std::string(GetParam().nome) + " " + n.nome.toStdString() + " (" + janela.toStdString() + ")";
        // Opening the node: from another folder when opening its folder shows it.
        if (n.primeiro)
            comProblema += Caminha(nome + " abre", [&] { AbrePasta(outra); }, [&] { AbrePasta(n.pasta); }, 1);
        else
            comProblema += Caminha(nome + " abre", [&] { MostraNo(n.pasta, n.chave, true); },
                                   [&] { ClicaNo(n.pasta, n.chave); }, 1);
        if (!lista) {
            // Typing in the sheet and leaving it as the declaration closes.
            QAction* fechar = principal_->Item(QStringLiteral("mnuFechar_Decla"));
            if (digitavel)
                comProblema += Caminha(nome + " digita", [&] { MostraNo(n.pasta, n.chave, n.primeiro); },
                                       [&] {
                                           DigitaNaFicha(principal_->Janela_Filha());
                                           fechar->trigger();
                                       }, 1);
            if (digitavel && (inteira || !aposFalha)) {
                aposFalha = true;
                comProblema += DigitaAposFalha(nome, n);
            }
            continue;
        }
        const auto mostra = [&] { MostraNo(n.pasta, n.chave, n.primeiro); };
        const auto mostraNaLinha = [&] {
            MostraNo(n.pasta, n.chave, n.primeiro);
            if (frmListaRegistros* j = Lista(); j && j->Grade()->model()->rowCount() > 0)
                j->Seleciona_Linha(0);
        };
        comProblema += Caminha(nome + " Incluir", mostra, [&] {
            if (frmListaRegistros* j = Lista(); j && j->cmdIncluir->isEnabled()) {
                QTest::mouseClick(j->cmdIncluir, Qt::LeftButton);
                ConfirmaRegistro(j, true);
            }
        }, 1);
        comProblema += Caminha(nome + " Alterar", mostraNaLinha, [&] {
            if (frmListaRegistros* j = Lista(); j && j->cmdAlterar->isEnabled()) {
                QTest::mouseClick(j->cmdAlterar, Qt::LeftButton);
                ConfirmaRegistro(j, false);
            }
        }, 1);
        comProblema += Caminha(nome + " Excluir", mostraNaLinha, [&] {
            if (frmListaRegistros* j = Lista(); j && j->cmdExcluir->isEnabled())
                QTest::mouseClick(j->cmdExcluir, Qt::LeftButton);
        }, 1);
    }
    std::cout << "[ falhas ] " << GetParam().nome << ": " << nos.size() << " nós novos, " << janelas.size()
              << " janelas, " << grades << " fichas em grade percorridas com Tab, " << comProblema
              << " casos com problema\n";
}

INSTANTIATE_TEST_SUITE_P(Navegador, FichasNaBancada, ::testing::ValuesIn(Perfis),
                         [](const ::testing::TestParamInfo<Perfil>& i) { return std::string(i.param.nome); });

// The walk reaches every sheet of the dictionary and every sheet window registered: a
// sheet or a window that no declaration of the walk shows fails here.
TEST_F(ProgramaNaBancada, OsPerfisDaCaminhadaMostramTodaFichaETodaJanela) {
    QSet<QString> fichas, janelas;
    for (const Perfil& p : Perfis) {
        b_.Cria(p.escolhas());
        Monta_Fichas_Declaracao();
        for (const QString& c : Codigos_Fichas_Declaracao()) {
            fichas << c;
            janelas << Janela_Da_Ficha(c).janela;
        }
        for (int q = 0; q <= Qtd_Pastas; ++q)
            for (int i = 1; i <= Pastas[q].Qtd_Nos; ++i)
                if (!Nos_Pastas[q][i].Codigo_Ficha.isEmpty())
                    janelas << Janela_Da_Ficha(Nos_Pastas[q][i].Codigo_Ficha).janela;
        Limpa_Declaracao_Atual();
    }
    QStringList faltam;
    // The records of the delivery file that the dictionary holds without a folder are not sheets.
    db::Recordset rs =
        Banco_Dados.OpenRecordset(QStringLiteral("Select Nu_Ficha from DIC_FICHAS Where Nu_Pasta <> 0"), db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        if (!fichas.contains(rs.Valor(0).toString()))
            faltam << QStringLiteral("ficha ") + rs.Valor(0).toString();
    for (const auto& [nome, fabrica] : Registro().fichas)
        if (!janelas.contains(nome))
            faltam << QStringLiteral("janela ") + nome;
    EXPECT_TRUE(faltam.isEmpty()) << faltam.join(QLatin1Char('\n')).toStdString();
}

// Every window of the registry is driven to its Ok by an entry of the table, or ends by
// itself, or has only buttons that close it.
TEST_F(ProgramaNaBancada, TodaJanelaRegistradaTemSeuOkNaTabela) {
    QSet<QString> caminhadas = Sozinhas + SoFecham;
    for (const Entrada& e : Entradas)
        for (const auto& [janela, passo] : e.passos)
            caminhadas << janela;
    QStringList faltam;
    for (const auto& [nome, fabrica] : Registro().janelas)
        if (!caminhadas.contains(nome))
            faltam << nome;
    EXPECT_TRUE(faltam.isEmpty()) << faltam.join(QLatin1Char('\n')).toStdString();
}

// The table holds every item of the menus and every button of the tool bar (the help
// topics, which only show the help window, and Sair, which ends the program, aside).
TEST_F(ProgramaNaBancada, TodaAcaoDaJanelaPrincipalEstaNaTabela) {
    MDIVorn& janela = *principal_;
    QSet<QString> naTabela;
    for (const Entrada& e : Entradas)
        naTabela << QLatin1String(e.nome);
    QStringList faltam;
    std::function<void(QMenu*)> percorre = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            if (a->menu()) {
                if (a->objectName() != QLatin1String("mnuAjuda") && !a->objectName().startsWith(QLatin1String("mnuAjuda")))
                    percorre(a->menu());
                continue;
            }
            if (!naTabela.contains(a->objectName()) && a->objectName() != QLatin1String("mnuSair") &&
                !a->data().isValid() && a->objectName() != QLatin1String("mnuConteudo") &&
                a->objectName() != QLatin1String("mnuAcessoInternet"))
                faltam << a->objectName() + QLatin1Char(' ') + a->text();
        }
    };
    for (QAction* a : janela.menuBar()->actions())
        if (a->menu())
            percorre(a->menu());
    for (int p = 1; p <= 14; ++p)
        if (QAction* a = janela.Botao(p); a && !a->isSeparator() && !naTabela.contains(QStringLiteral("Botao%1").arg(p)) &&
                                          p != 12 && p != 14)
            faltam << QStringLiteral("Botao%1 %2").arg(p).arg(a->toolTip());
    EXPECT_TRUE(faltam.isEmpty()) << faltam.join(QLatin1Char('\n')).toStdString();
}

} // namespace
