#pragma once
// Writing a declaration for delivery: the file's name and place, the check of what the
// place already holds, and the writing of every line in the order of the delivery
// layout. The file appears under its name only when it is complete.

#include "verification/verificacao.h"

#include <QString>

#include <functional>

namespace entrega {

// What the verification run concluded (Veredito_Verificacao): only a run of this
// declaration that finished without errors lets it be written.
using ::VereditoVerificacao;

// What the confirmation window shows while the file is written: the caption of the
// phase, the target path, and the bar from 0 to 100.
struct ProgressoGravacao {
    std::function<void(const QString&)> fase;
    std::function<void(const QString&)> alvo;
    std::function<void(double)> barra;
};

enum class ResultadoGravacao {
    Gravada,   // the file is in place
    Cancelada, // the user gave up at an unreadable place ("001110"): Gravacao_Cancelada is -1
    Recusada,  // refused (verdict, the place's contents, the user's answer, the data), nothing written
    Falhou,    // the file or the database failed and the user did not retry
};

struct Gravacao {
    ResultadoGravacao resultado = ResultadoGravacao::Falhou;
    QString caminho; // the delivery file, when written
};

// -1 when the user gave up at an unreadable place; the confirmation window reads and
// clears it.
extern int Gravacao_Cancelada;

// The place of the program's own declarations, inside the program folder.
inline const QString PastaGravadas = QStringLiteral("Declaracoes Gravadas");

// Writes the delivery file of the declaration into the unit: an empty unit, or the
// program folder, means the program's own place (a folder per declaration under
// "Declaracoes Gravadas"); any other folder is a removable medium, written at its root.
// The declaration becomes the open one (Declaracao_Atual and its sheet list): the
// caller saves and puts back the open-declaration records around the call. Every
// outcome has been shown to the user when it returns.
Gravacao GravarDisqueteZOL(qint32 declaracao, const QString& unidade, const VereditoVerificacao& veredito,
                           const ProgressoGravacao& progresso = {});

// The delivery file's name and its declaration folder's name, for the declaration
// whose row the writer read.
QString Nome_Arquivo_ZOL();
QString Pasta_Declaracao_ZOL();

} // namespace entrega
