#pragma once
// Look-ups of the code tables and the binders of the windows' data controls.
//
// The binders give a data control the rows a window may choose from: a code table
// with its own filter and order, the open declaration's rows of a table, or the
// declarations. The look-ups turn a code into its text. Names are ordered as a
// Brazilian reader expects (COLLATE PTBR). Every value that comes from the user, a
// file or a stored declaration is a parameter of the query; table and field names
// come from the program and must be plain identifiers.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

class ControleDados;

// PastaPrograma + "/" + Arquivo_Banco: the database every binder names.
QString Arquivo_Dados();

// Binders: each names the database, sets the record source and refreshes the control.
// The rows of tabela whose campo equals valor.
void Carrega_Dados_Filtro(ControleDados& controle, const QString& tabela, const QString& campo,
                          const QVariant& valor);
// The rows of tabela of the open declaration.
void Carrega_Dados_Declaracao(ControleDados& controle, const QString& tabela);
// The live declarations, by name, kind, situation and CNPJ.
void Carrega_Lista_Declaracoes(ControleDados& controle);
// Every DECLARACAO row, in the same order.
void Carrega_Lista_Todas_Declaracoes(ControleDados& controle);
// A code table with the filter and order of its list; valor is optional and its
// meaning depends on the table (a state for CB_MUNICIPIO, the payer kind for
// CB_RECEITA_IR_CSLL_RET_FONTE, the person kind for the qualifications ...).
void Carrega_Tabela_Codigos(ControleDados& controle, const QString& tabela,
                            const std::optional<QString>& valor = std::nullopt);

// Look-ups: the trimmed text of the field in the first row, "" when there is none
// (a null gives "" too). condicao is program text with "?" for the values given in
// parametros. Errors of the engine (a missing table or field) throw db::Erro.
QString Obtem_Campo(const QString& tabela, const QString& condicao, const QString& campo,
                    const QVariantList& parametros = {});
// As Obtem_Campo; when soCampo is not empty only campo is selected.
QString Retorna_Campo(const QString& condicao, const QString& campo, const QString& tabela,
                      const QString& soCampo, const QVariantList& parametros = {});

QString Nome_Pais(const QString& codigo);
QString Nome_Tipo_Contribuinte(const QString& codigo);
// destino 1: the name shown; any other: the text written into generated files.
QString Nome_Situacao(const QString& codigo, int destino);
QString Nome_Forma_Tributacao(const QString& codigo, int destino);
// "Exportações: " (sheets 30 and 31) or "Importações: " and the kind's name.
QString Nome_Tipo_Operacao(const QString& ficha, const QString& codigo);
// tipo 1 establishment kind (with its group), 2 country, 3 condition of a person.
QString Descricao_Codigo(const QString& codigo, int tipo);
// sentido 0: the labelled name of a qualification (forms 1-5, 8, 9) or of an entity
// type (forms 6, 7); any other sentido: the code of the name given in qualificacao
// (forms 1-5, 8, 9) or tipoEntidade (forms 6, 7). Other forms give "".
QString Texto_Qualificacao(const QString& forma, const QString& qualificacao,
                           const QString& tipoEntidade, int sentido);
// One line of the declaration's characteristics, or "" when it does not apply.
QString Texto_Caracteristicas(const QString& forma, const QString& qualificacao, int item,
                              const QString& resposta, const QString& respostaAdicional);
// "Normal", "Extinção", ... for the event codes 0 to 6 read as numbers; "" otherwise.
QString Descricao_Evento(const QString& codigo);
// The year of the open declaration: the calendar year (normal situation) or the
// exercise year (special situation).
QString Ano_Declaracao();
// "dd/mm/yyyy" of a day and month of the declaration's year; "0101" is shown as
// 31 December of the year before.
QString Formata_Data_Periodo(const QString& ddmm);
