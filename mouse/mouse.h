#pragma once
// The program's eight calls to the mouse driver. Each issues one or two driver requests and
// writes the answers into the caller's variables; none keeps state, checks or waits.
#include <cstdint>

namespace mouse {

void MouseReset(int16_t& buttons);  // 0 when no mouse is available
void MouseShowCursor();
void MouseHideCursor();
void MouseGetPosition(int16_t& x, int16_t& y);
void MouseSetPosition(int16_t x, int16_t y);
void MouseSetLimits(int16_t minX, int16_t minY, int16_t maxX, int16_t maxY);
void MouseGetPressCounts(int16_t& left, int16_t& right);  // each query resets the counts
void MouseGetButtonState(int16_t& left, int16_t& right);  // -1 while down, else 0

}  // namespace mouse
