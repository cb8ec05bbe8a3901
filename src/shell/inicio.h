#pragma once
// The road from the program's launch to a main window ready for work: the checks of
// the machine, the repair and compaction of the database, and the logic of the main
// window's loading. Every failure on this road shows its message and makes the
// routine return the exit status of the program (non-zero); 0 means "go on".

#include "shell/ambiente.h"

#include <QString>

#include <array>

#include <sys/types.h>

inline constexpr int SaidaFalhaInicio = 1;

// Version globals, set by the main window's loading.
extern QString Versao_Programa; // "210" for version 2.1.0
extern QString Reserva_Header;  // three blanks
extern QString Data_Versao;     // "22/09/2009"
// The application's help file.
extern QString Arquivo_Ajuda;
// The folder-tree node being selected (none at start).
extern int No_Corrente;
// Month names, 9 characters right-aligned: 0 " Dezembro", 1 "  Janeiro" ... 12
// " Dezembro", 13 "  Janeiro".
extern std::array<QString, 14> Meses;

// The splash window's start of the program: program folder, single instance,
// credentials, environment checks with repair and compaction of the database, and no
// declaration open. The splash animation and the showing of the main window are the
// splash window's. One session per program folder: the start takes the folder's lock
// ("VORN2009V21.lck", the system's lock on that file) and holds it until the process
// ends, or ends with a box that says why it cannot; what follows the lock runs only
// under it.
int Inicia_Programa(Ambiente& ambiente, const QString& pastaAplicativo);

// The system calls of the lock: the opening of its file (open) and the system's lock on
// it (flock). Tests put calls of their own here, to slow a start between the two, or to
// fail one as a failing disk or a file system without locks does.
struct ChamadasTrava {
    int (*abre)(const char* caminho, int modo, mode_t permissoes);
    int (*trava)(int fd, int operacao);
};
ChamadasTrava Chamadas_Trava_Sistema();
extern ChamadasTrava Chamadas_Trava;

// Regional settings, fonts, help file, screen width; then Repara_Banco and
// Compacta_Banco. Run by Inicia_Programa under the folder's lock.
int Verifica_Ambiente(Ambiente& ambiente);

// The integrity check of the database file. Its connection stays open for the
// compaction that follows.
int Repara_Banco();

// Writes a compacted copy "NwVORN2009V21.MDB" and puts it in place of the database
// in one atomic step: at every moment a complete database stands under its name.
int Compacta_Banco();

// The logic of the main window's loading: version globals, database and workspace,
// the HEADER version and years, recovery of interrupted operations, the number of
// live declarations (into *declaracoes), month names, dictionary caches, the
// delivery folder and the guaranteed municipalities.
int Carga_Principal(int* declaracoes = nullptr);

// Adds the four municipalities that every database must hold, when missing.
void Atualiza_Municipios();

// The end of a start that fails once it may hold the folder's lock: the database's
// connections closed and the lock let go, before the box that says why. While the box
// waits, a start beside this one runs, or is told its own cause, never of a session that
// does not run.
void Encerra_Partida();

// Lets the folder's lock go, so that another instance may start (at the end of the
// process, and between tests). The lock's file stays.
void Libera_Instancia();
