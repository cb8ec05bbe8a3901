/*
 * Gives the sheet printer tests a declaration to print and the means to fill, print and inspect
 * it. Nova sets id and the shared DeclaracaoImpressao record set, so it must run before Insere,
 * which links rows to that id. Imprime then opens the rows and hands them to Chama, which picks
 * the registered printer. Paginas, Indice and Cabecalho read the result back from the recorded
 * texts.
 */
#include "lista_teste.h"

#include "data/banco_dados.h"
#include "printing/consultas_impressao.h"
#include "printing/despacho.h"
#include "printing/execucao.h"
#include "printing/impressoras.h"

void ListaTeste::SetUp() {
    ImpressaoTeste::SetUp();
    Registra_Impressoras_Fichas();
    LinhaPagina = 0;
    // An A4 page in 9-point type, as the PDF printer lays it out.
    impressora.altura = 80;
    impressora.largura = 106;
}

void ListaTeste::TearDown() {
    // The record set is shared beyond this fixture, so it is emptied before the base teardown and
    // no test inherits the rows of the previous one.
    DeclaracaoImpressao = db::Recordset();
    ImpressaoTeste::TearDown();
}

void ListaTeste::Nova(const RegNovaDeclaracao& escolhas) {
    id = Cria(escolhas);
    Abre(id);
    DeclaracaoImpressao = Banco_Dados.OpenRecordset(
        QStringLiteral("SELECT * FROM DECLARACAO WHERE In_Declaracao = ?"), db::dbOpenSnapshot,
        {id});
}

qint64 ListaTeste::Insere(const QString& tabela, const QVariantMap& campos) {
    QVariantMap c = campos;
    // The map's key is matched with exact case, the table's column without regard to case.
    if (!c.contains(QStringLiteral("In_Declaracao")) &&
        Nomes_Campos(tabela).contains(QStringLiteral("In_Declaracao"), Qt::CaseInsensitive))
        c.insert(QStringLiteral("In_Declaracao"), id);
    QStringList lugares;
    for (qsizetype i = 0; i < c.size(); ++i)
        lugares << QStringLiteral("?");
    // keys() and values() both follow the map's key order, so each placeholder meets its own
    // value: N and In_Ficha go in as In_Ficha, N.
    Banco_Dados.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(tabela, c.keys().join(QLatin1Char(',')),
                                 lugares.join(QLatin1Char(','))),
                        c.values());
    return Banco_Dados.Valor(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

void ListaTeste::Chama(const QString& ficha, db::Recordset* rs, bool corrente, int ordem) {
    // Variants share a printer: 51A and 51B both look up "51", and the full code passed on tells
    // them apart.
    const auto& f = Impressoras_Fichas().at(ficha.left(2));
    (corrente ? f.corrente : f.pasta)({ficha, rs, ordem});
}

void ListaTeste::Imprime(const QString& ficha, const QString& tabela, const QString& tipo,
                         bool corrente, int ordem) {
    db::Recordset rs = Abre_Registros_Impressao(tabela, tipo, ficha);
    Chama(ficha, &rs, corrente, ordem);
}

int ListaTeste::Paginas() const {
    int n = 0;
    for (const QString& t : Textos())
        n += t.contains(QLatin1String("  Pag. "));
    return n;
}

int ListaTeste::Indice(const QString& inicio) const {
    const QStringList t = Textos();
    for (int i = 0; i < t.size(); ++i)
        if (t.at(i).startsWith(inicio))
            return i;
    return -1;
}

int ListaTeste::Cabecalho(int n) const {
    const QStringList t = Textos();
    // The && lowers n only on a header: with n = 2 the first leaves 1, the second reaches 0 and
    // its index is returned.
    for (int i = 0; i < t.size(); ++i)
        if (t.at(i).contains(QLatin1String("  Pag. ")) && --n == 0)
            return i;
    return -1;
}

qint64 ListaTeste::Estabelecimento(const QString& seis) {
    const qint64 e = Insere(QStringLiteral("IPI_ESTABELECIMENTOS"), {{"Nu_CNPJ_Estabelecimento", seis},
                                                                     {"Da_Periodo_Inicial", "0101"},
                                                                     {"Da_Periodo_Final", "3112"}});
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("SELECT * FROM IPI_ESTABELECIMENTOS WHERE In_Seq_Estabelecimento = ?"),
        db::dbOpenSnapshot, {e});
    Carrega_Estabelecimento_Atual(rs);
    return e;
}
