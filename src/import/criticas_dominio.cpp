// The domain of the fields of each sheet: a data table of (sheet, layout order,
// predicate), the predicates built from the few terms the rules use.
#include "import/criticas_comum.h"

#include <QHash>

#include <functional>

namespace importacao {

using namespace criticas;

namespace {

struct Campo {
    Execucao& exec;
    const QString& v; // the field as cut from the record
    db::Recordset& linha;
};
using Predicado = std::function<bool(const Campo&)>;

Predicado Todos(std::initializer_list<Predicado> ps)
{
    return [v = std::vector<Predicado>(ps)](const Campo& c) {
        for (const Predicado& p : v)
            if (!p(c))
                return false;
        return true;
    };
}
Predicado Algum(std::initializer_list<Predicado> ps)
{
    return [v = std::vector<Predicado>(ps)](const Campo& c) {
        for (const Predicado& p : v)
            if (p(c))
                return true;
        return false;
    };
}
Predicado Nao(Predicado p)
{
    return [p = std::move(p)](const Campo& c) { return !p(c); };
}

// Nothing but blanks.
const Predicado Vazio = [](const Campo& c) { return c.v.trimmed().isEmpty(); };
const Predicado Preenchido = Nao(Vazio);
// Only "0", at the field's full width.
const Predicado Zeros = [](const Campo& c) { return SoCaracter(c.v, u'0'); };
// n zeros once trimmed.
Predicado ZerosAparado(int n)
{
    return [z = QString(n, QLatin1Char('0'))](const Campo& c) { return c.v.trimmed() == z; };
}
// Only "0" once trimmed, at any width.
const Predicado ZerosSemBrancos = [](const Campo& c) { return SoCaracter(c.v.trimmed(), u'0'); };
Predicado Igual(const char* texto)
{
    return [t = QString::fromLatin1(texto)](const Campo& c) { return c.v == t; };
}
// A code of a code table: one bound count on the table by the value as cut, less the
// blanks that pad a shorter code written left-aligned (the unit "0" in its field of two).
Predicado Consulta(const char* tabela, const char* campo)
{
    const QString sql = QStringLiteral("Select count(*) from %1 Where %2 = ?").arg(QLatin1String(tabela), QLatin1String(campo));
    return [sql](const Campo& c) {
        qsizetype n = c.v.size();
        while (n > 0 && c.v.at(n - 1) == u' ')
            --n;
        return c.exec.ValorDeCodigo(sql, c.v.left(n)).toLongLong() > 0;
    };
}
const Predicado Pais = Todos({Consulta("CB_PAIS", "Co_Pais"), [](const Campo& c) { return c.v.trimmed() != QLatin1String("000"); }});
// Not digits only, and at least four characters.
const Predicado TipoNome = [](const Campo& c) {
    return ClassificaCaracteres(c.v.trimmed()) != 1 && TamanhoSemBrancos(c.v) >= 4;
};
// One of the codes of the list, exactly; a blank is in no list.
Predicado Lista(const char* lista)
{
    return [l = QString::fromLatin1(lista)](const Campo& c) { return NaLista(c.v, l); };
}
Predicado ListaAparado(const char* lista)
{
    return [l = QString::fromLatin1(lista)](const Campo& c) { return NaLista(c.v.trimmed(), l); };
}
// The value written with two digits is one of the codes.
Predicado ListaDoisDigitos(const char* lista)
{
    return [l = QString::fromLatin1(lista)](const Campo& c) {
        const QString t = c.v.trimmed();
        return SoDigitos(t) && NaLista(QStringLiteral("%1").arg(t.toInt(), 2, 10, QLatin1Char('0')), l);
    };
}
// A percentage in hundredths (the last two digits), within the bounds; a field that
// is no number is outside every bound.
Predicado Percentual(bool acimaDeZero)
{
    return [acimaDeZero](const Campo& c) {
        if (!SoDigitos(c.v))
            return false;
        const qint64 centesimos = c.v.toLongLong();
        return centesimos <= 10000 && (!acimaDeZero || centesimos > 0);
    };
}
// A DDMM date of the declaration's year.
const Predicado DataSituacao = [](const Campo& c) {
    return SoDigitos(c.v) && ValidaData(c.v + AnoSituacao(Declaracao_Atual.In_Situacao_Declaracao));
};
const Predicado Data = [](const Campo& c) { return SoDigitos(c.v) && ValidaData(c.v); };
Predicado Tamanho(int n)
{
    return [n](const Campo& c) { return TamanhoSemBrancos(c.v) == n; };
}
Predicado TamanhoMinimo(int n)
{
    return [n](const Campo& c) { return TamanhoSemBrancos(c.v) >= n; };
}
const Predicado DigitosAparado = [](const Campo& c) { return SoDigitos(c.v.trimmed()); };
const Predicado CNPJ = [](const Campo& c) { return ValidaCNPJ(c.v); };
const Predicado CPF = [](const Campo& c) { return ValidaCPF(c.v); };
const Predicado CPFouCNPJ = [](const Campo& c) { return ValidaCPFouCNPJ(c.v.trimmed()); };
// The declarant's CNPJ root followed by the value.
const Predicado RaizCNPJ = [](const Campo& c) { return ValidaCNPJ(Declaracao_Atual.Nu_CNPJ.mid(0, 8) + c.v); };
const Predicado SituacaoNormal = [](const Campo&) { return Declaracao_Atual.In_Situacao_Declaracao == "0"; };
// A number (digits, or digits after a minus) not above the maximum.
Predicado NumeroAte(qint64 maximo)
{
    return [maximo](const Campo& c) {
        const QString t = c.v.trimmed();
        const int classe = ClassificaCaracteres(t);
        return (classe == 1 || classe == 6) && t.toLongLong() <= maximo;
    };
}

// Sheet 19, field 13: the period's end, not before the start already in the row.
const Predicado FimNaoAntesDoInicio = [](const Campo& c) {
    const QString ano = AnoSituacao(Declaracao_Atual.In_Situacao_Declaracao);
    const QString inicio = c.linha.Valor(QStringLiteral("Da_Periodo_Inicial")).toString();
    return ComparaDatas(inicio + ano, c.v + ano, 8, 0) != 1;
};

struct Regra {
    const char* fichas; // sheet numbers, or whole codes for the variants named
    int de, ate;        // layout orders
    Predicado p;
};

// clang-format off
const QList<Regra>& Tabela()
{
    static const QList<Regra> t = {
        {"02", 7, 7, TipoNome},
        {"02", 8, 8, Todos({Preenchido, Nao(Zeros), Consulta("CB_NATUREZA_JURIDICA", "Co_Natureza_Juridica")})},
        {"02", 9, 9, Todos({Preenchido, Nao(Zeros), Consulta("CB_ATIVIDADE_ECONOMICA", "Co_Atividade")})},
        {"02", 10, 10, Todos({Preenchido, Nao(Zeros), Consulta("CB_TIPO_LOGRADOURO", "Co_Tipo_Logradouro")})},
        {"02", 11, 11, Preenchido},
        {"02", 15, 15, Todos({Preenchido, Consulta("CB_UF", "Co_UF")})},
        {"02", 16, 16, Todos({DigitosAparado, Tamanho(4), Consulta("CB_MUNICIPIO", "Co_Municipio")})},
        {"02", 17, 17, Todos({DigitosAparado, Tamanho(8)})},
        {"02", 18, 22, Algum({Vazio, DigitosAparado})},
        {"02", 23, 23, Algum({Vazio, Consulta("CB_UF", "Co_UF")})},
        {"02", 24, 24, Algum({Vazio, Tamanho(8)})},
        {"03", 7, 7, Todos({Preenchido, TipoNome})},
        {"03", 15, 15, Todos({Preenchido, TipoNome})},
        {"03", 8, 8, Todos({Preenchido, CPF})},
        {"03", 16, 16, Todos({Preenchido, CPF})},
        {"03", 9, 13, Algum({Vazio, DigitosAparado})},
        {"03", 18, 18, Algum({Vazio, Consulta("CB_UF", "Co_UF")})},
        {"11 16", 8, 8, Lista("0 1")},
        {"19", 7, 7, RaizCNPJ},
        // The establishment's activity code as the writer puts it: seven digits, zeros
        // when none was typed.
        {"19", 9, 9, Todos({DigitosAparado, Tamanho(7)})},
        // "3" (both flags) is never written: the establishment window sets one flag at most.
        {"19", 10, 10, Lista("0 1 2")},
        {"19", 11, 11, Lista("1 2")},
        {"19", 12, 12, Todos({Preenchido, Nao(Igual("0000")), DataSituacao})},
        {"19", 13, 13, Todos({Preenchido, Nao(Igual("0000")), DataSituacao, FimNaoAntesDoInicio})},
        {"20", 9, 9, Lista("1 2")},
        {"20", 14, 14, Lista("0 1 2")},
        {"23 25", 8, 8, Todos({Preenchido, Algum({ZerosSemBrancos, CPFouCNPJ})})},
        {"23 25", 10, 10, Lista("0 1")},
        {"24 26", 8, 8, Algum({Vazio, Nao(SituacaoNormal), Tamanho(8)})},
        {"24 26", 10, 10, Preenchido},
        {"24 26", 12, 12, Lista("0 1")},
        {"28", 7, 8, Todos({Preenchido, Lista("0 1 2 3 4 5 6 7 8")})},
        {"28", 10, 11, Algum({ZerosAparado(8), Data})},
        {"29A", 8, 8, [](const Campo& c) { return NaLista(c.v.trimmed(), QStringLiteral("0 1")) ||
                                                 (SoDigitos(c.v.trimmed()) && c.v.toInt() <= 1); }},
        {"30 32", 7, 7, Lista("1 2 3 4 5")},
        {"30", 10, 10, Tamanho(8)},
        {"32", 10, 10, TamanhoMinimo(8)},
        {"30 32", 12, 12, Algum({Vazio, Consulta("CB_UNIDADE_MEDIDA", "Co_Unidade_Medida")})},
        {"30", 13, 13, Algum({Vazio, Lista("0 1")})},
        {"30 32", 14, 14, Lista("0 1 2 3 4")},
        {"30 32", 21, 21, Todos({Preenchido, Algum({Igual("00000"), Nao(SituacaoNormal), Consulta("CB_CNC", "Co_Natureza_CNC")})})},
        {"30 32", 22, 22, Todos({Preenchido, Algum({Igual("000"), Consulta("CB_MOEDA", "Co_Moeda")})})},
        {"31 33", 8, 8, Todos({Preenchido, Pais})},
        {"31 33", 10, 10, Lista("1 2 3")},
        {"34", 7, 7, TamanhoMinimo(4)},
        {"34", 8, 8, Lista("1 2 3 4")},
        {"34", 9, 9, Lista("0 1 2")},
        {"34", 10, 10, Todos({Preenchido, Pais})},
        {"34", 11, 11, Percentual(true)},
        {"41", 7, 7, Algum({Vazio, Pais})},
        {"41", 8, 9, Lista("1 2")},
        {"42 43 44 45", 7, 7, Algum({Vazio, Pais})},
        {"50", 8, 8, ListaAparado("01 02")},
        {"50", 9, 9, Algum({Vazio, Todos({Nao(ZerosSemBrancos), CPFouCNPJ})})},
        {"50", 11, 11, Todos({Preenchido, Nao(Igual("00")), [](const Campo& c) {
             return c.exec.banco.Valor(QStringLiteral("Select count(*) from CB_QUALIFICACAO_SOCIO Where In_Qualificacao_Socio = ?"),
                                       {c.v.right(2)}).toLongLong() > 0; }})},
        {"50", 12, 12, Percentual(true)},
        {"50", 13, 13, Percentual(false)},
        {"50", 15, 15, Algum({Vazio, Consulta("CB_QUALIFICACAO_REPRE_LEGAL", "In_Qualificacao_Repre")})},
        {"51A", 7, 7, Algum({Vazio, Consulta("CB_PAIS", "Co_Pais")})},
        {"51A", 8, 8, ListaAparado("01 02")},
        {"51A", 11, 11, Algum({Vazio, Consulta("CB_QUALIFICACAO_SOCIO", "In_Qualificacao_Socio")})},
        {"51B", 9, 9, Algum({Vazio, Consulta("CB_QUALIFICACAO_SOCIO", "In_Qualificacao_Socio")})},
        {"52", 7, 7, Algum({Vazio, CNPJ})},
        {"52", 9, 9, Algum({Vazio, Nao(ZerosAparado(14))})},
        {"52", 10, 10, Algum({Vazio, Todos({Percentual(false), Nao(ZerosAparado(5))})})},
        {"52", 11, 11, Algum({Vazio, Percentual(false)})},
        {"52", 13, 13, Algum({Vazio, Pais})},
        // The event of the declaration: one the new-declaration window's list offers.
        {"53", 7, 7, Algum({Vazio, Todos({Nao(Igual("0")), Consulta("CB_SITUACAO", "In_Situacao")})})},
        {"53", 8, 8, Algum({Vazio, Data})},
        {"53", 11, 11, Algum({Vazio, Percentual(false)})},
        {"54", 7, 7, Todos({Preenchido, CNPJ})},
        {"54", 8, 8, Todos({Preenchido, TipoNome})},
        {"54", 9, 9, Algum({Vazio, Lista("1 2")})},
        {"54", 10, 10, Algum({Vazio, Consulta("CB_RECEITA_IR_CSLL_RET_FONTE", "Co_Receita")})},
        {"54", 11, 11, Algum({Vazio, Nao(ZerosAparado(14))})},
        {"55", 7, 7, Algum({Vazio, Todos({Consulta("CB_TIPO_BEM", "Co_Tipo_Bem"), Nao(ZerosAparado(4))})})},
        {"55", 8, 8, Algum({Vazio, Pais})},
        {"56", 7, 7, CNPJ},
        {"56", 8, 9, Nao(ZerosAparado(12))},
        {"56", 10, 10, Nao(ZerosAparado(14))},
        {"56", 11, 11, Todos({Nao(ZerosAparado(8)), Data})},
        {"56", 12, 12, Algum({ZerosAparado(8), Data})},
        {"57", 8, 8, Todos({Preenchido, ListaDoisDigitos("01 02 03")})},
        {"57", 9, 9, Todos({Preenchido, ListaDoisDigitos("01 02 03 04 05 06 07")})},
        {"58", 7, 7, CNPJ},
        {"58", 8, 8, Tamanho(8)},
        {"59", 7, 7, CNPJ},
        {"59", 8, 8, Tamanho(8)},
        {"59", 9, 9, Nao(ZerosAparado(14))},
        {"60", 7, 7, RaizCNPJ},
        {"60", 9, 9, Todos({Preenchido, Nao(Zeros), [](const Campo& c) {
             return c.exec.banco.Valor(QStringLiteral("Select count(*) from CB_ATIVIDADE_ECONOMICA Where substr(Co_Atividade, 1, 7) = ?"),
                                       {c.v.left(7)}).toLongLong() > 0; }})},
        {"61A", 18, 20, Lista("0 1 2")},
        {"61A", 21, 21, Lista("0 1 2 3")},
        {"61B", 18, 19, Lista("0 1 2")},
        {"61B", 20, 20, Lista("0 1 2 3")},
        {"64", 8, 8, Lista("0 1 2")},
        {"64", 42, 43, NumeroAte(999999)},
    };
    return t;
}
// clang-format on

// The rules by sheet (a number, or a whole code with its letter), then by order.
using PorOrdem = QHash<int, Predicado>;
const QHash<QString, PorOrdem>& Indice()
{
    static const QHash<QString, PorOrdem> indice = [] {
        QHash<QString, PorOrdem> h;
        for (const Regra& r : Tabela())
            for (const QString& ficha : QString::fromLatin1(r.fichas).split(QLatin1Char(' ')))
                for (int o = r.de; o <= r.ate; ++o)
                    h[ficha].insert(o, r.p);
        return h;
    }();
    return indice;
}

// The rules of a sheet code: those of the whole code, then those of its number. The
// records of a sheet come one after another: the last code's rules serve again.
struct RegrasDaFicha {
    const PorOrdem* codigo = nullptr;
    const PorOrdem* numero = nullptr;
};
const RegrasDaFicha& Regras_Da_Ficha(const QString& ficha)
{
    static QString ultima;
    static RegrasDaFicha regras;
    if (ficha != ultima) {
        const QHash<QString, PorOrdem>& indice = Indice();
        const auto codigo = indice.constFind(ficha.trimmed());
        const auto numero = indice.constFind(ficha.left(2));
        regras.codigo = codigo == indice.cend() ? nullptr : &*codigo;
        regras.numero = numero == indice.cend() ? nullptr : &*numero;
        ultima = ficha;
    }
    return regras;
}

} // namespace

QList<DominioCampo> Campos_Com_Dominio()
{
    QList<DominioCampo> lista;
    for (const Regra& r : Tabela())
        for (const QString& ficha : QString::fromLatin1(r.fichas).split(QLatin1Char(' ')))
            for (int o = r.de; o <= r.ate; ++o)
                lista.append({ficha, o});
    return lista;
}

bool Critica_Dominio(Execucao& exec, const QString& ficha, const QString& valor, int ordem, db::Recordset& linha)
{
    RotinaAtual = QStringLiteral("(Critica_Dominio)");
    const RegrasDaFicha& regras = Regras_Da_Ficha(ficha);
    for (const PorOrdem* porOrdem : {regras.codigo, regras.numero}) {
        if (!porOrdem)
            continue;
        const auto it = porOrdem->constFind(ordem);
        if (it != porOrdem->cend())
            return (*it)(Campo{exec, valor, linha});
    }
    return true;
}

} // namespace importacao
