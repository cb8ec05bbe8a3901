/*
 * Records issues through one shared Gravacao, which GravacaoPendencias fills with the whole
 * message catalogue when it opens and frees when it closes. GravaPendencia takes text, level and
 * default line from that catalogue and the folder and description from the sheet table, then
 * inserts the row. The two flag strings live outside the recording: they outlast it, so the run
 * can still store them, and they keep their marks until someone resets them.
 */
#include "verification/pendencias.h"

#include "data/banco_dados.h"
#include "data/caches.h"

#include <QHash>

#include <memory>

#include <stdexcept>

QString FlagsParametroFiscal = QString(QtdParametrosFiscais, QLatin1Char('0'));
QString FlagsParametroValor = QString(QtdParametrosFiscais, QLatin1Char('0'));

namespace {

struct EntradaCatalogo {
    QString texto;
    QString nivel;
    int parametro = 0;
    // 0 means no line of its own. -1 also leaves the line to the caller, but drops the sequence
    // text too when the caller gives none.
    int linha = 0;
    // Whether the text holds a "#": without one it has no place for a value and no
    // line break, and goes out as it is.
    bool marcas = false;
};

// What an issue row takes from the sheet table for one sheet code.
struct DadosFicha {
    QVariant descricao, pasta;
    QString codigo;
};

struct Gravacao {
    qint32 declaracao = 0;
    QHash<QString, EntradaCatalogo> catalogo;
    // Filled as sheets are met: a list check records thousands of issues of one sheet.
    QHash<QString, DadosFicha> fichas;
};
// Null whenever no recording is open, which is how GravaPendencia detects a call at the wrong
// time. Open only one recording at a time: the destructor deletes whatever this points to.
Gravacao* gravacaoAtual = nullptr;

const QString CRLF = QStringLiteral("\r\n");
// Twelve columns but eleven placeholders, since In_Modulo is the literal 1. The parameter list in
// GravaPendencia must keep this order.
const QString Insercao = QStringLiteral(
    "Insert Into ERRO_PENDENCIA (In_Declaracao, In_Modulo, Nu_Mensagem, In_Mensagem, No_Mensagem, "
    "Co_Ficha, No_Descricao, No_Pasta, CO_SEQUENCIA, Co_Linha, Co_Coluna, CO_ESTABELECIMENTO) "
    "Values (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

void Marca(QString& flags, int k) {
    if (k >= 1 && k <= QtdParametrosFiscais)
        flags[k - 1] = QLatin1Char('1');
}

// Replaces the first "#1" of the text, when there is one.
void SubstituiPrimeiro(QString& texto, const QString& valor) {
    const qsizetype i = texto.indexOf(QLatin1String("#1"));
    if (i >= 0)
        texto.replace(i, 2, valor);
}

// "Linha NN", after the sequence text and " - " when there is one.
QString MontaSequencia(const QString& sequencia, int linhaCatalogo, int linha) {
    int n = 0;
    if (linhaCatalogo != 0 && linhaCatalogo != -1)
        n = linhaCatalogo;
    else if (linha != 0)
        n = linha;
    else
        return linhaCatalogo == -1 ? QString() : sequencia;
    const QString texto = QStringLiteral("Linha ") + FormataNumeroLinha(n);
    return sequencia.isEmpty() ? texto : sequencia + QStringLiteral(" - ") + texto;
}

QVariant Texto(const QVariant& v) { return v.isNull() ? QVariant(QString()) : v; }

} // namespace

QString FormataNumeroLinha(int numero) {
    // Written digit by digit up to four: the checks of a long list number thousands of
    // issues this way.
    if (numero >= 0 && numero <= 9999) {
        const int largura = numero <= 99 ? 2 : numero <= 999 ? 3 : 4;
        QChar digitos[4];
        // Fills from the right, dividing as it goes: 7 has width 2, so "7" lands at index 1 and
        // the remaining 0 gives "07".
        for (int k = largura - 1; k >= 0; --k, numero /= 10)
            digitos[k] = QChar(char16_t(u'0' + numero % 10));
        return QString(digitos, largura);
    }
    // Reached by negatives and by numbers above 9999. The width is a minimum, so 12345 keeps its
    // five digits.
    return QStringLiteral("%1").arg(numero, 4, 10, QLatin1Char('0'));
}

void MarcaParametroFiscal(int k) { Marca(FlagsParametroFiscal, k); }
void MarcaParametroValor(int k) { Marca(FlagsParametroValor, k); }

GravacaoPendencias::GravacaoPendencias(qint32 declaracao) {
    // Published only after the catalogue is read: if the query throws, the object is freed and the
    // shared pointer is left as it was.
    auto g = std::make_unique<Gravacao>();
    g->declaracao = declaracao;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select CO_MENSAGEM, IN_MENSAGEM, No_Mensagem, nu_parametro, IN_LINHA from CB_MENSAGENS"),
        db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString texto = rs.Valor(2).toString();
        // A code that appears twice keeps its last row. The level is trimmed because
        // GravaPendencia compares it with one-character texts.
        g->catalogo.insert(rs.Valor(0).toString(), {texto, rs.Valor(1).toString().trimmed(), rs.Valor(3).toInt(),
                                                    rs.Valor(4).toInt(), texto.contains(QLatin1Char('#'))});
    }
    gravacaoAtual = g.release();
}

GravacaoPendencias::~GravacaoPendencias() {
    delete gravacaoAtual;
    gravacaoAtual = nullptr;
}

void GravaPendencia(const QString& codigo, const QString& ficha, const OpcoesPendencia& o) {
    if (!gravacaoAtual)
        throw std::logic_error("GravaPendencia fora de uma verificação");
    Gravacao& g = *gravacaoAtual;
    const int linha = o.linha.value_or(0);
    int coLinha = o.linha.value_or(0);
    QString texto, nivel, sequencia = o.sequencia;

    const auto e = g.catalogo.constFind(codigo);
    if (e == g.catalogo.cend()) {
        // The gap shows in the list and the report, as a warning.
        texto = QStringLiteral("*** Falta descrição da mensagem.*** ") + codigo;
        nivel = QStringLiteral("4");
    } else {
        // A code missing from the catalogue raises no flag, as only this branch marks one.
        MarcaParametroFiscal(e->parametro);
        texto = e->texto;
        if (e->marcas) {
            if (o.numero)
                SubstituiPrimeiro(texto, FormataNumeroLinha(*o.numero));
            if (linha != 0)
                SubstituiPrimeiro(texto, FormataNumeroLinha(linha));
            if (!o.ordinal.isEmpty())
                SubstituiPrimeiro(texto, o.ordinal + QStringLiteral("º"));
            texto.replace(QStringLiteral("##"), CRLF);
        }
        // Any other level leaves this empty and is stored as null, so the row is neither counted
        // nor listed by the run.
        if (e->nivel == QLatin1String("2") || e->nivel == QLatin1String("3"))
            nivel = QStringLiteral("2");
        else if (e->nivel == QLatin1String("4") || e->nivel == QLatin1String("5"))
            nivel = QStringLiteral("4");
        coLinha = linha != 0 ? linha : e->linha;
        sequencia = MontaSequencia(o.sequencia, e->linha, linha);
    }

    auto f = g.fichas.find(ficha);
    if (f == g.fichas.end()) {
        // Without a number in the sheet table the caller's code stands in. Either one is cut to
        // three characters.
        const QVariant codigoFicha = Obtem_Dado_Ficha(ficha, TF_Nu_Ficha);
        f = g.fichas.insert(ficha, {Texto(Obtem_Dado_Ficha(ficha, TF_No_Descricao)),
                                    Texto(Obtem_Dado_Ficha(ficha, TF_No_Pasta)),
                                    (codigoFicha.isNull() ? ficha : codigoFicha.toString()).left(3)});
    }
    Banco_Dados.Execute(Insercao,
                        {g.declaracao, codigo.trimmed(), nivel.isEmpty() ? QVariant() : QVariant(nivel), texto,
                         f->codigo, f->descricao, f->pasta, sequencia, coLinha,
                         o.coluna ? QVariant(*o.coluna) : QVariant(),
                         o.estabelecimento.isEmpty() ? QVariant() : QVariant(o.estabelecimento)});
}
