// The database builder's reader of data files (.tsv), into a table of every kind of
// column; each input is loaded in a transaction that is then undone.
#include "comum.h"

#include "construtor.h"

#include <QDir>
#include <QFile>

namespace {

db::Banco banco;
QDir fontes;

void Inicia() {
    fontes = QDir(fuzz::PastaTrabalho());
    fontes.mkpath(QStringLiteral("tsv/data"));
    fontes.cd(QStringLiteral("tsv"));
    banco = db::Banco::Cria(fontes.filePath(QStringLiteral("t.db")));
    banco.Execute(QStringLiteral("CREATE TABLE T (CO TEXT(6) PRIMARY KEY, NU SMALLINT, LG INTEGER, VA DOUBLE, "
                                 "NO TEXT(250), IN_X BOOLEAN, BY BYTE, MEMO TEXT)"));
}

void Executa(const std::uint8_t* dados, std::size_t tamanho) {
    QFile f(fontes.filePath(QStringLiteral("data/T.tsv")));
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(reinterpret_cast<const char*>(dados), qint64(tamanho));
    f.close();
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
