// The run every live host shares: machine time paced against the wall clock, a played
// script's commands reaching the PC at their machine times, a viewer's controls moving the
// wall time they are due at, and the script's end, held where the host holds.
#include "host/live_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "host/script/script.h"
#include "host/script/script_feed.h"
#include "tests/support/test_machine.h"

namespace {

using Control = host::PlayClock::Control;

constexpr pc::Cycles kServiceInterval = pc::kTimerHz / 97;  // no divisor of the script's waits

// A live host on a wall clock of its own: it sleeps for as long as it is asked, or until the
// next of its viewer's controls comes, which it takes with its input.
class FakeLiveHost : public host::LiveHost {
 public:
  double wall = 0;
  std::vector<std::pair<double, host::PlayClock::Control>> controls;  // at wall times, in order
  bool holds = false;
  std::string heldFor;
  int holdings = 0;
  std::vector<double> pacedWall;  // the wall clock each time KeepPace returned
  std::vector<pc::Cycles> pacedAt;

  using LiveHost::held;
  using LiveHost::PlayScript;

 private:
  double WallNow() override { return wall; }
  void TakeInput() override {
    for (; !controls.empty() && controls.front().first <= wall; controls.erase(controls.begin()))
      Control(controls.front().second);
  }
  void Sleep(int ms) override {
    const double end = wall + ms / 1000.0;
    wall = controls.empty() ? end : std::min(end, controls.front().first);
  }
  pc::Cycles ServiceInterval() const override { return kServiceInterval; }
  void KeepPace(pc::Cycles now) override {
    pacedWall.push_back(WaitUntil(now));
    pacedAt.push_back(now);
  }
  bool HoldsAtEnd() const override { return holds; }
  // The viewer closes the held window at once.
  void HoldScreen(const std::string& why) override {
    heldFor = why;
    ++holdings;
    throw pc::HostStop{0};
  }
  void Bell(pc::Cycles) override {}
  void DisplayChanged(pc::Cycles, const char*) override {}
};

void WaitForever() {
  pc::Current().clock.IdleUntil(pc::kForever, [] { return false; });
}
void EndAtOnce() {}

constexpr const char* kScript = "wait 1s\nkey x\nwait 500ms\nmouse 10 20\nwait 1s\n";

// The machine times of the script's commands, and of its end.
std::pair<std::vector<pc::Cycles>, pc::Cycles> ScriptTimes() {
  host::ScriptReader reader(kScript, "times");
  std::vector<pc::Cycles> at;
  while (const auto command = reader.Next()) at.push_back(command->at);
  return {at, reader.now()};
}

struct Played {
  pc::RunResult result;
  std::vector<pc::Cycles> deliveredAt;
  std::vector<double> deliveredWall;
};

Played Play(FakeLiveHost& host, void (*program)() = WaitForever) {
  host::ScriptReader reader(kScript, "played");
  host::ScriptFeed feed(reader, nullptr);
  host.PlayScript(&feed);
  Played played;
  host.WatchInput([&](pc::Cycles now, const host::Input& input) {
    if (input.kind == host::Input::Kind::Typed) return;  // the key's going down stands for it
    played.deliveredAt.push_back(now);
    played.deliveredWall.push_back(host.wall);
  });
  played.result = host.Run({}, program);
  return played;
}

// Left alone, machine time never runs ahead of the wall clock: every pace ends at the wall
// time its machine time is due, to the millisecond a sleep rounds up to.
TEST(LiveHost, SleepsUntilMachineTimeIsDue) {
  FakeLiveHost host;
  Play(host);
  ASSERT_FALSE(host.pacedAt.empty());
  for (size_t i = 0; i < host.pacedAt.size(); ++i) {
    const double due = pc::CyclesToSeconds(host.pacedAt[i] - host.pacedAt[0]);
    EXPECT_GE(host.pacedWall[i], due) << "pace " << i;
    EXPECT_LT(host.pacedWall[i], due + 0.0011) << "pace " << i;
  }
}

// Each command reaches the PC at its own machine time, and at the wall time the play clock
// makes it due: later while paused, sooner faster, at once running to the end.
TEST(LiveHost, PlayedCommandsComeAtTheirMachineTimesAsTheControlsPace) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, Control>> controls;
    std::vector<double> wallAt;  // of the key at machine second 1 and the move at 1.5
  };
  const Case cases[] = {
      {"as played", {}, {1.0, 1.5}},
      {"faster", {{0.0, Control::Faster}}, {0.5, 0.75}},
      {"slower", {{0.0, Control::Slower}}, {2.0, 3.0}},
      {"paused 0.5 to 3", {{0.5, Control::Pause}, {3.0, Control::Pause}}, {3.5, 4.0}},
      {"to the end from 0.2", {{0.2, Control::ToEnd}}, {0.2, 0.2}},
      {"to the end, then slower", {{0.2, Control::ToEnd}, {0.2, Control::Slower}}, {1.0, 1.5}},
  };
  // A command comes at the call into the host that its machine time asks for, before that
  // call keeps pace: up to one service interval of machine time, at half speed, late.
  const double kDeliveryLate = 2 * pc::CyclesToSeconds(kServiceInterval) + 0.001;
  const auto [at, end] = ScriptTimes();
  for (const Case& c : cases) {
    FakeLiveHost host;
    host.controls = c.controls;
    const Played played = Play(host);
    EXPECT_EQ(played.deliveredAt, at) << c.name;
    ASSERT_EQ(played.deliveredWall.size(), c.wallAt.size()) << c.name;
    for (size_t i = 0; i < c.wallAt.size(); ++i)
      EXPECT_NEAR(played.deliveredWall[i], c.wallAt[i], kDeliveryLate) << c.name << ", command " << i;
  }
}

// At the script's end the run stops there, well; a host that holds shows the last screen
// first, the script's end or the program's, whichever came first.
TEST(LiveHost, TheScriptsEndStopsTheRunOrHoldsIt) {
  struct Case {
    bool holds;
    void (*program)();
    const char* heldFor;
    pc::RunResult::End end;
  };
  const Case cases[] = {
      {false, WaitForever, "", pc::RunResult::End::Stopped},
      {true, WaitForever, "the script has ended", pc::RunResult::End::Stopped},
      {false, EndAtOnce, "", pc::RunResult::End::Exited},
      {true, EndAtOnce, "the program has ended", pc::RunResult::End::Exited},
  };
  const pc::Cycles end = ScriptTimes().second;
  for (const Case& c : cases) {
    FakeLiveHost host;
    host.holds = c.holds;
    const Played played = Play(host, c.program);
    EXPECT_EQ(played.result.end, c.end) << c.heldFor;
    EXPECT_EQ(host::ExitStatus(played.result), 0) << c.heldFor;
    EXPECT_EQ(host.heldFor, c.heldFor);
    EXPECT_EQ(host.held(), c.holds);
    EXPECT_EQ(host.holdings, c.holds ? 1 : 0) << c.heldFor;
    if (c.program == WaitForever) {
      EXPECT_EQ(played.result.endedAt, end) << c.heldFor;
    }
  }
}

}  // namespace
