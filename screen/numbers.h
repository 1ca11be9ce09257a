#pragma once
// Conversions between reals and 16-bit integers.
#include <cstdint>

namespace screen {

// The nearest 16-bit integer; a value exactly halfway goes to the even integer. A value
// outside the 16-bit range stops the program with "Overflow".
int16_t RoundToInteger(float value);
inline float IntegerToReal(int16_t value) { return float(value); }

}  // namespace screen
