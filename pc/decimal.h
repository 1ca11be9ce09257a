#pragma once
// Decimal numbers read to the nearest double, ties to even, as strtod reads them: the
// machine's own, so that the services' numbers and a script's durations read the same in
// every build, and the page's program does without the C library's reader and the 128-bit
// arithmetic it brings.
#include <cstddef>
#include <string_view>

namespace pc {

struct DecimalReading {
  double value = 0;
  size_t length = 0;        // characters read; 0: no number at the start of the text
  bool outOfRange = false;  // infinite, or zero or subnormal where the digits are not all 0
};

// Reads the longest number at the start of `text` of the form [+-]digits[.digits][e[+-]digits]
// (e or E; a point with digits on one side at least; an exponent only with its digits).
DecimalReading ReadDecimal(std::string_view text);

}  // namespace pc
