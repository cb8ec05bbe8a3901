#pragma once
// Keystroke filters of the input fields, as functions of the key and the field.
// Codes are characters of the Windows Latin-1 code page (KeyPress) or key codes
// (KeyDown); a result of 0 discards the key. The windows apply them to Qt key events
// through FiltroTeclas (filtros_qt.h).
//
// The free-text class lets the apostrophe through: names hold it ("D'Ávila"), and no
// text typed by the user ever becomes part of an SQL statement (see consultas.h).

#include <QString>

#include <functional>

// The KeyPress filter of a field by its character class: "1" numbers (digits, with the
// decimal separator and the minus when accepted; a "." becomes ","; no blank), "2" free text,
// "3" letters and digits, "4" e-mail address; any other class lets every key
// through. Backspace always passes.
int Valida_Tecla(int codigo, const QString& classe, bool aceitaDecimal, bool aceitaMenos);

// A text that arrives at once (pasted, dropped, committed by an input method) judged
// as if typed a character at a time: control characters (NUL, CR, LF, ESC, DEL and
// the others) are left out, and every other character, one outside the BMP as one
// character, goes through the KeyPress filter: refused ones are left out, replaced
// ones replaced.
QString Filtra_Texto(const QString& texto, const std::function<int(int)>& filtro);

// The KeyPress filter of numeric fields that cannot be negative: "-" is discarded.
int Bloqueia_Sinal_Menos(int codigo);

// Shift states of a KeyDown.
enum EstadoShift : int { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

// The KeyDown filter of the specialised sheet windows: Ctrl+Break (3), Shift+Insert,
// Ctrl+V and F2 to F12 are discarded, Alt+F4 passes; any other key passes.
int Filtra_Teclas_Especiais(int codigo, int shift);

// Whether a KeyPress with Ctrl held is one of the main window's menu shortcuts
// (Ctrl+A, D, E, F, G, I, M, N, P, R, S, T), which the fields let through unfiltered.
bool Atalho_Menu(int codigo, bool ctrl);
