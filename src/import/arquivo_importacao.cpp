#include "import/arquivo_importacao.h"

#include "data/banco_dados.h"
#include "delivery/cadeia_zol.h"
#include "platform/texto/pagina_windows.h"
#include "shell/mensagens.h"
#include "shell/tela.h"

#include <QFile>

#include <vector>

namespace importacao {

namespace {

constexpr int TamanhoHeader = 374;
const QByteArray CRLF = QByteArrayLiteral("\r\n");

ArquivoImportacao Falha(FalhaArquivo f, qint64 linha = 0) {
    ArquivoImportacao a;
    a.falha = f;
    a.linha = linha;
    return a;
}

} // namespace

int Maior_Linha_Importacao() {
    const int maior =
        Banco_Dados.Valor(QStringLiteral("Select Max(Nu_Tamanho_Registro) from DIC_FICHAS"))
            .toInt() -
        2;
    return std::max(maior, TamanhoHeader);
}

ArquivoImportacao Le_Arquivo_Importacao(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        ArquivoImportacao a = Falha(FalhaArquivo::NaoAberto);
        a.erro = f.error() == QFileDevice::PermissionsError ? 70 : 75;
        a.descricao = f.errorString();
        return a;
    }
    if (QString::fromLatin1(f.peek(8)).trimmed() != QLatin1String("VORN"))
        return Falha(FalhaArquivo::NaoVORN);

    const int limite = Maior_Linha_Importacao();
    QByteArray texto;                   // every line read, empty ones included
    QByteArray cadeia;                  // the lines with a code, for the chain check,
                                        // made apart only from the first empty line on
    bool semVazias = true;              // until then the chain's lines are texto itself
    // Room for the whole file at once, appended into in place: appending line by line
    // would otherwise copy what was read again and again as the texts grow.
    texto.reserve(f.size());
    std::vector<qint64> linhaDoArquivo; // file line of each line of the chain
    QByteArray linha;
    qint64 numero = 0;
    bool t9 = false;
    bool cortada = false;
    QByteArray ultima;
    while (!t9) {
        if (f.atEnd()) {
            cortada = !linha.isEmpty();
            break;
        }
        const QByteArray parte = f.readLine(limite + 3 - linha.size());
        if (parte.isEmpty() && f.error() != QFileDevice::NoError) {
            ArquivoImportacao a = Falha(FalhaArquivo::NaoAberto);
            a.erro = 57;
            a.descricao = f.errorString();
            return a;
        }
        linha += parte;
        if (!linha.endsWith(CRLF)) {
            if (linha.size() > limite + 1)
                return Falha(numero == 0 ? FalhaArquivo::TamanhoHeader : FalhaArquivo::Danificado,
                             numero + 1);
            continue; // a lone LF stays inside the line
        }
        ++numero;
        const QByteArrayView conteudo = QByteArrayView(linha).chopped(2);
        if (numero == 1 && conteudo.size() != TamanhoHeader)
            return Falha(FalhaArquivo::TamanhoHeader);
        if (conteudo.isEmpty() && semVazias) {
            semVazias = false;
            cadeia.reserve(f.size());
            cadeia.append(texto.constData(), texto.size());
        }
        texto.append(linha.constData(), linha.size());
        if (!conteudo.isEmpty()) {
            if (linhaDoArquivo.size() == 1 && conteudo.startsWith("VOR"))
                return Falha(FalhaArquivo::SegundoHeader);
            if (!semVazias)
                cadeia.append(linha.constData(), linha.size());
            linhaDoArquivo.push_back(numero);
            ultima = conteudo.toByteArray();
            t9 = conteudo.startsWith("T9");
        }
        linha.clear();
    }
    if (numero == 0)
        return Falha(FalhaArquivo::TamanhoHeader);
    if (QString::fromLatin1(texto.mid(8, 4)) != AnoExercicioAtual)
        return Falha(FalhaArquivo::Ano);
    if (!t9 || cortada)
        return Falha(FalhaArquivo::Truncado);

    // The header's own code is made over the CNPJ root, which T9 carries.
    const QString raiz = QString::fromLatin1(ultima.mid(2, 8));
    const entrega::CadeiaZOL c =
        entrega::Verifica_Cadeia_ZOL(semVazias ? texto : cadeia, raiz, entrega::SecaoRecibo::Opcional);
    switch (c.falha) {
    case entrega::FalhaCadeia::Nenhuma:
        break;
    case entrega::FalhaCadeia::Header:
        return Falha(FalhaArquivo::Danificado, 1);
    case entrega::FalhaCadeia::Linha:
        return Falha(FalhaArquivo::Danificado, linhaDoArquivo[size_t(c.linhaFalha - 1)]);
    default:
        return Falha(FalhaArquivo::Truncado);
    }
    // T9 counts the lines up to itself, the header included.
    if (ultima.mid(21, 5).toLongLong() != qint64(linhaDoArquivo.size()))
        return Falha(FalhaArquivo::Truncado);

    ArquivoImportacao a;
    a.texto = plataforma::De_Pagina_Windows(texto);
    return a;
}

void Mostra_Falha_Arquivo(const ArquivoImportacao& a) {
    switch (a.falha) {
    case FalhaArquivo::Nenhuma:
        return;
    case FalhaArquivo::NaoAberto:
        Trata_Erro_Arquivo(a.erro, a.descricao);
        return;
    case FalhaArquivo::NaoVORN:
        Mensagem(QStringLiteral("900001"), vbCritical);
        return;
    case FalhaArquivo::TamanhoHeader:
        Mensagem(QStringLiteral("900003"), vbCritical);
        return;
    case FalhaArquivo::SegundoHeader:
        Mensagem(QStringLiteral("900015"), vbCritical);
        return;
    case FalhaArquivo::Ano:
        TelaAtual().Caixa(QStringLiteral("Header - Ano de Lançamento do TVK Inválido"), vbCritical,
                          Titulo_Aplicativo);
        return;
    case FalhaArquivo::Danificado:
        Mensagem(QStringLiteral("901261"), vbCritical, QString(), a.linha);
        return;
    case FalhaArquivo::Truncado:
        Mensagem(QStringLiteral("901262"), vbCritical);
        return;
    }
}

} // namespace importacao
