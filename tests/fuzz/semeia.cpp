// The seed corpora of the fuzz targets, from what the program itself writes and reads:
// a delivery file and a backup copy of a filled declaration written by the real
// writers, the delivery file's records one by one, the receipts the transmission hand-off
// leaves beside a delivery file, the dictionary's formulas and transports, amounts as
// the sheets show them, the builder's own data and schema files.
//
//   semeia_fuzz <pasta>      writes <pasta>/<alvo>/<n> for every target

#include "falhas/bancada.h"

#include "data/banco_dados.h"
#include "delivery/gravacao.h"
#include "delivery/transmissao.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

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

// The receipts the transmission hand-off leaves beside the delivery file that the
// receipt target reads (a file of the import's seeds, its first byte dropped), one per
// kind of receipt the stand-in transmission library makes, and an empty ".REC" (a
// delivery that has no receipt yet). The target's first byte: 0 ".REC", 1 ".bin".
void Recibos(const QString& saida) {
    QTemporaryDir config, entrega;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    {
        QSettings ini(config.filePath(QStringLiteral("kiv-mox.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Kiv-mox/Path"),
                     QFileInfo(QStringLiteral(VORN_DORVAK21)).absolutePath());
        ini.setValue(QStringLiteral("Kiv-mox/Versao"), QStringLiteral("200901"));
    }
    const QByteArray dec = Le(QStringLiteral(VORN_FONTES_FUZZ "/sementes/ida-presumed-profit")).mid(1);
    const QString base = QDir(entrega.path())
                             .filePath(QString::fromLatin1(dec.mid(21, 14)) +
                                       QStringLiteral("-VORN-2009-2008-ORIGI"));
    QFile f(base + QStringLiteral(".dec"));
    if (!f.open(QIODevice::WriteOnly) || f.write(dec) != dec.size())
        return;
    f.close();
    Grava(saida, QStringLiteral("recibo"), QByteArray(1, '\0'));
    for (const char* tipo : {"REC", "REC1", "REC2", "REC3", "BIN"}) {
        qputenv("DORVAK_RECIBO", tipo);
        const bool bin = qstrcmp(tipo, "BIN") == 0;
        const QString recibo = base + (bin ? QStringLiteral(".bin") : QStringLiteral(".REC"));
        if (entrega::TransmiteDeclaracao(base + QStringLiteral(".dec"), {}, QString()))
            Grava(saida, QStringLiteral("recibo"), QByteArray(1, bin ? '\1' : '\0') + Le(recibo));
        QFile::remove(recibo);
    }
    qunsetenv("DORVAK_RECIBO");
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
    // Its records one by one, for the reading core, each once.
    QSet<QByteArray> registros;
    for (const QByteArray& linha : arquivo.split('\n')) {
        const QByteArray r = linha.endsWith('\r') ? linha.chopped(1) : linha;
        if (!r.isEmpty() && !registros.contains(r)) {
            registros.insert(r);
            Grava(saida, QStringLiteral("registro"), r);
        }
    }
    Recibos(saida);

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
