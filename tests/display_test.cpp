// Screen modes, text output, lines and boxes.
#include "screen/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>

#include "screen/lines.h"
#include "screen/service_state.h"
#include "tests/support/replay_run.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_machine.h"

namespace {

using screen::LineEnd;
using testing_support::TestMachine;

// The machine is a member, so it exists before SetUp makes its first screen call. The 80 by 60
// grid gives cells 8 pixels high, so text row r covers pixel rows (r - 1) * 8 to r * 8 - 1, which
// the pixel checks below rely on.
struct Large : ::testing::Test {
  void SetUp() override {
    screen::SetScreenMode(12);
    screen::SetTextGrid(80, 60);
  }
  testing_support::Frame frame() const { return testing_support::CopyFrame(m.pc.video); }
  const screen::DisplayState& d() const { return screen::Display(); }
  TestMachine m;
};

TEST_F(Large, ModeSwitchToTheSameModeChangesNothing) {
  screen::SetTextColour(4);
  screen::LocateText(7, 9);
  screen::FillBox(0, 0, 9, 9, 3);
  // Taken after the box is drawn, so a repeated switch that cleared or redrew anything would raise
  // the count.
  const uint64_t changes = m.pc.video.changes();
  screen::SetScreenMode(12);
  EXPECT_EQ(m.pc.video.changes(), changes);
  EXPECT_EQ(d().textColour, 4);
  EXPECT_EQ(d().cursorRow, 7);
  EXPECT_EQ(d().cursorColumn, 9);
}

TEST(Display, GridChangeKeepsTheTextColourAndModeSwitchSetsWhite) {
  TestMachine m;
  screen::SetScreenMode(12);
  EXPECT_EQ(screen::Display().textColour, 15);
  screen::SetTextColour(2);
  screen::SetTextGrid(80, 60);
  EXPECT_EQ(screen::Display().textColour, 2);
  EXPECT_EQ(screen::Display().grid.cellHeight, 8);
  // The text window ends one row above the last of the 60 rows.
  EXPECT_EQ(screen::Display().windowBottom, 59);
  EXPECT_EQ(screen::Display().lastPoint, (screen::Point{320, 240}));
}

TEST_F(Large, RefusedArgumentsStopTheProgram) {
  // Row 60 is accepted although it lies below the window, which ends at row 59.
  const std::pair<int, int> accepted[] = {{60, 80}, {59, 1}, {1, 1}};
  for (auto [row, column] : accepted) EXPECT_NO_THROW(screen::LocateText(int16_t(row), int16_t(column)));
  const std::pair<int, int> refused[] = {{61, 1}, {0, 5}, {5, 0}, {5, 81}};
  for (auto [row, column] : refused) {
    // Caught by hand rather than with EXPECT_THROW, because the message is checked as well as the
    // type.
    try {
      screen::LocateText(int16_t(row), int16_t(column));
      ADD_FAILURE() << row << "," << column;
    } catch (const pc::FatalError& e) {
      EXPECT_STREQ(e.what(), "Illegal function call");
    }
  }
  EXPECT_THROW(screen::SetScreenMode(9), pc::FatalError);
  EXPECT_THROW(screen::SetTextGrid(80, 43), pc::FatalError);
  EXPECT_THROW(screen::SetTextColour(16), pc::FatalError);
  EXPECT_THROW(screen::SetTextColour(-1), pc::FatalError);
}

// Where a text lands and where the cursor stands after it.
TEST_F(Large, TextWrapsAndEndsLinesAsPrinted) {
  struct Case {
    int row, column, length;
    LineEnd end;
    int firstRow, firstColumn;  // where the first character stands
    int cursorRow, cursorColumn;
  };
  // In the first case 65 characters from column 18 would end at column 82, past 80, so the text
  // starts on the next row. In the fourth, 80 of the 100 fill row 10 and 20 go to row 11, leaving
  // the cursor at column 21. Column 81 in the last case means the row is full but the cursor has
  // not yet gone down.
  const Case cases[] = {
      {28, 18, 65, LineEnd::Yes, 29, 1, 30, 1},  // too long for the rest of the row: a line end first
      {50, 2, 78, LineEnd::Yes, 50, 2, 51, 1},   // fills columns 2 to 79
      {10, 1, 80, LineEnd::Yes, 10, 1, 11, 1},   // exactly one row: down one row, not two
      {10, 1, 100, LineEnd::No, 10, 1, 11, 21},  // never moved from column 1; wraps
      {10, 1, 80, LineEnd::No, 10, 1, 10, 81},   // a wrap is pending
  };
  for (const Case& c : cases) {
    screen::ClearScreen();
    screen::LocateText(int16_t(c.row), int16_t(c.column));
    screen::PrintText(screen::Text(size_t(c.length), 'x'), c.end);
    const auto f = frame();
    EXPECT_EQ(testing_support::ReadText(f, c.firstRow, c.firstColumn, 1), "x") << c.length;
    // A blank to the left shows that the text does not start earlier; column 1 has no such
    // neighbour.
    if (c.firstColumn > 1) {
      EXPECT_EQ(testing_support::ReadText(f, c.firstRow, c.firstColumn - 1, 1), " ");
    }
    EXPECT_EQ(d().cursorRow, c.cursorRow) << c.length;
    EXPECT_EQ(d().cursorColumn, c.cursorColumn) << c.length;
  }
}

TEST_F(Large, LineEndOnTheLastWindowRowScrollsTheWindowOnly) {
  screen::FillBox(0, 8, 639, 15, 5);     // text row 2
  screen::FillBox(0, 464, 639, 471, 6);  // row 59
  screen::FillBox(0, 472, 639, 479, 7);  // row 60, outside the window
  screen::LocateText(59, 1);
  screen::PrintText("", LineEnd::Yes);
  EXPECT_EQ(m.pc.video.Get(100, 0), 5);    // row 2 moved to row 1
  EXPECT_EQ(m.pc.video.Get(100, 456), 6);  // row 59 moved to row 58
  EXPECT_EQ(m.pc.video.Get(100, 464), 0);  // the freed row
  EXPECT_EQ(m.pc.video.Get(100, 472), 7);  // row 60 untouched
  EXPECT_EQ(d().cursorRow, 59);
  // A line end below the window also scrolls it and brings the cursor back to row 59. The colour 6
  // row moves up again, from pixel row 456 to 448, and row 60 still stays.
  screen::LocateText(60, 1);
  screen::PrintText("", LineEnd::Yes);
  EXPECT_EQ(m.pc.video.Get(100, 448), 6);
  EXPECT_EQ(m.pc.video.Get(100, 472), 7);
  EXPECT_EQ(d().cursorRow, 59);
}

TEST_F(Large, CharactersAreOpaqueCells) {
  screen::FillBox(0, 0, 639, 479, 4);
  // Text colour 0 makes letter and background alike, so both cells, the blank included, must turn
  // wholly black over colour 4.
  screen::SetTextColour(0);
  screen::LocateText(1, 1);
  screen::PrintText("A ", LineEnd::No);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(m.pc.video.Get(x, y), 0);
  EXPECT_EQ(m.pc.video.Get(16, 0), 4);
}

TEST_F(Large, NumbersHaveASignPlaceAndATrailingBlank) {
  const std::pair<int, const char*> cases[] = {
      {2, " 2 "}, {0, " 0 "}, {-12, "-12 "}, {-32768, "-32768 "}, {32767, " 32767 "}};
  for (auto [value, text] : cases) {
    // Clearing homes the cursor, so each number starts at column 1 and the cursor ends just past
    // its trailing blank: column 4 after " 2 ".
    screen::ClearScreen();
    screen::SetTextColour(2);
    screen::PrintNumber(int16_t(value));
    EXPECT_EQ(testing_support::ReadText(frame(), 1, 1, int(std::string(text).size())), text);
    EXPECT_EQ(d().cursorColumn, 1 + int(std::string(text).size()));
  }
}

TEST_F(Large, ClearScreenKeepsTheColourAndHomesTheCursor) {
  screen::SetTextColour(9);
  screen::LocateText(30, 30);
  screen::FillBox(0, 0, 639, 479, 3);
  screen::ClearScreen();
  EXPECT_EQ(d().textColour, 9);
  EXPECT_EQ(d().cursorRow, 1);
  EXPECT_EQ(d().cursorColumn, 1);
  EXPECT_EQ(m.pc.video.Get(639, 479), 0);
  // The box had moved the last point; clearing puts it back at the centre.
  EXPECT_EQ(d().lastPoint, (screen::Point{320, 240}));
}

// Gathers the pixels that are not colour 0, so anything drawn in black does not count.
std::set<std::pair<int, int>> SetPixels(const pc::Video& video) {
  std::set<std::pair<int, int>> set;
  for (int y = 0; y < video.height(); ++y)
    for (int x = 0; x < video.width(); ++x)
      if (video.Get(x, y)) set.emplace(x, y);
  return set;
}

TEST_F(Large, LinesStepAQuarterPixelEarly) {
  using Pixels = std::set<std::pair<int, int>>;
  struct Case {
    int x1, y1, x2, y2;
    Pixels pixels;
  };
  // The minor coordinate steps once its fraction reaches a quarter. From (0,0) to (4,1) the exact
  // y at x 1 is 0.25, so y is already 1 there. From (0,0) to (7,2), y is 1.14 at x 4 and stays 1,
  // then 1.43 at x 5 and becomes 2. Swapping the ends gives the same pixels.
  const Case cases[] = {
      {0, 0, 4, 1, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {4, 1, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {5, 5, 5, 5, {{5, 5}}},
      {0, 0, 1, 4, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}},
      {0, 4, 4, 0, {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}},
      {0, 0, 7, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}}},
  };
  for (const Case& c : cases) {
    screen::ClearScreen();
    screen::DrawLine(c.x1, c.y1, c.x2, c.y2, 15);
    EXPECT_EQ(SetPixels(m.pc.video), c.pixels) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    // The last point is the end as the caller gave it, even when the line runs right to left.
    EXPECT_EQ(d().lastPoint, (screen::Point{int16_t(c.x2), int16_t(c.y2)}));
  }
}

// Long lines in every direction, steep and shallow, and ones that leave the screen: every
// pixel stands where the quarter-pixel rule puts it, computed here pixel by pixel.
TEST_F(Large, LinesKeepTheQuarterPixelRuleOverTheirWholeLength) {
  const auto expected = [](int x1, int y1, int x2, int y2) {
    std::set<std::pair<int, int>> pixels;
    // Ordering the ends from left to right makes a line and its reverse give the same set.
    if (x2 < x1) std::swap(x1, x2), std::swap(y1, y2);
    // 64 bits are needed: with ends at -32768 and 32767 the length is 65535, and 4 * k * minor can
    // pass 17 thousand million.
    const int64_t dx = x2 - x1, ady = std::abs(y2 - y1), s = y2 < y1 ? -1 : 1;
    const int64_t major = std::max(dx, ady), minor = std::min(dx, ady);
    for (int64_t k = 0; k <= major; ++k) {
      // This is k * minor / major plus three quarters, rounded down in whole numbers. With minor 1
      // and major 4, k 1 gives (4 + 12) / 16 = 1. A single point has major 0 and must not divide.
      const int64_t offset = major == 0 ? 0 : (4 * k * minor + 3 * major) / (4 * major);
      const int64_t x = ady < dx ? x1 + k : x1 + offset, y = ady < dx ? y1 + s * offset : y1 + s * k;
      // Pixels off the screen are dropped one by one, after the rule is applied, so clipping
      // cannot shift the steps of the visible part.
      if (x >= 0 && y >= 0 && x < 640 && y < 480) pixels.emplace(int(x), int(y));
    }
    return pixels;
  };
  const int lines[][4] = {{3, 7, 638, 205},          {638, 205, 3, 7},         {1, 204, 637, 18},  {10, 10, 479, 479},
                          {5, 470, 634, 3},          {300, 2, 311, 477},       {311, 477, 300, 2}, {0, 0, 639, 479},
                          {-32768, 100, 32767, 300}, {20, -32768, 600, 32767}, {639, 0, 0, 1},     {7, 0, 8, 479},
                          {10, 10, 410, 110},        {110, 410, 10, 10}};
  for (const auto& l : lines) {
    screen::ClearScreen();
    screen::DrawLine(l[0], l[1], l[2], l[3], 15);
    EXPECT_EQ(SetPixels(m.pc.video), expected(l[0], l[1], l[2], l[3]))
        << l[0] << "," << l[1] << "-" << l[2] << "," << l[3];
  }
}

TEST_F(Large, LinesOffTheScreenAreClipped) {
  screen::DrawLine(-100, 10, 700, 10, 15);
  EXPECT_EQ(SetPixels(m.pc.video).size(), 640u);
  screen::ClearScreen();
  // This line crosses visible rows but stays left of column 0, so nothing may be drawn.
  screen::DrawLine(-100, -10, -5, 300, 15);
  EXPECT_TRUE(SetPixels(m.pc.video).empty());
}

TEST_F(Large, BoxesTakeCornersInAnyOrderAndClip) {
  screen::FillBox(10, 20, 5, 8, 3);
  auto pixels = SetPixels(m.pc.video);
  // Both corners are included: columns 5 to 10 and rows 8 to 20.
  EXPECT_EQ(pixels.size(), 6u * 13u);
  EXPECT_TRUE(pixels.count({5, 8}) && pixels.count({10, 20}));
  EXPECT_EQ(d().lastPoint, (screen::Point{5, 8}));
  screen::FillBox(0, 0, 639, 479, 2);
  screen::FillBox(0, 0, 639, 420, 0);
  EXPECT_EQ(m.pc.video.Get(320, 420), 0);
  EXPECT_EQ(m.pc.video.Get(320, 421), 2);
  screen::FillBox(-50, -50, 2000, -1, 9);  // wholly off the screen
  // A box that draws nothing still sets the last point, to its second corner as given and not
  // clipped.
  EXPECT_EQ(d().lastPoint, (screen::Point{2000, -1}));
  screen::ClearScreen();
  screen::DrawBox(600, 470, 700, 500, 5);  // only its visible edges
  pixels = SetPixels(m.pc.video);
  EXPECT_TRUE(pixels.count({600, 470}) && pixels.count({639, 470}) && pixels.count({600, 479}));
  // The top edge shows 40 pixels, x 600 to 639. The left edge shows 10, y 470 to 479, but shares
  // the corner, so it adds 9. The screen's own border must not be drawn as an edge.
  EXPECT_EQ(pixels.size(), 40u + 9u);
}

TEST_F(Large, ColoursAboveFifteenAreWhiteAndMinusOneIsTheTextColour) {
  screen::FillBox(0, 0, 0, 0, 20);
  EXPECT_EQ(m.pc.video.Get(0, 0), 15);
  screen::SetTextColour(6);
  screen::DrawLine(1, 0, 1, 0, -1);
  EXPECT_EQ(m.pc.video.Get(1, 0), 6);
  // Of the negative colours tried, -1 stands for the text colour while -2 is refused.
  EXPECT_THROW(screen::DrawLine(1, 0, 1, 0, -2), pc::FatalError);
}

TEST(Display, RealCornersRoundHalfToEven) {
  TestMachine m;
  screen::SetScreenMode(13);
  // In this mode colour 16 is stored as it is, not turned to white as colours above 15 are in mode
  // 12.
  screen::FillBox(1.0f, 1.0f, 319.0f, 198.0f, 16);
  EXPECT_EQ(m.pc.video.Get(0, 100), 0);
  EXPECT_EQ(m.pc.video.Get(1, 1), 16);
  EXPECT_EQ(m.pc.video.Get(100, 199), 0);
  screen::ClearScreen();
  // Both halves go to the even neighbour, 2.5 down to 2 and 3.5 up to 4, so the box is a single
  // pixel.
  screen::FillBox(2.5f, 3.5f, 2.5f, 3.5f, 17);  // (2, 4)
  EXPECT_EQ(m.pc.video.Get(2, 4), 17);
  EXPECT_EQ(m.pc.video.Get(3, 3), 0);
}

}  // namespace
