#pragma once
// The one way the program writes a file that others read (the delivery file, a backup
// copy, the settings, the workgroup file, a PDF): the whole file goes to a new file beside
// its place (made without a name where the file system allows, named
// ".name.vorn-novo-<process>-XXXXXX" otherwise, the name cut to fit), is written to the
// disk and only then put at its name. Every write, the last one that empties the buffer
// included, the sync and the naming are checked; whatever fails, the file that stood at
// the name stays as it was and the new file is removed. A failure carries the file error
// number that the file-error dialog maps to its message (61 disk full, 57 device error,
// 70 permission denied, ...).
//
// A file that replaces another gets such a name and is renamed onto its name. A file
// that never replaces another (a PDF) is put at the first free one of its names: the
// unnamed file linked straight to it, the named one renamed without replacing (where
// the file system has no such rename, given a second name; where it has no second names
// either, renamed over an empty file made at a free name); a name taken meanwhile, by
// anyone, sends it to the next. The writer holds its new file while it lives, and a new
// file that another held before the writer did is not its own: it is left as it is and
// another is made. What a write killed between naming its new file and putting it in
// place left beside the file is removed by the next write to that name once its process
// is gone and nobody holds it; so is what a write of this process could not remove (a
// medium gone), once none of its writes has it. No other file goes, whatever its name.
//
// The folders such a file goes into are made by Cria_Pasta, checked the same way.
//
// The system calls go through Chamadas_Saida, so that tests can fail any of them.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <sys/types.h>

namespace plataforma {

struct ChamadasSaida {
    int (*abre)(const char* caminho, int modo, mode_t permissoes);
    ssize_t (*escreve)(int fd, const void* dados, size_t tamanho, off_t posicao);
    int (*sincroniza)(int fd);
    int (*liga)(int fd, const char* nome); // names a file made without a name
    int (*fecha)(int fd);
    int (*renomeia)(const char* de, const char* para);
    // Renames only where nothing stands at para (-1 with errno EEXIST otherwise; EINVAL
    // where the file system has no such rename).
    int (*renomeiaNova)(const char* de, const char* para);
    // A second name para for the named file de (EPERM where the file system has none).
    int (*ligaNome)(const char* de, const char* para);
    int (*criaPasta)(const char* caminho, mode_t permissoes);
    int (*apaga)(const char* caminho); // removes the writer's new file by its name
};
// The calls of the system: open, pwrite, fsync, linkat, close, rename, renameat2 with
// RENAME_NOREPLACE, link, mkdir, unlink.
ChamadasSaida Chamadas_Saida_Sistema();
extern ChamadasSaida Chamadas_Saida;

struct FalhaGravacao {
    int numero = 0; // the file error number
    QString descricao;
};

// The file error number of a system error (errno) of a write, or of the opening or the
// renaming of the new file or the making of a folder (abrindo: errors of the path then)
// in the folder of caminho.
FalhaGravacao Falha_Do_Sistema(int erro, bool abrindo, const QString& caminho);

// Whether the entry at caminho is what a write to the file alvo (a name in the same
// folder) left between naming its new file and putting it in place, and so what the
// next write to alvo removes: a regular file with the writer's name for a new file of
// alvo, of a writing process that no longer runs here (or of this one, when none of its
// writes has that file), which no process holds. The same test as that write's, made at
// this moment; anything else (the new file of a write that runs, one another holds, a
// folder or a link of such a name) is no leftover.
bool E_Sobra_Do_Escritor(const QString& caminho, const QString& alvo);

class ArquivoNovo {
  public:
    // A file put at caminho, over the file that stands there.
    explicit ArquivoNovo(const QString& caminho);
    // A file put at the first of nome(1), nome(2), ... (names in one folder) at which
    // nothing stands, not even a link; it never replaces anything. An empty name ends
    // the names: with every one taken the write fails as a path error (75).
    explicit ArquivoNovo(std::function<QString(int)> nome);
    // A file not completed is given up.
    ~ArquivoNovo();
    ArquivoNovo(const ArquivoNovo&) = delete;
    ArquivoNovo& operator=(const ArquivoNovo&) = delete;

    // Begins a new file. The file itself is created beside the place only when its
    // first bytes leave the buffer, so that a program killed while it composes them
    // leaves nothing behind. False with Falha() set.
    bool Abre();
    // Puts the bytes at a 0-based position of the new file (kept in a buffer while they
    // follow each other). False with Falha() set.
    bool Poe(qint64 posicao, const QByteArray& bytes);
    // The buffer written, the file synced and closed, then put at its name. False
    // with Falha() set: the new file is gone and the name holds what it held.
    bool Conclui();
    // Where the file was put (the name given, or the free one found).
    const QString& Caminho() const { return caminho_; }
    // Gives the new file up: closed and removed.
    void Descarta();

    const std::optional<FalhaGravacao>& Falha() const { return falha_; }

  private:
    bool Falhou(int erro, bool abrindo = false);
    bool Escreve(const char* dados, qsizetype tamanho, qint64 posicao);
    bool Descarrega();
    bool Cria();
    bool Nome_Livre(const std::function<int(const char*)>& faz);
    bool Poe_Em_Nome_Livre();
    void Remove_Sobras() const;
    bool Segura(const char* nome);
    void Solta();

    QString caminho_;
    std::function<QString(int)> nomes_; // the names of a file that replaces nothing
    bool aberto_ = false;
    QByteArray temporario_; // the new file's name, encoded
    int fd_ = -1;
    int trava_ = -1; // holds the new file until it is in place or gone
    QByteArray buffer_;
    qint64 inicioBuffer_ = 0;
    std::optional<FalhaGravacao> falha_;
};

// A whole file at once: ArquivoNovo opened, the bytes put, completed. nullopt when the
// file stands.
std::optional<FalhaGravacao> Grava_Arquivo_Novo(const QString& caminho, const QByteArray& bytes);
// The same for a file that replaces nothing, at the first free one of its names; posto is
// where it went.
std::optional<FalhaGravacao> Grava_Arquivo_Novo(const std::function<QString(int)>& nome, const QByteArray& bytes,
                                                QString& posto);

// Gives the file open at fd the owner, group and permissions of the regular file at
// antigo, whose place it is to take: the users of the file before it (a database the users
// of a folder share, a file opened to a group) are its users. The owner only where this
// user may give a file away, the group where it is one of this user's; what the system
// refuses stays as the file was made. Nothing where no regular file stands at antigo.
void Herda_Permissoes(int fd, const QString& antigo);

// Makes the folder and those of its parents that are missing (a folder already there
// is kept as it is). The folders made are added to feitas, outermost first. nullopt
// when the folder stands; otherwise the file error number of the failure (61 disk full,
// 70 permission denied, 75 a file in the way, 76 a file as one of its parents), and the
// folders this call made are removed again.
std::optional<FalhaGravacao> Cria_Pasta(const QString& caminho, QStringList* feitas = nullptr);
// Removes the folders Cria_Pasta made (as it listed them), innermost first, each only
// while it is empty: what a write that did not end made is not left behind.
void Remove_Pastas(const QStringList& feitas);

} // namespace plataforma
