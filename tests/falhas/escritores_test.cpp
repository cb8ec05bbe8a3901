// The writers of outside files under faults: each system call of the write (every
// folder made, the opening, every write, the sync, the naming, the close, the rename)
// failed in turn, and a medium with room for each number of bytes around the file's
// size: the delivery file (over an earlier one, and the first, its folder made), the
// backup, the settings (over a used file, and the first, their folder made); the PDF
// of each print job is walked with the printing. After a failure nothing may be reported
// written, the earlier file stands byte for byte, no new file or folder is left, the
// declarations are as they were, and the failure is told by the catalogue's message for
// the error; with room enough the file is written. CI walks every system call and a
// sample of the sizes; VORN_FALHAS_TODOS=1 (scripts/falhas) every size of a window
// below the file's size and 500 sizes spread beneath it. Then a search of the sources:
// no call writes outside the database but through the checked writer or a member of a
// list that says why.

#include "caminhada.h"

#include "data/banco_dados.h"
#include "shell/mensagens.h"
#include "shell/preferencias.h"
#include "support/disco_cheio.h"
#include "support/saida_falha.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStorageInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <iostream>

namespace {

struct Escritor {
    const char* operacao; // the row of the operations table
    const char* sucesso;  // what the user is told when the file is written (nullptr: nothing)
    const char* cheio;    // the catalogue's code of what the user is told of a full medium
    // What the user is told when the file failed, by the catalogue's code of the error.
    std::function<QString(const Bancada&, const QString& codigo)> mensagem;
};

QString MensagemDoArquivo(const Bancada&, const QString& codigo) {
    return Compoe_Mensagem(codigo);
}
QString MensagemDasPreferencias(const Bancada&, const QString& codigo) {
    return QStringLiteral("Não foi possível gravar as preferências do programa em ") +
           Arquivo_Preferencias() + QStringLiteral(".\n\n") + Compoe_Mensagem(codigo);
}
// A full medium names the drive of the backup's folder.
QString MensagemDaCopia(const Bancada& b, const QString& codigo) {
    return Compoe_Mensagem(codigo, QStorageInfo(b.Destino()).rootPath());
}

const Escritor Escritores[] = {
    {"arquivo_entrega", "O Recibo será impresso somente após a transmissão da declaração.", "990061",
     MensagemDoArquivo},
    {"arquivo_entrega_primeira", "O Recibo será impresso somente após a transmissão da declaração.",
     "990061", MensagemDoArquivo},
    {"preferencias", nullptr, "990061", MensagemDasPreferencias},
    {"preferencias_primeiras", nullptr, "990061", MensagemDasPreferencias},
    {"copia_seguranca", "Declaração copiada com sucesso.", "001230", MensagemDaCopia},
    {"copia_seguranca_primeira", "Declaração copiada com sucesso.", "001230", MensagemDaCopia},
};

// Every entry below the folders, folders included.
QStringList Entradas(const QStringList& pastas) {
    QStringList e;
    for (const QString& p : pastas) {
        QDirIterator it(p, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            e << it.next();
    }
    e.sort();
    return e;
}

class FalhasEscritores : public ::testing::TestWithParam<Escritor> {};

TEST_P(FalhasEscritores, NadaDadoComoGravadoQuandoFalha) {
    const Escritor& escritor = GetParam();
    const OperacaoFalha* op = Operacao(QString::fromLatin1(escritor.operacao));
    ASSERT_NE(op, nullptr);
    QElapsedTimer relogio;
    relogio.start();
    Caminhada c(*op);
    Bancada& b = c.bancada();
    Banco_Dados = db::Banco::Abrir(b.Banco());
    const QString dispositivo = escritor.mensagem(b, QStringLiteral("990057")),
                  cheio = escritor.mensagem(b, QString::fromLatin1(escritor.cheio));
    Banco_Dados.Close();
    const QStringList pastas = op->pastas(b);

    teste::SaidaFalha saida;
    saida.Conta();
    const QStringList limpo = c.Conta();
    ASSERT_TRUE(limpo.isEmpty()) << limpo.join(QLatin1Char('\n')).toStdString();
    int passos[teste::SaidaFalha::QtdChamadas];
    for (int t = 0; t < teste::SaidaFalha::QtdChamadas; ++t)
        passos[t] = saida.Contagem(teste::SaidaFalha::Chamada(t));
    ASSERT_GT(passos[teste::SaidaFalha::Renomeacao], 0) << "o arquivo não passou pelo escritor do programa";
    qint64 tamanho = 0;
    {
        const RetratoArquivos depois = RetrataArquivos(pastas);
        c.Restaura();
        const RetratoArquivos antes = RetrataArquivos(pastas);
        for (auto it = depois.cbegin(); it != depois.cend(); ++it)
            if (antes.value(it.key()) != it.value())
                tamanho = qMax<qint64>(tamanho, it.value().size());
    }
    ASSERT_GT(tamanho, 0);
    c.Restaura();
    const QStringList entradasAntes = Entradas(pastas);

    int indice = 0, casos = 0, comProblema = 0;
    // One case: the fixture back, the operation under the fault, the checks.
    const auto caso = [&](const QString& nome, bool deveFalhar, const QString& mensagem,
                          const std::function<QStringList()> executa) {
        if (!Caminhada::DaFatia(indice++))
            return;
        ++casos;
        c.Restaura();
        QStringList problemas = executa();
        problemas += c.Confere(deveFalhar);
        const QStringList textos = b.telaFalhas.Textos();
        if (deveFalhar) {
            if (c.Lado() != 0)
                problemas << QStringLiteral("não ficou como antes");
            if (escritor.sucesso && textos.contains(QString::fromUtf8(escritor.sucesso)))
                problemas << QStringLiteral("dado como gravado");
            if (!textos.contains(mensagem))
                problemas << QStringLiteral("sem a mensagem \"%1\"").arg(mensagem);
            if (Entradas(pastas) != entradasAntes)
                problemas << QStringLiteral("entradas deixadas: %1").arg(Entradas(pastas).join(QStringLiteral(", ")));
        } else if (c.Lado() != 1 ||
                   (escritor.sucesso ? !textos.contains(QString::fromUtf8(escritor.sucesso))
                                     : !textos.isEmpty())) {
            problemas << QStringLiteral("não gravado com espaço bastante");
        }
        if (!problemas.isEmpty()) {
            ++comProblema;
            ADD_FAILURE() << escritor.operacao << ' ' << nome.toStdString() << ": "
                          << problemas.join(QStringLiteral("; ")).toStdString() << " [" << textos.join(QStringLiteral(" | ")).toStdString()
                          << ']';
        }
    };

    // Each system call of the write failing once, as a device error.
    for (int t = 0; t < teste::SaidaFalha::QtdChamadas; ++t) {
        const auto tipo = teste::SaidaFalha::Chamada(t);
        for (int k = 1; k <= passos[t]; ++k)
            caso(QStringLiteral("%1 %2 de %3").arg(QLatin1String(teste::SaidaFalha::Nome(tipo))).arg(k).arg(passos[t]),
                 true, dispositivo, [&] {
                     saida.Arma(tipo, k, EIO);
                     QStringList p = c.Executa();
                     if (!saida.Falhou())
                         p << QStringLiteral("a falha não foi alcançada");
                     return p;
                 });
    }
    saida.Conta();

    // A medium with room for n bytes: every size of a window below the file's size, the
    // size itself and one more; beneath the window a spread.
    const bool todos = qEnvironmentVariableIsSet("VORN_FALHAS_TODOS");
    const qint64 janela = todos ? 2048 : 2;
    QList<qint64> livres;
    for (int n : Caminhada::Amostra(int(tamanho - janela), 6, 500))
        livres << n - 1;
    for (qint64 n = qMax<qint64>(0, tamanho - janela); n <= tamanho + 1; ++n)
        livres << n;
    for (qint64 n : std::as_const(livres))
        caso(QStringLiteral("%1 bytes livres para %2").arg(n).arg(tamanho), n < tamanho, cheio, [&] {
            teste::DiscoCheio disco(n);
            return c.Executa();
        });

    std::cout << "[ falhas ] " << escritor.operacao << ": " << tamanho << " bytes; chamadas";
    for (int t = 0; t < teste::SaidaFalha::QtdChamadas; ++t)
        std::cout << (t ? ", " : " ") << teste::SaidaFalha::Nome(teste::SaidaFalha::Chamada(t))
                  << ' ' << passos[t];
    std::cout << "; " << livres.size() << " tamanhos de disco; " << casos << " casos, "
              << comProblema << " com problema, " << relogio.elapsed() / 1000.0 << " s\n";
}

INSTANTIATE_TEST_SUITE_P(Escritores, FalhasEscritores, ::testing::ValuesIn(Escritores),
                         [](const ::testing::TestParamInfo<Escritor>& i) { return std::string(i.param.operacao); });

// The calls that write, name, make or remove a file or folder outside the database.
struct Gravador {
    const char* tipo;
    const char* padrao; // over a line of code, its comment left out
};
const Gravador Gravadores[] = {
    // A device in memory (a QBuffer, named for it) is no file.
    {"arquivo aberto para escrita",
     R"(^(?!.*\b\w*(memoria|[Bb]uffer)\w*\s*(\.|->)\s*open\s*\().*(WriteOnly|ReadWrite|NewOnly|QIODevice::Append|QIODevice::Truncate))"},
    {"arquivo aberto para escrita", R"(\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND|TMPFILE)\b)"},
    {"arquivo aberto para escrita",
     R"(\b(std::)?(o?fstream|basic_ofstream|f(re)?open|fdopen|creat)\b)"},
    {"arquivo aberto para escrita", R"(\bQ(SaveFile|TemporaryFile)\b)"},
    {"pasta temporária", R"(\bQTemporaryDir\b)"},
    {"impressora ou PDF num arquivo", R"(setOutputFileName\s*\(\s*(?!QString\(\)\s*\)))"},
    {"impressora ou PDF num arquivo",
     R"(QPdfWriter\s*>?\s*(\w+\s*)?[({]\s*(?!&|\w*(memoria|buffer|dispositivo)|[\w.]*\.get\(\)))"},
    {"imagem gravada", R"(\.save\s*\(\s*\S)"},
    {"renomeação",
     R"((?<![\w.])(::)?rename(at2?)?\s*\(|QFile::rename|QDir[^;]*\.rename\s*\(|\.rename\s*\()"},
    {"ligação",
     R"((?<![\w.])(::)?(sym)?link(at)?\s*\(|QFile::link|\.link\s*\(|QFile::copy|\.copy\s*\(\s*\w+\s*\))"},
    {"criação de pasta", R"(\bmkdir\b|\bmkpath\b|\bmkdtemp\b)"},
    {"remoção",
     R"((?<![\w.])(::|std::)?(unlink(at)?|remove|rmdir)\s*\(|QFile::remove|QDir\(\)\.remove|\.rmdir\s*\(|removeRecursively|moveToTrash|\.remove\s*\(\s*\))"},
    {"tamanho ou permissões",
     R"((?<![\w.])(::)?f?truncate\s*\(|QFile::resize|setPermissions|\bf?chmod\s*\()"},
    {"banco de dados", R"(VACUUM\s+INTO|sqlite3_open)"},
    {"arquivo de trava", R"(\bQLockFile\b)"},
};

// Who else may: each member with why it is sound. A line allowed is matched by its file
// and a piece of its text; an entry that matches nothing is stale and fails too.
struct Permitido {
    const char* arquivo; // under src/
    const char* trecho;  // "" any line of the kind
    const char* tipo;
    const char* porque;
};
const Permitido Permitidos[] = {
    {"platform/arquivo/arquivo_novo.cpp", "", "", "o escritor conferido do programa"},
    {"platform/db/banco.cpp", "O_RDWR", "arquivo aberto para escrita",
     "o arquivo do banco aberto só para o sincronizar no disco"},
    {"platform/db/banco.cpp", "::rename(", "renomeação",
     "a cópia compactada do banco posta no lugar do banco, sincronizada antes e a pasta depois"},
    {"platform/db/banco.cpp", "QFile::remove(destino)", "remoção", "a cópia compactada que falhou"},
    {"platform/db/banco.cpp", "VACUUM INTO", "banco de dados",
     "a cópia compactada, um arquivo novo do próprio banco"},
    {"platform/db/banco.cpp", "sqlite3_open", "banco de dados",
     "os arquivos do próprio banco, escritos pelo SQLite"},
    {"shell/inicio.cpp", "QLockFile", "arquivo de trava",
     "a trava de uma só instância na pasta do programa"},
    {"shell/inicio.cpp", "QFile::remove(novo", "remoção",
     "a cópia compactada que não tomou o lugar do banco (e a deixada por um início interrompido)"},
    {"shell/preferencias.cpp", "QTemporaryDir", "pasta temporária",
     "a pasta particular em que QSettings compõe o texto das preferências, criada conferida e "
     "removida inteira"},
    {"shell/preferencias.cpp", "ini.", "preferências",
     "QSettings escreve só a cópia particular; o arquivo das preferências é posto pelo escritor "
     "conferido"},
    {"delivery/gravacao.cpp", "QFile::remove(caminhoRecibo)", "remoção",
     "o recibo do arquivo que é substituído; uma remoção que falha dá a gravação por falha"},
    {"platform/print/escolha.cpp", "rascunho.setOutputFileName", "impressora ou PDF num arquivo",
     "a impressora de rascunho do diálogo de configuração, que só mostra o arquivo escolhido; nada "
     "se imprime nela"},
    {"delivery/declaracoes_gravadas.cpp", "gravadas.rmdir(p)", "remoção",
     "uma pasta de declaração gravada vazia; só uma pasta vazia sai"},
};

// Every call in src/ that writes, names, makes or removes something outside the
// database goes through the program's checked writer (plataforma::ArquivoNovo and
// plataforma::Cria_Pasta) or is a member of the list above, with its reason.
TEST(FontesEscritores, SoOEscritorConferidoGravaForaDoBanco) {
    const QString raiz = QStringLiteral(VORN_FONTES_PROGRAMA);
    QList<QRegularExpression> padroes;
    for (const Gravador& g : Gravadores) {
        padroes << QRegularExpression(QString::fromLatin1(g.padrao));
        ASSERT_TRUE(padroes.last().isValid()) << g.padrao;
    }
    // A QSettings object that writes: the names of the objects of a file, then their
    // writing calls.
    const QRegularExpression objetoIni(QStringLiteral(R"(\bQSettings\s*&?\s+(\w+)\s*[({;,)])"));
    QList<int> usados(std::size(Permitidos), 0);
    QStringList fora;
    int membros = 0;
    QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString relativo = QDir(raiz).relativeFilePath(caminho);
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        QStringList objetos;
        for (const QString& l : linhas)
            for (auto m = objetoIni.globalMatch(l); m.hasNext();)
                objetos << m.next().captured(1);
        QList<QRegularExpression> escritaIni;
        for (const QString& o : std::as_const(objetos))
            escritaIni << QRegularExpression(
                QStringLiteral(
                    R"(\b%1\s*(\.|->)\s*(setValue|sync|remove|clear|beginWriteArray|setArrayIndex)\s*\()")
                    .arg(QRegularExpression::escape(o)));
        for (int n = 0; n < linhas.size(); ++n) {
            QString codigo = linhas[n];
            const qsizetype comentario = codigo.indexOf(QLatin1String("//"));
            if (comentario >= 0 && !codigo.left(comentario).contains(QLatin1Char('"')))
                codigo.truncate(comentario);
            if (codigo.trimmed().startsWith(QLatin1Char('*')))
                continue;
            QStringList tipos;
            for (qsizetype g = 0; g < padroes.size(); ++g)
                if (padroes[g].match(codigo).hasMatch() &&
                    !tipos.contains(QLatin1String(Gravadores[g].tipo)))
                    tipos << QString::fromUtf8(Gravadores[g].tipo);
            for (const QRegularExpression& e : std::as_const(escritaIni))
                if (e.match(codigo).hasMatch() && !tipos.contains(QStringLiteral("preferências")))
                    tipos << QStringLiteral("preferências");
            for (const QString& tipo : std::as_const(tipos)) {
                ++membros;
                const QString onde = QStringLiteral("%1:%2").arg(relativo).arg(n + 1);
                bool permitido = false;
                for (size_t p = 0; p < std::size(Permitidos); ++p) {
                    const Permitido& e = Permitidos[p];
                    if (relativo == QLatin1String(e.arquivo) &&
                        codigo.contains(QString::fromUtf8(e.trecho)) &&
                        (!*e.tipo || tipo == QString::fromUtf8(e.tipo))) {
                        permitido = true;
                        ++usados[p];
                        std::cout << "[ escritores ] " << onde.toStdString() << " "
                                  << tipo.toStdString() << ": " << e.porque << '\n';
                        break;
                    }
                }
                if (!permitido)
                    fora << QStringLiteral("%1 (%2): %3").arg(onde, tipo, codigo.trimmed());
            }
        }
    }
    EXPECT_GT(membros, 0);
    EXPECT_TRUE(fora.isEmpty()) << "gravação fora do escritor conferido:\n"
                                << fora.join(QLatin1Char('\n')).toStdString();
    for (size_t p = 0; p < std::size(Permitidos); ++p)
        EXPECT_GT(usados[p], 0) << "permissão que já não serve: " << Permitidos[p].arquivo << " \""
                                << Permitidos[p].trecho << '"';
}

} // namespace
