// The fill and arc services on the workbench's 640x480 screen: a fill of the whole screen, a
// fill that winds through a serpentine of walls, and batches of 10,000 arcs like the
// resistor's. The figures are this computer's times for the work (no machine time involved).
#include <benchmark/benchmark.h>

#include "screen/display.h"
#include "screen/lines.h"
#include "screen/shapes.h"
#include "tests/support/test_machine.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kBorder = 8;

class Workbench {
 public:
  Workbench() {
    m_.stopAt = pc::kForever;  // the services charge machine time; the runs never end for it
    screen::SetScreenMode(12);
    screen::SetTextGrid(80, 60);
  }
  pc::Video& video() { return m_.pc.video; }

 private:
  testing_support::TestMachine m_;
};

// Each pass fills with the other colour, so every pass changes every pixel it reaches.
void FillPasses(benchmark::State& state, Workbench& screen, int pixels) {
  int colour = 1;
  for (auto _ : state) {
    screen::FloodFill(kWidth / 2, kHeight / 2 + 1, colour, kBorder);
    colour = 3 - colour;
    benchmark::DoNotOptimize(screen.video().Get(0, 0));
  }
  state.counters["pixels_per_second"] =
      benchmark::Counter(double(pixels), benchmark::Counter::kIsIterationInvariantRate);
}

void FillWholeScreen(benchmark::State& state) {
  Workbench screen;
  FillPasses(state, screen, kWidth * kHeight);
}
BENCHMARK(FillWholeScreen)->Unit(benchmark::kMicrosecond);

// Vertical walls every fourth column, open at the top and the bottom in turn, so the fill
// runs down one corridor and up the next across the whole screen.
void FillSerpentine(benchmark::State& state) {
  Workbench screen;
  int walls = 0;
  for (int x = 3; x < kWidth; x += 4, ++walls) {
    const bool openAtTop = walls % 2 == 0;
    for (int y = openAtTop ? 2 : 0; y < (openAtTop ? kHeight : kHeight - 2); ++y) screen.video().Set(x, y, kBorder);
  }
  const int open = kWidth * kHeight - walls * (kHeight - 2);
  FillPasses(state, screen, open);
}
BENCHMARK(FillSerpentine)->Unit(benchmark::kMicrosecond);

// 10,000 arcs a batch over the screen: the resistor's right halves and whole ellipses.
void Arcs10000(benchmark::State& state) {
  Workbench screen;
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      const int x = 30 + (i * 37) % 580, y = 30 + (i * 53) % 420;
      if (i % 2 == 0)
        screen::DrawArc(x, y, 25.0f, kBorder, 2.0f, 4.7124f, 1.5708f);
      else
        screen::DrawArc(x, y, 25.0f, i % 16, 2.0f);
    }
    benchmark::DoNotOptimize(screen.video().Get(0, 0));
  }
  state.counters["arcs_per_second"] = benchmark::Counter(10000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Arcs10000)->Unit(benchmark::kMillisecond);

}  // namespace
