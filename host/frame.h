#pragma once
// The picture a host shows: video memory turned into 32-bit pixels through the palette,
// with the mouse driver's cursor drawn over it. The cursor goes only into this copy, never
// into video memory, so the program's pixel reads never see it.
#include <array>
#include <cstdint>

#include "pc/mouse_driver.h"
#include "pc/video.h"

namespace host {

using Pixel32 = uint32_t;
using Palette32 = std::array<Pixel32, 256>;

// Where the colour channels sit in a 32-bit pixel: 0xAARRGGBB for the window's textures,
// 0xAABBGGRR (R, G, B, A bytes in memory) for a canvas's image data.
enum class ChannelOrder { Argb, Abgr };

// A 6-bit palette level as an 8-bit one: round(level x 255 / 63).
inline uint8_t LevelTo8Bit(uint8_t level) { return uint8_t((level * 255 + 31) / 63); }

// The mode's palette as opaque 32-bit pixels.
Palette32 ToPixels32(const pc::Palette& palette, int size, ChannelOrder order);

// Writes video memory into `out`, `pitch` pixels a row, video.width() x video.height().
void ConvertFrame(const pc::Video& video, const Palette32& palette, Pixel32* out, int pitch);

// The classic arrow: white with a black outline, its hot spot at the tip (x, y), clipped at
// the frame's edges. Black and white are the same in both channel orders.
void DrawCursor(Pixel32* out, int pitch, int width, int height, int x, int y);

// The screen as a host shows it: video memory through the mode's palette in `order`, with
// the cursor over it while the driver shows it; `pitch` pixels a row.
void ComposeScreen(const pc::Video& video, const pc::MouseDriver& mouse, ChannelOrder order, Pixel32* out, int pitch);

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
