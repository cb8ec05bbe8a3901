#pragma once
// The fuzz targets: each reader of outside bytes behind one entry, registered by its
// own small file. The fuzz build (scripts/fuzz) makes one libFuzzer program per target;
// the normal suite replays the inputs kept under tests/fuzz/achados through the same
// entries, so that every crash found stays a test.

#include "platform/db/banco.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

struct Alvo {
    const char* nome;
    void (*inicia)();                               // once, before the first input
    void (*executa)(const std::uint8_t*, std::size_t); // one input
};

QList<Alvo>& Alvos();
struct Registra {
    explicit Registra(const Alvo& a) { Alvos().append(a); }
};

// Whether the targets put right the check codes of an input before reading it, so that
// mutations reach past the check (VORN_FUZZ_REFAZ set).
bool RefazCodigos();

// A folder of the run for the files a target writes and reads.
QString PastaTrabalho();
// A sources folder of the database builder for a target: <work>/<nome> with its
// subfolder made, and the database file t.db created empty in it.
QDir FontesConstrutor(const QString& nome, const QString& subpasta, db::Banco& banco);
// Writes the input into the file; false when it cannot.
bool GravaEntrada(const QString& caminho, const std::uint8_t* dados, std::size_t tamanho);
// A copy of the database built from the shipped sources, opened as Banco_Dados (once).
void AbreBancoConstruido();
// The built database with what the import and the receipt read besides it: the
// caches of the dictionary, the program folder, a screen that answers every box as a
// user who agrees would (Ok, Yes; never Retry, so that no failure is tried forever).
void PreparaPrograma();
// The bytes of a file of the fuzz tree's sources (tests/fuzz), "" when unreadable.
QByteArray FonteFuzz(const QString& nome);
// A delivery file the program's writer wrote, with its receipt section, kept among the
// import's seeds (its first byte there is the chain target's mode byte, dropped here).
QByteArray EntregaEscrita(const QString& semente);

// The copy's check value computed again over its lines, into its header.
QByteArray RefazCopia(QByteArray copia);
// A delivery file's codes computed again: every line's code, the running value into
// the header's control number (before the receipt section) and into the R9 line, the
// header's own code over the name.
QByteArray RefazEntrega(const QByteArray& arquivo, const QString& nome);

} // namespace fuzz

#define VORN_ALVO_FUZZ(nome, inicia, executa) \
    static const fuzz::Registra registra_##nome(fuzz::Alvo{#nome, inicia, executa});
