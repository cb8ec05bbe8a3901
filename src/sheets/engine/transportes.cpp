// The transport cache of the open sheet, the transports between sheets and the
// coded transports.

#include "sheets/engine/motor.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/mensagens_banco.h"
#include "shell/registros.h"

#include <QHash>

#include <algorithm>
#include <iterator>
#include <optional>

using motor::FalhaCalculo;
using motor::Valor;

// ---------------------------------------------------------------------------
// Transport cache

namespace {

// A slot of the cache: one line's remembered values by period (1 to 12) and column
// of the period (1 to 3). The slots grow with the lines, so no line goes unremembered.
struct SlotCache {
    QString cabecalho; // the line number; empty for a free slot
    // Index 0 of both dimensions is unused, so periods and columns index directly. An empty text
    // means no value was ever remembered: it reads as "0" and is not written to the table.
    QString valores[13][4];
};
// A slot's position plus one is its Seq_Campo in TRANSPORTE. Removing or reordering slots would
// attach stored rows to the wrong lines.
QList<SlotCache> Cache_Transporte;

QString Chave(int linha) { return QString::number(linha); }

} // namespace

// Gives the lines in slot order, which is the order in which they were first remembered and not
// necessarily ascending.
QList<int> Linhas_Cache_Transporte() {
    QList<int> l;
    for (const SlotCache& s : Cache_Transporte)
        if (!s.cabecalho.isEmpty())
            l << s.cabecalho.toInt();
    return l;
}

// Replaces the whole cache. A row of period 0 carries the line number in its value field and the
// other rows carry remembered values; each goes to its own field, so the rows may arrive in any
// order.
void Carrega_Cache_Transporte(const QString& ficha) {
    Cache_Transporte.clear();
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select Seq_Campo, In_Periodo, In_Coluna, Va_Transporte from TRANSPORTE "
                       "Where In_Declaracao = ? And In_Ficha = ?"),
        db::dbOpenSnapshot, {Declaracao_Atual.In_Declaracao, ficha});
    for (; !rs.Eof(); rs.MoveNext()) {
        const int s = rs.Valor(0).toInt();
        const int p = rs.Valor(1).toInt();
        const int k = rs.Valor(2).toInt();
        // These limits match the array in SlotCache; a row outside them would index beyond it.
        if (s < 1 || p < 0 || p > 12 || k < 0 || k > 3)
            continue;
        // Gaps become free slots: if the first row read has Seq_Campo 3, slots 1 and 2 are created
        // empty and slot 3 takes the row. The reference below is taken only after growing, since
        // appending can move the elements.
        while (Cache_Transporte.size() < s)
            Cache_Transporte.append(SlotCache());
        SlotCache& slot = Cache_Transporte[s - 1];
        // The number is stored as an amount, so it is cut to a whole number to give the same text
        // as Chave: 14.0 becomes "14".
        if (p == 0)
            slot.cabecalho = QString::number(qint64(rs.Valor(3).toDouble()));
        else
            slot.valores[p][k] = Valor::DeCampo(rs.Valor(3)).Texto();
    }
    rs.Close();
}

// The sheet argument is ignored: the cache holds only the sheet last loaded, and the caller has to
// ask for that one. An unknown line, an empty value and a period or column out of range all read
// as "0".
QString Le_Cache_Transporte(const QString&, int linha, int periodo, int coluna) {
    const QString chave = Chave(linha);
    if (periodo < 1 || periodo > 12 || coluna < 1 || coluna > 3)
        return QStringLiteral("0");
    for (const SlotCache& s : Cache_Transporte)
        if (s.cabecalho == chave) {
            const QString& v = s.valores[periodo][coluna];
            return v.isEmpty() ? QStringLiteral("0") : v;
        }
    return QStringLiteral("0");
}

// The value goes to the first slot that is free or already holds the line, or to a new slot at the
// end. A period or column out of range is ignored.
void Grava_Cache_Transporte(const QString&, int linha, int periodo, int coluna, const QString& valor) {
    if (periodo < 1 || periodo > 12 || coluna < 1 || coluna > 3)
        return;
    const QString chave = Chave(linha);
    for (SlotCache& s : Cache_Transporte) {
        if (s.cabecalho.isEmpty())
            s.cabecalho = chave;
        if (s.cabecalho == chave) {
            s.valores[periodo][coluna] = valor;
            return;
        }
    }
    SlotCache novo;
    novo.cabecalho = chave;
    novo.valores[periodo][coluna] = valor;
    Cache_Transporte.append(novo);
}

namespace {

// The statements that bring the stored cache of the sheet to the cache's values: the
// stored rows are read once, and only a value that differs or is missing is written.
QList<QPair<QString, QVariantList>> Escritas_Cache_Transporte(const QString& ficha) {
    const qint32 declaracao = Declaracao_Atual.In_Declaracao;
    // The rows the table holds now, read once: slot, period, column -> value.
    QHash<qint64, double> existentes;
    // Packs the three numbers into one key. Column (up to 3) and period (up to 12) each fit in
    // four bits, so they cannot run into each other: slot 2, period 5, column 1 gives 131072 + 80
    // + 1 = 131153.
    auto chave = [](int s, int p, int k) { return (qint64(s) << 16) | (p << 4) | k; };
    {
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select Seq_Campo, In_Periodo, In_Coluna, Va_Transporte from TRANSPORTE "
                           "Where In_Declaracao = ? And In_Ficha = ?"),
            db::dbOpenSnapshot, {declaracao, ficha});
        for (; !rs.Eof(); rs.MoveNext())
            existentes.insert(chave(rs.Valor(0).toInt(), rs.Valor(1).toInt(), rs.Valor(2).toInt()),
                              rs.Valor(3).toDouble());
        rs.Close();
    }
    QList<QPair<QString, QVariantList>> escritas;
    for (int i = 0; i < Cache_Transporte.size(); ++i) {
        const SlotCache& s = Cache_Transporte[i];
        if (s.cabecalho.isEmpty())
            continue;
        // The same numbering by which Carrega_Cache_Transporte finds the slot again.
        const int seq = i + 1;
        bool cabecalhoGravado = false;
        for (int p = 1; p <= 12; ++p)
            for (int k = 1; k <= 3; ++k) {
                // A value never remembered produces no statement, and a stored row is never
                // deleted here. A remembered "0" is written like any other value.
                if (s.valores[p][k].isEmpty())
                    continue;
                // Compared as a double because that is how the stored value was read, so two
                // spellings of the same amount do not cause an update.
                const double v = Valor::DeTexto(s.valores[p][k]).ParaDouble();
                auto it = existentes.constFind(chave(seq, p, k));
                if (it != existentes.constEnd()) {
                    if (it.value() != v)
                        escritas.append({QStringLiteral("Update TRANSPORTE Set Va_Transporte = ? Where In_Declaracao = ? "
                                                        "And In_Ficha = ? And Seq_Campo = ? And In_Periodo = ? "
                                                        "And In_Coluna = ?"),
                                         {v, declaracao, ficha, seq, p, k}});
                    continue;
                }
                if (!cabecalhoGravado) {
                    escritas.append({QStringLiteral("Insert Into TRANSPORTE Values (?, ?, ?, 0, 0, ?)"),
                                     {declaracao, ficha, seq, s.cabecalho.toDouble()}});
                    cabecalhoGravado = true;
                }
                escritas.append({QStringLiteral("Insert Into TRANSPORTE Values (?, ?, ?, ?, ?, ?)"),
                                 {declaracao, ficha, seq, p, k, v}});
            }
    }
    return escritas;
}

} // namespace

void Salva_Cache_Transporte(const QString& ficha) {
    // The full list is built, and its recordset closed, before the first statement runs. No
    // transaction is opened here, so grouping the writes is up to the caller.
    for (const auto& [sql, valores] : Escritas_Cache_Transporte(ficha))
        Banco_Dados.Execute(sql, valores);
}

// Runs the same comparison as the save, including its read of the table, and is true when the save
// would have nothing to write.
bool Cache_Transporte_Guardado(const QString& ficha) { return Escritas_Cache_Transporte(ficha).isEmpty(); }

// ---------------------------------------------------------------------------
// Transports

namespace {

const Valor Minimo = Valor::DeBruto(-999999999999999LL); // -99.999.999.999,99
const Valor Maximo = Valor::DeBruto(9999999999999999LL); // 999.999.999.999,99

// A key field of a value table after the declaration, and what selects its rows.
enum class CampoChave : char { Ficha, Trimestre, Mes, Coluna, Estabelecimento, Empresa };

// The fields of a value table, worked out once from the table's description on the
// open connection: its key fields up to its first line field (lower case), the position
// of the field of each line number ("Linha_05" for line 5; -1 for a line the table has
// no field for), and the selection of one source record, " from T Where In_Declaracao =
// ? And ...", with what each parameter after the declaration holds.
struct CamposFonte {
    QStringList chaves;
    QList<int> linhas;
    QString selecao;
    QList<CampoChave> parametros;
    // A line beyond the end of the list gets the same -1 as a gap inside it, so callers have a
    // single case to test.
    int Posicao(int linha) const { return linha >= 0 && linha < linhas.size() ? linhas[linha] : -1; }
};

// Walks the fields once. Every field before the first "linha_" field is a key; from there on the
// flag stays set, so a later field is never taken for a key even if its name looks like one.
CamposFonte LeCamposFonte(const QString& tabela, const QList<db::InfoCampo>& campos) {
    CamposFonte f;
    bool linhas = false;
    for (int i = 0; i < campos.size(); ++i) {
        const QString nome = campos[i].nome.toLower();
        linhas = linhas || nome.startsWith(QLatin1String("linha_"));
        if (!linhas)
            f.chaves << nome;
        // Only the name a line number is written as: two digits at least.
        if (nome.startsWith(QLatin1String("linha_"))) {
            bool numero = false;
            const int n = QStringView(nome).mid(6).toInt(&numero);
            // Rebuilding the name rejects other spellings: "linha_05" and "linha_100" pass,
            // "linha_5" and "linha_005" do not. The limit of 10000 keeps an odd name from growing
            // the position list without bound.
            if (numero && n >= 0 && n < 10000 &&
                nome.mid(6) == QString::number(n).rightJustified(2, QLatin1Char('0'))) {
                // New places are filled with -1, so line numbers skipped by the table still read
                // as missing.
                if (f.linhas.size() <= n)
                    f.linhas.resize(n + 1, -1);
                // If two fields give the same line number, the first keeps it.
                if (f.linhas[n] < 0)
                    f.linhas[n] = i;
            }
        }
    }
    f.selecao = QStringLiteral(" from %1 Where In_Declaracao = ?").arg(tabela);
    static const struct {
        const char* nome;
        const char* condicao;
        CampoChave chave;
    } condicoes[] = {
        {"in_ficha", " And In_Ficha = ?", CampoChave::Ficha},
        {"in_trimestre", " And In_Trimestre = ?", CampoChave::Trimestre},
        {"in_mes", " And In_Mes = ?", CampoChave::Mes},
        {"in_coluna", " And In_Coluna = ?", CampoChave::Coluna},
        // The source rows of the establishment or company being processed.
        {"in_seq_estabelecimento", " And In_Seq_Estabelecimento = ?", CampoChave::Estabelecimento},
        {"in_seq_empresa", " And In_Seq_Empresa = ?", CampoChave::Empresa},
    };
    // The outer loop follows the table's own key order, and text and parameter are added together,
    // so the n-th extra placeholder always belongs to the n-th entry of parametros. A key field
    // missing from the table above adds no condition, and the selection may then match several
    // records.
    for (const QString& c : f.chaves)
        for (const auto& x : condicoes)
            if (c == QLatin1String(x.nome)) {
                f.selecao += QLatin1String(x.condicao);
                f.parametros << x.chave;
            }
    return f;
}

// One source record: its table (by database file) and the values of its key fields;
// a field the table does not have holds -1 or an empty text.
struct ChaveRegistro {
    QString arquivo;
    QString tabela;
    QString ficha;
    // Quarter and month share the period place. They cannot be confused, because the table is part
    // of the key.
    qint64 valores[5] = {-1, -1, -1, -1, -1}; // declaration, period, column, establishment, company
    bool operator==(const ChaveRegistro& o) const {
        return std::equal(std::begin(valores), std::end(valores), std::begin(o.valores)) &&
               tabela == o.tabela && ficha == o.ficha && arquivo == o.arquivo;
    }
};
// The file is left out of the hash but not out of the comparison: equal keys still hash alike, and
// the same record in two files only meets in one bucket.
size_t qHash(const ChaveRegistro& k, size_t semente = 0) {
    return qHashMulti(semente, k.tabela, k.ficha, k.valores[0], k.valores[1], k.valores[2], k.valores[3],
                      k.valores[4]);
}

// The source records read during one sheet set-up: the first record of a selection,
// its fields by position, or nothing when the selection has no record; and the value
// table of each source sheet. A set-up reads the same source record once for all the
// lines that come from it; the tables it reads do not change while it runs (only its
// own sheet is saved, at its end).
struct RegistrosLidos {
    // Counts the Memoria_Leituras objects alive; at 0 nothing is remembered and each read goes to
    // the database.
    int niveis = 0;
    // An entry without a value records that the selection was empty, so a missing record is not
    // looked for again.
    QHash<ChaveRegistro, std::optional<QVariantList>> registros;
    QHash<QString, QString> tabelas;
} Lidos;

Valor Positivo(Valor v) { return v > Valor() ? v : Valor(); }

// The value table of a source sheet, from the dictionary.
QString TabelaDaFicha(const QString& ficha) {
    // Outside a set-up the dictionary is asked each time. Inside one, the answer is kept even when
    // it is empty.
    if (Lidos.niveis == 0)
        return Obtem_Dado_Ficha(ficha, TF_No_Tabela).toString();
    auto it = Lidos.tabelas.constFind(ficha);
    if (it == Lidos.tabelas.constEnd())
        it = Lidos.tabelas.insert(ficha, Obtem_Dado_Ficha(ficha, TF_No_Tabela).toString());
    return *it;
}

// The reference of a line of a sheet and its column, as the dictionary writes it.
QString Referencia(const QString& ficha, int linha, int coluna) {
    return QStringLiteral("F%1I%2C%3").arg(ficha, -5).arg(linha, 2, 10, QLatin1Char('0')).arg(coluna);
}

// The value of a line of a source sheet in one of its columns, for a period; the
// reference, when given, is the text the line came from and names it in a failure.
Valor LeValor(const QString& ficha, int linha, int coluna, int periodo, const QString* referencia) {
    // Built only when a message needs it, so ordinary reads do not pay for formatting.
    const auto nome = [&] { return referencia ? *referencia : Referencia(ficha, linha, coluna); };
    const QString tabela = TabelaDaFicha(ficha);
    if (tabela.isEmpty())
        throw FalhaCalculo{QStringLiteral("A ficha %1 do transporte %2 não tem tabela de valores.")
                               .arg(ficha, nome())};
    const std::shared_ptr<const CamposFonte> fonte = Banco_Dados.DaForma(tabela, LeCamposFonte);
    const QStringList& chaves = fonte->chaves;
    // The selection always starts with In_Declaracao, and its value is always the first parameter,
    // so a table keyed differently cannot be read this way.
    if (chaves.isEmpty() || chaves.first() != QLatin1String("in_declaracao"))
        throw FalhaCalculo{QStringLiteral("A tabela %1 do transporte %2 não começa pela declaração.")
                               .arg(tabela, nome())};
    const int posicao = fonte->Posicao(linha);
    const auto numero = [linha] { return QString::number(linha).rightJustified(2, QLatin1Char('0')); };
    // Tested before any query, so a missing field fails the same way whether or not records are
    // being remembered.
    if (posicao < 0)
        throw db::Erro(db::ErroItemNaoEncontrado,
                       QStringLiteral("Item não encontrado nesta coleção: Linha_%1 (transporte %2).")
                           .arg(numero(), nome()));
    // The statement's parameters, in the order of the table's key fields, and the
    // source record they select.
    ChaveRegistro chave;
    QVariantList parametros;
    parametros.reserve(fonte->parametros.size() + 1);
    parametros << Declaracao_Atual.In_Declaracao;
    chave.valores[0] = Declaracao_Atual.In_Declaracao;
    // Each case fills both the statement's parameter and the record key. A new kind of key field
    // needs both: without the second, two different records would share one remembered entry.
    for (const CampoChave c : fonte->parametros) {
        switch (c) {
        case CampoChave::Ficha:
            parametros << ficha;
            chave.ficha = ficha;
            break;
        case CampoChave::Trimestre:
        // The period is passed on as it is, a month or a quarter; no conversion takes place if the
        // source sheet uses the other unit.
        case CampoChave::Mes:
            parametros << periodo;
            chave.valores[1] = periodo;
            break;
        case CampoChave::Coluna:
            parametros << coluna;
            chave.valores[2] = coluna;
            break;
        case CampoChave::Estabelecimento:
            parametros << Estabelecimento_Atual.In_Seq_Estabelecimento;
            chave.valores[3] = Estabelecimento_Atual.In_Seq_Estabelecimento;
            break;
        case CampoChave::Empresa:
            parametros << Seq_Empresa_Atual;
            chave.valores[4] = Seq_Empresa_Atual;
            break;
        }
    }
    QVariant v;
    if (Lidos.niveis > 0) {
        // The file is part of the key because the same declaration and table could otherwise be
        // mistaken for those of another open file.
        chave.arquivo = Banco_Dados.Arquivo();
        chave.tabela = tabela;
        auto it = Lidos.registros.find(chave);
        if (it == Lidos.registros.end()) {
            std::optional<QVariantList> registro;
            db::Recordset rs =
                Banco_Dados.OpenRecordset(QStringLiteral("Select *") + fonte->selecao, db::dbOpenSnapshot, parametros);
            if (!rs.Eof()) {
                registro.emplace();
                registro->reserve(rs.FieldCount());
                for (int i = 0; i < rs.FieldCount(); ++i)
                    registro->append(rs.Valor(i));
            }
            rs.Close();
            // Stored even when no record was found; see RegistrosLidos.
            it = Lidos.registros.insert(chave, registro);
        }
        if (it->has_value())
            v = (*it)->value(posicao);
    } else {
        // With nothing to remember, only the one field is fetched.
        v = Banco_Dados.Valor(QStringLiteral("Select Linha_") + numero() + fonte->selecao, parametros);
    }
    if (v.isNull())
        return Valor();
    const int tipo = v.typeId();
    // Numeric fields skip the blank test, which would turn them into text for nothing. Text fields
    // need it because a blank stands for zero here.
    if (tipo != QMetaType::Double && tipo != QMetaType::LongLong && tipo != QMetaType::Int &&
        v.toString().trimmed().isEmpty())
        return Valor();
    return Valor::DeCampo(v);
}

} // namespace

Valor Le_Valor_Transporte(const QString& referencia, int periodo) {
    if (referencia.trimmed().isEmpty())
        return Valor();
    // Cuts by position: in "F06A  I62C1" the sheet is at 1 to 5, the line at 7 and 8 and the
    // column at 10.
    return LeValor(referencia.mid(1, 5).trimmed(), QStringView(referencia).mid(7, 2).toInt(),
                   QStringView(referencia).mid(10, 1).toInt(), periodo, &referencia);
}

Memoria_Leituras::Memoria_Leituras() {
    // A nested set-up also starts with empty memory, because the tables may have changed since the
    // outer one began. The outer one then reads again what it needs.
    ++Lidos.niveis;
    Lidos.registros.clear();
    Lidos.tabelas.clear();
}

// For use when source records change during a set-up. The table names stay, since they come from
// the dictionary and not from the declaration's data.
void Memoria_Leituras::Esquece() { Lidos.registros.clear(); }

Memoria_Leituras::~Memoria_Leituras() {
    // Only the last object to go empties the memory, so an inner set-up that ends does not switch
    // off remembering for the outer one.
    if (--Lidos.niveis == 0) {
        Lidos.registros.clear();
        Lidos.tabelas.clear();
    }
}

// Here linha is the index in Tab_Linhas and numeroLinha the line's number on the sheet, which
// coded transports go by. A formula starting with '#' is a coded transport; any other is a direct
// reference to a source line.
Valor Avalia_Transporte(int linha, int colunaPeriodo, int periodo, int numeroLinha, int coluna,
                        bool* foraDoIntervalo) {
    const QString formula = Tab_Linhas[linha].slot[colunaPeriodo - 1].transporte;
    if (formula.isEmpty())
        return Valor();
    Valor v;
    if (!formula.startsWith(QLatin1Char('#')))
        v = Le_Valor_Transporte(formula, periodo);
    else
        v = Transporte_Codificado(formula.mid(1, 6).trimmed(), numeroLinha, periodo, colunaPeriodo);
    // With a flag the caller gets the raw value and decides; without one, an excessive value
    // becomes zero. The flag is only ever set to true, so the caller must clear it before each
    // call.
    if (v < Minimo || v > Maximo) {
        if (!foraDoIntervalo)
            return Valor();
        *foraDoIntervalo = true;
        return v;
    }
    const int s = Slot_Da_Coluna(coluna);
    const SlotLinha& sl = Tab_Linhas[linha].slot[s > 0 ? s - 1 : 0];
    // Only a line with a reduzida that does not start with '@' is rounded to its own decimals; the
    // others pass on the full value.
    if (sl.reduzida.isEmpty() || sl.reduzida.startsWith(QLatin1Char('@')))
        return v;
    return v.Arredondado(sl.decimais);
}

// For each column of the period it takes the transported lines, evaluates each period's cell and
// updates cell and cache. The cache remembers the last value brought over, which is how a change
// at the source is told from a figure typed over it.
void Calcula_Transportes(const QString& ficha) {
    // In situation "1" only the sheets whose code starts with "06" still receive transports.
    if (Declaracao_Atual.In_Situacao_Declaracao == "1" && !ficha.startsWith(QLatin1String("06")))
        return;
    try {
        // The cache remembers three columns per period at most, hence the limit.
        for (int k = 1; k <= std::min(Colunas_Periodo, 3); ++k) {
            const QList<int> lista = Listas_Linhas[k - 1][Lista_Transportada];
            for (int r : lista) {
                // A negative entry ends the list.
                if (r < 0)
                    break;
                // Period columns start at 2 and repeat every Colunas_Periodo: with two per period,
                // k = 2 visits columns 3, 5, 7 and so on.
                for (int c = k + 1; c <= Dados_Ficha.Nu_Max_Colunas; c += Colunas_Periodo) {
                    const LinhaFicha& l = Tab_Linhas[r];
                    if (l.slot[k - 1].transporte.isEmpty())
                        continue;
                    const int p = Tipo_Periodo == QLatin1String("M") ? Obtem_Mes_Coluna(c, ficha)
                                                                     : Obtem_Trimestre_Coluna(c);
                    const int cp = Obtem_Coluna_Periodo(c, Tipo_Periodo);
                    // A column that belongs to no period has nothing to receive.
                    if (p == 0)
                        continue;
                    bool fora = false;
                    const Valor v = Avalia_Transporte(r, cp, p, l.Nu_item, c, &fora);
                    if (fora) {
                        // The cell and the cache keep what they held.
                        Relata_Fora_Do_Intervalo(ficha, l.Nu_item, true);
                        continue;
                    }
                    const QString t = v.Texto();
                    // A purely transported cell always follows its source and is shown with its
                    // mask; the cache plays no part in it.
                    if (Indice_Captacao_Coluna(r, c) == CapTransportada) {
                        Matriz_Ficha(r, c) = motor::Formata_Valor(v, l.slot[k - 1].mascara);
                    } else if (Recalculando_Declaracao) {
                        // While the whole declaration is recalculated only the cache is brought up
                        // to date, and this cell is left alone.
                        Grava_Cache_Transporte(ficha, l.Nu_item, p, cp, t);
                    } else if (v != Valor::DeTexto(Le_Cache_Transporte(ficha, l.Nu_item, p, cp))) {
                        Matriz_Ficha(r, c) = t;
                        Grava_Cache_Transporte(ficha, l.Nu_item, p, cp, t);
                    }
                }
            }
        }
    } catch (const FalhaCalculo& f) {
        // A failure ends the whole pass: cells already handled keep their new values and the rest
        // keep their old ones.
        Mostra_Falha(f.descricao);
    } catch (const db::TransacaoDesfeita&) {
        throw; // a caller's transaction, lost with the read: the caller tells it
    } catch (const db::Erro& e) {
        Mostra_Leitura_Perdida(Texto_Erro_Banco(e));
    }
}

// ---------------------------------------------------------------------------
// Coded transports

namespace {

// Binds the period, so that the line maps below can read f("06A", 62). Column 1 is assumed, and
// with no reference text given, a failure names the line through Referencia.
struct Fonte {
    int periodo;
    Valor operator()(const char* ficha, int linha, int coluna = 1) const {
        return LeValor(QString::fromLatin1(ficha), linha, coluna, periodo, nullptr);
    }
};

Valor F08(const Fonte& f, int linha) {
    const bool rural = Declaracao_Atual.In_AtivRural != "0";
    // Adds the general and the rural column of one line.
    auto ambas = [&](int l) { return f("06AR", l, 1) + f("06AR", l, 2); };
    switch (linha) {
    case 11:
        // The one line here that may come out negative; the others are cut at zero.
        return rural ? ambas(64) : f("06A", 64);
    case 15:
        return Positivo(rural ? f("06AR", 54) + f("06AR", 55) + f("06AR", 56)
                              : f("06A", 54) + f("06A", 55) + f("06A", 56));
    case 16:
        // Each activity is cut at zero before adding, so a loss in one does not reduce the other:
        // 500 and -200 give 500, not 300.
        return Positivo(rural ? Positivo(f("06AR", 63, 1)) + Positivo(f("06AR", 63, 2)) : f("06A", 63));
    case 17:
        return Positivo(rural ? ambas(41) : f("06A", 41));
    case 18:
        return Positivo(rural ? ambas(42) + ambas(43) + ambas(44) : f("06A", 42) + f("06A", 43) + f("06A", 44));
    case 21:
        return Positivo(rural ? ambas(45) : f("06A", 45));
    case 25:
        return Positivo(rural ? f("06AR", 51) + f("06AR", 52) + f("06AR", 53)
                              : f("06A", 51) + f("06A", 52) + f("06A", 53));
    case 26:
        return Positivo(rural ? ambas(23) : f("06A", 23));
    case 27:
        return Positivo(rural ? ambas(24) + ambas(25) + ambas(26) : f("06A", 24) + f("06A", 25) + f("06A", 26));
    case 28:
        return Positivo(rural ? ambas(27) : f("06A", 27));
    default:
        return Valor();
    }
}

Valor F10(const Fonte& f, int linha) {
    static const int bases[] = {1, 6, 11, 16, 21, 26, 31};
    static const int partes[] = {3, 8, 13, 18, 23, 28, 33};
    for (int n = 1; n <= 7; ++n) {
        if (linha == bases[n - 1])
            return Positivo(f("08", 33 + n));
        if (linha != partes[n - 1])
            continue;
        // The shared Base_Adicional is set before Calcula_Adicional_IR is called, the same order
        // F12A uses.
        Base_Adicional = Soma_Positivos_Linha78(f.periodo);
        const Valor a = Calcula_Adicional_IR(f.periodo);
        const Valor v = Declaracao_Atual.In_AtivRural == "0" ? f("09A", 78) : f("09AR", 78, 1) + f("09AR", 78, 2);
        const Valor r = f("08", 33);
        const Valor d = v < r ? f("08", 10) : v;
        // A zero divisor means there is nothing to share out and avoids dividing by zero.
        if (d == Valor())
            return Valor();
        const Valor x = v < r ? f("08", n) : f("08", 33 + n);
        return Valor::DeDouble(x.ParaDouble() * a.ParaDouble() / d.ParaDouble());
    }
    return Valor();
}

Valor F14B(const Fonte& f, int linha) {
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from PJ_RECEITAS_INCENTIVADAS Where In_Declaracao = ? And In_Trimestre = ?"),
        db::dbOpenSnapshot, {Declaracao_Atual.In_Declaracao, f.periodo});
    if (rs.Eof())
        return Valor();
    auto campo = [&rs](int n) {
        return Valor::DeCampo(rs.Valor(QStringLiteral("Linha_") + QString::number(n).rightJustified(2, QLatin1Char('0'))));
    };
    auto soma8 = [&](int primeiro) {
        Valor s;
        for (int i = 0; i < 8; ++i)
            s += campo(primeiro + 8 * i);
        return s;
    };
    switch (linha) {
    case 1:
        return soma8(1);
    case 2:
        return soma8(2);
    case 3:
        return soma8(3);
    case 4:
        return soma8(4);
    case 9:
        return soma8(7);
    default:
        break;
    }
    static const int valores[] = {25, 30, 35, 40, 45, 50};
    static const int proporcoes[] = {26, 31, 36, 41, 46, 51};
    static const double fatores[] = {1, 0.75, 0.7, 0.5, 0.25, 0.3333};
    for (int j = 0; j < 6; ++j) {
        const Valor x = campo(8 + 8 * j);
        if (linha == valores[j])
            return Positivo(x);
        if (linha == proporcoes[j])
            return x > Valor() ? Valor::DeDouble(x.ParaDouble() * fatores[j]) : Valor();
    }
    return Valor();
}

// Maps each line of sheet 17 to its source line. The general qualification reads the A sheets, "2"
// the B sheets and "3" the C sheets; any other, or a line without a source, gives zero.
Valor F17(const Fonte& f, int linha) {
    const QString q = Declaracao_Atual.In_Qualificacao_PJ;
    if (Qualificacao_Geral(q)) {
        if (linha == 1)
            return f("06A", 62);
        if (linha == 2 || linha == 3 || (linha >= 8 && linha <= 28))
            return f("09A", linha);
        if (linha >= 34 && linha <= 47)
            return f("09A", linha + 7);
        return Valor();
    }
    if (q != QLatin1String("2") && q != QLatin1String("3"))
        return Valor();
    const bool b = q == QLatin1String("2");
    const char* s = b ? "09B" : "09C";
    if (linha == 1)
        return b ? f("06B", 70) : f("06C", 42);
    if (linha == 2 || linha == 3)
        return f(s, linha);
    if (linha >= 8 && linha <= 14)
        return f(s, linha - 1);
    if (linha >= 15 && linha <= 18)
        return f(s, linha + 1);
    if (linha == 19 || linha == 20)
        return f(s, linha + 2);
    if (linha == 21)
        return f(s, 25);
    if (linha == 24)
        return f(s, 30);
    if (linha == 25 || linha == 26)
        return f(s, linha - 11);
    if (linha == 29)
        return f(s, b ? 27 : 29);
    if (linha == 34)
        return f(s, 33);
    if (linha >= 36 && linha <= 42)
        return f(s, linha - (b ? 1 : 2));
    if (linha == 43)
        return f(s, b ? 44 : 43);
    if (linha == 45)
        return f(s, b ? 52 : 50);
    if (linha == 48)
        return f(s, b ? 48 : 47);
    return Valor();
}

// Sheet 17R: the lines of 17 for the A sheets, read from the rural-activity sheets
// 06AR and 09AR in the destination's own column (general activity 1, rural 2).
Valor F17R(const Fonte& f, int linha, int coluna) {
    if (!Qualificacao_Geral(Declaracao_Atual.In_Qualificacao_PJ))
        return Valor();
    if (linha == 1)
        return f("06AR", 62, coluna);
    if (linha == 2 || linha == 3 || (linha >= 8 && linha <= 28))
        return f("09AR", linha, coluna);
    if (linha >= 34 && linha <= 47)
        return f("09AR", linha + 7, coluna);
    return Valor();
}

// Picks sheet 14A or 15 by the form of taxation and, for the mixed forms, by the quarter's mark.
// The first test wins when a quarter is marked in both texts.
Valor F18A(const Fonte& f, int linha) {
    const RegDeclaracao& d = Declaracao_Atual;
    const int p = f.periodo;
    const QString t = d.In_Forma_Tributacao;
    auto marca = [p](const QString& s) { return s.mid(p - 1, 1) == QLatin1String("1"); };
    if (t == QLatin1String("2") || (UmDe(t, QStringLiteral("5 8 9")) && marca(d.In_Trimestres_Presumido))) {
        // Destination line to source line. Sheet 14A supplies 14 to 17 but not 22 and 23, and
        // sheet 15 the reverse, in step with the lines Regras_Linhas_18A disables for each kind of
        // quarter.
        static const QHash<int, int> de14A{{4, 6},   {5, 7},   {7, 9},   {9, 11},  {10, 12},
                                            {11, 13}, {12, 14}, {13, 15}, {14, 16}, {15, 17},
                                            {16, 18}, {17, 19}, {18, 20}, {19, 21}};
        return de14A.contains(linha) ? f("14A", de14A[linha]) : Valor();
    }
    if (t == QLatin1String("3") || (UmDe(t, QStringLiteral("4 5 9")) && marca(d.In_Trimestres_Arbitramento))) {
        static const QHash<int, int> de15{{4, 7},   {5, 8},   {7, 10},  {9, 12},  {10, 13}, {11, 14},
                                          {12, 15}, {13, 16}, {18, 17}, {19, 18}, {22, 20}, {23, 21}};
        return de15.contains(linha) ? f("15", de15[linha]) : Valor();
    }
    return Valor();
}

Valor F38(const Fonte& f, int linha) {
    const RegDeclaracao& d = Declaracao_Atual;
    if (!(d.In_Forma_Tributacao == "1" && d.In_Forma_Apuracao == "1"))
        return Valor();
    const QString q = d.In_Qualificacao_PJ;
    Valor s;
    if (Qualificacao_Geral(q))
        s = d.In_AtivRural == "1" ? f("06AR", 66) : f("06A", 66);
    else if (q == QLatin1String("2"))
        s = f("06B", 74);
    else if (q == QLatin1String("3"))
        s = f("06C", 46);
    if (linha == 5)
        return Positivo(s);
    if (linha == 8)
        return s > Valor() ? Valor() : -s;
    return Valor();
}

} // namespace

// Dispatches by the destination sheet's code. Only F09AR and F17R use colunaPeriodo, since they
// keep the two activities apart; an unknown code gives zero.
Valor Transporte_Codificado(const QString& codigo, int linha, int periodo, int colunaPeriodo) {
    const Fonte f{periodo};
    const QString& c = codigo;
    if (c == QLatin1String("F08"))
        return F08(f, linha);
    if (c == QLatin1String("F09A"))
        return Positivo(linha == 7 ? f("06A", 63) : linha == 13 ? f("06A", 42) + f("06A", 44) : Valor());
    if (c == QLatin1String("F09AR")) {
        const int k = colunaPeriodo;
        return Positivo(linha == 7    ? f("06AR", 63, k)
                        : linha == 13 ? f("06AR", 42, k) + f("06AR", 44, k)
                                      : Valor());
    }
    if (c == QLatin1String("F09B"))
        return Positivo(linha == 6 ? f("06B", 71) : linha == 12 ? f("06B", 51) : Valor());
    if (c == QLatin1String("F09C"))
        return Positivo(linha == 6 ? f("06C", 43) : linha == 12 ? f("06C", 23) : Valor());
    if (c == QLatin1String("F10"))
        return F10(f, linha);
    if (c == QLatin1String("F12A")) {
        if (linha != 1 && linha != 2)
            return Valor();
        Base_Adicional = Soma_Positivos_Linha78(periodo);
        return linha == 1 ? Valor::DeDouble(Base_Adicional.ParaDouble() * 0.15) : Calcula_Adicional_IR(periodo);
    }
    if (c == QLatin1String("F12B")) {
        const QString q = Declaracao_Atual.In_Qualificacao_PJ;
        if (q != QLatin1String("2") && q != QLatin1String("3"))
            return Valor();
        const Valor v = q == QLatin1String("2") ? f("09B", 57) : f("09C", 55);
        if (linha == 1)
            return v > Valor() ? Valor::DeDouble(v.ParaDouble() * 0.15) : Valor();
        if (linha == 2) {
            // The exempt amount grows with the months in the period: three months give 60000, so a
            // base of 100000 pays (100000 - 60000) * 0.1 = 4000. A base at or below the limit pays
            // nothing.
            const Valor l = Valor::DeInteiro(20000LL * Conta_Meses_Periodo(periodo));
            return l >= v ? Valor() : Valor::DeDouble((v - l).ParaDouble() * 0.1);
        }
        return Valor();
    }
    if (c == QLatin1String("F14B"))
        return F14B(f, linha);
    if (c == QLatin1String("F17"))
        return F17(f, linha);
    if (c == QLatin1String("F17R"))
        return F17R(f, linha, colunaPeriodo);
    if (c == QLatin1String("F18A"))
        return F18A(f, linha);
    if (c == QLatin1String("F38"))
        return F38(f, linha);
    return Valor();
}

QStringList Fichas_Origem_Transporte_Codificado(const QString& codigo) {
    // Must be kept in step with the functions above: when a code starts reading another sheet,
    // that sheet has to be added here. An unknown code gives an empty list.
    static const QHash<QString, QStringList> fontes{
        {QStringLiteral("F08"), {"06A", "06AR"}},
        {QStringLiteral("F09A"), {"06A"}},
        {QStringLiteral("F09AR"), {"06AR"}},
        {QStringLiteral("F09B"), {"06B"}},
        {QStringLiteral("F09C"), {"06C"}},
        {QStringLiteral("F10"), {"08", "09A", "09AR"}},
        {QStringLiteral("F12A"), {"09A", "09AR"}},
        {QStringLiteral("F12B"), {"09B", "09C"}},
        {QStringLiteral("F14B"), {"13"}},
        {QStringLiteral("F17"), {"06A", "06B", "06C", "09A", "09B", "09C"}},
        {QStringLiteral("F17R"), {"06AR", "09AR"}},
        {QStringLiteral("F18A"), {"14A", "15"}},
        {QStringLiteral("F38"), {"06A", "06AR", "06B", "06C"}},
    };
    return fontes.value(codigo);
}
