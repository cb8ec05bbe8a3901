#pragma once
// Test support: SQLite's calls that prepare a statement, step it or run a text
// (sqlite3_prepare_v2, sqlite3_step, sqlite3_exec) failing on purpose. The test
// executables are linked with those calls wrapped (tests/support/CMakeLists.txt); the
// wrappers pass every call through to SQLite until a rule is armed. A rule names a piece
// of the statement's text: the k-th call of its kind on a text that holds the piece,
// counted from the arming, fails with the given code without reaching SQLite, once or on
// that call and every later one. Failures the engine would give and the disk cannot:
// a statement refused while the schema is read, a COMMIT or ROLLBACK that does not
// take place and leaves the transaction open.

#include <QByteArray>

#include <functional>

#include <vector>

namespace teste {

class ComandoFalha {
  public:
    enum Chamada { Preparo, Passo, Execucao };

    ComandoFalha();
    ~ComandoFalha(); // disarms every rule
    ComandoFalha(const ComandoFalha&) = delete;
    ComandoFalha& operator=(const ComandoFalha&) = delete;

    // Adds a rule (k >= 1).
    void Arma(Chamada chamada, const QByteArray& trecho, int k, int codigo, bool seguintes = false);
    // Runs the action as the k-th call of the kind on a text holding the piece begins,
    // the call then going through (a disk that starts failing right there, armed by the
    // action on the failing file system). Counted as a rule.
    void AoChegar(Chamada chamada, const QByteArray& trecho, int k, std::function<void()> acao);
    // The next commit failing on the disk, and every rollback after it not taking
    // place: the transaction stands in the engine until the layer closes the connection.
    void ArmaConfirmacaoSemDesfazimento();
    void Desarma();
    // Calls of the rule's kind on texts holding its piece since it was armed.
    int Contagem(size_t regra = 0) const;
    // Whether a rule made a call fail since the last arming.
    bool Falhou() const;

    // Called by the wrappers: the code the call fails with, or SQLITE_OK.
    static int Antes(Chamada chamada, const char* texto, int tamanho);
};

} // namespace teste
