// The clock a played script keeps pace with: the viewer's pause, speeds and run to the end,
// and how a live host's machine time follows it.
#include "host/play_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/live_host.h"

namespace {

using Control = host::PlayClock::Control;

// Before any control the play clock is the wall clock itself, to the last bit: a live host
// that plays nothing keeps its pace as it did without one.
TEST(PlayClock, AtTheStartIsTheWallClock) {
  const host::PlayClock clock;
  for (const double wall : {0.0, 0.1, 12345.678901, 1e9 + 0.3}) {
    EXPECT_EQ(clock.At(wall), wall);
    EXPECT_EQ(clock.WallAt(wall), wall);
  }
  EXPECT_EQ(clock.State(), "playing at 1x");
}

// Each row: controls, one a wall second apart from t = 10; the state after them, and how many
// play seconds the next wall second then holds.
TEST(PlayClock, ControlsGiveTheirSpeedAndState) {
  const double kInf = std::numeric_limits<double>::infinity();
  struct Row {
    std::vector<Control> controls;
    std::string state;
    double perSecond;
  };
  const std::vector<Row> rows = {
      {{Control::Faster}, "playing at 2x", 2},
      {{Control::Faster, Control::Faster, Control::Faster, Control::Faster}, "playing at 16x", 16},
      {{Control::Faster, Control::Faster, Control::Faster, Control::Faster, Control::Faster}, "playing at 16x", 16},
      {{Control::Slower}, "playing at 1/2x", 0.5},
      {{Control::Slower, Control::Slower, Control::Slower}, "playing at 1/4x", 0.25},
      {{Control::Faster, Control::Slower}, "playing at 1x", 1},
      {{Control::Pause}, "paused", 0},
      {{Control::Faster, Control::Pause, Control::Pause}, "playing at 2x", 2},
      {{Control::ToEnd}, "running to the end", kInf},
      // Faster or slower after a run to the end goes back to the speed before it.
      {{Control::Faster, Control::ToEnd, Control::Slower}, "playing at 2x", 2},
      {{Control::ToEnd, Control::Pause}, "paused", 0},
      {{Control::ToEnd, Control::Pause, Control::Pause}, "running to the end", kInf},
  };
  for (const Row& row : rows) {
    host::PlayClock clock;
    double wall = 10;
    for (const Control c : row.controls) clock.Apply(c, wall++);
    EXPECT_EQ(clock.State(), row.state);
    const double play = clock.At(wall);
    if (row.perSecond == kInf) {
      EXPECT_EQ(clock.WallAt(play + 100), -kInf) << row.state << ": everything is due at once";
    } else if (row.perSecond == 0) {
      EXPECT_EQ(clock.At(wall + 1), play) << "paused, the clock stands";
      EXPECT_EQ(clock.WallAt(play + 1), kInf) << "paused, nothing more is ever due";
    } else {
      EXPECT_DOUBLE_EQ(clock.At(wall + 1) - play, row.perSecond) << row.state;
      EXPECT_DOUBLE_EQ(clock.WallAt(play + row.perSecond), wall + 1) << row.state;
    }
  }
}

// The play clock goes on from where it stood: a change of speed or a pause never makes it jump.
TEST(PlayClock, GoesOnFromWhereItStood) {
  host::PlayClock clock;
  clock.Apply(Control::Faster, 5);  // 5 at wall 5, then twice as fast
  EXPECT_DOUBLE_EQ(clock.At(7), 9);
  clock.Apply(Control::Pause, 7);
  EXPECT_DOUBLE_EQ(clock.At(100), 9);
  clock.Apply(Control::Pause, 100);
  EXPECT_DOUBLE_EQ(clock.At(100), 9);
  EXPECT_DOUBLE_EQ(clock.At(101), 11);
}

// A live host on a wall clock of its own making.
class PacedHost : public host::LiveHost {
 public:
  double wall = 0;
  pc::Cycles ServiceInterval() const override { return 1; }
  void KeepPace(pc::Cycles) override {}
  void Bell(pc::Cycles) override {}
  void DisplayChanged(pc::Cycles, const char*) override {}
  double WallNow() override { return wall; }
  void TakeInput() override {}
  void Sleep(int) override {}
  using LiveHost::Control;
  using LiveHost::DueAt;
};

// After a pause, or a run to the end, machine time is due from where it stands at the wall
// time the play goes on: neither the time paused nor the machine time run ahead is made up.
TEST(PlayClock, ALiveHostTakesUpItsPaceAfreshAfterAControl) {
  const pc::Cycles second = pc::SecondsToCycles(1);
  PacedHost host;
  EXPECT_DOUBLE_EQ(host.DueAt(0), 0);
  EXPECT_DOUBLE_EQ(host.DueAt(2 * second), 2);
  host.wall = 2;
  host.Control(Control::Pause);
  EXPECT_EQ(host.DueAt(2 * second), std::numeric_limits<double>::infinity());
  host.wall = 30;
  host.Control(Control::Pause);
  EXPECT_DOUBLE_EQ(host.DueAt(2 * second), 30);
  EXPECT_DOUBLE_EQ(host.DueAt(3 * second), 31);
  host.Control(Control::ToEnd);
  EXPECT_EQ(host.DueAt(500 * second), -std::numeric_limits<double>::infinity());
  host.Control(Control::Slower);  // back to 1x, from machine second 500 at wall 30
  EXPECT_DOUBLE_EQ(host.DueAt(500 * second), 30);
  EXPECT_DOUBLE_EQ(host.DueAt(504 * second), 34);
}

}  // namespace
