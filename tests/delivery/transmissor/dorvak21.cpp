// A stand-in for the transmission library: it "receives" a delivery file and leaves
// the receipt the transmission program would leave beside it, made with the program's
// own receipt routines. What it does is set by the environment of the test:
//   DORVAK_RESULTADO  the result to return (default 0); only 0 leaves a receipt
//   DORVAK_RECIBO     "REC" (default), "BIN", or "REC1" to "REC3" (a ".REC" receipt
//                     with the penalty notice of that model)
//   DORVAK_CHAMADAS   a file to which each call appends "path|certificate"

#include "platform/texto/pagina_windows.h"
#include "platform/texto/recibo_transmissao.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <cstring>

namespace {

QString Campo(const QString& texto, int largura) { return texto.left(largura).leftJustified(largura, QLatin1Char(' ')); }

// Every line of a receipt closes with the running value of the lines before it and
// itself.
struct Recibo {
    std::int32_t corrente = 0;
    QByteArray bytes;
    void Linha(const QString& texto) {
        const QByteArray b = plataforma::Para_Pagina_Windows(texto).value_or(texto.toLatin1());
        corrente = plataforma::Crc32(b, corrente);
        bytes += b + plataforma::Crc_Em_Digitos(corrente).toLatin1() + "\r\n";
    }
};

void Escreve(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QString Notificacao(char modelo) {
    QString n = QStringLiteral("NL") + QLatin1Char(modelo) + QStringLiteral("07");
    n += QStringLiteral("00000000123457") + QStringLiteral("0") + QStringLiteral("20090730");
    n += QStringLiteral("00000000123457") + QStringLiteral("20090701") + QStringLiteral("20090630");
    n += QStringLiteral("12345678") + Campo(QStringLiteral("DRF Campinas"), 50) + Campo(QStringLiteral("Ana Auditora"), 60);
    n += Campo(QStringLiteral("Auditora-Fiscal"), 50) + QString(8, QLatin1Char(' ')) + QStringLiteral("0812300") +
         QStringLiteral("6291") + QString(7, QLatin1Char(' '));
    return n;
}

} // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t EnviarDeclaracaoEx2(std::intptr_t, const char* arquivo,
                                                                                    std::int32_t certificado,
                                                                                    char* mensagem, char*) {
    const QString caminho = plataforma::De_Pagina_Windows(QByteArrayView(arquivo, qsizetype(std::strlen(arquivo))));
    if (const QByteArray chamadas = qgetenv("DORVAK_CHAMADAS"); !chamadas.isEmpty()) {
        QFile f(QString::fromLocal8Bit(chamadas));
        if (f.open(QIODevice::Append))
            f.write((caminho + QLatin1Char('|') + QString::number(certificado) + QLatin1Char('\n')).toUtf8());
    }
    const int resultado = qEnvironmentVariableIsSet("DORVAK_RESULTADO") ? qEnvironmentVariableIntValue("DORVAK_RESULTADO") : 0;
    const char* texto = resultado == 0    ? "Declaração recebida."
                        : resultado == 19 ? "Já foi entregue declaração original para este CNPJ."
                                          : "Falha na comunicação com o servidor.";
    const QByteArray m = plataforma::Para_Pagina_Windows(QString::fromUtf8(texto)).value_or(QByteArray());
    std::memcpy(mensagem, m.constData(), size_t(m.size()));
    if (resultado != 0)
        return resultado;

    QFile dec(caminho);
    if (!dec.open(QIODevice::ReadOnly))
        return 7;
    const QString header = QString::fromLatin1(dec.readLine());
    const QString cnpj = header.mid(21, 14);
    const QString controle = header.mid(101, 10);
    const QString numero = plataforma::NumeroReciboCalculado(cnpj, controle, 15, 6, 2009, 10, 20, 30);
    const QString tipo = qEnvironmentVariableIsSet("DORVAK_RECIBO") ? qEnvironmentVariable("DORVAK_RECIBO")
                                                                    : QStringLiteral("REC");
    const QString base = caminho.left(caminho.size() - 3);
    if (tipo == QLatin1String("BIN")) {
        const QString plano = QStringLiteral("AGENTE01") + QStringLiteral("20090615102030") +
                              QStringLiteral("1234567") + QStringLiteral("001") + QStringLiteral("0042") +
                              QStringLiteral("15/06/2009") + QStringLiteral("10:20:30") + controle;
        // The 64 shifted characters close with their own check code, the receipt number.
        const QByteArray deslocado = plataforma::CodificaReciboBin(plano)->toLatin1();
        Escreve(base + QStringLiteral("bin"),
                deslocado + plataforma::Crc_Em_Digitos(plataforma::Crc32(deslocado)).toLatin1() + "\r\n");
        return 0;
    }
    Recibo r;
    r.Linha(QStringLiteral("RECIBO VORN 2009"));
    const QString ni = certificado ? cnpj : QString(14, QLatin1Char(' '));
    r.Linha(Campo(QStringLiteral("VORN2009"), 16) + QStringLiteral("15062009") + QStringLiteral("102030") +
            QString(29, QLatin1Char(' ')) + numero + QStringLiteral("  ") + QStringLiteral("1") + QStringLiteral("  ") +
            QStringLiteral("   ") + ni + QString(30, QLatin1Char(' ')));
    if (tipo.size() == 4)
        r.Linha(Notificacao(tipo.at(3).toLatin1()));
    r.Linha(Campo(QStringLiteral("TC"), 48));
    Escreve(base + QStringLiteral("REC"), r.bytes);
    return 0;
}
