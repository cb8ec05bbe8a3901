#pragma once
// The compacted copy of the database, written on a second thread while the start-up
// checks the database on its own. The copy takes the database's name only once the
// check has passed and the account check allows it; otherwise it is removed, and the
// folder is as the start found it.

#include <QString>

#include <functional>
#include <future>

class CopiaParalela {
  public:
    CopiaParalela() = default;
    CopiaParalela(const CopiaParalela&) = delete;
    CopiaParalela& operator=(const CopiaParalela&) = delete;
    ~CopiaParalela();

    // Starts escreve, which writes the copy at novo, unless a file stands there (a
    // copy left by an interrupted compaction: it is removed at the compaction's turn,
    // which then writes the copy).
    void Comeca(const QString& novo, std::function<void()> escreve);
    bool Escrevendo() const { return copia_.valid(); }
    // Waits for the copy; its failure is thrown as the compaction's own, the copy
    // removed.
    void Conclui();
    // Waits for the copy and removes it: it is not to take the database's place.
    // Nothing it meets leaves it (it runs in the destructor too).
    void Descarta() noexcept;

  private:
    QString novo_;
    std::future<void> copia_;
};
