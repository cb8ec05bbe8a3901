// Writing the delivery file of the largest declaration (form 9, every option ticked,
// every sheet filled, each record list at 1,000 rows), beside the time SQLite itself
// takes to read the same rows with its own interface. The writer is held to 4 times
// the raw reading.
//
// The readers of the written file: the code check of the largest file against reading
// its bytes and working out the same codes with zlib alone (held to 2 times), and the
// list of written declarations filled from 200 delivery folders (held under 1 s).

#include "declaration/declaracao_teste.h"
#include "entrega/maior_declaracao.h"

#include "data/caches.h"
#include "delivery/cadeia_zol.h"
#include "delivery/declaracoes_gravadas.h"
#include "delivery/fichas_zol.h"
#include "delivery/gravacao.h"
#include "delivery/saida_zol.h"
#include "platform/texto/pagina_windows.h"
#include "shell/fichas_declaracao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <zlib.h>

#include <cstring>
#include <vector>

namespace {

using namespace maior_declaracao;

void BM_GravaMaior(benchmark::State& state) {
    Declaracao d;
    qint64 bytes = 0;
    for (auto _ : state) {
        const entrega::Gravacao g = entrega::GravarDisqueteZOL(d.id, QString(), {d.id, true, 0, 0});
        if (g.resultado != entrega::ResultadoGravacao::Gravada) {
            state.SkipWithError("the file was not written");
            break;
        }
        bytes = QFile(g.caminho).size();
    }
    state.counters["linhas"] = double(entrega::QtdRegistros);
    state.counters["bytes"] = double(bytes);
}

// Every row the writer reads, stepped with SQLite's own interface, each column taken
// as text.
void BM_LeituraSQLite(benchmark::State& state) {
    Declaracao d;
    const QString arquivo = d.a.pasta->banco();
    sqlite3* h = nullptr;
    sqlite3_open_v2(arquivo.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    QStringList consultas;
    Monta_Fichas_Declaracao();
    for (const QString& f : Codigos_Fichas_Declaracao()) {
        const QString t = Obtem_Dado_Ficha(f, TF_No_Tabela).toString();
        if (t.isEmpty())
            continue;
        const QList<db::InfoCampo> campos = Banco_Dados.Campos(t);
        const QString chave = campos.first().nome;
        if (chave == QLatin1String("In_Declaracao"))
            consultas << QStringLiteral("Select * from %1 Where In_Declaracao = %2").arg(t).arg(d.id);
        else if (chave == QLatin1String("In_Seq_Estabelecimento"))
            consultas << QStringLiteral("Select * from %1 Where In_Seq_Estabelecimento In (Select In_Seq_Estabelecimento "
                                        "from IPI_ESTABELECIMENTOS Where In_Declaracao = %2)").arg(t).arg(d.id);
        else if (chave == QLatin1String("In_Seq_Ent_Sai"))
            consultas << QStringLiteral("Select * from %1 Where In_Seq_Ent_Sai In (Select In_Seq_Ent_Sai "
                                        "from TC_ENTRADAS_SAIDAS_EXTERIOR Where In_Declaracao = %2)").arg(t).arg(d.id);
        else if (chave == QLatin1String("In_Seq_Empresa"))
            consultas << QStringLiteral("Select * from %1 Where In_Seq_Empresa In (Select In_Seq_Empresa "
                                        "from LE_LUCROS_EXTERIOR Where In_Declaracao = %2)").arg(t).arg(d.id);
    }
    long linhas = 0;
    for (auto _ : state) {
        linhas = 0;
        for (const QString& sql : consultas) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                ++linhas;
                for (int i = 0; i < sqlite3_column_count(st); ++i)
                    benchmark::DoNotOptimize(sqlite3_column_text(st, i));
            }
            sqlite3_finalize(st);
        }
    }
    state.counters["linhas"] = double(linhas);
    sqlite3_close(h);
}

// The largest delivery file, written once for the readers' benchmarks and kept in a
// folder of its own for the process.
const QString& ArquivoMaior() {
    static QTemporaryDir guarda;
    static const QString arquivo = [] {
        Declaracao d;
        const entrega::Gravacao g = entrega::GravarDisqueteZOL(d.id, QString(), {d.id, true, 0, 0});
        const QString copia = guarda.filePath(QFileInfo(g.caminho).fileName());
        QFile::copy(g.caminho, copia);
        return copia;
    }();
    return arquivo;
}

QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void BM_VerificaMaior(benchmark::State& state) {
    const QString arquivo = ArquivoMaior();
    const QString nome = QFileInfo(arquivo).fileName();
    for (auto _ : state) {
        if (!entrega::Verifica_Cadeia_ZOL(Le(arquivo), nome, entrega::SecaoRecibo::Exigida).Ok()) {
            state.SkipWithError("the file did not pass");
            break;
        }
    }
    state.counters["bytes"] = double(QFileInfo(arquivo).size());
}

// The same codes worked out with zlib alone: after the header, each line's text gets
// its own crc32, set against the ten digits at its end, and the running value goes on
// over the text (joined with crc32_combine_op, one operator per length of line) and
// over the digits. The running value before the VOR line is the header's control
// number.
struct CadeiaCrua {
    long linhas = 0;        // lines after the header
    long certas = 0;        // of them, those whose digits are their text's crc32
    uLong controle = 0;     // the running value before VOR
};

bool DigitosIguais(uLong valor, const char* codigo) {
    char d[10];
    for (int i = 9; i >= 0; --i) {
        d[i] = char('0' + valor % 10);
        valor /= 10;
    }
    return std::memcmp(d, codigo, 10) == 0;
}

CadeiaCrua CalculaCadeiaCrua(const QByteArray& c) {
    CadeiaCrua r;
    std::vector<uLong> operadores; // by length of text; 0 until made
    const char* p = c.constData();
    const char* const fim = p + c.size();
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(fim - p)));
    if (!nl)
        return r;
    p = nl + 1; // the header has a code of its own
    uLong corrente = 0;
    bool antesVor = true;
    while (p < fim) {
        nl = static_cast<const char*>(std::memchr(p, '\n', size_t(fim - p)));
        const char* const fimLinha = nl ? nl - 1 : fim; // CR LF
        const size_t tamanho = size_t(fimLinha - p);
        if (tamanho > 10) {
            const size_t texto = tamanho - 10;
            if (antesVor && std::memcmp(p, "VOR", 3) == 0) {
                r.controle = corrente;
                antesVor = false;
            }
            const uLong propria = crc32(0, reinterpret_cast<const Bytef*>(p), uInt(texto));
            r.certas += DigitosIguais(propria, p + texto);
            if (operadores.size() <= texto)
                operadores.resize(texto + 1, 0);
            if (operadores[texto] == 0)
                operadores[texto] = crc32_combine_gen(z_off_t(texto));
            corrente = crc32_combine_op(corrente, propria, operadores[texto]);
            corrente = crc32(corrente, reinterpret_cast<const Bytef*>(p + texto), 10);
        }
        ++r.linhas;
        if (!nl)
            break;
        p = nl + 1;
    }
    return r;
}

// The floor: the bytes read and the same codes worked out with zlib alone. The set-up
// asserts that the raw side finds what the program finds: every line's code right and
// the header's control number.
void BM_Crc32Cru(benchmark::State& state) {
    const QString arquivo = ArquivoMaior();
    const QByteArray conteudo = Le(arquivo);
    const entrega::CadeiaZOL programa =
        entrega::Verifica_Cadeia_ZOL(conteudo, QFileInfo(arquivo).fileName(), entrega::SecaoRecibo::Exigida);
    const CadeiaCrua cru = CalculaCadeiaCrua(conteudo);
    if (!programa.Ok() || cru.linhas == 0 || cru.certas != cru.linhas ||
        plataforma::Crc_Em_Digitos(std::int32_t(std::uint32_t(cru.controle))) != programa.controle) {
        state.SkipWithError("the raw codes differ from the program's");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CalculaCadeiaCrua(Le(arquivo)));
    state.counters["linhas"] = double(cru.linhas);
}

// 200 delivery folders of a filled declaration with its receipt section.
void BM_ListaGravadas(benchmark::State& state) {
    maior_declaracao::Ambiente a;
    a.SetUp();
    PastaPrograma = a.pasta->caminho();
    entrega::Cede_ZOL = [] {};
    DadosNovaDeclaracao = Escolhas(CNPJ_A, "1", "1", "1");
    Cria_Declaracao(0, QString(), false);
    const qint32 id = Declaracao_Atual.In_Declaracao;
    a.Preenche(id);
    Banco_Dados.Execute(QStringLiteral("Update REPRESENTANTE_RESPONSAVEL Set No_Representante = 'Ana' Where In_Declaracao = ?"),
                        {id});
    const entrega::Gravacao g = entrega::GravarDisqueteZOL(id, QString(), {id, true, 0, 0});
    const QFileInfo feito(g.caminho);
    const QDir gravadas(feito.dir().absolutePath() + QStringLiteral("/.."));
    for (int i = 1; i < 200; ++i) {
        const QString pasta = feito.dir().dirName() + QStringLiteral("-%1").arg(i, 3, 10, QLatin1Char('0'));
        gravadas.mkdir(pasta);
        QFile::copy(g.caminho, gravadas.filePath(pasta + QLatin1Char('/') + feito.fileName()));
    }
    qsizetype linhas = 0;
    for (auto _ : state)
        linhas = entrega::CarregaDeclaracoesGravadas(PastaPrograma).size();
    if (linhas != 200)
        state.SkipWithError("not every declaration was listed");
    state.counters["declaracoes"] = double(linhas);
    state.counters["bytes_cada"] = double(feito.size());
    a.TearDown();
}

} // namespace

BENCHMARK(BM_VerificaMaior)->Name("entrega_cadeia_codigos/programa")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc32Cru)->Name("entrega_cadeia_codigos/bruto")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListaGravadas)->Name("entrega_lista_gravadas/programa")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GravaMaior)->Name("entrega_gravacao/programa")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeituraSQLite)->Name("entrega_gravacao/bruto")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
