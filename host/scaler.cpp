#include "host/scaler.h"

#include <algorithm>
#include <cstring>

namespace host {

std::vector<Span> LayOut(int source, int screen) {
  std::vector<Span> spans(size_t(std::max(screen, 0)));
  if (source <= 0) return spans;
  if (screen < source) {
    for (int x = 0; x < screen; ++x) spans[size_t(x)].first = spans[size_t(x)].second = uint16_t(x * source / screen);
    return spans;
  }
  const int k = screen / source, extra = screen - k * source, offset = (source + extra) / 2;
  auto start = [&](int b) { return k * b + (b * extra + offset) / source; };
  for (int b = 0; b < source; ++b) {
    const int begin = start(b), end = begin + k;
    for (int x = begin; x < end; ++x) spans[size_t(x)] = {uint16_t(b), uint16_t(b)};
    if (b + 1 < source && start(b + 1) > end) spans[size_t(end)] = {uint16_t(b), uint16_t(b + 1)};
  }
  return spans;
}

Rect PictureArea(Size window, Size source, bool wholeMultiples) {
  int width = window.width, height = window.height;
  if (width * 3 >= height * 4)
    width = height * 4 / 3;
  else
    height = width * 3 / 4;
  if (wholeMultiples) {  // a source of no size (no program running) has no multiples
    if (source.width > 0 && width >= source.width) width -= width % source.width;
    if (source.height > 0 && height >= source.height) height -= height % source.height;
  }
  return {(window.width - width) / 2, (window.height - height) / 2, width, height};
}

void Scaler::Fit(Size source, Rect picture) {
  picture_ = picture;
  columns_ = LayOut(source.width, picture.width);
  rows_ = LayOut(source.height, picture.height);
}

std::pair<int, int> Scaler::RowsShowing(int y0, int y1) const {
  const auto first = std::partition_point(rows_.begin(), rows_.end(), [y0](Span s) { return s.second < y0; });
  const auto end = std::partition_point(first, rows_.end(), [y1](Span s) { return s.first <= y1; });
  return {int(first - rows_.begin()), int(end - rows_.begin())};
}

void Scaler::Stretch(const Pixel32* in, Pixel32* out) const {
  for (size_t x = 0; x < columns_.size(); ++x) {
    const Span c = columns_[x];
    out[x] = c.blended() ? Blend(in[c.first], in[c.second]) : in[c.first];
  }
}

// The rows of whole source rows first; then each blend row from the two rows beside it,
// which show its two source rows (a blend row never starts or ends the picture, and the rows
// beside it outside r0..r1 show unchanged source rows already).
void Scaler::Draw(const Pixel32* source, int sourcePitch, int r0, int r1, Pixel32* out, int outPitch) {
  const size_t rowBytes = columns_.size() * sizeof(Pixel32);
  auto line = [&](int r) { return out + ptrdiff_t(picture_.y + r) * outPitch + picture_.x; };
  for (int r = r0; r < r1; ++r) {
    const Span s = rows_[size_t(r)];
    if (s.blended()) continue;
    if (r > r0 && s == rows_[size_t(r - 1)])  // the same source row again: a copy of the line above
      std::memcpy(line(r), line(r - 1), rowBytes);
    else
      Stretch(source + ptrdiff_t(s.first) * sourcePitch, line(r));
  }
  for (int r = r0; r < r1; ++r) {
    if (!rows_[size_t(r)].blended()) continue;
    Pixel32* blend = line(r);
    const Pixel32 *above = line(r - 1), *below = line(r + 1);
    for (size_t x = 0; x < columns_.size(); ++x) blend[x] = Blend(above[x], below[x]);
  }
}

}  // namespace host
