// The kill runs: each writing operation of the table runs in a child process on a copy
// of its filled fixture and is killed with SIGKILL at a random moment of its run; then
// the start-up recovery runs and the same checks as the fault walks follow (the
// database sound, every declaration before or after, no partial file).
//
//   matador [--mortes N] [--semente S] [operação ...]
//
// Prints, per operation, the kills, the runs that ended before their kill and the
// mixed states found; exits non-zero when any check failed.

#include "caminhada.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Balanco {
    int mortes = 0;
    int concluidas = 0; // the run ended before its kill
    int depois = 0;     // the declarations found as after the operation
    int mistos = 0;
    int outros = 0;
};

Balanco Mata(const OperacaoFalha& op, int mortes, QRandomGenerator& sorte) {
    Balanco b;
    Caminhada c(op);
    const QStringList limpo = c.Conta();
    if (!limpo.isEmpty()) {
        std::fprintf(stderr, "%s: a execução sem falhas falhou: %s\n", op.nome, qPrintable(limpo.join("; ")));
        ++b.outros;
        return b;
    }
    // The window of the kills is the run of a child left to finish (a child starts after
    // a fork and opens the database again), and a little after it.
    c.Restaura();
    std::fflush(nullptr);
    QElapsedTimer relogio;
    relogio.start();
    const pid_t calibra = fork();
    if (calibra == 0) {
        c.Executa();
        _exit(0);
    }
    int estadoCalibra = 0;
    waitpid(calibra, &estadoCalibra, 0);
    qint64 janelaUs = qMax<qint64>(1000, relogio.nsecsElapsed() / 1000 * 11 / 10);
    const QStringList calibrado = c.Confere(false);
    if (!calibrado.isEmpty() || c.Lado() != 1) {
        std::fprintf(stderr, "%s: a execução num processo filho não chegou ao fim: %s\n", op.nome,
                     qPrintable(calibrado.join(QStringLiteral("; "))));
        ++b.outros;
        return b;
    }
    std::printf("%-18s execução de %lld ms\n", op.nome, qlonglong(janelaUs / 1100));
    for (int i = 0; i < mortes; ++i) {
        // Children slower than the measured one would all die before their end: when a
        // tenth of the kills went by without one, the window grows.
        if (i > 0 && i % 10 == 0 && b.depois == 0)
            janelaUs = janelaUs * 3 / 2;
        c.Restaura();
        std::fflush(nullptr);
        const pid_t filho = fork();
        if (filho < 0) {
            std::perror("fork");
            ++b.outros;
            break;
        }
        if (filho == 0) {
            c.Executa();
            _exit(0);
        }
        usleep(useconds_t(sorte.bounded(janelaUs)));
        kill(filho, SIGKILL);
        int estado = 0;
        waitpid(filho, &estado, 0);
        ++b.mortes;
        if (WIFEXITED(estado))
            ++b.concluidas;
        const QStringList problemas = c.Confere(false);
        if (c.Lado() == 1)
            ++b.depois;
        for (const QString& p : problemas) {
            if (p.startsWith(QLatin1String("estado misto")))
                ++b.mistos;
            else
                ++b.outros;
            std::fprintf(stderr, "%s, morte %d: %s\n", op.nome, i + 1, qPrintable(p));
        }
    }
    return b;
}

} // namespace

int main(int argc, char** argv) {
    int mortes = 10;
    quint32 semente = quint32(QRandomGenerator::system()->generate());
    QStringList nomes;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--mortes") && i + 1 < argc)
            mortes = QString::fromLocal8Bit(argv[++i]).toInt();
        else if (a == QLatin1String("--semente") && i + 1 < argc)
            semente = QString::fromLocal8Bit(argv[++i]).toUInt();
        else
            nomes << a;
    }
    if (nomes.isEmpty())
        for (const OperacaoFalha& op : Operacoes())
            nomes << QString::fromLatin1(op.nome);
    std::printf("semente %u\n", semente);
    QRandomGenerator sorte(semente);
    bool falhou = false;
    for (const QString& nome : std::as_const(nomes)) {
        const OperacaoFalha* op = Operacao(nome);
        if (!op) {
            std::fprintf(stderr, "operação desconhecida: %s\n", qPrintable(nome));
            return 2;
        }
        const Balanco b = Mata(*op, mortes, sorte);
        std::printf("%-18s %5d mortes (%d com a operação concluída, %d que terminaram antes), %d estados mistos, "
                    "%d outros problemas\n",
                    op->nome, b.mortes, b.depois, b.concluidas, b.mistos, b.outros);
        std::fflush(stdout);
        falhou = falhou || b.mistos || b.outros;
    }
    return falhou ? 1 : 0;
}
