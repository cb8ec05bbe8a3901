// The text of the list cells of the specialised sheets, by window Tag and column.

#include "lista_teste.h"

#include "special_sheets/formata_celula.h"

namespace {

class Celula : public ListaTeste {};

// One table covers the windows' columns. The text depends on the tag, the column, the value and,
// for some columns, the current sheet, so each case carries all four.
TEST_F(Celula, TextoPorTagEColuna) {
    // The current establishment's ending feeds the cell of IPI02 column 0, which shows
    // 11.222.333/0002-62 whatever value it is given. IPI01 column 0 instead joins the ending in
    // its value, 000181, to the declarant's root.
    Estabelecimento_Atual.Nu_CNPJ_Estabelecimento = QStringLiteral("000262");
    struct Caso {
        const char* tag;
        int coluna;
        // The cells take text, integers and doubles, and a code may come as a number: DEM01 column
        // 3 shows Sim for the integer 1.
        QVariant valor;
        // TC01 column 7 shows why this is needed: code 1 is one pricing method on sheet 30 and
        // another on sheet 32.
        const char* ficha; // Ficha_Corrente where it matters
        const char* mostrado;
    };
    // Masks go by length: in SO01 column 1, fourteen digits become a CNPJ, eleven a CPF, and 1234
    // stays as it is. Not all columns mask, though: SO01 column 7 shows its fourteen digits bare.
    // Unknown codes differ by column too: 998 shows itself in SO01 column 4, while 99 shows
    // nothing in AIN01 column 1. IPI01 column 6 gets only 3112 and shows 31/12/2008, so its year
    // comes from outside the value.
    const Caso casos[] = {
        {"SO01", 1, "11222333000181", "50", "11.222.333/0001-81"},
        {"SO01", 1, "12345678909", "50", "123.456.789-09"},
        {"SO01", 1, "1234", "50", "1234"},
        {"SO01", 3, "01", "50", "Sócio Pessoa Física Residente no Brasil"},
        {"SO01", 4, "105", "50", "Brasil"},
        {"SO01", 4, "998", "50", "998"}, // a code absent from its table shows itself
        {"SO01", 7, "11222333000181", "50", "11222333000181"},
        {"SO01", 8, "1", "50", "Procurador"},
        {"SO02", 1, "105", "51A", "Brasil"},
        {"SO02", 2, "11222333000181", "51A", "11.222.333/0001-81"},
        {"SO02", 4, "10", "51A", "Diretor"},
        {"SO03", 1, "12345678909", "51B", "123.456.789-09"},
        {"SO03", 1, "11222333000181", "51B", "11222333000181"},
        {"SO03", 3, "11", "51B", "Administrador"},
        {"DS01", 1, "11444777000161", "53", "11.444.777/0001-61"},
        {"DS01", 1, "114447", "53", "114447"},
        {"AIN01", 1, "1", "28", "Isenção"},
        {"AIN01", 1, "99", "28", ""}, // sheet 28: absent codes show empty
        {"AIN01", 2, "1", "28", "Implantação"},
        {"AIN01", 4, "31122008", "28", "31/12/2008"},
        {"BE01", 3, 1234567.5, "55", "1.234.567,50"},
        {"CE01", 2, "1", "41", "Sim"},
        {"CE01", 3, "2", "41", "Não"},
        {"CE01", 3, "0", "41", "0"},
        {"COM01", 1, "11222333000181", "58", "11.222.333/0001-81"},
        {"COM01", 2, "12345678", "58", "1234.56.78"},
        {"COM01", 2, "", "58", ""},
        {"COM01", 2, "123", "58", "123"},
        {"COM01", 4, 0.0, "58", "0,00"},
        {"DEL01", 2, "01", "57", "Candidato"},
        {"DEL01", 2, "77", "57", "77"},
        {"DEL01", 3, "01", "57", "Dinheiro"},
        {"DEL01", 4, 1000000.0, "57", "1.000.000,00"},
        {"DEM01", 3, 1, "54", "Sim"},
        {"DEM01", 4, "0916", "54", "IRRF - Código 0916"},
        {"DEM01", 8, 10.0, "54", "10,00"},
        {"FCI01", 2, 1234567, "56", "1.234.567"},
        {"FCI01", 5, "01022008", "56", "01/02/2008"},
        {"IPI01", 0, "000181", "19", "11.222.333/0001-81"},
        {"IPI01", 1, "01", "19", "01 - Industrial / Transformação"},
        {"IPI01", 1, "06", "19", "06 - Equiparados a Industrial / Importador de Produtos de Procedência Estrangeira"},
        {"IPI01", 1, "55", "19", "55"},
        {"IPI01", 6, "3112", "19", "31/12/2008"},
        {"IPI02", 0, "x", "20", "11.222.333/0002-62"},
        {"IPI02", 1, "02", "20", "FEV"},
        {"IPI02", 2, "00", "20", "Mensal"},
        {"IPI02", 7, "1", "20", "Credor"},
        {"IPI02", 3, "", "20", ""},
        {"IPI02", 3, 5.5, "20", "5,50"},
        {"LE01", 3, "1", "34", "Sim"},
        {"LE01", 3, "3", "34", ""},
        {"LE01", 4, 12.5, "34", "12,50 %"},
        {"LE01", 5, 7.0, "34", "7,00"},
        {"PP01", 1, "105", "52", "Brasil"},
        {"PP01", 2, "11222333000181", "52", "11.222.333/0001-81"},
        {"PP01", 6, 50.0, "52", "50,00 %"},
        {"PR02", 2, 3.0, "45", "3,00"},
        {"RO01", 1, "105", "42", "105"},
        {"RECB01", 0, "000181", "60", "11.222.333/0001-81"},
        {"RECB01", 2, "1234567", "60", "12.34-5/67"},
        {"TC01", 3, 2.5, "30", "2,50"},
        {"TC01", 4, "12345678", "30", "1234.56.78"},
        {"TC01", 5, "00000", "30", ""},
        {"TC01", 7, "1", "30", "PVEx - Preço de Venda nas Exportações"},
        {"TC01", 7, "1", "32", "PIC - Preços Independentes Comparados"},
        {"TC01", 7, "9", "30", ""},
        {"TC01", 9, 1234, "30", "1.234"},
        {"VC01", 2, "12345678", "59", "1234.56.78"},
        {"VC01", 3, 2.5, "59", "2,50"},
        {"XX99", 1, "abc", "50", "abc"},
    };
    // One look-up object serves the whole table; its function is handed to the formatter, which
    // takes the descriptions of codes from it.
    BuscaCodigosBanco busca;
    for (const Caso& c : casos) {
        // The sheet is a global that the formatter reads, not an argument, so it must be set
        // before each call. The last case leaves it at 50, the sheet used with SO01 in the table,
        // for the calls after the loop.
        Ficha_Corrente = QLatin1String(c.ficha);
        // The expected texts hold accented letters and are read as UTF-8; tags and sheet numbers
        // are plain ASCII, so Latin-1 is enough for them.
        EXPECT_EQ(Formata_Celula_Grade(QLatin1String(c.tag), c.coluna, c.valor, busca.Funcao()),
                  QString::fromUtf8(c.mostrado))
            << c.tag << " " << c.coluna << " " << c.valor.toString().toStdString();
    }
    // Without a look-up the code columns keep their value; the masks still apply.
    EXPECT_EQ(Formata_Celula_Grade(QStringLiteral("SO01"), 4, QStringLiteral("105")), QStringLiteral("105"));
    // The CPF mask needs only the eleven digits themselves, so it comes out the same as in the
    // table.
    EXPECT_EQ(Formata_Celula_Grade(QStringLiteral("SO01"), 1, QStringLiteral("12345678909")),
              QStringLiteral("123.456.789-09"));
}

} // namespace
