// The PC stand-in: keyboard buffer, time of day, palettes, fonts.
#include "pc/pc.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/fonts.h"
#include "tests/support/test_machine.h"

namespace {

using testing_support::TestMachine;

TEST(Keyboard, BufferHoldsSixteenEventsAndDropsTheRest) {
  pc::Keyboard keyboard;
  for (int i = 0; i < 20; ++i) {
    keyboard.KeyDown();
    keyboard.Push({uint8_t('a' + i), 30});
  }
  EXPECT_EQ(keyboard.keyDowns(), 20u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(keyboard.Take()->character, 'a' + i);
  EXPECT_FALSE(keyboard.Take().has_value());
}

TEST(TimeOfDay, MovesOnlyWithTheTimerTick) {
  TestMachine m({.mouseInstalled = true, .startTimeOfDay = 4320000});
  m.pc.clock.Spend(pc::kCyclesPerTick - 1);
  EXPECT_EQ(m.pc.TimeOfDay(), 4320000);
  m.pc.clock.Spend(1);
  EXPECT_EQ(m.pc.TimeOfDay(), 4320005);  // one tick is 5.49 hundredths
  m.pc.clock.Spend(pc::kTimerHz * 10 - pc::kCyclesPerTick);
  EXPECT_NEAR(m.pc.TimeOfDay(), 4321000, 6);
}

TEST(TimeOfDay, WrapsAtMidnight) {
  TestMachine m({.mouseInstalled = true, .startTimeOfDay = pc::kHundredthsPerDay - 1});
  m.pc.clock.Spend(pc::kCyclesPerTick);
  EXPECT_EQ(m.pc.TimeOfDay(), 4);
}

TEST(Palette, DefaultPaletteHasTheGreyRampAndTheHueRings) {
  const pc::Palette& p = pc::DefaultPalette256();
  EXPECT_EQ(p[2], (pc::Levels{0, 42, 0}));
  EXPECT_EQ(p[16], (pc::Levels{0, 0, 0}));
  EXPECT_EQ(p[23], (pc::Levels{24, 24, 24}));
  EXPECT_EQ(p[31], (pc::Levels{63, 63, 63}));
  EXPECT_EQ(p[32], (pc::Levels{0, 0, 63}));
  EXPECT_EQ(p[33], (pc::Levels{16, 0, 63}));
  EXPECT_EQ(p[36], (pc::Levels{63, 0, 63}));
  EXPECT_EQ(p[40], (pc::Levels{63, 0, 0}));
  EXPECT_EQ(p[55], (pc::Levels{0, 16, 63}));
  EXPECT_EQ(p[56], (pc::Levels{31, 31, 63}));
  EXPECT_EQ(p[104], (pc::Levels{0, 0, 28}));
  EXPECT_EQ(p[176], (pc::Levels{0, 0, 16}));
  EXPECT_EQ(p[247], (pc::Levels{11, 12, 16}));
  EXPECT_EQ(p[248], (pc::Levels{0, 0, 0}));
  EXPECT_EQ(pc::StandardPalette16()[6], (pc::Levels{42, 21, 0}));
}

// The rows that each kind of write marks as changed, and only those.
TEST(Video, WritesMarkTheirRowsUntilTheHostForgetsThem) {
  struct Case {
    const char* what;
    void (*write)(pc::Video&);
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"a pixel", [](pc::Video& v) { v.Set(639, 479, 1); }, {479}},
      {"a cell row", [](pc::Video& v) { v.SetCellRow(8, 3, 0x81, 2); }, {3}},
      {"a run", [](pc::Video& v) { v.FillRun(7, 0, 639, 3); }, {7}},
      {"whole rows", [](pc::Video& v) { v.FillRows(10, 12, 4); }, {10, 11, 12}},
      {"rows moved up", [](pc::Video& v) { v.MoveRowsUp(20, 22, 8); }, {12, 13, 14}},
  };
  for (const Case& c : cases) {
    pc::Video video;
    video.SetMode(pc::VideoMode::Graphics640x480);
    for (int y = 0; y < video.height(); ++y) ASSERT_TRUE(video.rowChanged(y)) << "a new mode shows every row";
    video.ForgetChangedRows();
    c.write(video);
    std::vector<int> changed;
    for (int y = 0; y < video.height(); ++y)
      if (video.rowChanged(y)) changed.push_back(y);
    EXPECT_EQ(changed, c.rows) << c.what;
    video.ForgetChangedRows();
    EXPECT_FALSE(video.rowChanged(c.rows.front())) << c.what;
  }
}

TEST(Fonts, HoldTheCodePage437Glyphs) {
  // A blank is empty, a full block is full, and the three glyphs that code page 865 changes
  // (cent, yen, right guillemet) are there in the 8x8 font.
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(pc::kFont8x8[32][row], 0);
    EXPECT_EQ(pc::kFont8x8[219][row], 0xff);
  }
  for (int row = 0; row < 16; ++row) EXPECT_EQ(pc::kFont8x16[219][row], 0xff);
  for (int code : {155, 157, 175}) {
    int dots = 0;
    for (int row = 0; row < 8; ++row) dots += __builtin_popcount(pc::kFont8x8[code][row]);
    EXPECT_GT(dots, 6) << code;
  }
}

}  // namespace
