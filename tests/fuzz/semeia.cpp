// The seed corpora of the fuzz targets, from what the program itself writes and reads:
// a delivery file and a backup copy of a filled declaration written by the real
// writers, the dictionary's formulas and transports, amounts as the sheets show them,
// the builder's own data and schema files.
//
//   semeia_fuzz <pasta>      writes <pasta>/<alvo>/<n> for every target

#include "falhas/bancada.h"

#include "data/banco_dados.h"
#include "delivery/gravacao.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cstdio>

namespace {

int n = 0;

void Grava(const QString& pasta, const QString& alvo, const QByteArray& bytes) {
    QDir().mkpath(pasta + QLatin1Char('/') + alvo);
    QFile f(QStringLiteral("%1/%2/semente-%3").arg(pasta, alvo).arg(++n));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: semeia_fuzz <pasta>\n");
        return 2;
    }
    const QString saida = QString::fromLocal8Bit(argv[1]);
    Bancada b;
    b.Monta();

    // The backup copy and the delivery file of a declaration with every family.
    const qint32 id = b.Completa(CNPJ_A);
    b.Identifica(id);
    const QByteArray copia = Le(b.Grava(id));
    Grava(saida, QStringLiteral("copia"), copia);
    Grava(saida, QStringLiteral("restauracao"), copia);
    const entrega::Gravacao g = entrega::GravarDisqueteZOL(id, QString(), {id, true, 0, 0});
    const QByteArray arquivo = Le(g.caminho);
    for (char secao : {'\0', '\1'})
        Grava(saida, QStringLiteral("cadeia"), QByteArray(1, secao) + arquivo);

    // The dictionary's formulas and transports.
    for (const auto& [alvo, colunas] : {std::pair{"formula", "Ds_Total_Col"}, std::pair{"transporte", "Ds_Transp_Col"}}) {
        QStringList vistos;
        for (int c = 1; c <= 3; ++c) {
            db::Recordset rs = Banco_Dados.OpenRecordset(
                QStringLiteral("Select Distinct %1%2 from DIC_LINHAS Where %1%2 <> ''").arg(QLatin1String(colunas)).arg(c),
                db::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext())
                if (!vistos.contains(rs.Valor(0).toString()))
                    vistos << rs.Valor(0).toString();
        }
        // A few of each kind are enough for the mutations to start from.
        for (int i = 0; i < vistos.size(); i += qMax(1, int(vistos.size() / 40)))
            Grava(saida, QLatin1String(alvo), vistos[i].toUtf8());
    }

    // Amounts as the sheets and the files show them.
    for (const char* v : {"0", "1.234.567,89", "-0,01", "(12,50)", "99999999999999,99", "1,2345", " 7 ", "", "abc",
                          "1e308", "-", ",5", "1.2.3,4,5"})
        Grava(saida, QStringLiteral("valor"), QByteArray(v));

    // The builder's own sources: the small data files and the schema.
    const QDir fontes(teste::FontesBanco());
    for (const QFileInfo& f : QDir(fontes.filePath(QStringLiteral("data"))).entryInfoList({QStringLiteral("*.tsv")}))
        if (f.size() < 4096)
            Grava(saida, QStringLiteral("tsv"), Le(f.filePath()));
    for (const QFileInfo& f : QDir(fontes.filePath(QStringLiteral("schema"))).entryInfoList({QStringLiteral("*.sql")}))
        Grava(saida, QStringLiteral("esquema"), Le(f.filePath()));

    Banco_Dados.Close();
    b.Desmonta();
    std::printf("%d sementes em %s\n", n, qPrintable(saida));
    return 0;
}
