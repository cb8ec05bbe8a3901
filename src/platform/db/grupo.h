#pragma once
// The workgroup file: a small file of our own beside the database that holds the
// account name and a salted hash of its password. A workspace is made only with
// the account it names; the database is opened through the workspace.

#include "banco.h"

#include <QString>

namespace db {

// Writes a workgroup file for the account (a new random salt each time).
void EscreveArquivoGrupo(const QString& arquivo, const QString& usuario, const QString& senha);

// The workgroup account as the credential setting describes it: an alphabet and the
// 1-based positions of the characters of the password and of the user name, each
// character upper-cased (section [Credenciais]: Alfabeto, PosicoesSenha,
// PosicoesUsuario). Throws ErroGrupoAusente when the setting is missing or malformed.
struct Credenciais {
    QString usuario;
    QString senha;
};
Credenciais LeCredenciais(const QString& arquivoConfiguracao);

class AreaTrabalho {
public:
    AreaTrabalho() = default;
    // Checks the credentials against the workgroup file. Throws ErroGrupoAusente when
    // the file is missing or unreadable, ErroCredenciais when they do not match.
    static AreaTrabalho Criar(const QString& arquivoGrupo, const QString& usuario,
                              const QString& senha);
    bool Criada() const { return criada_; }
    QString Usuario() const { return usuario_; }

    // Opens a database in this workspace: shared and writable, or only read (a file
    // nothing of the program may write: Banco::AbrirParaLeitura).
    Banco OpenDatabase(const QString& arquivo, bool somenteLeitura = false);

    // Transactions of the workspace apply to the database it opened last.
    void BeginTrans() { banco_.BeginTrans(); }
    void CommitTrans() { banco_.CommitTrans(); }
    void Rollback() { banco_.Rollback(); }

private:
    bool criada_ = false;
    QString usuario_;
    Banco banco_;
};

} // namespace db
