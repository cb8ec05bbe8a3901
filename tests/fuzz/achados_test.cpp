// The inputs that the fuzz runs found to crash or hang a reader, kept as fixtures:
// every file under tests/fuzz/achados/<alvo>/ goes through its target again, with the
// check codes as they are and put right, under the suite's sanitizers.

#include "comum.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(AchadosFuzz, CadaEntradaGuardadaPassaPeloSeuLeitor) {
    const QDir achados(QStringLiteral(VORN_ACHADOS_FUZZ));
    for (const fuzz::Alvo& alvo : fuzz::Alvos()) {
        alvo.inicia();
        const QDir pasta(achados.filePath(QLatin1String(alvo.nome)));
        for (const QFileInfo& i : pasta.entryInfoList(QDir::Files)) {
            QFile f(i.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << i.filePath().toStdString();
            const QByteArray bytes = f.readAll();
            SCOPED_TRACE(i.filePath().toStdString());
            alvo.executa(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
        }
    }
}

} // namespace
