#pragma once
// Points, sizes and rectangles in pixels, and the picture every host shows.
#include <string>

namespace host {

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

// A rectangle by its top-left pixel and its size; empty when either side has no pixels.
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
  bool empty() const { return width <= 0 || height <= 0; }
};

// The picture every mode fills: a 4:3 screen, as the window, the GIF and the page show it.
inline constexpr Size kPictureSize{640, 480};

// "640x480".
inline std::string SizeText(Size size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

}  // namespace host
