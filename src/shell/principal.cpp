/*
 * Defines the flags and counters that the main window's commands and the windows they open pass to
 * each other as plain globals, and a few rules that need no window. Fechamento numbers each
 * closing in the shared counter for as long as the object lives. Fechamento_Recusado builds on
 * Lista_Em_Edicao, which scans the edit modes of the list windows. The remaining functions turn
 * their arguments into panel texts, build a path, or count rows for Declaracao_Atual.
 */
#include "shell/principal.h"

#include "data/banco_dados.h"
#include "shell/mensagens.h"
#include "shell/preferencias.h"
#include "shell/registros.h"
#include "shell/utilitarios.h"

#include <QDir>

#include <utility>

bool DeclaracaoCriada = false;
bool DeclaracaoEscolhida = false;
QString ModoRecibo;
bool ImprimeFichaCorrente = false;
bool ImprimeDeclaracaoCompleta = false;
QList<qint32> DeclaracoesImpressao;
bool Executando_Tarefa = false;
bool Verificando_Pendencias = false;
QString Controle_Origem;
bool Editando_Celula_Bound = false;
bool Gravando_Declaracao_Aberta = false;
QString Texto_No_Lembrado;
int Pasta_Lembrada = 0;
QString Grupo_Expandido;
int Qtd_Pastas = 0;
int Fechamento_Em_Curso = 0;

namespace {
int UltimoFechamento = 0;
} // namespace

// The new number is taken from a counter that never goes back, and the previous one is kept for
// the destructor. The first closing gets 1 and leaves 0 behind; the next gets 2, so work marked as
// done in closing 1 isn't mistaken for done in it.
Fechamento::Fechamento() : anterior_(std::exchange(Fechamento_Em_Curso, ++UltimoFechamento)) {}
Fechamento::~Fechamento() { Fechamento_Em_Curso = anterior_; }

bool Lista_Em_Edicao() {
    // Sheet 60's family counts like every other: closing while one of its rows is
    // being entered would throw the row away.
    const QString* const modos[] = {
        &Modo_AIN, &Modo_BE, &Modo_CE, &Modo_COM_EXP, &Modo_DEL, &Modo_DEM,
        &Modo_DS,  &Modo_FCI, &Modo_IPI_Estabelecimento, &Modo_IPI_Apuracao,
        &Modo_LE,  &Modo_PP, &Modo_PR, &Modo_RO, &Modo_SO, &Modo_TC, &Modo_VC, &Modo_RECB,
    };
    for (const QString* m : modos) {
        // Upper-casing makes "Grid" and "GRID" the same resting state.
        const QString modo = m->toUpper();
        if (!modo.isEmpty() && modo != QLatin1String("GRID"))
            return true;
    }
    return false;
}

bool Fechamento_Recusado() {
    return Modo_Edicao != QLatin1String("Menu") && Lista_Em_Edicao();
}

QString Formata_CNPJ(const QString& cnpj) {
    return Formata_Arroba(cnpj, QStringLiteral("@@.@@@.@@@/@@@@-@@"));
}

TextoPainel Texto_Razao(const QString& nome) {
    const QString limpo = nome.trimmed();
    if (limpo.isEmpty())
        return {QLatin1Char(' ') + nome, QString()};
    // A trimmed name of 46 characters shows its first 45 and " ..."; the tip keeps it whole.
    if (limpo.size() > 45)
        return {QLatin1Char(' ') + limpo.left(45) + QStringLiteral(" ..."), limpo};
    return {QLatin1Char(' ') + limpo, limpo};
}

QString Ano_Identificacao(const QString& situacao, const QString& anoCalendario,
                          const QString& anoExercicio) {
    if (situacao == QLatin1String("0"))
        return anoCalendario;
    if (situacao == QLatin1String("1"))
        return anoExercicio;
    // Any other situation, an empty one included, gives no year.
    return QString();
}

QString Texto_Versao(const QString& versao, const QString& data) {
    return QStringLiteral("Versão ") + Formata_Arroba(versao.left(3), QStringLiteral("@.@@")) +
           QStringLiteral(" de ") + data;
}

QString Arquivo_Kivmox() {
    return Inclui_Barra(Pasta_Configuracao_Usuario()) + QStringLiteral("kiv-mox.ini");
}

int Conta_Registros_Ficha(const QString& codigo, const QString& tabela) {
    // The table name is one of the program's own; the values are parameters.
    QString sql = QStringLiteral("Select Count(*) from ") + tabela +
                  QStringLiteral(" Where In_Declaracao = ?");
    QVariantList parametros{Declaracao_Atual.In_Declaracao};
    // The clause and its value are added together, so placeholders and parameters stay equal in
    // number and order.
    if (codigo != QLatin1String("34")) {
        sql += QStringLiteral(" and In_Ficha = ?");
        parametros << codigo;
    }
    return Banco_Dados.Valor(sql, parametros).toInt();
}
