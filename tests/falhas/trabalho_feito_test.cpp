// Work the file holds is told as done when a later step of its command fails. Every
// command that writes, run as the user runs it through its own window, with the system
// refusing a lock on the database (EPERM, as a share whose rights changed refuses it) at
// one step of the run, once and from then on. The steps tried: the first lock taken after
// each write of the run ends (the program's first reading of what it has just written,
// the file of a backup or a delivery already in place), and a sample of the others (every
// one in the whole walk); the work is what the database and the files hold, and the
// documents printed. Each case ends as before the command or as after it (or, where
// a sheet typed in is saved as the command starts, with the sheet saved alone). After it,
// no box says that the work was not done or is to be repeated; before it, no box says it
// was done; with the sheet saved alone, no box says the sheet was not; a failure that left
// the command undone reaches the user in a message of the catalogue.

#include "entrega_teste.h"
#include "programa_bancada.h"

#include "shell/fichas_declaracao.h"
#include "shell/navegacao.h"
#include "shell/principal.h"
#include "verification/verificacao.h"

#include <QRegularExpression>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <set>

namespace {

struct Comando {
    const char* nome;
    const char* acao;            // the menu item or tool bar button; "cmdForms0": the first folder's button
    bool aberta;                 // run with the declaration open
    const char* ficha = nullptr; // typed into first, opened from the navigator
    bool criticas = false;       // the verification's checks of the sheets run (a list of issues to show)
};

void PrintTo(const Comando& c, std::ostream* os) { *os << c.nome; }

const Comando Comandos[] = {
    {"Nova", "mnuNova_Decla", false},
    {"GravarParaEntrega", "mnuGravar_Disq", false},
    {"GravarAbertaPelaBarra", "Botao6", true},
    {"CopiaDeSeguranca", "mnuCopia_Seguranca", false},
    {"Recupera", "mnuRecup_Seguranca", false},
    {"Importa", "mnuImportar_Decla", false},
    {"Exclui", "mnuExcluir_Decla", false},
    {"VerificaPendencias", "mnuVerif_Pend", true, nullptr, true},
    {"ImprimeDeclaracao", "mnuImpr_Decla", true},
    {"Ficha04AEFecha", "mnuFechar_Decla", true, "04A"},
    {"Ficha04AEOutraPasta", "cmdForms0", true, "04A"},
    {"Ficha04AEGravaParaEntrega", "mnuGravar_Disq", true, "04A"},
};

// Words that tell the work as not done, or as to be done again.
const QRegularExpression NaoFeito(QStringLiteral("não (foi|foram) (concluíd|gravad|importad|incluíd|recuperad|excluíd|"
                                                 "copiad|alterad|verificad)|repita"),
                                  QRegularExpression::CaseInsensitiveOption);
// Words that tell it as done.
const QRegularExpression Feito(QStringLiteral("com sucesso|O que foi feito está gravado"));
// Words that tell the command as having reached its end.
const QRegularExpression NoFim(QStringLiteral("não precisa ser feito de novo"));

// The boxes that tell a failure: those that give its cause in the catalogue's words
// (the first lines of the database's failure texts, read from the file the bench starts from).
qsizetype CaixasDeFalha(const QString& banco, const QStringList& textos) {
    static QStringList causas;
    if (causas.isEmpty()) {
        db::Banco b = db::Banco::AbrirParaLeitura(banco);
        db::Recordset rs = b.OpenRecordset(QStringLiteral("Select No_Mensagem from CB_MENSAGENS Where CO_MENSAGEM "
                                                          "Between '009000' And '009050'"),
                                           db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            causas << rs.Valor(0).toString().section(QLatin1String("##"), 0, 0);
    }
    return std::count_if(textos.begin(), textos.end(), [](const QString& t) {
        return std::any_of(causas.begin(), causas.end(), [&t](const QString& c) { return t.contains(c); });
    });
}

class TrabalhoFeito : public ProgramaNaBancada, public ::testing::WithParamInterface<Comando> {
  protected:
    void SetUp() override {
        ProgramaNaBancada::SetUp();
        // Unless the case asks for its list of issues, the verification's checks of the
        // sheets (registered as the program starts) find nothing in the bench's
        // declaration, whose identification is complete, so that it is written for
        // delivery; the run and its commit are the program's own.
        if (!GetParam().criticas)
            for (EtapaVerificacao& e : Etapas_Verificacao())
                rotinas_.push_back(std::exchange(e.rotina, RotinaCritica()));
        passos_ = Confirmacoes;
        passos_[QStringLiteral("frmConfirma_Exclusao")] = [](QWidget* w) { Clica(w, "cmdSim0"); };
    }
    void TearDown() override {
        ProgramaNaBancada::TearDown();
        for (size_t i = 0; i < rotinas_.size(); ++i)
            Etapas_Verificacao()[i].rotina = rotinas_[i];
    }

    void Prepara() override { Completa_Identificacao(id_); }

    // The sheet's node clicked in the navigator, its folder opened first.
    void AbreFicha(const QString& codigo) {
        for (int p = 0; p <= Qtd_Pastas; ++p) {
            QTest::mouseClick(principal_->cmdForms(p), Qt::LeftButton);
            QTreeWidget* arvore = principal_->trvForms(p);
            for (QTreeWidgetItemIterator it(arvore); *it; ++it) {
                const int entrada = Entrada_Da_Chave(p, (*it)->data(0, Qt::UserRole).toString());
                if (entrada <= 0 || Nos_Pastas[p][entrada].Codigo_Ficha != codigo)
                    continue;
                for (QTreeWidgetItem* pai = (*it)->parent(); pai; pai = pai->parent())
                    pai->setExpanded(true);
                arvore->scrollToItem(*it);
                const QRect r = arvore->visualItemRect(*it);
                QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {},
                                  QPoint(qMin(r.center().x(), arvore->viewport()->width() - 4), r.center().y()));
                return;
            }
        }
        ADD_FAILURE() << "ficha " << codigo.toStdString() << " fora do navegador";
    }

    void Aciona(const char* acao) {
        if (QLatin1String(acao) == QLatin1String("cmdForms0")) {
            QTest::mouseClick(principal_->cmdForms(0), Qt::LeftButton);
            return;
        }
        QAction* a = Acao(QLatin1String(acao));
        ASSERT_NE(a, nullptr) << acao;
        EXPECT_TRUE(a->isEnabled()) << acao;
        a->trigger();
    }

    std::vector<RotinaCritica> rotinas_;
};

TEST_P(TrabalhoFeito, FalhaDepoisDoTrabalhoGravadoDizOQueFoiFeito) {
    const Comando& c = GetParam();
    aberta_ = c.aberta;
    const std::function<void()> preparo = c.ficha ? std::function<void()>([this, &c] {
        AbreFicha(QLatin1String(c.ficha));
    }) : std::function<void()>();
    const auto entrada = [this, &c] {
        if (c.ficha)
            DigitaNaFicha(principal_->Janela_Filha());
        Aciona(c.acao);
    };
    const auto prepara = [&] {
        Restaura();
        if (preparo) {
            EXPECT_TRUE(Executa(preparo, {})) << "o preparo não voltou";
        }
        b_.telaFalhas.caixas.clear();
        impressora_.chamadas.clear();
    };
    // The documents the printer finished: a print's work, beside the files and the database.
    const auto impressos = [this] { return impressora_.chamadas.count(QStringLiteral("F")); };

    // Before: the preparation's state; after: the command's without a fault.
    prepara();
    QStringList problemas;
    const Desfecho antes = Apura(problemas);
    // The sheet typed in and saved as the declaration closes, the command left out.
    Retrato soFicha = antes.retrato;
    const bool soFichaIgualAoComando = QLatin1String(c.acao) == QLatin1String("mnuFechar_Decla") ||
                                       QLatin1String(c.acao) == QLatin1String("cmdForms0");
    if (c.ficha) {
        prepara();
        EXPECT_TRUE(Executa([&] {
            DigitaNaFicha(principal_->Janela_Filha());
            Aciona("mnuFechar_Decla");
        }, {}));
        soFicha = Apura(problemas).retrato;
    }
    const QString fichaNaoGravada = QStringLiteral("A ficha %1 não foi gravada").arg(QLatin1String(c.ficha));
    prepara();
    ASSERT_TRUE(Executa(entrada, [this] { vfs_->Conta(); })) << "o comando sem falhas não voltou";
    const std::vector<int> fins = vfs_->TrancasAoFimDasEscritas();
    const int trancas = vfs_->Contagem(VfsFalha::Tranca);
    const QStringList textosLimpo = b_.telaFalhas.Textos();
    const qsizetype impressosLimpo = impressos();
    const Desfecho limpo = Apura(problemas);
    ASSERT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(limpo.retrato != antes.retrato || limpo.arquivos != antes.arquivos)
        << "o comando sem falhas não mudou nada: " << textosLimpo.join(QStringLiteral(" | ")).toStdString();

    // Where a sheet is saved as a command starts, the steps after its save: a save that
    // fails is the sheet's own case (its window closes all the same, and the command goes
    // on without what was typed, as the box says).
    const int primeira = c.ficha && !soFichaIgualAoComando ? fins.empty() ? trancas : fins.front() + 1 : 1;
    std::set<int> ks;
    for (int f : fins)
        if (f < trancas && f + 1 >= primeira)
            ks.insert(f + 1);
    for (int k : Caminhada::Amostra(trancas, 2))
        if (k >= primeira)
            ks.insert(k);
    int casos = 0, comProblema = 0, feitos = 0;
    for (int k : ks)
        for (bool seguintes : {false, true}) {
            if (!Caminhada::DaFatia(indice_++))
                continue;
            ++casos;
            prepara();
            QStringList p;
            if (!Executa(entrada, [&] { vfs_->ArmaTrancaDoSistema(k, EPERM, seguintes); }))
                p << QStringLiteral("o comando não voltou");
            const bool falhou = vfs_->Falhou();
            const QStringList textos = b_.telaFalhas.Textos();
            const qsizetype documentos = impressos();
            const Desfecho d = Apura(p);
            const bool depois =
                d.retrato == limpo.retrato && d.arquivos == limpo.arquivos && documentos == impressosLimpo;
            const bool comoAntes = d.retrato == antes.retrato && d.arquivos == antes.arquivos && documentos == 0;
            if (d.retrato != antes.retrato && d.retrato != limpo.retrato && d.retrato != soFicha)
                p << QStringLiteral("estado misto; difere do anterior em [%1] e do posterior em [%2]")
                         .arg(Diferencas(d.retrato, antes.retrato).join(QLatin1Char(' ')),
                              Diferencas(d.retrato, limpo.retrato).join(QLatin1Char(' ')));
            p += ArquivosDemais(d.arquivos, antes.arquivos, limpo.arquivos);
            for (const QString& t : textos) {
                if (depois && NaoFeito.match(t).hasMatch())
                    p << QStringLiteral("feito e dito não feito: [%1]").arg(t);
                if (comoAntes && Feito.match(t).hasMatch())
                    p << QStringLiteral("não feito e dito feito: [%1]").arg(t);
                if (!depois && NoFim.match(t).hasMatch())
                    p << QStringLiteral("fim não alcançado e dito alcançado: [%1]").arg(t);
                if (c.ficha && d.retrato == soFicha && t.contains(fichaNaoGravada))
                    p << QStringLiteral("ficha gravada e dita não gravada: [%1]").arg(t);
            }
            if (falhou && !depois)
                p += SemMensagemCatalogo(base_, b_.telaFalhas);
            if (const qsizetype n = CaixasDeFalha(base_, textos); n > 1)
                p << QStringLiteral("%1 caixas de falha num comando: [%2]").arg(n).arg(textos.join(QStringLiteral(" | ")));
            if (d.caixas > limpo.caixas + CaixasPorCaso)
                p << QStringLiteral("%1 caixas num caso: [%2]").arg(d.caixas).arg(textos.join(QStringLiteral(" | ")));
            feitos += depois && falhou;
            std::cout << "[ feito ] " << c.nome << " tranca " << k << " de " << trancas << (seguintes ? " em diante" : "")
                      << (depois ? ": feito" : comoAntes ? ": não feito" : ": em parte") << " ["
                      << textos.join(QStringLiteral(" | ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString()
                      << "]\n";
            if (!p.isEmpty()) {
                ++comProblema;
                ADD_FAILURE() << c.nome << " tranca " << k << " de " << trancas << (seguintes ? " em diante" : "") << ": "
                              << p.join(QStringLiteral("; ")).toStdString();
            }
        }
    std::cout << "[ falhas ] " << c.nome << ": trancas " << trancas << ", " << fins.size() << " fins de escrita; "
              << casos << " casos, " << feitos << " falhas depois do trabalho feito, " << comProblema << " com problema\n";
}

INSTANTIATE_TEST_SUITE_P(Comandos, TrabalhoFeito, ::testing::ValuesIn(Comandos),
                         [](const ::testing::TestParamInfo<Comando>& i) { return std::string(i.param.nome); });

} // namespace
