// The mouse driver as the program reaches it through its mouse calls (and the driver's own
// requests where the program makes no call of its own), with the host's pointer and buttons
// fed in directly.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "mouse/mouse.h"
#include "pc/pc.h"
#include "tests/support/test_machine.h"

namespace {

using testing_support::TestMachine;

struct Point {
  int16_t x, y;
  bool operator==(const Point&) const = default;
};

Point Position() {
  Point p{-1, -1};
  mouse::GetPosition(p.x, p.y);
  return p;
}

std::pair<int16_t, int16_t> PressCounts() {
  int16_t left = -1, right = -1;
  mouse::GetPressCounts(left, right);
  return {left, right};
}

// A machine in the 640x480 mode with a freshly reset driver, as after the mouse detection.
struct MouseMachine : TestMachine {
  MouseMachine() {
    pc.SetVideoMode(pc::VideoMode::Graphics640x480);
    int16_t buttons = 0;
    mouse::Reset(buttons);
  }
  void Click(int button) {
    pc.mouse.SetButton(button, true);
    pc.mouse.SetButton(button, false);
  }
};

TEST(MouseDriver, ResetCentresTheHiddenCursorWithTheWholeScreenAsLimits) {
  MouseMachine m;
  mouse::SetLimits(85, 75, 85, 267);
  mouse::ShowCursor();
  int16_t buttons = 0;
  mouse::Reset(buttons);
  EXPECT_EQ(buttons, 2);
  EXPECT_EQ(Position(), (Point{320, 240}));
  EXPECT_FALSE(m.pc.mouse.cursorShown());
  m.pc.mouse.MoveTo(0, 0);
  EXPECT_EQ(Position(), (Point{0, 0}));
  m.pc.mouse.MoveTo(639, 479);
  EXPECT_EQ(Position(), (Point{639, 479}));
}

TEST(MouseDriver, KeepsTheCursorWithinItsLimits) {
  struct Case {
    const char* what;
    int16_t minX, minY, maxX, maxY;
    std::vector<Point> moves;  // where the host's pointer goes, in turn, after the limits are set
    std::vector<Point> seen;   // the position reported after setting the limits, then after each move
  };
  const Case cases[] = {
      {"equal horizontal limits pin the column; vertical movement stays free",
       85,
       75,
       85,
       267,
       {{300, 100}, {0, 200}, {639, 267}},
       {{85, 240}, {85, 100}, {85, 200}, {85, 267}}},
      {"a cursor outside new limits moves into them at once, to the nearest edge",
       400,
       300,
       500,
       400,
       {},
       {{400, 300}}},
      {"moves past the limits stop at them, on each side",
       100,
       50,
       200,
       150,
       {{99, 49}, {201, 151}, {-30, 1000}, {150, 100}},
       {{200, 150}, {100, 50}, {200, 150}, {100, 150}, {150, 100}}},
      {"a minimum above the maximum is taken the other way round",
       300,
       260,
       200,
       250,
       {{0, 479}},
       {{300, 250}, {200, 260}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MouseMachine m;
    mouse::SetLimits(c.minX, c.minY, c.maxX, c.maxY);
    std::vector<Point> seen{Position()};
    for (const Point& p : c.moves) {
      m.pc.mouse.MoveTo(p.x, p.y);
      seen.push_back(Position());
    }
    EXPECT_EQ(seen, c.seen);
  }
}

TEST(MouseDriver, SetPositionKeepsToTheLimitsToo) {
  MouseMachine m;
  mouse::SetLimits(85, 75, 85, 267);
  m.pc.mouse.SetPosition(10, 400);
  EXPECT_EQ(Position(), (Point{85, 267}));
}

TEST(MouseDriver, CountsPressesPerButtonUntilTheQuery) {
  MouseMachine m;
  m.Click(0);
  m.Click(0);
  m.Click(1);
  EXPECT_EQ(PressCounts(), std::make_pair(int16_t(2), int16_t(1)));
  EXPECT_EQ(PressCounts(), std::make_pair(int16_t(0), int16_t(0)));  // the query reset both
  // A button held down is one press however often the host reports it down.
  m.pc.mouse.SetButton(0, true);
  m.pc.mouse.SetButton(0, true);
  EXPECT_EQ(PressCounts(), std::make_pair(int16_t(1), int16_t(0)));
}

TEST(MouseDriver, ButtonStateIsTheButtonsHeldNow) {
  MouseMachine m;
  m.pc.mouse.SetButton(1, true);
  EXPECT_EQ(m.pc.mouse.Position().buttons, 0b10);
  m.pc.mouse.SetButton(0, true);
  m.pc.mouse.SetButton(1, false);
  EXPECT_EQ(m.pc.mouse.Position().buttons, 0b01);
}

TEST(MouseDriver, HidesAsOftenAsShownAndShowsNoFurtherThanShown) {
  MouseMachine m;
  mouse::ShowCursor();
  EXPECT_TRUE(m.pc.mouse.cursorShown());
  mouse::ShowCursor();  // already shown: one hide still hides it
  mouse::HideCursor();
  EXPECT_FALSE(m.pc.mouse.cursorShown());
  mouse::HideCursor();  // hidden twice: it takes two shows to come back
  mouse::ShowCursor();
  EXPECT_FALSE(m.pc.mouse.cursorShown());
  mouse::ShowCursor();
  EXPECT_TRUE(m.pc.mouse.cursorShown());
}

TEST(MouseDriver, WithoutADriverResetFindsNoButtonsAndTheOtherCallsDoNothing) {
  TestMachine m({.mouseInstalled = false});
  m.pc.SetVideoMode(pc::VideoMode::Graphics640x480);
  int16_t buttons = -1;
  mouse::Reset(buttons);
  EXPECT_EQ(buttons, 0);
  mouse::SetLimits(85, 75, 85, 267);
  mouse::ShowCursor();
  mouse::HideCursor();
  m.pc.mouse.MoveTo(200, 200);
  m.pc.mouse.SetButton(0, true);
  EXPECT_FALSE(m.pc.mouse.cursorShown());
  EXPECT_EQ(Position(), (Point{0, 0}));
  EXPECT_EQ(PressCounts(), std::make_pair(int16_t(0), int16_t(0)));
}

}  // namespace
