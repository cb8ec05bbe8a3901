// The reading core: record types with empty lines, skipping, reading one record with
// its pre-checks, and the mapping of fields by format code.
#include "importacao_teste.h"

#include "delivery/leiaute_zol.h"
#include "import/leitura.h"
#include "shell/fichas_declaracao.h"
#include "shell/registros.h"

namespace {

using importacao::Execucao;

// Fixture with a declaration made before each test, so the sheet lookup and the pre-checks have a
// set of sheets to judge a record against.
class Leitura : public ImportacaoTeste {
  protected:
    void SetUp() override {
        ImportacaoTeste::SetUp();
        // Real profit, annual, with electronic commerce: sheets 04A and 41, no 13.
        id = Cria(Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")));
    }
    qint32 id = 0;
};

const QString CRLF = QStringLiteral("\r\n");

TEST_F(Leitura, TiposPulamLinhasVaziasEContamCadaUma) {
    Execucao& e = Corrida(QStringLiteral("\r\n\r\nR04A 1\r\nT9xyz\r\nR8"));
    // Obtem_Tipo passes over the two empty lines, counting both, and stops in front of R04A:
    // position 4 is two line ends of two characters each. The record itself is neither consumed
    // nor counted yet.
    EXPECT_EQ(importacao::Obtem_Tipo(e), QStringLiteral("R04"));
    EXPECT_EQ(e.SeqRegistro, 2);
    EXPECT_EQ(e.PosArquivo, 4);
    // LerDummy consumes the current line without storing it, which moves the count from 2 to 3;
    // the type last looked up stays in place.
    importacao::LerDummy(e);
    EXPECT_EQ(e.TipoRegistro, QStringLiteral("R04"));
    EXPECT_EQ(e.SeqRegistro, 3);
    EXPECT_EQ(importacao::Obtem_Tipo(e), QStringLiteral("T9 "));
    importacao::LerDummy(e);
    // A last line without CR LF is a line all the same; reading ends after it.
    EXPECT_EQ(importacao::Obtem_Tipo(e), QStringLiteral("R8"));
    importacao::LerDummy(e);
    // Two empty lines and three records. The position may end up past the text, since the last
    // line has no line end, and an empty type is the sign that nothing is left.
    EXPECT_EQ(e.SeqRegistro, 5);
    EXPECT_GE(e.PosArquivo, e.arquivo.size());
    EXPECT_EQ(importacao::Obtem_Tipo(e), QString());
}

TEST_F(Leitura, FichaDoRegistroPelosDoisDigitos) {
    Execucao& e = Corrida(QString());
    // The two digits are enough to find 04A from R04. Besides returning the index, the lookup
    // points Dic_Ficha_Atual at the dictionary of that sheet.
    const int i04 = importacao::Obtem_IndFicha(e, QStringLiteral("R04"));
    ASSERT_NE(i04, importacao::SemFicha);
    EXPECT_EQ(Fichas_Declaracao[size_t(i04)][FD_Codigo], QStringLiteral("04A"));
    ASSERT_NE(e.Dic_Ficha_Atual, nullptr);
    EXPECT_EQ(e.Dic_Ficha_Atual->ficha, QStringLiteral("04A"));
    // R13 names a sheet this declaration lacks, r04 and the bare R are malformed, and T9 and R80
    // have no sheet behind them. Compare with SemFicha before using the result as an index.
    for (const char* t : {"R13", "T9 ", "r04", "R", "R80"})
        EXPECT_EQ(importacao::Obtem_IndFicha(e, QLatin1String(t)), importacao::SemFicha) << t;
}

// One record read after another, each with the issue it draws and where the next
// record starts.
TEST_F(Leitura, RegistroComPreCriticas) {
    const QString r41 =
        Registro(QStringLiteral("41"), QStringLiteral("R41 0001"), {{7, QStringLiteral("249")}});
    const QString r04 = Registro(QStringLiteral("04A"), QStringLiteral("R04A0001"));
    // The damaged variants depend on this length: indexes 20 and 30 must fall inside the record,
    // and left(38) must be exactly one character short.
    ASSERT_EQ(r41.size(), 39);
    struct Caso {
        const char* nome;
        QString linha;
        bool valido;
        QString problema; // "code/order", empty when none
        bool vazio;       // the text comes back empty
    };
    // Replacing a character keeps the length at 39, so the refusal comes from the character and
    // not from the length check.
    QString comTab = r41;
    comTab[20] = QLatin1Char('\t');
    QString comPorcento = r41;
    comPorcento[30] = QLatin1Char('%');
    const QString r41b = Registro(QStringLiteral("41"), QStringLiteral("R41 0002"));
    // Order 0 in an issue stands for the whole record and 1 for its type. A tab or percent sign
    // also empties the returned text, while a wrong length or type hands the line back as read.
    // R80 passes although no sheet belongs to it, unlike R65 and R13.
    const Caso casos[] = {
        {"sound sheet-41 record", r41, true, {}, false},
        {"sound sheet-04A record", r04, true, {}, false},
        {"a tab", comTab, false, QStringLiteral("900007/0"), true},
        {"a percent sign", comPorcento, false, QStringLiteral("900007/0"), true},
        {"one character short", r41b.left(38), false, QStringLiteral("900030/0"), false},
        {"one character long", r41b + QLatin1Char('0'), false, QStringLiteral("900030/0"), false},
        {"malformed type", QStringLiteral("r04A0001") + r04.mid(8), false,
         QStringLiteral("900240/1"), false},
        {"unknown type", QStringLiteral("R65 0000"), false, QStringLiteral("900010/1"), false},
        {"R80 without sheet", QStringLiteral("R80 0000"), true, {}, false},
        {"sheet the declaration lacks", Registro(QStringLiteral("13"), QStringLiteral("R13 0000")),
         false, QStringLiteral("900020/1"), false},
    };
    QString texto;
    for (const Caso& c : casos)
        texto += c.linha + CRLF + CRLF; // an empty line after each
    // All cases go through a single run, so a refused record that left the position or the count
    // wrong would spoil the cases after it.
    Execucao& e = Corrida(texto);
    qint64 linha = 0;
    qint64 inicio = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        e.problemas.clear();
        const QString r = importacao::Obtem_Registro_TXT(e);
        linha += 1;
        EXPECT_EQ(e.SeqRegistro, linha);
        EXPECT_EQ(e.RegistroValido, c.valido);
        EXPECT_EQ(r.isEmpty(), c.vazio);
        if (!c.vazio) {
            EXPECT_EQ(r, c.linha);
        }
        QStringList esperado;
        if (!c.problema.isEmpty())
            esperado << QStringLiteral("%1/%2/%3/%4")
                            .arg(c.problema.section(u'/', 0, 0))
                            .arg(linha)
                            .arg(c.linha.left(4).trimmed())
                            .arg(c.problema.section(u'/', 1, 1));
        EXPECT_EQ(Problemas(), esperado);
        // The next record starts after the line read, whatever the dictionary says.
        inicio += c.linha.size() + 2;
        EXPECT_EQ(e.PosArquivo, inicio);
        inicio += 2;
        linha += 1; // the empty line
    }
}

} // namespace

namespace {

// One field of every format code, mapped into a small table: the value stored, or
// the issue that refuses the record.
class Mapeamento : public ImportacaoTeste {};

TEST_F(Mapeamento, FormatoETextoDaoValorOuProblema) {
    // Column positions count: Texto is 1, Numero 2 and Flag 3, the numbers priCpoTabela uses below
    // to choose where the field goes.
    Banco_Dados.Execute(QStringLiteral("Create Table MAPA (Chave INTEGER PRIMARY KEY, Texto "
                                       "TEXT(30), Numero DOUBLE, Flag BOOLEAN)"));
    struct Caso {
        int formato;
        const char* texto;
        QVariant valor;     // expected value; invalid when the record is refused
        const char* codigo; // the issue, or ""
    };
    const QVariant nada;
    // The format fixes the implied decimals: 00123 in 10 is 1.23, 12345 in 34 is 12.345, 15000 in
    // 16 is 1.5. Formats 5, 14 and 21 turn zeros into an empty text, 20 keeps them. Formats 12, 13
    // and 31 store 0 for a number, yet 12 still refuses a letter. A minus sign suits 11 and draws
    // 900245 in 10.
    const Caso casos[] = {
        {1, "    ", QStringLiteral("    "), ""},
        {1, "12  ", nada, "900240"},
        {2, " ação x ", QStringLiteral("AÇÃO X"), ""},
        {3, "  12", QStringLiteral("12"), ""},
        {3, "1 2 ", nada, "900240"},
        {4, "12a", nada, "900240"},
        {5, "00000", QString(), ""},
        {5, "     ", QString(), ""},
        {5, "00012", QStringLiteral("00012"), ""},
        {10, "00123", 1.23, ""},
        {10, "-0001", nada, "900245"},
        {10, "12 45", nada, "900240"},
        {11, "-12345", -123.45, ""},
        {12, "12345", 0.0, ""},
        {12, "12a45", nada, "900240"},
        {13, "-12", 0.0, ""},
        {14, "0000", QString(), ""},
        {15, "123456789", 1234567.89, ""}, // exact, not single precision
        {16, "15000", 1.5, ""},
        {16, "0000000012345678", 1234.5678, ""}, // exact four decimals
        {17, "-1", nada, "900240"},
        {20, "0000", QStringLiteral("0000"), ""},
        {20, "061B", nada, "900240"}, // written as zeros: anything but digits is damage
        {21, "000", QString(), ""},
        {21, "012", QStringLiteral("012"), ""},
        {22, "0", false, ""},
        {22, "3", true, ""},
        {23, "0012", QStringLiteral("0012"), ""},
        {31, "999", 0.0, ""},
        {32, "0000012345", 123.45, ""},
        {33, "0000012345", 123.45, ""}, // written as 32: read as 32
        {34, "12345", 12.345, ""},
        {99, "12", nada, "900240"}, // a format without conversion is an issue
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("format %1 \"%2\"")
                         .arg(c.formato)
                         .arg(QString::fromUtf8(c.texto))
                         .toStdString());
        // Widths are counted in characters, not bytes: " ação x " is 8 characters but 10 bytes in
        // UTF-8, and t.size() sets both the field's length and the start of the digits after it.
        const QString t = QString::fromUtf8(c.texto);
        importacao::Execucao& e = Corrida(QString());
        entrega::DicionarioFicha d;
        d.ficha = QStringLiteral("MP");
        d.tabela = QStringLiteral("MAPA");
        const bool numero = c.valor.typeId() == QMetaType::Double;
        const bool flag = c.valor.typeId() == QMetaType::Bool || c.formato == 22;
        // A refused case has no expected value and so no type to go by; there the format number
        // chooses the column. Format 17 with "-1" goes to Numero, format 4 with "12a" to Texto.
        d.priCpoTabela = flag ? 3
                         : numero || (c.formato >= 10 && c.formato != 14 && c.formato != 21 &&
                                      c.formato != 23 && c.formato != 20)
                             ? 2
                             : 1;
        // The first and last field to map are both 2, so the type in front and the ten digits
        // behind are laid out but not stored.
        d.priCpoLayout = 2;
        d.ultCpoLayout = 2;
        entrega::CampoLeiaute tipo, campo, codigo;
        // An entry gives the order, the start counted from 1 and the length, with the format
        // repeated in three places. For "00123" the type takes 1 to 4, the value 5 to 9 and the
        // digits 10 to 19, matching the line handed to Importa_Registro.
        tipo = {1, 1, 4, 4, {2, 2, 2}, {}, {}, {}};
        campo = {2, 5, 0, int(t.size()), {c.formato, c.formato, c.formato}, {}, {}, {}};
        codigo = {3, 5 + int(t.size()), 0, 10, {1, 1, 1}, {}, {}, {}};
        d.campos = {tipo, campo, codigo};
        e.dicionarios.insert(d.ficha, d);
        // No line is read here, so the count is set by hand; it comes back as the 7 in the
        // expected issues.
        e.SeqRegistro = 7;

        Banco_Dados.Execute(QStringLiteral("Delete from MAPA"));
        db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from MAPA"));
        rs.AddNew();
        rs.Fields(0) = 1;
        importacao::Importa_Registro(e, QStringLiteral("MP"),
                                     QStringLiteral("RMP ") + t + QStringLiteral("0123456789"), rs,
                                     1);
        EXPECT_EQ(e.IdRegistro, QStringLiteral("RMP "));
        if (QLatin1String(c.codigo).isEmpty()) {
            EXPECT_TRUE(e.RegistroValido);
            EXPECT_EQ(Problemas(), QStringList());
            rs.Update();
            // Read back from the table rather than the open row, so the column's own type takes
            // part in the check. The empty entry at 0 keeps the names in step with priCpoTabela.
            const QVariant v = Banco_Dados.Valor(
                QStringLiteral("Select %1 from MAPA")
                    .arg(QStringList{"", "Texto", "Numero", "Flag"}[d.priCpoTabela]));
            // Compared without tolerance: in single precision 1234567.89 would come back as
            // 1234567.875 and fail.
            if (numero)
                EXPECT_EQ(v.toDouble(), c.valor.toDouble());
            else if (flag)
                EXPECT_EQ(v.toBool(), c.valor.toBool());
            else
                EXPECT_EQ(v.toString(), c.valor.toString());
        } else {
            EXPECT_FALSE(e.RegistroValido);
            EXPECT_EQ(Problemas(),
                      QStringList{QStringLiteral("%1/7/RMP/2").arg(QLatin1String(c.codigo))});
            rs.CancelUpdate();
        }
    }
}

} // namespace

namespace {

// Fixture for mapping the records of sheets 19 and 27 by the run's own dictionary, with a
// declaration ready for rows that carry its number.
class MapeamentoFichas : public ImportacaoTeste {
  protected:
    void SetUp() override {
        ImportacaoTeste::SetUp();
        id = Cria(Escolhas(CNPJ_A, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")));
    }
    qint32 id = 0;
};

// Sheet 19: one digit fills the two flags. The window sets one flag at most, so "3"
// is refused like any digit outside 0-2, and a refused digit fills neither.
TEST_F(MapeamentoFichas, Ficha19UmDigitoDuasFlags) {
    // Digit 1 sets the first flag, 2 the second, 0 clears both. For 3 and 7 the expected pair of
    // trues is just what the row held before.
    struct Caso {
        const char* digito;
        bool aceito;
        bool substituto, substituido;
    };
    for (const Caso& c :
         {Caso{"1", true, true, false}, Caso{"2", true, false, true}, Caso{"0", true, false, false},
          Caso{"3", false, true, true}, Caso{"7", false, true, true}}) {
        SCOPED_TRACE(c.digito);
        importacao::Execucao& e = Corrida(QString());
        db::Recordset rs =
            Banco_Dados.OpenRecordset(QStringLiteral("Select * from IPI_ESTABELECIMENTOS"));
        rs.AddNew();
        rs.Fields(QStringLiteral("In_Declaracao")) = id;
        rs.Fields(QStringLiteral("In_Substituto")) = true; // a refused digit leaves these
        rs.Fields(QStringLiteral("In_Substituido")) = true;
        importacao::Importa_Registro(e, QStringLiteral("19"),
                                     Registro(QStringLiteral("19"), QStringLiteral("R19 0001"),
                                              {{7, QStringLiteral("000262")},
                                               {8, QStringLiteral("01")},
                                               {9, QStringLiteral("6622300")},
                                               {10, QLatin1String(c.digito)},
                                               {11, QStringLiteral("1")},
                                               {12, QStringLiteral("0101")},
                                               {13, QStringLiteral("3112")}}),
                                     rs, 1);
        EXPECT_EQ(e.RegistroValido, c.aceito) << Problemas().join(u' ').toStdString();
        EXPECT_EQ(Problemas(),
                  c.aceito ? QStringList() : QStringList{QStringLiteral("900240/0/R19/10")});
        // The row is saved even after a refusal, to look at it: the fields before and after the
        // digit are filled, so the mapping carries on past a refused field. A caller has to check
        // RegistroValido before keeping the row.
        rs.Update();
        db::Recordset l = Banco_Dados.OpenRecordset(
            QStringLiteral(
                "Select * from IPI_ESTABELECIMENTOS Order By In_Seq_Estabelecimento Desc"),
            db::dbOpenSnapshot);
        EXPECT_EQ(l.Valor(QStringLiteral("Nu_CNPJ_Estabelecimento")).toString(),
                  QStringLiteral("000262"));
        EXPECT_EQ(l.Valor(QStringLiteral("Co_Atividade_Economica")).toString(),
                  QStringLiteral("6622300"));
        EXPECT_EQ(l.Valor(QStringLiteral("In_Substituto")).toBool(), c.substituto);
        EXPECT_EQ(l.Valor(QStringLiteral("In_Substituido")).toBool(), c.substituido);
        EXPECT_EQ(l.Valor(QStringLiteral("In_Escrit_Eletronico")).toString(), QStringLiteral("1"));
    }
}

// Sheet 27: a column-1 record with a value in a column-2 field keeps its record and
// draws a warning naming that field.
TEST_F(MapeamentoFichas, Ficha27CampoDaOutraColunaEAviso) {
    importacao::Execucao& e = Corrida(QString());
    e.SeqRegistro = 12;
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("PJ_APLICACOES_INCENTIVOS_FISCAIS"),
                                                 db::dbOpenTable);
    rs.AddNew();
    rs.Fields(QStringLiteral("In_Declaracao")) = id;
    rs.Fields(QStringLiteral("In_Trimestre")) = 9;
    rs.Fields(QStringLiteral("In_Coluna")) = 1;
    // Field 9 reads as 0.12, field 10 as 12.34 and field 11 as 0.34. Fields 9 and 10 both belong
    // to Linha_02, 9 for column 1 and 10 for column 2, so storing 10 here would overwrite 0.12.
    importacao::Importa_Registro(e, QStringLiteral("27"),
                                 Registro(QStringLiteral("27"), QStringLiteral("R27 0001"),
                                          {{9, QStringLiteral("00012")},
                                           {10, QStringLiteral("00000000001234")},
                                           {11, QStringLiteral("00034")}}),
                                 rs, 1);
    EXPECT_TRUE(e.RegistroValido);
    ASSERT_EQ(e.problemas.size(), 1);
    EXPECT_EQ(e.problemas[0].codigo, QStringLiteral("900230"));
    EXPECT_EQ(e.problemas[0].nivel, importacao::NivelAviso);
    EXPECT_EQ(e.problemas[0].ordem, 10);
    EXPECT_EQ(e.problemas[0].sequencia, 12);
    rs.Update();
    db::Recordset l = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from PJ_APLICACOES_INCENTIVOS_FISCAIS Where In_Trimestre = 9"),
        db::dbOpenSnapshot);
    EXPECT_EQ(l.Valor(QStringLiteral("Linha_02")).toDouble(), 0.12);
    EXPECT_EQ(l.Valor(QStringLiteral("Linha_03")).toDouble(), 0.34);
}

// Sheet 27 read into a row the reader has not keyed yet (its In_Coluna still empty,
// as any caller may hand it over): the fields follow the column the core is given, and
// a column the sheet does not have is refused with an issue, the row left unwritten.
TEST_F(MapeamentoFichas, Ficha27PelaColunaDadaERecusaColunaQueAFichaNaoTem) {
    // Column 1 owns fields 9 and 11, column 2 owns field 10, and a value in the other column's
    // field gives a warning on it, in field order. Columns 3 and 0 give one issue on the whole
    // record.
    const struct {
        int coluna;
        bool aceito;
        QStringList problemas;
    } casos[] = {
        {1, true, {QStringLiteral("900230/12/R27/10")}},
        {2, true, {QStringLiteral("900230/12/R27/9"), QStringLiteral("900230/12/R27/11")}},
        {3, false, {QStringLiteral("900240/12/R27/0")}},
        {0, false, {QStringLiteral("900240/12/R27/0")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.coluna);
        importacao::Execucao& e = Corrida(QString());
        e.SeqRegistro = 12;
        // The condition 0 is false for every row, so the recordset opens empty but with the
        // table's columns, ready for AddNew.
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from PJ_APLICACOES_INCENTIVOS_FISCAIS Where 0"));
        rs.AddNew();
        const QString chave = QStringLiteral("R27 00%1").arg(c.coluna, 2, 10, QLatin1Char('0'));
        ASSERT_NO_THROW(importacao::Importa_Registro(
            e, QStringLiteral("27"),
            Registro(QStringLiteral("27"), chave,
                     {{9, QStringLiteral("00012")},
                      {10, QStringLiteral("00000000001234")},
                      {11, QStringLiteral("00034")}}),
            rs, c.coluna));
        EXPECT_EQ(e.RegistroValido, c.aceito);
        EXPECT_EQ(Problemas(), c.problemas);
        if (c.coluna == 1) {
            EXPECT_EQ(rs.Valor(QStringLiteral("Linha_02")).toDouble(), 0.12);
            EXPECT_EQ(rs.Valor(QStringLiteral("Linha_03")).toDouble(), 0.34);
        } else if (c.coluna == 2) {
            EXPECT_EQ(rs.Valor(QStringLiteral("Linha_02")).toDouble(), 12.34);
        }
        // The values above were read from the pending row; dropping it leaves the table unchanged
        // for the next round.
        rs.CancelUpdate();
    }
}

} // namespace
