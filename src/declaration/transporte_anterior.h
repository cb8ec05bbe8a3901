#pragma once
// The carry-over of a company's registration data (sheets 02 and 03) and of its assets
// abroad (sheet 55) from the previous edition's database. That edition is installed in
// a folder beside this program's folder; its database is of the same family, reached
// through its own workgroup file and credential setting, and only ever read.

#include <QString>

// Names of the previous edition's folder and files.
inline constexpr const char* NomePastaAnterior = "VORN2008";
inline constexpr const char* NomeBancoAnterior = "VORN2008.mdb";
inline constexpr const char* NomeGrupoAnterior = "/VORN2008.mdw";
inline constexpr const char* NomeCredenciaisAnterior = "VORN2008.ini";

// The previous edition's folder: a sibling of PastaPrograma named NomePastaAnterior,
// absolute and without a trailing separator.
QString Pasta_ProgramaAnterior();

// Reads the previous database: the company's declarations joined with their
// representative rows, the first one (special situation before normal year, rectifying
// before original) being the source, and the source's assets abroad, all in one reading
// under the file's read lock; the file is closed before this returns, so that no
// question the user leaves waiting holds it. Returns the folder when there is a source,
// its data then held; otherwise the empty text with nothing held. A missing file says
// nothing; a database that cannot be opened or read, or that has a journal beside it (a
// write of the previous edition interrupted or going on), is reported in a box and left
// untouched.
QString Localiza_DeclaracaoAnterior(const QString& cnpj);

// Whether the assets abroad may be carried to the new declaration (DadosNovaDeclaracao)
// from the source declaration and it has any; reads them for Recupera_BensExterior.
bool Tem_BensExteriorAnterior(const QString& pasta);

// Copies the registration columns of the source declaration into the new declaration's
// DECLARACAO and REPRESENTANTE_RESPONSAVEL rows and the four mirrored fields of
// Declaracao_Atual. The municipality is copied only for the folder that
// Localiza_DeclaracaoAnterior returned. A failure to write is reported and leaves the
// rows as they were; the declaration goes on without the carry-over. A failure that
// loses the transaction the new declaration is made in goes on to its maker, which
// tells it.
void Recupera_DadosCadastrais(qint32 novaId, const QString& pasta);

// How many assets abroad the source declaration of the company had, as read with its
// registration data; 0 for another company.
int Ler_BensExteriorAnterior(const QString& cnpj);

// Appends one PJ_BENS_EXTERIOR row to the new declaration per asset read, each with a
// new key and the previous end value (position 6) as its start value (position 5).
// A failure is reported and appends nothing; one that loses the new declaration's
// transaction goes on to its maker, as above.
void Recupera_BensExterior(qint32 novaId);

// Lets go of what was read when pasta is the folder Localiza_DeclaracaoAnterior
// returned; any other text, the empty one included, changes nothing.
void Fecha_BancoAnterior(const QString& pasta);

// Whether the previous database is open: only while the look-up reads it.
bool BancoAnterior_Aberto();
// Whether its data is held (between a successful look-up and the close).
bool Anterior_Lido();

// Fills Ano_Anterior with the operations above. Called once at start-up.
void Registra_Transporte_Anterior();
