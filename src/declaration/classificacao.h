#pragma once
// What the choices of a new declaration mean against the declarations of the same
// CNPJ already in the database, and the actions of Ok: create, create beside the other
// situation, copy the other kind, report, open, or alter by replacing.

#include "data/resultado.h"

#include <QString>

#include <functional>

// The result of the classification (Verifica_DeclaracaoExistente):
//   0 no declaration of the CNPJ; 1 only declarations of the other situation;
//   4/5 same situation, other kind, comparison profiles alike/different in their
//   first 126 positions; 8/9 same identity, full profiles alike/different;
//   2, 3, 6, 7: as 4, 5, 8, 9 when the CNPJ is that of the declaration open before.
struct Classificacao {
    int valor = 0;
    qint32 existente = 0; // the matched row; 0 when none
    QString perfilMigracaoExistente;
    QString perfilMigracaoNova;
};

// Classifies DadosNovaDeclaracao among the live declarations. For values 2 to 9 it
// builds the profiles and the summaries of ParametrosResumo, and sets In_Forma_Apuracao
// of the record to "2" for forms "2", "3", "5", "8" and "9". Throws db::Erro.
Classificacao Verifica_DeclaracaoExistente();

// The comparison dialog, shown modally after slots 2, 3, 4 and 8 of ParametrosResumo
// are set; returns slot 5. The windows register it; unregistered, it answers "2".
extern std::function<QString()> Mostra_Resumo;

// The carry-over from the previous year's database, registered by its module. Left
// unregistered, no previous declaration is found and nothing is carried over.
struct OperacoesAnoAnterior {
    std::function<QString(const QString& cnpj)> Localiza_DeclaracaoAnterior; // "" when none
    // Whether the first previous declaration permits carrying the assets abroad (the
    // rules of the form, period, qualification and entity type) and it has any.
    std::function<bool(const QString& pasta)> Tem_BensExteriorAnterior;
    std::function<void(qint32 novaId, const QString& pasta)> Recupera_DadosCadastrais;
    std::function<void(qint32 novaId)> Recupera_BensExterior;
    std::function<void(const QString& pasta)> Fecha_BancoAnterior;
};
extern OperacoesAnoAnterior Ano_Anterior;

// The recalculation after a copy or an alteration; by default the engine's, with the
// sheet list of the new declaration. Tests replace it.
extern std::function<bool(bool grava)> Recalcula;

// How the new-declaration window goes on after Ok.
enum class FimNova {
    Volta,   // the window stays open with its choices
    Fecha,   // the window closes as on Cancelar: the declaration open before stays
    Conclui, // a declaration was created, copied, altered or opened: it is Declaracao_Atual
};

// The actions of Ok on DadosNovaDeclaracao (its checks passed and its period computed).
// Questions go through Mensagem; a failure to write is reported in a box and leaves
// the database as it was.
FimNova Grava_NovaDeclaracao();

// The operations themselves, each one transaction: either the whole declaration is
// written, or nothing is and Declaracao_Atual is as before.
// Creates the declaration (values 0 and 1): copiaDe, when not 0, gives the company
// columns and the representative row; pastaAnterior, when not empty, the registration
// data of the previous year (and its assets abroad when bensAnterior).
Resultado Cria_Declaracao(qint32 copiaDe, const QString& pastaAnterior, bool bensAnterior);
// Copies (2 to 5) or alters (7, 9) from the existing declaration.
Resultado Copia_Declaracao(int operacao, const Classificacao& c);
