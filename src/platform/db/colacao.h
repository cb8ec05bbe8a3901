#pragma once
// The collation of Portuguese names, registered on every connection the database
// layer opens: "... Order By No_Pais COLLATE PTBR" sorts names the way a Brazilian
// reader expects ("África do Sul" beside "Afeganistão", "Ção" after "Cao"), which
// the byte order of SQLite does not.

struct sqlite3;

namespace db {

// The name to write after COLLATE.
inline constexpr const char* ColacaoPortugues = "PTBR";

// Registers the collation on the connection; a failure throws db::Erro.
void RegistraColacoes(sqlite3* h);

} // namespace db
