// The readers of the generic sheets' records: one record fills the blank row that the
// new declaration has for its period and value column.
#include "data/banco_dados.h"
#include "declaration/criacao.h"
#include "import/criticas.h"
#include "import/cruzadas.h"
#include "import/leitores.h"
#include "import/leitura.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"

namespace importacao {

namespace {

enum class Periodo { Trimestre, Mes };

// Reads one record into the row of its period and column; the key of the record is
// kept for the duplicate search.
void Le_Periodo(Execucao& exec, int indice, Periodo tipo, bool fixoQuarto) {
    const QString registro = Obtem_Registro_TXT(exec);
    if (!exec.RegistroValido || !Critica_Perfil(exec, registro.left(4).trimmed()))
        return;
    const QString ficha = Fichas_Declaracao[size_t(indice)][FD_Codigo].trimmed();
    const QString tabela = Fichas_Declaracao[size_t(indice)][FD_No_Tabela].trimmed();
    int periodo = registro.mid(4, 2).toInt();
    int coluna = registro.mid(6, 2).toInt();
    if (tipo == Periodo::Trimestre && periodo == 0)
        periodo = 4;
    if (coluna == 0)
        coluna = 1;
    if (fixoQuarto) {
        periodo = 4;
        coluna = 1;
    }
    const QString campo =
        tipo == Periodo::Trimestre ? QStringLiteral("In_Trimestre") : QStringLiteral("In_Mes");
    db::Recordset rs = Banco_Dados.OpenRecordset(tabela, db::dbOpenTable);
    rs.FindFirst(QStringLiteral("In_Declaracao = ? And %1 = ? And In_Coluna = ?").arg(campo),
                 {exec.Declaracao_Importada, periodo, coluna});
    if (rs.NoMatch()) {
        // A period or column the declaration does not have: the record cannot stay.
        exec.Erro(QStringLiteral("900240"), 3);
        exec.RegistroValido = false;
        return;
    }
    rs.Edit();
    Importa_Registro(exec, ficha, registro, rs, coluna);
    if (exec.RegistroValido)
        Criticas_Cruzadas(exec, ficha, rs);
    if (!exec.RegistroValido) {
        rs.CancelUpdate();
        return;
    }
    rs.Update();
    if (tipo == Periodo::Trimestre &&
        (ficha == QLatin1String("62B") || ficha.startsWith(QLatin1String("63"))))
        Zera_Meses_Fora_Periodo(tabela, qint32(exec.Declaracao_Importada));
    GravaChaveTXT(exec);
}

} // namespace

void LerTrimestreColuna(Execucao& exec, int& indice) {
    RotinaAtual = QStringLiteral("(LerTrimestreColuna)");
    Le_Periodo(exec, indice, Periodo::Trimestre, false);
}

void LerMesColuna(Execucao& exec, int& indice) {
    Le_Periodo(exec, indice, Periodo::Mes, false);
}

void LerFicha61(Execucao& exec, int& indice) {
    RotinaAtual = QStringLiteral("(LerFicha61)");
    const bool ficha61A =
        indice != SemFicha &&
        Fichas_Declaracao[size_t(indice)][FD_Codigo].trimmed() == QLatin1String("61A");
    Le_Periodo(exec, indice, Periodo::Trimestre, ficha61A);
}

} // namespace importacao
