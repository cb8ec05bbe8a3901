#pragma once
// The bench of the fault walks and the kill runs: a program folder with the built
// database, declarations made as the windows make them, a destination folder for
// copies, the boxes recorded; the picture of every declaration, table by table; the
// program's start-up recovery; the check that a box carries a catalogue message.

#include "delivery/copia_teste.h"
#include "support/duplos.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

// Answers as a user who gives up on a failure: Cancel to "retry?", Yes to any other
// question (so that the operation goes through its paths), and No once a run asks too
// often (a loop).
class TelaFalhas : public TelaGravada {
  public:
    int Caixa(const QString& texto, int estilo, const QString& titulo) override {
        TelaGravada::Caixa(texto, estilo, titulo);
        switch (estilo & 7) {
        case vbRetryCancel:
            return vbCancel;
        case vbYesNo:
        case vbYesNoCancel:
            return caixas.size() > 40 ? vbNo : vbYes;
        default:
            return vbOK;
        }
    }
};

class Bancada : public CopiaTeste {
  public:
    void Monta();
    void Desmonta();
    void TestBody() override {}

    QString Banco() const { return pasta->banco(); }
    QString Programa() const { return pasta->caminho(); }
    // The bench's own folder, which holds the program folder and what lies beside it.
    QString Pai() const { return pasta->pai(); }
    QString Destino() const { return destino->caminho(); }
    // Closes Banco_Dados and opens it again (through whatever file system is the default).
    void Reabre();

    using CopiaTeste::Completa;
    using CopiaTeste::Grava;
    using CopiaTeste::Item;
    using DeclaracaoTeste::Completa_Estabelecimentos;
    using DeclaracaoTeste::Cria;
    using DeclaracaoTeste::Identifica;
    using DeclaracaoTeste::Preenche;

    TelaFalhas telaFalhas;
    QMap<QString, qint64> ids;     // made by the operation's preparation
    QMap<QString, QString> textos; // paths and the like, made by the preparation
    // The room of the medium the operation writes its file on (< 0: no limit), and the
    // size of the file it wrote.
    qint64 limiteBytes = -1;
    std::shared_ptr<qint64> bytesEscritos = std::make_shared<qint64>(0);
};

// The declaration made the open one, with its first establishment, as opening it does.
void Carrega_Aberta(qint32 id);

// Every table that holds declarations (code tables and the dictionary left out), each
// as its rows in text, sorted: equal pictures are equal declarations.
using Retrato = QMap<QString, QString>;
Retrato Retrata(const QString& banco);
// The tables where two pictures differ.
QStringList Diferencas(const Retrato& a, const Retrato& b);

// Every file below the folders, by path, with its bytes.
using RetratoArquivos = QMap<QString, QByteArray>;
RetratoArquivos RetrataArquivos(const QStringList& pastas);
// Puts the folders back as the picture has them.
void RestauraArquivos(const QStringList& pastas, const RetratoArquivos& r);

// What the program does with the database when it starts: the journal of an
// interrupted write rolled back, the integrity and relation checks, the recovery of
// interrupted operations. The problems found, in words (empty: none).
QStringList RecuperaComoNoInicio(const QString& banco);

// Whether the text holds a message of the catalogue (its fixed parts, in order), or the
// first line of one that gives advice after it (what failed, told without the advice).
bool TemMensagemCatalogo(const QString& banco, const QString& texto);
// The problem when no box of the bench holds a message of the catalogue (empty: one does).
QStringList SemMensagemCatalogo(const QString& banco, const TelaFalhas& tela);
// The boxes that tell a failure: those that give its cause in the catalogue's words (the
// first lines of the database's failure texts, read from the file the bench starts from).
qsizetype CaixasDeFalha(const QString& banco, const QStringList& textos);
