// Every writing operation failed at its steps: each SQLite write, sync, truncate,
// delete and read of the run in turn (once, and from then on), and the file it writes cut after
// N bytes. After each case the start-up recovery runs and the database must be sound,
// every declaration as it was before the operation or as it is after it, no file
// partial, and the failure told in a message of the catalogue. CI walks a sample of the
// steps; VORN_FALHAS_TODOS=1 (scripts/falhas) walks every one (the file at 500 places).

#include "caminhada.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace {

class Falhas : public ::testing::TestWithParam<const char*> {};

TEST_P(Falhas, CadaPassoQueFalhaDeixaAntesOuDepois) {
    const OperacaoFalha* op = Operacao(QString::fromLatin1(GetParam()));
    ASSERT_NE(op, nullptr);
    Caminhada c(*op);
    const QStringList limpo = c.Conta();
    ASSERT_TRUE(limpo.isEmpty()) << limpo.join(QLatin1Char('\n')).toStdString();

    int indice = 0, casos = 0, comProblema = 0;
    auto confere = [&](const std::function<QStringList()>& executa, const QString& caso) {
        if (!Caminhada::DaFatia(indice++))
            return;
        ++casos;
        const QStringList problemas = executa();
        if (!problemas.isEmpty()) {
            ++comProblema;
            ADD_FAILURE() << GetParam() << ' ' << caso.toStdString() << ": "
                          << problemas.join(QStringLiteral("; ")).toStdString();
        }
    };
    using teste::VfsFalha;
    for (int t = 0; t < VfsFalha::QtdOperacoes; ++t) {
        const auto tipo = VfsFalha::Operacao(t);
        for (int k : Caminhada::Amostra(c.Passos(tipo), 6))
            for (bool seguintes : {false, true})
                confere([&] { return c.FalhaPasso(tipo, k, seguintes); }, QStringLiteral("%1 %2 de %3%4")
                                                              .arg(QLatin1String(VfsFalha::Nome(tipo)))
                                                              .arg(k)
                                                              .arg(c.Passos(tipo))
                                                              .arg(seguintes ? QStringLiteral(" em diante") : QString()));
    }
    if (op->dispositivo)
        // Every byte would be a walk of hours; the whole walk cuts the file at 500 places.
        for (int n : Caminhada::Amostra(int(c.Bytes()), 6, 500))
            confere([&] { return c.FalhaBytes(n - 1); }, QStringLiteral("arquivo cortado em %1 de %2 bytes").arg(n - 1).arg(c.Bytes()));
    std::cout << "[ falhas ] " << GetParam() << ": passos escrita " << c.Passos(VfsFalha::Escrita) << ", sincronia "
              << c.Passos(VfsFalha::Sincronia) << ", truncagem " << c.Passos(VfsFalha::Truncagem) << ", apagamento "
              << c.Passos(VfsFalha::Apagamento) << ", leitura " << c.Passos(VfsFalha::Leitura) << ", bytes " << c.Bytes() << "; " << casos << " casos, "
              << comProblema << " com problema\n";
}

INSTANTIATE_TEST_SUITE_P(Operacoes, Falhas,
                         ::testing::Values("criacao", "alteracao", "copia", "exclusao", "arquivo_entrega",
                                           "copia_seguranca", "restauracao", "ficha", "lista_abertura", "lista",
                                           "recalculo", "verificacao",
                                           "impressao", "inicio", "transporte", "importacao"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

} // namespace
