// Every print job printed to a PDF file under faults of the checked writer: each system
// call of the writing failed in turn, and a medium with room for each number of bytes
// around each document's size. After every run the file that stood at the chosen name
// is byte for byte as it was, every other file in the folder is a whole PDF the user
// was told of by its path, every path told is there, and a failure reached the user as
// the catalogue's message of its file error. Run over the system printer with a PDF
// file chosen in the print set-up, as the program runs it.

#include "data/banco_dados.h"
#include "delivery/recibo_impressao.h"
#include "delivery/recibo_leitura.h"
#include "import/relatorio.h"
#include "platform/print/escolha.h"
#include "platform/print/impressora_qt.h"
#include "printing/execucao.h"
#include "printing/impressoras.h"
#include "recibo_teste.h"
#include "shell/fichas_declaracao.h"
#include "shell/frmImprimir.h"
#include "shell/impressao.h"
#include "shell/mensagens.h"
#include "shell/principal.h"
#include "shell/registros.h"
#include "support/saida_falha.h"
#include "support/sosias.h"
#include "verification/relatorio.h"
#include "verification/verificacao.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <iostream>
#include <map>
#include <vector>

namespace {

// A medium with room for `livres` bytes in each file the checked writer makes: the
// write that crosses it puts what fits, the next one fails as a full disk does.
struct MeioCheio {
    static inline qint64 livres = -1; // < 0: no limit
    static inline plataforma::ChamadasSaida antes{};
    static ssize_t Escreve(int fd, const void* dados, size_t tamanho, off_t posicao) {
        if (livres >= 0 && posicao + qint64(tamanho) > livres) {
            if (posicao >= livres) {
                errno = ENOSPC;
                return -1;
            }
            tamanho = size_t(livres - posicao);
        }
        return antes.escreve(fd, dados, tamanho, posicao);
    }
    explicit MeioCheio(qint64 n) {
        livres = n;
        antes = plataforma::Chamadas_Saida;
        plataforma::Chamadas_Saida.escreve = Escreve;
    }
    ~MeioCheio() {
        plataforma::Chamadas_Saida = antes;
        livres = -1;
    }
    MeioCheio(const MeioCheio&) = delete;
    MeioCheio& operator=(const MeioCheio&) = delete;
};

class ImpressoesEmArquivo : public ReciboTeste {
  protected:
    void SetUp() override {
        ReciboTeste::SetUp();
        Titulo_Aplicativo = QStringLiteral("VORN 2009");
        Registra_Impressoras_Fichas();
        Registra_Relatorio_Pendencias();
        importacao::Registra_Relatorio_Importacao();
        // The system printer as the start-up installs it, a PDF file chosen.
        arquivo = pdfs.filePath(QStringLiteral("impresso.pdf"));
        ASSERT_TRUE(impressao::Restaura_Escolha({{QStringLiteral("Arquivo"), arquivo}}));
        Avisa_Impressoes_Em_Arquivo();
        DefineImpressora(&sistema);
    }
    void TearDown() override {
        impressao::Documento_Em_Arquivo = nullptr;
        impressao::Esquece_Escolha();
        Trabalhos_Impressao = {};
        ReciboTeste::TearDown();
    }

  public:
    // Makes the declaration the open one, with its sheet list.
    static void Abre(qint32 id) {
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"), db::dbOpenSnapshot,
            {id});
        Carrega_Declaracao_Atual(rs);
        Monta_Fichas_Declaracao();
    }

  protected:
    QTemporaryDir pdfs;
    QString arquivo;
    impressao::ImpressoraQt sistema;
};

// The entries of the folder with their bytes.
std::map<QString, QByteArray> Conteudo(const QString& pasta) {
    std::map<QString, QByteArray> c;
    const QDir d(pasta);
    for (const QString& nome :
         d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile f(d.filePath(nome));
        c[nome] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ilegível>");
    }
    return c;
}

struct Trabalho {
    const char* nome;
    // The declaration and what the job reads, made once; the job as its window runs it.
    std::function<void(ImpressoesEmArquivo&, qint32 id, const QString& dec)> prepara;
    std::function<void(qint32 id, const QString& dec)> imprime;
    int documentos;
};

// The print jobs that write a PDF, each with what it reads and how many documents it makes.
std::vector<Trabalho> Trabalhos() {
    return {
        {"declaração", [](ImpressoesEmArquivo&, qint32, const QString&) {},
         [](qint32 id, const QString&) {
             ImpressoesEmArquivo::Abre(id);
             CancelaImpressaoDeclaracao = false;
             DeclaracoesImpressao = {id};
             ImprimeDeclaracaoCompleta = false;
             PastasImpressao.clear();
             for (const LinhaFichaDeclaracao& l : Fichas_Declaracao)
                 if (PastasImpressao.isEmpty() && !l[FD_No_Pasta].isEmpty())
                     PastasImpressao << l[FD_No_Pasta];
             Impressao_Declaracao();
         },
         1},
        {"ficha corrente", [](ImpressoesEmArquivo&, qint32, const QString&) {},
         [](qint32 id, const QString&) {
             ImpressoesEmArquivo::Abre(id);
             CancelaImpressaoDeclaracao = false;
             Ficha_Corrente = QStringLiteral("04A");
             ImprimeFichaCorrente = true;
             Impressao_Declaracao();
         },
         1},
        {"pendências da verificação",
         [](ImpressoesEmArquivo&, qint32 id, const QString&) {
             // An issue as the verification run leaves it, and the run's query.
             Banco_Dados.Execute(
                 QStringLiteral(
                     "Insert into ERRO_PENDENCIA (In_Declaracao, In_Modulo, Nu_Mensagem, "
                     "In_Mensagem, No_Mensagem, Co_Ficha, No_Descricao, No_Pasta) "
                     "Values (?, 1, '000100', '2', 'Valor inválido', '04A', "
                     "'Receita bruta', 'IRPJ')"),
                 {id});
             SQLPendencias =
                 QStringLiteral(
                     "Select * from ERRO_PENDENCIA Where In_Declaracao = %1 And In_Modulo = 1")
                     .arg(id);
         },
         [](qint32 id, const QString&) {
             ImpressoesEmArquivo::Abre(id);
             Executa_Trabalho_Impressao(ImpressaoPendencias);
         },
         1},
        {"erros da importação",
         [](ImpressoesEmArquivo&, qint32 id, const QString&) {
             Banco_Dados.Execute(
                 QStringLiteral(
                     "Insert into ERRO_PENDENCIA (In_Declaracao, In_Modulo, Nu_Mensagem, "
                     "In_Mensagem, No_Mensagem, No_Descricao, Co_Chave, CO_SEQUENCIA) "
                     "Values (?, 3, '900350', '2', 'Qualificação inválida', '23', 'R01', '00002')"),
                 {id});
         },
         [](qint32 id, const QString&) {
             ImpressoesEmArquivo::Abre(id);
             importacao::Declaracao_Pendencias = id;
             Executa_Trabalho_Impressao(ImpressaoImportacao);
         },
         1},
        {"recibo e notificação", [](ImpressoesEmArquivo&, qint32, const QString&) {},
         [](qint32, const QString& dec) { entrega::LerRecibo(QFileInfo(dec).absolutePath()); }, 2},
    };
}

TEST_F(ImpressoesEmArquivo, CadaTrabalhoSobFalhasDaGravacao) {
    const QString dec = Gravada(Escolhas(CNPJ_A, "1", "1", "1"));
    ASSERT_FALSE(dec.isEmpty());
    ASSERT_TRUE(Transmite(dec, "REC1")); // late: the receipt and its notice
    const qint32 id =
        Banco_Dados.Valor(QStringLiteral("Select Max(In_Declaracao) from DECLARACAO")).toInt();

    const std::vector<Trabalho> trabalhos = Trabalhos();

    const QByteArray anterior = "%PDF-1.4 a declaração de ontem, 32 páginas";
    const auto limpa = [&] {
        QDir(pdfs.path()).removeRecursively();
        QDir().mkpath(pdfs.path());
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(anterior);
        tela.caixas.clear();
    };
    // The problems of a run; falha: the catalogue's message the user must have been shown.
    const auto confere = [&](const QString& falha) {
        QStringList problemas;
        const auto c = Conteudo(pdfs.path());
        if (c.count(QStringLiteral("impresso.pdf")) == 0 ||
            c.at(QStringLiteral("impresso.pdf")) != anterior)
            problemas << QStringLiteral("o arquivo anterior mudou");
        const QStringList textos = tela.Textos();
        for (const auto& [nome, bytes] : c) {
            if (nome == QLatin1String("impresso.pdf"))
                continue;
            const QString caminho = QDir(pdfs.path()).filePath(nome);
            if (!textos.contains(Texto_Impresso_Em_Arquivo(caminho)))
                problemas << QStringLiteral("%1 deixado sem aviso").arg(nome);
            if (!bytes.startsWith("%PDF-") || !bytes.trimmed().endsWith("%%EOF"))
                problemas << QStringLiteral("%1 não é um PDF inteiro").arg(nome);
        }
        for (const QString& t : textos) {
            if (!t.startsWith(Texto_Impresso_Em_Arquivo(QString())))
                continue;
            const QString caminho = t.mid(Texto_Impresso_Em_Arquivo(QString()).size());
            if (!QFileInfo(caminho).isFile())
                problemas << QStringLiteral("avisado e ausente: %1").arg(caminho);
        }
        if (!falha.isEmpty() && !textos.contains(falha))
            problemas << QStringLiteral("sem a mensagem \"%1\"").arg(falha);
        return problemas;
    };

    const QString dispositivo = Compoe_Mensagem(QStringLiteral("990057"));
    const QString cheio = Compoe_Mensagem(QStringLiteral("990061"));
    int casos = 0;
    for (const Trabalho& t : trabalhos) {
        SCOPED_TRACE(t.nome);
        t.prepara(*this, id, dec);

        // A clean run: its documents, their sizes and the calls of their writing.
        teste::SaidaFalha saida;
        limpa();
        saida.Conta();
        t.imprime(id, dec);
        QStringList p = confere(QString());
        QList<qint64> tamanhos;
        for (const auto& [nome, bytes] : Conteudo(pdfs.path()))
            if (nome != QLatin1String("impresso.pdf"))
                tamanhos << bytes.size();
        ASSERT_EQ(tamanhos.size(), t.documentos)
            << tela.Textos().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(p.isEmpty()) << p.join(QStringLiteral("; ")).toStdString();
        int chamadas[teste::SaidaFalha::QtdChamadas];
        for (int k = 0; k < teste::SaidaFalha::QtdChamadas; ++k)
            chamadas[k] = saida.Contagem(teste::SaidaFalha::Chamada(k));
        ASSERT_GE(chamadas[teste::SaidaFalha::Ligacao] + chamadas[teste::SaidaFalha::RenomeacaoNova], t.documentos);

        // Each system call of the writing failing once, as a device error.
        for (int k = 0; k < teste::SaidaFalha::QtdChamadas; ++k) {
            const auto tipo = teste::SaidaFalha::Chamada(k);
            for (int n = 1; n <= chamadas[k]; ++n) {
                limpa();
                saida.Arma(tipo, n, EIO);
                t.imprime(id, dec);
                p = confere(saida.Falhou() ? dispositivo : QString());
                if (!saida.Falhou())
                    p << QStringLiteral("a falha não foi alcançada");
                ++casos;
                EXPECT_TRUE(p.isEmpty())
                    << teste::SaidaFalha::Nome(tipo) << ' ' << n << ": "
                    << p.join(QStringLiteral("; ")).toStdString() << " ["
                    << tela.Textos().join(QStringLiteral(" | ")).toStdString() << ']';
            }
        }
        saida.Conta();

        // A medium with room for fewer bytes than a document, exactly its size, or more.
        QList<qint64> livres{0};
        for (const qint64 tamanho : tamanhos)
            livres << tamanho / 2 << tamanho - 1 << tamanho << tamanho + 1;
        for (const qint64 n : livres) {
            limpa();
            {
                const MeioCheio meio(n);
                t.imprime(id, dec);
            }
            const bool falta =
                std::any_of(tamanhos.cbegin(), tamanhos.cend(), [n](qint64 s) { return s > n; });
            // The first document too large fails; a notice after a failed receipt is not printed.
            p = confere(falta ? cheio : QString());
            ++casos;
            EXPECT_TRUE(p.isEmpty())
                << n << " bytes livres: " << p.join(QStringLiteral("; ")).toStdString() << " ["
                << tela.Textos().join(QStringLiteral(" | ")).toStdString() << ']';
        }
    }
    std::cout << casos << " casos" << std::endl;
}

// Files of a user whose names look like the writer's new files, beside the PDF file
// chosen, stay byte for byte through every print job, and the job's documents are written
// and told.
TEST_F(ImpressoesEmArquivo, SosiasFicamAoLadoDoPdf) {
    const QString dec = Gravada(Escolhas(CNPJ_A, "1", "1", "1"));
    ASSERT_FALSE(dec.isEmpty());
    ASSERT_TRUE(Transmite(dec, "REC1"));
    const qint32 id = Banco_Dados.Valor(QStringLiteral("Select Max(In_Declaracao) from DECLARACAO")).toInt();
    for (const Trabalho& t : Trabalhos()) {
        SCOPED_TRACE(t.nome);
        t.prepara(*this, id, dec);
        QDir(pdfs.path()).removeRecursively();
        QDir().mkpath(pdfs.path());
        const QMap<QString, QByteArray> sosias = teste::Planta_Sosias(arquivo);
        ASSERT_FALSE(sosias.isEmpty());
        tela.caixas.clear();
        t.imprime(id, dec);
        EXPECT_EQ(teste::Sosias_Perdidas(sosias).join(QLatin1Char(' ')).toStdString(), "");
        int documentos = 0;
        for (const auto& [nome, bytes] : Conteudo(pdfs.path())) {
            const QString caminho = QDir(pdfs.path()).filePath(nome);
            if (sosias.contains(caminho))
                continue;
            ++documentos;
            EXPECT_TRUE(bytes.startsWith("%PDF-")) << nome.toStdString();
            EXPECT_TRUE(tela.Textos().contains(Texto_Impresso_Em_Arquivo(caminho))) << nome.toStdString();
        }
        EXPECT_EQ(documentos, t.documentos);
    }
}

} // namespace
