// The animated GIF of a run: decoded with giflib and laid frame over frame, it must show at
// each frame's start what the window would have shown then, hold it until the next frame,
// and add its delays up to the run's length in 10 ms steps.
#include "host/headless/gif_movie.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/korvel.h"
#include "host/frame.h"
#include "host/headless/headless_host.h"
#include "host/replay/gif_file.h"
#include "host/script/script.h"
#include "pc/pc.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using host::GifMovie;
using host::Pixel32;
using host::StepAt;
using host::StepStart;

constexpr Pixel32 kRgb = 0xFFFFFFu;

// A GIF read back whole, its images laid over each other one at a time.
class DecodedGif {
 public:
  explicit DecodedGif(const fs::path& file) {
    int error = 0;
    gif_ = DGifOpenFileName(file.c_str(), &error);
    if (!gif_ || DGifSlurp(gif_) != GIF_OK) throw std::runtime_error("cannot decode " + file.string());
    canvas_.assign(size_t(gif_->SWidth) * size_t(gif_->SHeight), 0);
  }
  ~DecodedGif() { DGifCloseFile(gif_, nullptr); }

  int width() const { return gif_->SWidth; }
  int height() const { return gif_->SHeight; }
  int images() const { return gif_->ImageCount; }
  int Delay(int i) const {
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif_, i, &control);
    return control.DelayTime;
  }
  const GifImageDesc& Desc(int i) const { return gif_->SavedImages[i].ImageDesc; }

  // Lays image `i` over the picture so far; returns the picture.
  const std::vector<Pixel32>& Lay(int i) {
    const SavedImage& image = gif_->SavedImages[i];
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif_, i, &control);
    EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif_->SColorMap;
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int p = image.RasterBits[size_t(y) * size_t(d.Width) + size_t(x)];
        if (p == control.TransparentColor) continue;
        const GifColorType c = map->Colors[p];
        canvas_[size_t(d.Top + y) * size_t(width()) + size_t(d.Left + x)] =
            Pixel32(c.Red) << 16 | c.Green << 8 | c.Blue;
      }
    return canvas_;
  }

 private:
  GifFileType* gif_ = nullptr;
  std::vector<Pixel32> canvas_;
};

// What the window shows of a screen, its colours and cursor composed as the window composes
// them, each picture pixel (x, y) of a 640x480 picture times `scale`
// showing the screen pixel (x x width / 640, y x height / 480).
std::vector<Pixel32> Picture(const pc::Video& video, const pc::MouseDriver& mouse, int scale) {
  std::vector<Pixel32> screen(size_t(video.width()) * size_t(video.height()));
  host::ComposeScreen(video, mouse, host::ChannelOrder::Argb, screen.data(), video.width());
  const int w = 640 * scale, h = 480 * scale;
  std::vector<Pixel32> picture(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      picture[size_t(y) * size_t(w) + size_t(x)] =
          screen[size_t(y / scale * video.height() / 480) * size_t(video.width()) +
                 size_t(x / scale * video.width() / 640)] &
          kRgb;
  return picture;
}

using GifMovieTest = testing_support::TempFolderTest;

TEST(GifSteps, EachStepBeginsAtItsMachineTimeRoundedToACycle) {
  // 10 ms is 11931.82 cycles: steps begin 11932 or 11931 cycles apart, 100 of them a second.
  const struct {
    int64_t step;
    pc::Cycles start;
  } cases[] = {{0, 0}, {1, 11932}, {2, 23864}, {3, 35795}, {100, 1193182}, {360000, 3600 * pc::kTimerHz}};
  for (const auto& c : cases) {
    EXPECT_EQ(StepStart(c.step), c.start) << c.step;
    EXPECT_EQ(StepAt(c.start), c.step) << c.step;
    if (c.step > 0) {
      EXPECT_EQ(StepAt(c.start - 1), c.step - 1) << c.step;
    }
  }
}

TEST_F(GifMovieTest, AChangeShowsOnlyItsRectangleAndWaitsForTheSecondStep) {
  pc::Video video;
  video.SetMode(pc::VideoMode::Graphics640x480);
  const pc::MouseDriver mouse(false);
  const fs::path file = dir_ / "a.gif";
  {
    host::GifFile gifFile(file.string());
    GifMovie movie(gifFile, 2);
    EXPECT_EQ(movie.Look(video, mouse, 0), StepStart(2));  // a frame began: the next may at step 2
    video.Set(5, 7, 4);
    EXPECT_EQ(movie.Look(video, mouse, StepStart(2) + 100), StepStart(4));
    video.Set(6, 7, 4);
    EXPECT_EQ(movie.Look(video, mouse, StepStart(3)), StepStart(4));  // too soon: not looked at
    EXPECT_EQ(movie.Look(video, mouse, StepStart(4)), StepStart(6));
    video.Set(600, 400, 14);  // a step after a frame began: held back for a step
    EXPECT_EQ(movie.Look(video, mouse, StepStart(5)), StepStart(6));
    video.Set(600, 400, 0);  // and taken back before it was shown
    EXPECT_EQ(movie.Look(video, mouse, StepStart(6)), StepStart(7));
    EXPECT_FALSE(fs::exists(file));  // until it is finished, the movie has a name of its own
    movie.Finish(video, mouse, StepStart(20) - 1);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "a temporary file was left";
  DecodedGif gif(file);
  ASSERT_EQ(gif.width(), 1280);
  ASSERT_EQ(gif.height(), 960);
  ASSERT_EQ(gif.images(), 3);
  EXPECT_EQ(gif.Delay(0) + gif.Delay(1) + gif.Delay(2), 20);
  EXPECT_EQ(gif.Delay(0), 2);
  EXPECT_EQ(gif.Delay(1), 2);
  EXPECT_EQ(gif.Delay(2), 16);
  const auto rect = [&](int i) {
    const GifImageDesc& d = gif.Desc(i);
    return std::vector<int>{d.Left, d.Top, d.Width, d.Height};
  };
  EXPECT_EQ(rect(0), (std::vector<int>{0, 0, 1280, 960}));
  EXPECT_EQ(rect(1), (std::vector<int>{10, 14, 2, 2}));
  EXPECT_EQ(rect(2), (std::vector<int>{12, 14, 2, 2}));
  gif.Lay(0);
  gif.Lay(1);
  EXPECT_EQ(gif.Lay(2), Picture(video, mouse, 2));
}

TEST_F(GifMovieTest, AFrameLongerThanTheFormatsDelayIsHeldByEmptyImages) {
  pc::Video video;
  const pc::MouseDriver mouse(false);
  const fs::path file = dir_ / "long.gif";
  {
    host::GifFile gifFile(file.string());
    GifMovie movie(gifFile, 1);
    movie.Look(video, mouse, 0);
    movie.Finish(video, mouse, StepStart(140000));
  }
  DecodedGif gif(file);
  ASSERT_EQ(gif.images(), 3);
  EXPECT_EQ(gif.Delay(0), 65535);
  EXPECT_EQ(gif.Delay(1), 65535);
  EXPECT_EQ(gif.Delay(2), 140000 - 2 * 65535);
  const std::vector<Pixel32> first = gif.Lay(0);
  gif.Lay(1);
  EXPECT_EQ(gif.Lay(2), first);
}

// A script with its commands at these machine times, the waits between them in cycles.
std::string ScriptOf(std::vector<std::pair<pc::Cycles, std::string>> commands, pc::Cycles end) {
  std::stable_sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string script;
  pc::Cycles now = 0;
  commands.push_back({end, "# the end"});
  for (const auto& [at, command] : commands) {
    if (at > now) script += "wait " + std::to_string(at - now) + "cycles\n";
    script += command + "\n";
    now = at;
  }
  return script;
}

// The title, a key, the mouse report and the workbench with the cursor moving over it,
// filmed; then the same input again with a shot at the start of every step.
TEST_F(GifMovieTest, TheFramesOfARunAreItsScreensAtTheirStarts) {
  const auto at = [](double seconds) { return pc::SecondsToCycles(seconds); };
  const std::vector<std::pair<pc::Cycles, std::string>> input = {{at(0.7), "key x"},
                                                                 {at(3.3), "mouse 85 140"},
                                                                 {at(3.32), "click left"},
                                                                 {at(3.62), "mouse 300 300"},
                                                                 {at(3.625), "mouse 635 475"}};
  const pc::Cycles end = at(4.025);
  constexpr int kScale = 2;

  // The run's end: the host call that found the script run out.
  struct TimedHost : host::HeadlessHost {
    using HeadlessHost::HeadlessHost;
    pc::Cycles Reach(pc::Cycles now) override {
      last = now;
      return HeadlessHost::Reach(now);
    }
    pc::Cycles last = 0;
  };
  std::istringstream filmScript(ScriptOf(input, end));
  host::ScriptReader filmReader(filmScript, "film");
  std::ostringstream filmLog;
  TimedHost filming(filmReader, filmLog, [](const pc::Video&, const std::string&) {});
  const fs::path file = dir_ / "run.gif";
  {
    host::GifFile gifFile(file.string());
    GifMovie movie(gifFile, kScale);
    filming.Film(&movie);
    filming.Run({}, app::KorvelMain);
  }
  const int64_t steps = StepAt(filming.last - 1) + 1;

  std::vector<std::pair<pc::Cycles, std::string>> withShots = input;
  for (int64_t s = 0; s < steps; ++s) withShots.push_back({StepStart(s), "shot " + std::to_string(s)});
  std::istringstream shotScript(ScriptOf(withShots, end));
  host::ScriptReader shotReader(shotScript, "shots");

  DecodedGif gif(file);
  ASSERT_GT(gif.images(), 20);
  int image = -1;
  int64_t start = 0, next = 0;  // the steps at which the image shown began, and the next begins
  std::vector<Pixel32> shown;
  int64_t checked = 0;
  const auto compare = [&](const pc::Video& video, const std::string& name) {
    const int64_t s = std::stoll(name);
    const std::vector<Pixel32> picture = Picture(video, pc::Current().mouse, kScale);
    if (s == next) {
      ASSERT_LT(image + 1, gif.images());
      const std::vector<Pixel32> previous = shown;
      shown = gif.Lay(++image);
      EXPECT_NE(shown, previous) << "image " << image << " changes nothing";
      EXPECT_GE(gif.Delay(image), image + 1 < gif.images() ? 2 : 1);
      start = s, next = s + gif.Delay(image);
      EXPECT_TRUE(shown == picture) << "image " << image << " is not the screen at step " << s;
    } else if (s > start + 1) {  // the step after a frame's start may hold a change back
      EXPECT_TRUE(shown == picture) << "the screen changed at step " << s << " without a frame";
    }
    ++checked;
  };
  std::ostringstream shotLog;
  host::HeadlessHost replay(shotReader, shotLog, compare);
  replay.Run({}, app::KorvelMain);
  EXPECT_EQ(checked, steps);
  EXPECT_EQ(image + 1, gif.images());
  EXPECT_EQ(next, steps);  // the delays add up to the run's steps
  EXPECT_EQ(filmLog.str(), shotLog.str());
}

}  // namespace
