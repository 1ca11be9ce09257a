/*
 * Each output call turns text into pixel cells at a cursor kept in the shared display state, which
 * the mode and grid calls set up. Printing goes character by character, and moving past the last
 * line of the window scrolls it. The window leaves out the bottom text row, which is reached only
 * by placing the cursor there.
 */
#include "screen/display.h"

#include <span>

#include "pc/fonts.h"
#include "screen/errors.h"
#include "screen/service_state.h"

namespace screen {

namespace {

pc::Video& VideoMemory() { return pc::Current().video; }

void UseGrid(DisplayState& d, TextGrid grid) {
  d.grid = grid;
  d.windowBottom = int16_t(grid.rows - 1);
  d.cursorRow = 1;
  d.cursorColumn = 1;
}

// A mode switch, a grid change and a clear put the pen in the middle of the screen and
// forget the drawing-macro settings.
void ResetGraphics(DisplayState& d) {
  d.lastPoint = {int16_t(d.pixelWidth / 2), int16_t(d.pixelHeight / 2)};
  d.macroColour = d.textColour;
  d.macroScale = 0;
  d.macroAngle = 0;
}

// With 16-pixel cells and a window bottom of 29, pixel rows 16 to 463 move up by 16 and rows 448
// to 463 are blanked; the bottom text row, from 464 on, stays as it is.
void ScrollWindowUp(const DisplayState& d) {
  const int cell = d.grid.cellHeight;
  const int bottomRowTop = (d.windowBottom - 1) * cell;
  if (d.windowBottom > 1) VideoMemory().MoveRowsUp(cell, bottomRowTop + cell - 1, cell);
  VideoMemory().FillRows(bottomRowTop, bottomRowTop + cell - 1, 0);
}

void EndLine(DisplayState& d) {
  d.cursorColumn = 1;
  if (d.cursorRow < d.windowBottom) {
    ++d.cursorRow;
    return;
  }
  // A cursor on the bottom text row also comes here, so ending a line there scrolls the window and
  // moves the cursor back into it.
  ScrollWindowUp(d);
  d.cursorRow = d.windowBottom;
}

void DrawCharacter(const DisplayState& d, uint8_t code) {
  const std::span<const uint8_t> glyph = d.grid.cellHeight == 8 ? std::span<const uint8_t>(pc::kFont8x8[code])
                                                                : std::span<const uint8_t>(pc::kFont8x16[code]);
  VideoMemory().SetCell((d.cursorColumn - 1) * 8, (d.cursorRow - 1) * d.grid.cellHeight, glyph, uint8_t(d.textColour));
}

void WriteCharacter(DisplayState& d, uint8_t code) {
  // The wrap waits for the next character: filling column 80 leaves the cursor at 81, so a line
  // end that follows advances one row, not two.
  if (d.cursorColumn == d.grid.columns + 1) EndLine(d);
  DrawCharacter(d, code);
  ++d.cursorColumn;
}

void Print(const Text& text, LineEnd lineEnd) {
  DisplayState& d = Display();
  const int room = d.grid.columns - d.cursorColumn + 1;
  // A text that does not fit starts on a new line: at column 75 of 80 there is room for 6, so 7
  // characters move down whole. From column 1, a longer text wraps by character.
  if (int(text.size()) > room && d.cursorColumn > 1) EndLine(d);
  for (const char c : text) WriteCharacter(d, uint8_t(c));
  if (lineEnd == LineEnd::Yes) EndLine(d);
}

}  // namespace

void SetScreenMode(int16_t mode) {
  ChargeService();
  if (mode != 12 && mode != 13) Fail(Error::IllegalFunctionCall);
  DisplayState& d = Display();
  if (mode == d.mode) return;
  const bool large = mode == 12;
  pc::Current().SetVideoMode(large ? pc::VideoMode::Graphics640x480 : pc::VideoMode::Graphics320x200);
  d.mode = mode;
  d.pixelWidth = large ? 640 : 320;
  d.pixelHeight = large ? 480 : 200;
  d.maxColour = large ? 15 : 255;
  UseGrid(d, large ? TextGrid{80, 30, 16} : TextGrid{40, 25, 8});
  // Must precede the reset, which copies the text colour into the macro colour.
  d.textColour = 15;
  ResetGraphics(d);
}

void SetTextGrid(int16_t columns, int16_t rows) {
  ChargeService();
  DisplayState& d = Display();
  // Asking for the current grid succeeds in either mode and keeps the cursor and pen.
  if (columns == d.grid.columns && rows == d.grid.rows) return;
  if (d.mode != 12 || columns != 80 || (rows != 30 && rows != 60)) Fail(Error::IllegalFunctionCall);
  pc::Pc& pc = pc::Current();
  pc.SetVideoMode(pc::VideoMode::Graphics640x480);
  if (rows == 60) pc.LoadFont8x8With60Rows();
  UseGrid(d, TextGrid{columns, rows, int16_t(rows == 60 ? 8 : 16)});
  ResetGraphics(d);
}

void ClearScreen() {
  ChargeService();
  DisplayState& d = Display();
  VideoMemory().FillRows(0, d.pixelHeight - 1, 0);
  ResetGraphics(d);
  d.cursorRow = 1;
  d.cursorColumn = 1;
}

void SetTextColour(int16_t colour) {
  ChargeService();
  DisplayState& d = Display();
  if (colour < 0 || colour > d.maxColour) Fail(Error::IllegalFunctionCall);
  d.textColour = colour;
}

void LocateText(int16_t row, int16_t column) {
  ChargeService();
  DisplayState& d = Display();
  const bool rowOk = (row >= 1 && row <= d.windowBottom) || row == d.grid.rows;
  if (!rowOk || column < 1 || column > d.grid.columns) Fail(Error::IllegalFunctionCall);
  d.cursorRow = row;
  d.cursorColumn = column;
}

void PrintText(const Text& text, LineEnd lineEnd) {
  ChargeService();
  Print(text, lineEnd);
}

void PrintNumber(int16_t value) {
  ChargeService();
  // Widened to int first, so -32768 gives 32768.
  const int magnitude = value < 0 ? -int(value) : int(value);
  Text text(1, value < 0 ? '-' : ' ');
  text += std::to_string(magnitude);
  text += ' ';
  Print(text, LineEnd::No);
}

}  // namespace screen
