#pragma once
// The option-change copy: a declaration just created under new identification choices
// receives the sheet data of an existing declaration of the same CNPJ. Sheets that no
// longer apply are not carried over, sheets whose meaning changed start blank, the rest
// is copied row by row. Every routine throws db::Erro.

#include <QString>

// Operation codes: 2 to 5 copy from the declaration of the other kind, which stays; 7
// and 9 replace a declaration of the same identity, which is deleted.
//
// Fills the new declaration from the source and, for 7 and 9, deletes the source, in
// one transaction (nested in the caller's when there is one): a failure rolls every
// change of it back. Declaracao_Atual holds the new declaration afterwards.
void Altera_Opcoes_Declaracao(int operacao, qint32 origem, const QString& perfilOrigem, qint32 nova,
                              const QString& perfilNova);

// Deleting routines, each for one declaration id.
void Exclui_Declaracao_Id(qint32 id);
void Exclui_Tabela_Declaracao(const QString& tabela, qint32 id, const QString& ficha = QString());
void Exclui_Fichas_IRPJ(qint32 id);
void Exclui_Fichas_CSLL(qint32 id);
void Exclui_Balanco_Patrimonial(qint32 id);
void Exclui_Informacoes_Gerais(qint32 id);
void Zera_Resultado_Patrimonial(qint32 id);

// The generic copies of one sheet from origem into Declaracao_Atual (nova), period by
// period of the new declaration; a period without source rows gets its blank rows.
void Copia_Registros_Mensais(int maxColunas, const QString& ficha, const QString& tabela,
                             const QString& periodo, qint32 origem, qint32 nova);
void Copia_Registros_Trimestrais(int maxColunas, const QString& ficha, const QString& tabela,
                                 const QString& periodo, qint32 origem, qint32 nova,
                                 const QString& novaForma, const QString& novaApuracao, int operacao);

// The copiers of the record-list sheets and of the families under a parent row.
void Copia_Ficha_Lista(const QString& tabela, qint32 origem, qint32 nova);
void Copia_Ficha_Socios(const QString& ficha, const QString& tabela, qint32 origem, qint32 nova);
void Copia_Ficha_Servicos(const QString& ficha, const QString& tabela, qint32 origem, qint32 nova);
void Copia_Ficha_Coligadas(const QString& tabela, qint32 origem, qint32 nova, bool limpaResultado);
void Copia_Operacoes_Exterior(const QString& ficha, qint32 origem, qint32 nova);
void Copia_Lucros_Exterior(qint32 origem, qint32 nova);
void Copia_Estabelecimentos_IPI(qint32 origem, qint32 nova);
void Copia_Fichas_Estabelecimento(qint32 antigo, qint32 novo, const QString& meses);
