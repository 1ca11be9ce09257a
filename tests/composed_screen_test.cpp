// The composed screen kept across frames: after any write or cursor change, what it converts
// afresh gives the picture a whole composition gives, and it names that as rectangles of
// whole 16-column tiles.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "host/frame.h"

namespace {

using host::Rect;
using Rects = std::vector<Rect>;

// Composes the whole picture afresh, with rows packed end to end because the stride is the video
// width. This is the reference each kept picture is compared with, so it must use the same channel
// order as the updates.
std::vector<host::Pixel32> Whole(const pc::Video& video, const pc::MouseDriver& mouse) {
  std::vector<host::Pixel32> out(size_t(video.width()) * size_t(video.height()));
  host::ComposeScreen(video, mouse, host::ChannelOrder::Argb, out.data(), video.width());
  return out;
}

// The steps share one video, mouse and screen, so each expected list depends on where the earlier
// steps left the cursor. Moving or inserting a step changes the rectangles of the steps after it.
TEST(ComposedScreen, RedrawsOnlyChangedTilesAndTheCursorsOldAndNewPlace) {
  pc::Video video;
  video.SetMode(pc::VideoMode::Graphics640x480);
  pc::MouseDriver mouse(true);
  mouse.Reset(640, 480);
  mouse.Show();
  mouse.MoveTo(100, 100);
  host::ComposedScreen screen;
  // Nothing has been composed yet, so the first update names the whole screen although it is not
  // asked to.
  ASSERT_EQ(screen.Update(video, mouse, host::ChannelOrder::Argb, false), (Rects{{0, 0, 640, 480}}));

  struct Step {
    const char* what;
    std::function<void()> change;
    Rects rects;
  };
  // Rectangles are x, y, width, height, widened to tiles: x 101 lies in the tile at 96. The cursor
  // covers 17 rows here, so moving it from row 100 to 110 joins both places into rows 100 to 126,
  // 27 in all. At x 300 it reaches past 304 and needs two tiles; at row 470 only 10 rows remain.
  const Step steps[] = {
      {"nothing", [] {}, {}},
      {"two text rows",
       [&] {
         video.SetCell(0, 3, std::array<uint8_t, 1>{0xF0}, 7), video.SetCell(0, 40, std::array<uint8_t, 1>{0x0F}, 7);
       },
       {{0, 3, 16, 1}, {0, 40, 16, 1}}},
      {"a pixel under the cursor", [&] { video.Set(101, 105, 4); }, {{96, 105, 16, 1}}},
      {"the cursor moved down 10", [&] { mouse.MoveTo(100, 110); }, {{96, 100, 16, 27}}},
      {"the cursor moved far, over two tiles",
       [&] { mouse.MoveTo(300, 400); },
       {{96, 110, 16, 17}, {288, 400, 32, 17}}},
      {"the cursor hidden", [&] { mouse.Hide(); }, {{288, 400, 32, 17}}},
      {"a run where it was", [&] { video.FillRun(405, 290, 320, 2); }, {{288, 405, 48, 1}}},
      {"the cursor shown at the bottom edge", [&] { mouse.Show(), mouse.MoveTo(10, 470); }, {{0, 470, 32, 10}}},
      {"rows moved up", [&] { video.MoveRowsUp(200, 209, 8); }, {{0, 192, 640, 10}}},
      {"two pixels far apart on two rows",
       [&] { video.Set(20, 300, 1), video.Set(639, 300, 1), video.Set(31, 301, 1), video.Set(624, 301, 1); },
       {{16, 300, 16, 2}, {624, 300, 16, 2}}},
      {"a staircase",
       [&] { video.Set(0, 310, 1), video.Set(16, 311, 1), video.Set(17, 312, 1); },
       {{0, 310, 16, 1}, {16, 311, 16, 2}}},
      {"a row, then a part of it",
       [&] { video.FillRun(320, 0, 63, 1), video.Set(40, 321, 1); },
       {{0, 320, 64, 1}, {32, 321, 16, 1}}},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(screen.Update(video, mouse, host::ChannelOrder::Argb, false), step.rects) << step.what;
    // The right rectangles alone do not prove the right pixels. A mismatch ends the test, since
    // later steps would build on a wrong picture.
    ASSERT_EQ(std::vector<host::Pixel32>(screen.pixels(), screen.pixels() + 640 * 480), Whole(video, mouse))
        << step.what;
  }
}

TEST(ComposedScreen, ANewModeOrAskingForItRedrawsTheWholeScreen) {
  pc::Video video;
  pc::MouseDriver mouse(false);
  host::ComposedScreen screen;
  screen.Update(video, mouse, host::ChannelOrder::Argb, false);
  // With nothing changed the list is empty, so the full rectangle that follows comes from the last
  // argument alone.
  EXPECT_TRUE(screen.Update(video, mouse, host::ChannelOrder::Argb, false).empty());
  EXPECT_EQ(screen.Update(video, mouse, host::ChannelOrder::Argb, true), (Rects{{0, 0, 640, 400}}));
  video.SetMode(pc::VideoMode::Graphics320x200);
  EXPECT_EQ(screen.Update(video, mouse, host::ChannelOrder::Argb, false), (Rects{{0, 0, 320, 200}}));
  EXPECT_EQ(screen.width(), 320);
}

}  // namespace
