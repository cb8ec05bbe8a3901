/*
 * Feeds hand-made record lines straight to a single reader and lets a test query what was stored.
 * Linhas prepares the run and must come before Le, which works on the run held in exec.
 */
#include "grupos_teste.h"

#include "import/leitura.h"

void GruposTeste::SetUp() {
    ImportacaoTeste::SetUp();
    RegNovaDeclaracao d =
        Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    d.In_IPI = d.In_Oper_Exterior = d.In_Oper_Exterior_Pessoa = d.In_Lucro_Exterior = "1";
    id = Cria(d);
}

importacao::Execucao& GruposTeste::Linhas(const QStringList& linhas) {
    importacao::Execucao& e = Corrida(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    e.Declaracao_Importada = id;
    return e;
}

void GruposTeste::Le(void (*leitor)(importacao::Execucao&, int&)) {
    exec->TipoRegistro = importacao::Obtem_Tipo(*exec);
    // The reader takes the index by reference, so it needs a variable; whatever it leaves there is
    // dropped, and the next call finds type and index afresh.
    int indice = importacao::Obtem_IndFicha(*exec, exec->TipoRegistro);
    leitor(*exec, indice);
}

QStringList GruposTeste::Consulta(const QString& sql, const QVariantList& parametros) {
    QStringList linhas;
    for (db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot, parametros);
         !rs.Eof(); rs.MoveNext()) {
        QStringList colunas;
        for (int i = 0; i < rs.FieldCount(); ++i)
            colunas << rs.Valor(i).toString();
        linhas << colunas.join(QLatin1Char('|'));
    }
    return linhas;
}

QString Centavos(qint64 centavos) {
    // The minus takes one of the 14 places: -1234 gives "-0000000001234", 1234 gives
    // "00000000001234".
    if (centavos < 0)
        return QLatin1Char('-') + QString::number(-centavos).rightJustified(13, QLatin1Char('0'));
    return QString::number(centavos).rightJustified(14, QLatin1Char('0'));
}

QString Chave(const QString& tipo, const QString& ordem, const QString& estabelecimento) {
    // Padding "R30" to "R30 " keeps the order number at column 5.
    return tipo.leftJustified(4, QLatin1Char(' ')) + ordem + CNPJ_A + QStringLiteral("00") +
           estabelecimento;
}
