#include "printing/execucao.h"

#include "data/banco_dados.h"
#include "printing/cabecalho.h"
#include "printing/despacho.h"
#include "printing/ficha_generica.h"
#include "sheets/engine/motor.h"
#include "shell/fichas_declaracao.h"
#include "shell/impressao.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/principal.h"
#include "shell/protecao.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"

#include <functional>

bool CancelaImpressaoDeclaracao = false;
int NumPagina = 0;
db::Recordset DeclaracaoImpressao;
QStringList PastasImpressao;

namespace {

// Puts back, however the run ends, the open-declaration records it replaced: the
// sheet window set up again after the run describes the declaration, establishment
// and company it showed before, and its saves go into their rows. The sheet list is
// rebuilt when the run left it on another declaration.
class GuardaRegistros {
  public:
    GuardaRegistros()
        : declaracao_(Declaracao_Atual), estabelecimento_(Estabelecimento_Atual),
          empresa_(Seq_Empresa_Atual) {}
    ~GuardaRegistros() {
        const bool outra = Declaracao_Atual.In_Declaracao != declaracao_.In_Declaracao;
        Declaracao_Atual = declaracao_;
        Estabelecimento_Atual = estabelecimento_;
        Seq_Empresa_Atual = empresa_;
        DeclaracaoImpressao.Close();
        if (outra && Declaracao_Atual.In_Declaracao != 0) {
            try {
                Monta_Fichas_Declaracao();
            } catch (...) {
                // No exception may leave a destructor, which may run while a failure
                // unwinds; the list is rebuilt again when the declaration is shown.
            }
        }
    }
    GuardaRegistros(const GuardaRegistros&) = delete;
    GuardaRegistros& operator=(const GuardaRegistros&) = delete;

  private:
    RegDeclaracao declaracao_;
    RegEstabelecimento estabelecimento_;
    qint32 empresa_;
};

struct CancelamentoImpressao {};

void Abandona_Documento() {
    try {
        Printer().KillDoc();
    } catch (const impressao::Erro&) {
    }
}

enum class FimDocumento { Entregue, Cancelado, Falhou, Encerra };

// The box of a failure that ends a declaration's document. Where it ends the run too (a
// failure that stops it, or the last declaration's) after documents of the run were
// printed, the box says so and names those not printed.
void Avisa_Fim_Documento(const QString& texto, bool fimDoRun, const QString& titulo) {
    if (!texto.isEmpty())
        Avisa_Falha(fimDoRun ? Diz_O_Feito(texto) : texto, titulo);
    TelaAtual().Ampulheta(false);
}

// Prints one declaration's document with the body, its stores in one transaction:
// committed before the document is delivered, rolled back with the document abandoned
// on Cancel, on a failed save (named to the user; the run goes on) and on an error
// of the driver, the COMMIT's included (shown; the run ends). So a document delivered is
// one whose declaration's work is done, and no later failure of it tells it as not
// printed; a document whose ending fails leaves the sheets its print recalculated
// stored, as printing them stores them. `ultima`: the run's last declaration.
FimDocumento Imprime_Documento(qint32 id, bool ultima, const std::function<void()>& corpo) {
    try {
        db::Transacao transacao(Banco_Dados);
        DeclaracaoImpressao = Banco_Dados.OpenRecordset(
            QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), db::dbOpenSnapshot,
            {id});
        if (DeclaracaoImpressao.Eof())
            throw db::Erro(db::ErroSemRegistroAtual,
                           QStringLiteral("A declaração %1 não foi encontrada.").arg(id));
        corpo();
        // Cancel: the guard rolls the stores back as the exception leaves it.
        if (CancelaImpressaoDeclaracao)
            throw CancelamentoImpressao{};
        const auto campo = [](const char* c) { return DeclaracaoImpressao.Valor(QLatin1String(c)).toString(); };
        const QString nome =
            Nome_Da_Declaracao(campo("Nu_CNPJ"), campo("In_Situacao_Declaracao"), campo("In_Retificadora"));
        transacao.Commit();
        Printer().EndDoc();
        Registra_Feito(QStringLiteral("A declaração de %1 foi impressa").arg(nome), nome);
        return FimDocumento::Entregue;
    } catch (const CancelamentoImpressao&) {
        Memoria_Leituras::Esquece();
        Abandona_Documento();
        return FimDocumento::Cancelado;
    } catch (const FalhaGravacaoImpressao& f) {
        Memoria_Leituras::Esquece();
        Abandona_Documento();
        Avisa_Fim_Documento(QStringLiteral("A ficha %1 não pôde ser gravada durante a impressão. As fichas desta "
                                           "declaração ficam como estavam e o seu documento não foi impresso.")
                                    .arg(f.ficha) +
                                (f.motivo.isEmpty() ? QString() : QLatin1Char('\n') + f.motivo),
                            ultima, Titulo_Aplicativo);
        return FimDocumento::Falhou;
    } catch (const db::Erro& e) {
        Memoria_Leituras::Esquece();
        Abandona_Documento();
        Avisa_Fim_Documento(Texto_Erro_Impressao(e.Number(), Texto_Erro_Banco(e)), true, QStringLiteral("Atenção!"));
        return FimDocumento::Encerra;
    } catch (const impressao::Erro& e) {
        Memoria_Leituras::Esquece();
        Abandona_Documento();
        Avisa_Fim_Documento(Texto_Erro_Impressao(e.Number(), e.Description()), true, QStringLiteral("Atenção!"));
        return FimDocumento::Encerra;
    }
}

} // namespace

QString Titulo_Impressao() {
    if (ImprimeFichaCorrente)
        return QStringLiteral("Imprimir Ficha");
    if (!ImprimeDeclaracaoCompleta)
        return QStringLiteral("Imprimir Pasta");
    return QStringLiteral("Imprimir Declaração");
}

void Cancela_Impressao_Declaracao() {
    CancelaImpressaoDeclaracao = true;
    Abandona_Documento();
}

void Impressao_Declaracao() {
    Tela& tela = TelaAtual();
    if (!Printer().Instalada()) {
        Avisa_Sem_Impressora(Titulo_Aplicativo);
        return;
    }
    Fonte_Impressao(12);
    const GuardaRegistros guarda;
    if (ImprimeFichaCorrente) {
        if (CancelaImpressaoDeclaracao)
            return;
        tela.Ampulheta(true);
        Imprime_Documento(Declaracao_Atual.In_Declaracao, true, [] { Impressao_FichaCorrente(); });
        ImprimeFichaCorrente = false;
        tela.Ampulheta(false);
        return;
    }
    const QList<qint32> ids = DeclaracoesImpressao;
    const QStringList pastas = PastasImpressao;
    // The run is for every declaration chosen, named as it starts: one that fails, and
    // those after it where the run ends, remain to be printed.
    for (const qint32 id : ids) {
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("SELECT Nu_CNPJ, In_Situacao_Declaracao, In_Retificadora FROM DECLARACAO "
                           "WHERE In_Declaracao = ?"),
            db::dbOpenSnapshot, {id});
        if (!rs.Eof())
            A_Fazer(Nome_Da_Declaracao(rs.Valor(0).toString(), rs.Valor(1).toString(), rs.Valor(2).toString()),
                    {QStringLiteral("a declaração de %1 não foi impressa"),
                     QStringLiteral("as declarações de %1 não foram impressas")});
    }
    for (qsizetype k = 0; k < ids.size(); ++k) {
        NumPagina = 0;
        if (CancelaImpressaoDeclaracao)
            break;
        tela.Ampulheta(true);
        const FimDocumento fim = Etapa(QStringLiteral("imprimir a declaração seguinte"), [&] {
            return Imprime_Documento(ids[k], k == ids.size() - 1, [&] {
                Carrega_Declaracao_Atual(DeclaracaoImpressao);
                Monta_Fichas_Declaracao();
                if (ImprimeDeclaracaoCompleta) {
                    Impressao_Pasta(QStringLiteral("TODAS"));
                } else {
                    for (const QString& pasta : pastas) {
                        if (CancelaImpressaoDeclaracao)
                            return;
                        Impressao_Pasta(pasta);
                    }
                }
            });
        });
        tela.Ampulheta(false);
        if (fim == FimDocumento::Encerra || fim == FimDocumento::Cancelado)
            break;
    }
}
