// What the program writes, it imports back. The walk is a table of the choices of the
// new-declaration window: every row of the quarter-regime combinations of forms 8 and 9,
// and every form with each qualification (forms 6 and 7: each entity type), assessment,
// Refis and group of answers. Each case the checks of Ok accept is created, and the
// identification record that the delivery writer makes of it goes through the import's
// checks; a spread of them (every one with VORN_FALHAS_TODOS=1, scripts/falhas) is
// written as a whole delivery file and imported back into the database it came from.
// What the checks of Ok refuse in the import's words, the import refuses with the same
// code.

#include "importacao_teste.h"

#include "declaration/criticas_nova.h"
#include "import/criticas.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <cstdio>

namespace {

class Identificacoes : public ImportacaoTeste {
  protected:
    // Creates, writes and imports the declaration of the choices (answered as the
    // window asks): "" when it comes back, else what stopped it (the codes of the
    // import's issues in codigos).
    QString Ida_E_Volta(const RegNovaDeclaracao& escolhas, QStringList* codigos = nullptr) {
        const qint32 id = Cria(escolhas);
        if (id == 0)
            return QStringLiteral("não criada: ") + tela.Textos().join(u'|');
        Identifica(id);
        tela.caixas.clear();
        const entrega::Gravacao g = Grava(id);
        QString falha;
        if (g.resultado != entrega::ResultadoGravacao::Gravada) {
            falha = QStringLiteral("não gravada: ") + tela.Textos().join(u'|');
        } else {
            Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
            tela.caixas.clear();
            const importacao::ResultadoImportacao r = importacao::LerDisquete(g.caminho);
            const QStringList problemas = Problemas_Gravados();
            if (codigos)
                for (const QString& p : problemas)
                    *codigos << p.section(u' ', 0, 0);
            if (!r.armazenada)
                falha = QStringLiteral("recusada: ") + problemas.join(u'|') + QLatin1Char(' ') + tela.Textos().join(u'|');
        }
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
        Banco_Dados.Execute(QStringLiteral("Delete from ERRO_PENDENCIA"));
        if (!g.caminho.isEmpty())
            QDir(QFileInfo(g.caminho).path()).removeRecursively();
        tela.caixas.clear();
        return falha;
    }

    // The codes of the issues that the import's check of the identification finds in
    // the record the delivery writer makes of the declaration. The declaration is
    // deleted after.
    QStringList Critica_Gravada(qint32 id) {
        const QString linha = Linha_R01_Gravada(id, pasta->arquivo(QStringLiteral("r01.txt")));
        exec = std::make_unique<importacao::Execucao>(Banco_Dados);
        exec->SeqRegistro = 2;
        exec->RegR01TXT = linha;
        importacao::Critica_R01(*exec);
        QStringList codigos;
        for (const importacao::Problema& p : exec->problemas)
            codigos << QStringLiteral("%1/%2").arg(p.codigo).arg(p.ordem);
        exec.reset();
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
        return codigos;
    }
};

// The CSLL 15 % and RTT questions answered "Não" where the new-declaration window asks
// them: forms 6 and 7 only with an annual or quarterly assessment, the RTT option never
// for form 3.
RegNovaDeclaracao Respondida_Na_Janela(RegNovaDeclaracao d) {
    const QString f = d.In_Forma_Tributacao;
    const bool pergunta = (f != QLatin1String("6") && f != QLatin1String("7")) || d.In_Forma_Apuracao == "1" ||
                          d.In_Forma_Apuracao == "2";
    d.In_PJ_Sujeita_Aliquota_CSLL_15 = pergunta ? "2" : "0";
    d.In_Optante_RTT = pergunta && f != QLatin1String("3") ? "2" : "0";
    return d;
}

// The choices of a row of the combinations: its quarters with a regime make the period;
// the special situation ends it with an event on its last day.
RegNovaDeclaracao Da_Combinacao(const QString& refis, const QString& forma, const QString& situacao,
                                const QString& regimes) {
    static const char* const inicios[] = {"0101", "0104", "0107", "0110"};
    static const char* const fins[] = {"3103", "3006", "3009", "3112"};
    int primeiro = 4, ultimo = 1;
    for (int q = 1; q <= 4; ++q)
        if (regimes[q - 1] != u'0') {
            primeiro = std::min(primeiro, q);
            ultimo = std::max(ultimo, q);
        }
    RegNovaDeclaracao d = Escolhas(CNPJ_A, forma, QStringLiteral("0"), QStringLiteral("1"), situacao,
                                   QStringLiteral("0"), QLatin1String(inicios[primeiro - 1]),
                                   QLatin1String(fins[ultimo - 1]), regimes);
    d.In_Refis = refis;
    DadosNovaDeclaracao = d;
    Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    return Respondida_Na_Janela(DadosNovaDeclaracao);
}

// The answers a user ticks together, each group a case of the walk.
using Resposta = Fixo<1> RegNovaDeclaracao::*;
const struct {
    const char* nome;
    std::initializer_list<Resposta> campos;
} Respostas[] = {
    {"nenhuma", {}},
    {"comercial exportadora", {&RegNovaDeclaracao::In_Pj_Com_Exportadora, &RegNovaDeclaracao::In_Efetuou_Vendas_Exportadora}},
    {"lucro da exploração", {&RegNovaDeclaracao::In_Lucro_Exploracao}},
    {"atividade rural", {&RegNovaDeclaracao::In_AtivRural}},
    {"isenção e redução", {&RegNovaDeclaracao::In_Isencao_Reducao}},
    {"participações no exterior", {&RegNovaDeclaracao::In_Lucro_Exterior}},
    {"fundos e clubes", {&RegNovaDeclaracao::In_Fundos_Clubes}},
    {"Finor/Finam/Funres", {&RegNovaDeclaracao::In_FinorFinamFunres}},
    {"operações com o exterior", {&RegNovaDeclaracao::In_Oper_Exterior, &RegNovaDeclaracao::In_Oper_Exterior_Pessoa}},
    {"doações eleitorais", {&RegNovaDeclaracao::In_Doacoes_Eleitorais}},
    {"informações econômicas 6 a 9",
     {&RegNovaDeclaracao::In_Inovacao_Tecnologica, &RegNovaDeclaracao::In_Capacitacao_Informatica,
      &RegNovaDeclaracao::In_Repes_Recap, &RegNovaDeclaracao::In_Polo_Manaus}},
};

struct Caso {
    QString nome;
    RegNovaDeclaracao d;
};

// The cases of the walk. The rows of the combinations in the normal situation without
// a regime in the fourth quarter are for no declaration (its period ends on 31/12) and
// are counted in semPeriodo.
QList<Caso> Caminhada(int& semPeriodo) {
    QList<Caso> casos;
    semPeriodo = 0;
    for (db::Recordset rs = Banco_Dados.OpenRecordset(
             QStringLiteral("Select In_Refis, In_Forma_Tributacao, In_Situacao, Trimestre1 || Trimestre2 || Trimestre3 || "
                            "Trimestre4 from CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL Order By rowid"),
             db::dbOpenSnapshot);
         !rs.Eof(); rs.MoveNext()) {
        const QStringList l{rs.Valor(0).toString(), rs.Valor(1).toString(), rs.Valor(2).toString(),
                            rs.Valor(3).toString()};
        if (l[2] == QLatin1String("0") && l[3][3] == u'0')
            ++semPeriodo;
        else
            casos.append({QStringLiteral("combinação ") + l.join(u' '), Da_Combinacao(l[0], l[1], l[2], l[3])});
    }
    for (int f = 1; f <= 9; ++f) {
        const QString forma = QString::number(f);
        const bool entidade = f == 6 || f == 7;
        QStringList qualificacoes;
        if (entidade) {
            qualificacoes << QStringLiteral("00") << QStringLiteral("99");
            for (int e = 1; e <= 14; ++e)
                qualificacoes << QStringLiteral("%1").arg(e, 2, 10, QLatin1Char('0'));
        } else {
            qualificacoes = QStringLiteral("0 1 2 3 4").split(u' ');
        }
        const QString regimes = f == 8 ? QStringLiteral("3222") : f == 9 ? QStringLiteral("3242") : QStringLiteral("0000");
        const QString arbitrados = f == 3 ? QStringLiteral("1111") : f == 4 || f == 5 ? QStringLiteral("0001") : QStringLiteral("0000");
        for (const QString& q : std::as_const(qualificacoes))
            for (int a = 0; a <= 3; ++a)
                for (const char* refis : {"0", "1"})
                    for (const auto& r : Respostas) {
                        RegNovaDeclaracao d = Escolhas(CNPJ_A, forma, QString::number(a), q, QStringLiteral("0"),
                                                       QStringLiteral("0"), QStringLiteral("0101"),
                                                       QStringLiteral("3112"), regimes, arbitrados);
                        d.In_Refis = refis;
                        for (Resposta campo : r.campos)
                            d.*campo = "1";
                        DadosNovaDeclaracao = d;
                        Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
                        casos.append({QStringLiteral("forma %1, qualificação %2, apuração %3, Refis %4, %5")
                                          .arg(forma, q)
                                          .arg(a)
                                          .arg(QLatin1String(refis), QString::fromUtf8(r.nome)),
                                      Respondida_Na_Janela(DadosNovaDeclaracao)});
                    }
    }
    return casos;
}

TEST_F(Identificacoes, CadaEscolhaQueOOkAceitaVolta) {
    const bool todas = qEnvironmentVariableIsSet("VORN_FALHAS_TODOS");
    int semPeriodo = 0;
    const QList<Caso> casos = Caminhada(semPeriodo);
    int aceitas = 0, recusadasNaImportacao = 0, idasEVoltas = 0;
    QMap<QString, int> recusadas, conferidas;
    QStringList falhas;
    for (const Caso& c : casos) {
        const QString recusa = Critica_Combinacao(c.d);
        if (!recusa.isEmpty()) {
            recusadas[recusa] += 1;
            // A refusal in the import's words: the import's first issue has that code.
            if (recusa.startsWith(QLatin1String("90")) && conferidas[recusa]++ < 3) {
                const QStringList codigos = Critica_Gravada(Cria(c.d));
                if (codigos.value(0).section(u'/', 0, 0) != recusa)
                    falhas << c.nome + QStringLiteral(": recusada com %1 na criação; na importação: %2")
                                           .arg(recusa, codigos.join(u' '));
            }
            continue;
        }
        ++aceitas;
        const qint32 id = Cria(c.d);
        if (id == 0) {
            falhas << c.nome + QStringLiteral(": não criada: ") + tela.Textos().join(u'|');
            tela.caixas.clear();
            continue;
        }
        if (const QStringList codigos = Critica_Gravada(id); !codigos.isEmpty()) {
            ++recusadasNaImportacao;
            falhas << c.nome + QStringLiteral(": recusada na importação: ") + codigos.join(u' ');
            continue;
        }
        // A spread of the cases, every one in the long run: written and imported whole.
        if (todas || aceitas % 25 == 1) {
            ++idasEVoltas;
            if (const QString falha = Ida_E_Volta(c.d); !falha.isEmpty())
                falhas << c.nome + QStringLiteral(": ") + falha;
        }
    }
    QStringList porCodigo;
    for (auto i = recusadas.cbegin(); i != recusadas.cend(); ++i)
        porCodigo << QStringLiteral("%1 com %2").arg(i.value()).arg(i.key());
    std::printf("[ identificações ] %d casos (%d linhas das combinações sem declaração possível fora), %d aceitas, "
                "%d aceitas e recusadas pela importação, %d escritas e importadas inteiras; recusadas pelo Ok: %s\n",
                int(casos.size()), semPeriodo, aceitas, recusadasNaImportacao, idasEVoltas,
                qPrintable(porCodigo.join(QStringLiteral(", "))));
    EXPECT_GT(aceitas, 500);
    EXPECT_GT(idasEVoltas, 20);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

// What the set-up let through and the import refused: form 8 with the regimes "2234"
// or without a regime in a quarter of its period, qualification "2" or "3" with a form
// or Refis that does not take it, an exempt entity without assessment, the rural and
// exploration-profit answers of a qualification other than "1", the tax-exemption answer
// in the real profit, the trading-company answers of qualification "2", a cooperative.
// The checks of Ok refuse each in the import's words.
TEST_F(Identificacoes, CriacaoRecusaOQueAImportacaoRecusa) {
    const auto escolhas = [](const char* forma, const char* apuracao, const char* qualificacao,
                             const char* regimes = "0000", const char* refis = "0",
                             std::initializer_list<Resposta> respostas = {}) {
        RegNovaDeclaracao d = Escolhas(CNPJ_A, QLatin1String(forma), QLatin1String(apuracao),
                                       QLatin1String(qualificacao), QStringLiteral("0"), QStringLiteral("0"),
                                       QStringLiteral("0101"), QStringLiteral("3112"), QLatin1String(regimes));
        d.In_Refis = refis;
        for (Resposta r : respostas)
            d.*r = "1";
        return Respondida_Na_Janela(d);
    };
    const struct {
        const char* caso;
        RegNovaDeclaracao d;
        const char* codigo;
    } casos[] = {
        {"forma 8, 2234", escolhas("8", "0", "1", "2234"), "900397"},
        {"forma 8, 3220 no ano todo", escolhas("8", "0", "1", "3220"), "900395"},
        {"presumido, qualificação 2", escolhas("2", "2", "2"), "900350"},
        {"forma 8, qualificação 3", escolhas("8", "0", "3", "3222"), "900350"},
        {"real com Refis, qualificação 3", escolhas("1", "1", "3", "0000", "1"), "900350"},
        {"isenta sem apuração", escolhas("7", "0", "07"), "900365"},
        {"imune sem apuração", escolhas("6", "0", "01"), "900365"},
        {"atividade rural, qualificação 2", escolhas("1", "1", "2", "0000", "0", {&RegNovaDeclaracao::In_AtivRural}), "900440"},
        {"lucro da exploração, qualificação 3",
         escolhas("1", "2", "3", "0000", "0", {&RegNovaDeclaracao::In_Lucro_Exploracao}), "900440"},
        {"isenção e redução no lucro real", escolhas("1", "1", "1", "0000", "0", {&RegNovaDeclaracao::In_Isencao_Reducao}),
         "900443"},
        {"qualificação 2 exportadora",
         escolhas("1", "1", "2", "0000", "0",
                  {&RegNovaDeclaracao::In_Pj_Com_Exportadora, &RegNovaDeclaracao::In_Efetuou_Vendas_Exportadora}),
         "900240"},
        {"cooperativa", escolhas("2", "2", "4"), "900240"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Critica_Combinacao(c.d), QLatin1String(c.codigo)) << c.caso;
        QStringList codigos;
        EXPECT_FALSE(Ida_E_Volta(c.d, &codigos).isEmpty()) << c.caso;
        EXPECT_EQ(codigos.value(0), QLatin1String(c.codigo)) << c.caso;
    }
}

} // namespace
