// The operations that bring outside data into the database: the carry-over from the
// previous year's database and the import of a delivery file. What they read (the
// previous year's folder, the file imported) must stay byte for byte as it was.

#include "operacoes.h"

#include "data/banco_dados.h"
#include "declaration/classificacao.h"
#include "declaration/transporte_anterior.h"
#include "delivery/gravacao.h"
#include "import/importacao.h"
#include "importacao_teste.h"
#include "sela.h"
#include "shell/registros.h"

#include <QDir>
#include <QFile>

namespace {

QString PastaAnterior(const Bancada& b) { return QDir(b.Pai()).filePath(QLatin1String(NomePastaAnterior)); }
QString PastaEntrada(const Bancada& b) { return QDir(b.Pai()).filePath(QStringLiteral("entrada")); }

// The previous year's program folder beside the bench's, with its database holding a
// real-profit declaration of CNPJ_A (registration data, representative and two assets
// abroad) made by the program itself.
void InstalaAnterior(Bancada& b) {
    const QString anterior = PastaAnterior(b);
    QDir().mkpath(anterior);
    const QDir origem(teste::PastaConstruida());
    const QString banco = anterior + QLatin1Char('/') + QLatin1String(NomeBancoAnterior);
    QFile::copy(origem.filePath(QStringLiteral("VORN2009V21.MDB")), banco);
    QFile::copy(origem.filePath(QStringLiteral("VORN2009V21.mdw")), anterior + QLatin1String(NomeGrupoAnterior));
    QFile::copy(origem.filePath(QStringLiteral("VORN2009V21.ini")),
                anterior + QLatin1Char('/') + QLatin1String(NomeCredenciaisAnterior));

    Banco_Dados.Close();
    Banco_Dados = db::Banco::Abrir(banco);
    const qint32 id = b.Cria(Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")));
    b.Identifica(id);
    Como_Janelas(id);
    int ordem = 0;
    for (const char* descricao : {"Imóvel em Lisboa", "Participação em sociedade"})
        Banco_Dados.Execute(QStringLiteral("Insert Into PJ_BENS_EXTERIOR (In_Declaracao, Co_Tipo_Bem, Co_Pais, "
                                           "No_Descricao, Va_AnoAnterior, Va_AnoCalendario, No_Tipo_Bem, No_Pais, "
                                           "Nu_Ordem) Values (?, '01', '105', ?, 100, 250.5, 'IMOVEL', 'BRASIL', ?)"),
                            {id, QString::fromUtf8(descricao), ++ordem});
    Banco_Dados.Close();
    Banco_Dados = db::Banco::Abrir(b.Banco());
    Limpa_Declaracao_Atual();
}

// The new declaration of CNPJ_A with the user saying yes to both carry-overs; those not
// asked for are left out as a failure to read them leaves them.
void CriaComTransporte(bool cadastrais, bool bens) {
    Registra_Transporte_Anterior();
    if (!cadastrais)
        Ano_Anterior.Recupera_DadosCadastrais = nullptr;
    if (!bens)
        Ano_Anterior.Recupera_BensExterior = nullptr;
    RegNovaDeclaracao d = Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    d.In_IPI = "1";
    DadosNovaDeclaracao = d;
    Grava_NovaDeclaracao();
    Ano_Anterior = OperacoesAnoAnterior();
}

} // namespace

void Acrescenta_Operacoes_Entrada(std::vector<OperacaoFalha>& ops) {
    // A new declaration of the company that the previous year's database holds, its
    // registration data and its assets abroad carried over (the user says yes to both).
    ops.push_back({"transporte",
                   [](Bancada& b) {
                       b.Cria(Escolhas(CNPJ_B, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")));
                       InstalaAnterior(b);
                   },
                   [](Bancada&) { CriaComTransporte(true, true); },
                   [](const Bancada&) { return QStringList(); },
                   false,
                   [](const Bancada& b) { return QStringList{PastaAnterior(b)}; },
                   // The previous year's database failing to be read leaves the new
                   // declaration without what could not be carried over, and says so.
                   {[](Bancada&) { CriaComTransporte(true, false); }, [](Bancada&) { CriaComTransporte(false, true); },
                    [](Bancada&) { CriaComTransporte(false, false); }},
                   "Não foi possível ler o banco de dados do ano anterior"});

    // A delivery file imported in place of the declaration it was written from, changed
    // since; a second R01 in it is left out with its issue, so that the issue list is
    // written too.
    ops.push_back({"importacao",
                   [](Bancada& b) {
                       const qint32 id = b.Cria(Respondida(
                           Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"))));
                       b.Identifica(id);
                       Como_Janelas(id);
                       const entrega::Gravacao g = entrega::GravarDisqueteZOL(id, QString(), {id, true, 0, 0});
                       QFile escrito(g.caminho);
                       escrito.open(QIODevice::ReadOnly);
                       QList<QByteArray> linhas = Linhas(escrito.readAll());
                       escrito.close();
                       QFile::remove(g.caminho);
                       if (linhas.size() > 2)
                           linhas.insert(2, linhas[1]);
                       QDir().mkpath(PastaEntrada(b));
                       const QString caminho = QDir(PastaEntrada(b)).filePath(QStringLiteral("DECLARACAO.DEC"));
                       QFile arquivo(caminho);
                       arquivo.open(QIODevice::WriteOnly);
                       arquivo.write(Sela(Junta(linhas)));
                       b.textos[QStringLiteral("arquivo")] = caminho;
                       Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set No_Email = 'antes@ex.com' "
                                                          "Where In_Declaracao = ?"),
                                           {id});
                       b.telaFalhas.caixas.clear();
                   },
                   [](Bancada& b) { importacao::LerDisquete(b.textos.value(QStringLiteral("arquivo"))); },
                   [](const Bancada&) { return QStringList(); },
                   false,
                   [](const Bancada& b) { return QStringList{PastaEntrada(b)}; }});
}
