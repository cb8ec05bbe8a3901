/*
 * Holds the database state shared by the whole process and opens the program's database.
 * PastaPrograma and Arquivo_Banco have to be set first, then Monta_Credenciais fills the account,
 * and Abre_Banco hands that account to Cria_Workspace before it opens Banco_Dados in the resulting
 * workspace. A db::Erro raised while the workspace is made or the database opened is turned into a
 * Resultado, so callers of those two test a value instead of catching. The path helpers let folder
 * and file names be joined with exactly one separator.
 */
#include "data/banco_dados.h"

#include "data/falha_banco.h"

#include <QFile>
#include <QFileInfo>

QString PastaPrograma;
QString Arquivo_Banco;
db::AreaTrabalho Area_Trabalho;
db::Banco Banco_Dados;
QString Usuario_Banco;
QString Senha_Banco;
QString VersaoBanco;
QString AnoCalendarioAtual;
QString AnoExercicioAtual;
QString ModuloAtual;
QString RotinaAtual;

// Both texts are cleared first and assigned only after the whole setting has been read, so a
// failed read leaves them empty and never keeps an earlier account.
void Monta_Credenciais() {
    Senha_Banco.clear();
    Usuario_Banco.clear();
    try {
        const db::Credenciais c =
            db::LeCredenciais(Inclui_Barra(PastaPrograma) + QLatin1String(NomeArquivoCredenciais));
        Senha_Banco = c.senha;
        Usuario_Banco = c.usuario;
    } catch (const db::Erro&) {
        // Without the setting there is no account: the workspace refuses the empty
        // credentials and the opening of the database reports it.
    }
}

namespace {

// The last account checked against a workgroup file, with the file's bytes then.
// The check derives a deliberately slow key, and start-up makes the workspace twice
// over the same file (to compact the database, then to open it): a second check of
// the same account against the same bytes would give the same answer.
struct ContaConferida {
    QString arquivo;
    QString usuario;
    QString senha;
    QByteArray conteudo;
    // Cria_Workspace asks this for Criada() before it compares the other fields, so an entry that
    // was never filled is not taken for a match.
    db::AreaTrabalho area;
};
ContaConferida UltimaConta;

// A file that cannot be opened and a file without bytes both give an empty array; Cria_Workspace
// takes empty as "do not use or fill the remembered account".
QByteArray ConteudoGrupo(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Writes to area only on success: from the remembered account when everything matches, otherwise
// from a fresh check. Every failure path, and the empty arquivoSistema, leave the caller's
// workspace as it was.
Resultado Cria_Workspace(const QString& pasta, const QString& arquivoSistema,
                         const QString& usuario, const QString& senha, db::AreaTrabalho& area) {
    if (arquivoSistema.isEmpty())
        return Resultado::Sucesso();
    // The file name brings its own leading separator, so the folder must lose its own: "/vorn/"
    // and "/VORN2009V21.mdw" join as "/vorn/VORN2009V21.mdw".
    const QString arquivo = Retira_Barra(pasta) + arquivoSistema;
    // Built ahead because two paths return it: the existence test below and a db::ErroGrupoAusente
    // raised by Criar.
    const Resultado ausente{db::ErroGrupoAusente, QStringLiteral("Arquivo ") + arquivo +
                                                      QStringLiteral(" não encontrado.") +
                                                      QLatin1Char('\n') +
                                                      QStringLiteral("Reinstale o Programa VORN") +
                                                      AnoExercicioAtual + QLatin1Char('.')};
    if (!QFileInfo::exists(arquivo))
        return ausente;
    // Read before the account is checked, not after. If the file changes in between, the
    // remembered bytes are the old ones, the next call finds a difference and the check is made
    // again.
    const QByteArray conteudo = ConteudoGrupo(arquivo);
    if (!conteudo.isEmpty() && UltimaConta.area.Criada() && UltimaConta.arquivo == arquivo &&
        UltimaConta.usuario == usuario && UltimaConta.senha == senha && UltimaConta.conteudo == conteudo) {
        area = UltimaConta.area;
        return Resultado::Sucesso();
    }
    try {
        area = db::AreaTrabalho::Criar(arquivo, usuario, senha);
        // Reached only when Criar has not thrown, so a refused account is never remembered.
        if (!conteudo.isEmpty())
            UltimaConta = {arquivo, usuario, senha, conteudo, area};
    } catch (const db::Erro& e) {
        if (e.Number() == db::ErroGrupoAusente)
            return ausente;
        return Resultado_Da_Falha(e);
    }
    return Resultado::Sucesso();
}

Resultado Abre_Banco() {
    Resultado r = Cria_Workspace(PastaPrograma, QLatin1String(NomeArquivoGrupo), Usuario_Banco,
                                 Senha_Banco, Area_Trabalho);
    // This failure already carries its final text. The other ones below keep their number but have
    // their description replaced by the general message about the database.
    if (r.numero == db::ErroGrupoAusente)
        return r;
    if (!r.ok())
        return {r.numero, QStringLiteral("Banco VORN") + AnoExercicioAtual +
                              QStringLiteral(" não encontrado ou corrompido.") + QLatin1Char('\n') +
                              QStringLiteral("Impossível abrir Base.")};
    try {
        Banco_Dados = Area_Trabalho.OpenDatabase(Inclui_Barra(PastaPrograma) + Arquivo_Banco);
    } catch (const db::Erro& e) {
        return Resultado_Da_Falha(e);
    }
    return Resultado::Sucesso();
}

int Conta_Declaracoes() {
    // Nothing is caught here, unlike in Abre_Banco, so a db::Erro from the query would reach the
    // caller.
    return Banco_Dados
        .Valor(QStringLiteral("Select Count(*) from DECLARACAO "
                              "Where In_Operacao = 0 And In_Decla_Excluida = 0"))
        .toInt();
}

void Monta_Tabelas_Copia(QStringList& lista) {
    // The position in this list is the table's index in the result, so inserting or moving a name
    // shifts the index of the tables after it.
    static const char* const tabelas[] = {
        "DECLARACAO",
        "REPRESENTANTE_RESPONSAVEL",
        "GRUPO_IRPJ",
        "PJ_DESPESAS_CUSTOS",
        "PJ_DESPESAS_OPERACIONAIS",
        "PJ_DEMONSTRACAO_RESULTADO",
        "PJ_LUCRO_EXPLORACAO",
        "PJ_LUCRO_REAL",
        "PJ_CALCULO_ISENCAO_REDUCAO",
        "PJ_IR_MENSAL_ESTIMATIVA",
        "PJ_IR_LUCRO_REAL",
        "PJ_RECEITAS_INCENTIVADAS",
        "PJ_IR_LUCRO_PRESUMIDO",
        "PJ_IR_LUCRO_ARBITRADO",
        "PJ_CSLL_MENSAL_ESTIMATIVA",
        "PJ_CSLL_LUCRO_REAL",
        "PJ_CSLL_PRESUMIDO_ARBITRADO",
        "GRUPO_INFO",
        "PJ_APLICACOES_INCENTIVOS_FISCAIS",
        "PJ_ATIVIDADES_INCENTIVADAS",
        "TC_RESUMO_ENTRADA_SAIDA_EXTERIOR",
        "PJ_BALANCO_PATRIMONIAL_ATIVO",
        "PJ_BALANCO_PATRIMONIAL_PASSIVO",
        "PJ_LUCROS_PREJUIZOS_ACUMULADOS",
        "PJ_ORIGEM_APLICACAO_RECURSOS",
        "PJ_DIRIGENTES_SOCIOS_TITULAR",
        "PJ_DADOS_SUCESSORAS",
        "PJ_IR_FONTE",
        "PJ_COLIGADAS_CONTROLADAS",
        "PJ_BENS_EXTERIOR",
        "PJ_FUNDOS_CLUBES_INVESTIMENTO",
        "PJ_INFORMACOES_GERAIS_LUCRO_REAL",
        "PJ_INFORMACOES_GERAIS_PRESUMIDO",
        "PJ_INFORMACOES_REFIS",
        "PJ_INFORMACOES_REFIS_IMUNES_ISENTAS",
        "PJ_INFORMACOES_PAES",
        "PJ_CE_TECNOLOGIA_INFORMACAO",
        "PJ_COMERCIO_ELETRONICO",
        "PJ_ROYALTIES_RECEBIDOS_PAGOS",
        "PJ_RENDIMENTOS_RECEBIDOS_SERVICOS",
        "PJ_PAGAMENTOS_SERVICOS",
        "PJ_INOVACAO_TECNOLOGICA",
        "PJ_CAPACITACAO_INFO",
        "PJ_REPES_RECAP",
        "PJ_POLO_INDUSTRIAL_MANAUS",
        "PJ_DOACOES_ELEITORAIS",
        "PJ_DETALHAMENTO_EXPORTACOES_CE",
        "PJ_VENDAS_CE",
        "GRUPO_INFO_2",
        "PJ_RECEITA_BRUTA_ATIVIDADE_ECONOMICA",
        "GRUPO_INFO_PREV",
        "PJ_INFORMACOES_PREVIDENCIARIAS",
        "TC_ENTRADAS_SAIDAS_EXTERIOR",
        "TC_REMETENTES_DESTINATARIO_DIVISAS",
        "LE_LUCROS_EXTERIOR",
        "LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO",
        "IPI_ESTABELECIMENTOS",
        "IPI_APURACAO_SALDO",
        "IPI_CREDITOS_DEBITOS",
        "IPI_REMETENTE_DESTINATARIO_MERC_INS",
        "IPI_ENTRADAS_SAIDAS_MERC_INS",
        "TRANSPORTE",
    };
    // Adding or removing a name stops the build until this count is changed; the reserve below is
    // the same count plus the empty entry at index 0.
    static_assert(std::size(tabelas) == 62);
    lista.clear();
    lista.reserve(63);
    lista.append(QString());
    for (const char* t : tabelas)
        lista.append(QLatin1String(t));
}

// An empty path comes back as "/", which is the root and not the current folder.
QString Inclui_Barra(const QString& caminho) {
    if (caminho.endsWith(QLatin1Char('/')))
        return caminho;
    return caminho + QLatin1Char('/');
}

// Takes off one separator only: "/a//" gives "/a/", and "/" gives an empty text, which still joins
// correctly with a name that begins with "/".
QString Retira_Barra(const QString& caminho) {
    if (caminho.endsWith(QLatin1Char('/')))
        return caminho.left(caminho.size() - 1);
    return caminho;
}
