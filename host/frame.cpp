#include "host/frame.h"

#include <algorithm>
#include <array>
#include <bit>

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

namespace {

constexpr int kTile = pc::Video::kTileWidth;

// The tiles first to last (inclusive), as a mask.
uint64_t TileRun(int first, int last) { return (~uint64_t(0) >> (63 - (last - first))) << first; }

// The next run of set bits in `tiles` at or after bit `from`: its first and last bit, or
// false when there is none.
bool NextRun(uint64_t tiles, int& from, int& last) {
  if (from >= 64) return false;
  tiles &= ~uint64_t(0) << from;
  if (tiles == 0) return false;
  from = std::countr_zero(tiles);
  last = from + std::countr_one(tiles >> from) - 1;
  return true;
}

}  // namespace

const std::vector<Rect>& ComposedScreen::Update(pc::Video& video, const pc::MouseDriver& mouse, ChannelOrder order,
                                                bool whole) {
  const Palette32 palette = ToPixels32(video.palette(), video.paletteSize(), order);
  whole = whole || video.width() != width_ || video.height() != height_ || palette != palette_;
  width_ = video.width(), height_ = video.height();
  palette_ = palette;
  pixels_.resize(size_t(width_) * size_t(height_));
  changed_.resize(size_t(height_));
  const uint64_t allTiles = TileRun(0, (width_ - 1) / kTile);
  for (int y = 0; y < height_; ++y) changed_[size_t(y)] = whole ? allTiles : video.changedTiles(y) & allTiles;
  const CursorPlace cursor{mouse.cursorShown(), mouse.x(), mouse.y()};
  if (whole || cursor != cursor_) {
    MarkCursor(cursor_);
    MarkCursor(cursor);
    cursor_ = cursor;
  }
  ConvertChanged(video);
  // Over everything it covers: what was converted afresh beneath it has lost it.
  if (cursor.shown) DrawCursor(pixels_.data(), width_, width_, height_, cursor.x, cursor.y);
  video.ForgetChanges();
  GatherRects();
  return rects_;
}

void ComposedScreen::MarkCursor(const CursorPlace& place) {
  if (!place.shown) return;
  const int first = std::max(place.y, 0), last = std::min(place.y + int(kCursorArrow.size()) - 1, height_ - 1);
  const int left = std::clamp(place.x, 0, width_ - 1), right = std::clamp(place.x + kCursorWidth - 1, 0, width_ - 1);
  for (int y = first; y <= last; ++y) changed_[size_t(y)] |= TileRun(left / kTile, right / kTile);
}

void ComposedScreen::ConvertChanged(const pc::Video& video) {
  for (int y = 0; y < height_; ++y) {
    const size_t row = size_t(y) * size_t(width_);
    const uint8_t* in = video.pixels().data() + row;
    Pixel32* out = pixels_.data() + row;
    for (int first = 0, last = 0; NextRun(changed_[size_t(y)], first, last); first = last + 1) {
      const int end = std::min((last + 1) * kTile, width_);
      for (int x = first * kTile; x < end; ++x) out[x] = palette_[in[x]];
    }
  }
}

// Each run of changed tiles in a row goes on the rectangle of the same run in the row above,
// or starts a rectangle of its own: a diagonal line gives a staircase of narrow rectangles,
// two lines far apart on the same rows give two, and a text row one.
void ComposedScreen::GatherRects() {
  rects_.clear();
  runsAbove_.clear();
  for (int y = 0; y < height_; ++y) {
    runsHere_.clear();
    size_t next = 0;  // the runs above are in column order, as the runs of this row come
    for (int first = 0, last = 0; NextRun(changed_[size_t(y)], first, last); first = last + 1) {
      while (next < runsAbove_.size() && runsAbove_[next][1] < first) ++next;
      if (next < runsAbove_.size() && runsAbove_[next][0] == first && runsAbove_[next][1] == last) {
        ++rects_[size_t(runsAbove_[next][2])].height;
        runsHere_.push_back(runsAbove_[next]);
        continue;
      }
      runsHere_.push_back({first, last, int(rects_.size())});
      rects_.push_back({first * kTile, y, std::min((last + 1) * kTile, width_) - first * kTile, 1});
    }
    std::swap(runsAbove_, runsHere_);
  }
}

}  // namespace host
