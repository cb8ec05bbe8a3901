/*
 * Support for tests that judge a sheet record against the declaration and the rows already stored.
 * Roda takes a case, restores the base choices, applies the case's adjustment, clears the tables
 * involved and sends the steps one by one to Importa. Importa fills a pending row, runs the cross
 * checks on it and can store it when it passes, so a later step may be checked against it. The
 * order of the steps is therefore part of a case.
 */
#include "cruzadas_teste.h"

#include "data/criticas.h"

namespace {

// The digits with their two modulo-11 check digits appended (weights up to peso).
QString ComDigitos(const QString& digitos, int peso)
{
    QString r = digitos + QStringLiteral("00");
    const int n = int(r.size());
    // The number passed is the digit's own position counted from 1: for twelve digits, 13 and then
    // 14. The first result must be in place before the second is computed, as it takes part in it.
    r[n - 2] = CalculaDigitoMod11(r, n - 1, peso)[0];
    r[n - 1] = CalculaDigitoMod11(r, n, peso)[0];
    return r;
}

} // namespace

QHash<int, QString> ColunasDosCampos(const entrega::DicionarioFicha& dic, const QString& ficha)
{
    const QList<db::InfoCampo> colunas = Banco_Dados.Campos(dic.tabela);
    QHash<int, QString> r;
    int p = dic.priCpoTabela;
    bool mapeando = false;
    for (const entrega::CampoLeiaute& c : dic.campos) {
        mapeando = mapeando || c.ordem == dic.priCpoLayout;
        if (!mapeando)
            continue;
        if (c.ordem <= dic.ultCpoLayout && p < colunas.size())
            r.insert(c.ordem, colunas[p].nome);
        // Table columns without a layout field are jumped over. Sheet 51B goes from 7 to 12 and
        // later from 12 to 15, so columns 8 to 11, 13 and 14 stay out of the map.
        if (ficha == QLatin1String("19") && p == 5)
            p = 7;
        else if (ficha.startsWith(QLatin1String("51")) && p == 7)
            p = 12;
        else if (ficha == QLatin1String("51B") && p == 12)
            p = 15;
        else
            ++p;
    }
    return r;
}

QString Cnpj(const QString& doze)
{
    const QString r = ComDigitos(doze, 9);
    EXPECT_TRUE(ValidaCNPJ(r)) << r.toStdString();
    return r;
}

QString Cpf(const QString& nove)
{
    const QString r = ComDigitos(nove, 11);
    EXPECT_TRUE(ValidaCPF(r)) << r.toStdString();
    return r;
}

void CruzadasTeste::SetUp()
{
    DeclaracaoTeste::SetUp();
    Cria(Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")));
    ASSERT_NE(Declaracao_Atual.In_Declaracao, 0);
    base = Declaracao_Atual;
    dicionarios = entrega::Carrega_Dicionarios();
    exec = std::make_unique<importacao::Execucao>(Banco_Dados);
}

// Returns the issues as "code/order", such as "900240/07", joined by spaces, or an empty text when
// the record passes.
QString CruzadasTeste::Importa(const QString& ficha, const Campos& campos, bool guarda)
{
    EXPECT_TRUE(dicionarios.contains(ficha)) << ficha.toStdString();
    const QString tabela = dicionarios.value(ficha).tabela;
    db::Recordset rs = Banco_Dados.OpenRecordset(tabela, db::dbOpenTable);
    rs.AddNew();
    if (rs.IndiceCampo(QStringLiteral("In_Declaracao")) >= 0)
        rs.Fields(QStringLiteral("In_Declaracao")) = Declaracao_Atual.In_Declaracao;
    if (rs.IndiceCampo(QStringLiteral("In_Ficha")) >= 0)
        rs.Fields(QStringLiteral("In_Ficha")) = ficha;
    for (const auto& [campo, valor] : campos)
        rs.Fields(campo) = valor;

    exec->Dic_Ficha_Atual = &dicionarios[ficha];
    exec->problemas.clear();
    exec->RegistroValido = true;
    exec->SeqRegistro = ++linhaArquivo;
    // As the reader leaves them: the record's key and its value column.
    exec->IdRegistro = QStringLiteral("R") + ficha.left(3);
    // Records without In_Coluna are judged as column 1.
    exec->ColunaAtual = 1;
    for (const auto& [campo, valor] : campos)
        if (campo == QStringLiteral("In_Coluna"))
            exec->ColunaAtual = valor.toInt();
    importacao::Criticas_Cruzadas(*exec, ficha, rs);

    QStringList achados;
    for (const importacao::Problema& p : exec->problemas) {
        EXPECT_EQ(p.nivel, importacao::NivelErro);
        EXPECT_EQ(p.chave, QStringLiteral("R") + ficha);
        EXPECT_EQ(p.sequencia, linhaArquivo);
        achados << QStringLiteral("%1/%2").arg(p.codigo).arg(p.ordem, 2, 10, QLatin1Char('0'));
    }
    EXPECT_EQ(exec->RegistroValido, achados.isEmpty()) << ficha.toStdString();
    if (exec->RegistroValido && guarda) {
        // The pending row is not counted yet, so the first one stored gets 1.
        if (rs.IndiceCampo(QStringLiteral("N")) >= 0)
            rs.Fields(QStringLiteral("N")) = Linhas(tabela, Declaracao_Atual.In_Declaracao) + 1;
        rs.Update();
    } else {
        rs.CancelUpdate();
    }
    return achados.join(QLatin1Char(' '));
}

void CruzadasTeste::Roda(const QList<CasoTeste>& casos)
{
    for (const CasoTeste& c : casos) {
        Declaracao_Atual = base;
        if (c.ajuste)
            c.ajuste(Declaracao_Atual);
        // The clearing is finished before the first step runs; done inside the next loop, it would
        // wipe rows that earlier steps stored in the same table.
        for (const PassoTeste& p : c.passos)
            Banco_Dados.Execute(QStringLiteral("Delete from %1 Where In_Declaracao = ?")
                                    .arg(dicionarios.value(p.ficha).tabela),
                                {Declaracao_Atual.In_Declaracao});
        for (int i = 0; i < c.passos.size(); ++i) {
            const PassoTeste& p = c.passos[i];
            EXPECT_EQ(Importa(p.ficha, p.campos).toStdString(), p.esperado.toStdString())
                << c.descricao << ", registro " << i + 1;
        }
    }
}
