/*
 * Maps between mode pixels and picture pixels, chiefly by whole-number division. ModePixelOf
 * rounds down, so PictureSpan, its inverse, has to round up to find the first picture pixel of a
 * mode pixel, and WindowPixelOf takes the middle of that span. LayOut is a layout of its own, with
 * blended pixels on boundaries.
 */
#include "host/picture_map.h"

#include <algorithm>
#include <cmath>

namespace host {

int ModePixelOf(int pixel, int mode, int picture) { return pixel * mode / picture; }

std::vector<Span> LayOut(int source, int screen) {
  std::vector<Span> spans(size_t(std::max(screen, 0)));
  if (source <= 0) return spans;
  if (screen < source) {
    for (int x = 0; x < screen; ++x)
      spans[size_t(x)].first = spans[size_t(x)].second = uint16_t(ModePixelOf(x, source, screen));
    return spans;
  }
  // Two source pixels on five screen pixels: k = 2, extra = 1, offset = 1, so the starts are 0 and
  // 3, and screen pixel 2 blends 0 and 1.
  const int k = screen / source, extra = screen - k * source, offset = (source + extra) / 2;
  auto start = [&](int b) { return k * b + (b * extra + offset) / source; };
  for (int b = 0; b < source; ++b) {
    const int begin = start(b), end = begin + k;
    for (int x = begin; x < end; ++x) spans[size_t(x)] = {uint16_t(b), uint16_t(b)};
    // extra is below source, so the gap between two neighbours is at most one pixel.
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
    // 933 over a 320-wide source becomes 640. A side shorter than the source keeps its 4:3 length,
    // since taking off the remainder would leave nothing.
    if (source.width > 0 && width >= source.width) width -= width % source.width;
    if (source.height > 0 && height >= source.height) height -= height % source.height;
  }
  return {(window.width - width) / 2, (window.height - height) / 2, width, height};
}

Point ModePixelAt(Point pixel, Rect picture, Size mode) {
  const int x = std::clamp(pixel.x - picture.x, 0, picture.width - 1);
  const int y = std::clamp(pixel.y - picture.y, 0, picture.height - 1);
  return {ModePixelOf(x, mode.width, picture.width), ModePixelOf(y, mode.height, picture.height)};
}

namespace {

int HeldWithin(double fraction, int pixels) { return std::clamp(int(std::floor(fraction * pixels)), 0, pixels - 1); }

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

Point WindowPixelOf(Point modePixel, Rect picture, Size mode) {
  const auto middle = [](int pixel, int modeSize, int pictureSize) {
    const auto [first, last] = PictureSpan(pixel, 1, modeSize, pictureSize);
    // An empty span means that no picture pixel shows this mode pixel; the cap keeps the result
    // inside the picture. With four mode pixels on two, pixel 3 spans 2 to 1 and gives 1.
    return first <= last ? (first + last) / 2 : std::min(first, pictureSize - 1);
  };
  return {picture.x + middle(modePixel.x, mode.width, picture.width),
          picture.y + middle(modePixel.y, mode.height, picture.height)};
}

Point ModePixelAtFraction(double fractionX, double fractionY, Size mode) {
  return {HeldWithin(fractionX, mode.width), HeldWithin(fractionY, mode.height)};
}

Point PixelAtPoint(Point point, Size points, Size pixels) {
  if (points.width <= 0 || points.height <= 0) return point;
  return {point.x * pixels.width / points.width, point.y * pixels.height / points.height};
}

std::pair<int, int> PictureSpan(int first, int count, int size, int pictureSize) {
  return {CeilDiv(first * pictureSize, size), CeilDiv((first + count) * pictureSize, size) - 1};
}

}  // namespace host
