// The database builder's reader of data files (.tsv), into a table of every kind of
// column; each input is loaded in a transaction that is then undone.
#include "comum.h"

#include "construtor.h"

#include <QDir>

namespace {

db::Banco banco;
QDir fontes;

void Inicia() {
    fontes = fuzz::FontesConstrutor(QStringLiteral("tsv"), QStringLiteral("data"), banco);
    banco.Execute(QStringLiteral("CREATE TABLE T (CO TEXT(6) PRIMARY KEY, NU SMALLINT, LG INTEGER, VA DOUBLE, "
                                 "NO TEXT(250), IN_X BOOLEAN, BY BYTE, MEMO TEXT)"));
}

void Executa(const std::uint8_t* dados, std::size_t tamanho) {
    if (!fuzz::GravaEntrada(fontes.filePath(QStringLiteral("data/T.tsv")), dados, tamanho))
        return;
    QList<construtor::ErroFonte> erros;
    construtor::Contexto ctx{fontes, banco, erros};
    db::Transacao t(banco);
    try {
        construtor::CarregaTsv(ctx, QStringLiteral("data/T.tsv"));
    } catch (const db::Erro&) {
    }
}

} // namespace

VORN_ALVO_FUZZ(tsv, Inicia, Executa)
