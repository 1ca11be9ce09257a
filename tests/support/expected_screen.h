#pragma once
// A 640x480 picture painted the way a screen is meant to look, from a list of texts and
// boxes, to compare with what the program drew. Each thing is painted on its own terms (a
// text cell is opaque, a frame is its four edges), not through the program's services.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/replay_run.h"

namespace testing_support {

struct ExpectedText {
  int row, column, colour;  // text grid of 8x8 cells, from 1
  std::string text;
};

struct ExpectedBox {
  int x1, y1, x2, y2, colour;
  bool filled = false;
};

class ExpectedScreen {
 public:
  ExpectedScreen() : pixels_(640 * 480, 0) {}
  void Paint(const ExpectedText& t);
  void Paint(const ExpectedBox& b);
  uint8_t at(int x, int y) const { return pixels_[size_t(y) * 640 + x]; }

 private:
  uint8_t& Pixel(int x, int y) { return pixels_[size_t(y) * 640 + x]; }
  std::vector<uint8_t> pixels_;
};

// Compares the frame with the expected screen at every pixel for which `compared` holds and
// reports the first few differences; true when there are none.
using PixelFilter = std::function<bool(int x, int y)>;
::testing::AssertionResult MatchesExpected(const Frame& frame, const ExpectedScreen& expected,
                                           const PixelFilter& compared);

}  // namespace testing_support
