#pragma once
// The import tests' fixture: a program folder with the built database open (from the
// delivery tests, so that the program's own writer can make the files), a run state
// over a text, and records built from the field dictionary.

#include "entrega_teste.h"

#include "import/execucao.h"

#include <QMap>
#include <QString>

#include <memory>

class ImportacaoTeste : public EntregaTeste {
  protected:
    void SetUp() override;

    // A run over the text (one character per byte), reading from its start.
    importacao::Execucao& Corrida(const QString& texto);

    // The issues of the run as "code/line/key/order" texts.
    QStringList Problemas() const;

    std::unique_ptr<importacao::Execucao> exec;
};

// A record of the sheet as the writer would make it: the key at its start, every
// field from the first mapped one blank (texts) or zeros (everything else), then the
// given fields by layout order. Its length is the sheet's record length without CR LF.
QString Registro(const QString& ficha, const QString& chave, const QMap<int, QString>& campos = {});

// The file with every check code made again over its lines as they now stand: the
// line codes, the chain in the header, the header's own code and T9's count, so that
// a changed record reaches the readers. Empty lines stay and are not counted.
QByteArray Sela(const QByteArray& arquivo);

// The lines of a file without their CR LF, and back.
QList<QByteArray> Linhas(const QByteArray& arquivo);
QByteArray Junta(const QList<QByteArray>& linhas);
