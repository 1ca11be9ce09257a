#pragma once
// The mouse driver's graphics cursor, the classic arrow: every host draws it over the frame
// at the driver's position while the cursor is shown, never into video memory. 'B' is a
// black pixel of the outline, 'W' a white one, anything else leaves the screen as it is; the
// hot spot, the driver's position, is the tip at the top left.
#include <array>
#include <string_view>

namespace host {

// The picture, one row a line.
// clang-format off
inline constexpr std::array<std::string_view, 17> kCursorArrow = {
    "B",
    "BB",
    "BWB",
    "BWWB",
    "BWWWB",
    "BWWWWB",
    "BWWWWWB",
    "BWWWWWWB",
    "BWWWWWWWB",
    "BWWWWWWWWB",
    "BWWWWWBBBBB",
    "BWWBWWB",
    "BWB BWWB",
    "BB  BWWB",
    "B    BWWB",
    "     BWWB",
    "      BB",
};
// clang-format on

// The widest row's width.
inline constexpr int kCursorWidth = [] {
  size_t widest = 0;
  for (const std::string_view row : kCursorArrow) widest = row.size() > widest ? row.size() : widest;
  return int(widest);
}();

}  // namespace host
