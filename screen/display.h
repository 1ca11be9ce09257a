#pragma once
// Screen modes and text output: modes 12 (640x480, 16 colours) and 13 (320x200, 256
// colours), a grid of character cells over the pixels, and printing at a text cursor.
#include <cstdint>

#include "screen/text.h"

namespace screen {

enum class LineEnd : bool { No, Yes };

void SetScreenMode(int16_t mode);
void SetTextGrid(int16_t columns, int16_t rows);
void ClearScreen();
void SetTextColour(int16_t colour);
void LocateText(int16_t row, int16_t column);
void PrintText(const Text& text, LineEnd lineEnd);
void PrintNumber(int16_t value);

}  // namespace screen
