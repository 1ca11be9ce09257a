// The PC stand-in: keyboard buffer, time of day, palettes, fonts.
#include "pc/pc.h"

#include <gtest/gtest.h>

#include <array>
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

// The tiles (16 columns) of the rows that each kind of write marks as changed, and only those.
TEST(Video, WritesMarkTheirTilesUntilTheHostForgetsThem) {
  struct Case {
    const char* what;
    void (*write)(pc::Video&);
    std::vector<std::pair<int, uint64_t>> tiles;  // row, its tiles
  };
  const uint64_t all = ~uint64_t(0);
  const Case cases[] = {
      {"a pixel", [](pc::Video& v) { v.Set(639, 479, 1); }, {{479, uint64_t(1) << 39}}},
      {"a cell",
       [](pc::Video& v) {
         v.SetCell(24, 3, std::array<uint8_t, 2>{0x81, 0x10}, 2);
       },
       {{3, 0b10}, {4, 0b10}}},
      {"a run within a tile", [](pc::Video& v) { v.FillRun(7, 17, 30, 3); }, {{7, 0b10}}},
      {"a run over three tiles", [](pc::Video& v) { v.FillRun(7, 15, 32, 3); }, {{7, 0b111}}},
      {"a run over a whole row", [](pc::Video& v) { v.FillRun(7, 0, 639, 3); }, {{7, (uint64_t(1) << 40) - 1}}},
      {"whole rows", [](pc::Video& v) { v.FillRows(10, 12, 4); }, {{10, all}, {11, all}, {12, all}}},
      {"rows moved up", [](pc::Video& v) { v.MoveRowsUp(20, 22, 8); }, {{12, all}, {13, all}, {14, all}}},
  };
  for (const Case& c : cases) {
    pc::Video video;
    video.SetMode(pc::VideoMode::Graphics640x480);
    for (int y = 0; y < video.height(); ++y) ASSERT_NE(video.changedTiles(y), 0u) << "a new mode shows every row";
    video.ForgetChanges();
    c.write(video);
    std::vector<std::pair<int, uint64_t>> changed;
    for (int y = 0; y < video.height(); ++y)
      if (video.changedTiles(y) != 0) changed.emplace_back(y, video.changedTiles(y));
    EXPECT_EQ(changed, c.tiles) << c.what;
    video.ForgetChanges();
    EXPECT_EQ(video.changedTiles(c.tiles.front().first), 0u) << c.what;
  }
}

// Text printed again changes only where its glyphs have pixels: the rest marks nothing. A
// row takes the glyph's bits, the high bit leftmost, and clears what was under its blank bits.
TEST(Video, ACellRowThatChangesNothingMarksNothing) {
  pc::Video video;
  video.SetMode(pc::VideoMode::Graphics640x480);
  const std::array<uint8_t, 2> glyph{0x81, 0};  // a row and a blank row
  video.FillRun(4, 20, 40, 5);
  video.SetCell(24, 3, glyph, 2);
  const auto row = [&](int y) {
    std::vector<int> pixels;
    for (int x = 23; x <= 32; ++x) pixels.push_back(video.Get(x, y));
    return pixels;
  };
  EXPECT_EQ(row(3), (std::vector<int>{0, 2, 0, 0, 0, 0, 0, 0, 2, 0}));
  EXPECT_EQ(row(4), (std::vector<int>{5, 0, 0, 0, 0, 0, 0, 0, 0, 5}));
  video.ForgetChanges();
  video.SetCell(24, 3, glyph, 2);  // the same again
  EXPECT_EQ(video.changedTiles(3), 0u);
  EXPECT_EQ(video.changedTiles(4), 0u);
  video.SetCell(24, 3, glyph, 3);  // a new colour: only the row with pixels changes
  EXPECT_EQ(video.changedTiles(3), 0b10u);
  EXPECT_EQ(video.changedTiles(4), 0u);
  EXPECT_EQ(row(3), (std::vector<int>{0, 3, 0, 0, 0, 0, 0, 0, 3, 0}));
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
