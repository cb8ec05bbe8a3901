// A step that runs inside the transaction of the operation that called it (a sheet's
// load, the lines of its set-up, a transported line read as the sheet is computed; the
// previous year's data written into a new declaration) and loses it with a failure of
// the disk. The loss goes on to the operation, which tells it, with what went with it:
// one box, naming the loss in the catalogue's words, and every declaration as it was
// before the operation on a fresh opening of the file. Once, and from then on.

#include "caminhada.h"

#include "shell/tela.h"
#include "support/comando_falha.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <iostream>
#include <vector>

namespace {

using teste::ComandoFalha;
using teste::VfsFalha;

struct Passo {
    const char* nome;
    // A statement the step runs before any other step of the operation does: its first
    // call fails.
    const char* trecho;
    ComandoFalha::Chamada chamada;
    VfsFalha::Operacao tipo; // what fails from then on
};

struct PerdaAninhada {
    const char* operacao; // of the fault walks' table
    const char* caixa;    // what the operation's one box begins with
    // A box the operation shows after any failure, that tells no failure (the import's
    // "nothing imported"); null for none.
    const char* desfecho;
    std::vector<Passo> passos;
};

void PrintTo(const PerdaAninhada& p, std::ostream* os) { *os << p.operacao; }

const Passo CargaDosRegistros{"carga dos registros",
                              "Select Seq_Campo, In_Periodo, In_Coluna, Va_Transporte from TRANSPORTE",
                              ComandoFalha::Passo, VfsFalha::Leitura};
const Passo CargaDasLinhas{"carga das linhas", "Select * from DIC_LINHAS Where Nu_Ficha = ?", ComandoFalha::Passo,
                           VfsFalha::Leitura};

// A line the sheet takes from another sheet, read as the sheet is computed.
const Passo OutraFicha{"leitura de outra ficha no cálculo",
                       "Where In_Declaracao = ? And In_Ficha = ? And In_Trimestre = ? And In_Coluna = ?",
                       ComandoFalha::Passo, VfsFalha::Leitura};

const PerdaAninhada Perdas[] = {
    {"recalculo", "O recálculo da declaração não foi concluído", nullptr, {CargaDosRegistros, CargaDasLinhas, OutraFicha}},
    {"impressao", "A ficha", nullptr, {CargaDosRegistros, CargaDasLinhas, OutraFicha}},
    {"verificacao", "A verificação de pendências não foi concluída", nullptr, {CargaDosRegistros, OutraFicha}},
    // The recalculation inside the import's transaction.
    {"importacao", "Erro de leitura ou gravação no disco", "A declaração não foi importada.", {CargaDosRegistros}},
    // The registration data and the assets abroad of the previous year written into the
    // new declaration.
    {"transporte",
     "Erro de leitura ou gravação no disco",
     nullptr,
     {{"dados do ano anterior", "Update REPRESENTANTE_RESPONSAVEL Set No_Representante = ?", ComandoFalha::Passo,
       VfsFalha::Escrita},
      {"bens do ano anterior", "Insert Into PJ_BENS_EXTERIOR (", ComandoFalha::Passo, VfsFalha::Escrita}}},
};

class PerdaDaTransacaoDoChamador : public ::testing::TestWithParam<PerdaAninhada> {};

TEST_P(PerdaDaTransacaoDoChamador, DitaUmaVezPorQuemAPerdeu) {
    const PerdaAninhada& p = GetParam();
    const OperacaoFalha* op = Operacao(QString::fromLatin1(p.operacao));
    ASSERT_NE(op, nullptr) << p.operacao;
    Caminhada c(*op);
    const QStringList limpo = c.Conta();
    ASSERT_TRUE(limpo.isEmpty()) << limpo.join(QLatin1Char('\n')).toStdString();
    for (const Passo& passo : p.passos)
        for (bool seguintes : {false, true}) {
            const std::string caso = std::string(passo.nome) + (seguintes ? " em diante" : "");
            SCOPED_TRACE(caso);
            ComandoFalha falha;
            // The step's first call fails as the disk makes it fail; from then on, every
            // later call of the disk of that kind fails too.
            QStringList problemas = c.FalhaDoSistema([&](VfsFalha& vfs) {
                const int codigo = passo.tipo == VfsFalha::Escrita ? SQLITE_IOERR_WRITE : SQLITE_IOERR_READ;
                falha.Arma(passo.chamada, passo.trecho, 1, codigo);
                if (seguintes)
                    falha.AoChegar(passo.chamada, passo.trecho, 1, [&vfs, &passo] {
                        vfs.Arma(passo.tipo, 1, VfsFalha::CodigoDe(passo.tipo), true);
                    });
            });
            EXPECT_TRUE(falha.Falhou()) << "o passo não foi chamado";
            EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(c.Lado(), 0) << "as declarações não ficaram como antes";
            // The boxes after the operation's questions (answered yes as it went).
            QStringList textos;
            for (const TelaGravada::Caixa_& caixa : std::as_const(c.bancada().telaFalhas.caixas))
                if ((caixa.estilo & 7) != vbYesNo && (caixa.estilo & 7) != vbYesNoCancel)
                    textos << caixa.texto;
            std::cout << "[ perda ] " << p.operacao << ", " << caso << ": ["
                      << textos.join(QStringLiteral(" | ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString()
                      << "]\n";
            if (p.desfecho && !textos.isEmpty() && textos.last() == QString::fromUtf8(p.desfecho))
                textos.removeLast();
            if (textos.size() != 1) {
                ADD_FAILURE() << textos.size() << " caixas: " << textos.join(QStringLiteral(" | ")).toStdString();
                continue;
            }
            EXPECT_EQ(CaixasDeFalha(c.bancada().Banco(), textos), 1) << "a perda não foi nomeada: " << textos[0].toStdString();
            // From then on the catalogue may not be read either: the box then gives the
            // cause alone.
            if (!seguintes) {
                EXPECT_TRUE(textos[0].startsWith(QString::fromUtf8(p.caixa))) << textos[0].toStdString();
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Operacoes, PerdaDaTransacaoDoChamador, ::testing::ValuesIn(Perdas),
                         [](const ::testing::TestParamInfo<PerdaAninhada>& i) { return std::string(i.param.operacao); });

} // namespace
