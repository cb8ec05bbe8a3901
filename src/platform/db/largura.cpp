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

// A piece of a statement's text, as the width check reads it.
struct Simbolo {
    enum Tipo { Palavra, Texto, Parametro, Sinal } tipo;
    QString texto;   // a name unquoted, a literal's value, a sign
    int parametro = 0; // the index a parameter binds to
};

namespace {

// The statement as SQLite reads it, as far as the check needs: names (quoted or not),
// text literals, parameters numbered as SQLite numbers them, and single signs; comments
// skipped.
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
        } else if (ch == '/' && i + 1 < n && sql[i + 1] == '*') {
            const qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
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


} // namespace

// What a writing statement puts into which text column: its table, each column it
// fills with the single parameter or literal that it receives and, once checked
// against a description of the table, the destinations that go to a text column.
struct AnaliseLarguras {
    QString tabela;
    // A destination: the column named, or, when the statement names none, the
    // column's position in the table.
    struct Destino {
        QString coluna;
        qsizetype posicao;
        Simbolo simbolo;
    };
    QList<Destino> destinos;
    // The table's description the destinations were last found in (shared with the
    // connection's own while that one stands) and each destination that goes to a
    // text column, with the column's position in it.
    QList<InfoCampo> forma;
    std::vector<std::pair<qsizetype, qsizetype>> conferencias;
};

namespace {

AnaliseLarguras Analisa(const QString& sql) {
    AnaliseLarguras r;
    const QList<Simbolo> s = Simbolos(sql);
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
        const bool nomeadas = i < s.size() && Sinal(s[i], '(');
        if (nomeadas) {
            ++i;
            for (const auto& [a, b] : Itens(s, i, true))
                colunas << (b == a + 1 ? s[a].texto : QString());
        }
        if (i >= s.size() || !E(s[i], "VALUES"))
            return r;
        ++i;
        while (i < s.size() && Sinal(s[i], '(')) {
            ++i;
            const QList<QPair<int, int>> valores = Itens(s, i, true);
            for (int k = 0; k < valores.size() && (!nomeadas || k < colunas.size()); ++k)
                if (valores[k].second == valores[k].first + 1 && (!nomeadas || !colunas[k].isEmpty()))
                    r.destinos.append({nomeadas ? colunas[k] : QString(), k, s[valores[k].first]});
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
                r.destinos.append({s[a].texto, 0, s[a + 2]});
    }
    return r;
}

// Finds the destinations' columns in the table's description.
void TomaForma(AnaliseLarguras& a, const QList<InfoCampo>& campos) {
    a.forma = campos;
    a.conferencias.clear();
    // The columns by name, the first of a name winning, once a destination names one:
    // a statement that fills many columns of a wide table finds each without a scan.
    QHash<NomeSemCaixa, qsizetype> posicoes;
    for (qsizetype d = 0; d < a.destinos.size(); ++d) {
        const AnaliseLarguras::Destino& destino = a.destinos[d];
        qsizetype f = -1;
        if (destino.coluna.isEmpty()) {
            f = destino.posicao < campos.size() ? destino.posicao : -1;
        } else {
            if (posicoes.isEmpty())
                for (qsizetype k = campos.size() - 1; k >= 0; --k)
                    posicoes.insert(NomeSemCaixa{campos[k].nome}, k);
            f = posicoes.value(NomeSemCaixa{destino.coluna}, -1);
        }
        if (f >= 0 && (campos[f].tipo == dbText || campos[f].tipo == dbMemo))
            a.conferencias.emplace_back(d, f);
    }
}

} // namespace

void ConfereLarguras(const Conexao& c, const Comando& cmd, const QVariantList& parametros) {
    // The statement's analysis is kept with the statement in the connection's cache,
    // and holds while the table keeps the description it was checked against.
    Conexao::ComandoGuardado* guardado = cmd.guardado();
    std::shared_ptr<AnaliseLarguras> a = guardado ? guardado->larguras : nullptr;
    if (!a) {
        a = std::make_shared<AnaliseLarguras>(Analisa(cmd.sql()));
        if (guardado)
            guardado->larguras = a;
    }
    if (a->destinos.isEmpty())
        return;
    const QList<InfoCampo>* campos;
    try {
        campos = &c.camposDe(a->tabela);
    } catch (const Erro& e) {
        // No such table: the statement itself says so. Any other failure of the read
        // stops the statement: it is not run unchecked, nor on its own after the read
        // took the transaction with it.
        if (e.Number() != ErroItemNaoEncontrado || dynamic_cast<const TransacaoDesfeita*>(&e))
            throw;
        return;
    }
    if (!a->forma.isSharedWith(*campos))
        TomaForma(*a, *campos);
    // Read through a const view: a non-const read of forma would copy it away from the
    // connection's description, and the next statement would find its positions again.
    const AnaliseLarguras& analise = *a;
    const quint64 textosInteiros = cmd.textosInteiros();
    QVariant literal;
    for (const auto& [d, k] : analise.conferencias) {
        const Simbolo& simbolo = analise.destinos[d].simbolo;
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
        ExigeLargura(analise.forma[k], *valor, inteiro);
    }
}

} // namespace db
