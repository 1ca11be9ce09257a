// The core every host runs on: the run of a program on a fresh PC, the one way input reaches
// it (and whatever watches it), how a run's end becomes an exit status and a report, and when
// a live host shows its next frame.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "host/core.h"
#include "host/pacing.h"
#include "host/window/frame_schedule.h"
#include "tests/support/test_machine.h"

namespace {

// A host that calls `act` at every Reach and stops the run at machine time `end`.
class ProbeHost : public host::HostCore {
 public:
  std::function<void(ProbeHost&, pc::Cycles)> act = [](ProbeHost&, pc::Cycles) {};
  pc::Cycles end = 10000;

  pc::Cycles Reach(pc::Cycles now) override {
    act(*this, now);
    if (now >= end) throw pc::HostStop{0};
    return now + 1000;
  }
  void Bell(pc::Cycles) override {}
  void DisplayChanged(pc::Cycles, const char*) override {}

  using HostCore::machine;
  using HostCore::MoveMouse;
  using HostCore::PressKey;
  using HostCore::SetButton;
  using HostCore::Type;
};

void WaitForever() {
  pc::Current().clock.IdleUntil(pc::kForever, [] { return false; });
}

struct Seen {
  pc::Cycles at;
  host::Input::Kind kind;
  bool operator==(const Seen&) const = default;
};

TEST(HostCore, InputReachesThePcAndItsWatcherAtTheMachineTimeItCame) {
  ProbeHost probe;
  std::vector<Seen> seen;
  probe.WatchInput([&](pc::Cycles now, const host::Input& input) { seen.push_back({now, input.kind}); });
  size_t waiting = 0;
  int x = -1;
  bool leftDown = false;
  pc::Cycles at = -1;
  probe.act = [&](ProbeHost& h, pc::Cycles now) {
    if (now < 3000 || at >= 0) return;
    at = now;
    h.PressKey(pc::KeyEvent{'q', 16});
    h.PressKey(std::nullopt);  // a modifier: it goes down and types nothing
    h.Type(pc::KeyEvent{'!', 2});
    h.MoveMouse(10, 20);
    h.SetButton(0, true);
    waiting = h.machine()->keyboard.waiting();
    x = h.machine()->mouse.x();
    leftDown = (h.machine()->mouse.Position().buttons & 1) != 0;
  };
  const pc::RunResult result = probe.Run({}, WaitForever);
  EXPECT_EQ(result.end, pc::RunResult::End::Stopped);
  using Kind = host::Input::Kind;
  ASSERT_GE(at, 3000);
  EXPECT_EQ(seen, (std::vector<Seen>{{at, Kind::KeyDown},
                                     {at, Kind::Typed},
                                     {at, Kind::KeyDown},
                                     {at, Kind::Typed},
                                     {at, Kind::Move},
                                     {at, Kind::Button}}));
  EXPECT_EQ(waiting, 2u);
  EXPECT_EQ(x, 10);
  EXPECT_TRUE(leftDown);
}

TEST(HostCore, InputOutsideARunReachesNothing) {
  ProbeHost probe;
  int watched = 0;
  probe.WatchInput([&](pc::Cycles, const host::Input&) { ++watched; });
  probe.PressKey(pc::KeyEvent{'q', 16});
  probe.MoveMouse(1, 1);
  EXPECT_EQ(watched, 0);
  EXPECT_EQ(probe.machine(), nullptr);
}

TEST(HostCore, TheHostsOwnFailureEndsTheRunWithItsMessage) {
  ProbeHost probe;
  probe.act = [](ProbeHost&, pc::Cycles now) {
    if (now >= 5000) throw std::runtime_error("cannot write shot.png");
  };
  const pc::RunResult result = probe.Run({}, WaitForever);
  EXPECT_EQ(result.end, pc::RunResult::End::HostFailed);
  EXPECT_EQ(result.message, "cannot write shot.png");
  EXPECT_EQ(probe.machine(), nullptr);
}

TEST(HostCore, ExitStatusAndReportOfEveryEnd) {
  using End = pc::RunResult::End;
  struct Case {
    pc::RunResult result;
    int status;
    const char* report;
  };
  const Case cases[] = {
      {{End::Exited, 0, ""}, 0, ""},
      {{End::Exited, 3, ""}, 3, ""},
      {{End::Stopped, 0, ""}, 0, ""},  // the window closed, the script ran out
      {{End::Failed, 1, "Overflow"}, 1, "korvel: Overflow\n"},
      {{End::HostFailed, 2, "cannot write shot.png"}, 2, "korvel: cannot write shot.png\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream report;
    host::ReportFailure(report, "korvel", c.result);
    EXPECT_EQ(host::ExitStatus(c.result), c.status) << c.report;
    EXPECT_EQ(report.str(), c.report);
  }
}

TEST(HostCore, LocalTimeOfDayIsHundredthsSinceMidnight) {
  const int t = host::LocalTimeOfDay();
  EXPECT_GE(t, 0);
  EXPECT_LT(t, pc::kHundredthsPerDay);
}

// A changed screen is shown at most once per interval; a frame that did not get the picture
// out leaves the screen still to be shown.
TEST(FrameSchedule, ShowsAChangedScreenOncePerInterval) {
  testing_support::TestMachine m;
  pc::Pc* pc = &m.pc;
  host::FrameSchedule frames(0.5);
  EXPECT_LE(frames.NextAt(nullptr), 0.0);  // the first frame at once, program or not
  frames.Presented(1.0, pc);
  EXPECT_FALSE(frames.Changed(pc));
  EXPECT_EQ(frames.NextAt(pc), std::numeric_limits<double>::infinity());
  m.pc.video.Set(0, 0, 15);
  EXPECT_TRUE(frames.Changed(pc));
  EXPECT_EQ(frames.NextAt(pc), 1.5);
  frames.Presented(1.5, nullptr);  // the picture did not get out
  EXPECT_TRUE(frames.Changed(pc));
  EXPECT_EQ(frames.NextAt(pc), 2.0);
  frames.Presented(2.0, pc);
  EXPECT_FALSE(frames.Changed(pc));
  frames.Redraw();  // say the window was exposed
  EXPECT_TRUE(frames.Changed(pc));
  EXPECT_EQ(frames.NextAt(pc), 2.5);
}

}  // namespace
