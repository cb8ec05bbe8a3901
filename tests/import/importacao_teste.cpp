#include "importacao_teste.h"

#include "delivery/leiaute_zol.h"
#include "delivery/regras_arquivo.h"

void ImportacaoTeste::SetUp() {
    EntregaTeste::SetUp();
    exec.reset();
}

importacao::Execucao& ImportacaoTeste::Corrida(const QString& texto) {
    exec = std::make_unique<importacao::Execucao>(Banco_Dados);
    exec->arquivo = texto;
    return *exec;
}

QStringList ImportacaoTeste::Problemas() const {
    QStringList l;
    if (exec)
        for (const importacao::Problema& p : exec->problemas)
            l << QStringLiteral("%1/%2/%3/%4").arg(p.codigo).arg(p.sequencia).arg(p.chave.trimmed()).arg(p.ordem);
    return l;
}

QString Registro(const QString& ficha, const QString& chave, const QMap<int, QString>& campos) {
    const std::optional<entrega::DicionarioFicha> dic = entrega::Carrega_Dicionario_Ficha(ficha);
    if (!dic)
        return chave;
    QString r = chave.leftJustified(dic->tamanhoRegistro - 2, QLatin1Char(' '));
    for (const entrega::CampoLeiaute& c : dic->campos) {
        if (c.ordem < dic->priCpoLayout || c.posInicial < 1 || c.formato[0] == 9)
            continue;
        QString t;
        switch (c.formato[0]) {
        case 1: case 2: case 3: case 6: case 7: case 8: case 30:
            t = QString(c.tamanho, QLatin1Char(' '));
            break;
        default:
            t = QString(c.tamanho, QLatin1Char('0'));
        }
        if (campos.contains(c.ordem))
            t = campos.value(c.ordem).leftJustified(c.tamanho, QLatin1Char(' ')).left(c.tamanho);
        r.replace(c.posInicial - 1, c.tamanho, t);
    }
    return r.left(dic->tamanhoRegistro - 2);
}

QList<QByteArray> Linhas(const QByteArray& arquivo) {
    QList<QByteArray> l = arquivo.split('\n');
    for (QByteArray& x : l)
        if (x.endsWith('\r'))
            x.chop(1);
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

QByteArray Junta(const QList<QByteArray>& linhas) {
    QByteArray a;
    for (const QByteArray& l : linhas)
        a += l + "\r\n";
    return a;
}

QByteArray Sela(const QByteArray& arquivo) {
    QList<QByteArray> l = Linhas(arquivo);
    std::int32_t acumulado = 0;
    QString acumuladoTexto = QStringLiteral("0000000000");
    int contadas = 1;
    QByteArray cnpj;
    for (qsizetype i = 1; i < l.size(); ++i) {
        if (l[i].isEmpty())
            continue;
        ++contadas;
        QByteArray texto = l[i].size() > 10 ? l[i].chopped(10) : QByteArray();
        if (texto.startsWith("T9")) {
            texto.replace(21, 5, QByteArray::number(contadas).rightJustified(5, '0'));
            cnpj = texto.mid(2, 14);
        }
        l[i] = texto + entrega::CalcHash10_Bytes(texto, acumulado, acumuladoTexto).toLatin1();
        if (texto.startsWith("T9"))
            break;
    }
    QByteArray header = l[0].chopped(10);
    header.replace(101, 10, acumuladoTexto.toLatin1());
    l[0] = header + entrega::Codigo_Header(QString::fromLatin1(cnpj), QString::fromLatin1(header)).toLatin1();
    return Junta(l);
}
