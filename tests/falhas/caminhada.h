#pragma once
// One operation under faults: its fixture built once and kept as a file, a run without
// faults that counts the operation's steps and takes the picture after it, then cases
// that each start from the fixture, fail one step (or kill the process), run the
// start-up recovery and check that the database is sound, that every declaration is as
// it was before the operation or as it is after it, that no file is partial and that a
// failure reached the user as a message of the catalogue.

#include "operacoes.h"
#include "support/vfs_falha.h"

#include <QStringList>

#include <functional>

class Caminhada {
  public:
    explicit Caminhada(const OperacaoFalha& op);
    ~Caminhada();
    Caminhada(const Caminhada&) = delete;
    Caminhada& operator=(const Caminhada&) = delete;

    // The run without faults; its problems (a run that does not change anything is one).
    QStringList Conta();
    int Passos(teste::VfsFalha::Operacao tipo) const { return passos_[tipo]; }
    qint64 Bytes() const { return bytes_; }
    qint64 DuracaoMs() const { return duracaoMs_; }

    // The steps to try out of n: every one when the whole walk is asked for
    // (VORN_FALHAS_TODOS set; at most `maximo` then, spread evenly), else about
    // `amostras` spread evenly; the last one always included.
    static QList<int> Amostra(int n, int amostras, int maximo = 1 << 30);
    // Whether the case of this index (counted from 0 along a walk) is this process's:
    // VORN_FALHAS_FATIA="k/n" keeps the cases whose index leaves k divided by n, so that
    // n processes share a long walk; unset, every case.
    static bool DaFatia(int indice);

    // A case failing the k-th step of the kind (once, or from then on: a disk that
    // stays full), or the file device after `limite` bytes.
    QStringList FalhaPasso(teste::VfsFalha::Operacao tipo, int k, bool seguintes);
    QStringList FalhaBytes(qint64 limite);
    // A case failing the system's calls as `arma` arms them (opens refused, a lock not
    // lowered as a write ends). Besides the checks of every case: once the disk is back
    // the session writes through the connection the operation left, and an operation
    // done whole says nothing of it undone.
    QStringList FalhaDoSistema(const std::function<void(teste::VfsFalha&)>& arma);

    // The pieces of a case, for the kill runs: the fixture put back, the operation run
    // (in a child process), the checks after the start-up recovery.
    void Restaura();
    QStringList Executa(const std::function<void()>& arma = {});
    // The same with another body in place of the operation's.
    // depois: run with the disk back, before the database closes.
    QStringList Executa(const std::function<void(Bancada&)>& corpo, const std::function<void()>& arma,
                        const std::function<QStringList()>& depois = {});
    QStringList Confere(bool falhou);
    // Where the last check found the declarations and files: 0 all before, 1 all after,
    // -1 otherwise.
    int Lado() const { return lado_; }
    bool Mudou() const { return retratoAntes_ != retratoDepois_ || arquivosAntes_ != arquivosDepois_; }

    Bancada& bancada() { return b_; }

  private:
    const OperacaoFalha& op_;
    Bancada b_;
    teste::VfsFalha vfs_;
    QString base_;
    QStringList pastas_, lidas_;
    RetratoArquivos arquivosLidos_;
    Retrato retratoAntes_, retratoDepois_;
    QList<Retrato> retratosParciais_; // after each of the operation's partial outcomes
    RetratoArquivos arquivosAntes_, arquivosDepois_;
    int passos_[teste::VfsFalha::QtdTipos] = {};
    qint64 bytes_ = 0;
    qint64 duracaoMs_ = 0;
    int lado_ = 0;
};
