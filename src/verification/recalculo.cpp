/*
 * Walks Fichas_Declaracao in its own order and passes each listed sheet through Processa, which
 * calculates, saves and checks it. The check works on what the calculation left in shared engine
 * state (Tab_Linhas, Matriz_Ficha, Dados_Ficha), so it has to come before another sheet is
 * calculated. Its findings go to GravaPendencia, which needs an open recording. A sheet that
 * cannot be calculated or saved ends the walk with FalhaRecalculo, while a formula failure during
 * the check is shown and the walk goes on.
 */
#include "verification/recalculo.h"

#include "data/banco_dados.h"
#include "sheets/engine/motor.h"
#include "shell/fichas_declaracao.h"
#include "shell/inicio.h"
#include "shell/mensagens_banco.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "verification/auxiliares.h"
#include "verification/pendencias.h"
#include "verification/verificacao.h"

#include <QSet>

#include <stdexcept>

namespace {

// The bar after each sheet, by its number; sheets not listed leave it.
int ProgressoDaFicha(const QString& h) {
    static const QHash<QString, int> tabela = [] {
        QHash<QString, int> t;
        for (const char* f : {"04", "05", "06", "08"})
            t.insert(QString::fromLatin1(f), 10);
        t.insert(QStringLiteral("09"), 20);
        for (const char* f : {"10", "11", "12", "14", "15", "27"})
            t.insert(QString::fromLatin1(f), 25);
        for (const char* f : {"29", "36", "37", "38"})
            t.insert(QString::fromLatin1(f), 30);
        t.insert(QStringLiteral("16"), 40);
        t.insert(QStringLiteral("61"), 40);
        t.insert(QStringLiteral("17"), 50);
        t.insert(QStringLiteral("18"), 60);
        return t;
    }();
    // -1 marks a sheet without a bar position; the caller tests for it before moving the bar.
    return tabela.value(h, -1);
}

// Matches on the first two characters, so "04A" and "04B" both count as "04". The walk skips a
// sheet missing here before it looks at the bar, so a new entry in ProgressoDaFicha needs one here
// as well.
bool Recalculada(const QString& h) {
    static const QSet<QString> fichas = [] {
        QSet<QString> s;
        for (const QString& f : QStringLiteral("04 05 06 08 09 10 11 12 13 14 15 16 17 18 27 29 35 36 37 38 "
                                               "39 40 46 47 48 49 60 61 62 63 64")
                                    .split(QLatin1Char(' ')))
            s.insert(f);
        return s;
    }();
    return fichas.contains(h);
}

// Works on the sheet selected by the shared state; for sheet 35 the caller must have set
// Seq_Empresa_Atual first. Issues found by the check do not stop the run, unlike a failed
// calculation or save.
void Processa(const QString& ficha) {
    if (!Calcula_Ficha(ficha, 1))
        throw FalhaRecalculo{QStringLiteral("A ficha %1 não pôde ser calculada.").arg(ficha)};
    if (!Grava_Ficha(ficha))
        throw FalhaRecalculo{QStringLiteral("A ficha %1 não foi gravada.").arg(ficha)};
    Criticas_Genericas(ficha);
}

// Puts the current foreign company back however the loop ends.
struct RestauraEmpresa {
    // Taken when the object is declared, so it must be declared before the loop changes the
    // company. The destructor also runs when Processa throws.
    qint32 antes = Seq_Empresa_Atual;
    ~RestauraEmpresa() { Seq_Empresa_Atual = antes; }
};


} // namespace

void Calcula_Transporta_Fichas(ProgressoVerificacao& janela) {
    if (janela.AnunciaCalculos()) {
        janela.Legenda(QStringLiteral("Executando cálculos e transportes"));
        janela.Cede();
    }
    // The order of this list is the order of calculation. Since saving a sheet writes the
    // transports that others read, moving an entry can change what later sheets see.
    for (const LinhaFichaDeclaracao& linha : Fichas_Declaracao) {
        const QString& ficha = linha[FD_Codigo];
        // The first empty code ends the walk, whatever follows it.
        if (ficha.isEmpty())
            break;
        const QString h = ficha.left(2).trimmed();
        if (!Recalculada(h))
            continue;
        if (h == QLatin1String("35")) {
            const RestauraEmpresa restaura;
            db::Recordset rs = Banco_Dados.OpenRecordset(
                QStringLiteral("Select In_Seq_Empresa from LE_LUCROS_EXTERIOR Where In_Declaracao = ?"),
                db::dbOpenSnapshot, {Declaracao_Atual.In_Declaracao});
            // Each company is a full calculate, save and check of the same sheet. A declaration
            // without foreign companies leaves sheet 35 untouched.
            for (; !rs.Eof(); rs.MoveNext()) {
                Seq_Empresa_Atual = rs.Valor(0).toInt();
                Processa(ficha);
            }
        } else if (h == QLatin1String("60")) {
            // A hook that may not be installed, hence the test. Sheet 60 gets neither the save nor
            // the generic check of Processa.
            if (Operacoes_Fichas_Especiais.Atualiza_Va_RBT)
                Operacoes_Fichas_Especiais.Atualiza_Va_RBT();
        } else {
            Processa(ficha);
        }
        if (const int p = ProgressoDaFicha(h); p >= 0)
            janela.Progresso(p);
    }
    janela.Progresso(100);
}

QString Legenda_Coluna(const QString& periodo, int slot, const QString& ficha) {
    const QString h = ficha.left(2);
    const QString& apuracao = Declaracao_Atual.In_Forma_Apuracao;
    const bool anual = apuracao == QLatin1String("1");
    const bool trimestral = apuracao == QLatin1String("2");
    // The period goes in front unless the form is "1": slot 1 of sheet 04 reads "Total" there, and
    // the period followed by " - Total" under form "2".
    auto comPeriodo = [&](const QString& texto) {
        return anual ? texto : periodo + QStringLiteral(" - ") + texto;
    };
    if (h == QLatin1String("04") || h == QLatin1String("05")) {
        // Under any other assessment form these sheets have no caption, and the issue carries an
        // empty sequence text.
        if (!anual && !trimestral)
            return {};
        if (slot == 1)
            return comPeriodo(QStringLiteral("Total"));
        if (slot == 2)
            return comPeriodo(QStringLiteral("Parcelas Não Dedutíveis"));
        return {};
    }
    if (h == QLatin1String("06") || h == QLatin1String("09")) {
        if (!anual && !trimestral)
            return {};
        // Without rural activity the slot plays no part: form "1" gives no caption and form "2"
        // the bare period.
        if (Declaracao_Atual.In_AtivRural != "1")
            return anual ? QString() : periodo;
        if (slot == 1)
            return comPeriodo(QStringLiteral("Atividade Geral"));
        if (slot == 2)
            return comPeriodo(QStringLiteral("Atividade Rural"));
        return {};
    }
    // The columns of these two sheets stand for years, so slots 1 and 2 ignore the period.
    if (h == QLatin1String("36") || h == QLatin1String("37")) {
        if (slot == 1)
            return QStringLiteral("Ano Imediatamente Anterior");
        if (slot == 2)
            return QStringLiteral("Ano da Declaração");
        return periodo;
    }
    return periodo;
}

// Goes column by column, first working out the period and value slot of the column, then
// evaluating that slot's formula on each calculated line. It compares nothing with the stored
// amounts: only a result outside the range is an issue.
void Criticas_Genericas(const QString& ficha) {
    try {
        // A used line in the third or second value column tells how many matrix columns one period
        // takes: three, two or otherwise one.
        const bool terceira = Dados_Ficha.Nu_Ult_Lin_Util_col3 > 0;
        const bool segunda = !terceira && Dados_Ficha.Nu_Ult_Lin_Util_col2 > 0;
        for (int j = 2; j < Matriz_Ficha.Colunas(); ++j) {
            QString periodo;
            if (Tipo_Periodo != QLatin1String("M")) {
                const int q = Obtem_Trimestre_Coluna(j);
                // Outside monthly sheets only form "2" names the period; under the others the text
                // stays empty.
                if (Declaracao_Atual.In_Forma_Apuracao == "2")
                    periodo = Titulo_Periodo_Estimativa(q);
            } else {
                const int m = Obtem_Mes_Coluna(j, ficha);
                periodo = m >= 0 && m < int(Meses.size()) ? Meses[m].trimmed() : QString();
            }
            int slot = 1;
            QString legenda;
            if (terceira) {
                // Value columns start at 2, so columns 2, 3 and 4 are slots 1, 2 and 3 of the
                // first period and column 5 is slot 1 of the next.
                slot = j % 3 == 2 ? 1 : j % 3 == 0 ? 2 : 3;
                legenda = Legenda_Coluna(periodo, slot, ficha);
            } else if (segunda) {
                slot = j % 2 == 0 ? 1 : 2;
                legenda = Legenda_Coluna(periodo, slot, ficha);
            } else {
                // The line rules of the period shape the line table; the column is not
                // recalculated. They depend on the column alone, so once per column
                // gives what once per line would.
                Aplica_Regra_Coluna(ficha, j, true);
                legenda = Legenda_Coluna(periodo, 2, ficha);
            }
            // Bounded by both tables, since the line table and the matrix are indexed with the
            // same i.
            for (int i = 0; i < Tab_Linhas.size() && i < Matriz_Ficha.Linhas(); ++i) {
                const int t = Indice_Captacao_Coluna(i, j);
                if (t != CapCalculada && t != CapCalculadaEditavel)
                    continue;
                const QString& formula = Tab_Linhas[i].slot[slot - 1].formula;
                if (formula.isEmpty())
                    continue;
                // The issue carries the sheet's own line number, Nu_item, and not the loop index,
                // which only addresses the tables.
                if (ForaDeCapacidade(Avalia_Formula(formula, i, j, ficha)))
                    GravaPendencia(QStringLiteral("001450"), ficha,
                                   {.sequencia = legenda, .linha = Tab_Linhas[i].Nu_item});
            }
        }
    } catch (const db::Erro&) {
        throw; // a failure of the recording belongs to the run
    } catch (const motor::FalhaCalculo& f) {
        // The box ends the check of this sheet: its remaining lines and columns are not evaluated,
        // but issues already recorded stay and the run continues.
        TelaAtual().Caixa(QStringLiteral(" Criticas_Genericas ") + f.descricao, vbOKOnly, QString());
    } catch (const std::exception& e) {
        TelaAtual().Caixa(QStringLiteral(" Criticas_Genericas ") + Texto_Da_Excecao(e), vbOKOnly,
                          QString());
    }
}
