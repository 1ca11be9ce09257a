#pragma once
// The mouse driver's default graphics cursor, the classic arrow: every host draws it over
// the frame at the driver's position while the cursor is shown, never into video memory.
// 'X' is a black pixel, '.' a white one, anything else leaves the screen as it is; the hot
// spot, the driver's position, is the top left pixel.
#include <array>
#include <string_view>

namespace host {

inline constexpr int kCursorWidth = 16;
inline constexpr std::array<std::string_view, 16> kCursorArrow = {
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.....XXXXX",
    "X..X..X",
    "X.X X..X",
    "XX  X..X",
    "     X..X",
    "     X..X",
    "      XXXX",
};

}  // namespace host
