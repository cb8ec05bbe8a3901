/*
 * Reads the whole result of a query into a block of cells in memory and lets a cursor walk, search
 * and change it. OpenRecordset builds a Conjunto, whose carrega runs the statement and works out
 * where each column comes from and whether rows can be written. A Recordset adds its own position
 * and edit buffer, while clones share the Conjunto. An edit goes from AddNew or Edit through
 * Campo::SetValue to Update, which writes to SQLite and then brings the row in memory into line.
 * Deleted rows keep their place under a mark, so row numbers stay usable as positions and
 * bookmarks.
 */
#include "recordset_impl.h"

#include <QHash>

#include <cmath>

namespace db {

namespace {

const int ErroMarcaInvalida = 3159;

// Table and field names cannot be bound as parameters, so they are pasted into the SQL quoted,
// with inner quotes doubled: a"b becomes "a""b".
QString Aspas(const QString& nome) {
    QString n = nome;
    n.replace('"', QLatin1String("\"\""));
    return '"' + n + '"';
}

// Leaves saida untouched when the text is no number, so the caller must test the result.
bool NumeroTexto(const QString& t, QVariant& saida) {
    bool ok = false;
    // The integer reading comes first to keep every digit: "42" gives the integer 42, while "4.5",
    // or a whole number too large for 64 bits, falls through to the double.
    qint64 i = t.trimmed().toLongLong(&ok);
    if (ok) {
        saida = QVariant(i);
        return true;
    }
    double d = t.trimmed().toDouble(&ok);
    if (ok)
        saida = QVariant(d);
    return ok;
}

// Anything but the two text types counts as a number here, which decides how defineValor converts
// what the caller sets.
bool Numerico(int tipo) { return tipo != dbText && tipo != dbMemo; }

} // namespace

// ---------------------------------------------------------------- loading

namespace {

// The text's string handed to the value, which shares it: cheaper than a value made
// empty of its type and filled afterwards, which goes through the type's description.
QVariant ValorDeTexto(const char* p, quint32 tamanho) { return QVariant(QString::fromUtf8(p, tamanho)); }

} // namespace

// Cells lie row after row, so with 3 columns the cell of row 2, column 1 is number 2 * 3 + 1 = 7.
// Neither index is checked here. A null cell comes back as an invalid QVariant, which isNull
// reports as null.
QVariant Conjunto::v(long linha, int col) const {
    const Celula& c = celulas[size_t(linha) * ncols + col];
    switch (c.tipo) {
    case Celula::Inteiro:
        return QVariant(c.i);
    case Celula::Real:
        return QVariant(c.d);
    case Celula::Texto:
        return ValorDeTexto(c.p, c.tamanho);
    case Celula::Blob:
        return QVariant(QByteArray(c.p, c.tamanho));
    default:
        return QVariant();
    }
}

// The counterpart of v: writes one cell that already exists. Its values come from ComoGuardado, so
// they are null, integer, double, text or byte array, the same five kinds leCelula tells apart.
void Conjunto::define(long linha, int col, const QVariant& valor) {
    Celula& c = celulas[size_t(linha) * ncols + col];
    if (valor.isNull()) {
        c.tipo = Celula::Nulo;
        return;
    }
    switch (valor.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        c.tipo = Celula::Inteiro;
        c.i = valor.toLongLong();
        return;
    case QMetaType::Double:
        c.tipo = Celula::Real;
        c.d = valor.toDouble();
        return;
    default: {
        bool blob = valor.typeId() == QMetaType::QByteArray;
        QByteArray b = blob ? valor.toByteArray() : valor.toString().toUtf8();
        // b dies with this block, so the cell must keep the pointer that guarda returns and not
        // b's own. Text is held as UTF-8, the form v decodes.
        c.p = celulas.guarda(b.constData(), size_t(b.size()));
        c.tamanho = quint32(b.size());
        c.tipo = blob ? Celula::Blob : Celula::Texto;
        return;
    }
    }
}

// Inlined into the loop that reads a query's rows, where it runs for every value.
[[gnu::always_inline]] inline void Conjunto::leCelula(sqlite3_stmt* st, int i, Celula& c) {
    sqlite3_value* valor = sqlite3_column_value(st, i);
    switch (sqlite3_value_type(valor)) {
    case SQLITE_INTEGER:
        c.tipo = Celula::Inteiro;
        c.i = sqlite3_value_int64(valor);
        break;
    case SQLITE_FLOAT:
        c.tipo = Celula::Real;
        c.d = sqlite3_value_double(valor);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        // The pointer is asked for before the length, so that the length belongs to the form just
        // fetched. SQLite's pointer holds good only until the statement moves on, hence the call
        // to guarda. A blob of zero length gives a null pointer with n at 0.
        bool texto = sqlite3_value_type(valor) == SQLITE_TEXT;
        const char* p = texto ? reinterpret_cast<const char*>(sqlite3_value_text(valor))
                              : static_cast<const char*>(sqlite3_value_blob(valor));
        const size_t n = size_t(sqlite3_value_bytes(valor));
        c.p = celulas.guarda(p, n);
        c.tamanho = quint32(n);
        c.tipo = texto ? Celula::Texto : Celula::Blob;
        break;
    }
    default:
        c.tipo = Celula::Nulo;
    }
}

// Describes the columns, then reads every row. The description is worked out when nomes is empty;
// on a Requery the copied Conjunto already has it, so only the rows are read anew, and types once
// decided for expression columns stay.
void Conjunto::carrega() {
    Comando cmd(*con, sql);
    cmd.liga(parametros);
    sqlite3_stmt* st = cmd.stmt();
    int total = sqlite3_column_count(st);
    // With usaRowid the statement's column 0 is the rowid and not a field, so field 0 is statement
    // column 1.
    int primeira = usaRowid ? 1 : 0;

    if (nomes.isEmpty()) {
        const Conexao::ComandoGuardado* guardado = cmd.guardado();
        // A description kept with the prepared statement serves again only under the same schema
        // generation, type and use of rowid. The type matters because the same SQL is read-only as
        // a snapshot and may be writable as a dynaset.
        if (const Conexao::DescricaoConsulta* d = guardado ? guardado->descricao.get() : nullptr;
            d && d->geracao == con->geracaoFormas && d->tipo == tipo && d->usaRowid == usaRowid) {
            nomes = d->nomes;
            indice = d->indice;
            info = d->info;
            origem = d->origem;
            tabelaOrigem = d->tabelaOrigem;
            tabelaBase = d->tabelaBase;
            atualizavel = d->atualizavel;
            colunasChave = d->colunasChave;
            // The pointer is shared, so record sets opened from the same statement reuse each
            // other's INSERT, UPDATE and DELETE texts.
            textos = d->textos;
            ncols = total - primeira;
        }
    }
    if (nomes.isEmpty()) {
        ncols = total - primeira;
        QStringList tabelas;
        QHash<QString, QHash<QString, int>> posicoes;
        bool expressao = false;
        // The description of the table the last column came from: the columns of one
        // table come together, mostly in its own order.
        QString tabelaAnterior;
        const QList<InfoCampo>* camposAnteriores = nullptr;
        for (int i = primeira; i < total; ++i) {
            QString nome = QString::fromUtf8(sqlite3_column_name(st, i));
            nomes << nome;
            if (!indice.contains(nome.toLower())) // the first column of a name wins
                indice.insert(nome.toLower(), int(nomes.size() - 1));
            // SQLite gives the real table and column behind an alias: SELECT n.id AS x FROM notas
            // n yields notas and id. Both are null for a computed column.
            const char* tab = sqlite3_column_table_name(st, i);
            const char* col = sqlite3_column_origin_name(st, i);
            InfoCampo c;
            if (tab && col) {
                QString t = QString::fromUtf8(tab);
                if (!tabelas.contains(t, Qt::CaseInsensitive))
                    tabelas << t;
                origem << QString::fromUtf8(col);
                tabelaOrigem << t;
                if (!camposAnteriores || t != tabelaAnterior) {
                    camposAnteriores = &con->camposDe(t);
                    tabelaAnterior = t;
                }
                const QList<InfoCampo>& campos = *camposAnteriores;
                // In a SELECT * of one table, column and field positions agree, so the name
                // matches at once. A reordered list or the later tables of a join fail the test
                // and go to the lookup by name.
                const qsizetype k = i - primeira;
                if (k < campos.size() && campos[k].nome == origem.last()) {
                    c = campos[k];
                } else {
                    // Each table's fields by name, built once per query: a wide table would
                    // otherwise cost a scan of its fields for every column.
                    QHash<QString, int>& posicao = posicoes[t.toLower()];
                    if (posicao.isEmpty())
                        for (int n = 0; n < campos.size(); ++n)
                            posicao.insert(campos[n].nome.toLower(), n);
                    // A column the table's fields do not include leaves c as it was default-made,
                    // with just the name set below.
                    const auto achado = posicao.constFind(origem.last().toLower());
                    if (achado != posicao.cend())
                        c = campos[*achado];
                }
            } else {
                // One computed column is enough to make the whole set read-only. Its empty entries
                // keep origem and tabelaOrigem in step with nomes.
                expressao = true;
                origem << QString();
                tabelaOrigem << QString();
                const char* decl = sqlite3_column_decltype(st, i);
                TipoDeclarado(decl ? QString::fromUtf8(decl) : QString(), c.tipo, c.tamanho);
                c.tipo = -1; // decided by the first value read
            }
            c.nome = nome;
            info << c;
        }
        // Each name also as the query gives it, for the column the lower-case one finds:
        // callers mostly name a field as its table does, and find it without lower-casing.
        for (const QString& nome : std::as_const(nomes))
            if (!indice.contains(nome))
                indice.insert(nome, indice.value(nome.toLower()));
        // Writing needs every column to come straight from one and the same table, for the texts
        // built later name a single table and use origem as its column list.
        if (tipo != dbOpenSnapshot && tabelas.size() == 1 && !expressao) {
            tabelaBase = tabelas.first();
            if (usaRowid) {
                atualizavel = true;
            } else {
                // A dynaset is updatable when its rows carry the whole key of their table.
                const QStringList& chave = con->chaveDe(tabelaBase);
                // A table without a key gives an empty list, and the set stays read-only, since
                // nothing would tell its rows apart.
                bool temChave = !chave.isEmpty();
                bool completa = true;
                for (const QString& nomeChave : chave) {
                    // colunasChave follows the key's order, not the query's: for the key (nota,
                    // item) and SELECT item, nota it becomes 1, 0. A key found in part leaves a
                    // partial list, which goes unused because AddNew, Edit and Delete check
                    // atualizavel first.
                    int achada = -1;
                    for (int i = 0; i < ncols; ++i)
                        if (origem[i].compare(nomeChave, Qt::CaseInsensitive) == 0)
                            achada = i;
                    if (achada < 0)
                        completa = false;
                    else
                        colunasChave << achada;
                }
                atualizavel = temChave && completa;
            }
        }
        textos = std::make_shared<TextosEscrita>();
        // Stored before any row is read, while expression columns still have type -1, so that each
        // later record set decides those types from its own rows.
        if (Conexao::ComandoGuardado* guardado = cmd.guardado())
            guardado->descricao = std::make_shared<const Conexao::DescricaoConsulta>(
                Conexao::DescricaoConsulta{nomes, indice, info, origem, tabelaOrigem, tabelaBase, atualizavel, colunasChave,
                                           textos, tipo, usaRowid, con->geracaoFormas});
    }

    // The copy Requery makes still holds the old rows, so cells, rowids and count must be emptied
    // before reading.
    celulas.limpa();
    rowids.clear();
    linhas = 0;
    while (cmd.passo()) {
        if (usaRowid)
            rowids.append(sqlite3_column_int64(st, 0));
        // Cells are appended in column order, one full row at a time; the index arithmetic in v
        // depends on it.
        for (int i = primeira; i < total; ++i)
            leCelula(st, i, celulas.acrescenta());
        ++linhas;
    }
    // One mark per row, 0 for a living row. It must grow along with linhas, as Update does for an
    // inserted row.
    excluida.assign(size_t(linhas), 0);
    // Outside a transaction the series is 0, which emDia takes as never up to date. The change
    // count is taken after the last row is read, so it describes the data as loaded.
    serie = con->nivel > 0 ? con->serieTransacao : 0;
    mudancas = sqlite3_total_changes64(con->h);
    linhasOriginais = linhas;
    excluidas = 0;
    ultimaModificada = -1;
    // An expression column takes its type from its first value that is not null: null, then 2.5,
    // gives dbDouble with size 8, and a count(*) gives dbLong with size 4. A column with no such
    // value, or one starting with text or a blob, becomes dbText with size 255.
    for (int i = 0; i < ncols; ++i) {
        if (info[i].tipo != -1)
            continue;
        info[i].tipo = dbText;
        for (long l = 0; l < linhas; ++l) {
            QVariant x = v(l, i);
            if (x.isNull())
                continue;
            info[i].tipo = x.typeId() == QMetaType::LongLong ? dbLong
                           : x.typeId() == QMetaType::Double ? dbDouble
                                                             : dbText;
            break;
        }
        info[i].tamanho = info[i].tipo == dbLong ? 4 : info[i].tipo == dbDouble ? 8 : 255;
    }
}

// The condition that finds one row, built at first use. Its question marks must stay in the order
// in which chaveDa lists the values.
const QString& Conjunto::onde() {
    QString& texto = textos->onde;
    if (texto.isEmpty()) {
        if (usaRowid) {
            texto = QStringLiteral("rowid = ?");
        } else {
            // IS and not = because a key part may be null, and in SQL = is not true for two nulls.
            // A key of nota and item gives "nota" IS ? AND "item" IS ?.
            QStringList partes;
            for (int i : std::as_const(colunasChave))
                partes << QStringLiteral("%1 IS ?").arg(Aspas(origem[i]));
            texto = partes.join(QStringLiteral(" AND "));
        }
    }
    return texto;
}

// Reads one row back from the table over its existing cells, so that values the table itself
// filled in or converted show up. params must suit the condition chosen: a rowid when porRowid is
// set, otherwise the values for onde.
void Conjunto::releLinha(long linha, bool porRowid, const QVariantList& params) {
    QString& texto = porRowid ? textos->releituraRowid : textos->releitura;
    if (texto.isEmpty()) {
        QStringList cols;
        for (const QString& o : std::as_const(origem))
            cols << Aspas(o);
        texto = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3")
                    .arg(cols.join(QStringLiteral(", ")), Aspas(tabelaBase), porRowid ? QStringLiteral("rowid = ?") : onde());
    }
    Comando cmd(*con, texto);
    cmd.liga(params);
    // The row can be missing even right after a write, for example when a trigger removed it.
    if (!cmd.passo())
        throw Erro(ErroMotor, QStringLiteral("A linha gravada em %1 não foi encontrada.").arg(tabelaBase));
    if (usaRowid)
        rowids[linha] = sqlite3_column_int64(cmd.stmt(), 0);
    // This SELECT begins with rowid whether or not usaRowid is set, so field i is statement column
    // i + 1 in both cases.
    for (int i = 0; i < ncols; ++i)
        leCelula(cmd.stmt(), i + 1, celulas[size_t(linha) * ncols + i]);
}

// The source may be a query or a bare table name: clientes opened as a dynaset becomes SELECT *
// FROM "clientes". A table-type set accepts just a name and finds its rows by rowid, so it can be
// written even when the table has no key.
Recordset Banco::OpenRecordset(const QString& fonte, TipoRecordset tipo, const QVariantList& parametros) {
    if (!c_)
        throw Erro(ErroFechado, QStringLiteral("O banco de dados está fechado."));
    c_->pronta();
    auto conj = std::make_shared<Conjunto>(c_);
    conj->tipo = tipo;
    conj->parametros = parametros;
    QString texto = fonte.trimmed();
    const QStringView inicio = InicioDoComando(texto);
    bool ehConsulta = inicio.startsWith(QLatin1String("select"), Qt::CaseInsensitive) ||
                      inicio.startsWith(QLatin1String("with"), Qt::CaseInsensitive) ||
                      inicio.startsWith(QLatin1String("pragma"), Qt::CaseInsensitive);
    if (tipo == dbOpenTable) {
        if (ehConsulta)
            throw Erro(ErroMotor, QStringLiteral("Um conjunto do tipo tabela recebe o nome de uma tabela."));
        c_->camposDe(texto); // throws when there is no such table
        conj->usaRowid = true;
        conj->sql = QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(Aspas(texto));
    } else if (ehConsulta) {
        conj->sql = texto;
    } else {
        // Called for its error alone, so that a wrong name fails here with the connection's own
        // message before any SQL is run.
        c_->camposDe(texto);
        conj->sql = QStringLiteral("SELECT * FROM %1").arg(Aspas(texto));
    }
    conj->carrega();
    Recordset rs;
    rs.conj_ = conj;
    // Starts on the first row, which counts as visited. With no rows the record set keeps its
    // default position.
    if (conj->linhas > 0) {
        rs.pos_ = 0;
        rs.eof_ = rs.bof_ = false;
        rs.visita(0);
    }
    return rs;
}

// ---------------------------------------------------------------- record set

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
// The shared pointer leaves the source empty, so a record set that was moved from reports itself
// closed.
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

bool Recordset::Aberto() const { return conj_ != nullptr; }
int Recordset::Tipo() const { return conj_ ? conj_->tipo : 0; }
bool Recordset::Updatable() const { return conj_ && conj_->atualizavel; }

// Closing the connection also closes its record sets in effect, even though their rows are still
// in memory.
void Recordset::exigeAberto() const {
    if (!conj_ || !conj_->con || !conj_->con->aberta())
        throw Erro(ErroFechado, QStringLiteral("O conjunto de registros está fechado."));
}

// The mark is looked up last, once pos_ is known to be in range. After Delete the cursor still
// stands on the marked row, so this throws until it is moved.
void Recordset::exigeAtual() const {
    exigeAberto();
    if (eof_ || bof_ || pos_ < 0 || pos_ >= conj_->linhas || conj_->excluida[pos_])
        throw Erro(ErroSemRegistroAtual, QStringLiteral("Não há registro atual."));
}

// Keeps the furthest row reached, from which RecordCount works; moving back does not lower it.
void Recordset::visita(long pos) {
    if (pos > maiorVisitado_)
        maiorVisitado_ = pos;
}

bool Recordset::Eof() const {
    exigeAberto();
    return eof_;
}

bool Recordset::Bof() const {
    exigeAberto();
    return bof_;
}

// Until the end has been reached, a dynaset or snapshot counts the living rows visited so far plus
// those added. Of 100 rows, with rows 0 to 9 visited, row 3 deleted and two added, it gives 9 + 2
// = 11. A table-type set gives the full count at once, and so does an empty result, where -1 >= 0
// - 1 holds.
long Recordset::RecordCount() const {
    exigeAberto();
    const Conjunto& c = *conj_;
    long vivas = c.linhas - c.excluidas;
    if (c.tipo == dbOpenTable || maiorVisitado_ >= c.linhasOriginais - 1)
        return vivas;
    long n = 0;
    for (long i = 0; i <= maiorVisitado_; ++i)
        n += c.excluida[i] ? 0 : 1;
    for (long i = c.linhasOriginais; i < c.linhas; ++i) // rows added since the query ran
        n += c.excluida[i] ? 0 : 1;
    return n;
}

// Throws when no edit is open, which is why the other methods test modo_ before calling it.
// Dropping the buffer is enough, as the row's cells are not touched before Update.
void Recordset::CancelUpdate() {
    exigeAberto();
    if (modo_ == dbEditNone)
        throw Erro(ErroSemEdicao, QStringLiteral("Atualizar ou cancelar sem Incluir ou Editar."));
    modo_ = dbEditNone;
    buffer_.clear();
    alterado_.clear();
}

// The edit is dropped before the search, so it is gone even when no living row remains and this
// throws.
void Recordset::MoveFirst() {
    exigeAberto();
    if (modo_ != dbEditNone)
        CancelUpdate();
    for (long i = 0; i < conj_->linhas; ++i)
        if (!conj_->excluida[i]) {
            pos_ = i;
            eof_ = bof_ = false;
            visita(i);
            return;
        }
    throw Erro(ErroSemRegistroAtual, QStringLiteral("Não há registro atual."));
}

void Recordset::MoveLast() {
    exigeAberto();
    if (modo_ != dbEditNone)
        CancelUpdate();
    for (long i = conj_->linhas - 1; i >= 0; --i)
        if (!conj_->excluida[i]) {
            pos_ = i;
            eof_ = bof_ = false;
            // Needed when the last rows are deleted: with row 4 of 5 deleted the cursor lands on
            // row 3, and visita alone would leave RecordCount short of its full count.
            maiorVisitado_ = std::max(maiorVisitado_, conj_->linhasOriginais - 1);
            visita(i);
            return;
        }
    throw Erro(ErroSemRegistroAtual, QStringLiteral("Não há registro atual."));
}

// Stepping past the last row is not an error; it sets eof_. The next call throws. Deleted rows are
// skipped, and from before the first row, where pos_ is -1, the search begins at row 0.
void Recordset::MoveNext() {
    exigeAberto();
    if (eof_)
        throw Erro(ErroSemRegistroAtual, QStringLiteral("Não há registro atual."));
    if (modo_ != dbEditNone)
        CancelUpdate();
    long i = pos_ + 1;
    while (i < conj_->linhas && conj_->excluida[i])
        ++i;
    bof_ = false;
    if (i >= conj_->linhas) {
        // Just past the last row, so that MovePrevious comes back to the last one.
        pos_ = conj_->linhas;
        eof_ = true;
        maiorVisitado_ = std::max(maiorVisitado_, conj_->linhasOriginais - 1);
        return;
    }
    pos_ = i;
    visita(i);
}

// The mirror of MoveNext, with bof_ as its end. It has no need of visita, because a step back
// cannot raise the furthest row reached.
void Recordset::MovePrevious() {
    exigeAberto();
    if (bof_)
        throw Erro(ErroSemRegistroAtual, QStringLiteral("Não há registro atual."));
    if (modo_ != dbEditNone)
        CancelUpdate();
    long i = std::min(pos_, conj_->linhas) - 1;
    while (i >= 0 && conj_->excluida[i])
        --i;
    eof_ = false;
    if (i < 0) {
        pos_ = -1;
        bof_ = true;
        return;
    }
    pos_ = i;
}

// Counts living rows only: of rows 0 to 4 with row 1 deleted, the cursor on row 3 is at position
// 2. Gives -1 when there is no current row, instead of throwing.
long Recordset::AbsolutePosition() const {
    exigeAberto();
    if (eof_ || bof_ || pos_ < 0 || pos_ >= conj_->linhas || conj_->excluida[pos_])
        return -1;
    if (conj_->excluidas == 0)
        return pos_;
    long n = 0;
    for (long i = 0; i < pos_; ++i)
        n += conj_->excluida[i] ? 0 : 1;
    return n;
}

// The inverse of AbsolutePosition: with row 1 deleted, position 2 leads to row 3. The edit is
// dropped once the row is found, so a position out of range, or a negative one, throws with cursor
// and edit unchanged.
void Recordset::SetAbsolutePosition(long posicao) {
    exigeAberto();
    long n = 0;
    for (long i = 0; i < conj_->linhas; ++i) {
        if (conj_->excluida[i])
            continue;
        if (n == posicao) {
            if (modo_ != dbEditNone)
                CancelUpdate();
            pos_ = i;
            eof_ = bof_ = false;
            visita(i);
            return;
        }
        ++n;
    }
    throw Erro(ErroSemRegistroAtual, QStringLiteral("Não há registro na posição %1.").arg(posicao));
}

// The clone has its own cursor and edit buffer but the same rows, so what either one writes or
// deletes shows in the other. It starts on the first living row, not on this one's position.
Recordset Recordset::Clone() const {
    exigeAberto();
    Recordset r;
    r.conj_ = conj_;
    for (long i = 0; i < conj_->linhas; ++i)
        if (!conj_->excluida[i]) {
            r.pos_ = i;
            r.eof_ = r.bof_ = false;
            r.visita(i);
            break;
        }
    return r;
}

// Searches from the first row, wherever the cursor is. SQLite judges the criteria, but on the
// values held in memory and not on the table. When nothing matches, the position and any open edit
// stay as they were, and NoMatch tells.
void Recordset::FindFirst(const QString& criterio, const QVariantList& parametros) {
    exigeAberto();
    const Conjunto& c = *conj_;
    // Each row's values are bound to a statement that judges the criteria; only the
    // fields whose names the criteria's text holds (a field it may name) are bound.
    QStringList colunas;
    QList<int> usadas;
    // A plain test on the text, which may take in too much: idade > 30 also binds a field named
    // id. That costs a binding and changes no result.
    for (int i = 0; i < c.ncols; ++i)
        if (criterio.contains(c.nomes[i], Qt::CaseInsensitive)) {
            usadas << i;
            colunas << QStringLiteral("?%1 AS %2").arg(usadas.size()).arg(Aspas(c.nomes[i]));
        }
    const int n = int(usadas.size());
    // The fields come first in the text so that a bare ? of the caller's takes the next number.
    // For nome = ? it reads SELECT 1 FROM (SELECT ?1 AS "nome") WHERE (nome = ?), where the
    // caller's value is parameter 2, that is n + 1.
    const QString texto = n == 0 ? QStringLiteral("SELECT 1 WHERE (%1)").arg(criterio)
                                 : QStringLiteral("SELECT 1 FROM (SELECT %1) WHERE (%2)")
                                       .arg(colunas.join(QStringLiteral(", ")), criterio);
    Comando cmd(*c.con, texto);
    for (int k = 0; k < parametros.size(); ++k)
        cmd.liga(n + 1 + k, parametros[k]);
    // SQLite reads an unbound parameter as null, so a missing one would quietly match nothing
    // instead of failing.
    if (sqlite3_bind_parameter_count(cmd.stmt()) != n + parametros.size())
        throw Erro(ErroMotor, QStringLiteral("O critério espera outro número de parâmetros: %1").arg(criterio));
    for (long l = 0; l < c.linhas; ++l) {
        if (c.excluida[l])
            continue;
        for (int k = 0; k < n; ++k)
            cmd.liga(k + 1, c.v(l, usadas[k]));
        bool achou = cmd.passo();
        // A statement must be reset before it is bound again. Reset keeps the bindings, so the
        // caller's parameters, bound once above, hold for all rows.
        sqlite3_reset(cmd.stmt());
        if (achou) {
            if (modo_ != dbEditNone)
                CancelUpdate();
            noMatch_ = false;
            pos_ = l;
            eof_ = bof_ = false;
            visita(l);
            return;
        }
    }
    noMatch_ = true;
}

bool Recordset::NoMatch() const { return noMatch_; }

static void ExigeAtualizavel(const Conjunto& c) {
    if (!c.atualizavel)
        throw Erro(ErroSomenteLeitura, QStringLiteral("O conjunto de registros não pode ser atualizado."));
}

// Prepares a new row in the buffer; the table and the rows in memory stay as they are until
// Update. It needs no current row, so it works on an empty set as well.
void Recordset::AddNew() {
    exigeAberto();
    ExigeAtualizavel(*conj_);
    if (modo_ != dbEditNone)
        CancelUpdate();
    const Conjunto& c = *conj_;
    buffer_ = QList<QVariant>(c.ncols);
    alterado_ = QList<bool>(c.ncols, false);
    for (int i = 0; i < c.ncols; ++i) {
        const InfoCampo& f = c.info[i];
        if (f.autoNumero) {
            // The key the table would give the new row, known at once as callers expect;
            // worked out once a transaction, then carried along by the connection.
            qint64 proxima = 0;
            if (!c.con->chaveGuardada(c.tabelaBase, proxima)) {
                // Takes the higher of the table's sequence and its highest key, so that the
                // numbers of deleted rows are not given again: with seq 7 and highest key 5 the
                // next is 8, and an empty table that has no sequence yet gives 1.
                proxima = Banco(c.con)
                              .Valor(QStringLiteral("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = ?), 0), "
                                                    "coalesce((SELECT max(%1) FROM %2), 0)) + 1")
                                         .arg(Aspas(c.origem[i]), Aspas(c.tabelaBase)),
                                     {c.tabelaBase})
                              .toLongLong();
                c.con->guardaChave(c.tabelaBase, proxima);
            }
            buffer_[i] = QVariant(proxima);
            alterado_[i] = true;
        } else if (!f.padrao.isNull()) {
            // Marked as changed so that the INSERT carries it. A field without a default known
            // here stays unmarked and is left out, for the table to fill in.
            buffer_[i] = f.padrao;
            alterado_[i] = true;
        }
    }
    modo_ = dbEditAdd;
}

// Copies the row into the buffer with no field marked, so Update writes just those set afterwards,
// and cancelling leaves the row's cells alone.
void Recordset::Edit() {
    exigeAtual();
    ExigeAtualizavel(*conj_);
    if (modo_ != dbEditNone)
        CancelUpdate();
    buffer_ = QList<QVariant>(conj_->ncols);
    for (int i = 0; i < conj_->ncols; ++i)
        buffer_[i] = conj_->v(pos_, i);
    alterado_ = QList<bool>(conj_->ncols, false);
    modo_ = dbEditInProgress;
}

namespace {

// What the table keeps of a value bound to a column of the affinity (as SQLite names
// them: 'T'ext, 'I'nteger, 'N'umeric, 'R'eal, 'B'lob, the last converting nothing),
// that is, the value the row gives when read again. False when that cannot be told
// without reading it: a text a numeric column may turn into a number, a real number
// a text column writes in a form of its own, a kind of value bound as text.
bool ComoGuardado(const QVariant& v, char afinidade, QVariant& guardado) {
    if (afinidade == '?') // a column the table's description does not name
        return false;
    if (v.isNull()) {
        guardado = QVariant();
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::QByteArray: // a blob is kept as it is
        guardado = v;
        return true;
    case QMetaType::QString: {
        guardado = v;
        if (afinidade == 'T' || afinidade == 'B')
            return true;
        // A text holding anything but what a number is written with stays a text.
        const QString& texto = *static_cast<const QString*>(v.constData());
        // So "12,5" stays a text because of the comma, while "1e5" or " 12 " may be turned into a
        // number and has to be read again.
        for (const QChar ch : texto)
            if (!((ch >= u'0' && ch <= u'9') || ch == u'.' || ch == u'+' || ch == u'-' || ch == u'e' ||
                  ch == u'E' || ch.unicode() <= u' '))
                return true;
        return texto.isEmpty(); // else it may read as a number
    }
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qint64 i = v.toLongLong();
        // The integer 42 is kept as "42" in a text column and as 42.0 in a real one.
        guardado = afinidade == 'T' ? QVariant(QString::number(i)) : afinidade == 'R' ? QVariant(double(i)) : QVariant(i);
        return true;
    }
    case QMetaType::Double: {
        const double d = *static_cast<const double*>(v.constData());
        // SQLite stores NaN as null, and a negative zero may lose its sign, so such values are
        // left to a reading of the row.
        if (afinidade == 'T' || !std::isfinite(d) || (d == 0 && std::signbit(d)))
            return false;
        if (afinidade == 'I' || afinidade == 'N') { // a whole number is kept as an integer
            // Below this limit the conversion to qint64 is exact: 3.0 becomes the integer 3 and
            // 3.5 stays real. Larger values are read again rather than foretold.
            if (std::fabs(d) >= 1e15)
                return false;
            guardado = d == std::trunc(d) ? QVariant(qint64(d)) : QVariant(d);
            return true;
        }
        guardado = v;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// Fills the row's cells from the values just written, which saves a SELECT. Returns false whenever
// the table may hold something else, and the caller then has to call releLinha.
bool Conjunto::preencheLinha(long linha, const QList<QVariant>& valores, const QList<bool>& escritos, bool inclusao) {
    // A trigger may change the row after it is written, so the buffer would no longer tell what it
    // holds.
    if (con->temGatilhosDeEscrita())
        return false;
    // How each column converts what it stores, worked out once and kept with the texts. campos and
    // daTabela run in parallel, so the index found in one serves the other; a column found in
    // neither gets '?', which makes ComoGuardado refuse it.
    QList<Conexao::ComoGrava>& gravacao = textos->gravacao;
    if (gravacao.isEmpty()) {
        const QList<InfoCampo>& campos = con->camposDe(tabelaBase);
        const QList<Conexao::ComoGrava>& daTabela = con->gravacaoDe(tabelaBase);
        for (int i = 0; i < ncols; ++i) {
            qsizetype k = 0;
            while (k < campos.size() && campos[k].nome.compare(origem[i], Qt::CaseInsensitive) != 0)
                ++k;
            gravacao.append(k < campos.size() ? daTabela[k] : Conexao::ComoGrava{'?', true});
        }
    }
    // On false the row is read again whole, so the cells filled so far do not matter.
    for (int i = 0; i < ncols; ++i) {
        const InfoCampo& f = info[i];
        const Conexao::ComoGrava& g = gravacao[i];
        QVariant guardado;
        if (escritos[i]) {
            // A key left empty may be numbered by the table; a key changed may move the rowid.
            if (!ComoGuardado(valores[i], g.afinidade, guardado) || (f.chave && (guardado.isNull() || (!inclusao && usaRowid))))
                return false;
        } else if (!inclusao) {
            continue; // as it was
        } else if (g.padraoCalculado || !f.padrao.isNull() || f.chave) {
            return false; // the table fills it in
        }
        // On an insertion a field that was not written, has no default and is not in the key
        // arrives here with guardado empty, and so becomes null.
        define(linha, i, guardado);
    }
    return true;
}

// True while the rows in memory still match the table: loaded in the transaction still open, with
// no change counted since. The count covers this connection alone, so outside a transaction
// another connection's writes would go unnoticed, and the answer is no.
bool Conjunto::emDia() const {
    return serie != 0 && serie == con->serieTransacao && con->nivel > 0 && sqlite3_total_changes64(con->h) == mudancas;
}

// The set's own write raises the count, which is then taken as the new mark. If the rows were
// already out of date, -1 matches no count, so emDia stays false until the rows are loaded again.
// Ask emDia before the write and pass its answer here.
void Conjunto::escreveu(bool estavaEmDia) { mudancas = estavaEmDia ? sqlite3_total_changes64(con->h) : -1; }

// The values for onde, in the same order, taken from the cells, so they are the key as last read
// and not one being edited.
QVariantList Conjunto::chaveDa(long linha) const {
    QVariantList chave;
    if (usaRowid)
        chave << rowids[linha];
    else
        for (int i : std::as_const(colunasChave))
            chave << v(linha, i);
    return chave;
}

// Writes the marked fields, then brings the row in memory into line. The mode and buffer are
// cleared at the very end, so when the write throws the edit stays open and the caller may correct
// a value and try again. The cursor does not move, not even to an inserted row.
void Recordset::Update() {
    exigeAberto();
    if (modo_ == dbEditNone)
        throw Erro(ErroSemEdicao, QStringLiteral("Atualizar ou cancelar sem Incluir ou Editar."));
    Conjunto& c = *conj_;
    Conexao& con = *c.con;
    TextosEscrita& t = *c.textos;
    // The texts are built once for each set of fields written, the values bound as they
    // stand in the buffer.
    const auto colunas = [&](const QString& depois) {
        QStringList lista;
        for (int i = 0; i < c.ncols; ++i)
            if (alterado_[i])
                lista << Aspas(c.origem[i]) + depois;
        return lista.join(QStringLiteral(", "));
    };
    qint64 rowid = 0; // the row inserted, read before its commit (which may open the connection again)
    // Binds the marked fields in column order, then the values in depois, as the texts place them.
    // With fields 1 and 3 marked and rowid 7, the UPDATE gets their two values as parameters 1 and
    // 2, and 7 as parameter 3.
    const auto escreve = [&](const QString& sql, const QVariantList& depois) {
        con.exigeTransacaoViva();
        Comando cmd(con, sql);
        int k = 1;
        for (int i = 0; i < c.ncols; ++i)
            if (alterado_[i])
                cmd.liga(k++, buffer_[i]);
        for (const QVariant& v : depois)
            cmd.liga(k++, v);
        return Banco::Escreve(c.con, sql, [&] {
            while (cmd.passo()) {
            }
            rowid = sqlite3_last_insert_rowid(con.h);
            return qint64(sqlite3_changes64(con.h));
        });
    };
    const bool algum = alterado_.contains(true);
    // Must be asked before the write, which itself moves the change count.
    const bool emDia = c.emDia();
    if (modo_ == dbEditAdd) {
        // The values the caller set were checked as they were set; the defaults not yet.
        for (int i = 0; i < c.ncols; ++i)
            if (alterado_[i])
                ExigeLargura(c.info[i], buffer_[i]);
        // The text fits one set of marked fields, so it is built again when the set differs from
        // the one it was made for.
        if (t.insercao.isEmpty() || t.camposInsercao != alterado_) {
            QString marcas = QStringLiteral("?");
            // One question mark, then one more for each further field: three marked fields give ?,
            // ?, ?. With no field marked the text goes unused, as SQL has no INSERT with an empty
            // column list and DEFAULT VALUES takes its place.
            marcas += QStringLiteral(", ?").repeated(qMax(0, int(alterado_.count(true)) - 1));
            t.insercao = algum ? QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Aspas(c.tabelaBase), colunas({}), marcas)
                               : QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Aspas(c.tabelaBase));
            t.camposInsercao = alterado_;
        }
        escreve(t.insercao, {});
        c.escreveu(emDia);
        // The cells, rowid and mark of the new row must exist before it is filled, because
        // preencheLinha and releLinha write over existing cells.
        long linha = c.linhas;
        for (int i = 0; i < c.ncols; ++i)
            c.celulas.acrescenta().tipo = Celula::Nulo;
        if (c.usaRowid)
            c.rowids.append(rowid);
        c.excluida.push_back(0);
        ++c.linhas;
        if (!c.preencheLinha(linha, buffer_, alterado_, true))
            c.releLinha(linha, true, {rowid});
        c.ultimaModificada = linha;
    } else {
        // An edit in which no field was set writes nothing, yet still counts as the last one
        // modified.
        if (algum) {
            if (t.atualizacao.isEmpty() || t.camposAtualizacao != alterado_) {
                t.atualizacao = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                    .arg(Aspas(c.tabelaBase), colunas(QStringLiteral(" = ?")), c.onde());
                t.camposAtualizacao = alterado_;
            }
            // Taken before any cell changes, since the WHERE must find the row by the key it has
            // in the table now.
            QVariantList chave = c.chaveDa(pos_);
            if (escreve(t.atualizacao, chave) == 0)
                throw Erro(ErroSemRegistroAtual, QStringLiteral("O registro foi excluído por outra operação."));
            c.escreveu(emDia);
            if (!c.usaRowid) { // the key may have changed: find the row by its new key
                chave.clear();
                // With the key (5, 1) and the second part set to 2, the row is looked for as (5,
                // 2).
                for (int i : std::as_const(c.colunasChave))
                    chave << (alterado_[i] ? buffer_[i] : c.v(pos_, i));
            }
            // The row's other fields are as read while nothing else wrote since.
            if (!emDia || !c.preencheLinha(pos_, buffer_, alterado_, false))
                c.releLinha(pos_, false, chave);
        }
        c.ultimaModificada = pos_;
    }
    modo_ = dbEditNone;
    buffer_.clear();
    alterado_.clear();
}

int Recordset::EditMode() const { return modo_; }

// The row is marked, not removed, so the indexes held by clones and bookmarks stay right. The mark
// comes after the DELETE, so a statement that throws leaves the row alive in memory.
void Recordset::Delete() {
    exigeAtual();
    ExigeAtualizavel(*conj_);
    if (modo_ != dbEditNone)
        CancelUpdate();
    Conjunto& c = *conj_;
    QString& texto = c.textos->exclusao;
    if (texto.isEmpty())
        texto = QStringLiteral("DELETE FROM %1 WHERE %2").arg(Aspas(c.tabelaBase), c.onde());
    const bool emDia = c.emDia();
    Banco(c.con).Execute(texto, c.chaveDa(pos_));
    c.escreveu(emDia);
    c.excluida[pos_] = 1;
    ++c.excluidas;
}

// Gives up this record set's share; clones keep the rows and go on working. Closing twice does no
// harm.
void Recordset::Close() {
    conj_.reset();
    pos_ = -1;
    eof_ = bof_ = true;
    modo_ = dbEditNone;
    buffer_.clear();
    alterado_.clear();
}

void Recordset::Requery() {
    exigeAberto();
    if (modo_ != dbEditNone)
        CancelUpdate();
    // Clones keep the rows they had; this record set gets fresh ones.
    auto novo = std::make_shared<Conjunto>(*conj_);
    // Runs on the copy before conj_ is replaced, so if the query fails this record set still has
    // its old rows, though an open edit is already dropped.
    novo->carrega();
    conj_ = novo;
    maiorVisitado_ = -1;
    noMatch_ = false;
    if (novo->linhas > 0) {
        pos_ = 0;
        eof_ = bof_ = false;
        visita(0);
    } else {
        pos_ = -1;
        eof_ = bof_ = true;
    }
}

// The bookmark is the row's index, which deletions and additions do not shift. Clones can use it
// too, as they share the rows, but after Requery the same number may mean another row.
long Recordset::Bookmark() const {
    exigeAtual();
    return pos_;
}

void Recordset::SetBookmark(long marca) {
    exigeAberto();
    // The range is checked before the mark is looked up, and a deleted row's bookmark is refused.
    if (marca < 0 || marca >= conj_->linhas || conj_->excluida[marca])
        throw Erro(ErroMarcaInvalida, QStringLiteral("Marcador inválido."));
    if (modo_ != dbEditNone)
        CancelUpdate();
    pos_ = marca;
    eof_ = bof_ = false;
    visita(marca);
}

// Gives -1 until something is added or edited. SetBookmark takes the result, which is how a caller
// reaches a row just added, also from a clone.
long Recordset::LastModified() const {
    exigeAberto();
    return conj_->ultimaModificada;
}

int Recordset::FieldCount() const {
    exigeAberto();
    return conj_->ncols;
}

// Gives -1 for an unknown name. Of several columns with the same name the first is found.
int Recordset::IndiceCampo(const QString& nome) const {
    exigeAberto();
    // The name as given first (as the query named it, most often), then in lower case.
    auto it = conj_->indice.constFind(nome);
    if (it == conj_->indice.constEnd())
        it = conj_->indice.constFind(nome.toLower());
    return it == conj_->indice.constEnd() ? -1 : it.value();
}

// The cast to unsigned lets one comparison reject negatives as well: -1 becomes 4294967295, above
// any column count. The Campo returned points at this record set, which must outlive it and not be
// moved meanwhile.
Campo Recordset::Fields(int indice) {
    // The common case first, in one test: an open record set and a field it has. The
    // rest apart, so that the common case costs no more than its test.
    if (const Conjunto* c = conj_.get(); c && c->con->aberta() && unsigned(indice) < unsigned(c->ncols)) [[likely]]
        return Campo(this, indice);
    return [this, indice]() __attribute__((noinline, cold)) {
        exigeAberto();
        if (indice < 0 || indice >= conj_->ncols)
            throw Erro(ErroItemNaoEncontrado, QStringLiteral("Não há campo na posição %1.").arg(indice));
        return Campo(this, indice);
    }();
}

Campo Recordset::Fields(const QString& nome) {
    int i = IndiceCampo(nome);
    if (i < 0)
        throw Erro(ErroItemNaoEncontrado, QStringLiteral("Item não encontrado nesta coleção: %1.").arg(nome));
    return Campo(this, i);
}

QVariant Recordset::valorAtual(int i) const {
    // A field of the current row, outside an edit: the checks of exigeAtual in one,
    // the rest apart.
    if (const Conjunto* c = conj_.get(); modo_ == dbEditNone && c && c->con->aberta() && !eof_ && !bof_ && pos_ >= 0 &&
                                          pos_ < c->linhas && !c->excluida[size_t(pos_)]) [[likely]]
        return c->v(pos_, i);
    return [this, i]() __attribute__((noinline, cold)) {
        // During an edit the buffer answers, so the caller sees what it has set so far. No current
        // row is asked for, because after AddNew there may be none.
        if (modo_ != dbEditNone)
            return buffer_[i];
        exigeAtual();
        return conj_->v(pos_, i);
    }();
}

// Puts a value into the buffer, converted to suit the field, and marks it for Update. Neither the
// table nor the row in memory changes here. Null is accepted for any field at this point.
void Recordset::defineValor(int i, const QVariant& valor) {
    exigeAberto();
    if (modo_ == dbEditNone)
        throw Erro(ErroSemEdicao, QStringLiteral("Atualizar ou cancelar sem Incluir ou Editar."));
    const InfoCampo& f = conj_->info[i];
    QVariant v = valor;
    if (!v.isNull()) {
        // For a numeric field " 12 " becomes 12, a blank text becomes null, true becomes 1, and
        // "abc" throws. Other kinds, such as a double or a byte array, pass as they are.
        if (Numerico(f.tipo)) {
            if (v.typeId() == QMetaType::QString) {
                QVariant n;
                if (v.toString().trimmed().isEmpty())
                    v = QVariant();
                else if (NumeroTexto(v.toString(), n))
                    v = n;
                else
                    throw Erro(ErroTipoIncompativel, QStringLiteral("Erro de conversão de tipo de dados no campo %1: '%2'.")
                                                         .arg(f.nome, v.toString()));
            } else if (v.typeId() == QMetaType::Bool) {
                v = QVariant(qint64(v.toBool() ? 1 : 0));
            }
        } else {
            // A number set on a text field is turned into text first, 42 into "42", so that the
            // width check judges what will be stored.
            if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray)
                v = QVariant(v.toString());
            ExigeLargura(f, v);
        }
    }
    buffer_[i] = v;
    // Marked even if the value equals the old one, so Update writes the field all the same.
    alterado_[i] = true;
}

// ---------------------------------------------------------------- fields

QString Campo::Name() const { return rs_->conj_->nomes[i_]; }
// Needs AddNew or Edit first, otherwise defineValor throws.
void Campo::SetValue(const QVariant& v) { rs_->defineValor(i_, v); }
int Campo::Type() const { return rs_->conj_->info[i_].tipo; }
int Campo::Size() const { return rs_->conj_->info[i_].tamanho; }

int Campo::Attributes() const {
    const InfoCampo& f = rs_->conj_->info[i_];
    int a = f.atributos();
    // The table may allow changes to the field while this query does not, so the flag is cleared
    // for a read-only set.
    if (!rs_->conj_->atualizavel)
        a &= ~dbUpdatableField;
    return a;
}

QString Campo::Properties(const QString& nome) const {
    const Conjunto& c = *rs_->conj_;
    QString tabela = c.tabelaOrigem[i_];
    // Properties belong to the table's own field, so the name behind an alias is used. A computed
    // column has no such name and is looked up by the query's name with an empty table.
    QString campo = c.origem[i_].isEmpty() ? c.nomes[i_] : c.origem[i_];
    auto p = Banco(c.con).Propriedade(tabela, campo, nome);
    if (!p)
        throw Erro(ErroPropriedadeAusente, QStringLiteral("Propriedade não encontrada: %1.%2.%3.").arg(tabela, campo, nome));
    return *p;
}

} // namespace db
