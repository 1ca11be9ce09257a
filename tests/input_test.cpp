// Keys, pauses, random numbers, the program reset and the end.
#include <gtest/gtest.h>

#include "app/program_variables.h"
#include "screen/display.h"
#include "screen/keyboard.h"
#include "screen/program.h"
#include "screen/random.h"
#include "screen/service_state.h"
#include "screen/timing.h"
#include "tests/support/test_machine.h"

namespace {

using testing_support::TestMachine;

// A key goes down; a modifier alone gives no event.
void Press(pc::Pc& pc, std::optional<pc::KeyEvent> event) {
  // The count of keys gone down and the buffer of events are separate: the count goes up for a
  // modifier too, while only a real event is pushed for PollKey to find. The pause tests below
  // depend on that difference.
  pc.keyboard.KeyDown();
  if (event) pc.keyboard.Push(*event);
}

// Events as the BIOS of a US keyboard reports them: character code, scan code.
TEST(PollKey, GivesOneCharacterOrZeroAndTheScanCode) {
  struct Case {
    pc::KeyEvent event;
    std::string text;
  };
  // The braces with '\0' and a number build a string of two characters, a zero and then the scan
  // code, so F1 is the characters 0 and 59. An empty text means that the event is swallowed:
  // PollKey reports nothing for it.
  const Case cases[] = {
      {{'q', 16}, "q"},
      {{'Q', 16}, "Q"},
      {{13, 28}, "\r"},                          // Enter
      {{27, 1}, "\x1b"},                         // Esc
      {{0, 59}, std::string{'\0', 59}},          // F1
      {{224, 72}, std::string{'\0', 72}},        // Up, reported with 224 by the cursor block
      {{0, 140}, std::string{'\0', char(140)}},  // Alt+F12
      {{0, 15}, std::string{'\0', 15}},          // Shift+Tab
      {{224, 115}, std::string{'\0', 115}},      // Ctrl+Left
      {{0, 45}, std::string{'\0', 45}},          // Alt+X
      {{224, 141}, ""},                          // Ctrl+Up: not a key of the classic set
      {{0, 155}, ""},                            // Alt+Left, likewise
      {{224, 0}, "\xe0"},                        // the character alpha, not a key of the cursor block
  };
  // Each case gets a fresh machine, so an event left in the buffer by one case cannot answer for
  // the next.
  for (const Case& c : cases) {
    TestMachine m;
    Press(m.pc, c.event);
    EXPECT_EQ(screen::PollKey(), c.text);
    // The second poll shows that the first one took the whole event. A two-character key must not
    // leave its scan code behind, and a key outside the classic set must not stay queued.
    EXPECT_EQ(screen::PollKey(), "");
  }
}

TEST(PollKey, ModifierAloneGivesNothing) {
  TestMachine m;
  Press(m.pc, std::nullopt);
  EXPECT_EQ(screen::PollKey(), "");
  EXPECT_EQ(m.pc.keyboard.keyDowns(), 1u);
}

pc::Cycles Seconds(double s) { return pc::SecondsToCycles(s); }

TEST(SleepSeconds, CountsTicksFromTheNextTick) {
  // Ticks are 18.2 times the seconds, rounded to the nearest whole number: 36.4 gives 36 and 72.8
  // gives 73, where cutting off the fraction would give 72.
  EXPECT_EQ(screen::PauseTicks(2), 36);
  EXPECT_EQ(screen::PauseTicks(4), 73);
  EXPECT_EQ(screen::PauseTicks(3), 55);  // 18.2 x 3 = 54.6
  EXPECT_EQ(screen::PauseTicks(0), 0);
  EXPECT_EQ(screen::PauseTicks(-1), 0);
  EXPECT_EQ(screen::PauseTicks(131072), 0);
  // The pause may begin on a tick, just after one or one cycle before the next. The first tick
  // counted is the next to come, so 36 ticks last between 35 and 36 tick periods, about 1.92 to
  // 1.98 seconds at 18.2 ticks a second. That is why the bounds lie below the 2 seconds asked for.
  for (pc::Cycles phase : {pc::Cycles(0), pc::Cycles(1), pc::kCyclesPerTick - 1}) {
    TestMachine m;
    m.pc.clock.Spend(phase);
    const pc::Cycles start = m.pc.clock.Now();
    screen::SleepSeconds(2);
    const double lasted = pc::CyclesToSeconds(m.pc.clock.Now() - start);
    EXPECT_GE(lasted, 1.92);
    EXPECT_LE(lasted, 1.98);
    // Whatever the phase at the start, the pause ends exactly on a tick.
    EXPECT_EQ(m.pc.clock.Now() % pc::kCyclesPerTick, 0);
  }
}

TEST(SleepSeconds, AKeyGoingDownEndsItAndStaysInTheBuffer) {
  TestMachine m;
  // The press is set for a machine time inside the pause, so it arrives while SleepSeconds is
  // running the clock.
  m.At(Seconds(1.0), [](pc::Pc& pc) { Press(pc, pc::KeyEvent{'z', 44}); });
  screen::SleepSeconds(2);
  EXPECT_NEAR(pc::CyclesToSeconds(m.pc.clock.Now()), 1.0, 0.001);
  // The pause only notices the key; taking it from the buffer is left to the next PollKey.
  EXPECT_EQ(screen::PollKey(), "z");
}

TEST(SleepSeconds, ShiftAloneEndsItWithNothingInTheBuffer) {
  TestMachine m;
  // With no event pushed, the key-down count is all that changes, so the pause has to watch that
  // count and not the buffer.
  m.At(Seconds(0.5), [](pc::Pc& pc) { Press(pc, std::nullopt); });
  screen::SleepSeconds(4);
  EXPECT_NEAR(pc::CyclesToSeconds(m.pc.clock.Now()), 0.5, 0.001);
  EXPECT_EQ(screen::PollKey(), "");
}

TEST(SleepSeconds, AKeyWaitingBeforeThePauseDoesNotShortenIt) {
  TestMachine m;
  // The key is already down and buffered when the pause starts. A pause that ended on a non-empty
  // buffer would return at once here; it must end only on a key that goes down after it began.
  Press(m.pc, pc::KeyEvent{'a', 30});
  screen::SleepSeconds(2);
  EXPECT_GT(pc::CyclesToSeconds(m.pc.clock.Now()), 1.9);
  EXPECT_EQ(screen::PollKey(), "a");
}

TEST(SleepSeconds, WithoutATickLimitOnlyAKeyEndsIt) {
  TestMachine m;
  m.At(Seconds(100), [](pc::Pc& pc) { Press(pc, pc::KeyEvent{27, 1}); });
  // Zero seconds come to zero ticks, which means no limit and not an immediate return: the pause
  // is still waiting when the key comes at 100 seconds.
  screen::SleepSeconds(0);
  EXPECT_NEAR(pc::CyclesToSeconds(m.pc.clock.Now()), 100, 0.001);
}

TEST(BusyWait, CountsWholeIterations) {
  TestMachine m;
  const pc::Cycles per = pc::CostOf(pc::Work::DelayIteration);
  // A fraction of an iteration costs no time: 0.5 spends nothing, and 2.5 spends as much as 2.
  const std::pair<float, pc::Cycles> cases[] = {
      {1, per}, {100, 100 * per}, {800, 800 * per}, {0.5f, 0}, {2.5f, 2 * per}};
  for (auto [count, cost] : cases) {
    // One machine serves all the cases and its clock runs on, so each cost is a difference between
    // two readings.
    const pc::Cycles before = m.pc.clock.Now();
    screen::BusyWait(count);
    EXPECT_EQ(m.pc.clock.Now() - before, cost) << count;
  }
}

TEST(Random, FollowsTheGeneratorFromItsStartState) {
  TestMachine m;
  // The value drawn is the new 24-bit state divided by 2 to the 24th, 16777216. A single holds 24
  // significant bits, so the quotient is exact and can be compared with plain equality.
  EXPECT_EQ(screen::RandomUnit(1.0f), 11837123.0f / 16777216.0f);
  EXPECT_EQ(screen::RandomUnit(1.0f), 8949370.0f / 16777216.0f);
  EXPECT_EQ(screen::RandomUnit(1.0f), 9722709.0f / 16777216.0f);
  EXPECT_EQ(screen::Services().randomState, 9722709u);
  // An argument of zero gives the last value again and leaves the state where it was.
  EXPECT_EQ(screen::RandomUnit(0.0f), 9722709.0f / 16777216.0f);
  EXPECT_EQ(screen::Services().randomState, 9722709u);
}

// The seconds since midnight, as the single nearest the hundredths / 100.
TEST(Timer, ReadsTheTimeOfDayToTheNearestSingle) {
  struct Case {
    int hundredths;
    float seconds;
  };
  const Case cases[] = {
      {0, 0.0f},           {1, 0.01f}, {4523, 45.23f}, {1234567, 12345.67f}, {3599999, 35999.99f}, {4320001, 43200.01f},
      {8639999, 86399.99f}};
  for (const Case& c : cases) {
    // The clock is read straight after the machine starts, so the start time itself is what comes
    // back.
    TestMachine m({.mouseInstalled = true, .startTimeOfDay = c.hundredths});
    EXPECT_EQ(screen::ReadClockSeconds(), c.seconds) << c.hundredths;
  }
}

TEST(Random, ReseedKeepsTheLowBits) {
  // An hour is 360000 hundredths of a second, so this machine starts at noon, 43200 seconds after
  // midnight.
  TestMachine m({.mouseInstalled = true, .startTimeOfDay = 12 * 360000});
  EXPECT_EQ(screen::ReadClockSeconds(), 43200.0f);
  screen::ReseedFromClock();
  EXPECT_EQ(screen::Services().randomState, 0x58E500u);
  // Two draws within one tick still differ: the low bits run on.
  const float first = screen::RandomUnit(1.0f);
  screen::ReseedFromClock();
  EXPECT_NE(screen::RandomUnit(1.0f), first);
}

TEST(Random, NegativeArgumentReseedsFromItsBits) {
  TestMachine m;
  // -3 is C0400000 (hexadecimal): its low 24 bits 400000 plus its top 8 bits C0 give the
  // state 4000C0, from which the generator's next state is F69C83.
  const float a = screen::RandomUnit(-3.0f);
  EXPECT_EQ(screen::Services().randomState, 0xF69C83u);
  EXPECT_EQ(a, 0xF69C83 / 16777216.0f);
  // This draw moves the state on, so getting the same value again below shows that a negative
  // argument sets the state without regard to the previous one.
  screen::RandomUnit(1.0f);
  EXPECT_EQ(screen::RandomUnit(-3.0f), a);
}

TEST(ResetProgramState, RunsTheProgramsResetAndRestartsTheColourTableButKeepsTheGenerator) {
  TestMachine m;
  // The reset is handed over as a lambda that captures nothing, so the counter it raises has to be
  // static; it is set to zero again here in case the test runs more than once in a process.
  static int resets = 0;
  resets = 0;
  screen::SetProgramVariablesReset([] { ++resets; });
  screen::Services().colourTableNext = 7;
  // A draw first, so that the state compared below is no longer the start state and a reset that
  // restarted the generator would be caught.
  screen::RandomUnit(1.0f);
  const uint32_t state = screen::Services().randomState;
  screen::ResetProgramState();
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(screen::Services().colourTableNext, 0);
  EXPECT_EQ(screen::Services().randomState, state);
}

// Every program variable is zero or empty after the reset that the program names at start;
// messagePos, 1 at start, is 0 after it too.
TEST(ResetProgramState, ClearsEveryProgramVariable) {
  using app::ProgramVariables;
  // These tables hold pointers to members, paired with names for the failure messages. A variable
  // missing from them is not checked, so one added to ProgramVariables needs an entry in the table
  // of its type.
  const std::pair<const char*, float ProgramVariables::*> reals[] = {
      {"tunnelShade", &ProgramVariables::tunnelShade}, {"tunnelInset", &ProgramVariables::tunnelInset},
      {"pulseLevel", &ProgramVariables::pulseLevel},   {"pulseStep", &ProgramVariables::pulseStep},
      {"entryNumber", &ProgramVariables::entryNumber}, {"colourNumber", &ProgramVariables::colourNumber},
      {"frameInset", &ProgramVariables::frameInset},   {"bandStep", &ProgramVariables::bandStep},
      {"parsedValue", &ProgramVariables::parsedValue}, {"messagePos", &ProgramVariables::messagePos},
      {"messageTick", &ProgramVariables::messageTick}, {"delayCount", &ProgramVariables::delayCount},
      {"lineAX", &ProgramVariables::lineAX},           {"lineAY", &ProgramVariables::lineAY},
      {"lineBX", &ProgramVariables::lineBX},           {"lineBY", &ProgramVariables::lineBY},
      {"stepAX", &ProgramVariables::stepAX},           {"stepAY", &ProgramVariables::stepAY},
      {"stepBX", &ProgramVariables::stepBX},           {"stepBY", &ProgramVariables::stepBY},
      {"lineColour", &ProgramVariables::lineColour},
  };
  const std::pair<const char*, int16_t ProgramVariables::*> integers[] = {
      {"mouseButtons", &ProgramVariables::mouseButtons}, {"cursorX", &ProgramVariables::cursorX},
      {"cursorY", &ProgramVariables::cursorY},           {"pickedColour", &ProgramVariables::pickedColour},
      {"leftPresses", &ProgramVariables::leftPresses},   {"rightPresses", &ProgramVariables::rightPresses},
  };
  const std::pair<const char*, screen::Text ProgramVariables::*> texts[] = {
      {"colourName", &ProgramVariables::colourName},
      {"entryLabel", &ProgramVariables::entryLabel},
      {"keyText", &ProgramVariables::keyText},
      {"valueText", &ProgramVariables::valueText},
      {"toleranceText", &ProgramVariables::toleranceText},
      {"messageText", &ProgramVariables::messageText},
      {"messageWindow", &ProgramVariables::messageWindow},
  };
  TestMachine m;
  app::StartProgramVariables();
  EXPECT_EQ(app::vars.messagePos, 1);
  // Every listed variable gets a value other than zero or empty first; otherwise the checks after
  // the reset could pass without anything having been cleared.
  for (const auto& [name, real] : reals) app::vars.*real = 3.5f;
  for (const auto& [name, integer] : integers) app::vars.*integer = 7;
  for (const auto& [name, text] : texts) app::vars.*text = "47";
  screen::ResetProgramState();
  for (const auto& [name, real] : reals) EXPECT_EQ(app::vars.*real, 0.0f) << name;
  for (const auto& [name, integer] : integers) EXPECT_EQ(app::vars.*integer, 0) << name;
  for (const auto& [name, text] : texts) EXPECT_EQ(app::vars.*text, "") << name;
}

TEST(EndProgram, RestoresTheStartModeAndExitsWithZero) {
  TestMachine m;
  // Leaving text mode first makes the return to it a real change, which the last entry of
  // displayChanges then records.
  screen::SetScreenMode(12);
  try {
    screen::EndProgram();
    // EndProgram leaves by throwing ProgramExit, so this is reached only if it returns.
    FAIL();
  } catch (const pc::ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_EQ(m.pc.video.mode(), pc::VideoMode::Text80x25);
  EXPECT_EQ(m.displayChanges.back(), "mode 03h text 80x25");
}

}  // namespace
