// The title screen, as the user sees it.
#include "app/title.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/program_variables.h"
#include "host/keys.h"
#include "tests/support/replay_run.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_machine.h"

namespace {

using testing_support::Frame;
using testing_support::ReadColour;
using testing_support::ReadText;
using testing_support::RunScript;

int ExpectedRingColour(int i) {
  // The ranges of rectangle numbers that share a colour, from 16 on.
  const int lastOfColour[] = {5, 10, 16, 22, 27, 33, 39, 44, 50, 56, 61, 67, 73, 78, 84, 90, 96, 100};
  int colour = 16;
  for (int last : lastOfColour) {
    if (i <= last) return colour;
    ++colour;
  }
  return -1;
}

TEST(Title, TunnelRingsTitleAndTheFirstPulse) {
  const auto run = RunScript("wait 40ms\nshot first\n");
  const Frame& f = run.shot("first");
  ASSERT_EQ(f.width, 320);
  ASSERT_EQ(f.paletteSize, 256);
  // Rings 96 to 100 lie wholly under the title's cells.
  for (int i = 1; i <= 95; ++i) {
    EXPECT_EQ(f.at(i, 99), ExpectedRingColour(i)) << "ring " << i;
    EXPECT_EQ(f.at(320 - i, 100), ExpectedRingColour(i)) << "ring " << i;
  }
  EXPECT_EQ(ReadText(f, 13, 13, 16), "K O R V E L v1.5");
  EXPECT_EQ(ReadColour(f, 13, 13, 16), 2);
  for (int x = 13 * 8; x < 14 * 8; ++x) EXPECT_EQ(f.at(x, 12 * 8), 0) << "the cell of the blank is opaque";
  EXPECT_EQ(ReadText(f, 1, 3, 37), "A resistor colour code reader for VGA");
  EXPECT_EQ(ReadColour(f, 1, 3, 37), 18);
  EXPECT_EQ(ReadText(f, 25, 8, 25), "Press any key to continue");
  EXPECT_EQ(ReadColour(f, 25, 8, 25), 29);
}

TEST(Title, PulseRunsBothWaysAlongTheGreyRamp) {
  // The level after each pass: 2, 3, ..., 15, 14, ..., 0, 1, ... and every 30 passes again.
  testing_support::TestMachine m;
  app::vars = {};
  std::vector<int> noticeColours;
  const pc::Cycles pass = 7 * pc::CostOf(pc::Work::ServiceCall) + 100 * pc::CostOf(pc::Work::DelayIteration);
  for (int i = 0; i < 64; ++i)
    m.At(pc::SecondsToCycles(0.03) + i * pass, [&](pc::Pc& pc) { noticeColours.push_back(pc.video.Get(16, 3)); });
  m.At(pc::SecondsToCycles(0.03) + 64 * pass, [](pc::Pc& pc) {
    pc.keyboard.KeyDown();
    pc.keyboard.Push(*host::CharacterEvent(' '));
  });
  app::ShowTitleScreen();
  ASSERT_EQ(noticeColours.size(), 64u);
  // Up from 2 to 15, then turns of 30 passes: down to 0 and up to 15 again, each end shown
  // once per turn.
  std::vector<int> levels;
  for (int level = 2; level <= 15; ++level) levels.push_back(level);
  while (levels.size() < 64) {
    for (int level = 14; level >= 0; --level) levels.push_back(level);
    for (int level = 1; level <= 15; ++level) levels.push_back(level);
  }
  levels.resize(64);
  std::vector<int> expected;
  for (int level : levels) expected.push_back(16 + level);
  // The dot at (16, 3) belongs to the notice line's first glyph, so it shows the line's colour.
  EXPECT_EQ(noticeColours, expected);
}

TEST(Title, KeyPressedBeforeTheTitleIsDrawnEndsItWithoutThePulseLines) {
  testing_support::TestMachine m;
  app::vars = {};
  m.pc.keyboard.KeyDown();
  m.pc.keyboard.Push(*host::TranslateKey({.named = host::NamedKey::F1}, {}));
  app::ShowTitleScreen();
  const Frame f = testing_support::CopyFrame(m.pc.video);
  EXPECT_EQ(ReadText(f, 13, 13, 16), "K O R V E L v1.5");
  // Every pixel outside the title's cells is the tunnel's: the innermost rectangle that
  // covers it gives its colour, and column 0 and rows 0 and 199 stay black.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      if (y >= 96 && y < 104 && x >= 96 && x < 232) continue;
      const int ring = std::min({x, y, 320 - x, 199 - y, 100});
      ASSERT_EQ(f.at(x, y), ring == 0 ? 0 : ExpectedRingColour(ring)) << x << "," << y;
    }
  EXPECT_EQ(app::vars.keyText, std::string({'\0', 59}));
}

TEST(Title, SameScriptGivesTheSameScreensAndLog) {
  const char* script = "wait 700ms\nshot a\nkey x\nwait 2.5s\nshot b\n";
  const auto first = RunScript(script), second = RunScript(script);
  EXPECT_EQ(first.log, second.log);
  EXPECT_EQ(first.shot("a"), second.shot("a"));
  EXPECT_EQ(first.shot("b"), second.shot("b"));
}

}  // namespace
