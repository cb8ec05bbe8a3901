#pragma once
// Test support: the odd texts that every stored text field and every text read from a
// file must either keep exactly or refuse with a message, never letting one change a
// query. The same list serves the windows' fields and the import's.

#include <QByteArray>
#include <QChar>
#include <QString>

#include <vector>

namespace teste {

struct TextoEstranho {
    const char* nome;  // names the case in a test's output
    QString texto;
};

// Texts typed or pasted into a field `largura` characters wide.
inline std::vector<TextoEstranho> Textos_Estranhos(int largura) {
    QString controles;
    for (char16_t c = 1; c < 0x20; ++c) controles += QChar(c);
    controles += QChar(0x7F);
    return {
        {"apostrofo", QStringLiteral("D'Ávila")},
        {"aspas", QStringLiteral("\"Bar\" do Zé")},
        {"sempre_verdade", QStringLiteral("x' Or '1'='1")},
        {"apaga_tabela", QStringLiteral("\"; DROP TABLE DECLARACAO; --")},
        {"por_cento", QStringLiteral("%")},
        {"ponto_e_virgula", QStringLiteral(";")},
        {"igual", QStringLiteral("=")},
        {"um_a_mais", QString(largura + 1, QChar(u'A'))},
        {"dez_kb", QString(10 * 1024, QChar(u'B'))},
        {"nulo", QStringLiteral("antes") + QChar(u'\0') + QStringLiteral("depois")},
        {"controles", controles},
        {"surrogate_sozinho", QStringLiteral("a") + QChar(char16_t(0xD800)) + QStringLiteral("b")},
    };
}

struct BytesEstranhos {
    const char* nome;
    QByteArray bytes;  // as they stand in a file, in place of a field's text
};

// Bytes found in a file where a text field stands: the file's own code page is the
// Windows one, so a byte above 0x7F is a character of it, while UTF-8 sequences, NUL
// and control bytes come from files written by something else.
inline std::vector<BytesEstranhos> Bytes_Estranhos() {
    return {
        {"windows_1252", QByteArray("D\x92\xC1vila")},           // right quote, Á
        {"sem_caractere_1252", QByteArray("a\x81" "b")},          // no character there
        {"utf8_valido", QByteArray("Jos\xC3\xA9")},
        {"utf8_cortado", QByteArray("Jos\xC3")},
        {"nulo", QByteArray("antes\0depois", 12)},
        {"controle", QByteArray("a\x01\x1B" "b")},
        {"apostrofo", QByteArray("D'AVILA")},
        {"sempre_verdade", QByteArray("X' OR '1'='1")},
        {"apaga_tabela", QByteArray("\"; DROP TABLE DECLARACAO; --")},
        {"aspas", QByteArray("\"BAR\" DO ZE")},
        {"por_cento", QByteArray("10%")},
        {"ponto_e_virgula", QByteArray("A;B")},
        {"igual", QByteArray("A=B")},
        {"controles", QByteArray("a\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0B\x0C\x0E\x0F\x10\x11"
                                 "\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x7F" "b")},
        {"cr_sem_lf", QByteArray("a\rb")},
        {"lf_sem_cr", QByteArray("a\nb")},
        {"surrogate_sozinho", QByteArray("a\xED\xA0\x80" "b")}, // a lone surrogate, UTF-8 style
    };
}

} // namespace teste
