#pragma once
// The import tests' fixture: a program folder with the built database open (from the
// delivery tests, so that the program's own writer can make the files), a run state
// over a text, and records built from the field dictionary.

#include "entrega_teste.h"

#include "import/execucao.h"
#include "sela.h"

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

// With VORN_SEMENTES set, keeps the file (up to 200 KB) in that folder as a seed of
// the fuzz target, once as it is and once for the mode that seals it again.
void Guarda_Semente(const QByteArray& arquivo, const QString& nome);
