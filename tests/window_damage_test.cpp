// The window's picture drawn only where the screen changed, as the real program changes it
// (the title's pulse, the message line, clicks and the cursor, the line show), equals the
// picture drawn whole, frame after frame, at a scale with blend rows and columns.
#include <gtest/gtest.h>

#include <vector>

#include "app/korvel.h"
#include "app/program_variables.h"
#include "host/frame.h"
#include "host/keys.h"
#include "host/scaler.h"
#include "tests/support/test_machine.h"

namespace {

constexpr int kWindowWidth = 1920, kWindowHeight = 1080;  // full screen: 2.25x, blends on boundaries

class WindowPictures {
 public:
  // Draws the changed bands into the kept picture, and the whole screen into a fresh one.
  void Frame(pc::Pc& pc) {
    const host::Rect area =
        host::PictureArea({kWindowWidth, kWindowHeight}, {pc.video.width(), pc.video.height()}, false);
    const bool refit =
        area != kept_.picture() || pc.video.width() != screen_.width() || pc.video.height() != screen_.height();
    if (refit)
      kept_.Fit({pc.video.width(), pc.video.height()}, area), whole_.Fit({pc.video.width(), pc.video.height()}, area);
    int rowsDrawn = 0;
    for (const auto& [first, last] : screen_.Update(pc.video, pc.mouse, host::ChannelOrder::Argb, refit)) {
      const auto [r0, r1] = kept_.RowsShowing(first, last);
      kept_.Draw(screen_.pixels(), screen_.width(), r0, r1, keptPixels_.data(), kWindowWidth);
      rowsDrawn += r1 - r0;
    }
    if (rowsDrawn > 0 && rowsDrawn < area.height) ++partialFrames;
    std::vector<host::Pixel32> composed(size_t(pc.video.width()) * size_t(pc.video.height()));
    host::ComposeScreen(pc.video, pc.mouse, host::ChannelOrder::Argb, composed.data(), pc.video.width());
    whole_.Draw(composed.data(), pc.video.width(), 0, area.height, wholePixels_.data(), kWindowWidth);
    if (keptPixels_ != wholePixels_) ++differingFrames;
    ++frames;
  }

  int frames = 0, partialFrames = 0, differingFrames = 0;

 private:
  host::ComposedScreen screen_;
  host::Scaler kept_, whole_;
  std::vector<host::Pixel32> keptPixels_ = std::vector<host::Pixel32>(size_t(kWindowWidth) * kWindowHeight);
  std::vector<host::Pixel32> wholePixels_ = keptPixels_;
};

void PressAt(testing_support::TestMachine& m, double seconds, char key) {
  m.At(pc::SecondsToCycles(seconds), [key](pc::Pc& pc) {
    pc.keyboard.KeyDown();
    pc.keyboard.Push(*host::CharacterEvent(key));
  });
}

TEST(WindowDamage, ChangedBandsAloneGiveTheWholePictureThroughARun) {
  testing_support::TestMachine m;
  app::vars = {};
  m.stopAt = pc::SecondsToCycles(9.0);
  WindowPictures pictures;
  for (double t = 0.0; t < 9.0; t += 1.0 / 60.0) m.At(pc::SecondsToCycles(t), [&](pc::Pc& pc) { pictures.Frame(pc); });
  PressAt(m, 1.5, 'x');  // the title, then the workbench
  for (int i = 0; i < 4; ++i) {
    const double at = 4.0 + 0.4 * i;
    m.At(pc::SecondsToCycles(at), [i](pc::Pc& pc) { pc.mouse.MoveTo(85, 93 + 16 * i); });
    m.At(pc::SecondsToCycles(at + 0.1), [](pc::Pc& pc) { pc.mouse.SetButton(0, true); });
    m.At(pc::SecondsToCycles(at + 0.2), [](pc::Pc& pc) { pc.mouse.SetButton(0, false); });
  }
  PressAt(m, 6.0, 'F');
  PressAt(m, 6.2, 'Q');  // the farewell's line show
  pc::Run(m.pc, app::KorvelMain);
  EXPECT_GT(pictures.frames, 500);
  EXPECT_GT(pictures.partialFrames, 200) << "too few frames drew only a part of the picture to test it";
  EXPECT_EQ(pictures.differingFrames, 0);
}

}  // namespace
