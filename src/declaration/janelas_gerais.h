#pragma once
// Registers the carry-over from the previous edition with the actions of Ok and the
// identification sheet windows with the sheet dispatcher. Called once at start-up.
void Registra_Janelas_Gerais();

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <utility>

// The columns of the open declaration's row of a table as stored now; empty without the
// row. An identification window stores its fields only when they differ from what it
// last read or stored, and only while the row still holds what that read or store
// found: anything else may have written it since. The table and the column names come
// from a window's fixed lists, never from input. Throws db::Erro.
QVariantList Linha_Guardada(const QString& tabela, const QStringList& colunas);

// An identification window's store of its fields into the open declaration's row of
// a table: only what changed since the row was read or last stored is written, and only
// while the row still holds what that read or store found. The table and the columns
// come from the window's fixed lists, never from input.
class GravacaoLinha {
  public:
    explicit GravacaoLinha(QString tabela) : tabela_(std::move(tabela)) {}
    // The row was read: what the fields show (one value per column, then the declaration)
    // is what it holds. Throws db::Erro.
    void Lida(const QStringList& colunas, const QVariantList& valores);
    // Writes the values (one per column, then the declaration) unless nothing changed;
    // true when they were written. Throws db::Erro (nothing remembered then).
    bool Grava(const QStringList& colunas, const QVariantList& valores);
    // A column was stored on its own (indice in the order of the columns).
    void Coluna_Gravada(int indice, const QVariant& valor);

  private:
    void le_depois_da_gravacao();

    QString tabela_;
    QStringList colunas_;
    QVariantList gravados_; // what the row holds: read, or stored by the last store
    QVariantList linha_;    // the row's columns as that read or store left them
};
