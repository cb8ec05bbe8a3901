// What the program writes, it imports back: every identification the new-declaration
// window can make, created, written to a delivery file and imported into the database
// it came from. The walk covers each row of the quarter-regime combinations of forms 8
// and 9 that the checks of Ok accept and every form with each qualification or entity
// type its list offers. The test
// command walks a sample of the combinations; VORN_FALHAS_TODOS=1 walks them all
// (scripts/falhas).

#include "importacao_teste.h"

#include "declaration/criticas_nova.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <cstdio>

namespace {

class Identificacoes : public ImportacaoTeste {
  protected:
    // Creates, writes and imports the declaration of the choices: "" when it comes
    // back, else what stopped it (the codes of the import's issues in codigos).
    QString Ida_E_Volta(const RegNovaDeclaracao& escolhas, QStringList* codigos = nullptr) {
        const qint32 id = Cria(Respondida(escolhas));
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
};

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
    return DadosNovaDeclaracao;
}

TEST_F(Identificacoes, CadaCombinacaoDeTrimestresVolta) {
    const bool todas = qEnvironmentVariableIsSet("VORN_FALHAS_TODOS");
    QStringList falhas;
    int linha = 0, caminhadas = 0, semPeriodo = 0;
    QMap<QString, int> recusadas;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select In_Refis, In_Forma_Tributacao, In_Situacao, Trimestre1 || Trimestre2 || Trimestre3 || "
                       "Trimestre4 from CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL Order By rowid"),
        db::dbOpenSnapshot);
    QList<QStringList> linhas;
    for (; !rs.Eof(); rs.MoveNext())
        linhas << QStringList{rs.Valor(0).toString(), rs.Valor(1).toString(), rs.Valor(2).toString(),
                              rs.Valor(3).toString()};
    ASSERT_FALSE(linhas.isEmpty());
    for (const QStringList& l : std::as_const(linhas)) {
        ++linha;
        // In the normal situation the period ends on 31/12: a row without a regime in
        // the fourth quarter is for no declaration of that situation.
        if (l[2] == QLatin1String("0") && l[3][3] == u'0') {
            ++semPeriodo;
            continue;
        }
        if (!todas && linha % 20 != 1)
            continue;
        // A row whose regimes the checks of Ok refuse (form 8 with a single regime, form 9
        // with two: "000141") is made by no window.
        const RegNovaDeclaracao d = Respondida(Da_Combinacao(l[0], l[1], l[2], l[3]));
        const QString recusa = Critica_Combinacao(d);
        if (!recusa.isEmpty()) {
            recusadas[recusa] += 1;
            continue;
        }
        ++caminhadas;
        const QString falha = Ida_E_Volta(d);
        if (!falha.isEmpty())
            falhas << l.join(u' ') + QStringLiteral(": ") + falha;
    }
    QStringList porCodigo;
    for (auto i = recusadas.cbegin(); i != recusadas.cend(); ++i)
        porCodigo << QStringLiteral("%1 recusadas com %2").arg(i.value()).arg(i.key());
    std::printf("[ combinações ] %d linhas, %d caminhadas, %d sem declaração possível, %s\n", int(linhas.size()),
                caminhadas, semPeriodo, qPrintable(porCodigo.join(QStringLiteral(", "))));
    EXPECT_GT(caminhadas, 0);
    // The checks of Ok refuse a row only for too few regimes.
    for (auto i = recusadas.cbegin(); i != recusadas.cend(); ++i)
        EXPECT_EQ(i.key(), QStringLiteral("000141"));
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

// Every form with each qualification (forms 6 and 7: each entity type) that the
// window's list offers: what the checks of Ok let through comes back; what they refuse,
// the import refuses with the same code.
TEST_F(Identificacoes, CadaFormaEQualificacaoVolta) {
    struct Forma {
        const char* forma, *apuracao, *regimes, *arbitrados;
    };
    const Forma formas[] = {
        {"1", "1", "0000", "0000"}, {"2", "2", "0000", "0000"}, {"3", "2", "0000", "1111"},
        {"4", "1", "0000", "0001"}, {"5", "2", "0000", "0001"}, {"6", "1", "0000", "0000"},
        {"7", "1", "0000", "0000"}, {"8", "0", "3222", "0000"}, {"9", "0", "3242", "0000"},
    };
    QStringList falhas;
    int aceitas = 0;
    for (const Forma& f : formas) {
        QVariantList parametros;
        const QString fonte = Fonte_Qualificacao(QLatin1String(f.forma), QStringLiteral("0"), parametros);
        const bool entidade = qstrcmp(f.forma, "6") == 0 || qstrcmp(f.forma, "7") == 0;
        QStringList opcoes;
        for (db::Recordset rs = Banco_Dados.OpenRecordset(fonte, db::dbOpenSnapshot, parametros); !rs.Eof();
             rs.MoveNext())
            opcoes << rs.Valor(entidade ? QStringLiteral("Co_Tipo_Entidade_Imunes_Isentas")
                                        : QStringLiteral("In_Qualificacao"))
                          .toString();
        for (const QString& q : std::as_const(opcoes)) {
            if (q == QLatin1String("0") || q == QLatin1String("00"))
                continue;
            const RegNovaDeclaracao d = Respondida(Escolhas(
                CNPJ_A, QLatin1String(f.forma), QLatin1String(f.apuracao), q, QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("0101"), QStringLiteral("3112"), QLatin1String(f.regimes), QLatin1String(f.arbitrados)));
            const QString recusa = Critica_Combinacao(d);
            QStringList codigos;
            const QString falha = Ida_E_Volta(d, &codigos);
            const QString caso = QStringLiteral("forma %1, qualificação %2: ").arg(QLatin1String(f.forma), q);
            if (recusa.isEmpty()) {
                ++aceitas;
                if (!falha.isEmpty())
                    falhas << caso + falha;
            } else if (falha.isEmpty() || codigos.value(0) != recusa) {
                falhas << caso + QStringLiteral("recusada com %1 na criação; na importação: %2").arg(recusa, falha);
            }
        }
    }
    EXPECT_GT(aceitas, 20);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

// The two the set-up let through and the import refused: form 8 with the regimes
// "2234", and qualification "2" with the trading-company answers. The checks of Ok
// refuse them in the import's words.
TEST_F(Identificacoes, CriacaoRecusaOQueAImportacaoRecusa) {
    RegNovaDeclaracao regimes = Respondida(Escolhas(CNPJ_A, "8", "0", "1", "0", "0", "0101", "3112", "2234"));
    RegNovaDeclaracao exportadora = Respondida(Escolhas(CNPJ_A, "1", "1", "2"));
    exportadora.In_Pj_Com_Exportadora = exportadora.In_Efetuou_Vendas_Exportadora = "1";
    RegNovaDeclaracao cooperativa = Respondida(Escolhas(CNPJ_A, "2", "2", "4"));
    const struct {
        const char* caso;
        RegNovaDeclaracao d;
        const char* codigo;
    } casos[] = {
        {"forma 8, 2234", regimes, "900397"},
        {"qualificação 2 exportadora", exportadora, "900240"},
        {"cooperativa", cooperativa, "900240"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Critica_Identificacao_Importavel(c.d), QLatin1String(c.codigo)) << c.caso;
        QStringList codigos;
        EXPECT_FALSE(Ida_E_Volta(c.d, &codigos).isEmpty()) << c.caso;
        EXPECT_EQ(codigos.value(0), QLatin1String(c.codigo)) << c.caso;
    }
}

} // namespace
