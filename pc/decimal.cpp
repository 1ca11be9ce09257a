#include "pc/decimal.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

namespace {

// A halfway point between two doubles has at most 767 significant digits: a number cut after
// kKeptDigits, with one nonzero digit standing for any nonzero rest, rounds as the whole does.
constexpr size_t kKeptDigits = 800;
// Decimal exponents of the first digit (the number is below 10 to the power) beyond which every
// number is infinite, or below half the least subnormal.
constexpr int kInfiniteFrom = 310, kZeroBelow = -330;
constexpr int kSaturatedExponent = 100000;  // a larger exponent reads as this, still out of range
constexpr int kQuotientBits = 55;           // of the quotient taken: 53 bits, a rounding bit and one to spare

// A non-negative integer, as base 2^32 limbs, lowest first, none of them 0 at the top.
class BigInteger {
 public:
  explicit BigInteger(uint32_t value) {
    if (value) limbs_.push_back(value);
  }

  void MultiplyAdd(uint32_t factor, uint32_t addend) {
    uint64_t carry = addend;
    for (uint32_t& limb : limbs_) {
      const uint64_t product = uint64_t(limb) * factor + carry;
      limb = uint32_t(product);
      carry = product >> 32;
    }
    if (carry) limbs_.push_back(uint32_t(carry));
  }
  void MultiplyByPowerOf10(int count) {
    for (; count >= 9; count -= 9) MultiplyAdd(1000000000u, 0);
    for (; count > 0; --count) MultiplyAdd(10, 0);
  }
  void ShiftLeft(int bits) {
    limbs_.insert(limbs_.begin(), size_t(bits / 32), 0u);
    if (bits % 32 == 0) return;
    uint32_t carry = 0;
    for (uint32_t& limb : limbs_) {
      const uint32_t next = limb >> (32 - bits % 32);
      limb = (limb << (bits % 32)) | carry;
      carry = next;
    }
    if (carry) limbs_.push_back(carry);
  }
  void HalveDown() {
    for (size_t i = 0; i < limbs_.size(); ++i)
      limbs_[i] = (limbs_[i] >> 1) | (i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0u);
    Trim();
  }
  void Subtract(const BigInteger& smaller) {
    int64_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      const int64_t difference = int64_t(limbs_[i]) - (i < smaller.limbs_.size() ? smaller.limbs_[i] : 0) - borrow;
      borrow = difference < 0 ? 1 : 0;
      limbs_[i] = uint32_t(difference + (borrow << 32));
    }
    Trim();
  }
  bool AtLeast(const BigInteger& other) const {
    if (limbs_.size() != other.limbs_.size()) return limbs_.size() > other.limbs_.size();
    for (size_t i = limbs_.size(); i-- > 0;)
      if (limbs_[i] != other.limbs_[i]) return limbs_[i] > other.limbs_[i];
    return true;
  }
  int BitLength() const {
    if (limbs_.empty()) return 0;
    return int(limbs_.size() - 1) * 32 + int(std::bit_width(limbs_.back()));
  }
  bool IsZero() const { return limbs_.empty(); }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<uint32_t> limbs_;
};

struct Quotient {
  uint64_t bits;  // below 2^kQuotientBits
  bool inexact;   // a remainder was left
};

// numerator / denominator, whose quotient is below 2^kQuotientBits.
Quotient Divide(BigInteger numerator, BigInteger denominator) {
  denominator.ShiftLeft(kQuotientBits - 1);
  uint64_t bits = 0;
  for (int bit = kQuotientBits - 1; bit >= 0; --bit, denominator.HalveDown()) {
    if (!numerator.AtLeast(denominator)) continue;
    numerator.Subtract(denominator);
    bits |= uint64_t(1) << bit;
  }
  return {bits, !numerator.IsZero()};
}

// digits x 10^exponent (digits not 0) to the nearest double, ties to even: the quotient of the
// two integers it is, scaled to 54 or 55 bits, then rounded to the 53 bits of a double, or to
// fewer in the subnormal range.
double Nearest(const std::string& digits, int exponent) {
  BigInteger numerator(0), denominator(1);
  for (const char digit : digits) numerator.MultiplyAdd(10, uint32_t(digit - '0'));
  if (exponent >= 0)
    numerator.MultiplyByPowerOf10(exponent);
  else
    denominator.MultiplyByPowerOf10(-exponent);
  // numerator / denominator lies in [2^(b-1), 2^(b+1)): scaled by 2^scale, in [2^53, 2^55).
  const int b = numerator.BitLength() - denominator.BitLength();
  const int scale = 54 - b;
  if (scale >= 0)
    numerator.ShiftLeft(scale);
  else
    denominator.ShiftLeft(-scale);
  const Quotient q = Divide(numerator, denominator);
  int dropped = int(std::bit_width(q.bits)) - DBL_MANT_DIG;
  int lowestBit = dropped - scale;  // the power of two of the double's last bit
  if (lowestBit < DBL_MIN_EXP - DBL_MANT_DIG) {
    dropped += DBL_MIN_EXP - DBL_MANT_DIG - lowestBit;
    lowestBit = DBL_MIN_EXP - DBL_MANT_DIG;
  }
  if (dropped > kQuotientBits) return 0;  // below half the least subnormal
  uint64_t mantissa = q.bits >> dropped;
  const bool half = (q.bits >> (dropped - 1)) & 1;
  const bool beyondHalf = q.inexact || (q.bits & ((uint64_t(1) << (dropped - 1)) - 1)) != 0;
  if (half && (beyondHalf || (mantissa & 1))) ++mantissa;
  return std::ldexp(double(mantissa), lowestBit);  // exact, or infinite
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class DecimalParser {
 public:
  explicit DecimalParser(std::string_view text) : text_(text) {}

  DecimalReading Read() {
    const bool negative = Take('-');
    if (!negative) Take('+');
    const size_t integerDigits = Digits(true);
    size_t fractionDigits = 0;
    if (Peek('.')) {
      const size_t point = at_++;
      fractionDigits = Digits(false);
      if (integerDigits == 0 && fractionDigits == 0) at_ = point;
    }
    if (integerDigits == 0 && fractionDigits == 0) return {};
    const int exponent = Exponent();
    DecimalReading reading{.value = 0, .length = at_, .outOfRange = false};
    if (!digits_.empty()) reading = Value(firstDigitExponent_ + exponent);
    reading.length = at_;
    if (negative) reading.value = -reading.value;
    return reading;
  }

 private:
  bool Peek(char c) const { return at_ < text_.size() && text_[at_] == c; }
  bool Take(char c) {
    if (!Peek(c)) return false;
    ++at_;
    return true;
  }
  // Reads digits, keeping the significant ones; returns how many there were.
  size_t Digits(bool beforePoint) {
    const size_t start = at_;
    for (; at_ < text_.size() && IsDigit(text_[at_]); ++at_) {
      const char c = text_[at_];
      if (digits_.empty() && c == '0') {
        if (!beforePoint) --firstDigitExponent_;
        continue;
      }
      digits_ += c;
      if (beforePoint) ++firstDigitExponent_;
    }
    return at_ - start;
  }
  // The exponent, if the text has one with its digits.
  int Exponent() {
    if (!Peek('e') && !Peek('E')) return 0;
    const size_t mark = at_++;
    const bool negative = Take('-');
    if (!negative) Take('+');
    if (at_ >= text_.size() || !IsDigit(text_[at_])) {
      at_ = mark;
      return 0;
    }
    int exponent = 0;
    for (; at_ < text_.size() && IsDigit(text_[at_]); ++at_)
      exponent = std::min(exponent * 10 + (text_[at_] - '0'), kSaturatedExponent);
    return negative ? -exponent : exponent;
  }
  // The significant digits x 10^(firstDigitExponent - their count).
  DecimalReading Value(int firstDigitExponent) {
    if (firstDigitExponent > kInfiniteFrom) return {.value = HUGE_VAL, .length = 0, .outOfRange = true};
    if (firstDigitExponent < kZeroBelow) return {.value = 0, .length = 0, .outOfRange = true};
    while (digits_.back() == '0') digits_.pop_back();
    if (digits_.size() > kKeptDigits) digits_.replace(kKeptDigits, std::string::npos, 1, '1');
    const double value = Nearest(digits_, firstDigitExponent - int(digits_.size()));
    return {.value = value, .length = 0, .outOfRange = std::isinf(value) || value < DBL_MIN};
  }

  std::string_view text_;
  size_t at_ = 0;
  std::string digits_;  // from the first that is not 0
  int firstDigitExponent_ = 0;
};

}  // namespace

DecimalReading ReadDecimal(std::string_view text) { return DecimalParser(text).Read(); }

}  // namespace pc
