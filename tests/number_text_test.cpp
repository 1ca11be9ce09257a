// Numbers written as printf writes them, character for character.
#include "host/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "pc/cycles.h"

namespace {

// Formats with the C library's own snprintf, which serves as the reference for each comparison
// below. Text over 63 characters would be cut short; the longest here, 18446744073709549568 with
// six decimals, takes 27.
std::string Printed(const char* format, auto... values) {
  char text[64];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

TEST(NumberText, HexAndZeroPaddedAsPrintf) {
  // The values sit on both sides of each change in digit count. The width is a minimum, so 0x100
  // at width 2 comes out as 100, uncut.
  const unsigned values[] = {0, 1, 9, 10, 15, 16, 0x7f, 0xab, 0xff, 0x100, 0xfff, 0x2028, 0xfeff, 0x10000, 0x10ffff};
  for (const unsigned v : values) {
    EXPECT_EQ(host::HexText(v, 2), Printed("%02x", v));
    EXPECT_EQ(host::HexText(v, 2, true), Printed("%02X", v));
    EXPECT_EQ(host::HexText(v, 4, true), Printed("%04X", v));
  }
  // A minus sign counts towards the width: -1 at width 3 is -01. INT32_MIN has no positive
  // counterpart in an int.
  const int numbers[] = {0, 1, 9, 10, 23, 59, 99, 100, 12345, -1, -9, -10, -123, INT32_MIN, INT32_MAX};
  for (const int n : numbers)
    for (const int width : {1, 2, 3, 5})
      EXPECT_EQ(host::ZeroPaddedText(n, width), Printed("%0*d", width, n)) << n << " in " << width;
}

// Machine times as the log writes them, and values whose seventh decimal is a tie or next to one.
TEST(NumberText, SixDecimalsAsPrintf) {
  const double values[] = {0.0,           -0.0,       1.0,       0.5,
                           0.0078125,     0.0234375,  0.0000005, 0.0000015,
                           0.0000025,     1.0000005,  2.5e-7,    4.9e-324,
                           1e-300,        123456.789, 0.1,       0.3,
                           2.675,         1e15,       1e19,      18446744073709549568.0,
                           -0.0078125,    -2.675,     -1e-7,     999999.9999995,
                           8.380953445e-7};
  for (const double v : values) EXPECT_EQ(host::SixDecimalsText(v), Printed("%.6f", v)) << v;
  std::mt19937_64 random(4773);
  for (int i = 0; i < 100000; ++i) {
    // The bound runs from 2 to 2^50 as i goes round, so short times are tried as often as long
    // ones.
    const pc::Cycles cycles = pc::Cycles(random() % (uint64_t(1) << (1 + i % 50)));
    const double seconds = pc::CyclesToSeconds(cycles);
    ASSERT_EQ(host::SixDecimalsText(seconds), Printed("%.6f", seconds)) << cycles << " cycles";
    // Dividing by a power of two is exact here, so true ties turn up: 1/128 is 0.0078125.
    const double dyadic = std::ldexp(double(random() % 100000), -int(random() % 30));
    ASSERT_EQ(host::SixDecimalsText(dyadic), Printed("%.6f", dyadic)) << dyadic;
  }
}

}  // namespace
