#pragma once
// The argument types of the drawing services.
#include <cstdint>

#include "screen/numbers.h"

namespace screen {

struct Point {
  int16_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// A 16-bit argument of a drawing service, given as an integer or as a real; a real is
// rounded to the nearest integer (halves to even) before anything else happens.
struct Int16Arg {
  Int16Arg(int v) : value(int16_t(v)) {}
  Int16Arg(float v) : value(RoundToInteger(v)) {}
  int16_t value;
};

}  // namespace screen
