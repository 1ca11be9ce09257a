// The farewell screen and its line show, on both ways there, and the end of the program.
#include "app/farewell.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/program_variables.h"
#include "host/keys.h"
#include "screen/display.h"
#include "screen/random.h"
#include "screen/service_state.h"
#include "tests/support/expected_screen.h"
#include "tests/support/replay_run.h"
#include "tests/support/test_machine.h"

namespace {

using testing_support::Frame;
using testing_support::ReplayRun;
using testing_support::RunScript;
using testing_support::TestMachine;

constexpr pc::MachineConfig kNoMouse{.mouseInstalled = false};

// The screen as the farewell screen draws it, outside the inside of the show frame.
testing_support::ExpectedScreen FixedPart() {
  using testing_support::ExpectedBox;
  using testing_support::ExpectedText;
  testing_support::ExpectedScreen s;
  const ExpectedText texts[] = {
      {30, 20, 15, "Thanks for using KORVEL, hope you enjoyed it."},
      {32, 23, 13, "Please support your local BBS...DONATE!!"},
      {40, 5, 14, "Press [Q] to quit, [C] to clear display, [S] for slower, [F] for faster"},
      {42, 25, 9, "(or just watch the show for awhile)"},
      {27, 25, 15, "\""},
      {27, 26, 11, "M I R A D E N  F A N T A S Y"},
      {27, 54, 15, "\""},
  };
  for (const ExpectedText& t : texts) s.Paint(t);
  // After the texts: the inner frame crosses the last cell of the first line.
  for (const ExpectedBox& b :
       {ExpectedBox{0, 0, 639, 205, 2}, ExpectedBox{150, 225, 510, 260, 2}, ExpectedBox{148, 223, 512, 262, 12}})
    s.Paint(b);
  return s;
}

bool InShowArea(int x, int y) { return x >= 1 && x <= 638 && y >= 1 && y <= 204; }

// Compares pixel rows 0 to lastRow with the fixed part, the show area left out.
void ExpectFixedPart(const Frame& f, int lastRow) {
  static const testing_support::ExpectedScreen expected = FixedPart();
  EXPECT_TRUE(testing_support::MatchesExpected(f, expected,
                                               [lastRow](int x, int y) { return y <= lastRow && !InShowArea(x, y); }));
}

int CountLit(const Frame& f, int x1, int y1, int x2, int y2) {
  int lit = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) lit += f.at(x, y) != 0;
  return lit;
}

std::vector<double> BeepTimes(const std::string& log) { return testing_support::EventTimes(log, "beep"); }

// The time of the log line that ends the program: the return to the start mode.
double EndTime(const std::string& log) {
  const std::vector<double> times = testing_support::EventTimes(log, "mode 03h text 80x25");
  return times.empty() ? -1 : times.front();
}

// A key ends the title; without a mouse the farewell screen follows the 4-second pause.
constexpr const char* kToFarewellWithoutMouse = "key x\nwait 5s\n";

TEST(FarewellScreen, FixedPartOnBothPaths) {
  struct Path {
    bool mouse;
    const char* script;
    int lastRow;   // without a mouse the whole screen is the farewell screen's
    size_t beeps;  // Q on the workbench beeps
  };
  const Path paths[] = {{false, "key x\nwait 5s\nshot s\n", 479, 0},
                        {true, "key x\nwait 2.5s\nkey q\nwait 2s\nshot s\n", 420, 1}};
  for (const Path& path : paths) {
    SCOPED_TRACE(path.mouse ? "with a mouse" : "without a mouse");
    const ReplayRun run = RunScript(path.script, {.mouseInstalled = path.mouse});
    EXPECT_EQ(run.lastLine, "running");
    EXPECT_EQ(BeepTimes(run.log).size(), path.beeps);
    ExpectFixedPart(run.shot("s"), path.lastRow);
    EXPECT_GT(CountLit(run.shot("s"), 1, 1, 638, 204), 1000) << "the show runs";
  }
}

TEST(LineShow, KeysTypedDuringThePauseAreTakenOnePerFrameInOrder) {
  // The keys are typed at one instant, 2 s into the pause, which the first of them ends.
  // Endpoint A moves one unit left per frame from 192.34088, so its x counts the frames.
  struct Case {
    std::vector<std::string> keys;
    int frames;
    float delayCount;
    size_t beeps;
  };
  const Case cases[] = {
      {{"q"}, 1, 1, 0},
      {{"Q"}, 1, 1, 0},
      {{"F", "q"}, 2, 1, 1},
      {{"S", "q"}, 2, 11, 0},
      {{"S", "S", "S", "Q"}, 4, 31, 0},
      {{"s", "S", "f", "F", "f", "q"}, 6, 1, 1},
      {{"F1", "Up", "x", "q"}, 4, 1, 0},
      {{"c", "q"}, 2, 1, 1},
  };
  for (const Case& c : cases) {
    std::string script = "key x\nwait 2s\n";
    std::string typed;
    for (const std::string& key : c.keys) script += "key " + key + "\n", typed += key + " ";
    script += "wait 3s\n";
    SCOPED_TRACE(typed);
    const ReplayRun run = RunScript(script, kNoMouse);
    EXPECT_EQ(run.lastLine, "ended 0");
    EXPECT_EQ(run.result.code, 0);
    EXPECT_GT(EndTime(run.log), 2.0);
    EXPECT_LT(EndTime(run.log), 2.05) << "the pause ended at the first key";
    EXPECT_FLOAT_EQ(app::vars.lineAX, 192.34088f - float(c.frames));
    EXPECT_FLOAT_EQ(app::vars.lineBX, 8.929237f + float(c.frames));
    EXPECT_EQ(app::vars.delayCount, c.delayCount);
    EXPECT_EQ(BeepTimes(run.log).size(), c.beeps);
  }
  // So the first line of every run joins (10,153) and (191,158).
  RunScript("key x\nwait 2s\nkey q\nwait 1s\n", kNoMouse);
  EXPECT_FLOAT_EQ(app::vars.lineAX, 191.34088f);
  EXPECT_FLOAT_EQ(app::vars.lineAY, 158.27225f);
  EXPECT_FLOAT_EQ(app::vars.lineBX, 9.929237f);
  EXPECT_FLOAT_EQ(app::vars.lineBY, 153.42690f);
}

TEST(LineShow, LinesReachTheEdgesOfTheShowAreaButNeverTheFrame) {
  // Three seconds of show: every endpoint has turned at both ends of its range.
  const ReplayRun run = RunScript("key x\nwait 7s\nshot s\n", kNoMouse);
  const Frame& f = run.shot("s");
  ExpectFixedPart(f, 479);
  EXPECT_GT(CountLit(f, 1, 1, 1, 204), 0) << "x 1";
  EXPECT_GT(CountLit(f, 638, 1, 638, 204), 0) << "x 638";
  EXPECT_GT(CountLit(f, 1, 1, 638, 1), 0) << "y 1";
  // The y fractions .27 and .43 turn at 203.27 and 203.43: row 204 stays black.
  EXPECT_EQ(CountLit(f, 1, 204, 638, 204), 0) << "y 204";
}

TEST(LineShow, ClearEmptiesTheShowAreaOnlyWithABeep) {
  // The same script gives the same run, so a second run can take a shot at the moment of the
  // beep that the first run logged: the area is cleared and no new line is drawn yet.
  const std::string script = std::string(kToFarewellWithoutMouse) + "shot before\nkey C\n";
  const std::vector<double> beeps = BeepTimes(RunScript(script + "wait 1s\n", kNoMouse).log);
  ASSERT_EQ(beeps.size(), 1u);
  ASSERT_GE(beeps[0], 5.0);
  ASSERT_LT(beeps[0], 5.01) << "the next frame reads the key";
  char wait[64];
  std::snprintf(wait, sizeof wait, "wait %.6fs\nshot after\nwait 1s\n", beeps[0] - 5.0);
  const ReplayRun run = RunScript(script + wait, kNoMouse);
  EXPECT_EQ(BeepTimes(run.log), beeps);
  const Frame& before = run.shot("before");
  const Frame& after = run.shot("after");
  EXPECT_GT(CountLit(before, 1, 1, 638, 204), 1000);
  EXPECT_EQ(CountLit(after, 1, 1, 638, 204), 0);
  ExpectFixedPart(after, 479);
  int changed = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) changed += !InShowArea(x, y) && after.at(x, y) != before.at(x, y);
  EXPECT_EQ(changed, 0) << "pixels outside the show area";
}

// Watches the show from the machine's side: at every step of machine time it notes each new
// frame, seen as a move of endpoint A, with its time, colour and speed.
struct FrameRecord {
  pc::Cycles at;
  int64_t tick;
  float colour;
  float delayCount;
};

class FrameWatch {
 public:
  explicit FrameWatch(TestMachine& m) : m_(m) { Arm(0); }
  std::vector<FrameRecord> frames;

 private:
  void Arm(pc::Cycles at) {
    m_.At(at, [this](pc::Pc& pc) {
      Look(pc);
      Arm(pc.clock.Now() + 1);
    });
  }
  void Look(const pc::Pc& pc) {
    const bool running = app::vars.stepAX != 0;  // set once the start positions are drawn
    if (running && app::vars.lineAX != lastAX_)
      frames.push_back({pc.clock.Now(), pc.clock.Ticks(), app::vars.lineColour, app::vars.delayCount});
    lastAX_ = app::vars.lineAX;
  }
  TestMachine& m_;
  float lastAX_ = 0;
};

// The machine for a show run directly. The machine calls its actions back only from the time
// it is told of them, so tests arrange them before EnterShowMode spends the first time.
class Show : public ::testing::Test {
 protected:
  static void EnterShowMode() {
    screen::SetScreenMode(12);
    screen::SetTextGrid(80, 60);
    app::StartProgramVariables();
  }
  void Type(char key) {
    m.pc.keyboard.KeyDown();
    m.pc.keyboard.Push(*host::CharacterEvent(key));
  }
  void TypeAt(pc::Cycles at, char key) {
    m.At(at, [key](pc::Pc& pc) {
      pc.keyboard.KeyDown();
      pc.keyboard.Push(*host::CharacterEvent(key));
    });
  }
  // Frames per second of machine time over the first whole turns of eight frames in `frames`.
  static double LinesPerSecond(const std::vector<FrameRecord>& frames) {
    const size_t span = (frames.size() - 1) / 8 * 8;
    return double(span) / pc::CyclesToSeconds(frames[span].at - frames[0].at);
  }

  TestMachine m{{.mouseInstalled = false}};
};

TEST_F(Show, FirstLineJoinsTheStartPositions) {
  EnterShowMode();
  // Started in this mode, the end leaves the screen as the show drew it.
  screen::Services().startMode = screen::Display();
  Type('q');
  EXPECT_THROW(app::RunLineShow(), pc::ProgramExit);
  const Frame f = testing_support::CopyFrame(m.pc.video);
  const int colour = screen::RoundToInteger(app::vars.lineColour);
  ASSERT_NE(colour, 0) << "a black line would not show; pick another time of day";
  EXPECT_EQ(f.at(10, 153), colour);
  EXPECT_EQ(f.at(191, 158), colour);
  // One dot per column from x 10 to 191 and nothing else inside the frame.
  EXPECT_EQ(CountLit(f, 10, 153, 191, 158), 182);
  EXPECT_EQ(CountLit(f, 1, 1, 638, 204), 182);
  EXPECT_EQ(CountLit(f, 0, 0, 639, 205) - 182, 2 * 640 + 2 * 204) << "the show frame";
}

TEST_F(Show, StartPositionsBelowTheBoundsAreRaised) {
  EnterShowMode();
  // A generator state from which the set-up's draws put A's x below 2 and B's y below 18.
  uint32_t seed = 0;
  for (;; ++seed) {
    screen::Services().randomState = seed;
    float draws[8];
    for (float& draw : draws) draw = screen::RandomUnit(1.0f);
    if (draws[4] * 637.0f < 2.0f && draws[7] * 203.0f < 18.0f) break;
  }
  screen::Services().randomState = seed;
  Type('q');
  EXPECT_THROW(app::RunLineShow(), pc::ProgramExit);
  // Raised to 2 and 18, then one frame's move.
  EXPECT_EQ(app::vars.lineAX, 1.0f);
  EXPECT_EQ(app::vars.stepAX, 1.0f) << "1 is below 2: A turns right";
  EXPECT_EQ(app::vars.lineBY, 17.0f);
  EXPECT_EQ(app::vars.stepBY, -1.0f);
}

TEST_F(Show, FramesWithinOneClockTickGetDifferentColours) {
  FrameWatch watch(m);
  m.stopAt = 3 * pc::kCyclesPerTick;
  EnterShowMode();
  EXPECT_THROW(app::RunLineShow(), pc::HostStop);
  std::set<int> coloursOfTickOne;
  int sameTick = 0;
  for (size_t i = 1; i < watch.frames.size(); ++i) {
    const FrameRecord& a = watch.frames[i - 1];
    const FrameRecord& b = watch.frames[i];
    if (b.tick == 1) coloursOfTickOne.insert(screen::RoundToInteger(b.colour));
    if (a.tick != b.tick) continue;
    ++sameTick;
    EXPECT_NE(a.colour, b.colour) << "frames " << i - 1 << " and " << i;
  }
  EXPECT_GT(sameTick, 50);
  EXPECT_GE(coloursOfTickOne.size(), 10u);
}

TEST_F(Show, PacingAtTheFastestAndSlowestSpeeds) {
  // S every half second, 80 times: from 1 to 800.
  for (int i = 0; i < 80; ++i) TypeAt(pc::SecondsToCycles(0.5 * (i + 1)), 'S');
  FrameWatch watch(m);
  m.stopAt = pc::SecondsToCycles(90);
  EnterShowMode();
  EXPECT_THROW(app::RunLineShow(), pc::HostStop);
  std::vector<FrameRecord> fastest, slowest;
  for (const FrameRecord& r : watch.frames) {
    if (r.delayCount == 1) fastest.push_back(r);
    if (r.delayCount == 800) slowest.push_back(r);
  }
  ASSERT_GT(fastest.size(), 200u);
  ASSERT_GT(slowest.size(), 40u);
  const double fast = LinesPerSecond(fastest), slow = LinesPerSecond(slowest);
  std::printf("lines per second: %.1f with delayCount 1, %.3f with delayCount 800\n", fast, slow);
  EXPECT_GE(fast, 200);
  EXPECT_LE(fast, 1000);
  EXPECT_GE(slow, 1);
  EXPECT_LE(slow, 3);
}

TEST(FarewellKeys, SpeedStaysWithinOneTo800WithABeepAtTheLimits) {
  TestMachine m;
  struct Case {
    float before;
    std::string key;
    float after;
    bool beep;
  };
  const Case cases[] = {
      {1, "F", 1, true},      {1, "f", 1, true},
      {1, "S", 11, false},    {1, "s", 11, false},
      {11, "F", 1, false},    {10, "f", 1, true},
      {791, "S", 800, true},  {781, "s", 791, false},
      {800, "s", 800, true},  {800, "F", 790, false},
      {400, "q", 400, false}, {400, "Q", 400, false},
      {400, "x", 400, false}, {400, {'\0', ';'}, 400, false},
  };
  for (const Case& c : cases) {
    app::vars = {};
    app::vars.delayCount = c.before;
    app::vars.keyText = c.key;
    m.beeps.clear();
    app::HandleFarewellKey();
    EXPECT_EQ(app::vars.delayCount, c.after) << c.before << " " << c.key;
    EXPECT_EQ(m.beeps.size(), c.beep ? 1u : 0u) << c.before << " " << c.key;
  }
}

}  // namespace
