#pragma once
// Where everything stands on the workbench, for the drawing, the prompt and the band
// handlers alike. Text rows and columns count from 1 on the 80x60 grid; pixels from 0.
#include <cstdint>

namespace app {

// The colour list: entry k (1 to 13) has its name at text row 8 + 2k, column 3, its label
// ("(0)" to "(9)") at column 13, and its swatch over pixel rows 52 + 16k to 67 + 16k at
// pixel columns 82 to 90.
constexpr int kColourEntries = 13;
constexpr int kGoldEntry = 11;  // Gold shares colour 14 with Yellow (entry 5)
constexpr int16_t kEntryNameColumn = 3, kEntryLabelColumn = 13;
constexpr int kSwatchLeft = 82, kSwatchRight = 90;

constexpr int16_t NameRow(int entry) { return int16_t(8 + 2 * entry); }
constexpr int SwatchTop(int entry) { return 52 + 16 * entry; }
constexpr int SwatchBottom(int entry) { return 67 + 16 * entry; }

// The cursor is held on the swatch strip: at pixel column 85, from row 75 to row 267. A pick
// takes the colour of the pixel kPickOffset to the left of and above it.
constexpr int16_t kCursorColumn = 85, kCursorTop = 75, kCursorBottom = 267;
constexpr int16_t kPickOffset = 2;

// The outline of the resistor picture: the fills of its areas stop at this colour.
constexpr int16_t kOutlineColour = 8;
// A point inside each band of the picture, where a pick paints the band (pixel row 127).
constexpr int16_t kBandFillRow = 127;
constexpr int16_t kBandFillColumns[] = {256, 287, 315, 437};

// The result lines: their labels in text rows 25 to 30, the longest from column 20, what was
// read from column 44. Band b (1 to 4) is named in row 24 + b, the value in row 29, the
// tolerance in row 30.
constexpr int16_t kFirstBandRow = 25;
constexpr int16_t kLongestLabelColumn = 20;
constexpr int16_t kValueRow = 29, kToleranceRow = 30;
constexpr int16_t kResultColumn = 44;

// The prompt line: "Current action--->" at column 4, then the prompt itself from column 22.
constexpr int16_t kPromptRow = 40, kActionColumn = 4, kPromptColumn = 22;
constexpr int16_t kPromptColour = 14;

// Labels and the colour names' band labels are drawn in this colour.
constexpr int16_t kLabelColour = 2;

}  // namespace app
