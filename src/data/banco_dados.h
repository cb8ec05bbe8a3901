#pragma once
// The open database and its workspace, the program folder, the workgroup
// credentials and the small services around the database that every part of the
// program calls.

#include "data/resultado.h"
#include "platform/db/banco.h"
#include "platform/db/grupo.h"

#include <QString>
#include <QStringList>

// The program folder, without a trailing separator, and the database file in it.
extern QString PastaPrograma;
extern QString Arquivo_Banco; // "VORN2009V21.MDB"

// Opened at start-up and kept for the life of the process.
extern db::AreaTrabalho Area_Trabalho;
extern db::Banco Banco_Dados;

// The workgroup account (user 8 and password 10 characters), built from the
// setting beside the program by Monta_Credenciais.
extern QString Usuario_Banco;
extern QString Senha_Banco;

// The version the HEADER table must hold, and the two years read from it.
extern QString VersaoBanco;
extern QString AnoCalendarioAtual;
extern QString AnoExercicioAtual;

// The functional area and the running routine, shown with file errors.
extern QString ModuloAtual;
extern QString RotinaAtual;

// Names of the files beside the program.
inline constexpr const char* NomeArquivoBanco = "VORN2009V21.MDB";
inline constexpr const char* NomeArquivoGrupo = "/VORN2009V21.mdw";
inline constexpr const char* NomeArquivoCredenciais = "VORN2009V21.ini";

// Builds Senha_Banco, then Usuario_Banco, from the [Credenciais] section of the
// setting VORN2009V21.ini in PastaPrograma: the characters of the alphabet at the
// listed 1-based positions, upper-cased. A missing setting leaves both empty, and
// the workspace then refuses them.
void Monta_Credenciais();

// Makes a workspace for the workgroup file pasta + arquivoSistema (which begins
// with the separator). An empty arquivoSistema succeeds without making anything.
// A missing or unreadable workgroup file gives db::ErroGrupoAusente with the text
// that ends the program; any other failure gives its number and description.
Resultado Cria_Workspace(const QString& pasta, const QString& arquivoSistema,
                         const QString& usuario, const QString& senha, db::AreaTrabalho& area);

// Makes Area_Trabalho and opens Banco_Dados. On failure the description is the text
// that ends the program.
Resultado Abre_Banco();

// Live declarations: rows of DECLARACAO with both operation markers at 0.
int Conta_Declaracoes();

// The 62 declaration tables of a backup copy in the copy's order, at indexes 1 to
// 62 (index 0 is empty).
void Monta_Tabelas_Copia(QStringList& lista);

// The path with one trailing separator added when it has none / removed when it has
// one. Paths keep their case: the file system tells upper and lower case apart.
QString Inclui_Barra(const QString& caminho);
QString Retira_Barra(const QString& caminho);
