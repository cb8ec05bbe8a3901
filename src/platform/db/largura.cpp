// Text widths: a value longer than its text field is refused, whether it reaches the
// table through a record set or through a statement; so is a text that the file
// cannot hold as it is.

#include "conexao.h"

namespace db {

void ExigeLargura(const InfoCampo& f, const QVariant& v, bool inteiro) {
    if ((f.tipo != dbText && f.tipo != dbMemo) || v.isNull() || v.typeId() == QMetaType::QByteArray)
        return;
    QString copia;
    const QString* texto = v.typeId() == QMetaType::QString ? static_cast<const QString*>(v.constData())
                                                            : &(copia = v.toString());
    // Half a surrogate pair has no form in the file's UTF-8: written, it would come
    // back as another character.
    if (!inteiro && !QStringView(*texto).isValidUtf16())
        throw Erro(ErroTipoIncompativel,
                   QStringLiteral("O campo %1 tem um caractere que não pode ser gravado.").arg(f.nome));
    if (f.tipo != dbText || f.tamanho <= 0)
        return;
    const qsizetype n = texto->size();
    if (n > f.tamanho)
        throw Erro(ErroCampoPequeno, QStringLiteral("O campo %1 é pequeno demais para o valor (%2 caracteres, máximo %3).")
                                         .arg(f.nome)
                                         .arg(n)
                                         .arg(f.tamanho));
}

namespace {

struct Simbolo {
    enum Tipo { Palavra, Texto, Parametro, Sinal } tipo;
    QString texto;   // a name unquoted, a literal's value, a sign
    int parametro = 0; // the index a parameter binds to
};

// The statement as SQLite reads it, as far as the check needs: names (quoted or not),
// text literals, parameters numbered as SQLite numbers them, and single signs.
QList<Simbolo> Simbolos(const QString& sql) {
    QList<Simbolo> lista;
    int maior = 0;
    QHash<QString, int> nomeados;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar ch = sql[i];
        if (ch.isSpace()) {
            ++i;
        } else if (ch == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n')
                ++i;
        } else if (ch == '\'' || ch == '"' || ch == '`' || ch == '[') {
            const QChar fim = ch == '[' ? QChar(']') : ch;
            QString valor;
            ++i;
            while (i < n) {
                if (sql[i] == fim) {
                    if (fim != ']' && i + 1 < n && sql[i + 1] == fim) {
                        valor += fim;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                valor += sql[i++];
            }
            lista.append({ch == '\'' ? Simbolo::Texto : Simbolo::Palavra, valor});
        } else if (ch == '?' || ch == ':' || ch == '@' || ch == '$') {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == '_'))
                ++j;
            const QString resto = sql.mid(i + 1, j - i - 1);
            int indice;
            if (ch == '?')
                indice = resto.isEmpty() ? ++maior : resto.toInt();
            else
                indice = nomeados.contains(sql.mid(i, j - i)) ? nomeados.value(sql.mid(i, j - i))
                                                               : (nomeados[sql.mid(i, j - i)] = ++maior);
            maior = std::max(maior, indice);
            lista.append({Simbolo::Parametro, sql.mid(i, j - i), indice});
            i = j;
        } else if (ch.isLetterOrNumber() || ch == '_') {
            qsizetype j = i;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == '_' || sql[j] == '.'))
                ++j;
            lista.append({Simbolo::Palavra, sql.mid(i, j - i)});
            i = j;
        } else {
            lista.append({Simbolo::Sinal, QString(ch)});
            ++i;
        }
    }
    return lista;
}

bool E(const Simbolo& s, const char* palavra) {
    return s.tipo == Simbolo::Palavra && s.texto.compare(QLatin1String(palavra), Qt::CaseInsensitive) == 0;
}
bool Sinal(const Simbolo& s, char c) { return s.tipo == Simbolo::Sinal && s.texto == QLatin1Char(c); }

// The expressions of a list that starts after an opening parenthesis (or at the
// start, for SET) up to the closing one (or a word at depth 0 that ends the list):
// each as its first and one-past-last symbol.
QList<QPair<int, int>> Itens(const QList<Simbolo>& s, int& i, bool entreParenteses) {
    QList<QPair<int, int>> itens;
    int inicio = i, nivel = 0;
    for (; i < s.size(); ++i) {
        if (Sinal(s[i], '(')) {
            ++nivel;
        } else if (Sinal(s[i], ')')) {
            if (nivel-- == 0) {
                itens.append({inicio, i});
                ++i;
                return itens;
            }
        } else if (nivel == 0 && Sinal(s[i], ',')) {
            itens.append({inicio, i});
            inicio = i + 1;
        } else if (nivel == 0 && !entreParenteses && (E(s[i], "WHERE") || E(s[i], "FROM") || Sinal(s[i], ';'))) {
            break;
        }
    }
    itens.append({inicio, i});
    return itens;
}


// What a writing statement puts into which text column: its table and each column
// with the single parameter or literal that it receives.
struct Analise {
    QString tabela;
    QString tabelaMinuscula;
    QList<QPair<QString, Simbolo>> destinos;
    // The table's fields the statement was last checked against (a description read
    // again, after a change of shape, is another list), and the destinations that go
    // to a text column of it, each with the column's position (worked out once for the
    // list: the others receive no check).
    mutable QList<InfoCampo> forma;
    struct Conferencia {
        qsizetype destino, campo;
    };
    mutable std::vector<Conferencia> conferencias;
    mutable bool conferenciasProntas = false;
    // The statement names no columns: they were taken from forma.
    bool implicitas = false;
    // The connection's generation of table descriptions in which forma was found to be
    // the table's: while it stands, forma is what the connection would give.
    mutable quint64 geracao = 0;
};

// implicitas: the statement names no columns, so the analysis holds the table's shape.
Analise Analisa(const Conexao& c, const QString& sql, bool& implicitas) {
    Analise r;
    const QList<Simbolo> s = Simbolos(sql);
    QList<QPair<QString, int>> destinos; // column name, symbol index
    QString& tabela = r.tabela;
    int i = 0;
    auto pulaOu = [&] {
        if (i + 1 < s.size() && E(s[i], "OR"))
            i += 2;
    };
    if (s.size() > 3 && E(s[0], "INSERT")) {
        i = 1;
        pulaOu();
        if (i >= s.size() || !E(s[i], "INTO"))
            return r;
        tabela = s.value(++i).texto;
        ++i;
        QStringList colunas;
        if (i < s.size() && Sinal(s[i], '(')) {
            ++i;
            for (const auto& [a, b] : Itens(s, i, true))
                colunas << (b == a + 1 ? s[a].texto : QString());
        }
        if (colunas.isEmpty()) {
            implicitas = r.implicitas = true;
            try {
                r.forma = c.camposDe(tabela);
                for (const InfoCampo& f : std::as_const(r.forma))
                    colunas << f.nome;
            } catch (const Erro&) {
                return r; // the statement itself will say what is wrong
            }
        }
        if (i >= s.size() || !E(s[i], "VALUES"))
            return r;
        ++i;
        while (i < s.size() && Sinal(s[i], '(')) {
            ++i;
            const QList<QPair<int, int>> valores = Itens(s, i, true);
            for (int k = 0; k < valores.size() && k < colunas.size(); ++k)
                if (valores[k].second == valores[k].first + 1)
                    destinos.append({colunas[k], valores[k].first});
            if (i < s.size() && Sinal(s[i], ','))
                ++i;
        }
    } else if (s.size() > 3 && E(s[0], "UPDATE")) {
        i = 1;
        pulaOu();
        tabela = s.value(i++).texto;
        if (i >= s.size() || !E(s[i], "SET"))
            return r;
        ++i;
        for (const auto& [a, b] : Itens(s, i, false))
            if (b == a + 3 && Sinal(s[a + 1], '='))
                destinos.append({s[a].texto, a + 2});
    } else {
        return r;
    }
    r.tabelaMinuscula = tabela.toLower();
    for (const auto& [coluna, k] : destinos)
        r.destinos.append({coluna, s[k]});
    return r;
}

// The fields of the statement's table, or nothing when it has no such table (the
// statement itself will say what is wrong).
const QList<InfoCampo>* CamposDa(const Conexao& c, const Analise& a) {
    try {
        return &c.camposDe(a.tabela, a.tabelaMinuscula);
    } catch (const Erro&) {
        return nullptr;
    }
}

// Takes the table's description for the statement's; the positions found last hold
// while the table keeps the description they were found in.
void TomaForma(const QList<InfoCampo>& campos, const Analise& a) {
    if (!a.forma.isSharedWith(campos)) {
        a.forma = campos;
        a.conferenciasProntas = false;
    }
}

// Checks the values against the columns of a.forma.
void ConfereDestinos(const Analise& a, const QVariantList& parametros, quint64 textosInteiros) {
    const QList<InfoCampo>& campos = a.forma;
    if (!a.conferenciasProntas) {
        a.conferencias.clear();
        for (qsizetype d = 0; d < a.destinos.size(); ++d)
            for (qsizetype f = 0; f < campos.size(); ++f)
                if (campos[f].nome.compare(a.destinos[d].first, Qt::CaseInsensitive) == 0) {
                    if (campos[f].tipo == dbText || campos[f].tipo == dbMemo)
                        a.conferencias.push_back({d, f});
                    break;
                }
        a.conferenciasProntas = true;
    }
    QVariant literal;
    for (const auto& [d, k] : a.conferencias) {
        const Simbolo& simbolo = a.destinos[d].second;
        const QVariant* valor;
        bool inteiro = false;
        if (simbolo.tipo == Simbolo::Texto) {
            valor = &(literal = simbolo.texto);
        } else if (simbolo.tipo == Simbolo::Parametro && simbolo.parametro >= 1 &&
                   simbolo.parametro <= parametros.size()) {
            valor = &parametros[simbolo.parametro - 1];
            inteiro = simbolo.parametro <= 64 && (textosInteiros >> (simbolo.parametro - 1) & 1);
        } else {
            continue;
        }
        ExigeLargura(campos[k], *valor, inteiro);
    }
}

} // namespace

void ConfereLarguras(const Conexao& c, const QString& sql, const QVariantList& parametros, quint64 textosInteiros) {
    // The analysis depends on the text alone, or, when the statement names no columns,
    // on the text and the table's shape: a run that writes thousands of rows with a few
    // statements in turn reads each once, and finds it again by the place of its
    // characters, without hashing the text (as the connection finds its statements).
    struct Analises {
        std::unordered_map<QString, Analise, HashTexto> porTexto; // an entry stays in place
        Recentes<Analise> recentes;
        void esquece(const QString& sql) {
            if (auto it = porTexto.find(sql); it != porTexto.end()) {
                recentes.Esquece(&it->second);
                porTexto.erase(it);
            }
        }
        void limpa() {
            recentes.Limpa();
            porTexto.clear();
        }
    };
    static thread_local Analises analises;
    auto& recente = analises.recentes.De(sql);
    Analise* a = Recentes<Analise>::Valor(recente, sql);
    if (!a) {
        if (auto it = analises.porTexto.find(sql); it != analises.porTexto.end()) {
            a = &it->second;
            recente = {it->first, a};
        }
    }
    const QList<InfoCampo>* campos = nullptr;
    if (a && a->geracao == c.geracaoFormas) {
        campos = &a->forma;
    } else if (a && a->implicitas) {
        campos = CamposDa(c, *a);
        if (!campos || !a->forma.isSharedWith(*campos)) {
            analises.esquece(sql);
            a = nullptr;
        }
    }
    if (!a) {
        bool implicitas = false;
        Analise nova = Analisa(c, sql, implicitas);
        if (implicitas && nova.forma.isEmpty())
            return; // no such table: the statement itself says so
        if (analises.porTexto.size() >= 500)
            analises.limpa();
        auto [it, inserida] = analises.porTexto.insert_or_assign(sql, std::move(nova));
        a = &it->second;
        recente = {it->first, a};
        campos = nullptr;
    }
    if (a->destinos.isEmpty())
        return;
    if (!campos)
        campos = CamposDa(c, *a);
    if (!campos)
        return;
    TomaForma(*campos, *a);
    a->geracao = c.geracaoFormas; // forma is now the table's description
    ConfereDestinos(*a, parametros, textosInteiros);
}

} // namespace db
