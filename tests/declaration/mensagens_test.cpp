// Every message code that the declaration set-up shows has its text in the catalogue.

#include "declaracao_teste.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Collects every quoted six-digit code beginning with 00 or 99 from the declaration sources and
// looks each one up in CB_MENSAGENS, so a code without a catalogue text fails here.
TEST_F(DeclaracaoTeste, CodigosNoCatalogo) {
    const QDir fontes(QStringLiteral(VORN_FONTES_DECLARACAO));
    QSet<QString> codigos;
    const QRegularExpression codigo(QStringLiteral("\"((?:00|99)\\d{4})\""));
    for (const QString& arquivo : fontes.entryList({QStringLiteral("*.cpp")})) {
        QFile f(fontes.filePath(arquivo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto it = codigo.globalMatch(texto); it.hasNext();)
            codigos.insert(it.next().captured(1));
    }
    // A wrong folder or pattern would leave the set nearly empty, and the loop below would then
    // pass without checking anything.
    EXPECT_GT(codigos.size(), 30);
    for (const QString& c : codigos)
        EXPECT_FALSE(Banco_Dados.Valor(QStringLiteral("Select No_Mensagem from CB_MENSAGENS Where CO_MENSAGEM = ?"), {c})
                         .isNull())
            << c.toStdString();
}

} // namespace
