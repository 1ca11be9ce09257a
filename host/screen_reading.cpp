#include "host/screen_reading.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <optional>

#include "app/message_line.h"
#include "app/workbench_layout.h"
#include "host/frame.h"
#include "host/keys.h"
#include "host/number_text.h"
#include "pc/fonts.h"

namespace host {

namespace {

constexpr int kCell = 8;  // every mode the program draws text in has 8x8 cells

// The dots of each character of the font, eight rows of eight bits.
const std::array<uint64_t, 256>& DotsOfCharacters() {
  static const std::array<uint64_t, 256> dots = [] {
    std::array<uint64_t, 256> all{};
    for (int code = 0; code < 256; ++code)
      for (int y = 0; y < kCell; ++y) all[size_t(code)] = all[size_t(code)] << 8 | pc::kFont8x8[code][y];
    return all;
  }();
  return dots;
}

// The first printable character with these dots (a blank is character 32); the control
// characters' pictures and character 127's are taken for no character.
std::optional<uint8_t> CharacterOf(uint64_t dots) {
  const std::array<uint64_t, 256>& characters = DotsOfCharacters();
  for (int code = 32; code < 256; ++code)
    if (code != 127 && characters[size_t(code)] == dots) return uint8_t(code);
  return std::nullopt;
}

// "#rrggbb" of a palette entry.
std::string CssColour(const pc::Levels& level) {
  std::string text = "#";
  for (const uint8_t channel : {LevelTo8Bit(level.r), LevelTo8Bit(level.g), LevelTo8Bit(level.b)})
    text += HexText(channel, 2);
  return text;
}

// The dots of each colour in a cell, one bit a pixel from the top left; at most two colours.
struct CellDots {
  std::array<uint64_t, 2> dots{};
  std::array<int, 2> colours{-1, -1};
  bool moreColours = false;
};

CellDots DotsOfCell(const pc::Video& video, int x0, int y0) {
  CellDots cell;
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      const uint8_t c = video.Get(x0 + x, y0 + y);
      const uint64_t bit = uint64_t(1) << (63 - (y * kCell + x));
      if (c == 0) continue;
      size_t at = cell.colours[0] < 0 || cell.colours[0] == c ? 0 : 1;
      if (at == 1 && cell.colours[1] >= 0 && cell.colours[1] != c) {
        cell.moreColours = true;
        continue;
      }
      cell.colours[at] = c;
      cell.dots[at] |= bit;
    }
  return cell;
}

// Whether `dots` are whole columns or whole rows of the cell alone: a frame's line across it.
bool IsLineAcross(uint64_t dots) {
  constexpr uint64_t kColumn = 0x8080808080808080u, kRow = 0xff00000000000000u;
  uint64_t columns = 0, rows = 0;
  for (int i = 0; i < kCell; ++i) {
    if ((dots & (kColumn >> i)) == (kColumn >> i)) columns |= kColumn >> i;
    if ((dots & (kRow >> (kCell * i))) == (kRow >> (kCell * i))) rows |= kRow >> (kCell * i);
  }
  return dots != 0 && (dots == columns || dots == rows);
}

// A cell is text when its dots are of one colour on black and make a glyph of the font, or
// when a frame's line of another colour crosses it and the glyph beside the line is whole,
// its dots all of the glyph's (the farewell's last full stop lies beside the inner frame's
// right edge).
CellReading ReadCell(const pc::Video& video, int row, int column) {
  const int x0 = (column - 1) * kCell, y0 = (row - 1) * kCell;
  if (x0 < 0 || y0 < 0 || x0 + kCell > video.width() || y0 + kCell > video.height()) return {};
  const CellDots cell = DotsOfCell(video, x0, y0);
  if (cell.moreColours) return {};
  if (cell.colours[1] >= 0) {
    // The glyph is no line itself: two frames crossing make no character.
    for (const auto& [line, glyph] : {std::pair{0, 1}, std::pair{1, 0}})
      if (IsLineAcross(cell.dots[size_t(line)]) && !IsLineAcross(cell.dots[size_t(glyph)]))
        if (const std::optional<uint8_t> character = CharacterOf(cell.dots[size_t(glyph)]))
          return {*character, cell.colours[size_t(glyph)]};
    return {};
  }
  if (cell.dots[0] == ~uint64_t(0)) return {};  // a solid block is taken for a picture
  const std::optional<uint8_t> character = CharacterOf(cell.dots[0]);
  if (!character) return {};
  return {*character, cell.colours[0]};
}

// Appends code page 437 character `code` in UTF-8 (all of them lie below U+10000).
void AppendCharacter(std::string& text, uint8_t code) {
  const char32_t c = Cp437Character(code);
  if (c < 0x80) {
    text += char(c);
  } else if (c < 0x800) {
    text += char(0xc0 | (c >> 6));
    text += char(0x80 | (c & 0x3f));
  } else {
    text += char(0xe0 | (c >> 12));
    text += char(0x80 | ((c >> 6) & 0x3f));
    text += char(0x80 | (c & 0x3f));
  }
}

// Reads the cell at text row `row`, column `column` (from 1): from video memory, or as a
// Readout last read it.
using CellReader = std::function<CellReading(int row, int column)>;

// Adds to `words` the runs of readable cells of `row`, from column `first` on, that hold a
// letter or a digit, blanks trimmed, each ended by a line feed.
void AddRowWords(const pc::Video& video, const CellReader& read, int row, std::string& words, int first = 1) {
  std::string run;
  bool word = false;
  const auto endRun = [&] {
    if (word) words.append(run, 0, run.find_last_not_of(' ') + 1) += '\n';
    run.clear();
    word = false;
  };
  for (int column = first; column <= video.width() / kCell; ++column) {
    const CellReading cell = read(row, column);
    if (!cell.character) {
      endRun();
    } else if (!run.empty() || *cell.character != ' ') {
      AppendCharacter(run, *cell.character);
      word = word || std::isalnum(*cell.character);
    }
  }
  endRun();
}

// The line show's frame runs down the screen's left edge from its top-left pixel: the rows
// below it are the farewell screen's words.
int FirstRowBelowShow(const pc::Video& video) {
  int bottom = 0;
  while (bottom + 1 < video.height() && video.Get(0, bottom + 1) != 0) ++bottom;
  return bottom / kCell + 2;
}

// ReadoutWords, its cells read by `read`.
std::string WordsOf(const pc::Video& video, Screen screen, const CellReader& read) {
  std::string words;
  const int rows = video.height() / kCell;
  switch (screen) {
    case Screen::None:
      break;
    case Screen::Workbench:
      for (int row = app::kFirstBandRow; row <= app::kToleranceRow; ++row)
        AddRowWords(video, read, row, words, app::kLongestLabelColumn);
      AddRowWords(video, read, app::kPromptRow, words);
      break;
    case Screen::Farewell:
      for (int row = FirstRowBelowShow(video); row < app::kMessageRow; ++row) AddRowWords(video, read, row, words);
      break;
    case Screen::Title:
    case Screen::StartUp:
      for (int row = 1; row <= rows; ++row) AddRowWords(video, read, row, words);
      break;
  }
  return words;
}

}  // namespace

std::string ReadTextRow(const pc::Video& video, int row, int first, int last, char unreadable) {
  std::string text;
  for (int column = first; column <= last; ++column) {
    const CellReading cell = ReadCell(video, row, column);
    if (cell.character)
      AppendCharacter(text, *cell.character);
    else
      text += unreadable;
  }
  return text;
}

std::pair<int, int> MessageLineRows() { return {(app::kMessageRow - 1) * kCell, app::kMessageRow * kCell - 1}; }

Screen ShownScreen(const pc::Video& video) {
  switch (video.mode()) {
    case pc::VideoMode::Graphics320x200:
      return Screen::Title;
    case pc::VideoMode::Graphics640x480:
      if (ReadCell(video, app::kPromptRow, app::kActionColumn).colour == app::kLabelColour) return Screen::Workbench;
      return video.Get(0, 0) != 0 ? Screen::Farewell : Screen::StartUp;
    default:
      return Screen::None;
  }
}

std::string ReadoutWords(const pc::Video& video, Screen screen) {
  return WordsOf(video, screen, [&](int row, int column) { return ReadCell(video, row, column); });
}

std::vector<ColourEntry> ReadColourList(const pc::Video& video) {
  std::vector<ColourEntry> entries;
  if (video.mode() != pc::VideoMode::Graphics640x480) return entries;
  for (int entry = 1; entry <= app::kColourEntries; ++entry) {
    const int row = app::NameRow(entry);
    std::string name = ReadTextRow(video, row, app::kEntryNameColumn, app::kEntryLabelColumn - 1, ' ');
    name.resize(std::min(name.find('-'), name.size()));
    name.resize(name.find_last_not_of(' ') + 1);
    entries.push_back({name, CssColour(video.palette()[video.Get(app::kSwatchLeft, app::SwatchTop(entry))])});
  }
  return entries;
}

Readout::Changes Readout::Update(const pc::Video& video) {
  cells_.clear();
  return UpdateChanged(video);
}

void Readout::Changed(std::span<const Rect> areas) {
  if (cellColumns_ == 0) return;
  const int rows = int(cells_.size()) / cellColumns_;
  for (const Rect& area : areas) {
    if (area.empty()) continue;
    const int top = std::max(area.y / kCell, 0), bottom = std::min((area.y + area.height - 1) / kCell, rows - 1);
    const int left = std::max(area.x / kCell, 0), right = std::min((area.x + area.width - 1) / kCell, cellColumns_ - 1);
    for (int row = top; row <= bottom; ++row) {
      const auto start = cells_.begin() + ptrdiff_t(row) * cellColumns_;
      std::fill(start + left, start + right + 1, std::nullopt);
    }
  }
}

const CellReading& Readout::Cell(const pc::Video& video, int row, int column) {
  static const CellReading kOutside;
  const int rows = cellColumns_ == 0 ? 0 : int(cells_.size()) / cellColumns_;
  if (row < 1 || column < 1 || row > rows || column > cellColumns_) return kOutside;
  std::optional<CellReading>& cell = cells_[size_t(row - 1) * size_t(cellColumns_) + size_t(column - 1)];
  if (!cell) cell = ReadCell(video, row, column);
  return *cell;
}

// The colour list is read when a workbench appears; a later one shows the same list.
Readout::Changes Readout::UpdateChanged(const pc::Video& video) {
  const int columns = video.width() / kCell;
  const size_t cells = size_t(columns) * size_t(video.height() / kCell);
  if (video.mode() != cellsMode_ || columns != cellColumns_ || cells_.size() != cells) {
    cellsMode_ = video.mode();
    cellColumns_ = columns;
    cells_.assign(cells, std::nullopt);
  }
  const Screen shown = ShownScreen(video);
  Changes changes;
  if (shown == Screen::Workbench && screen_ != Screen::Workbench) {
    std::string colours;
    for (const ColourEntry& entry : ReadColourList(video)) colours += entry.name + '\t' + entry.colour + '\n';
    changes.colours = colours != colours_;
    colours_ = std::move(colours);
  }
  std::string words = WordsOf(video, shown, [&](int row, int column) { return Cell(video, row, column); });
  changes.words = shown != screen_ || words != words_;
  screen_ = shown;
  words_ = std::move(words);
  return changes;
}

Point SwatchPickPoint(int entry) {
  return {(app::kSwatchLeft + app::kSwatchRight) / 2 + app::kPickOffset,
          (app::SwatchTop(entry) + app::SwatchBottom(entry)) / 2 + app::kPickOffset};
}

}  // namespace host
