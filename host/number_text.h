#pragma once
// Numbers written as printf writes them, in the few forms the hosts write: without printf,
// whose floating point brings 128-bit arithmetic into the page's program.
#include <string>

namespace host {

// `value` in hexadecimal, at least `digits` of them (printf's %0*x, or %0*X in upper case).
std::string HexText(unsigned value, int digits, bool upperCase = false);
// `value` in decimal, with zeros after its sign up to `width` characters (printf's %0*d).
std::string ZeroPaddedText(int value, int width);
// `value`, finite and below 2^64 in magnitude, with six decimals, rounded as printf's %.6f
// rounds: to the nearest, ties to even.
std::string SixDecimalsText(double value);

}  // namespace host
