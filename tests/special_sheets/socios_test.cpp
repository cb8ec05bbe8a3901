// Sheets 50, 51A and 51B: the record checks in their order, the checks of a field
// left, the repeated-number count of the verification and the qualification selectors.

#include "lista_teste.h"

#include "shell/principal.h"
#include "special_sheets/so_rotinas.h"

namespace {

// The last two digits of a CPF are check digits. CPF1 ends in 09, and the cases write 12345678900,
// the same number with a wrong last digit, wherever an invalid CPF is wanted.
const QString CPF1 = QStringLiteral("12345678909");
const QString CPF2 = QStringLiteral("52998224725");
const QString CPF3 = QStringLiteral("11144477735");
const QString CNPJ_SOCIO = QStringLiteral("11444777000161");      // CNPJ_B
// A company's root is the first eight digits of its CNPJ. This number and CNPJ_SOCIO share
// 11444777, so they differ as numbers but count as one company wherever the root is compared. The
// cases write 11444777000162 for an invalid CNPJ: CNPJ_SOCIO with its last check digit changed
// from 1 to 2.
const QString CNPJ_FILIAL = QStringLiteral("11444777000242");     // the same company's branch
const QString CNPJ_DECLARANTE_2 = QStringLiteral("11222333000262"); // a branch of the declarant

// Fixture for the partner sheets. Insere puts rows straight into the table, a ListaRegistros built
// for the sheet's family then loads them, and the checks are run against that list. Rows must be
// stored before Carrega_Ficha, and Ficha_Corrente is set first because the tests pass it to
// Familia_SO and to the checks.
class Socios : public ListaTeste {
  protected:
    // Writes by SQL, so no check of the sheet runs and a test can store repeated numbers or
    // numbers with stray spaces. A negative declaracao, the default, means the fixture's own
    // declaration. Percentages, country and qualification are left out of the row.
    void Insere(const QString& ficha, const QString& numero, const QString& tipo, qint32 declaracao = -1) {
        Banco_Dados.Execute(QStringLiteral("Insert Into PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, "
                                           "Nu_CPF_CNPJ, In_PF_PJ, No_Nome_Empresarial) Values (?, ?, ?, ?, 'JÁ LÁ')"),
                            {declaracao < 0 ? id : declaracao, ficha, numero, tipo});
    }
    // A partner that passes every check of the sheet.
    static QVariantMap Valido(const QString& ficha) {
        // CPF3 is used because CriticaDoRegistro stores it on none of the sheets, so the base
        // record can't fail as repeated. Kind "02" is a natural person and "01" a legal one. The
        // apostrophe and the accent in the name matter to LinhaNovaDeCadaFicha, which reads the
        // name back from the table.
        QVariantMap m{{"Co_Pais", "105"},
                      {"In_PF_PJ", "02"},
                      {"Nu_CPF_CNPJ", CPF3},
                      {"No_Nome_Empresarial", "MARIA D'ÁVILA"},
                      {"In_Qualificacao_Socio", ficha == "51B" ? "10" : "01"}};
        // Sheet 50 alone gets percentages and a representative here. The empty representative with
        // qualification "0" passes because the country is 105; with country 249 and no partner
        // number the same two values are refused.
        if (ficha == "50") {
            m.insert("Va_Percentual_Total", 50.0);
            m.insert("Va_Percentual_Votante", 50.0);
            m.insert("Nu_CPF_Representante", QString());
            m.insert("In_Qualificacao_Repre", "0");
        }
        return m;
    }
    // One case: the sheet, the values that replace those of Valido, and the expected outcome. foco
    // is the field the failure must name; Confere doesn't look at it when codigo is empty.
    struct Caso {
        const char* ficha;
        QVariantMap mudancas;
        const char* codigo; // "" passes
        const char* foco;
    };
    // Runs one case through Critica_Registro_SO: it loads the sheet's stored rows, lays the
    // changes over a valid record and compares the first failure reported. Since the rest of the
    // record is valid, the code that comes back is due to the changes.
    void Confere(const Caso& c) {
        Ficha_Corrente = QLatin1String(c.ficha);
        ListaRegistros lista(Familia_SO(Ficha_Corrente));
        lista.Carrega_Ficha();
        QVariantMap m = Valido(Ficha_Corrente);
        // insert replaces the value of a key already present, so a change overrides the valid
        // value instead of being added beside it.
        for (auto it = c.mudancas.begin(); it != c.mudancas.end(); ++it)
            m.insert(it.key(), it.value());
        const std::optional<FalhaCritica> f = Critica_Registro_SO(Ficha_Corrente, lista, m);
        // Builds a label such as "50 Nu_CPF_CNPJ=12345678900", because every case goes through
        // these same assertions and the source position alone would not tell which one failed.
        QStringList mudancas;
        for (auto it = c.mudancas.begin(); it != c.mudancas.end(); ++it)
            mudancas << it.key() + QLatin1Char('=') + it.value().toString();
        const std::string rotulo = (QLatin1String(c.ficha) + QLatin1Char(' ') + mudancas.join(',')).toStdString();
        if (!*c.codigo) {
            EXPECT_FALSE(f.has_value()) << rotulo << " " << (f ? f->codigo.toStdString() : "");
            return;
        }
        // The assertion leaves Confere before f is dereferenced while empty. It returns from this
        // function only, so the caller's loop still goes on to the next case.
        ASSERT_TRUE(f.has_value()) << rotulo;
        EXPECT_EQ(f->codigo, QLatin1String(c.codigo)) << rotulo;
        EXPECT_EQ(f->campo, QLatin1String(c.foco)) << rotulo;
        // A code must also have a usable message: a text that says "não disponível" (not
        // available) fails the case even when the code itself is the expected one.
        EXPECT_FALSE(Obtem_Mensagem(f->codigo).contains(QStringLiteral("não disponível"))) << c.codigo;
    }
};

// CPF2 is stored on all three sheets, so each of them has a number to refuse as repeated.
// CNPJ_SOCIO is stored on sheet 50 only, where its branch CNPJ_FILIAL must then be refused by the
// root.
TEST_F(Socios, CriticaDoRegistro) {
    Insere("50", CPF2, "02");
    Insere("50", CNPJ_SOCIO, "01");
    Insere("51A", CPF2, "02");
    Insere("51B", CPF2, "");
    Insere("51A", CPF1, "02"); // only on 51A: the same person passes on sheet 50
    using M = QVariantMap;
    // A legal person with a valid number. On sheet 50 this company is already stored, so the cases
    // there replace the number; on 51A no CNPJ is stored, so it gets past the number checks and
    // reaches those of the name.
    const M pj{{"In_PF_PJ", "01"}, {"Nu_CPF_CNPJ", CNPJ_B}};
    // Takes a by value, so pj and exterior stay unchanged for the other cases. Where both maps
    // have a key, the value of b wins.
    const auto mais = [](M a, const M& b) {
        for (auto it = b.begin(); it != b.end(); ++it)
            a.insert(it.key(), it.value());
        return a;
    };
    // A partner from a country other than Brazil and without a number. Sheet 51A accepts this as
    // it is, while sheet 50 then asks for a representative.
    const M exterior{{"Co_Pais", "249"}, {"Nu_CPF_CNPJ", ""}};
    // Cases differ from a valid record by as little as possible, so each shows one step of the
    // order. Trace for exterior on sheet 50: no representative gives 500180, or 500185 for a legal
    // person; 12345678900 gives 500190; CPF1 gives 500200 because the qualification is still "0";
    // with "1" the record passes. The percentage limit is tested on both sides: 100.0 passes and
    // 100.01 is refused.
    const Caso casos[] = {
        {"50", {}, "", ""},
        {"50", {{"Nu_CPF_CNPJ", CPF1}}, "", ""},
        {"50", {{"Nu_CPF_CNPJ", ""}}, "500010", "Nu_CPF_CNPJ"}, // Brazil told by its code
        {"50", {{"In_PF_PJ", "01"}, {"Nu_CPF_CNPJ", ""}}, "500020", "Nu_CPF_CNPJ"},
        {"50", {{"Nu_CPF_CNPJ", "12345678900"}}, "500030", "Nu_CPF_CNPJ"},
        {"50", {{"In_PF_PJ", "01"}, {"Nu_CPF_CNPJ", "11444777000162"}}, "500040", "Nu_CPF_CNPJ"},
        {"50", {{"In_PF_PJ", "01"}, {"Nu_CPF_CNPJ", CNPJ_DECLARANTE_2}}, "500060", "Nu_CPF_CNPJ"},
        {"50", {{"Nu_CPF_CNPJ", CPF2}}, "500050", "Nu_CPF_CNPJ"},
        {"50", mais(pj, {{"Nu_CPF_CNPJ", CNPJ_FILIAL}}), "500070", "Nu_CPF_CNPJ"},
        {"50", {{"No_Nome_Empresarial", "  "}}, "500080", "No_Nome_Empresarial"},
        {"50", mais(pj, {{"Nu_CPF_CNPJ", ""}, {"Co_Pais", "249"}, {"No_Nome_Empresarial", ""}}), "500090",
         "No_Nome_Empresarial"},
        {"50", {{"No_Nome_Empresarial", " ABC "}}, "500100", "No_Nome_Empresarial"},
        {"50", {{"No_Nome_Empresarial", "12345"}}, "500120", "No_Nome_Empresarial"},
        {"50", {{"In_Qualificacao_Socio", "00"}}, "500140", "In_Qualificacao_Socio"},
        {"50", {{"In_Qualificacao_Socio", ""}}, "500140", "In_Qualificacao_Socio"}, // a typed name not in the list
        {"50", {{"Va_Percentual_Total", 0.0}}, "500150", "Va_Percentual_Total"},
        {"50", {{"Va_Percentual_Total", 100.01}}, "500160", "Va_Percentual_Total"},
        {"50", {{"Va_Percentual_Total", 100.0}, {"Va_Percentual_Votante", 100.0}}, "", ""},
        {"50", {{"Va_Percentual_Votante", 100.01}}, "500170", "Va_Percentual_Votante"},
        {"50", exterior, "500180", "Nu_CPF_Representante"},
        {"50", mais(exterior, {{"In_PF_PJ", "01"}}), "500185", "Nu_CPF_Representante"},
        {"50", mais(exterior, {{"Nu_CPF_Representante", "12345678900"}}), "500190", "Nu_CPF_Representante"},
        {"50", mais(exterior, {{"Nu_CPF_Representante", CPF1}}), "500200", "In_Qualificacao_Repre"},
        {"50", mais(exterior, {{"Nu_CPF_Representante", CPF1}, {"In_Qualificacao_Repre", "1"}}), "", ""},
        {"51A", {}, "", ""},
        {"51A", {{"Nu_CPF_CNPJ", ""}}, "510010", "Nu_CPF_CNPJ"},
        {"51A", {{"In_PF_PJ", "01"}, {"Nu_CPF_CNPJ", ""}}, "510020", "Nu_CPF_CNPJ"},
        {"51A", {{"Nu_CPF_CNPJ", "12345678900"}}, "510030", "Nu_CPF_CNPJ"},
        {"51A", {{"In_PF_PJ", "01"}, {"Nu_CPF_CNPJ", "11444777000162"}}, "510040", "Nu_CPF_CNPJ"},
        {"51A", {{"Nu_CPF_CNPJ", CPF2}}, "510050", "Nu_CPF_CNPJ"},
        {"51A", {{"In_PF_PJ", "01"}, {"Nu_CPF_CNPJ", CNPJ_DECLARANTE_2}}, "510060", "Nu_CPF_CNPJ"},
        {"51A", {{"No_Nome_Empresarial", ""}}, "510080", "No_Nome_Empresarial"},
        {"51A", mais(pj, {{"No_Nome_Empresarial", "XYZ"}}), "510110", "No_Nome_Empresarial"},
        {"51A", mais(pj, {{"No_Nome_Empresarial", "000000"}}), "510130", "No_Nome_Empresarial"},
        {"51A", {{"In_Qualificacao_Socio", "00"}}, "510140", "In_Qualificacao_Socio"},
        {"51A", exterior, "", ""}, // abroad without a number passes sheet 51A
        {"51B", {}, "", ""},
        {"51B", {{"Nu_CPF_CNPJ", ""}}, "511010", "Nu_CPF_CNPJ"},
        {"51B", {{"Nu_CPF_CNPJ", "12345678900"}}, "511030", "Nu_CPF_CNPJ"},
        {"51B", {{"Nu_CPF_CNPJ", CPF2}}, "511050", "Nu_CPF_CNPJ"},
        {"51B", {{"No_Nome_Empresarial", ""}}, "511080", "No_Nome_Empresarial"},
        {"51B", {{"No_Nome_Empresarial", "ANA"}}, "511100", "No_Nome_Empresarial"},
        {"51B", {{"No_Nome_Empresarial", "1234"}}, "511120", "No_Nome_Empresarial"},
        {"51B", {{"In_Qualificacao_Socio", "00"}}, "511130", "In_Qualificacao_Socio"},
    };
    for (const Caso& c : casos)
        Confere(c);
}

// The check on leaving a field is more lenient than that of the record: an empty number and a
// total of 0.0 pass here, though the record check refuses them with 500010 and 500150. The user
// can thus leave a field unfilled and come back to it.
TEST_F(Socios, CriticaDoCampoAoSair) {
    Insere("50", CPF2, "02");
    struct CasoCampo {
        const char* ficha;
        const char* campo;
        QVariant valor;
        const char* tipo;
        const char* codigo;
    };
    // The kind decides how the number is judged: as a CPF under "02", as a CNPJ under "01". With
    // no kind, sheets 50 and 51A refuse even the valid CPF1, while 51B goes on to judge the number
    // as a CPF and gives 511030. CPF2 is stored on sheet 50 only, so it is repeated there and
    // passes on 51A.
    const CasoCampo casos[] = {
        {"50", "Nu_CPF_CNPJ", "", "02", ""},
        {"50", "Nu_CPF_CNPJ", CPF1, "02", ""},
        {"50", "Nu_CPF_CNPJ", "12345678900", "02", "500030"},
        {"50", "Nu_CPF_CNPJ", "11444777000162", "01", "500040"},
        {"50", "Nu_CPF_CNPJ", CPF1, "", "500240"}, // no kind chosen: refused with our own code
        {"51A", "Nu_CPF_CNPJ", CPF1, "", "510170"},
        {"50", "Nu_CPF_CNPJ", CPF2, "02", "500050"},
        {"51A", "Nu_CPF_CNPJ", CPF2, "02", ""},
        {"51B", "Nu_CPF_CNPJ", "12345678900", "", "511030"},
        {"50", "Nu_CPF_Representante", "1234567890", "02", "500190"},
        {"50", "Nu_CPF_Representante", CPF1, "02", ""},
        {"50", "Va_Percentual_Total", 0.0, "02", ""},
        {"50", "Va_Percentual_Total", 100.01, "02", "500160"},
        {"50", "Va_Percentual_Votante", 101.0, "02", "500170"},
    };
    for (const CasoCampo& c : casos) {
        Ficha_Corrente = QLatin1String(c.ficha);
        ListaRegistros lista(Familia_SO(Ficha_Corrente));
        lista.Carrega_Ficha();
        // Only the field being left and the kind are handed over, so the field check has to work
        // without the country, the name or the other values of the record.
        const QVariantMap m{{QLatin1String(c.campo), c.valor}, {"In_PF_PJ", QLatin1String(c.tipo)}};
        const std::optional<FalhaCritica> f = Critica_Campo_SO(Ficha_Corrente, lista, QLatin1String(c.campo), m);
        // A null QString compares equal to an empty one, so an empty codigo in the table stands
        // for no failure.
        EXPECT_EQ(f ? f->codigo : QString(), QLatin1String(c.codigo)) << c.ficha << " " << c.campo;
        if (f) {
            EXPECT_FALSE(Obtem_Mensagem(f->codigo).contains(QStringLiteral("não disponível"))) << c.codigo;
        }
    }
}

TEST_F(Socios, NumeroRepetidoNaDeclaracao) {
    Insere("50", CPF1, "02");
    Insere("50", CPF1, "02");
    Insere("50", CNPJ_SOCIO, "01");
    Insere("50", CNPJ_FILIAL, "01");
    Insere("50", CPF3, "02");
    Insere("50", QChar(0x00A0) + CPF3, "02"); // trim() takes spaces only, not a no-break space
    Insere("51A", CPF2, "02");
    Insere("50", CPF2, "02", Cria(Escolhas(CNPJ_B, "1", "1", "1"))); // another declaration
    // Verifica_CPF_CNPJ_Duplicado takes no declaration argument, so the fixture's own is loaded
    // again after Cria has made another one.
    Carrega(id);
    // Sheet 53 keeps its numbers in this table, not in the partners' one. Two branches of one
    // company are stored so that the count by root has something to find there too.
    Banco_Dados.Execute(QStringLiteral("Insert Into PJ_DADOS_SUCESSORAS (In_Declaracao, Nu_CNPJ_Sucessora) Values "
                                       "(?, ?), (?, ?)"),
                        {id, CNPJ_SOCIO, id, CNPJ_FILIAL});
    struct CasoRepetido {
        QString numero;
        int ficha;
        const char* codigo;
        bool repetido;
    };
    // The answer is true when the sheet holds the number more than once, so a number stored once,
    // such as CPF3 without the no-break space, is not repeated. A CNPJ is counted by root:
    // CNPJ_SOCIO and CNPJ_FILIAL are stored once each and make two for 11444777. Adding "0009" to
    // that root gives 114447770009, which has 12 digits and is not counted although its root
    // matches both rows.
    const CasoRepetido casos[] = {
        {CPF1, 50, "50", true},
        {" " + CPF1 + " ", 50, "50", true},
        {CPF3, 50, "50", false},
        {CPF2, 50, "50", false}, // on 51A, and on another declaration's sheet 50
        {CPF2, 51, "51A", false},
        {CNPJ_SOCIO, 50, "50", true}, // two branches of one company
        {"123", 50, "50", false},     // another length is never repeated
        {"", 50, "50", false},
        {CNPJ_SOCIO, 53, "53", true},
        {CNPJ_B.left(8) + "0009", 53, "53", false}, // not a CNPJ
        {CNPJ_A, 53, "53", false},
    };
    for (const CasoRepetido& c : casos)
        EXPECT_EQ(Verifica_CPF_CNPJ_Duplicado(c.numero, c.ficha, QLatin1String(c.codigo)), c.repetido)
            << c.numero.toStdString() << " " << c.codigo;
}

// The repeated number within the sheet, as the list holds it: trim() takes only spaces
// off a stored number, a company repeats by its root only on a legal person's row, a
// null number repeats nothing, and the item being changed is not another when it is
// the first in list order to hold the number.
TEST_F(Socios, NumeroRepetidoNaLista) {
    // The cases that change a CPF1 row rely on this row, with its spaces, coming before the plain
    // one in list order.
    Insere("50", " " + CPF1 + " ", "02");
    Insere("50", CPF1, "02");
    Insere("50", CPF2 + "\t", "02");
    Insere("50", QChar(0x00A0) + CPF3, "02");
    // Stored as a natural person although the number is a CNPJ, so this row must not match by
    // root; only the branch in the next row may.
    Insere("50", CNPJ_SOCIO, "02");
    Insere("50", CNPJ_FILIAL, "01");
    Banco_Dados.Execute(QStringLiteral("Insert Into PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, In_PF_PJ) "
                                       "Values (?, '50', '02')"),
                        {id});
    Ficha_Corrente = QStringLiteral("50");
    ListaRegistros lista(Familia_SO(Ficha_Corrente));
    lista.Carrega_Ficha();
    // Finds a row by its exact stored text, without trimming, so that " 12345678909 " and
    // "12345678909" are told apart. Positions are looked up because the list has its own order,
    // which need not be that of the inserts.
    const auto linha = [&lista](const QString& guardado) {
        for (int i = 0; i < lista.Linhas(); ++i)
            if (lista.Valor(i, QStringLiteral("Nu_CPF_CNPJ")).toString() == guardado)
                return i;
        return -1;
    };
    // Trace of the last two cases, both testing CNPJ_SOCIO. While the branch's row is being
    // changed, the other row of that root is a natural person's, so nothing repeats. While
    // CNPJ_SOCIO's own row is being changed, the branch is another row, of a legal person with
    // root 11444777, so the number repeats.
    const struct {
        QString numero;
        QString alterado; // the stored number of the item being changed; none for a new item
        bool semRepeticao;
    } casos[] = {
        {CPF1, {}, false},
        {" " + CPF1, {}, false},
        {CPF2, {}, true}, // the stored one ends in a tab
        {CPF3, {}, true}, // the stored one begins with a no-break space
        {CNPJ_SOCIO, {}, false}, // the branch is a legal person's row; CNPJ_SOCIO's own row is not
        {CNPJ_DECLARANTE_2, {}, true},
        {CPF1, " " + CPF1 + " ", true}, // the first row with the number is the item itself
        {CPF1, CPF1, false},
        {CNPJ_SOCIO, CNPJ_FILIAL, true},
        {CNPJ_SOCIO, CNPJ_SOCIO, false},
    };
    for (const auto& c : casos) {
        // The test is for null, not for empty: {} leaves alterado null, which stands for a new
        // item.
        if (c.alterado.isNull()) {
            lista.Inclui_Registro();
        } else {
            // A position of -1 would mean the row was not loaded as stored; the test stops here
            // instead of passing it to Altera_Registro.
            ASSERT_GE(linha(c.alterado), 0) << c.alterado.toStdString();
            ASSERT_TRUE(lista.Altera_Registro(linha(c.alterado)));
        }
        // True means that the number is free, the opposite sense of Verifica_CPF_CNPJ_Duplicado,
        // which answers true for a repeat.
        EXPECT_EQ(Verifica_Duplicidade(lista, c.numero), c.semRepeticao)
            << c.numero.toStdString() << " alterando '" << c.alterado.toStdString() << "'";
        // Closes the item without storing it, so the next case opens its own on the same unchanged
        // list.
        lista.Cancela_Registro();
    }
}

TEST_F(Socios, SeletoresDaQualificacao) {
    struct CasoSeletor {
        const char* pais;
        const char* tipo;
        std::optional<QString> seletor;
    };
    // For country 105 the selector is the kind followed by BRASIL, as in "01BRASIL"; for 249 it is
    // the kind alone. With the kind or the country empty there is no selector at all, which is
    // nullopt and not an empty string.
    const CasoSeletor casos[] = {
        {"105", "01", QStringLiteral("01BRASIL")}, {"105", "02", QStringLiteral("02BRASIL")},
        {"105", "", std::nullopt},                 {"", "02", std::nullopt},
        {"249", "01", QStringLiteral("01")},       {"249", "02", QStringLiteral("02")},
        {"249", "", std::nullopt},
    };
    for (const CasoSeletor& c : casos)
        EXPECT_EQ(Seletor_Qualificacao(QLatin1String(c.pais), QLatin1String(c.tipo)), c.seletor) << c.pais << c.tipo;
    EXPECT_EQ(Seletor_Qualificacao_Repre(QStringLiteral("01")), QStringLiteral("01"));
    EXPECT_EQ(Seletor_Qualificacao_Repre(QString()), std::nullopt);
    // CPF1 has eleven digits and is a CPF, so it doesn't suit a legal person and does suit a
    // natural one.
    EXPECT_FALSE(Numero_Serve(QStringLiteral("01"), CPF1));
    EXPECT_TRUE(Numero_Serve(QStringLiteral("02"), CPF1));
}

// Each sheet's new row: its sheet code, its order and the values of the columns its
// window does not show; and the family mode is the one the close rule reads.
TEST_F(Socios, LinhaNovaDeCadaFicha) {
    struct CasoNova {
        const char* ficha;
        const char* oculto;
        QVariant valor;
    };
    // Valido sets none of these columns for the sheet concerned, so the value found in the table
    // has to come from the list's own handling of a new row.
    const CasoNova casos[] = {{"50", "Va_IR_Retido_Fonte", 0.0},
                          {"51A", "In_Qualificacao_Repre", "0"},
                          {"51B", "Va_Juros_Capital", 0.0}};
    for (const CasoNova& c : casos) {
        Ficha_Corrente = QLatin1String(c.ficha);
        ListaRegistros lista(Familia_SO(Ficha_Corrente));
        lista.Carrega_Ficha();
        EXPECT_EQ(Modo_SO, QStringLiteral("GRID"));
        lista.Inclui_Registro();
        EXPECT_EQ(Modo_SO, QStringLiteral("INCLUIR"));
        EXPECT_TRUE(Lista_Em_Edicao());
        QVariantMap m = Valido(Ficha_Corrente);
        ASSERT_TRUE(lista.Confirma_Registro(m).gravado) << tela.Textos().join('|').toStdString();
        EXPECT_FALSE(Lista_Em_Edicao());
        // Reads the table and not the list, to prove what was stored. Filtering by sheet is enough
        // because each case adds one row to a different sheet, which is also why N is 1 every
        // time.
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from PJ_DIRIGENTES_SOCIOS_TITULAR Where In_Ficha = ?"), db::dbOpenSnapshot,
            {Ficha_Corrente});
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs.Valor(QStringLiteral("N")).toInt(), 1);
        EXPECT_EQ(rs.Valor(QLatin1String(c.oculto)), c.valor) << c.ficha;
        EXPECT_EQ(rs.Valor(QStringLiteral("No_Nome_Empresarial")).toString(), QStringLiteral("MARIA D'ÁVILA"));
    }
}

// Sheet 51A's order counts four incomes, not the tax withheld.
TEST_F(Socios, OrdemDa51A) {
    Ficha_Corrente = QStringLiteral("51A");
    // The rows go in the reverse of the expected order, so insertion order can't pass. By income
    // they are 10, 5 and 0; if the 900 withheld were counted, SÓ IR would come first instead of
    // last.
    Banco_Dados.Execute(QStringLiteral(
                            "Insert Into PJ_DIRIGENTES_SOCIOS_TITULAR (In_Declaracao, In_Ficha, No_Nome_Empresarial, "
                            "Va_Trabalho, Va_Lucro, Va_IR_Retido_Fonte) Values (?, '51A', 'SÓ IR', 0, 0, 900), "
                            "(?, '51A', 'LUCRO', 0, 5, 0), (?, '51A', 'TRABALHO', 10, 0, 0)"),
                        {id, id, id});
    ListaRegistros lista(Familia_SO(Ficha_Corrente));
    lista.Carrega_Ficha();
    ASSERT_EQ(lista.Linhas(), 3);
    EXPECT_EQ(lista.Valor(0, QStringLiteral("No_Nome_Empresarial")).toString(), QStringLiteral("TRABALHO"));
    EXPECT_EQ(lista.Valor(2, QStringLiteral("No_Nome_Empresarial")).toString(), QStringLiteral("SÓ IR"));
    // The insert gives no N; the number follows the position in the order, so the last of three
    // rows has 3.
    EXPECT_EQ(lista.Valor(2, QStringLiteral("N")).toInt(), 3);
}

} // namespace
