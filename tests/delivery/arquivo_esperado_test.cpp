// One small declaration written whole and compared byte for byte with the file typed
// here from the delivery layout: R01, the identification and representative records,
// one quarterly sheet, a foreign-trade operation with two parties, R80, R81, R88, T9
// and the receipt section, every code computed here with zlib.

#include "entrega_teste.h"

#include "delivery/regras_arquivo.h"
#include "shell/fichas_declaracao.h"

#include <QVariantMap>

#include <zlib.h>

using namespace entrega;

namespace {

// Writes the CRC-32 as ten zero-filled decimal digits, enough for the largest 32-bit value,
// 4294967295, so the code has the same width whatever its value. Empty input from the default
// start gives 0000000000. A nonzero de continues a checksum already begun.
QString Crc(const QByteArray& b, std::uint32_t de = 0) {
    const auto c = static_cast<std::uint32_t>(crc32(de, reinterpret_cast<const Bytef*>(b.constData()), b.size()));
    return QStringLiteral("%1").arg(c, 10, 10, QLatin1Char('0'));
}

// leftJustified only pads: a text longer than w comes back whole and shifts everything after it,
// so callers must keep within the width.
QString Esq(const QString& t, int w) { return t.leftJustified(w, QLatin1Char(' ')); }
QString Zeros(int w) { return QString(w, QLatin1Char('0')); }
QString Brancos(int w) { return QString(w, QLatin1Char(' ')); }

// Both tests start from the one declaration that SetUp stores. The second adds operations of its
// own, so a change to the operation or parties here alters the expected lists of both.
class ArquivoEsperado : public EntregaTeste {
  protected:
    void SetUp() override {
        EntregaTeste::SetUp();
        RegNovaDeclaracao e = Escolhas(CNPJ_A, "2", "2", "1");
        e.In_Oper_Exterior = "1";
        e.In_Oper_Exterior_Pessoa = "1";
        // The id must be known before the cleanup and the inserts below, which all bind it.
        id = Nova(e, false);
        // Only the rows written below: no period rows of the other sheets.
        for (const QString& t : Banco_Dados.Tabelas()) {
            // These two tables are handled apart: the declaration row is kept and updated, and the
            // representative row is replaced further down.
            if (t == QLatin1String("DECLARACAO") || t == QLatin1String("REPRESENTANTE_RESPONSAVEL"))
                continue;
            // A table counts as the declaration's when its first column is In_Declaracao. The
            // empty check has to come first, because first() may not be called on an empty list.
            const QList<db::InfoCampo> c = Banco_Dados.Campos(t);
            if (!c.isEmpty() && c.first().nome == QLatin1String("In_Declaracao"))
                Banco_Dados.Execute(QStringLiteral("Delete from %1 Where In_Declaracao = ?").arg(t), {id});
        }
        // Each column set to Null must come out as blanks in R02, and the mixed-case street as
        // capitals. Va_RBT 12.34 is the amount that R01 shows as 00000000001234.
        Banco_Dados.Execute(QStringLiteral(
            "Update DECLARACAO Set Co_Natureza_Juridica = '2062', Co_Atividade_Economica = Null, "
            "Co_Tipo_Logradouro = Null, No_Logradouro = 'Rua das Flores', Nu_Numero = Null, No_Complemento = Null, "
            "No_Bairro = Null, Co_Municipio = Null, Nu_CEP_UF_Logradouro = Null, Nu_DDD_Logradouro = Null, "
            "Nu_Telefone = Null, Nu_DDD_Fax = Null, Nu_Fax = Null, Nu_Caixa_Postal = Null, Co_UF_Caixa_Postal = Null, "
            "Nu_CEP_Caixa_Postal = Null, No_Email = Null, Va_RBT = 12.34 Where In_Declaracao = ?"),
                            {id});
        // Replacing the row rather than updating it leaves only the columns named in the insert
        // with values from here; the accented name tests the change to JOANA ARAUJO.
        Banco_Dados.Execute(QStringLiteral("Delete from REPRESENTANTE_RESPONSAVEL Where In_Declaracao = ?"), {id});
        Banco_Dados.Execute(QStringLiteral("Insert into REPRESENTANTE_RESPONSAVEL (In_Declaracao, No_Representante, "
                                           "Nu_CPF_Representante, Nu_DDD_Telefone_Representante, No_Email_Representante) "
                                           "Values (?, 'Joana Araújo', '12345678909', '11', 'joana@ex.com')"),
                            {id});
        Banco_Dados.Execute(QStringLiteral("Insert into PJ_CSLL_PRESUMIDO_ARBITRADO (In_Declaracao, In_Ficha, "
                                           "In_Trimestre, In_Coluna, Linha_01, Linha_02, Linha_35) "
                                           "Values (?, '18A', 1, 1, 1234.56, -1, 50)"),
                            {id});
        // A stale row of the other variant of sheet 18: not this declaration's sheet.
        Banco_Dados.Execute(QStringLiteral("Insert into PJ_CSLL_PRESUMIDO_ARBITRADO (In_Declaracao, In_Ficha, "
                                           "In_Trimestre, In_Coluna, Linha_01) Values (?, '18B', 1, 1, 99)"),
                            {id});
        // The values exercise different scales: 1000.5 and 2.5 are written with two decimals, as
        // 100050 and 250, while the rate 0.0525 is written with four, as 525, each zero-filled to
        // its width.
        Banco_Dados.Execute(QStringLiteral(
            "Insert into TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, Co_Tipo_Operacao, No_Descricao, "
            "Va_Total, Co_Produto_NCM, Qt_produto_NCM, Co_Unidade_Medida, In_Op_Sujeita_Ajuste, In_Metodo_Ajuste, "
            "Va_Taxa_Juros_Minimo, Co_Moeda) Values (?, '30', '1', 'Soja em grãos', 1000.5, '12019000', 2.5, '10', 1, "
            "'2', 0.0525, '220')"),
                            {id});
        // last_insert_rowid gives the latest insert on the connection, so it has to be read before
        // the parties are inserted; they point to the operation through it.
        const qint64 op = Banco_Dados.Valor(QStringLiteral("Select last_insert_rowid()")).toLongLong();
        const char* partes = "Insert into TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha, No_Empresa, "
                             "Co_Pais, Co_Pais_N, Va_Operacao, In_Condicao_Pessoa) Values (?, ?, ?, ?, ?, ?, ?)";
        // Stored out of the file's order; the party of sheet 33 belongs to no import.
        Banco_Dados.Execute(QLatin1String(partes), {op, "31", "Beta Corp", "249", 249, 600, "2"});
        Banco_Dados.Execute(QLatin1String(partes), {op, "31", "Alfa SA", "105", 105, 400.5, "1"});
        Banco_Dados.Execute(QLatin1String(partes), {op, "33", "Gama Ltd", "249", 249, 7, "1"});
        // Both texts are 228 characters long, one with its ones at the start and the other at the
        // end, so swapped records or a shift by one position would show in R80 and R81.
        fiscal = QStringLiteral("1").repeated(3) + Zeros(225);
        valor = Zeros(227) + QStringLiteral("1");
        Parametros(id, fiscal, valor);
        // Read after the updates above, so linha holds the row as the writing will find it.
        // Expected fields taken from it test the place of a value in the record, not the value
        // itself.
        db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                     db::dbOpenSnapshot, {id});
        for (int i = 0; i < rs.FieldCount(); ++i)
            linha.insert(rs.Fields(i).Name(), rs.Valor(i));
    }

    // A null column, or a name not in the row, gives an empty text that takes no room in a record.
    // Where a blank must stand for it, use Flags or pad the result.
    QString V(const char* campo) const { return linha.value(QLatin1String(campo)).toString(); }
    // Pads each value to one character, so a null flag still holds its position and the flags
    // after it do not move.
    QString Flags(std::initializer_list<const char*> campos) const {
        QString s;
        for (const char* c : campos)
            s += Esq(V(c), 1);
        return s;
    }

    qint32 id = 0;
    QString fiscal, valor;
    QVariantMap linha;
};

// Builds the expected lines in the order their codes depend on: the records from R01 to T9 first,
// then the header, which carries their running code, then the receipt section, which continues it.
// Only then is the written file read and compared.
TEST_F(ArquivoEsperado, ByteAByte) {
    const Gravacao g = Grava(id);
    ASSERT_EQ(g.resultado, ResultadoGravacao::Gravada) << tela.Textos().join(QLatin1Char('|')).toStdString();
    const QString decl = CNPJ_A + V("In_Situacao_Declaracao") + V("In_Retificadora");
    const QString nome = QStringLiteral("ACAO INDUSTRIA LTDA");

    QStringList textos; // from R01 to T9
    // The first eight characters are the record's key, followed by the declaration's part shared
    // by the records up to R88. Amounts have no decimal separator, and the two rightJustified
    // fields turn a null into zeros instead of blanks.
    textos << QStringLiteral("R01 0000") + decl + Zeros(12) + V("In_Evento") + QStringLiteral("0000") +
                  QStringLiteral("01013112") +
                  Flags({"In_Refis", "In_Paes", "In_Forma_Tributacao", "In_Qualificacao_PJ", "In_Forma_Apuracao"}) +
                  V("In_Trimestres_Arbitramento") + QStringLiteral("0000") +
                  Flags({"In_IPI", "In_Fundos_Clubes", "In_Ativo_Exterior", "In_Participacao_Coligadas",
                         "In_Comercio_Eletronico", "In_Royalties_Recebidos", "In_Royalties_Pagos",
                         "In_Rendimentos_Brasil_Exterior", "In_Pagamentos_Brasil_Exterior", "In_Inovacao_Tecnologica",
                         "In_Capacitacao_Informatica", "In_Repes_Recap", "In_Polo_Manaus", "In_Oper_Exterior",
                         "In_Oper_Exterior_Pessoa", "In_Lucro_Exterior", "In_Doacoes_Eleitorais", "In_Lucro_Exploracao",
                         "In_Isencao_Reducao", "In_AtivRural", "In_FinorFinamFunres", "In_Pj_Com_Exportadora",
                         "In_Efetuou_Vendas_Exportadora"}) +
                  V("In_Tipo_Entidade_Imunes_Isentas").rightJustified(2, QLatin1Char('0')) +
                  V("In_Desenquadramento") + V("Da_Desenquadramento").rightJustified(8, QLatin1Char('0')) +
                  QStringLiteral("00000000001234") + Flags({"In_PJ_Sujeita_Aliquota_CSLL_15", "In_Optante_RTT"});
    // The sums of blanks keep one width for each column that SetUp made null. SP stands between
    // them because SetUp leaves the state column as the new declaration had it.
    textos << QStringLiteral("R02 0000") + decl + Esq(nome, 150) + QStringLiteral("2062") + Brancos(7 + 2) +
                  Esq(QStringLiteral("RUA DAS FLORES"), 150) + Brancos(6 + 50 + 50) + QStringLiteral("SP") +
                  Brancos(4 + 8 + 4 + 8 + 4 + 8 + 6 + 2 + 8 + 115);
    // The area code is aligned to the right here, as two blanks and 11, while REC003 below has the
    // same value aligned to the left. The second run of blanks is for the columns of the other
    // person, which the insert does not fill.
    textos << QStringLiteral("R03 0000") + decl + Esq(QStringLiteral("JOANA ARAUJO"), 150) +
                  QStringLiteral("12345678909") + QStringLiteral("  11") + Brancos(8 + 5 + 4 + 8) +
                  Esq(QStringLiteral("JOANA@EX.COM"), 115) + Brancos(150 + 11 + 15 + 2 + 4 + 8 + 5 + 4 + 8 + 115);
    // Each line of the sheet takes 14 positions. A negative amount gives its first position to the
    // sign, so -1 becomes a minus and 13 digits ending in 100.
    QString r18 = QStringLiteral("R18A0101") + decl + QStringLiteral("00000000123456") + QStringLiteral("-0000000000100");
    for (int l = 3; l <= 34; ++l)
        r18 += Zeros(14);
    textos << r18 + QStringLiteral("00000000005000");
    // The zeros in the middle are the four amounts the insert leaves out. The rate has seven
    // digits with four decimals, so 0.0525 is 0000525.
    textos << QStringLiteral("R30 0001") + decl + QStringLiteral("1") + Esq(QStringLiteral("SOJA EM GRAOS"), 250) +
                  QStringLiteral("00000000100050") + QStringLiteral("12019000") + QStringLiteral("00000000000250") +
                  QStringLiteral("10") + QStringLiteral("1") + QStringLiteral("2") + Zeros(4 * 14) +
                  QStringLiteral("0000525") + Zeros(7) + Zeros(5) + QStringLiteral("220");
    // Alfa comes first although it was stored after Beta, because its condition is 1 and Beta's is
    // 2. Gama, of sheet 33, has no record.
    textos << QStringLiteral("R31 0001") + decl + Esq(QStringLiteral("ALFA SA"), 150) + QStringLiteral("105") +
                  QStringLiteral("00000000040050") + QStringLiteral("1");
    textos << QStringLiteral("R31 0002") + decl + Esq(QStringLiteral("BETA CORP"), 150) + QStringLiteral("249") +
                  QStringLiteral("00000000060000") + QStringLiteral("2");
    textos << QStringLiteral("R80 0000") + decl + fiscal;
    textos << QStringLiteral("R81 0000") + decl + valor;
    // Each code takes four positions, so the field of 280 has room for 70. The check on the length
    // is needed because Esq would let a longer list widen the record.
    QString lista;
    for (const QString& c : Codigos_Fichas_Declaracao())
        lista += Esq(c, 4);
    ASSERT_LE(lista.trimmed().size(), 280);
    textos << QStringLiteral("R88 0000") + decl + Esq(lista.trimmed(), 280);
    // The count 00012 takes in the header and T9 itself: ten records from R01 to R88, plus these
    // two.
    textos << QStringLiteral("T9") + CNPJ_A + QStringLiteral("2008") + V("In_Retificadora") + QStringLiteral("00012") +
                  Brancos(66);

    QStringList linhas;
    // Running code of the lines in file order, each with its own code included but without line
    // ends. It is never reset, so the receipt section continues from T9.
    std::uint32_t cadeia = 0;
    // The line's own code always starts from zero; the finished line then goes into the running
    // code. Calls must therefore follow the file's order. Latin-1 has one byte per character,
    // which is why l.size() serves as the byte count.
    const auto comCodigo = [&](const QString& t) {
        const QString l = t + Crc(t.toLatin1());
        cadeia = static_cast<std::uint32_t>(crc32(cadeia, reinterpret_cast<const Bytef*>(l.toLatin1().constData()),
                                                 l.size()));
        linhas << l;
    };
    for (const QString& t : textos)
        comCodigo(t);
    // Taken here, after T9 and before any receipt line, since later calls of comCodigo change
    // cadeia.
    const QString controle = QStringLiteral("%1").arg(cadeia, 10, 10, QLatin1Char('0'));
    // This code comes from a called routine and not from zlib here, so the comparison checks where
    // it stands in the header and in the receipt section, not how it is worked out.
    const QString codigoControle = Monta_Codigo_Controle(controle, CNPJ_A);
    const QString nome60 = Esq(nome, 60);
    const QString header = QStringLiteral("VORN    2009200819820") + CNPJ_A + QStringLiteral("2210") + nome60 +
                           QStringLiteral("SP") + controle + QStringLiteral("1") +
                           V("In_Evento").rightJustified(2, QLatin1Char('0')) + QStringLiteral("12345678909") +
                           QStringLiteral("0101200831122008") + Zeros(8) + QStringLiteral("00") + Brancos(10) +
                           QStringLiteral("04") + Zeros(14) + nome60 + codigoControle + V("In_Optante_RTT") +
                           Brancos(109) + Brancos(3);
    // Catches a slip in the typed layout here, before it appears as a difference in the file.
    ASSERT_EQ(header.size(), 364);
    // The header's code also covers the first eight digits of the CNPJ and a prefix, neither of
    // which is written in front of the line. It is prepended directly, not through comCodigo,
    // because the header contains the running code and so cannot be part of it.
    linhas.prepend(header + Crc((CNPJ_A.left(8) + QLatin1String(PrefixoCodigoHeader) + header).toLatin1()));

    // left(15) takes the CNPJ and the situation but leaves out the rectifying flag, which this
    // record has further on.
    QString vor = QStringLiteral("VORN2009") + decl.left(15) + V("In_Evento") + Zeros(8) + V("In_Desenquadramento") +
                  Zeros(8) + V("In_Retificadora") + Brancos(12) + QStringLiteral("01013112") + V("In_Forma_Tributacao") +
                  V("In_Trimestres_Apuracao_IR_CSLL") + Flags({"In_Forma_Apuracao", "In_Qualificacao_PJ"}) +
                  V("In_Tipo_Entidade_Imunes_Isentas").rightJustified(2, QLatin1Char('0')) +
                  Flags({"In_AtivRural", "In_IPI"}) + Esq(nome, 150) + V("In_Trimestres_Arbitramento") +
                  Flags({"In_Fundos_Clubes", "In_Oper_Exterior", "In_Oper_Exterior_Pessoa", "In_Lucro_Exterior",
                         "In_Isencao_Reducao", "In_Doacoes_Eleitorais", "In_Lucro_Exploracao", "In_FinorFinamFunres",
                         "In_Refis", "In_Paes", "In_Ativo_Exterior", "In_Participacao_Coligadas",
                         "In_Comercio_Eletronico", "In_Royalties_Recebidos", "In_Royalties_Pagos",
                         "In_Rendimentos_Brasil_Exterior", "In_Pagamentos_Brasil_Exterior", "In_Inovacao_Tecnologica",
                         "In_Capacitacao_Informatica", "In_Repes_Recap", "In_Polo_Manaus"}) +
                  QStringLiteral("04") + Zeros(14) + codigoControle +
                  Flags({"In_Pj_Com_Exportadora", "In_Efetuou_Vendas_Exportadora", "In_PJ_Sujeita_Aliquota_CSLL_15",
                         "In_Optante_RTT"});
    ASSERT_EQ(vor.size(), 282);
    // Forty amounts of 15 positions, four quarters to a group: group F is the sixth, so its first
    // quarter is slot 5 * 4 = 20. Amounts here have a decimal comma and blanks to the right,
    // unlike the zero-filled ones above.
    QString rec1 = QStringLiteral("REC001");
    for (int slot = 0; slot < 40; ++slot) // group F, quarter 1: CSLL line 35 of sheet 18A
        rec1 += Esq(slot == 5 * 4 ? QStringLiteral("50,00") : QStringLiteral("0,00"), 15);
    QString rec2 = QStringLiteral("REC002");
    for (int slot = 0; slot < 25; ++slot)
        rec2 += Esq(QStringLiteral("0,00"), 15);
    rec2 += QLatin1Char('0') + Zeros(14);
    const QString rec3 = QStringLiteral("REC003") + Esq(QStringLiteral("JOANA ARAUJO"), 150) +
                         QStringLiteral("12345678909") + Esq(QStringLiteral("11"), 4) + Brancos(8 + 5 + 4 + 8) +
                         Esq(QStringLiteral("JOANA@EX.COM"), 115);
    for (const QString& t : {vor, rec1, rec2, rec3})
        comCodigo(t);
    // The count 00004 is of the four receipt records above and leaves R9 out, unlike the count in
    // T9. The argument is built before comCodigo runs, so the running code written here ends at
    // REC003.
    comCodigo(QStringLiteral("R9") + Esq(nome, 150) + QStringLiteral("00004") +
              QStringLiteral("%1").arg(cadeia, 10, 10, QLatin1Char('0')));

    const QByteArray arquivo = Le(g.caminho);
    const QList<QByteArray> lidas = arquivo.split('\n');
    // The file ends with a line end, so the split gives one empty piece after the last line: 17
    // lines make 18 pieces. The loop below indexes lidas by linhas and relies on this size.
    ASSERT_EQ(lidas.size(), linhas.size() + 1);
    // Compared line by line first so that a failure names the line; the split leaves the carriage
    // return on each piece. The comparison of the whole file then also covers what follows the
    // last line end.
    for (int i = 0; i < linhas.size(); ++i)
        EXPECT_EQ(QString::fromLatin1(lidas[i]), linhas[i] + QLatin1Char('\r')) << "linha " << i + 1;
    EXPECT_EQ(arquivo, (linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

// Operations with no party, with one and with many: each operation's parties follow
// it, numbered from 1, in the order of condition, country and name (accents and case
// set aside, as the Portuguese order has it), and a party of the other sheet is left
// out.
TEST_F(ArquivoEsperado, PartesSeguemASuaOperacao) {
    // Returns the new operation's row id for its parties. Type and total are parameters because
    // they set the expected order: type ascending, then the larger total first, so 2000, 1000.50
    // and 700 of type 1 come before 5 of type 2.
    const auto operacao = [&](const char* tipo, const char* descricao, double total) {
        Banco_Dados.Execute(QStringLiteral("Insert into TC_ENTRADAS_SAIDAS_EXTERIOR (In_Declaracao, In_Ficha, "
                                           "Co_Tipo_Operacao, No_Descricao, Va_Total, Co_Moeda) "
                                           "Values (?, '30', ?, ?, ?, '220')"),
                            {id, tipo, descricao, total});
        return Banco_Dados.Valor(QStringLiteral("Select last_insert_rowid()")).toLongLong();
    };
    const auto parte = [](qint64 op, const char* ficha, const QString& nome, int pais, const char* condicao) {
        Banco_Dados.Execute(QStringLiteral("Insert into TC_REMETENTES_DESTINATARIO_DIVISAS (In_Seq_Ent_Sai, In_Ficha, "
                                           "No_Empresa, Co_Pais, Co_Pais_N, Va_Operacao, In_Condicao_Pessoa) "
                                           "Values (?, ?, ?, ?, ?, 1, ?)"),
                            {op, ficha, nome, QString::number(pais), pais, condicao});
    };
    // Stored out of the file's order; the operation of the fixture (type 1, 1000.50)
    // has Alfa and Beta.
    const qint64 ultima = operacao("2", "Ultima", 5);
    parte(ultima, "31", QStringLiteral("Único"), 249, "1");
    const qint64 muitas = operacao("1", "Muitas", 700);
    // Condition and country are equal, so the name alone decides. Comparing character codes would
    // give Abacate, azul, Ávila; the expected order is Abacate, Ávila, azul.
    for (const QString& nome : {QStringLiteral("azul"), QStringLiteral("Ávila"), QStringLiteral("Abacate")})
        parte(muitas, "31", nome, 105, "1");
    // Country 10 puts Zeta ahead of the three of country 105 although its name is the last.
    parte(muitas, "31", QStringLiteral("Zeta"), 10, "1");
    // Would come before Zeta by name if parties of sheet 33 were not left out, so its absence from
    // the list is a real check.
    parte(muitas, "33", QStringLiteral("Aaa"), 10, "1");
    operacao("1", "Sem partes", 2000);

    const Gravacao g = Grava(id);
    ASSERT_EQ(g.resultado, ResultadoGravacao::Gravada) << tela.Textos().join(QLatin1Char('|')).toStdString();
    // With a CNPJ of 14 digits this is 8 + 14 + 2 = 24. In R30 the operation type takes that
    // position and the description starts one further; in R31 the name starts right there.
    const int campo = 8 + CNPJ_A.size() + 2; // after the key and the declaration's part
    QStringList vistas;
    for (const QByteArray& l : Le(g.caminho).split('\n')) {
        const QString t = QString::fromLatin1(l);
        if (t.startsWith(QLatin1String("R30")))
            vistas << t.left(8) + QLatin1Char(' ') + t.mid(campo + 1, 250).trimmed();
        else if (t.startsWith(QLatin1String("R31")))
            vistas << t.left(8) + QLatin1Char(' ') + t.mid(campo, 150).trimmed();
    }
    // The numbers of R30 run through the whole declaration, while those of R31 start again at 0001
    // under each operation. SEM PARTES is followed directly by the next R30.
    EXPECT_EQ(vistas, QStringList({
                          QStringLiteral("R30 0001 SEM PARTES"),
                          QStringLiteral("R30 0002 SOJA EM GRAOS"),
                          QStringLiteral("R31 0001 ALFA SA"),
                          QStringLiteral("R31 0002 BETA CORP"),
                          QStringLiteral("R30 0003 MUITAS"),
                          QStringLiteral("R31 0001 ZETA"),
                          QStringLiteral("R31 0002 ABACATE"),
                          QStringLiteral("R31 0003 AVILA"),
                          QStringLiteral("R31 0004 AZUL"),
                          QStringLiteral("R30 0004 ULTIMA"),
                          QStringLiteral("R31 0001 UNICO"),
                      }));
}

} // namespace
