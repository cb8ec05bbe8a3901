#pragma once
// A program folder with the built database open, message boxes recorded, a destination
// folder for copies, and helpers that fill a declaration of every family, write its
// copy and read what a copy or a declaration holds.

#include "declaration/declaracao_teste.h"

#include "delivery/copia_formato.h"
#include "delivery/copia_gravacao.h"
#include "delivery/restauracao.h"

#include <QByteArray>
#include <QFileDevice>

#include <functional>
#include <memory>

class CopiaTeste : public DeclaracaoTeste {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A declaration with every family: rows in every generic sheet, every record list,
    // two foreign operations with their parties, a foreign company with its result, a
    // head office and a branch with their IPI sheets (tables 58 to 61).
    qint32 Completa(const QString& cnpj, const QString& situacao = QStringLiteral("0"));
    // Writes the copy of the declaration below the destination; returns the path the
    // copy has when written.
    QString Grava(qint64 id, double livre = 1e12, bool ultima = true);
    // The list row of a copy, as the restore dialog builds it.
    ItemCopia Item(const QString& caminho);

    // What a declaration holds, table by table in the copy's order, with the changes a
    // copy makes by design: new keys, texts without outer blanks (blank as the column's
    // default), numbers null as 0.
    QString Conteudo(qint64 id);

    // Whether a box showed the catalogue message of the code.
    bool Mostrou(const QString& codigo, const ParametroMensagem& p1 = std::nullopt) const;

    std::unique_ptr<teste::PastaTemporaria> destino;
};

QByteArray Le_Arquivo(const QString& caminho);
void Grava_Arquivo(const QString& caminho, const QByteArray& bytes);
// The copy's check value computed again over its lines, into its header.
QByteArray Refaz_Verificacao(QByteArray copia);
// The lines of a copy without their CR LF (the trailer keeps its character 26).
QList<QByteArray> Linhas_Copia(const QByteArray& copia);
QByteArray Junta_Linhas(const QList<QByteArray>& linhas);
