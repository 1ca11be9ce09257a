/*
 * Builds number texts from whole-number digits; even the six-decimal form is scaled and rounded in
 * integer arithmetic, so its rounding is exact.
 */
#include "host/number_text.h"

#include <cmath>
#include <cstdint>

namespace host {

std::string HexText(unsigned value, int digits, bool upperCase) {
  const char* const symbols = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string reversed;
  // The lowest digit comes first, so the text is reversed at the end: 10 with two digits gathers
  // "a0" and returns "0a".
  for (; value > 0 || int(reversed.size()) < digits; value /= 16) reversed += symbols[value % 16];
  return {reversed.rbegin(), reversed.rend()};
}

std::string ZeroPaddedText(int value, int width) {
  // Widened before negation, since the lowest int has no positive counterpart. For -5 at width 4,
  // one sign and one digit leave two zeros: "-005".
  const std::string digits = std::to_string(value < 0 ? -int64_t(value) : int64_t(value));
  const size_t signs = value < 0 ? 1 : 0;
  const size_t zeros = size_t(width) > digits.size() + signs ? size_t(width) - digits.size() - signs : 0;
  return std::string(signs, '-') + std::string(zeros, '0') + digits;
}

// |value| x 10^6 is mantissa x 10^6 x 2^shift exactly, 73 bits at most before the shift.
std::string SixDecimalsText(double value) {
  constexpr int kMantissaBits = 53;
  constexpr int kNoneLeft = 100;  // a right shift this long leaves less than half a millionth
  int exponent = 0;
  const auto mantissa = uint64_t(std::ldexp(std::frexp(std::fabs(value), &exponent), kMantissaBits));
  const int shift = exponent - kMantissaBits;
  __uint128_t millionths = __uint128_t(mantissa) * 1000000;
  if (shift >= 0) {
    millionths <<= shift;
  } else if (-shift >= kNoneLeft) {
    millionths = 0;
  } else {
    // The bits about to be shifted out decide the rounding. 0.0078125 is 7812.5 millionths: rest
    // equals half and 7812 is even, so it stays, giving "0.007812".
    const __uint128_t half = __uint128_t(1) << (-shift - 1);
    const __uint128_t rest = millionths & ((half << 1) - 1);
    millionths >>= -shift;
    if (rest > half || (rest == half && (millionths & 1))) ++millionths;
  }
  const std::string fraction = std::to_string(uint64_t(millionths % 1000000));
  return (std::signbit(value) ? "-" : "") + std::to_string(uint64_t(millionths / 1000000)) + "." +
         std::string(6 - fraction.size(), '0') + fraction;
}

}  // namespace host
