// The mouse driver as the program reaches it through the eight mouse calls, with the host's
// pointer and buttons fed in directly.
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
  mouse::MouseGetPosition(p.x, p.y);
  return p;
}

std::pair<int16_t, int16_t> PressCounts() {
  int16_t left = -1, right = -1;
  mouse::MouseGetPressCounts(left, right);
  return {left, right};
}

// A machine in the 640x480 mode with a freshly reset driver, as after the mouse detection.
struct MouseMachine : TestMachine {
  MouseMachine() {
    pc.SetVideoMode(pc::VideoMode::Graphics640x480);
    int16_t buttons = 0;
    mouse::MouseReset(buttons);
  }
  void Click(int button) {
    pc.mouse.SetButton(button, true);
    pc.mouse.SetButton(button, false);
  }
};

TEST(MouseDriver, ResetCentresTheHiddenCursorWithTheWholeScreenAsLimits) {
  MouseMachine m;
  mouse::MouseSetLimits(85, 75, 85, 267);
  mouse::MouseShowCursor();
  int16_t buttons = 0;
  mouse::MouseReset(buttons);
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
       85, 75, 85, 267, {{300, 100}, {0, 200}, {639, 267}}, {{85, 240}, {85, 100}, {85, 200}, {85, 267}}},
      {"a cursor outside new limits moves into them at once, to the nearest edge",
       400, 300, 500, 400, {}, {{400, 300}}},
      {"moves past the limits stop at them, on each side",
       100, 50, 200, 150, {{99, 49}, {201, 151}, {-30, 1000}, {150, 100}},
       {{200, 150}, {100, 50}, {200, 150}, {100, 150}, {150, 100}}},
      {"a minimum above the maximum is taken the other way round",
       300, 260, 200, 250, {{0, 479}}, {{300, 250}, {200, 260}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MouseMachine m;
    mouse::MouseSetLimits(c.minX, c.minY, c.maxX, c.maxY);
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
  mouse::MouseSetLimits(85, 75, 85, 267);
  mouse::MouseSetPosition(10, 400);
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
  int16_t left = 7, right = 7;
  m.pc.mouse.SetButton(1, true);
  mouse::MouseGetButtonState(left, right);
  EXPECT_EQ(std::make_pair(left, right), std::make_pair(int16_t(0), int16_t(-1)));
  m.pc.mouse.SetButton(0, true);
  m.pc.mouse.SetButton(1, false);
  mouse::MouseGetButtonState(left, right);
  EXPECT_EQ(std::make_pair(left, right), std::make_pair(int16_t(-1), int16_t(0)));
}

TEST(MouseDriver, HidesAsOftenAsShownAndShowsNoFurtherThanShown) {
  MouseMachine m;
  mouse::MouseShowCursor();
  EXPECT_TRUE(m.pc.mouse.cursorShown());
  mouse::MouseShowCursor();  // already shown: one hide still hides it
  mouse::MouseHideCursor();
  EXPECT_FALSE(m.pc.mouse.cursorShown());
  mouse::MouseHideCursor();  // hidden twice: it takes two shows to come back
  mouse::MouseShowCursor();
  EXPECT_FALSE(m.pc.mouse.cursorShown());
  mouse::MouseShowCursor();
  EXPECT_TRUE(m.pc.mouse.cursorShown());
}

TEST(MouseDriver, WithoutADriverResetFindsNoButtonsAndTheOtherCallsDoNothing) {
  TestMachine m({.mouseInstalled = false});
  m.pc.SetVideoMode(pc::VideoMode::Graphics640x480);
  int16_t buttons = -1;
  mouse::MouseReset(buttons);
  EXPECT_EQ(buttons, 0);
  mouse::MouseSetLimits(85, 75, 85, 267);
  mouse::MouseShowCursor();
  mouse::MouseHideCursor();
  m.pc.mouse.MoveTo(200, 200);
  m.pc.mouse.SetButton(0, true);
  EXPECT_FALSE(m.pc.mouse.cursorShown());
  EXPECT_EQ(Position(), (Point{0, 0}));
  EXPECT_EQ(PressCounts(), std::make_pair(int16_t(0), int16_t(0)));
}

}  // namespace
