#include "verification/limites_motor.h"

#include "data/banco_dados.h"
#include "data/caches.h"
#include "shell/inicio.h"
#include "shell/registros.h"

#include <QRegularExpression>

namespace {

QString ChaveTransporte(const QString& ficha, int a, int b = 0, int c = 0) {
    return QStringLiteral("%1|%2|%3|%4").arg(ficha).arg(a).arg(b).arg(c);
}

QString TextoTrimestre(int trimestre) { return QString::number(trimestre) + QStringLiteral("° Trimestre"); }

} // namespace

FichaLimites::FichaLimites(const QString& tabela) {
    const std::optional<ConsultaChave> consulta = MontaSQLChave(tabela);
    if (!consulta)
        return;
    lida_ = true;
    db::Recordset rs = Banco_Dados.OpenRecordset(consulta->sql, db::dbOpenSnapshot, consulta->parametros);
    const int n = rs.FieldCount();
    for (int i = 0; i < n; ++i) {
        const QString nome = rs.Fields(i).Name().toUpper();
        campos_.insert(nome, i);
        if (nome == QLatin1String("IN_COLUNA"))
            coluna_ = i;
    }
    // The period key is the first In_Trimestre or In_Mes before the line fields.
    for (int i = 0; i < n; ++i) {
        const QString nome = rs.Fields(i).Name().toUpper();
        if (nome.startsWith(QLatin1String("LINHA")))
            break;
        if (nome == QLatin1String("IN_TRIMESTRE") || nome == QLatin1String("IN_MES")) {
            periodo_ = i;
            mensal_ = nome == QLatin1String("IN_MES");
            break;
        }
    }
    for (auto i = campos_.cbegin(); i != campos_.cend(); ++i) {
        bool ok = false;
        const int numero = i.key().startsWith(QLatin1String("LINHA_")) ? i.key().mid(6).toInt(&ok) : 0;
        if (ok && numero > 0) {
            if (int(linhasCampo_.size()) <= numero)
                linhasCampo_.resize(numero + 1, -1);
            linhasCampo_[numero] = i.value();
        }
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        std::vector<QVariant> linha(n);
        for (int i = 0; i < n; ++i)
            linha[i] = rs.Valor(i);
        const qint64 chave = (qint64(periodo_ >= 0 ? linha[periodo_].toInt() : 0) << 32) |
                             quint32(coluna_ >= 0 ? linha[coluna_].toInt() : 0);
        if (!chaves_.contains(chave))
            chaves_.insert(chave, int(linhas_.size()));
        linhas_.push_back(std::move(linha));
    }
}

QVariant FichaLimites::Linha(int linha, int numero) const {
    if (linha < 0 || linha >= int(linhas_.size()) || numero < 0 || numero >= int(linhasCampo_.size()) ||
        linhasCampo_[numero] < 0)
        return {};
    return linhas_[linha][linhasCampo_[numero]];
}

int FichaLimites::Procura(int periodo, int coluna) const {
    if (coluna >= 0) {
        const qint64 chave = (qint64(periodo_ >= 0 ? periodo : 0) << 32) | quint32(coluna_ >= 0 ? coluna : 0);
        return chaves_.value(chave, -1);
    }
    for (size_t i = 0; i < linhas_.size(); ++i) {
        const std::vector<QVariant>& l = linhas_[i];
        if (periodo_ >= 0 && l[periodo_].toInt() != periodo)
            continue;
        if (coluna >= 0 && coluna_ >= 0 && l[coluna_].toInt() != coluna)
            continue;
        return int(i);
    }
    return -1;
}

QVariant FichaLimites::Campo(int linha, const QString& nome) const {
    if (linha < 0 || linha >= int(linhas_.size()))
        return {};
    const auto i = campos_.constFind(nome.toUpper());
    return i == campos_.cend() ? QVariant() : linhas_[linha][*i];
}

MotorLimites::MotorLimites() {
    AnoDeclaracaoVerificada =
        Declaracao_Atual.In_Situacao_Declaracao == "1" ? AnoExercicioAtual : AnoCalendarioAtual;
}

void MotorLimites::AbreFichasLimites() {
    for (int n : {4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 27, 29, 36, 37, 38, 39, 64})
        fichas_[n] = FichaLimites(TabelasPorFicha[n]);
    SelecionaFicha(QStringLiteral("61"));
    fichas_[61] = FichaLimites(VarianteSelecionada == QLatin1String("61A")
                                   ? QStringLiteral("PJ_INFORMACOES_GERAIS_LUCRO_REAL")
                                   : QStringLiteral("PJ_INFORMACOES_GERAIS_PRESUMIDO"));
    const bool imune = Declaracao_Atual.In_Forma_Tributacao == "6" || Declaracao_Atual.In_Forma_Tributacao == "7";
    fichas_[62] = FichaLimites(imune ? QStringLiteral("PJ_INFORMACOES_REFIS_IMUNES_ISENTAS") : TabelasPorFicha[62]);
}

FichaLimites& MotorLimites::Ficha(int numero) { return fichas_[numero]; }

void MotorLimites::SelecionaFicha(const QString& numero) {
    const FichaListada f = PrimeiraFichaListada(numero);
    FichaSelecionada = f.codigo;
    VarianteSelecionada = f.variante;
    mensal_ = false;
}

bool MotorLimites::PosicionaTrimestre(FichaLimites& f) {
    const int i = f.Procura(TrimestreAtual, -1);
    if (i < 0)
        return false;
    f.atual = i;
    return true;
}

bool MotorLimites::SelecionaAnual(int numero) {
    SelecionaFicha(QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')));
    if (FichaSelecionada.isEmpty())
        return false;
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
        if (Declaracao_Atual.In_Forma_Apuracao == "1")
            return FichaSelecionada == QLatin1String("15") ? TextoTrimestre(TrimestreAtual) : QString();
        if (Declaracao_Atual.In_Forma_Apuracao == "2") {
            if (Declaracao_Atual.In_Forma_Tributacao == "8" || Declaracao_Atual.In_Forma_Tributacao == "9")
                return Titulo_Periodo_Estimativa(TrimestreAtual);
            return TextoTrimestre(TrimestreAtual);
        }
        return {};
    }
    if (t == QLatin1String("M"))
        return MesAtual >= 1 && MesAtual <= 12 ? Meses[MesAtual].trimmed() : QString();
    return {};
}

namespace {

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
    const int periodo = f.Mensal() ? MesAtual : trimestre.value_or(TrimestreAtual);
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
    transportesLidos_ = true;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select In_Ficha, Seq_Campo, In_Periodo, In_Coluna, Va_Transporte From TRANSPORTE Where "
                       "In_Declaracao = ?"),
        db::dbOpenSnapshot, {Declaracao_Atual.In_Declaracao});
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString ficha = rs.Valor(0).toString();
        const int slot = rs.Valor(1).toInt(), periodo = rs.Valor(2).toInt(), coluna = rs.Valor(3).toInt();
        const motor::Valor valor = ValorNumerico(rs.Valor(4));
        if (periodo == 0 && coluna == 0) {
            // A header row: the slot of the line; the first one found wins.
            const QString linha = ChaveTransporte(ficha, int(valor.Bruto() / motor::Valor::Escala));
            if (!slots_.contains(linha))
                slots_.insert(linha, slot);
        } else {
            const QString chave = ChaveTransporte(ficha, slot, periodo, coluna);
            if (!transportes_.contains(chave))
                transportes_.insert(chave, valor);
        }
    }
}

motor::Valor MotorLimites::ValorTransporte(int linha, int coluna, int periodo) {
    if (!transportesLidos_)
        CarregaTransportes();
    const auto slot = slots_.constFind(ChaveTransporte(FichaSelecionada, linha));
    if (slot == slots_.cend())
        return {};
    return transportes_.value(ChaveTransporte(FichaSelecionada, *slot, periodo, coluna));
}

void MotorLimites::Transportado(int ficha, int linha, int coluna, const QString& texto, int abaixo, int acima) {
    const motor::Valor v = ValorLinha(ficha, linha, coluna);
    const motor::Valor t = ValorTransporte(linha, coluna, ColunaPeriodo());
    if (v != t)
        Linha(QStringLiteral("001430"), linha, texto);
    if (v < t)
        MarcaParametroValor(abaixo);
    if (v > t)
        MarcaParametroValor(acima);
}

void MotorLimites::Retencao54(int ficha, const QString& expressao, int orgao, const QString& codigo) {
    if (Soma(ficha, expressao) > motor::Valor() &&
        !ExisteRegistroFicha(54, QStringLiteral("In_Orgao_Publico = ?"), {orgao}))
        GravaPendencia(codigo, QStringLiteral("54"));
}

bool MotorLimites::FichaPreenchida(int ficha, int ultimaLinha) {
    if (fichas_.find(ficha) == fichas_.end())
        fichas_[ficha] = FichaLimites(TabelasPorFicha[ficha]);
    const FichaLimites& f = fichas_[ficha];
    for (int l = 1; l <= ultimaLinha; ++l)
        if (ValorLinha(f, l, 1, 4) != motor::Valor())
            return true;
    return false;
}

bool MotorLimites::ExisteRegistroFicha(int ficha, const QString& condicao, const QVariantList& parametros) {
    return !Banco_Dados
                .Valor(QStringLiteral("Select 1 from %1 Where In_Declaracao = ? And (%2) Limit 1")
                           .arg(TabelasPorFicha[ficha], condicao),
                       QVariantList{Declaracao_Atual.In_Declaracao} + parametros)
                .isNull();
}

bool MotorLimites::ExistePagamentoPais(bool igual) {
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
            sinais.append(sinais.last() * sinal);
            sinal = 1;
            ++i;
        } else if (c == QLatin1Char(')')) {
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
            return std::nullopt;
        }
    }
    return termos;
}

// "Campo = ?" or "Campo = literal" joined by " And ", with the values bound in order;
// empty when the condition is of another form.
struct Igualdade {
    QString campo;
    QString valor;
};
std::optional<QList<Igualdade>> Igualdades(const QString& condicao, const QVariantList& parametros) {
    QList<Igualdade> r;
    if (condicao.trimmed().isEmpty())
        return r;
    int p = 0;
    static const QRegularExpression e(QStringLiteral("\\s+And\\s+"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& parte : condicao.split(e)) {
        const QStringList lados = parte.split(QLatin1Char('='));
        if (lados.size() != 2)
            return std::nullopt;
        const QString campo = lados[0].trimmed();
        QString valor = lados[1].trimmed();
        if (valor == QLatin1String("?")) {
            if (p >= parametros.size())
                return std::nullopt;
            valor = parametros[p++].toString();
        } else if (valor.size() >= 2 && valor.startsWith(QLatin1Char('\'')) && valor.endsWith(QLatin1Char('\''))) {
            valor = valor.mid(1, valor.size() - 2);
        } else {
            bool ok = false;
            valor.toLongLong(&ok);
            if (!ok)
                return std::nullopt;
        }
        if (campo.isEmpty() || campo.contains(QLatin1Char(' ')) || campo.contains(QLatin1Char('(')))
            return std::nullopt;
        r.append({campo, valor});
    }
    return r;
}

// A stored key as the text a bound value compares with: whole numbers without decimals.
QString TextoChave(const QVariant& v) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && v.typeId() != QMetaType::QString && d == double(qint64(d)))
        return QString::number(qint64(d));
    return v.toString();
}

} // namespace

motor::Valor MotorLimites::Soma(int ficha, const QString& expressao, const QString& condicao,
                                const QVariantList& parametros) {
    const auto f = fichas_.find(ficha);
    const auto termos = Termos(expressao);
    const auto igualdades = Igualdades(condicao, parametros);
    if (f == fichas_.end() || !f->second.Lida() || !termos || !igualdades)
        return SomaCamposCondicao(TabelasPorFicha[ficha], expressao, condicao, parametros);
    const FichaLimites& t = f->second;
    motor::Valor total;
    for (int i = 0; i < t.QtdLinhas(); ++i) {
        bool atende = true;
        for (const Igualdade& g : *igualdades)
            atende = atende && TextoChave(t.Campo(i, g.campo)) == g.valor;
        if (!atende)
            continue;
        for (const Termo& termo : *termos) {
            const motor::Valor v = ValorNumerico(t.Campo(i, termo.campo));
            total += termo.sinal > 0 ? v : -v;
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
    const int mes = Declaracao_Atual.Da_Periodo_Inicial.texto().mid(2, 2).trimmed().toInt(&ok);
    return ok && mes >= 1 && mes <= 12 ? mes : 0;
}

int limites::PrimeiroMesMarcado(const QString& ficha) {
    return int(Meses_Ficha(ficha).indexOf(QLatin1Char('1'))) + 1;
}

// The first quarter of a quarterly sheet's loop: 4 for annual assessment, 1 for
// quarterly, 0 for any other value.
int MotorLimites::PrimeiroTrimestre() {
    if (Declaracao_Atual.In_Forma_Apuracao == "1")
        return 4;
    if (Declaracao_Atual.In_Forma_Apuracao == "2")
        return 1;
    return 0;
}
