#pragma once
// Declarations of several forms of taxation over the shipped dictionary, as the
// new-declaration window leaves them: their choices, their period flags (the
// calendar year, or its first half in a special situation), two IPI establishments
// and two foreign companies, and the sheet list built by the folder rules.

#include <QString>
#include <QStringList>

struct PerfilDeclaracao {
    const char* nome;
    const char* tributacao;
    const char* apuracao;
    const char* qualificacao;
    const char* rural;
    const char* regimes;      // In_Trimestres_Apuracao_IR_CSLL
    const char* real;         // In_Trimestres_Real
    const char* presumido;    // In_Trimestres_Presumido
    const char* arbitramento; // In_Trimestres_Arbitramento
    const char* estimativa;   // In_Periodos_Estimativa
    const char* mesesReal;    // In_Meses_Real
    const char* mesesPresumido;
    const char* entidade = ""; // In_Tipo_Entidade_Imunes_Isentas
    const char* situacao = "0";
    const char* fim = "3112";
    bool todasOpcoes = true; // false: without Refis and without operations with related persons
};

// The profiles the engine is run on, one per form of taxation and its variants.
extern const PerfilDeclaracao Perfis_Declaracao[13];
// The largest: form of taxation 9, quarterly, rural activity, every optional sheet.
const PerfilDeclaracao& Perfil_Maior();

// Writes the DECLARACAO row (and its establishments and companies), makes it the open
// declaration and builds its sheet list; the CSLL rate answer is "1".
void Abre_Perfil(const PerfilDeclaracao& perfil);

// The sheets of the open declaration's list that the engine sets up.
QStringList Fichas_Genericas_Declaracao();

// Puts the amount into every number field of the value tables of the sheets.
void Poe_Valor_Em_Tudo(const QStringList& fichas, double valor);

// Makes the first establishment and the first foreign company of the open declaration
// the current ones, as the tree does before it opens sheets 21, 22 or 35.
void Carrega_Primeiro_Estabelecimento_E_Empresa();
