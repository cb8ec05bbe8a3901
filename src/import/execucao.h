#pragma once
// The state of one import run, handed to every reader and every check of the import.
// A run reads one delivery-layout file into one database transaction; the issues it
// finds are kept here and written to ERRO_PENDENCIA (In_Modulo 3) once the
// transaction has ended, so that a run that stored nothing still shows them.

#include "delivery/leiaute_zol.h"
#include "platform/db/banco.h"
#include "sheets/engine/valor.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace importacao {

// One issue of the import: a refused record (level "2") or a warning (level "4").
struct Problema {
    QString nivel;          // "2" error, "4" warning
    qint64 sequencia = 0;   // the record's line in the file
    QString chave;          // the record's key: its first four characters, its type, ...
    int ordem = 0;          // the field's layout order; 0 when the fault is in no field
    QString codigo;         // a six-digit catalogue code, or a text kept as passed
    qint64 declaracao = 0;  // the declaration it belongs to when it was recorded
};

// Level texts of the issues.
inline const QString NivelErro = QStringLiteral("2");
inline const QString NivelAviso = QStringLiteral("4");

struct Execucao {
    explicit Execucao(db::Banco b) : banco(std::move(b)) {}

    db::Banco banco;

    // The file as read, one character per byte (Windows code page), and the reading
    // position: the index of the next record's first character. PosArquivo at or past
    // FimLeitura stops the reading.
    QString arquivo;
    qint64 PosArquivo = 0;
    qint64 PosInicioRegistro = 0;
    static constexpr qint64 FimLeitura = 2000000000;

    // Reading position and the record being read.
    qint64 SeqRegistro = 0;      // lines read so far (the header is line 1; empty lines count)
    bool RegistroValido = true;  // the current record may be stored
    bool ErroHeaderR01 = false;  // the header or R01 was refused: nothing is imported
    bool LeituraValida = true;   // false once a missing or misplaced header or R01 was told
    QString TipoRegistro;        // the record's 3-character type
    QString IdRegistro;          // the record's first four characters ("R09A")
    int OrdemRegistro = 0;       // order number of the last sheet-30/32/34/55 record
    QString ChaveRegistro;       // the key found new by the duplicate search
    QString RegR01TXT;           // the identification record as read

    // The declarations of the run.
    qint64 Declaracao_Temporaria = 0; // the check row while R01 is checked
    qint64 Declaracao_Importada = 0;  // the declaration being built
    qint64 Declaracao_Substituida = 0;

    // The field dictionary of the record's sheet, and the field being mapped with
    // the value column whose format and capture codes apply.
    const entrega::DicionarioFicha* Dic_Ficha_Atual = nullptr;
    // Every sheet's dictionary, loaded once per run by the first look-up and read-only
    // from then on (Dic_Ficha_Atual points into it).
    QHash<QString, entrega::DicionarioFicha> dicionarios;
    const entrega::DicionarioFicha* Dicionario(const QString& ficha);
    const entrega::CampoLeiaute* Campo_Atual = nullptr;
    int ColunaAtual = 1;

    // The IPI reader's state.
    QString EstabelecimentoTXT;
    bool MultiplosR20 = false;
    // The balance of the establishment's last balance record checked; none before its
    // first one, which is then compared with nothing.
    std::optional<motor::Valor> SaldoR20Anterior;

    // Whether an operation of type 5 was met on sheet 30 and on sheet 32.
    bool Operacao5_30 = false;
    bool Operacao5_32 = false;

    QList<Problema> problemas;

    // Shows the identification of Declaracao_Atual in the run's window, when there is one.
    std::function<void()> Atualiza_Pic;

    // Set by the run of a whole file once it has emptied Chaves_TXT in its transaction.
    // From then until the run ends it is the only writer of that table, and nothing
    // writes the code tables: the two memories below answer as the database would.
    bool memoriaDaExecucao = false;
    // The keys the run has written to Chaves_TXT, by declaration.
    QHash<qint64, QSet<QString>> chavesGravadas;
    // The first column of the first row of a look-up in a code table with one value
    // bound; kept by text and value while memoriaDaExecucao holds, so that a code met
    // on many records is looked up once.
    QVariant ValorDeCodigo(const QString& sql, const QString& valor);
    QHash<QString, QHash<QString, QVariant>> codigos;

    // Records an issue; declaration 0 stands for the open declaration (the one being
    // imported, or the check row while R01 is checked).
    void grava_erro(const QString& nivel, qint64 sequencia, const QString& chave, int ordem,
                    const QString& codigo, qint64 declaracao = 0);
    // The same with the current record's line and key.
    void Erro(const QString& codigo, int ordem = 0) {
        grava_erro(NivelErro, SeqRegistro, IdRegistro, ordem, codigo);
    }
};

} // namespace importacao
