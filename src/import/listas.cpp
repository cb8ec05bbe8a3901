// The readers of the record-list sheets: every record becomes a new row of the
// sheet's table, with the columns the record does not carry set here.
#include "data/banco_dados.h"
#include "import/criticas.h"
#include "import/cruzadas.h"
#include "import/leitores.h"
#include "import/leitura.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"

namespace importacao {

namespace {

QString Codigo(int indice) {
    return indice == SemFicha ? QString() : Fichas_Declaracao[size_t(indice)][FD_Codigo].trimmed();
}

QString Tabela(int indice) {
    return Fichas_Declaracao[size_t(indice)][FD_No_Tabela].trimmed();
}

// A name of a code table by its code, trimmed; empty when the table has no such code.
QString Nome(Execucao& exec, const char* tabela, const char* campo, const char* chave, const QVariant& codigo) {
    return exec
        .ValorDeCodigo(QStringLiteral("Select %1 from %2 Where %3 = ?")
                           .arg(QLatin1String(campo), QLatin1String(tabela), QLatin1String(chave)),
                       codigo.toString().trimmed())
        .toString()
        .trimmed();
}

QString Invertida(const QVariant& data) {
    const QString d = data.toString();
    return d.mid(4, 4) + d.mid(2, 2) + d.left(2);
}

bool Com_Ficha(const QString& ficha) {
    return ficha == QLatin1String("42") || ficha == QLatin1String("44") ||
           ficha == QLatin1String("50") || ficha.startsWith(QLatin1String("51"));
}

bool Com_Pais(const QString& ficha) {
    const int n = ficha.left(2).toInt();
    return n >= 41 && n <= 45;
}

// An empty updatable set of the table's rows, to add to.
db::Recordset Abre_Para_Incluir(const QString& tabela) {
    return Banco_Dados.OpenRecordset(QStringLiteral("Select * from %1 Where 0").arg(tabela));
}

// A new row for the record; stored when the record passes every check.
void Le_Item(Execucao& exec, const QString& ficha, db::Recordset& rs, const QString& registro) {
    rs.AddNew();
    exec.RegistroValido = true;
    Importa_Registro(exec, ficha, registro, rs, 1);
    rs.Fields(QStringLiteral("In_Declaracao")) = exec.Declaracao_Importada;
    if (Com_Ficha(ficha))
        rs.Fields(QStringLiteral("In_Ficha")) = ficha;
    if (exec.RegistroValido)
        Criticas_Cruzadas(exec, ficha, rs);
    if (!exec.RegistroValido) {
        rs.CancelUpdate();
        return;
    }
    const int ordem = registro.mid(4, 4).toInt();
    if (ficha == QLatin1String("55")) {
        rs.Fields(QStringLiteral("Nu_Ordem")) = ordem;
        rs.Fields(QStringLiteral("No_Tipo_Bem")) = Nome(exec, "CB_TIPO_BEM", "No_Tipo_Bem", "Co_Tipo_Bem",
                                                        rs.Valor(QStringLiteral("Co_Tipo_Bem")));
    } else {
        rs.Fields(QStringLiteral("N")) = ordem;
    }
    if (ficha == QLatin1String("28")) {
        rs.Fields(QStringLiteral("Da_Inicio_Vigencia_Inv")) =
            Invertida(rs.Valor(QStringLiteral("DA_INICIO_VIGENCIA")));
        rs.Fields(QStringLiteral("Da_Fim_Vigencia_Inv")) =
            Invertida(rs.Valor(QStringLiteral("DA_FIM_VIGENCIA")));
    }
    if (Com_Pais(ficha) || ficha == QLatin1String("55"))
        rs.Fields(QStringLiteral("No_Pais")) =
            Nome(exec, "CB_PAIS", "No_Pais", "Co_Pais", rs.Valor(QStringLiteral("Co_Pais")));
    rs.Update();
    GravaChaveTXT(exec);
}

} // namespace

void LerFichaLista(Execucao& exec, int& indice, QString& tipo) {
    RotinaAtual = QStringLiteral("(LerFichaLista)");
    // The record is judged before it is read: its issue carries the line it is on.
    if (!Critica_Perfil(exec, tipo.trimmed(), exec.SeqRegistro + 1)) {
        LerDummy(exec);
        return;
    }
    const QString ficha = Codigo(indice);
    if (ficha.isEmpty()) {
        // The record is consumed by the pre-checks, which tell why it stays out.
        Obtem_Registro_TXT(exec);
        return;
    }
    db::Recordset rs = Abre_Para_Incluir(Tabela(indice));
    while (Codigo(indice) == ficha && tipo != QLatin1String("T9 ")) {
        if (exec.PosArquivo >= Execucao::FimLeitura)
            return;
        const QString registro = Obtem_Registro_TXT(exec);
        if (!exec.RegistroValido || !Critica_Perfil(exec, registro.left(4).trimmed()))
            return;
        Le_Item(exec, ficha, rs, registro);
        tipo = Obtem_Tipo(exec);
        indice = Obtem_IndFicha(exec, tipo);
    }
}

void LerFicha55(Execucao& exec, int& indice) {
    RotinaAtual = QStringLiteral("(LerFicha55)");
    exec.TipoRegistro.clear();
    const QString registro = Obtem_Registro_TXT(exec);
    if (exec.RegistroValido && Codigo(indice) == QLatin1String("55") &&
        Critica_Perfil(exec, registro.left(4).trimmed())) {
        db::Recordset rs = Abre_Para_Incluir(Tabela(indice));
        Le_Item(exec, QStringLiteral("55"), rs, registro);
    }
    exec.TipoRegistro = Obtem_Tipo(exec);
    indice = Obtem_IndFicha(exec, exec.TipoRegistro);
}

} // namespace importacao
