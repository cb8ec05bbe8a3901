#include "delivery/restauracao.h"

#include "data/banco_dados.h"
#include "data/falha_banco.h"
#include "data/marcadores.h"
#include "delivery/copia_gravacao.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/protecao.h"
#include "shell/registros.h"
#include "shell/tela.h"
#include "shell/utilitarios.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

std::function<void(const QString& passo)> Ponto_Interrupcao_Copia;

namespace {

void Passo(const QString& nome) {
    if (Ponto_Interrupcao_Copia)
        Ponto_Interrupcao_Copia(nome);
}

void Progresso(int valor) {
    if (Progresso_Copia)
        Progresso_Copia(valor);
}

// Reads and checks a copy; false when it cannot be read or is not valid. A file that
// cannot be opened is reported.
bool Le_Copia(const QString& caminho, const QList<TabelaCopia>& leiaute, QStringList* linhas, DeclaracaoCopia* d) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        Avisa_Falha(QStringLiteral("Erro ao tentar abrir a cópia de segurança ") + caminho, Titulo_Aplicativo);
        return false;
    }
    return Confere_Copia(f.readAll(), leiaute, linhas, d);
}

struct Cancelada {};

// The load of one copy's lines: the INSERT of each table (its auto-number left to the
// database) and the keys that the lines after a parent row take.
class Carga {
  public:
    Carga(const QList<TabelaCopia>& leiaute, qint64 antigo) : leiaute_(leiaute), antigo_(antigo) {}

    qint64 novo() const { return novo_; }

    void Registro(int numero, const QString& linha) {
        const TabelaCopia& t = leiaute_[numero];
        // One list of values per line, of the table's width: the line's values go into
        // it in place, and its memory serves the lines after it.
        valores_.clear();
        valores_.reserve(t.campos.size());
        QVariantList& valores = valores_;
        int col = 2;
        for (const db::InfoCampo& c : t.campos) {
            const int w = Largura_Campo_Copia(c);
            const QStringView texto = QStringView(linha).mid(col, w);
            col += w;
            if (c.autoNumero)
                continue;
            if (c.tipo == db::dbLong) {
                valores << Longo(numero, c, texto);
                continue;
            }
            const std::optional<QVariant> v = Decodifica_Campo(c, texto);
            if (!v)
                throw db::Erro(ErroCopiaInvalida, QStringLiteral("Tabela %1, campo %2: valor inválido.").arg(t.nome, c.nome));
            // An all-blank text leaves the column to its default.
            valores << (v->isValid() ? *v : c.padrao);
        }
        QString& sql = insercoes_[numero];
        if (sql.isEmpty()) {
            QStringList colunas;
            for (const db::InfoCampo& c : t.campos)
                if (!c.autoNumero)
                    colunas << c.nome;
            sql = QStringLiteral("Insert into %1 (%2) Values (%3)")
                      .arg(t.nome, colunas.join(QStringLiteral(", ")),
                           QStringList(colunas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        }
        Banco_Dados.Execute(sql, valores);
        if (numero == TabelaDeclaracao) {
            novo_ = Banco_Dados.Valor(QStringLiteral("Select last_insert_rowid()")).toLongLong();
            if (antigo_ > 0) {
                const Resultado r = MarcaDeclaracaoExistente(antigo_, novo_);
                if (!r.ok())
                    throw db::Erro(r.numero, r.descricao);
            }
            Passo(QStringLiteral("DECLARACAO"));
        } else if (!t.filhas.isEmpty()) {
            chavePai_[numero] = Banco_Dados.Valor(QStringLiteral("Select last_insert_rowid()")).toLongLong();
        }
        if (numero >= PrimeiraTabelaFamilia)
            Passo(QString::number(numero));
    }

  private:
    // The Long rule: the keys by name, the markers of the new row, the line's value for
    // every other Long column (each defaults to 0 on a new row).
    QVariant Longo(int numero, const db::InfoCampo& c, QStringView texto) {
        if (c.nome == QLatin1String("In_Declaracao"))
            return novo_;
        if (numero == TabelaDeclaracao && c.nome == QLatin1String("In_Operacao"))
            return 1;
        if (c.nome == QLatin1String("In_Decla_Excluida"))
            return antigo_ > 0 ? antigo_ : -1;
        const int pai = leiaute_[numero].pai;
        if (pai != 0 && c.nome == leiaute_[numero].chave)
            return chavePai_.value(pai, -1);
        const std::optional<QVariant> v = Decodifica_Campo(c, texto);
        if (!v)
            throw db::Erro(ErroCopiaInvalida,
                           QStringLiteral("Tabela %1, campo %2: valor inválido.").arg(leiaute_[numero].nome, c.nome));
        return *v;
    }

    const QList<TabelaCopia>& leiaute_;
    qint64 antigo_;
    qint64 novo_ = -1;
    QHash<int, qint64> chavePai_;
    QHash<int, QString> insercoes_;
    QVariantList valores_;
};

// The message of a failed load: the error's text once, with the question to go on for
// a file that is not the last.
void Trata_Falha_Recuperacao(int numero, const QString& descricao, bool ultima) {
    Informa_Falha_Copia(numero, descricao, ultima, 71, CancelaRecuperacaoCopia,
                        QStringLiteral("Deseja continuar com a recuperação da cópia de segurança?"), vbCritical);
}

} // namespace

QString Nome_Da_Copia(const DeclaracaoCopia& d) {
    return Nome_Da_Declaracao(d.Nu_CNPJ, d.In_Situacao_Declaracao, d.In_Retificadora);
}

bool Versao_Aceita(const QString& versao) {
    return versao == VersaoBanco || versao == QLatin1String("VORN2009V20200") ||
           versao == QLatin1String("VORN2009V10100") || versao == QLatin1String("VORN2009V10110");
}

bool VerificaArquivoCopia(const QString& caminho) {
    QList<TabelaCopia> leiaute;
    if (!Monta_Leiaute_Copia(Banco_Dados, leiaute).ok())
        return false;
    return Le_Copia(caminho, leiaute, nullptr, nullptr);
}

QList<ItemCopia> Lista_Copias(const QString& pasta) {
    QList<ItemCopia> lista;
    QList<TabelaCopia> leiaute;
    // Without the layout no copy can be read: the failure is the caller's, who does not
    // show the folder as holding none.
    if (const Resultado r = Monta_Leiaute_Copia(Banco_Dados, leiaute); !r.ok())
        throw db::Erro(r.numero, r.descricao);
    // Exactly eight digits 0 to 9: "$" alone would let a name end in a line break.
    static const QRegularExpression raiz(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{8}")));
    const QDir dir(pasta);
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!raiz.match(sub).hasMatch())
            continue;
        const QDir d(dir.filePath(sub));
        for (const QString& nome : d.entryList({QLatin1String(PadraoArquivoCopia)}, QDir::Files, QDir::Name)) {
            ItemCopia item;
            item.caminho = d.filePath(nome);
            if (Le_Copia(item.caminho, leiaute, nullptr, &item.dados))
                lista << item;
        }
    }
    std::stable_sort(lista.begin(), lista.end(), [](const ItemCopia& a, const ItemCopia& b) {
        const DeclaracaoCopia &x = a.dados, &y = b.dados;
        return std::tie(x.No_Nome_Empresarial, x.In_Retificadora, x.In_Situacao_Declaracao, x.Nu_CNPJ) <
               std::tie(y.No_Nome_Empresarial, y.In_Retificadora, y.In_Situacao_Declaracao, y.Nu_CNPJ);
    });
    return lista;
}

qint64 Localiza_Declaracao_Copia(const QString& cnpj, const QString& situacao, const QString& retificadora) {
    return Banco_Dados
        .Valor(QStringLiteral("Select In_Declaracao from DECLARACAO Where Nu_CNPJ = ? And In_Situacao_Declaracao = ? "
                              "And In_Retificadora = ? And In_Operacao = 0 And In_Decla_Excluida = 0 "
                              "Order By In_Declaracao"),
               {cnpj, situacao, retificadora})
        .toLongLong();
}

namespace {

// The load of a copy's checked lines with the layout they were checked against; r the
// outcome of making that layout, a failure told as the load's.
void Restaura(const ItemCopia& item, const QStringList& linhas, bool ultima, Resultado r,
              const QList<TabelaCopia>& leiaute) {
    RotinaAtual = QStringLiteral("(RestaurarCopia)");
    CancelaRecuperacaoCopia = false;
    ErroRepetirCopia = 0;
    const DeclaracaoCopia& d = item.dados;
    if (!Versao_Aceita(d.versao)) {
        TelaAtual().Caixa(QStringLiteral("A versão da base de dados gravada\né diferente da versão atual.\n\n"
                                         "Recuperação da declaração atual cancelada!"),
                          vbCritical, Titulo_Aplicativo);
        CancelaRecuperacaoCopia = true;
        return;
    }
    const QString nome = Nome_Da_Copia(d);
    qint64 antigo = 0;
    int resposta = vbYes;
    if (r.ok()) {
        try {
            antigo = Localiza_Declaracao_Copia(d.Nu_CNPJ, d.In_Situacao_Declaracao, d.In_Retificadora);
            // The question's text is read from the database too: a read that fails is this
            // file's failure, told with the question whether to go on.
            if (antigo > 0) {
                Mensagem_Habilitada = true;
                resposta = Mensagem(QStringLiteral("001330"), vbYesNoCancel + vbQuestion, QString(),
                                    Descricao_Declaracao(d.Nu_CNPJ, d.No_Nome_Empresarial, d.In_Situacao_Declaracao,
                                                         d.In_Retificadora));
            }
        } catch (const db::Erro& e) {
            r = Resultado_Da_Falha(e);
        }
    }
    if (!r.ok()) {
        Trata_Falha_Recuperacao(r.numero, r.descricao, ultima);
        return;
    }
    if (resposta != vbYes) {
        // Let go by the user: not what remains of the run.
        Dispensa(nome);
        CancelaRecuperacaoCopia = true;
        InterrompeOperacaoCopia = resposta != vbNo;
        return;
    }

    Carga carga(leiaute, antigo);
    try {
        db::Transacao transacao(Banco_Dados);
        for (int i = 1; i < linhas.size() - 1; ++i) {
            Cede_Copia();
            if (CancelaRecuperacaoCopia)
                throw Cancelada{};
            const int numero = QStringView(linhas[i]).left(2).toInt();
            Progresso(numero < PrimeiraTabelaFamilia ? numero : 39 + (5 * i) / int(linhas.size()));
            carga.Registro(numero, linhas[i]);
        }
        Progresso(99);
        Conclui_Recuperacao(carga.novo(), antigo);
        transacao.Commit();
        Registra_Feito(QStringLiteral("A declaração de %1 foi recuperada").arg(nome), nome);
    } catch (const Cancelada&) {
        Desfaz_Recuperacao(carga.novo());
        Dispensa(nome);
        TelaAtual().Caixa(QStringLiteral("Recuperação da cópia de segurança atual cancelada."), vbInformation,
                          Titulo_Aplicativo);
        CancelaRecuperacaoCopia = true;
        ErroRepetirCopia = 0;
        return;
    } catch (const db::Erro& e) {
        Desfaz_Recuperacao(carga.novo());
        Trata_Falha_Recuperacao(e.Number(), Texto_Erro_Banco(e), ultima);
        return;
    }

    ++QtdCopiasGravadas;
    if (antigo > 0) {
        // Replacing the open declaration leaves none open after the command.
        if (Declaracao_Salva.In_Declaracao == antigo || Declaracao_Atual.In_Declaracao == antigo) {
            Limpa_Registros_Atuais();
            Salva_Registros_Atuais();
        }
        Limpa_Declaracao_Atual();
        Limpa_Estabelecimento_Atual();
    }
    if (ultima && QtdCopiasGravadas > 0) {
        Progresso(99);
        TelaAtual().Caixa((QtdCopiasGravadas == 1 ? QStringLiteral("Declaração recuperada")
                                                  : QStringLiteral("Declarações recuperadas")) +
                              QStringLiteral(" com sucesso."),
                          vbInformation, Titulo_Aplicativo);
    }
}

} // namespace

void Recupera_Copia(const ItemCopia& item, bool ultima) {
    ModuloAtual = QStringLiteral("Recuperação de Cópia de Segurança");
    const QString versao = item.dados.versao;
    if (item.dados.In_Situacao_Declaracao == QLatin1String("1") && !versao.startsWith(QLatin1String("VORN2009V20")) &&
        !versao.startsWith(QLatin1String("VORN2009V21"))) {
        Mensagem_Habilitada = true;
        Mensagem(QStringLiteral("001340"), vbOKOnly);
        return;
    }
    QList<TabelaCopia> leiaute;
    QStringList linhas;
    DeclaracaoCopia lida;
    const Resultado r = Monta_Leiaute_Copia(Banco_Dados, leiaute);
    // The file is read and checked again here: what is loaded is what was checked.
    if (!r.ok() || !Le_Copia(item.caminho, leiaute, &linhas, &lida) || lida.Nu_CNPJ != item.dados.Nu_CNPJ ||
        lida.In_Situacao_Declaracao != item.dados.In_Situacao_Declaracao ||
        lida.In_Retificadora != item.dados.In_Retificadora) {
        Mensagem_Habilitada = true;
        Mensagem(QStringLiteral("001110"), vbCritical);
        return;
    }
    ItemCopia atual = item;
    atual.dados = lida;
    do {
        Restaura(atual, linhas, ultima, r, leiaute);
    } while (ErroRepetirCopia != 0 && !CancelaRecuperacaoCopia && !InterrompeOperacaoCopia);
}

void RestaurarCopia(const ItemCopia& item, const QStringList& linhas, bool ultima) {
    QList<TabelaCopia> leiaute;
    const Resultado r = Monta_Leiaute_Copia(Banco_Dados, leiaute);
    Restaura(item, linhas, ultima, r, leiaute);
}

void Conclui_Recuperacao(qint64 novo, qint64 antigo) {
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_Operacao = 2 Where In_Declaracao = ?"), {novo});
    Passo(QStringLiteral("troca 1"));
    if (antigo > 0)
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO Where In_Declaracao = ?"), {antigo});
    Passo(QStringLiteral("troca 2"));
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_Decla_Excluida = 0, In_Operacao = 0 "
                                       "Where In_Declaracao = ?"),
                        {novo});
    Passo(QStringLiteral("troca 3"));
}

void Desfaz_Recuperacao(qint64 novo) {
    if (novo <= 0)
        return;
    // Failures are left to the start-up recovery, which settles the same markers.
    DesmarcaDeclaracaoExistente(novo);
    try {
        Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO Where In_Declaracao = ? And In_Operacao = 1"), {novo});
    } catch (const db::Erro&) {
    }
}
