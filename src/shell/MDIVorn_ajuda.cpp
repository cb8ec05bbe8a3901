// The help menu: its items open the help file at fixed topics by context id; "Conteúdo"
// opens the topic of the sheet window now shown.

#include "shell/MDIVorn.h"
#include "shell/frmAjuda.h"
#include "shell/protecao.h"

#include <QAction>
#include <QMenu>

namespace {

// The items of the help menu in menu order. A row without a context id and with a
// caption opens a submenu; its items follow with the next level.
struct ItemAjuda {
    int nivel; // 0 in "&Ajuda", 1 in a submenu of it, 2 in a submenu of that
    const char* nome;
    const char* legenda; // nullptr: a separator
    int contexto;        // -1: a submenu (or separator, or a command of its own)
};

const ItemAjuda ItensAjuda[] = {
    {0, "mnuConteudo", "&Conteúdo", -1},
    {0, "mnuSeparador7", nullptr, -1},
    {0, "mnuInstr_Preenchimento", "Instruções de &Preenchimento", -1},
    {1, "mnuInstr_Indice", "Índice", 9100},
    {1, "mnuInstr_Apresentacao", "Apresentação", 9200},
    {1, "mnuInstr_ConsideracoesGerais", "Considerações Gerais", -1},
    {2, "mnuConsideracoes_Introducao", "Introdução", 9301},
    {2, "mnuConsideracoes_EntregaDecl", "Entrega da Declaração", 9302},
    {2, "mnuConsideracoes_EntredaEsp", "Entrega em Situações Especiais", 9303},
    {2, "mnuConsideracoes_Retificacao", "Retificação da VORN", 9304},
    {2, "mnuConsideracoes_Documentacao", "Documentação", 9305},
    {2, "mnuConsideracoes_Penalidades", "Penalidades e Acréscimos Legais", 9306},
    {1, "mnuInstr_Abertura", "Abertura e Preenchimento da VORN", -1},
    {2, "mnuInstr_AberturaNova", "Abertura de Nova Declaração", 9408},
    {2, "mnuInstr_AberturaEstrutura", "Estrutura da VORN", 9409},
    {2, "mnuInstr_AberturaPreenchimento", "Preenchimento das Fichas", 9410},
    {2, "mnuInstr_AberturaCadastro", "Pasta Cadastro", 7100},
    {2, "mnuInstr_AberturaIRPJ", "Pasta IRPJ", 7200},
    {2, "mnuInstr_AberturaCSLL", "Pasta CSLL", 7300},
    {2, "mnuInstr_AberturaIPI", "Pasta IPI", 7600},
    {2, "mnuInstr_AberturaInformacoes", "Pasta Informações", 7800},
    {2, "mnuInstr_AberturaInformacoesPrevidenciarias", "Pasta Informações Previdenciárias", 5801},
    {1, "mnuInstr_ConsideracoesAdicionais", "Considerações Adicionais", -1},
    {2, "mnuInstr_ConsideracoesIRPJ", "IRPJ", 9518},
    {2, "mnuInstr_ConsideracoesCSLL", "CSLL", 9519},
    {2, "mnuInstr_ConsideracoesImuneIsenta", "Imune ou Isenta", 9520},
    {2, "mnuInstr_ConsideracoesIPI", "IPI", 9522},
    {2, "mnuInstr_ConsideracoesVariacoes", "Variações Cambiais", 9523},
    {2, "mnuPrecosTransferencia", "Preços de Transferência", 9524},
    {2, "mnuInstr_ConsideracoesCamara", "Recursos à Câmara Superior", 9525},
    {2, "mnuInstr_ConsideracoesUnidade", "Unidades de Atendimento", 9526},
    {0, "mnuInstr_Importacao", "Instruções de &Importação", 6501},
    {0, "mnuInstr_Navegacao", "Instruções de &Navegação", 2003},
    {0, "mnuSeparador8", nullptr, -1},
    {0, "mnuAcessoInternet", "&Acesso à Página da ZOL na Internet", -1},
    {0, "mnuSeparador10", nullptr, -1},
    {0, "mnuSobre", "&Sobre a VORN 2009", -1},
};

} // namespace

void MDIVorn::Monta_Menu_Ajuda(QMenu* ajuda) {
    QMenu* niveis[3] = {ajuda, nullptr, nullptr};
    const int total = int(std::size(ItensAjuda));
    for (int i = 0; i < total; ++i) {
        const ItemAjuda& item = ItensAjuda[i];
        QMenu* menu = niveis[item.nivel];
        if (!item.legenda) {
            menu->addSeparator()->setObjectName(QLatin1String(item.nome));
            continue;
        }
        const QString legenda = QString::fromUtf8(item.legenda);
        const bool abreSubmenu = i + 1 < total && ItensAjuda[i + 1].nivel > item.nivel;
        if (abreSubmenu) {
            QMenu* sub = menu->addMenu(legenda);
            sub->setObjectName(QLatin1String(item.nome));
            sub->menuAction()->setObjectName(QLatin1String(item.nome));
            niveis[item.nivel + 1] = sub;
            continue;
        }
        const QString nome = QLatin1String(item.nome);
        if (nome == QLatin1String("mnuConteudo")) {
            NovoItem(menu, item.nome, legenda, &MDIVorn::mnuConteudo_Click, {});
        } else if (nome == QLatin1String("mnuAcessoInternet")) {
            NovoItem(menu, item.nome, legenda, &MDIVorn::mnuAcessoInternet_Click, {});
        } else if (nome == QLatin1String("mnuSobre")) {
            NovoItem(menu, item.nome, legenda, &MDIVorn::mnuSobre_Click, {});
        } else {
            // The fixed topics neither close the declaration's windows nor change the
            // edit mode.
            QAction* acao = menu->addAction(legenda);
            acao->setObjectName(nome);
            acao->setData(item.contexto);
            const int contexto = item.contexto;
            connect(acao, &QAction::triggered, this, Protegido([this, contexto] { Ajuda_Contexto(this, contexto); }));
        }
    }
}

int MDIVorn::Contexto_Ajuda() const {
    const QWidget* janela = Janela_Filha();
    return janela ? janela->property("ContextoAjuda").toInt() : 0;
}

void MDIVorn::mnuConteudo_Click() {
    Ajuda_Contexto(this, Contexto_Ajuda());
}

void MDIVorn::mnuAcessoInternet_Click() {
    Abre_Documento(QLatin1String(Endereco_Pagina));
}
