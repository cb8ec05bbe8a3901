// The keystroke filters as tables of key and result.

#include "shell/filtros_teclas.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct CasoTecla {
    const char* classe;
    bool decimal, menos;
    int tecla;
    int resultado; // 0 discarded
};

TEST(ValidaTecla, PorClasse) {
    const CasoTecla casos[] = {
        // numbers
        {"1", false, false, '7', '7'},
        {"1", false, false, 'a', 0},
        {"1", false, false, ',', 0},   // no decimals
        {"1", true, false, '.', ','},  // "." arrives as ","
        {"1", true, false, ',', ','},
        {"1", true, false, '-', 0},    // minus not allowed
        {"1", true, true, '-', '-'},
        {"1", false, false, ' ', 0},   // a number holds no blank
        {"1", true, true, ' ', 0},
        {"1", false, false, 8, 8},     // backspace always
        // free text
        {"2", false, false, 0xE7, 0xE7}, // ç
        {"2", false, false, 0xE3, 0xE3}, // ã
        {"2", false, false, 0xC9, 0xC9}, // É
        {"2", false, false, '\'', '\''}, // the apostrophe of names; SQL takes parameters
        {"2", false, false, 'Z', 'Z'},
        {"2", false, false, ' ', ' '},
        {"2", false, false, '%', 0},
        {"2", false, false, ';', 0},
        {"2", false, false, '^', 0},
        {"2", false, false, 0xA7, 0},    // §
        {"2", false, false, 0xF1, 0},    // ñ
        {"2", false, false, '"', 0},
        {"2", false, false, '\\', 0},
        {"2", false, false, 0xC5, 0},    // Å
        {"2", false, false, 0x20AC, 0},  // € is outside the code page's letters
        {"2", false, false, 8, 8},
        // letters and digits
        {"3", false, false, 'b', 'b'},   // lower case passes unchanged
        {"3", false, false, '5', '5'},
        {"3", false, false, '@', 0},
        {"3", false, false, 0xE7, 0},    // ç
        // e-mail
        {"4", false, false, '@', '@'},
        {"4", false, false, '_', '_'},
        {"4", false, false, '.', '.'},   // stays a point
        {"4", false, false, '+', 0},
        // any other class
        {"9", false, false, '%', '%'},
    };
    for (const CasoTecla& c : casos)
        EXPECT_EQ(Valida_Tecla(c.tecla, QString::fromLatin1(c.classe), c.decimal, c.menos), c.resultado)
            << "classe " << c.classe << " tecla " << c.tecla;
}

// A text that arrives at once (pasted, dropped, an input method's commit) is judged
// a character at a time; control characters never reach a field.
TEST(ValidaTecla, TextoInteiroPorCaractere) {
    const auto classe = [](const char* c, bool decimal = false) {
        return [=](int codigo) { return Valida_Tecla(codigo, QString::fromLatin1(c), decimal, false); };
    };
    const QChar nulo(u'\0');
    struct Caso {
        std::function<int(int)> filtro;
        QString texto, resultado;
    } casos[] = {
        {classe("2"), QStringLiteral("ab") + nulo + QStringLiteral("c\r\nd\x1b" "e\x7f" "f"), QStringLiteral("abcdef")},
        {classe("2"), QStringLiteral("Pão 50%; D'Ouro"), QStringLiteral("Pão 50 D'Ouro")},
        {classe("2"), QStringLiteral("a\U0001F600b"), QStringLiteral("ab")},     // outside the BMP
        {classe("1"), QStringLiteral("(11) 5555-1234\r\n"), QStringLiteral("1155551234")},
        {classe("1"), QStringLiteral("ab"), QString()},
        {classe("1"), QStringLiteral("1\U0001D7D92"), QStringLiteral("12")},     // a digit outside the BMP
        {classe("1", true), QStringLiteral("3.5"), QStringLiteral("3,5")},
        {classe("9"), QStringLiteral("x\ty\u0085z"), QStringLiteral("xyz")},    // even where any key passes
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Filtra_Texto(c.texto, c.filtro), c.resultado) << c.texto.toStdString();
}

TEST(FiltraTeclasEspeciais, TeclasDescartadas) {
    struct Caso {
        int codigo, shift, resultado;
    } casos[] = {
        {3, CtrlMask, 0},          // Ctrl+Break
        {3, 0, 3},
        {45, ShiftMask, 0},        // Shift+Insert pastes
        {45, 0, 45},
        {'V', CtrlMask, 0},        // Ctrl+V
        {'V', 0, 'V'},
        {'C', CtrlMask, 'C'},
        {112, 0, 112},             // F1 opens the help
        {113, 0, 0},               // F2
        {123, ShiftMask, 0},       // F12
        {115, AltMask, 115},       // Alt+F4 closes the window
        {115, 0, 0},
        {115, CtrlMask, 0},
        {13, 0, 13},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Filtra_Teclas_Especiais(c.codigo, c.shift), c.resultado)
            << c.codigo << " shift " << c.shift;
}

TEST(FiltrosNumericos, MenosEAtalhos) {
    EXPECT_EQ(Bloqueia_Sinal_Menos('-'), 0);
    EXPECT_EQ(Bloqueia_Sinal_Menos('5'), '5');
    EXPECT_TRUE(Atalho_Menu(14, true));   // Ctrl+N
    EXPECT_TRUE(Atalho_Menu(1, true));    // Ctrl+A
    EXPECT_FALSE(Atalho_Menu(14, false));
    EXPECT_FALSE(Atalho_Menu(3, true));   // Ctrl+C is no menu shortcut
    EXPECT_FALSE(Atalho_Menu(22, true));  // Ctrl+V
}

} // namespace
