// What one shown frame costs the host: the 640x480 screen turned into 32-bit pixels with the
// cursor over it, and in the window the upload of that picture into SDL's streaming texture
// and its copy to a 2x window with SDL's software renderer (on SDL's dummy video driver, so no
// display is needed). A changed screen is shown at most once per display refresh, about 16 ms.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "host/frame.h"
#include "pc/mouse_driver.h"
#include "pc/video.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

// A 640x480 screen with every colour in use, so that no lookup repeats for long.
pc::Video BusyScreen() {
  pc::Video video;
  video.SetMode(pc::VideoMode::Graphics640x480);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) video.Set(x, y, uint8_t((x / 3 + y * 7) % 16));
  return video;
}

// The driver with its cursor shown over the colour list.
pc::MouseDriver ShownCursor() {
  pc::MouseDriver mouse(true);
  mouse.Reset(kWidth, kHeight);
  mouse.Show();
  mouse.MoveTo(85, 141);
  return mouse;
}

void Compose(const pc::Video& video, host::Pixel32* out, int pitch) {
  static const pc::MouseDriver mouse = ShownCursor();
  host::ComposeScreen(video, mouse, host::ChannelOrder::Argb, out, pitch);
}

void ConvertFrameWithCursor(benchmark::State& state) {
  const pc::Video video = BusyScreen();
  std::vector<host::Pixel32> out(size_t(kWidth) * kHeight);
  for (auto _ : state) {
    Compose(video, out.data(), kWidth);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ConvertFrameWithCursor)->Unit(benchmark::kMicrosecond);

// A hidden 2x window on the dummy driver with SDL's software renderer, into a streaming
// texture of the same format as the window's.
struct SoftwareWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;

  SoftwareWindow() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");  // the dummy driver is taken only when asked for by name
    if (SDL_VideoInit("dummy") != 0) return;
    window = SDL_CreateWindow("bench", 0, 0, 2 * kWidth, 2 * kHeight, SDL_WINDOW_HIDDEN);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return;
    SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  }
  ~SoftwareWindow() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_VideoQuit();
  }

  bool Upload(const pc::Video& video) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    Compose(video, static_cast<host::Pixel32*>(pixels), pitch / int(sizeof(host::Pixel32)));
    SDL_UnlockTexture(texture);
    return true;
  }
};

// The upload alone, or with the copy to the 2x window and its presentation.
void Upload(benchmark::State& state, bool present) {
  const pc::Video video = BusyScreen();
  SoftwareWindow w;
  if (!w.texture) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  for (auto _ : state) {
    if (!w.Upload(video)) state.SkipWithError(SDL_GetError());
    if (!present) continue;
    SDL_RenderClear(w.renderer);
    SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr);
    SDL_RenderPresent(w.renderer);
  }
}
BENCHMARK_CAPTURE(Upload, ToTexture, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Upload, CopyAndPresentAt2x, true)->Unit(benchmark::kMicrosecond);

}  // namespace
