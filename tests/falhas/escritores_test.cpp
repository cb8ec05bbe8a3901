// The writers of outside files under faults: each system call of the write (every
// write, the sync, the close, the rename) failed in turn, and a medium with room for
// each number of bytes around the file's size. After a failure nothing may be reported
// written, the earlier file stands byte for byte, no new file or folder is left, the
// declarations are as they were, and the failure is told by the catalogue's message for
// the error; with room enough the file is written. CI walks every system call and a
// sample of the sizes; VORN_FALHAS_TODOS=1 (scripts/falhas) every size of a window
// below the file's size and 500 sizes spread beneath it.

#include "caminhada.h"

#include "data/banco_dados.h"
#include "delivery/copia_formato.h"
#include "shell/mensagens.h"
#include "support/disco_cheio.h"
#include "support/saida_falha.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QStorageInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <iostream>

namespace {

struct Escritor {
    const char* operacao; // the row of the operations table
    const char* sucesso;  // what the user is told when the file is written
    // What the user is told when the file failed with the file error number.
    std::function<QString(const Bancada&, int numero)> mensagem;
};

const Escritor Escritores[] = {
    {"arquivo_entrega", "O Recibo será impresso somente após a transmissão da declaração.",
     [](const Bancada&, int n) { return Compoe_Mensagem(QStringLiteral("99%1").arg(n, 4, 10, QLatin1Char('0'))); }},
    {"copia_seguranca", "Declaração copiada com sucesso.",
     [](const Bancada& b, int n) {
         return n == 61 ? Compoe_Mensagem(QStringLiteral("001230"), QStorageInfo(b.Destino()).rootPath())
                        : MensagemErroArquivo(n);
     }},
};

// Every entry below the folders, folders included.
QStringList Entradas(const QStringList& pastas) {
    QStringList e;
    for (const QString& p : pastas) {
        QDirIterator it(p, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            e << it.next();
    }
    e.sort();
    return e;
}

class FalhasEscritores : public ::testing::TestWithParam<Escritor> {};

TEST_P(FalhasEscritores, NadaDadoComoGravadoQuandoFalha) {
    const Escritor& escritor = GetParam();
    const OperacaoFalha* op = Operacao(QString::fromLatin1(escritor.operacao));
    ASSERT_NE(op, nullptr);
    QElapsedTimer relogio;
    relogio.start();
    Caminhada c(*op);
    Bancada& b = c.bancada();
    Banco_Dados = db::Banco::Abrir(b.Banco());
    const QString dispositivo = escritor.mensagem(b, 57), cheio = escritor.mensagem(b, 61);
    Banco_Dados.Close();
    const QStringList pastas = op->pastas(b);

    teste::SaidaFalha saida;
    saida.Conta();
    const QStringList limpo = c.Conta();
    ASSERT_TRUE(limpo.isEmpty()) << limpo.join(QLatin1Char('\n')).toStdString();
    int passos[teste::SaidaFalha::QtdChamadas];
    for (int t = 0; t < teste::SaidaFalha::QtdChamadas; ++t)
        passos[t] = saida.Contagem(teste::SaidaFalha::Chamada(t));
    ASSERT_GT(passos[teste::SaidaFalha::Renomeacao], 0) << "o arquivo não passou pelo escritor do programa";
    qint64 tamanho = 0;
    {
        const RetratoArquivos depois = RetrataArquivos(pastas);
        c.Restaura();
        const RetratoArquivos antes = RetrataArquivos(pastas);
        for (auto it = depois.cbegin(); it != depois.cend(); ++it)
            if (antes.value(it.key()) != it.value())
                tamanho = qMax<qint64>(tamanho, it.value().size());
    }
    ASSERT_GT(tamanho, 0);
    c.Restaura();
    const QStringList entradasAntes = Entradas(pastas);

    int indice = 0, casos = 0, comProblema = 0;
    // One case: the fixture back, the operation under the fault, the checks.
    const auto caso = [&](const QString& nome, bool deveFalhar, const QString& mensagem,
                          const std::function<QStringList()> executa) {
        if (!Caminhada::DaFatia(indice++))
            return;
        ++casos;
        c.Restaura();
        QStringList problemas = executa();
        problemas += c.Confere(deveFalhar);
        const QStringList textos = b.telaFalhas.Textos();
        if (deveFalhar) {
            if (c.Lado() != 0)
                problemas << QStringLiteral("não ficou como antes");
            if (textos.contains(QString::fromUtf8(escritor.sucesso)))
                problemas << QStringLiteral("dado como gravado");
            if (!textos.contains(mensagem))
                problemas << QStringLiteral("sem a mensagem \"%1\"").arg(mensagem);
            if (Entradas(pastas) != entradasAntes)
                problemas << QStringLiteral("entradas deixadas: %1").arg(Entradas(pastas).join(QStringLiteral(", ")));
        } else if (c.Lado() != 1 || !textos.contains(QString::fromUtf8(escritor.sucesso))) {
            problemas << QStringLiteral("não gravado com espaço bastante");
        }
        if (!problemas.isEmpty()) {
            ++comProblema;
            ADD_FAILURE() << escritor.operacao << ' ' << nome.toStdString() << ": "
                          << problemas.join(QStringLiteral("; ")).toStdString() << " [" << textos.join(QStringLiteral(" | ")).toStdString()
                          << ']';
        }
    };

    // Each system call of the write failing once, as a device error.
    for (int t = 0; t < teste::SaidaFalha::QtdChamadas; ++t) {
        const auto tipo = teste::SaidaFalha::Chamada(t);
        for (int k = 1; k <= passos[t]; ++k)
            caso(QStringLiteral("%1 %2 de %3").arg(QLatin1String(teste::SaidaFalha::Nome(tipo))).arg(k).arg(passos[t]),
                 true, dispositivo, [&] {
                     saida.Arma(tipo, k, EIO);
                     QStringList p = c.Executa();
                     if (!saida.Falhou())
                         p << QStringLiteral("a falha não foi alcançada");
                     return p;
                 });
    }
    saida.Conta();

    // A medium with room for n bytes: every size of a window below the file's size, the
    // size itself and one more; beneath the window a spread.
    const bool todos = qEnvironmentVariableIsSet("VORN_FALHAS_TODOS");
    const qint64 janela = todos ? 2048 : 2;
    QList<qint64> livres;
    for (int n : Caminhada::Amostra(int(tamanho - janela), 6, 500))
        livres << n - 1;
    for (qint64 n = qMax<qint64>(0, tamanho - janela); n <= tamanho + 1; ++n)
        livres << n;
    for (qint64 n : std::as_const(livres))
        caso(QStringLiteral("%1 bytes livres para %2").arg(n).arg(tamanho), n < tamanho, cheio, [&] {
            teste::DiscoCheio disco(n);
            return c.Executa();
        });

    std::cout << "[ falhas ] " << escritor.operacao << ": " << tamanho << " bytes; chamadas escrita "
              << passos[teste::SaidaFalha::Escrita] << ", sincronia " << passos[teste::SaidaFalha::Sincronia]
              << ", ligação " << passos[teste::SaidaFalha::Ligacao] << ", fechamento " << passos[teste::SaidaFalha::Fechamento] << ", renomeação "
              << passos[teste::SaidaFalha::Renomeacao] << "; " << livres.size() << " tamanhos de disco; " << casos
              << " casos, " << comProblema << " com problema, " << relogio.elapsed() / 1000.0 << " s\n";
}

INSTANTIATE_TEST_SUITE_P(Escritores, FalhasEscritores, ::testing::ValuesIn(Escritores),
                         [](const ::testing::TestParamInfo<Escritor>& i) { return std::string(i.param.operacao); });

} // namespace
