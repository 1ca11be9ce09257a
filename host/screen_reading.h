#pragma once
// What the program has put on its screen, read back from video memory as a user reads it:
// each 8x8 cell matched against the PC's font, which screen that makes, the lines every host's
// readout gives, and the workbench's colour list.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "pc/video.h"

namespace host {

enum class Screen { None = 0, Title = 1, StartUp = 2, Workbench = 3, Farewell = 4 };

// The characters of text row `row`, columns `first` to `last` (all from 1), in UTF-8: a cell
// that holds one glyph of the 8x8 font in one colour on black reads as that character, a
// black cell as a blank, and any other cell (a picture, a frame) as `unreadable`.
std::string ReadTextRow(const pc::Video& video, int row, int first, int last, char unreadable = '\0');

// The pixel rows, first and last, of the moving message line's text.
std::pair<int, int> MessageLineRows();

// Which screen the program shows, told by its mode and layout.
Screen ShownScreen(const pc::Video& video);

// The screen's words, top to bottom, each line ended by a line feed: the runs of readable
// cells of each row that hold a letter or a digit, blanks trimmed. On the workbench the result
// lines and the current action; on the farewell screen the rows below the line show; the
// moving message line never.
std::string ReadoutWords(const pc::Video& video, Screen screen);

// The workbench's colour list, entry by entry: its name as the list prints it, without the
// dash, and its swatch's colour as "#rrggbb".
struct ColourEntry {
  std::string name, colour;
  bool operator==(const ColourEntry&) const = default;
};
std::vector<ColourEntry> ReadColourList(const pc::Video& video);

// One 8x8 cell as read: the character it shows, if any, and the colour of its dots.
struct CellReading {
  std::optional<uint8_t> character;
  int colour = -1;  // of its dots; -1 without any
};

// What a host's readout (and the page's colour buttons) show, kept from one reading of the
// screen to the next, so that the host hears of what changed alone.
class Readout {
 public:
  struct Changes {
    bool words = false;    // the screen, or its words
    bool colours = false;  // the colour list, newly read on a workbench
  };
  // Reads the whole screen afresh.
  Changes Update(const pc::Video& video);
  // Video memory changed within `areas` (the mode's pixels) since the last reading: their
  // cells are read again at the next UpdateChanged.
  void Changed(std::span<const Rect> areas);
  // As Update, reading again only the cells that changed (all of them after a new mode) and
  // taking the others as last read: a glyph search per cell costs more than a frame's change.
  Changes UpdateChanged(const pc::Video& video);

  Screen screen() const { return screen_; }
  // The words, each line ended by a line feed.
  const std::string& words() const { return words_; }
  // The colour list, an entry a line: its name and its colour, a tab between them.
  const std::string& colours() const { return colours_; }

 private:
  // The cell at text row `row`, column `column` (from 1), as last read.
  const CellReading& Cell(const pc::Video& video, int row, int column);

  Screen screen_ = Screen::None;
  std::string words_, colours_;
  // The cells of the screen last read, row by row; empty where not read since they changed.
  std::vector<std::optional<CellReading>> cells_;
  pc::VideoMode cellsMode_ = pc::VideoMode::Text80x25;
  int cellColumns_ = 0;
};

// Where the cursor goes to pick colour list entry `entry` (from 1): the middle of its swatch
// under the point that the workbench reads.
Point SwatchPickPoint(int entry);

}  // namespace host
