#pragma once
// The program's calls to the mouse driver. Each issues one or two driver requests and writes
// the answers into the caller's variables; none keeps state, checks or waits.
#include <cstdint>

namespace mouse {

void Reset(int16_t& buttons);  // 0 when no mouse is available
void ShowCursor();
void HideCursor();
void GetPosition(int16_t& x, int16_t& y);
void SetLimits(int16_t minX, int16_t minY, int16_t maxX, int16_t maxY);
void GetPressCounts(int16_t& left, int16_t& right);  // each query resets the counts

}  // namespace mouse
