#pragma once
// The user's own choices that the program keeps between sessions, in an INI file of
// the user's settings folder: the width of the declaration's navigator, the folders
// the backup, the restore and the import last worked in, and the print set-up. The file is INI
// text as QSettings reads and writes it. One that holds what is not such text is read as far
// as it can be and replaced whole by the next change; one that cannot be written is reported
// once a session. The file is written whole once through the program's checked writer: a
// failure keeps what it held.

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The user's settings folder: $XDG_CONFIG_HOME, by default ~/.config.
QString Pasta_Configuracao_Usuario();
// The program's file there: "vorn2009/preferencias.ini".
QString Arquivo_Preferencias();

// The value kept under the key ("Secao/Nome"); an invalid QVariant when none is.
QVariant Le_Preferencia(const QString& chave);
// Keeps the value at once (the file is replaced whole, never left half-written).
// False when the file could not be written; the first such failure of a session is
// shown to the user.
bool Grava_Preferencia(const QString& chave, const QVariant& valor);

// Starts a new session of messages: the next failure to write is shown again.
void Nova_Sessao_Preferencias();

// The values kept in a section ("Secao"), by name; empty when none are.
QVariantMap Le_Preferencias(const QString& secao);
// Keeps the values as the whole section, in place of what it held, at once, as
// Grava_Preferencia does; an empty map empties the section.
bool Grava_Preferencias(const QString& secao, const QVariantMap& valores);

// The folder a dialog's folder tree starts at: the one kept under the key while it is
// still a folder, else the user's home.
QString Pasta_Inicial(const QString& chave);

// The width of the navigator: the one kept while it lies between the least and the
// most width, else the width of the screen's size: the least on an 800-pixel screen,
// and a quarter of what a wider screen has past 800 more (within the most).
int Largura_Navegador(const QVariant& guardada, int minimo, int maximo, int larguraTela);

inline const QString PreferenciaLarguraNavegador = QStringLiteral("Navegador/Largura");
// Keys of the folders last used.
inline const QString PreferenciaPastaCopia = QStringLiteral("Pastas/CopiaSeguranca");
inline const QString PreferenciaPastaRestauracao = QStringLiteral("Pastas/Restauracao");
inline const QString PreferenciaPastaImportacao = QStringLiteral("Pastas/Importacao");
// The section of the print set-up chosen in "Configurar Impressão...".
inline const QString PreferenciaImpressora = QStringLiteral("Impressora");
