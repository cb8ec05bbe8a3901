/*
 * Carries one parent or child record from the import text to its table row, with exec holding the
 * state between the steps. LePai reads the parent, ProximoEh looks ahead for a child, NovaLinha
 * opens a row in add mode, and GravaRegistro fills that row and then stores or cancels it.
 */
#include "import/leitura_filhos.h"

#include "delivery/leiaute_zol.h"
#include "import/criticas.h"
#include "import/cruzadas.h"
#include "import/leitura.h"
#include "shell/fichas_declaracao.h"

namespace importacao {

QString CodigoFicha(int indice) {
    if (indice < 0 || indice >= MaxFichasDeclaracao)
        return QString();
    return Fichas_Declaracao[size_t(indice)][FD_Codigo].trimmed();
}

bool LePai(Execucao& exec, int indice, const QString& ficha, QString& registro) {
    exec.TipoRegistro.clear();
    registro = Obtem_Registro_TXT(exec);
    return Critica_Perfil(exec, exec.IdRegistro.trimmed()) && CodigoFicha(indice) == ficha;
}

// indice changes only on a match, while exec.TipoRegistro keeps the type found even when the
// answer is false.
bool ProximoEh(Execucao& exec, int& indice, const QStringList& tipos) {
    if (exec.PosArquivo >= Execucao::FimLeitura)
        return false;
    exec.TipoRegistro = Obtem_Tipo(exec);
    if (!tipos.contains(exec.TipoRegistro))
        return false;
    indice = Obtem_IndFicha(exec, exec.TipoRegistro);
    return true;
}

QString TabelaFicha(Execucao& exec, const QString& ficha) {
    const entrega::DicionarioFicha* d = exec.Dicionario(ficha);
    if (!d)
        throw db::Erro(db::ErroMotor, QStringLiteral("Ficha sem dicionário: ") + ficha);
    return d->tabela;
}

db::Recordset NovaLinha(Execucao& exec, const QString& ficha) {
    db::Recordset linha = exec.banco.OpenRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE 0").arg(TabelaFicha(exec, ficha)));
    linha.AddNew();
    return linha;
}

// Works from exec.Dic_Ficha_Atual, so that must be the dictionary of the row's own sheet. With
// priCpoLayout 5 and priCpoTabela 2, column index 4 gives 5 + 4 - 2 = 7; 0 means no dictionary or
// no such column.
int OrdemDoCampo(const Execucao& exec, db::Recordset& linha, const QString& coluna) {
    const entrega::DicionarioFicha* d = exec.Dic_Ficha_Atual;
    const int indice = linha.IndiceCampo(coluna);
    if (!d || indice < 0)
        return 0;
    return d->priCpoLayout + indice - d->priCpoTabela;
}

LinhaGravada GravaRegistro(Execucao& exec, db::Recordset& linha, const QString& ficha,
                           const QString& registro, int coluna,
                           const std::function<void(db::Recordset&)>& preenche,
                           const std::function<bool(db::Recordset&)>& completa) {
    LinhaGravada r;
    Importa_Registro(exec, ficha, registro, linha, coluna);
    if (preenche)
        preenche(linha);
    // Taken before the cross-field rules, so mapeada true with gravada false means a later check
    // refused the record.
    r.mapeada = exec.RegistroValido;
    if (exec.RegistroValido)
        Criticas_Cruzadas(exec, ficha, linha);
    if (exec.RegistroValido && completa && !completa(linha))
        exec.RegistroValido = false;
    if (!exec.RegistroValido) {
        linha.CancelUpdate();
        return r;
    }
    linha.Update();
    // Follows Update so that a refused record leaves no key behind for the duplicate search.
    GravaChaveTXT(exec);
    r.gravada = true;
    return r;
}

} // namespace importacao
