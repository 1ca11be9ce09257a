#include "screen/numbers.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/decimal.h"
#include "screen/errors.h"

namespace screen {

namespace {

// A non-negative integer of any size, as base 2^32 limbs, lowest first.
class BigNumber {
 public:
  explicit BigNumber(uint64_t value) : limbs_{uint32_t(value), uint32_t(value >> 32)} { Trim(); }

  void Multiply(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
      const uint64_t product = uint64_t(limb) * factor + carry;
      limb = uint32_t(product);
      carry = product >> 32;
    }
    if (carry) limbs_.push_back(uint32_t(carry));
  }
  // Multiplies by base^count, in steps that fit one limb.
  void MultiplyByPower(uint32_t base, uint32_t largestStep, int stepExponent, int count) {
    for (; count >= stepExponent; count -= stepExponent) Multiply(largestStep);
    for (; count > 0; --count) Multiply(base);
  }
  // All decimal digits, most significant first.
  std::string Decimal() const {
    std::vector<uint32_t> rest = limbs_;
    std::string reversed;
    while (!rest.empty()) {
      uint64_t remainder = 0;
      for (size_t i = rest.size(); i-- > 0;) {
        const uint64_t current = (remainder << 32) | rest[i];
        rest[i] = uint32_t(current / 1000000000u);
        remainder = current % 1000000000u;
      }
      while (!rest.empty() && rest.back() == 0) rest.pop_back();
      for (int k = 0; k < 9; ++k, remainder /= 10) reversed += char('0' + remainder % 10);
    }
    while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
    return {reversed.rbegin(), reversed.rend()};
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<uint32_t> limbs_;
};

// A positive decimal 0.digits x 10^exponent; the first digit is not 0.
struct Decimal {
  std::string digits;
  int exponent;
};

void DropTrailingZeros(Decimal& d) {
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
}

// Every digit of the value that the double holds (a finite, positive one): m x 2^e is
// m x 2^e as an integer when e >= 0 and m x 5^-e / 10^-e when e < 0.
Decimal ExactDecimal(double value) {
  int binaryExponent = 0;
  const double fraction = std::frexp(value, &binaryExponent);
  auto mantissa = uint64_t(std::ldexp(fraction, 53));
  int e = binaryExponent - 53;
  for (; (mantissa & 1) == 0; mantissa >>= 1) ++e;
  BigNumber n(mantissa);
  if (e >= 0) {
    n.MultiplyByPower(2, 1u << 31, 31, e);
  } else {
    n.MultiplyByPower(5, 1220703125u, 13, -e);  // 5^13
  }
  Decimal d{n.Decimal(), 0};
  d.exponent = int(d.digits.size()) + std::min(e, 0);
  DropTrailingZeros(d);
  return d;
}

// Rounds half up to at most `significant` digits; a carry out of the first digit leaves the
// single digit 1 one place higher.
Decimal RoundHalfUp(Decimal d, size_t significant) {
  if (d.digits.size() <= significant) return d;
  const bool up = d.digits[significant] >= '5';
  d.digits.resize(significant);
  if (up) {
    size_t i = significant;
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i == 0) {
      d.digits.assign(1, '1');
      ++d.exponent;
    } else {
      ++d.digits[i - 1];
    }
  }
  DropTrailingZeros(d);
  return d;
}

// The precisions: the most digits shown, and the letter of the exponent.
struct Precision {
  size_t digits;
  char exponentLetter;
};
constexpr Precision kSingle{7, 'E'}, kDouble{16, 'D'};

// D x 10^k written without exponent when it fits in the precision's digits, else as
// d.ddd followed by the exponent of its first digit.
Text Layout(const Decimal& d, Precision precision) {
  const std::string& digits = d.digits;
  const int n = int(digits.size()), k = d.exponent - n, m = int(precision.digits);
  // Texts are built by appending: g++ 12 warns falsely (-Wrestrict) about operator+ chains.
  Text text;
  if (k >= -m && k <= m && n + k <= m) {
    if (n + k <= 0) {
      text.append(1, '.').append(size_t(-(n + k)), '0').append(digits);
    } else if (k >= 0) {
      text.append(digits).append(size_t(k), '0');
    } else {
      text.append(digits, 0, size_t(n + k)).append(1, '.').append(digits, size_t(n + k));
    }
    return text;
  }
  text.append(1, digits[0]);
  if (n > 1) text.append(1, '.').append(digits, 1);
  const int exponent = k + n - 1;
  const std::string exponentDigits = std::to_string(std::abs(exponent));
  text.append(1, precision.exponentLetter).append(1, exponent < 0 ? '-' : '+');
  if (exponentDigits.size() < 2) text.append(1, '0');
  return text.append(exponentDigits);
}

Text Format(double value, Precision precision) {
  if (!std::isfinite(value)) Fail(Error::Overflow);
  Text text(1, value < 0 ? '-' : ' ');
  if (value == 0) return text.append(1, '0');
  Decimal d = RoundHalfUp(ExactDecimal(std::fabs(value)), kDouble.digits);
  if (precision.digits < kDouble.digits) d = RoundHalfUp(d, precision.digits);
  return text.append(Layout(d, precision));
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Reads a number's characters, skipping blanks, tabs, line feeds and carriage returns
// between them, and writes them out in the form that pc::ReadDecimal reads.
class NumberScanner {
 public:
  NumberScanner(const Text& text, size_t start) : text_(text), pos_(start) {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n')) ++pos_;
  }

  ScannedNumber Scan() {
    std::string number;
    if (Peek() == '+' || Peek() == '-') number += Take();
    bool anyDigit = Digits(number);
    if (Peek() == '.') {
      number += Take();
      anyDigit = Digits(number) || anyDigit;
    }
    if (Peek() == 'E' || Peek() == 'D') {
      Take();
      std::string exponent = "e";
      if (Peek() == '+' || Peek() == '-') exponent += Take();
      if (Digits(exponent)) number += exponent;
    }
    return {anyDigit ? Value(number) : 0.0, pos_};
  }

 private:
  // The next character, letters in upper case, or -1 at the end.
  int Peek() const {
    if (pos_ >= text_.size()) return -1;
    const int c = uint8_t(text_[pos_]);
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
  }
  char Take() {
    const char c = char(Peek());
    ++pos_;
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
    return c;
  }
  bool Digits(std::string& out) {
    const size_t before = out.size();
    while (IsDigit(Peek())) out += Take();
    return out.size() > before;
  }
  static double Value(const std::string& number) {
    const double value = pc::ReadDecimal(number).value;
    if (std::isinf(value)) Fail(Error::Overflow);
    return value;
  }

  const Text& text_;
  size_t pos_;
};

}  // namespace

int16_t RoundToInteger(float value) {
  const float rounded = std::nearbyint(value);  // the default rounding mode sends halves to even
  if (!(rounded >= -32768.0f && rounded <= 32767.0f)) Fail(Error::Overflow);
  return int16_t(rounded);
}

Text FormatNumber(float value) { return Format(value, kSingle); }
Text FormatNumber(double value) { return Format(value, kDouble); }

ScannedNumber ScanNumber(const Text& text, size_t start) { return NumberScanner(text, start).Scan(); }

double ParseNumber(const Text& text) { return ScanNumber(text, 0).value; }

Order CompareReals(float a, float b) {
  if (a < b) return Order::Less;
  return a > b ? Order::Greater : Order::Equal;
}

}  // namespace screen
