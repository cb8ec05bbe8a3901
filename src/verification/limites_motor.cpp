/*
 * Reads the value tables of a declaration into record sets, finds their rows by period and column,
 * and turns cells into numbers, texts, sums and recorded issues for the checks of the legal
 * limits. The tables are opened first; a check then selects its sheet and moves the current
 * quarter or month, and the look-ups, the transported values and the issue forms all depend on
 * that shared state. A missing row, field or table gives Null, zero or an empty text, so a check
 * can compare without testing first. Table layouts and parsed expressions outlive a pass, while
 * the values belong to one engine object.
 */
#include "verification/limites_motor.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/inicio.h"
#include "shell/registros.h"

#include <QRegularExpression>
#include <QVarLengthArray>

namespace {

// Quarter 2 gives "2° Trimestre".
QString TextoTrimestre(int trimestre) { return QString::number(trimestre) + QStringLiteral("° Trimestre"); }

} // namespace

namespace {

// The same layout as the one of the record set: the same names in the same order.
bool MesmosCampos(const QStringList& nomes, db::Recordset& rs) {
    // The counts are compared first, which keeps nomes[i] in range in the loop below. The names
    // are compared with regard to case.
    if (nomes.size() != rs.FieldCount())
        return false;
    for (int i = 0; i < rs.FieldCount(); ++i)
        if (rs.Fields(i).Name() != nomes[i])
            return false;
    return true;
}

} // namespace

// What a table's fields say about its rows, worked out from their names. A pass opens
// the same tables as the pass before it: the layout of a table is kept for as long as
// its fields stay the same, names and order.
std::shared_ptr<const FichaLimites::Leiaute> FichaLimites::LeiauteDe(const QString& tabela, db::Recordset& rs) {
    // Shared by every FichaLimites. A rebuilt layout replaces the entry of its table, and objects
    // already holding the old one keep it alive through their shared_ptr.
    static QHash<QString, std::shared_ptr<const Leiaute>> conhecidos;
    const auto conhecido = conhecidos.constFind(tabela);
    if (conhecido != conhecidos.cend() && MesmosCampos((*conhecido)->nomes, rs))
        return *conhecido;
    auto l = std::make_shared<Leiaute>();
    const int n = rs.FieldCount();
    for (int i = 0; i < n; ++i) {
        l->nomes << rs.Fields(i).Name();
        const QString nome = l->nomes.last().toUpper();
        // Names go in twice, in capitals and as given, so that IndiceCampo can try the exact
        // spelling before it pays for a conversion to capitals.
        l->campos.insert(nome, i);
        l->exatos.insert(l->nomes.last(), i);
        if (nome == QLatin1String("IN_COLUNA"))
            l->coluna = i;
    }
    // The period key is the first In_Trimestre or In_Mes before the line fields.
    for (int i = 0; i < n; ++i) {
        const QString nome = l->nomes[i].toUpper();
        // A period field placed after the first line field is not taken as the key, so the scan
        // stops here and periodo stays -1.
        if (nome.startsWith(QLatin1String("LINHA")))
            break;
        if (nome == QLatin1String("IN_TRIMESTRE") || nome == QLatin1String("IN_MES")) {
            l->periodo = i;
            // This flag later makes ValorLinha and ValorCampo search by MesAtual instead of a
            // quarter.
            l->mensal = nome == QLatin1String("IN_MES");
            break;
        }
    }
    for (auto i = l->campos.cbegin(); i != l->campos.cend(); ++i) {
        bool ok = false;
        // "LINHA_05" gives 5. A name such as "LINHA_05A" fails the conversion and can be reached
        // only by its name, not through Linha().
        const int numero = i.key().startsWith(QLatin1String("LINHA_")) ? i.key().mid(6).toInt(&ok) : 0;
        if (ok && numero > 0) {
            if (int(l->linhasCampo.size()) <= numero)
                l->linhasCampo.resize(numero + 1, -1);
            l->linhasCampo[numero] = i.value();
        }
    }
    conhecidos.insert(tabela, l);
    return l;
}

FichaLimites::FichaLimites(const QString& tabela) {
    const std::optional<ConsultaChave> consulta = MontaSQLChave(tabela);
    // A refused table leaves lida_ false, no rows and a null leiaute_. The look-ups below must
    // allow for that state.
    if (!consulta)
        return;
    lida_ = true;
    rs_ = Banco_Dados.OpenRecordset(consulta->sql, db::dbOpenSnapshot, consulta->parametros);
    leiaute_ = LeiauteDe(tabela, rs_);
    const int periodo = leiaute_->periodo, coluna = leiaute_->coluna;
    for (; !rs_.Eof(); rs_.MoveNext()) {
        const int p = periodo >= 0 ? rs_.Valor(periodo).toInt() : 0;
        // Period and column share one 64-bit key, the period in the upper half: period 2 and
        // column 1 give 2 * 4294967296 + 1 = 8589934593. The cast to quint32 keeps a negative
        // column from spilling into the period half. Procura has to build the key in the same way.
        const qint64 chave = (qint64(p) << 32) | quint32(coluna >= 0 ? rs_.Valor(coluna).toInt() : 0);
        // With repeated keys Procura finds the first row; the later ones still count as rows and
        // enter the totals of Soma.
        if (!chaves_.contains(chave))
            chaves_.insert(chave, int(periodos_.size()));
        // One entry for each row, in reading order: the index here is also the position Celula
        // moves the record set to, and the size is the row count.
        periodos_.push_back(p);
    }
}

QVariant FichaLimites::Linha(int linha, int numero) const {
    // The row tests come first on purpose: an object without rows may have no leiaute_, and
    // QtdLinhas() being 0 ends the expression before it is dereferenced.
    if (linha < 0 || linha >= QtdLinhas() || numero < 0 || numero >= int(leiaute_->linhasCampo.size()))
        return {};
    return Celula(linha, leiaute_->linhasCampo[numero]);
}

int FichaLimites::Procura(int periodo, int coluna) const {
    const int posPeriodo = leiaute_ ? leiaute_->periodo : -1, posColuna = leiaute_ ? leiaute_->coluna : -1;
    if (coluna >= 0) {
        // A key part the table lacks is searched as 0, just as the constructor stored it. In a
        // table without In_Coluna, period 3 and column 1 are looked up as (3, 0).
        const qint64 chave = (qint64(posPeriodo >= 0 ? periodo : 0) << 32) | quint32(posColuna >= 0 ? coluna : 0);
        return chaves_.value(chave, -1);
    }
    // With no column asked, the first row of the period in stored order is returned; without a
    // period key that is simply the first row.
    for (size_t i = 0; i < periodos_.size(); ++i)
        if (posPeriodo < 0 || periodos_[i] == periodo)
            return int(i);
    return -1;
}

int FichaLimites::IndiceCampo(const QString& nome) const {
    if (!leiaute_)
        return -1;
    // The checks mostly name a field as the table does (the names of one table differ
    // in more than case); any other spelling is looked up in capitals.
    const auto exato = leiaute_->exatos.constFind(nome);
    if (exato != leiaute_->exatos.cend())
        return *exato;
    return leiaute_->campos.value(nome.toUpper(), -1);
}

QVariant FichaLimites::Celula(int linha, int indice) const {
    if (linha < 0 || linha >= QtdLinhas() || indice < 0 || indice >= int(leiaute_->nomes.size()))
        return {};
    // After the constructor the cursor stands past the last row, so the first read has to move it.
    // Further fields of the same row are then read without another move.
    if (rs_.AbsolutePosition() != linha)
        rs_.SetAbsolutePosition(linha);
    return rs_.Valor(indice);
}

QVariant FichaLimites::Campo(int linha, const QString& nome) const {
    // A missing row is answered here, before the name is looked up.
    if (linha < 0 || linha >= QtdLinhas())
        return {};
    return Celula(linha, IndiceCampo(nome));
}

MotorLimites::MotorLimites() {
    // Situation "1" takes the exercise year, any other value the calendar year.
    AnoDeclaracaoVerificada =
        Declaracao_Atual.In_Situacao_Declaracao == "1" ? AnoExercicioAtual : AnoCalendarioAtual;
}

void MotorLimites::AbreFichasLimites() {
    // These are opened up front. Sheets outside this list and the two below are opened by
    // FichaPreenchida when it needs them.
    for (int n : {4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 27, 29, 36, 37, 38, 39, 64})
        fichas_[n] = FichaLimites(TabelasPorFicha[n]);
    // Needed before the table is chosen, because it sets VarianteSelecionada. It also leaves
    // FichaSelecionada on sheet 61, so each check must select its own sheet before recording
    // issues. When sheet 61 is not listed the variant is empty and the second table is opened.
    SelecionaFicha(QStringLiteral("61"));
    fichas_[61] = FichaLimites(VarianteSelecionada == QLatin1String("61A")
                                   ? QStringLiteral("PJ_INFORMACOES_GERAIS_LUCRO_REAL")
                                   : QStringLiteral("PJ_INFORMACOES_GERAIS_PRESUMIDO"));
    const bool imune = Declaracao_Atual.In_Forma_Tributacao == "6" || Declaracao_Atual.In_Forma_Tributacao == "7";
    fichas_[62] = FichaLimites(imune ? QStringLiteral("PJ_INFORMACOES_REFIS_IMUNES_ISENTAS") : TabelasPorFicha[62]);
}

// A number not opened yet gets an empty FichaLimites, which FichaPreenchida would then find and
// use as it is, so open a sheet before asking for it here. The reference stays valid while other
// sheets are added, since std::map does not move its elements.
FichaLimites& MotorLimites::Ficha(int numero) { return fichas_[numero]; }

void MotorLimites::SelecionaFicha(const QString& numero) {
    const FichaListada f = PrimeiraFichaListada(numero);
    FichaSelecionada = f.codigo;
    VarianteSelecionada = f.variante;
    // LacoMeses turns this on and does not turn it off again. Selecting the next sheet brings
    // ColunaPeriodo back to the quarter, so the selection must come before the month loop.
    mensal_ = false;
}

bool MotorLimites::PosicionaTrimestre(FichaLimites& f) {
    const int i = f.Procura(TrimestreAtual, -1);
    if (i < 0)
        return false;
    // On failure atual keeps the row found before, so the result has to be tested before atual is
    // used.
    f.atual = i;
    return true;
}

bool MotorLimites::SelecionaAnual(int numero) {
    // Pads to two digits, 4 becoming "04", to match the way the sheet codes begin.
    SelecionaFicha(QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')));
    if (FichaSelecionada.isEmpty())
        return false;
    // Stays at 4 after the call, so the ValorLinha reads that follow use the fourth quarter by
    // default.
    TrimestreAtual = 4;
    return PosicionaTrimestre(Ficha(numero));
}

bool MotorLimites::PosicionaMes(FichaLimites& f) {
    const int i = f.Procura(MesAtual, -1);
    if (i < 0)
        return false;
    f.atual = i;
    return true;
}

QString MotorLimites::TextoPeriodo(const QString& tipo) const {
    const QString t = tipo.toUpper();
    if (t == QLatin1String("T")) {
        // Under annual assessment only sheet 15 names its quarter. The answer depends on
        // FichaSelecionada, so the sheet must be selected before the text is built.
        if (Declaracao_Atual.In_Forma_Apuracao == "1")
            return FichaSelecionada == QLatin1String("15") ? TextoTrimestre(TrimestreAtual) : QString();
        if (Declaracao_Atual.In_Forma_Apuracao == "2") {
            if (Declaracao_Atual.In_Forma_Tributacao == "8" || Declaracao_Atual.In_Forma_Tributacao == "9")
                return Titulo_Periodo_Estimativa(TrimestreAtual);
            return TextoTrimestre(TrimestreAtual);
        }
        return {};
    }
    // The range test guards the index into Meses, as MesAtual is 0 before a month loop and 13
    // after it.
    if (t == QLatin1String("M"))
        return MesAtual >= 1 && MesAtual <= 12 ? Meses[MesAtual].trimmed() : QString();
    return {};
}

namespace {

// With rural activity, quarterly assessment can give "2° Trimestre - Atividade Geral" and annual
// assessment just "Atividade Geral". Without it the activity name is dropped, leaving the period
// or an empty text.
QString TextoAtividade(const QString& periodo, const char* atividade) {
    const bool rural = Declaracao_Atual.In_AtivRural == "1";
    const QString nome = QString::fromUtf8(atividade);
    if (Declaracao_Atual.In_Forma_Apuracao == "1")
        return rural ? nome : QString();
    if (Declaracao_Atual.In_Forma_Apuracao == "2")
        return rural ? periodo + QStringLiteral(" - ") + nome : periodo;
    return {};
}

} // namespace

QString MotorLimites::TextoPeriodoGeral() const { return TextoAtividade(TextoPeriodoAtual, "Atividade Geral"); }
QString MotorLimites::TextoPeriodoRural() const { return TextoAtividade(TextoPeriodoAtual, "Atividade Rural"); }

motor::Valor MotorLimites::ValorLinha(const FichaLimites& f, int linha, int coluna,
                                      std::optional<int> trimestre) const {
    // A monthly table ignores the quarter argument and follows MesAtual.
    const int periodo = f.Mensal() ? MesAtual : trimestre.value_or(TrimestreAtual);
    // When no row matches, i is -1; Linha turns that into Null, which ends up as 0.
    const int i = f.Procura(periodo, coluna);
    return ValorNumerico(f.Linha(i, linha));
}

QVariant MotorLimites::ValorCampo(const FichaLimites& f, const QString& campo, int coluna) const {
    const int i = f.Procura(f.Mensal() ? MesAtual : TrimestreAtual, coluna);
    return i < 0 ? QVariant(QString()) : f.Campo(i, campo);
}

motor::Valor MotorLimites::NumeroCampo(const FichaLimites& f, const QString& campo, int coluna) const {
    return ValorNumerico(ValorCampo(f, campo, coluna));
}

QString MotorLimites::TextoCampo(const FichaLimites& f, const QString& campo, int coluna) const {
    const QVariant v = ValorCampo(f, campo, coluna);
    return v.isNull() ? QString() : v.toString();
}

void MotorLimites::CarregaTransportes() {
    // Set once for the pass; ValorTransporte loads the rows on its first call and later calls use
    // the hashes.
    transportesLidos_ = true;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select In_Ficha, Seq_Campo, In_Periodo, In_Coluna, Va_Transporte From TRANSPORTE Where "
                       "In_Declaracao = ?"),
        db::dbOpenSnapshot, {Declaracao_Atual.In_Declaracao});
    for (; !rs.Eof(); rs.MoveNext()) {
        TransportesFicha& t = transportes_[rs.Valor(0).toString()];
        const int slot = rs.Valor(1).toInt(), periodo = rs.Valor(2).toInt(), coluna = rs.Valor(3).toInt();
        const motor::Valor valor = ValorNumerico(rs.Valor(4));
        // The first row of a key wins; a header row (period and column 0) gives the
        // slot of the line its value names.
        if (periodo == 0 && coluna == 0) {
            // The value of a header row is a line number held in fixed point, so dividing by the
            // scale gives the whole line.
            const int linha = int(valor.Bruto() / motor::Valor::Escala);
            if (!t.slotDaLinha.contains(linha))
                t.slotDaLinha.insert(linha, slot);
        } else if (const ValorDoSlot chave{slot, periodo, coluna}; !t.valores.contains(chave)) {
            t.valores.insert(chave, valor);
        }
    }
}

motor::Valor MotorLimites::ValorTransporte(int linha, int coluna, int periodo) {
    if (!transportesLidos_)
        CarregaTransportes();
    const auto t = transportes_.constFind(FichaSelecionada);
    if (t == transportes_.cend())
        return {};
    const auto slot = t->slotDaLinha.constFind(linha);
    if (slot == t->slotDaLinha.cend())
        return {};
    return t->valores.value(ValorDoSlot{*slot, periodo, coluna});
}

void MotorLimites::Transportado(int ficha, int linha, int coluna, const QString& texto, int abaixo, int acima) {
    const motor::Valor v = ValorLinha(ficha, linha, coluna);
    // The value of the line follows the table's own period key, while this one follows mensal_.
    // The two agree when a monthly sheet is walked by LacoMeses and a quarterly one by
    // LacoTrimestres.
    const motor::Valor t = ValorTransporte(linha, coluna, ColunaPeriodo());
    // A line with no transported value compares with 0, so any other amount in it is recorded.
    // With 100 in the line and 120 transported, "001430" is recorded and then the flag abaixo is
    // marked.
    if (v != t)
        Linha(QStringLiteral("001430"), linha, texto);
    if (v < t)
        MarcaParametroValor(abaixo);
    if (v > t)
        MarcaParametroValor(acima);
}

void MotorLimites::Retencao54(int ficha, const QString& expressao, int orgao, const QString& codigo) {
    // A zero or negative total needs no payer row.
    if (Soma(ficha, expressao) <= motor::Valor())
        return;
    auto pagador = pagadores54_.find(orgao);
    // The query runs once for each kind of payer in a pass, and its answer is reused by the other
    // withholdings.
    if (pagador == pagadores54_.end())
        pagador = pagadores54_.emplace(orgao, ExisteRegistroFicha(54, QStringLiteral("In_Orgao_Publico = ?"), {orgao}))
                      .first;
    if (!pagador->second)
        GravaPendencia(codigo, QStringLiteral("54"));
}

bool MotorLimites::FichaPreenchida(int ficha, int ultimaLinha) {
    if (fichas_.find(ficha) == fichas_.end())
        fichas_[ficha] = FichaLimites(TabelasPorFicha[ficha]);
    const FichaLimites& f = fichas_[ficha];
    // Any amount other than 0 counts, negative ones too, and the first one found ends the search.
    for (int l = 1; l <= ultimaLinha; ++l)
        if (ValorLinha(f, l, 1, 4) != motor::Valor())
            return true;
    return false;
}

bool MotorLimites::ExisteRegistroFicha(int ficha, const QString& condicao, const QVariantList& parametros) {
    // The declaration is bound first, so parametros must follow the order of the "?" in the
    // condition. The parentheses around the condition keep an Or inside it from reaching past the
    // declaration filter.
    return !Banco_Dados
                .Valor(QStringLiteral("Select 1 from %1 Where In_Declaracao = ? And (%2) Limit 1")
                           .arg(TabelasPorFicha[ficha], condicao),
                       QVariantList{Declaracao_Atual.In_Declaracao} + parametros)
                .isNull();
}

bool MotorLimites::ExistePagamentoPais(bool igual) {
    // A row whose country is Null meets neither comparison in SQL, so it counts for neither value
    // of igual.
    const QString comparacao = igual ? QStringLiteral("Upper(No_Pais) = 'BRASIL'")
                                     : QStringLiteral("Upper(No_Pais) <> 'BRASIL'");
    return ExisteRegistroFicha(44, QStringLiteral("In_Ficha = '44' And ") + comparacao) ||
           ExisteRegistroFicha(45, comparacao);
}

namespace {

// The fields of a sum of the program's own ("Linha_01 + Linha_02 - (Linha_05 +
// Linha_06)") with their signs; empty when the expression is of another form.
struct Termo {
    int sinal;
    QString campo;
};
std::optional<QList<Termo>> Termos(const QString& expressao) {
    QList<Termo> termos;
    // A stack of the signs in force, one for each open parenthesis, with 1 at the bottom for the
    // outermost level.
    QList<int> sinais{1};
    int sinal = 1;
    for (qsizetype i = 0; i < expressao.size();) {
        const QChar c = expressao[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            sinal = c == QLatin1Char('-') ? -1 : 1;
            ++i;
        } else if (c == QLatin1Char('(')) {
            // In "A - (B - C)" the parenthesis pushes -1, so B gets -1 * 1 = -1 and C gets -1 * -1
            // = 1. The pending sign goes back to 1 because the stack now carries it; otherwise it
            // would apply twice to B.
            sinais.append(sinais.last() * sinal);
            sinal = 1;
            ++i;
        } else if (c == QLatin1Char(')')) {
            // A closing parenthesis with no opening one is given up here, and Soma then hands the
            // whole text to SomaCamposCondicao.
            if (sinais.size() < 2)
                return std::nullopt;
            sinais.removeLast();
            ++i;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i;
            while (j < expressao.size() && (expressao[j].isLetterOrNumber() || expressao[j] == QLatin1Char('_')))
                ++j;
            termos.append({sinais.last() * sinal, expressao.mid(i, j - i)});
            sinal = 1;
            i = j;
        } else {
            // Numbers, products and any other symbol are outside this form.
            return std::nullopt;
        }
    }
    return termos;
}

// "Campo = ?" or "Campo = literal" joined by " And "; empty when the condition is of
// another form. A "?" takes the next value bound.
struct ParteCondicao {
    QString campo;
    bool parametro; // "?"; otherwise the literal's text
    QString literal;
};
std::optional<QList<ParteCondicao>> PartesCondicao(const QString& condicao) {
    QList<ParteCondicao> r;
    // An empty list differs from nullopt: it means no restriction, and Soma then counts every row.
    if (condicao.trimmed().isEmpty())
        return r;
    static const QRegularExpression e(QStringLiteral("\\s+And\\s+"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& parte : condicao.split(e)) {
        const QStringList lados = parte.split(QLatin1Char('='));
        if (lados.size() != 2)
            return std::nullopt;
        const QString campo = lados[0].trimmed();
        QString valor = lados[1].trimmed();
        const bool parametro = valor == QLatin1String("?");
        if (parametro) {
            valor.clear();
        } else if (valor.size() >= 2 && valor.startsWith(QLatin1Char('\'')) && valor.endsWith(QLatin1Char('\''))) {
            // Quotes are removed but the text is kept as written, so '05' is compared as 05 with
            // its zero.
            valor = valor.mid(1, valor.size() - 2);
        } else {
            bool ok = false;
            valor.toLongLong(&ok);
            if (!ok)
                return std::nullopt;
        }
        // The left side must be a plain field name; a call such as Upper(No_Pais) is refused and
        // left to the database.
        if (campo.isEmpty() || campo.contains(QLatin1Char(' ')) || campo.contains(QLatin1Char('(')))
            return std::nullopt;
        r.append({campo, parametro, valor});
    }
    return r;
}

// The checks sum a few dozen expressions and conditions, the same in every pass: each
// text is read once.
template <class T> std::optional<T> Lido(const QString& texto, std::optional<T> (*le)(const QString&)) {
    // One cache for each T, keyed by the text alone, so a type T must be used with a single reader
    // function. A nullopt is kept too, which spares reading an unsupported text again.
    static QHash<QString, std::optional<T>> lidos;
    auto i = lidos.constFind(texto);
    if (i == lidos.cend())
        i = lidos.insert(texto, le(texto));
    return *i;
}

// A stored key as the text a bound value compares with: whole numbers without decimals.
QString TextoChave(const QVariant& v) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A numeric 4.0 becomes "4" and so equals a bound 4. Stored strings are left out of this, as
    // "04" would otherwise lose its zero and stop matching.
    if (ok && v.typeId() != QMetaType::QString && d == double(qint64(d)))
        return QString::number(qint64(d));
    return v.toString();
}

} // namespace

motor::Valor MotorLimites::Soma(int ficha, const QString& expressao, const QString& condicao,
                                const QVariantList& parametros) {
    const auto f = fichas_.find(ficha);
    const auto termos = Lido(expressao, Termos);
    const auto partes = Lido(condicao, PartesCondicao);
    qsizetype ligados = 0;
    // Counts the "?" of the condition, so that the test below can require a value for each one
    // before parametros is indexed.
    if (partes)
        for (const ParteCondicao& p : *partes)
            ligados += p.parametro;
    // Summing in memory needs a table that was read, both texts parsed and enough bound values. If
    // one of these fails, the database route gives the sum.
    if (f == fichas_.end() || !f->second.Lida() || !termos || !partes || ligados > parametros.size())
        return SomaCamposCondicao(TabelasPorFicha[ficha], expressao, condicao, parametros);
    const FichaLimites& t = f->second;
    // Each field's position once; the values the rows must hold, in order.
    struct Igualdade {
        int indice;
        QString valor;
    };
    QVarLengthArray<Igualdade, 4> igualdades;
    qsizetype p = 0;
    // Bound values are taken from left to right, p advancing only on a "?"; a literal uses up
    // none.
    for (const ParteCondicao& parte : *partes)
        igualdades.append({t.IndiceCampo(parte.campo), parte.parametro ? parametros[p++].toString() : parte.literal});
    QVarLengthArray<std::pair<int, int>, 8> campos; // (position, sign)
    for (const Termo& termo : *termos)
        campos.append({t.IndiceCampo(termo.campo), termo.sinal});
    motor::Valor total;
    for (int i = 0; i < t.QtdLinhas(); ++i) {
        bool atende = true;
        // Once one part fails, the cells of the remaining parts are not read.
        for (const Igualdade& g : igualdades)
            atende = atende && TextoChave(t.Celula(i, g.indice)) == g.valor;
        if (!atende)
            continue;
        // Every row that meets the condition is added, whatever its period. For "Linha_01 -
        // Linha_02", rows holding 100 and 30, then 50 and 0, give 70 + 50 = 120.
        for (const auto& [indice, sinal] : campos) {
            const motor::Valor v = ValorNumerico(t.Celula(i, indice));
            total += sinal > 0 ? v : -v;
        }
    }
    return total;
}

void MotorLimites::PeriodoColuna(const QString& codigo, const QString& texto, int coluna) {
    GravaPendencia(codigo, FichaSelecionada, {.sequencia = texto, .linha = 0, .coluna = coluna});
}

void MotorLimites::Periodo(const QString& codigo, const QString& texto) {
    PeriodoColuna(codigo, texto, ColunaPeriodo());
}

void MotorLimites::Linha(const QString& codigo, int linha, const QString& texto) {
    GravaPendencia(codigo, FichaSelecionada, {.sequencia = texto, .linha = linha, .coluna = ColunaPeriodo()});
}

void MotorLimites::Simples(const QString& codigo) { GravaPendencia(codigo, FichaSelecionada); }

int limites::MesInicioPeriodo() {
    bool ok = false;
    // The month is the third and fourth characters: "0104" gives 4. Blank or non-numeric text
    // fails the conversion and ends as 0.
    const int mes = Declaracao_Atual.Da_Periodo_Inicial.texto().mid(2, 2).trimmed().toInt(&ok);
    return ok && mes >= 1 && mes <= 12 ? mes : 0;
}

int limites::PrimeiroMesMarcado(const QString& ficha) {
    // indexOf counts from 0 and gives -1 when there is no "1", so adding 1 yields both the month
    // and the 0 for none: "001" gives 3.
    return int(Meses_Ficha(ficha).indexOf(QLatin1Char('1'))) + 1;
}

// The first quarter of a quarterly sheet's loop: 4 for annual assessment, 1 for
// quarterly, 0 for any other value.
int MotorLimites::PrimeiroTrimestre() {
    if (Declaracao_Atual.In_Forma_Apuracao == "1")
        return 4;
    if (Declaracao_Atual.In_Forma_Apuracao == "2")
        return 1;
    // From 0, LacoTrimestres also tries a quarter 0, which finds a row only if a stored period
    // reads as 0 or the table has no period key.
    return 0;
}
