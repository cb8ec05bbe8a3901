#pragma once
// The user's words for a failure of the database (the mapping lives with the other
// messages, in mensagens.cpp).

#include <QString>

#include <exception>

namespace db {
class Erro;
}

// The text a user reads for a failure of the database layer: the layer's own texts as
// they are (a disk or lock failure carries the catalogue's already); a failure the
// engine told in its own English words by the catalogue's text of its kind ("009040" a
// damaged database, "009050" a file or folder that cannot be written, "009000" any
// other). No engine text reaches a box: every database failure shown comes through here.
QString Texto_Erro_Banco(const db::Erro& erro);
// The same for a failure caught as any exception: a database failure as above, any
// other by its own text.
QString Texto_Da_Excecao(const std::exception& falha);

// What happened, without the advice that follows it in the catalogue's text ("repita a
// operação"): the first line of the text of the failure.
QString Motivo_Da_Falha(const std::exception& falha);

// A row of a list was stored or deleted and the list could not be read again after it
// ("001480"). The catalogue's text is read before the writes begin, since a failing disk
// may not let it be read after (the layer's own words when even that read fails);
// the box composed from it says what was done (feito: "gravado", "excluído"), why the
// list could not be shown (what failed, never to repeat), and that the list is read
// again when it is next used.
QString Aviso_Lista_Nao_Relida();
QString Texto_Lista_Nao_Relida(const QString& aviso, const QString& feito, const std::exception& falha);
inline const QString CodigoListaNaoRelida = QStringLiteral("001480");

// Work the file holds and a later step of the same command that failed ("001490"): what
// was done, the step that could not be done and why (what failed, never to repeat), and
// that it need not be done again; where the command had not reached its end, what
// remains to be done instead (`falta`, "001491"). The catalogue's texts are read as the
// main window loads (Carrega_Texto_Feito), since the disk that fails the step may not let
// them be read then; the words below serve until they are, or when they cannot be.
QString Texto_Feito_Mas(const QString& feito, const QString& etapa, const QString& motivo,
                        const QString& falta = QString());
void Carrega_Texto_Feito();
inline const QString CodigoFeitoMas = QStringLiteral("001490");
inline const QString CodigoFeitoSemFim = QStringLiteral("001491");
