#include "registro_teste.h"

#include "delivery/leiaute_zol.h"
#include "import/cruzadas.h"
#include "import/execucao.h"

#include <QRegularExpression>

namespace {

// "a=1 b='x y'" as (name, value) pairs; a quoted value is text, another a number
// (or its text as written, soTexto).
QList<QPair<QString, QVariant>> Pares(const QString& texto, bool soTexto = false)
{
    static const QRegularExpression re(QStringLiteral(R"((\w+)=('[^']*'|"[^"]*"|\S+))"));
    QList<QPair<QString, QVariant>> pares;
    for (auto it = re.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        const QString v = m.captured(2);
        if (v.startsWith(QLatin1Char('\'')) || v.startsWith(QLatin1Char('"')))
            pares.append({m.captured(1), v.mid(1, v.size() - 2)});
        else if (soTexto)
            pares.append({m.captured(1), v});
        else
            pares.append({m.captured(1), v.toDouble()});
    }
    return pares;
}

QString Tabela(const QString& ficha)
{
    const auto dic = entrega::Carrega_Dicionario_Ficha(ficha);
    EXPECT_TRUE(dic.has_value()) << ficha.toStdString();
    return dic ? dic->tabela : QString();
}

void Atribui(db::Recordset& rs, qint32 id, const QString& campos)
{
    if (rs.IndiceCampo(QStringLiteral("In_Declaracao")) >= 0)
        rs.Fields(QStringLiteral("In_Declaracao")) = id;
    for (const auto& [nome, valor] : Pares(campos))
        rs.Fields(nome) = valor;
}

} // namespace

void RegrasTeste::SetUp()
{
    DeclaracaoTeste::SetUp();
    id = Cria(Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")));
    criada = Declaracao_Atual;
}

void RegrasTeste::Escolhe(const QString& escolhas)
{
    RegDeclaracao& d = Declaracao_Atual;
    d = criada;
    for (const auto& [nome, valor] : Pares(escolhas, true)) {
        const QString v = valor.toString();
        if (nome == QLatin1String("F"))
            d.In_Forma_Tributacao = v;
        else if (nome == QLatin1String("A"))
            d.In_Forma_Apuracao = v;
        else if (nome == QLatin1String("Q"))
            d.In_Qualificacao_PJ = v;
        else if (nome == QLatin1String("E"))
            d.In_Tipo_Entidade_Imunes_Isentas = v;
        else if (nome == QLatin1String("RTT"))
            d.In_Optante_RTT = v;
        else if (nome == QLatin1String("RUR"))
            d.In_AtivRural = v;
        else if (nome == QLatin1String("REF"))
            d.In_Refis = v;
        else if (nome == QLatin1String("LE"))
            d.In_Lucro_Exterior = v;
        else if (nome == QLatin1String("IR"))
            d.In_Isencao_Reducao = v;
        else if (nome == QLatin1String("T"))
            d.In_Trimestres_Apuracao_IR_CSLL = v;
        else if (nome == QLatin1String("MP"))
            d.In_Meses_Periodo = v;
        else if (nome == QLatin1String("MR"))
            d.In_Meses_Real = v;
        else if (nome == QLatin1String("INI"))
            d.Da_Periodo_Inicial = v;
        else if (nome == QLatin1String("FIM"))
            d.Da_Periodo_Final = v;
        else
            ADD_FAILURE() << "escolha desconhecida: " << nome.toStdString();
    }
}

QString RegrasTeste::Confere(const QString& ficha, const QString& campos)
{
    const auto dic = entrega::Carrega_Dicionario_Ficha(ficha);
    if (!dic) {
        ADD_FAILURE() << "sem dicionário: " << ficha.toStdString();
        return {};
    }
    importacao::Execucao exec(Banco_Dados);
    exec.Dic_Ficha_Atual = &*dic;
    exec.Declaracao_Importada = id;
    exec.SeqRegistro = 7;
    exec.MultiplosR20 = multiplosR20;
    exec.SaldoR20Anterior = saldoR20Anterior;
    db::Recordset rs = Banco_Dados.OpenRecordset(dic->tabela, db::dbOpenTable);
    rs.AddNew();
    Atribui(rs, id, campos);
    importacao::Criticas_Cruzadas(exec, ficha, rs);
    rs.CancelUpdate();
    registroValido = exec.RegistroValido;
    QStringList saida;
    for (const importacao::Problema& p : exec.problemas) {
        EXPECT_EQ(p.nivel, QStringLiteral("2"));
        EXPECT_EQ(p.sequencia, 7);
        EXPECT_EQ(p.chave, QStringLiteral("R") + ficha.left(4).trimmed());
        saida << QStringLiteral("%1/%2").arg(p.codigo).arg(p.ordem);
    }
    EXPECT_EQ(registroValido, saida.isEmpty()) << ficha.toStdString();
    return saida.join(QLatin1Char(' '));
}

void RegrasTeste::Grava(const QString& ficha, const QString& campos)
{
    db::Recordset rs = Banco_Dados.OpenRecordset(Tabela(ficha), db::dbOpenTable);
    rs.AddNew();
    Atribui(rs, id, campos);
    rs.Update();
}

void RegrasTeste::Confere(std::initializer_list<CasoRegra> casos)
{
    for (const CasoRegra& c : casos) {
        SCOPED_TRACE(c.nome);
        Escolhe(QString::fromUtf8(c.escolhas));
        EXPECT_EQ(Confere(QString::fromUtf8(c.ficha), QString::fromUtf8(c.campos)), QString::fromUtf8(c.esperado));
    }
}
