// What one shown frame costs the window: the changed rows of the screen composed (through
// the palette, with the cursor over them) and scaled to the window. A whole 640x480 frame
// at 2x (the window on a 1400x1100 screen or larger) and at 2.25x (full screen at
// 1920x1080, with blend columns and rows), and what a waiting screen changes between two
// frames: the title's two pulsing text rows in the 320x200 mode, the workbench's message
// line. A changed screen is shown at most once per display refresh, about 16 ms.
#include <benchmark/benchmark.h>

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
  for (auto _ : state) {
    for (const auto& [first, last] : rows) video.FillRows(first, last, colour);
    colour = uint8_t(colour % 15 + 1);
    areas.clear();
    for (const host::Rect& r : screen.Update(video, mouse, host::ChannelOrder::Argb, rows.empty()))
      areas.push_back(scaler.Showing(r));
    scaler.Draw(screen.pixels(), screen.width(), areas, window.data(), windowWidth);
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK_CAPTURE(ShowFrames, Whole640x480At2x, pc::VideoMode::Graphics640x480, 1280, 960, {})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ShowFrames, Whole640x480FullScreen1920x1080, pc::VideoMode::Graphics640x480, 1920, 1080, {})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ShowFrames, TitlePulseAt2x, pc::VideoMode::Graphics320x200, 1280, 960, {{0, 7}, {192, 199}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ShowFrames, MessageLineFullScreen1920x1080, pc::VideoMode::Graphics640x480, 1920, 1080, {{464, 471}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
