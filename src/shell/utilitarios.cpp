/*
 * Turns stored values into what the user reads (field colours, masked numbers, descriptions of a
 * return) and answers small questions about text, files, drives and dates. Flags and amounts kept
 * as text go through Valor_Numerico, so a blank one counts as zero, and masks go through
 * Formata_Arroba. Most functions depend on their arguments alone. The exceptions reach shared
 * state: Posicao_Cadeia shows a box through TelaAtual, ExisteArquivo writes RotinaAtual, and
 * SomaCamposDeclaracao reads Banco_Dados for the return open in Declaracao_Atual.
 */
#include "utilitarios.h"

#include "data/banco_dados.h"
#include "shell/consultas.h"
#include "shell/registros.h"
#include "shell/mensagens.h"
#include "shell/tela.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cmath>

// The mode counts only with selector 1, where GRID in any letter case gives grey; selector 3 is
// grey whatever the mode, and other selectors are white.
int Cor_Modo(const QString& modo, int seletor) {
    switch (seletor) {
    case 1:
        return modo.toUpper() == QLatin1String("GRID") ? CorCinza : CorBranca;
    case 3:
        return CorCinza;
    default:
        return CorBranca;
    }
}

// Returns -1 when the tag has no part in the case, so the caller can tell it from a colour. With
// case 2, CPO2 takes the colour of the mode, CPO3 is grey and CPO1 gives -1.
int Cor_Grupo(int caso, const QString& tag, const QString& modo, int seletor) {
    struct Grupos {
        const char* pelo_modo;
        const char* cinza;
    };
    // The case number is the index here, so rows 0 and 15 hold places though they are empty. A new
    // row goes at the end, and the upper bound tested below must grow with it.
    static const Grupos casos[] = {
        {"", ""},
        {"CPO1", ""},                          // 1
        {"CPO2", "CPO3 CPO4"},                 // 2
        {"CPO2 CPO3", ""},                     // 3
        {"CPO1 CPO2 CPO3 CPO4 CPO5", ""},      // 4
        {"CPO2 CPO4", ""},                     // 5
        {"CPO2", "CPO4"},                      // 6
        {"CPO5", ""},                          // 7
        {"CPO3 CPO4", ""},                     // 8
        {"CPO4", ""},                          // 9
        {"CPO1 CPO2 CPO3 CPO6 CPO7", ""},      // 10
        {"CPO2", "CPO3"},                      // 11
        {"CPO1 CPO4", ""},                     // 12
        {"CPO1 CPO2 CPO6 CPO7", ""},           // 13
        {"CPO1 CPO6", ""},                     // 14
        {"", ""},                              // 15: every tag beginning "CP"
        {"CPO4", ""},                          // 16
        {"CPO8", ""},                          // 17
        {"CPO12", ""},                         // 18
    };
    const QString t = tag.toUpper();
    if (caso == 15)
        return t.startsWith(QLatin1String("CP")) ? Cor_Modo(modo, seletor) : -1;
    if (caso < 1 || caso > 18 || t.isEmpty())
        return -1;
    // The list is split and whole names compared: a plain substring search would find CPO1 inside
    // CPO12.
    const auto contem = [&t](const char* lista) {
        return QString::fromLatin1(lista).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(t);
    };
    if (contem(casos[caso].pelo_modo))
        return Cor_Modo(modo, seletor);
    if (contem(casos[caso].cinza))
        return CorCinza;
    return -1;
}

// Fills the mask from the right, padding a short text with blanks on the left. With the mask
// @@/@@, "123" gives " 1/23", and "12345" gives "123/45": the surplus goes in front and no
// character is lost.
QString Formata_Arroba(const QString& texto, const QString& mascara) {
    const qsizetype lugares = mascara.count(QLatin1Char('@'));
    QString t = texto;
    QString sobra;
    if (t.size() > lugares) {
        sobra = t.left(t.size() - lugares);
        t = t.right(lugares);
    }
    // From here the text has exactly one character for each @, which keeps the index below within
    // bounds.
    t = t.rightJustified(lugares, QLatin1Char(' '));
    QString r;
    qsizetype i = 0;
    for (QChar c : mascara) {
        if (c == QLatin1Char('@'))
            r += t.at(i++);
        else
            r += c;
    }
    return sobra + r;
}

// Reads the number at the start of the text and ignores what follows: "12abc" gives 12 and "1,5"
// gives 1, as only the point is a decimal mark. A start that does not convert, such as "1.2.3" or
// a blank text, gives 0.
double Valor_Numerico(const QString& texto) {
    const QString t = texto.trimmed();
    qsizetype fim = 0;
    if (fim < t.size() && (t.at(fim) == QLatin1Char('-') || t.at(fim) == QLatin1Char('+')))
        ++fim;
    while (fim < t.size() && (t.at(fim).isDigit() || t.at(fim) == QLatin1Char('.')))
        ++fim;
    bool ok = false;
    const double v = t.left(fim).toDouble(&ok);
    return ok ? v : 0;
}

QString Formata_Coluna_Lista(int coluna, const QString& valor) {
    switch (coluna) {
    case 0:
        return Formata_Arroba(valor, QString::fromLatin1(MascaraCNPJ));
    case 4:
        return Descricao_Evento(valor.trimmed());
    case 5:
        if (valor.trimmed().isEmpty())
            return valor;
        // A date stored as zeros shows as an empty cell instead of zeros in a mask.
        if (Valor_Numerico(valor) == 0)
            return QString();
        return Formata_Arroba(valor, QString::fromLatin1(MascaraData));
    default:
        return valor;
    }
}

QString Descricao_Declaracao(const QString& cnpj, const QString& nome, const QString& situacao,
                             const QString& retificadora) {
    const QString ano = Valor_Numerico(situacao) == 0 ? AnoCalendarioAtual : AnoExercicioAtual;
    const QString tipo = Valor_Numerico(retificadora) == 0 ? QStringLiteral("Original")
                                                            : QStringLiteral("Retificadora");
    return QStringLiteral("Nome Empresarial: ") + FimDeLinha() + nome + FimDeLinha() +
           QStringLiteral("CNPJ: ") + Formata_Arroba(cnpj, QString::fromLatin1(MascaraCNPJ)) +
           FimDeLinha() + QStringLiteral("Ano-calendário: ") + ano + FimDeLinha() +
           QStringLiteral("Tipo: ") + tipo;
}

// Only what departs from the ordinary is named after the number, in one pair of brackets; an
// original return with a zero situation shows the masked number alone.
QString Nome_Da_Declaracao(const QString& cnpj, const QString& situacao, const QString& retificadora) {
    QStringList outros;
    if (Valor_Numerico(retificadora) != 0)
        outros << QStringLiteral("retificadora");
    if (Valor_Numerico(situacao) != 0)
        outros << QStringLiteral("ano-calendário ") + AnoExercicioAtual;
    const QString nome = Formata_Arroba(cnpj.trimmed(), QString::fromLatin1(MascaraCNPJ));
    return outros.isEmpty() ? nome : nome + QStringLiteral(" (") + outros.join(QStringLiteral(", ")) + QLatin1Char(')');
}

namespace {

// The character at position q tells the state of quarter q, and '0' leaves it out. With the
// regime, "1020" lists quarter 1 as Real-Estimativa and quarter 3 as Real-Trimestral, joined by "
// e ". '9' is left out only when the regime is shown.
QString Texto_Trimestres(QString texto, const QString& trimestres, bool comRegime) {
    int acrescentados = 0;
    for (int q = 1; q <= 4; ++q) {
        // A text shorter than four reads as blanks, which are not '0': the quarters past its end
        // are listed, with no regime.
        const QChar c = q <= trimestres.size() ? trimestres.at(q - 1) : QLatin1Char(' ');
        if (c == QLatin1Char('0') || (comRegime && c == QLatin1Char('9')))
            continue;
        texto += acrescentados == 0 ? QStringLiteral("  ") : QStringLiteral(",  ");
        texto += QString::number(q) + QStringLiteral("º Trimestre");
        if (comRegime) {
            switch (c.unicode()) {
            case '1': texto += QStringLiteral(" Real-Estimativa"); break;
            case '2': texto += QStringLiteral(" Real-Trimestral"); break;
            case '3': texto += QStringLiteral(" Presumido"); break;
            case '4': texto += QStringLiteral(" Arbitrado"); break;
            default: break;
            }
        }
        ++acrescentados;
    }
    if (acrescentados >= 2) {
        // The separator has two blanks after its comma, so replacing the comma and one blank
        // leaves " e " before the last quarter.
        const qsizetype i = texto.lastIndexOf(QStringLiteral(", "));
        texto.replace(i, 2, QStringLiteral(" e"));
    }
    return texto;
}

} // namespace

QString Texto_Periodos_Apuracao(const QString& trimestres) {
    return Texto_Trimestres(QStringLiteral("Apuração do IRPJ e da CSLL por Trimestre:"), trimestres, true);
}

QString Texto_Trimestres_Arbitramento(const QString& trimestres) {
    return Texto_Trimestres(QStringLiteral("Trimestres de Arbitramento:"), trimestres, false);
}

// Gives a position counted from 1, searching from the start (1) or from the end (2): "AB" in
// "ABAB" is at 1 or at 3. Zero means not found, and also invalid arguments, after the user has
// answered the box.
int Posicao_Cadeia(const QString& texto, const QString& procura, int sentido) {
    if (texto.isEmpty() || procura.isEmpty() || sentido < 1 || sentido > 2 ||
        texto.trimmed().size() < procura.trimmed().size()) {
        TelaAtual().Caixa(QStringLiteral("Parâmetro Inválido"), vbCritical, Titulo_Aplicativo);
        return 0;
    }
    const qsizetype l = texto.trimmed().size();
    for (qsizetype k = 0; k < l; ++k) {
        const qsizetype p = sentido == 1 ? k + 1 : l - k;
        if (texto.mid(p - 1, procura.size()) == procura)
            return int(p);
    }
    return 0;
}

// Changes the caller's text as well as returning it; anything but a single character to remove
// leaves it as it was.
QString Retira_Caracter(QString& texto, const QString& caractere) {
    if (caractere.size() == 1)
        texto.remove(caractere);
    return texto;
}

// Type 0 pads with zeros on the left, type 1 with blanks on the right. An empty text stays empty,
// but one made of blanks is trimmed and then padded to the full width.
QString Ajusta_Tamanho(const QString& texto, int largura, int tipo) {
    const QString t = texto.trimmed();
    if (texto.isEmpty() || tipo < 0 || tipo > 1)
        return QString();
    // A value wider than the field comes back whole: an empty field would hide it.
    if (t.size() > largura)
        return t;
    if (tipo == 1)
        return t.leftJustified(largura, QLatin1Char(' '));
    // The sign is set aside so that the zeros go after it: "-5" in a width of 4 becomes "-005",
    // not "00-5".
    if (t.startsWith(QLatin1Char('-')))
        return QLatin1Char('-') + t.mid(1).rightJustified(largura - 1, QLatin1Char('0'));
    return t.rightJustified(largura, QLatin1Char('0'));
}

int Conta_Pontos(const QString& texto, int n) { return int(texto.left(n).count(QLatin1Char('.'))); }

QString FimDeLinha() { return QStringLiteral("\r\n"); }

bool ExisteArquivo(const QString& caminho) {
    RotinaAtual = QStringLiteral("(ExisteArquivo)");
    return !caminho.isEmpty() && QFileInfo::exists(caminho);
}

// Returns 1 when the folder holds something, 0 when it is empty, and the error code otherwise,
// leaving the count untouched. Subfolders and hidden entries count too.
int Conta_Arquivos(const QString& pasta, int& quantidade) {
    constexpr int CaminhoNaoEncontrado = 76;
    QDir dir(pasta);
    // An empty path is tested by itself because QDir takes it for the current folder.
    if (pasta.isEmpty() || !dir.exists() || !QFileInfo(pasta).isReadable())
        return CaminhoNaoEncontrado;
    const qsizetype n = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size();
    quantidade = int(n);
    return n > 0 ? 1 : 0;
}

// Codes: 1 path not found, 2 removable, 3 any other drive, 4 network, 5 optical disc. The file
// system is asked first, since a network share has no block device to look up.
QString Tipo_Unidade(const QString& caminho) {
    if (!QFileInfo::exists(caminho))
        return QStringLiteral("1");
    const QStorageInfo s(caminho);
    const QString tipo = QString::fromLatin1(s.fileSystemType()).toLower();
    static const QStringList rede = {QStringLiteral("nfs"),   QStringLiteral("nfs4"),
                                     QStringLiteral("cifs"),  QStringLiteral("smb3"),
                                     QStringLiteral("smbfs"), QStringLiteral("fuse.sshfs"),
                                     QStringLiteral("9p")};
    if (rede.contains(tipo))
        return QStringLiteral("4");
    if (tipo == QLatin1String("iso9660") || tipo == QLatin1String("udf"))
        return QStringLiteral("5");
    // /dev/sdb1 -> /sys/block/sdb/removable
    const QString dispositivo = QFileInfo(QString::fromLocal8Bit(s.device())).fileName();
    QString disco = dispositivo;
    // The system lists whole disks here, so the partition's ending is cut one character at a time:
    // nvme0n1p2 becomes nvme0n1. A device with no match ends empty and falls to code 3.
    while (!disco.isEmpty() && !QFileInfo::exists(QStringLiteral("/sys/block/") + disco))
        disco.chop(1);
    if (!disco.isEmpty()) {
        QFile f(QStringLiteral("/sys/block/") + disco + QStringLiteral("/removable"));
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "1")
            return QStringLiteral("2");
    }
    return QStringLiteral("3");
}

// Returns day and month as four digits, without the year: for 1 January the caller gets 3112 and
// must step the year back itself. The first of May gives 3004.
QString Dia_Anterior(const QString& dia, const QString& mes, const QString& ano) {
    const int d = dia.toInt();
    const int m = mes.toInt();
    const auto doisDigitos = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // The month is appended as it came, so it must already have two digits.
    if (d != 1)
        return doisDigitos(d - 1) + mes;
    if (m == 3)
        return ano.toInt() % 4 == 0 ? QStringLiteral("2902") : QStringLiteral("2802");
    if (m == 1)
        return QStringLiteral("3112");
    const QString anterior = doisDigitos(m - 1);
    const bool trintaEUm = QStringLiteral("01 03 05 07 08 10 12").contains(anterior);
    return (trintaEUm ? QStringLiteral("31") : QStringLiteral("30")) + anterior;
}

// The table, expression and condition become part of the SQL text; only values are bound. The
// condition follows an And, so one with an Or needs its own brackets.
double SomaCamposDeclaracao(const QString& tabela, const QString& expressao, const QString& condicao,
                            const QVariantList& parametros) {
    QString sql = QStringLiteral("Select Sum(") + expressao + QStringLiteral(") As Total from ") +
                  tabela + QStringLiteral(" Where In_Declaracao = ?");
    // Values are bound by position: the return's key comes first, then the condition's, in the
    // order of its question marks. Without a condition the parameters are left out.
    QVariantList p{Declaracao_Atual.In_Declaracao};
    if (!condicao.isEmpty()) {
        sql += QStringLiteral(" And ") + condicao;
        p += parametros;
    }
    const QVariant total = Banco_Dados.Valor(sql, p);
    // A sum over no rows is null in SQL and counts as zero.
    if (total.isNull())
        return 0;
    // Four decimals drop the residue of binary sums: 0.30000000000000004 comes back as 0.3.
    return std::round(total.toDouble() * 10000.0) / 10000.0;
}
