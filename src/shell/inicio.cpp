#include "shell/inicio.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "data/marcadores.h"
#include "platform/arquivo/arquivo_novo.h"
#include "platform/db/erro_motor.h"
#include "shell/copia_paralela.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/registros.h"
#include "shell/tela.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QDebug>

#include <cerrno>
#include <future>
#include <optional>
#include <utility>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QString Versao_Programa;
QString Reserva_Header;
QString Data_Versao;
QString Arquivo_Ajuda;
int No_Corrente = 0;
std::array<QString, 14> Meses;

namespace {

int Abre_Sistema(const char* caminho, int modo, mode_t permissoes) { return ::open(caminho, modo, permissoes); }

} // namespace

ChamadasTrava Chamadas_Trava_Sistema() {
    return {Abre_Sistema, ::flock};
}
ChamadasTrava Chamadas_Trava = Chamadas_Trava_Sistema();

namespace {

// The session's hold on the program folder: the lock's file, open with the system's lock
// on it, until the process ends (-1: none).
int TravaInstancia = -1;

const QChar LF = QLatin1Char('\n');
const QString CRLF = QStringLiteral("\r\n");

// The repair's connection, kept for the compaction that follows it.
db::Banco BancoReparado;

// Default pointer, then the messages in turn; the program ends. The start has not taken
// the folder's lock, or has let it go.
int Recusa(const QStringList& textos, int estilo = vbCritical, const QString& titulo = Titulo_Aplicativo) {
    TelaAtual().Ampulheta(false);
    for (const QString& texto : textos)
        TelaAtual().Caixa(texto, estilo, titulo);
    return SaidaFalhaInicio;
}

// The end of a start once it may hold the folder's lock: the lock goes before the first
// box (Encerra_Partida).
int Encerra(const QStringList& textos, int estilo = vbCritical, const QString& titulo = Titulo_Aplicativo) {
    Encerra_Partida();
    return Recusa(textos, estilo, titulo);
}

int Encerra(const QString& texto, int estilo = vbCritical, const QString& titulo = Titulo_Aplicativo) {
    return Encerra(QStringList{texto}, estilo, titulo);
}

int EncerraPastaInvalida() {
    return Encerra(
        QStringLiteral("O programa VORN 2009 não pode ser executado a partir do diretório ") +
        PastaPrograma + QStringLiteral(" .") + LF +
        QStringLiteral("Instale novamente o programa num diretório válido."));
}

// A failure of the check or of the compaction, as the box tells it: its number and what
// happened in the catalogue's words (a damaged file, the disk, a lock), never the
// engine's lines or the file's path, which go to the log.
struct FalhaReparo {
    int numero = 0;
    QString texto;
};

FalhaReparo Falha_Do_Reparo(const db::Erro& e) {
    const bool dano = e.Number() == db::ErroBancoCorrompido;
    if (dano || db::EDoMotor(e))
        qWarning().noquote() << QStringLiteral("Banco de dados: erro %1: %2").arg(e.Number()).arg(e.Description());
    // Damage found by the layer (a file that is no database, rows without their parent)
    // is told as the engine's damage is.
    return {e.Number(), dano ? Motivo_Da_Falha(db::ErroDoMotor(db::ErroBancoCorrompido, e.Description()))
                             : Motivo_Da_Falha(e)};
}

int EncerraFalhaBanco(const FalhaReparo& f) {
    return Encerra(QStringLiteral("Não foi possível reparar o Banco de Dados!") +
                   QLatin1Char('\r') + QStringLiteral("Erro numero: ") +
                   QString::number(f.numero) + QLatin1Char('\r') + f.texto);
}

QString CaminhoPrograma(const QString& nome) {
    return Inclui_Barra(PastaPrograma) + nome;
}

// Whether the system refuses a file to this user, or the folder's medium is read-only.
bool Recusado(int erro) {
    return erro == EACCES || erro == EPERM || erro == EROFS;
}

// Whether the system refuses to make a file in the folder (its rights, a read-only
// medium or share). Any other failure of the trial is the disk's, which the repair and
// the compaction that follow report in their words.
bool Pasta_Recusa_Gravacao(const QString& pasta) {
    QByteArray modelo = QFile::encodeName(QDir(pasta).filePath(QStringLiteral(".VORN2009V21.gravacao-XXXXXX")));
    const int fd = ::mkstemp(modelo.data());
    if (fd < 0)
        return Recusado(errno);
    ::close(fd);
    ::unlink(modelo.constData());
    return false;
}

QString PastaSemGravacao() {
    return QStringLiteral("Não é permitido gravar na pasta do programa:") + LF + PastaPrograma + LF +
           QStringLiteral("Verifique se é permitido gravar nessa pasta e abra o programa novamente.");
}

// Why the start cannot hold the lock: what happened to the lock's file, the file, and
// what the user can do.
int RecusaTrava(const QString& oque, const QString& arquivo, const QString& remedio) {
    return Recusa({oque + QLatin1Char(':') + LF + arquivo + LF + remedio});
}

// Takes the program folder's lock for the rest of the process: 0, or the program's exit
// after a box that says why it cannot (a session that holds it, or a lock's file that
// cannot be made, read or locked).
//
// The lock is the system's own (flock) on one file, held on its open descriptor: the
// system gives it to one open file at a time, and lets it go as the process ends,
// however it ends. The file is made once and never removed nor replaced, so that every
// start locks the same file: of starts at once, or after a session that was killed,
// the first to lock it runs and every other finds it held. There is no taking over: a
// lock no process holds is free.
//
// The file is opened for writing where this user may: a network file system (NFS) keeps
// this lock as a lock of the whole file, which it grants only on a file open for writing.
// Where the user may only read it (another user's file), it is opened to read, which
// the system's own lock needs no more.
int Toma_Trava(const QString& arquivo) {
    const QByteArray nome = QFile::encodeName(arquivo);
    // No link followed, no wait on a pipe of that name, not handed to the programs this
    // one runs (which would keep the folder locked after the session).
    const auto abre = [&nome](int modo, mode_t permissoes) {
        return Chamadas_Trava.abre(nome.constData(), modo | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, permissoes);
    };
    int fd = -1;
    bool existia = false;
    int erroEscrita = 0; // why the file could not be opened for writing (0: it was)
    for (;;) {
        existia = false;
        erroEscrita = 0;
        fd = abre(O_RDWR | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            // Readable by every user of the folder whatever this one's mask, writable by
            // those the mask lets write: each user's start must lock this file too.
            // Where that fails, the other user's start says it cannot read the file.
            struct stat feito {};
            if (::fstat(fd, &feito) == 0)
                (void)::fchmod(fd, (feito.st_mode & 0777) | 0444);
            break;
        }
        if (errno != EEXIST)
            break;
        existia = true;
        fd = abre(O_RDWR, 0);
        if (fd < 0 && Recusado(errno)) {
            erroEscrita = errno;
            fd = abre(O_RDONLY, 0);
        }
        // Removed between the two (by hand): made again.
        if (fd >= 0 || errno != ENOENT)
            break;
    }
    const int erro = errno;
    struct stat s {};
    const bool arquivoComum = fd >= 0 ? ::fstat(fd, &s) == 0 && S_ISREG(s.st_mode)
                                      : ::lstat(nome.constData(), &s) != 0 || S_ISREG(s.st_mode);
    if (!arquivoComum) {
        if (fd >= 0)
            ::close(fd);
        return RecusaTrava(QStringLiteral("No lugar do arquivo de trava do programa há uma pasta ou outro "
                                          "item que não é um arquivo"),
                           arquivo, QStringLiteral("Retire ou renomeie esse item e abra o programa novamente."));
    }
    const QString deOutroUsuario = QStringLiteral("Ele pode ser de outro usuário. Se ninguém estiver usando o "
                                                  "programa nessa pasta, apague esse arquivo e abra o programa "
                                                  "novamente.");
    if (fd < 0) {
        const bool recusado = Recusado(erro);
        if (recusado && !existia)
            return Recusa({PastaSemGravacao()});
        if (recusado)
            return RecusaTrava(QStringLiteral("Não é permitido ler o arquivo de trava do programa"), arquivo,
                               deOutroUsuario);
        const plataforma::FalhaGravacao f = plataforma::Falha_Do_Sistema(erro, true, arquivo);
        return RecusaTrava(QStringLiteral("Não foi possível criar ou abrir o arquivo de trava do programa"), arquivo,
                           Texto_Erro_Arquivo(f.numero, f.descricao));
    }
    if (Chamadas_Trava.trava(fd, LOCK_EX | LOCK_NB) != 0) {
        const int erroTrava = errno;
        ::close(fd);
        if (erroTrava == EWOULDBLOCK)
            return Recusa({QStringLiteral("Já existe uma seção aberta para o aplicativo. ")},
                          vbInformation + vbSystemModal, QStringLiteral("VORN 2009 - Queltara."));
        // A file system that locks only a file open for writing, which this user may
        // only read: the folder's medium, or the file, refuses the writing.
        if (erroTrava == EBADF && erroEscrita == EROFS)
            return Recusa({PastaSemGravacao()});
        if (erroTrava == EBADF && erroEscrita != 0)
            return RecusaTrava(QStringLiteral("Não é permitido gravar no arquivo de trava do programa, que o sistema "
                                              "de arquivos dessa pasta só trava aberto para gravação"),
                               arquivo, deOutroUsuario);
        const plataforma::FalhaGravacao f = plataforma::Falha_Do_Sistema(erroTrava, true, arquivo);
        return RecusaTrava(QStringLiteral("Não foi possível travar o arquivo de trava do programa"), arquivo,
                           Texto_Erro_Arquivo(f.numero, f.descricao) + LF +
                               QStringLiteral("O sistema de arquivos dessa pasta pode não permitir travas: instale "
                                              "o programa numa pasta de um disco local."));
    }
    TravaInstancia = fd;
    return 0;
}

// The program folder's file of that name, whatever the case of its name; empty when
// there is none.
QString ArquivoPrograma(const QString& nome) {
    if (QFileInfo::exists(CaminhoPrograma(nome)))
        return CaminhoPrograma(nome);
    const QStringList achados = QDir(PastaPrograma).entryList({nome}, QDir::Files | QDir::Hidden);
    return achados.isEmpty() ? QString() : CaminhoPrograma(achados.first());
}

QString Ajusta4(const QString& s) {
    return s.left(4).leftJustified(4, QLatin1Char(' '));
}

const QString NomeCopiaCompactada = QStringLiteral("NwVORN2009V21.MDB");

// The workspace the compaction begins with.
struct Workspace {
    Resultado resultado;
    db::AreaTrabalho area;
};

Workspace CriaWorkspace(const QString& pasta, const QString& usuario, const QString& senha) {
    Workspace w;
    w.resultado = Cria_Workspace(pasta, QLatin1String(NomeArquivoGrupo), usuario, senha, w.area);
    return w;
}

// The integrity check of the database, on the connection the compaction may use.
std::optional<FalhaReparo> ConfereBanco() {
    BancoReparado.Close();
    try {
        BancoReparado = db::Banco::AbreParaReparo(CaminhoPrograma(Arquivo_Banco));
        BancoReparado.ConfereIntegridade();
    } catch (const db::Erro& e) {
        BancoReparado.Close();
        return Falha_Do_Reparo(e);
    }
    return std::nullopt;
}

// The compaction: the copy written by the compaction's turn, or here when none was.
int Compacta(Workspace w, CopiaParalela* copia = nullptr) {
    db::Banco origem = std::exchange(BancoReparado, db::Banco());
    const bool escrita = copia && copia->Escrevendo();
    // Without a workspace the folder stays as it was: the copy goes too.
    if (!w.resultado.ok() && escrita)
        copia->Descarta();
    if (w.resultado.numero == db::ErroGrupoAusente) {
        origem.Close();
        return Encerra(w.resultado.descricao);
    }
    // Without a workspace the database is not touched; its opening reports why.
    if (!w.resultado.ok())
        return 0;
    Area_Trabalho = w.area;

    const QString banco = CaminhoPrograma(Arquivo_Banco);
    const QString novo = CaminhoPrograma(NomeCopiaCompactada);
    // Once this start writes a copy, every failure removes it (before the failure is
    // told), until the copy has taken the database's name.
    bool propria = escrita;
    const auto retira = [&propria, &novo] {
        if (propria)
            QFile::remove(novo);
        propria = false;
    };
    const auto retiraAoSair = qScopeGuard(retira);
    try {
        if (escrita) {
            origem.Close();
            copia->Conclui();
        } else {
            // A copy left by an interrupted compaction is only a copy: the database
            // still stands under its own name.
            if (QFileInfo::exists(novo) && !QFile::remove(novo))
                throw db::Erro(db::ErroArquivoExiste,
                               QStringLiteral("Não foi possível apagar o arquivo '%1'.").arg(novo));
            if (!origem.Aberto())
                origem = db::Banco::AbreParaReparo(banco);
            propria = true;
            origem.CompactaEm(novo);
            origem.Close();
        }
        db::Banco::SubstituiArquivo(novo, banco);
        propria = false;
    } catch (const db::Erro& e) {
        origem.Close();
        retira();
        return EncerraFalhaBanco(Falha_Do_Reparo(e));
    }
    return 0;
}

} // namespace

int Inicia_Programa(Ambiente& ambiente, const QString& pastaAplicativo) {
    TelaAtual().Ampulheta(true);
    TelaAtual().Cede();

    PastaPrograma = Retira_Barra(pastaAplicativo);
    Arquivo_Banco = QLatin1String(NomeArquivoBanco);

    if (ambiente.PastaEmRede(PastaPrograma))
        return EncerraPastaInvalida();

    QDir::setCurrent(PastaPrograma);

    TelaAtual().Ampulheta(true);
    // Held from here to the end of the process: nothing below, the repair and the
    // compaction of the database included, runs beside another session of the folder.
    if (int saida = Toma_Trava(CaminhoPrograma(QStringLiteral("VORN2009V21.lck"))))
        return saida;

    Arquivo_Ajuda = CaminhoPrograma(QStringLiteral("VORN2009V21.chm"));

    Monta_Credenciais();

    if (int saida = Verifica_Ambiente(ambiente))
        return saida;

    Limpa_Declaracao_Atual();
    return 0;
}

int Verifica_Ambiente(Ambiente& ambiente) {
    if (PastaPrograma.endsWith(QLatin1Char('/')))
        return EncerraPastaInvalida();

    const GruposRegionais grupos = JulgaConfiguracaoRegional(ambiente.Regional());
    QStringList regionais;
    if (!grupos.moeda)
        regionais << QStringLiteral("Para o sistema funcionar corretamente, alterar em Configurações "
                                    "Regionais/Opções Regionais do Painel de Controle, na guia Moeda, o "
                                    "símbolo decimal para ',' e o símbolo de agrupamento de dígitos para '.'");
    if (!grupos.numero)
        regionais << QStringLiteral("Para o sistema funcionar corretamente, alterar em Configurações "
                                    "Regionais/Opções Regionais do Painel de Controle, na guia Número, o "
                                    "símbolo decimal para ',' , o número de dígitos decimais para 2, o "
                                    "símbolo de agrupamento de dígitos para '.' e o número de dígitos de "
                                    "grupo para 3.");
    if (!grupos.data)
        regionais << QStringLiteral("Para o sistema funcionar corretamente, alterar em Configurações "
                                    "Regionais/Opções Regionais do Painel de Controle, na guia Data, o "
                                    "símbolo separador para '/' e o formato da Data para 'dd/mm/aaaa'.");
    // One box for each group that failed, in this order; the program ends after the last.
    if (!regionais.isEmpty())
        return Encerra(regionais);

    for (const char* fonte : {"Arial", "MS Sans Serif"}) {
        if (!ambiente.ExisteFonte(QLatin1String(fonte)))
            return Encerra(
                QStringLiteral("Para o sistema funcionar corretamente, desmarque a "
                               "opção ''Mostrar somente as TrueTypes nos programas de "
                               "meu computador'' ou, se for o caso, instale a fonte '") +
                QLatin1String(fonte) +
                QStringLiteral("', a partir da opção 'Fontes' do 'Painel de Controle'."));
    }

    // The help file is the one found whatever the case of its name; missing, the box
    // names it as the program looks for it.
    const QString ajuda = ArquivoPrograma(QStringLiteral("VORN2009V21.chm"));
    if (ajuda.isEmpty())
        return Encerra(QStringLiteral("Arquivo do sistema, ") +
                       CaminhoPrograma(QStringLiteral("VORN2009V21.chm")) +
                       QStringLiteral(" não encontrado. Sistema corrompido.") + LF +
                       QStringLiteral("Reinstale o Programa VORN 2009"));
    Arquivo_Ajuda = ajuda;

    if (ambiente.LarguraTela() < 800) {
        TelaAtual().Ampulheta(false);
        TelaAtual().Caixa(
            QStringLiteral("É recomendável que o monitor de vídeo esteja configurado para: ") +
                CRLF +
                QStringLiteral("    Resolução de 800 x 600 pixels (fontes pequenas) e, "
                               "no mínimo, com 256 cores."),
            vbCritical, Titulo_Aplicativo);
        TelaAtual().Ampulheta(true);
    }

    // The repair and the compaction write in the program folder, and so does every
    // change to a declaration: a folder that cannot be written is named before them.
    if (Pasta_Recusa_Gravacao(PastaPrograma))
        return Encerra(PastaSemGravacao());

    // The account check of the compaction's workspace (a deliberately slow derivation)
    // and the compacted copy need nothing of the repair: they run on threads of their
    // own while the repair reads the database, and their outcomes are taken in the
    // compaction's turn, in that order.
    std::future<Workspace> workspace =
        std::async(std::launch::async, CriaWorkspace, PastaPrograma, Usuario_Banco, Senha_Banco);
    CopiaParalela copia;
    copia.Comeca(CaminhoPrograma(NomeCopiaCompactada),
                 [banco = CaminhoPrograma(Arquivo_Banco), novo = CaminhoPrograma(NomeCopiaCompactada)] {
                     db::Banco::AbreParaReparo(banco).CompactaEm(novo);
                     db::Banco::SincronizaArquivo(novo);
                 });
    if (const std::optional<FalhaReparo> falha = ConfereBanco()) {
        // The copy of a database that failed its check goes before the message.
        copia.Descarta();
        return EncerraFalhaBanco(*falha);
    }
    Workspace w = workspace.get();
    if (int saida = Compacta(std::move(w), &copia))
        return saida;
    TelaAtual().Ampulheta(false);
    return 0;
}

int Repara_Banco() {
    if (const std::optional<FalhaReparo> falha = ConfereBanco())
        return EncerraFalhaBanco(*falha);
    return 0;
}

int Compacta_Banco() {
    return Compacta(CriaWorkspace(PastaPrograma, Usuario_Banco, Senha_Banco));
}

int Carga_Principal(int* declaracoes) {
    TelaAtual().Ampulheta(true);
    Versao_Programa = QStringLiteral(VORN_VERSAO).right(3);
    Reserva_Header = QStringLiteral("   ");
    Data_Versao = QStringLiteral("22/09/2009");
    VersaoBanco = QStringLiteral("VORN2009V21") + QStringLiteral("210");
    Titulo_Aplicativo = QStringLiteral("VORN 2009 V2.1");
    No_Corrente = 0;
    Modo_Edicao = QStringLiteral("Edicao");

    const Resultado aberto = Abre_Banco();
    if (!aberto.ok())
        return Encerra(aberto.descricao);

    db::Recordset header;
    try {
        header =
            Banco_Dados.OpenRecordset(QStringLiteral("Select * from HEADER"), db::dbOpenSnapshot);
    } catch (const db::Erro&) {
        return Encerra(
            QStringLiteral("Erro na abertura do banco de dados. Reinstale o aplicativo."));
    }
    try {
        if (header.Valor(QStringLiteral("Versao")).toString() != VersaoBanco)
            throw db::Erro(db::ErroMotor, QString());
    } catch (const db::Erro&) {
        return Encerra(
            QStringLiteral("Versão do banco de dados incorreta. Reinstale o aplicativo."));
    }
    try {
        AnoCalendarioAtual = Ajusta4(header.Valor(QStringLiteral("AnoCalendario")).toString());
    } catch (const db::Erro&) {
    }
    try {
        AnoExercicioAtual = Ajusta4(header.Valor(QStringLiteral("AnoExercicio")).toString());
    } catch (const db::Erro&) {
    }
    header.Close();

    try {
        Recupera_Operacoes_Pendentes();

        const int n = Conta_Declaracoes();
        if (declaracoes)
            *declaracoes = n;

        Meses = {
            QStringLiteral(" Dezembro"), QStringLiteral("  Janeiro"), QStringLiteral("Fevereiro"),
            QStringLiteral("    Março"), QStringLiteral("    Abril"), QStringLiteral("     Maio"),
            QStringLiteral("    Junho"), QStringLiteral("    Julho"), QStringLiteral("   Agosto"),
            QStringLiteral(" Setembro"), QStringLiteral("  Outubro"), QStringLiteral(" Novembro"),
            QStringLiteral(" Dezembro"), QStringLiteral("  Janeiro")};

        Carrega_Tab_Simbolos();
        Carrega_Tab_Mascaras();
        Carrega_Tab_Fichas();
        Carrega_Tabelas_Fichas();
        Carrega_Texto_Feito();
    } catch (const db::Erro& e) {
        return Encerra(Texto_Erro_Banco(e));
    }

    const QString gravadas = CaminhoPrograma(QStringLiteral("Declaracoes Gravadas"));
    if (const auto falha = plataforma::Cria_Pasta(gravadas))
        return Encerra(QStringLiteral("Não foi possível criar a pasta ") + gravadas +
                       QStringLiteral(".\n\n") +
                       Texto_Erro_Arquivo(falha->numero, falha->descricao));

    try {
        Atualiza_Municipios();
    } catch (const db::Erro& e) {
        return Encerra(Texto_Erro_Banco(e));
    }
    return 0;
}

void Atualiza_Municipios() {
    struct Municipio {
        const char* codigo;
        const char* nome;
        const char* uf;
    };
    static const Municipio municipios[] = {
        {"1178", "FIGUEIRAO", "MS"},
        {"1184", "IPIRANGA DO NORTE", "MT"},
        {"1186", "ITANHANGA", "MT"},
        {"1188", "AROEIRAS DO ITAIM", "PI"},
    };
    for (const Municipio& m : municipios) {
        const QString codigo = QLatin1String(m.codigo);
        if (!Banco_Dados
                 .Valor(
                     QStringLiteral("Select Co_Municipio from CB_MUNICIPIO Where Co_Municipio = ?"),
                     {codigo})
                 .isNull())
            continue;
        // The first three columns of the table are code, name and UF, in that order.
        const QList<db::InfoCampo> campos = Banco_Dados.Campos(QStringLiteral("CB_MUNICIPIO"));
        if (campos.size() < 3)
            throw db::Erro(db::ErroItemNaoEncontrado,
                           QStringLiteral("CB_MUNICIPIO não tem as colunas de código, nome e UF."));
        Banco_Dados.Execute(QStringLiteral("Insert into CB_MUNICIPIO (\"%1\", \"%2\", \"%3\") "
                                           "VALUES(?, ?, ?)")
                                .arg(campos[0].nome, campos[1].nome, campos[2].nome),
                            {codigo, QString::fromUtf8(m.nome), QLatin1String(m.uf)});
    }
}

void Encerra_Partida() {
    // Nothing of this process reads or writes the database once another start may run.
    BancoReparado.Close();
    Banco_Dados.Close();
    Libera_Instancia();
}

void Libera_Instancia() {
    if (TravaInstancia >= 0)
        ::close(TravaInstancia);
    TravaInstancia = -1;
}
