#pragma once
// Printing a text at a place of the text grid in a colour, as every screen of the program does.
#include "screen/display.h"

namespace app {

inline void PrintAt(int16_t row, int16_t column, int16_t colour, const screen::Text& text, screen::LineEnd lineEnd) {
  screen::LocateText(row, column);
  screen::SetTextColour(colour);
  screen::PrintText(text, lineEnd);
}

}  // namespace app
