// The main window's commands. Those that show a window of another subsystem share one
// frame: edit mode "Menu", the pending edit committed, the declaration's windows
// closed, menus and toolbar locked, the command's window shown modally, the menus set
// by the number of declarations and the declaration shown again in edit mode "Edicao".

#include "data/banco_dados.h"
#include "platform/print/escolha.h"
#include "shell/MDIVorn.h"
#include "shell/frmImprimir.h"
#include "shell/frmAjuda.h"
#include "shell/frmSobre.h"
#include "shell/impressao.h"
#include "shell/mensagens.h"
#include "shell/principal.h"
#include "shell/protecao.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>

#include <memory>

// ---- the frame

// Steps 1 to 4: edit mode, Enter commit, the declaration's windows closed, menus and
// toolbar locked. False when the pending edit could not be committed (shown by then) or
// the sheet window kept itself open: the command does not run and the declaration stays
// in edit mode.
bool MDIVorn::Inicia_Quadro() {
    Modo_Edicao = QStringLiteral("Menu");
    if (!Confirma_Enter() || !Fecha_Declaracao_Tela()) {
        Modo_Edicao = QStringLiteral("Edicao");
        return false;
    }
    Habilita_Menus(false);
    Habilita_Toolbar(false);
    return true;
}

// Step 6: the command's window, modal, until it is closed. A window that no subsystem
// has registered yet shows nothing.
void MDIVorn::Mostra_Modal(const QString& janela) {
    const auto& janelas = Registro().janelas;
    FabricaJanela fabrica;
    if (auto it = janelas.find(janela); it != janelas.end())
        fabrica = it->second;
    else if (janela == QLatin1String("frmSobre"))
        fabrica = [](QWidget* principal) -> QDialog* { return new frmSobre(principal); };
    if (!fabrica)
        return;
    std::unique_ptr<QDialog> dialogo(
        Etapa(QStringLiteral("abrir a janela do comando"), [&] { return fabrica(this); }));
    if (!dialogo)
        return;
    dialogo->setWindowModality(Qt::ApplicationModal);
    dialogo->exec();
    // What the command is for was done in its window, or left there by the user.
    Fim_Alcancado();
}

// Step 9: the menus and toolbar by the number of live declarations.
void MDIVorn::Estado_Por_Declaracoes() {
    Etapa(QStringLiteral("atualizar os menus"), [this] {
        const int n = Conta_Declaracoes();
        Estado_Menus_Sem_Declaracao(n);
        Estado_Toolbar_Sem_Declaracao(n);
    });
}

void MDIVorn::Executa_Comando(const QString& nome, const std::function<void()>& comando) {
    // Until its window has closed (or, without a window, until it ends), a command has
    // not done what it is for: a failure after a sheet saved as it starts says so.
    QString comandoNome = QString(nome).remove(QLatin1Char('&')).trimmed();
    while (comandoNome.endsWith(QLatin1Char('.')))
        comandoNome.chop(1);
    Executa_Operacao([&] {
        Rumo_Ao_Fim(QStringLiteral("use %1 de novo").arg(comandoNome), [&] {
            if (Executa_Operacao(comando))
                return;
            // The command was cut short after its failure was shown: the menus and the
            // toolbar it locked are usable again, set by what the database holds. A
            // failure of that reading is told after the command's, with what the command
            // did and whether it reached its end; the menus stay usable.
            Habilita_Menus(true);
            Habilita_Toolbar(true);
            Estado_Por_Declaracoes();
        });
    });
}

// Step 10: the declaration that Declaracao_Atual names, at its remembered node.
void MDIVorn::Reabre_Declaracao() {
    if (Declaracao_Atual.In_Declaracao == 0)
        return;
    Abre_Declaracao_Tela(1);
    Modo_Edicao = QStringLiteral("Edicao");
}

// ---- the "Declaração" menu

void MDIVorn::mnuNova_Decla_Click() {
    Habilita_Navegacao(false);
    if (!Inicia_Quadro()) {
        Habilita_Navegacao(true);
        return;
    }
    DeclaracaoCriada = false;
    Mostra_Modal(QStringLiteral("frmNova"));
    Habilita_Menus(true);
    if (DeclaracaoCriada) {
        TelaAtual().Ampulheta(true);
        Abre_Declaracao_Tela(0);
        Estado_Menus_Com_Declaracao();
        Estado_Toolbar_Com_Declaracao();
        Habilita_Navegacao(true);
        TelaAtual().Cede();
        Modo_Edicao = QStringLiteral("Edicao");
        TelaAtual().Ampulheta(false);
    } else if (Declaracao_Atual.In_Declaracao != 0) {
        Abre_Declaracao_Tela(1);
        Modo_Edicao = QStringLiteral("Edicao");
    } else {
        Estado_Por_Declaracoes();
    }
}

void MDIVorn::mnuAbrir_Decla_Click() {
    if (!Inicia_Quadro())
        return;
    // Only the window's Ok raises it; a window that is not there chooses nothing.
    DeclaracaoEscolhida = false;
    Mostra_Modal(QStringLiteral("frmAbrir_Decla"));
    Habilita_Menus(true);
    if (DeclaracaoEscolhida) {
        TelaAtual().Cede();
        // The command is for the declaration open on the main window.
        Rumo_Ao_Fim(QStringLiteral("a declaração não foi aberta; abra-a de novo"), [this] { Abre_Declaracao_Tela(0); });
        Modo_Edicao = QStringLiteral("Edicao");
    } else {
        Estado_Por_Declaracoes();
        Reabre_Declaracao();
    }
}

void MDIVorn::mnuImportar_Decla_Click() {
    if (!Inicia_Quadro())
        return;
    Limpa_Declaracao_Atual();
    Mostra_Modal(QStringLiteral("frmImportar"));
    Habilita_Menus(true);
    Estado_Por_Declaracoes();
}

void MDIVorn::mnuFechar_Decla_Click() {
    if (!Janela_Filha())
        return;
    Modo_Edicao = QStringLiteral("Menu");
    if (!Confirma_Enter() || !Fecha_Declaracao_Tela()) {
        Modo_Edicao = QStringLiteral("Edicao");
        return;
    }
    Texto_No_Lembrado.clear();
    Pasta_Lembrada = 0;
    Limpa_Declaracao_Atual();
}

void MDIVorn::mnuExcluir_Decla_Click() {
    if (!Inicia_Quadro())
        return;
    Mostra_Modal(QStringLiteral("frmExcluir_Decla"));
    Habilita_Menus(true);
    Estado_Por_Declaracoes();
    Reabre_Declaracao();
}

void MDIVorn::mnuVerif_Pend_Click() {
    QWidget* janela = Janela_Filha();
    if (!janela)
        return;
    if (QWidget* foco = QApplication::focusWidget();
        foco && foco->objectName().toUpper().startsWith(QLatin1String("CMDFORMS")) && janela->focusWidget())
        janela->focusWidget()->setFocus();
    Habilita_Navegacao(false);
    Controle_Origem = QStringLiteral("mnuVerif_Pend_Click");
    if (janela->objectName() == QLatin1String("frmGenericoBound")) {
        if (Registro().Encerra_Edicao_Bound)
            Registro().Encerra_Edicao_Bound();
        Editando_Celula_Bound = false;
    }
    Verificando_Pendencias = true;
    Modo_Edicao = QStringLiteral("Menu");
    if (!Conclui_Edicao()) {
        // What was typed is not kept: nothing is verified over it.
        Modo_Edicao = QStringLiteral("Edicao");
        Verificando_Pendencias = false;
        Habilita_Navegacao(true);
        return;
    }
    Executando_Tarefa = true;
    Mostra_Modal(QStringLiteral("frmEscala"));
    Executando_Tarefa = false;
    if (Janela_Filha() && Registro().Restaura_Grid)
        Registro().Restaura_Grid();
    Modo_Edicao = QStringLiteral("Edicao");
    if (QWidget* filha = Janela_Filha(); filha && filha->focusWidget())
        area_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(filha->parentWidget()));
    TelaAtual().Cede();
    Verificando_Pendencias = false;
    Habilita_Navegacao(true);
}

void MDIVorn::mnuGravar_Disq_Click() {
    if (!Inicia_Quadro())
        return;
    Salva_Registros_Atuais();
    Mostra_Modal(QStringLiteral("frmGerar_Decla"));
    Habilita_Menus(true);
    Restaura_Registros_Atuais();
    Estado_Por_Declaracoes();
    Reabre_Declaracao();
}

void MDIVorn::mnuTrans_Internet_Click() {
    if (!Inicia_Quadro())
        return;
    Limpa_Declaracao_Atual();
    Limpa_Estabelecimento_Atual();
    ModoRecibo = QStringLiteral("Kivmox");
    const bool instalado = ExisteArquivo(Arquivo_Kivmox());
    Mostra_Modal(instalado ? QStringLiteral("frmImprimirRecibo") : QStringLiteral("frmKivmox"));
    Habilita_Menus(true);
    Estado_Por_Declaracoes();
    Limpa_Declaracao_Atual();
}

void MDIVorn::mnuImpr_Decla_Click() {
    if (!Inicia_Quadro())
        return;
    Salva_Registros_Atuais();
    Mostra_Modal(QStringLiteral("frmImprimir_Decla"));
    Habilita_Menus(true);
    Restaura_Registros_Atuais();
    Estado_Por_Declaracoes();
    Reabre_Declaracao();
}

void MDIVorn::mnuImpr_FichaCorrente_Click() {
    ImprimeFichaCorrente = true;
    ImprimeDeclaracaoCompleta = false;
    if (!Janela_Filha())
        return;
    Modo_Edicao = QStringLiteral("Menu");
    if (!Conclui_Edicao()) {
        Modo_Edicao = QStringLiteral("Edicao");
        return;
    }
    DeclaracoesImpressao = {Declaracao_Atual.In_Declaracao};
    Executando_Tarefa = true;
    Mostra_Modal(QStringLiteral("frmMsgImpressao"));
    Executando_Tarefa = false;
    Modo_Edicao = QStringLiteral("Edicao");
    if (Registro().Restaura_Grid)
        Registro().Restaura_Grid();
}

void MDIVorn::mnuImpr_Recibo_Click() {
    if (!Inicia_Quadro())
        return;
    Salva_Registros_Atuais();
    ModoRecibo = QStringLiteral("Recibo");
    Mostra_Modal(QStringLiteral("frmImprimirRecibo"));
    Habilita_Menus(true);
    Restaura_Registros_Atuais();
    Estado_Por_Declaracoes();
    Reabre_Declaracao();
}

void MDIVorn::mnuConfig_Impr_Click() {
    Modo_Edicao = QStringLiteral("Menu");
    // An edit that could not be committed stops the command before the dialog.
    if (!Confirma_Enter()) {
        Modo_Edicao = QStringLiteral("Edicao");
        return;
    }
    // A dialog cancelled is no failure; any failure of the set-up is shown, and the
    // command ends in edit mode all the same.
    Executa_Operacao([this] {
        // Without a printer the dialog still offers a PDF file: the boxes say so first.
        if (impressao::Impressoras_Sistema().isEmpty()) {
            TelaAtual().Caixa(QString::fromUtf8(TextoSemImpressora), vbCritical, Titulo_Aplicativo);
            TelaAtual().Caixa(QStringLiteral("A declaração pode ser impressa em um arquivo PDF: na janela a "
                                             "seguir, escolha a impressão em arquivo e o nome do arquivo."),
                              vbInformation, Titulo_Aplicativo);
        }
        // What is chosen there serves every later print, in this session and the next.
        // The dialog bears the command's name.
        if (impressao::Configura_Impressora(this, [](QPrintDialog& dialogo) {
                dialogo.setWindowTitle(QStringLiteral("Configurar Impressão"));
                dialogo.setProperty("ContextoAjuda", 6011);
            }))
            Guarda_Impressora_Escolhida();
    });
    Modo_Edicao = QStringLiteral("Edicao");
}

void MDIVorn::mnuSair_Click() {
    // The closing rule of every way out: a record-list window with an item being
    // added or changed keeps the program open, so the item is not lost.
    if (Fechamento_Recusado())
        return;
    Modo_Edicao = QStringLiteral("Menu");
    close();
}

// ---- the "Ferramentas" menu and the about box

void MDIVorn::mnuCopia_Seguranca_Click() {
    if (!Inicia_Quadro())
        return;
    Salva_Registros_Atuais();
    Mostra_Modal(QStringLiteral("frmUtil_Backup"));
    Habilita_Menus(true);
    Restaura_Registros_Atuais();
    Estado_Por_Declaracoes();
    Reabre_Declaracao();
}

void MDIVorn::mnuRecup_Seguranca_Click() {
    if (!Inicia_Quadro())
        return;
    Salva_Registros_Atuais();
    Mostra_Modal(QStringLiteral("frmUtil_Restaurar"));
    Habilita_Menus(true);
    Restaura_Registros_Atuais();
    Estado_Por_Declaracoes();
    Reabre_Declaracao();
}

void MDIVorn::mnuSobre_Click() {
    if (!Inicia_Quadro())
        return;
    Salva_Registros_Atuais();
    Mostra_Modal(QStringLiteral("frmSobre"));
    Habilita_Menus(true);
    Restaura_Registros_Atuais();
    Estado_Por_Declaracoes();
    Reabre_Declaracao();
}

// ---- the toolbar

void MDIVorn::Toolbar1_ButtonClick(int posicao) {
    switch (posicao) {
    case 2:
        return mnuNova_Decla_Click();
    case 3:
        return mnuAbrir_Decla_Click();
    case 4:
        return mnuFechar_Decla_Click();
    case 5:
        return mnuVerif_Pend_Click();
    case 10:
        return mnuTrans_Internet_Click();
    case 12:
        return mnuConteudo_Click();
    case 14:
        return mnuSair_Click();
    case 6:
        if (!Janela_Filha())
            return;
        Habilita_Navegacao(false);
        Gravando_Declaracao_Aberta = true;
        mnuGravar_Disq_Click();
        Gravando_Declaracao_Aberta = false;
        Habilita_Navegacao(true);
        return;
    case 8:
        if (Janela_Filha())
            Toolbar1_ButtonMenuClick(1);
        return;
    default:
        return;
    }
}

void MDIVorn::Toolbar1_ButtonMenuClick(int item) {
    Habilita_Navegacao(false);
    if (item == 2) {
        ImprimeDeclaracaoCompleta = true;
        ImprimeFichaCorrente = false;
    } else {
        // A dependent sheet without its parent rows has nothing to print.
        struct Dependente {
            const char* ficha;
            const char* pai;
            const char* tabela;
        };
        static const Dependente dependentes[] = {
            {"31", "30", "TC_ENTRADAS_SAIDAS_EXTERIOR"},
            {"33", "32", "TC_ENTRADAS_SAIDAS_EXTERIOR"},
            {"35", "34", "LE_LUCROS_EXTERIOR"},
        };
        for (const Dependente& d : dependentes) {
            if (Ficha_Corrente.startsWith(QLatin1String(d.ficha)) &&
                Conta_Registros_Ficha(QLatin1String(d.pai), QLatin1String(d.tabela)) == 0) {
                Habilita_Navegacao(true);
                return;
            }
        }
        ImprimeFichaCorrente = true;
        ImprimeDeclaracaoCompleta = false;
    }
    if (!Janela_Filha()) {
        Habilita_Navegacao(true);
        return;
    }
    Modo_Edicao = QStringLiteral("Menu");
    if (!Conclui_Edicao()) {
        Modo_Edicao = QStringLiteral("Edicao");
        Habilita_Navegacao(true);
        return;
    }
    DeclaracoesImpressao = {Declaracao_Atual.In_Declaracao};
    Mostra_Modal(QStringLiteral("frmMsgImpressao"));
    Modo_Edicao = QStringLiteral("Edicao");
    if (Registro().Restaura_Grid)
        Registro().Restaura_Grid();
    Habilita_Navegacao(true);
}

void MDIVorn::Toolbar1_ButtonDropDown() {
    ImprimeFichaCorrente = false;
    ImprimeDeclaracaoCompleta = false;
}
