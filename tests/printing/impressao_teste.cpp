/*
 * Builds the state that printing tests start from and judges what was printed. A test creates and
 * fills a declaration, opens it so that the globals used by printing describe it, runs the
 * printing, and then reads the calls kept by the recording printer. That list of calls feeds the
 * plain texts, the running text and the geometric check of the pages. The setup resets globals
 * that outlive a test, and the teardown detaches what points into the fixture.
 */
#include "impressao_teste.h"

#include "data/caches.h"
#include "printing/despacho.h"
#include "printing/execucao.h"
#include "shell/fichas_declaracao.h"
#include "shell/impressao.h"
#include "shell/inicio.h"
#include "shell/principal.h"

#include <QRegularExpression>

::testing::AssertionResult Em_Ordem(const QStringList& textos, const QStringList& esperados) {
    // One cursor runs through both loops and never goes back, so each expected text uses up an
    // occurrence of its own: {A, A} is found in {A, B, A} at 0 and 2, but {B, B} fails. An empty
    // expected list succeeds.
    qsizetype i = 0;
    for (const QString& e : esperados) {
        while (i < textos.size() && textos.at(i) != e)
            ++i;
        if (i == textos.size())
            return ::testing::AssertionFailure()
                   << "\"" << e.toStdString() << "\" não veio na ordem; impresso:\n"
                   << textos.join(QLatin1Char('\n')).toStdString();
        ++i;
    }
    return ::testing::AssertionSuccess();
}

void ImpressaoTeste::SetUp() {
    DeclaracaoTeste::SetUp();
    // Right-aligned to nine characters and indexed by month number, with the neighbouring months
    // at both ends: 0 is December, 1 January, 12 December and 13 January again.
    Meses = {QStringLiteral(" Dezembro"), QStringLiteral("  Janeiro"), QStringLiteral("Fevereiro"),
             QStringLiteral("    Março"), QStringLiteral("    Abril"), QStringLiteral("     Maio"),
             QStringLiteral("    Junho"), QStringLiteral("    Julho"), QStringLiteral("   Agosto"),
             QStringLiteral(" Setembro"), QStringLiteral("  Outubro"), QStringLiteral(" Novembro"),
             QStringLiteral(" Dezembro"), QStringLiteral("  Janeiro")};
    DefineImpressora(&impressora);
    // These are globals, so what an earlier test in the same process left in them would otherwise
    // reach this one.
    Impressoras_Fichas().clear();
    CancelaImpressaoDeclaracao = false;
    NumPagina = 0;
    ImprimeFichaCorrente = false;
    ImprimeDeclaracaoCompleta = false;
    DeclaracoesImpressao.clear();
    PastasImpressao.clear();
    Ficha_Corrente.clear();
    Seq_Empresa_Atual = 0;
}

void ImpressaoTeste::TearDown() {
    // The marking printers capture this fixture and the installed printer is its member, so both
    // are detached before the fixture goes away.
    Impressoras_Fichas().clear();
    DefineImpressora(nullptr);
    DeclaracaoTeste::TearDown();
}

qint32 ImpressaoTeste::Cria_Preenchida(const QString& forma, const QString& apuracao,
                                       const QString& qualificacao) {
    const qint32 id = Cria(Com_Todas_Opcoes(Escolhas(CNPJ_A, forma, apuracao, qualificacao)));
    // Values are stored before the declaration is opened, so opening reads a complete one.
    Preenche(id);
    Abre(id);
    return id;
}

void ImpressaoTeste::Preenche(qint32 id) {
    // The qualified name is needed: this method hides the base one and would otherwise call
    // itself.
    DeclaracaoTeste::Preenche(id);
    Completa_Estabelecimentos(id);
}

void ImpressaoTeste::Abre(qint32 id) {
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), db::dbOpenSnapshot,
        {id});
    // The sheet list is built after the current declaration is loaded.
    Carrega_Declaracao_Atual(rs);
    Monta_Fichas_Declaracao();
}

void ImpressaoTeste::Impressoras_Marcadoras() {
    for (const char* c : {"01", "02", "03", "19", "20", "23", "24", "25", "26", "28", "30",
                          "31", "32", "33", "34", "35", "41", "42", "43", "44", "45", "50",
                          "51", "52", "53", "54", "55", "56", "57", "58", "59", "60"}) {
        const QString codigo = QLatin1String(c);
        auto marca = [this, codigo](const char* modo) {
            // Captures by copy, because the printer runs long after this loop pass has ended; the
            // mode is a literal and stays valid. Code 01 in mode P with order 2 prints "<<01 P
            // ficha 2>>".
            return [this, codigo, modo](const ChamadaImpressora& ch) {
                const QString texto = QStringLiteral("<<%1 %2 %3 %4>>")
                                          .arg(codigo, QLatin1String(modo), ch.ficha)
                                          .arg(ch.ordem);
                chamadas << texto;
                Printer().Print(texto);
            };
        };
        Impressoras_Fichas()[codigo] = {marca("P"), marca("C")};
    }
}

QString ImpressaoTeste::Titulo(const QString& ficha) {
    return Obtem_Dado_Ficha(ficha, TF_No_Descricao_Impressao).toString();
}

QStringList ImpressaoTeste::Textos() const {
    QStringList t = impressora.Textos();
    for (QString& s : t)
        if (s.endsWith(QLatin1String(" [N]")))
            s.chop(4);
    return t;
}

namespace {

struct TextoNaPagina {
    int pagina;
    double x, y;
    QString texto;
};

} // namespace

QStringList ImpressaoTeste::Defeitos_Das_Paginas() const {
    QList<TextoNaPagina> textos;
    int pagina = 1;
    for (const QString& c : impressora.chamadas) {
        if (c == QLatin1String("P")) {
            ++pagina;
        } else if (c.startsWith(QLatin1String("T "))) {
            // Takes everything from the fourth field on, so blanks inside or before the text
            // survive: "T 5 2  ab" gives x 5, y 2 and " ab".
            QString t = c.section(QLatin1Char(' '), 3);
            if (t.endsWith(QLatin1String(" [N]")))
                t.chop(4);
            textos.append({pagina, c.section(QLatin1Char(' '), 1, 1).toDouble(),
                           c.section(QLatin1Char(' '), 2, 2).toDouble(), t});
        }
    }
    // The inked part of a text: from its first to its last character that is no blank.
    const auto tinta = [](const TextoNaPagina& t, double& de, double& ate) {
        // The count of leading blanks, one character being one unit wide. With x 10 and "  ab " it
        // is 2, so the ink runs from 12 to 14.
        const qsizetype i = t.texto.size() - QString(t.texto).remove(QRegularExpression(QStringLiteral("^ +"))).size();
        de = t.x + double(i);
        ate = t.x + double(t.texto.trimmed().size()) + double(i);
    };
    constexpr double folga = 1e-6;
    QStringList defeitos;
    const auto nome = [](const TextoNaPagina& t) {
        return QStringLiteral("pág. %1 (%2, %3) \"%4\"").arg(t.pagina).arg(t.x).arg(t.y).arg(t.texto);
    };
    for (qsizetype i = 0; i < textos.size(); ++i) {
        const TextoNaPagina& a = textos.at(i);
        if (a.texto.trimmed().isEmpty())
            continue;
        double de = 0, ate = 0;
        tinta(a, de, ate);
        if (de < -folga || ate > impressora.largura + folga || a.y < -folga ||
            a.y + 1 > impressora.altura + folga)
            defeitos << QStringLiteral("fora da folha: ") + nome(a);
        // Starting after i compares each pair once, with b printed later than a.
        for (qsizetype j = i + 1; j < textos.size(); ++j) {
            const TextoNaPagina& b = textos.at(j);
            if (b.pagina != a.pagina || b.texto.trimmed().isEmpty() || qAbs(b.y - a.y) >= 1 - folga)
                continue;
            double de2 = 0, ate2 = 0;
            tinta(b, de2, ate2);
            // Strict comparison lets texts touch: ink from 12 to 14 does not overlap ink starting
            // at 14. Such contact counts only in the next case, where "01 - " at x 0 has ink up to
            // 4, so a value at 4 is reported and one at 5 is not.
            if (de < ate2 - folga && de2 < ate - folga)
                defeitos << QStringLiteral("sobreposto: ") + nome(a) + QStringLiteral(" e ") + nome(b);
            // A value right after a label's colon, or over the blank that ends a label
            // (" - " after a code): no blank between them.
            else if ((a.texto.trimmed().endsWith(QLatin1Char(':')) || a.texto.endsWith(QLatin1Char(' '))) &&
                     qAbs(de2 - ate) < folga)
                defeitos << QStringLiteral("colado: ") + nome(a) + QStringLiteral(" e ") + nome(b);
        }
    }
    return defeitos;
}

QString ImpressaoTeste::Texto_Corrido() const {
    return Textos().join(QLatin1Char(' ')).simplified();
}
