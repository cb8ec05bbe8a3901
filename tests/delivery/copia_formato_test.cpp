// The column encodings of a backup copy and the tables it is made of.

#include "copia_teste.h"

#include "data/banco_dados.h"

namespace {

// Only name, type and size are set; the rest keeps the defaults of InfoCampo. The size matters to
// text columns, while numeric widths follow from the type.
db::InfoCampo Campo(int tipo, int tamanho = 0) {
    db::InfoCampo c;
    c.nome = QStringLiteral("X");
    c.tipo = tipo;
    c.tamanho = tamanho;
    return c;
}

struct Codificacao {
    const char* caso;
    int tipo;
    QVariant valor;
    const char* texto; // nullptr: the value does not fit
};

const QVariant Nulo;
QVariant I(qint64 v) { return QVariant(v); }
QVariant D(double v) { return QVariant(v); }

// Each type has a fixed width: 1 for boolean, 3 for byte, 9 for integer, 10 for long, 14 for
// single and 18 for double. Integer, single and double carry four implied decimals, so 7 becomes
// 70000 with zeros in front.
TEST(Codificacao, CadaTipo) {
    using namespace db;
    // A minus sign takes one of the places, so the negative range is a digit shorter: integer
    // -9999 gives -99990000, nine characters, while -10000 would need ten and is refused. Halves
    // at the fifth decimal round away from zero, and a value that rounds to zero loses its sign.
    const Codificacao casos[] = {
        // clang-format off
        {"bool nulo",            dbBoolean, Nulo,                       "0"},
        {"bool 7",               dbBoolean, I(7),                       "1"},
        {"bool falso",           dbBoolean, I(0),                       "0"},
        {"byte nulo",            dbByte,    Nulo,                       "000"},
        {"byte 7",               dbByte,    I(7),                       "007"},
        {"byte mais largo",      dbByte,    I(255),                     "255"},
        {"byte negativo",        dbByte,    I(-1),                      nullptr},
        {"byte 1000",            dbByte,    I(1000),                    nullptr},
        {"integer nulo",         dbInteger, Nulo,                       "000000000"},
        {"integer 7",            dbInteger, I(7),                       "000070000"},
        {"integer -7",           dbInteger, I(-7),                      "-00070000"},
        {"integer mais largo",   dbInteger, I(99999),                   "999990000"},
        {"integer largo demais", dbInteger, I(100000),                  nullptr},
        {"integer -9999",        dbInteger, I(-9999),                   "-99990000"},
        {"integer -10000",       dbInteger, I(-10000),                  nullptr},
        {"long nulo",            dbLong,    Nulo,                       "0000000000"},
        {"long 7",               dbLong,    I(7),                       "0000000007"},
        {"long -7",              dbLong,    I(-7),                      "-000000007"},
        {"long mais largo",      dbLong,    I(9999999999),              "9999999999"},
        {"long -1000000000",     dbLong,    I(-1000000000),             nullptr},
        {"single 12,5",          dbSingle,  D(12.5),                    "00000000125000"},
        {"double nulo",          dbDouble,  Nulo,                       "000000000000000000"},
        {"double 7",             dbDouble,  D(7),                       "000000000000070000"},
        {"double 12,5",          dbDouble,  D(12.5),                    "000000000000125000"},
        {"double -12,5",         dbDouble,  D(-12.5),                   "-00000000000125000"},
        {"meio décimo milésimo", dbDouble,  D(0.00005),                 "000000000000000001"},
        {"menos meio",           dbDouble,  D(-0.00005),                "-00000000000000001"},
        {"1,00005 sobe",         dbDouble,  D(1.00005),                 "000000000000010001"},
        {"0,00004 desce",        dbDouble,  D(0.00004),                 "000000000000000000"},
        {"-0,00004 sem sinal",   dbDouble,  D(-0.00004),                "000000000000000000"},
        {"double mais largo",    dbDouble,  D(99999999999999.0),        "999999999999990000"},
        {"double largo demais",  dbDouble,  D(100000000000000.0),       nullptr},
        {"double -largo",        dbDouble,  D(-9999999999999.0),        "-99999999999990000"},
        {"double -largo demais", dbDouble,  D(-10000000000000.0),       nullptr},
        // clang-format on
    };
    for (const Codificacao& c : casos) {
        const std::optional<QString> t = Codifica_Campo(Campo(c.tipo), c.valor, true);
        // A value too large for its width gives no text at all, rather than one cut short or
        // spilling into the next column.
        if (!c.texto) {
            EXPECT_FALSE(t) << c.caso;
            continue;
        }
        ASSERT_TRUE(t) << c.caso;
        EXPECT_EQ(*t, QLatin1String(c.texto)) << c.caso;
    }
}

// Text is padded with blanks on the right to the column's size; one character too many is a
// refusal, not a cut.
TEST(Codificacao, Texto) {
    const db::InfoCampo t6 = Campo(db::dbText, 6);
    EXPECT_EQ(Codifica_Campo(t6, QVariant(), true), QStringLiteral("      "));
    EXPECT_EQ(Codifica_Campo(t6, QStringLiteral("ab"), true), QStringLiteral("ab    "));
    EXPECT_EQ(Codifica_Campo(t6, QStringLiteral("abcdef"), true), QStringLiteral("abcdef"));
    // With the third argument true, a text that begins with a null character becomes "0" as a
    // whole and the x is dropped. With false, as in the next check, the null character stays and
    // counts as one of the six places.
    EXPECT_EQ(Codifica_Campo(t6, QString(QChar(0)) + QStringLiteral("x"), true), QStringLiteral("0     "));
    EXPECT_EQ(Codifica_Campo(t6, QString(QChar(0)) + QStringLiteral("x"), false),
              QString(QChar(0)) + QStringLiteral("x    "));
    QString motivo;
    EXPECT_FALSE(Codifica_Campo(t6, QStringLiteral("abcdefg"), true, &motivo));
    EXPECT_FALSE(motivo.isEmpty());
    // The copy is made of lines, so a carriage return or line feed inside a value would split its
    // row. Either one alone is enough to refuse.
    EXPECT_FALSE(Codifica_Campo(t6, QStringLiteral("a\nb"), true));
    EXPECT_FALSE(Codifica_Campo(t6, QStringLiteral("a\rb"), true));
}

struct Decodificacao {
    const char* caso;
    int tipo;
    const char* texto;
    QVariant valor; // invalid with ok: left unset
    bool ok;
};

TEST(Codificacao, Decodifica) {
    using namespace db;
    // Reading divides by the implied decimals and rounds whole-number types half away from zero:
    // 000075000 is 7.5 and gives 8, -00075000 gives -8. Blanks are dropped around text but refused
    // in a number, and a text of blanks only gives an unset value.
    const Decodificacao casos[] = {
        // clang-format off
        {"bool 1",           dbBoolean, "1",                  I(1),                       true},
        {"bool 2",           dbBoolean, "2",                  Nulo,                       false},
        {"byte",             dbByte,    "007",                I(7),                       true},
        {"integer 7",        dbInteger, "000070000",          I(7),                       true},
        {"integer 7,5",      dbInteger, "000075000",          I(8),                       true},
        {"integer -7,5",     dbInteger, "-00075000",          I(-8),                      true},
        {"long -7",          dbLong,    "-000000007",         I(-7),                      true},
        {"double -12,5",     dbDouble,  "-00000000000125000", D(-12.5),                   true},
        {"double 0,0001",    dbDouble,  "000000000000000001", D(0.0001),                  true},
        {"letra no número",  dbDouble,  "00000000000012a000", Nulo,                       false},
        {"branco no número", dbLong,    "       007",         Nulo,                       false},
        {"só o sinal",       dbLong,    "-         ",         Nulo,                       false},
        {"texto com brancos", dbText,   "  ab  ",             QVariant(QStringLiteral("ab")), true},
        {"texto em branco",  dbText,    "      ",             QVariant(),                 true},
        // clang-format on
    };
    for (const Decodificacao& c : casos) {
        const std::optional<QVariant> v = Decodifica_Campo(Campo(c.tipo, 6), QString::fromLatin1(c.texto));
        ASSERT_EQ(v.has_value(), c.ok) << c.caso;
        if (c.ok) {
            EXPECT_EQ(*v, c.valor) << c.caso;
        }
    }
}

// Every double of four decimals reads back as itself.
TEST(Codificacao, IdaEVoltaDeDouble) {
    const db::InfoCampo d = Campo(db::dbDouble);
    for (double v : {0.1, 0.3, 1234567.8901, -0.0001, 99999999.9999, 123456789012.34, -77.7}) {
        const std::optional<QString> t = Codifica_Campo(d, v, true);
        ASSERT_TRUE(t) << v;
        // The comparison has no tolerance: 0.1 travels as 000000000000001000 and must come back as
        // the very same double, so a restored amount equals the one copied.
        EXPECT_EQ(Decodifica_Campo(d, *t)->toDouble(), v) << v;
    }
}

// The 62 tables: each chooses its rows by exactly one key among its leading columns,
// a family parent leads with the declaration and its own auto-number, every column
// has an encoding, and every other Long column starts at 0 on a new row (the restore
// takes a Long value from the copy only into a column that still holds 0).
TEST_F(CopiaTeste, EsquemaDasTabelas) {
    QList<TabelaCopia> leiaute;
    // The key rule is enforced inside Monta_Leiaute_Copia, so a good result already covers it; the
    // next test shows the failure when a table lacks its key column.
    const Resultado r = Monta_Leiaute_Copia(Banco_Dados, leiaute);
    ASSERT_TRUE(r.ok()) << r.descricao.toStdString();
    // The list is indexed by table number: 62 tables plus entry 0, which the loop below skips.
    ASSERT_EQ(leiaute.size(), 63);
    const QStringList chaves{QStringLiteral("In_Declaracao"), QStringLiteral("In_Seq_Estabelecimento"),
                             QStringLiteral("In_Seq_Empresa"), QStringLiteral("In_Seq_Ent_Sai")};
    EXPECT_EQ(leiaute[53].filhas, QList<int>{54});
    EXPECT_EQ(leiaute[55].filhas, QList<int>{56});
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(leiaute[57].filhas, (QList<int>{58, 59, 60, 61}));
    for (int i = 1; i <= 62; ++i) {
        const TabelaCopia& t = leiaute[i];
        for (const db::InfoCampo& c : t.campos)
            if (c.tipo == db::dbLong && !c.autoNumero && !chaves.contains(c.nome)) {
                EXPECT_EQ(c.padrao, QVariant(qint64(0))) << t.nome.toStdString() << "." << c.nome.toStdString();
            }
    }
}

// A table whose leading columns name no declaration would be copied whole, with every
// declaration's rows: the copy is refused instead.
TEST_F(CopiaTeste, TabelaSemChaveRecusaACopia) {
    // The declaration is created while the schema is still whole; the rename then takes away the
    // name by which the table's rows are chosen.
    const qint32 id = Cria(Escolhas(CNPJ_A, "1", "1", "1"));
    Banco_Dados.Execute(QStringLiteral("Alter Table PJ_IR_FONTE Rename Column In_Declaracao To In_Decl"));
    QList<TabelaCopia> leiaute;
    // The layout is asked for directly to see the error number and text, then Grava runs the whole
    // backup to see what the user gets.
    const Resultado r = Monta_Leiaute_Copia(Banco_Dados, leiaute);
    EXPECT_EQ(r.numero, ErroConteudoCopia);
    EXPECT_TRUE(r.descricao.contains(QLatin1String("PJ_IR_FONTE"))) << r.descricao.toStdString();
    const QString arquivo = Grava(id);
    // Grava returns the path even when no copy was written, so the missing file is what proves the
    // refusal.
    EXPECT_FALSE(QFile::exists(arquivo));
    ASSERT_EQ(tela.caixas.size(), 1);
    EXPECT_TRUE(tela.caixas[0].texto.contains(QLatin1String("PJ_IR_FONTE")));
    EXPECT_EQ(QtdCopiasGravadas, 0);
}

} // namespace
