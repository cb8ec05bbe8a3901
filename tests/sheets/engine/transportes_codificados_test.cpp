// The coded transports, and the two coded rules that read another sheet's table, over
// the shipped value tables: one row per case with the stored source values and the
// value computed by hand.

#include "motor_teste.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/registros.h"

#include <QFile>

#include <functional>

namespace {

// Values of one stored record of a source sheet.
struct Fonte {
    const char* ficha;
    // Quarter of the record. The cases of annual declarations store their source record under
    // quarter 4.
    int trimestre;
    int coluna;
    // Pairs of line number and amount. Lines that are not listed are left out of the insert, so
    // their fields get no value from the case.
    QList<QPair<int, double>> valores;
};

using Ajuste = std::function<void(RegDeclaracao&)>;

// Fixture that works on a real database: Declaracao opens a declaration and stores the source
// records of the case through Grava, and the test then asks the engine for a value computed from
// them.
class Codificados : public MotorTeste {
protected:
    void SetUp() override {
        MotorTeste::SetUp();
        Carrega_Tab_Fichas();
        Carrega_Tabelas_Fichas();
    }

    // A new declaration: real profit, quarterly, calendar year, then the case's changes.
    void Declaracao(const Ajuste& ajuste, const QList<Fonte>& fontes) {
        PerfilTeste p;
        // Set in the profile before opening, so that the declaration is quarterly from the start;
        // RealAnual changes it afterwards in the open declaration.
        p.formaApuracao = QStringLiteral("2");
        Abre(p);
        // Applied before the records are written and before the period type is derived, as both
        // are taken from the current declaration.
        if (ajuste)
            ajuste(Declaracao_Atual);
        // Follows the form of assessment after the case's changes: "1" gives "A", and anything
        // else gives "T".
        Tipo_Periodo = Declaracao_Atual.In_Forma_Apuracao == "1" ? QStringLiteral("A") : QStringLiteral("T");
        for (const Fonte& f : fontes)
            Grava(f);
        // Drops what opening and storing may have shown, so the messages counted by a test belong
        // to the evaluation alone.
        tela.textos.clear();
    }

    // Inserts one record for the current declaration. Names and values are two parallel lists and
    // must grow together, because the statement matches them by position.
    static void Grava(const Fonte& f) {
        const QString ficha = QString::fromLatin1(f.ficha);
        // The table name is looked up in the dictionary, so a case names just the sheet.
        const QString tabela = Obtem_Dado_Ficha(ficha, TF_No_Tabela).toString();
        QStringList nomes{"In_Declaracao", "In_Trimestre", "In_Coluna"};
        QVariantList valores{Declaracao_Atual.In_Declaracao, f.trimestre, f.coluna};
        // In_Ficha is filled where the table has that field, which is how records of different
        // sheets in one table are told apart. Tables without it would reject the extra name.
        for (const db::InfoCampo& c : Banco_Dados.Campos(tabela))
            if (c.nome == QLatin1String("In_Ficha")) {
                nomes << c.nome;
                valores << ficha;
            }
        for (const auto& [linha, valor] : f.valores) {
            nomes << QStringLiteral("Linha_%1").arg(linha, 2, 10, QLatin1Char('0'));
            valores << valor;
        }
        // One placeholder is made per name. The amounts are bound, but table and field names have
        // to be written into the statement, as SQL does not accept parameters in their place.
        Banco_Dados.Execute(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                                .arg(tabela, nomes.join(','), QStringList(nomes.size(), "?").join(',')),
                            valores);
    }
};

auto Rural = [](const char* valor) { return [valor](RegDeclaracao& d) { d.In_AtivRural = valor; }; };
auto Qualificacao = [](const char* valor) { return [valor](RegDeclaracao& d) { d.In_Qualificacao_PJ = valor; }; };
auto RealAnual = [](RegDeclaracao& d) { d.In_Forma_Apuracao = "1"; };
// Changes the form of taxation alone, so the declaration remains quarterly.
auto Presumido = [](RegDeclaracao& d) { d.In_Forma_Tributacao = "2"; };

// Both ends are included: Faixa(18, 22, 100) makes five pairs that add up to 500. The list is
// empty if ate is less than de.
QList<QPair<int, double>> Faixa(int de, int ate, double valor) {
    QList<QPair<int, double>> l;
    for (int n = de; n <= ate; ++n)
        l.append({n, valor});
    return l;
}

} // namespace

// Asks for each transport directly, with no sheet in memory. By hand: 12B/02 is 10 % of 100.000 -
// 3 x 20.000, or 4.000; 14B/31 is 1.000 x 0,75 = 750; 14B/51 is 3.000 x 0,3333 = 999,9; 08/15 adds
// up to -70 and is raised to 0.
TEST_F(Codificados, TransportesCodificados) {
    const struct {
        const char* descricao;
        Ajuste ajuste;
        QList<Fonte> fontes;
        const char* codigo;
        // Line, period and column of the sheet that receives the value; the source lines are those
        // listed in fontes.
        int linha, periodo, colunaPeriodo;
        const char* esperado;
    } casos[] = {
        {"08/11 passa um negativo", nullptr, {{"06A", 1, 1, {{64, -300}}}}, "F08", 11, 1, 1, "-300"},
        {"08/15 não fica abaixo de 0", nullptr, {{"06A", 1, 1, {{54, 10}, {55, 20}, {56, -100}}}}, "F08", 15, 1, 1,
         "0"},
        {"08/17", nullptr, {{"06A", 1, 1, {{41, 70}}}}, "F08", 17, 1, 1, "70"},
        {"08/16 rural: as partes positivas", Rural("1"), {{"06AR", 1, 1, {{63, 500}}}, {"06AR", 1, 2, {{63, -200}}}},
         "F08", 16, 1, 1, "500"},
        {"08/18 rural: as duas colunas", Rural("1"),
         {{"06AR", 1, 1, {{42, 1}, {43, 2}, {44, 3}}}, {"06AR", 1, 2, {{42, 10}, {43, 20}, {44, 30}}}}, "F08", 18, 1,
         1, "66"},
        {"08 com rural em branco lê 06AR", Rural(" "),
         {{"06AR", 1, 1, {{41, 5}}}, {"06AR", 1, 2, {{41, 6}}}, {"06A", 1, 1, {{41, 100}}}}, "F08", 17, 1, 1, "11"},
        {"10/01", nullptr, {{"08", 1, 1, {{34, 150000}}}}, "F10", 1, 1, 1, "150000"},
        {"10/06 negativo", nullptr, {{"08", 1, 1, {{35, -5}}}}, "F10", 6, 1, 1, "0"},
        // A = (300.000 - 3 x 20.000) x 10 % = 24.000; V >= R: 150.000 x 24.000 / 300.000.
        {"10/03 com V não menor que R", nullptr,
         {{"09A", 1, 1, {{78, 300000}}}, {"08", 1, 1, {{33, 200000}, {34, 150000}}}}, "F10", 3, 1, 1, "12000"},
        // V < R: line 02 of 08 x 24.000 / line 10 of 08.
        {"10/08 com V menor que R", nullptr,
         {{"09A", 1, 1, {{78, 300000}}}, {"08", 1, 1, {{2, 100000}, {10, 500000}, {33, 400000}}}}, "F10", 8, 1, 1,
         "4800"},
        {"10/03 com divisor 0", nullptr, {{"09A", 1, 1, {{78, 300000}}}, {"08", 1, 1, {{33, 400000}}}}, "F10", 3, 1,
         1, "0"},
        {"12B/01 qualificação 2", Qualificacao("2"), {{"09B", 1, 1, {{57, 100000}}}}, "F12B", 1, 1, 1, "15000"},
        {"12B/02 qualificação 2, três meses", Qualificacao("2"), {{"09B", 1, 1, {{57, 100000}}}}, "F12B", 2, 1, 1,
         "4000"},
        {"12B/02 qualificação 3 lê 09C", Qualificacao("3"),
         {{"09C", 1, 1, {{55, 100000}}}, {"09B", 1, 1, {{57, 999}}}}, "F12B", 2, 1, 1, "4000"},
        {"12B/01 qualificação 1", nullptr, {{"09B", 1, 1, {{57, 100000}}}}, "F12B", 1, 1, 1, "0"},
        {"12B/01 negativo", Qualificacao("2"), {{"09B", 1, 1, {{57, -10}}}}, "F12B", 1, 1, 1, "0"},
        {"14B/01 soma os oito blocos", Presumido,
         {{"13", 2, 1, {{1, 1}, {9, 2}, {17, 3}, {25, 4}, {33, 5}, {41, 6}, {49, 7}, {57, 8}}}}, "F14B", 1, 2, 1,
         "36"},
        {"14B/31", Presumido, {{"13", 2, 1, {{16, 1000}}}}, "F14B", 31, 2, 1, "750"},
        {"14B/31 negativo", Presumido, {{"13", 2, 1, {{16, -1000}}}}, "F14B", 31, 2, 1, "0"},
        {"14B/51 fator 0,3333", Presumido, {{"13", 2, 1, {{48, 3000}}}}, "F14B", 51, 2, 1, "999,9"},
        {"14B/25 positivo", Presumido, {{"13", 2, 1, {{8, -5}}}}, "F14B", 25, 2, 1, "0"},
        {"14B sem registro do trimestre", Presumido, {{"13", 2, 1, {{16, 1000}}}}, "F14B", 31, 3, 1, "0"},
        {"38/08 prejuízo do período", RealAnual, {{"06A", 4, 1, {{66, -1000}}}}, "F38", 8, 4, 1, "1000"},
        {"38/05 sem lucro", RealAnual, {{"06A", 4, 1, {{66, -1000}}}}, "F38", 5, 4, 1, "0"},
        {"38/05 lucro", RealAnual, {{"06A", 4, 1, {{66, 2500}}}}, "F38", 5, 4, 1, "2500"},
        {"38 rural lê 06AR",
         [](RegDeclaracao& d) {
             d.In_Forma_Apuracao = "1";
             // Both source sheets have a record, with 40 and 7 in the same line, so the result
             // tells which of them was read.
             d.In_AtivRural = "1";
         },
         {{"06AR", 4, 1, {{66, 40}}}, {"06A", 4, 1, {{66, 7}}}}, "F38", 5, 4, 1, "40"},
        {"38 com rural em branco lê 06A",
         [](RegDeclaracao& d) {
             d.In_Forma_Apuracao = "1";
             // A blank answer sends sheet 38 to 06A, whereas sheet 08 with the same blank reads
             // 06AR. The two cases keep that difference in place.
             d.In_AtivRural = " ";
         },
         {{"06AR", 4, 1, {{66, 40}}}, {"06A", 4, 1, {{66, 7}}}}, "F38", 5, 4, 1, "7"},
        {"38 qualificação 2 lê 06B",
         [](RegDeclaracao& d) {
             d.In_Forma_Apuracao = "1";
             d.In_Qualificacao_PJ = "2";
         },
         {{"06B", 4, 1, {{74, 9}}}}, "F38", 5, 4, 1, "9"},
        {"38 trimestral", nullptr, {{"06A", 4, 1, {{66, 2500}}}}, "F38", 5, 4, 1, "0"},
    };
    for (const auto& c : casos) {
        // Opens a new declaration for each row, so the records stored by one case are not sources
        // of the next.
        Declaracao(c.ajuste, c.fontes);
        const motor::Valor v =
            Transporte_Codificado(QString::fromLatin1(c.codigo), c.linha, c.periodo, c.colunaPeriodo);
        EXPECT_EQ(v.Texto().toStdString(), c.esperado) << c.descricao;
    }
}

TEST_F(Codificados, RegrasQueLeemOutraFicha) {
    // Sheet 06 of quarter 1: lines 18 to 22 hold 100 each, lines 36 to 40 hold 50 each.
    const Fonte ficha06{"06A", 1, 1, Faixa(18, 22, 100) + Faixa(36, 40, 50)};
    // With its own lines at zero, 08/31 takes everything from sheet 06: 5 x 100 - 5 x 50 = 250.
    const QList<QPair<int, QStringList>> zeradas{{19, {"0"}}, {20, {"0"}}, {29, {"0"}}, {30, {"0"}}};
    const QList<QPair<int, QStringList>> comL20{{19, {"0"}}, {20, {"30"}}, {29, {"0"}}, {30, {"0"}}};
    // Sheet 14B: T = L20 + L24 = 400.000; A = (300.000 - 60.000) x 10 % = 24.000.
    const QList<QPair<int, QStringList>> presumido{{20, {"100.000,00"}}, {24, {"300.000,00"}}};
    const QList<QPair<int, QStringList>> abaixo{{20, {"100.000,00"}}, {24, {"50.000,00"}}};
    // Over T = 400.000 these lines weigh 0,2, 0,1 and 0,1, the shares that the descriptions of the
    // 14B cases multiply by.
    const Fonte ficha13{"13", 1, 1, {{8, 80000}, {16, 40000}, {48, 40000}}};
    const struct {
        const char* descricao;
        Ajuste ajuste;
        QList<Fonte> fontes;
        const char* ficha;
        const char* formula;
        QList<QPair<int, QStringList>> linhas;
        const char* esperado;
        // True where a source record that the rule needs is absent: the value is then "0", the
        // failure is flagged and one message is shown. Presumed profit without sheet 06 is not
        // such a case, since the rule uses just the sheet's own lines, 30 - 10 = 20.
        bool falha = false;
    } casos[] = {
        {"08/31 com as linhas da ficha zeradas: 18 a 22 menos 36 a 40", nullptr, {ficha06}, "08", "#F08   I31",
         zeradas, "250"},
        {"08/31 com a linha 20: 19 a 22 mais L20, menos 37 a 40 mais L30", nullptr, {ficha06}, "08", "#F08   I31",
         comL20, "230"},
        {"08/31 sem excesso", nullptr, {{"06A", 1, 1, Faixa(18, 22, 100) + Faixa(36, 40, 500)}}, "08",
         "#F08   I31", zeradas, "0"},
        {"08/31 rural: as duas colunas", Rural("1"),
         {{"06AR", 1, 1, Faixa(18, 22, 100) + Faixa(36, 40, 50)},
          {"06AR", 1, 2, Faixa(18, 22, 100) + Faixa(36, 40, 50)}},
         "08", "#F08   I31", zeradas, "500"},
        {"08/31 sem o registro da ficha 06", nullptr, {}, "08", "#F08   I31", zeradas, "0", true},
        {"08/31 no lucro presumido, que não tem ficha 06", Presumido, {}, "08", "#F08   I31",
         {{19, {"0"}}, {20, {"30"}}, {29, {"0"}}, {30, {"10"}}}, "20"},
        {"14B/32 base do grupo 2: 0,1 x 15 % x 300.000 x 0,75", Presumido, {ficha13}, "14B", "#F14B  I32",
         presumido, "3375"},
        {"14B/33 adicional do grupo 2: 0,1 x 24.000 x 0,75", Presumido, {ficha13}, "14B", "#F14B  I33", presumido,
         "1800"},
        {"14B/52 fator 0,3333", Presumido, {ficha13}, "14B", "#F14B  I52", presumido, "1499,85"},
        {"14B/53", Presumido, {ficha13}, "14B", "#F14B  I53", presumido, "799,92"},
        {"14B/27 grupo 1: 0,2 x 45.000", Presumido, {ficha13}, "14B", "#F14B  I27", presumido, "9000"},
        {"14B/28 abaixo do limite de 60.000", Presumido, {ficha13}, "14B", "#F14B  I28", abaixo, "0"},
        {"14B/27 abaixo do limite: 80.000 / 150.000 x 7.500", Presumido, {ficha13}, "14B", "#F14B  I27", abaixo,
         "4000"},
        {"14B/27 sem o registro da ficha 13", Presumido, {}, "14B", "#F14B  I27", presumido, "0", true},
    };
    for (const auto& c : casos) {
        Declaracao(c.ajuste, c.fontes);
        // Built after the declaration is opened. These are the lines of the sheet under
        // evaluation; those of the other sheet come from the stored records.
        MontaFichaEmMemoria(c.linhas);
        Trimestres_Ficha_Corrente = QStringLiteral("1111");
        bool falhou = false;
        const motor::Valor v =
            Avalia_Formula(QString::fromLatin1(c.formula), 0, 2, QString::fromLatin1(c.ficha), &falhou);
        EXPECT_EQ(v.Texto().toStdString(), c.esperado) << c.descricao;
        // Value and flag are checked apart, because "0" is also a correct result, as in the case
        // without excess.
        EXPECT_EQ(falhou, c.falha) << c.descricao;
        // A failure must be reported exactly once, and a successful evaluation must show nothing.
        EXPECT_EQ(tela.textos.size(), c.falha ? 1 : 0) << c.descricao;
    }
}

// While a set-up remembers the source records it reads, each read still finds the record
// of its own sheet, period and column: four records of one table, told apart only by
// those keys, each with its own value of line 62, read in turn, twice, inside one set-up.
TEST_F(Codificados, LeiturasLembradasSaoDoProprioRegistro) {
    Declaracao(Rural("1"), {{"06AR", 1, 1, {{62, 11}, {63, 5}}},
                            {"06AR", 1, 2, {{62, 12}}},
                            {"06AR", 2, 1, {{62, 21}}},
                            {"06A", 1, 1, {{62, 31}}}});
    const struct {
        // Sheet, line and column of the source. The sheet code is padded with blanks so that the
        // line part starts at the same place: "F06AR I62C1" and "F06A  I62C1".
        const char* referencia;
        int periodo;
        const char* esperado;
    } leituras[] = {
        {"F06AR I62C1", 1, "11"}, {"F06AR I62C2", 1, "12"}, {"F06AR I62C1", 2, "21"},
        {"F06A  I62C1", 1, "31"}, {"F06AR I63C1", 1, "5"},  {"F06AR I63C2", 1, "0"},
        {"F06AR I62C2", 2, "0"},  // no record of column 2 in quarter 2
        {"F06AR I62C1", 3, "0"},  // no record in quarter 3
    };
    // Reads are remembered while this object lives, so it has to be declared before the loops and
    // outlast both rounds.
    const Memoria_Leituras memoria;
    // The second round repeats the reads after the others have taken place, so a remembered record
    // filed under too few keys would show up as the value of another one. The absent records must
    // give 0 both times too.
    for (int vez = 1; vez <= 2; ++vez)
        for (const auto& l : leituras)
            EXPECT_EQ(Le_Valor_Transporte(QString::fromLatin1(l.referencia), l.periodo).Texto().toStdString(),
                      l.esperado)
                << l.referencia << " no período " << l.periodo << ", leitura " << vez;
    // A line the table has no field for fails, naming the field and the reference.
    try {
        Le_Valor_Transporte(QStringLiteral("F06AR I75C1"), 1);
        // Reached if no error was thrown, which is itself the failure; an error of another type
        // would leave the test and fail it as well.
        ADD_FAILURE() << "a linha 75 foi lida";
    } catch (const db::Erro& e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("Linha_75 (transporte F06AR I75C1)")))
            << e.Description().toStdString();
    }
}

// The fields of a source table are those of the database open now: another file put
// at the same path, whose table holds its line fields in another order, is read by its
// own columns, in a set-up as outside one.
TEST_F(Codificados, OutroArquivoNoMesmoCaminhoLidoPelasSuasColunas) {
    Declaracao(Rural("1"), {{"06AR", 1, 1, {{62, 11}, {63, 5}}}});
    // Reads at period 1 through whichever file Banco_Dados has open at that moment.
    const auto le = [](const char* referencia) {
        return Le_Valor_Transporte(QString::fromLatin1(referencia), 1).Texto().toStdString();
    };
    {
        // A first set-up on the original file, so that whatever is remembered about the table's
        // fields exists before the file is exchanged. The block ends it before the database is
        // closed.
        const Memoria_Leituras memoria;
        EXPECT_EQ(le("F06AR I62C1"), "11");
        EXPECT_EQ(le("F06AR I63C1"), "5");
    }
    // A copy of the file whose table of sheet 06AR has lines 62 and 63 swapped in
    // place, put at the database's path.
    const QString caminho = Banco_Dados.Arquivo();
    const QString tabela = Obtem_Dado_Ficha(QStringLiteral("06AR"), TF_No_Tabela).toString();
    const QString copia = caminho + QStringLiteral(".outro");
    // The database is closed before its file is copied, removed and replaced, so no open
    // connection holds on to the old file.
    Banco_Dados.Close();
    ASSERT_TRUE(QFile::copy(caminho, copia));
    {
        db::Banco outro = db::Banco::Abrir(copia);
        QStringList colunas;
        for (const db::InfoCampo& c : outro.Campos(tabela))
            colunas << (c.nome == QLatin1String("Linha_62")   ? QStringLiteral("Linha_63")
                        : c.nome == QLatin1String("Linha_63") ? QStringLiteral("Linha_62")
                                                              : c.nome);
        // The new table takes its field order from the select list, which is what moves the two
        // fields.
        outro.Execute(QStringLiteral("Create Table Nova As Select %1 From %2").arg(colunas.join(u','), tabela));
        // The old table has to go first, as the new one takes over its name in the next step.
        outro.Execute(QStringLiteral("Drop Table %1").arg(tabela));
        outro.Execute(QStringLiteral("Alter Table Nova Rename To %1").arg(tabela));
        outro.Close();
    }
    // QFile::rename does not replace an existing file, so the path must be free before the copy is
    // moved there.
    ASSERT_TRUE(QFile::remove(caminho));
    ASSERT_TRUE(QFile::rename(copia, caminho));
    // The global is pointed at a new connection on the same path; the path alone does not reveal
    // that the file is a different one.
    Banco_Dados = db::Banco::Abrir(caminho);
    {
        // A new set-up over the exchanged file has to give the same 11 and 5 as before, now from
        // the new positions.
        const Memoria_Leituras memoria;
        EXPECT_EQ(le("F06AR I62C1"), "11");
        EXPECT_EQ(le("F06AR I63C1"), "5");
    }
    // Once more with no set-up active, as the fields must also be found anew when nothing is being
    // remembered.
    EXPECT_EQ(le("F06AR I62C1"), "11");
}
