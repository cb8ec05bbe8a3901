/*
 * Runs one operation repeatedly from the same starting state, makes it fail at a chosen point and
 * checks that what remains is wholly the state before or wholly the state after, or a partial
 * state the user was told of. The constructor takes the pictures of before. Conta must run next,
 * because it supplies the pictures of after and the step counts the other runs are judged by.
 * Every fault run then restores the start, executes with the fault set and ends in Confere. The
 * runs share the global Banco_Dados and one bench, so they cannot overlap.
 */
#include "caminhada.h"

#include "data/banco_dados.h"
#include "platform/arquivo/arquivo_novo.h"
#include "shell/protecao.h"
#include "shell/registros.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <exception>
#include <utility>

#include <unistd.h>

// The folders are asked for after the preparation, which may have filled the paths they depend on.
// The connection is closed before the copy so that the base is a finished file, and no run writes
// to that base afterwards.
Caminhada::Caminhada(const OperacaoFalha& op) : op_(op) {
    b_.Monta();
    op_.prepara(b_);
    Banco_Dados.Close();
    base_ = b_.Banco() + QStringLiteral(".base");
    // QFile::copy does not overwrite, so an earlier base would otherwise stay in use.
    QFile::remove(base_);
    QFile::copy(b_.Banco(), base_);
    pastas_ = op_.pastas(b_);
    arquivosAntes_ = RetrataArquivos(pastas_);
    lidas_ = op_.lidas(b_);
    arquivosLidos_ = RetrataArquivos(lidas_);
    retratoAntes_ = Retrata(base_);
}

Caminhada::~Caminhada() {
    Banco_Dados.Close();
    b_.Desmonta();
}

void Caminhada::Restaura() {
    Banco_Dados.Close();
    // A journal or log left by the last run would be taken by SQLite as belonging to the fresh
    // copy and could alter it on opening.
    for (const char* resto : {"", "-journal", "-wal", "-shm"})
        QFile::remove(b_.Banco() + QLatin1String(resto));
    QFile::copy(base_, b_.Banco());
    QFile::remove(QFileInfo(b_.Banco()).dir().filePath(QStringLiteral("NwVORN2009V21.MDB")));
    RestauraArquivos(pastas_, arquivosAntes_);
    // These folders should not change, so they are rewritten only if a run did change them.
    if (!lidas_.isEmpty() && RetrataArquivos(lidas_) != arquivosLidos_)
        RestauraArquivos(lidas_, arquivosLidos_);
    b_.telaFalhas.caixas.clear();
    b_.limiteBytes = -1;
    *b_.bytesEscritos = 0;
    // The open declaration and establishment live in globals that outlast a run; without clearing
    // them a run would start from what the previous one had loaded.
    Limpa_Declaracao_Atual();
    Limpa_Estabelecimento_Atual();
    DadosNovaDeclaracao = RegNovaDeclaracao();
    DefineTela(&b_.telaFalhas);
}

QStringList Caminhada::Executa(const std::function<void()>& arma) { return Executa(op_.executa, arma); }

QStringList Caminhada::Executa(const std::function<void(Bancada&)>& corpo, const std::function<void()>& arma,
                               const std::function<QStringList()>& depois) {
    QStringList problemas;
    Banco_Dados = db::Banco::Abrir(b_.Banco());
    // Arming comes after the opening, so step k counts from the same point in the counting run and
    // in the fault runs.
    if (arma)
        arma();
    try {
        // As the program runs it: behind the guard of every operation started from a
        // window, which shows what the operation let through and rolls it back.
        Executa_Operacao([&] { corpo(b_); });
    } catch (const db::Erro& e) {
        problemas << QStringLiteral("falha sem mensagem, escapou da operação: %1 %2").arg(e.Number()).arg(e.Description());
    } catch (const std::exception& e) {
        problemas << QStringLiteral("exceção escapou da operação: %1").arg(QString::fromUtf8(e.what()));
    }
    // Reached after a caught exception too, so the follow-up and the closing work on a disk
    // without faults. Contagem and Falhou are read later and must survive the disarming.
    vfs_.Desarma();
    if (depois)
        problemas += depois();
    Banco_Dados.Close();
    return problemas;
}

// The files of the folders the operation only reads that are not as they were.
static QStringList Mudados(const RetratoArquivos& antes, const RetratoArquivos& agora) {
    QStringList nomes;
    // The contains test catches a new empty file, whose bytes equal the default that value() gives
    // for a missing path.
    for (auto it = agora.cbegin(); it != agora.cend(); ++it)
        if (antes.value(it.key()) != it.value() || !antes.contains(it.key()))
            nomes << it.key();
    for (auto it = antes.cbegin(); it != antes.cend(); ++it)
        if (!agora.contains(it.key()))
            nomes << it.key() + QStringLiteral(" (apagado)");
    if (nomes.isEmpty())
        return {};
    return {QStringLiteral("arquivos só lidos mudaram: %1").arg(nomes.join(QStringLiteral(", ")))};
}

// The new file a write killed between naming it and putting it in place leaves beside
// a file of before or after: the writer's next write to that name removes it, once its
// process is gone and nobody holds it. It is left out of the comparison of the files; one
// of a process that still runs is not, nor one of this process: its failed write must
// remove its own.
static RetratoArquivos SemSobrasDoEscritor(RetratoArquivos a, const RetratoArquivos& antes,
                                           const RetratoArquivos& depois) {
    const QString deste = QStringLiteral(".vorn-novo-%1-").arg(::getpid());
    for (auto it = a.begin(); it != a.end();) {
        const QFileInfo f(it.key());
        // Three conditions come first: unknown to both pictures and not named with this process's
        // id. The loop below then needs a known file in the same folder whose name the leftover
        // was made for; anything else stays and is reported.
        bool sobra = !antes.contains(it.key()) && !depois.contains(it.key()) && !f.fileName().contains(deste);
        bool deAlvo = false;
        for (const RetratoArquivos* lado : {&antes, &depois})
            for (auto alvo = lado->cbegin(); sobra && alvo != lado->cend() && !deAlvo; ++alvo)
                deAlvo = QFileInfo(alvo.key()).path() == f.path() &&
                         plataforma::E_Sobra_Do_Escritor(it.key(), QFileInfo(alvo.key()).fileName());
        it = sobra && deAlvo ? a.erase(it) : std::next(it);
    }
    return a;
}

// Recovery runs before the pictures are taken, because a half-written state is allowed on disk as
// long as the next start resolves it. falhou tells whether the fault was really met.
QStringList Caminhada::Confere(bool falhou) {
    QStringList problemas = RecuperaComoNoInicio(b_.Banco());
    problemas += Mudados(arquivosLidos_, RetrataArquivos(lidas_));
    const Retrato r = Retrata(b_.Banco());
    const bool comoAntes = r == retratoAntes_;
    const bool comoDepois = r == retratoDepois_;
    bool parcialAvisado = false;
    // A state between the two is accepted on two conditions together: it equals a picture Conta
    // took of a partial run, and a box opens with the operation's partial warning.
    if (!comoAntes && !comoDepois && retratosParciais_.contains(r))
        for (const TelaGravada::Caixa_& c : std::as_const(b_.telaFalhas.caixas))
            parcialAvisado = parcialAvisado || c.texto.startsWith(QString::fromUtf8(op_.avisoParcial));
    if (!comoAntes && !comoDepois && !parcialAvisado)
        problemas << QStringLiteral("estado misto; difere do anterior em [%1] e do posterior em [%2]")
                         .arg(Diferencas(r, retratoAntes_).join(QLatin1Char(' ')),
                              Diferencas(r, retratoDepois_).join(QLatin1Char(' ')));
    const RetratoArquivos a = SemSobrasDoEscritor(RetrataArquivos(pastas_), arquivosAntes_, arquivosDepois_);
    // Before when nothing of the operation is seen, after when all of it is.
    const bool arquivosDepois = a == arquivosDepois_ && (arquivosAntes_ != arquivosDepois_ || comoDepois);
    // 1 means done whole, 0 untouched, -1 anything else. If the operation changes no files, their
    // pictures of before and after are equal, so the database has to decide.
    lado_ = comoDepois && arquivosDepois && Mudou() ? 1 : comoAntes && a == arquivosAntes_ ? 0 : -1;
    // Files matching neither side are named. An empty list in the message means each file fits one
    // side, but not all the same one: one already new, another still old.
    if (a != arquivosAntes_ && a != arquivosDepois_) {
        QStringList nomes;
        for (auto it = a.cbegin(); it != a.cend(); ++it)
            if ((arquivosAntes_.value(it.key()) != it.value() || !arquivosAntes_.contains(it.key())) &&
                (arquivosDepois_.value(it.key()) != it.value() || !arquivosDepois_.contains(it.key())))
                nomes << it.key() + QStringLiteral(" (%1 bytes)").arg(it.value().size());
        // A file of before or after that is not there at all is named too.
        for (const RetratoArquivos* lado : {&arquivosAntes_, &arquivosDepois_})
            for (auto it = lado->cbegin(); it != lado->cend(); ++it)
                if (!a.contains(it.key()) && !nomes.contains(it.key() + QStringLiteral(" (ausente)")))
                    nomes << it.key() + QStringLiteral(" (ausente)");
        problemas << QStringLiteral("arquivos nem como antes nem como depois: %1").arg(nomes.join(QStringLiteral(", ")));
    }
    // A fault that left the database as before must have been told to the user. The catalogue is
    // read from the base, which keeps its path and content through all runs.
    if (falhou && comoAntes && Mudou())
        problemas += SemMensagemCatalogo(base_, b_.telaFalhas);
    return problemas;
}

// Partial runs come first, so the figures kept at the end are those of the complete run. Pictures
// are taken after the recovery, as in Confere, or the two could not be compared.
QStringList Caminhada::Conta() {
    QStringList problemas;
    for (const auto& parcial : op_.parciais) {
        Restaura();
        problemas += Executa(parcial, {});
        problemas += RecuperaComoNoInicio(b_.Banco());
        retratosParciais_ << Retrata(b_.Banco());
    }
    Restaura();
    QElapsedTimer relogio;
    relogio.start();
    problemas += Executa([this] { vfs_.Conta(); });
    duracaoMs_ = relogio.elapsed();
    for (int t = 0; t < teste::VfsFalha::QtdTipos; ++t)
        passos_[t] = vfs_.Contagem(teste::VfsFalha::Operacao(t));
    bytes_ = *b_.bytesEscritos;
    problemas += RecuperaComoNoInicio(b_.Banco());
    problemas += Mudados(arquivosLidos_, RetrataArquivos(lidas_));
    retratoDepois_ = Retrata(b_.Banco());
    arquivosDepois_ = RetrataArquivos(pastas_);
    // With equal pictures of before and after, no fault run could tell success from failure.
    if (!Mudou())
        problemas << QStringLiteral("a operação sem falhas não mudou nada: [%1]")
                         .arg(b_.telaFalhas.Textos().join(QStringLiteral(" | ")));
    return problemas;
}

QList<int> Caminhada::Amostra(int n, int amostras, int maximo) {
    QList<int> ks;
    if (n <= 0)
        return ks;
    const int quantas = qEnvironmentVariableIsSet("VORN_FALHAS_TODOS") ? maximo : amostras;
    // With n = 100 and 8 samples the stride is 12: steps 1, 13 and so on to 97, then 100 is added,
    // ten in all. When n is below the number asked, the stride is 1 and every step is taken.
    const int passo = qMax(1, n / qMax(1, quantas));
    for (int k = 1; k <= n; k += passo)
        ks << k;
    if (ks.last() != n)
        ks << n;
    return ks;
}

// "1/4" takes indices 1, 5, 9 and so on; slices 0 to 3 together cover each index once. An absent
// or invalid value, such as "4/4", becomes 0/1, which takes everything. The variable is read once
// per process.
bool Caminhada::DaFatia(int indice) {
    static const std::pair<int, int> fatia = [] {
        const QStringList partes = qEnvironmentVariable("VORN_FALHAS_FATIA").split(QLatin1Char('/'));
        const int k = partes.value(0).toInt(), n = partes.value(1).toInt();
        return partes.size() == 2 && n > 0 && k >= 0 && k < n ? std::pair{k, n} : std::pair{0, 1};
    }();
    return indice % fatia.second == fatia.first;
}

QStringList Caminhada::FalhaPasso(teste::VfsFalha::Operacao tipo, int k, bool seguintes) {
    Restaura();
    // Once: an I/O error; from then on: for writes, a disk that stays full.
    const int codigo = tipo == teste::VfsFalha::Escrita && seguintes ? SQLITE_FULL : teste::VfsFalha::CodigoDe(tipo);
    QStringList problemas = Executa([&] { vfs_.Arma(tipo, k, codigo, seguintes); });
    // False when the operation ended before reaching step k; no message is then demanded.
    const bool falhou = vfs_.Falhou();
    return problemas + Confere(falhou);
}

QStringList Caminhada::FalhaDoSistema(const std::function<void(teste::VfsFalha&)>& arma) {
    Restaura();
    QStringList problemas = Executa(op_.executa, [&] { arma(vfs_); }, [] {
        // The connection the operation left (unless it closed it, as the start does)
        // writes as soon as the disk is back.
        if (!Banco_Dados.Aberto())
            return QStringList();
        try {
            // The update sets the column to itself, so it forces a real write yet leaves the rows
            // equal for the comparison in Confere. A transaction still open or a connection stuck
            // in error would show here.
            db::Transacao t(Banco_Dados);
            Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_Operacao = In_Operacao"));
            t.Commit();
        } catch (const db::Erro& e) {
            return QStringList{QStringLiteral("a sessão não grava com o disco de volta: %1 %2").arg(e.Number()).arg(e.Description())};
        }
        return QStringList();
    });
    problemas += Confere(vfs_.Falhou());
    // Done whole: no box says that it was not.
    if (Lado() == 1)
        for (const TelaGravada::Caixa_& c : std::as_const(b_.telaFalhas.caixas))
            if (c.texto.contains(QLatin1String("não foi concluída")) || c.texto.contains(QLatin1String("não foi gravad")) ||
                c.texto.contains(QLatin1String("repita"), Qt::CaseInsensitive))
                problemas << QStringLiteral("feita e dita não feita: [%1]").arg(c.texto);
    return problemas;
}

QStringList Caminhada::FalhaBytes(qint64 limite) {
    Restaura();
    // Set after Restaura, which resets the limit to -1. No fault is armed in the file system here,
    // so Falhou could not report this one and Confere is given true.
    b_.limiteBytes = limite;
    QStringList problemas = Executa();
    return problemas + Confere(true);
}
