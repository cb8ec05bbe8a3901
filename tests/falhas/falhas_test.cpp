// Every writing operation failed at its steps: each SQLite write, sync, truncate,
// delete and read of the run in turn (once, and from then on), and the file it writes cut after
// N bytes. After each case the start-up recovery runs and the database must be sound,
// every declaration as it was before the operation or as it is after it, no file
// partial, and the failure told in a message of the catalogue. CI walks a sample of the
// steps; VORN_FALHAS_TODOS=1 (scripts/falhas) walks every one (the file at 500 places).

#include "caminhada.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <iostream>
#include <memory>

namespace {

class Falhas : public ::testing::TestWithParam<const char*> {
  protected:
    // The operation's walk once its run without faults went through, else null (the
    // failure reported).
    std::unique_ptr<Caminhada> Prepara() {
        const OperacaoFalha* op = Operacao(QString::fromLatin1(GetParam()));
        if (!op) {
            ADD_FAILURE() << "operação " << GetParam() << " ausente";
            return nullptr;
        }
        auto c = std::make_unique<Caminhada>(*op);
        const QStringList limpo = c->Conta();
        if (!limpo.isEmpty()) {
            ADD_FAILURE() << limpo.join(QLatin1Char('\n')).toStdString();
            return nullptr;
        }
        return c;
    }
    // A case of the walk, when it is this process's (VORN_FALHAS_FATIA): its problems
    // reported.
    void Confere(const std::function<QStringList()>& executa, const QString& caso) {
        if (!Caminhada::DaFatia(indice_++))
            return;
        ++casos_;
        const QStringList problemas = executa();
        if (!problemas.isEmpty()) {
            ++comProblema_;
            ADD_FAILURE() << GetParam() << ' ' << caso.toStdString() << ": "
                          << problemas.join(QStringLiteral("; ")).toStdString();
        }
    }
    int indice_ = 0, casos_ = 0, comProblema_ = 0;
};

TEST_P(Falhas, CadaPassoQueFalhaDeixaAntesOuDepois) {
    const std::unique_ptr<Caminhada> caminhada = Prepara();
    ASSERT_TRUE(caminhada);
    Caminhada& c = *caminhada;
    const OperacaoFalha* op = Operacao(QString::fromLatin1(GetParam()));
    const auto confere = [this](const std::function<QStringList()>& executa, const QString& caso) { Confere(executa, caso); };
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
              << c.Passos(VfsFalha::Apagamento) << ", leitura " << c.Passos(VfsFalha::Leitura) << ", bytes " << c.Bytes() << "; " << casos_ << " casos, "
              << comProblema_ << " com problema\n";
}

// The system's own calls failing, as a disk or a share that goes and comes back makes
// them fail: three opens in a row (a journal's, SQLite's read-only retry of it, the
// file's own when the connection opens it again), and the lock not lowered as a write's
// COMMIT ends, once and from then on. Each case ends as before or after, the session
// writes again once the disk is back, and what is done is not told as undone.
TEST_P(Falhas, ChamadasDoSistemaQueFalhamDeixamASessaoGravando) {
    const std::unique_ptr<Caminhada> caminhada = Prepara();
    ASSERT_TRUE(caminhada);
    Caminhada& c = *caminhada;
    using teste::VfsFalha;
    const int aberturas = c.Passos(VfsFalha::AberturaNoSistema), destrancas = c.Passos(VfsFalha::Destranca);
    for (int k : Caminhada::Amostra(aberturas, 4))
        Confere([&c, k] { return c.FalhaDoSistema([k](VfsFalha& v) { v.ArmaAberturasNoSistema(k, 3, EIO); }); },
                QStringLiteral("aberturas %1 a %2 de %3").arg(k).arg(k + 2).arg(aberturas));
    for (int k : Caminhada::Amostra(destrancas, 4))
        for (bool seguintes : {false, true})
            Confere([&c, k, seguintes] {
                return c.FalhaDoSistema([k, seguintes](VfsFalha& v) { v.ArmaDestrancaDoSistema(k, EIO, seguintes); });
            }, QStringLiteral("fim de escrita %1 de %2%3").arg(k).arg(destrancas).arg(seguintes ? QStringLiteral(" em diante") : QString()));
    std::cout << "[ falhas ] " << GetParam() << ": aberturas " << aberturas << ", fins de escrita " << destrancas << "; "
              << casos_ << " casos, " << comProblema_ << " com problema\n";
}

INSTANTIATE_TEST_SUITE_P(Operacoes, Falhas,
                         ::testing::Values("criacao", "alteracao", "copia", "exclusao", "arquivo_entrega",
                                           "copia_seguranca", "restauracao", "ficha", "lista_abertura", "lista",
                                           "recalculo", "verificacao",
                                           "impressao", "inicio", "transporte", "importacao"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

} // namespace
