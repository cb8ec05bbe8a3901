#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"

#include "platform/db/erro_motor.h"

#include "data/banco_dados.h"
#include "data/falha_banco.h"
#include "shell/tela.h"
#include "shell/protecao.h"

#include <utility>

QString Titulo_Aplicativo = QStringLiteral("VORN 2009 V2.1");
QString Modo_Edicao;
bool Mensagem_Habilitada = false;
bool Exibindo_Mensagem = false;
std::function<void()> Apos_Mensagem;
GanchosNavegacao Navegacao;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The text of a value as the program writes it: numbers with the decimal comma.
QString TextoDoValor(const QVariant& v) {
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    return v.toString();
}

} // namespace

QString Obtem_Mensagem(const QString& codigo) {
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select No_Mensagem from CB_MENSAGENS Where CO_MENSAGEM = ?"),
        db::dbOpenSnapshot, {codigo});
    if (!rs.Eof())
        return rs.Valor(0).toString();
    return QStringLiteral("**** Mensagem não disponível **** ") + CRLF +
           QStringLiteral(" Código: ") + codigo;
}

QString Compoe_Mensagem(const QString& codigo, const ParametroMensagem& p1,
                        const ParametroMensagem& p2, const ParametroMensagem& p3,
                        const ParametroMensagem& p4, const QString& textoExplicito) {
    const QString modelo =
        textoExplicito.trimmed().isEmpty() ? Obtem_Mensagem(codigo) : textoExplicito;

    QStringList valores;
    for (const ParametroMensagem* p : {&p1, &p2, &p3, &p4}) {
        if (!p->has_value())
            break;
        valores.append(TextoDoValor(**p));
    }

    // One pass over the text: a placeholder of a given value is replaced, and the
    // inserted text is never searched again.
    QString texto;
    texto.reserve(modelo.size());
    for (qsizetype i = 0; i < modelo.size(); ++i) {
        if (modelo[i] == QLatin1Char('#') && i + 1 < modelo.size()) {
            const int n = modelo[i + 1].digitValue();
            if (n >= 1 && n <= valores.size()) {
                texto += valores[n - 1];
                ++i;
                continue;
            }
        }
        texto += modelo[i];
    }
    return texto.replace(QStringLiteral("##"), CRLF);
}

int Mensagem(const QString& codigo, int botoes, const QString& rotulo, const ParametroMensagem& p1,
             const ParametroMensagem& p2, const ParametroMensagem& p3, const ParametroMensagem& p4,
             const std::optional<QString>& modo, const QString& textoExplicito) {
    Q_UNUSED(rotulo);
    const QString texto = Compoe_Mensagem(codigo, p1, p2, p3, p4, textoExplicito);

    Exibindo_Mensagem = true;
    int resposta = 0;
    if (Modo_Edicao != QLatin1String("Edicao")) {
        resposta = TelaAtual().Caixa(texto, botoes, Titulo_Aplicativo);
    } else {
        if (Navegacao.habilitaNavegacao)
            Navegacao.habilitaNavegacao(false);
        if (Mensagem_Habilitada) {
            resposta = TelaAtual().Caixa(texto, botoes, Titulo_Aplicativo);
            if (texto == QLatin1String("Deseja imprimir o recibo agora?") && resposta == vbYes) {
                TelaAtual().Caixa(QStringLiteral("Impressão não disponível"), vbOKOnly,
                                  Titulo_Aplicativo);
                resposta = vbNo;
            }
        }
        if (!modo.has_value() || *modo == QLatin1String("GRID")) {
            if (Navegacao.habilitaNavegacao)
                Navegacao.habilitaNavegacao(true);
            if (Navegacao.marcaPastaAberta)
                Navegacao.marcaPastaAberta();
        }
    }
    Exibindo_Mensagem = false;
    if (Apos_Mensagem)
        std::exchange(Apos_Mensagem, nullptr)();
    return resposta;
}

int Mensagem_Falha(const QString& texto, const QString& rotulo, const std::optional<QString>& modo) {
    // A failure is shown once (Falha_A_Mostrar); where it was told already, a sheet in
    // edit mode still sets its navigation as the box would have left it.
    const bool mostra = Falha_A_Mostrar();
    if (!mostra && Modo_Edicao != QLatin1String("Edicao"))
        return vbOK;
    Mensagem_Habilitada = mostra;
    const int resposta = Mensagem(QString(), vbOKOnly + vbCritical, rotulo, std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt, modo, texto);
    Mensagem_Habilitada = true;
    return resposta;
}

QString Codigo_Erro_Arquivo(int numero) {
    QString codigo =
        QStringLiteral("99") + QString::number(numero).rightJustified(4, QLatin1Char('0'));
    switch (numero) {
    case 70: // permission denied: its own text (the rule's is a diskette's write protection)
        return QStringLiteral("991070");
    case 76: // path not found: the text of a bad name, as for a copy
        return QStringLiteral("990052");
    case 52: // bad file name or number
    case 68: // device unavailable
    case 71: // disk not ready
    case 75: // path or file access error
    case 57:   // device input/output error
    case 61:   // disk full
    case 64:   // bad file name
    case 1000: // reported by an outside component
    case 55:   // file already open
    case 482:  // printer error
    case 3163: // field too small for the data
        return codigo;
    case 62: // input past end of file
        return QStringLiteral("999993");
    default:
        return QString();
    }
}

QString Texto_Erro_Arquivo(int numero, const QString& descricao) {
    const QString codigo = Codigo_Erro_Arquivo(numero);
    if (!codigo.isEmpty()) {
        try {
            return Compoe_Mensagem(codigo);
        } catch (const db::Erro&) {
            // The catalogue unread: the system's own words.
        }
    }
    return descricao + QStringLiteral(" - ") + QString::number(numero);
}

QString Texto_Erro_Banco(const db::Erro& erro) {
    if (!db::EDoMotor(erro))
        return erro.Description();
    struct Tipo {
        const char* codigo;
        const char* padrao; // when the catalogue cannot be read
    };
    const Tipo tipo = [&erro]() -> Tipo {
        switch (erro.Number()) {
        case db::ErroBancoCorrompido:
            return {"009040", "O banco de dados está danificado.\nA operação não foi concluída."};
        case db::ErroSomenteLeitura:
        case db::ErroArquivoNaoEncontrado:
            return {"009050", "Não é permitido gravar no banco de dados ou na pasta do programa."};
        default:
            return {"009000", "Erro no banco de dados.\nA operação não foi concluída."};
        }
    }();
    try {
        return Compoe_Mensagem(QLatin1String(tipo.codigo));
    } catch (const db::Erro&) {
        return QString::fromUtf8(tipo.padrao);
    }
}

// The data layer hands failures back as a Resultado, whose text a window shows: it
// holds these words too. Registered as the program loads, before any failure can happen.
[[maybe_unused]] const bool TextoFalhaRegistrado = (Registra_Texto_Falha_Banco(&Texto_Erro_Banco), true);

QString Texto_Da_Excecao(const std::exception& falha) {
    if (const auto* erro = dynamic_cast<const db::Erro*>(&falha))
        return Texto_Erro_Banco(*erro);
    return QString::fromUtf8(falha.what());
}

// Read before a list's writes begin; a failure is the caller's, which then writes nothing.
QString Aviso_Lista_Nao_Relida() { return Obtem_Mensagem(CodigoListaNaoRelida); }

QString Texto_Lista_Cheia(int limite) {
    return QStringLiteral("O registro não foi gravado: a lista já tem o número máximo de registros (%1).").arg(limite);
}

QString Motivo_Da_Falha(const std::exception& falha) {
    const QString texto = Texto_Da_Excecao(falha);
    return texto.section(QLatin1Char('\n'), 0, 0).trimmed();
}

QString Texto_Lista_Nao_Relida(const QString& aviso, const QString& feito, const std::exception& falha) {
    return Compoe_Mensagem(CodigoListaNaoRelida, feito, Motivo_Da_Falha(falha), std::nullopt, std::nullopt, aviso);
}

namespace {

// The catalogue's words for "001490" and "001491", once read; these until then.
QString ModeloFeitoMas = QString::fromUtf8(
    "#1, mas não foi possível #2.##Motivo: #3##O que foi feito está gravado e não precisa ser feito de novo.");
QString ModeloFeitoSemFim = QString::fromUtf8(
    "#1, mas não foi possível #2.##Motivo: #3##O que foi feito está gravado, mas o comando não chegou ao fim: #4.");

} // namespace

void Carrega_Texto_Feito() {
    for (auto [codigo, modelo] : {std::pair{&CodigoFeitoMas, &ModeloFeitoMas}, std::pair{&CodigoFeitoSemFim, &ModeloFeitoSemFim}})
        try {
            db::Recordset rs = Banco_Dados.OpenRecordset(
                QStringLiteral("Select No_Mensagem from CB_MENSAGENS Where CO_MENSAGEM = ?"), db::dbOpenSnapshot,
                {*codigo});
            if (!rs.Eof())
                *modelo = rs.Valor(0).toString();
        } catch (const db::Erro&) {
            // The words above serve.
        }
}

QString Texto_Feito_Mas(const QString& feito, const QString& etapa, const QString& motivo, const QString& falta) {
    const QString passo = etapa.isEmpty() ? QStringLiteral("concluir os passos seguintes") : etapa;
    if (falta.isEmpty())
        return Compoe_Mensagem(CodigoFeitoMas, feito, passo, motivo, std::nullopt, ModeloFeitoMas);
    return Compoe_Mensagem(CodigoFeitoSemFim, feito, passo, motivo, falta, ModeloFeitoSemFim);
}

int Trata_Erro_Arquivo(int numero, const QString& descricao) {
    const QString codigo = Codigo_Erro_Arquivo(numero);
    switch (numero) {
    case 52:
    case 68:
    case 71:
    case 75:
    case 76:
        return Mensagem(codigo, vbRetryCancel + vbQuestion);
    case 57:
    case 61:
    case 64:
    case 70:
    case 1000:
        return Mensagem(codigo, vbRetryCancel + vbCritical);
    case 55:
    case 482:
    case 3163:
        Mensagem(codigo, vbCritical);
        return vbNo;
    case 62:
        return Mensagem(codigo, vbCritical);
    default:
        break;
    }
    if (numero >= 2420 && numero <= 3625)
        return ErroDoChamador;
    Avisa_Falha(Texto_Erro_Arquivo(numero, descricao), ModuloAtual + QStringLiteral(" - ") + RotinaAtual);
    return ErroRelatado;
}

void Trata_Erro(bool& cancela, int numero, const QString& descricao) {
    if (!cancela) {
        cancela = true;
        Trata_Erro_Arquivo(numero, descricao);
    }
    TelaAtual().Ampulheta(false);
}
