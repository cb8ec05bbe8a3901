// The import's cross-field rules of the IPI sheets 19 to 22: an establishment not
// repeated in the declaration, with a valid CNPJ, a known type and a period inside
// the declaration's; the movement and the carried creditor balance of an assessment;
// the lines each value column of the credits and debits may not use.
#include "data/criticas.h"
#include "import/cruzadas_linhas.h"
#include "import/cruzadas_regras.h"
#include "shell/consultas.h"

namespace importacao {

void Regras_19(RegistroCruzado& r)
{
    const RegDeclaracao& d = Declaracao_Atual;
    const QString tabela = QStringLiteral("IPI_ESTABELECIMENTOS");

    const QVariant sequencia = r.Valor(QStringLiteral("In_Seq_Estabelecimento"));
    static const Consulta mesmaSequencia(Consulta::DaDeclaracao, {QStringLiteral("In_Seq_Estabelecimento")});
    if (r.Texto(QStringLiteral("In_Seq_Estabelecimento")).trimmed() != QLatin1String("0000") &&
        mesmaSequencia.Conta(r.exec, tabela, {sequencia}) != 0)
        r.Problema(QStringLiteral("900016"), 3);

    const QString estabelecimento = r.Texto(QStringLiteral("Nu_CNPJ_Estabelecimento"));
    if (estabelecimento.trimmed() != QLatin1String("000000")) {
        static const Consulta mesmoEstabelecimento(Consulta::DaDeclaracao,
                                                   {QStringLiteral("Nu_CNPJ_Estabelecimento")});
        if (mesmoEstabelecimento.Conta(r.exec, tabela, {estabelecimento}) != 0)
            r.Problema(QStringLiteral("900017"), 7);
        const QString cnpj = (RaizDeclarante() + estabelecimento).left(14).leftJustified(14, QLatin1Char(' '));
        if (!ValidaCNPJ(cnpj))
            r.Problema(QStringLiteral("900240"), 7);
    }

    const QString tipo = r.Texto(QStringLiteral("Co_Tipo_Estabelecimento"));
    static const Consulta tipos(Consulta::DeCodigos, {QStringLiteral("Co_Tipo_Estabelecimento")});
    if (tipo != QLatin1String("00") && tipos.Conta(r.exec, QStringLiteral("CB_TIPO_ESTABELECIMENTO"), {tipo}) == 0)
        r.Problema(QStringLiteral("900806"), 8);

    const bool proprio = d.Nu_CNPJ.trimmed().mid(8, 6) == estabelecimento.trimmed();
    const QString ano = Ano_Declaracao();
    const QString inicio = r.Texto(QStringLiteral("Da_Periodo_Inicial"));
    const QString fim = r.Texto(QStringLiteral("Da_Periodo_Final"));
    if (proprio) {
        if (inicio != d.Da_Periodo_Inicial.texto())
            r.Problema(QStringLiteral("900807"), 12);
        if (fim != d.Da_Periodo_Final.texto())
            r.Problema(QStringLiteral("900809"), 13);
    } else {
        if (ComparaDatas(inicio + ano, d.Da_Periodo_Inicial.texto() + ano, 8, 0) == 2)
            r.Problema(QStringLiteral("900812"), 12);
        if (ComparaDatas(fim + ano, d.Da_Periodo_Final.texto() + ano, 8, 0) == 1)
            r.Problema(QStringLiteral("900814"), 13);
    }
}

void Regras_20(RegistroCruzado& r)
{
    const QString movimento = r.Texto(QStringLiteral("In_Movimento"));
    const bool semValores = r.TodosZero({NomeLinha(2), NomeLinha(3)});
    if ((movimento == QLatin1String("1") && semValores) || (movimento == QLatin1String("2") && !semValores))
        r.Problema(QStringLiteral("900835"), 9);

    // A creditor balance (or none) of the establishment's record before carries into
    // this month's previous balance, except in the declaration's first month; the
    // establishment's first record has none before it.
    const Execucao& e = r.exec;
    const QString mes = r.Texto(QStringLiteral("In_Mes")).trimmed().rightJustified(2, QLatin1Char('0'));
    if (e.MultiplosR20 && mes != Declaracao_Atual.Da_Periodo_Inicial.mid(2, 2) && e.SaldoR20Anterior &&
        *e.SaldoR20Anterior <= motor::Valor()) {
        if (r.Quantia(NomeLinha(1)) != -*e.SaldoR20Anterior)
            r.Problema(QStringLiteral("900825"), 10);
    }
}

void Regras_21(RegistroCruzado& r)
{
    const int coluna = Coluna(r);
    if (coluna == 1 || coluna == 3)
        Exige_Zero(r, {{9, "900230", 17}});
    if (coluna == 1 || coluna == 2)
        Exige_Zero_Faixa(r, 13, 18, "900230", 8);
}

void Regras_22(RegistroCruzado& r)
{
    const int coluna = Coluna(r);
    if (coluna == 1 || coluna == 3)
        Exige_Zero_Faixa(r, 7, 11, "900230", 8);
    if (coluna == 1 || coluna == 2)
        Exige_Zero_Faixa(r, 13, 19, "900230", 8);
}

} // namespace importacao
