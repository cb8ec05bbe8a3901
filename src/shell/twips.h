#pragma once
// The program's windows are measured in twips, 15 to the pixel of its screens.

#include <cmath>

inline constexpr double Twips_Por_Pixel = 15.0;

// The pixels of a length in twips, rounded to the nearest (halves away from zero).
inline int Twips_Em_Pixels(double twips) { return int(std::lround(twips / Twips_Por_Pixel)); }
