/*
 * Rereads a finished delivery file and compares it with one declaration's rows in the database,
 * gathering mismatches as texts. Confere_Arquivo_Entrega checks line ends, characters and line
 * codes first, then the header, then runs the CRC chain while collecting the sheet list from R88;
 * records come last, because a record's sheet is found through that list. Leitor carries the state
 * between records: a matched row leaves the pending ones, so what stays behind at the end is
 * reported as unwritten. A parent record must precede its children, since the rows of a child
 * sheet are looked up by the parent met last.
 */
#include "leitor_entrega.h"

#include "data/banco_dados.h"
#include "delivery/regras_arquivo.h"
#include "shell/fichas_declaracao.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QVariantMap>

#include <zlib.h>

#include <cmath>

namespace {

// Ten digits are enough for the largest 32-bit value, 4294967295. Smaller ones are filled with
// zeros (1234 gives 0000001234), so codes can be compared as text of fixed width.
QString Digitos10(std::uint32_t v) { return QStringLiteral("%1").arg(v, 10, 10, QLatin1Char('0')); }

// Passing the previous result as de continues the sum, as if the pieces had been one block; 0
// starts a new one. The chain uses the first form, the line codes the second.
std::uint32_t Crc(const QByteArray& b, std::uint32_t de = 0) {
    return static_cast<std::uint32_t>(crc32(de, reinterpret_cast<const Bytef*>(b.constData()), b.size()));
}

// One field of a sheet's record as the dictionary lays it out.
struct Campo {
    // Nu_Ordem_Layout, the number under which Fonte::registro holds the column name.
    int ordem = 0;
    int inicio = 0; // 1-based
    int largura = 0;
    // One code for each of the columns 1 to 3 of the sheet; a higher column uses the third.
    int formato[3] = {};
    QString coluna; // the table column it reads; empty for a field of the file alone
};

struct Leiaute {
    QString ficha;
    QString tabela;
    // Counts the whole line on disk: text, ten digits of code and CR LF.
    int tamanho = 0;
    QList<Campo> campos; // from the first field after the key
};

// The column of each record field of a sheet, from its dictionary file: the "registro"
// lines ("07 | ... | 3 | 3 | Co_Pais") and the "campo" lines of the sheets of lines.
struct Fonte {
    QMap<int, QString> registro;
    // Names without a number, so their order in the sheet file is what ties them to the layout
    // fields.
    QStringList campos;
};

// A sheet file that can't be opened gives an empty Fonte and no error; Le_Leiaute can then name
// only the numbered items, and the other fields stay without a column.
Fonte Le_Fonte(const QString& ficha) {
    Fonte f;
    QFile arquivo(QStringLiteral(VORN_DICIONARIO "/fichas/%1.txt").arg(ficha));
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return f;
    // Stays on from the first "registro" line to the end of the file; nothing turns it off.
    bool registro = false;
    const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'));
    for (const QString& l : linhas) {
        if (l.startsWith(QLatin1String("registro")))
            registro = true;
        const QStringList partes = l.split(QLatin1Char('|'));
        // The name is the fifth part, hence the test for five. A "campo" line goes to campos even
        // after "registro" was met; the example "07 | ... | Co_Pais" is stored under 7.
        if (l.startsWith(QLatin1String("campo")) && partes.size() >= 5)
            f.campos << partes[4].trimmed();
        else if (registro && partes.size() >= 5 && !l.startsWith(QLatin1Char('#')))
            f.registro.insert(partes[0].trimmed().toInt(), partes[4].trimmed());
    }
    return f;
}

// Joins two sources: the dictionary tables give position, width and formats, the sheet file gives
// the column names. A sheet unknown to DIC_FICHAS comes back with length 0 and no fields, which
// Registro reports as a wrong length.
Leiaute Le_Leiaute(const QString& ficha) {
    Leiaute l;
    l.ficha = ficha;
    db::Recordset f = Banco_Dados.OpenRecordset(
        QStringLiteral("Select No_Tabela, Nu_Tamanho_Registro, Nu_Pri_Cpo_Layout From DIC_FICHAS Where Nu_Ficha = ?"),
        db::dbOpenSnapshot, {ficha});
    if (f.Eof())
        return l;
    l.tabela = f.Valor(0).toString();
    l.tamanho = f.Valor(1).toInt();
    // Fields numbered below this belong to the key, which Registro and Confere test by fixed
    // positions instead.
    const int primeiro = f.Valor(2).toInt();
    const Fonte fonte = Le_Fonte(ficha);
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select Nu_Ordem_Layout, Nu_Pos_Inicial, Nu_Tamanho, Co_FormatoCol1, Co_FormatoCol2, "
                       "Co_FormatoCol3, Nu_item From DIC_LINHAS Where Nu_Ficha = ? And Nu_Ordem_Layout >= ? "
                       "And In_Tipo_Apresentacao In (0, 1, 3) Order By Nu_Ordem_Layout"),
        db::dbOpenSnapshot, {ficha, primeiro});
    // campoExtra is the next unused "campo" name. It depends on the query's order: names are
    // handed out in layout order, and only until the first numbered item turns linhas on.
    int campoExtra = 0;
    bool linhas = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        Campo c;
        c.ordem = rs.Valor(0).toInt();
        c.inicio = rs.Valor(1).toInt();
        c.largura = rs.Valor(2).toInt();
        for (int k = 0; k < 3; ++k)
            c.formato[k] = rs.Valor(3 + k).toInt();
        const int item = rs.Valor(6).toInt();
        // If the sheet file has "registro" lines they are the only source, and a field they don't
        // mention stays without a column. Otherwise a numbered item names its own column (item 7
        // reads Linha_07), and a leading field without a number takes the next "campo" name.
        if (!fonte.registro.isEmpty())
            c.coluna = fonte.registro.value(c.ordem);
        else if (item > 0) {
            c.coluna = QStringLiteral("Linha_%1").arg(item, 2, 10, QLatin1Char('0'));
            linhas = true;
        } else if (!linhas && campoExtra < fonte.campos.size())
            c.coluna = fonte.campos[campoExtra++];
        // The word "chave" is a mark in the sheet file, not a column; cleared, the field counts as
        // one of the file alone.
        if (c.coluna == QLatin1String("chave"))
            c.coluna.clear();
        l.campos << c;
    }
    return l;
}

// Puts a copy through the character rule in writing mode, so that database text is compared in the
// form the file holds. The call is made for what it does to the string; its answer isn't used.
QString Dobra(const QString& t) {
    QString d = t;
    entrega::TestaCaracterValido(d, entrega::ModoGravacao);
    return d;
}

// Null is false, "S" or "s" is true, and other text counts by its number: "1" is true, while "0",
// "N" and an empty text convert to zero and are false.
bool Verdade(const QVariant& v) {
    if (v.isNull())
        return false;
    const QString t = v.toString().trimmed();
    return t.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 || t.toDouble() != 0.0;
}

// The minus sign takes the first of the w places: with w = 8, 1234 gives 00001234 and -1234 gives
// -0001234. A number too long for w isn't cut, so it shows up as a mismatch.
QString Sinal(qint64 n, int w) {
    if (n < 0)
        return QLatin1Char('-') + QString::number(-n).rightJustified(w - 1, QLatin1Char('0'));
    return QString::number(n).rightJustified(w, QLatin1Char('0'));
}

// The field a value gives under a format code, as the layout describes it.
QString Esperado(int formato, int w, const QVariant& v) {
    // Null, empty and blank values are treated alike; the numeric formats turn them into zeros.
    const bool vazio = v.isNull() || v.toString().trimmed().isEmpty();
    const QString zeros(w, QLatin1Char('0'));
    // Values are written as whole numbers with implied decimals: 12.34 with factor 100 and w = 8
    // gives 00001234. Rounding is needed because a product such as 0.29 * 100 falls just below 29
    // in binary and would lose a unit if cut.
    auto escala = [&](double fator) {
        return vazio ? zeros : Sinal(std::llround(v.toDouble() * fator), w);
    };
    switch (formato) {
    case 0:
    case 20:
        // Filled with zeros whatever the row holds.
        return zeros;
    case 1:
        return QString(w, QLatin1Char(' '));
    case 2:
    case 6:
    case 7:
    case 8:
        // leftJustified doesn't cut, so a value wider than the field differs from what was read
        // instead of passing on its first w characters.
        return Dobra(v.toString().trimmed()).leftJustified(w, QLatin1Char(' '));
    case 3:
        return Dobra(v.toString().trimmed()).rightJustified(w, QLatin1Char(' '));
    case 4:
    case 5:
    case 14:
        if (vazio)
            return zeros;
        // Text is padded as it stands, which keeps its own leading zeros and letters ("0105" with
        // w = 6 gives 000105). Other types are rounded to a whole number first.
        if (v.typeId() == QMetaType::QString)
            return v.toString().trimmed().rightJustified(w, QLatin1Char('0'));
        return QString::number(std::llround(v.toDouble())).rightJustified(w, QLatin1Char('0'));
    case 10: case 11: case 12: case 13: case 15: case 17: case 32: case 33:
        return escala(100);
    case 16:
    case 31:
        return escala(10000);
    case 34:
        return escala(1000);
    case 21:
        // Text that isn't a number also converts to 0 and gives zeros; a nonzero number is set to
        // the right with blanks before it.
        return vazio || v.toString().trimmed().toDouble() == 0.0 ? zeros
                                                                 : Dobra(v.toString().trimmed()).rightJustified(w);
    case 22:
        // One character whatever w is, so the layout must give this format a width of 1 to match.
        return Verdade(v) ? QStringLiteral("1") : QStringLiteral("0");
    case 23:
        // Neither trimmed nor padded: the stored value must already fill the field exactly.
        return Dobra(v.toString());
    default:
        // An unlisted code doesn't stop the reading; the mark appears as the expected value in the
        // mismatch.
        return QStringLiteral("?");
    }
}

// State of one reading. It is built up in file order, so an instance serves one file and one
// declaration.
struct Leitor {
    qint32 id = 0;
    QStringList erros;
    QVariantMap declaracao;
    // Must be complete before Registro is called; its order is also compared with the
    // declaration's own list.
    QStringList lista; // R88
    QHash<QString, Leiaute> leiautes;
    // Rows not yet met, by sheet and parent row.
    QHash<QString, QList<QVariantMap>> pendentes;
    // Same keys as pendentes, so the count restarts when the parent row changes.
    QHash<QString, int> ultimaSequencia;
    // Keys of the last matched rows of sheet 19, of 30 or 32, and of 34, in that order. They stay
    // null until such a record is met.
    QVariant paiIPI, paiTC, paiLE;

    void Erro(int linha, const QString& texto) { erros << QStringLiteral("linha %1: %2").arg(linha).arg(texto); }

    // Reads each sheet's dictionary once, at its first record. The reference points into the hash
    // and holds only until another sheet is inserted.
    const Leiaute& LeiauteDe(const QString& ficha) {
        auto it = leiautes.find(ficha);
        if (it == leiautes.end())
            it = leiautes.insert(ficha, Le_Leiaute(ficha));
        return *it;
    }

    // Rows become maps by column name, so a name the table lacks yields a null value later, not an
    // error.
    static QList<QVariantMap> Linhas(const QString& sql, const QVariantList& p) {
        QList<QVariantMap> r;
        for (db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot, p); !rs.Eof(); rs.MoveNext()) {
            QVariantMap m;
            for (int i = 0; i < rs.FieldCount(); ++i)
                m.insert(rs.Fields(i).Name(), rs.Valor(i));
            r << m;
        }
        return r;
    }

    // The rows a sheet's records stand for, under the parent row met last.
    QString Grupo(const QString& ficha, const QString& tabela, QList<QVariantMap>** linhas) {
        // The two leading digits decide the parent, so variants share it: "04A" and "04AR" both
        // count as 4.
        const int n = ficha.left(2).toInt();
        QString chave = QStringLiteral("In_Declaracao");
        QVariant valor = id;
        // Sheets 20 to 26 hang from the establishment of sheet 19, 31 and 33 from the row of 30 or
        // 32, and 35 from that of 34. The others hang directly from the declaration.
        if (n >= 20 && n <= 26) {
            chave = QStringLiteral("In_Seq_Estabelecimento");
            valor = paiIPI;
        } else if (n == 31 || n == 33) {
            chave = QStringLiteral("In_Seq_Ent_Sai");
            valor = paiTC;
        } else if (n == 35) {
            chave = QStringLiteral("In_Seq_Empresa");
            valor = paiLE;
        }
        const QString grupo = ficha + QLatin1Char('/') + valor.toString();
        // Loaded only at the group's first record. An emptied group keeps its entry on purpose: if
        // it were read again, rows already matched would return and a repeated record would pass.
        if (!pendentes.contains(grupo)) {
            QString sql = QStringLiteral("Select * from %1 Where %2 = ?").arg(tabela, chave);
            QVariantList p{valor};
            // Several variants may share a table, told apart by In_Ficha; without this filter
            // their rows would be left pending and reported. Sheets 01 to 03 are read without it,
            // and so are tables that have no such column.
            if (ficha != QLatin1String("01") && ficha != QLatin1String("02") && ficha != QLatin1String("03")) {
                bool temFicha = false;
                for (const db::InfoCampo& c : Banco_Dados.Campos(tabela))
                    temFicha = temFicha || c.nome == QLatin1String("In_Ficha");
                if (temFicha) {
                    sql += QStringLiteral(" And In_Ficha = ?");
                    p << ficha;
                }
            }
            pendentes.insert(grupo, Linhas(sql, p));
        }
        *linhas = &pendentes[grupo];
        // The pointer handed out leads into pendentes and holds until another group is inserted,
        // so the caller must finish with it before the next call.
        return grupo;
    }

    // Whether the record holds the row, field by field.
    bool Confere(const Leiaute& l, const QString& registro, const QVariantMap& linha, QString& diferenca) {
        const bool deLista = !l.campos.isEmpty() && !l.campos.first().coluna.startsWith(QLatin1String("Linha_")) &&
                             !linha.contains(QStringLiteral("In_Coluna"));
        // Selects which of the three formats applies. A row without In_Coluna, or with zero there,
        // counts as column 1.
        const int coluna = deLista ? 1 : std::max(1, linha.value(QStringLiteral("In_Coluna")).toInt());
        // The key's period and column, where the row has them and the key carries them.
        const auto dois = [&](const char* c) {
            return QString::number(linha.value(QLatin1String(c)).toInt()).rightJustified(2, QLatin1Char('0'));
        };
        // The four characters at offset 4 are two pairs: "0402" asks for quarter 4 and column 2.
        // "00" in the first pair means the key carries no quarter, and that test is skipped; the
        // month below has no such exception.
        const QString periodo = registro.mid(4, 2);
        if (periodo != QLatin1String("00") && linha.contains(QStringLiteral("In_Trimestre")) &&
            periodo != dois("In_Trimestre")) {
            diferenca = QStringLiteral("trimestre da chave");
            return false;
        }
        if (linha.contains(QStringLiteral("In_Mes")) && periodo != dois("In_Mes")) {
            diferenca = QStringLiteral("mês da chave");
            return false;
        }
        const QString fim = registro.mid(6, 2);
        // "0001" is accepted for a row of whichever column, since the key doesn't tell columns
        // apart there. In_Periodo, where the row has it, must always agree.
        if ((linha.contains(QStringLiteral("In_Coluna")) && registro.mid(4, 4) != QLatin1String("0001") &&
             fim != dois("In_Coluna")) ||
            (linha.contains(QStringLiteral("In_Periodo")) && fim != dois("In_Periodo"))) {
            diferenca = QStringLiteral("coluna ou período da chave");
            return false;
        }
        for (const Campo& c : l.campos) {
            const QString lido = registro.mid(c.inicio - 1, c.largura);
            // Columns past the third share its format: column 5 gives min(5, 3) - 1 = 2, the last
            // index.
            const int formato = c.formato[std::min(coluna, 3) - 1];
            QString esperado;
            // Two flags of the row share one digit in the file: 3 for both, 1 for In_Substituto
            // alone, 2 for In_Substituido alone, 0 for neither.
            if (l.ficha == QLatin1String("19") && c.coluna == QLatin1String("In_Substituto")) {
                const bool a = Verdade(linha.value(QStringLiteral("In_Substituto")));
                const bool b = Verdade(linha.value(QStringLiteral("In_Substituido")));
                esperado = QString::number(a && b ? 3 : a ? 1 : b ? 2 : 0);
            } else if (c.coluna.compare(QLatin1String("IN_SUBSTITUICAO_TRIBUTARIA"), Qt::CaseInsensitive) == 0) {
                // Compared with "S" directly, whatever format the dictionary gives the field.
                esperado = linha.value(c.coluna).toString().trimmed() == QLatin1String("S") ? QStringLiteral("1")
                                                                                           : QStringLiteral("0");
            } else if (c.coluna.isEmpty()) {
                esperado = lido; // a field of the file alone: its format is checked below
                // Only format 0 says what such a field must hold; under the others whatever was
                // read is accepted.
                if (formato == 0 && lido != QString(c.largura, QLatin1Char('0')))
                    esperado = QString(c.largura, QLatin1Char('0'));
            } else {
                esperado = Esperado(formato, c.largura, linha.value(c.coluna));
            }
            if (lido != esperado) {
                // The three texts go into a single arg call, which replaces them in one pass; a
                // percent sign and digit inside a value is then not taken for a place marker.
                diferenca = QStringLiteral("campo %1 (%2): lido \"%3\", esperado \"%4\"")
                                .arg(c.ordem)
                                .arg(c.coluna, lido, esperado);
                return false;
            }
        }
        return true;
    }

    // Checks one record, its text already without the line code: finds the sheet, tests length,
    // declaration part and sequence, then looks for a pending row that agrees with it. Only an
    // unlisted sheet ends the check early; the other errors are noted and the comparison goes on.
    void Registro(int n, const QString& texto) {
        const QString prefixo = texto.mid(1, 3).trimmed();
        QString ficha;
        // The key has three places for the sheet but codes may have four, so a prefix can fit
        // several. The shortest wins: "04A" picks 04A over 04AR, and 04AR only when 04A isn't
        // listed.
        for (const QString& f : lista)
            if (f.startsWith(prefixo) && (ficha.isEmpty() || f.size() < ficha.size()))
                ficha = f;
        if (ficha.isEmpty()) {
            Erro(n, QStringLiteral("registro %1 de uma ficha que não está na lista").arg(texto.left(4)));
            return;
        }
        const Leiaute& l = LeiauteDe(ficha);
        // Adds back the ten digits of the code and CR LF: a text of 300 characters needs 312 in
        // the dictionary.
        if (texto.size() + 10 + 2 != l.tamanho)
            Erro(n, QStringLiteral("ficha %1 com %2 posições, o dicionário diz %3").arg(ficha).arg(texto.size() + 12).arg(l.tamanho));
        // Sixteen characters: the 14 of the CNPJ, then one for the situation and one for
        // In_Retificadora.
        if (texto.mid(8, 16) != declaracao.value(QStringLiteral("Nu_CNPJ")).toString() +
                                    declaracao.value(QStringLiteral("In_Situacao_Declaracao")).toString() +
                                    declaracao.value(QStringLiteral("In_Retificadora")).toString())
            Erro(n, QStringLiteral("parte da declaração diferente"));
        if (ficha == QLatin1String("01"))
            return; // R01 is checked field by field on its own
        QList<QVariantMap>* linhas = nullptr;
        const QString grupo = Grupo(ficha, l.tabela, &linhas);
        // Sequence numbers of the lists count from 1 under each parent.
        static const QList<int> comSequencia = {19, 23, 24, 25, 26, 28, 30, 31, 32, 33, 34, 41, 42, 43, 44,
                                                45, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60};
        if (comSequencia.contains(ficha.left(2).toInt())) {
            // In these sheets the four characters that elsewhere hold period and column are the
            // row's number.
            const int s = texto.mid(4, 4).toInt();
            // A new group starts at 0, so its first record must say 1. The counter follows the
            // records, not the number read: after 1, 2, 4, 5 both 4 and 5 are reported, as 3 and 4
            // were due.
            if (s != ++ultimaSequencia[grupo])
                Erro(n, QStringLiteral("ficha %1 com número de ordem %2").arg(ficha).arg(s));
        }
        QString diferenca;
        // The first row that agrees is taken, so rows may come from the database in a different
        // order than in the file.
        for (qsizetype i = 0; i < linhas->size(); ++i)
            if (Confere(l, texto, linhas->at(i), diferenca)) {
                // Taking the row out makes equal rows need as many equal records, and leaves the
                // unwritten ones for the final check. The copy is still needed below for the
                // parent keys.
                const QVariantMap linha = linhas->takeAt(i);
                const int numero = ficha.left(2).toInt();
                // The parent's key must be stored before the next record is read, since Grupo uses
                // it for the child sheets.
                if (numero == 19) {
                    paiIPI = linha.value(QStringLiteral("In_Seq_Estabelecimento"));
                    if (texto.mid(24, 6).trimmed() != linha.value(QStringLiteral("Nu_CNPJ_Estabelecimento")).toString())
                        Erro(n, QStringLiteral("estabelecimento"));
                } else if (numero == 30 || numero == 32) {
                    paiTC = linha.value(QStringLiteral("In_Seq_Ent_Sai"));
                } else if (numero == 34) {
                    paiLE = linha.value(QStringLiteral("In_Seq_Empresa"));
                }
                return;
            }
        // The difference shown is that of the last row compared, not of the closest one, and is
        // empty when the group had no rows left.
        Erro(n, QStringLiteral("registro da ficha %1 sem linha no banco (%2)").arg(ficha, diferenca));
    }

    void R01(int n, const QString& t) {
        const auto v = [&](const char* c) { return declaracao.value(QLatin1String(c)).toString(); };
        struct P {
            int inicio;
            const char* coluna;
        };
        // Positions here count from 1, as in the layout, while the mid calls below the loop use
        // offsets from 0: position 23 is offset 22.
        const P campos[] = {{23, "In_Situacao_Declaracao"}, {24, "In_Retificadora"}, {37, "In_Evento"},
                            {50, "In_Refis"}, {51, "In_Paes"}, {52, "In_Forma_Tributacao"}, {53, "In_Qualificacao_PJ"},
                            {63, "In_IPI"}, {79, "In_Doacoes_Eleitorais"}, {82, "In_AtivRural"},
                            {111, "In_PJ_Sujeita_Aliquota_CSLL_15"}, {112, "In_Optante_RTT"}};
        for (const P& p : campos)
            if (t.mid(p.inicio - 1, 1) != v(p.coluna).left(1))
                Erro(n, QStringLiteral("R01 %1").arg(QLatin1String(p.coluna)));
        if (t.mid(41, 8) != v("Da_Periodo_Inicial") + v("Da_Periodo_Final"))
            Erro(n, QStringLiteral("R01 período"));
        // Twelve zeros unless the declaration rectifies another, in which case the number of that
        // receipt.
        const QString recibo = v("In_Retificadora") == QLatin1String("0") ? QString(12, QLatin1Char('0'))
                                                                        : v("Nu_RecDecRetificada");
        if (t.mid(24, 12) != recibo)
            Erro(n, QStringLiteral("R01 recibo retificado"));
        // Hundredths in 14 places: 1500.50 must read 00000000150050.
        if (t.mid(96, 14) != Sinal(std::llround(declaracao.value(QStringLiteral("Va_RBT")).toDouble() * 100), 14))
            Erro(n, QStringLiteral("R01 Va_RBT"));
    }
};

} // namespace

// An empty answer means the file agrees with the database. A missing declaration or a file of
// fewer than eight lines ends the check early; otherwise the problems found add up in one list.
QStringList Confere_Arquivo_Entrega(const QByteArray& arquivo, qint32 declaracao) {
    Leitor l;
    l.id = declaracao;
    const QList<QVariantMap> d = Leitor::Linhas(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                {declaracao});
    if (d.isEmpty())
        return {QStringLiteral("declaração inexistente")};
    l.declaracao = d.first();
    if (!arquivo.endsWith("\r\n"))
        l.erros << QStringLiteral("o arquivo não termina em CR LF");
    // A file ending in LF leaves an empty piece after it, which is dropped. Even an empty file
    // splits into one piece, so there is something to remove.
    QList<QByteArray> brutas = arquivo.split('\n');
    brutas.removeLast();
    QStringList linhas;
    for (int i = 0; i < brutas.size(); ++i) {
        if (!brutas[i].endsWith('\r') || brutas[i].count('\r') != 1)
            l.Erro(i + 1, QStringLiteral("fim de linha"));
        // Latin-1 maps one byte to one character, so offsets in the text are byte positions in the
        // file.
        const QString t = QString::fromLatin1(brutas[i].chopped(1));
        // The test takes a copy because the function may change the string, and the line must stay
        // as read for the codes.
        QString copia = t;
        if (!entrega::TestaCaracterValido(copia, entrega::ModoLeitura))
            l.Erro(i + 1, QStringLiteral("caractere recusado pela leitura"));
        // The last ten characters are the CRC of what comes before them. The size is tested first
        // so that chopped isn't asked for more than there is. The header is exempt because its
        // code is computed over other input, further down.
        if (t.size() < 10 || t.right(10) != Digitos10(Crc(t.chopped(10).toLatin1())))
            if (i > 0)
                l.Erro(i + 1, QStringLiteral("código da linha"));
        linhas << t;
    }
    if (linhas.size() < 8)
        return l.erros << QStringLiteral("arquivo curto");
    const QString cnpj = l.declaracao.value(QStringLiteral("Nu_CNPJ")).toString();
    // Folded once as the writer's rule would, then padded to the 60 or 150 places of each line
    // that carries it.
    const QString nome = Dobra(l.declaracao.value(QStringLiteral("No_Nome_Empresarial")).toString());

    // The header, outside the chain, with its own code over the CNPJ root and the prefix.
    const QString h = linhas[0];
    // 364 characters and the ten of the code.
    if (h.size() != 374)
        l.Erro(1, QStringLiteral("header com %1 posições").arg(h.size()));
    if (h.right(10) != Digitos10(Crc((cnpj.left(8) + QLatin1String(entrega::PrefixoCodigoHeader) + h.left(364)).toLatin1())))
        l.Erro(1, QStringLiteral("código do header"));
    if (h.mid(21, 14) != cnpj || h.mid(39, 60) != nome.left(60).leftJustified(60) || h.mid(177, 60) != h.mid(39, 60))
        l.Erro(1, QStringLiteral("CNPJ ou nome no header"));
    const bool normal = l.declaracao.value(QStringLiteral("In_Situacao_Declaracao")).toString() == QLatin1String("0");
    // The first year at offset 8 is fixed; the one at offset 12 depends on the situation, the
    // calendar year for "0" and the exercise year for the rest.
    if (h.mid(12, 4) != (normal ? AnoCalendarioAtual : AnoExercicioAtual) || h.mid(8, 4) != AnoExercicioAtual)
        l.Erro(1, QStringLiteral("anos do header"));

    // Every line from R01 on: chain, records.
    std::uint32_t cadeia = 0;
    // Index from 0, with -1 while no T9 was found.
    int t9 = -1;
    for (int i = 1; i < linhas.size(); ++i) {
        const QString& t = linhas[i];
        const QString texto = t.chopped(10);
        // Slots of four characters from offset 24 to 304, (304 - 24) / 4 = 70 of them; blank ones
        // are skipped.
        if (t.startsWith(QLatin1String("R88")))
            for (int k = 24; k + 4 <= 304; k += 4)
                if (!texto.mid(k, 4).trimmed().isEmpty())
                    l.lista << texto.mid(k, 4).trimmed();
        if (t.startsWith(QLatin1String("R9"))) {
            // Tested before the line itself enters the chain, so R9 carries the value up to the
            // line just above it.
            if (texto.mid(157, 10) != Digitos10(cadeia))
                l.Erro(i + 1, QStringLiteral("R9 não traz a cadeia depois do REC003"));
            if (texto.mid(2, 150) != nome.leftJustified(150))
                l.Erro(i + 1, QStringLiteral("nome no R9"));
        }
        // Takes in the line with its ten digits of code but without CR LF. Header values can
        // depend on this sum only because the header stays out of it.
        cadeia = Crc(t.toLatin1(), cadeia);
        if (t.startsWith(QLatin1String("T9"))) {
            t9 = i;
            // The count includes the header and T9 itself, hence index plus one.
            if (texto.mid(21, 5).toInt() != i + 1)
                l.Erro(i + 1, QStringLiteral("T9 conta %1 linhas, o arquivo tem %2").arg(texto.mid(21, 5)).arg(i + 1));
            // The chain has already taken in T9 here, so the control number covers R01 to T9
            // inclusive.
            if (h.mid(101, 10) != Digitos10(cadeia))
                l.Erro(1, QStringLiteral("número de controle diferente da cadeia depois do T9"));
            if (h.mid(237, 14) != entrega::Monta_Codigo_Controle(Digitos10(cadeia), cnpj))
                l.Erro(1, QStringLiteral("código de controle"));
        }
    }
    // T9 and exactly five lines after it: the four whose lengths are checked below, and one more.
    if (t9 < 0 || linhas.size() - t9 != 6)
        l.erros << QStringLiteral("seção do recibo: %1 linhas depois do T9").arg(t9 < 0 ? -1 : linhas.size() - t9 - 1);
    // R88 lists the declaration's sheets, in order.
    if (l.lista != Codigos_Fichas_Declaracao())
        l.erros << QStringLiteral("lista do R88: %1").arg(l.lista.join(QLatin1Char(' ')));
    // A second pass, because the records need the whole list from R88. The header and the lines
    // from T9 on aren't sheet records.
    for (int i = 1; i < linhas.size() && i < t9; ++i) {
        const QString texto = linhas[i].chopped(10);
        if (texto.startsWith(QLatin1String("R80")) || texto.startsWith(QLatin1String("R81"))) {
            const QString campo = texto.startsWith(QLatin1String("R80")) ? QStringLiteral("ParametroFiscal")
                                                                          : QStringLiteral("ParametroValor");
            const QString guardado = Banco_Dados.Valor(QStringLiteral("Select %1 from PARAMETROS_FISCAIS Where "
                                                                      "In_Declaracao = ?").arg(campo),
                                                       {declaracao}).toString();
            // 252 is the 24 characters of key and declaration part plus 228 of parameters, which
            // must equal the stored text with no trimming.
            if (texto.size() != 252 || texto.mid(24) != guardado)
                l.Erro(i + 1, campo);
        } else if (texto.startsWith(QLatin1String("R88"))) {
            if (texto.size() != 304)
                l.Erro(i + 1, QStringLiteral("R88 com %1 posições").arg(texto.size()));
        } else {
            // R01 goes through both: its own fields here, then only length and declaration part in
            // Registro.
            if (texto.startsWith(QLatin1String("R01")))
                l.R01(i + 1, texto);
            l.Registro(i + 1, texto);
        }
    }
    // Every row of the declaration's sheets was written.
    for (auto it = l.pendentes.cbegin(); it != l.pendentes.cend(); ++it)
        if (!it->isEmpty())
            l.erros << QStringLiteral("%1 linhas de %2 não gravadas").arg(it->size()).arg(it.key());
    // The receipt section: lengths, the declaration, the representative.
    const int tamanhos[] = {282, 606, 396, 311};
    // The bounds let a truncated file be reported rather than read past its end. The lengths leave
    // out the line code.
    for (int k = 0; k < 4 && t9 > 0 && t9 + 1 + k < linhas.size(); ++k)
        if (linhas[t9 + 1 + k].size() - 10 != tamanhos[k])
            l.Erro(t9 + 2 + k, QStringLiteral("linha do recibo com %1 posições").arg(linhas[t9 + 1 + k].size() - 10));
    if (t9 > 0 && t9 + 4 < linhas.size()) {
        const QString vor = linhas[t9 + 1];
        // Offset 264 repeats the control code found at offset 237 of the header.
        if (vor.mid(8, 14) != cnpj || vor.mid(73, 150) != nome.leftJustified(150) || vor.mid(264, 14) != h.mid(237, 14))
            l.Erro(t9 + 2, QStringLiteral("linha VOR"));
        const QList<QVariantMap> r = Leitor::Linhas(
            QStringLiteral("Select * from REPRESENTANTE_RESPONSAVEL Where In_Declaracao = ?"), {declaracao});
        const QString rec3 = linhas[t9 + 4];
        // The emptiness test must come first, as r.first() needs a row.
        if (r.isEmpty() || rec3.mid(6, 150) != Dobra(r.first().value(QStringLiteral("No_Representante")).toString()).leftJustified(150) ||
            rec3.mid(196, 115) != Dobra(r.first().value(QStringLiteral("No_Email_Representante")).toString()).leftJustified(115))
            l.Erro(t9 + 5, QStringLiteral("REC003"));
    }
    return l.erros;
}
