// The sheet dispatcher: the one place that decides which window shows the sheet of a
// selected node. It sets the current-record globals the sheet windows read, keeps one
// group of the grouped folders expanded, unloads the open sheet window (which saves
// itself) and shows the new one with its help context.

#include "shell/arvores.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/MDIVorn.h"
#include "shell/fichas_declaracao.h"
#include "shell/frmJanela_Impeditiva.h"
#include "shell/inicio.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/navegacao.h"
#include "shell/principal.h"
#include "shell/protecao.h"
#include "shell/registro_janelas.h"
#include "shell/registros.h"
#include "shell/tela.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include <exception>

namespace {

const QString PrecosTransferencia = QStringLiteral("Preços de Transferência");
const QString ParticipacoesExterior = QStringLiteral("Participações no Exterior");
const QString TabelaOperacoes = QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR");

} // namespace

void ArvoresPastas::Relata_Erro(int numero, const QString& descricao) {
    // After work the file holds (a sheet saved as it was left, a declaration just made),
    // the box says what was done and names the step that failed.
    Avisa_Falha(Ha_Feito() ? Diz_O_Feito(descricao) : QString::number(numero) + QLatin1Char('\n') + descricao,
                Titulo_Aplicativo);
}

namespace {

// A window that takes the focus hands it to its active control, the one that last had
// it inside the window (the grid of a sheet window), as a form does; the window itself
// when it has none.
void Foca_Controle_Ativo(QWidget* janela) {
    QWidget* controle = janela->focusWidget();
    if (controle && controle != janela && janela->isAncestorOf(controle))
        controle->setFocus(Qt::OtherFocusReason);
    else
        janela->setFocus();
}

} // namespace

void ArvoresPastas::Foca_Janela_Frm() {
    for (QWidget* janela : principal_->Janelas_Filhas()) {
        if (!janela->objectName().toUpper().startsWith(QLatin1String("FRM")))
            continue;
        if (auto* moldura = qobject_cast<QMdiSubWindow*>(janela->parentWidget()))
            principal_->Area()->setActiveSubWindow(moldura);
        Foca_Controle_Ativo(janela);
        return;
    }
}

void ArvoresPastas::Foca_Unica_Filha() {
    const QList<QWidget*> filhas = principal_->Janelas_Filhas();
    if (filhas.size() != 1)
        return;
    if (auto* moldura = qobject_cast<QMdiSubWindow*>(filhas.first()->parentWidget()))
        principal_->Area()->setActiveSubWindow(moldura);
    Foca_Controle_Ativo(filhas.first());
}

void ArvoresPastas::Mostra_Janela_Ficha() {
    if (!principal_->Declaracao_Em_Tela())
        return;
    const JanelaFicha j = Janela_Da_Ficha(Ficha_Corrente);
    if (j.janela.isEmpty())
        return;
    if (j.contexto >= 0)
        Contexto_Ajuda = j.contexto;
    QWidget* janela = nullptr;
    if (!j.fichaPai.isEmpty() && Conta_Registros_Ficha(j.fichaPai, j.tabelaPai) == 0) {
        Texto_Impeditivo = j.recusa;
        janela = new frmJanela_Impeditiva;
    } else {
        const auto fabrica = Registro().fichas.find(j.janela);
        // A window that no subsystem has registered yet opens nothing.
        if (fabrica == Registro().fichas.end() || !fabrica->second)
            return;
        janela = fabrica->second();
        if (!janela)
            return;
        if (janela->objectName().isEmpty())
            janela->setObjectName(j.janela);
        if (j.contexto >= 0 && !janela->property("ContextoAjuda").isValid())
            janela->setProperty("ContextoAjuda", Contexto_Ajuda);
    }
    // Every sheet window carries the sheet's title from the dictionary, which the main
    // window's title bar shows beside the program's name while the sheet is open.
    janela->setWindowTitle(Obtem_Dado_Ficha(Ficha_Corrente, TF_No_Descricao).toString());
    principal_->Mostra_Filha(janela);
}

void ArvoresPastas::Recolhe_Grupo(int pasta, const QString& titulo) {
    for (int i = 1; i <= Pastas[pasta].Qtd_Nos; ++i) {
        const RegNo& e = Nos_Pastas[pasta][i];
        if (e.Texto == titulo) {
            if (e.Visivel)
                Expande(pasta, e.Indice_Arvore, false);
            return;
        }
    }
}

void ArvoresPastas::Abre_Ficha_No(int pasta) {
    if (Exibindo_Mensagem || !principal_->Declaracao_Em_Tela())
        return;
    // Each step is guarded: a failure is reported and the next step still runs, so the
    // tree stays usable whatever a window does while it loads.
    const auto Passo = [this](const auto& passo) {
        try {
            passo();
        } catch (const db::Erro& e) {
            Relata_Erro(e.Number(), Texto_Erro_Banco(e));
        } catch (const std::exception& e) {
            Relata_Erro(0, Texto_Da_Excecao(e));
        }
    };

    Pasta_Corrente = pasta;
    No_Clicado = false;
    No_Anterior = No_Corrente;
    if (pasta < 0 || pasta >= MaxPastas)
        return;

    // The group of the selected node in the grouped folders, and whether it opens.
    QString grupo;
    bool abre = false;
    Passo([&] {
        const QString nome = Pastas[pasta].Nome;
        if (nome != PastaInformacoes && nome != PastaIPI)
            return;
        const int cabecalho = Cabecalho_Da_Entrada(pasta, Entrada_Do_No(pasta, No_Corrente));
        if (!cabecalho)
            return;
        grupo = Nos_Pastas[pasta][cabecalho].Texto;
        if (grupo == PrecosTransferencia) {
            abre = true;
            if (Seq_Exportacao_Atual == 0)
                Seq_Exportacao_Atual =
                    Primeiro_Registro_Ficha(QStringLiteral("30"), TabelaOperacoes);
            if (Seq_Importacao_Atual == 0)
                Seq_Importacao_Atual =
                    Primeiro_Registro_Ficha(QStringLiteral("32"), TabelaOperacoes);
        } else if (grupo == ParticipacoesExterior) {
            abre = true;
            if (Seq_Empresa_Atual == 0)
                Seq_Empresa_Atual = Primeiro_Registro_Ficha(QStringLiteral("34"),
                                                            QStringLiteral("LE_LUCROS_EXTERIOR"));
        } else if (grupo == TituloEstabelecimentos) {
            abre = Conta_Registros_Tabela(QStringLiteral("IPI_ESTABELECIMENTOS")) != 0 &&
                   Estabelecimento_Atual.In_Seq_Estabelecimento != 0;
        } else {
            abre = true;
        }
    });

    // One group expanded at a time.
    const QString grupoAberto = Grupo_Expandido;
    Passo([&] {
        if (!Grupo_Expandido.isEmpty() && Grupo_Expandido != grupo)
            Recolhe_Grupo(pasta, Grupo_Expandido);
        Grupo_Expandido = grupo;
        if (abre)
            for (int i = 1; i <= Qtd_Nos_Arvore(pasta); ++i)
                if (No(pasta, i)->text(0) == grupo) {
                    No(pasta, i)->setExpanded(true);
                    break;
                }
    });

    const auto SemFicha = [&] {
        const int entrada = Entrada_Do_No(pasta, No_Corrente);
        return entrada && Nos_Pastas[pasta][entrada].Codigo_Ficha.isEmpty();
    };
    // A heading or sub-heading opens the first sheet below it; the walk ends at the
    // tree's last node.
    Passo([&] {
        if (abre) {
            Expande_Grupo(grupo, pasta);
            if (SemFicha() && No_Corrente < Qtd_Nos_Arvore(pasta))
                Seleciona_No(pasta, No_Corrente + 1);
        }
        while (SemFicha()) {
            Expande(pasta, No_Corrente, true);
            if (No_Corrente >= Qtd_Nos_Arvore(pasta))
                break;
            Seleciona_No(pasta, No_Corrente + 1);
        }
    });

    const int entrada = Entrada_Do_No(pasta, No_Corrente);
    const QString codigo = entrada ? Nos_Pastas[pasta][entrada].Codigo_Ficha : QString();
    if (!codigo.isEmpty()) {
        // The node of the open sheet only brings its window forward.
        if (principal_->Janela_Filha() && codigo == Ficha_Corrente) {
            noAberto_ = No_Corrente;
            Foca_Janela_Frm();
            return;
        }
        bool descarregada = true;
        Passo([&] { descarregada = principal_->Descarrega_Janelas(); });
        if (!descarregada) {
            // The open sheet window kept itself open: the tree goes back to its node
            // and its group.
            if (Grupo_Expandido != grupoAberto) {
                Recolhe_Grupo(pasta, Grupo_Expandido);
                Grupo_Expandido = grupoAberto;
                Expande_Grupo(grupoAberto, pasta);
            }
            Seleciona_No(pasta, noAberto_);
            Foca_Unica_Filha();
            return;
        }
        Ficha_Corrente = codigo;
        Passo([&] { Etapa(QStringLiteral("abrir a ficha ") + codigo, [&] { Mostra_Janela_Ficha(); }); });
        noAberto_ = No_Corrente;
    }
    Foca_Unica_Filha();
}
