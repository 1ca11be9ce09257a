#pragma once
// Where a window of the picture opens on the desktop, in the desktop's coordinates.
#include <algorithm>
#include <numeric>

namespace host {

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Area&) const = default;
};

// The largest whole-number multiple of the picture that fits the usable area of the desktop,
// or, on an area smaller than the picture, the largest size of the picture's proportions
// that fits it; centred in the area, so that all of the window is on the screen.
inline Area OpeningPlace(const Area& usable, int pictureWidth, int pictureHeight) {
  const int scale = std::min(usable.width / pictureWidth, usable.height / pictureHeight);
  const int ratio = std::gcd(pictureWidth, pictureHeight);  // 640x480: steps of 4x3
  const int stepWidth = scale >= 1 ? pictureWidth : pictureWidth / ratio;
  const int stepHeight = scale >= 1 ? pictureHeight : pictureHeight / ratio;
  const int steps = std::max(1, std::min(usable.width / stepWidth, usable.height / stepHeight));
  const int width = stepWidth * steps, height = stepHeight * steps;
  return {usable.x + (usable.width - width) / 2, usable.y + (usable.height - height) / 2, width, height};
}

}  // namespace host
