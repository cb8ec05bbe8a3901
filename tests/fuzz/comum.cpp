#include "comum.h"

#include "data/banco_dados.h"
#include "delivery/copia_formato.h"
#include "delivery/regras_arquivo.h"
#include "platform/texto/pagina_windows.h"
#include "shell/registros.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace fuzz {

QList<Alvo>& Alvos() {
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

void AbreBancoConstruido() {
    if (Banco_Dados.Aberto())
        return;
    const QString banco = QDir(PastaTrabalho()).filePath(QStringLiteral("VORN2009V21.MDB"));
    QFile::remove(banco);
    QFile::copy(QStringLiteral(VORN_BANCO_CONSTRUIDO), banco);
    QFile(banco).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Banco_Dados = db::Banco::Abrir(banco);
    AnoCalendarioAtual = QStringLiteral("2008");
    AnoExercicioAtual = QStringLiteral("2009");
    VersaoBanco = QStringLiteral("VORN2009V21210");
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

QByteArray RefazCopia(QByteArray copia) {
    if (copia.size() < 46)
        return copia;
    std::int32_t crc = 0;
    const QList<QByteArray> linhas = Linhas(copia);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QByteArray l = linhas[i];
        if (i == 0)
            l = l.left(35) + "00000000000";
        crc = plataforma::Crc32(l, crc);
        // The trailer's end-of-file character closes the text: no CR LF counts after it.
        if (!l.endsWith(char(26)))
            crc = plataforma::Crc32(QByteArrayView("\r\n"), crc);
    }
    copia.replace(35, 11, Campo_Verificacao(crc).toLatin1());
    return copia;
}

QByteArray RefazEntrega(const QByteArray& arquivo, const QString& nome) {
    QList<QByteArray> linhas = Linhas(arquivo);
    if (linhas.size() < 2 || linhas[0].size() < 111)
        return arquivo;
    std::int32_t corrente = 0;
    bool secao = false;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        QByteArray& l = linhas[i];
        if (l.size() <= 10)
            continue;
        QByteArray texto = l.left(l.size() - 10);
        if (texto.startsWith("VOR") && !secao) {
            secao = true;
            linhas[0].replace(101, 10, Digitos(corrente));
        }
        if (texto.startsWith("R9") && texto.size() >= 167)
            texto.replace(157, 10, Digitos(corrente));
        const QByteArray codigo = Digitos(plataforma::Crc32(texto));
        l = texto + codigo;
        corrente = plataforma::Crc32(l, corrente);
    }
    if (!secao)
        linhas[0].replace(101, 10, Digitos(corrente));
    const QString header = plataforma::De_Pagina_Windows(linhas[0]);
    const QString texto = header.left(header.size() - 10);
    linhas[0] = plataforma::Para_Pagina_Windows(texto + entrega::Codigo_Header(nome.left(8).toUpper(), texto))
                    .value_or(linhas[0]);
    QByteArray r = linhas.join("\r\n");
    if (arquivo.endsWith("\r\n"))
        r += "\r\n";
    return r;
}

} // namespace fuzz
