// Start-up: every failure on the road shows its message, ends with a non-zero status
// and changes nothing; a sound machine reaches a loaded main window.

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/copia_paralela.h"
#include "shell/inicio.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "support/banco_teste.h"
#include "support/duplos.h"
#include "support/saida_falha.h"
#include "support/sem_privilegios.h"
#include "support/trava_livre.h"
#include "support/vfs_falha.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QScopeGuard>
#include <QSettings>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives each test a new program folder, a fake machine and a recording screen, and resets the
// process-wide state that a start fills: the open database, the work area, the instance lock, the
// years and the edit mode. A test first changes the folder or the machine, then calls Inicia(),
// then reads the boxes, the folder and the globals. A start that succeeds keeps the instance lock,
// so a test that starts again on the same folder has to call Libera_Instancia() in between.
class Inicio : public ::testing::Test {
  protected:
    void SetUp() override {
        pastaOriginal_ = QDir::currentPath();
        // What a start fills outlives the test that ran it. A lock or an open database left by an
        // earlier test would change the result of this one, so both are dropped first.
        Libera_Instancia();
        Banco_Dados.Close();
        Area_Trabalho = db::AreaTrabalho();
        AnoExercicioAtual.clear();
        AnoCalendarioAtual.clear();
        Titulo_Aplicativo = QStringLiteral("VORN 2009 V2.1");
        Modo_Edicao.clear();
        DefineTela(&tela);
        // A start ends when the help file is missing, so each test that makes its own folder for a
        // whole start writes this file again.
        QFile ajuda(pasta->arquivo(QStringLiteral("VORN2009V21.chm")));
        ASSERT_TRUE(ajuda.open(QIODevice::WriteOnly));
        ajuda.write("ITSF");
    }
    void TearDown() override {
        Banco_Dados.Close();
        Area_Trabalho = db::AreaTrabalho();
        Libera_Instancia();
        DefineTela(nullptr);
        // A start makes the program folder the current one; the next test has to begin where the
        // process did.
        QDir::setCurrent(pastaOriginal_);
    }

    // The whole start-up as the splash and the main window run it.
    int Inicia() {
        // A non-zero status ends the start here, and Carga_Principal is not reached: declaracoes
        // then keeps its -1.
        if (int saida = Inicia_Programa(ambiente, pasta->caminho()))
            return saida;
        return Carga_Principal(&declaracoes);
    }

    // What a failed start must leave as it was: the files of the program folder and
    // the data of the database. The lock's file, which stays from the first start on,
    // is left out.
    QString Estado() {
        QStringList arquivos;
        // Hidden entries and subfolders count too, so a stray temporary file shows up as a
        // difference.
        QDirIterator it(pasta->caminho(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            if (const QString a = it.next(); a != Trava())
                arquivos << a;
        // The iterator promises no order; without the sort two equal folders could give different
        // texts.
        arquivos.sort();
        QString estado = arquivos.join(QLatin1Char('\n'));
        try {
            db::Banco banco = pasta->abre();
            QCryptographicHash hash(QCryptographicHash::Sha256);
            // The rows are hashed instead of the file's bytes, because compaction may rewrite the
            // file while the data stays the same. The tab after each value keeps "ab", "c" apart
            // from "a", "bc".
            for (const QString& tabela : banco.Tabelas()) {
                db::Recordset rs = banco.OpenRecordset(
                    QStringLiteral("Select * from \"%1\"").arg(tabela), db::dbOpenSnapshot);
                for (; !rs.Eof(); rs.MoveNext())
                    for (int i = 0; i < rs.FieldCount(); ++i)
                        hash.addData(rs.Valor(i).toString().toUtf8() + '\t');
            }
            // Added only after the last table was read: an error halfway leaves no partial hash,
            // and the handler below starts from the file list alone.
            estado += QString::fromLatin1(hash.result().toHex());
        } catch (const db::Erro&) {
            // A database that cannot be read as one, such as the corrupt cases make, is compared
            // by its raw bytes.
            QFile f(pasta->banco());
            if (f.open(QIODevice::ReadOnly))
                estado += QString::fromLatin1(
                    QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
        }
        return estado;
    }

    // Worked out at each call, so it follows pasta when a test replaces the folder.
    QString Trava() const { return pasta->arquivo(QStringLiteral("VORN2009V21.lck")); }

    // Uses a connection of its own that closes on return, so the start finds the change written
    // and the database free.
    void AlteraBanco(const QString& sql) {
        db::Banco banco = pasta->abre();
        banco.Execute(sql);
    }

    // Held by pointer so that the tests which loop over cases can put a new folder in its place.
    std::unique_ptr<teste::PastaPrograma> pasta = std::make_unique<teste::PastaPrograma>();
    AmbienteFalso ambiente;
    TelaGravada tela;
    // -1 tells a count that was never set from a count of 0.
    int declaracoes = -1;

  private:
    // Current folder of the process before the test, put back by TearDown.
    QString pastaOriginal_;
};

// The title on the boxes of critical failures, the same text that SetUp puts in Titulo_Aplicativo.
const QString Critico = QStringLiteral("VORN 2009 V2.1");
// One message for each regional group: currency, numbers and dates. A machine with several groups
// wrong shows one box for each, in this order, as the en_US case expects.
const QString MsgMoeda = QStringLiteral(
    "Para o sistema funcionar corretamente, alterar em Configurações Regionais/Opções Regionais "
    "do Painel de Controle, na guia Moeda, o símbolo decimal para ',' e o símbolo de agrupamento "
    "de dígitos para '.'");
const QString MsgNumero = QStringLiteral(
    "Para o sistema funcionar corretamente, alterar em Configurações Regionais/Opções Regionais "
    "do Painel de Controle, na guia Número, o símbolo decimal para ',' , o número de dígitos "
    "decimais para 2, o símbolo de agrupamento de dígitos para '.' e o número de dígitos de grupo "
    "para 3.");
const QString MsgData = QStringLiteral(
    "Para o sistema funcionar corretamente, alterar em Configurações Regionais/Opções Regionais "
    "do Painel de Controle, na guia Data, o símbolo separador para '/' e o formato da Data para "
    "'dd/mm/aaaa'.");

QString MsgFonte(const char* fonte) {
    return QStringLiteral(
               "Para o sistema funcionar corretamente, desmarque a opção ''Mostrar somente "
               "as TrueTypes nos programas de meu computador'' ou, se for o caso, instale "
               "a fonte '") +
           QLatin1String(fonte) +
           QStringLiteral("', a partir da opção 'Fontes' do 'Painel de Controle'.");
}

TEST_F(Inicio, CadaFalhaMostraSuaMensagemEncerraENadaMuda) {
    // The table is built once, with the path of the folder SetUp made. Each case runs in another
    // folder, so the check swaps this path for the case's own.
    const QString p = pasta->caminho();
    const QString reparo =
        QStringLiteral("Não foi possível reparar o Banco de Dados!\rErro numero: ");
    // Declared outside the table because they have to outlive prepara: the other session's lock
    // and the lowered privileges last until the case resets them.
    std::unique_ptr<QLockFile> outraInstancia;
    std::unique_ptr<teste::SemPrivilegiosDeArquivos> outroUsuario;
    const QString trava = p + QStringLiteral("/VORN2009V21.lck");
    // Writes over 4096 bytes from offset 100. The SQLite header takes the first 100 bytes, so the
    // file still begins like a database while the content after the header is ruined.
    const auto corrompe = [&] {
        QFile f(pasta->banco());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(100);
        f.write(QByteArray(4096, '\x5a'));
    };

    // Each case has a way to spoil the machine or the folder and the boxes expected from it, in
    // order. A case with two messages would need two boxes, no more and no less.
    const struct {
        const char* causa;
        std::function<void()> prepara;
        QStringList mensagens; // exact, or the beginning when it ends with "..."
        int estilo;
        QString titulo;
        // Set only where another holder has the lock, since the lock is then rightly taken while
        // the box waits.
        bool outraSessao = false; // the folder's lock is another session's
    } casos[] = {
        {"program folder on a network file system",
         [&] { ambiente.emRede = true; },
         {QStringLiteral("O programa VORN 2009 não pode ser executado a partir do diretório ") + p +
          QStringLiteral(" .\nInstale novamente o programa num diretório válido.")},
         vbCritical,
         Critico},
        {"another instance running",
         [&] {
             outraInstancia =
                 std::make_unique<QLockFile>(pasta->arquivo(QStringLiteral("VORN2009V21.lck")));
             // Taken without waiting and kept in outraInstancia, so that the lock is still held
             // when the start tries it.
             ASSERT_TRUE(outraInstancia->tryLock(0));
         },
         {QStringLiteral("Já existe uma seção aberta para o aplicativo. ")},
         vbInformation + vbSystemModal,
         QStringLiteral("VORN 2009 - Queltara."),
         true},
        {"a folder at the lock's name",
         [&] { ASSERT_TRUE(QDir(pasta->caminho()).mkdir(QStringLiteral("VORN2009V21.lck"))); },
         {QStringLiteral("No lugar do arquivo de trava do programa há uma pasta ou outro item que não é um arquivo:\n") +
          trava + QStringLiteral("\nRetire ou renomeie esse item e abra o programa novamente.")},
         vbCritical,
         Critico},
        {"a link at the lock's name",
         [&] { ASSERT_TRUE(QFile::link(pasta->arquivo(QStringLiteral("VORN2009V21.ini")), Trava())); },
         {QStringLiteral("No lugar do arquivo de trava do programa há uma pasta ou outro item que não é um arquivo:\n") +
          trava + QStringLiteral("\nRetire ou renomeie esse item e abra o programa novamente.")},
         vbCritical,
         Critico},
        {"another user's lock that cannot be read",
         [&] {
             // The order matters: the file is given to the other user while this process still may
             // do so, and only then are the privileges dropped that would let the start read it
             // anyway.
             ASSERT_TRUE(teste::Arquivo_De_Outro_Usuario(Trava()));
             outroUsuario = std::make_unique<teste::SemPrivilegiosDeArquivos>();
         },
         {QStringLiteral("Não é permitido ler o arquivo de trava do programa:\n") + trava +
          QStringLiteral("\nEle pode ser de outro usuário. Se ninguém estiver usando o programa nessa pasta, apague "
                         "esse arquivo e abra o programa novamente.")},
         vbCritical,
         Critico},
        {"the disk fails as the lock's file is made",
         [&] {
             // Stands in for the call that opens the lock's file and fails as a bad disk would.
             // The end of the case puts the system's calls back.
             Chamadas_Trava.abre = [](const char*, int, mode_t) {
                 errno = EIO;
                 return -1;
             };
         },
         {QStringLiteral("Não foi possível criar ou abrir o arquivo de trava do programa:\n") + trava + "\n..."},
         vbCritical,
         Critico},
        {"a file system without locks",
         [&] {
             // Here the file opens and only the locking fails, which has a message of its own.
             Chamadas_Trava.trava = [](int, int) {
                 errno = ENOLCK;
                 return -1;
             };
         },
         {QStringLiteral("Não foi possível travar o arquivo de trava do programa:\n") + trava + "\n..."},
         vbCritical,
         Critico},
        {"every regional group wrong (en_US)",
         [&] { ambiente.regional = {".", ",", "3;0", "2", ".", ",", "3;0", "2", "/", "M/d/yy"}; },
         {MsgMoeda, MsgNumero, MsgData},
         vbCritical,
         Critico},
        {"only the decimal digits of numbers wrong",
         [&] { ambiente.regional.digitos = "3"; },
         {MsgNumero},
         vbCritical,
         Critico},
        {"amount grouping wrong",
         [&] { ambiente.regional.monAgrupamento = "0"; },
         {MsgMoeda},
         vbCritical,
         Critico},
        {"short date with a two-digit year",
         [&] { ambiente.regional.dataCurta = "dd/MM/yy"; },
         {MsgData},
         vbCritical,
         Critico},
        {"font Arial missing",
         [&] { ambiente.fontes = {"MS Sans Serif"}; },
         {MsgFonte("Arial")},
         vbCritical,
         Critico},
        {"font MS Sans Serif missing",
         [&] {
             // The name differs from "MS Sans Serif" only in the case of one letter, so this case
             // also shows that font names are compared with case.
             ambiente.fontes = {"Arial", "Ms Sans Serif"};
         },
         {MsgFonte("MS Sans Serif")},
         vbCritical,
         Critico},
        {"help file missing",
         [&] { QFile::remove(pasta->arquivo("VORN2009V21.chm")); },
         {QStringLiteral("Arquivo do sistema, ") + p +
          QStringLiteral("/VORN2009V21.chm não encontrado. Sistema corrompido.\nReinstale o "
                         "Programa VORN 2009")},
         vbCritical,
         Critico},
        {"database missing",
         [&] { QFile::remove(pasta->banco()); },
         {reparo + QString::number(db::ErroArquivoNaoEncontrado) + "\r..."},
         vbCritical,
         Critico},
        {"database corrupt",
         [&] { corrompe(); },
         {reparo + "..."},
         vbCritical,
         Critico},
        {"workgroup file missing",
         [&] { QFile::remove(pasta->arquivo("VORN2009V21.mdw")); },
         {QStringLiteral("Arquivo ") + p +
          QStringLiteral("/VORN2009V21.mdw não encontrado.\nReinstale o Programa VORN.")},
         vbCritical,
         Critico},
        {"database corrupt and workgroup file missing: the repair speaks first",
         [&] {
             // Two faults and one expected box: the repair runs before the workgroup file is
             // looked for, and its failure ends the start.
             corrompe();
             QFile::remove(pasta->arquivo("VORN2009V21.mdw"));
         },
         {reparo + "..."},
         vbCritical,
         Critico},
        {"wrong credentials",
         [&] {
             // The settings object writes its change at the latest when it is destroyed, at the
             // end of this function, so the start reads the new value.
             QSettings ini(pasta->arquivo("VORN2009V21.ini"), QSettings::IniFormat);
             ini.setValue("Credenciais/PosicoesSenha", "1,2,3,4,5,6,7,8,9,10");
         },
         {QStringLiteral("Banco VORN não encontrado ou corrompido.\nImpossível abrir Base.")},
         vbCritical,
         Critico},
        {"HEADER missing",
         [&] { AlteraBanco("Drop Table HEADER"); },
         {QStringLiteral("Erro na abertura do banco de dados. Reinstale o aplicativo.")},
         vbCritical,
         Critico},
        {"database of another version",
         [&] { AlteraBanco("Update HEADER Set Versao = 'VORN2009V20200'"); },
         {QStringLiteral("Versão do banco de dados incorreta. Reinstale o aplicativo.")},
         vbCritical,
         Critico},
        {"HEADER without rows",
         [&] { AlteraBanco("Delete from HEADER"); },
         {QStringLiteral("Versão do banco de dados incorreta. Reinstale o aplicativo.")},
         vbCritical,
         Critico},
    };

    for (const auto& c : casos) {
        SCOPED_TRACE(c.causa);
        // Each case starts from a fresh program folder and machine.
        pasta = std::make_unique<teste::PastaPrograma>();
        // The new folder replaced the one SetUp prepared, so the help file has to be written
        // again; it may be empty, as only its presence matters here.
        QFile ajuda(pasta->arquivo(QStringLiteral("VORN2009V21.chm")));
        ASSERT_TRUE(ajuda.open(QIODevice::WriteOnly));
        ajuda.close();
        // The machine and the boxes go back to their defaults, or one case's wrong settings and
        // messages would count in the next.
        ambiente = AmbienteFalso();
        tela = TelaGravada();
        Banco_Dados.Close();
        Libera_Instancia();
        const QString pastaCaso = pasta->caminho();

        c.prepara();
        // Taken after prepara, so the damage done on purpose belongs to the state that has to be
        // kept.
        const QString antes = Estado();
        // While each box waits, the start holds neither the folder's lock nor the
        // database: a start beside it is never told of a session that does not run.
        QList<bool> soltaNaCaixa;
        // Runs as each box is shown and notes one answer for it: true when the lock could be taken
        // by someone else and the database is closed.
        tela.aoMostrar = [&](const QString&) { soltaNaCaixa << (teste::TravaLivre(Trava()) && !Banco_Dados.Aberto()); };

        EXPECT_NE(Inicia(), 0);
        tela.aoMostrar = nullptr;
        // One answer for each expected box: the en_US case wants three times true, the case of
        // another instance a single false, because the other session holds that lock.
        EXPECT_EQ(soltaNaCaixa, QList<bool>(c.mensagens.size(), !c.outraSessao));

        // Closed and released before Estado() reads the folder again, so that the comparison does
        // not depend on what the start kept open.
        Banco_Dados.Close();
        Libera_Instancia();
        // The count is asserted first because the loop below indexes tela.caixas by the expected
        // messages.
        ASSERT_EQ(tela.caixas.size(), c.mensagens.size()) << tela.Textos().join("|").toStdString();
        for (int i = 0; i < c.mensagens.size(); ++i) {
            QString esperada = c.mensagens[i];
            // Turns the first folder's path, written into the table, into the path of this case's
            // folder.
            esperada.replace(p, pastaCaso);
            // An expected text that ends with "..." fixes only the beginning; the three points are
            // cut off before comparing.
            if (esperada.endsWith(QStringLiteral("...")))
                EXPECT_TRUE(tela.caixas[i].texto.startsWith(esperada.chopped(3)))
                    << tela.caixas[i].texto.toStdString();
            else
                EXPECT_EQ(tela.caixas[i].texto, esperada);
            EXPECT_EQ(tela.caixas[i].estilo, c.estilo);
            EXPECT_EQ(tela.caixas[i].titulo, c.titulo);
        }
        // A failed start must not leave the hourglass on.
        EXPECT_FALSE(tela.ampulheta);
        EXPECT_EQ(Estado().toStdString(), antes.toStdString());
        EXPECT_FALSE(QFileInfo::exists(pasta->arquivo("Declaracoes Gravadas")));
        // Undone before the next case: the other session's lock, the lowered privileges and the
        // replaced lock calls would each spoil the folder or the start that follows.
        outraInstancia.reset();
        outroUsuario.reset();
        Chamadas_Trava = Chamadas_Trava_Sistema();
    }
}

TEST_F(Inicio, MaquinaCertaChegaAJanelaCarregada) {
    // Rows 1 and 2 name each other in In_Decla_Excluida, row 4 has operation 1 and row 3 has
    // nothing pending. The start has to bring these four rows down to two.
    AlteraBanco("Insert into DECLARACAO (In_Declaracao, Nu_CNPJ, In_Operacao, In_Decla_Excluida) "
                "VALUES(1, '11222333000181', 999, 2), (2, '11222333000181', 2, 1), "
                "(3, '33000167000101', 0, 0), (4, '60701190000104', 1, 0)");
    // Takes two municipalities away so that the start has something to add; the others must not be
    // added twice.
    AlteraBanco("Delete from CB_MUNICIPIO Where Co_Municipio In ('1178', '1186')");
    // Any value but 0 would do: it shows that the start clears the current declaration.
    Declaracao_Atual.In_Declaracao = 7;

    ASSERT_EQ(Inicia(), 0) << tela.Textos().join("|").toStdString();

    EXPECT_TRUE(tela.caixas.isEmpty());
    EXPECT_EQ(PastaPrograma, pasta->caminho());
    // The system reports the current folder with links resolved, so the path is compared in its
    // canonical form.
    EXPECT_EQ(QDir::currentPath(), QDir(pasta->caminho()).canonicalPath());
    EXPECT_EQ(Arquivo_Ajuda, pasta->arquivo("VORN2009V21.chm"));
    EXPECT_EQ(Declaracao_Atual.In_Declaracao, 0);
    EXPECT_EQ(Versao_Programa, QStringLiteral("210"));
    EXPECT_EQ(VersaoBanco, QStringLiteral("VORN2009V21210"));
    EXPECT_EQ(Reserva_Header, QStringLiteral("   "));
    EXPECT_EQ(Data_Versao, QStringLiteral("22/09/2009"));
    EXPECT_EQ(AnoCalendarioAtual, QStringLiteral("2008"));
    EXPECT_EQ(AnoExercicioAtual, QStringLiteral("2009"));
    EXPECT_EQ(Modo_Edicao, QStringLiteral("Edicao"));
    // Index 1 to 12 is the month itself; 0 holds the December before and 13 the January after, so
    // a month minus or plus one needs no wrap. Names are filled with blanks on the left to 9
    // characters: "Março" has 5 and gets 4.
    EXPECT_EQ(Meses[0], QStringLiteral(" Dezembro"));
    EXPECT_EQ(Meses[3], QStringLiteral("    Março"));
    EXPECT_EQ(Meses[13], QStringLiteral("  Janeiro"));
    for (const QString& m : Meses)
        EXPECT_EQ(m.size(), 9);

    // Recovery ran before the count: the pair 1/2 settled on row 2, row 4 deleted.
    EXPECT_EQ(declaracoes, 2);
    EXPECT_EQ(Banco_Dados.Valor("Select Count(*) from DECLARACAO").toInt(), 2);
    EXPECT_EQ(
        Banco_Dados.Valor("Select In_Operacao from DECLARACAO Where In_Declaracao = 2").toInt(), 0);

    EXPECT_EQ(Tab_Fichas.size(), Ult_Tab_Fichas + 2);
    EXPECT_TRUE(QFileInfo(pasta->arquivo("Declaracoes Gravadas")).isDir());

    // Only the two missing municipalities were added, code, name and UF in place.
    EXPECT_EQ(Banco_Dados
                  .Valor("Select Count(*) from CB_MUNICIPIO Where Co_Municipio In "
                         "('1178', '1184', '1186', '1188')")
                  .toInt(),
              4);
    EXPECT_EQ(
        Banco_Dados
            .Valor(
                "Select No_Municipio || '/' || Co_Uf from CB_MUNICIPIO Where Co_Municipio = '1186'")
            .toString(),
        QStringLiteral("ITANHANGA/MT"));
    // Running the update once more adds nothing: it may be called on a table that is already
    // complete.
    const int municipios = Banco_Dados.Valor("Select Count(*) from CB_MUNICIPIO").toInt();
    Atualiza_Municipios();
    EXPECT_EQ(Banco_Dados.Valor("Select Count(*) from CB_MUNICIPIO").toInt(), municipios);

    // A second start while this one runs is refused.
    TelaGravada outra;
    // A screen of its own keeps the refusal's box apart from those of the first start.
    DefineTela(&outra);
    // The lock is held by this same process, and the second start is refused all the same.
    EXPECT_NE(Inicia_Programa(ambiente, pasta->caminho()), 0);
    ASSERT_EQ(outra.caixas.size(), 1);
    EXPECT_EQ(outra.caixas[0].texto,
              QStringLiteral("Já existe uma seção aberta para o aplicativo. "));
}

// Two users of one program folder: the lock's file that the first one's start made,
// under a mask that keeps new files to their owner, is one the other user's start reads
// and locks.
TEST_F(Inicio, TravaFeitaPorUmUsuarioServeAoOutro) {
    // Under this mask a file created with 0644 would end up as 0600, so the 0644 checked below has
    // to be set by the start itself. The mask goes back right after the start, ahead of the
    // assertion that may leave the test.
    const mode_t mascara = ::umask(077);
    const int saida = Inicia_Programa(ambiente, pasta->caminho());
    ::umask(mascara);
    ASSERT_EQ(saida, 0) << tela.Textos().join("|").toStdString();
    // Releasing the lock leaves its file in the folder, which is what the other user's start will
    // meet.
    Libera_Instancia();
    const QByteArray nome = QFile::encodeName(Trava());
    struct stat s {};
    ASSERT_EQ(::stat(nome.constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 07777, 0644u);
    // The other user's start, where this one can give the file away.
    if (::chown(nome.constData(), 65534, 65534) != 0)
        return;
    // Made only after the file was given away, which needs the privileges dropped here. Mode 0644
    // lets others only read, so the second start has to manage without writing to the file.
    teste::SemPrivilegiosDeArquivos outroUsuario;
    EXPECT_EQ(Inicia_Programa(ambiente, pasta->caminho()), 0) << tela.Textos().join("|").toStdString();
    EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join("|").toStdString();
}

// Two users of one program folder who share its database, open to the folder's group
// (0664, both of them members) or to every user (0666), under masks that keep the writing
// of new files to their owner (022). The first user's start, whose compaction puts a new
// file in the database's place, leaves it as shared as it was, and the second user's start
// and main window work on it. Where the test cannot be another user (not root), this
// user's start and what it leaves.
TEST_F(Inicio, BancoCompartilhadoSegueCompartilhadoDepoisDaPartida) {
    // Only root can take on other users and give files to the group. Without it the loop still
    // runs one start for each case.
    const bool root = ::geteuid() == 0;
    const gid_t grupo = 4242;
    // The folder's mode matters as much as the database's: to put the compacted file in place a
    // user needs to write in the folder, which 0775 gives to the group and 0777 to everyone.
    const struct {
        const char* nome;
        mode_t pasta;
        mode_t banco;
        bool doGrupo;
    } casos[] = {{"do grupo", 0775, 0664, true}, {"de todos", 0777, 0666, false}};
    // Under 022 a file created with 0664 or 0666 comes out as 0644. The sharing survives
    // compaction only if the start gives the new file the old one's mode.
    const mode_t mascara = ::umask(022);
    // A guard and not a plain call at the end, because a failed ASSERT leaves the test early and
    // the mask belongs to the whole process.
    const auto volta = qScopeGuard([mascara] { ::umask(mascara); });
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        pasta = std::make_unique<teste::PastaPrograma>();
        QFile ajuda(pasta->arquivo(QStringLiteral("VORN2009V21.chm")));
        ASSERT_TRUE(ajuda.open(QIODevice::WriteOnly));
        ajuda.write("ITSF");
        ajuda.close();
        const QByteArray dir = QFile::encodeName(pasta->caminho()), banco = QFile::encodeName(pasta->banco());
        if (root && c.doGrupo) {
            ASSERT_EQ(::chown(dir.constData(), 0, grupo), 0);
            ASSERT_EQ(::chown(banco.constData(), 0, grupo), 0);
        }
        // chmod is not subject to the mask, so the folder and the database get exactly the modes
        // in the table.
        ASSERT_EQ(::chmod(dir.constData(), c.pasta), 0);
        ASSERT_EQ(::chmod(banco.constData(), c.banco), 0);
        struct stat antes {}, depois {};
        ASSERT_EQ(::stat(banco.constData(), &antes), 0);
        // Each user with a group of its own, and the folder's where it is shared with it.
        const auto inicia = [&](uid_t usuario) {
            // Lasts until the lambda returns, so the start, the closing of the database and the
            // release of the lock all run as this user.
            const teste::ComoOutroUsuario como(usuario, usuario, c.doGrupo ? std::vector<gid_t>{grupo}
                                                                           : std::vector<gid_t>{});
            EXPECT_EQ(como.Ativo(), root);
            tela = TelaGravada();
            declaracoes = -1;
            const int saida = Inicia();
            // Each run ends with nothing open and no lock held; otherwise the next user's start
            // would be refused as a second session.
            Banco_Dados.Close();
            Area_Trabalho = db::AreaTrabalho();
            Libera_Instancia();
            return saida;
        };
        // As root the database still belongs to user 0 here, so the first user already reaches it
        // through the group's or everyone's permission.
        ASSERT_EQ(inicia(4243), 0) << tela.Textos().join("|").toStdString();
        ASSERT_EQ(::stat(banco.constData(), &depois), 0);
        // Another inode proves that a new file took the name. Without this the mode and group
        // checks below could pass on a file nobody touched.
        EXPECT_NE(depois.st_ino, antes.st_ino) << "the compaction put no file in place";
        EXPECT_EQ(depois.st_mode & 07777, c.banco);
        if (c.doGrupo) {
            EXPECT_EQ(depois.st_gid, antes.st_gid);
        }
        if (!root)
            continue;
        // The file in place was made by user 4243. User 4244 does not own it and can only work on
        // it through the sharing that was kept.
        EXPECT_EQ(inicia(4244), 0) << tela.Textos().join("|").toStdString();
        EXPECT_TRUE(tela.caixas.isEmpty()) << tela.Textos().join("|").toStdString();
        EXPECT_GE(declaracoes, 0);
    }
    // The skip comes last, so the checks of the first user's start have already run and would have
    // been reported.
    if (!root)
        GTEST_SKIP() << "not root: no second user to start the program";
}

// The help file copied with its name in capitals (from a medium that keeps no case) is
// the help file the program opens.
TEST_F(Inicio, ArquivoDeAjudaEmMaiusculasEOQueSeAbre) {
    // Only the case of the extension changes. On a file system that tells case apart the usual
    // name no longer exists, and Arquivo_Ajuda must hold the name as it is on disk.
    ASSERT_TRUE(QFile::rename(pasta->arquivo("VORN2009V21.chm"), pasta->arquivo("VORN2009V21.CHM")));
    ASSERT_EQ(Inicia(), 0) << tela.Textos().join("|").toStdString();
    EXPECT_EQ(Arquivo_Ajuda, pasta->arquivo("VORN2009V21.CHM"));
}

TEST_F(Inicio, TelaEstreitaAvisaESegue) {
    const QString aviso =
        QStringLiteral("É recomendável que o monitor de vídeo esteja configurado para: \r\n"
                       "    Resolução de 800 x 600 pixels (fontes pequenas) e, no mínimo, "
                       "com 256 cores.");
    // The limit is 800: at that width there is no box, one pixel less gives one. The start goes on
    // either way.
    for (const auto& [largura, avisos] : {std::pair{800, 0}, {799, 1}}) {
        SCOPED_TRACE(largura);
        tela = TelaGravada();
        ambiente.largura = largura;
        ASSERT_EQ(Inicia_Programa(ambiente, pasta->caminho()), 0);
        ASSERT_EQ(tela.caixas.size(), avisos);
        if (avisos) {
            EXPECT_EQ(tela.caixas[0].texto, aviso);
            // The box has the critical style although it only warns; the status 0 above is what
            // tells it from a failure.
            EXPECT_EQ(tela.caixas[0].estilo, vbCritical);
        }
        // Both widths use the same folder, so without the release the second start would be
        // refused.
        Libera_Instancia();
    }
}

// A read that the disk fails (EIO) while the start-up checks the database, at reads
// spread over the whole check: the program ends with the disk's number and words, never
// calling the database damaged. A damaged file is the "database corrupt" case above.
TEST_F(Inicio, LeituraQueODiscoFalhaNaVerificacaoDizODisco) {
    // Repara_Banco is called here without the start-up before it, so the two globals that say
    // where the database is have to be set by hand.
    PastaPrograma = pasta->caminho();
    Arquivo_Banco = QLatin1String(NomeArquivoBanco);
    teste::VfsFalha vfs;
    // A first run with nothing failing counts the reads of a whole check; the runs below then
    // choose which of them fails.
    vfs.Conta();
    ASSERT_EQ(Repara_Banco(), 0) << tela.Textos().join("|").toStdString();
    const int leituras = vfs.Contagem(teste::VfsFalha::Leitura);
    // With more than 20 reads the 16 positions chosen below are all different.
    ASSERT_GT(leituras, 20);
    const int vezes = 16;
    int falhas = 0;
    for (int i = 0; i < vezes; ++i) {
        // Spreads the runs from the first read to the last, both included: with 31 reads k is 1,
        // 3, 5 and so on up to 31.
        const int k = 1 + i * (leituras - 1) / (vezes - 1);
        SCOPED_TRACE(testing::Message() << "leitura " << k << " de " << leituras);
        tela = TelaGravada();
        vfs.ArmaLeituraDoSistema(k, EIO);
        const int saida = Repara_Banco();
        // Disarmed before anything else is done, so that no later read fails by accident.
        vfs.Desarma();
        if (saida == 0)
            continue; // a read the engine does without
        ++falhas;
        // One box even though the failure may come at any stage of the check; it must carry
        // ErroDisco and not the number for a damaged file.
        ASSERT_EQ(tela.caixas.size(), 1);
        EXPECT_TRUE(tela.caixas[0].texto.startsWith(
            QStringLiteral("Não foi possível reparar o Banco de Dados!\rErro numero: %1\r").arg(db::ErroDisco)))
            << tela.caixas[0].texto.toStdString();
        EXPECT_TRUE(tela.caixas[0].texto.contains(QStringLiteral("Erro de leitura ou gravação no disco")))
            << tela.caixas[0].texto.toStdString();
        EXPECT_FALSE(tela.caixas[0].texto.contains(QStringLiteral("danificado")));
    }
    // Keeps the test from passing on nothing: more than 8 of the 16 runs must really have ended in
    // a failure.
    EXPECT_GT(falhas, vezes / 2);
    // A check that fails closes its connection, opened through this file system.
    vfs.ArmaLeituraDoSistema(1, EIO, true);
    EXPECT_NE(Repara_Banco(), 0);
}

// A damaged database at start-up, its header or a page of a table's tree: the box says
// so in the catalogue's words, never in the engine's lines ("*** in database main ***")
// nor with the file's path.
TEST_F(Inicio, BancoDanificadoDitoNasPalavrasDoCatalogo) {
    PastaPrograma = pasta->caminho();
    Arquivo_Banco = QLatin1String(NomeArquivoBanco);
    // Finds where a table's tree begins in the file, so that the damage hits a page the check has
    // to read.
    const auto pagina = [this](const char* tabela) {
        db::Banco b = pasta->abre();
        const qint64 raiz =
            b.Valor(QStringLiteral("Select rootpage From sqlite_master Where name = ?"), {QLatin1String(tabela)})
                .toLongLong();
        // SQLite numbers its pages from 1: with pages of 4096 bytes, root page 3 begins at byte
        // 8192.
        return (raiz - 1) * b.Valor(QStringLiteral("PRAGMA page_size")).toLongLong();
    };
    const struct {
        const char* dano;
        qint64 posicao;
        int tamanho;
    } casos[] = {
        {"cabeçalho", 100, 4096},
        {"página de uma tabela", pagina("DECLARACAO"), 64},
    };
    // The sound bytes are read once, before any damage, and each case writes them back first, so
    // the damages do not add up.
    const QByteArray original = [this] {
        QFile f(pasta->banco());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(original.isEmpty());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dano);
        {
            // The inner block closes the file, and so flushes it, before the repair opens it.
            QFile f(pasta->banco());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(original), original.size());
            ASSERT_TRUE(f.seek(c.posicao));
            // 64 bytes at the start of a page are enough to cover the header of that tree page;
            // the other case ruins what follows the file's header.
            ASSERT_EQ(f.write(QByteArray(c.tamanho, '\xEE')), c.tamanho);
        }
        tela = TelaGravada();
        EXPECT_NE(Repara_Banco(), 0);
        ASSERT_EQ(tela.caixas.size(), 1);
        // The whole text is compared, so a line of the engine or a path added after the sentence
        // would fail.
        EXPECT_EQ(tela.caixas[0].texto,
                  QStringLiteral("Não foi possível reparar o Banco de Dados!\rErro numero: %1\r"
                                 "O banco de dados está danificado.")
                      .arg(db::ErroBancoCorrompido));
    }
}

TEST_F(Inicio, CompactacaoInterrompidaDeixaOBancoCompleto) {
    AlteraBanco("Insert into DECLARACAO (Nu_CNPJ) VALUES('11222333000181'), ('33000167000101')");
    // A copy left half written by a compaction that stopped: it is discarded.
    QFile resto(pasta->arquivo("NwVORN2009V21.MDB"));
    ASSERT_TRUE(resto.open(QIODevice::WriteOnly));
    // Only the words a SQLite file begins with, and nothing after them: enough to look like a copy
    // that was begun, useless as a database.
    resto.write("SQLite format 3");
    resto.close();

    ASSERT_EQ(Inicia(), 0) << tela.Textos().join("|").toStdString();
    // The name is free again, so the old remains are gone and the new copy has taken the
    // database's name.
    EXPECT_FALSE(QFileInfo::exists(pasta->arquivo("NwVORN2009V21.MDB")));
    EXPECT_EQ(declaracoes, 2);
}

TEST_F(Inicio, CompactacaoQueFalhaNaoTocaOBanco) {
    const struct {
        const char* obstaculo;
        // Puts the obstacle at the path of the compacted copy and tells whether that worked.
        std::function<bool(const QString&)> poe;
    } casos[] = {
        // Found before the copy is begun: it can be neither removed nor written.
        {"a folder in the way of the compacted copy",
         [](const QString& copia) { return QDir().mkpath(copia + QStringLiteral("/ocupada")); }},
        // Not seen as a file, so the copy is begun beside the check, and it fails there.
        {"a link into a missing folder at the compacted copy's name",
         [](const QString& copia) { return QFile::link(QStringLiteral("ausente/nada"), copia); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.obstaculo);
        pasta = std::make_unique<teste::PastaPrograma>();
        QFile ajuda(pasta->arquivo(QStringLiteral("VORN2009V21.chm")));
        ASSERT_TRUE(ajuda.open(QIODevice::WriteOnly));
        ajuda.close();
        tela = TelaGravada();
        AlteraBanco("Insert into DECLARACAO (Nu_CNPJ) VALUES('11222333000181'), ('33000167000101')");
        ASSERT_TRUE(c.poe(pasta->arquivo("NwVORN2009V21.MDB")));
        // Taken with the obstacle already in place: a failed start has to leave that as it was
        // too, along with the database.
        const QString antes = Estado();

        EXPECT_NE(Inicia(), 0);
        ASSERT_EQ(tela.caixas.size(), 1);
        EXPECT_TRUE(tela.caixas[0].texto.startsWith(
            QStringLiteral("Não foi possível reparar o Banco de Dados!\rErro numero: ")));
        Banco_Dados.Close();
        Libera_Instancia();
        EXPECT_EQ(Estado().toStdString(), antes.toStdString());
        // The rows are counted on the file itself, through a new connection, and not through
        // anything the start left in memory.
        EXPECT_EQ(pasta->abre().Valor("Select Count(*) from DECLARACAO").toInt(), 2);
    }
}

// A sync that fails at start-up, of the compacted copy or as the copy takes the
// database's name: the start either goes on or ends with the repair's message and the
// folder as it was; no copy is left behind either way.
TEST_F(Inicio, SincroniaQueFalhaNaoDeixaACopiaCompactada) {
    // The rows are written here, before a VfsFalha exists, so the syncs of this preparation are
    // neither counted nor made to fail.
    const auto prepara = [this] {
        pasta = std::make_unique<teste::PastaPrograma>();
        QFile ajuda(pasta->arquivo(QStringLiteral("VORN2009V21.chm")));
        ASSERT_TRUE(ajuda.open(QIODevice::WriteOnly));
        ajuda.write("ITSF");
        ajuda.close();
        tela = TelaGravada();
        AlteraBanco("Insert into DECLARACAO (Nu_CNPJ) VALUES('11222333000181'), ('33000167000101')");
    };
    // Runs the first stage of the start only, and always closes and releases, so that a success
    // and a failure leave the same conditions for the checks.
    const auto inicia = [this] {
        const int saida = Inicia_Programa(ambiente, pasta->caminho());
        Banco_Dados.Close();
        Libera_Instancia();
        return saida;
    };
    int sincronias = 0;
    {
        prepara();
        // The inner block ends the counting file system before the loop builds its own.
        teste::VfsFalha vfs;
        vfs.Conta();
        ASSERT_EQ(inicia(), 0) << tela.Textos().join("|").toStdString();
        sincronias = vfs.Contagem(teste::VfsFalha::Sincronia);
    }
    // The copy's own sync and the one before it takes the name, at least.
    ASSERT_GE(sincronias, 2);
    // Fails each counted sync in turn, one per run: with 3 syncs there are 3 runs, failing the
    // first, the second and the third.
    for (int k = 1; k <= sincronias; ++k) {
        SCOPED_TRACE(k);
        prepara();
        const QString antes = Estado();
        int saida = 0;
        {
            teste::VfsFalha vfs;
            vfs.Arma(teste::VfsFalha::Sincronia, k, SQLITE_IOERR_FSYNC);
            saida = inicia();
        }
        EXPECT_FALSE(QFileInfo::exists(pasta->arquivo("NwVORN2009V21.MDB")));
        // A failed sync need not end the start. Only when it does must there be a box and an
        // unchanged folder; the missing copy and the two rows are checked in both outcomes.
        if (saida != 0) {
            ASSERT_EQ(tela.caixas.size(), 1);
            EXPECT_TRUE(tela.caixas[0].texto.startsWith(
                QStringLiteral("Não foi possível reparar o Banco de Dados!\rErro numero: ")));
            EXPECT_EQ(Estado().toStdString(), antes.toStdString());
        }
        EXPECT_EQ(pasta->abre().Valor("Select Count(*) from DECLARACAO").toInt(), 2);
    }
}

// The parallel copy that fails, whatever it throws: its failure comes out of the wait
// for it with the copy already removed, and a copy given up (on purpose or as its owner
// goes) is removed without any failure leaving the owner.
TEST(CopiaParalelaTeste, CopiaQueFalhaNuncaFicaNemEscapaDoDono) {
    // Covers the types a copy may throw, from the program's own error to one that is not derived
    // from std::runtime_error, each with three ways for the owner to finish. An exception that
    // left the thread uncaught would end the whole process, so reaching the checks is part of the
    // result.
    const struct {
        const char* falha;
        std::function<void()> lanca;
    } falhas[] = {
        {"db::Erro", [] { throw db::Erro(db::ErroMotor, QStringLiteral("disco")); }},
        {"std::runtime_error", [] { throw std::runtime_error("outra"); }},
        {"std::bad_alloc", [] { throw std::bad_alloc(); }},
    };
    // The owner waits for the copy, gives it up, or just goes out of scope; with three failures
    // this makes nine runs.
    enum Fim { Espera, Desiste, Acaba };
    for (const auto& f : falhas)
        for (const Fim fim : {Espera, Desiste, Acaba}) {
            SCOPED_TRACE(std::string(f.falha) + " " + std::to_string(int(fim)));
            teste::PastaTemporaria pasta;
            const QString novo = pasta.arquivo(QStringLiteral("Nw.db"));
            {
                // The inner block destroys the copy before the last check. For Acaba the
                // destructor is the only thing that ends the work and removes the file.
                CopiaParalela copia;
                // The function uses novo and f by reference from the parallel work; both are
                // declared outside the block and outlive copia.
                copia.Comeca(novo, [&] {
                    // Writes a piece before it throws, so that there is a file to remove.
                    QFile escrito(novo);
                    if (escrito.open(QIODevice::WriteOnly))
                        escrito.write("SQLite format 3");
                    escrito.close();
                    f.lanca();
                });
                // Must hold however far the parallel work has got, even if it has thrown already:
                // the copy counts as being written until its owner ends it.
                ASSERT_TRUE(copia.Escrevendo());
                if (fim == Espera) {
                    // The failure kept from the parallel work comes out here, and the file must be
                    // gone while copia still exists, not only after its destructor.
                    EXPECT_ANY_THROW(copia.Conclui());
                    EXPECT_FALSE(QFileInfo::exists(novo));
                } else if (fim == Desiste) {
                    EXPECT_NO_THROW(copia.Descarta());
                }
            }
            EXPECT_FALSE(QFileInfo::exists(novo));
        }
}

// The folder of the written declarations that cannot be made: the start-up ends saying
// what failed, in the catalogue's words.
TEST_F(Inicio, PastaDeDeclaracoesGravadasQueNaoPodeSerCriadaDizPorque) {
    {
        teste::SaidaFalha saida;
        // Makes the first creation of a folder fail as a full disk would; the end of the block
        // takes the failure away again.
        saida.Arma(teste::SaidaFalha::CriacaoPasta, 1, ENOSPC);
        EXPECT_EQ(Inicia(), SaidaFalhaInicio);
        // Makes sure the start ended because of the planned failure and not for some other reason.
        EXPECT_TRUE(saida.Falhou());
    }
    // Opened again so that the expected words are composed on an open database, whatever the
    // failed start left behind.
    Banco_Dados.Close();
    Banco_Dados = pasta->abre();
    EXPECT_EQ(tela.Textos(),
              QStringList{QStringLiteral("Não foi possível criar a pasta ") +
                          pasta->arquivo(QStringLiteral("Declaracoes Gravadas")) +
                          QStringLiteral(".\n\n") + Compoe_Mensagem(QStringLiteral("990061"))});
    EXPECT_FALSE(QFileInfo::exists(pasta->arquivo("Declaracoes Gravadas")));
}

TEST_F(Inicio, PastaDeDeclaracoesGravadasExistenteFicaComoEsta) {
    // The folder and a declaration in it exist before the start, which must accept the folder and
    // not empty it.
    ASSERT_TRUE(QDir(pasta->caminho()).mkpath("Declaracoes Gravadas"));
    QFile entregue(pasta->arquivo("Declaracoes Gravadas/11222333000181-VORN-2009-2008-ORIGI.dec"));
    ASSERT_TRUE(entregue.open(QIODevice::WriteOnly));
    entregue.write("HEADER");
    entregue.close();

    ASSERT_EQ(Inicia(), 0);
    EXPECT_TRUE(QFileInfo::exists(entregue.fileName()));
    // Exactly one file: the one written above is kept and the start has added none of its own.
    EXPECT_EQ(QDir(pasta->arquivo("Declaracoes Gravadas")).entryList(QDir::Files).size(), 1);
}

} // namespace
