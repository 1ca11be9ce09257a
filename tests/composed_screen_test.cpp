// The composed screen kept across frames: after any write or cursor change, the rows it
// converts afresh give the picture a whole composition gives, and it names those rows.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "host/frame.h"

namespace {

using Band = host::ComposedScreen::Band;

std::vector<host::Pixel32> Whole(const pc::Video& video, const pc::MouseDriver& mouse) {
  std::vector<host::Pixel32> out(size_t(video.width()) * size_t(video.height()));
  host::ComposeScreen(video, mouse, host::ChannelOrder::Argb, out.data(), video.width());
  return out;
}

TEST(ComposedScreen, RedrawsOnlyChangedRowsAndTheCursorsOldAndNewPlace) {
  pc::Video video;
  video.SetMode(pc::VideoMode::Graphics640x480);
  pc::MouseDriver mouse(true);
  mouse.Reset(640, 480);
  mouse.Show();
  mouse.MoveTo(100, 100);
  host::ComposedScreen screen;
  ASSERT_EQ(screen.Update(video, mouse, host::ChannelOrder::Argb, false), std::vector<Band>{Band(0, 479)});

  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<Band> bands;
  };
  const Step steps[] = {
      {"nothing", [] {}, {}},
      {"two text rows", [&] { video.SetCellRow(0, 3, 0xF0, 7), video.SetCellRow(0, 40, 0x0F, 7); }, {{3, 3}, {40, 40}}},
      {"a pixel under the cursor", [&] { video.Set(101, 105, 4); }, {{105, 105}}},
      {"the cursor moved down 10", [&] { mouse.MoveTo(100, 110); }, {{100, 126}}},
      {"the cursor moved far", [&] { mouse.MoveTo(300, 400); }, {{110, 126}, {400, 416}}},
      {"the cursor hidden", [&] { mouse.Hide(); }, {{400, 416}}},
      {"a run where it was", [&] { video.FillRun(405, 290, 320, 2); }, {{405, 405}}},
      {"the cursor shown at the bottom edge", [&] { mouse.Show(), mouse.MoveTo(10, 470); }, {{470, 479}}},
      {"rows moved up", [&] { video.MoveRowsUp(200, 209, 8); }, {{192, 201}}},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(screen.Update(video, mouse, host::ChannelOrder::Argb, false), step.bands) << step.what;
    ASSERT_EQ(std::vector<host::Pixel32>(screen.pixels(), screen.pixels() + 640 * 480), Whole(video, mouse))
        << step.what;
  }
}

TEST(ComposedScreen, ANewModeOrAskingForItRedrawsEveryRow) {
  pc::Video video;
  pc::MouseDriver mouse(false);
  host::ComposedScreen screen;
  screen.Update(video, mouse, host::ChannelOrder::Argb, false);
  EXPECT_TRUE(screen.Update(video, mouse, host::ChannelOrder::Argb, false).empty());
  EXPECT_EQ(screen.Update(video, mouse, host::ChannelOrder::Argb, true), std::vector<Band>{Band(0, 399)});
  video.SetMode(pc::VideoMode::Graphics320x200);
  EXPECT_EQ(screen.Update(video, mouse, host::ChannelOrder::Argb, false), std::vector<Band>{Band(0, 199)});
  EXPECT_EQ(screen.width(), 320);
}

}  // namespace
