// The fuzz mode that puts check codes right: on a file the program wrote it changes
// nothing, and a file changed inside a line passes the readers' checks again once it
// is applied, so that the fuzzer's mutations reach the readers past their checks.

#include "comum.h"

#include "falhas/bancada.h"

#include "data/banco_dados.h"
#include "delivery/cadeia_zol.h"
#include "delivery/copia_formato.h"
#include "delivery/gravacao.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The byte of the n-th line (1-based) at a column, changed to another digit or letter.
QByteArray Muda(QByteArray b, int linha, int coluna) {
    qsizetype p = 0;
    for (int i = 1; i < linha; ++i)
        p = b.indexOf("\r\n", p) + 2;
    char& c = b[p + coluna];
    c = c == '1' ? '2' : '1';
    return b;
}

class Refaz : public ::testing::Test {
  protected:
    void SetUp() override { b.Monta(); }
    void TearDown() override { b.Desmonta(); }
    Bancada b;
};

TEST_F(Refaz, CodigosRefeitosPassamPelaConferencia) {
    const qint32 id = b.Completa(CNPJ_A);
    b.Identifica(id);

    const entrega::Gravacao g = entrega::GravarDisqueteZOL(id, QString(), {id, true, 0, 0});
    const QByteArray arquivo = Le(g.caminho);
    const QString nome = QFileInfo(g.caminho).fileName();
    ASSERT_TRUE(entrega::Verifica_Cadeia_ZOL(arquivo, nome, entrega::SecaoRecibo::Opcional).Ok());
    EXPECT_EQ(fuzz::RefazEntrega(arquivo, nome), arquivo);
    const QByteArray mudado = Muda(arquivo, 3, 20);
    EXPECT_EQ(entrega::Verifica_Cadeia_ZOL(mudado, nome, entrega::SecaoRecibo::Opcional).falha,
              entrega::FalhaCadeia::Linha);
    EXPECT_TRUE(entrega::Verifica_Cadeia_ZOL(fuzz::RefazEntrega(mudado, nome), nome, entrega::SecaoRecibo::Opcional).Ok());

    QList<TabelaCopia> leiaute;
    ASSERT_TRUE(Monta_Leiaute_Copia(Banco_Dados, leiaute).ok());
    const QByteArray copia = Le(b.Grava(id));
    ASSERT_TRUE(Confere_Copia(copia, leiaute));
    EXPECT_EQ(fuzz::RefazCopia(copia), copia);
    const QByteArray copiaMudada = Muda(copia, 2, 2); // a digit of the CNPJ
    EXPECT_FALSE(Confere_Copia(copiaMudada, leiaute));
    EXPECT_TRUE(Confere_Copia(fuzz::RefazCopia(copiaMudada), leiaute));
}

} // namespace
