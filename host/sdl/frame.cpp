/*
 * Turns palette-indexed video memory into 32-bit pixels and overlays an arrow. The table from
 * ToRgba feeds ConvertFrame; DrawCursor comes last on the same buffer, as the conversion
 * overwrites the whole picture. No state is kept between calls.
 */
#include "host/sdl/frame.h"

#include <string_view>

#include "host/headless/png_shot.h"

namespace host {

namespace {

// 'B' black outline, 'W' white, anything else leaves the screen as it is.
constexpr std::string_view kArrow[] = {
    "B",          "BB",         "BWB",         "BWWB",     "BWWWB",    "BWWWWB",
    "BWWWWWB",    "BWWWWWWB",   "BWWWWWWWB",   "BWWWWWWWWB", "BWWWWWBBBBB", "BWWBWWB",
    "BWB BWWB",   "BB  BWWB",   "B    BWWB",   "     BWWB",  "      BB",
};

constexpr Rgba kOpaque = 0xFF000000u;
constexpr Rgba kWhite = 0xFFFFFFFFu;

}  // namespace

RgbaPalette ToRgba(const pc::Palette& palette, int size) {
  RgbaPalette out{};
  // Entries from `size` up stay opaque black, so every byte value in video memory finds a defined
  // colour.
  out.fill(kOpaque);
  for (int i = 0; i < size; ++i) {
    const pc::Levels& l = palette[size_t(i)];
    // Levels (63, 0, 0) become 0xFFFF0000.
    out[size_t(i)] = kOpaque | Rgba(LevelTo8Bit(l.r)) << 16 | Rgba(LevelTo8Bit(l.g)) << 8 | LevelTo8Bit(l.b);
  }
  return out;
}

void ConvertFrame(const pc::Video& video, const RgbaPalette& palette, Rgba* out, int pitch) {
  const int width = video.width();
  const uint8_t* in = video.pixels().data();
  // Source rows are packed, while `pitch`, counted in pixels and not bytes, may exceed the width.
  for (int y = 0; y < video.height(); ++y, in += width, out += pitch)
    for (int x = 0; x < width; ++x) out[x] = palette[in[x]];
}

void DrawCursor(Rgba* out, int pitch, int width, int height, int x, int y) {
  for (int row = 0; row < int(std::size(kArrow)); ++row) {
    const int py = y + row;
    if (py < 0 || py >= height) continue;
    for (int column = 0; column < int(kArrow[row].size()); ++column) {
      const int px = x + column;
      const char c = kArrow[row][size_t(column)];
      // Clipping is per pixel: with x = -3, columns 0 to 2 are skipped.
      if (px < 0 || px >= width || (c != 'B' && c != 'W')) continue;
      out[size_t(py) * size_t(pitch) + size_t(px)] = c == 'W' ? kWhite : kOpaque;
    }
  }
}

}  // namespace host
