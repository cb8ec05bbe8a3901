#pragma once
// A reader of delivery files written for the tests from the delivery layout and the
// field dictionary (its database tables and the sheet files under db/dicionario), not
// from the writer: it checks every line's code and the running chain, the header, T9
// and R9, the length of every sheet record, and every field of every record against
// the rows of the declaration in the database. It answers the problems it found.

#include <QByteArray>
#include <QString>
#include <QStringList>

QStringList Confere_Arquivo_Entrega(const QByteArray& arquivo, qint32 declaracao);
