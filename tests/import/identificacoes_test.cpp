// What the new-declaration window offers, it creates, and what it creates comes back.
// The walk drives "Nova Declaração" as a user does, in the window's order: the CNPJ, the
// year (and the event of a special situation), the period start, Refis and Paes, then
// every form its list offers, every qualification or entity type and every assessment
// the lists of that form show, the arbitrated quarter or every combination of the
// per-quarter regimes, the two answers and the option boxes, and presses Ok. Every code
// is taken from the window's own list. Each combination the window's rules accept is
// created with the choices it showed; the identification record the delivery writer
// makes of it passes the import's checks, and the first of each form with each
// qualification or entity type and a spread of the others (every one with
// VORN_FALHAS_TODOS=1, scripts/falhas) are written and imported back whole. Each combination the rules
// refuse is refused with the window's own message, and nothing is created. The record
// of one declaration of each form and Refis is then checked with every other code in
// place of its qualification or entity type: the import takes what the list offers,
// nothing else.

#include "importacao_teste.h"
#include "janela_nova.h"

#include "data/caches.h"
#include "declaration/criacao.h"
#include "declaration/criticas_nova.h"
#include "declaration/frmDadContr.h"
#include "declaration/frmNova.h"
#include "import/criticas.h"
#include "shell/controles.h"
#include "shell/fichas_declaracao.h"
#include "shell/principal.h"
#include "support/espera.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTest>

#include <cstdio>

namespace {

class Identificacoes : public ImportacaoTeste {
  protected:
    void TearDown() override {
        janela.reset();
        ImportacaoTeste::TearDown();
    }

    // The identification choices of the one declaration stored.
    static QString Escolhas_Guardadas() {
        return Banco_Dados
            .Valor(QStringLiteral("Select In_Situacao_Declaracao || In_Evento || In_Refis || In_Paes || "
                                  "In_Forma_Tributacao || In_Qualificacao_PJ || ' ' || "
                                  "In_Tipo_Entidade_Imunes_Isentas || ' ' || In_Forma_Apuracao || ' ' || "
                                  "In_Trimestres_Arbitramento from DECLARACAO"))
            .toString();
    }

    // Writes the declaration and imports it back: "" when it comes back with the
    // choices it was written with, else what stopped it (the codes of the import's
    // issues in codigos). Every declaration is deleted after.
    QString Ida_E_Volta(qint32 id, QStringList* codigos = nullptr) {
        Identifica(id);
        tela.caixas.clear();
        const entrega::Gravacao g = Grava(id);
        QString falha;
        if (g.resultado != entrega::ResultadoGravacao::Gravada) {
            falha = QStringLiteral("não gravada: ") + tela.Textos().join(u'|');
        } else {
            const QString escritas = Escolhas_Guardadas();
            Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
            tela.caixas.clear();
            const importacao::ResultadoImportacao r = importacao::LerDisquete(g.caminho);
            const QStringList problemas = Problemas_Gravados();
            if (codigos)
                for (const QString& p : problemas)
                    *codigos << p.section(u' ', 0, 0);
            if (!r.armazenada)
                falha = QStringLiteral("recusada: ") + problemas.join(u'|') + QLatin1Char(' ') + tela.Textos().join(u'|');
            else if (const QString importadas = Escolhas_Guardadas(); importadas != escritas)
                falha = QStringLiteral("importada com %1, escrita com %2").arg(importadas, escritas);
        }
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
        Banco_Dados.Execute(QStringLiteral("Delete from ERRO_PENDENCIA"));
        if (!g.caminho.isEmpty())
            QDir(QFileInfo(g.caminho).path()).removeRecursively();
        tela.caixas.clear();
        return falha;
    }

    // The codes ("code/order") of the issues the import's check of the identification
    // finds in the record.
    QStringList Critica_Linha(const QString& linha) {
        exec = std::make_unique<importacao::Execucao>(Banco_Dados);
        exec->SeqRegistro = 2;
        exec->RegR01TXT = linha;
        importacao::Critica_R01(*exec);
        QStringList codigos;
        for (const importacao::Problema& p : exec->problemas)
            codigos << QStringLiteral("%1/%2").arg(p.codigo).arg(p.ordem);
        exec.reset();
        return codigos;
    }
    QString Linha_R01(qint32 id) { return Linha_R01_Gravada(id, pasta->arquivo(QStringLiteral("r01.txt"))); }

    void Abre() { Abre_Nova(janela); }
    template <typename T = QWidget> T* W(const QString& nome) {
        T* w = janela->findChild<T*>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    // Types into a field and leaves it with Tab.
    void Preenche(const char* campo, const QString& texto) {
        auto* c = W<CampoMascara>(QLatin1String(campo));
        c->setFocus();
        c->selectAll();
        QTest::keyClicks(c, texto);
        QTest::keyClick(c, Qt::Key_Tab);
    }
    // Picks the row of the code from a list, as a click on it would.
    void Escolhe(const QString& combo, const QString& codigo) {
        auto* c = W<QComboBox>(combo);
        const int i = c->findData(codigo);
        ASSERT_GE(i, 0) << combo.toStdString() << " " << codigo.toStdString();
        c->setCurrentIndex(i);
    }
    // Clicks a button, scrolled into view first as a user scrolls to it, on its box or
    // circle (a radio button or check box laid out wider than its text takes no click
    // beyond the text).
    void Clica(const QString& nome) {
        auto* b = W<QAbstractButton>(nome);
        for (QWidget* p = b->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p))
                area->ensureWidgetVisible(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(qMin(8, b->width() / 2), b->height() / 2));
    }
    bool Visivel(const QString& nome) { return W(nome)->isVisible(); }
    // The codes a list offers now, the empty row ("0", "00") left out.
    QStringList Itens(const QString& combo) {
        QStringList l;
        auto* c = W<QComboBox>(combo);
        for (int i = 0; i < c->count(); ++i) {
            const QString v = c->itemData(i).toString();
            if (!v.isEmpty() && v != QLatin1String("0") && v != QLatin1String("00"))
                l << v;
        }
        return l;
    }

    std::unique_ptr<frmNova> janela;
};

// One combination of the walk.
struct Combinacao {
    bool especial = false;
    QString evento;      // the event of the special situation
    bool refis = false;
    bool paes = false;
    QString forma;
    QString qualificacao; // or entity type
    QString apuracao;     // empty where the assessment is not shown
    int arbitrado = 0;    // the arbitrated quarter ticked (forms 4 and 5)
    QString regimes = QStringLiteral("0000"); // forms 8 and 9, "0" in quarters not shown
    int csll15 = 0, rtt = 0;                  // the option clicked: 1 Sim, 2 Não
    bool opcoes = false;                      // every option box the window enables ticked

    QString Nome() const {
        return QStringLiteral("%1%2 Refis %3, forma %4, qualificação %5, apuração %6, arbitrado %7, regimes %8%9")
            .arg(especial ? QStringLiteral("especial (evento ") + evento + QStringLiteral(")") : QStringLiteral("normal"),
                 paes ? QStringLiteral(", Paes,") : QStringLiteral(","), refis ? QStringLiteral("1") : QStringLiteral("0"),
                 forma, qualificacao, apuracao.isEmpty() ? QStringLiteral("-") : apuracao)
            .arg(arbitrado)
            .arg(regimes, opcoes ? QStringLiteral(", todas as opções") : QString());
    }
};

// The option boxes in the window's order, top to bottom.
const char* const Caixas[] = {
    "chkFichas1", "chkFichas8", "chkFichas2", "chkFichas3", "chkFichas4", "chkFichas5", "chkFichas6", "chkFichas7",
    "chkAtividadeRural", "chkIsencaoReducao", "chkIPI", "chkParticipacaoColigadas", "chkPjComExportadora",
    "chkEFetuouVendasExportadora", "chkInformacoesEconomicas1", "chkInformacoesEconomicas2",
    "chkInformacoesEconomicas3", "chkInformacoesEconomicas4", "chkInformacoesEconomicas5",
    "chkInformacoesEconomicas6", "chkInformacoesEconomicas7", "chkInformacoesEconomicas8",
    "chkInformacoesEconomicas9"};

// What the window's rules make of a combination the lists offer: "" created, "-" Ok
// stays disabled, else the window's message. Forms 8 and 9: the completeness check
// wants a quarter outside the period or a period quarter with a regime; then too few
// regimes (three quarters without one, or two for form 9) give "000141", and a
// combination that is no row of the table, or a quarter of the period left without a
// regime, "000168".
QString Esperado(const Combinacao& c) {
    if (c.forma != QLatin1String("8") && c.forma != QLatin1String("9"))
        return QString();
    const int trimestres = c.especial ? 2 : 4; // the special situation ends on 30/06
    int semRegime = 0;
    for (int q = 0; q < trimestres; ++q)
        semRegime += c.regimes[q] == u'0';
    if (trimestres == 4 && semRegime == 4)
        return QStringLiteral("-");
    const int zeros = int(c.regimes.count(u'0'));
    if (zeros == 3 || (c.forma == QLatin1String("9") && zeros == 2))
        return QStringLiteral("000141");
    const bool linha = Banco_Dados
                           .Valor(QStringLiteral("Select count(*) from CB_COMBINACAO_TRIMESTRE_IRPJ_CSLL Where In_Refis = ? "
                                                 "And In_Forma_Tributacao = ? And In_Situacao = ? And Trimestre1 || "
                                                 "Trimestre2 || Trimestre3 || Trimestre4 = ?"),
                                  {c.refis ? "1" : "0", c.forma, c.especial ? "1" : "0", c.regimes})
                           .toLongLong() > 0;
    if (!linha || semRegime > 0)
        return QStringLiteral("000168");
    return QString();
}

// Every combination of the codes of the lists.
QStringList Produto(const QList<QStringList>& listas) {
    QStringList r{QString()};
    for (const QStringList& l : listas) {
        QStringList n;
        for (const QString& prefixo : std::as_const(r))
            for (const QString& x : l)
                n << prefixo + x;
        r = n;
    }
    return r;
}

class Caminhada : public Identificacoes {
  protected:
    // The identification part: CNPJ, year and event, period start, Refis and Paes.
    void Identificacao(const Combinacao& c) {
        Preenche("mskCNPJ", CNPJ_B);
        if (c.especial) {
            Clica(QStringLiteral("optSituacaoDeclaracao1"));
            Escolhe(QStringLiteral("cboSitEsp"), c.evento);
            Preenche("TDBMDataEvento", QStringLiteral("3006"));
        }
        Preenche("TDBMPerInicial", QStringLiteral("0101"));
        if (c.refis)
            Clica(QStringLiteral("chkRefis"));
        if (c.paes)
            Clica(QStringLiteral("chkPaes"));
    }

    // Chooses everything of the combination and presses Ok; true when Ok was enabled.
    bool Escolhe_E_Confirma(const Combinacao& c) {
        Abre();
        Identificacao(c);
        Escolhe(QStringLiteral("cboFormaTributacao"), c.forma);
        Escolhe(QStringLiteral("cboQualificacao"), c.qualificacao);
        if (!c.apuracao.isEmpty())
            Escolhe(QStringLiteral("cboApuracao"), c.apuracao);
        if (c.arbitrado)
            Clica(QStringLiteral("chkTrimArbitramento%1").arg(c.arbitrado));
        for (int q = 1; q <= 4; ++q)
            if (Visivel(QStringLiteral("cboApuraIR_CSLL%1").arg(q)))
                Escolhe(QStringLiteral("cboApuraIR_CSLL%1").arg(q), c.regimes.mid(q - 1, 1));
        if (Visivel(QStringLiteral("FraPJSujeitaAliquota15")))
            Clica(QStringLiteral("optPJSujeitaAliquota15_%1").arg(c.csll15));
        if (Visivel(QStringLiteral("FraOptRTT")))
            Clica(QStringLiteral("optRTT%1").arg(c.rtt));
        if (c.opcoes)
            for (const char* nome : Caixas) {
                auto* caixa = W<QAbstractButton>(QLatin1String(nome));
                if (caixa->isVisible() && caixa->isEnabled() && !caixa->isChecked())
                    Clica(QLatin1String(nome));
            }
        auto* ok = W<QPushButton>(QStringLiteral("cmdOK"));
        if (!ok->isEnabled())
            return false;
        DeclaracaoCriada = false;
        tela.caixas.clear();
        QTest::mouseClick(ok, Qt::LeftButton);
        return true;
    }

    // The combinations, each code read from the window's lists as they stand after the
    // choices above them.
    QList<Combinacao> Combinacoes() {
        QList<Combinacao> casos;
        int k = 0;
        const auto acrescenta = [&](Combinacao c) {
            c.csll15 = k % 2 + 1;
            c.rtt = k / 2 % 2 + 1;
            c.paes = k % 3 == 0;
            c.opcoes = k % 2 == 1;
            ++k;
            casos << c;
        };
        QStringList eventos;
        for (const bool especial : {false, true})
            for (const bool refis : {false, true}) {
                Combinacao base;
                base.especial = especial;
                base.refis = refis;
                Abre();
                if (especial) {
                    Clica(QStringLiteral("optSituacaoDeclaracao1"));
                    eventos = Itens(QStringLiteral("cboSitEsp"));
                    base.evento = eventos.value(0);
                }
                Identificacao(base);
                for (const QString& forma : Itens(QStringLiteral("cboFormaTributacao"))) {
                    Combinacao c = base;
                    c.forma = forma;
                    Abre();
                    Identificacao(c);
                    Escolhe(QStringLiteral("cboFormaTributacao"), forma);
                    const QStringList qualificacoes = Itens(QStringLiteral("cboQualificacao"));
                    const QStringList apuracoes = Visivel(QStringLiteral("picApuracao"))
                                                      ? Itens(QStringLiteral("cboApuracao"))
                                                      : QStringList{QString()};
                    QList<int> arbitrados{0};
                    if (Visivel(QStringLiteral("fraArbitramento"))) {
                        arbitrados.clear();
                        for (int q = 1; q <= 4; ++q)
                            if (Visivel(QStringLiteral("chkTrimArbitramento%1").arg(q)))
                                arbitrados << q;
                    }
                    QList<QStringList> listas;
                    for (int q = 1; q <= 4; ++q) {
                        const QString combo = QStringLiteral("cboApuraIR_CSLL%1").arg(q);
                        listas << (Visivel(combo) ? Itens(combo) << QStringLiteral("0") : QStringList{QStringLiteral("0")});
                    }
                    const QStringList regimes = Produto(listas);
                    for (const QString& q : qualificacoes)
                        for (const QString& a : apuracoes)
                            for (const int arbitrado : std::as_const(arbitrados)) {
                                c.qualificacao = q;
                                c.apuracao = a;
                                c.arbitrado = arbitrado;
                                // Every combination of the regimes with the first
                                // qualification, one that is created with the others.
                                for (const QString& r : regimes) {
                                    c.regimes = r;
                                    if (q == qualificacoes.first() || Esperado(c).isEmpty()) {
                                        if (especial)
                                            c.evento = eventos.value(k % eventos.size());
                                        acrescenta(c);
                                        if (q != qualificacoes.first())
                                            break;
                                    }
                                }
                            }
                }
            }
        return casos;
    }
};

TEST_F(Caminhada, CadaEscolhaQueAJanelaOfereceEAceitaEhCriadaEVolta) {
    const bool todas = qEnvironmentVariableIsSet("VORN_FALHAS_TODOS");
    const QList<Combinacao> casos = Combinacoes();
    QMap<QString, int> porDesfecho;
    QSet<QString> conferidas; // form and Refis whose record took every other code
    QSet<QString> eventos, formas, pares;
    int idasEVoltas = 0;
    QStringList falhas;
    for (const Combinacao& c : casos) {
        const QString esperado = Esperado(c);
        porDesfecho[esperado.isEmpty() ? QStringLiteral("criadas") : esperado] += 1;
        const bool clicado = Escolhe_E_Confirma(c);
        if (esperado == QLatin1String("-")) {
            if (clicado)
                falhas << c.Nome() + QStringLiteral(": Ok habilitado");
            continue;
        }
        if (!clicado) {
            falhas << c.Nome() + QStringLiteral(": Ok desabilitado");
            continue;
        }
        const qint64 linhas = Banco_Dados.Valor(QStringLiteral("Select count(*) from DECLARACAO")).toLongLong();
        if (!esperado.isEmpty()) {
            if (DeclaracaoCriada || linhas != 0 || !janela->isVisible() ||
                tela.Textos().value(tela.caixas.size() - 1) != Compoe_Mensagem(esperado))
                falhas << c.Nome() + QStringLiteral(": esperada a recusa %1; caixas: ").arg(esperado) +
                              tela.Textos().join(u'|');
            Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
            continue;
        }
        if (!DeclaracaoCriada || linhas != 1) {
            falhas << c.Nome() + QStringLiteral(": não criada; caixas: ") + tela.Textos().join(u'|');
            Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
            continue;
        }
        if (c.especial)
            eventos << c.evento;
        formas << c.forma;
        // The row holds the choices as the window showed them.
        const bool imune = c.forma == QLatin1String("6") || c.forma == QLatin1String("7");
        const bool trimestral = QStringLiteral("2 3 5 8 9").split(u' ').contains(c.forma);
        db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO"), db::dbOpenSnapshot);
        const qint32 id = rs.Valor(QStringLiteral("In_Declaracao")).toInt();
        const auto coluna = [&](const char* nome) { return rs.Valor(QLatin1String(nome)).toString(); };
        const QString guardada = coluna("In_Situacao_Declaracao") + coluna("In_Evento") + coluna("In_Refis") +
                                 coluna("In_Paes") + coluna("In_Forma_Tributacao") + coluna("In_Qualificacao_PJ") +
                                 QLatin1Char(' ') + coluna("In_Tipo_Entidade_Imunes_Isentas") + QLatin1Char(' ') +
                                 coluna("In_Forma_Apuracao") + coluna("In_Trimestres_Apuracao_IR_CSLL");
        const QString escolhida = QString(c.especial ? QStringLiteral("1") + c.evento : QStringLiteral("00")) +
                                  (c.refis ? u'1' : u'0') + (c.paes ? u'1' : u'0') + c.forma +
                                  (imune ? QStringLiteral("0 ") + c.qualificacao : c.qualificacao + QStringLiteral(" 00")) +
                                  QLatin1Char(' ') + (trimestral ? QStringLiteral("2") : c.apuracao) +
                                  (c.forma == QLatin1String("8") || c.forma == QLatin1String("9") ? c.regimes
                                                                                                  : coluna("In_Trimestres_Apuracao_IR_CSLL"));
        if (guardada != escolhida)
            falhas << c.Nome() + QStringLiteral(": guardada %1, escolhida %2").arg(guardada, escolhida);
        // The identification record the writer makes passes the import's checks.
        const QString linha = Linha_R01(id);
        if (const QStringList codigos = Critica_Linha(linha); !codigos.isEmpty())
            falhas << c.Nome() + QStringLiteral(": recusada na importação: ") + codigos.join(u' ');
        // With its qualification or entity type replaced by every other code, the record
        // passes exactly where the list offered the code.
        const QString chave = c.forma + (c.refis ? QStringLiteral(" com Refis") : QStringLiteral(" sem Refis"));
        if (!c.especial && !c.opcoes && !conferidas.contains(chave)) {
            conferidas << chave;
            Abre();
            Identificacao(c);
            Escolhe(QStringLiteral("cboFormaTributacao"), c.forma);
            const QStringList oferecidos = Itens(QStringLiteral("cboQualificacao"));
            const int coluna0 = imune ? 86 : 53, largura = imune ? 2 : 1;
            for (int n = 0; n < (imune ? 100 : 10); ++n) {
                const QString codigo = QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
                const bool aceita = oferecidos.contains(codigo);
                const QStringList codigos = Critica_Linha(QString(linha).replace(coluna0 - 1, largura, codigo));
                if (codigos.isEmpty() != aceita)
                    falhas << QStringLiteral("forma %1: código %2 %3 na importação (%4)")
                                  .arg(chave, codigo, aceita ? QStringLiteral("recusado") : QStringLiteral("aceito"),
                                       codigos.join(u' '));
            }
        }
        // The first of each form with each qualification or entity type and a spread of
        // the others, every one in the long run: written and imported whole.
        const QString par = c.forma + QLatin1Char('/') + c.qualificacao;
        if (todas || !pares.contains(par) || porDesfecho[QStringLiteral("criadas")] % 20 == 1) {
            pares << par;
            ++idasEVoltas;
            if (const QString falha = Ida_E_Volta(id); !falha.isEmpty())
                falhas << c.Nome() + QStringLiteral(": ") + falha;
        }
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
    }
    QStringList resumo;
    for (auto i = porDesfecho.cbegin(); i != porDesfecho.cend(); ++i)
        resumo << QStringLiteral("%1 %2").arg(i.value()).arg(i.key() == QLatin1String("-") ? QStringLiteral("sem Ok") : i.key());
    std::printf("[ identificações ] %d combinações da janela: %s; %d escritas e importadas inteiras\n", int(casos.size()),
                qPrintable(resumo.join(QStringLiteral(", "))), idasEVoltas);
    // Every form, every event and every form with and without Refis was created.
    EXPECT_EQ(formas.size(), 9);
    EXPECT_EQ(eventos.size(), Banco_Dados.Valor(QStringLiteral("Select count(*) from CB_SITUACAO Where In_Situacao <> '0'")).toInt());
    EXPECT_EQ(conferidas.size(), 18);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

// The other entities through the whole job: an immune and an exempt entity of type
// "99" chosen from the lists of "Nova" and created by its Ok, filled as their windows
// leave them, verified without an error, written, imported back into the emptied
// database with the type they were written with, and verified again. Each has the
// sheets of an entity of its form without a type of its own (the immune "01", the
// exempt "04"), and sheet 01 names its type.
TEST_F(Caminhada, OutrasEntidadesDoComecoAoFim) {
    const VerificacaoRegistrada verificacao;
    const auto cria = [&](const char* forma, const char* tipo) -> qint32 {
        Combinacao c;
        c.forma = QLatin1String(forma);
        c.qualificacao = QLatin1String(tipo);
        c.apuracao = QStringLiteral("1");
        c.csll15 = c.rtt = 2;
        EXPECT_TRUE(Escolhe_E_Confirma(c)) << tela.Textos().join(u'|').toStdString();
        EXPECT_TRUE(DeclaracaoCriada) << tela.Textos().join(u'|').toStdString();
        return Banco_Dados.Valor(QStringLiteral("Select max(In_Declaracao) from DECLARACAO")).toInt();
    };
    const auto fichas = [](qint32 id) {
        Abre_Declaracao_Id(id);
        Monta_Fichas_Declaracao();
        return Codigos_Fichas_Declaracao();
    };
    const auto tipo = [] {
        return Banco_Dados.Valor(QStringLiteral("Select In_Forma_Tributacao || In_Tipo_Entidade_Imunes_Isentas from DECLARACAO"))
            .toString();
    };
    const struct {
        const char* forma;
        const char* semRegras; // a type of the form that no rule names
    } casos[] = {{"6", "01"}, {"7", "04"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.forma);
        const QStringList comuns = fichas(cria(caso.forma, caso.semRegras));
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
        const qint32 id = cria(caso.forma, "99");
        ASSERT_FALSE(HasFailure());
        const QStringList outras = fichas(id);
        EXPECT_EQ(outras, comuns);
        for (const char* ficha : {"36A", "37A", "39", "51B", "60"})
            EXPECT_TRUE(outras.contains(QLatin1String(ficha))) << ficha << ": " << outras.join(u' ').toStdString();
        {
            const frmDadContr ficha01;
            EXPECT_EQ(ficha01.lblDados[6]->text(), QStringLiteral("Tipo de Entidade:  Outras"));
        }

        // Filled in every sheet and list as their windows leave them: a director's pay,
        // the answer of sheet 64 and, once a verification has told it, the gross
        // revenue total as the revenue of sheet 60's establishment.
        DeclaracaoTeste::Preenche(id);
        Identifica(id);
        Como_Janelas(id);
        Banco_Dados.Execute(QStringLiteral("Update PJ_DIRIGENTES_SOCIOS_TITULAR Set Va_Trabalho = 1000 Where "
                                           "In_Declaracao = ? And In_Ficha = '51B'"),
                            {id});
        Banco_Dados.Execute(
            QStringLiteral("Update %1 Set In_Entidade_Imune_Isenta = '1' Where In_Declaracao = ?").arg(TabelasPorFicha[64]),
            {id});
        Verifica(id);
        Banco_Dados.Execute(QStringLiteral("Update PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA Set Va_Receita_Bruta = (Select "
                                           "Va_RBT from DECLARACAO Where In_Declaracao = ?) Where In_Declaracao = ?"),
                            {id, id});
        const QStringList antes = Verifica(id);
        EXPECT_EQ(Erros(antes), QStringList()) << antes.join(u'\n').toStdString();
        tela.caixas.clear();
        const entrega::Gravacao g = entrega::GravarDisqueteZOL(id, QString(), Veredito_Verificacao());
        ASSERT_EQ(g.resultado, entrega::ResultadoGravacao::Gravada) << tela.Textos().join(u'\n').toStdString();

        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
        Banco_Dados.Execute(QStringLiteral("Delete from ERRO_PENDENCIA"));
        tela.caixas.clear();
        const importacao::ResultadoImportacao r = importacao::LerDisquete(g.caminho);
        ASSERT_TRUE(r.armazenada) << Problemas_Gravados().join(u'\n').toStdString() << tela.Textos().join(u'\n').toStdString();
        EXPECT_EQ(Problemas_Gravados(), QStringList());
        EXPECT_EQ(tipo(), QLatin1String(caso.forma) + QStringLiteral("99"));
        EXPECT_EQ(fichas(qint32(r.declaracao)), outras);
        const QStringList depois = Verifica(qint32(r.declaracao));
        EXPECT_EQ(Erros(depois), QStringList()) << depois.join(u'\n').toStdString();
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO"));
        QDir(QFileInfo(g.caminho).path()).removeRecursively();
    }
}

// The choices of a new declaration with the CSLL 15 % and RTT questions answered
// "Não" where the new-declaration window asks them: forms 6 and 7 only with an
// annual or quarterly assessment, the RTT option never for form 3.
RegNovaDeclaracao Respondida_Na_Janela(RegNovaDeclaracao d) {
    const QString f = d.In_Forma_Tributacao;
    const bool pergunta = (f != QLatin1String("6") && f != QLatin1String("7")) || d.In_Forma_Apuracao == "1" ||
                          d.In_Forma_Apuracao == "2";
    d.In_PJ_Sujeita_Aliquota_CSLL_15 = pergunta ? "2" : "0";
    d.In_Optante_RTT = pergunta && f != QLatin1String("3") ? "2" : "0";
    return d;
}

using Resposta = Fixo<1> RegNovaDeclaracao::*;

// Choices no window makes (a combination not in the table, a quarter of the period
// without a regime, a qualification or entity type the form's list does not offer,
// answers the window does not enable for them): the checks of Ok refuse each with the
// window's message, naming the choice to change where the import's rules alone refuse
// it, and the import refuses the declaration such choices would make with its own code.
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
        const char* janela;   // the window's code
        const char* controle; // the control it names
        const char* importacao;
    } casos[] = {
        {"forma 8, 2234", escolhas("8", "0", "1", "2234"), "000168", "", "900397"},
        {"forma 8, 3220 no ano todo", escolhas("8", "0", "1", "3220"), "000168", "", "900395"},
        {"presumido, qualificação 2", escolhas("2", "2", "2"), "000169", "cboQualificacao", "900350"},
        {"forma 8, qualificação 3", escolhas("8", "0", "3", "3222"), "000169", "cboQualificacao", "900350"},
        {"real com Refis, qualificação 3", escolhas("1", "1", "3", "0000", "1"), "000169", "cboQualificacao", "900350"},
        {"imune do tipo 04", escolhas("6", "1", "04"), "000169", "cboQualificacao", "900450"},
        {"isenta do tipo 03", escolhas("7", "1", "03"), "000169", "cboQualificacao", "900460"},
        {"isenta com Refis do tipo 12", escolhas("7", "1", "12", "0000", "1"), "000169", "cboQualificacao", "900465"},
        {"isenta do tipo 13", escolhas("7", "1", "13"), "000169", "cboQualificacao", "900240"},
        {"isenta sem apuração", escolhas("7", "0", "07"), "000169", "cboApuracao", "900365"},
        {"imune sem apuração", escolhas("6", "0", "01"), "000169", "cboApuracao", "900365"},
        {"atividade rural, qualificação 2", escolhas("1", "1", "2", "0000", "0", {&RegNovaDeclaracao::In_AtivRural}),
         "000169", "chkAtividadeRural", "900440"},
        {"lucro da exploração, qualificação 3",
         escolhas("1", "2", "3", "0000", "0", {&RegNovaDeclaracao::In_Lucro_Exploracao}), "000169", "chkFichas3", "900440"},
        {"isenção e redução no lucro real", escolhas("1", "1", "1", "0000", "0", {&RegNovaDeclaracao::In_Isencao_Reducao}),
         "000169", "chkIsencaoReducao", "900443"},
        {"qualificação 2 exportadora",
         escolhas("1", "1", "2", "0000", "0",
                  {&RegNovaDeclaracao::In_Pj_Com_Exportadora, &RegNovaDeclaracao::In_Efetuou_Vendas_Exportadora}),
         "000169", "chkPjComExportadora", "900240"},
    };
    for (const auto& c : casos) {
        QString controle;
        EXPECT_EQ(Critica_Combinacao(c.d, &controle), QLatin1String(c.janela)) << c.caso;
        EXPECT_EQ(controle, QLatin1String(c.controle)) << c.caso;
        const qint32 id = Cria(c.d);
        ASSERT_NE(id, 0) << c.caso;
        QStringList codigos;
        EXPECT_FALSE(Ida_E_Volta(id, &codigos).isEmpty()) << c.caso;
        EXPECT_EQ(codigos.value(0), QLatin1String(c.importacao)) << c.caso;
    }
}

} // namespace
