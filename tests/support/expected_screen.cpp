/*
 * Paints texts and boxes into a 640x480 grid of colour numbers and compares it with a captured
 * frame. Items are painted in call order, so a later one covers an earlier one where they overlap,
 * and pixels that nothing painted stay 0.
 */
#include "tests/support/expected_screen.h"

#include <gtest/gtest.h>

#include <sstream>

#include "pc/fonts.h"

namespace testing_support {

void ExpectedScreen::Paint(const ExpectedText& t) {
  for (size_t i = 0; i < t.text.size(); ++i)
    for (int row = 0; row < 8; ++row)
      for (int bit = 0; bit < 8; ++bit) {
        const bool dot = pc::kFont8x8[uint8_t(t.text[i])][row] & (0x80 >> bit);
        // Row 2, column 3 starts at x 16, y 8. Dots that are off write 0, erasing what lay
        // beneath.
        Pixel((t.column - 1 + int(i)) * 8 + bit, (t.row - 1) * 8 + row) = dot ? uint8_t(t.colour) : 0;
      }
}

void ExpectedScreen::Paint(const ExpectedBox& b) {
  for (int y = b.y1; y <= b.y2; ++y)
    for (int x = b.x1; x <= b.x2; ++x)
      if (b.filled || x == b.x1 || x == b.x2 || y == b.y1 || y == b.y2) Pixel(x, y) = uint8_t(b.colour);
}

::testing::AssertionResult MatchesExpected(const Frame& frame, const ExpectedScreen& expected,
                                           const PixelFilter& compared) {
  if (frame.width != 640 || frame.height != 480)
    return ::testing::AssertionFailure() << "the frame is " << frame.width << "x" << frame.height;
  // Counts every compared difference, while only the first five are spelled out.
  int wrong = 0;
  std::ostringstream first;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (compared(x, y) && frame.at(x, y) != expected.at(x, y) && wrong++ < 5)
        first << " (" << x << "," << y << ") is " << int(frame.at(x, y)) << ", not " << int(expected.at(x, y)) << ";";
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels differ:" << first.str();
}

}  // namespace testing_support
