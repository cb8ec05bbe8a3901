#include "operacoes.h"

#include "data/banco_dados.h"
#include "data/marcadores.h"
#include "declaration/classificacao.h"
#include "declaration/exclusao.h"
#include "delivery/copia_gravacao.h"
#include "delivery/gravacao.h"
#include "delivery/restauracao.h"
#include "delivery/saida_zol.h"
#include "printing/execucao.h"
#include "printing/impressoras.h"
#include "sheets/engine/motor.h"
#include "shell/fichas_declaracao.h"
#include "shell/impressao.h"
#include "shell/inicio.h"
#include "shell/preferencias.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "special_sheets/del_rotinas.h"
#include "support/disco_cheio.h"
#include "support/impressora_gravada.h"
#include "verification/verificacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

void Mostra(const Resultado& r) {
    if (!r.ok())
        TelaAtual().Caixa(r.descricao, vbCritical, Titulo_Aplicativo);
}

// A declaration ready to be written to its delivery file.
qint32 Pronta(Bancada& b, const QString& cnpj) {
    RegNovaDeclaracao d = Escolhas(cnpj, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    d.In_IPI = "1";
    const qint32 id = b.Cria(d);
    b.Preenche(id);
    b.Identifica(id);
    return id;
}

// Makes the declaration the open one, with its sheet list, as opening it does.
void Abre(qint64 id) {
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                 db::dbOpenSnapshot, {id});
    Carrega_Declaracao_Atual(rs);
    Monta_Fichas_Declaracao();
}

ItemCopia& CopiaRestaurada() {
    static ItemCopia item;
    return item;
}

RegNovaDeclaracao Antiga() {
    RegNovaDeclaracao d = Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    d.In_Lucro_Exterior = "1";
    d.In_Oper_Exterior = "1";
    d.In_IPI = "1";
    return d;
}

std::vector<OperacaoFalha> Monta() {
    std::vector<OperacaoFalha> ops;

    ops.push_back({"criacao",
                   [](Bancada& b) { b.Cria(Escolhas(CNPJ_A, "1", "1", "1")); },
                   [](Bancada&) {
                       RegNovaDeclaracao d = Escolhas(CNPJ_B, "1", "2", "1", "1", "0", "0101", "3006");
                       d.In_IPI = "1";
                       DadosNovaDeclaracao = d;
                       Grava_NovaDeclaracao();
                   }});

    // The same company under other choices: the declaration is built again under a new
    // id, the old one marked, then deleted.
    ops.push_back({"alteracao",
                   [](Bancada& b) {
                       const qint32 id = b.Cria(Antiga());
                       b.Preenche(id);
                   },
                   [](Bancada&) {
                       RegNovaDeclaracao nova = Escolhas(CNPJ_A, "2", "0", "1");
                       nova.In_Lucro_Exterior = "1";
                       nova.In_IPI = "1";
                       DadosNovaDeclaracao = nova;
                       const Classificacao c = Verifica_DeclaracaoExistente();
                       Mostra(Copia_Declaracao(c.valor, c));
                   }});

    // A rectifying declaration of the same company: a copy beside the original.
    ops.push_back({"copia",
                   [](Bancada& b) {
                       const qint32 id = b.Cria(Escolhas(CNPJ_A, "1", "2", "1"));
                       b.Preenche(id);
                   },
                   [](Bancada&) {
                       DadosNovaDeclaracao = Escolhas(CNPJ_A, "1", "2", "1", "0", "1");
                       const Classificacao c = Verifica_DeclaracaoExistente();
                       Mostra(Copia_Declaracao(c.valor, c));
                   }});

    ops.push_back({"exclusao",
                   [](Bancada& b) {
                       const qint32 id = b.Cria(Antiga());
                       b.Preenche(id);
                       b.ids[QStringLiteral("id")] = id;
                   },
                   [](Bancada& b) { Mostra(Exclui_Declaracao(qint32(b.ids.value(QStringLiteral("id"))))); }});

    // The delivery file written over an older one of the same declaration.
    ops.push_back({"arquivo_entrega",
                   [](Bancada& b) {
                       const qint32 id = Pronta(b, CNPJ_A);
                       b.ids[QStringLiteral("id")] = id;
                       entrega::GravarDisqueteZOL(id, QString(), {id, true, 0, 0});
                       Banco_Dados.Execute(QStringLiteral("Update PJ_IR_FONTE Set Va_IRRF = 11 Where In_Declaracao = ?"),
                                           {id});
                       b.telaFalhas.caixas.clear();
                   },
                   [](Bancada& b) {
                       const qint32 id = qint32(b.ids.value(QStringLiteral("id")));
                       std::optional<teste::DiscoCheio> cheio;
                       if (b.limiteBytes >= 0)
                           cheio.emplace(b.limiteBytes);
                       const entrega::Gravacao g = entrega::GravarDisqueteZOL(id, QString(), {id, true, 0, 0});
                       cheio.reset();
                       *b.bytesEscritos = QFileInfo(g.caminho).size();
                   },
                   [](const Bancada& b) { return QStringList{QDir(b.Programa()).filePath(entrega::PastaGravadas)}; },
                   true});

    // The first delivery file of a declaration: its folder made under "Declaracoes Gravadas".
    ops.push_back({"arquivo_entrega_primeira",
                   [](Bancada& b) { b.ids[QStringLiteral("id")] = Pronta(b, CNPJ_A); },
                   [](Bancada& b) {
                       const qint32 id = qint32(b.ids.value(QStringLiteral("id")));
                       std::optional<teste::DiscoCheio> cheio;
                       if (b.limiteBytes >= 0)
                           cheio.emplace(b.limiteBytes);
                       const entrega::Gravacao g =
                           entrega::GravarDisqueteZOL(id, QString(), {id, true, 0, 0});
                       cheio.reset();
                       *b.bytesEscritos = QFileInfo(g.caminho).size();
                   },
                   [](const Bancada& b) {
                       return QStringList{QDir(b.Programa()).filePath(entrega::PastaGravadas)};
                   },
                   true});

    // The settings: the print set-up kept over a file the program has used, and the
    // first settings of a user (the program's settings folder made).
    const auto preferencias = [](Bancada& b) {
        Nova_Sessao_Preferencias();
        std::optional<teste::DiscoCheio> cheio;
        if (b.limiteBytes >= 0)
            cheio.emplace(b.limiteBytes);
        Grava_Preferencias(
            PreferenciaImpressora,
            {{QStringLiteral("Nome"), QStringLiteral("Arquivo PDF")},
             {QStringLiteral("Arquivo"), QStringLiteral("/home/usuário/Declarações/impressa.pdf")},
             {QStringLiteral("Copias"), 2},
             {QStringLiteral("Paisagem"), false}});
        cheio.reset();
        *b.bytesEscritos = QFileInfo(Arquivo_Preferencias()).size();
    };
    const auto pastaPreferencias = [](const Bancada&) {
        return QStringList{Pasta_Configuracao_Usuario()};
    };
    ops.push_back({"preferencias",
                   [](Bancada&) {
                       Grava_Preferencia(PreferenciaLarguraNavegador, 228);
                       Grava_Preferencia(PreferenciaPastaCopia,
                                         QStringLiteral("/home/usuário/Cópias de segurança"));
                       Grava_Preferencias(PreferenciaImpressora,
                                          {{QStringLiteral("Nome"), QStringLiteral("Laser")}});
                   },
                   preferencias, pastaPreferencias, true});
    ops.push_back(
        {"preferencias_primeiras", [](Bancada&) {}, preferencias, pastaPreferencias, true});

    // A backup written over the older copy of the same declaration.
    const auto copia = [](Bancada& b) {
        Zera_Estado_Copia();
        std::optional<teste::DiscoCheio> cheio;
        if (b.limiteBytes >= 0)
            cheio.emplace(b.limiteBytes);
        const QString arquivo = b.Grava(b.ids.value(QStringLiteral("id")));
        cheio.reset();
        *b.bytesEscritos = QtdCopiasGravadas > 0 ? QFileInfo(arquivo).size() : 0;
    };
    ops.push_back({"copia_seguranca",
                   [](Bancada& b) {
                       const qint32 id = b.Completa(CNPJ_A);
                       b.ids[QStringLiteral("id")] = id;
                       b.Grava(id);
                       Banco_Dados.Execute(QStringLiteral("Update PJ_IR_FONTE Set Va_IRRF = 11 Where In_Declaracao = ?"),
                                           {id});
                   },
                   copia, [](const Bancada& b) { return QStringList{b.Destino()}; }, true});
    // The first backup of a CNPJ on the destination: its CNPJ-root folder made.
    ops.push_back({"copia_seguranca_primeira",
                   [](Bancada& b) { b.ids[QStringLiteral("id")] = b.Completa(CNPJ_A); }, copia,
                   [](const Bancada& b) { return QStringList{b.Destino()}; }, true});

    // A backup restored over the declaration it came from, changed since.
    ops.push_back({"restauracao",
                   [](Bancada& b) {
                       const qint32 id = b.Completa(CNPJ_A);
                       // The list row, as the restore dialog reads it before the operation.
                       CopiaRestaurada() = b.Item(b.Grava(id));
                       Banco_Dados.Execute(QStringLiteral("Update PJ_IR_FONTE Set Va_IRRF = 11 Where In_Declaracao = ?"),
                                           {id});
                   },
                   [](Bancada&) {
                       Zera_Estado_Copia();
                       Recupera_Copia(CopiaRestaurada(), true);
                   }});

    // The whole-declaration recalculation, the verification run and the printing of the
    // declaration (which recalculates and stores), over a declaration with every
    // optional sheet and an input in every generic line 1.
    const auto preenchida = [](Bancada& b) {
        const qint32 id = b.Cria(Antiga());
        b.Preenche(id);
        b.ids[QStringLiteral("id")] = id;
    };
    // A sheet saved from its window: one value changed in 04A.
    ops.push_back({"ficha", preenchida, [](Bancada& b) {
                       Abre(b.ids.value(QStringLiteral("id")));
                       Ficha_Corrente = QStringLiteral("04A");
                       Monta_Ficha(true);
                       Matriz_Ficha(Ind_Linhas[1], 2) = QStringLiteral("999");
                       Grava_Ficha(QStringLiteral("04A"));
                   }});
    // A record list opened with a row not yet numbered: the load numbers it.
    ops.push_back({"lista_abertura", preenchida, [](Bancada& b) {
                       Abre(b.ids.value(QStringLiteral("id")));
                       ListaRegistros(Familia_DEL()).Carrega_Ficha();
                   }});
    // A row of a record list confirmed in its window: an electoral donation put before
    // the one there, the list numbered again.
    ops.push_back({"lista",
                   [preenchida](Bancada& b) {
                       preenchida(b);
                       // Opened once, as the window opens it: the rows are numbered.
                       Abre(b.ids.value(QStringLiteral("id")));
                       ListaRegistros(Familia_DEL()).Carrega_Ficha();
                   },
                   [](Bancada& b) {
                       Abre(b.ids.value(QStringLiteral("id")));
                       ListaRegistros l(Familia_DEL());
                       l.Carrega_Ficha();
                       l.Inclui_Registro();
                       l.Confirma_Registro({{"Nu_CNPJ_Beneficiario", CNPJ_B},
                                            {"Co_Tipo_Beneficiario", "01"},
                                            {"Co_Forma_Doacao", "01"},
                                            {"Valor", 5.0}});
                   }});
    ops.push_back({"recalculo", preenchida, [](Bancada& b) {
                       Abre(b.ids.value(QStringLiteral("id")));
                       Recalcula_Declaracao(true);
                   }});
    ops.push_back({"verificacao", preenchida, [](Bancada& b) {
                       Abre(b.ids.value(QStringLiteral("id")));
                       SemProgresso janela;
                       VerificaPendencias(janela);
                   }});
    ops.push_back({"impressao", preenchida, [](Bancada& b) {
                       static ImpressoraGravada impressora;
                       impressora = ImpressoraGravada();
                       DefineImpressora(&impressora);
                       Registra_Impressoras_Fichas();
                       Abre(b.ids.value(QStringLiteral("id")));
                       CancelaImpressaoDeclaracao = false;
                       DeclaracoesImpressao = {qint32(b.ids.value(QStringLiteral("id")))};
                       ImprimeDeclaracaoCompleta = true;
                       Impressao_Declaracao();
                       DefineImpressora(nullptr);
                   }});

    // The start: compaction of the database and the recovery of an alteration that was
    // cut after its new declaration was complete (the old one still to go).
    ops.push_back({"inicio",
                   [](Bancada& b) {
                       const qint32 antiga = b.Cria(Antiga());
                       b.Preenche(antiga);
                       const qint32 nova = b.Cria(Escolhas(CNPJ_A, "2", "0", "1"));
                       MarcaDeclaracaoExistente(antiga, nova);
                       Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_Operacao = 2, In_Decla_Excluida = ? "
                                                          "Where In_Declaracao = ?"),
                                           {antiga, nova});
                       QFile ajuda(QDir(b.Programa()).filePath(QStringLiteral("VORN2009V21.chm")));
                       if (ajuda.open(QIODevice::WriteOnly))
                           ajuda.write("ITSF");
                   },
                   [](Bancada& b) {
                       Banco_Dados.Close();
                       Libera_Instancia();
                       AmbienteFalso ambiente;
                       if (Inicia_Programa(ambiente, b.Programa()) == 0)
                           Carga_Principal();
                       Libera_Instancia();
                   }});
    Acrescenta_Operacoes_Entrada(ops);
    return ops;
}

} // namespace

const std::vector<OperacaoFalha>& Operacoes() {
    static const std::vector<OperacaoFalha> ops = Monta();
    return ops;
}

const OperacaoFalha* Operacao(const QString& nome) {
    for (const OperacaoFalha& op : Operacoes())
        if (QLatin1String(op.nome) == nome)
            return &op;
    return nullptr;
}
