#pragma once
// The picture a host shows: video memory turned into 32-bit pixels through the palette,
// with the mouse driver's cursor drawn over it. The cursor goes only into this copy, never
// into video memory, so the program's pixel reads never see it.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "pc/mouse_driver.h"
#include "pc/video.h"

namespace host {

using Pixel32 = uint32_t;

using Palette32 = std::array<Pixel32, 256>;

// Where the colour channels sit in a 32-bit pixel: 0xAARRGGBB for the window's surfaces, the
// GIF and the PNG shots, 0xAABBGGRR (R, G, B, A bytes in memory) for a canvas's image data.
enum class ChannelOrder { Argb, Abgr };

// A 6-bit palette level as an 8-bit one: round(level x 255 / 63).
inline uint8_t LevelTo8Bit(uint8_t level) { return uint8_t((level * 255 + 31) / 63); }

// The mode's palette as opaque 32-bit pixels.
Palette32 ToPixels32(const pc::Palette& palette, int size, ChannelOrder order);

// The classic arrow: white with a black outline, its hot spot at the tip (x, y), clipped at
// the frame's edges. Black and white are the same in both channel orders.
void DrawCursor(Pixel32* out, int pitch, int width, int height, int x, int y);

// The screen as a host shows it: video memory through the mode's palette in `order`, with
// the cursor over it while the driver shows it; `pitch` pixels a row.
void ComposeScreen(const pc::Video& video, const pc::MouseDriver& mouse, ChannelOrder order, Pixel32* out, int pitch);

// The composed screen kept from one frame to the next, so that a host converts and sends only
// what changed: the tiles of columns written in video memory since the last update, and
// those under the cursor's old and new place when it moved, appeared or went.
class ComposedScreen {
 public:
  // Brings the picture up to date and returns the rectangles that changed, apart from each
  // other, in the order of their top rows; the whole screen when `whole`, or when the mode's
  // size or palette changed. Video memory's record of changes is then forgotten.
  const std::vector<Rect>& Update(pc::Video& video, const pc::MouseDriver& mouse, ChannelOrder order, bool whole);

  int width() const { return width_; }
  int height() const { return height_; }
  const Pixel32* pixels() const { return pixels_.data(); }

 private:
  struct CursorPlace {
    bool shown = false;
    int x = 0, y = 0;
    bool operator==(const CursorPlace&) const = default;
  };
  void MarkCursor(const CursorPlace& place);
  void ConvertChanged(const pc::Video& video);
  void GatherRects();

  int width_ = 0, height_ = 0;
  Palette32 palette_{};
  std::vector<Pixel32> pixels_;
  std::vector<uint64_t> changed_;  // of this update: the tiles of each row, as in pc::Video
  std::vector<Rect> rects_;
  // GatherRects' runs of changed tiles in the row above and in this row, each as first tile,
  // last tile, rectangle; kept from frame to frame so that an update allocates nothing.
  std::vector<std::array<int, 3>> runsAbove_, runsHere_;
  CursorPlace cursor_;
};

// What a host last showed, so that it presents a frame only when the screen or the shown
// cursor changed since.
class ShownFrame {
 public:
  bool Differs(const pc::Video& video, const pc::MouseDriver& mouse) const {
    return !known_ || video.changes() != changes_ || mouse.cursorShown() != cursor_ ||
           (cursor_ && mouse.cursorChanges() != cursorChanges_);
  }
  void Take(const pc::Video& video, const pc::MouseDriver& mouse) {
    known_ = true;
    changes_ = video.changes();
    cursor_ = mouse.cursorShown();
    cursorChanges_ = mouse.cursorChanges();
  }
  void Forget() { known_ = false; }

 private:
  bool known_ = false;  // nothing has been shown yet
  uint64_t changes_ = 0, cursorChanges_ = 0;
  bool cursor_ = false;
};

}  // namespace host
