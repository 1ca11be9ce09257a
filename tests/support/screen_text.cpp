/*
 * Turns pixels back into characters by reducing each cell to a bit pattern and one colour, then
 * searching the font for the same pattern. ReadText and ReadColour go cell by cell through
 * ReadCell and differ in how they treat its special results.
 */
#include "tests/support/screen_text.h"

#include "pc/fonts.h"

namespace testing_support {

namespace {

const uint8_t* Glyph(int code, int cellHeight) { return cellHeight == 8 ? pc::kFont8x8[code] : pc::kFont8x16[code]; }

}  // namespace

Cell ReadCell(const Frame& frame, int row, int column, int cellHeight) {
  const int x0 = (column - 1) * 8, y0 = (row - 1) * cellHeight;
  uint8_t bits[16] = {};
  int colour = -1;
  for (int y = 0; y < cellHeight; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint8_t c = frame.at(x0 + x, y0 + y);
      if (c == 0) continue;
      // Colour 0 is background; a second dot colour makes the cell unreadable, so it gets the
      // mixed mark -2 at once.
      if (colour != -1 && colour != c) return {'\0', -2};
      colour = c;
      bits[y] |= uint8_t(0x80 >> x);
    }
  // A cell without dots reads as a blank; otherwise the first glyph with exactly these dots.
  if (colour == -1) return {' ', -1};
  for (int code = 1; code < 256; ++code) {
    bool same = true;
    for (int y = 0; y < cellHeight && same; ++y) same = Glyph(code, cellHeight)[y] == bits[y];
    if (same) return {char(code), colour};
  }
  return {'\0', colour};
}

std::string ReadText(const Frame& frame, int row, int column, int length, int cellHeight) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    const Cell cell = ReadCell(frame, row, column + i, cellHeight);
    text += cell.character ? cell.character : '?';
  }
  return text;
}

int ReadColour(const Frame& frame, int row, int column, int length, int cellHeight) {
  int colour = -1;
  for (int i = 0; i < length; ++i) {
    const int c = ReadCell(frame, row, column + i, cellHeight).colour;
    // Blanks have no colour to compare, so cells of 2, -1 and 2 still give 2.
    if (c == -1) continue;
    if (c == -2 || (colour != -1 && colour != c)) return -2;
    colour = c;
  }
  return colour;
}

}  // namespace testing_support
