// The checks of the IPI sheets 19 to 26: each case writes a few establishments and
// their rows, and expects the issues in recording order, each with its
// establishment label.

#include "limites_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"
#include "verification/criticas_exterior.h"
#include "verification/criticas_ipi.h"

#include <functional>

namespace {

// The declarant's root is 11222333; branch 0001 has the check digits 81.
const char* const Matriz = "000181";

// Declared ahead because the two types refer to each other: the fixture takes a list of cases, and
// each case holds a function that takes the fixture.
struct CasoIPI;

// The helpers are public because the lambdas of the cases call them from outside the class. Estab
// gives the key that all the others take as k.
class FichasIPI : public LimitesTeste {
  public:
    // Defined further down, once CasoIPI is complete.
    void Verifica(const QList<CasoIPI>& casos);

    // Adds an establishment to the current declaration and returns its key. The defaults describe
    // one that passes for the whole year once its twelve monthly rows are there, so a case names
    // only what it puts wrong.
    qint64 Estab(const char* filial = Matriz, const char* inicio = "0101", const char* fim = "3112",
                 const char* escrit = "1", const char* tipo = "01") {
        Banco_Dados.Execute(
            QStringLiteral("Insert Into IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                           "In_Escrit_Eletronico, Da_Periodo_Inicial, Da_Periodo_Final, Co_Tipo_Estabelecimento) "
                           "Values (?, ?, ?, ?, ?, ?)"),
            {Declaracao_Atual.In_Declaracao, QString::fromUtf8(filial), QString::fromLatin1(escrit),
             QString::fromLatin1(inicio), QString::fromLatin1(fim), QString::fromUtf8(tipo)});
        // Read at once, since the next insert of any kind would change it.
        return Banco_Dados.Valor(QStringLiteral("Select last_insert_rowid()")).toLongLong();
    }
    // Period 0 is the monthly row and 1 to 3 are the ten-day periods. The amounts are, in order,
    // the balance brought forward, debits, credits and the resulting balance. In the cases below a
    // credor of "1" marks a creditor balance.
    void Saldo(qint64 k, int mes, int periodo, double l1 = 0, double l2 = 0, double l3 = 0, double l4 = 0,
               const char* credor = "0", const char* movimento = "0") {
        // Movement is the last parameter but comes fourth among the columns, so the values do not
        // follow the parameter order. Month 3 with period 1 is stored as "03" and "01".
        Banco_Dados.Execute(QStringLiteral("Insert Into IPI_APURACAO_SALDO (In_Seq_Estabelecimento, In_Mes, "
                                           "In_Periodo, In_Movimento, Linha_01, Linha_02, Linha_03, Linha_04, "
                                           "In_Credor_Devedor) Values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {k, QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')),
                             QStringLiteral("%1").arg(periodo, 2, 10, QLatin1Char('0')), QString::fromLatin1(movimento),
                             l1, l2, l3, l4, QString::fromLatin1(credor)});
    }
    // Monthly rows of the months given, all zero.
    void Mensal(qint64 k, int de = 1, int ate = 12) {
        // Both ends are included; the sheet 20 cases leave months out by narrowing the range.
        for (int m = de; m <= ate; ++m)
            Saldo(k, m, 0);
    }
    // Fills lines of one column of a sheet. The lines of a column share a single row, so a second
    // call for the same column adds to that row, and a line given twice keeps the last value.
    void Credito(qint64 k, const char* ficha, int coluna, const QList<std::pair<int, double>>& linhas) {
        for (const auto& [linha, valor] : linhas) {
            // The order serves both the count and the insert, whose quarter is a fixed 0 in the
            // text and not a parameter.
            const QVariantList chave{k, QString::fromLatin1(ficha), coluna};
            // Inserts the row only if the column has none yet; a second row would make the update
            // below write the value twice.
            if (Banco_Dados
                    .Valor(QStringLiteral("Select count(*) from IPI_CREDITOS_DEBITOS Where In_Seq_Estabelecimento = ? "
                                          "And In_Ficha = ? And In_Coluna = ?"),
                           chave)
                    .toInt() == 0)
                Banco_Dados.Execute(QStringLiteral("Insert Into IPI_CREDITOS_DEBITOS (In_Seq_Estabelecimento, "
                                                   "In_Ficha, In_Trimestre, In_Coluna) Values (?, ?, 0, ?)"),
                                    chave);
            // A column name cannot be a bound parameter, so the line number goes into the text: 4
            // becomes Linha_04. The value and the key are still bound.
            Banco_Dados.Execute(QStringLiteral("Update IPI_CREDITOS_DEBITOS Set Linha_%1 = ? Where "
                                               "In_Seq_Estabelecimento = ? And In_Ficha = ? And In_Coluna = ?")
                                    .arg(linha, 2, 10, QLatin1Char('0')),
                                {valor, k, QString::fromLatin1(ficha), coluna});
        }
    }
    // n is the line number that appears in the issue as "Linha 02", whatever the order in which
    // rows are inserted. The default for st is an answered field; " " leaves it blank.
    void Remetente(qint64 k, const char* ficha, int n, const char* doc, double valor, const char* st = "S") {
        Banco_Dados.Execute(QStringLiteral("Insert Into IPI_REMETENTE_DESTINATARIO_MERC_INS (In_Seq_Estabelecimento, "
                                           "In_Ficha, N, Nu_CNPJ_CPF, Va_Remet_Desti_Mercad_Insumos, "
                                           "IN_SUBSTITUICAO_TRIBUTARIA) Values (?, ?, ?, ?, ?, ?)"),
                            {k, QString::fromLatin1(ficha), n, QString::fromUtf8(doc), valor, QString::fromLatin1(st)});
    }
    // The classification is bound as a parameter, so an apostrophe in it reaches the table as
    // plain text.
    void Mercadoria(qint64 k, const char* ficha, int n, const char* ncm, double valor, const char* nome = "Aço",
                    const char* st = "S") {
        Banco_Dados.Execute(QStringLiteral("Insert Into IPI_ENTRADAS_SAIDAS_MERC_INS (In_Seq_Estabelecimento, "
                                           "In_Ficha, N, CO_CLASSIFICACAO_FISCAL, NO_MERCADORIA_INSUMO, "
                                           "Va_Mercadoria_Insumo, IN_SUBSTITUICAO_TRIBUTARIA) "
                                           "Values (?, ?, ?, ?, ?, ?, ?)"),
                            {k, QString::fromLatin1(ficha), n, QString::fromUtf8(ncm), QString::fromUtf8(nome), valor,
                             QString::fromLatin1(st)});
    }
};

// prepara writes the rows of the case into the current declaration. perfil holds "field=value"
// changes to that declaration and stays empty for an ordinary one.
struct CasoIPI {
    const char* nome;
    std::function<void(FichasIPI&)> prepara;
    QStringList esperadas; // "code | sheet | sequence | line | column | establishment"
    QStringList perfil = {};
};

// Runs each case over a declaration of its own, made after another that holds the
// same rows; the check must see only the open one.
void FichasIPI::Verifica(const QList<CasoIPI>& casos) {
    for (const CasoIPI& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The first turn leaves a finished declaration behind and the second makes the one that is
        // checked. As both hold the same rows, a query that forgot the declaration would report
        // the issues twice.
        for (int vez = 0; vez < 2; ++vez) {
            // Must come before prepara, because Estab takes the declaration number from
            // Declaracao_Atual.
            NovaDeclaracao(caso.perfil, {QStringLiteral("19")});
            // Set in each turn after the declaration is made. The check digits of a branch depend
            // on this root, so with another root "000181" would no longer be right.
            Declaracao_Atual.Nu_CNPJ = QStringLiteral("11222333000181");
            caso.prepara(*this);
        }
        // The expected lines have a sixth field, the establishment, which goes with the true
        // passed to Executa.
        EXPECT_EQ(Executa(VerificaFichasIPI, true).join('\n').toStdString(), caso.esperadas.join('\n').toStdString());
    }
}

// End of the label for the default branch: "000181" is shown as 0001-81. Being a QString, it also
// lets the literals before it be joined with +.
const QString R = QStringLiteral(" / 0001-81");

TEST_F(FichasIPI, Ficha19) {
    // The dates are compared even when they do not exist. With "3002" and "3113" both are reported
    // as invalid, and besides that the end counts as later than 31/12 (190140) and January as
    // earlier than the start (200025). The months required follow the establishment's own dates:
    // one ending on 31/12 in a declaration that ends on 30/06 still gets 200050 with only six
    // months written.
    Verifica({
        {"sem estabelecimento", [](FichasIPI&) {}, {"190160 | 19 |  | 0 | - | -"}},
        {"estabelecimento certo", [](FichasIPI& t) { t.Mensal(t.Estab()); }, {}},
        {"filial de quatro dígitos e dígitos errados",
         [](FichasIPI& t) {
             // Only the branch number, without check digits, so the label ends in "0001-".
             t.Mensal(t.Estab("0001"));
             // The right digits are 81. Both establishments are branch 0001, yet 190040 is not
             // expected, because the stored texts differ.
             t.Mensal(t.Estab("000182"));
         },
         {"190010 | 19 |  | 0 | - |  / 0001-", "190010 | 19 |  | 0 | - |  / 0001-82"}},
        {"filial em branco", [](FichasIPI& t) { t.Mensal(t.Estab(" ")); }, {"190030 | 19 |  | 0 | - |  / -"}},
        {"mesma filial duas vezes: uma em cada",
         [](FichasIPI& t) {
             // Two identical branches: each is reported, not just the second.
             t.Mensal(t.Estab());
             t.Mensal(t.Estab());
         },
         {"190040 | 19 |  | 0 | - | " + R, "190040 | 19 |  | 0 | - | " + R}},
        {"escrituração não respondida, tipo em branco",
         [](FichasIPI& t) { t.Mensal(t.Estab(Matriz, "0101", "3112", "0", " ")); },
         {"190095 | 19 |  | 0 | - | " + R, "190050 | 19 |  | 0 | - | " + R}},
        {"tipo com apóstrofo é um código que não existe",
         [](FichasIPI& t) { t.Mensal(t.Estab(Matriz, "0101", "3112", "1", "0'")); },
         {"190060 | 19 |  | 0 | - | " + R}},
        // A blank date takes part in no comparison of the period.
        {"início em branco, fim inválido",
         [](FichasIPI& t) { t.Mensal(t.Estab(Matriz, " ", "3102"), 1, 2); },
         {"190090 | 19 |  | 0 | - | " + R, "190100 | 19 |  | 0 | - | " + R}},
        {"início inválido e fim inválido: duas vezes 190100",
         [](FichasIPI& t) { t.Mensal(t.Estab(Matriz, "3002", "3113")); },
         {"190100 | 19 |  | 0 | - | " + R, "190100 | 19 |  | 0 | - | " + R, "190140 | 19 |  | 0 | - | " + R,
          "200025 | 20 | Janeiro | 0 | 1 | " + R}},
        {"fim 31/12 numa declaração que termina em 30/06",
         [](FichasIPI& t) { t.Mensal(t.Estab(Matriz, "0101", "3112"), 1, 6); },
         {"190140 | 19 |  | 0 | - | " + R, "200050 | 20 |  | 0 | - | " + R},
         {"Da_Periodo_Final=3006"}},
        {"início antes da declaração, fim antes do início dela",
         [](FichasIPI& t) { t.Saldo(t.Estab(Matriz, "0101", "3001"), 1, 0); },
         {"190110 | 19 |  | 0 | - | " + R, "190130 | 19 |  | 0 | - | " + R},
         {"Da_Periodo_Inicial=0102"}},
        {"início depois do fim",
         [](FichasIPI& t) { t.Saldo(t.Estab(Matriz, "0105", "3004"), 4, 0); },
         {"190150 | 19 |  | 0 | - | " + R, "200025 | 20 | Abril | 0 | 4 | " + R}},
    });
}

// January owes 30.000,00; February ends 30.000,00 in credit, kept negative as the
// sheet's window keeps it; March carries the amount given, debits 40.000,00 and
// credits 5.000,00.
std::function<void(FichasIPI&)> FevereiroCredor(double levado) {
    // The amount is captured by value, because the lambda runs long after this function has
    // returned.
    return [levado](FichasIPI& t) {
        const qint64 k = t.Estab();
        // 100.000 of debits less 70.000 of credits leaves 30.000 owed, so nothing passes to
        // February.
        t.Saldo(k, 1, 0, 0, 100000, 70000, 30000, "2", "1");
        // 50.000 less 80.000 gives -30.000, with the creditor code "1". The next month has to
        // carry 30.000 without the sign.
        t.Saldo(k, 2, 0, 0, 50000, 80000, -30000, "1", "1");
        // The balance agrees with the amount carried: 35.000 less 30.000 leaves 5.000, and less
        // 20.000 leaves 15.000. The wrong carry is thus the only fault of the second case.
        t.Saldo(k, 3, 0, levado, 40000, 5000, 35000 - levado, "2", "1");
        // Completes the year; without these months 200050 would be recorded and the carried
        // balances would not be compared.
        t.Mensal(k, 4, 12);
    };
}

TEST_F(FichasIPI, Ficha20) {
    // Each case sets up the apportioned periods of one establishment. An establishment with no
    // rows gives 200040 and nothing else.
    Verifica({
        {"sem apuração", [](FichasIPI& t) { t.Estab(); }, {"200040 | 20 |  | 0 | - | " + R}},
        {"movimento sem débito nem crédito",
         [](FichasIPI& t) {
             const qint64 k = t.Estab();
             // The last argument says there was movement while debits and credits are both zero,
             // which gives 200010.
             t.Saldo(k, 1, 0, 0, 0, 0, 0, "0", "1");
             t.Mensal(k, 2, 12);
         },
         {"200010 | 20 | Janeiro - Mensal | 0 | - | " + R}},
        {"15/03 a 20/03 com o primeiro e o segundo decêndios",
         [](FichasIPI& t) {
             const qint64 k = t.Estab(Matriz, "1503", "2003");
             // The first ten days of March end before the establishment starts on the 15th, so
             // this row gives 200025, and 200055 comes with it. The next case, with the second
             // period alone, gives neither.
             t.Saldo(k, 3, 1);
             // The 7 brought forward has no balance behind it, yet no issue about the carried
             // balance is expected while the periods themselves are wrong.
             t.Saldo(k, 3, 2, 7);
         },
         {"200025 | 20 | 1º Decêndio/Março | 0 | 3 | " + R, "200055 | 20 |  | 0 | - | " + R}},
        {"15/03 a 20/03 só com o segundo decêndio",
         [](FichasIPI& t) { t.Saldo(t.Estab(Matriz, "1503", "2003"), 3, 2); },
         {}},
        {"início em 25/01 aceita 101 em janeiro",
         [](FichasIPI& t) {
             const qint64 k = t.Estab(Matriz, "2501", "3112");
             // Days 1 to 10 are over before 25/01, hence 200025. January with its first and third
             // periods but no second is still accepted, so 200055 does not follow.
             t.Saldo(k, 1, 1);
             t.Saldo(k, 1, 3);
             // The other eleven months have all three periods, which leaves January as the only
             // irregular one.
             for (int m = 2; m <= 12; ++m)
                 for (int d = 1; d <= 3; ++d)
                     t.Saldo(k, m, d);
         },
         {"200025 | 20 | 1º Decêndio/Janeiro | 0 | 1 | " + R}},
        {"meses de janeiro a novembro: 200050 e a cadeia não corre",
         [](FichasIPI& t) {
             const qint64 k = t.Estab();
             t.Mensal(k, 1, 10);
             // December is missing, and that stops the comparison of balances: the 9 brought into
             // November matches nothing before it and still goes unreported.
             t.Saldo(k, 11, 0, 9);
         },
         {"200050 | 20 |  | 0 | - | " + R}},
        {"só o saldo credor passa adiante",
         [](FichasIPI& t) {
             const qint64 k = t.Estab();
             // Code "0" is not a creditor balance, so these 100 must not pass to February.
             t.Saldo(k, 1, 0, 0, 0, 0, 100, "0");
             // Brings in 100 that January did not leave, which is the 200052 expected. Its own
             // balance is creditor, so it does pass on.
             t.Saldo(k, 2, 0, 100, 0, 0, 100, "1");
             // The 100 brought in agrees with February, so March gives no issue.
             t.Saldo(k, 3, 0, 100);
             t.Mensal(k, 4, 12);
         },
         {"200052 | 20 | Fevereiro | 0 | 2 | " + R}},
        // The sheet's window and the import keep a creditor balance as a negative
        // balance; declarations imported earlier hold an amount with its code: either
        // way the next month carries the amount.
        {"crédito de fevereiro guardado negativo, levado a março", FevereiroCredor(30000), {}},
        {"crédito de fevereiro levado a menos", FevereiroCredor(20000), {"200052 | 20 | Março | 0 | 3 | " + R}},
        {"mensal e decendial juntos: 200053",
         [](FichasIPI& t) {
             const qint64 k = t.Estab(Matriz, "0101", "3101");
             // The monthly row leaves 5 in credit, but the first ten-day period after it brings in
             // 0 without an issue: the two kinds of row do not form one chain.
             t.Saldo(k, 1, 0, 0, 0, 0, 5, "1");
             t.Saldo(k, 1, 1, 0, 0, 0, 5, "1");
             // Brings in 0 although the first period left 5 in credit. This is the one break
             // expected, and between ten-day periods its code is 200053.
             t.Saldo(k, 1, 2, 0, 0, 0, 5, "1");
             // Brings in the 5 left by the second period, so the chain is whole again here.
             t.Saldo(k, 1, 3, 5);
         },
         {"200053 | 20 | 2º Decêndio/Janeiro | 0 | 1 | " + R}},
        {"início em 01/07 com saldo anterior em julho",
         [](FichasIPI& t) {
             const qint64 k = t.Estab(Matriz, "0107", "3112");
             // The establishment starts on 01/07, so July is its first period, and the 5 brought
             // into it gives 200060.
             t.Saldo(k, 7, 0, 5);
             t.Mensal(k, 8, 12);
         },
         {"200060 | 20 |  | 0 | - | " + R}},
        {"início em 01/01 nunca grava 200060",
         [](FichasIPI& t) {
             const qint64 k = t.Estab();
             // The same 5 in the first period, but with a start on 01/01, where a previous balance
             // is accepted.
             t.Saldo(k, 1, 0, 5);
             t.Mensal(k, 2, 12);
         },
         {}},
        {"saldo credor de cem bilhões excede, o devedor não",
         [](FichasIPI& t) {
             const qint64 k = t.Estab();
             t.Mensal(k, 1, 10);
             // The same amount as in December but without the creditor code: it neither exceeds
             // the capacity nor has to be carried into the next month.
             t.Saldo(k, 11, 0, 0, 0, 0, 100000000000.0, "0");
             // The creditor amount is in the last month, so there is no later period that would
             // have to bring it in and add an issue of its own.
             t.Saldo(k, 12, 0, 0, 0, 0, 100000000000.0, "1");
         },
         {"001450 | 20 | Dezembro - Linha 12 | 12 | - | " + R}},
        {"o mesmo saldo credor guardado negativo",
         [](FichasIPI& t) {
             const qint64 k = t.Estab();
             t.Mensal(k, 1, 11);
             // The same credit with a minus sign must give the same issue, so the capacity is
             // tested on the size of the amount.
             t.Saldo(k, 12, 0, 0, 0, 0, -100000000000.0, "1");
         },
         {"001450 | 20 | Dezembro - Linha 12 | 12 | - | " + R}},
    });
}

TEST_F(FichasIPI, Fichas21a26) {
    // Sheet 21 goes with the lists of sheets 23 and 24, and sheet 22 with 25 and 26. Cases aimed
    // at one rule fill the matching lists with correct rows, so that 230050 and 240040 do not get
    // in the way.
    Verifica({
        {"créditos sem remetentes nem mercadorias",
         [](FichasIPI& t) {
             const qint64 k = t.Estab();
             t.Mensal(k);
             // A credit on sheet 21 with both lists empty: each list is reported on its own sheet.
             t.Credito(k, "21", 1, {{1, 100}});
         },
         {"230050 | 23 |  | 0 | - | " + R, "240040 | 24 |  | 0 | - | " + R}},
        {"remetentes e mercadorias sem créditos",
         [](FichasIPI& t) {
             const qint64 k = t.Estab();
             t.Mensal(k);
             // The reverse of the case above. Both issues now fall on sheet 21, the one without
             // amounts.
             t.Remetente(k, "23", 1, "11144477735", 10);
             t.Mercadoria(k, "24", 1, "12345678", 10);
         },
         {"210030 | 21 |  | 0 | - | " + R, "210040 | 21 |  | 0 | - | " + R}},
        {"linha 18 diferente dos créditos da ficha 20",
         [](FichasIPI& t) {
             const qint64 k = t.Estab();
             t.Saldo(k, 1, 0, 0, 0, 999.99);
             t.Mensal(k, 2, 12);
             t.Credito(k, "21", 3, {{18, 1000}});
         },
         {"210010 | 21 |  | 0 | - | " + R}},
        {"coluna 3 acima da 1 na linha 4; nas linhas 6 e 9 não; na 22 só 1 a 5",
         [](FichasIPI& t) {
             const qint64 k = t.Estab();
             t.Mensal(k);
             t.Credito(k, "21", 3, {{4, 5}, {6, 5}, {9, 5}});
             t.Credito(k, "21", 1, {{4, 4}, {1, 1}});
             t.Credito(k, "22", 3, {{7, 5}});
             t.Credito(k, "22", 1, {{1, 1}});
             // The four rows from here on only satisfy the lists of both sheets, so that 210020
             // stands alone.
             t.Remetente(k, "23", 1, "11144477735", 10);
             t.Mercadoria(k, "24", 1, "12345678", 10);
             t.Remetente(k, "25", 1, "11144477735", 10);
             t.Mercadoria(k, "26", 1, "12345678", 10);
         },
         {"210020 | 21 |  | 0 | - | " + R}},
        {"três remetentes com um CNPJ: a segunda e a terceira",
         [](FichasIPI& t) {
             const qint64 k = t.Estab();
             t.Mensal(k);
             t.Credito(k, "21", 1, {{1, 30}});
             // Inserted as 3, 1, 2 on purpose: the row that goes unreported is the one with the
             // lowest line number, not the first one written.
             t.Remetente(k, "23", 3, "11222333000181", 10);
             t.Remetente(k, "23", 1, "11222333000181", 10);
             t.Remetente(k, "23", 2, "11222333000181", 10);
             t.Mercadoria(k, "24", 1, "12345678", 10);
         },
         {"230030 | 23 | Linha 02 | 2 | - | " + R, "230030 | 23 | Linha 03 | 3 | - | " + R}},
        {"documentos: onze zeros, tamanho errado, CPF errado, campos vazios",
         [](FichasIPI& t) {
             const qint64 k = t.Estab();
             t.Mensal(k);
             t.Credito(k, "22", 1, {{1, 30}});
             // Eleven zeros are accepted as a document here, and the same zeros on the next line
             // do not count as a repeat.
             t.Remetente(k, "25", 1, "00000000000", 10);
             // The document passes; the zero amount is what gives 250040.
             t.Remetente(k, "25", 2, "00000000000", 0);
             t.Remetente(k, "25", 3, "1234567890", 10);
             // Two faults in one row give two issues: the last digit of the CPF should be 5, and
             // the tax substitution field is blank.
             t.Remetente(k, "25", 4, "11144477736", 10, " ");
             t.Mercadoria(k, "26", 1, "12345678", 10);
         },
         // In document order: the wrong CPF before the ten digits.
         {"250040 | 25 | Linha 02 | 2 | - | " + R, "250020 | 25 | Linha 04 | 4 | - | " + R,
          "250040 | 25 | Linha 04 | 4 | - | " + R, "250020 | 25 | Linha 03 | 3 | - | " + R}},
        {"classificação de sete, oito e nenhum caractere; apóstrofo é texto",
         [](FichasIPI& t) {
             const qint64 k = t.Estab();
             t.Mensal(k);
             t.Credito(k, "21", 1, {{1, 30}});
             t.Remetente(k, "23", 1, "11144477735", 10);
             // Seven characters give 240020, the eight of the next line pass, and a blank gives
             // 240030 instead.
             t.Mercadoria(k, "24", 1, "1234567", 10);
             t.Mercadoria(k, "24", 2, "12345678", 10);
             t.Mercadoria(k, "24", 3, " ", 10);
             // Short as well, so it gets the same code as the seven characters; the apostrophe
             // must not break the query.
             t.Mercadoria(k, "24", 4, "12'4", 10);
         },
         {"240020 | 24 | Linha 01 | 1 | - | " + R, "240030 | 24 | Linha 03 | 3 | - | " + R,
          "240020 | 24 | Linha 04 | 4 | - | " + R}},
        {"total da linha 6 excede a capacidade",
         [](FichasIPI& t) {
             const qint64 k = t.Estab();
             t.Mensal(k);
             t.Credito(k, "21", 1, {{1, 999999999999.99}, {2, 0.01}});
             t.Remetente(k, "23", 1, "11144477735", 10);
             t.Mercadoria(k, "24", 1, "12345678", 10);
         },
         {"001450 | 21 | Coluna Com Créditos - Linha 06 | 6 | - | " + R}},
        {"situação especial: só a capacidade",
         [](FichasIPI& t) {
             const qint64 k = t.Estab();
             t.Mensal(k);
             t.Credito(k, "22", 1, {{1, 30}});
             // A document of three digits and a zero amount would each give an issue in an
             // ordinary declaration; with situation 1 neither is tested.
             t.Remetente(k, "25", 1, "123", 0);
             // The blank classifications are not tested either, but the total still is: 600 and
             // 400 billion make the trillion that gives 001450 on sheet 26.
             t.Mercadoria(k, "26", 1, " ", 600000000000);
             t.Mercadoria(k, "26", 2, " ", 400000000000);
         },
         {"001450 | 26 | Total | 0 | - | " + R},
         {"In_Situacao_Declaracao=1"}},
    });
}

} // namespace

namespace {

// One run over a declaration whose lists each hold one fault: the issues in report
// order (by sheet code), the IPI checks only when the declaration answers IPI.
class ExecucaoListas : public VerificacaoTeste {};

TEST_F(ExecucaoListas, CadaListaMostraSeuAchadoNaOrdemDoRelatorio) {
    // Registered once, before the loop, so that both runs have the same checks and differ only in
    // the IPI answer.
    Registra_Criticas_Exterior();
    Registra_Criticas_IPI();
    for (const char* ipi : {"1", "0"}) {
        SCOPED_TRACE(ipi);
        // Covers the declaration as well as its rows, so the second turn starts without the first
        // one's data.
        Banco_Dados.BeginTrans();
        AbreDeclaracaoCorreta({"19", "28", "30", "31", "32", "33", "34"});
        // Set in memory once the declaration is open. It is the only difference between the two
        // runs.
        Declaracao_Atual.In_IPI = ipi;
        // Entries without a code are skipped. The reference is needed, since the description is
        // written into the shared list itself.
        for (auto& f : Fichas_Declaracao)
            if (!f[FD_Codigo].isEmpty())
                f[FD_No_Descricao] = Obtem_Dado_Ficha(f[FD_Codigo], TF_No_Descricao).toString();
        // Kept in a variable for the inserts below, one faulty row per list. The share of 0 gives
        // 340050, for example.
        const QVariant id = Declaracao_Atual.In_Declaracao;
        Banco_Dados.Execute(QStringLiteral("Insert Into PJ_ATIVIDADES_INCENTIVADAS (In_Declaracao, N, "
                                           "Co_Beneficio_Fiscal) Values (?, 1, '0')"),
                            {id});
        Banco_Dados.Execute(QStringLiteral("Insert Into TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, Nu_Ordem, "
                                           "Co_Tipo_Operacao, No_Descricao, Va_Total, Qt_Remetentes_Destinatarios) "
                                           "Values (?, '32', 1, '5', 'x', 10, 1)"),
                            {id});
        // last_insert_rowid() inside the statement ties this row to the operation just inserted,
        // so nothing may be inserted between the two.
        Banco_Dados.Execute(QStringLiteral("Insert Into TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha, N, "
                                           "No_Empresa, Co_Pais, In_Condicao_Pessoa, Va_Operacao) Values "
                                           "(last_insert_rowid(), '33', 1, '1234', '105', '1', 10)"));
        Banco_Dados.Execute(QStringLiteral("Insert Into LE_LUCROS_EXTERIOR (In_Declaracao, No_Empresa, In_Tipo_Empresa, "
                                           "No_Pais, Co_Pais, In_Empresa_Lider, Va_Participacao, "
                                           "Va_Lucro_Liquido_Per_Base) Values (?, 'Alfa Corp', '3', 'Peru', '589', "
                                           "'1', 0, 1)"),
                            {id});
        // One establishment gives both IPI issues: the branch lacks its check digits (190010) and
        // no balance rows are written for it (200040).
        Banco_Dados.Execute(QStringLiteral("Insert Into IPI_ESTABELECIMENTOS (In_Declaracao, Nu_CNPJ_Estabelecimento, "
                                           "In_Escrit_Eletronico, Da_Periodo_Inicial, Da_Periodo_Final, "
                                           "Co_Tipo_Estabelecimento) Values (?, '0001', '1', '0101', '3112', '01')"),
                            {id});
        VerificaPendencias(janela);
        // Sheet 30 is listed without operations: it stays silent.
        QStringList esperados{"190010", "200040", "280150", "320160", "330040", "340050"};
        // The list is in order of code, so the two IPI issues are the first two. A new expected
        // code below them would need this count changed.
        if (QLatin1String(ipi) == QLatin1String("0"))
            esperados.remove(0, 2);
        EXPECT_EQ(Codigos(), esperados);
        Banco_Dados.Rollback();
    }
}

} // namespace
