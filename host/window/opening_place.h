#pragma once
// Where a window of the picture opens on the desktop, in the desktop's coordinates.
#include <algorithm>
#include <numeric>

#include "host/geometry.h"

namespace host {

// A whole-number multiple of the picture is taken over the largest size of its proportions
// when it is at least this share of it (in fifths): every pixel the same size, for little of
// the screen given up.
constexpr int kWholeMultipleFifths = 4;

// Where the desktop names no usable area but the whole screen (a Wayland compositor tells a
// window nothing of its panels), this share of the screen, in eighths each way, is taken as
// usable: the rest is left for a panel and the window's own title bar.
constexpr int kUnnamedAreaEighths = 7;

// The screen less room for the panels and the title bar that the desktop does not name, at
// the screen's top left.
inline Rect RoomForUnnamedPanels(const Rect& screen) {
  return {screen.x, screen.y, screen.width * kUnnamedAreaEighths / 8, screen.height * kUnnamedAreaEighths / 8};
}

// The largest size of the picture's proportions that fits the usable area of the desktop, or
// the largest whole-number multiple of the picture where that is nearly as large; centred in
// the area, so that all of the window is on the screen.
inline Rect OpeningPlace(const Rect& usable, Size picture) {
  const int ratio = std::gcd(picture.width, picture.height);  // 640x480: steps of 4x3
  const int stepWidth = picture.width / ratio, stepHeight = picture.height / ratio;
  const int steps = std::max(1, std::min(usable.width / stepWidth, usable.height / stepHeight));
  int width = stepWidth * steps, height = stepHeight * steps;
  const int scale = std::min(usable.width / picture.width, usable.height / picture.height);
  if (scale >= 1 && picture.width * scale * 5 >= width * kWholeMultipleFifths)
    width = picture.width * scale, height = picture.height * scale;
  return {usable.x + (usable.width - width) / 2, usable.y + (usable.height - height) / 2, width, height};
}

}  // namespace host
