// The receipt number and the ".bin" shift the transmission side shares with the
// program: the documented examples, and every kind of input they must refuse.

#include "platform/texto/recibo_transmissao.h"

#include <gtest/gtest.h>

using namespace plataforma;

namespace {

const QString CNPJ = QStringLiteral("11222333000181");
const QString Controle = QStringLiteral("0123456789");

TEST(ReciboTransmissao, NumeroDoExemploEAsRecusas) {
    EXPECT_EQ(NumeroReciboCalculado(CNPJ, Controle, 15, 6, 2009, 10, 20, 30), QStringLiteral("0855665976"));
    EXPECT_TRUE(ValidaNumeroRecibo(QStringLiteral("0855665976"), CNPJ, Controle, 15, 6, 2009, 10, 20, 30));
    struct Caso {
        const char* numero;
        QString cnpj;
        QString controle;
        int dia, mes, ano, hora, minuto, segundo;
    };
    const Caso recusados[] = {
        {"0855665977", CNPJ, Controle, 15, 6, 2009, 10, 20, 30},                            // another number
        {"0855665976", QStringLiteral("11444777000161"), Controle, 15, 6, 2009, 10, 20, 30}, // another CNPJ
        {"0855665976", CNPJ, QStringLiteral("0123456788"), 15, 6, 2009, 10, 20, 30},        // another control
        {"0855665976", CNPJ, Controle, 15, 6, 2009, 10, 20, 31},                            // another second
        {"855665976", CNPJ, Controle, 15, 6, 2009, 10, 20, 30},                             // nine digits
        {"08556659 6", CNPJ, Controle, 15, 6, 2009, 10, 20, 30},                            // a blank
        {"0855665976", CNPJ.left(13), Controle, 15, 6, 2009, 10, 20, 30},                   // short CNPJ
        {"0855665976", CNPJ, Controle, 31, 6, 2009, 10, 20, 30},                            // no such day
        {"0855665976", CNPJ, Controle, 15, 6, 2009, 24, 0, 0},                              // no such hour
    };
    for (const Caso& c : recusados)
        EXPECT_FALSE(ValidaNumeroRecibo(QLatin1String(c.numero), c.cnpj, c.controle, c.dia, c.mes, c.ano, c.hora,
                                        c.minuto, c.segundo))
            << c.numero << " " << c.cnpj.toStdString() << " " << c.controle.toStdString();
}

TEST(ReciboTransmissao, DeslocamentoDoBinIdaEVolta) {
    const QString plano = QStringLiteral("ri") + QString(62, QLatin1Char('~'));
    const std::optional<QString> deslocado = CodificaReciboBin(plano);
    ASSERT_TRUE(deslocado);
    EXPECT_TRUE(deslocado->startsWith(QLatin1String("'%"))); // the documented example
    EXPECT_EQ(ConverteReciboBin(*deslocado), plano);
    // Every printable character comes back, at every position.
    QString todos;
    for (int i = 0; i < 64; ++i)
        todos += QChar(32 + (i * 3) % 95);
    EXPECT_EQ(ConverteReciboBin(*CodificaReciboBin(todos)), todos);
    for (const QString& ruim : {plano.left(63), plano + QLatin1Char('x'), plano.left(63) + QChar(0x7F),
                                plano.left(63) + QChar(0xE9)})
        EXPECT_FALSE(ConverteReciboBin(ruim)) << ruim.toStdString();
}

} // namespace
