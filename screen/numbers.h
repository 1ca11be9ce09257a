#pragma once
// Conversions between reals and 16-bit integers, between reals and texts, and the exact
// comparison of reals.
#include <cstddef>
#include <cstdint>

#include "screen/text.h"

namespace screen {

// The nearest 16-bit integer; a value exactly halfway goes to the even integer. A value
// outside the 16-bit range stops the program with "Overflow".
int16_t RoundToInteger(float value);
inline float IntegerToReal(int16_t value) { return float(value); }

// The text of a number: a blank or "-", then the magnitude rounded half up to 16 significant
// digits of its exact value (and, for a single, again to 7), without a "0" before the point,
// with an exponent ("E" for a single, "D" for a double) where it would be too long.
Text FormatNumber(float value);
Text FormatNumber(double value);

// The number that a text begins with: blanks, tabs and line feeds before it are skipped, and
// blanks, tabs, line feeds and carriage returns inside it; a text without digits gives 0.
double ParseNumber(const Text& text);

// The number read from `start` on as ParseNumber reads it, and the position of the first
// character after it.
struct ScannedNumber {
  double value;
  size_t end;
};
ScannedNumber ScanNumber(const Text& text, size_t start);

// Exact comparison.
Order CompareReals(float a, float b);

}  // namespace screen
