/*
 * Gives the fault runs a fixed starting point and the means to judge what a run left behind. The
 * bench replaces globals such as the screen and the program folder, so one bench is in force at a
 * time. Databases and folders are turned into plain maps that compare with ==, and a folder map
 * can also be written back to disk. The recovery routine repeats the start-up on a database file
 * and reports problems as text, and the catalogue routines match recorded boxes against the
 * message table of a given database.
 */
#include "bancada.h"

#include "data/banco_dados.h"
#include "data/marcadores.h"
#include "delivery/fichas_zol.h"
#include "delivery/gravacao.h"
#include "delivery/saida_zol.h"
#include "shell/mensagens.h"
#include "shell/registros.h"
#include "shell/tela.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

// The folder object comes first because Banco() and Programa() dereference it. The screen and the
// globals are set after SetUp, so the values given here are the ones in force when an operation
// starts.
void Bancada::Monta() {
    // The program folder inside a folder of the bench's own: the previous year's folder
    // the program looks for beside it is then this bench's, whatever else runs.
    pasta = std::make_unique<teste::PastaPrograma>(QStringLiteral("programa"));
    CopiaTeste::SetUp();
    DefineTela(&telaFalhas);
    PastaPrograma = pasta->caminho();
    entrega::Gravacao_Cancelada = 0;
    entrega::Cede_ZOL = [] {};
}

void Bancada::Desmonta() {
    CopiaTeste::TearDown();
}

void Bancada::Reabre() {
    Banco_Dados.Close();
    Banco_Dados = db::Banco::Abrir(Banco());
}

// The id must belong to an existing row, since the first recordset is passed on unchecked. A
// declaration without establishments is accepted: the current establishment then stays as it was.
// The query has no order, so the first establishment is whichever row comes first.
void Carrega_Aberta(qint32 id) {
    db::Recordset rs = Banco_Dados.OpenRecordset(QStringLiteral("Select * from DECLARACAO Where In_Declaracao = ?"),
                                                 db::dbOpenSnapshot, {id});
    Carrega_Declaracao_Atual(rs);
    db::Recordset e = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from IPI_ESTABELECIMENTOS Where In_Declaracao = ?"), db::dbOpenSnapshot, {id});
    if (!e.Eof())
        Carrega_Estabelecimento_Atual(e);
}

namespace {

// Works by exclusion, so a table added later enters the picture unless its name matches here:
// CB_MENSAGENS is left out, IPI_ESTABELECIMENTOS is kept.
bool TabelaDeDeclaracoes(const QString& t) {
    return !t.startsWith(QLatin1String("CB_")) && !t.startsWith(QLatin1String("DIC_")) &&
           t != QLatin1String("PROPRIEDADES_CAMPO") && t != QLatin1String("TabImpress") &&
           !t.startsWith(QLatin1String("sqlite_"));
}

} // namespace

Retrato Retrata(const QString& banco) {
    Retrato r;
    db::Banco b = db::Banco::Abrir(banco);
    for (const QString& t : b.Tabelas()) {
        if (!TabelaDeDeclaracoes(t))
            continue;
        QStringList linhas;
        db::Recordset rs = b.OpenRecordset(QStringLiteral("Select * from \"%1\"").arg(t), db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList campos;
            // A null is written differently from an empty text, so a change from one to the other
            // shows: the values 7, null and "" give "7|<nulo>|".
            for (int i = 0; i < rs.FieldCount(); ++i)
                campos << (rs.Valor(i).isNull() ? QStringLiteral("<nulo>") : rs.Valor(i).toString());
            linhas << campos.join(QLatin1Char('|'));
        }
        // The query sets no order, so rows are sorted to keep a mere change of storage order from
        // counting as a difference. Duplicate rows stay, so a row stored twice is noticed.
        linhas.sort();
        r.insert(t, linhas.join(QLatin1Char('\n')));
    }
    return r;
}

QStringList Diferencas(const Retrato& a, const Retrato& b) {
    QStringList d;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (b.value(it.key()) != it.value())
            d << it.key();
    // Adds just the tables absent from the first picture; those in both were compared above, so no
    // name is listed twice.
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key()))
            d << it.key();
    return d;
}

RetratoArquivos RetrataArquivos(const QStringList& pastas) {
    RetratoArquivos r;
    for (const QString& p : pastas) {
        QDirIterator it(p, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString c = it.next();
            QFile f(c);
            // An unreadable file still gets an entry, so it is not mistaken for a deleted one.
            r.insert(c, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ilegível>"));
        }
    }
    return r;
}

// Emptying the folders first removes files an operation added, which rewriting alone would leave.
// Folders are recreated even when the picture has no file in them, but empty subfolders are not,
// as the picture holds files only.
void RestauraArquivos(const QStringList& pastas, const RetratoArquivos& r) {
    for (const QString& p : pastas) {
        QDir(p).removeRecursively();
        QDir().mkpath(p);
    }
    for (auto it = r.cbegin(); it != r.cend(); ++it) {
        QDir().mkpath(QFileInfo(it.key()).path());
        QFile f(it.key());
        if (f.open(QIODevice::WriteOnly))
            f.write(it.value());
    }
}

// The order matters: the journal must be resolved before recovery reads the rows, and the second
// check covers what recovery itself wrote. A database error ends the sequence and becomes a
// problem line. Banco_Dados is closed on return either way, so callers must reopen it.
QStringList RecuperaComoNoInicio(const QString& banco) {
    QStringList problemas;
    try {
        db::Banco::VerificaIntegridade(banco); // opening rolls back a hot journal
        Banco_Dados = db::Banco::Abrir(banco);
        Recupera_Operacoes_Pendentes();
        Banco_Dados.Close();
        db::Banco::VerificaIntegridade(banco);
        db::Banco b = db::Banco::Abrir(banco);
        const qint64 marcadas =
            b.Valor(QStringLiteral("Select Count(*) from DECLARACAO Where In_Operacao <> 0 Or In_Decla_Excluida <> 0"))
                .toLongLong();
        if (marcadas != 0)
            problemas << QStringLiteral("%1 declaração(ões) ainda marcada(s) após a recuperação").arg(marcadas);
    } catch (const db::Erro& e) {
        Banco_Dados.Close();
        problemas << QStringLiteral("recuperação: %1 %2").arg(e.Number()).arg(e.Description());
    }
    return problemas;
}

QStringList SemMensagemCatalogo(const QString& banco, const TelaFalhas& tela) {
    for (const TelaGravada::Caixa_& c : std::as_const(tela.caixas))
        if (TemMensagemCatalogo(banco, c.texto))
            return {};
    return {QStringLiteral("a falha não chegou ao usuário numa mensagem do catálogo: [%1]")
                .arg(tela.Textos().join(QStringLiteral(" | ")))};
}

// The patterns are built once per database path and kept between calls, so later changes to the
// catalogue under the same path are not seen.
bool TemMensagemCatalogo(const QString& banco, const QString& texto) {
    static QString deQual;
    static QList<QRegularExpression> padroes;
    if (deQual != banco) {
        deQual = banco;
        padroes.clear();
        db::Banco b = db::Banco::Abrir(banco);
        db::Recordset rs = b.OpenRecordset(QStringLiteral("Select No_Mensagem from CB_MENSAGENS"), db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString m = rs.Valor(0).toString();
            // The fixed parts of the text, in order, with anything in place of "#1".."#4".
            QStringList partes;
            // Escapes aside, "Erro #1 em #2##Repita" becomes "Erro .* em .*", a line break and
            // "Repita".
            for (const QString& p : m.split(QRegularExpression(QStringLiteral("#[1-4]"))))
                partes << QRegularExpression::escape(QString(p).replace(QLatin1String("##"), QLatin1String("\n")));
            // The match is unanchored, so a very short text would be found in unrelated boxes, and
            // a bare "#1" would match anything. Eleven characters are skipped, twelve are kept.
            if (m.size() >= 12)
                padroes << QRegularExpression(partes.join(QStringLiteral(".*")),
                                              QRegularExpression::DotMatchesEverythingOption);
            // What failed, by the text's first line, without the advice after it: the words
            // of a box that offers its own way on (discard the row and close, a step stored).
            const QString primeira = m.section(QLatin1String("##"), 0, 0);
            if (primeira.size() < m.size() && primeira.size() >= 12 && !primeira.contains(QLatin1Char('#')))
                padroes << QRegularExpression(QRegularExpression::escape(primeira));
        }
    }
    // Line breaks are CR LF in the boxes of the catalogue, LF in the texts of the database layer.
    const QString normal = QString(texto).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QRegularExpression& p : std::as_const(padroes))
        if (p.match(normal).hasMatch())
            return true;
    return false;
}

// The causes are read on the first call and reused, whatever path later calls give. A text counts
// once even if it holds several causes.
qsizetype CaixasDeFalha(const QString& banco, const QStringList& textos) {
    static QStringList causas;
    if (causas.isEmpty()) {
        db::Banco b = db::Banco::AbrirParaLeitura(banco);
        db::Recordset rs = b.OpenRecordset(QStringLiteral("Select No_Mensagem from CB_MENSAGENS Where CO_MENSAGEM "
                                                          "Between '009000' And '009050'"),
                                           db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            causas << rs.Valor(0).toString().section(QLatin1String("##"), 0, 0);
    }
    return std::count_if(textos.begin(), textos.end(), [](const QString& t) {
        return std::any_of(causas.begin(), causas.end(), [&t](const QString& c) { return t.contains(c); });
    });
}
