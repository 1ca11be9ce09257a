#pragma once
// Reads the text grid back from the pixels, as a user reads the screen: each character cell
// is matched against the font, giving its character and the colour of its dots.
#include <optional>
#include <string>

#include "tests/support/replay_run.h"

namespace testing_support {

struct Cell {
  char character;  // '\0' when the cell matches no glyph
  int colour;      // the colour of the dots; -1 for a cell without dots
};

// The cell at text row `row`, column `column` (both from 1) of a grid with 8-pixel cells
// (or `cellHeight`).
Cell ReadCell(const Frame& frame, int row, int column, int cellHeight = 8);

// The characters of `length` cells from (row, column); a cell that matches no glyph reads '?'.
std::string ReadText(const Frame& frame, int row, int column, int length, int cellHeight = 8);

// The one colour of the dots of those cells, -1 if none has dots, -2 if they differ.
int ReadColour(const Frame& frame, int row, int column, int length, int cellHeight = 8);

}  // namespace testing_support
