// A command that works through several declarations in one run, as the user runs it
// through its own windows over three declarations (Todas, Ok), with the disk failing as
// the second declaration's work begins and as the last one's does, once and from then
// on. Judged against a fresh opening of the file and the folders: a box that names a
// declaration as done names one the file holds done; one that names it as not done, one
// the file holds not done; "não precisa ser feito de novo" only where all three are
// done; a failure that left work undone is told in a message of the catalogue, and a
// failure once in one box.

#include "entrega_teste.h"
#include "programa_bancada.h"

#include "shell/utilitarios.h"
#include "support/comando_falha.h"
#include "verification/verificacao.h"

#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <sqlite3.h>

#include <algorithm>
#include <iostream>
#include <optional>

namespace {

const QString CNPJ_C = QStringLiteral("11555666000122");

enum class Tipo { Exclui, Grava, Imprime, Copia, Recupera };

struct Varias {
    const char* nome;
    Tipo tipo;
    const char* acao;   // the menu item
    const char* trecho; // a statement each declaration's work steps through as often
    // Where given, the disk fails at the first step of this kind after the declaration's
    // statement, and not the statement itself.
    std::optional<teste::VfsFalha::Operacao> disco = std::nullopt;
};

void PrintTo(const Varias& c, std::ostream* os) { *os << c.nome; }

const Varias Comandos[] = {
    {"Exclui", Tipo::Exclui, "mnuExcluir_Decla", "Delete from DECLARACAO Where In_Declaracao = ?"},
    {"GravaParaEntrega", Tipo::Grava, "mnuGravar_Disq", "Select * from REPRESENTANTE_RESPONSAVEL Where"},
    {"Imprime", Tipo::Imprime, "mnuImpr_Decla", "SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"},
    // The declaration's document ended, the COMMIT of what its print stored fails as its
    // journal cannot be deleted: the document is printed all the same.
    {"ImprimeEAConfirmacaoFalha", Tipo::Imprime, "mnuImpr_Decla", "SELECT * FROM DECLARACAO WHERE In_Declaracao = ?",
     teste::VfsFalha::Apagamento},
    // Over the earlier copies: each declaration's question (001220, 001330) is read.
    {"CopiaDeSeguranca", Tipo::Copia, "mnuCopia_Seguranca", "from CB_MENSAGENS Where CO_MENSAGEM = ?"},
    {"Recupera", Tipo::Recupera, "mnuRecup_Seguranca", "from CB_MENSAGENS Where CO_MENSAGEM = ?"},
};

// The claims of a box about the declarations: those it says were done (before "mas não
// foi possível") and those it says were not (after "não chegou ao fim"), and whether it
// says that nothing remains.
struct Alegacao {
    QStringList feitas, naoFeitas;
    bool noFim = false;
};
Alegacao Le_Alegacao(const QString& texto, const QStringList& nomes) {
    Alegacao a;
    const qsizetype mas = texto.indexOf(QStringLiteral(", mas não foi possível"));
    const qsizetype fim = texto.indexOf(QStringLiteral("não chegou ao fim:"));
    for (const QString& n : nomes) {
        if (mas > 0 && texto.left(mas).contains(n))
            a.feitas << n;
        if (fim >= 0 && texto.mid(fim).contains(n))
            a.naoFeitas << n;
    }
    a.noFim = texto.contains(QStringLiteral("não precisa ser feito de novo"));
    return a;
}

class VariasDeclaracoes : public ProgramaNaBancada, public ::testing::WithParamInterface<Varias> {
  protected:
    void SetUp() override {
        ProgramaNaBancada::SetUp();
        // The verification's checks of the sheets find nothing: every declaration can be
        // written for delivery.
        for (EtapaVerificacao& e : Etapas_Verificacao())
            rotinas_.push_back(std::exchange(e.rotina, RotinaCritica()));
        passos_ = Confirmacoes;
        passos_[QStringLiteral("frmConfirma_Exclusao")] = [](QWidget* w) { Clica(w, "cmdTodas"); };
        passos_[QStringLiteral("frmGerar_Decla")] = [](QWidget* w) {
            Clica(w, "cmdTodas");
            Clica(w, "cmdOK");
        };
        // Each declaration, once judged: Gravar where it can be written, else Cancelar.
        passos_[QStringLiteral("frmConfirmaGerar")] = [](QWidget* w) {
            QPointer<QWidget> janela = w;
            for (int i = 0; i < 3; ++i) {
                if (!teste::Espera([&] {
                        return !janela || !janela->isVisible() ||
                               janela->findChild<QWidget*>(QStringLiteral("panBotoes"))->isVisible();
                    }) ||
                    !janela || !janela->isVisible())
                    return;
                auto* gravar = janela->findChild<QPushButton*>(QStringLiteral("cmdGravar"));
                QTest::mouseClick(gravar->isEnabled() ? gravar : janela->findChild<QPushButton*>(QStringLiteral("cmdCancelar")),
                                  Qt::LeftButton);
            }
        };
        for (const QString& cnpj : {CNPJ_A, CNPJ_B, CNPJ_C})
            nomes_ << Nome_Da_Declaracao(cnpj, QStringLiteral("0"), QStringLiteral("0"));
    }
    void TearDown() override {
        ProgramaNaBancada::TearDown();
        for (size_t i = 0; i < rotinas_.size(); ++i)
            Etapas_Verificacao()[i].rotina = rotinas_[i];
    }

    // Two more declarations, each with its copy written before it was filled in (as the
    // bench's own), so that a copy written now and a restore both change something.
    void Prepara() override {
        Completa_Identificacao(id_);
        for (const QString& cnpj : {CNPJ_B, CNPJ_C}) {
            const qint32 id = b_.Cria(Escolhas(cnpj, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")));
            b_.Grava(id);
            b_.Preenche(id);
            b_.Identifica(id);
            Completa_Identificacao(id);
            Como_Janelas(id);
        }
    }

    // The live declaration of each CNPJ, as the database now holds them (0: none).
    QList<qint64> Ids() {
        QList<qint64> ids;
        for (const QString& cnpj : {CNPJ_A, CNPJ_B, CNPJ_C})
            ids << Banco_Dados
                       .Valor(QStringLiteral("Select In_Declaracao from DECLARACAO Where Nu_CNPJ = ? And In_Operacao = 0 "
                                             "And In_Decla_Excluida = 0"),
                              {cnpj})
                       .toLongLong();
        return ids;
    }

    // Whether each declaration's work is done, read from the file and the folders as a
    // new session finds them, and the documents printed.
    QList<bool> Feitas(const Desfecho& d, const QList<qint64>& antes) {
        QList<bool> feitas;
        const QList<qint64> ids = Ids();
        QStringList documentos;
        QString doc;
        for (const QString& c : std::as_const(impressora_.chamadas)) {
            if (c == QLatin1String("F"))
                documentos << doc;
            if (c == QLatin1String("F") || c == QLatin1String("A"))
                doc.clear();
            else
                doc += c + QLatin1Char('\n');
        }
        for (int j = 0; j < 3; ++j) {
            const QString digitos = QList<QString>{CNPJ_A, CNPJ_B, CNPJ_C}[j];
            const auto arquivo = [&](const QString& pasta, const RetratoArquivos& r) {
                for (auto it = r.cbegin(); it != r.cend(); ++it)
                    if (it.key().startsWith(pasta) && QFileInfo(it.key()).fileName().startsWith(digitos))
                        return it.value();
                return QByteArray();
            };
            switch (GetParam().tipo) {
            case Tipo::Exclui:
                feitas << (ids[j] == 0);
                break;
            case Tipo::Recupera:
                feitas << (ids[j] != 0 && ids[j] != antes[j]);
                break;
            case Tipo::Grava:
                feitas << !arquivo(QDir(b_.Programa()).filePath(QStringLiteral("Declaracoes Gravadas")), d.arquivos).isEmpty();
                break;
            case Tipo::Copia:
                feitas << (arquivo(b_.Destino(), d.arquivos) != arquivo(b_.Destino(), arquivosAntes_));
                break;
            case Tipo::Imprime:
                feitas << std::any_of(documentos.begin(), documentos.end(),
                                      [&](const QString& t) { return t.contains(nomes_[j]); });
                break;
            }
        }
        return feitas;
    }

    QStringList nomes_; // A, B and C as the boxes name them
    std::vector<RotinaCritica> rotinas_;
};

TEST_P(VariasDeclaracoes, FalhaNaSegundaENaUltimaDizAsFeitasEAsQueFaltam) {
    const Varias& c = GetParam();
    const auto entrada = [this, &c] {
        QAction* a = Acao(QLatin1String(c.acao));
        ASSERT_NE(a, nullptr) << c.acao;
        a->trigger();
    };
    // The run without a fault: every declaration done, and the statement's steps for
    // each.
    Restaura();
    const QList<qint64> antes = Ids();
    impressora_.chamadas.clear();
    int porDeclaracao = 0;
    {
        teste::ComandoFalha conta;
        conta.Arma(teste::ComandoFalha::Passo, c.trecho, 1 << 30, SQLITE_IOERR_READ);
        ASSERT_TRUE(Executa(entrada, {})) << "o comando sem falhas não voltou";
        ASSERT_EQ(conta.Contagem() % 3, 0) << conta.Contagem();
        porDeclaracao = conta.Contagem() / 3;
    }
    ASSERT_GT(porDeclaracao, 0);
    QStringList problemas;
    const QStringList textosLimpo = b_.telaFalhas.Textos();
    const Desfecho limpo = Apura(problemas);
    ASSERT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(Feitas(limpo, antes), (QList<bool>{true, true, true}))
        << textosLimpo.join(QStringLiteral(" | ")).toStdString();

    int comProblema = 0;
    for (int qual : {2, 3})
        for (bool seguintes : {false, true}) {
            Restaura();
            impressora_.chamadas.clear();
            QStringList p;
            bool falhou = false;
            {
                teste::ComandoFalha falha;
                const int k = porDeclaracao * (qual - 1) + 1;
                if (!Executa(entrada, [&] {
                        if (c.disco) {
                            falha.AoChegar(teste::ComandoFalha::Passo, c.trecho, k, [this, &c, seguintes] {
                                vfs_->Arma(*c.disco, 1, VfsFalha::CodigoDe(*c.disco), seguintes);
                            });
                            return;
                        }
                        falha.Arma(teste::ComandoFalha::Passo, c.trecho, k, SQLITE_IOERR_READ);
                        // From then on: every read of the disk after it fails too.
                        if (seguintes)
                            falha.AoChegar(teste::ComandoFalha::Passo, c.trecho, k, [this] {
                                vfs_->Arma(VfsFalha::Leitura, 1, VfsFalha::CodigoDe(VfsFalha::Leitura), true);
                            });
                    }))
                    p << QStringLiteral("o comando não voltou");
                falhou = c.disco ? vfs_->Falhou() : falha.Falhou();
            }
            if (!falhou)
                p << QStringLiteral("a falha não aconteceu");
            const QStringList textos = b_.telaFalhas.Textos();
            const Desfecho d = Apura(p);
            const QList<bool> feitas = Feitas(d, antes);
            for (const QString& t : textos) {
                const Alegacao a = Le_Alegacao(t, nomes_);
                for (int j = 0; j < 3; ++j) {
                    if (a.feitas.contains(nomes_[j]) && !feitas[j])
                        p << QStringLiteral("%1 não feita e dita feita: [%2]").arg(nomes_[j], t);
                    if (a.naoFeitas.contains(nomes_[j]) && feitas[j])
                        p << QStringLiteral("%1 feita e dita não feita: [%2]").arg(nomes_[j], t);
                }
                if (a.noFim && feitas.contains(false))
                    p << QStringLiteral("fim não alcançado e dito alcançado: [%1]").arg(t);
            }
            if (feitas.contains(false))
                p += SemMensagemCatalogo(base_, b_.telaFalhas);
            if (const qsizetype n = CaixasDeFalha(base_, textos); !seguintes && n > 1)
                p << QStringLiteral("%1 caixas para uma falha").arg(n);
            const char* modo = seguintes ? " em diante" : "";
            std::cout << "[ várias ] " << c.nome << " na " << qual << "ª" << modo << ": feitas " << feitas[0]
                      << feitas[1] << feitas[2] << " ["
                      << textos.join(QStringLiteral(" | ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString()
                      << "]\n";
            if (!p.isEmpty()) {
                ++comProblema;
                ADD_FAILURE() << c.nome << " na " << qual << "ª" << modo << ": "
                              << p.join(QStringLiteral("; ")).toStdString();
            }
        }
    std::cout << "[ falhas ] " << c.nome << ": " << comProblema << " casos com problema\n";
}

INSTANTIATE_TEST_SUITE_P(Comandos, VariasDeclaracoes, ::testing::ValuesIn(Comandos),
                         [](const ::testing::TestParamInfo<Varias>& i) { return std::string(i.param.nome); });

// Two failures in a row in one command: Ok in its window fails (the window stays), Ok
// again works and closes it, and the disk fails from then on as the main window shows
// what was chosen (Abrir) or made (Nova). The failure after the window is told all the
// same, after the one in it, and with what the window stored.
class FalhaDepoisDaJanela : public ProgramaNaBancada {};

TEST_F(FalhaDepoisDaJanela, DitaDepoisDeOutraFalhaNaJanela) {
    const auto lendo = [this](bool seguintes) {
        vfs_->Arma(VfsFalha::Leitura, 1, VfsFalha::CodigoDe(VfsFalha::Leitura), seguintes);
    };
    qsizetype naJanela = -1; // the boxes when the window closed
    bool ficou = false;      // the window stayed after the first Ok
    // The two presses of Ok, the first with the next read failing once.
    const auto duasVezes = [&](QWidget* w, const char* ok) {
        QPointer<QWidget> janela = w;
        lendo(false);
        Clica(w, ok);
        ficou = janela && janela->isVisible();
        if (!ficou)
            return;
        Clica(w, ok);
        naJanela = b_.telaFalhas.caixas.size();
        if (!janela || !janela->isVisible())
            lendo(true);
    };
    const struct {
        const char* acao;
        const char* janela;
        PassoJanela passo;
        const char* feito; // what the box after the window begins with
    } casos[] = {
        {"mnuAbrir_Decla", "frmAbrir_Decla",
         [&](QWidget* w) {
             ClicaLinha(w->findChild<QTableView*>(QStringLiteral("grdAbrir")), 0);
             duasVezes(w, "cmdOk");
         },
         nullptr},
        {"mnuNova_Decla", "frmNova",
         [&](QWidget* w) {
             Escolhe_Nova(w, CNPJ_B, QStringLiteral("1"));
             duasVezes(w, "cmdOK");
         },
         "A declaração foi incluída, mas não foi possível"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        Restaura();
        naJanela = -1;
        passos_ = {{QLatin1String(c.janela), c.passo}};
        ASSERT_TRUE(Executa(c.acao, {}));
        const QStringList textos = b_.telaFalhas.Textos();
        std::cout << "[ janela ] " << c.acao << " ["
                  << textos.join(QStringLiteral(" | ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString()
                  << "]\n";
        EXPECT_TRUE(ficou) << textos.join(QStringLiteral(" | ")).toStdString();
        ASSERT_GE(naJanela, 1) << "a janela não fechou: " << textos.join(QStringLiteral(" | ")).toStdString();
        ASSERT_GT(textos.size(), naJanela) << "a falha depois da janela não foi dita: "
                                           << textos.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(CaixasDeFalha(base_, textos.mid(0, naJanela)), 1) << textos.join(QStringLiteral(" | ")).toStdString();
        if (c.feito)
            EXPECT_TRUE(textos[naJanela].startsWith(QString::fromUtf8(c.feito))) << textos[naJanela].toStdString();
        else
            EXPECT_EQ(CaixasDeFalha(base_, {textos[naJanela]}), 1) << textos[naJanela].toStdString();
    }
}

} // namespace
