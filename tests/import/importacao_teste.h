#pragma once
// The import tests' fixture: a program folder with the built database open (from the
// delivery tests, so that the program's own writer can make the files), a run state
// over a text, and records built from the field dictionary.

#include "entrega_teste.h"

#include "import/execucao.h"
#include "import/importacao.h"
#include "sela.h"
#include "verification/verificacao.h"

#include <QMap>
#include <QString>

#include <memory>
#include <vector>

// The verification run as the program's start-up registers it: its steps (the legal
// limits, the checks of the lists, of the operations abroad and of IPI) and the
// gross-revenue total of the special sheets; what it replaced is put back when it goes.
class VerificacaoRegistrada {
  public:
    VerificacaoRegistrada();
    ~VerificacaoRegistrada();
    VerificacaoRegistrada(const VerificacaoRegistrada&) = delete;
    VerificacaoRegistrada& operator=(const VerificacaoRegistrada&) = delete;

  private:
    std::vector<EtapaVerificacao> etapas;
};

class ImportacaoTeste : public EntregaTeste {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A run over the text (one character per byte), reading from its start.
    importacao::Execucao& Corrida(const QString& texto);

    // The issues of the run as "code/line/key/order" texts.
    QStringList Problemas() const;

    // Imports the bytes from a file of the test's folder.
    importacao::ResultadoImportacao Importa_Bytes(const QByteArray& bytes);
    // The issues the import left in the list, as "code line key order" texts.
    QStringList Problemas_Gravados();

    // Opens the declaration and verifies it (the run registered): its issues as "code
    // level sheet sequence" texts.
    QStringList Verifica(qint32 id);
    // The errors (level "2") among those issues.
    static QStringList Erros(const QStringList& pendencias);

    // Imports the file into a fresh database, which stays open as Banco_Dados until the
    // test ends or Volta_Ao_Banco; boxes recorded from the run's start.
    importacao::ResultadoImportacao Importa_Em_Banco_Novo(const QString& caminho);
    // Opens the test's own database again.
    void Volta_Ao_Banco();

    std::unique_ptr<importacao::Execucao> exec;
    std::unique_ptr<teste::PastaPrograma> pastaImportacao; // the fresh database of an import
};

// A record of the sheet as the writer would make it: the key at its start (a key of
// type and order alone gets CNPJ_A, normal and original after it, as the writer puts
// the declarant there), every
// field from the first mapped one blank (texts) or zeros (everything else), then the
// given fields by layout order. Its length is the sheet's record length without CR LF.
QString Registro(const QString& ficha, const QString& chave, const QMap<int, QString>& campos = {});

// The choices with the two yes/no questions of the company's data answered "Não"
// where its window asks them (every kind of assessment but the third; the RTT option
// not for form 3 either), as a user must answer them before the file is written.
RegNovaDeclaracao Respondida(RegNovaDeclaracao d);

// What the filler leaves as no window would, set as a user types it: the company's
// registration data and its yes/no answers, the person filling in, the fields each
// list window asks for (names, documents, codes, shares, dates), the head office's
// period and the movement of the IPI balances.
void Como_Janelas(qint32 id);

// What the declaration needs besides its IPI sheets to verify without error: the
// company's data, a partner who is also paid (the pay on sheet 51A only, as the
// windows keep it), the yes/no answers of sheet 61A and a balance sheet.
void Completa_Sem_IPI(qint32 id);


// With VORN_SEMENTES set, keeps the file (up to 200 KB) in that folder as a seed of
// the fuzz target, once as it is and once for the mode that seals it again.
void Guarda_Semente(const QByteArray& arquivo, const QString& nome);
