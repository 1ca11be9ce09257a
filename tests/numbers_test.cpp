// Number texts, number parsing, real comparison and the colour table.
#include "screen/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "screen/colour_table.h"
#include "screen/errors.h"
#include "screen/program.h"
#include "tests/support/test_machine.h"

namespace {

using screen::FormatNumber;
using screen::ParseNumber;

TEST(FormatNumber, SinglesAndDoublesInTheirShortestForms) {
  struct SingleCase {
    float value;
    const char* text;
  };
  // The argument's type picks the form: a float shows up to 7 digits and the exponent letter E. A
  // whole number stays plain while it fits those digits, so 9999999 is written out and 10000000
  // becomes 1E+07. Negative zero loses its sign, and the first column holds a space or a minus.
  const SingleCase singles[] = {
      {0, " 0"},
      {-0.0f, " 0"},
      {7, " 7"},
      {12, " 12"},
      {0.47f, " .47"},
      {0.05f, " .05"},
      {0.82f, " .82"},
      {-2.5f, "-2.5"},
      {100000, " 100000"},
      {10000000, " 1E+07"},
      {12345678, " 1.234568E+07"},
      {0.0001f, " .0001"},
      {0.00000001f, " 1E-08"},
      {1e-30f, " 1E-30"},
      {3.4028235e38f, " 3.402823E+38"},
      {9999999.0f, " 9999999"},
      {0.99999994f, " .9999999"},
  };
  for (const SingleCase& c : singles) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
  struct DoubleCase {
    double value;
    const char* text;
  };
  // Doubles show up to 16 digits and the letter D. 1e15 has exactly 16 digits and stays plain;
  // 1e16 needs 17 and switches.
  const DoubleCase doubles[] = {
      {4.7, " 4.7"},
      {82 / 10.0, " 8.199999999999999"},
      {83 / 10.0, " 8.300000000000001"},
      {1e17, " 1D+17"},
      {1e16, " 1D+16"},
      {1e15, " 1000000000000000"},
      {-0.001, "-.001"},
      {1e-300, " 1D-300"},
      {5e-324, " 4.940656458412465D-324"},
  };
  for (const DoubleCase& c : doubles) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

TEST(FormatNumber, QuotientsOfTheDividedMultipliers) {
  // Silver: every two-digit value over 100 in single precision shows its short decimal.
  for (int i = 0; i < 100; ++i) {
    char expected[8];
    std::snprintf(expected, sizeof expected, i == 0 ? " 0" : i < 10 ? " .0%d" : " .%d", i);
    std::string text = expected;
    if (i % 10 == 0 && i) text.pop_back();  // " .10" is " .1"
    EXPECT_EQ(FormatNumber(float(i) / 100.0f), text) << i;
  }
  // Gold: a double over 10 shows 16 digits of the nearest double, so a few are long.
  const std::string longForms[] = {"82", "83", "87", "88", "92", "93", "97", "98"};
  for (int i = 0; i < 100; ++i) {
    // The double nearest 8.2 is about 8.19999999999999929, which keeps its nines at 16 digits. The
    // one nearest 8.1 is about 8.09999999999999964, close enough to round to 8.1, so only some
    // quotients are long.
    const double quotient = double(i) / 10.0;
    const std::string text = FormatNumber(quotient);
    const bool isLong = std::find(std::begin(longForms), std::end(longForms), std::to_string(i)) != std::end(longForms);
    // A long form has 18 characters: the sign column, the point and 16 digits.
    EXPECT_EQ(text.size() == 18, isLong) << i << " gives " << text;
  }
  EXPECT_EQ(FormatNumber(87 / 10.0), " 8.699999999999999");
  EXPECT_EQ(FormatNumber(98 / 10.0), " 9.800000000000001");
  EXPECT_EQ(FormatNumber(10 / 10.0), " 1");
  EXPECT_EQ(FormatNumber(5 / 10.0), " .5");
}

// A decimal as significant digits (no trailing zeros) and the exponent of the first digit.
struct Digits {
  std::string digits;
  int exponent;
  bool operator==(const Digits&) const = default;
};

// Reads the digits back out of a FormatNumber text, whatever its layout.
Digits DigitsOfText(const std::string& text) {
  // The sign column is dropped, so callers compare magnitudes.
  std::string mantissa = text.substr(1);
  int exponent = 0;
  const size_t letter = mantissa.find_first_of("ED");
  if (letter != std::string::npos) {
    exponent = std::stoi(mantissa.substr(letter + 1));
    mantissa.resize(letter);
  }
  size_t point = mantissa.find('.');
  // Without a point, the point counts as standing after the last digit.
  if (point == std::string::npos) point = mantissa.size();
  std::string digits = mantissa.substr(0, point) + (point < mantissa.size() ? mantissa.substr(point + 1) : "");
  // For "-.001" the point is at 0 and the digits are "001", so this starts at -1; removing the two
  // leading zeros below takes it to -3.
  int firstDigitExponent = exponent + int(point) - 1;
  while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1), --firstDigitExponent;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return {digits, firstDigitExponent};
}

// The reference: glibc prints every digit of the binary value when asked for enough of them;
// the digits are then rounded half up, once to 16 and, for a single, again to 7.
Digits RoundedHalfUp(std::string digits, int exponent, size_t keep) {
  if (digits.size() > keep) {
    // The first dropped digit alone decides, since 5 or more there means at least half.
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    // The carry runs leftwards through nines. Keeping 3 digits of 9996 turns 999 into 000, and at
    // the front a 1 is inserted, the last 0 dropped and the exponent raised, giving 100.
    for (size_t i = keep; up;) {
      if (i == 0) {
        digits.insert(0, 1, '1'), digits.pop_back(), ++exponent;
        break;
      }
      if (digits[--i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        break;
      }
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return {digits, exponent};
}

Digits Reference(double magnitude, bool single) {
  std::vector<char> buffer(1200);
  // No double has more than 767 significant decimal digits, so this prints the exact value and
  // snprintf rounds nothing. The longest result, with its terminator, is 1108 characters and fits
  // the buffer.
  std::snprintf(buffer.data(), buffer.size(), "%.1100e", magnitude);
  const std::string printed = buffer.data();
  const size_t e = printed.find('e');
  // Joins the digit before the point to those after it, leaving out the point at index 1.
  const std::string digits = printed.substr(0, 1) + printed.substr(2, e - 2);
  Digits d = RoundedHalfUp(digits, std::stoi(printed.substr(e + 1)), 16);
  // Rounding twice can differ from rounding once: 1.23456749999999996 becomes 1.234567500000000 at
  // 16 digits and then 1.234568, where a single step to 7 would give 1.234567.
  return single ? RoundedHalfUp(d.digits, d.exponent, 7) : d;
}

TEST(FormatNumber, MatchesTheExactDecimalOverTheWholeRange) {
  std::mt19937_64 random(2026);
  for (int i = 0; i < 40000; ++i) {
    // Random bit patterns cover every exponent; the finite ones are used.
    const double d = std::bit_cast<double>(random());
    // Infinities and NaNs have no digits to compare.
    if (std::isfinite(d) && d != 0) {
      ASSERT_EQ(DigitsOfText(FormatNumber(d)), Reference(std::fabs(d), false)) << FormatNumber(d);
    }
    const float f = std::bit_cast<float>(uint32_t(random()));
    if (std::isfinite(f) && f != 0) {
      // Widening a float to double is exact, so the reference sees the same value.
      ASSERT_EQ(DigitsOfText(FormatNumber(f)), Reference(std::fabs(f), true)) << FormatNumber(f);
    }
  }
}

TEST(FormatNumber, ExactTiesRoundUp) {
  // 1234567890123456.5 is a double exactly: its 17th digit is a tie, which goes up.
  EXPECT_EQ(FormatNumber(1234567890123456.5), " 1234567890123457");
  // Ties go away from zero, not towards positive infinity, which would give 455 at the end here.
  EXPECT_EQ(FormatNumber(-1234567890123455.5), "-1234567890123456");
  // A single is rounded to 7 digits from its 16: 8.5000005 as a single holds
  // 8.500000953674316, which gives 8.500001.
  EXPECT_EQ(FormatNumber(8.5000005f), " 8.500001");
}

TEST(ParseNumber, ReadsTheNumberATextBeginsWith) {
  struct Case {
    const char* text;
    double value;
  };
  // Blanks, tabs and line feeds are skipped, even between digits, so "1 0" is 10. A carriage
  // return is passed over inside a number, but a text that starts with one reads as 0. Text
  // without a number gives 0, not an error, and an exponent letter without digits counts for
  // nothing.
  const Case cases[] = {
      {"", 0},       {"07", 7},    {"47", 47},       {"100", 100},  {" 4.7", 4.7},  {"10.0", 10},
      {"10 K", 10},  {"1 0", 10},  {"\t\n 12", 12},  {"1\r2", 12},  {"-3", -3},     {"+.5", 0.5},
      {"1e3", 1000}, {"1D2", 100}, {"2.5E-1", 0.25}, {"abc", 0},    {".", 0},       {"-", 0},
      {"12x3", 12},  {"1E", 1},    {"\r5", 0},       {"4 .7", 4.7}, {"1 E 2", 100},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(CompareReals, IsExact) {
  EXPECT_EQ(screen::CompareReals(0.1f, 0.1f), screen::Order::Equal);
  // The very next float must already compare as greater, so there is no tolerance.
  EXPECT_EQ(screen::CompareReals(1.0f, std::nextafter(1.0f, 2.0f)), screen::Order::Less);
  EXPECT_EQ(screen::CompareReals(-0.0f, 0.0f), screen::Order::Equal);
  EXPECT_EQ(screen::CompareReals(3, -3), screen::Order::Greater);
}

TEST(RoundToInteger, HalvesGoToEven) {
  // 0.49999997f is the largest float below one half. Adding 0.5 in single precision would round up
  // to 1, so this case rules out rounding by adding a half and cutting.
  const std::pair<float, int> cases[] = {{25, 25},  {0.5f, 0},   {1.5f, 2},       {2.5f, 2},
                                         {3.5f, 4}, {-2.5f, -2}, {0.49999997f, 0}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(screen::RoundToInteger(value), rounded) << value;
}

TEST(ColourTable, ThirteenPairsThenOutOfDataAndAgainAfterAReset) {
  testing_support::TestMachine m;
  // Order matters, because each read returns the next entry. Colour 14 stands for both Yellow and
  // Gold, so a colour alone does not identify an entry. The padding is compared too: "Red   -" has
  // seven characters, the others eight.
  const std::pair<float, const char*> expected[] = {
      {0, "Black  -"},  {6, "Brown  -"}, {4, "Red   -"},   {12, "Orange -"}, {14, "Yellow -"},
      {2, "Green  -"},  {1, "Blue   -"}, {5, "Violet -"},  {8, "Gray   -"},  {15, "White  -"},
      {14, "Gold   -"}, {7, "Silver -"}, {11, "None   -"},
  };
  for (const auto& [colour, name] : expected) {
    const screen::ColourEntry entry = screen::ReadColourEntry();
    EXPECT_EQ(entry.colour, colour);
    EXPECT_EQ(entry.name, name);
  }
  // The fourteenth read throws instead of wrapping round; only the reset below returns to the
  // first entry.
  EXPECT_THROW(screen::ReadColourEntry(), pc::FatalError);
  screen::ResetProgramState();
  EXPECT_EQ(screen::ReadColourEntry().name, "Black  -");
}

}  // namespace
