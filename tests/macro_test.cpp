// Drawing macros: the pen commands, their prefixes and settings, and their errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "screen/display.h"
#include "screen/draw_macro.h"
#include "screen/errors.h"
#include "screen/lines.h"
#include "screen/service_state.h"
#include "tests/support/test_machine.h"

namespace {

using testing_support::TestMachine;
using Points = std::set<std::pair<int, int>>;

// Each test starts on a fresh machine in 640x480 with an 80 by 60 text grid. The macros run
// through free functions in screen, so a test reads its results in two places: the pixels in
// m.pc.video and the pen in screen::Display().
class Macro : public ::testing::Test {
 protected:
  Macro() {
    screen::SetScreenMode(12);
    screen::SetTextGrid(80, 60);
  }

  // Returns a set, so a comparison ignores the order of drawing and pixels drawn twice.
  Points PixelsOf(uint8_t colour) const {
    Points found;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (m.pc.video.Get(x, y) == colour) found.insert({x, y});
    return found;
  }
  size_t CountOf(uint8_t colour) const {
    const auto pixels = m.pc.video.pixels();
    return size_t(std::count(pixels.begin(), pixels.end(), colour));
  }
  // Both corners are included: Block(174, 125, 224, 127) is 51 by 3, or 153 points.
  static Points Block(int x0, int y0, int x1, int y1) {
    Points block;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) block.insert({x, y});
    return block;
  }
  static screen::Point Pen() { return screen::Display().lastPoint; }

  TestMachine m;
};

TEST_F(Macro, LeadMacrosFillTheirBlocksAndLeaveThePenOnTheMiddleRow) {
  struct Case {
    const char* macro;
    Points block;
    screen::Point pen;
  };
  // In the first macro the blank move puts the pen at (224, 125). Then l50 draws the top row to
  // 174, d2 goes down to 127, r50 draws the bottom row, u1 steps back to 126 and l50 fills the
  // middle row, ending at (174, 126). The second mirrors this to the right.
  const Case cases[] = {
      {"c6bm224,125l50d2r50u1l50", Block(174, 125, 224, 127), {174, 126}},
      {"c6bm464,125r37d2l37u1r37", Block(464, 125, 501, 127), {501, 126}},
  };
  for (const Case& c : cases) {
    screen::ClearScreen();
    screen::RunDrawMacro(c.macro);
    EXPECT_EQ(PixelsOf(6), c.block) << c.macro;
    // Everything outside the block must still be 0, which also catches stray pixels in colours
    // other than 6.
    EXPECT_EQ(CountOf(0), 640u * 480u - c.block.size()) << c.macro;
    EXPECT_EQ(Pen(), c.pen) << c.macro;
    EXPECT_EQ(screen::Display().macroColour, 6);
  }
}

TEST_F(Macro, MovesPrefixesAndSettings) {
  // Each macro runs on a cleared screen with the pen at the centre (320, 240) and colour 15.
  struct Case {
    const char* macro;
    Points drawn;
    screen::Point pen;
  };
  // Lengths are scaled in quarters and the fraction is dropped: S2R3 moves 6/4, so one pixel, and
  // S3 turns 3 into 2. A sign on the x of M makes both coordinates relative, and B and N hold for
  // one move only. Scale and angle must not leak between cases: A1R2 follows an S3 case and still
  // moves two whole pixels.
  const Case cases[] = {
      {"u2", {{320, 240}, {320, 239}, {320, 238}}, {320, 238}},
      {"D", {{320, 240}, {320, 241}}, {320, 241}},
      {"L 2", {{320, 240}, {319, 240}, {318, 240}}, {318, 240}},
      {"e2", {{320, 240}, {321, 239}, {322, 238}}, {322, 238}},
      {"F1G1", {{320, 240}, {321, 241}, {320, 242}}, {320, 242}},
      {"H1", {{320, 240}, {319, 239}}, {319, 239}},
      {"R-2", {{320, 240}, {319, 240}, {318, 240}}, {318, 240}},
      {"bu5", {}, {320, 235}},
      {"nr2", {{320, 240}, {321, 240}, {322, 240}}, {320, 240}},
      {"bnr2u1", {{320, 240}, {320, 239}}, {320, 239}},
      {"m322,240", {{320, 240}, {321, 240}, {322, 240}}, {322, 240}},
      {"M+2,-1", {{320, 240}, {321, 239}, {322, 239}}, {322, 239}},
      {"M-2,1", {{320, 240}, {319, 240}, {318, 241}}, {318, 241}},
      {"\tB M 3 2 0 , 2 0 0", {}, {320, 200}},
      {"S8R1", {{320, 240}, {321, 240}, {322, 240}}, {322, 240}},
      {"S2R3", {{320, 240}, {321, 240}}, {321, 240}},
      {"S3bM+3,-3", {}, {322, 238}},
      {"A1R2", {{320, 240}, {320, 239}, {320, 238}}, {320, 238}},
      {"a2r2", {{320, 240}, {319, 240}, {318, 240}}, {318, 240}},
      {"A3R2", {{320, 240}, {320, 241}, {320, 242}}, {320, 242}},
      {"ta90r2", {{320, 240}, {320, 239}, {320, 238}}, {320, 238}},
      {"TA-90R2", {{320, 240}, {320, 241}, {320, 242}}, {320, 242}},
      {"TA180BM+2,1", {}, {318, 239}},
      {"c3u1", {}, {320, 239}},  // drawn in colour 3, not 15
  };
  for (const Case& c : cases) {
    screen::ClearScreen();
    // Macros without a c command draw in this colour, so it is set again for each case.
    screen::SetTextColour(15);
    screen::RunDrawMacro(c.macro);
    EXPECT_EQ(PixelsOf(15), c.drawn) << c.macro;
    EXPECT_EQ(Pen(), c.pen) << c.macro;
  }
}

// The steps build on each other and can't be reordered: the line leaves the pen at (20, 10), r2
// takes it to (22, 10), and the two d1 moves to rows 11 and 12. The c-1 command selects the text
// colour, here 2.
TEST_F(Macro, ColourAndPenCarryOverFromOtherPrimitives) {
  screen::DrawLine(10, 10, 20, 10, 4);  // colour 4, pen (20, 10)
  screen::RunDrawMacro("r2");
  EXPECT_EQ(m.pc.video.Get(22, 10), 4);
  EXPECT_EQ(Pen(), (screen::Point{22, 10}));
  screen::RunDrawMacro("c20d1");  // above 15 is 15
  EXPECT_EQ(m.pc.video.Get(22, 11), 15);
  screen::SetTextColour(2);
  screen::RunDrawMacro("c-1d1");
  EXPECT_EQ(m.pc.video.Get(22, 12), 2);
}

TEST_F(Macro, PaintFillsAroundThePen) {
  // The four sides of 10 close an outline of 40 pixels in colour 8. The pen must then move inside
  // without drawing, because p4,8 fills with 4 from the pen out to border 8, giving the 9 by 9
  // interior.
  screen::RunDrawMacro("bm100,100c8r10d10l10u10bm105,105p4,8");
  EXPECT_EQ(PixelsOf(4), Block(101, 101, 109, 109));
  EXPECT_EQ(CountOf(8), 40u);
  EXPECT_EQ(Pen(), (screen::Point{105, 105}));
}

TEST_F(Macro, RefusedCommands) {
  struct Case {
    const char* macro;
    const char* message;
  };
  // The accepted ranges show at their edges: scale 1 to 255, a from 0 to 3, ta within 360 either
  // way. A number outside 16 bits is an illegal call, while legal numbers whose move takes the pen
  // out of that range, such as 32767 plus 1, give Overflow.
  const Case cases[] = {
      {"Z", "Illegal function call"},      {"c", "Illegal function call"},     {"cr1", "Illegal function call"},
      {"s", "Illegal function call"},      {"s0", "Illegal function call"},    {"s256", "Illegal function call"},
      {"a4", "Illegal function call"},     {"a-1", "Illegal function call"},   {"t5", "Illegal function call"},
      {"t", "Illegal function call"},      {"ta361", "Illegal function call"}, {"ta-361", "Illegal function call"},
      {"m10", "Illegal function call"},    {"m10;5", "Illegal function call"}, {"m,5", "Illegal function call"},
      {"u,", "Illegal function call"},     {"u+", "Illegal function call"},    {"x", "Illegal function call"},
      {"r32768", "Illegal function call"}, {"c-2", "Illegal function call"},   {"p4", "Illegal function call"},
      {"bm32767,0r1", "Overflow"},         {"bm0,0m-32768,0l1", "Overflow"},
  };
  for (const Case& c : cases) {
    try {
      screen::RunDrawMacro(c.macro);
      // Without this a macro that ran to its end would pass unnoticed.
      ADD_FAILURE() << c.macro << " ran";
    } catch (const pc::FatalError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.macro;
    }
  }
}

TEST_F(Macro, RandomMacrosRunOrStopWithAKnownMessage) {
  const std::set<std::string> messages = {"Illegal function call", "Overflow", "Out of memory"};
  const std::string alphabet = "UDLRMEFGHBNCSATPXudlrmb0123456789000+-,, \t;.";
  // The fixed seed repeats the same macros on each run.
  std::mt19937 random(4711);
  int ran = 0, stopped = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string macro;
    // Lengths run from 0 to 23, so empty macros occur too.
    const int length = int(random() % 24);
    for (int k = 0; k < length; ++k)
      macro += random() % 20 == 0 ? char(random() % 256) : alphabet[random() % alphabet.size()];
    try {
      screen::RunDrawMacro(macro);
      ++ran;
    } catch (const pc::FatalError& e) {
      EXPECT_TRUE(messages.count(e.what())) << e.what() << " from " << macro;
      ++stopped;
    }
    // Between clears the pen and the picture carry over, so macros also start from what earlier
    // ones left, even those stopped part way.
    if (i % 50 == 0) screen::ClearScreen();
  }
  // Both outcomes must be common, or the loop would prove little about one of them.
  EXPECT_GT(ran, 100);
  EXPECT_GT(stopped, 100);
}

}  // namespace
