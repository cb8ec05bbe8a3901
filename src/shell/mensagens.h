#pragma once
// Messages by code and the reporting of file and device errors.
//
// The texts live in the catalogue table CB_MENSAGENS, one per 6-digit code: the first
// two digits are the sheet number, "00" for general messages and "99" for file and
// device errors. A text may hold "#1" to "#4" for the caller's values and "##" for
// a line break.

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The caption of boxes that give none of their own.
extern QString Titulo_Aplicativo;

// "Edicao" while sheets are edited, "Menu" while a menu command runs.
extern QString Modo_Edicao;
// Set by a sheet just before it calls Mensagem: in edit mode a box shows only then.
extern bool Mensagem_Habilitada;
// True exactly while Mensagem shows a box (the folder trees ignore their events).
extern bool Exibindo_Mensagem;
// Run each time a box of Mensagem has closed, once Exibindo_Mensagem is false again:
// the sheet engine does there a save that was asked for while the box was up.
extern std::function<void()> Apos_Mensagem;

// What Mensagem asks of the main window in edit mode; installed by the main window.
struct GanchosNavegacao {
    std::function<void(bool)> habilitaNavegacao; // lock (false) or unlock (true)
    std::function<void()> marcaPastaAberta;      // record the visible folder as current
};
extern GanchosNavegacao Navegacao;

// A value for a placeholder: a text, a number or anything QVariant holds; std::nullopt
// when not given.
using ParametroMensagem = std::optional<QVariant>;

// The catalogue text of a code, or the fallback text naming the code. A failure of
// the catalogue query throws db::Erro.
QString Obtem_Mensagem(const QString& codigo);

// The prompt that Mensagem shows: the catalogue text (or the explicit text when it
// is not blank), the given values in place of "#1".."#4" (values taken in order up
// to the first one missing; inserted text is not searched again), then "##" as line
// breaks.
QString Compoe_Mensagem(const QString& codigo, const ParametroMensagem& p1 = std::nullopt,
                        const ParametroMensagem& p2 = std::nullopt,
                        const ParametroMensagem& p3 = std::nullopt,
                        const ParametroMensagem& p4 = std::nullopt,
                        const QString& textoExplicito = QString());

// Shows the message of a code with the caller's button style and returns the button
// pressed, or 0 when no box was shown. rotulo is the caller's name for the message
// (not shown). modo is the edit mode of the caller's record-list window ("GRID",
// "INCLUIR", "ALTERAR"); in edit mode the navigation stays locked after the box
// unless it is missing or "GRID".
int Mensagem(const QString& codigo, int botoes, const QString& rotulo = QString(),
             const ParametroMensagem& p1 = std::nullopt, const ParametroMensagem& p2 = std::nullopt,
             const ParametroMensagem& p3 = std::nullopt, const ParametroMensagem& p4 = std::nullopt,
             const std::optional<QString>& modo = std::nullopt,
             const QString& textoExplicito = QString());

// A failure's text in a critical box, in edit mode too: a failure is never silent, and
// is told once on its way up (Falha_A_Mostrar).
// rotulo and modo as for Mensagem.
int Mensagem_Falha(const QString& texto, const QString& rotulo = QString(),
                   const std::optional<QString>& modo = std::nullopt);

// Results of Trata_Erro_Arquivo for errors outside its table.
inline constexpr int ErroDoChamador = 2010; // no box: the caller reports the error
inline constexpr int ErroRelatado = 2002;   // reported in a box here

// Reports a file or device error by its message code ("99" and the number in four
// digits; a path not found, 76, by the text of a bad name; a permission denied, 70, by its own
// text, "991070") and returns the button pressed; callers
// retry on 6 or 4. Errors 55, 482 and 3163 return 7 whatever is pressed. Database-engine errors
// (2420 to 3625) are left to the caller (ErroDoChamador); any other error is shown here with its
// description (ErroRelatado).
int Trata_Erro_Arquivo(int numero, const QString& descricao);
// The catalogue's code of the message Trata_Erro_Arquivo shows for a file or device
// error; empty for an error outside its table.
QString Codigo_Erro_Arquivo(int numero);
// A new row refused because the list holds its most rows already (counted in the database).
QString Texto_Lista_Cheia(int limite);
// The text of that message; for an error outside the table, or with the catalogue
// unread, its description and number. The one mapping of a system error to the user's
// words: every writer's failure is shown through it.
QString Texto_Erro_Arquivo(int numero, const QString& descricao);

// The handler of a job with a cancel flag: the first error sets the flag and is
// reported; later ones are not. The pointer goes back to the default in every case.
void Trata_Erro(bool& cancela, int numero, const QString& descricao);
