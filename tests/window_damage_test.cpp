// The window's picture drawn only where the screen changed, as the real program changes it
// (the title's pulse, the message line, clicks and the cursor, a reading, the line show),
// equals the picture drawn whole, frame after frame, in windows with and without blend rows
// and columns; and so does what the X server shows, which is sent only the changed areas, as
// the window joins them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/korvel.h"
#include "app/program_variables.h"
#include "host/frame.h"
#include "host/keys.h"
#include "host/scaler.h"
#include "tests/support/test_machine.h"

namespace {

class WindowPictures {
 public:
  WindowPictures(int width, int height) : width_(width), height_(height) {}

  // Draws the changed rectangles into the kept picture, and the whole screen into a fresh one.
  void Frame(pc::Pc& pc) {
    const host::Rect area = host::PictureArea({width_, height_}, {pc.video.width(), pc.video.height()}, false);
    const bool refit =
        area != kept_.picture() || pc.video.width() != screen_.width() || pc.video.height() != screen_.height();
    if (refit)
      kept_.Fit({pc.video.width(), pc.video.height()}, area), whole_.Fit({pc.video.width(), pc.video.height()}, area);
    std::vector<host::Rect> areas;
    long drawn = 0;
    for (const host::Rect& r : screen_.Update(pc.video, pc.mouse, host::ChannelOrder::Argb, refit)) {
      areas.push_back(kept_.Showing(r));
      drawn += long(areas.back().width) * areas.back().height;
    }
    kept_.Draw(screen_.pixels(), screen_.width(), areas, keptPixels_.data(), width_);
    if (refit) areas = {kept_.Whole()};
    host::JoinCheaply(areas);
    for (const host::Rect& a : areas) Send(a.x + area.x, a.y + area.y, a.width, a.height);
    if (drawn > 0 && drawn < long(area.width) * area.height / 4) ++partialFrames;
    std::vector<host::Pixel32> composed(size_t(pc.video.width()) * size_t(pc.video.height()));
    host::ComposeScreen(pc.video, pc.mouse, host::ChannelOrder::Argb, composed.data(), pc.video.width());
    whole_.Draw(composed.data(), pc.video.width(), {whole_.Whole()}, wholePixels_.data(), width_);
    if (keptPixels_ != wholePixels_) ++differingFrames;
    if (shownPixels_ != wholePixels_) ++differingShownFrames;
    ++frames;
  }

  int frames = 0, partialFrames = 0, differingFrames = 0, differingShownFrames = 0;

 private:
  // What the window sends the X server: a rectangle of the kept picture.
  void Send(int x, int y, int width, int height) {
    for (int row = y; row < y + height; ++row) {
      const size_t at = size_t(row) * size_t(width_) + size_t(x);
      std::copy_n(keptPixels_.begin() + ptrdiff_t(at), width, shownPixels_.begin() + ptrdiff_t(at));
    }
  }

  int width_, height_;
  host::ComposedScreen screen_;
  host::Scaler kept_, whole_;
  std::vector<host::Pixel32> keptPixels_ = std::vector<host::Pixel32>(size_t(width_) * size_t(height_));
  std::vector<host::Pixel32> wholePixels_ = keptPixels_, shownPixels_ = keptPixels_;
};

void PressAt(testing_support::TestMachine& m, double seconds, char key) {
  m.At(pc::SecondsToCycles(seconds), [key](pc::Pc& pc) {
    pc.keyboard.KeyDown();
    pc.keyboard.Push(*host::CharacterEvent(key));
  });
}

class WindowDamage : public testing::TestWithParam<host::Size> {};

// 1280x960: 2x and 4x, no blends; 1920x1080 full screen: 2.25x and 5.4x; 3840x2160 full
// screen: 4.5x and 10.8x.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowDamage,
                         testing::Values(host::Size{1280, 960}, host::Size{1920, 1080}, host::Size{3840, 2160}),
                         [](const testing::TestParamInfo<host::Size>& info) { return host::SizeText(info.param); });

TEST_P(WindowDamage, ChangedRectanglesAloneGiveTheWholePictureThroughARun) {
  testing_support::TestMachine m;
  app::vars = {};
  constexpr double kEnd = 8.0;
  m.stopAt = pc::SecondsToCycles(kEnd);
  WindowPictures pictures(GetParam().width, GetParam().height);
  for (double t = 0.0; t < kEnd; t += 1.0 / 60.0) m.At(pc::SecondsToCycles(t), [&](pc::Pc& pc) { pictures.Frame(pc); });
  PressAt(m, 1.5, 'x');          // the title, then the workbench
  for (int i = 0; i < 4; ++i) {  // a reading, the cursor moving down the list
    const double at = 4.0 + 0.4 * i;
    m.At(pc::SecondsToCycles(at), [i](pc::Pc& pc) { pc.mouse.MoveTo(85, 93 + 16 * i); });
    m.At(pc::SecondsToCycles(at + 0.1), [](pc::Pc& pc) { pc.mouse.SetButton(0, true); });
    m.At(pc::SecondsToCycles(at + 0.2), [](pc::Pc& pc) { pc.mouse.SetButton(0, false); });
  }
  PressAt(m, 5.8, 'F');
  PressAt(m, 6.0, 'Q');  // the farewell's line show
  pc::Run(m.pc, app::KorvelMain);
  EXPECT_GT(pictures.frames, 450);
  EXPECT_GT(pictures.partialFrames, 150) << "too few frames drew only a small part of the picture to test it";
  EXPECT_EQ(pictures.differingFrames, 0);
  EXPECT_EQ(pictures.differingShownFrames, 0);
}

}  // namespace
