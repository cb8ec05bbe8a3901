// The receipt job as the print-job window runs it: a cancel stops the receipt and
// leaves out the notice; a printer failure in the receipt or in the notice is
// reported once and abandons that document, never printed with parts missing.

#include "recibo_teste.h"

#include "delivery/recibo_impressao.h"
#include "delivery/recibo_leitura.h"
#include "shell/impressao.h"

#include <QFileInfo>

using namespace entrega;

namespace {

// The user presses Cancel in the print-job window at the first yield of the job.
class TelaCancela : public TelaGravada {
  public:
    void Cede() override {
        if (CancelaImpressao)
            return;
        CancelaImpressao = true;
        Printer().KillDoc();
        Printer().EndDoc();
    }
};

bool Tem(const QStringList& textos, const char* trecho) {
    const QString t = QString::fromUtf8(trecho);
    return std::any_of(textos.cbegin(), textos.cend(), [&t](const QString& s) { return s.contains(t); });
}

TEST_F(ReciboTeste, ReciboENotificacaoNaMesmaExecucao) {
    const QString dec = Gravada(Escolhas(CNPJ_A, "1", "1", "1"));
    ASSERT_TRUE(Transmite(dec, "REC1"));
    LerRecibo(QFileInfo(dec).absolutePath());
    const QStringList t = impressora.Textos();
    EXPECT_TRUE(Tem(t, "Esta declaração foi  entregue  fora de prazo."));
    EXPECT_TRUE(Tem(t, "- MODELO I -    "));
    EXPECT_EQ(impressora.chamadas.count(QStringLiteral("F")), 2); // two documents
    EXPECT_TRUE(tela.caixas.isEmpty());
}

TEST_F(ReciboTeste, CancelarNaoImprimeANotificacao) {
    const QString dec = Gravada(Escolhas(CNPJ_A, "1", "1", "1"));
    ASSERT_TRUE(Transmite(dec, "REC2"));
    TelaCancela cancela;
    DefineTela(&cancela);
    LerRecibo(QFileInfo(dec).absolutePath());
    DefineTela(&tela);
    const QStringList t = impressora.Textos();
    // The window's Cancel abandons and ends the document; nothing is drawn after it.
    const qsizetype abandono = impressora.chamadas.indexOf(QStringLiteral("A"));
    ASSERT_GE(abandono, 0);
    EXPECT_EQ(impressora.chamadas.mid(abandono), (QStringList{QStringLiteral("A"), QStringLiteral("F")}));
    EXPECT_FALSE(Tem(t, "NOTIFICAÇÃO DE LANÇAMENTO"));
    EXPECT_FALSE(Tem(t, "DADOS DO REPRESENTANTE"));
}

TEST_F(ReciboTeste, FalhaDaImpressoraAbandonaODocumento) {
    const QString dec = Gravada(Escolhas(CNPJ_A, "1", "1", "1"));
    ASSERT_TRUE(Transmite(dec, "REC3"));
    // A call in the middle of the receipt, then one in the middle of the notice.
    for (int falha : {20, 150}) {
        impressora.chamadas.clear();
        impressora.falhaNaChamada = falha;
        tela.caixas.clear();
        LerRecibo(QFileInfo(dec).absolutePath());
        ASSERT_EQ(tela.caixas.size(), 1) << falha << impressora.chamadas.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(tela.caixas[0].texto, QStringLiteral("Não foi possível imprimir, verifique a impressora."));
        const qsizetype erro = impressora.chamadas.indexOf(QStringLiteral("!"));
        ASSERT_GE(erro, 0);
        // The failing document is abandoned and nothing more is drawn in it.
        EXPECT_EQ(impressora.chamadas.mid(erro + 1).value(0), QStringLiteral("A")) << falha;
        const bool naNotificacao = impressora.chamadas.mid(0, erro).contains(QStringLiteral("F"));
        EXPECT_EQ(naNotificacao, falha == 150);
        EXPECT_EQ(impressora.chamadas.size(), erro + 2) << impressora.chamadas.mid(erro).join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
