/*
 * Writes and checks the account file a workspace is made from, and rebuilds an account name and
 * password from position lists in an INI file. EscreveArquivoGrupo stores the account, salt,
 * iteration count and derived hash as name=value lines; AreaTrabalho::Criar reads them back and
 * derives the hash again from the password it is given. Only a workspace returned by Criar passes
 * the check in OpenDatabase, which keeps the database for the workspace's transactions.
 */
#include "grupo.h"

#include "platform/arquivo/arquivo_novo.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSettings>

namespace db {

namespace {

// Criar compares a file's first line with this text, so changing it makes existing files count as
// damaged.
const char* const Cabecalho = "GRUPO-DE-TRABALHO 1";
// Used only for writing: Criar takes the count from the file, so a new value here leaves existing
// files valid.
const int Iteracoes = 20000;

// PBKDF2 with HMAC-SHA256, 32 bytes.
QByteArray Deriva(const QByteArray& senha, const QByteArray& sal, int iteracoes) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, senha, sal, iteracoes, 32);
}

bool IguaisTempoConstante(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    // Differences accumulate over the whole length instead of ending at the first one, so the time
    // taken does not tell where the arrays differ.
    unsigned char d = 0;
    for (int i = 0; i < a.size(); ++i)
        d |= static_cast<unsigned char>(a[i] ^ b[i]);
    return d == 0;
}

[[noreturn]] void Ausente(const QString& arquivo) {
    throw Erro(ErroGrupoAusente,
               QStringLiteral("O arquivo de informações do grupo de trabalho '%1' está ausente ou danificado.")
                   .arg(arquivo));
}

} // namespace

void EscreveArquivoGrupo(const QString& arquivo, const QString& usuario, const QString& senha) {
    QByteArray sal(16, 0);
    for (char& c : sal)
        c = char(QRandomGenerator::system()->bounded(256));
    QByteArray hash = Deriva(senha.toUtf8(), sal, Iteracoes);
    QByteArray texto;
    texto += QByteArray(Cabecalho) + "\n";
    texto += "conta=" + usuario.toUtf8() + "\n";
    // Hex keeps a raw newline byte in the salt from splitting the line when Criar reads it.
    texto += "sal=" + sal.toHex() + "\n";
    texto += "iteracoes=" + QByteArray::number(Iteracoes) + "\n";
    texto += "hash=" + hash.toHex() + "\n";
    if (const auto falha = plataforma::Grava_Arquivo_Novo(arquivo, texto))
        throw Erro(ErroMotor, QStringLiteral("Não foi possível gravar '%1'.").arg(arquivo));
}

Credenciais LeCredenciais(const QString& arquivoConfiguracao) {
    if (!QFileInfo(arquivoConfiguracao).isFile())
        Ausente(arquivoConfiguracao);
    const QSettings ini(arquivoConfiguracao, QSettings::IniFormat);
    QString alfabeto = ini.value(QStringLiteral("Credenciais/Alfabeto")).toString();
    auto monta = [&](const char* chave, int tamanho) {
        QStringList posicoes = ini.value(QStringLiteral("Credenciais/") + chave).toStringList();
        if (posicoes.size() == 1) // a value without quotes is read as one text
            posicoes = posicoes.first().split(',');
        if (posicoes.size() != tamanho)
            Ausente(arquivoConfiguracao);
        QString texto;
        for (const QString& p : posicoes) {
            bool ok = false;
            int n = p.trimmed().toInt(&ok);
            // Keeps at(n - 1) in range; a missing alphabet has size 0, so any position fails here.
            if (!ok || n < 1 || n > alfabeto.size())
                Ausente(arquivoConfiguracao);
            texto += alfabeto.at(n - 1).toUpper();
        }
        return texto;
    };
    Credenciais c;
    c.senha = monta("PosicoesSenha", 10);
    c.usuario = monta("PosicoesUsuario", 8);
    return c;
}

AreaTrabalho AreaTrabalho::Criar(const QString& arquivoGrupo, const QString& usuario, const QString& senha) {
    QFile f(arquivoGrupo);
    if (!f.open(QIODevice::ReadOnly))
        Ausente(arquivoGrupo);
    QList<QByteArray> linhas = f.readAll().split('\n');
    if (linhas.isEmpty() || linhas.first().trimmed() != Cabecalho)
        Ausente(arquivoGrupo);
    QHash<QByteArray, QByteArray> campos;
    for (const QByteArray& l : linhas) {
        int igual = l.indexOf('=');
        // Splitting at the first '=' keeps later ones in the value: "conta=a=b" gives "a=b". A
        // repeated name keeps its last value.
        if (igual > 0)
            campos.insert(l.left(igual).trimmed(), l.mid(igual + 1).trimmed());
    }
    QByteArray sal = QByteArray::fromHex(campos.value("sal"));
    QByteArray hash = QByteArray::fromHex(campos.value("hash"));
    int iteracoes = campos.value("iteracoes").toInt();
    // A missing or non-numeric count converts to 0 and is refused here.
    if (sal.isEmpty() || hash.size() != 32 || iteracoes < 1 || !campos.contains("conta"))
        Ausente(arquivoGrupo);
    bool contaConfere = QString::fromUtf8(campos.value("conta")).compare(usuario, Qt::CaseInsensitive) == 0;
    bool senhaConfere = IguaisTempoConstante(Deriva(senha.toUtf8(), sal, iteracoes), hash);
    if (!contaConfere || !senhaConfere)
        throw Erro(ErroCredenciais, QStringLiteral("Nome de conta ou senha inválidos."));
    AreaTrabalho a;
    a.criada_ = true;
    a.usuario_ = usuario;
    return a;
}

Banco AreaTrabalho::OpenDatabase(const QString& arquivo, bool somenteLeitura) {
    if (!criada_)
        throw Erro(ErroCredenciais, QStringLiteral("A área de trabalho não foi criada."));
    // If opening throws, banco_ keeps the earlier database.
    banco_ = somenteLeitura ? Banco::AbrirParaLeitura(arquivo) : Banco::Abrir(arquivo);
    return banco_;
}

} // namespace db
