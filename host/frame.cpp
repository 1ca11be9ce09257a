#include "host/frame.h"

#include <algorithm>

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

namespace {

void ConvertRow(const pc::Video& video, const Palette32& palette, int y, Pixel32* out) {
  const int width = video.width();
  const uint8_t* in = video.pixels().data() + size_t(y) * size_t(width);
  for (int x = 0; x < width; ++x) out[x] = palette[in[x]];
}

// Writes video memory into `out`, `pitch` pixels a row, video.width() x video.height().
void ConvertFrame(const pc::Video& video, const Palette32& palette, Pixel32* out, int pitch) {
  for (int y = 0; y < video.height(); ++y, out += pitch) ConvertRow(video, palette, y, out);
}

}  // namespace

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

const std::vector<ComposedScreen::Band>& ComposedScreen::Update(pc::Video& video, const pc::MouseDriver& mouse,
                                                                ChannelOrder order, bool whole) {
  const Palette32 palette = ToPixels32(video.palette(), video.paletteSize(), order);
  whole = whole || video.width() != width_ || video.height() != height_ || palette != palette_;
  width_ = video.width(), height_ = video.height();
  palette_ = palette;
  pixels_.resize(size_t(width_) * size_t(height_));
  changed_.assign(size_t(height_), whole ? 1 : 0);
  for (int y = 0; y < height_ && !whole; ++y) changed_[size_t(y)] = video.rowChanged(y);
  const CursorPlace cursor{mouse.cursorShown(), mouse.x(), mouse.y()};
  if (whole || cursor != cursor_) {
    MarkCursorRows(cursor_);
    MarkCursorRows(cursor);
    cursor_ = cursor;
  }
  bands_.clear();
  for (int y = 0; y < height_; ++y) {
    if (!changed_[size_t(y)]) continue;
    ConvertRow(video, palette_, y, &pixels_[size_t(y) * size_t(width_)]);
    if (!bands_.empty() && bands_.back().second == y - 1)
      bands_.back().second = y;
    else
      bands_.emplace_back(y, y);
  }
  // Over every row it covers: a row converted afresh beneath it has lost it.
  if (cursor.shown) DrawCursor(pixels_.data(), width_, width_, height_, cursor.x, cursor.y);
  video.ForgetChangedRows();
  return bands_;
}

void ComposedScreen::MarkCursorRows(const CursorPlace& place) {
  if (!place.shown) return;
  const int first = std::max(place.y, 0), last = std::min(place.y + int(kCursorArrow.size()) - 1, height_ - 1);
  for (int y = first; y <= last; ++y) changed_[size_t(y)] = 1;
}

}  // namespace host
