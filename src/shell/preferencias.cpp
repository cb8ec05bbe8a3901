#include "shell/preferencias.h"

#include "data/banco_dados.h"
#include "platform/arquivo/arquivo_novo.h"
#include "shell/mensagens.h"
#include "shell/tela.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <functional>
#include <optional>
#include <string>

namespace {
// One message a session: a settings folder that cannot be written stays so.
bool FalhaRelatada = false;
} // namespace

void Nova_Sessao_Preferencias() {
    FalhaRelatada = false;
}

QString Pasta_Configuracao_Usuario() {
    const QString pasta = qEnvironmentVariable("XDG_CONFIG_HOME");
    return pasta.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : pasta;
}

QString Arquivo_Preferencias() {
    return Inclui_Barra(Pasta_Configuracao_Usuario()) + QStringLiteral("vorn2009/preferencias.ini");
}

namespace {

using plataforma::FalhaGravacao;

// The settings by their whole key ("Secao/Nome"), each value a text (a number or a truth
// as its text) or a list of texts.
using Valores = QMap<QString, QVariant>;

// The file is INI text as QSettings reads and writes it (UTF-8, "[Secao]" lines, then
// "Nome=valor" lines), read and composed here: QSettings keeps a copy of a file it read for
// the whole process and reads it again only when its size or its time changed, so a change
// written within the same tick of the file system's clock, at the same size, would be read
// as it was and lost by the next write.

bool Digito_Hexa(char16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A key or a section's name: '/' as '\'; ASCII letters, digits, '_', '-' and '.' as they
// are; any other character as %XX (up to U+00FF) or %UXXXX.
void Poe_Chave(QByteArray& texto, QStringView chave) {
    for (const QChar c : chave) {
        const char16_t u = c.unicode();
        if (u == '/')
            texto += '\\';
        else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                 u == '_' || u == '-' || u == '.')
            texto += char(u);
        else if (u <= 0xFF)
            texto += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        else
            texto += "%U" + QByteArray::number(u, 16).toUpper().rightJustified(4, '0');
    }
}

// A text: control characters, '"' and '\' escaped (a hexadecimal digit after a numeric
// escape escaped too, so that it is not read as part of it), the rest in UTF-8; in
// quotes when it holds ';', ',' or '=' or begins or ends with a blank.
void Poe_Texto(QByteArray& texto, const QString& valor) {
    const qsizetype inicio = texto.size();
    bool aspas = false;
    bool depoisDeNumero = false;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const char16_t c = valor[i].unicode();
        aspas = aspas || c == ';' || c == ',' || c == '=';
        if (depoisDeNumero && Digito_Hexa(c)) {
            texto += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        depoisDeNumero = false;
        static constexpr char16_t Controles[] = u"\a\b\f\n\r\t\v";
        static constexpr char Letras[] = "abfnrtv";
        if (const char16_t* k = std::char_traits<char16_t>::find(Controles, 7, c)) {
            texto += '\\';
            texto += Letras[k - Controles];
        } else if (c == '"' || c == '\\') {
            texto += '\\';
            texto += char(c);
        } else if (c == 0) {
            texto += "\\0";
            depoisDeNumero = true;
        } else if (c <= 0x1F) {
            texto += "\\x" + QByteArray::number(c, 16);
            depoisDeNumero = true;
        } else if (c < 0x80) {
            texto += char(c);
        } else {
            qsizetype fim = i + 1;
            while (fim < valor.size() && valor[fim].unicode() >= 0x80)
                ++fim;
            texto += QStringView(valor).mid(i, fim - i).toUtf8();
            i = fim - 1;
        }
    }
    if (aspas || (texto.size() > inicio && (texto.at(inicio) == ' ' || texto.back() == ' '))) {
        texto.insert(inicio, '"');
        texto += '"';
    }
}

// A value: a text that begins with '@' gets one more, as QSettings reads "@..." as a value
// of a type; one that holds a NUL is marked as a text. A list's items go between ", ".
void Poe_Valor(QByteArray& texto, const QVariant& valor) {
    const auto item = [&texto](QString t) {
        if (t.contains(QChar(0)))
            t = QStringLiteral("@String(") + t + QLatin1Char(')');
        else if (t.startsWith(QLatin1Char('@')))
            t.prepend(QLatin1Char('@'));
        Poe_Texto(texto, t);
    };
    if (valor.typeId() != QMetaType::QStringList) {
        item(valor.toString());
        return;
    }
    const QStringList lista = valor.toStringList();
    if (lista.isEmpty())
        texto += "@Invalid()";
    for (qsizetype i = 0; i < lista.size(); ++i) {
        if (i > 0)
            texto += ", ";
        item(lista[i]);
    }
}

QByteArray Texto_Ini(const Valores& valores) {
    QMap<QString, QList<std::pair<QString, QVariant>>> secoes;
    for (auto v = valores.cbegin(); v != valores.cend(); ++v) {
        const qsizetype barra = v.key().indexOf(QLatin1Char('/'));
        secoes[barra < 0 ? QString() : v.key().left(barra)].append({v.key().mid(barra + 1), v.value()});
    }
    QByteArray texto;
    for (auto s = secoes.cbegin(); s != secoes.cend(); ++s) {
        if (!texto.isEmpty())
            texto += '\n';
        // Keys outside a section go in "[General]"; a section of that name is "%General".
        if (s.key().isEmpty())
            texto += "[General]";
        else if (s.key().compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
            texto += "[%General]";
        else {
            texto += '[';
            Poe_Chave(texto, s.key());
            texto += ']';
        }
        texto += '\n';
        for (const auto& [nome, valor] : s.value()) {
            Poe_Chave(texto, nome);
            texto += '=';
            Poe_Valor(texto, valor);
            texto += '\n';
        }
    }
    return texto;
}

int Valor_Hexa(char c) {
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// A key or a section's name as written: '\' for '/', %XX and %UXXXX for a character,
// the rest UTF-8.
QString Chave_Lida(QByteArrayView bruto) {
    QString chave;
    QByteArray utf8;
    const auto junta = [&] {
        chave += QString::fromUtf8(utf8);
        utf8.clear();
    };
    for (qsizetype i = 0; i < bruto.size(); ++i) {
        const char c = bruto[i];
        const qsizetype digitos = i + 1 < bruto.size() && bruto[i + 1] == 'U' ? 4 : 2;
        const qsizetype primeiro = i + 1 + (digitos == 4);
        bool escape = c == '%' && primeiro + digitos <= bruto.size();
        for (qsizetype d = primeiro; escape && d < primeiro + digitos; ++d)
            escape = Digito_Hexa(char16_t(bruto[d]));
        if (c == '\\' || escape)
            junta();
        if (c == '\\') {
            chave += QLatin1Char('/');
        } else if (escape) {
            char16_t u = 0;
            for (qsizetype d = primeiro; d < primeiro + digitos; ++d)
                u = char16_t(u * 16 + Valor_Hexa(bruto[d]));
            chave += QChar(u);
            i = primeiro + digitos - 1;
        } else {
            utf8 += c;
        }
    }
    junta();
    return chave;
}

// A value as written: the parts in quotes kept as they are, blanks around each item
// outside quotes dropped, the escapes undone; commas outside quotes part the items of a
// list. nullopt for "@Invalid()", a value QSettings writes for nothing.
std::optional<QVariant> Valor_Lido(QByteArrayView bruto) {
    QList<QByteArray> itens(1);
    qsizetype firme = 0; // the item's length up to its last byte that is not a blank outside quotes
    bool emAspas = false;
    const auto poe = [&](QByteArrayView bytes) {
        itens.back() += bytes;
        firme = itens.back().size();
    };
    for (qsizetype i = 0; i < bruto.size(); ++i) {
        const char c = bruto[i];
        if (c == '"') {
            emAspas = !emAspas;
        } else if (c == ',' && !emAspas) {
            itens.back().truncate(firme);
            itens.append(QByteArray());
            firme = 0;
        } else if ((c == ' ' || c == '\t') && !emAspas) {
            if (!itens.back().isEmpty())
                itens.back() += c;
        } else if (c == '\\' && i + 1 < bruto.size()) {
            const char e = bruto[++i];
            static constexpr char Letras[] = "abfnrtv";
            static constexpr char Controles[] = "\a\b\f\n\r\t\v";
            if (const char* k = std::char_traits<char>::find(Letras, 7, e)) {
                poe(QByteArrayView(Controles + (k - Letras), 1));
            } else if (e == 'x' || (e >= '0' && e <= '7')) {
                const int base = e == 'x' ? 16 : 8;
                char32_t u = e == 'x' ? 0 : char32_t(e - '0');
                while (i + 1 < bruto.size() && u <= 0xFFFF &&
                       (base == 16 ? Digito_Hexa(char16_t(bruto[i + 1])) : bruto[i + 1] >= '0' && bruto[i + 1] <= '7'))
                    u = u * base + char32_t(Valor_Hexa(bruto[++i]));
                poe(QString(QChar(char16_t(u))).toUtf8());
            } else {
                poe(QByteArrayView(&e, 1));
            }
        } else {
            poe(QByteArrayView(&c, 1));
        }
    }
    itens.back().truncate(firme);
    QStringList textos;
    for (const QByteArray& item : std::as_const(itens)) {
        if (item == "@Invalid()" && itens.size() == 1)
            return std::nullopt;
        QString t = QString::fromUtf8(item);
        // A text that begins with '@' was written with one more; one marked as a text
        // is unwrapped.
        if (t.startsWith(QLatin1String("@@")))
            t.remove(0, 1);
        else if (t.startsWith(QLatin1String("@String(")) && t.endsWith(QLatin1Char(')')))
            t = t.mid(8).chopped(1);
        textos << t;
    }
    if (textos.size() > 1)
        return textos;
    return textos.first();
}

// The settings read from INI text, as far as it can be read: a line that is neither a
// section nor "name=value" is passed over, a section cut before its ']' is read up to
// where it is cut.
Valores Le_Texto_Ini(QByteArrayView texto) {
    if (texto.startsWith("\xef\xbb\xbf"))
        texto = texto.sliced(3);
    Valores valores;
    QString secao;
    qsizetype inicio = 0;
    while (inicio < texto.size()) {
        qsizetype fim = inicio;
        while (fim < texto.size() && texto[fim] != '\n' && texto[fim] != '\r')
            ++fim;
        const QByteArrayView linha = texto.sliced(inicio, fim - inicio).trimmed();
        inicio = fim + 1;
        if (linha.isEmpty() || linha[0] == ';')
            continue;
        if (linha[0] == '[') {
            const qsizetype fecha = linha.indexOf(']');
            const QByteArrayView nome = (fecha < 0 ? linha.sliced(1) : linha.sliced(1, fecha - 1)).trimmed();
            secao = nome == "General" ? QString() : nome == "%General" ? QStringLiteral("General") : Chave_Lida(nome);
            continue;
        }
        const qsizetype igual = linha.indexOf('=');
        if (igual < 0)
            continue;
        const QString nome = Chave_Lida(linha.first(igual).trimmed());
        if (nome.isEmpty())
            continue;
        if (const std::optional<QVariant> valor = Valor_Lido(linha.sliced(igual + 1).trimmed()))
            valores.insert(secao.isEmpty() ? nome : secao + QLatin1Char('/') + nome, *valor);
    }
    return valores;
}

// The settings kept, or the failure to read a file that is there (nothing when none is).
std::optional<FalhaGravacao> Le_Valores(const QString& arquivo, Valores& valores) {
    QFile f(arquivo);
    if (!f.exists())
        return std::nullopt;
    if (!f.open(QIODevice::ReadOnly))
        return FalhaGravacao{75, f.errorString()};
    const QByteArray texto = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return FalhaGravacao{57, f.errorString()};
    valores = Le_Texto_Ini(texto);
    return std::nullopt;
}

Valores Le_Valores() {
    Valores valores;
    Le_Valores(Arquivo_Preferencias(), valores);
    return valores;
}

// The file with the change made, written whole once through the program's checked
// writer: whatever fails, the file keeps what it held. A file that the system cannot read
// is not replaced by one without its values; one that holds what is not INI text is read
// as far as it can be and replaced.
std::optional<FalhaGravacao> Muda_Arquivo(const QString& arquivo, const std::function<void(Valores&)>& muda) {
    Valores valores;
    if (auto f = Le_Valores(arquivo, valores))
        return f;
    muda(valores);
    QStringList feitas;
    if (auto f = plataforma::Cria_Pasta(QFileInfo(arquivo).path(), &feitas))
        return f;
    const std::optional<FalhaGravacao> falha = plataforma::Grava_Arquivo_Novo(arquivo, Texto_Ini(valores));
    if (falha)
        plataforma::Remove_Pastas(feitas); // the settings folder too, when this write made it
    return falha;
}

// Writes the file with the change made; the first failure of a session is shown, with
// what failed.
bool Grava(const std::function<void(Valores&)>& muda) {
    const QString arquivo = Arquivo_Preferencias();
    const std::optional<FalhaGravacao> falha = Muda_Arquivo(arquivo, muda);
    if (!falha)
        return true;
    if (!FalhaRelatada) {
        FalhaRelatada = true;
        TelaAtual().Caixa(
            QStringLiteral("Não foi possível gravar as preferências do programa em ") + arquivo +
                QStringLiteral(".\n\n") + Texto_Erro_Arquivo(falha->numero, falha->descricao),
            vbExclamation, Titulo_Aplicativo);
    }
    return false;
}

QString Prefixo(const QString& secao) {
    return secao + QLatin1Char('/');
}

} // namespace

QVariant Le_Preferencia(const QString& chave) {
    return Le_Valores().value(chave);
}

bool Grava_Preferencia(const QString& chave, const QVariant& valor) {
    return Grava([&](Valores& v) { v.insert(chave, valor); });
}

QVariantMap Le_Preferencias(const QString& secao) {
    const Valores todos = Le_Valores();
    QVariantMap valores;
    for (auto v = todos.lowerBound(Prefixo(secao)); v != todos.cend() && v.key().startsWith(Prefixo(secao)); ++v)
        if (!v.key().mid(secao.size() + 1).contains(QLatin1Char('/')))
            valores.insert(v.key().mid(secao.size() + 1), v.value());
    return valores;
}

bool Grava_Preferencias(const QString& secao, const QVariantMap& valores) {
    return Grava([&](Valores& v) {
        v.remove(secao);
        for (auto it = v.lowerBound(Prefixo(secao)); it != v.end() && it.key().startsWith(Prefixo(secao));)
            it = v.erase(it);
        for (auto n = valores.cbegin(); n != valores.cend(); ++n)
            v.insert(Prefixo(secao) + n.key(), n.value());
    });
}

QString Pasta_Inicial(const QString& chave) {
    const QString pasta = Le_Preferencia(chave).toString();
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir())
        return QDir::cleanPath(pasta);
    return QDir::homePath();
}

int Largura_Navegador(const QVariant& guardada, int minimo, int maximo, int larguraTela) {
    bool ok = false;
    const int largura = guardada.toInt(&ok);
    if (ok && largura >= minimo && largura <= maximo)
        return largura;
    return qBound(minimo, minimo + (larguraTela - 800) / 4, qMax(minimo, maximo));
}
