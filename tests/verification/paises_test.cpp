// The checks of the per-country sheets 41 to 45: each situation from a few rows.

#include "listas_teste.h"

namespace {

QVariant T(const char* s) { return QString::fromUtf8(s); }

LinhaFixa Comercio(int n, const char* pais, const char* homepage, const char* servidor) {
    return {"PJ_COMERCIO_ELETRONICO",
            {{"N", n}, {"Co_Pais", T(pais)}, {"In_Homepage", T(homepage)}, {"In_Servidor_Disposicao", T(servidor)}}};
}

// Sheets 42 and 44 share the table and In_Ficha tells their rows apart. With the default amount of
// 0 the row counts as one without amounts, which is how the cases provoke 420020.
LinhaFixa Royalty(const char* ficha, int n, const char* pais, double valor = 0, const char* coluna = "Va_Know_How") {
    return {"PJ_ROYALTIES_RECEBIDOS_PAGOS",
            {{"In_Ficha", T(ficha)}, {"N", n}, {"Co_Pais", T(pais)}, {QString::fromLatin1(coluna), valor}}};
}

// Without a column name no amount field is written at all, unlike Royalty, which writes a 0.
LinhaFixa Servico(const char* tabela, int n, const char* pais, const char* coluna = nullptr, double valor = 0) {
    QVariantMap c{{"N", n}, {"Co_Pais", T(pais)}};
    if (coluna)
        c.insert(QString::fromLatin1(coluna), valor);
    return {tabela, c};
}

const char* const Recebidos = "PJ_RENDIMENTOS_RECEBIDOS_SERVICOS";
const char* const Pagos = "PJ_PAGAMENTOS_SERVICOS";

void Dinheiro(RegDeclaracao& d) {
    d.In_Royalties_Recebidos = "1";
    d.In_Rendimentos_Brasil_Exterior = "1";
    d.In_Pagamentos_Brasil_Exterior = "1";
}

// Turns on the answers of all five sheets, so that each one reports being empty; with the answers
// off, even faulty rows give no issue.
void Todas(RegDeclaracao& d) {
    d.In_Comercio_Eletronico = "1";
    d.In_Royalties_Recebidos = "1";
    d.In_Royalties_Pagos = "1";
    d.In_Rendimentos_Brasil_Exterior = "1";
    d.In_Pagamentos_Brasil_Exterior = "1";
}

class Paises : public ListasTeste {};

// A repeated country depends on which earlier rows count as seen. On sheet 42, row 1 (105, no
// amounts) gives 420020 and is not counted, so row 2 passes and row 4 is the repeat, 420025. On
// sheet 43 the row without amounts does count, so row 2 is already the repeat, 430025.
TEST_F(Paises, CadaFichaPorPais) {
    // Sheet 41 gives one issue per row at most: row 2 lacks both the homepage and nothing else, so
    // it stops at 410020, and row 4, with both answers "2", gives 410040. Rows 2 to 4 were
    // reported and do not make 105 seen; row 5 is the first accepted one, row 6 has country 10,
    // and row 7 repeats 105, giving 410045.
    Verifica({"41", "42", "43", "44", "45"}, {
        {"opções desmarcadas: nada é verificado",
         {Comercio(1, "", "", ""), Royalty("42", 1, ""), Servico(Recebidos, 1, "")}, {}},
        {"fichas assinaladas e vazias",
         {}, {"41 410050 0", "42 420030 0", "43 430030 0", "44 440030 0", "45 450030 0"}, Todas},
        {"ficha 41: a primeira falta de cada registro; país de outra largura não é o mesmo",
         {Comercio(1, "", "", ""), Comercio(2, "105", "", "1"), Comercio(3, "105", "1", " "),
          Comercio(4, "105", "2", "2"), Comercio(5, "105", "1", "2"), Comercio(6, "10", "2", "1"),
          Comercio(7, "105", "1", "1")},
         {"41 410010 1", "41 410020 2", "41 410030 3", "41 410040 4", "41 410045 7"},
         [](RegDeclaracao& d) { d.In_Comercio_Eletronico = "1"; }},
        {"ficha 41: apóstrofo no país é só texto",
         {Comercio(1, "1'0", "1", "1"), Comercio(2, "1'0", "1", "2")}, {"41 410045 2"},
         [](RegDeclaracao& d) { d.In_Comercio_Eletronico = "1"; }},
        {"ficha 42: registro sem valores não conta como país visto",
         {Royalty("42", 1, "105"), Royalty("42", 2, "105", 10), Royalty("42", 3, "10", 5), Royalty("42", 4, "105", 1),
          Royalty("42", 5, " ", 3), Royalty("44", 1, "105", 7)},
         {"42 420020 1", "42 420025 4", "42 420010 5"},
         [](RegDeclaracao& d) { d.In_Royalties_Recebidos = "1"; }},
        {"ficha 44 lê só os seus registros",
         {Royalty("42", 1, "105", 7), Royalty("44", 1, "105", 7), Royalty("44", 2, "105", 0, "Va_Franquias")},
         {"44 440020 2"}, [](RegDeclaracao& d) { d.In_Royalties_Pagos = "1"; }},
        {"ficha 43: registro sem valores conta como país visto",
         {Servico(Recebidos, 1, "105"), Servico(Recebidos, 2, "105", "Va_Dividendos", 10),
          Servico(Recebidos, 3, "", "Va_Juros", 1)},
         {"43 430020 1", "43 430025 2", "43 430010 3"},
         [](RegDeclaracao& d) { d.In_Rendimentos_Brasil_Exterior = "1"; }},
        {"ficha 45: a última coluna de valores conta",
         {Servico(Pagos, 1, "249", "Va_Dividendos_Juridica", 1), Servico(Pagos, 2, "160")}, {"45 450020 2"},
         [](RegDeclaracao& d) { d.In_Pagamentos_Brasil_Exterior = "1"; }},
    });
}

// The sums of each amount column, on exact amounts: the upper bound is
// 999,999,999,999.99, the lower -99,999,999,999.99; one issue however many columns.
TEST_F(Paises, CapacidadeDasColunas) {
    Verifica({"42", "43", "45"}, {
        {"no limite",
         {Royalty("42", 1, "105", 500000000000.0), Royalty("42", 2, "160", 499999999999.99),
          Servico(Recebidos, 1, "105", "Va_Juros", -99999999999.99),
          Servico(Pagos, 1, "105", "Va_Juros_Pagos_Fisica", 999999999999.99)},
         {}, Dinheiro},
        {"acima e abaixo",
         {Royalty("42", 1, "105", 500000000000.0, "Va_Franquias"), Royalty("42", 2, "160", 500000000000.0, "Va_Franquias"),
          Royalty("42", 3, "249", 1e12, "Va_Direitos_Marcas"),
          Servico(Recebidos, 1, "105", "Va_Juros", -100000000000.0),
          Servico(Pagos, 1, "105", "Va_Dividendos_Fisica", 1e12)},
         {"42 001450 0", "43 001450 0", "45 001450 0"}, Dinheiro},
    });
}

} // namespace
