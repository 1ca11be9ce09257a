/*
 * Holds the screen as one byte per pixel, sized and cleared by SetMode, and builds the two
 * palettes that SetMode picks from. Each bulk write changes the pixels first, then raises the
 * write count and marks the tiles it touched, which lets a host redraw only those. Row and column
 * ranges are inclusive and taken unchecked, so they must be in order and on the screen.
 */
#include "pc/video.h"

#include <algorithm>
#include <cstring>

namespace pc {

namespace {

Palette MakeStandardPalette16() {
  Palette p{};
  const Levels standard[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                               {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                               {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  std::copy(std::begin(standard), std::end(standard), p.begin());
  return p;
}

// One ring of 24 hues from the five levels of one channel, low to high: blue rising into
// magenta, red, yellow, green, cyan and back towards blue.
void AppendHueRing(Palette& p, int& next, const uint8_t (&l)[5]) {
  // The loops add 5 + 4 + 4 + 4 + 4 + 3 = 24 entries: a later loop skips the corner that the one
  // before it ended on, and the last stops at 1 because 0 would repeat the first hue.
  auto add = [&](int r, int g, int b) { p[next++] = {l[r], l[g], l[b]}; };
  for (int i = 0; i <= 4; ++i) add(i, 0, 4);
  for (int i = 3; i >= 0; --i) add(4, 0, i);
  for (int i = 1; i <= 4; ++i) add(4, i, 0);
  for (int i = 3; i >= 0; --i) add(i, 4, 0);
  for (int i = 1; i <= 4; ++i) add(0, 4, i);
  for (int i = 3; i >= 1; --i) add(0, i, 4);
}

Palette MakeDefaultPalette256() {
  Palette p = MakeStandardPalette16();
  const uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) p[16 + i] = {greys[i], greys[i], greys[i]};
  // Three intensities, each with strong, medium and weak saturation.
  const uint8_t rings[9][5] = {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
                               {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                               {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  // Entries 0 to 31 hold the standard colours and the greys; nine rings of 24 fill 32 to 247.
  int next = 32;
  for (const auto& ring : rings) AppendHueRing(p, next, ring);
  return p;  // 248 to 255 stay black
}

}  // namespace

const Palette& StandardPalette16() {
  static const Palette palette = MakeStandardPalette16();
  return palette;
}

const Palette& DefaultPalette256() {
  static const Palette palette = MakeDefaultPalette256();
  return palette;
}

void Video::SetMode(VideoMode mode) {
  mode_ = mode;
  switch (mode) {
    case VideoMode::Text80x25:
      width_ = 640, height_ = 400;
      break;
    case VideoMode::Graphics640x480:
      width_ = 640, height_ = 480;
      break;
    case VideoMode::Graphics320x200:
      width_ = 320, height_ = 200;
      break;
  }
  pixels_.assign(size_t(width_) * height_, 0);
  CountWrites(0, height_ - 1);
  palette_ = mode == VideoMode::Graphics320x200 ? DefaultPalette256() : StandardPalette16();
}

void Video::FillRun(int y, int x0, int x1, uint8_t colour) {
  std::fill(pixels_.begin() + y * width_ + x0, pixels_.begin() + y * width_ + x1 + 1, colour);
  ++writes_;
  const int first = x0 / kTileWidth, last = x1 / kTileWidth;  // tiles first to last
  // A run from x 20 to 50 covers tiles 1 to 3: the full mask shifted right by 61 is 7, and shifted
  // left by 1 it sets bits 1 to 3.
  changedTiles_[size_t(y)] |= (kAllTiles >> (63 - (last - first))) << first;
}

void Video::FillRows(int y0, int y1, uint8_t colour) {
  std::fill(pixels_.begin() + y0 * width_, pixels_.begin() + (y1 + 1) * width_, colour);
  CountWrites(y0, y1);
}

// The two ranges overlap when fewer rows are moved up than there are in the block, hence memmove.
// Rows left behind keep their old pixels until the caller fills them.
void Video::MoveRowsUp(int y0, int y1, int by) {
  std::memmove(&pixels_[size_t(y0 - by) * width_], &pixels_[size_t(y0) * width_], size_t(y1 - y0 + 1) * width_);
  CountWrites(y0 - by, y1 - by);
}

}  // namespace pc
