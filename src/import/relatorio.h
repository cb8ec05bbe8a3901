#pragma once
// The issues an import run left under one declaration (ERRO_PENDENCIA, In_Modulo 3) as
// the issue list and its printed report read them: their totals, their deletion when
// the list closes, and the report itself, job 3 of the print-job window.

#include <QString>
#include <QStringList>

namespace importacao {

// The declaration whose issues the list shows and the report prints (0: the issues
// of a run that stored no declaration). Set by the list window when it opens.
extern qint64 Declaracao_Pendencias;

// Errors are the rows of level "2", warnings those of level "4": the list and the
// report count them alike, by the level the issue was recorded with. Throws db::Erro.
struct TotaisImportacao {
    int erros = 0;
    int avisos = 0;
};
TotaisImportacao Totais_Importacao(qint64 declaracao);

// Whether the declaration has import issues. Throws db::Erro.
bool Tem_Pendencias_Importacao(qint64 declaracao);
// Deletes the declaration's import issues; verification issues stay. Throws db::Erro.
void Exclui_Pendencias_Importacao(qint64 declaracao);

// The rows of the list window under its column captions (the longer ones in two
// lines, so that the message keeps the width), by line, key and field order. The line is compared as a number: its text has 5 digits, or 10 above line
// 32767.
inline constexpr const char* SQLPendenciasImportacao =
    "Select CO_SEQUENCIA As \"Registro\", Co_Chave As \"Tipo do\nRegistro\", No_Descricao As \"Ordem do\nCampo\", "
    "In_Mensagem As \"Definição\", No_Mensagem As \"Descrição \" from ERRO_PENDENCIA "
    "Where In_Declaracao = ? And In_Modulo = 3 "
    "Order By Cast(CO_SEQUENCIA As Integer), Co_Chave, No_Descricao, rowid";

// The lines a message takes in the report: one when it is shorter than 75
// characters; otherwise a first piece ending at the last blank within 70 characters,
// then pieces ending at the last blank within 75. A piece without such a blank is cut
// at the limit, so every piece makes progress and no character is lost.
QStringList Quebra_Mensagem_Importacao(const QString& mensagem);

// The report of Declaracao_Pendencias's issues on Printer(), under CabecVerifPend.
void Impr_VerifImportacao();
// The page header: the identification of the declaration, the title and the page
// number; on the first page also the legend and the totals.
void CabecVerifPend(int pagina, const TotaisImportacao& totais);

// Installs the report as the print-job window's job 3.
void Registra_Relatorio_Importacao();

} // namespace importacao
