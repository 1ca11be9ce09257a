// Decimal numbers read as the C library's strtod reads them, to the bit.
#include "pc/decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// What strtod reads of `text`, and how far.
pc::DecimalReading LibraryReading(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return {.value = value, .length = size_t(end - text.c_str()), .outOfRange = false};
}

void ExpectAsLibrary(const std::string& text) {
  const pc::DecimalReading expected = LibraryReading(text);
  const pc::DecimalReading read = pc::ReadDecimal(text);
  EXPECT_EQ(std::bit_cast<uint64_t>(read.value), std::bit_cast<uint64_t>(expected.value))
      << text << ": " << read.value << ", strtod " << expected.value;
  EXPECT_EQ(read.length, expected.length) << text;
}

// The exact decimal expansion of `value`, every digit of it.
std::string Exactly(double value) {
  std::vector<char> text(1200);
  std::snprintf(text.data(), text.size(), "%.1100e", value);
  return text.data();
}

TEST(ReadDecimal, ReadsAsStrtodDoes) {
  const char* const cases[] = {
      "0", "-0", "+0", "0.0", ".5", "5.", "-.25", "+7", "1", "12345", "3.14159", "0.1", "0.2", "0.3", "1e10", "1E-5",
      "2.5e+3", "-1.5E-3", "007", "0.000123", "100.5", "4773", "1.5", "250", "1e22", "1e23",
      // Durations as recordings write them, and the services' numbers.
      "0.001", "0.5", "12.000001", "86399.99", "1193181.6666666667", "32767", "-32768", "65535",
      // Next to halfway points, and the halfway points themselves.
      "9007199254740993", "9007199254740992.5", "9007199254740993.0000000001", "2.0000000000000002220446049250313",
      "0.1000000000000000055511151231257827021181583404541015625",
      "0.10000000000000000555111512312578270211815834045410156250001",
      "0.10000000000000000555111512312578270211815834045410156249999",
      // The ends of the range.
      "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308", "1e308", "2e308", "1e309",
      "2.2250738585072014e-308", "2.2250738585072011e-308", "4.9406564584124654e-324", "2.4703282292062327e-324",
      "2.4703282292062328e-324", "3e-324", "1e-320", "1e-330", "1e-400", "-1e-400", "-1e400", "1e99999999999",
      "0e99999999", "0.0000e-99999999",
      // What follows a number is not read.
      "5e", "5e+", "5E-x", "1.5x", "-.e3", ".", "-", "+", "e5", "", "1..5", "12 34", "1,5"};
  for (const char* text : cases) ExpectAsLibrary(text);
}

// Numbers next to doubles and halfway between two, and long runs of digits: where a reader
// that is not exact rounds the wrong way.
TEST(ReadDecimal, ReadsExactHalfwayPointsAndLongNumbersAsStrtodDoes) {
  std::mt19937_64 random(20270101);
  std::uniform_int_distribution<int> exponents(-1074, 1023);
  for (int i = 0; i < 400; ++i) {
    const double below = std::ldexp(double(random() >> 11), exponents(random) - 52);
    if (!std::isfinite(below)) continue;
    const double above = std::nextafter(below, HUGE_VAL);
    if (!std::isfinite(above)) continue;
    const long double halfway = (static_cast<long double>(below) + static_cast<long double>(above)) / 2;
    std::vector<char> text(1300);
    std::snprintf(text.data(), text.size(), "%.1200Le", halfway);
    ExpectAsLibrary(text.data());
    ExpectAsLibrary(Exactly(below));
    std::snprintf(text.data(), text.size(), "%.17g", below);
    ExpectAsLibrary(text.data());
  }
  std::string many = "1.";
  for (int i = 0; i < 2000; ++i) many += char('0' + random() % 10);
  ExpectAsLibrary(many);
  ExpectAsLibrary(many + "e-300");
  ExpectAsLibrary(std::string(900, '9') + "e-1200");
  ExpectAsLibrary("0." + std::string(330, '0') + "1");
}

TEST(ReadDecimal, ReadsRandomDecimalsAsStrtodDoes) {
  std::mt19937_64 random(1193182);
  for (int i = 0; i < 20000; ++i) {
    std::string text = random() % 4 == 0 ? "-" : "";
    const int digits = 1 + int(random() % 25);
    for (int d = 0; d < digits; ++d) text += char('0' + random() % 10);
    if (random() % 2) text.insert(text.size() - size_t(random() % digits), ".");
    if (random() % 2) text += "e" + std::to_string(int(random() % 700) - 350);
    ExpectAsLibrary(text);
  }
}

TEST(ReadDecimal, OutOfRangeWhereInfiniteOrBelowTheNormalDoubles) {
  struct Case {
    const char* text;
    bool outOfRange;
  };
  const Case cases[] = {{"1e308", false}, {"1e309", true},   {"-1e309", true},   {"2.2250738585072014e-308", false},
                        {"1e-310", true}, {"1e-400", true},  {"0", false},       {"0e-999", false},
                        {"12.5", false},  {"1e99999", true}, {"1e-99999", true}, {"0.000001", false}};
  for (const Case& c : cases) EXPECT_EQ(pc::ReadDecimal(c.text).outOfRange, c.outOfRange) << c.text;
}

// Unlike strtod, no blanks before the number, no hexadecimal, no infinity or NaN by name.
TEST(ReadDecimal, ReadsPlainDecimalsAlone) {
  struct Case {
    const char* text;
    size_t length;
  };
  const Case cases[] = {{" 5", 0}, {"0x10", 1}, {"inf", 0}, {"nan", 0}, {"-infinity", 0}};
  for (const Case& c : cases) EXPECT_EQ(pc::ReadDecimal(c.text).length, c.length) << c.text;
}

}  // namespace
