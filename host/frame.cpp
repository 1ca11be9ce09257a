#include "host/frame.h"

#include "host/cursor.h"

namespace host {

namespace {

constexpr Pixel32 kOpaqueBlack = 0xFF000000u;
constexpr Pixel32 kWhite = 0xFFFFFFFFu;

}  // namespace

Palette32 ToPixels32(const pc::Palette& palette, int size, ChannelOrder order) {
  Palette32 out{};
  out.fill(kOpaqueBlack);
  const int redShift = order == ChannelOrder::Argb ? 16 : 0;
  for (int i = 0; i < size; ++i) {
    const pc::Levels& l = palette[size_t(i)];
    out[size_t(i)] = kOpaqueBlack | Pixel32(LevelTo8Bit(l.r)) << redShift | Pixel32(LevelTo8Bit(l.g)) << 8 |
                     Pixel32(LevelTo8Bit(l.b)) << (16 - redShift);
  }
  return out;
}

void ConvertFrame(const pc::Video& video, const Palette32& palette, Pixel32* out, int pitch) {
  const int width = video.width();
  const uint8_t* in = video.pixels().data();
  for (int y = 0; y < video.height(); ++y, in += width, out += pitch)
    for (int x = 0; x < width; ++x) out[x] = palette[in[x]];
}

void DrawCursor(Pixel32* out, int pitch, int width, int height, int x, int y) {
  for (int row = 0; row < int(kCursorArrow.size()); ++row) {
    const int py = y + row;
    if (py < 0 || py >= height) continue;
    for (int column = 0; column < int(kCursorArrow[size_t(row)].size()); ++column) {
      const int px = x + column;
      const char c = kCursorArrow[size_t(row)][size_t(column)];
      if (px < 0 || px >= width || (c != 'B' && c != 'W')) continue;
      out[size_t(py) * size_t(pitch) + size_t(px)] = c == 'W' ? kWhite : kOpaqueBlack;
    }
  }
}

void ComposeScreen(const pc::Video& video, const pc::MouseDriver& mouse, ChannelOrder order, Pixel32* out, int pitch) {
  ConvertFrame(video, ToPixels32(video.palette(), video.paletteSize(), order), out, pitch);
  if (mouse.cursorShown()) DrawCursor(out, pitch, video.width(), video.height(), mouse.x(), mouse.y());
}

}  // namespace host
