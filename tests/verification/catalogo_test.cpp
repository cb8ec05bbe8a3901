// Every code the verification records or shows has its catalogue row, at a level the
// counts, list and report read and with a fiscal parameter the flags have.

#include "support/banco_teste.h"

#include "platform/db/banco.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Kept by hand: a code added to a check is covered by the test below only once it is added here
// too. A repeated code would merely be looked up twice.
QStringList CodigosDaVerificacao() {
    QStringList c = {
        // the run's own message and the generic check of the calculated sheets
        "000250", "001450",
        // sheet 01
        "000010", "000020", "000025", "000027", "000028", "000030", "000040", "000050", "000055", "000080",
        "000090", "000115", "000117", "000120", "000121", "000140", "000210", "000220", "000225",
        // sheet 02
        "020010", "020020", "020030", "020040", "020050", "020060", "020070", "020105", "020110", "020120",
        "020130", "020135", "020140", "020150", "020160", "020170", "020175", "020180", "020190", "020200",
        "020205", "020210", "020220", "020230", "020240", "020250", "020260",
        // sheet 03
        "030010", "030020", "030030", "030040", "030050", "030060", "030065", "030070", "030080", "030090",
        "030100", "030105", "030110", "030120", "030130", "030140", "030150", "030160", "030170", "030180",
        "030190", "030200", "030205", "030210", "030220", "030230", "030240", "030245", "030250", "030260",
        // legal limits of sheets 04 to 08
        "001430", "040010", "040020", "040030", "040040", "043010", "043020", "043030", "043040", "050010", "050020", "050030", "050040", "050510", "050520", "050530", "050540", "050550", "051510", "051520", "051530", "051540", "051550", "052510", "052520", "052530", "052550", "053010", "053020", "053030", "053040", "053510", "053520", "053530", "053540", "053545", "053550", "053555", "060010", "060020", "060070", "061070", "062070", "063010", "063020", "063070", "080005", "080010", "080015", "080030", "080050",
    };
    return c;
}

// Looks each code up in the catalogue of a freshly opened program database.
TEST(Catalogo, CadaCodigoDaVerificacaoTemSuaLinha) {
    teste::PastaPrograma pasta;
    db::Banco banco = pasta.abre();
    for (const QString& codigo : CodigosDaVerificacao()) {
        db::Recordset rs = banco.OpenRecordset(
            QStringLiteral("Select IN_MENSAGEM, No_Mensagem, nu_parametro, IN_LINHA from CB_MENSAGENS Where "
                           "CO_MENSAGEM = ?"),
            db::dbOpenSnapshot, {codigo});
        // ASSERT, because the lines below read the row. The first code without one therefore ends
        // the test, and the codes after it are not looked at.
        ASSERT_FALSE(rs.Eof()) << codigo.toStdString();
        const QString nivel = rs.Valor(0).toString();
        // The level is compared as text, where "25" also falls between "2" and "5"; the size test
        // keeps such values out.
        EXPECT_TRUE(nivel >= QLatin1String("2") && nivel <= QLatin1String("5") && nivel.size() == 1)
            << codigo.toStdString();
        // A message made only of blanks counts as missing.
        EXPECT_FALSE(rs.Valor(1).toString().trimmed().isEmpty()) << codigo.toStdString();
        const int parametro = rs.Valor(2).toInt();
        // Both ends are allowed. toInt gives 0 for a null, so a row without a parameter is taken
        // as parameter 0.
        EXPECT_TRUE(parametro >= 0 && parametro <= 228) << codigo.toStdString();
        // Only a null fails here; a zero or an empty text passes.
        EXPECT_FALSE(rs.Valor(3).isNull()) << codigo.toStdString();
    }
}

} // namespace
