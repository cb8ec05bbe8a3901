#include "sheets/grade/lista_vinculada.h"
#include "sheets/grade/renumera.h"

#include "data/banco_dados.h"
#include "data/criticas.h"
#include "sheets/engine/motor.h"
#include "shell/filtros_teclas.h"
#include "shell/mensagens.h"
#include "shell/mensagens_banco.h"
#include "shell/principal.h"
#include "shell/protecao.h"
#include "shell/registros.h"
#include "shell/tela.h"

#include <QRegularExpression>

#include <cmath>

// Seq_Exportacao_Atual and Seq_Importacao_Atual are the shell's (navegacao.h).
std::array<QString, 5> Cabecalho_Operacao;
std::function<void(qint32)> Monta_Cabecalho_Operacao;

namespace {

bool Igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

bool CampoChave(const QString& nome) {
    return Igual(nome, "In_Declaracao") || Igual(nome, "In_Ficha") || Igual(nome, "In_Seq_Estabelecimento") ||
           Igual(nome, "In_Seq_Ent_Sai");
}

bool CampoNumerico(int tipo) { return tipo != db::dbText && tipo != db::dbMemo && tipo != db::dbDate; }

bool LugarDigito(QChar c) { return c == QLatin1Char('#') || c == QLatin1Char('9') || c == QLatin1Char('0'); }

bool Numerico(const QString& t) {
    if (t.isEmpty())
        return false;
    bool ok = false;
    QString(t).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok;
}

QString TextoDe(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return motor::Formata_Valor(v.toDouble(), QString());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return v.toString();
    }
}

qint32 SequenciaOperacao(const QString& ficha) {
    return ficha.startsWith(QLatin1String("31")) ? Seq_Exportacao_Atual
           : ficha.startsWith(QLatin1String("33")) ? Seq_Importacao_Atual
                                                   : 0;
}

} // namespace

// --- Field-property conventions ---------------------------------------------------

void Le_Caption_Bound(const QString& caption, QString& titulo, int& largura) {
    titulo.clear();
    QString digitos;
    bool dentro = false;
    for (const QChar c : caption) {
        if (c == QLatin1Char('['))
            dentro = true;
        else if (c == QLatin1Char(']'))
            dentro = false;
        else if (dentro) {
            if (c.isDigit())
                digitos += c;
        } else
            titulo += c;
    }
    largura = digitos.toInt();
}

int Le_Format_Bound(const std::optional<QString>& formato) {
    if (!formato)
        return 0;
    QString t = formato->trimmed();
    t.remove(QLatin1Char('"'));
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return (ok && n >= -10 && n <= 99) ? n : 0;
}

void Le_Description_Bound(const QString& descricao, QString& t1, QString& t2, int& titulo) {
    t1.clear();
    t2.clear();
    titulo = 0;
    const qsizetype inicio = descricao.indexOf(QLatin1String("[T"), 0, Qt::CaseInsensitive);
    if (inicio < 0)
        return;
    static const QRegularExpression grupo(QStringLiteral("\\[([^\\]=]*)=([^\\]]*)\\]"));
    auto it = grupo.globalMatch(descricao.mid(inicio));
    while (it.hasNext()) {
        const auto m = it.next();
        const QString chave = m.captured(1).trimmed();
        const QString valor = m.captured(2);
        if (Igual(chave, "T1"))
            t1 = valor;
        else if (Igual(chave, "T2"))
            t2 = valor;
        else if (Igual(chave, "Titulo"))
            titulo = Igual(valor.trimmed(), "T1") ? 1 : Igual(valor.trimmed(), "T2") ? 2 : 0;
    }
}

int Casas_Inteiras_Mascara(const QString& m) {
    if (m.startsWith(QLatin1Char('@')))
        return 0;
    int n = 0;
    for (const QChar c : m) {
        if (c == QLatin1Char('.'))
            break;
        n += LugarDigito(c) ? 1 : 0;
    }
    return n;
}

int Casas_Decimais_Mascara(const QString& m) {
    if (m.startsWith(QLatin1Char('@')))
        return 0;
    const qsizetype p = m.indexOf(QLatin1Char('.'));
    if (p < 0)
        return 0;
    int n = 0;
    for (qsizetype i = p + 1; i < m.size(); ++i) {
        if (LugarDigito(m[i]))
            ++n;
        else if (m[i] != QLatin1Char('.'))
            break;
    }
    return n;
}

QString Esqueleto_Mascara(const QString& m) {
    const bool texto = m.startsWith(QLatin1Char('@'));
    QString r;
    for (const QChar c : m)
        if (LugarDigito(c) || c == QLatin1Char('@') || (!texto && c == QLatin1Char('.')))
            r += c;
    return r;
}

QString Aplica_Mascara_Bound(const QString& valor, const QString& mascara) {
    if (mascara.isEmpty())
        return valor;
    if (!mascara.contains(QLatin1Char('@')))
        return motor::Formata_Texto(valor, mascara);
    const qsizetype lugares = mascara.count(QLatin1Char('@'));
    const QString v = valor.trimmed();
    if (v.size() > lugares)
        return v;
    // "@" places are filled from the right, as the format pattern does.
    QString r = mascara;
    qsizetype k = v.size() - 1;
    for (qsizetype i = r.size() - 1; i >= 0; --i)
        if (r[i] == QLatin1Char('@'))
            r[i] = k >= 0 ? v[k--] : QLatin1Char(' ');
    return r;
}

ClasseCelulaBound Classe_Mascara_Bound(const QString& m) {
    if (m.startsWith(QLatin1Char('#')) || m.startsWith(QLatin1Char('9')))
        return CelulaNumerica;
    if (m.startsWith(QLatin1Char('@')))
        return CelulaMascaraTexto;
    if (m.startsWith(QLatin1Char('S')))
        return CelulaSimNao;
    return CelulaTextoLivre;
}

TeclaBound Filtra_Tecla_Bound(int tecla, const QString& mascara, const QString& e, int caret) {
    TeclaBound r{tecla, false};
    if (tecla == 3 || tecla == 22 || tecla == 127)
        return {0, false};
    if (tecla == 8 || tecla == 9 || tecla == 13 || tecla == 27)
        return r;
    const ClasseCelulaBound classe = Classe_Mascara_Bound(mascara);
    const int inteiras = Casas_Inteiras_Mascara(mascara);
    const int decimais = Casas_Decimais_Mascara(mascara);
    const QChar k = QChar(char16_t(tecla));
    if (tecla == ',' || tecla == '.') {
        if (classe == CelulaTextoLivre)
            return r;
        if (classe != CelulaNumerica || decimais == 0)
            return {0, false};
        if (e.isEmpty())
            return {'0', true};
        if (e.contains(QLatin1Char(',')) || e.size() - caret > decimais)
            return {0, false};
        return {',', false};
    }
    if (tecla == '-')
        return classe == CelulaTextoLivre ? r : TeclaBound{0, false};
    if (k.isDigit()) {
        if (classe == CelulaSimNao)
            return {0, false};
        if (classe != CelulaNumerica)
            return r;
        const int c = caret + 1;
        if (decimais == 0)
            return e.size() >= inteiras ? TeclaBound{0, false} : r;
        const qsizetype p = e.indexOf(QLatin1Char(',')) + 1;
        if (p > 0) {
            if (p < c)
                return e.size() - p >= decimais ? TeclaBound{0, false} : r;
            return p - 1 >= inteiras ? TeclaBound{0, false} : r;
        }
        return e.size() >= inteiras ? TeclaBound{0, false} : r;
    }
    switch (classe) {
    case CelulaSimNao:
        if (tecla == 's' || tecla == 'n')
            return {k.toUpper().unicode(), false};
        return (tecla == 'S' || tecla == 'N') ? r : TeclaBound{0, false};
    case CelulaTextoLivre:
        return {Valida_Tecla(tecla, QStringLiteral("2"), false, false), false};
    default:
        return {0, false};
    }
}

AcaoTeclaBound Trata_Tecla_Bound(int tecla, int shift, int tipo, bool temLinha, bool editando, int caret,
                                 int tamanho) {
    enum { Enter = 13, Esquerda = 37, Direita = 39, Insert = 45, F2 = 113, F4 = 115, F12 = 123 };
    if ((tecla == Insert && (shift & 1)) || (tecla == Direita && (shift & 2)))
        return TeclaDescartada;
    if (tecla == F4 && (shift & 4))
        return TeclaPassa;
    if (tecla >= F2 && tecla <= F12)
        return TeclaDescartada;
    if (!temLinha)
        return TeclaUltimaLinha;
    if (tecla == Enter && !editando) {
        if (tipo == -2 || tipo == -3)
            return TeclaAbreLista;
        if (tipo == 32)
            return TeclaConfirmaCelula;
    }
    if (editando && ((tecla == Esquerda && caret <= 0) || (tecla == Direita && caret >= tamanho)))
        return TeclaDescartada;
    return TeclaPassa;
}

// --- The list --------------------------------------------------------------------

ListaVinculada::ListaVinculada() = default;

bool ListaVinculada::TemRodape() const {
    const QString n = ficha_.left(2);
    return n == QLatin1String("23") || n == QLatin1String("24") || n == QLatin1String("25") ||
           n == QLatin1String("26");
}

int ListaVinculada::ColunaTotalRotulo() const {
    const QString n = ficha_.left(2);
    if (n == QLatin1String("23") || n == QLatin1String("25"))
        return 4;
    if (n == QLatin1String("24") || n == QLatin1String("26"))
        return 6;
    return -1;
}

void ListaVinculada::recusa(int coluna, const QString& detalhe) {
    rejeitada_ = true;
    const QString titulo = coluna >= 0 && coluna < colunas_.size() ? colunas_[coluna].titulo : QString();
    motivo_ = QStringLiteral("A linha não pode ser gravada enquanto o valor da coluna \"%1\" estiver recusado.")
                  .arg(titulo.trimmed());
    if (!detalhe.isEmpty())
        motivo_ += QLatin1Char('\n') + detalhe;
}

void ListaVinculada::mostra(const QString& texto, int estilo) {
    if (calada_)
        return;
    Exibindo_Mensagem = true;
    TelaAtual().Caixa(texto, estilo, Titulo_Aplicativo);
    Exibindo_Mensagem = false;
}

void ListaVinculada::Avisa_Recusa() {
    mostra(motivo_.isEmpty() ? QStringLiteral("A linha em edição não pode ser gravada.") : motivo_, vbExclamation);
}

bool ListaVinculada::Monta(const QString& ficha) {
    ficha_ = ficha;
    tabela_.clear();
    duasLinhas_ = false;
    rejeitada_ = false;
    motivo_.clear();
    pendente_ = {};
    cursor_ = {};
    herdadas_.clear();
    tokenNova_ = novo_token();
    cabecalhos_ = {};
    colunas_.clear();
    Controle_Origem.clear();
    Editando_Celula_Bound = false;
    try {
        Carrega_Dados_Ficha(ficha);
        titulo_ = Dados_Ficha.No_Descricao;
        tabela_ = Dados_Ficha.No_Tabela;
        limite_ = Dados_Ficha.Nu_Max_Linhas == 0 ? -1 : Dados_Ficha.Nu_Max_Linhas;
        mascaras_.clear();
        db::Recordset m = Banco_Dados.OpenRecordset(
            QStringLiteral("Select No_Mascara from DIC_MASCARA Order By Co_Mascara"), db::dbOpenSnapshot);
        for (; !m.Eof(); m.MoveNext())
            mascaras_ << m.Valor(0).toString();
        campos_ = Banco_Dados.Campos(tabela_);
        temN_ = indice_campo(QStringLiteral("N")) >= 0;
        chave_.clear();
        for (const db::InfoCampo& c : std::as_const(campos_))
            if (c.autoNumero)
                chave_ = c.nome;
        temPaisN_ = indice_campo(QStringLiteral("Co_Pais_N")) >= 0;
        sql_ = monta_sql(parametros_);
        // The box of a row stored or deleted whose list cannot be read after it: its text
        // read here, since a failing disk may not let it be read after the write.
        avisoNaoRelida_ = Obtem_Mensagem(CodigoListaNaoRelida);
        monta_colunas();
        data1_.DatabaseName = Banco_Dados.Arquivo();
        data1_.DefineRecordSource(sql_, parametros_);
        Renumera();
        return true;
    } catch (const std::exception& e) {
        mostra(Texto_Da_Excecao(e));
    }
    return false;
}

int ListaVinculada::indice_campo(const QString& campo) const {
    for (int i = 0; i < campos_.size(); ++i)
        if (campos_[i].nome.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString ListaVinculada::onde(QVariantList& p) const {
    p.clear();
    QStringList partes;
    for (const db::InfoCampo& c : campos_) {
        if (Igual(c.nome, "In_Declaracao")) {
            partes << QStringLiteral("In_Declaracao = ?");
            p << Declaracao_Atual.In_Declaracao;
        } else if (Igual(c.nome, "In_Ficha")) {
            partes << QStringLiteral("In_Ficha = ?");
            p << ficha_;
        } else if (Igual(c.nome, "In_Seq_Estabelecimento")) {
            partes << QStringLiteral("In_Seq_Estabelecimento = ?");
            p << Estabelecimento_Atual.In_Seq_Estabelecimento;
        } else if (Igual(c.nome, "In_Seq_Ent_Sai")) {
            partes << QStringLiteral("In_Seq_Ent_Sai = ?");
            p << SequenciaOperacao(ficha_);
        } else {
            break;
        }
    }
    return partes.isEmpty() ? QString() : QStringLiteral("Where ") + partes.join(QStringLiteral(" And "));
}

QString ListaVinculada::monta_sql(QVariantList& p) const {
    const QString w = onde(p);
    QString sql = QStringLiteral("Select * from ") + tabela_ + QLatin1Char(' ') + w;
    const QString n = ficha_.left(2);
    if (n == QLatin1String("23") || n == QLatin1String("25"))
        sql += QStringLiteral(" Order By Va_Remet_Desti_Mercad_Insumos Desc");
    else if (n == QLatin1String("24") || n == QLatin1String("26"))
        sql += QStringLiteral(" Order By Va_Mercadoria_Insumo Desc");
    else if (n == QLatin1String("31") || n == QLatin1String("33"))
        sql += QStringLiteral(" Order By In_Condicao_Pessoa Asc, Co_Pais_N Asc, No_Empresa Asc");
    return sql;
}

void ListaVinculada::monta_colunas() {
    bool primeira = true;
    for (const db::InfoCampo& f : std::as_const(campos_)) {
        if (Igual(f.nome, "N") || Igual(f.nome, "Co_Pais_N"))
            continue;
        ColunaBound c;
        c.campo = f.nome;
        c.tipoCampo = f.tipo;
        c.tamanho = f.tamanho;
        if (f.autoNumero || (f.atributos() & db::dbAutoIncrField) || CampoChave(f.nome)) {
            c.papel = ColunaBound::Oculta;
            c.maxCaracteres = f.tamanho;
            colunas_ << c;
            continue;
        }
        if (primeira && temN_) {
            ColunaBound o;
            o.papel = ColunaBound::Ordem;
            o.campo = QStringLiteral("N");
            o.tipoCampo = db::dbLong;
            o.titulo = QStringLiteral("Ordem");
            o.maxCaracteres = 3;
            o.alinhamento = 1;
            colunas_ << o;
        }
        configura_coluna(c, f,
                         Banco_Dados.Propriedade(tabela_, f.nome, QStringLiteral("Description")).value_or(QString()));
        colunas_ << c;
        const int indice = int(colunas_.size()) - 1;
        if (c.cabecalho > 0) {
            CabecalhoBound& h = cabecalhos_[c.cabecalho - 1];
            if (h.primeiraColuna < 0)
                h.primeiraColuna = indice;
            h.ultimaColuna = indice;
        }
        primeira = false;
    }
}

void ListaVinculada::configura_coluna(ColunaBound& c, const db::InfoCampo& f, const QString& descricao) {
    c.papel = ColunaBound::Dados;
    const auto caption = Banco_Dados.Propriedade(tabela_, f.nome, QStringLiteral("Caption"));
    if (caption)
        Le_Caption_Bound(*caption, c.titulo, c.largura);
    else
        c.titulo = f.nome, c.largura = 0;
    if (c.largura > 0 && c.largura < c.titulo.size())
        duasLinhas_ = true;
    c.tipo = Le_Format_Bound(Banco_Dados.Propriedade(tabela_, f.nome, QStringLiteral("Format")));
    int larguraPadrao = f.tamanho;
    switch (c.tipo) {
    case 0:
        c.alinhamento = 0, c.maxCaracteres = f.tamanho;
        break;
    case -1:
        c.alinhamento = 2, c.maxCaracteres = f.tamanho, larguraPadrao = 18;
        break;
    case -2:
    case -3: {
        c.alinhamento = 0, c.maxCaracteres = c.tipo == -2 ? 40 : 60;
        db::Recordset rs = Banco_Dados.OpenRecordset(
            c.tipo == -2 ? QStringLiteral("Select Co_Pais, No_Pais from CB_PAIS Where Co_Pais <> '105'")
                         : QStringLiteral("Select Co_Condicao_Pessoa, No_Condicao_Pessoa from CB_CONDICAO_PESSOA"),
            db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            c.valores.append({rs.Valor(0).toString(), rs.Valor(1).toString()});
        break;
    }
    case 18:
        c.alinhamento = 2, c.maxCaracteres = f.tamanho, larguraPadrao = 14;
        break;
    case 19:
        c.alinhamento = 2, c.maxCaracteres = f.tamanho, larguraPadrao = 18;
        break;
    case 32:
        c.alinhamento = 2, c.maxCaracteres = f.tamanho, larguraPadrao = 1;
        break;
    default:
        if (c.tipo >= 1 && c.tipo < mascaras_.size()) {
            const QString& m = mascaras_[c.tipo];
            c.alinhamento = 1, c.maxCaracteres = int(Esqueleto_Mascara(m).size()), larguraPadrao = int(m.size());
        } else {
            c.alinhamento = 0, c.maxCaracteres = f.tamanho;
        }
    }
    if (c.largura == 0)
        c.largura = larguraPadrao;
    const QString n = ficha_.left(2);
    if (Igual(f.nome, "No_Mercadoria_Insumo")) {
        if (n == QLatin1String("24"))
            c.titulo = QStringLiteral("Insumos/Mercadorias");
        else if (n == QLatin1String("26"))
            c.titulo = QStringLiteral("Produtos/Mercadorias/Insumos");
    }
    QString t1, t2;
    Le_Description_Bound(descricao, t1, t2, c.cabecalho);
    if (!t1.isEmpty() && cabecalhos_[0].texto.isEmpty())
        cabecalhos_[0].texto = t1;
    if (!t2.isEmpty() && cabecalhos_[1].texto.isEmpty())
        cabecalhos_[1].texto = t2;
}

int ListaVinculada::Linhas() const {
    if (!data1_.Carregado())
        return pendente_.ativo ? pendente_.linha + 1 : 0;
    auto& rs = const_cast<ControleDados&>(data1_).Recordset();
    const int n = int(rs.RecordCount());
    return n + ((pendente_.ativo && pendente_.nova) ? 1 : 0);
}

// A list that holds no rows offers its new-row line: the write judges the limit on the
// rows stored.
bool ListaVinculada::TemLinhaNova() const { return !Lida() || limite_ == -1 || Linhas() < limite_; }

QString ListaVinculada::novo_token() { return QStringLiteral("n%1").arg(++tokens_); }

QString ListaVinculada::id_da_chave(const QVariant& chave) const {
    const QString k = QStringLiteral("k") + chave.toString();
    return herdadas_.value(k, k);
}

QString ListaVinculada::id_pendente() const {
    if (!pendente_.ativo)
        return QString();
    return pendente_.nova ? pendente_.token : id_da_chave(pendente_.chave);
}

QList<ListaVinculada::LinhaGrade> ListaVinculada::grade(bool valores) {
    QList<LinhaGrade> g;
    const auto vazia = [this, valores] {
        LinhaGrade l;
        if (valores)
            for (int c = 0; c < colunas_.size(); ++c)
                l.valores << QString();
        return l;
    };
    const auto pendente = [this, valores] {
        return LinhaGrade{id_pendente(), valores ? pendente_.textos : QStringList(), pendente_.nova};
    };
    if (!Lida()) {
        for (int l = 0; l < Linhas(); ++l)
            g << (pendente_.ativo && pendente_.linha == l ? pendente() : vazia());
    } else {
        db::Recordset& dados = data1_.Recordset();
        const long armazenadas = dados.RecordCount();
        // A cursor of its own, so that the list's current row stays where it is.
        db::Recordset rs;
        if (armazenadas > 0)
            rs = dados.Clone();
        for (long l = 0; l < armazenadas; ++l, rs.MoveNext()) {
            if (pendente_.ativo && !pendente_.nova && pendente_.linha == l) {
                g << pendente();
                continue;
            }
            LinhaGrade linha{id_da_chave(chave_.isEmpty() ? QVariant(qint64(l)) : rs.Valor(chave_)), {}};
            if (valores)
                for (int c = 0; c < colunas_.size(); ++c)
                    linha.valores << TextoDe(rs.Valor(colunas_[c].campo));
            g << linha;
        }
        if (pendente_.ativo && pendente_.nova)
            g << pendente();
    }
    if (TemLinhaNova()) {
        LinhaGrade nova = vazia();
        nova.id = tokenNova_;
        g << nova;
    }
    return g;
}

QList<ListaVinculada::LinhaGrade> ListaVinculada::Grade() { return grade(true); }

QStringList ListaVinculada::identidades() {
    QStringList ids;
    for (const LinhaGrade& l : grade(false))
        ids << l.id;
    return ids;
}

QString ListaVinculada::Identidade(int linha) { return identidades().value(linha); }

int ListaVinculada::Linha_Da_Identidade(const QString& id) {
    return id.isEmpty() ? -1 : int(identidades().indexOf(id));
}

void ListaVinculada::poe_cursor(int linha) {
    cursor_.id = Identidade(linha);
    cursor_.linha = linha;
}

int ListaVinculada::Linha_Do_Cursor() {
    if (cursor_.linha < 0)
        return -1;
    const QStringList ids = identidades();
    const int linha = cursor_.id.isEmpty() ? -1 : int(ids.indexOf(cursor_.id));
    return linha >= 0 ? linha : qMin(cursor_.linha, int(ids.size()) - 1);
}

bool ListaVinculada::Vai_Para(int linha) {
    poe_cursor(linha);
    const bool lida = Lida();
    if (!lida) {
        try {
            Atualiza();
        } catch (const db::Erro& e) {
            // Not read: nothing is written, the pending row stays as typed.
            mostra(Texto_Da_Excecao(e));
            return true;
        }
        // A line that showed no row is the line at its place among the rows read.
        if (cursor_.id.isEmpty())
            poe_cursor(qMin(linha, LinhasDaGrade() - 1));
    }
    // Leaving the pending row, whichever way, writes it; so does any move away from it
    // once its write failed, so that it is stored at the first move after the disk is
    // back. A row refused by a cell of its own says so; the write tells its other failures.
    if (!pendente_.ativo || cursor_.id == id_pendente())
        return !lida;
    if (!Grava_Linha() && rejeitada_)
        Avisa_Recusa();
    return true;
}

int ListaVinculada::Le_Para_Linha(int linha) {
    if (Lida())
        return linha;
    const QString id = Identidade(linha);
    try {
        Atualiza();
    } catch (const db::Erro& e) {
        nao_gravada(e);
        return -1;
    }
    const int lida = Linha_Da_Identidade(id);
    // Typed on the new-row line of a list found full: refused with the limit.
    if (lida < 0 && id == tokenNova_)
        avisa_limite();
    return lida;
}

QString ListaVinculada::Texto(int linha, int coluna) {
    if (coluna < 0 || coluna >= colunas_.size())
        return QString();
    if (pendente_.ativo && pendente_.linha == linha)
        return pendente_.textos.value(coluna);
    if (!data1_.Carregado())
        return QString();
    db::Recordset& rs = data1_.Recordset();
    if (linha < 0 || linha >= rs.RecordCount())
        return QString();
    rs.SetAbsolutePosition(linha);
    return TextoDe(rs.Valor(colunas_[coluna].campo));
}

QString ListaVinculada::Mascara_Exibicao(int coluna, const QString& valor) const {
    const ColunaBound& c = colunas_[coluna];
    switch (c.tipo) {
    case -1: {
        const qsizetype n = valor.trimmed().size();
        return n == 11 ? mascaras_.value(18) : n == 14 ? mascaras_.value(19) : QStringLiteral("@");
    }
    case 0:
    case -2:
    case -3:
        return QString();
    default:
        return c.tipo >= 1 ? mascaras_.value(c.tipo) : QString();
    }
}

QString ListaVinculada::Exibe(int linha, int coluna, bool editando) {
    return Formata(linha, coluna, Texto(linha, coluna), editando);
}

QString ListaVinculada::Formata(int linha, int coluna, const QString& v, bool editando) const {
    const ColunaBound& c = colunas_[coluna];
    if (c.papel != ColunaBound::Dados)
        return v;
    if (c.tipo == -2 || c.tipo == -3) {
        for (const auto& [valor, nome] : c.valores)
            if (valor == v)
                return nome;
        return v;
    }
    QString m = Mascara_Exibicao(coluna, v);
    if (editando && !(pendente_.ativo && pendente_.nova && pendente_.linha == linha))
        m = Esqueleto_Mascara(m);
    if (m.isEmpty() || v.isEmpty())
        return v;
    if (m == QLatin1String("SN"))
        return v == QLatin1String("S") ? QStringLiteral("Sim") : v == QLatin1String("N") ? QStringLiteral("Não") : v;
    if (m == QLatin1String("@"))
        return v;
    return Aplica_Mascara_Bound(v, m);
}

bool ListaVinculada::Excede_Total(int linha, const QString& valor) {
    if (!TemRodape())
        return false;
    QVariantList p;
    const QString w = onde(p);
    const QString campo = colunas_[ColunaValor()].campo;
    const QVariant soma =
        Banco_Dados.Valor(QStringLiteral("Select Sum(%1) As Total From %2 %3").arg(campo, tabela_, w), p);
    if (soma.isNull())
        return false;
    // The row's own stored amount gives way to the one typed.
    double armazenado = 0;
    if (!(pendente_.ativo && pendente_.nova && pendente_.linha == linha) && data1_.Carregado()) {
        db::Recordset& rs = data1_.Recordset();
        if (linha >= 0 && linha < rs.RecordCount()) {
            rs.SetAbsolutePosition(linha);
            armazenado = rs.Valor(campo).toDouble();
        }
    }
    const motor::Valor digitado = motor::Converte_Moeda(valor);
    try {
        const motor::Valor t = motor::Valor::DeDouble(soma.toDouble()) - motor::Valor::DeDouble(armazenado) + digitado;
        return t > motor::Valor::DeDouble(Limite_Total_Bound);
    } catch (const motor::FalhaCalculo&) {
        // A sum or a stored amount beyond the range of amounts: worked out in double,
        // where a sum beyond the range is far over the cap (and one that cannot be
        // told, an infinity less itself, is over it too).
        const double t = soma.toDouble() - armazenado + digitado.ParaDouble();
        return std::isnan(t) || t > Limite_Total_Bound;
    }
}

// The column's total, read with the rows (a list that holds no rows shows none).
void ListaVinculada::le_total() {
    total_.clear();
    if (!TemRodape())
        return;
    QVariantList p;
    const QString w = onde(p);
    const QVariant soma = Banco_Dados.Valor(
        QStringLiteral("Select Sum(%1) As Total From %2 %3").arg(colunas_[ColunaValor()].campo, tabela_, w), p);
    // A total that is no amount (beyond the range) still shows, as its digits.
    if (soma.isNull() || motor::Formata_Valor(soma.toDouble(), QString()) == QLatin1String("0"))
        return;
    total_ = motor::Formata_Valor(soma.toDouble(), mascaras_.value(4));
}

QString ListaVinculada::Total_Rodape() const { return total_; }

CriticaBound ListaVinculada::Critica_Celula(int linha, int coluna, const QString& valorDigitado) {
    Editando_Celula_Bound = false;
    rejeitada_ = false;
    recusaSemAviso_ = false;
    motivo_.clear();
    CriticaBound r{false, valorDigitado};
    if (coluna < 0 || coluna >= colunas_.size())
        return r;
    const ColunaBound& c = colunas_[coluna];
    QString valor = valorDigitado.trimmed();
    // Only cells that take numbers read their value as a number: a text that is not
    // one counts as empty there; the other kinds keep their text.
    const bool numerica = c.tipo >= 1 && Classe_Mascara_Bound(mascaras_.value(c.tipo)) == CelulaNumerica;
    if (numerica && !Numerico(valor))
        valor.clear();
    QString codigo;
    try {
        auto casasInteiras = [&](const QString& v, int mascara) {
            int n = 0;
            for (const QChar ch : v) {
                if (ch == QLatin1Char(','))
                    break;
                n += (ch.isDigit() || ch == QLatin1Char('-')) ? 1 : 0;
            }
            return n <= Casas_Inteiras_Mascara(mascaras_.value(mascara)) && Numerico(v);
        };
        switch (c.tipo) {
        case 1:
            if (valor.isEmpty()) {
                r.texto = QStringLiteral("0");
                break;
            }
            if (valor.startsWith(QLatin1Char(',')))
                valor.prepend(QLatin1Char('0'));
            r.texto = valor;
            if (!casasInteiras(valor, 1) || Excede_Total(linha, valor))
                codigo = QString::fromLatin1(MensagemCapacidade);
            break;
        case 3:
            r.texto = valor.isEmpty() ? QStringLiteral("0") : valor;
            break;
        case 31:
            if (valor.isEmpty()) {
                r.texto = QStringLiteral("0");
                break;
            }
            r.texto = valor;
            if (!casasInteiras(valor, 31))
                codigo = QString::fromLatin1(MensagemCapacidade);
            break;
        case 18:
            if (!valor.isEmpty() && !ValidaCPF(valor))
                codigo = QStringLiteral("030040");
            break;
        case 25:
            if (valor.size() >= 1 && valor.size() <= 7)
                codigo = ficha_.left(2) + QStringLiteral("0020");
            break;
        case 32:
            if (!valor.left(1).toUpper().contains(QRegularExpression(QStringLiteral("^[SN]$")))) {
                r.cancela = true;
                recusa(coluna, QStringLiteral("Digite S (Sim) ou N (Não)."));
                recusaSemAviso_ = true;
                return r;
            }
            r.texto = valor.left(1).toUpper();
            break;
        case -2:
        case -3: {
            // Only an entry of the column's list is taken; no country is no answer.
            bool listado = false;
            for (const auto& v : c.valores)
                listado = listado || v.first == valor;
            if (!listado && (c.tipo == -2 || !valor.isEmpty())) {
                r.cancela = true;
                recusa(coluna, c.tipo == -2 ? QStringLiteral("Escolha um país da lista.")
                                            : QStringLiteral("Escolha uma condição da lista."));
                recusaSemAviso_ = true;
                return r;
            }
            r.texto = valor;
            break;
        }
        case -1: {
            bool ok = valor.isEmpty();
            if (valor.size() == 11)
                ok = ValidaCPF(valor);
            else if (valor.size() == 14)
                ok = ValidaCNPJ(valor);
            const QString n = ficha_.left(2);
            if ((n == QLatin1String("23") || n == QLatin1String("25")) &&
                (valor == QString(11, QLatin1Char('0')) || valor == QString(14, QLatin1Char('0'))))
                ok = true;
            if (!ok)
                codigo = n == QLatin1String("25") ? QStringLiteral("250020") : QStringLiteral("230020");
            break;
        }
        default:
            break;
        }
        if (codigo.isEmpty()) {
            rejeitada_ = false;
            Exibindo_Mensagem = false;
            return r;
        }
        r.cancela = true;
        QString texto = Compoe_Mensagem(codigo);
        if (codigo == QLatin1String(MensagemCapacidade) && temN_) {
            const QString ordem = Texto(linha, Coluna_Ordem()).trimmed();
            if (!ordem.isEmpty())
                texto = texto.left(texto.size() - 1) + QStringLiteral(" na L") + ordem + QLatin1Char('.');
        }
        recusa(coluna, texto);
        mostra(texto);
    } catch (const std::exception& e) {
        // A check that could not run refuses the cell: the value was never checked, and
        // what stops the row is the failure, not the value.
        r.cancela = true;
        rejeitada_ = true;
        motivo_ = QStringLiteral("O registro não foi gravado: ") + Motivo_Da_Falha(e);
        mostra(Texto_Da_Excecao(e));
    } catch (const motor::FalhaCalculo& f) {
        r.cancela = true;
        recusa(coluna, f.descricao);
        mostra(f.descricao);
    }
    return r;
}

QVariant ListaVinculada::valor_campo(const QString& campo, const QString& texto) const {
    const int i = indice_campo(campo);
    if (i < 0)
        return texto;
    const db::InfoCampo& f = campos_[i];
    if (!CampoNumerico(f.tipo))
        return texto;
    if (f.tipo == db::dbDouble || f.tipo == db::dbSingle || f.tipo == db::dbCurrency)
        return motor::Converte_Moeda(texto).ParaDouble();
    return QVariant(qint64(motor::Converte_Moeda(texto).ParaDouble()));
}

int ListaVinculada::Coluna_Ordem() const {
    for (int i = 0; i < colunas_.size(); ++i)
        if (colunas_[i].papel == ColunaBound::Ordem)
            return i;
    return -1;
}

bool ListaVinculada::Define_Celula(int linha, int coluna, const QString& texto) {
    try {
        const QString id = Identidade(linha);
        if (!pendente_.ativo || id != id_pendente()) {
            // The row the value was typed in is told by its line before anything else is
            // written: a stored row (by its key) or a new one. A row typed and not yet
            // written is never given up for another: it is written first, and while it
            // cannot be, the value is not taken.
            if (id.isEmpty() || Le_Para_Linha(linha) < 0)
                return false;
            if (pendente_.ativo && !Grava_Linha())
                return false;
            // Stored, and the rows not read again after it: they are read now.
            Le_Se_Preciso();
            linha = Linha_Da_Identidade(id);
            LinhaPendente p;
            if (id == tokenNova_) {
                if (linha < 0) {
                    avisa_limite();
                    return false;
                }
                // The new-row line becomes the row: its token goes with it.
                p.nova = true;
                p.linha = int(data1_.Recordset().RecordCount());
                p.token = tokenNova_;
                for (int i = 0; i < colunas_.size(); ++i)
                    p.textos << QString();
                tokenNova_ = novo_token();
            } else {
                if (linha < 0) {
                    mostra(QStringLiteral("A linha alterada não está mais na lista."));
                    return false;
                }
                p.linha = linha;
                p.chave = Chave_Da_Linha(linha);
                for (int i = 0; i < colunas_.size(); ++i)
                    p.textos << Texto(linha, i);
            }
            p.ativo = true;
            pendente_ = p;
        }
    } catch (const db::Erro& e) {
        nao_gravada(e);
        return false;
    }
    if (coluna >= 0 && coluna < pendente_.textos.size())
        pendente_.textos[coluna] = texto;
    return true;
}

void ListaVinculada::nao_gravada(const std::exception& falha) {
    const QString prefixo = QStringLiteral("O registro não foi gravado: ");
    motivo_ = prefixo + Motivo_Da_Falha(falha);
    mostra(prefixo + Texto_Da_Excecao(falha));
}

void ListaVinculada::Descarta_Linha() {
    pendente_ = {};
    rejeitada_ = false;
    motivo_.clear();
}

bool ListaVinculada::Grava_Linha(bool mostraFalha) {
    if (rejeitada_)
        return false;
    if (!pendente_.ativo)
        return true;
    LinhaPendente& p = pendente_;
    // An added row whose data cells are all blank is not written.
    if (p.nova) {
        bool vazia = true;
        for (int i = 0; i < colunas_.size(); ++i)
            if (colunas_[i].papel == ColunaBound::Dados && !p.textos.value(i).trimmed().isEmpty())
                vazia = false;
        if (vazia) {
            Descarta_Linha();
            return true;
        }
    }
    // Told as it happens, nothing being stored, the box says to repeat; a closing asks
    // whether to discard the row, and names what failed by its first line only, as does
    // every later question (Motivo).
    const auto naoGravada = [this, mostraFalha](const std::exception& e) {
        const bool calada = std::exchange(calada_, calada_ || !mostraFalha);
        nao_gravada(e);
        calada_ = calada;
        return false;
    };
    // The rows are read whole before the write (a list that holds none reads them): the
    // row changed is found by its key and the limit judged on the stored rows.
    try {
        Le_Se_Preciso();
        if (p.nova && limite_ > 0 && conta_armazenadas() >= limite_) {
            motivo_ = Texto_Lista_Cheia(limite_);
            if (mostraFalha)
                mostra(motivo_);
            return false;
        }
        if (p.nova)
            p.linha = int(data1_.Recordset().RecordCount());
        else if (const int linha = linha_da_pendente(); linha >= 0)
            p.linha = linha;
    } catch (const std::exception& e) {
        return naoGravada(e);
    }
    // The check of the total reads the stored ones: when it cannot, the row is not
    // written and stays as typed, to be written at the next leave or closing.
    bool excede = false;
    try {
        excede = Excede_Total(p.linha, p.textos.value(ColunaValor()));
    } catch (const std::exception& e) {
        return naoGravada(e);
    }
    if (excede) {
        motivo_ = QStringLiteral("Operação excede a capacidade de cálculo no Total.");
        if (mostraFalha)
            mostra(motivo_);
        // The cell shows the stored value again; the stored row is unchanged.
        QString armazenado;
        if (!p.nova && data1_.Carregado() && linha_da_pendente() >= 0) {
            db::Recordset& rs = data1_.Recordset();
            rs.SetAbsolutePosition(linha_da_pendente());
            armazenado = TextoDe(rs.Valor(colunas_[ColunaValor()].campo));
        }
        p.textos[ColunaValor()] = armazenado;
        return false;
    }
    const QString& aviso = avisoNaoRelida_;
    QVariant chaveNova; // the key the new row is stored under
    try {
        db::Recordset& rs = data1_.Recordset();
        db::Transacao t(Banco_Dados);
        if (p.nova) {
            rs.AddNew();
        } else {
            const int linha = linha_da_pendente();
            if (linha < 0)
                throw db::Erro(db::ErroSemRegistroAtual, QStringLiteral("A linha alterada não está mais na lista."));
            rs.SetAbsolutePosition(linha);
            rs.Edit();
        }
        for (const db::InfoCampo& f : std::as_const(campos_)) {
            if (f.autoNumero)
                continue;
            if (Igual(f.nome, "In_Declaracao"))
                rs.Fields(f.nome).SetValue(Declaracao_Atual.In_Declaracao);
            else if (Igual(f.nome, "In_Ficha"))
                rs.Fields(f.nome).SetValue(ficha_);
            else if (Igual(f.nome, "In_Seq_Estabelecimento"))
                rs.Fields(f.nome).SetValue(Estabelecimento_Atual.In_Seq_Estabelecimento);
            else if (Igual(f.nome, "In_Seq_Ent_Sai"))
                rs.Fields(f.nome).SetValue(SequenciaOperacao(ficha_));
        }
        // A new row's order number follows the rows stored, counted in the database.
        if (p.nova && temN_)
            rs.Fields(QStringLiteral("N")).SetValue(conta_armazenadas() + 1);
        for (int i = 0; i < colunas_.size(); ++i)
            if (colunas_[i].papel == ColunaBound::Dados)
                rs.Fields(colunas_[i].campo).SetValue(valor_campo(colunas_[i].campo, p.textos.value(i)));
        if (temPaisN_) {
            // The country's numeric code, looked up with the typed code as a parameter.
            const int colunaPais = 5;
            const QString pais = colunaPais < colunas_.size() ? p.textos.value(colunaPais).trimmed() : QString();
            const QVariant n =
                Banco_Dados.Valor(QStringLiteral("Select Co_Pais_N from CB_PAIS Where Co_Pais = ?"), {pais});
            rs.Fields(QStringLiteral("Co_Pais_N")).SetValue(n.isNull() ? 0 : n.toInt());
        }
        rs.Update();
        if (p.nova) {
            rs.SetBookmark(rs.LastModified());
            chaveNova = chave_.isEmpty() ? QVariant(qint64(rs.RecordCount() - 1)) : rs.Valor(chave_);
            // A party added is counted with it.
            Atualiza_Operacao();
        }
        t.Commit();
        if (Banco_Dados.NivelTransacao() == 0)
            Registra_Feito(QStringLiteral("O registro foi gravado"));
    } catch (const std::exception& e) {
        // The row is not lost: it stays pending and the user is told why it failed.
        try {
            if (data1_.Carregado() && data1_.Recordset().EditMode() != db::dbEditNone)
                data1_.Recordset().CancelUpdate();
        } catch (const db::Erro&) {
            // The cancel only drops the pending edit: a record set the failure closed
            // has none to drop. The failure of the write is the one shown below.
        }
        // The rows held may hold what the rollback took back (a row added to them by the
        // write): they are read again, the row pending at its place among them, or let go
        // when that fails too, the row kept at the line it was typed on.
        try {
            Atualiza();
        } catch (const db::Erro&) {
            // Read at the next step; the failure of the write is the one shown.
        }
        return naoGravada(e);
    }
    // The row stored from the new row keeps its token: the line it stands on is the same.
    if (p.nova)
        herdadas_.insert(QStringLiteral("k") + chaveNova.toString(), p.token);
    pendente_ = {};
    rejeitada_ = false;
    motivo_.clear();
    Exibindo_Mensagem = false;
    // Written: the total is read again (a window that is closing shows none), and when
    // that fails the box says the row was stored.
    if (mostraFalha)
        rele_depois_de(QStringLiteral("gravado"), aviso, false);
    return true;
}

void ListaVinculada::Atualiza() {
    // A list that could not be read holds no rows and shows no total: nothing is taken
    // from the rows read before.
    try {
        data1_.Refresh();
        le_total();
    } catch (...) {
        esvazia();
        throw;
    }
    // The pending row among the rows read: a new one after them, a changed one where its
    // key is (none where the row is gone).
    if (pendente_.ativo)
        pendente_.linha = pendente_.nova ? int(data1_.Recordset().RecordCount()) : linha_da_pendente();
}

// The stored rows of the list, counted in the database.
qint64 ListaVinculada::conta_armazenadas() const {
    QVariantList p;
    const QString w = onde(p);
    return Banco_Dados.Valor(QStringLiteral("Select Count(*) From %1 %2").arg(tabela_, w), p).toLongLong();
}

// The row of the list a pending change belongs to, found by its key where the rows were
// read again since it began; -1 when the list holds it no more.
int ListaVinculada::linha_da_pendente() {
    if (!data1_.Carregado() || pendente_.nova)
        return -1;
    db::Recordset& rs = data1_.Recordset();
    const long n = rs.RecordCount();
    if (chave_.isEmpty())
        return pendente_.linha < n ? pendente_.linha : -1;
    if (pendente_.linha >= 0 && pendente_.linha < n) {
        rs.SetAbsolutePosition(pendente_.linha);
        if (rs.Valor(chave_) == pendente_.chave)
            return pendente_.linha;
    }
    return Linha_Da_Chave(pendente_.chave);
}

QVariant ListaVinculada::Chave_Da_Linha(int linha) {
    if (!data1_.Carregado() || linha < 0 || linha >= data1_.Recordset().RecordCount())
        return {};
    if (chave_.isEmpty())
        return linha;
    db::Recordset& rs = data1_.Recordset();
    rs.SetAbsolutePosition(linha);
    return rs.Valor(chave_);
}

int ListaVinculada::Linha_Da_Chave(const QVariant& chave) {
    if (!data1_.Carregado() || chave.isNull())
        return -1;
    db::Recordset& rs = data1_.Recordset();
    const long n = rs.RecordCount();
    if (chave_.isEmpty())
        return chave.toInt() < n ? chave.toInt() : -1;
    for (long i = 0; i < n; ++i) {
        rs.SetAbsolutePosition(i);
        if (rs.Valor(chave_) == chave)
            return int(i);
    }
    return -1;
}

void ListaVinculada::avisa_limite() { mostra(Texto_Lista_Cheia(limite_)); }

void ListaVinculada::Le_Se_Preciso() {
    if (!data1_.Carregado())
        Atualiza();
}

void ListaVinculada::esvazia() {
    data1_.Esvazia();
    total_.clear();
}

// After a committed write or delete: the rows (or only the total) read again; when that
// fails the list holds none, and the box says what was done (its text, aviso, read
// before the writes began); the next step reads the rows.
bool ListaVinculada::rele_depois_de(const QString& feito, const QString& aviso, bool linhas) {
    try {
        if (linhas)
            Atualiza();
        else
            le_total();
        return true;
    } catch (const db::Erro& e) {
        esvazia();
        mostra(Texto_Lista_Nao_Relida(aviso, feito, e));
        return false;
    }
}

void ListaVinculada::Renumera() {
    if (temN_)
        Renumera_Registros(data1_, QStringLiteral("GRID"));
    Atualiza();
}

void ListaVinculada::Exclui_Registro(int linha) { poe_cursor(qMax(0, exclui(linha))); }

int ListaVinculada::exclui(int linha) {
    Controle_Origem = QStringLiteral("CmdExcluir");
    if (pendente_.ativo && pendente_.nova && pendente_.linha == linha) {
        Descarta_Linha();
        return linha - 1;
    }
    // A list that holds no rows deletes none: the row shown is not known to be the one
    // stored there (the window reads the rows first).
    if (!data1_.Carregado() || linha < 0 || linha >= data1_.Recordset().RecordCount())
        return -1;
    // A row typed on another line is written first: a delete never gives it up.
    if (pendente_.ativo && pendente_.linha != linha) {
        const QString id = Identidade(linha);
        if (!Grava_Linha())
            return linha;
        try {
            Le_Se_Preciso();
        } catch (const db::Erro& e) {
            mostra(Texto_Da_Excecao(e));
            return -1;
        }
        if ((linha = Linha_Da_Identidade(id)) < 0)
            return -1;
    }
    db::Recordset& rs = data1_.Recordset();
    const long c = rs.RecordCount();
    Mensagem_Habilitada = true;
    if (Mensagem(QStringLiteral("001460"), vbYesNo + vbQuestion) != vbYes)
        return linha;
    const QString& aviso = avisoNaoRelida_;
    qint64 alvo = 0;
    try {
        rs.SetAbsolutePosition(linha);
        alvo = temN_ ? rs.Valor(QStringLiteral("N")).toLongLong() - 1 : 0;
        // The delete and the renumbering of the rows after it stand or fall together.
        db::Transacao t(Banco_Dados);
        rs.Delete();
        if (temN_ && c > 1)
            Renumera_Registros(data1_, QStringLiteral("GRID"));
        // A party deleted is counted with it.
        Atualiza_Operacao();
        t.Commit();
        if (Banco_Dados.NivelTransacao() == 0)
            Registra_Feito(QStringLiteral("O registro foi excluído"));
    } catch (const std::exception& e) {
        mostra(Texto_Da_Excecao(e));
        // The row and its renumbering were rolled back: the list shows them again.
        try {
            Atualiza();
        } catch (const db::Erro&) {
            // The failure has just been shown, and this read fails for the same cause;
            // the rows it rolled back are still those on the list.
        }
        return linha;
    }
    pendente_ = {};
    // Deleted: when the list cannot be read again the box says so, and the list's rows
    // are read at the next step that needs them.
    if (!rele_depois_de(QStringLiteral("excluído"), aviso, true))
        return -1;
    if (c == 1)
        return -1;
    if (temN_) {
        db::Recordset& novo = data1_.Recordset();
        long pos = 0;
        for (long i = 0; i < novo.RecordCount(); ++i) {
            novo.SetAbsolutePosition(i);
            if (novo.Valor(QStringLiteral("N")).toLongLong() == alvo) {
                pos = i;
                break;
            }
        }
        return int(alvo > 0 ? pos : 0);
    }
    return linha == c - 1 ? int(c - 2) : linha == 0 ? 0 : linha - 1;
}

void ListaVinculada::Atualiza_Operacao() {
    const QString n = ficha_.left(2);
    if (n != QLatin1String("31") && n != QLatin1String("33"))
        return;
    db::Recordset rs = Banco_Dados.OpenRecordset(
        QStringLiteral("Select * from TC_ENTRADAS_SAIDAS_EXTERIOR Where In_Seq_Ent_Sai = ?"), db::dbOpenDynaset,
        {SequenciaOperacao(ficha_)});
    if (rs.Eof())
        return;
    // Counted in the database: the rows the list holds are not the stored ones when its
    // last reading failed.
    const qint64 total = conta_armazenadas();
    rs.Edit();
    rs.Fields(QStringLiteral("Qt_Remetentes_Destinatarios")).SetValue(qint64(total));
    rs.Update();
}
