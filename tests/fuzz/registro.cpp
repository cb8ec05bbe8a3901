// The import's reading core on one record, as fast as it runs: the record's type and
// sheet, its characters, length, key and duplicate search (Obtem_Registro_TXT), then,
// when the record may stay, its fields converted and checked into a new row of its
// sheet's table (Importa_Registro, its value column taken from the record as the period
// readers take it). The row is never stored and nothing else is written, so the one
// declaration the records are read for, created once with every sheet, serves every
// input. The input is the record's text without its CR LF; a line longer
// than the longest record is refused by the file pass before the core sees it.
// The core checks no check code: both modes read the input as it is.
#include "comum.h"

#include "data/banco_dados.h"
#include "declaration/classificacao.h"
#include "declaration/criacao.h"
#include "declaration/nova_declaracao.h"
#include "declaration/periodos.h"
#include "import/arquivo_importacao.h"
#include "import/leitura.h"
#include "platform/texto/pagina_windows.h"
#include "shell/fichas_declaracao.h"
#include "support/todas_opcoes.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

std::unique_ptr<importacao::Execucao> exec;
std::map<QString, db::Recordset> linhas; // an empty updatable set per sheet table
int maiorLinha = 0;

// A declaration of real profit, annual, with every optional sheet and the IPI sheets,
// created as the new-declaration window creates one: its blank rows in every sheet.
qint32 Declaracao_Com_Todas_As_Fichas() {
    RegNovaDeclaracao d;
    d.Nu_CNPJ = "11222333000181";
    d.In_Forma_Tributacao = "1";
    d.In_Forma_Apuracao = "1";
    d.In_Qualificacao_PJ = "1";
    d.Da_Periodo_Inicial = "0101";
    d = Com_Todas_Opcoes(d);
    DadosNovaDeclaracao = d;
    Calcula_Periodos(d.Da_Periodo_Inicial, d.Da_Periodo_Final);
    const Resultado r = Cria_Declaracao(0, QString(), false);
    if (!r.ok()) {
        std::fprintf(stderr, "registro: a declaração não foi criada: %s\n",
                     qPrintable(r.descricao));
        std::abort();
    }
    return Declaracao_Atual.In_Declaracao;
}

void Inicia() {
    fuzz::PreparaPrograma();
    maiorLinha = importacao::Maior_Linha_Importacao();
    const qint32 id = Declaracao_Com_Todas_As_Fichas();
    // The run begins: no key read yet; the declaration open with its sheet list.
    Banco_Dados.Execute(QStringLiteral("Delete from Chaves_TXT"));
    Abre_Declaracao_Id(id);
    Monta_Fichas_Declaracao();
    linhas.clear();
    exec = std::make_unique<importacao::Execucao>(Banco_Dados);
    exec->Declaracao_Importada = id;
}

// The value column the import's readers map a record with, as the driver sends each
// type to its reader: the generic sheets' period readers take it from the record (0 is
// 1), the others use 1; 0 for the records no reader maps field by field (the
// identification record has a reader of its own, sheet 7 is passed over).
int Coluna(const QString& tipo, const QString& registro) {
    static const QList<int> periodos = {4,  5,  6,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 27,
                                        29, 36, 37, 38, 39, 40, 46, 47, 48, 49, 61, 62, 63, 64};
    const int n = tipo.mid(1, 2).toInt();
    if (n == 1 || n == 7)
        return 0;
    if (!periodos.contains(n))
        return 1;
    const int c = registro.mid(6, 2).toInt();
    return c == 0 ? 1 : c;
}

db::Recordset& Linha(const QString& tabela) {
    auto it = linhas.find(tabela);
    if (it == linhas.end())
        it = linhas
                 .emplace(tabela, Banco_Dados.OpenRecordset(
                                      QStringLiteral("Select * from %1 Where 0").arg(tabela)))
                 .first;
    return it->second;
}

void Executa(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho > std::size_t(maiorLinha))
        return;
    importacao::Execucao& e = *exec;
    e.arquivo = plataforma::De_Pagina_Windows(
        QByteArrayView(reinterpret_cast<const char*>(dados), qsizetype(tamanho)));
    e.PosArquivo = 0;
    e.SeqRegistro = 1;
    e.problemas.clear();
    // A database failure here would be a fault of the core: it is left to stop the run.
    const QString registro = importacao::Obtem_Registro_TXT(e);
    if (!e.RegistroValido)
        return;
    const int indice = importacao::Obtem_IndFicha(e, e.TipoRegistro);
    if (indice == importacao::SemFicha)
        return;
    const int coluna = Coluna(e.TipoRegistro, registro);
    if (coluna == 0)
        return;
    const QString ficha = Fichas_Declaracao[std::size_t(indice)][FD_Codigo].trimmed();
    const QString tabela = Fichas_Declaracao[std::size_t(indice)][FD_No_Tabela].trimmed();
    db::Recordset& linha = Linha(tabela);
    linha.AddNew();
    importacao::Importa_Registro(e, ficha, registro, linha, coluna);
    linha.CancelUpdate();
}

} // namespace

VORN_ALVO_FUZZ(registro, Inicia, Executa)
