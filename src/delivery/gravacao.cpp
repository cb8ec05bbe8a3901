#include "delivery/gravacao.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "delivery/cabecalho_zol.h"
#include "delivery/fichas_zol.h"
#include "delivery/leiaute_zol.h"
#include "delivery/recibo_zol.h"
#include "delivery/saida_zol.h"
#include "platform/arquivo/arquivo_novo.h"
#include "shell/consultas.h"
#include "shell/fichas_declaracao.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/protecao.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace entrega {

int Gravacao_Cancelada = 0;

namespace {

// The R88 list holds four characters per sheet in 280 characters.
constexpr int FichasNaLista = 70;
// T9 counts the lines up to itself in five digits: at most 99,997 lines before it.
constexpr qint64 MaximoRegistros = 99997;

QString T(const char* campo) { return Linha_Declaracao.Texto(QLatin1String(campo)); }

void Mostra(const ProgressoGravacao& p, const QString& fase) {
    if (p.fase)
        p.fase(fase);
}
void Barra(const ProgressoGravacao& p, double valor) {
    if (p.barra)
        p.barra(valor);
}

enum class Escrita { Completa, Recusada, FalhaArquivo };

Escrita Falha() { return Falha_Arquivo_ZOL ? Escrita::FalhaArquivo : Escrita::Recusada; }

// The lines of the file from R01 to R9, the header put at byte 1 after T9.
Escrita Escreve_Linhas(const ProgressoGravacao& p) {
    if (!AbreArquivoZOL())
        return Escrita::FalhaArquivo;
    QtdRegistros = 0;
    PosGravacao = 377;
    HashAcumulado = 0;
    HashAcumuladoTexto = QStringLiteral("0000000000");
    QString lista;
    double barra = 0;
    for (const LinhaFichaDeclaracao& f : Fichas_Declaracao) {
        const QString codigo = f[FD_Codigo].trimmed();
        if (codigo.isEmpty())
            break;
        lista += codigo.leftJustified(4, QLatin1Char(' '));
        if (!Grava_FICHA_ZOL(codigo, f[FD_No_Tabela]))
            return Falha();
        const double passo = codigo.left(2).toInt() * 1.88;
        if (passo > barra && passo <= 100) {
            barra = passo;
            Barra(p, barra);
        }
        Cede_ZOL();
    }
    if (!Grava_Parametros_Fiscais())
        return Falha();
    QString r88 = QStringLiteral("R88 0000") + T("Nu_CNPJ") + T("In_Situacao_Declaracao") + T("In_Retificadora") +
                  lista.trimmed().leftJustified(280, QLatin1Char(' '));
    if (!Grava_Registro_ZOL(r88, ObtemTamanhoRegistro(QStringLiteral("R88"))))
        return Falha();
    if (QtdRegistros > MaximoRegistros) {
        TelaAtual().Caixa(QStringLiteral("Quantidade de registros excede a capacidade."), vbCritical, TituloGravar);
        return Escrita::Recusada;
    }
    QString t9 = QStringLiteral("T9") + T("Nu_CNPJ") + Ano_Declaracao_ZOL() + T("In_Retificadora") +
                 QStringLiteral("%1").arg(QtdRegistros + 2, 5, 10, QLatin1Char('0')) + QString(66, QLatin1Char(' '));
    if (!Grava_Registro_ZOL(t9, ObtemTamanhoRegistro(QStringLiteral("T9"))))
        return Falha();
    Barra(p, 90.24);
    const qint64 posicao = PosGravacao;
    if (!GravarHeader())
        return Falha();
    Barra(p, 92.12);
    PosGravacao = posicao;
    if (!GravarRecibo())
        return Falha();
    Barra(p, 100);
    return Escrita::Completa;
}

// The names in the place, without what the writer's next write to the file's name
// removes as the leftover of a write killed on the way (the new file of a write that
// runs, one another holds, or a folder of such a name is an entry like any other). A
// symbolic link is never the declaration's file or its receipt, whatever its name: the
// file would be written, or the receipt removed, through it outside the place. It counts
// under a name no entry can have (it ends in "/"), as another entry of the place.
std::optional<QSet<QString>> Entradas(const QString& lugar, const QString& nome) {
    QDir d(lugar);
    if (lugar.isEmpty() || !d.exists() || !d.isReadable())
        return std::nullopt;
    const QStringList nomes =
        d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (nomes.isEmpty() && !QFileInfo(lugar).isExecutable())
        return std::nullopt;
    QSet<QString> e;
    for (const QString& n : nomes)
        if (QFileInfo(d.filePath(n)).isSymLink())
            e.insert(n + QLatin1Char('/'));
        else if (!plataforma::E_Sobra_Do_Escritor(d.filePath(n), nome))
            e.insert(n);
    return e;
}

bool Repetir(int resposta) { return resposta == vbRetry || resposta == vbYes || resposta == vbOK; }

// The checks before anything is written: the verdict, the representative, the sheets
// in the dictionary, the size of the sheet list.
bool Pode_Gravar(qint32 declaracao, const VereditoVerificacao& v) {
    if (!v.PermiteGravar(declaracao)) {
        Mensagem(QStringLiteral("001180"), vbCritical, TituloGravar);
        return false;
    }
    if (Linha_Representante.Vazia()) {
        Mensagem(QStringLiteral("001240"), vbCritical, TituloGravar, Obtem_Dado_Ficha(QStringLiteral("03"), TF_No_Descricao));
        return false;
    }
    const QStringList codigos = Codigos_Fichas_Declaracao();
    for (const QString& c : codigos)
        if (!Dicionario_ZOL(c.trimmed())) {
            Mensagem(QStringLiteral("001210"), vbCritical, TituloGravar, c.trimmed());
            return false;
        }
    if (codigos.size() > FichasNaLista) {
        Mensagem(QStringLiteral("001250"), vbCritical, TituloGravar, codigos.size(), FichasNaLista);
        return false;
    }
    return true;
}

} // namespace

QString Nome_Arquivo_ZOL() {
    QString nome = T("Nu_CNPJ").trimmed() + QStringLiteral("-VORN-2009-") + Ano_Declaracao_ZOL() + QLatin1Char('-') +
                   (T("In_Retificadora") == QLatin1String("1") ? QStringLiteral("RETIF") : QStringLiteral("ORIGI"));
    if (T("In_Evento").trimmed() != QLatin1String("0"))
        nome += QLatin1Char('-') + Nome_Situacao(T("In_Evento"), 2);
    return nome + QStringLiteral(".dec");
}

QString Pasta_Declaracao_ZOL() {
    const QString nome = Nome_Arquivo_ZOL();
    QString pasta = nome.left(nome.indexOf(QLatin1Char('.')));
    const QString evento = T("Da_Evento").trimmed();
    if (!evento.isEmpty() && evento != QLatin1String("00000000"))
        pasta += QLatin1Char('-') + evento;
    return pasta;
}

Gravacao GravarDisqueteZOL(qint32 declaracao, const QString& unidade, const VereditoVerificacao& veredito,
                           const ProgressoGravacao& progresso) {
    ModuloAtual = QStringLiteral("Gravar Disquete para ZOL");
    RotinaAtual = QStringLiteral("(GravarDisqueteZOL)");
    // The folders this write made; a write that does not end with its file removes them
    // again (only while they are empty), so that nothing of it is left.
    QStringList criadas;
    const auto fim = [&criadas](ResultadoGravacao r, const QString& caminho = QString()) {
        Descarta_Arquivo_ZOL();
        plataforma::Remove_Pastas(criadas);
        return Gravacao{r, caminho};
    };
    try {
        // One read transaction for every query of the write: the rows read are those of
        // one moment, and the database is locked once instead of once per query. Nothing
        // is written; the guard ends it.
        db::Transacao leitura(Banco_Dados);
        db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                     db::dbOpenSnapshot, {declaracao});
        Linha_Declaracao = LinhaBanco(rs);
        if (Linha_Declaracao.Vazia())
            throw db::Erro(db::ErroSemRegistroAtual, QStringLiteral("A declaração não existe."));
        Carrega_Declaracao_Atual(rs);
        Monta_Fichas_Declaracao();
        db::Recordset rep = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from REPRESENTANTE_RESPONSAVEL Where In_Declaracao = ?"), db::dbOpenSnapshot,
            {declaracao});
        Linha_Representante = LinhaBanco(rep);
        Limpa_Dicionarios_ZOL();
        if (!Pode_Gravar(declaracao, veredito))
            return fim(ResultadoGravacao::Recusada);

        const QString propriaPasta = QDir::cleanPath(PastaPrograma);
        const bool propria = unidade.trimmed().isEmpty() || QDir::cleanPath(unidade) == propriaPasta;
        for (;;) { // Start
            Mostra(progresso, QStringLiteral("Gravando Declaração para Entrega à ZOL"));
            Barra(progresso, 0);
            HashAcumulado = 0;
            const QString nome = Nome_Arquivo_ZOL();
            const QString recibo = nome.left(nome.size() - 3) + QStringLiteral("rec");
            QString lugar;
            QString alvo = QStringLiteral("A declaração será gravada no arquivo:\r\n");
            if (!propria) {
                lugar = QDir::cleanPath(unidade);
                alvo += QDir(lugar).filePath(nome);
            } else {
                // The path is shown as it is on disk: in capitals it would name no file.
                const QString gravadas = QDir(propriaPasta).filePath(PastaGravadas);
                lugar = QDir(gravadas).filePath(Pasta_Declaracao_ZOL());
                if (const auto falha = plataforma::Cria_Pasta(lugar, &criadas)) {
                    if (Repetir(Trata_Erro_Arquivo(falha->numero, falha->descricao)))
                        continue;
                    return fim(ResultadoGravacao::Falhou);
                }
                alvo += gravadas + QStringLiteral("\r\n/") + Pasta_Declaracao_ZOL() +
                        QStringLiteral("\r\n/") + nome + QStringLiteral("\r\n");
            }
            CaminhoDeclaracao = QDir(lugar).filePath(nome);
            const QString caminhoRecibo = QDir(lugar).filePath(recibo);
            if (progresso.alvo)
                progresso.alvo(alvo);
            bool sobrescreve = false;
            bool recomeca = false;
            while (!recomeca) { // Checking the place
                const std::optional<QSet<QString>> e = Entradas(lugar, nome);
                if (!e) {
                    if (Mensagem(QStringLiteral("001110"), vbRetryCancel + vbQuestion, TituloGravar) == vbRetry)
                        continue;
                    Gravacao_Cancelada = -1;
                    return fim(ResultadoGravacao::Cancelada);
                }
                const bool soArquivo = *e == QSet<QString>{nome};
                const bool comRecibo = propria && *e == QSet<QString>{nome, recibo};
                if (!e->isEmpty() && !soArquivo && !comRecibo) {
                    const int r = propria ? Mensagem(QStringLiteral("001170"), vbOKCancel + vbQuestion, TituloGravar,
                                                     Pasta_Declaracao_ZOL())
                                          : Mensagem(QStringLiteral("001120"), vbOKCancel + vbQuestion, TituloGravar);
                    if (r != vbOK)
                        return fim(ResultadoGravacao::Recusada);
                    recomeca = propria && !QDir(lugar).exists();
                    sobrescreve = false;
                    continue;
                }
                if (soArquivo && !sobrescreve) {
                    if (Mensagem(QStringLiteral("001130"), vbYesNo + vbQuestion, TituloGravar) != vbYes)
                        return fim(ResultadoGravacao::Recusada);
                    sobrescreve = true;
                    continue;
                }
                if (comRecibo && !sobrescreve) {
                    Mensagem(QStringLiteral("001160"), vbCritical, TituloGravar);
                    return fim(ResultadoGravacao::Recusada);
                }
                // Writing: the whole file under a temporary name, then in place; the
                // receipt of the file replaced goes only once the new file stands.
                Escrita r = Escreve_Linhas(progresso);
                if (r == Escrita::Completa && !Fecha_Arquivo_ZOL())
                    r = Escrita::FalhaArquivo;
                if (r == Escrita::Completa && QFile::exists(caminhoRecibo) && !QFile::remove(caminhoRecibo)) {
                    Falha_Arquivo_ZOL = FalhaArquivo{75, QStringLiteral("Path/File access error")};
                    r = Escrita::FalhaArquivo;
                }
                if (r == Escrita::Recusada)
                    return fim(ResultadoGravacao::Recusada);
                if (r == Escrita::FalhaArquivo) {
                    Descarta_Arquivo_ZOL();
                    const FalhaArquivo f = Falha_Arquivo_ZOL.value_or(FalhaArquivo{57, QString()});
                    if (Repetir(Trata_Erro_Arquivo(f.numero, f.descricao))) {
                        sobrescreve = false;
                        continue;
                    }
                    return fim(ResultadoGravacao::Falhou);
                }
                const QString gravada =
                    Nome_Da_Declaracao(T("Nu_CNPJ"), T("In_Situacao_Declaracao"), T("In_Retificadora"));
                Registra_Feito(QStringLiteral("A declaração de %1 foi gravada para entrega").arg(gravada), gravada);
                TelaAtual().Caixa(QStringLiteral("O Recibo será impresso somente após a transmissão da declaração."),
                                  vbInformation, TituloGravar);
                Mostra(progresso, QStringLiteral("Verificando pendências da declaração"));
                return {ResultadoGravacao::Gravada, CaminhoDeclaracao};
            }
        }
    } catch (const db::Erro& e) {
        fim(ResultadoGravacao::Falhou);
        if (Trata_Erro_Arquivo(e.Number(), Texto_Erro_Banco(e)) == ErroDoChamador)
            Avisa_Falha(Texto_Erro_Banco(e) + QStringLiteral(" - ") + QString::number(e.Number()),
                        ModuloAtual + QStringLiteral(" - ") + RotinaAtual);
        return {ResultadoGravacao::Falhou, QString()};
    }
}

} // namespace entrega
