/*
 * Shared ground of the fuzz targets: the registry they join, a temporary work folder, the setup of
 * the database and program globals, and the recomputing of check codes. Targets register during
 * static initialisation; an entry then runs a target's setup once and its reader per input. Setup
 * leaves its results in globals, so the database is opened before the caches are loaded.
 */
#include "comum.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "delivery/copia_formato.h"
#include "delivery/regras_arquivo.h"
#include "platform/texto/pagina_windows.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "support/verificacao_copia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace fuzz {

QList<Alvo>& Alvos() {
    // Built on first use, so registrations from other source files find it ready whatever their
    // initialisation order.
    static QList<Alvo> alvos;
    return alvos;
}

bool RefazCodigos() {
    static const bool refaz = qEnvironmentVariableIsSet("VORN_FUZZ_REFAZ");
    return refaz;
}

QString PastaTrabalho() {
    static QTemporaryDir pasta;
    return pasta.path();
}

QDir FontesConstrutor(const QString& nome, const QString& subpasta, db::Banco& banco) {
    QDir fontes(PastaTrabalho());
    fontes.mkpath(nome + QLatin1Char('/') + subpasta);
    fontes.cd(nome);
    banco = db::Banco::Cria(fontes.filePath(QStringLiteral("t.db")));
    return fontes;
}

bool GravaEntrada(const QString& caminho, const std::uint8_t* dados, std::size_t tamanho) {
    QFile f(caminho);
    // A short write counts as failure; an empty input succeeds and leaves an empty file.
    return f.open(QIODevice::WriteOnly) && f.write(reinterpret_cast<const char*>(dados), qint64(tamanho)) == qint64(tamanho);
}

void AbreBancoConstruido() {
    if (Banco_Dados.Aberto())
        return;
    const QString banco = QDir(PastaTrabalho()).filePath(QStringLiteral("VORN2009V21.MDB"));
    // QFile::copy refuses to overwrite and carries the source's permissions over, hence the
    // removal before and the write permission after.
    QFile::remove(banco);
    QFile::copy(QStringLiteral(VORN_BANCO_CONSTRUIDO), banco);
    QFile(banco).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Banco_Dados = db::Banco::Abrir(banco);
    AnoCalendarioAtual = QStringLiteral("2008");
    AnoExercicioAtual = QStringLiteral("2009");
    VersaoBanco = QStringLiteral("VORN2009V21210");
}

namespace {

// Every box answered as a user who agrees would, so that a replacement goes on.
class TelaConcorda : public Tela {
  public:
    int Caixa(const QString&, int estilo, const QString&) override {
        // The low three bits hold the button set: vbYesNo with a question icon, 4 + 32 = 36, masks
        // back to 4.
        return (estilo & 7) == vbYesNo || (estilo & 7) == vbYesNoCancel ? vbYes : vbOK;
    }
    void Ampulheta(bool) override {}
    void Cede() override {}
};

} // namespace

void PreparaPrograma() {
    static TelaConcorda tela;
    AbreBancoConstruido();
    PastaPrograma = PastaTrabalho();
    Titulo_Aplicativo = QStringLiteral("VORN 2009");
    Modo_Edicao = QStringLiteral("Menu");
    DefineTela(&tela);
    Carrega_Tab_Simbolos();
    Carrega_Tab_Mascaras();
    Carrega_Tab_Fichas();
    Carrega_Tabelas_Fichas();
}

QByteArray FonteFuzz(const QString& nome) {
    QFile f(QDir(QStringLiteral(VORN_FONTES_FUZZ)).filePath(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray EntregaEscrita(const QString& semente) {
    return FonteFuzz(QStringLiteral("sementes/") + semente).mid(1);
}

namespace {

// The lines of a file without their CR LF; a last line without one is kept as it is.
QList<QByteArray> Linhas(const QByteArray& b) {
    QList<QByteArray> linhas;
    qsizetype p = 0;
    while (p < b.size()) {
        const qsizetype fim = b.indexOf("\r\n", p);
        if (fim < 0) {
            linhas << b.mid(p);
            break;
        }
        linhas << b.mid(p, fim - p);
        p = fim + 2;
    }
    return linhas;
}

QByteArray Digitos(std::int32_t v) { return plataforma::Crc_Em_Digitos(v).toLatin1(); }

} // namespace

QByteArray RefazCopia(QByteArray copia) { return teste::RefazVerificacaoCopia(std::move(copia)); }

QByteArray RefazEntrega(const QByteArray& arquivo, const QString& nome) {
    QList<QByteArray> linhas = Linhas(arquivo);
    // The control number fills bytes 101 to 110, so a shorter header is returned untouched.
    if (linhas.size() < 2 || linhas[0].size() < 111)
        return arquivo;
    std::int32_t corrente = 0;
    bool secao = false;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        QByteArray& l = linhas[i];
        if (l.size() <= 10)
            continue;
        QByteArray texto = l.left(l.size() - 10);
        // Only the first such line closes the control number, which thus covers the lines between
        // the header and it.
        if (texto.startsWith("VOR") && !secao) {
            secao = true;
            linhas[0].replace(101, 10, Digitos(corrente));
        }
        // The running value of the lines before goes in first, because the line's own code must
        // cover it.
        if (texto.startsWith("R9") && texto.size() >= 167)
            texto.replace(157, 10, Digitos(corrente));
        const QByteArray codigo = Digitos(plataforma::Crc32(texto));
        l = texto + codigo;
        // Chained over the whole line, new code included, so each line depends on those before it.
        corrente = plataforma::Crc32(l, corrente);
    }
    if (!secao)
        linhas[0].replace(101, 10, Digitos(corrente));
    // The header comes last: its own code covers the control number just written. If the text
    // cannot be encoded, the old code stays.
    const QString header = plataforma::De_Pagina_Windows(linhas[0]);
    const QString texto = header.left(header.size() - 10);
    linhas[0] = plataforma::Para_Pagina_Windows(texto + entrega::Codigo_Header(nome.left(8).toUpper(), texto))
                    .value_or(linhas[0]);
    QByteArray r = linhas.join("\r\n");
    // The split drops a final CR LF and the join does not restore it.
    if (arquivo.endsWith("\r\n"))
        r += "\r\n";
    return r;
}

} // namespace fuzz
