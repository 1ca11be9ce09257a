#include "host/scaler.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace host {

namespace {

long Cost(const Rect& r, SendCost cost) { return cost.request + (cost.row + r.width) * long(r.height); }

Rect BoundingBox(const Rect& a, const Rect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// A box may be worth joining to a rectangle it was compared with before it grew: passes go
// on until one joins nothing.
void JoinCheaply(std::vector<Rect>& rects, SendCost cost) {
  std::erase_if(rects, [](const Rect& r) { return r.empty(); });
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size();) {
        const Rect box = BoundingBox(rects[i], rects[j]);
        if (Cost(box, cost) > Cost(rects[i], cost) + Cost(rects[j], cost)) {
          ++j;
          continue;
        }
        rects[i] = box;
        rects[j] = rects.back();
        rects.pop_back();
        joined = true;
      }
  }
}

void Scaler::Fit(Size source, Rect picture) {
  picture_ = picture;
  columns_.LayOut(source.width, picture.width);
  rows_.LayOut(source.height, picture.height);
}

void Scaler::Axis::LayOut(int source, int screen) {
  spans = host::LayOut(source, screen);
  const int n = int(spans.size());
  runEnd.resize(size_t(n));
  for (int x = n - 1; x >= 0; --x)
    runEnd[size_t(x)] = x + 1 < n && spans[size_t(x + 1)] == spans[size_t(x)] ? runEnd[size_t(x + 1)] : x + 1;
  // Both ends only move forward, as the spans do: a source pixel's first screen pixel is the
  // first whose second pixel is not before it, its end the first whose first pixel is after it.
  const size_t count = size_t(std::max(source, 0));
  showBegin.resize(count), showEnd.resize(count), exactBegin.resize(count), blendAfter.resize(count);
  int begin = 0, end = 0;
  for (int b = 0; b < source; ++b) {
    while (begin < n && spans[size_t(begin)].second < b) ++begin;
    while (end < n && spans[size_t(end)].first <= b) ++end;
    showBegin[size_t(b)] = begin, showEnd[size_t(b)] = end;
    exactBegin[size_t(b)] = begin < n && spans[size_t(begin)].blended() ? begin + 1 : begin;
    blendAfter[size_t(b)] = end > 0 && spans[size_t(end - 1)].blended();
  }
  k = source > 0 && screen >= source ? screen / source : 0;
}

// The screen pixels, from the first to one past the last, that show any of `count` source
// pixels from `first` (the blends on their edges included).
std::pair<int, int> Scaler::Axis::Showing(int first, int count) const {
  const int source = int(showBegin.size());
  if (source == 0 || count <= 0) return {0, 0};
  const int last = std::clamp(first + count - 1, 0, source - 1);
  const int begin = showBegin[size_t(std::clamp(first, 0, source - 1))];
  return {begin, std::max(begin, showEnd[size_t(last)])};
}

Rect Scaler::Showing(const Rect& source) const {
  const auto [c0, c1] = columns_.Showing(source.x, source.width);
  const auto [r0, r1] = rows_.Showing(source.y, source.height);
  return {c0, r0, c1 - c0, r1 - r0};
}

// A run of screen pixels showing the same at a time: one source pixel's, or a blend.
void Scaler::StretchRuns(const Pixel32* in, int c0, int c1, Pixel32* out) const {
  for (int x = c0; x < c1;) {
    const Span s = columns_.spans[size_t(x)];
    const Pixel32 shown = s.blended() ? Blend(in[s.first], in[s.second]) : in[s.first];
    const int end = std::min(columns_.runEnd[size_t(x)], c1);
    std::fill(out + x, out + end, shown);
    x = end;
  }
}

namespace {

// Source pixels first to end (exclusive) from `out` on, each k times and then its blend with
// the next one, which the next pixel's first copy overwrites where no blend follows. With k
// fixed the copies are a few stores; the blend is written without a branch.
template <int K>
Pixel32* StretchEach(const Pixel32* in, int first, int end, const uint8_t* blendAfter, Pixel32* out) {
  for (int b = first; b < end; ++b) {
    const Pixel32 shown = in[b];
    for (int i = 0; i < K; ++i) out[i] = shown;
    out[K] = Blend(shown, in[b + 1]);
    out += K + blendAfter[b];
  }
  return out;
}

using StretchFunction = Pixel32* (*)(const Pixel32*, int, int, const uint8_t*, Pixel32*);

// StretchEach for k = 1 to kMostCopies, at index k - 1.
constexpr int kMostCopies = 16;
template <size_t... I>
constexpr std::array<StretchFunction, sizeof...(I)> StretchFunctions(std::index_sequence<I...>) {
  return {&StretchEach<int(I) + 1>...};
}
constexpr auto kStretchEach = StretchFunctions(std::make_index_sequence<kMostCopies>());

}  // namespace

// The source pixels whose k copies lie inside the columns, with the pixel after them, go
// whole at a time; the columns before and after them run by run.
void Scaler::Stretch(const Pixel32* in, int c0, int c1, Pixel32* out) const {
  if (c0 >= c1) return;
  const Axis& a = columns_;
  const Span head = a.spans[size_t(c0)], tail = a.spans[size_t(c1 - 1)];
  const int first = !head.blended() && c0 == a.exactBegin[head.first] ? head.first : head.first + 1;
  const int end = tail.blended() ? tail.first + 1 : tail.first;
  if (a.k < 1 || a.k > kMostCopies || first >= end) {
    StretchRuns(in, c0, c1, out);
    return;
  }
  StretchRuns(in, c0, a.exactBegin[size_t(first)], out);
  Pixel32* rest = kStretchEach[size_t(a.k - 1)](in, first, end, a.blendAfter.data(), out + a.exactBegin[size_t(first)]);
  StretchRuns(in, int(rest - out), c1, out);
}

namespace {

// Each pixel of `out` the blend of the pixels above and below it. In blocks of a fixed count,
// which the compiler vectorises at -O2 (a loop of unknown length stays one pixel at a time
// there), then the rest.
void BlendRow(const Pixel32* __restrict above, const Pixel32* __restrict below, Pixel32* __restrict out, int count) {
  constexpr int kBlock = 8;
  for (; count >= kBlock; count -= kBlock, above += kBlock, below += kBlock, out += kBlock)
    for (int i = 0; i < kBlock; ++i) out[i] = Blend(above[i], below[i]);
  for (int i = 0; i < count; ++i) out[i] = Blend(above[i], below[i]);
}

}  // namespace

// A blend row is never the picture's first or last, and never beside another.
Rect Scaler::WithBlendSources(const Rect& area) const {
  Rect grown = area;
  if (grown.height <= 0) return grown;
  if (rows_.spans[size_t(grown.y)].blended()) --grown.y, ++grown.height;
  if (rows_.spans[size_t(grown.y + grown.height - 1)].blended()) ++grown.height;
  return grown;
}

// The rows of whole source rows first, in every area; then each blend row from the two rows
// beside it, which show its two source rows (a blend row never starts or ends the picture,
// and the rows beside it outside every area show unchanged source rows already).
void Scaler::Draw(const Pixel32* source, int sourcePitch, const std::vector<Rect>& areas, Pixel32* out, int outPitch,
                  int outTop) {
  auto line = [&](int r) { return out + ptrdiff_t(picture_.y + r - outTop) * outPitch + picture_.x; };
  for (const Rect& a : areas) {
    const int c0 = a.x, c1 = a.x + a.width;
    const size_t bytes = size_t(a.width) * sizeof(Pixel32);
    for (int r = a.y; r < a.y + a.height; ++r) {
      const Span s = rows_.spans[size_t(r)];
      if (s.blended()) continue;
      if (r > a.y && s == rows_.spans[size_t(r - 1)])  // the same source row again: a copy of the line above
        std::memcpy(line(r) + c0, line(r - 1) + c0, bytes);
      else
        Stretch(source + ptrdiff_t(s.first) * sourcePitch, c0, c1, line(r));
    }
  }
  for (const Rect& a : areas) {
    for (int r = a.y; r < a.y + a.height; ++r) {
      if (!rows_.spans[size_t(r)].blended()) continue;
      BlendRow(line(r - 1) + a.x, line(r + 1) + a.x, line(r) + a.x, a.width);
    }
  }
}

}  // namespace host
