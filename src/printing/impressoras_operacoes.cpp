// The foreign-trade operations (30 export, 32 import) and their contracting parties
// (31, 33): every operation of the sheet on the screen, one operation with its
// parties below it in folder printing, and the parties of the open operation.

#include "data/banco_dados.h"
#include "printing/cabecalho.h"
#include "printing/execucao.h"
#include "printing/impressoras.h"
#include "printing/lista_impressao.h"
#include "sheets/engine/motor.h"
#include "sheets/grade/lista_vinculada.h"
#include "shell/consultas.h"
#include "shell/impressao.h"
#include "shell/registros.h"

namespace {

using namespace lista;

// The code counts from 1 and means different things on the two sheets: "2" is PVA on sheet 30 and
// PRL 20% on sheet 32. The order of both arrays is therefore part of the stored data's meaning. A
// sheet other than "30" reads the import table.
QString Metodo(const QString& ficha, const QString& metodo) {
    static const char* const exportacao[] = {
        "PVEx - Preço de Venda nas Exportações", "PVA - Preço de Venda por Atacado menos Lucro",
        "PVV - Preço de Venda a Varejo menos Lucro",
        "CAP - Custo de Aquisição/Produção mais Tributos e Lucro"};
    static const char* const importacao[] = {
        "PIC - Preços Independentes Comparados", "PRL 20% - Revenda - Preço de Revenda menos Lucro",
        "PRL 60% - Produção - Preço de Revenda menos Lucro", "CPL - Custo de Produção mais Lucro"};
    const int n = metodo.trimmed().toInt();
    // Text that is not a number converts to 0 and is caught here too. The test must come before n
    // - 1 is used as an index, and its upper bound must follow the length of both arrays.
    if (n < 1 || n > 4)
        return QString();
    return QString::fromUtf8(ficha == QLatin1String("30") ? exportacao[n - 1] : importacao[n - 1]);
}

// A detail line of an operation: a quarter line down at column 5.
void Detalhe(const QString& texto) {
    AvancaLinha(0.25, P().CurrentX);
    P().CurrentX = 5;
    P().Print(texto);
}
// Like Detalhe, but a second text goes to the right edge of the same line, so the first one is
// printed without ending it.
void Detalhe_Valor(const QString& texto, const QString& direita) {
    AvancaLinha(0.25, P().CurrentX);
    P().CurrentX = 5;
    Imprime_Na_Linha(texto);
    AjustaDireita(direita);
}

// Adds three lines: the method, the two prices together and the adjustment. Bloco_Operacao returns
// fixed numbers that take these into account, so a line added here has to be added there.
void Precos_E_Ajuste(db::Recordset& rs, const QString& ficha) {
    Detalhe(QStringLiteral("Método: ") + Metodo(ficha, Texto(rs, QStringLiteral("In_Metodo_Ajuste"))));
    Detalhe_Valor(QStringLiteral("Preço Parâmetro: ") +
                      Quantia(rs.Valor(QStringLiteral("Va_Preco_Medio_Praticado"))),
                  QStringLiteral("Preço Praticado: ") +
                      Quantia(rs.Valor(QStringLiteral("Va_Preco_Medio_Apurado"))));
    Detalhe(QStringLiteral("Valor do Ajuste: ") + Quantia(rs.Valor(QStringLiteral("Va_Ajuste"))));
}

// The operation's block; what it adds to the line count.
int Bloco_Operacao(db::Recordset& rs, const QString& ficha, bool corrente) {
    // Co_Tipo_Operacao decides which lines follow and what is returned. For types 4 and 5 the
    // result is one more than the lines printed: type 5 prints its heading and the adjustment and
    // returns 3. An unknown type prints the heading alone and returns 0.
    const QString tipo = Texto(rs, QStringLiteral("Co_Tipo_Operacao"));
    const QString cabeca = Texto(rs, QStringLiteral("Nu_Ordem")) + QStringLiteral(".") +
                           Nome_Tipo_Operacao(ficha, tipo);
    // Type 4 has no total on its heading line; its amounts come below as adjustment and interest.
    if (tipo != QLatin1String("4")) {
        Imprime_Na_Linha(cabeca);
        AjustaDireita(QStringLiteral("Total da Operação: ") +
                      Quantia(rs.Valor(QStringLiteral("Va_Total"))));
    } else {
        P().Print(cabeca);
    }
    // Built here for types 4 and 5 only. Types 1 to 3 get their adjustment from Precos_E_Ajuste,
    // together with method and prices.
    const QString ajuste =
        QStringLiteral("Valor do Ajuste: ") + Quantia(rs.Valor(QStringLiteral("Va_Ajuste")));
    if (tipo == QLatin1String("1") || tipo == QLatin1String("2") || tipo == QLatin1String("3")) {
        AvancaLinha(0.25, P().CurrentX);
        P().CurrentX = 5;
        Imprime_Na_Linha(QStringLiteral("Descrição: "));
        const int linhas = ImprimeTexto(85, Texto(rs, QStringLiteral("No_Descricao")), Coluna(15));
        // Types 2 and 3 share the description with type 1 but have no NCM code, quantity or unit.
        if (tipo == QLatin1String("1")) {
            const QVariant quantidade = rs.Valor(QStringLiteral("Qt_produto_NCM"));
            // A quantity of zero, or a null one, which converts to 0, leaves the caption without a
            // number instead of showing a zero amount.
            Detalhe_Valor(QStringLiteral("Código NCM: ") +
                              Mascara(Texto(rs, QStringLiteral("Co_Produto_NCM")), "@@@@.@@.@@"),
                          QStringLiteral("Quantidade: ") +
                              (quantidade.toDouble() == 0 ? QString() : Quantia(quantidade)));
            Detalhe(QStringLiteral("Unidade de Medida: ") +
                    Texto(rs, QStringLiteral("No_Unidade_Medida")));
        }
        // Sheet 32 has no question about arbitration, so its prices print unconditionally and the
        // branch returns before the export part. Its count grows with what ImprimeTexto returned
        // for the description.
        if (ficha == QLatin1String("32")) {
            Precos_E_Ajuste(rs, ficha);
            return linhas + 7;
        }
        const QString arbitramento =
            QStringLiteral("Operação Sujeita a Arbitramento (Art.14 da IN MEK nº 243/2002): ");
        // A null answer converts to 0 and prints Não. Prices and adjustment appear only after Sim,
        // which is why the two results differ: 10 with them and 6 without.
        if (rs.Valor(QStringLiteral("In_Op_Sujeita_Ajuste")).toInt() != 0) {
            Detalhe(arbitramento + QStringLiteral("Sim"));
            Precos_E_Ajuste(rs, ficha);
            return 10;
        }
        Detalhe(arbitramento + QStringLiteral("Não"));
        return 6;
    }
    if (tipo == QLatin1String("4")) {
        const QString juros =
            QStringLiteral("Juros: ") + Quantia(rs.Valor(QStringLiteral("Va_Juros")));
        // The sheet on the screen puts adjustment and interest on one line, folder printing on
        // two. The result at the end of the branch follows this choice: 5 against 6.
        if (corrente) {
            Detalhe_Valor(ajuste, juros);
        } else {
            Detalhe(ajuste);
            Detalhe(juros);
        }
        Detalhe_Valor(QStringLiteral("Taxa Juros Mínima: ") +
                          Numero(rs.Valor(QStringLiteral("Va_Taxa_Juros_Minimo")), FormatoTaxa),
                      QStringLiteral("Taxa Juros Máxima: ") +
                          Numero(rs.Valor(QStringLiteral("Va_Taxa_Juros_Maximo")), FormatoTaxa));
        Detalhe_Valor(QStringLiteral("Código CNC: ") + Texto(rs, QStringLiteral("Co_Natureza_CNC")),
                      QStringLiteral("Moeda: ") + Texto(rs, QStringLiteral("No_Moeda")));
        return corrente ? 5 : 6;
    }
    if (tipo == QLatin1String("5")) {
        Detalhe(ajuste);
        return 3;
    }
    return 0;
}

// Every operation of the sheet on the screen.
void Imprime_Operacoes_30_32(const ChamadaImpressora& c) {
    const QString ficha = c.ficha.left(2);
    LeiauteLista l;
    // passo is not set here because operations differ in height: the number the block returns
    // carries it, from 3 for type 5 up to 10 for an export with adjustment.
    l.limite = 46;
    l.atingir = true;
    l.cancelaPorRegistro = false;
    l.retornaNoCabecalho = false;
    l.bloco = [ficha](db::Recordset& rs) {
        // The blank line separates an operation from what stands above it. Folder printing has no
        // such line, as it puts one operation on a page.
        P().Print(QString());
        Fonte_Bloco();
        P().CurrentX = 3;
        return Bloco_Operacao(rs, ficha, true);
    };
    Imprime_Lista(ficha, *c.registros, l, LinhaPagina);
}

// One operation on a new page (folder printing); its parties follow.
void Imprime_Operacao_30_32(const ChamadaImpressora& c) {
    const QString ficha = c.ficha.left(2);
    Com_Relato_De_Erros([&] {
        Cabecalho(ficha);
        if (CancelaImpressaoDeclaracao)
            return;
        Fonte_Bloco();
        AvancaLinha(0.25, 3);
        // The height is added to the shared count because the parties are printed below on the
        // same page and their list goes on from LinhaPagina. Starting from 0, an export with
        // adjustment leaves 10, and four parties at 5 bring it to 30 against their limit of 34.
        LinhaPagina += Bloco_Operacao(*c.registros, ficha, false);
    });
}

// Codes 1 to 3 select a text; anything else, text that is not a number included, gives an empty
// string. The callers treat that differently: the screen list still prints the caption, folder
// printing drops it.
QString Condicao(const QString& condicao) {
    static const char* const textos[] = {
        "Considerada Vinculada", "Interposta Pessoa - Transação com Vinculada",
        "Residente/Domiciliada em País com Tribut. Favorecida"};
    const int n = condicao.trimmed().toInt();
    return n >= 1 && n <= 3 ? QString::fromUtf8(textos[n - 1]) : QString();
}

const QString RotuloCondicao = QStringLiteral("Condição da Pessoa Envolvida na Operação:");

void Nome_Parte(db::Recordset& rs) {
    Imprime_Na_Linha(Ordem(rs.Valor(QStringLiteral("N")), 2) +
                     QStringLiteral(".Nome da Pessoa Jurídica/Física: "));
    ImprimeTexto(60, Texto(rs, QStringLiteral("No_Empresa")), Coluna(35));
}

// The 2 selects the country descriptions; the establishment block passes 1 to the same function
// for its type codes.
QString Pais_Parte(db::Recordset& rs) {
    return QStringLiteral("País: ") + Descricao_Codigo(Texto(rs, QStringLiteral("Co_Pais")), 2);
}

QString Valor_Parte(db::Recordset& rs) {
    return QStringLiteral("Valor da Operação: ") + Quantia(rs.Valor(QStringLiteral("Va_Operacao")));
}

// The parties of the operation open on the screen, under its header.
void Imprime_Contratantes_Corrente(const ChamadaImpressora& c) {
    const QString ficha = c.ficha.left(2);
    // A return inside the lambda leaves only the lambda, so this flag tells the outer function
    // whether to go on. It is set as the last step, and a cancellation on the way leaves it false
    // and the list unprinted.
    bool segue = false;
    Com_Relato_De_Erros([&] {
        P().FontBold(true);
        Cabecalho(ficha);
        Fonte_Bloco();
        P().Print(QString());
        if (CancelaImpressaoDeclaracao)
            return;
        // The header of the open operation, as its window set it up.
        const auto& t = Cabecalho_Operacao;
        // The texts are not printed in index order: 4 comes first, then 1 and 0 on one line with 2
        // at the right, and 3 last as the description. The window must have filled them before
        // this runs.
        AvancaLinha(0.25, 3);
        P().Print(t[4]);
        AvancaLinha(0.25, 3);
        Imprime_Na_Linha(t[1] + QString(10, QLatin1Char(' ')) + t[0]);
        AjustaDireita(t[2] + QStringLiteral(" "));
        // The kind of operation is recognised by the end of its displayed name, in upper case so
        // that spelling in small letters matches too. Rewording those names would bring the
        // description back. Bloco_Operacao likewise prints no description for types 4 and 5.
        const QString tipo = t[1].toUpper();
        if (!tipo.endsWith(QLatin1String("FINANCEIRAS")) &&
            !tipo.endsWith(QStringLiteral("NÃO ESPECIFICADAS"))) {
            AvancaLinha(0.25, 3);
            Imprime_Na_Linha(QStringLiteral("Descrição:"));
            const QString descricao = t[3];
            // Only the text after the first colon is kept, since the caption has just been
            // printed: "Descrição: Soja" has its colon at 9, and mid(10) trimmed gives "Soja".
            // Without a colon indexOf gives -1, mid starts at 0 and the whole text stays.
            ImprimeTexto(75, descricao.mid(descricao.indexOf(QLatin1Char(':')) + 1).trimmed(), Coluna(13));
            AvancaLinha(0.25, 3);
        }
        segue = true;
    });
    if (!segue)
        return;
    // The lines of the operation's header are not counted; the parties start from zero, at 7 each,
    // so seven of them make 49 of the 50.
    LinhaPagina = 0;
    LeiauteLista l;
    l.limite = 50;
    l.passo = 7;
    l.bloco = [](db::Recordset& rs) {
        Fonte_Bloco();
        P().Print(QString());
        P().CurrentX = 3;
        Nome_Parte(rs);
        // The three texts are read from the row before the first is printed. trimmed() removes the
        // blank after the caption when the condition is empty.
        for (const QString& linha :
             {Pais_Parte(rs), Valor_Parte(rs),
              (RotuloCondicao + QLatin1Char(' ') +
               Condicao(Texto(rs, QStringLiteral("In_Condicao_Pessoa"))))
                  .trimmed()}) {
            AvancaLinha(0.25, P().CurrentX);
            P().CurrentX = 6;
            P().Print(linha);
        }
        return 0;
    };
    Imprime_Lista(ficha, *c.registros, l, LinhaPagina, true);
}

// The notice of an operation without parties: at line 15 (31) or 14 (33) of the page,
// or below the operation when it reaches further down.
void Sem_Contratantes(const QString& ficha) {
    Fonte_Impressao(11);
    P().FontBold(true);
    const bool exportacao = ficha == QLatin1String("31");
    P().CurrentY = std::max(P().CurrentY, exportacao ? 15.0 : 14.0);
    Regua();
    AvancaLinha(0.25, P().CurrentX);
    P().CurrentX = 3;
    // The titles are written out here because a sheet without parties returns before
    // Carrega_Dados_Ficha is called for it.
    P().Print(exportacao
                  ? QStringLiteral("Ficha 31 - Operações com o Exterior - Contratantes das Exportações")
                  : QStringLiteral(
                        "Ficha 33 - Operações com o Exterior - Contratantes das Importações"));
    AvancaLinha(0.25, P().CurrentX);
    Regua();
    for (int i = 0; i < 3; ++i)
        P().Print(QString());
    P().Print(QString(24, QLatin1Char(' ')) + QStringLiteral("***   FICHA NÃO PREENCHIDA   ***"));
}

// The parties of one operation below it (folder printing).
void Imprime_Contratantes_Operacao(const ChamadaImpressora& c) {
    const QString ficha = c.ficha.left(2);
    db::Recordset& rs = *c.registros;
    bool segue = false;
    Com_Relato_De_Erros([&] {
        // Being at the end on entry means that the operation has no parties, so the recordset must
        // arrive on its first row. segue stays false on this path, and the list does not run after
        // the notice.
        if (rs.Eof()) {
            if (!CancelaImpressaoDeclaracao)
                Sem_Contratantes(ficha);
            return;
        }
        // The sheet's data is loaded before Titulo_Entre_Reguas prints the title. No full page
        // header is made here, because the page already carries the operation.
        Carrega_Dados_Ficha(ficha);
        Fonte_Impressao(11);
        P().FontBold(true);
        P().Print(QString());
        if (CancelaImpressaoDeclaracao)
            return;
        Titulo_Entre_Reguas(0.25, 0.25);
        P().CurrentY += 0.15;
        segue = true;
    });
    if (!segue)
        return;
    LeiauteLista l;
    // Unlike the list on the screen, this one does not reset LinhaPagina: the operation above has
    // already used part of the page, and its lines count towards the 34.
    l.limite = 34;
    l.passo = 5;
    l.retornaNoCabecalho = false;
    l.bloco = [](db::Recordset& r) {
        Fonte_Bloco();
        AvancaLinha(0.25, 3);
        Nome_Parte(r);
        Desce(0.15, 6);
        P().Print(Pais_Parte(r));
        Desce(0.15, 6);
        P().Print(Valor_Parte(r));
        const QString condicao = Condicao(Texto(r, QStringLiteral("In_Condicao_Pessoa")));
        // The advance comes before the test, so a party without a condition takes the same height
        // as the others and the fixed passo of 5 still fits.
        Desce(0.15, 6);
        if (!condicao.isEmpty())
            P().Print(RotuloCondicao + QLatin1Char(' ') + condicao);
        P().Print(QString());
        return 0;
    };
    Imprime_Lista(ficha, rs, l, LinhaPagina, true);
}

} // namespace

// In folder printing the printer of 30 or 32 must run before that of 31 or 33, which prints below
// it and continues its count. The second of each pair works alone, on the sheet or the operation
// open on the screen.
void Registra_Impressoras_Operacoes(std::map<QString, ImpressorasDaFicha>& t) {
    t[QStringLiteral("30")] = {Imprime_Operacao_30_32, Imprime_Operacoes_30_32};
    t[QStringLiteral("32")] = {Imprime_Operacao_30_32, Imprime_Operacoes_30_32};
    t[QStringLiteral("31")] = {Imprime_Contratantes_Operacao, Imprime_Contratantes_Corrente};
    t[QStringLiteral("33")] = {Imprime_Contratantes_Operacao, Imprime_Contratantes_Corrente};
}
