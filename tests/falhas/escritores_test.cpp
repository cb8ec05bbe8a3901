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
// list that names its line whole and says why; and a table of writers planted in the
// sources, each of which the search must find.

#include "caminhada.h"

#include "data/banco_dados.h"
#include "shell/mensagens.h"
#include "shell/preferencias.h"
#include "support/disco_cheio.h"
#include "support/saida_falha.h"
#include "support/sosias.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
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
    ASSERT_GT(passos[teste::SaidaFalha::Renomeacao] + passos[teste::SaidaFalha::RenomeacaoNova] +
                  passos[teste::SaidaFalha::Ligacao],
              0)
        << "o arquivo não passou pelo escritor do programa";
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

// Files of a user whose names look like the writer's new files, put beside every file a
// writer writes (those a run without faults changed or made), stay byte for byte, and
// the file is written as without them. The delivery file is left out: its place must
// hold nothing else, and the write stops there before anything is written (a test of
// the delivery shows that).
TEST(SosiasDosEscritores, FicamAoLadoDeCadaArquivo) {
    for (const char* nome : {"preferencias", "preferencias_primeiras", "copia_seguranca", "copia_seguranca_primeira"}) {
        SCOPED_TRACE(nome);
        const OperacaoFalha* op = Operacao(QString::fromLatin1(nome));
        ASSERT_NE(op, nullptr);
        Caminhada c(*op);
        const QStringList pastas = op->pastas(c.bancada());
        const QStringList limpo = c.Conta();
        ASSERT_TRUE(limpo.isEmpty()) << limpo.join(QLatin1Char('\n')).toStdString();
        const RetratoArquivos depois = RetrataArquivos(pastas);
        c.Restaura();
        const RetratoArquivos antes = RetrataArquivos(pastas);
        QStringList alvos;
        for (auto it = depois.cbegin(); it != depois.cend(); ++it)
            if (!antes.contains(it.key()) || antes.value(it.key()) != it.value())
                alvos << it.key();
        ASSERT_FALSE(alvos.isEmpty());

        QMap<QString, QByteArray> sosias;
        for (const QString& alvo : std::as_const(alvos))
            sosias.insert(teste::Planta_Sosias(alvo));
        const QStringList problemas = c.Executa();
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(teste::Sosias_Perdidas(sosias).join(QLatin1Char(' ')).toStdString(), "");
        const RetratoArquivos agora = RetrataArquivos(pastas);
        for (const QString& alvo : std::as_const(alvos))
            EXPECT_TRUE(agora.value(alvo) == depois.value(alvo)) << alvo.toStdString();
        EXPECT_EQ(agora.size(), depois.size() + sosias.size());
        c.Restaura();
    }
}

INSTANTIATE_TEST_SUITE_P(Escritores, FalhasEscritores, ::testing::ValuesIn(Escritores),
                         [](const ::testing::TestParamInfo<Escritor>& i) { return std::string(i.param.operacao); });

// The calls that write, name, make or remove a file or folder outside the database.
struct Gravador {
    const char* tipo;
    const char* padrao; // over a line of code, comments left out
};
const Gravador Gravadores[] = {
    // Any mode that writes, whatever the device's name: a device in memory is allowed by
    // its line.
    {"arquivo aberto para escrita", R"(::\s*(WriteOnly|ReadWrite|NewOnly|Append|Truncate)\b)"},
    {"arquivo aberto para escrita", R"(\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND|TMPFILE)\b)"},
    {"arquivo aberto para escrita",
     R"(\b(std::)?(o?fstream|basic_o?fstream|f(re)?open|fdopen|creat|open_memstream)\b)"},
    {"arquivo aberto para escrita", R"(\bQ(SaveFile|TemporaryFile)\b)"},
    {"pasta temporária", R"(\bQTemporaryDir\b|\bmk[sd]temp\w*)"},
    {"impressora ou PDF num arquivo", R"(setOutputFileName\s*\(\s*(?!QString\(\)\s*\)))"},
    {"impressora ou PDF num arquivo", R"(\bQPdfWriter\s*>?\s*(\w+\s*)?[({])"},
    {"imagem ou documento gravado", R"(\.save\s*\(\s*\S|\bQ(ImageWriter|TextDocumentWriter)\b)"},
    {"renomeação", R"((?<![\w.])(::|std::)?rename(at2?)?\s*\(|QFile::rename|\.rename\s*\()"},
    // A member copy takes one argument, the new name (a text's copy takes a buffer and a
    // size).
    {"ligação ou cópia",
     R"((?<![\w.])(::)?(sym)?link(at)?\s*\(|QFile::link|\.link\s*\(|QFile::copy|(\.|->)\s*copy\s*(\((?:[^(),]|(\((?:[^()]|(?2))*\)))*\)))"},
    {"criação de pasta", R"(\bmkdir(at)?\b|\bmkpath\b)"},
    {"remoção",
     R"((?<![\w.])(::|std::)?(unlink(at)?|remove|rmdir)\s*\(|QFile::remove|\bQDir\s*\([^;]*\)\s*\.\s*remove\s*\(|\.rmdir\s*\(|\brmpath\b|removeRecursively|moveToTrash|\.remove\s*\(\s*\))"},
    {"tamanho ou permissões",
     R"((?<![\w.])(::)?f?truncate(64)?\s*\(|QFile::resize|setPermissions|setFileTime|\bf?chmod(at)?\s*\()"},
    {"sistema de arquivos",
     R"(\bfilesystem\b|\b(copy_file|copy_symlink|create_directories|create_directory|create_hard_link|create_symlink|create_directory_symlink|remove_all|resize_file)\s*\()"},
    {"banco de dados", R"(VACUUM\s+INTO|sqlite3_open|\b[Aa][Tt][Tt][Aa][Cc][Hh]\b|\bBanco::Cria\b)"},
    {"arquivo de trava", R"(\bQLockFile\s*>?\s*(\w+\s*)?[({])"},
    {"outro programa", R"(\bQProcess\b|(?<![\w.:>])(std::)?(system|popen|fork|vfork)\s*\(|\bexec[lv]p?e?\s*\(|\bposix_spawn)"},
    // A QSettings that can write: every one but a const object, however it is made.
    {"preferências", R"((?<!const )\bQSettings\b(?!\s*::))"},
};

// Who else may: each member with why it is sound. A line allowed is matched by its file
// and its whole code, its comment left out; an entry that matches no line, or more than
// one, fails too.
struct Permitido {
    const char* arquivo; // under src/
    const char* linha;   // nullptr: the whole file (the checked writer itself)
    const char* tipo;
    const char* porque;
};
const Permitido Permitidos[] = {
    {"platform/arquivo/arquivo_novo.cpp", nullptr, "", "o escritor conferido do programa"},
    {"platform/db/banco.cpp", "int rc = sqlite3_open_v2(nome.constData(), &c.h, c.flags, nullptr);",
     "banco de dados", "os arquivos do próprio banco, escritos pelo SQLite"},
    {"platform/db/banco.cpp", "Banco Banco::Cria(const QString& arquivo) {", "banco de dados",
     "a criação de um banco, na camada do banco"},
    {"platform/db/banco.cpp", "Comando cmd(c, QStringLiteral(\"VACUUM INTO ?\"));", "banco de dados",
     "a cópia compactada, um arquivo novo do próprio banco"},
    {"platform/db/banco.cpp", "QFile::remove(destino);", "remoção", "a cópia compactada que falhou"},
    {"platform/db/banco.cpp",
     "if (::rename(QFile::encodeName(novo).constData(), QFile::encodeName(antigo).constData()) != 0)", "renomeação",
     "a cópia compactada do banco posta no lugar do banco, sincronizada antes e a pasta depois"},
    {"platform/print/impressora_qt.cpp", "memoria_->open(QIODevice::WriteOnly);", "arquivo aberto para escrita",
     "o QBuffer em que o PDF é desenhado, na memória; o escritor conferido o põe no lugar"},
    {"platform/print/impressora_qt.cpp", "pdf_ = std::make_unique<QPdfWriter>(memoria_.get());",
     "impressora ou PDF num arquivo", "o PDF desenhado no QBuffer da memória"},
    {"platform/print/escolha.cpp", "rascunho.setOutputFileName(Atual().arquivo);", "impressora ou PDF num arquivo",
     "a impressora de rascunho do diálogo de configuração, que só mostra o arquivo escolhido; nada "
     "se imprime nela"},
    {"delivery/declaracoes_gravadas.cpp", "gravadas.rmdir(p);", "",
     "uma pasta de declaração gravada vazia; só uma pasta vazia sai"},
    {"delivery/gravacao.cpp",
     "if (r == Escrita::Completa && QFile::exists(caminhoRecibo) && !QFile::remove(caminhoRecibo)) {", "remoção",
     "o recibo do arquivo substituído, depois que o novo arquivo está no lugar; uma remoção que falha dá a "
     "gravação por falha"},
    {"shell/inicio.cpp", "fd = abre(O_RDWR | O_CREAT | O_EXCL, 0666);", "arquivo aberto para escrita",
     "o arquivo da trava de uma só sessão na pasta do programa: feito vazio uma vez, nunca gravado nem tirado"},
    {"shell/inicio.cpp", "fd = abre(O_RDWR, 0);", "arquivo aberto para escrita",
     "o arquivo da trava aberto para gravação, que a trava de um sistema de arquivos de rede pede; nada se grava "
     "nele"},
    {"shell/inicio.cpp", "(void)::fchmod(fd, (feito.st_mode & 0777) | 0444);", "tamanho ou permissões",
     "o arquivo da trava que esta abertura acaba de fazer, legível por todo usuário da pasta"},
    {"shell/inicio.cpp", "const int fd = ::mkstemp(modelo.data());", "pasta temporária",
     "o arquivo vazio com que o início prova que a pasta do programa pode ser gravada"},
    {"shell/inicio.cpp", "::unlink(modelo.constData());", "remoção",
     "o arquivo vazio da prova, tirado logo depois"},
    {"shell/inicio.cpp", "QFile::remove(novo);", "remoção",
     "a cópia compactada desta abertura, que uma falha tira antes de ser contada"},
    {"shell/copia_paralela.cpp", "QFile::remove(novo_);", "remoção",
     "a cópia compactada que falhou no meio, tirada antes que a falha seja contada"},
    {"shell/copia_paralela.cpp", "QFile::remove(novo_);", "remoção",
     "a cópia compactada abandonada, que nunca toma o lugar do banco"},
    {"shell/inicio.cpp", "if (QFileInfo::exists(novo) && !QFile::remove(novo))", "remoção",
     "a cópia compactada deixada por um início interrompido"},
};

// A source file: its path under src/ and its text.
struct Fonte {
    QString relativo;
    QString texto;
};

// What the search found: the calls outside the checked writer that no member allows,
// and how many lines each member allowed.
struct Achados {
    QStringList fora;
    QList<QSet<QString>> usados; // the lines ("file:line") each member allowed
};

// The text with its comments blanked (line breaks kept, so that lines keep their
// numbers); strings, characters and raw strings are kept as they are.
QString Sem_Comentarios(const QString& texto) {
    QString t = texto;
    enum { Codigo, Texto, Caractere, Linha, Bloco, Cru } estado = Codigo;
    QString fimCru;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const QChar seguinte = i + 1 < t.size() ? t[i + 1] : QChar();
        switch (estado) {
        case Codigo:
            if (c == QLatin1Char('/') && seguinte == QLatin1Char('/')) {
                estado = Linha;
                t[i] = QLatin1Char(' ');
            } else if (c == QLatin1Char('/') && seguinte == QLatin1Char('*')) {
                estado = Bloco;
                t[i] = t[i + 1] = QLatin1Char(' ');
                ++i;
            } else if (c == QLatin1Char('"') && i > 0 && t[i - 1] == QLatin1Char('R')) {
                const qsizetype abre = t.indexOf(QLatin1Char('('), i);
                fimCru = QLatin1Char(')') + t.mid(i + 1, abre - i - 1) + QLatin1Char('"');
                estado = Cru;
                i = abre;
            } else if (c == QLatin1Char('"')) {
                estado = Texto;
            } else if (c == QLatin1Char('\'') && !(i > 0 && t[i - 1].isDigit())) {
                estado = Caractere;
            }
            break;
        case Texto:
        case Caractere:
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char(estado == Texto ? '"' : '\'') || c == QLatin1Char('\n'))
                estado = Codigo;
            break;
        case Cru:
            if (t.mid(i, fimCru.size()) == fimCru) {
                i += fimCru.size() - 1;
                estado = Codigo;
            }
            break;
        case Linha:
            if (c == QLatin1Char('\n'))
                estado = Codigo;
            else
                t[i] = QLatin1Char(' ');
            break;
        case Bloco:
            if (c == QLatin1Char('*') && seguinte == QLatin1Char('/')) {
                t[i] = t[i + 1] = QLatin1Char(' ');
                ++i;
                estado = Codigo;
            } else if (c != QLatin1Char('\n')) {
                t[i] = QLatin1Char(' ');
            }
            break;
        }
    }
    return t;
}

// The names a file gives to objects of the types (declared, made with new or
// make_unique, or assigned one made on the spot).
QStringList Objetos(const QString& codigo, const QString& tipos) {
    QStringList nomes;
    const QRegularExpression declarado(QStringLiteral(R"(\b(%1)\b\s*>?\s*[&*]?\s*(\w+)\s*[({;,)=\[])").arg(tipos));
    const QRegularExpression feito(
        QStringLiteral(R"((\w+)\s*=\s*(new\s+|std::make_(unique|shared)\s*<\s*)?(%1)\b)").arg(tipos));
    for (auto m = declarado.globalMatch(codigo); m.hasNext();)
        nomes << m.next().captured(2);
    for (auto m = feito.globalMatch(codigo); m.hasNext();)
        nomes << m.next().captured(1);
    nomes.removeDuplicates();
    return nomes;
}

// The calls on objects of a file that write: a QSettings's writing calls, and a file's or
// a folder's calls that copy, name, remove or resize.
QList<std::pair<QString, QRegularExpression>> Escritas_De_Objetos(const QString& codigo) {
    QList<std::pair<QString, QRegularExpression>> e;
    const auto chamadas = [&](const QString& tipo, const QString& tipos, const char* metodos) {
        for (const QString& o : Objetos(codigo, tipos))
            e.append({tipo, QRegularExpression(QStringLiteral(R"(\b%1\s*(\.|->)\s*(%2)\s*\()")
                                                   .arg(QRegularExpression::escape(o), QLatin1String(metodos)))});
    };
    chamadas(QStringLiteral("preferências"), QStringLiteral("QSettings"),
             "setValue|sync|remove|clear|beginWriteArray|setArrayIndex");
    chamadas(QStringLiteral("arquivo ou pasta"), QStringLiteral("QFile|QSaveFile|QFileDevice|QTemporaryFile|QDir"),
             "copy|rename|link|remove|resize|setPermissions|setFileTime|moveToTrash|mkdir|mkpath|rmdir|rmpath|"
             "removeRecursively");
    return e;
}

// Every call in the sources that writes, names, makes or removes something outside the
// database and is neither in the checked writer nor a member of the list.
Achados Procura(const QList<Fonte>& fontes) {
    QList<QRegularExpression> padroes;
    for (const Gravador& g : Gravadores) {
        padroes << QRegularExpression(QString::fromLatin1(g.padrao));
        EXPECT_TRUE(padroes.last().isValid()) << g.padrao;
    }
    const QRegularExpression semEfeito(QStringLiteral(R"(^\s*(#\s*include\b.*|class\s+\w+\s*;\s*)$)"));
    Achados achados;
    achados.usados = QList<QSet<QString>>(std::size(Permitidos));
    for (const Fonte& fonte : fontes) {
        const QString codigoInteiro = Sem_Comentarios(fonte.texto);
        const QStringList linhas = codigoInteiro.split(QLatin1Char('\n'));
        const auto escritasObjetos = Escritas_De_Objetos(codigoInteiro);
        for (int n = 0; n < linhas.size(); ++n) {
            const QString codigo = linhas[n].trimmed();
            if (codigo.isEmpty() || semEfeito.match(codigo).hasMatch())
                continue;
            QStringList tipos;
            for (qsizetype g = 0; g < padroes.size(); ++g)
                if (padroes[g].match(codigo).hasMatch())
                    tipos << QString::fromUtf8(Gravadores[g].tipo);
            for (const auto& [tipo, e] : escritasObjetos)
                if (e.match(codigo).hasMatch())
                    tipos << tipo;
            tipos.removeDuplicates();
            for (const QString& tipo : std::as_const(tipos)) {
                bool permitido = false;
                for (size_t p = 0; p < std::size(Permitidos); ++p) {
                    const Permitido& e = Permitidos[p];
                    if (fonte.relativo == QLatin1String(e.arquivo) &&
                        (!e.linha || codigo == QString::fromUtf8(e.linha)) &&
                        (!*e.tipo || tipo == QString::fromUtf8(e.tipo))) {
                        // Each member allows one line: the same line again is another call,
                        // allowed only by a member of its own.
                        const QString onde = QStringLiteral("%1:%2").arg(fonte.relativo).arg(n + 1);
                        if (e.linha && !achados.usados[p].isEmpty() && !achados.usados[p].contains(onde))
                            continue;
                        permitido = true;
                        achados.usados[p].insert(onde);
                        break;
                    }
                }
                if (!permitido)
                    achados.fora << QStringLiteral("%1:%2 (%3): %4").arg(fonte.relativo).arg(n + 1).arg(tipo, codigo);
            }
        }
    }
    return achados;
}

// Every call in src/ that writes, names, makes or removes something outside the
// database goes through the program's checked writer (plataforma::ArquivoNovo and
// plataforma::Cria_Pasta) or is a member of the list above, with its reason.
TEST(FontesEscritores, SoOEscritorConferidoGravaForaDoBanco) {
    const QString raiz = QStringLiteral(VORN_FONTES_PROGRAMA);
    QList<Fonte> fontes;
    QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        fontes.append({QDir(raiz).relativeFilePath(caminho), QString::fromUtf8(f.readAll())});
    }
    ASSERT_GT(fontes.size(), 100);
    const Achados achados = Procura(fontes);
    EXPECT_TRUE(achados.fora.isEmpty()) << "gravação fora do escritor conferido:\n"
                                        << achados.fora.join(QLatin1Char('\n')).toStdString();
    for (size_t p = 0; p < std::size(Permitidos); ++p) {
        const Permitido& e = Permitidos[p];
        EXPECT_FALSE(achados.usados[p].isEmpty()) << "permissão que já não serve: " << e.arquivo << " \""
                                                  << (e.linha ? e.linha : "") << '"';
        std::cout << "[ escritores ] " << e.arquivo << ' ' << (e.linha ? e.linha : "(o arquivo)") << ": " << e.porque
                  << '\n';
    }
}

// The ways to write a file that a search must not miss, each a small piece of source
// added to the file it names (to the real one where there is one): each is a write
// outside the checked writer. The last ones sit in the files of the list, beside the
// lines it allows.
TEST(FontesEscritores, EscritorPlantadoEAchado) {
    struct Plantado {
        const char* arquivo;
        const char* codigo;
    };
    const Plantado plantados[] = {
        {"shell/x.cpp", "std::filesystem::copy_file(de, para);"},
        {"shell/x.cpp", "std::filesystem::copy(de, para, std::filesystem::copy_options::recursive);"},
        {"shell/x.cpp", "std::filesystem::create_directories(pasta);"},
        {"shell/x.cpp", "std::filesystem::remove_all(pasta);"},
        {"shell/x.cpp", "std::filesystem::resize_file(caminho, 0);"},
        {"shell/x.cpp", "namespace fs = std::filesystem;\nfs::copy_file(de, para);"},
        {"shell/x.cpp", "QSettings().setValue(QStringLiteral(\"a\"), 1);"},
        {"shell/x.cpp", "auto* ini = new QSettings(caminho, QSettings::IniFormat);\nini->setValue(chave, valor);"},
        {"shell/x.cpp", "std::make_unique<QSettings>(caminho, QSettings::IniFormat)->setValue(chave, valor);"},
        {"shell/x.cpp", "QFile buffer(caminho);\nbuffer.open(QIODevice::WriteOnly);\nbuffer.write(bytes);"},
        {"shell/x.cpp", "QFile memoria(caminho);\nmemoria.open(QFile::WriteOnly | QFile::Truncate);"},
        {"shell/x.cpp", "QFile origem(de);\norigem.copy(QDir(pasta).filePath(nome));"},
        {"shell/x.cpp", "Banco_Dados.Execute(QStringLiteral(\"ATTACH DATABASE ? AS copia\"), {caminho});"},
        {"shell/x.cpp", "Banco_Dados.Execute(QStringLiteral(\"attach ? as copia\"), {caminho});"},
        {"shell/x.cpp", "db::Banco novo = db::Banco::Cria(caminho);"},
        {"shell/x.cpp", "QImageWriter imagem(caminho);\nimagem.write(figura);"},
        {"shell/x.cpp", "QTextDocumentWriter documento(caminho);\ndocumento.write(&texto);"},
        {"shell/x.cpp", "QProcess::execute(QStringLiteral(\"cp\"), {de, para});"},
        {"shell/x.cpp", "*ok = QFile::remove(caminho);"},
        {"shell/x.cpp", "/* a note */ QFile::remove(caminho);"},
        {"shell/x.cpp", "QPdfWriter pdf(buffer.get());"},
        {"shell/x.cpp", "QDir(pasta).remove(nome);"},
        {"shell/x.cpp", "const QDir d(pasta);\nd.removeRecursively();"},
        {"shell/x.cpp", "auto d = QDir(pasta);\nd.remove(nome);"},
        {"shell/x.cpp", "std::rename(de, para);"},
        {"shell/x.cpp", "auto trava = std::make_unique<QLockFile>(caminho);"},
        {"shell/x.cpp", "QFile::remove(destino);"}, // allowed in the database layer only
        {"shell/preferencias.cpp",
         "QSettings real(Arquivo_Preferencias(), QSettings::IniFormat);\nreal.setValue(QStringLiteral(\"ini.x\"), 1);"},
        {"shell/preferencias.cpp", "QFile::remove(Arquivo_Preferencias() + QStringLiteral(\"ini.\"));"},
        // An allowed line written again (each member allows one line of its file).
        {"shell/preferencias.cpp",
         "QSettings ini(Arquivo_Preferencias(), QSettings::IniFormat);\nini.remove(secao);"},
        {"shell/inicio.cpp", "QLockFile outra(QDir::home().filePath(QStringLiteral(\"x.lck\")));"},
        {"shell/inicio.cpp", "QFile::remove(novo_ + QStringLiteral(\".lck\"));"},
        {"platform/db/banco.cpp", "QFile::remove(Arquivo_Preferencias());"},
    };
    const QDir raiz(QStringLiteral(VORN_FONTES_PROGRAMA));
    for (const Plantado& p : plantados) {
        QFile real(raiz.filePath(QString::fromLatin1(p.arquivo)));
        QString texto = real.open(QIODevice::ReadOnly) ? QString::fromUtf8(real.readAll()) : QString();
        const QStringList antes = Procura({{QString::fromLatin1(p.arquivo), texto}}).fora;
        texto += QLatin1Char('\n') + QString::fromUtf8(p.codigo) + QLatin1Char('\n');
        const QStringList depois = Procura({{QString::fromLatin1(p.arquivo), texto}}).fora;
        EXPECT_GT(depois.size(), antes.size()) << "não achado em " << p.arquivo << ": " << p.codigo;
    }
}

} // namespace
