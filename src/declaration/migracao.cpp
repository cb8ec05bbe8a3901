/*
 * Carries a declaration's stored rows over to a new declaration whose options may differ.
 * Altera_Opcoes_Declaracao drives it in one transaction: it empties the groups that no longer fit,
 * opens the new declaration, then copies or creates each sheet in its list. The copying functions
 * rest on CopiaLinhas, which duplicates rows inside one table under a new owner, and tables with
 * dependent rows are copied parent by parent so the children can take the new key. Order matters,
 * since the copies read the source's rows and the establishments take their period from the open
 * declaration, Declaracao_Atual.
 */
#include "declaration/migracao.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "data/marcadores.h"
#include "declaration/criacao.h"
#include "declaration/perfil.h"
#include "shell/registros.h"

#include <QMap>
#include <QSet>

namespace {

// Compares whole texts, so "1" doesn't match "11" and "06" doesn't match "6".
bool Em(const QString& v, std::initializer_list<const char*> lista) {
    for (const char* x : lista)
        if (v == QLatin1String(x))
            return true;
    return false;
}

// The sheet number is the index itself and isn't checked, so callers must pass a number the table
// list covers.
QString Tabela(int ficha) {
    return TabelasPorFicha[size_t(ficha)];
}

// Appends to the table a copy of each of its rows that the condition selects: the
// columns at the positions of fixos (0-based) take the given values, the positions of
// omitidos (auto-number keys) are left to the database, every other column takes the
// source row's value at the same position. Returns the rows appended.
qint64 CopiaLinhas(const QString& tabela, const QMap<int, QVariant>& fixos, const QSet<int>& omitidos,
                   const QString& onde, const QVariantList& parametrosOnde) {
    const QStringList campos = Nomes_Campos(tabela);
    // For columns A, B, C, D with fixos {0: 9} and omitidos {1}, the statement becomes "Insert
    // into T (A,C,D) Select ?,C,D from T". Both lists must grow together, as a column takes the
    // value at the same place in the other.
    QStringList destino, origem;
    QVariantList parametros;
    for (int i = 0; i < campos.size(); ++i) {
        if (omitidos.contains(i))
            continue;
        destino << campos[i];
        if (fixos.contains(i)) {
            origem << QStringLiteral("?");
            parametros << fixos.value(i);
        } else {
            origem << campos[i];
        }
    }
    // Placeholders are filled from left to right, and those of the Select list come before those
    // of the Where, so the condition's values must be appended last.
    parametros << parametrosOnde;
    return Banco_Dados.Execute(QStringLiteral("Insert into %1 (%2) Select %3 from %1 Where %4")
                                   .arg(tabela, destino.join(QLatin1Char(',')),
                                        origem.join(QLatin1Char(',')), onde),
                               parametros);
}

// Throws instead of returning -1: as a key of fixos, -1 would match no column and the source's
// value would be copied unnoticed.
int Indice(const QString& tabela, const char* campo) {
    const QStringList campos = Nomes_Campos(tabela);
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
            return i;
    throw db::Erro(db::ErroItemNaoEncontrado,
                   QStringLiteral("Campo %1 ausente da tabela %2.").arg(QLatin1String(campo), tabela));
}

// One period and column of a generic sheet: the source rows copied under the new id,
// or the blank row when the source has none.
void CopiaPeriodo(const QString& ficha, const QString& tabela, const char* campoPeriodo, int periodo,
                  int coluna, qint32 origem, qint32 nova, QMap<int, QVariant> fixos) {
    QStringList condicoes;
    QVariantList parametros;
    // The condition is built from the table's own keys, so the same code serves tables with and
    // without In_Ficha or In_Coluna. A key column not named here adds no condition.
    for (const QString& c : Chaves_Tabela(tabela)) {
        if (c.compare(QLatin1String("In_Declaracao"), Qt::CaseInsensitive) == 0) {
            condicoes << QStringLiteral("In_Declaracao = ?");
            parametros << origem;
        } else if (c.compare(QLatin1String("In_Ficha"), Qt::CaseInsensitive) == 0) {
            condicoes << QStringLiteral("In_Ficha = ?");
            parametros << ficha;
        } else if (c.compare(QLatin1String(campoPeriodo), Qt::CaseInsensitive) == 0) {
            condicoes << c + QStringLiteral(" = ?");
            parametros << periodo;
        } else if (c.compare(QLatin1String("In_Coluna"), Qt::CaseInsensitive) == 0) {
            condicoes << QStringLiteral("In_Coluna = ?");
            parametros << coluna;
        }
    }
    // The source's number selects the rows and the new one replaces it in the copy. fixos was
    // passed by value, so the caller's map stays as it was.
    fixos.insert(Indice(tabela, "In_Declaracao"), nova);
    // No row copied means that the source lacks this period or had it deleted earlier in the run;
    // the blank row keeps the new sheet complete.
    if (CopiaLinhas(tabela, fixos, {}, condicoes.join(QStringLiteral(" And ")), parametros) == 0)
        Insere_Registro_Branco(ficha, tabela, periodo, coluna);
}

} // namespace

// ---- deleting

void Exclui_Declaracao_Id(qint32 id) {
    Banco_Dados.Execute(QStringLiteral("Delete from DECLARACAO Where In_Declaracao = ?"), {id});
}

// Without a sheet, the declaration's rows in the table all go. With one, only that sheet's rows
// go, which matters where sheets share a table. An empty table name is passed over, so the result
// of Tabela() can be handed in directly.
void Exclui_Tabela_Declaracao(const QString& tabela, qint32 id, const QString& ficha) {
    if (tabela.isEmpty())
        return;
    if (ficha.isEmpty())
        Banco_Dados.Execute(QStringLiteral("Delete From %1 Where In_Declaracao = ?").arg(tabela), {id});
    else
        Banco_Dados.Execute(QStringLiteral("Delete From %1 Where In_Declaracao = ? And In_Ficha = ?").arg(tabela),
                            {id, ficha});
}

// One run may call this more than once, for instance when both the form and the qualification
// changed; a repeat finds no rows left to delete.
void Exclui_Fichas_IRPJ(qint32 id) {
    for (const char* t : {"PJ_DESPESAS_CUSTOS", "PJ_DESPESAS_OPERACIONAIS", "PJ_DEMONSTRACAO_RESULTADO",
                          "PJ_LUCRO_EXPLORACAO", "PJ_LUCRO_REAL", "PJ_CALCULO_ISENCAO_REDUCAO",
                          "PJ_IR_MENSAL_ESTIMATIVA", "PJ_IR_LUCRO_REAL", "PJ_RECEITAS_INCENTIVADAS",
                          "PJ_IR_LUCRO_PRESUMIDO", "PJ_IR_LUCRO_ARBITRADO",
                          "PJ_APLICACOES_INCENTIVOS_FISCAIS", "PJ_ATIVIDADES_INCENTIVADAS"})
        Exclui_Tabela_Declaracao(QLatin1String(t), id);
}

void Exclui_Fichas_CSLL(qint32 id) {
    for (const char* t : {"PJ_CSLL_MENSAL_ESTIMATIVA", "PJ_CSLL_LUCRO_REAL", "PJ_CSLL_PRESUMIDO_ARBITRADO"})
        Exclui_Tabela_Declaracao(QLatin1String(t), id);
}

void Exclui_Balanco_Patrimonial(qint32 id) {
    Exclui_Tabela_Declaracao(QStringLiteral("PJ_BALANCO_PATRIMONIAL_ATIVO"), id);
    Exclui_Tabela_Declaracao(QStringLiteral("PJ_BALANCO_PATRIMONIAL_PASSIVO"), id);
}

void Exclui_Informacoes_Gerais(qint32 id) {
    Exclui_Tabela_Declaracao(QStringLiteral("PJ_INFORMACOES_GERAIS_LUCRO_REAL"), id);
    Exclui_Tabela_Declaracao(QStringLiteral("PJ_INFORMACOES_GERAIS_PRESUMIDO"), id);
}

// Only this amount is cleared; the rows and their other columns stay.
void Zera_Resultado_Patrimonial(qint32 id) {
    Banco_Dados.Execute(QStringLiteral("Update PJ_COLIGADAS_CONTROLADAS Set Va_Result_Patrimonial = 0 "
                                       "Where In_Declaracao = ?"),
                        {id});
}

// ---- generic sheets

void Copia_Registros_Mensais(int maxColunas, const QString& ficha, const QString& tabela,
                             const QString&, qint32 origem, qint32 nova) {
    // Meses_Ficha marks the months in use by position: "000111000000" copies months 4 to 6. Each
    // marked month is copied column by column, so one missing column gets its own blank row
    // without touching the others.
    const int k = Colunas_Por_Periodo(maxColunas);
    const QString meses = Meses_Ficha(ficha);
    for (int m = 1; m <= 12; ++m) {
        if (meses.mid(m - 1, 1) != QLatin1String("1"))
            continue;
        for (int c = 1; c <= k; ++c)
            CopiaPeriodo(ficha, tabela, "In_Mes", m, c, origem, nova, {});
    }
}

// Copies the quarters marked for the sheet or, for an annual sheet, a single period stored as
// quarter 4. The fixed values below act on copied rows only; a blank row made in their place
// doesn't receive them.
void Copia_Registros_Trimestrais(int maxColunas, const QString& ficha, const QString& tabela,
                                 const QString& periodo, qint32 origem, qint32 nova,
                                 const QString& novaForma, const QString& novaApuracao, int operacao) {
    const int k = Colunas_Por_Periodo(maxColunas);
    const QString trimestres = Trimestres_Ficha(ficha);
    const bool anual = Ficha_Anual(periodo);

    // Positions (0-based here) that take a fixed value instead of the source's.
    QMap<int, QVariant> fixos;
    // Sheet 38 keeps the source's values at positions 7 and 10 under operations 2 and 4, or when
    // the new declaration has form "1" with calculation "1". Form "2" under operation 7, say, gets
    // 0 in both.
    if (ficha == QLatin1String("38") && operacao != 2 && operacao != 4 &&
        !(novaForma == QLatin1String("1") && novaApuracao == QLatin1String("1"))) {
        fixos.insert(7, 0);
        fixos.insert(10, 0);
    }
    // Forms 6 and 7 are the ones for which the window of sheet 64 enables its question; the others
    // don't inherit the source's value here.
    if (ficha == QLatin1String("64") && !Em(novaForma, {"6", "7"}))
        fixos.insert(3, QStringLiteral("0"));

    for (int q = 1; q <= 4; ++q) {
        if (trimestres.mid(q - 1, 1) != QLatin1String("1"))
            continue;
        // With "0110" an annual sheet enters at q = 2, copies period 4 and stops at the break, so
        // a second marked quarter can't insert the same rows twice. If no quarter is marked,
        // nothing is copied.
        for (int c = 1; c <= k; ++c)
            CopiaPeriodo(ficha, tabela, "In_Trimestre", anual ? 4 : q, c, origem, nova, fixos);
        if (anual)
            break;
    }
    // Runs after the loop because it corrects rows that must already stand under the new
    // declaration.
    if (ficha == QLatin1String("62B"))
        Zera_Meses_Fora_Periodo(QStringLiteral("PJ_INFORMACOES_REFIS_IMUNES_ISENTAS"), nova);
    else if (ficha == QLatin1String("63"))
        Zera_Meses_Fora_Periodo(QStringLiteral("PJ_INFORMACOES_PAES"), nova);
}

// ---- record lists and families

void Copia_Ficha_Lista(const QString& tabela, qint32 origem, qint32 nova) {
    // Relies on the column order of the list tables: the declaration first, then the auto-number
    // key, which is left out so that each copy gets a key of its own.
    CopiaLinhas(tabela, {{0, nova}}, {1}, QStringLiteral("In_Declaracao = ?"), {origem});
}

// Like Copia_Ficha_Lista, but for tables whose auto-number key is the third column. The condition
// on In_Ficha keeps the rows of other sheets in the same table out of the copy.
void Copia_Ficha_Socios(const QString& ficha, const QString& tabela, qint32 origem, qint32 nova) {
    CopiaLinhas(tabela, {{0, nova}}, {2}, QStringLiteral("In_Declaracao = ? And In_Ficha = ?"),
                {origem, ficha});
}

// The tables of sheets 42 and 44 are copied by sheet, just as Altera_Opcoes_Declaracao deletes
// them by sheet; the others are copied by declaration alone.
void Copia_Ficha_Servicos(const QString& ficha, const QString& tabela, qint32 origem, qint32 nova) {
    if (ficha.left(2) == QLatin1String("42") || ficha.left(2) == QLatin1String("44"))
        Copia_Ficha_Socios(ficha, tabela, origem, nova);
    else
        Copia_Ficha_Lista(tabela, origem, nova);
}

// With limpaResultado the copies take 0 as the equity result while the source keeps its own. The
// position is looked up by name, and only when it is needed.
void Copia_Ficha_Coligadas(const QString& tabela, qint32 origem, qint32 nova, bool limpaResultado) {
    QMap<int, QVariant> fixos{{0, nova}};
    if (limpaResultado)
        fixos.insert(Indice(tabela, "Va_Result_Patrimonial"), 0);
    CopiaLinhas(tabela, fixos, {1}, QStringLiteral("In_Declaracao = ?"), {origem});
}

namespace {

// Collects the keys before the caller inserts anything, so rows added to the same table during the
// copy can't turn up in the loop.
QList<qint64> Chaves(const QString& sql, const QVariantList& parametros) {
    QList<qint64> chaves;
    db::Recordset rs = Banco_Dados.OpenRecordset(sql, db::dbOpenSnapshot, parametros);
    while (!rs.Eof()) {
        chaves << rs.Valor(0).toLongLong();
        rs.MoveNext();
    }
    return chaves;
}

// Holds the key of the latest insert on this connection, so it must be read straight after the
// parent row is copied and before any child row.
qint64 UltimaChave() {
    return Banco_Dados.Valor(QStringLiteral("Select last_insert_rowid()")).toLongLong();
}

} // namespace

// Copies one operation at a time, because its parties must point to the new key. If operation 5 is
// copied as 12, the parties stored under 5 are inserted again under 12. They are kept under sheet
// 31 for sheet 30, and under 33 otherwise.
void Copia_Operacoes_Exterior(const QString& ficha, qint32 origem, qint32 nova) {
    const QString partes = ficha == QLatin1String("30") ? QStringLiteral("31") : QStringLiteral("33");
    const QString t = QStringLiteral("TC_ENTRADAS_SAIDAS_EXTERIOR");
    for (qint64 antiga : Chaves(QStringLiteral("Select In_Seq_Ent_Sai from %1 Where In_Declaracao = ? "
                                               "And In_Ficha = ? Order By In_Seq_Ent_Sai").arg(t),
                                {origem, ficha})) {
        CopiaLinhas(t, {{0, nova}}, {1}, QStringLiteral("In_Seq_Ent_Sai = ?"), {antiga});
        const qint64 nova_ = UltimaChave();
        CopiaLinhas(QStringLiteral("TC_REMETENTES_DESTINATARIO_DIVISAS"), {{0, nova_}}, {2},
                    QStringLiteral("In_Seq_Ent_Sai = ? And In_Ficha = ?"), {antiga, partes});
    }
}

void Copia_Lucros_Exterior(qint32 origem, qint32 nova) {
    const QString t = QStringLiteral("LE_LUCROS_EXTERIOR");
    for (qint64 antiga : Chaves(QStringLiteral("Select In_Seq_Empresa from %1 Where In_Declaracao = ? "
                                               "Order By In_Seq_Empresa").arg(t),
                                {origem})) {
        CopiaLinhas(t, {{0, nova}}, {1}, QStringLiteral("In_Seq_Empresa = ?"), {antiga});
        const qint64 nova_ = UltimaChave();
        // The result rows have no key of their own to omit. A company that has none in the source
        // gets them from Insere_Resultado_Exercicio, under its new key.
        if (CopiaLinhas(QStringLiteral("LE_LUCROS_EXTERIOR_RESULTADO_EXERCICIO"), {{0, nova_}}, {},
                        QStringLiteral("In_Seq_Empresa = ?"), {antiga}) == 0)
            Insere_Resultado_Exercicio(qint32(nova_));
    }
}

namespace {

// A DDMM of the declaration's year as MMDD, so that texts compare as dates.
QString MMDD(const QString& ddmm) {
    // "1503" becomes "0315" and "0112" becomes "1201", so 15 March sorts before 1 December; the
    // raw texts would sort the other way round.
    return ddmm.mid(2, 2) + ddmm.left(2);
}

} // namespace

// Copies the establishments with their periods cut to that of the open declaration, which must
// therefore already be the new one. In a declaration from 0101 to 3006, an establishment from 1502
// to 3011 becomes 1502 to 3006, with months "011111000000". The list is read completely before the
// first insert into the same table.
void Copia_Estabelecimentos_IPI(qint32 origem, qint32 nova) {
    const QString t = QStringLiteral("IPI_ESTABELECIMENTOS");
    const QString inicioDecl = Declaracao_Atual.Da_Periodo_Inicial;
    const QString fimDecl = Declaracao_Atual.Da_Periodo_Final;
    struct Origem {
        qint64 chave;
        QString inicio, fim, meses;
    };
    QList<Origem> lista;
    {
        db::Recordset rs = Banco_Dados.OpenRecordset(
            QStringLiteral("Select * from %1 Where In_Declaracao = ? Order By In_Seq_Estabelecimento").arg(t),
            db::dbOpenSnapshot, {origem});
        while (!rs.Eof()) {
            const QString cnpj = rs.Valor(QStringLiteral("Nu_CNPJ_Estabelecimento")).toString();
            const QString ini = rs.Valor(QStringLiteral("Da_Periodo_Inicial")).toString();
            const QString fim = rs.Valor(QStringLiteral("Da_Periodo_Final")).toString();
            // A number starting with "0001" takes the declaration's whole period, whatever dates
            // the source row has.
            const bool matriz = cnpj.left(4) == QLatin1String("0001");
            Origem o;
            o.chave = rs.Valor(QStringLiteral("In_Seq_Estabelecimento")).toLongLong();
            o.inicio = (MMDD(ini) < MMDD(inicioDecl) || matriz) ? inicioDecl : ini;
            o.fim = (MMDD(fim) < MMDD(fimDecl) && !matriz) ? fim : fimDecl;
            o.meses = QString(12, QLatin1Char('0'));
            // A start month that can't be read gives 0 and the loop doesn't run; the limit of 12
            // keeps the index inside the text.
            for (int m = o.inicio.mid(2, 2).toInt(); m >= 1 && m <= o.fim.mid(2, 2).toInt() && m <= 12; ++m)
                o.meses[m - 1] = QLatin1Char('1');
            lista << o;
            rs.MoveNext();
        }
    }
    const int iIni = Indice(t, "Da_Periodo_Inicial");
    const int iFim = Indice(t, "Da_Periodo_Final");
    const int iMeses = Indice(t, "In_Cria_IPI_Meses");
    for (const Origem& o : lista) {
        // An establishment outside the new period ends up with no month: starting at 0108 in a
        // declaration that ends at 3006, its loop would run from 8 to 6. Neither it nor its sheets
        // are copied.
        if (!o.meses.contains(QLatin1Char('1')))
            continue;
        CopiaLinhas(t, {{0, nova}, {iIni, o.inicio}, {iFim, o.fim}, {iMeses, o.meses}}, {1},
                    QStringLiteral("In_Seq_Estabelecimento = ?"), {o.chave});
        // UltimaChave is evaluated before the call, while the last insert is still the
        // establishment itself.
        Copia_Fichas_Estabelecimento(qint32(o.chave), qint32(UltimaChave()), o.meses);
    }
}

// Copies the dependent rows of one establishment to its new key. meses needs at least one "1", and
// its marked months should be adjacent, since only the first and the last are used: "011111000000"
// selects "02" to "06". The leading zero makes the text comparison follow the order of the months.
void Copia_Fichas_Estabelecimento(qint32 antigo, qint32 novo, const QString& meses) {
    const int primeiro = meses.indexOf(QLatin1Char('1')) + 1;
    const int ultimo = meses.lastIndexOf(QLatin1Char('1')) + 1;
    CopiaLinhas(QStringLiteral("IPI_APURACAO_SALDO"), {{0, novo}}, {},
                QStringLiteral("In_Seq_Estabelecimento = ? And In_Mes Between ? And ?"),
                {antigo, QStringLiteral("%1").arg(primeiro, 2, 10, QLatin1Char('0')),
                 QStringLiteral("%1").arg(ultimo, 2, 10, QLatin1Char('0'))});
    for (const char* ficha : {"21", "22"}) {
        const QString f = QLatin1String(ficha);
        // If the source has no rows for the sheet, three are created for quarter 4, one per
        // column, with the remaining fields left to the database.
        if (CopiaLinhas(QStringLiteral("IPI_CREDITOS_DEBITOS"), {{0, novo}, {1, f}}, {},
                        QStringLiteral("In_Seq_Estabelecimento = ? And In_Ficha = ?"), {antigo, f}) == 0)
            for (int c = 1; c <= 3; ++c)
                Banco_Dados.Execute(QStringLiteral("INSERT INTO IPI_CREDITOS_DEBITOS (In_Seq_Estabelecimento, "
                                                   "In_Ficha, In_Trimestre, In_Coluna) VALUES (?, ?, 4, ?)"),
                                    {novo, f, c});
    }
    for (const char* t : {"IPI_ENTRADAS_SAIDAS_MERC_INS", "IPI_REMETENTE_DESTINATARIO_MERC_INS"})
        CopiaLinhas(QLatin1String(t), {{0, novo}}, {2}, QStringLiteral("In_Seq_Estabelecimento = ?"), {antigo});
}

// ---- the copy

void Altera_Opcoes_Declaracao(int operacao, qint32 origem, const QString& perfilOrigem, qint32 nova,
                              const QString& perfilNova) {
    // The profiles are compared option by option as text, and those differences decide which
    // groups start over. From here on, velho reads the source's options and novo the new
    // declaration's.
    const auto velho = [&](const char* c) { return Valor_Perfil(perfilOrigem, c); };
    const auto novo = [&](const char* c) { return Valor_Perfil(perfilNova, c); };
    const auto mudou = [&](const char* c) { return velho(c) != novo(c); };

    const QString fVelha = velho("In_Forma_Tributacao"), fNova = novo("In_Forma_Tributacao");
    const QString qVelha = velho("In_Qualificacao_PJ"), qNova = novo("In_Qualificacao_PJ");
    const QString tVelho = velho("In_Tipo_Entidade_Imunes_Isentas"),
                  tNovo = novo("In_Tipo_Entidade_Imunes_Isentas");
    const bool formaMudou = mudou("In_Forma_Tributacao");
    // A move between 1 and 4, or between 2 and 5, spares the form-dependent groups: "1" to "4"
    // counts as a pair, "1" to "2" doesn't.
    const bool parIsento = (Em(fVelha, {"1", "4"}) && Em(fNova, {"1", "4"})) ||
                           (Em(fVelha, {"2", "5"}) && Em(fNova, {"2", "5"}));
    // True when a change of form crosses the border of the list, in either direction. For {"1",
    // "4"}, 1 to 2 crosses it, while 1 to 4 and 2 to 3 don't.
    const auto exatamenteUm = [&](std::initializer_list<const char*> l) {
        return Em(fVelha, l) != Em(fNova, l);
    };
    // The qualification changes that make the balance sheets and sheet 38 start over.
    const bool qualificacaoRompe =
        (Em(qVelha, {"1", "4"}) && Em(qNova, {"2", "3"})) || (qVelha == QLatin1String("2") && Em(qNova, {"1", "3", "4"})) ||
        (qVelha == QLatin1String("3") && Em(qNova, {"1", "2", "4"}));
    // Also true when the form stayed at 1 or 4. Among qualifications 1 to 4, only a move between 1
    // and 4 leaves qualificacaoRompe false.
    const bool ambasUmQuatro = Em(fVelha, {"1", "4"}) && Em(fNova, {"1", "4"});

    // Covers every step up to the Commit at the end, so an error thrown on the way leaves before
    // anything is committed.
    db::Transacao transacao(Banco_Dados);

    // 3. Groups dropped from the source, so that the copy gives them blank rows.
    if (operacao != 2 && operacao != 4 && !mudou("In_Retificadora")) {
        // Entered only when In_Retificadora is the same on both sides. When it differs, the source
        // keeps its rows and step 7 decides sheet by sheet whether to copy or create.
        const qint32 o = origem;
        if (mudou("In_Lucro_Exploracao")) {
            for (const char* t : {"PJ_LUCRO_EXPLORACAO", "PJ_CALCULO_ISENCAO_REDUCAO",
                                  "PJ_RECEITAS_INCENTIVADAS", "PJ_ATIVIDADES_INCENTIVADAS"})
                Exclui_Tabela_Declaracao(QLatin1String(t), o);
            // Goes too if In_Refis was "1" before or differs now; it stays only when both sides
            // hold the same value other than "1".
            if (mudou("In_Refis") || velho("In_Refis") == QLatin1String("1"))
                Exclui_Tabela_Declaracao(QStringLiteral("PJ_IR_LUCRO_PRESUMIDO"), o);
        }
        if (mudou("In_Optante_RTT"))
            for (const char* t : {"PJ_IR_LUCRO_PRESUMIDO", "PJ_CALCULO_ISENCAO_REDUCAO",
                                  "PJ_CSLL_PRESUMIDO_ARBITRADO"})
                Exclui_Tabela_Declaracao(QLatin1String(t), o);
        if (mudou("In_PJ_Sujeita_Aliquota_CSLL_15"))
            Exclui_Tabela_Declaracao(QStringLiteral("PJ_CSLL_PRESUMIDO_ARBITRADO"), o);
        if (mudou("In_Isencao_Reducao"))
            for (const char* t : {"PJ_RECEITAS_INCENTIVADAS", "PJ_IR_LUCRO_PRESUMIDO",
                                  "PJ_ATIVIDADES_INCENTIVADAS"})
                Exclui_Tabela_Declaracao(QLatin1String(t), o);
        if (mudou("In_FinorFinamFunres"))
            Exclui_Tabela_Declaracao(Tabela(27), o);
        if (mudou("In_Oper_Exterior_Pessoa"))
            Exclui_Tabela_Declaracao(Tabela(29), o);
        if (mudou("In_Lucro_Exterior"))
            Exclui_Tabela_Declaracao(Tabela(34), o);
        if (mudou("In_Comercio_Eletronico")) {
            Exclui_Tabela_Declaracao(Tabela(40), o);
            Exclui_Tabela_Declaracao(Tabela(41), o);
        }
        if (mudou("In_Royalties_Recebidos"))
            Exclui_Tabela_Declaracao(Tabela(42), o, QStringLiteral("42"));
        if (mudou("In_Rendimentos_Brasil_Exterior"))
            Exclui_Tabela_Declaracao(Tabela(43), o);
        if (mudou("In_Royalties_Pagos"))
            Exclui_Tabela_Declaracao(Tabela(44), o, QStringLiteral("44"));
        // Options whose change empties just the table of one sheet; a further option of this kind
        // needs only a new pair here.
        const std::pair<const char*, int> simples[] = {
            {"In_Pagamentos_Brasil_Exterior", 45}, {"In_Inovacao_Tecnologica", 46},
            {"In_Capacitacao_Informatica", 47},    {"In_Repes_Recap", 48},
            {"In_Polo_Manaus", 49},                {"In_Participacao_Coligadas", 52},
            {"In_Ativo_Exterior", 55},             {"In_Fundos_Clubes", 56},
            {"In_Doacoes_Eleitorais", 57},         {"In_Pj_Com_Exportadora", 58},
            {"In_Efetuou_Vendas_Exportadora", 59}};
        for (const auto& [coluna, ficha] : simples)
            if (mudou(coluna))
                Exclui_Tabela_Declaracao(Tabela(ficha), o);
        if (mudou("In_Refis")) {
            Exclui_Tabela_Declaracao(Tabela(62), o);
            Exclui_Tabela_Declaracao(QStringLiteral("PJ_INFORMACOES_REFIS_IMUNES_ISENTAS"), o);
            // Sheet 14 depends on both options being "1" together. As In_Refis has changed at this
            // point, at most one of the two sides can satisfy that.
            const bool antes = velho("In_Refis") == QLatin1String("1") && velho("In_Lucro_Exploracao") == QLatin1String("1");
            const bool depois = novo("In_Refis") == QLatin1String("1") && novo("In_Lucro_Exploracao") == QLatin1String("1");
            if (antes || depois)
                Exclui_Tabela_Declaracao(Tabela(14), o);
        }
        if (mudou("In_Paes"))
            Exclui_Tabela_Declaracao(Tabela(63), o);
        if (formaMudou && !parIsento) {
            // Types 06, 11 and 12 form a group of their own. Between forms 6 and 7, the balance
            // sheets go only if the type enters or leaves that group.
            const bool especiais[2] = {Em(tVelho, {"06", "11", "12"}), Em(tNovo, {"06", "11", "12"})};
            if (Em(fVelha, {"6", "7"}) && Em(fNova, {"6", "7"}) && especiais[0] != especiais[1])
                Exclui_Balanco_Patrimonial(o);
            Exclui_Fichas_IRPJ(o);
            if (exatamenteUm({"1", "4"})) {
                Exclui_Balanco_Patrimonial(o);
                Exclui_Tabela_Declaracao(Tabela(38), o);
            }
            Exclui_Fichas_CSLL(o);
            Exclui_Informacoes_Gerais(o);
            // The Refis tables also go when the form moves between 6 or 7 and the other forms,
            // even if In_Refis itself is unchanged.
            const bool geral[2] = {Em(fVelha, {"1", "2", "3", "4", "5", "8", "9"}),
                                   Em(fNova, {"1", "2", "3", "4", "5", "8", "9"})};
            if ((geral[0] && Em(fNova, {"6", "7"})) || (geral[1] && Em(fVelha, {"6", "7"}))) {
                Exclui_Tabela_Declaracao(Tabela(62), o);
                Exclui_Tabela_Declaracao(QStringLiteral("PJ_INFORMACOES_REFIS_IMUNES_ISENTAS"), o);
            }
            if (exatamenteUm({"1", "4", "8", "9"}))
                Zera_Resultado_Patrimonial(o);
            if (mudou("In_Qualificacao_PJ") && exatamenteUm({"6", "7"})) {
                Exclui_Tabela_Declaracao(Tabela(50), o);
                Exclui_Tabela_Declaracao(Tabela(54), o);
            }
        }
        if (mudou("In_Qualificacao_PJ")) {
            Exclui_Fichas_IRPJ(o);
            if (ambasUmQuatro && qualificacaoRompe) {
                Exclui_Balanco_Patrimonial(o);
                Exclui_Tabela_Declaracao(Tabela(38), o);
            }
            Exclui_Fichas_CSLL(o);
        } else if (mudou("In_Forma_Apuracao")) {
            // Looked at only when the qualification stayed the same, since a change there has
            // already emptied these two groups.
            Exclui_Fichas_IRPJ(o);
            Exclui_Fichas_CSLL(o);
        } else if (mudou("In_AtivRural")) {
            Exclui_Fichas_IRPJ(o);
            Exclui_Tabela_Declaracao(Tabela(17), o);
        }
        if (mudou("In_Trimestres_Apuracao_IR_CSLL")) {
            Exclui_Fichas_IRPJ(o);
            Exclui_Fichas_CSLL(o);
        }
        // Looks at the type alone, so it also applies when the form stayed at 7 and the block for
        // a changed form was passed over.
        if (fVelha == QLatin1String("7") &&
            Em(tVelho, {"11", "12", "06"}) != Em(tNovo, {"11", "12", "06"}))
            Exclui_Balanco_Patrimonial(o);
        Passo(QStringLiteral("Exclui_Grupos"));
    }

    // 4. Markers: the new row is being built, the source is being replaced.
    if (operacao == 7 || operacao == 9) {
        // The new row carries the operation and the source's number while the copy is under way;
        // step 8 sets both back to 0.
        Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_Operacao = ?, In_Decla_Excluida = ? "
                                           "Where In_Declaracao = ?"),
                            {operacao, origem, nova});
        // This call reports failure through its result, which is turned into an exception so that
        // the function leaves without committing.
        const Resultado r = MarcaDeclaracaoExistente(origem, nova);
        if (!r.ok())
            throw db::Erro(r.numero, r.descricao);
        Passo(QStringLiteral("Marcadores"));
    }

    // 5, 6. Group rows, and the new declaration open with its sheet list.
    Insere_Grupos(nova);
    // Must come before the loop: the sheet list and the period used by Copia_Estabelecimentos_IPI
    // both belong to the open declaration.
    Abre_Declaracao_Id(nova);

    // 7. Every sheet of the new declaration.
    const bool tiposDiferem = mudou("In_Retificadora");
    // Counts only together with tiposDiferem. A change of quarters restarts the calculation sheets
    // only if In_Refis is "1" on both sides.
    const bool reinicia = formaMudou || mudou("In_Forma_Apuracao") || mudou("In_Qualificacao_PJ") ||
                          (velho("In_Refis") == QLatin1String("1") && novo("In_Refis") == QLatin1String("1") &&
                           mudou("In_Trimestres_Apuracao_IR_CSLL"));
    const QString novaApuracao = novo("In_Forma_Apuracao");
    for (const FichaDeclaracao& f : Fichas_Da_Declaracao()) {
        // The first two characters group the lettered parts of a sheet, so "11A" would be treated
        // as "11". Tests on f.ficha further down need the complete name.
        const QString h = f.ficha.left(2);
        const QString& p = f.periodo;
        if (p == QLatin1String("M")) {
            if (Em(h, {"11", "16"}) && tiposDiferem && reinicia)
                Cria_Registros_Mensais(f.maxColunas, f.ficha, f.tabela, p);
            else
                Copia_Registros_Mensais(f.maxColunas, f.ficha, f.tabela, p, origem, nova);
        } else if (p == QLatin1String("T") || p == QLatin1String("A") || p == QLatin1String("TA")) {
            // With In_Retificadora unchanged, everything is copied: groups emptied in step 3 come
            // out as blank rows through CopiaPeriodo. Otherwise the tests below choose. Sheet 38
            // is copied when form 1 becomes 4 under the same qualification, but created blank when
            // form 1 becomes 2.
            bool copia = true;
            if (tiposDiferem) {
                if (Em(h, {"04", "05", "06", "08", "09", "10", "11", "12", "14", "15", "17", "18", "27"})) {
                    copia = !(reinicia || (h == QLatin1String("14") && mudou("In_Isencao_Reducao")));
                } else if (Em(h, {"36", "37", "38"})) {
                    if (mudou("In_Qualificacao_PJ"))
                        copia = ambasUmQuatro && !qualificacaoRompe;
                    else if (formaMudou)
                        copia = parIsento;
                } else if (h == QLatin1String("61")) {
                    copia = !formaMudou;
                }
            }
            if (copia)
                Copia_Registros_Trimestrais(f.maxColunas, f.ficha, f.tabela, p, origem, nova, fNova,
                                            novaApuracao, operacao);
            else
                Cria_Registros_Trimestrais(f.maxColunas, f.ficha, f.tabela, p);
        } else if (h == QLatin1String("19")) {
            Copia_Estabelecimentos_IPI(origem, nova);
        } else if (Em(f.ficha, {"28", "53", "54", "55", "56", "57", "58", "59", "60"})) {
            // Sheet 53 (successor companies) is carried like the other lists.
            Copia_Ficha_Lista(f.tabela, origem, nova);
        } else if (Em(f.ficha, {"30", "32"})) {
            Copia_Operacoes_Exterior(f.ficha, origem, nova);
        } else if (f.ficha == QLatin1String("34")) {
            Copia_Lucros_Exterior(origem, nova);
        } else if (Em(f.ficha, {"41", "42", "43", "44", "45"})) {
            Copia_Ficha_Servicos(f.ficha, f.tabela, origem, nova);
        } else if (Em(f.ficha, {"50", "51A", "51B"})) {
            Copia_Ficha_Socios(f.ficha, f.tabela, origem, nova);
        } else if (f.ficha == QLatin1String("52")) {
            // Under forms other than 1, 4, 8 and 9 the equity result isn't carried over.
            Copia_Ficha_Coligadas(f.tabela, origem, nova, !Em(fNova, {"1", "4", "8", "9"}));
        } else {
            // Sheets that match no branch are passed over here. Parties of sheets 31 and 33 travel
            // with the operations of 30 and 32, and sheets 21 and 22 with the establishments.
            continue;
        }
        Passo(QStringLiteral("Copia ") + f.ficha);
    }

    // 8. The source goes (its rows with it) and the new row becomes live.
    if (operacao == 7 || operacao == 9) {
        // Can't come earlier, because every copy above reads the source's rows. Under other
        // operations the source declaration remains.
        Exclui_Declaracao_Id(origem);
        Passo(QStringLiteral("Exclui_Origem"));
    }
    Banco_Dados.Execute(QStringLiteral("Update DECLARACAO Set In_Operacao = 0, In_Decla_Excluida = 0 "
                                       "Where In_Declaracao = ?"),
                        {nova});
    // Opened a second time, now that the row has its final markers.
    Abre_Declaracao_Id(nova);
    transacao.Commit();
}
