// The hand-off to the transmission library through kiv-mox.ini: which set-ups reach
// the library, what the user is shown, what the call returns, and that the program's
// working folder stays where it was.

#include "recibo_teste.h"

#include "delivery/transmissao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

using namespace entrega;

namespace {

// Runs one transmission for each set-up in a table and compares the windows, the boxes, the result
// and the library's own record of calls. Prepara turns the name of a set-up into an INI file and a
// library folder, and the test then calls TransmiteDeclaracao with the answers queued in tela. The
// library is steered through environment variables, which must be set before the call: one holds
// the result it gives, the other the file in which it notes that it was called. A row's name is
// therefore part of its meaning, and renaming it can change what is prepared.
struct Montagem {
    const char* nome;
    const char* resultado; // DORVAK_RESULTADO
    std::deque<int> respostas;
    bool kivmox;             // frmKivmox shown
    const char* caixa;       // the text after the declaration text, "" for no box
    const char* segunda;     // the second box of the "19" path
    bool transmitida;
    bool chamou;             // the library was called
};

// GoogleTest finds this function by its name and parameters and uses it to show the row in a
// failure, instead of the bytes of the struct.
void PrintTo(const Montagem& m, std::ostream* os) { *os << m.nome; }

// Fixture helpers reachable from the table.
class Transmissao : public ReciboTeste, public ::testing::WithParamInterface<Montagem> {
  public:
    void IniPublico(const QString& path, const QString& versao) { Ini(path, versao); }
    QString ConfigPath() const { return config.path(); }
};

// The path of the test library is fixed at build time; the INI needs the folder that holds it.
const QString Biblioteca = QFileInfo(QStringLiteral(VORN_DORVAK21)).absolutePath();

// Three outcomes have to be told apart: the kivmox window without a box, a box without a call, as
// when the function is not exported, and a call whose result picks the box. For result "19" the
// first answer decides the second text: Yes advises a rectifying declaration, No reports the
// error.
const Montagem Montagens[] = {
    {"sem_ini", "0", {}, true, "", "", false, false},
    {"versao_200900", "0", {}, true, "", "", false, false},
    {"versao_200901", "0", {}, false, "Declaração recebida.", "", true, true},
    {"versao_2013xx", "0", {}, false, "Declaração recebida.", "", true, true},
    {"versao_2015xx", "0", {}, true, "", "", false, false},
    {"biblioteca_ausente", "0", {}, true, "", "", false, false},
    {"biblioteca_pasta", "0", {}, true, "", "", false, false},
    {"sem_a_funcao", "0", {}, false, "A declaração não foi transmitida", "", false, false},
    {"resultado_19_sim",
     "19",
     {vbYes, vbOK},
     false,
     "Já foi entregue declaração original para este CNPJ.",
     "Grave uma declaração retificadora e faça a transmissão",
     false,
     true},
    {"resultado_19_nao",
     "19",
     {vbNo, vbOK},
     false,
     "Já foi entregue declaração original para este CNPJ.",
     "ERRO! A DECLARAÇÃO NÃO FOI TRANSMITIDA. Já foi entregue declaração original para este CNPJ.",
     false,
     true},
    {"resultado_7", "7", {}, false, "Falha na comunicação com o servidor.", "", false, true},
    // The folder named in the settings is outside text: an absolute folder is the one it
    // names, "..", links and odd names included; anything else is no library.
    {"path_com_ponto_ponto", "0", {}, false, "Declaração recebida.", "", true, true},
    {"path_relativo", "0", {}, true, "", "", false, false},
    {"path_link_para_pasta", "0", {}, false, "Declaração recebida.", "", true, true},
    {"path_link_pendente", "0", {}, true, "", "", false, false},
    {"biblioteca_link_pendente", "0", {}, true, "", "", false, false},
    {"path_com_quebra_de_linha", "0", {}, false, "Declaração recebida.", "", true, true},
    {"path_arquivo", "0", {}, true, "", "", false, false},
};

// Sets the INI and the library folder of the set-up up, in an empty folder of its own.
void Prepara(Transmissao& t, const Montagem& m, const QString& vazia) {
    // A std::string, so that == compares the text and not the pointers. Names without a branch,
    // such as versao_200901 and the resultado_ rows, run with the INI that the fixture has already
    // written.
    const std::string n = m.nome;
    if (n == "sem_ini")
        QFile::remove(QDir(t.ConfigPath()).filePath(QStringLiteral("kiv-mox.ini")));
    else if (n == "versao_200900")
        t.IniPublico(Biblioteca, QStringLiteral("200900"));
    else if (n == "versao_2013xx")
        t.IniPublico(Biblioteca, QStringLiteral("201307"));
    else if (n == "versao_2015xx")
        t.IniPublico(Biblioteca, QStringLiteral("201501"));
    else if (n == "biblioteca_ausente")
        t.IniPublico(vazia, QStringLiteral("201001"));
    else if (n == "biblioteca_pasta") {
        // A folder bearing the library's file name: something exists at the path, but it cannot be
        // loaded.
        QDir(vazia).mkdir(QLatin1String(BibliotecaTransmissao));
        t.IniPublico(vazia, QStringLiteral("201001"));
    } else if (n == "sem_a_funcao") {
        // A real shared library, but not one that exports the function.
        QFile::copy(QStringLiteral(VORN_LIBZ), QDir(vazia).filePath(QLatin1String(BibliotecaTransmissao)));
        t.IniPublico(vazia, QStringLiteral("201001"));
    } else if (n == "path_com_ponto_ponto") {
        // Goes up one level and back into the same folder, so the library is really there and the
        // call must succeed.
        t.IniPublico(Biblioteca + QStringLiteral("/../") + QFileInfo(Biblioteca).fileName(),
                     QStringLiteral("201001"));
    } else if (n == "path_relativo") {
        // The path does lead to the library from the current folder, so the refusal is due to its
        // being relative.
        t.IniPublico(QDir::current().relativeFilePath(Biblioteca), QStringLiteral("201001"));
    } else if (n == "path_link_para_pasta") {
        QFile::link(Biblioteca, QDir(vazia).filePath(QStringLiteral("instalacao")));
        t.IniPublico(QDir(vazia).filePath(QStringLiteral("instalacao")), QStringLiteral("201001"));
    } else if (n == "path_link_pendente") {
        // The link's target is never created.
        QFile::link(QDir(vazia).filePath(QStringLiteral("removida")),
                    QDir(vazia).filePath(QStringLiteral("instalacao")));
        t.IniPublico(QDir(vazia).filePath(QStringLiteral("instalacao")), QStringLiteral("201001"));
    } else if (n == "biblioteca_link_pendente") {
        QFile::link(QDir(vazia).filePath(QStringLiteral("removida.so")),
                    QDir(vazia).filePath(QLatin1String(BibliotecaTransmissao)));
        t.IniPublico(vazia, QStringLiteral("201001"));
    } else if (n == "path_com_quebra_de_linha") {
        // The folder really exists under a name with a line break and holds a working library, so
        // the name has to survive the trip through the INI.
        const QString pasta = QDir(vazia).filePath(QStringLiteral("Kiv\nmox"));
        QDir().mkpath(pasta);
        QFile::copy(QStringLiteral(VORN_DORVAK21),
                    QDir(pasta).filePath(QLatin1String(BibliotecaTransmissao)));
        t.IniPublico(pasta, QStringLiteral("201001"));
    } else if (n == "path_arquivo") {
        // Opening for writing creates an empty file where a folder is expected. The fatal check
        // leaves only this function, not the test that called it.
        QFile f(QDir(vazia).filePath(QStringLiteral("instalacao")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        t.IniPublico(f.fileName(), QStringLiteral("201001"));
    }
}

TEST_P(Transmissao, JanelaCaixasEResultado) {
    const Montagem& m = GetParam();
    const QString dec = Gravada(Escolhas(CNPJ_A, "1", "1", "1"));
    QTemporaryDir vazia;
    // The record of calls has a folder of its own, apart from the one that stands in for the
    // installation.
    QTemporaryDir registro;
    const QString chamadas = registro.filePath(QStringLiteral("chamadas.txt"));
    qputenv("DORVAK_CHAMADAS", chamadas.toLocal8Bit());
    qputenv("DORVAK_RESULTADO", m.resultado);
    Prepara(*this, m, vazia.path());
    // Kept because loading a library from another folder could move the process to that folder.
    const QString antes = QDir::currentPath();
    tela.respostas = m.respostas;
    int kivmox = 0;
    JanelaTransmissao janela;
    janela.certificado = true;
    janela.mostraKivmox = [&kivmox] { ++kivmox; };

    const bool r = TransmiteDeclaracao(dec, janela, QStringLiteral("CNPJ"));

    // Removed before the checks, since a fatal one ends the test early and would leave the
    // variable to the tests that follow.
    qunsetenv("DORVAK_CHAMADAS");
    EXPECT_EQ(r, m.transmitida);
    EXPECT_EQ(kivmox, m.kivmox ? 1 : 0);
    EXPECT_EQ(QDir::currentPath(), antes);
    const QString primeira = QString::fromUtf8(m.caixa);
    // An empty text in the table stands for no box at all; the boxes found are listed if there are
    // some.
    if (primeira.isEmpty()) {
        EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join(QLatin1Char('|')).toStdString();
    } else {
        ASSERT_GE(tela.caixas.size(), 1);
        // Only the beginning is compared, because the first box may go on after the text in the
        // table. The second box below is compared whole.
        EXPECT_TRUE(tela.caixas[0].texto.startsWith(QStringLiteral("CNPJ\r\n\r\n") + primeira))
            << tela.caixas[0].texto.toStdString();
        EXPECT_EQ(tela.caixas[0].titulo, QStringLiteral("Transmitir via Internet"));
        EXPECT_TRUE(tela.caixas[0].estilo & vbSystemModal);
        const QString segunda = QString::fromUtf8(m.segunda);
        EXPECT_EQ(tela.caixas.size(), segunda.isEmpty() ? 1 : 2);
        // The count is tested again because the check before it does not stop the test, and the
        // second box may be missing.
        if (!segunda.isEmpty() && tela.caixas.size() == 2) {
            EXPECT_EQ(tela.caixas[1].texto, QStringLiteral("CNPJ\r\n\r\n") + segunda);
        }
    }
    QFile f(chamadas);
    if (m.chamou) {
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The whole record is compared, so a second call would fail here as well, and the
        // declaration must have been passed by its absolute path.
        EXPECT_EQ(QString::fromUtf8(f.readAll()), QFileInfo(dec).absoluteFilePath() + QStringLiteral("|1\n"));
    } else {
        EXPECT_FALSE(f.exists());
    }
    // A receipt lies beside the file only after a transmission.
    EXPECT_EQ(QFile::exists(dec.left(dec.size() - 3) + QStringLiteral("REC")), m.transmitida);
}

// The row's name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Montagens, Transmissao, ::testing::ValuesIn(Montagens),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(VersaoKivmox, AnoERelease) {
    // The years 2009 to 2014 are accepted with a release of at least 01. The release is not a
    // month, since 201499 passes; 200900 fails on the release, 200812 and 201501 on the year. Text
    // that is too short or holds letters is refused.
    const std::pair<const char*, bool> versoes[] = {
        {"200901", true}, {"200912", true}, {"200900", false}, {"2009", false}, {"2009ab", false},
        {"201000", true}, {"201499", true}, {"201501", false}, {"200812", false}, {"", false}, {"abcd01", false}};
    for (const auto& [v, aceita] : versoes)
        EXPECT_EQ(Versao_Kivmox_Aceita(QLatin1String(v)), aceita) << v;
}

} // namespace
