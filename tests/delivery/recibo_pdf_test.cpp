// The receipt and the notice of a few profiles printed to PDF and read back.

#include "recibo_teste.h"

#include "delivery/recibo_impressao.h"
#include "delivery/recibo_leitura.h"
#include "platform/print/impressora_qt.h"
#include "shell/impressao.h"
#include "support/texto_pdf.h"

#include <QFile>
#include <QFileInfo>

using namespace entrega;

namespace {

struct Perfil {
    const char* nome;
    // A function rather than a value, so the choices are made when the test runs and not while the
    // static table is being built.
    std::function<RegNovaDeclaracao()> escolhas;
    const char* recibo; // the receipt kind; "RECn" brings notice model n
    std::vector<const char*> noRecibo;
    std::vector<const char*> foraDoRecibo;
    std::vector<const char*> naNotificacao; // empty: no notice printed
};

// GoogleTest finds this by argument lookup and shows the profile's name in failures instead of a
// dump of the object's bytes.
void PrintTo(const Perfil& p, std::ostream* os) { *os << p.nome; }

const Perfil Perfis[] = {
    {"imune_forma_6", [] { return Escolhas(CNPJ_A, "6", "1", "01"); }, "REC",
     {"Desenquadramento em 2008:  NÃO", "Tipo de Entidade:"},
     {"Inclusão no Simples Nacional", "Inovação Tecnológica", "Operações com o Exterior"}, {}},
    {"isenta_forma_7", [] { return Escolhas(CNPJ_A, "7", "1", "06"); }, "REC2",
     {"Desenquadramento em 2008:  NÃO"}, {"Pólo Industrial de Manaus"},
     {"- MODELO II -", "Valor da Multa por atraso na entrega da declaração ( = com redução):"}},
    {"trimestres_1034", [] { return Escolhas(CNPJ_A, "8", "2", "1", "0", "0", "0101", "3112", "1034"); }, "REC1",
     {"1° Trimestre: Real-Estimativa", "3° Trimestre: Presumido", "4° Trimestre: Arbitrado",
      "Esta declaração foi  entregue  fora de prazo."},
     {"2° Trimestre"},
     {"- MODELO I -", "Fórmula =", "Valor: 617,28", "N° de meses-calendário em atraso: 07", "14%"}},
    {"retificadora", [] {
         RegNovaDeclaracao e = Escolhas(CNPJ_A, "1", "1", "1", "0", "1");
         e.Nu_RecDecRetificada = Recibo_Valido(QStringLiteral("1234567890"));
         return e;
     },
     "REC3", {"Declaração Retificadora:  SIM", "Número do Recibo da Declaração Retificada: 12.34.56.78.90-"},
     {}, {"- MODELO III -"}},
    {"qualificacao_3", [] { return Escolhas(CNPJ_A, "1", "1", "3"); }, "BIN",
     {"Declaração recebida pelo Agente", "Receptor AGENTE01 no lote", "2009/06/15 10:20:30 1234567 001 0042"},
     {"Esta declaração foi  entregue"}, {}},
};

class ReciboPdf : public ReciboTeste, public ::testing::WithParamInterface<Perfil> {};

TEST_P(ReciboPdf, ImpressoELidoDeVolta) {
    if (teste::Pdftotext().isEmpty())
        GTEST_SKIP() << "pdftotext ausente";
    const Perfil& p = GetParam();
    const QString dec = Gravada(p.escolhas());
    ASSERT_FALSE(dec.isEmpty());
    ASSERT_TRUE(Transmite(dec, p.recibo));
    const QString arqRecibo = config.filePath(QStringLiteral("recibo.pdf"));
    const QString arqNotificacao = config.filePath(QStringLiteral("notificacao.pdf"));
    impressao::ImpressoraQt recibo(arqRecibo);
    impressao::ImpressoraQt notificacao(arqNotificacao);
    DefineImpressora(&recibo);
    // The notice is its own document: it goes to a file of its own.
    Trabalhos_Impressao.imprimeNotificacao = [&notificacao](int modelo) {
        // Imprime_Notificacao is given only the model, so its printer has to be switched through
        // the global setting first.
        DefineImpressora(&notificacao);
        Imprime_Notificacao(modelo);
    };
    // Takes the folder, not the file: the receipt is looked for beside the declaration, and
    // reading it sets off the printing of both documents.
    LerRecibo(QFileInfo(dec).absolutePath());
    // The two PDF printers are locals, so the global pointer goes back to the fixture's printer
    // before they are destroyed.
    DefineImpressora(&impressora);
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join(QLatin1Char('|')).toStdString();
    // The variable's value is a plain prefix: a folder must end in its separator, or its name runs
    // into the profile's. QFile::copy does not overwrite, so copies kept from an earlier run stay
    // as they were.
    if (qEnvironmentVariableIsSet("VORN_GUARDA_PDF")) {
        QFile::copy(arqRecibo, qEnvironmentVariable("VORN_GUARDA_PDF") + QLatin1String(p.nome) + QStringLiteral(".pdf"));
        QFile::copy(arqNotificacao, qEnvironmentVariable("VORN_GUARDA_PDF") + QLatin1String(p.nome) + QStringLiteral("-n.pdf"));
    }
    // pdftotext gives runs of blanks as it sees fit: texts compare with single blanks.
    const QString texto = teste::TextoDoPdf(arqRecibo).simplified();
    for (const char* t : p.noRecibo)
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t).simplified())) << t << "\n" << texto.toStdString();
    for (const char* t : p.foraDoRecibo)
        EXPECT_FALSE(texto.contains(QString::fromUtf8(t).simplified())) << t;
    // The notice printer is constructed for every profile, so this also requires that an unused
    // printer leaves no file behind.
    EXPECT_EQ(QFileInfo::exists(arqNotificacao), !p.naNotificacao.empty());
    if (!p.naNotificacao.empty()) {
        const QString n = teste::TextoDoPdf(arqNotificacao).simplified();
        for (const char* t : p.naNotificacao)
            EXPECT_TRUE(n.contains(QString::fromUtf8(t).simplified())) << t << "\n" << n.toStdString();
    }
}

// The profile's name becomes part of the test's name, so it must be unique and keep to ASCII
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Perfis, ReciboPdf, ::testing::ValuesIn(Perfis),
                         [](const auto& i) { return std::string(i.param.nome); });

} // namespace
