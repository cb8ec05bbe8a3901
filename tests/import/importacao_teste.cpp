#include "importacao_teste.h"

#include "delivery/leiaute_zol.h"

#include "delivery/regras_arquivo.h"
#include <QDir>
#include <QFile>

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
            l << QStringLiteral("%1/%2/%3/%4")
                     .arg(p.codigo)
                     .arg(p.sequencia)
                     .arg(p.chave.trimmed())
                     .arg(p.ordem);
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
        case 1:
        case 2:
        case 3:
        case 6:
        case 7:
        case 8:
        case 30:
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

void Guarda_Semente(const QByteArray& arquivo, const QString& nome) {
    const QString pasta = qEnvironmentVariable("VORN_SEMENTES");
    if (pasta.isEmpty() || arquivo.size() > 200 * 1024)
        return;
    for (const char modo : {'\0', '\1'}) {
        QFile f(QDir(pasta).filePath(nome + (modo ? QStringLiteral("-selado") : QString())));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(1, modo) + arquivo);
    }
}
