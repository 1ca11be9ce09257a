#pragma once
// Straight lines and axis-parallel rectangles, outlined or filled, clipped to the screen.
#include <cstdint>

#include "screen/arguments.h"

namespace screen {

void DrawLine(Int16Arg x1, Int16Arg y1, Int16Arg x2, Int16Arg y2, Int16Arg colour);
void DrawBox(Int16Arg x1, Int16Arg y1, Int16Arg x2, Int16Arg y2, Int16Arg colour);
void FillBox(Int16Arg x1, Int16Arg y1, Int16Arg x2, Int16Arg y2, Int16Arg colour);

// The colour number that a drawing service draws in: -1 is the text colour; in the 16-colour
// mode a value above 15 is 15, in the 256-colour mode the low 8 bits count. The drawing
// macros take it over as their colour.
uint8_t DrawingColour(int16_t colour);

// Traces the line from (x1, y1) to (x2, y2) in `colour`, clipped, without touching the state.
void TraceLine(int x1, int y1, int x2, int y2, uint8_t colour);

}  // namespace screen
