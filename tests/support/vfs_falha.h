#pragma once
// Test support: a file system for SQLite that fails on purpose. It wraps the default
// one and, once armed, makes the k-th write, sync, truncate, delete or read (counted
// over every file SQLite opens: database, journals, temporary files) fail with the
// given code; the failure happens once, or on that operation and every later one of its
// kind (a disk that stays full). It counts the steps of each kind, so that a run that
// succeeds tells how many steps a fault walk has to try. While it lives it is the
// default, so that a database opened in the meantime goes through it; close those
// databases before it ends. The counts hold for connections on other threads too (the
// start-up writes its compacted copy beside its check).
//
// A read can also fail the way a disk makes it fail: the read reaches the real file
// system of SQLite, whose call to the system fails with the given error number (EIO for
// a sector that cannot be read), and SQLite answers as it does to the system; with EIO
// its unix file system reports SQLITE_IOERR_CORRUPTFS, and a statement ends with
// SQLITE_CORRUPT. So can the opening of a file (a journal: SQLITE_CANTOPEN), the
// taking of a lock on one (EPERM: SQLITE_PERM) and the lowering of one as a write ends
// (the last step of a COMMIT, its journal already gone), each counted by SQLite's
// calls; and the system's own opens, counted one by one (SQLite's unix file system
// opens a file again read-only when the system refuses to open it for writing), a few
// in a row. The system's stat of a file can fail by the file's name, for SQLite (which
// asks so whether a journal is there) and for the rest of the process alike. And what
// another program does right after a failure can be run at that moment.

#include <sqlite3.h>

#include <QByteArray>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace teste {

class VfsFalha {
public:
    // The fault walks take the kinds before QtdOperacoes. The opening of a file, its
    // lock taken and let go, and the system's own open calls, which fail the way the
    // system makes them fail, come after.
    enum Operacao {
        Escrita, Sincronia, Truncagem, Apagamento, Leitura, QtdOperacoes,
        Abertura = QtdOperacoes, Tranca, Destranca, AberturaNoSistema, QtdTipos
    };

    VfsFalha();
    ~VfsFalha();
    VfsFalha(const VfsFalha&) = delete;
    VfsFalha& operator=(const VfsFalha&) = delete;

    // Counts from zero again; the k-th operation of the kind from now fails (k >= 1).
    void Arma(Operacao operacao, int k, int codigo, bool seguintes = false);
    // Counts from zero again; the k-th read from now fails in the system with the error
    // number (errno), answered by SQLite's own file system.
    void ArmaLeituraDoSistema(int k, int numeroErro, bool seguintes = false);
    // The same for the k-th write (EIO: a write the disk refuses).
    void ArmaEscritaDoSistema(int k, int numeroErro, bool seguintes = false);
    // The same for the k-th opening of a file (the system's open failing) and the k-th
    // lock taken or raised on one (the system's lock refused; releasing one is not
    // counted).
    void ArmaAberturaDoSistema(int k, int numeroErro, bool seguintes = false);
    void ArmaTrancaDoSistema(int k, int numeroErro, bool seguintes = false);
    // The k-th lock lowered to a shared one as a write ends (its COMMIT or rollback), the
    // system refusing every step of it; a lock released from shared is not counted.
    void ArmaDestrancaDoSistema(int k, int numeroErro, bool seguintes = false);
    // The k-th call of the system's open from now on and the vezes - 1 after it fail
    // with the error number (a file's open, SQLite's read-only retry of it, the next
    // file's), then the disk is back.
    void ArmaAberturasNoSistema(int k, int vezes, int numeroErro);
    // The system's stat of every file whose name ends with the suffix fails with the
    // error number from now until Desarma; the counts and the failure armed stay.
    void ArmaEstadoDoSistema(const QByteArray& sufixo, int numeroErro);
    // Runs the action once, after the failure armed has happened, when a connection next
    // lets go of its lock on a file whole (its statement over, the file free): what
    // another program does right then. The action may open and write the same file.
    void DepoisDaFalha(std::function<void()> acao);
    // Counts from zero again and fails nothing.
    void Conta() { Arma(Escrita, 0, SQLITE_OK); }
    // No more failures, stat included; the counts go on.
    void Desarma();
    // Operations of the kind since the last arming (or since it was made).
    int Contagem(Operacao operacao) const { return contagem_[operacao]; }
    // The error code SQLite gives for a failure of the kind.
    static int CodigoDe(Operacao operacao);
    static const char* Nome(Operacao operacao);
    // Whether an operation failed since the last arming.
    bool Falhou() const { return falhou_; }
    // The locks taken since the last arming when each write ended (its lock lowered to a
    // shared one, at its COMMIT or rollback), in order: lock k + 1 is the first one a
    // statement takes after that write, the program's first read of what it wrote.
    std::vector<int> TrancasAoFimDasEscritas() const;

    // Called by the wrapped files.
    int Antes(Operacao operacao);
    // Called by the system's calls of SQLite's file system: the error number the call
    // fails with, 0 when it goes through.
    int NaChamada(Operacao operacao) { return Antes(operacao) != SQLITE_OK ? erroSistema_.load() : 0; }
    // The error number the system gives a failing read or write; 0 when it fails in
    // SQLite's terms (the code given to Arma).
    int ErroDoSistema() const { return erroSistema_; }
    // Called when a file's lock is let go whole.
    void Solto();

private:
    void ArmaDoSistema(Operacao operacao, int k, int numeroErro, bool seguintes);
    sqlite3_vfs vfs_{};
    sqlite3_vfs* base_ = nullptr;
    std::atomic<int> contagem_[QtdTipos] = {};
    Operacao armada_ = Escrita;
    int k_ = 0; // 0: not armed
    int ultimo_ = 0; // the last operation that fails
    int codigo_ = SQLITE_IOERR;
    std::atomic<int> erroSistema_ = 0;
    std::atomic<bool> falhou_ = false;
    std::function<void()> depoisDaFalha_;
    mutable std::mutex fins_;
    std::vector<int> trancasAoFim_;
};

} // namespace teste
