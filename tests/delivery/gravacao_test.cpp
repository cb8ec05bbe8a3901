#include "entrega_teste.h"

#include <QFile>

using namespace entrega;

TEST_F(EntregaTeste, Rascunho) {
    const qint32 id = Nova(Escolhas(CNPJ_A, "1", "2", "1"));
    const Gravacao g = Grava(id);
    for (const QString& t : tela.Textos())
        std::cerr << t.toStdString() << "\n";
    ASSERT_EQ(g.resultado, ResultadoGravacao::Gravada);
    const QByteArray b = Le(g.caminho);
    for (const QByteArray& l : b.split('\n'))
        std::cerr << l.left(12).constData() << " " << l.size() << "\n";
}
