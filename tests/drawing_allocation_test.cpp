// The window's drawing path, from video memory to the rectangles sent to the X server,
// allocates nothing from frame to frame once its buffers have grown to what the frames need:
// the same frames shown a second time allocate nothing at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "host/frame.h"
#include "host/scaler.h"

namespace {

long allocations = 0;  // by operator new, in this one-threaded test

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size > 0 ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Line-show frames full screen at 1920x1080: lines across the picture, the message line, and
// the cursor moving over them; each frame as the window draws and sends it.
TEST(DrawingAllocation, FramesShownAgainAllocateNothing) {
  pc::Video video;
  video.SetMode(pc::VideoMode::Graphics640x480);
  pc::MouseDriver mouse(true);
  mouse.Reset(640, 480);
  mouse.Show();
  host::ComposedScreen screen;
  host::Scaler scaler;
  scaler.Fit({640, 480}, host::PictureArea({1920, 1080}, {640, 480}, false));
  std::vector<host::Pixel32> window(size_t(1920) * 1080);
  std::vector<host::Rect> areas;
  auto showFrames = [&] {
    for (int frame = 0; frame < 40; ++frame) {
      const int x0 = (frame * 97) % 638 + 1, x1 = (frame * 233 + 300) % 638 + 1;
      for (int y = 1; y <= 204; ++y) video.Set(x0 + (x1 - x0) * (y - 1) / 203, y, uint8_t(frame % 15 + 1));
      video.FillRows(464, 471, uint8_t(frame % 15 + 1));
      mouse.MoveTo(frame * 15, 400 - frame * 9);
      areas.clear();
      for (const host::Rect& r : screen.Update(video, mouse, host::ChannelOrder::Argb, frame == 0))
        areas.push_back(scaler.Showing(r));
      scaler.Draw(screen.pixels(), screen.width(), areas, window.data(), 1920);
      host::JoinCheaply(areas);
    }
  };
  showFrames();
  const long before = allocations;
  showFrames();
  EXPECT_EQ(allocations - before, 0);
  EXPECT_GT(before, 0) << "operator new was not the one counting";
}

}  // namespace
