/*
 * Builds, cuts and compares texts; the operations with a limited range of arguments check it first
 * and fail with an illegal function call.
 */
#include "screen/text.h"

#include <algorithm>

#include "screen/errors.h"

namespace screen {

Text ConcatText(const Text& a, const Text& b) {
  if (a.size() + b.size() > size_t(kMaxTextLength)) Fail(Error::IllegalFunctionCall);
  return a + b;
}

Order CompareText(const Text& a, const Text& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    // Plain char may be signed, which would sort codes from 128 on before the letters.
    const auto x = uint8_t(a[i]), y = uint8_t(b[i]);
    if (x != y) return x < y ? Order::Less : Order::Greater;
  }
  if (a.size() == b.size()) return Order::Equal;
  return a.size() < b.size() ? Order::Less : Order::Greater;
}

Text CharText(int16_t code) {
  if (code < 0 || code > 255) Fail(Error::IllegalFunctionCall);
  return Text(1, char(code));
}

int16_t TextLength(const Text& text) { return int16_t(text.size()); }

Text SubText(const Text& text, int16_t start, int16_t count) {
  if (start < 1 || count < 0) Fail(Error::IllegalFunctionCall);
  // Start 5 in a text of 3 would make substr throw, as offset 4 lies past its end.
  if (size_t(start) > text.size()) return "";
  return text.substr(size_t(start) - 1, size_t(count));
}

Text RepeatChar(int16_t count, int16_t code) {
  if (count < 0) Fail(Error::IllegalFunctionCall);
  return Text(size_t(count), char(code & 0xff));
}

}  // namespace screen
