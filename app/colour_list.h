#pragma once
// Where the colour list stands on the workbench: entry k (1 to 13) has its name at text row
// 8 + 2k and its swatch over pixel rows 52 + 16k to 67 + 16k, at pixel columns 82 to 90.

namespace app {

constexpr int kColourEntries = 13;
constexpr int kGoldEntry = 11;  // Gold shares colour 14 with Yellow (entry 5)

constexpr int kSwatchLeft = 82, kSwatchRight = 90;

constexpr int NameRow(int entry) { return 8 + 2 * entry; }
constexpr int SwatchTop(int entry) { return 52 + 16 * entry; }
constexpr int SwatchBottom(int entry) { return 67 + 16 * entry; }

}  // namespace app
