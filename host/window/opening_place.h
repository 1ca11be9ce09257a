#pragma once
// Where a window of the picture opens on the desktop, in the desktop's coordinates.
#include <algorithm>
#include <numeric>

#include "host/geometry.h"

namespace host {

// The largest whole-number multiple of the picture that fits the usable area of the desktop,
// or, on an area smaller than the picture, the largest size of the picture's proportions
// that fits it; centred in the area, so that all of the window is on the screen.
inline Rect OpeningPlace(const Rect& usable, Size picture) {
  const int scale = std::min(usable.width / picture.width, usable.height / picture.height);
  const int ratio = std::gcd(picture.width, picture.height);  // 640x480: steps of 4x3
  const int stepWidth = scale >= 1 ? picture.width : picture.width / ratio;
  const int stepHeight = scale >= 1 ? picture.height : picture.height / ratio;
  const int steps = std::max(1, std::min(usable.width / stepWidth, usable.height / stepHeight));
  const int width = stepWidth * steps, height = stepHeight * steps;
  return {usable.x + (usable.width - width) / 2, usable.y + (usable.height - height) / 2, width, height};
}

}  // namespace host
