// What one shown frame costs the window: what changed on the screen composed (through the
// palette, with the cursor over it) and scaled to the window. A whole 640x480 frame at 2x
// (the window on a 1400x1100 screen or larger) and at 2.25x (full screen at 1920x1080, with
// blend columns and rows), and what a waiting screen changes between two frames: the
// title's two pulsing text rows in the 320x200 mode, the workbench's message line; and a
// frame of the line show, full screen at 1920x1080 and 3840x2160, with the window pixels it
// sends ("sent", and in how many rectangles, "rects") and those of the whole rows they lie on
// ("rows"), what sending changed rows would send. The title and the message line are also
// measured full screen at 1920x1080 and 3840x2160. A changed screen is shown at most once
// per display refresh, about 16 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "host/frame.h"
#include "host/scaler.h"
#include "pc/mouse_driver.h"
#include "pc/video.h"

namespace {

// A screen with every colour in use, so that no lookup repeats for long.
pc::Video BusyScreen(pc::VideoMode mode) {
  pc::Video video;
  video.SetMode(mode);
  for (int y = 0; y < video.height(); ++y)
    for (int x = 0; x < video.width(); ++x) video.Set(x, y, uint8_t((x / 3 + y * 7) % video.paletteSize()));
  return video;
}

// The driver with its cursor shown over the colour list.
pc::MouseDriver ShownCursor() {
  pc::MouseDriver mouse(true);
  mouse.Reset(640, 480);
  mouse.Show();
  mouse.MoveTo(85, 141);
  return mouse;
}

// What a frame sends to the X server: its rectangles, joined where one is cheaper, and their
// pixels, as averages a frame.
class SentCounts {
 public:
  void Add(const std::vector<host::Rect>& areas) {
    sent_ = areas;
    host::JoinCheaply(sent_);
    rects_ += double(sent_.size());
    for (const host::Rect& a : sent_) pixels_ += double(a.width) * a.height;
  }
  void Report(benchmark::State& state) const {
    state.counters["rects"] = benchmark::Counter(rects_, benchmark::Counter::kAvgIterations);
    state.counters["sent"] = benchmark::Counter(pixels_, benchmark::Counter::kAvgIterations);
  }

 private:
  std::vector<host::Rect> sent_;
  double rects_ = 0, pixels_ = 0;
};

// Each pass rewrites the rows `rows` (first, last pairs; none for a whole redraw) and shows
// them in a window of windowWidth x windowHeight.
void ShowFrames(benchmark::State& state, pc::VideoMode mode, int windowWidth, int windowHeight,
                const std::vector<std::pair<int, int>>& rows) {
  pc::Video video = BusyScreen(mode);
  const pc::MouseDriver mouse = ShownCursor();
  host::ComposedScreen screen;
  host::Scaler scaler;
  scaler.Fit({video.width(), video.height()},
             host::PictureArea({windowWidth, windowHeight}, {video.width(), video.height()}, false));
  std::vector<host::Pixel32> window(size_t(windowWidth) * size_t(windowHeight));
  screen.Update(video, mouse, host::ChannelOrder::Argb, true);
  uint8_t colour = 1;
  std::vector<host::Rect> areas;
  SentCounts counts;
  for (auto _ : state) {
    for (const auto& [first, last] : rows) video.FillRows(first, last, colour);
    colour = uint8_t(colour % 15 + 1);
    areas.clear();
    for (const host::Rect& r : screen.Update(video, mouse, host::ChannelOrder::Argb, rows.empty()))
      areas.push_back(scaler.Showing(r));
    scaler.Draw(screen.pixels(), screen.width(), areas, window.data(), windowWidth);
    counts.Add(areas);
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
  counts.Report(state);
}
// A frame of the line show: three new lines across the show (a line touches a pixel or two of
// each row it crosses) and the scrolling message line.
void ShowLineShowFrames(benchmark::State& state, int windowWidth, int windowHeight) {
  pc::Video video = BusyScreen(pc::VideoMode::Graphics640x480);
  const pc::MouseDriver mouse(false);
  host::ComposedScreen screen;
  host::Scaler scaler;
  scaler.Fit({640, 480}, host::PictureArea({windowWidth, windowHeight}, {640, 480}, false));
  std::vector<host::Pixel32> window(size_t(windowWidth) * size_t(windowHeight));
  screen.Update(video, mouse, host::ChannelOrder::Argb, true);
  std::vector<host::Rect> areas;
  int line = 0;
  double rows = 0;
  SentCounts counts;
  std::vector<bool> rowSent;
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i, ++line) {
      const int x0 = (line * 97) % 638 + 1, x1 = (line * 233 + 300) % 638 + 1;
      for (int y = 1; y <= 204; ++y) video.Set(x0 + (x1 - x0) * (y - 1) / 203, y, uint8_t(line % 15 + 1));
    }
    video.FillRows(464, 471, uint8_t(line % 15 + 1));
    areas.clear();
    for (const host::Rect& r : screen.Update(video, mouse, host::ChannelOrder::Argb, false))
      areas.push_back(scaler.Showing(r));
    scaler.Draw(screen.pixels(), screen.width(), areas, window.data(), windowWidth);
    counts.Add(areas);
    rowSent.assign(size_t(windowHeight), false);
    for (const host::Rect& a : areas)
      for (int y = a.y; y < a.y + a.height; ++y) rowSent[size_t(y)] = true;
    rows += double(std::count(rowSent.begin(), rowSent.end(), true)) * scaler.picture().width;
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
  counts.Report(state);
  state.counters["rows"] = benchmark::Counter(rows, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(ShowLineShowFrames, FullScreen1920x1080, 1920, 1080)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ShowLineShowFrames, FullScreen3840x2160, 3840, 2160)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(ShowFrames, Whole640x480At2x, pc::VideoMode::Graphics640x480, 1280, 960, {})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ShowFrames, Whole640x480FullScreen1920x1080, pc::VideoMode::Graphics640x480, 1920, 1080, {})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ShowFrames, TitlePulseAt2x, pc::VideoMode::Graphics320x200, 1280, 960, {{0, 7}, {192, 199}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ShowFrames, TitlePulseFullScreen1920x1080, pc::VideoMode::Graphics320x200, 1920, 1080,
                  {{0, 7}, {192, 199}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ShowFrames, TitlePulseFullScreen3840x2160, pc::VideoMode::Graphics320x200, 3840, 2160,
                  {{0, 7}, {192, 199}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ShowFrames, MessageLineFullScreen1920x1080, pc::VideoMode::Graphics640x480, 1920, 1080, {{464, 471}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ShowFrames, MessageLineFullScreen3840x2160, pc::VideoMode::Graphics640x480, 3840, 2160, {{464, 471}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
