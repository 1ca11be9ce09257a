#pragma once
// Where the mode's pixels stand in a window, a canvas or a film, and which mode pixel a point
// there shows: every host's mapping between its own pixels and the mode's, in one place.
#include <cstdint>
#include <utility>
#include <vector>

#include "host/geometry.h"

namespace host {

// What one screen pixel along an axis shows: source pixel `first`, or on a boundary the
// blend of `first` and `second` = first + 1.
struct Span {
  uint16_t first = 0, second = 0;
  bool operator==(const Span&) const = default;
  bool blended() const { return first != second; }
};

// `source` pixels laid over `screen` pixels. With k = screen / source and e = screen - k x
// source, source pixel b starts at screen pixel k x b + (b x e + (source + e) / 2) / source,
// which puts the e blend pixels on boundaries only, evenly apart. A screen smaller than the
// source shows the nearest source pixel.
std::vector<Span> LayOut(int source, int screen);

// Where a source is shown in a window: the largest 4:3 area that fits, centred; with
// wholeMultiples only, the largest whole multiple of the source along each axis within that
// area, centred, with black around it.
Rect PictureArea(Size window, Size source, bool wholeMultiples);

// The mode pixel that pixel `pixel` of a picture `picture` pixels wide (or high) shows, of a
// mode `mode` pixels wide: pixel x mode / picture, the nearest one where the picture has
// fewer pixels than the mode.
int ModePixelOf(int pixel, int mode, int picture);

// The mode pixel that window pixel `pixel` points at, where the mode's `mode` pixels fill
// `picture`, which is not empty; a point over the black around the picture is held at its
// edge.
Point ModePixelAt(Point pixel, Rect picture, Size mode);

// The window pixel in the middle of those that show mode pixel `modePixel`, where the mode's
// `mode` pixels fill `picture`: ModePixelAt's way back. Where the picture has fewer pixels
// than the mode, the nearest pixel that shows a mode pixel after it.
Point WindowPixelOf(Point modePixel, Rect picture, Size mode);

// The mode pixel at `fractionX` and `fractionY` of the picture's width and height, held
// within the picture.
Point ModePixelAtFraction(double fractionX, double fractionY, Size mode);

// A window's `points` wide and high cover `pixels`: on a high-density screen a point is more
// than one pixel. The pixel at `point`.
Point PixelAtPoint(Point point, Size points, Size pixels);

// The columns (or rows) of the picture, first to last, that show `count` columns from
// `first` of a screen `size` wide, when the picture is `pictureSize` wide and each of its
// columns shows screen column ModePixelOf(column, size, pictureSize).
std::pair<int, int> PictureSpan(int first, int count, int size, int pictureSize);

}  // namespace host
