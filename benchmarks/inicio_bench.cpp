// Start-up time: from the start of the program's process to its main window loaded
// and shown (offscreen), over a database of 200 declarations.
//
// Run without arguments: prepares a program folder in a temporary folder, then starts
// this program again in it as the program would start (a new process, the Brazilian
// locale, no display) several times and prints the times. The started copy runs the
// program's own start-up and reports when the main window is ready, and its peak
// resident memory then.
//
// With "--json FILE" the medians are also written to FILE in the shape of a benchmark
// program's JSON output, for scripts/bench: the start-up work after the splash timer,
// the whole wait from the process start, and the peak memory as a counter.

#include "memoria.h"
#include "platform/db/banco.h"
#include "shell/MDIVorn.h"
#include "shell/frmAbertura.h"
#include "shell/inicio.h"
#include "shell/tela_qt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

const int Declaracoes = 200;
const int Execucoes = 5;

// Boxes are written out instead of waiting for an answer; the time of the first
// hourglass marks the start of the program proper (the splash timer has fired).
class TelaMedida : public TelaQt {
  public:
    qint64 inicioPrograma = -1;
    const QElapsedTimer* relogio = nullptr;
    int Caixa(const QString& texto, int, const QString& titulo) override {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(titulo), qUtf8Printable(texto));
        return vbOK;
    }
    void Ampulheta(bool ligada) override {
        if (ligada && inicioPrograma < 0)
            inicioPrograma = relogio->elapsed();
        TelaQt::Ampulheta(ligada);
    }
};

int Programa(int argc, char** argv, const QString& pasta) {
    QElapsedTimer relogio;
    relogio.start();
    QApplication app(argc, argv);
    TelaMedida tela;
    tela.relogio = &relogio;
    DefineTela(&tela);
    AmbienteQt ambiente;
    frmAbertura abertura(ambiente, pasta);
    abertura.show();
    QObject::connect(&abertura, &frmAbertura::PrincipalPronta, [&](MDIVorn* principal) {
        // The peak in the C form whatever the locale: the measuring side reads it back.
        std::printf("pronta %lld %lld %d %s\n", static_cast<long long>(tela.inicioPrograma),
                    static_cast<long long>(relogio.elapsed()), principal->Declaracoes(),
                    QByteArray::number(PicoResidenteMB(), 'f', 1).constData());
        std::fflush(stdout);
        principal->close();
    });
    const int saida = app.exec();
    Libera_Instancia();
    DefineTela(nullptr);
    return saida;
}

void Copia(const QString& origem, const QString& destino) {
    QFile::remove(destino);
    if (!QFile::copy(origem, destino))
        throw std::runtime_error("cannot copy " + origem.toStdString());
}

// A program folder with the built database holding 200 declarations, each with a row
// in every table that hangs from a declaration and accepts one with its defaults.
void PreparaPasta(const QString& pasta) {
    const QDir construida = QFileInfo(QStringLiteral(VORN_BANCO_CONSTRUIDO)).absoluteDir();
    for (const char* nome : {"VORN2009V21.MDB", "VORN2009V21.mdw", "VORN2009V21.ini"})
        Copia(construida.filePath(QLatin1String(nome)),
              pasta + QLatin1Char('/') + QLatin1String(nome));
    Copia(QStringLiteral(VORN_ALIASES_FONTES), pasta + QStringLiteral("/VORN2009V21-fontes.conf"));
    const QString ajuda = QStringLiteral(VORN_PASTA_PROGRAMA "/VORN2009V21.chm");
    if (QFile::exists(ajuda)) {
        Copia(ajuda, pasta + QStringLiteral("/VORN2009V21.chm"));
    } else {
        QFile f(pasta + QStringLiteral("/VORN2009V21.chm"));
        f.open(QIODevice::WriteOnly);
    }

    db::Banco banco = db::Banco::Abrir(pasta + QStringLiteral("/VORN2009V21.MDB"));
    QStringList dependentes;
    for (const QString& tabela : banco.Tabelas()) {
        if (tabela == QLatin1String("DECLARACAO"))
            continue;
        for (const db::InfoCampo& campo : banco.Campos(tabela))
            if (campo.nome.compare(QLatin1String("In_Declaracao"), Qt::CaseInsensitive) == 0)
                dependentes << tabela;
    }
    db::Transacao t(banco);
    for (int i = 1; i <= Declaracoes; ++i) {
        banco.Execute(
            QStringLiteral(
                "Insert into DECLARACAO (In_Declaracao, Nu_CNPJ, In_Situacao_Declaracao, "
                "In_Forma_Tributacao, No_Nome_Empresarial) VALUES(?, ?, '0', '1', ?)"),
            {i, QStringLiteral("%1000181").arg(11222333 + i, 8, 10, QLatin1Char('0')).left(14),
             QStringLiteral("EMPRESA DE TESTE %1 LTDA").arg(i)});
        for (const QString& tabela : dependentes) {
            try {
                banco.Execute(
                    QStringLiteral("Insert into \"%1\" (In_Declaracao) VALUES(?)").arg(tabela),
                    {i});
            } catch (const db::Erro&) {
                // A table whose rows need more than the declaration stays empty.
            }
        }
    }
    t.Commit();
}

// The medians as a benchmark program's JSON output writes them.
void EscreveJson(const QString& arquivo, qint64 trabalho, qint64 total, double picoMB, qint64 compactacao) {
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + arquivo.toStdString());
    const auto entrada = [](const char* nome, qint64 ms, const QString& extra) {
        return QStringLiteral("{\"name\": \"%1_median\", \"run_name\": \"%1\", \"run_type\": \"aggregate\", "
                              "\"aggregate_name\": \"median\", \"real_time\": %2, \"time_unit\": \"ms\"%3}")
            .arg(QLatin1String(nome))
            .arg(ms)
            .arg(extra);
    };
    QTextStream out(&f);
    out << "{\"benchmarks\": ["
        << entrada("inicio_200_declaracoes/programa", trabalho, QStringLiteral(", \"pico_mb\": %1").arg(picoMB))
        << ", " << entrada("inicio_processo_ate_pronta/programa", total, QString())
        << ", " << entrada("inicio_compactacao/programa", compactacao, QString()) << "]}\n";
}

// The start-up compaction alone, on a copy of the folder's database: the compacted
// copy written and put in place of the old file, as start-up does it. Median of three.
qint64 Compactacao(const QString& pasta) {
    const QString original = pasta + QStringLiteral("/VORN2009V21.MDB");
    const QString banco = pasta + QStringLiteral("/copia.MDB");
    const QString novo = pasta + QStringLiteral("/NwCopia.MDB");
    QList<qint64> tempos;
    for (int n = 0; n < 3; ++n) {
        Copia(original, banco);
        QElapsedTimer relogio;
        relogio.start();
        db::Banco::Compacta(banco, novo);
        db::Banco::SubstituiArquivo(novo, banco);
        tempos << relogio.elapsed();
    }
    QFile::remove(banco);
    std::sort(tempos.begin(), tempos.end());
    return tempos[1];
}

int Medicao(const char* programa, const QString& json) {
    QTemporaryDir dir;
    const QString pasta = dir.path();
    PreparaPasta(pasta);
    const qint64 compactacao = Compactacao(pasta);
    QTextStream out(stdout);
    out << "Program folder with " << Declaracoes << " declarations, database "
        << QFileInfo(pasta + QStringLiteral("/VORN2009V21.MDB")).size() / 1024 << " KiB\n";
    out << "run  process start to ready  (splash timer wait  start-up work)   [ms]\n";

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"LC_ALL", "LC_MONETARY", "LC_NUMERIC", "LC_TIME"})
        ambiente.remove(QLatin1String(v));
    ambiente.insert(QStringLiteral("LANG"), QStringLiteral("pt_BR.UTF-8"));
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QList<qint64> totais, trabalhos;
    QList<double> picos;
    for (int n = 1; n <= Execucoes; ++n) {
        QProcess processo;
        processo.setProcessEnvironment(ambiente);
        processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer relogio;
        relogio.start();
        processo.start(QString::fromLocal8Bit(programa), {QStringLiteral("--programa"), pasta});
        QByteArray linha;
        while (!linha.startsWith("pronta") && processo.waitForReadyRead(20000))
            linha = processo.readLine();
        const qint64 total = relogio.elapsed();
        processo.waitForFinished(20000);
        const QList<QByteArray> partes = linha.trimmed().split(' ');
        if (partes.size() != 5 || processo.exitCode() != 0) {
            out << "the program did not reach its main window (exit " << processo.exitCode()
                << ")\n";
            return 1;
        }
        const qint64 inicio = partes[1].toLongLong();
        const qint64 pronta = partes[2].toLongLong();
        const qint64 trabalho = pronta - inicio;
        totais << total;
        trabalhos << trabalho;
        picos << partes[4].toDouble();
        out << qSetFieldWidth(3) << n << qSetFieldWidth(0) << "  " << qSetFieldWidth(24) << total
            << qSetFieldWidth(0) << "  (" << qSetFieldWidth(17) << inicio << qSetFieldWidth(0)
            << "  " << qSetFieldWidth(13) << trabalho << qSetFieldWidth(0) << ")   " << partes[3]
            << " declarations, peak " << partes[4] << " MB\n";
        out.flush();
    }
    std::sort(totais.begin(), totais.end());
    std::sort(trabalhos.begin(), trabalhos.end());
    std::sort(picos.begin(), picos.end());
    out << "median: " << totais[Execucoes / 2] << " ms from process start to ready, of which "
        << trabalhos[Execucoes / 2] << " ms of start-up work after the splash timer; the compaction alone "
        << compactacao << " ms\n";
    if (!json.isEmpty())
        EscreveJson(json, trabalhos[Execucoes / 2], totais[Execucoes / 2], picos[Execucoes / 2], compactacao);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--programa") == 0)
        return Programa(argc, argv, QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    try {
        return Medicao(argv[0], argc == 3 && qstrcmp(argv[1], "--json") == 0 ? QString::fromLocal8Bit(argv[2])
                                                                              : QString());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
