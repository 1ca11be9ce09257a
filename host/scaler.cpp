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

namespace {

// The screen pixels, from the first to one past the last, that show any of source pixels
// first to last (the blends on their edges included).
std::pair<int, int> Showing(const std::vector<Span>& spans, int first, int last) {
  const auto begin = std::partition_point(spans.begin(), spans.end(), [first](Span s) { return s.second < first; });
  const auto end = std::partition_point(begin, spans.end(), [last](Span s) { return s.first <= last; });
  return {int(begin - spans.begin()), int(end - spans.begin())};
}

}  // namespace

Rect Scaler::Showing(const Rect& source) const {
  const auto [c0, c1] = host::Showing(columns_, source.x, source.x + source.width - 1);
  const auto [r0, r1] = host::Showing(rows_, source.y, source.y + source.height - 1);
  return {c0, r0, c1 - c0, r1 - r0};
}

void Scaler::Stretch(const Pixel32* in, int c0, int c1, Pixel32* out) const {
  for (int x = c0; x < c1; ++x) {
    const Span c = columns_[size_t(x)];
    out[x] = c.blended() ? Blend(in[c.first], in[c.second]) : in[c.first];
  }
}

// The rows of whole source rows first, in every area; then each blend row from the two rows
// beside it, which show its two source rows (a blend row never starts or ends the picture,
// and the rows beside it outside every area show unchanged source rows already).
void Scaler::Draw(const Pixel32* source, int sourcePitch, const std::vector<Rect>& areas, Pixel32* out, int outPitch) {
  auto line = [&](int r) { return out + ptrdiff_t(picture_.y + r) * outPitch + picture_.x; };
  for (const Rect& a : areas) {
    const int c0 = a.x, c1 = a.x + a.width;
    const size_t bytes = size_t(a.width) * sizeof(Pixel32);
    for (int r = a.y; r < a.y + a.height; ++r) {
      const Span s = rows_[size_t(r)];
      if (s.blended()) continue;
      if (r > a.y && s == rows_[size_t(r - 1)])  // the same source row again: a copy of the line above
        std::memcpy(line(r) + c0, line(r - 1) + c0, bytes);
      else
        Stretch(source + ptrdiff_t(s.first) * sourcePitch, c0, c1, line(r));
    }
  }
  for (const Rect& a : areas) {
    for (int r = a.y; r < a.y + a.height; ++r) {
      if (!rows_[size_t(r)].blended()) continue;
      Pixel32* blend = line(r);
      const Pixel32 *above = line(r - 1), *below = line(r + 1);
      for (int x = a.x; x < a.x + a.width; ++x) blend[x] = Blend(above[x], below[x]);
    }
  }
}

}  // namespace host
