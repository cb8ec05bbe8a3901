/*
 * Builds the two IPI record lists and the rules they share. Each builder fills a Familia with
 * columns and callbacks: critica judges the typed row and stops at its first failure,
 * antesDeGravar completes the values to store, and aoGravar brings dependent rows into line. The
 * callbacks read Declaracao_Atual and Estabelecimento_Atual when they run, so both must hold the
 * current records by then. Sheet 20 depends on sheet 19: it selects its rows by the current
 * establishment and refuses parts of a month by that establishment's dates.
 */
#include "special_sheets/ipi_rotinas.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "data/criticas.h"
#include "declaration/criacao.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/consultas.h"
#include "special_sheets/estabelecimento.h"

#include <climits>

namespace {

// The length is tested first, so an empty or half-typed date is refused before its characters are
// looked at.
bool Quatro_Digitos(const QString& t) {
    if (t.size() != 4)
        return false;
    for (const QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

// The four-digit test must come first: ValidaData then gets a full date with the declaration's
// year appended, and the day is judged in that year.
bool Data_Valida(const QString& ddmm) { return Quatro_Digitos(ddmm) && ValidaData(ddmm + Ano_Declaracao()); }

// A DDMM date as MMDD, so that two dates of the same year compare as texts.
QString Ordem(const QString& ddmm) { return ddmm.mid(2, 2) + ddmm.left(2); }

QString Inicio_Declaracao() { return Declaracao_Atual.Da_Periodo_Inicial.trimmed(); }
QString Fim_Declaracao() { return Declaracao_Atual.Da_Periodo_Final.trimmed(); }

// Day-first texts do not sort by time: "3101" is greater than "0102", though 31 January comes
// first. Turned round they are "0131" and "0201", which compare correctly. Both arguments need all
// four digits, or the swapped pieces mean nothing.
bool Antes(const QString& a, const QString& b) { return Ordem(a) < Ordem(b); }

const QString CampoCNPJ = QStringLiteral("Nu_CNPJ_Estabelecimento");
const QString CampoTipo = QStringLiteral("Co_Tipo_Estabelecimento");
const QString CampoInicio = QStringLiteral("Da_Periodo_Inicial");
const QString CampoFim = QStringLiteral("Da_Periodo_Final");

} // namespace

// ---- sheet 19

QString Nome_Tipo_Estabelecimento(const QString& codigo, const QString& nome) {
    // The codes compare as text, which works because they have two digits: "05" is below "06" and
    // "10" above it. A code must therefore keep its leading zero.
    return (codigo.trimmed() < QLatin1String("06") ? QStringLiteral("Industrial / ")
                                                   : QStringLiteral("Equiparados a Industrial / ")) +
           nome.trimmed();
}

// The dots come on top of the 60 characters kept, so a label can reach 63.
QString Rotulo_Tipo(const QString& nome) { return nome.size() < 60 ? nome : nome.left(60) + QStringLiteral("..."); }

std::optional<QString> Busca_Tipo_Estabelecimento(const QString& codigo) {
    const QString c = codigo.trimmed();
    if (c.isEmpty() || c == QLatin1String("00"))
        return std::nullopt;
    // If a code has several rows, the one with the lowest Id_Grupo_Tipo gives the name. The same
    // look-up serves critica as the test that a code exists.
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select No_Tipo_Estabelecimento from CB_TIPO_ESTABELECIMENTO Where Co_Tipo_Estabelecimento = ? "
                       "Order By Id_Grupo_Tipo"),
        db::dbOpenSnapshot, {c});
    if (rs.Eof())
        return std::nullopt;
    return Nome_Tipo_Estabelecimento(c, rs.Valor(0).toString());
}

// For "1503" to "2008" the months are 3 to 8 and the result is "001111110000". An unreadable start
// month counts as 0 and is raised to January; an unreadable end month leaves the loop without a
// turn, so all twelve flags stay "0".
QString Meses_Estabelecimento(const QString& inicio, const QString& fim) {
    QString meses(12, QLatin1Char('0'));
    const int de = inicio.mid(2, 2).toInt();
    const int ate = fim.mid(2, 2).toInt();
    for (int m = qMax(1, de); m <= qMin(12, ate); ++m)
        meses[m - 1] = QLatin1Char('1');
    return meses;
}

std::optional<CriticaData> Critica_Data_Inicial(const QString& inicio, int ocasiao) {
    // A date that is incomplete or does not exist gives the field back the current establishment's
    // start, cut to its day and month.
    if (!Data_Valida(inicio))
        return CriticaData{QStringLiteral("190100"), Estabelecimento_Atual.Da_Periodo_Inicial.trimmed().left(4)};
    // The period is compared only on occasion 1. On leaving the field a valid date passes, and
    // critica compares it again at Ok.
    if (ocasiao == 1 && Antes(inicio, Inicio_Declaracao()))
        return CriticaData{QStringLiteral("190110"), Inicio_Declaracao()};
    return std::nullopt;
}

// The order of the tests matters: the date must be valid before it is compared, and it is held
// against the declaration's period before the typed start.
std::optional<CriticaData> Critica_Data_Final(const QString& fim, const QString& inicio, int ocasiao) {
    if (!Data_Valida(fim))
        return CriticaData{QStringLiteral("190100"), Estabelecimento_Atual.Da_Periodo_Final.trimmed().left(4)};
    if (ocasiao != 1)
        return std::nullopt;
    // Both period failures, too early and too late, put the declaration's last day in the field.
    if (Antes(fim, Inicio_Declaracao()))
        return CriticaData{QStringLiteral("190130"), Fim_Declaracao()};
    if (Antes(Fim_Declaracao(), fim))
        return CriticaData{QStringLiteral("190140"), Fim_Declaracao()};
    // The two dates can be ordered only when the start has all four digits; a partial one has no
    // month to compare.
    if (Quatro_Digitos(inicio)) {
        // Neither date is known to be the wrong one here, so no replacement value is given. An end
        // equal to the start passes: one day of activity is allowed.
        if (Antes(fim, inicio))
            return CriticaData{QStringLiteral("190150"), std::nullopt};
    } else if (inicio != Inicio_Declaracao() || fim != Fim_Declaracao()) {
        return CriticaData{QStringLiteral("190170"), std::nullopt, true};
    }
    return std::nullopt;
}

Familia Familia_Estabelecimentos(std::function<QString()> ultimoCnpjAceito) {
    Familia f;
    f.tag = QStringLiteral("IPI01");
    f.modo = &Modo_IPI_Estabelecimento;
    f.tabela = QStringLiteral("IPI_ESTABELECIMENTOS");
    f.campoOrdem.clear(); // no order field: the table's own order
    f.limite = INT_MAX;   // no record limit
    f.codigoExclusao = QStringLiteral("190020");
    f.colunas = {{CampoCNPJ, "CNPJ do Estabelecimento", 2300, ColunaGrade::Evento},
                 {CampoTipo, "Código - Tipo do Estabelecimento", 3400, ColunaGrade::Evento},
                 {"Co_Atividade_Economica", "Código da Atividade Econômica  (CNAE - Fiscal)", 1900},
                 {"In_Substituto", "Substituto", 1000, ColunaGrade::SimNao},
                 {"In_Substituido", "Substituído", 1000, ColunaGrade::SimNao},
                 {"In_Escrit_Eletronico", "Escrituração p/ Proc. Eletrônico", 1500, ColunaGrade::SimNao},
                 {CampoInicio, "Data Inicial", 1200, ColunaGrade::Evento},
                 {CampoFim, "Data Final", 1200, ColunaGrade::Evento}};
    // The callback that supplies the last accepted CNPJ is copied into the lambda, since critica
    // runs long after this builder has returned. It may be empty and is tested before it is
    // called.
    f.critica = [ultimoCnpjAceito](ListaRegistros& lista, const QVariantMap& c) -> std::optional<FalhaCritica> {
        const QString cnpj = c.value(CampoCNPJ).toString().trimmed();
        const bool novo = lista.Modo() == ModoIncluir;
        if (cnpj.isEmpty())
            return FalhaCritica{QStringLiteral("190030"), CampoCNPJ};
        // Only a new row is searched for a repeated CNPJ. This comes before the validity test, so
        // a number already in the list gets 190040 whatever its digits.
        if (novo && lista.Existe_Outra(CampoCNPJ + QStringLiteral(" = ?"), {cnpj}))
            return FalhaCritica{QStringLiteral("190040"), CampoCNPJ, {}, QString()};
        if (!CNPJ_Estabelecimento_Valido(cnpj))
            return FalhaCritica{QStringLiteral("190010"), CampoCNPJ, {},
                                ultimoCnpjAceito ? ultimoCnpjAceito() : QString()};
        const QString tipo = c.value(CampoTipo).toString().trimmed();
        if (tipo.isEmpty())
            return FalhaCritica{QStringLiteral("190050"), CampoTipo};
        // A code such as "00" is not empty but has no name either, so it is refused here with the
        // codes the table lacks.
        if (!Busca_Tipo_Estabelecimento(tipo))
            return FalhaCritica{QStringLiteral("190060"), CampoTipo};
        const QString escrituracao = c.value(QStringLiteral("In_Escrit_Eletronico")).toString().trimmed();
        // An empty value fails too: the user has to choose one of the two codes.
        if (escrituracao != QLatin1String("1") && escrituracao != QLatin1String("2"))
            return FalhaCritica{QStringLiteral("190095"), QStringLiteral("In_Escrit_Eletronico")};
        // Leaving here skips every date test below, so checks that must also hold for the
        // declarant's own establishment belong above this line.
        if (E_Declarante(cnpj))
            return std::nullopt; // the declarant's own period is the declaration's
        const QString inicio = c.value(CampoInicio).toString().trimmed();
        const QString fim = c.value(CampoFim).toString().trimmed();
        if (inicio.isEmpty())
            return FalhaCritica{QStringLiteral("190090"), CampoInicio};
        if (!Data_Valida(inicio))
            return FalhaCritica{QStringLiteral("190100"), CampoInicio, {},
                                Estabelecimento_Atual.Da_Periodo_Inicial.trimmed().left(4)};
        // From here on the start has passed Data_Valida, as the end has before its own
        // comparisons, so Antes always gets two digits of day and two of month from the typed
        // texts.
        if (Antes(inicio, Inicio_Declaracao()))
            return FalhaCritica{QStringLiteral("190110"), CampoInicio};
        if (fim.isEmpty())
            return FalhaCritica{QStringLiteral("190120"), CampoFim};
        if (!Data_Valida(fim))
            return FalhaCritica{QStringLiteral("190100"), CampoFim, {},
                                Estabelecimento_Atual.Da_Periodo_Final.trimmed().left(4)};
        if (Antes(fim, Inicio_Declaracao()))
            return FalhaCritica{QStringLiteral("190130"), CampoFim};
        if (Antes(Fim_Declaracao(), fim))
            return FalhaCritica{QStringLiteral("190140"), CampoFim};
        if (Antes(fim, inicio))
            return FalhaCritica{QStringLiteral("190150"), CampoFim};
        // Only a new establishment has its period open.
        if (novo && (inicio != Inicio_Declaracao() || fim != Fim_Declaracao())) {
            Mensagem_Habilitada = true;
            // Any answer but yes refuses the row and names the end date. The failure carries no
            // code because the question itself was already the message.
            if (Mensagem(QStringLiteral("190170"), vbYesNo + vbQuestion, lista.Descricao().tag, Titulo_Ficha(),
                         std::nullopt, std::nullopt, std::nullopt, lista.Modo()) != vbYes)
                return FalhaCritica{QString(), CampoFim};
        }
        return std::nullopt;
    };
    // The month flags are derived from the dates at each save, so they follow a changed period.
    // They go both into the row and into Estabelecimento_Atual, which keeps the record in memory
    // equal to the stored one.
    f.antesDeGravar = [](ListaRegistros&, QVariantMap& v, bool) {
        const QString meses = Meses_Estabelecimento(v.value(CampoInicio).toString(), v.value(CampoFim).toString());
        v.insert(QStringLiteral("In_Cria_IPI_Meses"), meses);
        Estabelecimento_Atual.In_Cria_IPI_Meses = meses;
    };
    // A new establishment gets its dependent rows under the key just given to it. An altered one
    // instead loses assessment rows that a shortened period no longer covers; the year is appended
    // because the typed dates have only day and month.
    f.aoGravar = [](ListaRegistros& lista, const QVariant& chave, const QVariantMap& v) {
        const qint32 estabelecimento = qint32(chave.toLongLong());
        if (lista.Modo() == ModoIncluir) {
            Insere_Creditos_Debitos_IPI(estabelecimento);
        } else {
            const QString ano = Ano_Declaracao();
            Exclui_Apuracao_Fora_Periodo(estabelecimento, v.value(CampoInicio).toString().trimmed() + ano,
                                         v.value(CampoFim).toString().trimmed() + ano);
        }
    };
    return f;
}

// ---- sheet 20

SaldoApurado Calcula_Saldo_Apurado(const QVariant& anterior, const QVariant& debito, const QVariant& credito) {
    SaldoApurado s;
    try {
        s.saldo = motor::Valor::DeCampo(debito) - motor::Valor::DeCampo(anterior) - motor::Valor::DeCampo(credito);
    } catch (const motor::FalhaCalculo&) {
        // When the arithmetic fails, the balance stays at its initial value and the text and code
        // stay empty. Callers must look at dentro before they rely on the rest.
        s.dentro = false;
        return s;
    }
    s.dentro = s.saldo >= motor::Valor::DeBruto(-999999999999900) && s.saldo <= motor::Valor::DeBruto(9999999999999900);
    if (s.saldo > motor::Valor()) {
        s.texto = QStringLiteral("Devedor");
        s.codigo = QStringLiteral("2");
    } else if (s.saldo < motor::Valor()) {
        s.texto = QStringLiteral("Credor");
        s.codigo = QStringLiteral("1");
    } else {
        s.codigo = QStringLiteral("0");
    }
    return s;
}

// With activity from "1503" to "2008", March refuses "01" because day 15 is past the 10th, and
// August refuses "03" because day 20 ends the second part. Months between the two refuse nothing.
// When both dates fall in one month, both blocks add their parts.
QStringList Partes_Recusadas(const QString& mes, const QString& inicio, const QString& fim) {
    QStringList recusadas;
    if (mes == inicio.mid(2, 2)) {
        const int d = inicio.left(2).toInt();
        if (d > 10)
            recusadas << QStringLiteral("01");
        if (d > 20)
            recusadas << QStringLiteral("02");
    }
    if (mes == fim.mid(2, 2)) {
        const int d = fim.left(2).toInt();
        if (d <= 10)
            recusadas << QStringLiteral("02");
        if (d <= 20)
            recusadas << QStringLiteral("03");
    }
    return recusadas;
}

Familia Familia_Apuracao() {
    Familia f;
    f.tag = QStringLiteral("IPI02");
    f.modo = &Modo_IPI_Apuracao;
    f.tabela = TabelasPorFicha[20];
    f.campoOrdem.clear();
    f.limite = 9999;
    f.campoSelecao = QStringLiteral("In_Seq_Estabelecimento");
    // The selection is a function, not a value, so each call reads the establishment that is
    // current at that moment.
    f.valorSelecao = [] { return QVariant(Estabelecimento_Atual.In_Seq_Estabelecimento); };
    f.colunas = {{"In_Seq_Estabelecimento", "CNPJ  Estabelecimento", 2300, ColunaGrade::Evento},
                 {"In_Mes", "Mês", 700, ColunaGrade::Evento},
                 {"In_Periodo", "Período", 1300, ColunaGrade::Evento},
                 {"Linha_01", "Saldo Credor Período Anterior", 2000, ColunaGrade::Standard},
                 {"Linha_02", "Débito", 2000, ColunaGrade::Standard},
                 {"Linha_03", "Crédito", 2000, ColunaGrade::Standard},
                 {"Linha_04", "Saldo Apurado", 2000, ColunaGrade::Standard},
                 {"In_Credor_Devedor", "Credor/ Devedor", 1000, ColunaGrade::Evento}};
    f.critica = [](ListaRegistros& lista, const QVariantMap& c) -> std::optional<FalhaCritica> {
        const SaldoApurado s = Calcula_Saldo_Apurado(c.value(QStringLiteral("Linha_01")),
                                                     c.value(QStringLiteral("Linha_02")),
                                                     c.value(QStringLiteral("Linha_03")));
        // The range comes first. It also guards the movement test below, which converts two of the
        // same amounts outside any try block.
        if (!s.dentro)
            return FalhaCritica{QStringLiteral("001450"), QStringLiteral("Linha_01")};
        const QString mes = c.value(QStringLiteral("In_Mes")).toString().trimmed();
        const QString parte = c.value(QStringLiteral("In_Periodo")).toString().trimmed();
        const QString movimento = c.value(QStringLiteral("In_Movimento")).toString().trimmed();
        if (mes.isEmpty())
            return FalhaCritica{QStringLiteral("200030"), QStringLiteral("In_Mes")};
        if (parte.isEmpty())
            return FalhaCritica{QStringLiteral("200031"), QStringLiteral("In_Periodo")};
        if (movimento.isEmpty())
            return FalhaCritica{QStringLiteral("200032"), QStringLiteral("In_Movimento")};
        const motor::Valor zero;
        // A declared movement needs a debit or a credit; a previous balance alone does not count
        // as one.
        if (movimento == QLatin1String("1") && motor::Valor::DeCampo(c.value(QStringLiteral("Linha_02"))) == zero &&
            motor::Valor::DeCampo(c.value(QStringLiteral("Linha_03"))) == zero)
            return FalhaCritica{QStringLiteral("200010"), QStringLiteral("In_Movimento")};
        // An altered row keeps its month and part, as the window closes both fields, and would
        // otherwise have to be told apart from itself.
        if (lista.Modo() == ModoIncluir &&
            lista.Existe_Outra(QStringLiteral("In_Mes = ? And In_Periodo = ?"), {mes, parte}))
            return FalhaCritica{QStringLiteral("200020"), QStringLiteral("In_Mes")};
        if (Partes_Recusadas(mes, Estabelecimento_Atual.Da_Periodo_Inicial.trimmed(),
                             Estabelecimento_Atual.Da_Periodo_Final.trimmed())
                .contains(parte))
            return FalhaCritica{QStringLiteral("200025"), QStringLiteral("In_Periodo")};
        return std::nullopt;
    };
    f.antesDeGravar = [](ListaRegistros&, QVariantMap& v, bool) {
        // Without movement the debit and credit are cleared before the balance is computed; done
        // afterwards, Linha_04 would still contain them. The previous balance stays, so 100
        // carried over is stored as -100, "Credor".
        if (v.value(QStringLiteral("In_Movimento")).toString().trimmed() == QLatin1String("2")) {
            v.insert(QStringLiteral("Linha_02"), 0.0);
            v.insert(QStringLiteral("Linha_03"), 0.0);
        }
        const SaldoApurado s = Calcula_Saldo_Apurado(v.value(QStringLiteral("Linha_01")),
                                                     v.value(QStringLiteral("Linha_02")),
                                                     v.value(QStringLiteral("Linha_03")));
        // The balance and its code replace whatever the row brought for them, which keeps them
        // consistent with the three amounts.
        v.insert(QStringLiteral("Linha_04"), s.saldo.ParaDouble());
        v.insert(QStringLiteral("In_Credor_Devedor"), s.codigo);
    };
    return f;
}
