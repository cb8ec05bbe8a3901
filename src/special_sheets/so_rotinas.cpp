/*
 * Holds the checks, defaults and grid layout for sheets 50, 51A and 51B, whose rows live in one
 * table. Familia_SO builds the description the list engine works from and hooks
 * Critica_Registro_SO into it, while Critica_Campo_SO judges one field as it is left. Both return
 * the first refusal found, or nothing, so the order of the tests decides which message the user
 * sees. Refusal codes come from a per-sheet base plus a number shared by the three sheets.
 * Duplicate numbers are looked for through the open list while editing, and by counting stored
 * rows in Verifica_CPF_CNPJ_Duplicado.
 */
#include "special_sheets/so_rotinas.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "data/criticas.h"
#include "shell/registros.h"

namespace {

// A field absent from the map reads as an empty string, the same as a blank one, so the checks
// need no separate test for missing keys.
QString T(const QVariantMap& m, const char* campo) { return m.value(QLatin1String(campo)).toString().trimmed(); }

// The sheet's code base: 500000 (50), 510000 (51A), 511000 (51B).
int Base(const QString& ficha) {
    if (ficha == QLatin1String("51A"))
        return 510000;
    if (ficha == QLatin1String("51B"))
        return 511000;
    return 500000;
}

// Builds the code by adding n to the sheet's base: 140 on 51A gives "510140", on 50 gives
// "500140". The same n must therefore keep the same meaning on all the sheets that use it.
FalhaCritica F(const QString& ficha, int n, const char* campo) {
    return {QString::number(Base(ficha) + n), QLatin1String(campo), {}};
}

// An amount of the entry, or "beyond" when it is not one.
bool Acima_De_100(const QVariant& v) {
    try {
        return motor::Valor::DeCampo(v) > motor::Valor::DeInteiro(100);
    } catch (const motor::FalhaCalculo&) {
        // Text that cannot be read as an amount counts as over the limit, so it is refused with
        // the same code as a percentage such as 100,01. Exactly 100 passes.
        return true;
    }
}

// Tells a zero amount from an unreadable one: the latter gives false here and is then caught by
// Acima_De_100, so the caller must run both tests.
bool Zero(const QVariant& v) {
    try {
        return motor::Valor::DeCampo(v) == motor::Valor();
    } catch (const motor::FalhaCalculo&) {
        return false;
    }
}

// The three sheets share the entry of index 50. The literal name stands in when that entry is
// blank.
QString Tabela_SO() {
    const QString t = TabelasPorFicha[50];
    return t.isEmpty() ? QStringLiteral("PJ_DIRIGENTES_SOCIOS_TITULAR") : t;
}

// The name checks: empty, shorter than 4 characters, digits only.
std::optional<FalhaCritica> Critica_Nome(const QString& ficha, const QString& nome, int vazio, int curto,
                                         int digitos) {
    // Emptiness is tested first because an empty name is also shorter than 4 characters and would
    // otherwise get the "too short" code.
    if (nome.isEmpty())
        return F(ficha, vazio, "No_Nome_Empresarial");
    if (TamanhoSemBrancos(nome) < 4)
        return F(ficha, curto, "No_Nome_Empresarial");
    if (ClassificaCaracteres(nome) == 1)
        return F(ficha, digitos, "No_Nome_Empresarial");
    return std::nullopt;
}

// "00" is treated as no choice made, just like a blank.
bool Sem_Qualificacao(const QString& q) { return q.isEmpty() || q == QLatin1String("00"); }

} // namespace

QString Codigo_Numero_Sem_Tipo(const QString& ficha) {
    return ficha == QLatin1String("51A") ? QStringLiteral("510170") : QStringLiteral("500240");
}

// The kind alone serves for a foreign country, and the suffix is added for Brazil: "105" with "02"
// gives "02BRASIL", another country with "02" gives "02". The country is compared trimmed, the
// kind exactly as passed.
std::optional<QString> Seletor_Qualificacao(const QString& pais, const QString& tipo) {
    if (pais.trimmed().isEmpty() || (tipo != so::PessoaJuridica && tipo != so::PessoaFisica))
        return std::nullopt;
    return pais.trimmed() == so::Brasil ? tipo + QStringLiteral("BRASIL") : tipo;
}

// Unlike Seletor_Qualificacao, the country plays no part here.
std::optional<QString> Seletor_Qualificacao_Repre(const QString& tipo) {
    if (tipo == so::PessoaJuridica || tipo == so::PessoaFisica)
        return tipo;
    return std::nullopt;
}

QString Mascara_Numero(const QString& tipo) {
    if (tipo == so::PessoaJuridica)
        return MascaraCNPJ_Campo;
    if (tipo == so::PessoaFisica)
        return MascaraCPF;
    return QString();
}

// Looks at the trimmed length alone; the check digits are left to Critica_Campo_SO and
// Critica_Registro_SO. With no kind chosen there is no mask to disagree with, so whatever was
// typed may stay.
bool Numero_Serve(const QString& tipo, const QString& numero) {
    const int n = int(numero.trimmed().size());
    if (tipo == so::PessoaJuridica)
        return n == 14;
    if (tipo == so::PessoaFisica)
        return n == 11;
    return true;
}

namespace {

// A number repeats another row's by these criteria, in SQLite's own words: a CNPJ by
// its root among legal persons, any other number by itself; the spaces, and only they,
// off the stored number's ends.
const QString CriterioRaizCNPJ = QStringLiteral("substr(trim(Nu_CPF_CNPJ), 1, 8) = ? And In_PF_PJ = '01'");
// The number must be bound already trimmed, since the trim here applies to the stored side of the
// comparison.
const QString CriterioNumero = QStringLiteral("trim(Nu_CPF_CNPJ) = ?");

} // namespace

// The sense is inverted from what the name suggests: true means no repetition. Two branches of one
// company, such as 12345678000100 and 12345678000200, count as a repetition because both reduce to
// 12345678.
bool Verifica_Duplicidade(ListaRegistros& lista, const QString& numero) {
    const QString n = numero.trimmed();
    if (n.isEmpty())
        return true;
    if (n.size() == 14)
        return !lista.Existe_Outra(CriterioRaizCNPJ, {n.left(8)});
    return !lista.Existe_Outra(CriterioNumero, {n});
}

// The bounds test comes before the table lookup because numeroFicha is used directly as an index.
// A blank number or an index out of range answers false without touching the database.
bool Verifica_CPF_CNPJ_Duplicado(const QString& numero, int numeroFicha, const QString& ficha) {
    const QString n = numero.trimmed();
    if (n.isEmpty() || numeroFicha < 0 || numeroFicha >= int(TabelasPorFicha.size()))
        return false;
    QString tabela = TabelasPorFicha[size_t(numeroFicha)];
    // Sheet 53 keeps successors in a table of its own, so its fallback differs from that of the
    // other sheets.
    if (tabela.isEmpty())
        tabela = numeroFicha == 53 ? QStringLiteral("PJ_DADOS_SUCESSORAS") : Tabela_SO();
    // The table is the dictionary's; the number and the sheet are parameters.
    QString sql = QStringLiteral("Select count(*) As Num_Dup from ") + tabela + QStringLiteral(" Where In_Declaracao = ?");
    QVariantList p{Declaracao_Atual.In_Declaracao};
    // The successors' query has its own number column and no In_Ficha filter. The parameters must
    // be appended in the same order as the question marks are added to the text.
    if (numeroFicha == 53) {
        if (n.size() != 14)
            return false;
        sql += QStringLiteral(" And substr(Nu_CNPJ_Sucessora, 1, 8) = ?");
        p << n.left(8);
    } else {
        // Rows of the sibling sheets share the table, and the same person may appear on more than
        // one of them, so the count is limited to the given sheet.
        sql += QStringLiteral(" And In_Ficha = ?");
        p << ficha;
        if (n.size() == 11) {
            sql += QStringLiteral(" And ") + CriterioNumero;
            p << n;
        } else if (n.size() == 14) {
            sql += QStringLiteral(" And ") + CriterioRaizCNPJ;
            p << n.left(8);
        } else {
            return false;
        }
    }
    // The row being checked is itself stored and counted, so one match is normal and a repetition
    // starts at two.
    return Banco_Dados.Valor(sql, p).toInt() > 1;
}

// Reports one problem at a time. Cheap tests on the number's format come before the duplicate
// search, which asks the list.
std::optional<FalhaCritica> Critica_Registro_SO(const QString& ficha, ListaRegistros& lista,
                                                const QVariantMap& c) {
    const QString numero = T(c, "Nu_CPF_CNPJ");
    const QString nome = T(c, "No_Nome_Empresarial");
    const QString qualificacao = T(c, "In_Qualificacao_Socio");
    // Sheet 51B takes natural persons alone: the number must be a CPF, and neither country nor
    // kind is consulted, both being blank by default in its rows. It has no percentages or
    // representative to check, so it ends here.
    if (ficha == QLatin1String("51B")) {
        if (numero.isEmpty())
            return F(ficha, 10, "Nu_CPF_CNPJ");
        if (!ValidaCPF(numero))
            return F(ficha, 30, "Nu_CPF_CNPJ");
        if (!Verifica_Duplicidade(lista, numero))
            return F(ficha, 50, "Nu_CPF_CNPJ");
        if (auto f = Critica_Nome(ficha, nome, 80, 100, 120))
            return f;
        if (Sem_Qualificacao(qualificacao))
            return F(ficha, 130, "In_Qualificacao_Socio");
        return std::nullopt;
    }
    const QString tipo = T(c, "In_PF_PJ");
    const bool pj = tipo == so::PessoaJuridica;
    const bool brasil = T(c, "Co_Pais") == so::Brasil;
    // The number is compulsory for Brazil. A foreign partner may leave it out, but sheet 50 then
    // demands a representative further down.
    if (numero.isEmpty() && brasil)
        return F(ficha, pj ? 20 : 10, "Nu_CPF_CNPJ");
    if (!numero.isEmpty()) {
        if (tipo == so::PessoaFisica && !ValidaCPF(numero))
            return F(ficha, 30, "Nu_CPF_CNPJ");
        if (pj && !ValidaCNPJ(numero))
            return F(ficha, 40, "Nu_CPF_CNPJ");
        // The declaring company cannot be its own partner; comparing the first 8 digits also
        // catches its branches.
        if (pj && numero.left(8) == Declaracao_Atual.Nu_CNPJ.texto().left(8))
            return F(ficha, 60, "Nu_CPF_CNPJ");
        // The length picks the message: 14 characters give the code for a repeated CNPJ (70),
        // anything else the one for a CPF (50).
        if (!Verifica_Duplicidade(lista, numero))
            return F(ficha, numero.size() == 14 ? 70 : 50, "Nu_CPF_CNPJ");
    }
    // Legal and natural persons have separate message numbers for the same three name faults.
    if (auto f = pj ? Critica_Nome(ficha, nome, 90, 110, 130) : Critica_Nome(ficha, nome, 80, 100, 120))
        return f;
    if (Sem_Qualificacao(qualificacao))
        return F(ficha, 140, "In_Qualificacao_Socio");
    // Sheet 51A is finished here; what follows concerns the capital shares and the representative,
    // which belong to sheet 50.
    if (ficha != QLatin1String("50"))
        return std::nullopt;
    const QVariant total = c.value(QStringLiteral("Va_Percentual_Total"));
    // Zero is refused for the share of the total capital but accepted for the voting share, as a
    // partner may hold no votes.
    if (Zero(total))
        return F(ficha, 150, "Va_Percentual_Total");
    if (Acima_De_100(total))
        return F(ficha, 160, "Va_Percentual_Total");
    if (Acima_De_100(c.value(QStringLiteral("Va_Percentual_Votante"))))
        return F(ficha, 170, "Va_Percentual_Votante");
    const QString representante = T(c, "Nu_CPF_Representante");
    // A foreign partner without a number must be identified through a representative. With either
    // of the two present this passes.
    if (!brasil && numero.isEmpty() && representante.isEmpty())
        return F(ficha, pj ? 185 : 180, "Nu_CPF_Representante");
    if (!representante.isEmpty()) {
        // The length is tested as well, so a 14-digit CNPJ cannot pass as the representative's
        // number.
        if (representante.size() != 11 || !ValidaCPF(representante))
            return F(ficha, 190, "Nu_CPF_Representante");
        // "0" is the value the other two sheets store by default and means none chosen. The
        // qualification is demanded once a representative is given.
        const QString q = T(c, "In_Qualificacao_Repre");
        if (q.isEmpty() || q == QLatin1String("0"))
            return F(ficha, 200, "In_Qualificacao_Repre");
    }
    return std::nullopt;
}

// Covers what can be judged from the field itself. Missing compulsory values, the declarant's own
// CNPJ root and a total percentage of zero wait for Critica_Registro_SO, so the user can leave a
// field unfinished.
std::optional<FalhaCritica> Critica_Campo_SO(const QString& ficha, ListaRegistros& lista, const QString& campo,
                                             const QVariantMap& c) {
    const QString valor = c.value(campo).toString().trimmed();
    if (campo == QLatin1String("Nu_CPF_CNPJ")) {
        // A blank number may be left for now, even where the whole record will require one.
        if (valor.isEmpty())
            return std::nullopt;
        if (ficha == QLatin1String("51B")) {
            if (!ValidaCPF(valor))
                return F(ficha, 30, "Nu_CPF_CNPJ");
            if (!Verifica_Duplicidade(lista, valor))
                return F(ficha, 50, "Nu_CPF_CNPJ");
            return std::nullopt;
        }
        const QString tipo = T(c, "In_PF_PJ");
        if (tipo == so::PessoaFisica && !ValidaCPF(valor))
            return F(ficha, 30, "Nu_CPF_CNPJ");
        if (tipo == so::PessoaJuridica && !ValidaCNPJ(valor))
            return F(ficha, 40, "Nu_CPF_CNPJ");
        // Without a kind there is no telling which check digits apply, so a typed number is
        // refused before the duplicate search.
        if (tipo != so::PessoaFisica && tipo != so::PessoaJuridica)
            return FalhaCritica{Codigo_Numero_Sem_Tipo(ficha), campo, {}};
        if (!Verifica_Duplicidade(lista, valor))
            return F(ficha, valor.size() == 14 ? 70 : 50, "Nu_CPF_CNPJ");
        return std::nullopt;
    }
    if (campo == QLatin1String("Nu_CPF_Representante")) {
        if (!valor.isEmpty() && (valor.size() != 11 || !ValidaCPF(valor)))
            return F(ficha, 190, "Nu_CPF_Representante");
        return std::nullopt;
    }
    if (campo == QLatin1String("Va_Percentual_Total") && Acima_De_100(c.value(campo)))
        return F(ficha, 160, "Va_Percentual_Total");
    if (campo == QLatin1String("Va_Percentual_Votante") && Acima_De_100(c.value(campo)))
        return F(ficha, 170, "Va_Percentual_Votante");
    return std::nullopt;
}

// Any code other than "51A" and "51B" gets the layout of sheet 50. The settings before the
// branches hold for all three sheets.
Familia Familia_SO(const QString& ficha) {
    Familia f;
    f.modo = &Modo_SO;
    f.tabela = Tabela_SO();
    f.campoOrdem = QStringLiteral("N");
    // Keeps the sheets' rows apart in the shared table.
    f.porFicha = true;
    f.limite = 999;
    using C = ColunaGrade;
    if (ficha == QLatin1String("51A")) {
        f.tag = QStringLiteral("SO02");
        // Ranks by the sum of the four kinds of income, largest first. The tax withheld is left
        // out because it is a deduction, not income.
        f.ordem = QStringLiteral("(Va_Trabalho + Va_Lucro + Va_Juros_Capital + Va_Rendimentos) Desc");
        f.colunas = {{"N", "Ordem", 700, C::Texto},
                     {"Co_Pais", "País", 1800, C::Evento},
                     {"Nu_CPF_CNPJ", "CPF/CNPJ ", 2300, C::Evento},
                     {"No_Nome_Empresarial", "Nome/Nome Empresarial", 3500, C::Texto},
                     {"In_Qualificacao_Socio", "Qualificação", 3000, C::Evento},
                     {"Va_Trabalho", "Remuneração do Trabalho", 2000, C::Standard},
                     {"Va_Lucro", "Lucros / Dividendos", 2000, C::Standard},
                     {"Va_Juros_Capital", "Juros sobre o Capital Próprio", 2000, C::Standard},
                     {"Va_Rendimentos", "Demais Rendimentos", 2000, C::Standard},
                     {"Va_IR_Retido_Fonte", "IR Retido na Fonte", 2000, C::Standard}};
        f.colunasValor = {"Va_Trabalho", "Va_Lucro", "Va_Juros_Capital", "Va_Rendimentos", "Va_IR_Retido_Fonte"};
        // Columns of the shared table that belong to sheet 50 get neutral values, so a row of this
        // sheet carries a value for them too. A column added to the table for one sheet needs a
        // default in the others.
        f.padroes = [](QVariantMap& l) {
            l.insert("Nu_CPF_Representante", QString());
            l.insert("Va_Percentual_Total", 0.0);
            l.insert("Va_Percentual_Votante", 0.0);
            l.insert("In_Qualificacao_Repre", QStringLiteral("0"));
        };
    } else if (ficha == QLatin1String("51B")) {
        f.tag = QStringLiteral("SO03");
        f.ordem = QStringLiteral("(Va_Trabalho + Va_Rendimentos) Desc");
        f.colunas = {{"N", "Ordem", 700, C::Texto},
                     {"Nu_CPF_CNPJ", "CPF", 1800, C::Evento},
                     {"No_Nome_Empresarial", "Nome", 4000, C::Texto},
                     {"In_Qualificacao_Socio", "Qualificação", 3000, C::Evento},
                     {"Va_Trabalho", "Rendimentos do Trabalho", 2200, C::Standard},
                     {"Va_Rendimentos", "Demais Rendimentos", 2200, C::Standard},
                     {"Va_IR_Retido_Fonte", "IR Retido na Fonte", 2200, C::Standard}};
        f.colunasValor = {"Va_Trabalho", "Va_Rendimentos", "Va_IR_Retido_Fonte"};
        // Country and kind are blanked along with the unused amounts, which is why the 51B checks
        // cannot rely on either.
        f.padroes = [](QVariantMap& l) {
            l.insert("Nu_CPF_Representante", QString());
            l.insert("Va_Percentual_Total", 0.0);
            l.insert("Va_Percentual_Votante", 0.0);
            l.insert("Va_Lucro", 0.0);
            l.insert("Va_Juros_Capital", 0.0);
            l.insert("In_Qualificacao_Repre", QStringLiteral("0"));
            l.insert("Co_Pais", QString());
            l.insert("In_PF_PJ", QString());
        };
    } else {
        f.tag = QStringLiteral("SO01");
        // The largest shareholder comes first; equal shares are settled by name and then by
        // number, which keeps the numbering stable.
        f.ordem = QStringLiteral("Va_Percentual_Total Desc, No_Nome_Empresarial, Nu_CPF_CNPJ");
        f.colunas = {{"N", "Ordem", 700, C::Texto},
                     {"Nu_CPF_CNPJ", "CPF/CNPJ ", 2300, C::Evento},
                     {"No_Nome_Empresarial", "Nome/Nome Empresarial", 3500, C::Texto},
                     {"In_Qualificacao_Socio", "Qualificação", 3000, C::Evento},
                     {"Co_Pais", "País", 1800, C::Evento},
                     {"Va_Percentual_Total", "Percentual s/ Capital Total", 1500, C::Standard},
                     {"Va_Percentual_Votante", "Percentual s/ Capital Votante", 1500, C::Standard},
                     {"Nu_CPF_Representante", "CPF do Representante Legal", 1800, C::Evento},
                     {"In_Qualificacao_Repre", "Qualificação do Representante Legal", 2200, C::Evento}};
        f.padroes = [](QVariantMap& l) {
            l.insert("Va_Trabalho", 0.0);
            l.insert("Va_Lucro", 0.0);
            l.insert("Va_Juros_Capital", 0.0);
            l.insert("Va_Rendimentos", 0.0);
            l.insert("Va_IR_Retido_Fonte", 0.0);
        };
    }
    // The sheet code is captured by value because the check runs after this function has returned
    // and its argument may be gone.
    f.critica = [ficha](ListaRegistros& lista, const QVariantMap& campos) {
        return Critica_Registro_SO(ficha, lista, campos);
    };
    return f;
}
