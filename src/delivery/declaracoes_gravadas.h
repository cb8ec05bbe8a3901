#pragma once
// The declarations written to the program's own place: the folders below "Declaracoes
// Gravadas" whose name is that of a declaration folder, each holding a valid delivery
// file and, once transmitted, its receipt. Empty declaration folders are removed on
// the way (one level, never their contents).

#include <QList>
#include <QString>

#include <array>

namespace entrega {

// One row of the list, as the window shows it.
enum ColunaGravada {
    CG_CNPJ, CG_Nome, CG_Tipo, CG_Ano, CG_Evento, CG_Data, CG_Caminho, CG_Retificadora, CG_Versao,
    CG_Transmitida, CG_Colunas
};
using DeclaracaoGravada = std::array<QString, CG_Colunas>;

// Whether a folder's name (any case) is that of a declaration folder.
bool Nome_Pasta_Gravada(const QString& nome);

// The rows, sorted: untransmitted first, then by name, year (latest first), kind and
// event date (as a date).
QList<DeclaracaoGravada> CarregaDeclaracoesGravadas(const QString& pastaPrograma);

// The row of a delivery file from its header line; the company's name is the whole one
// given (R9's), else the 60 characters the header holds.
DeclaracaoGravada Dados_Declaracao_Gravada(const QString& header, const QString& pasta, const QString& arquivo,
                                           const QString& nome = QString());

// Sorts the rows as the list shows them.
void Ordena_Declaracoes_Gravadas(QList<DeclaracaoGravada>& linhas);

// The declaration text of the transmission boxes: "CNPJ", 27 blanks, "Nome
// Empresarial", CR LF, the CNPJ in its mask, three blanks and the name.
QString Texto_Declaracao_Transmissao(const DeclaracaoGravada& linha);

} // namespace entrega
