/*
 * Finds the window and help context of a sheet from its code, keeps the entries of the folder
 * trees in step with the data, and computes where the folder buttons and the open tree stand. The
 * database queries are limited to the declaration in Declaracao_Atual. The tree functions work on
 * the shared arrays Pastas and Nos_Pastas, whose entries count from 1, so that 0 can mean "not
 * found". They change the arrays first and then pass the change to the visible tree through
 * Ganchos_Arvores.
 */
#include "shell/navegacao.h"

#include "data/banco_dados.h"
#include "shell/fichas_declaracao.h"
#include "shell/principal.h"
#include "shell/registros.h"

int Pasta_Corrente = 0;
int No_Anterior = 0;
bool No_Clicado = false;
int Contexto_Ajuda = 0;
QString Texto_Impeditivo;
qint32 Seq_Exportacao_Atual = 0;
qint32 Seq_Importacao_Atual = 0;
// Each hook is tested before it is called here, so the arrays can be updated with no tree
// installed.
GanchosArvores Ganchos_Arvores;

namespace {

const QString G1 = QStringLiteral("frmGenericoUmaColuna");
const QString G2 = QStringLiteral("frmGenericoDuasColunas");
const QString G3 = QStringLiteral("frmIPIGenericoTresColunas");
const QString Estimativa = QStringLiteral("frmGenericoEstimativa");
const QString Bound = QStringLiteral("frmGenericoBound");

JanelaFicha J(const QString& janela, int contexto) {
    JanelaFicha j;
    j.janela = janela;
    j.contexto = contexto;
    return j;
}

// Used for sheets 31, 33 and 35, which hang on rows of sheets 30, 32 and 34: besides the window it
// names the parent sheet, the parent's table and the refusal text.
JanelaFicha Dependente(const QString& janela, int contexto, const char* pai, const char* tabela,
                       const QString& recusa) {
    JanelaFicha j = J(janela, contexto);
    j.fichaPai = QLatin1String(pai);
    j.tabelaPai = QLatin1String(tabela);
    j.recusa = recusa;
    return j;
}

// The windows whose help context does not depend on the variant, by sheet number.
struct Fixa {
    int numero;
    int contexto;
    const char* janela;
};
// Searched only for numbers without a case of their own in Janela_Da_Ficha; a row added here for a
// number that has a case there would not be reached.
const Fixa Fixas[] = {
    {8, 7209, "frmGenericoUmaColuna"},
    {10, 7211, "frmGenericoUmaColuna"},
    {11, 7212, "frmGenericoEstimativa"},
    {13, 7232, "frmGenericoUmaColuna"},
    {15, 7215, "frmGenericoUmaColuna"},
    {16, 7329, "frmGenericoEstimativa"},
    {19, 7634, "frmIPIEstabelecimento"},
    {20, 7635, "frmApuracaoIPI"},
    {21, 7636, "frmIPIGenericoTresColunas"},
    {22, 7637, "frmIPIGenericoTresColunas"},
    {23, 7638, "frmGenericoBound"},
    {24, 7639, "frmGenericoBound"},
    {25, 7640, "frmGenericoBound"},
    {26, 7641, "frmGenericoBound"},
    {27, 7216, "frmIncentivosFiscais"},
    {28, 7217, "frmAtividadesIncentivadas"},
    {30, 7219, "frmTC_ExpImp"},
    {32, 7221, "frmTC_ExpImp"},
    {34, 7223, "frmLE_LucroExterior"},
    {38, 7227, "frmGenericoUmaColuna"},
    {39, 7853, "frmGenericoUmaColuna"},
    {40, 7901, "frmGenericoUmaColuna"},
    {41, 7903, "frmComercioEletronico"},
    {42, 7905, "frmRoyaltiesRecebidosPagos"},
    {43, 7907, "frmRendimentosRelativos"},
    {44, 7909, "frmRoyaltiesRecebidosPagos"},
    {45, 7911, "frmPagamentosRemessas"},
    {46, 5006, "frmGenericoUmaColuna"},
    {47, 5007, "frmGenericoUmaColuna"},
    {48, 5008, "frmGenericoUmaColuna"},
    {49, 5009, "frmGenericoUmaColuna"},
    {50, 8248, "frmIdentificacaoSocios"},
    {52, 7851, "frmParticipacaoColigadaControlada"},
    {53, 8250, "frmDadosSucessora"},
    {54, 7856, "frmDemIRCSLLRetFonte"},
    {55, 7888, "frmBE_RelBensExterior"},
    {56, 7852, "frmFundosClubesInvestimento"},
    {57, 7858, "frmDoacoesEleitorais"},
    {58, 7860, "frmPjComExportadora"},
    {59, 7862, "frmEfetuouVendasExportadora"},
    {60, 7864, "frmReceitaBrutaEstabelecimento"},
    {63, 5800, "frmGenericoUmaColuna"},
    {64, 5802, "frmInformacoesPrevidenciarias"},
};

// The help context of a sheet by its variant: B, C and D (when given) have their own.
int Por_Variante(const QString& codigo, int outras, int b, int c, int d = 0) {
    // The whole remainder after the two digits must match: "06B" gives "B", but "06AR" gives "AR"
    // and gets outras.
    const QString variante = codigo.mid(2);
    if (variante == QLatin1String("B"))
        return b;
    if (variante == QLatin1String("C"))
        return c;
    // A d of 0 means that D has no context of its own: "04D" gets outras, 7205, while "36D" gets
    // 9999.
    if (d && variante == QLatin1String("D"))
        return d;
    return outras;
}

} // namespace

JanelaFicha Janela_Da_Ficha(const QString& codigo) {
    const QString n = codigo.left(2);
    const QString v = codigo.mid(2);
    const auto E = [&codigo](const char* c) { return codigo == QLatin1String(c); };
    bool ok = false;
    const int numero = n.toInt(&ok);
    // The number must fill two characters: "08" is accepted, "8" gives an empty result although it
    // reads as a number.
    if (!ok || n.size() != 2)
        return {};
    switch (numero) {
    case 1:
        return J(QStringLiteral("frmDadContr"), -1);
    case 2:
        return J(QStringLiteral("frmDadPJ"), -1);
    case 3:
        return J(QStringLiteral("frmDadRepre"), -1);
    case 4:
        // Window and context are chosen separately: "04B" opens G1 with 8205, "04A" opens G2 with
        // 7205.
        return J(E("04B") || E("04C") ? G1 : G2, Por_Variante(codigo, 7205, 8205, 8290));
    case 5:
        return J(G2, Por_Variante(codigo, 7206, 8206, 8294));
    case 6:
        return J(E("06AR") ? G2 : G1, Por_Variante(codigo, 7207, 8207, 8298));
    case 9:
        return J(E("09AR") ? G2 : G1, Por_Variante(codigo, 7210, 8300, 8302));
    case 12:
        return J(G1, E("12B") ? 8304 : 7213);
    case 14:
        return J(G1, E("14A") ? 7214 : 7000);
    case 17:
        return J(E("17R") ? G2 : G1, 7330);
    case 18:
        return J(G1, E("18B") ? 7332 : 7331);
    case 29:
        return E("29A") ? J(QStringLiteral("frmResumoEntradaSaida"), 7218) : J(G1, 8242);
    case 31:
        return Dependente(Bound, 7220, "30", "TC_ENTRADAS_SAIDAS_EXTERIOR",
                          QStringLiteral("Nenhuma Operação de Exportação incluída"));
    case 33:
        return Dependente(Bound, 7222, "32", "TC_ENTRADAS_SAIDAS_EXTERIOR",
                          QStringLiteral("Nenhuma Operação de Importação incluída"));
    case 35:
        return Dependente(QStringLiteral("frmLE_Resultado"), 7224, "34", "LE_LUCROS_EXTERIOR",
                          QStringLiteral("Nenhuma Empresa incluída"));
    case 36:
        return J(G2, Por_Variante(codigo, 7225, 8244, 8245, 9999));
    case 37:
        return J(G2, Por_Variante(codigo, 7226, 8246, 8247, 9999));
    case 51:
        if (v == QLatin1String("A"))
            return J(QStringLiteral("frmRendimentosSocios"), 7850);
        if (v == QLatin1String("B"))
            return J(QStringLiteral("frmRendimentosDirigentes"), 7855);
        // Unlike the sheets above, 51 and 61 have no window for other variants: the result is
        // empty, not a default.
        return {};
    case 61:
        if (v == QLatin1String("A"))
            return J(QStringLiteral("frmInformacoesReal"), 7228);
        if (v == QLatin1String("B"))
            return J(QStringLiteral("frmInformacoesPresuArbit"), 7230);
        return {};
    case 62:
        return J(G1, E("62A") ? 7854 : 7957);
    default:
        break;
    }
    // The variant plays no part from here on: "08A" and "08R" both get 7209. A number absent from
    // the table, such as 07, falls through to the empty result.
    for (const Fixa& f : Fixas)
        if (f.numero == numero)
            return J(QLatin1String(f.janela), f.contexto);
    return {};
}

// The contexts repeat those that Janela_Da_Ficha gives sheets 31, 33 and 35; a change to one must
// be made in the other. Any other sheet gets 0.
int Contexto_Janela_Impeditiva(const QString& ficha) {
    if (ficha == QLatin1String("31"))
        return 7220;
    if (ficha == QLatin1String("33"))
        return 7222;
    if (ficha == QLatin1String("35"))
        return 7224;
    return 0;
}

// The table must have an In_Declaracao column, since only the current declaration's rows are
// counted.
int Conta_Registros_Tabela(const QString& tabela) {
    // The table name is one of the program's own; the value is a parameter.
    return Banco_Dados
        .Valor(QStringLiteral("Select Count(*) from ") + tabela +
                   QStringLiteral(" Where In_Declaracao = ?"),
               {Declaracao_Atual.In_Declaracao})
        .toInt();
}

// Returns the sequence number of the first row, or 0 when the query gives a null value. Sheet 34
// is ordered by company number alone; for other codes the table is also filtered by sheet, so one
// table can serve several sheets.
qint32 Primeiro_Registro_Ficha(const QString& codigo, const QString& tabela) {
    QString sql;
    QVariantList parametros{Declaracao_Atual.In_Declaracao};
    if (codigo == QLatin1String("34")) {
        sql = QStringLiteral("Select In_Seq_Empresa from ") + tabela +
              QStringLiteral(" Where In_Declaracao = ? Order By In_Seq_Empresa");
    } else {
        // Rows with the same order number come in the order they were stored.
        sql = QStringLiteral("Select In_Seq_Ent_Sai from ") + tabela +
              QStringLiteral(
                  " Where In_Declaracao = ? and In_Ficha = ? Order By NU_ORDEM, In_Seq_Ent_Sai");
        // The values follow the order of the question marks: declaration first, then sheet. The
        // query of sheet 34 has only the first.
        parametros << codigo;
    }
    const QVariant v = Banco_Dados.Valor(sql + QStringLiteral(" Limit 1"), parametros);
    return v.isNull() ? 0 : v.toInt();
}

// Walks back from an entry to the nearest one that has a key but no parent key. If entry 1 is such
// a header and 2 and 3 name a parent, entry 3 gives 1. An entry with both keys empty is passed
// over, and a header gives itself.
int Cabecalho_Da_Entrada(int pasta, int entrada) {
    if (pasta < 0 || pasta >= MaxPastas)
        return 0;
    for (int i = qMin(entrada, MaxNosPasta); i >= 1; --i)
        if (Nos_Pastas[pasta][i].Chave_Pai.isEmpty() && !Nos_Pastas[pasta][i].Chave.isEmpty())
            return i;
    return 0;
}

// A tree key is the entry's own key with an "n" in front: "n12" finds the entry whose Chave is
// "12". A key without that letter gives 0.
int Entrada_Da_Chave(int pasta, const QString& chaveNo) {
    if (pasta < 0 || pasta >= MaxPastas || !chaveNo.startsWith(QLatin1Char('n')))
        return 0;
    const QString chave = chaveNo.mid(1);
    for (int i = 1; i <= Pastas[pasta].Qtd_Nos; ++i)
        if (Nos_Pastas[pasta][i].Chave == chave)
            return i;
    return 0;
}

namespace {

// Returns whether the header was found, even when it has no children to change. The search stops
// at the first match of folder name and header text.
bool Muda_Nos_Filhos(const QString& nome, const QString& cabecalho, bool mostra) {
    // Qtd_Pastas is the highest folder number and not a count: folder 0 comes before it, hence the
    // inclusive bound.
    for (int pasta = 0; pasta <= Qtd_Pastas && pasta < MaxPastas; ++pasta) {
        if (Pastas[pasta].Nome != nome)
            continue;
        const int qtd = Pastas[pasta].Qtd_Nos;
        for (int i = 1; i <= qtd; ++i) {
            if (Nos_Pastas[pasta][i].Texto != cabecalho)
                continue;
            int ultimo = i;
            // Children are known by position, not by parent key: they are the unbroken run of
            // entries marked "1" right after the header. With the header at 3 and children at 4 to
            // 6, ultimo ends as 6; without children it stays 3.
            for (int j = i + 1; j <= qtd && Nos_Pastas[pasta][j].Filho == QLatin1String("1"); ++j) {
                Nos_Pastas[pasta][j].Visivel = mostra;
                ultimo = j;
            }
            // The flags are already set in the array, so a tree that has no nodes yet needs no
            // call.
            if (Ganchos_Arvores.arvoreComNos && Ganchos_Arvores.arvoreComNos(pasta) &&
                Ganchos_Arvores.atualizaRamo)
                Ganchos_Arvores.atualizaRamo(pasta, ultimo, mostra);
            return true;
        }
    }
    return false;
}

} // namespace

bool Mostra_Nos_Filhos(const QString& pasta, const QString& cabecalho) {
    return Muda_Nos_Filhos(pasta, cabecalho, true);
}

bool Oculta_Nos_Filhos(const QString& pasta, const QString& cabecalho) {
    return Muda_Nos_Filhos(pasta, cabecalho, false);
}

bool Exibe_Nos_Filhos(const QString& pasta, const QString& cabecalho, int quantidade) {
    return quantidade != 0 ? Mostra_Nos_Filhos(pasta, cabecalho)
                           : Oculta_Nos_Filhos(pasta, cabecalho);
}

void Atualiza_Nos_Estabelecimento(const QString& pasta, db::Recordset& fonte) {
    // A closed or empty source, or another folder, leaves the branch and the node's title as they
    // were.
    if (pasta != PastaIPI || !fonte.Aberto() || (fonte.Bof() && fonte.Eof()))
        return;
    // Loaded before the rename below, which reads Estabelecimento_Atual.
    Carrega_Estabelecimento_Atual(fonte);
    Exibe_Nos_Filhos(PastaIPI, TituloEstabelecimentos,
                     Conta_Registros_Tabela(QStringLiteral("IPI_ESTABELECIMENTOS")));
    if (Ganchos_Arvores.renomeiaNo)
        Ganchos_Arvores.renomeiaNo(TituloEstabelecimentos,
                                   Estabelecimento_Atual.Nu_CNPJ_Estabelecimento);
}

QString Formata_Estabelecimento(const QString& numero) {
    const QString n = numero.trimmed();
    bool ok = false;
    const qint64 valor = n.toLongLong(&ok);
    if (!ok || valor < 0)
        return n;
    // Padded to six digits, with the last two set apart: "12" becomes "0000-12". A longer number
    // keeps all its digits, so "1234567" becomes "12345-67".
    const QString digitos = QString::number(valor).rightJustified(6, QLatin1Char('0'));
    return digitos.left(digitos.size() - 2) + QLatin1Char('-') + digitos.right(2);
}

// Only positions are computed; the caller's topos are copied, not changed. The array has seven
// places, so pasta and qtdPastas may be at most 6.
PosicoesPasta Posiciona_Pasta(int pasta, int qtdPastas, int alturaPainel,
                              const std::array<int, 7>& topos, bool abrindo) {
    PosicoesPasta p;
    p.topos = topos;
    // The buttons down to the chosen one are stacked from topos[0], each one button height below
    // the last. When the folder is not being opened, those after it keep the positions given.
    for (int i = 1; i <= pasta; ++i)
        p.topos[i] = p.topos[i - 1] + AlturaBotaoPasta;
    if (!abrindo)
        return p;
    p.topoArvore = p.topos[pasta] + AlturaBotaoPasta + 10;
    // The buttons after the open folder gather at the bottom, and the tree fills the gap. With
    // folder 1 open of 3, button 3 stands at alturaPainel - 510, button 2 one button height above
    // it, and the tree ends where button 2 begins.
    if (pasta < qtdPastas) {
        p.topos[qtdPastas] = alturaPainel - 510;
        // Runs from the bottom up because each position is derived from the button below it.
        for (int i = qtdPastas - 1; i > pasta; --i)
            p.topos[i] = p.topos[i + 1] - AlturaBotaoPasta;
        p.alturaArvore = p.topos[pasta + 1] - p.topoArvore;
    } else {
        // The last folder has no button under it, so its tree reaches to 70 above the panel's
        // lower edge.
        p.alturaArvore = alturaPainel - p.topoArvore - 70;
    }
    return p;
}
