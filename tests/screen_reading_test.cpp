// The page's reading of the screen: which screen the program shows, its words as a user reads
// them (the moving message line left out), and the workbench's colour list.
#include "host/screen_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pc/fonts.h"
#include "tests/support/replay_run.h"

namespace {

using host::Screen;
using testing_support::Frame;
using testing_support::RunScript;

// The readout's words, a line each.
std::vector<std::string> Lines(const pc::Video& video, Screen screen) {
  std::vector<std::string> lines;
  const std::string words = host::ReadoutWords(video, screen);
  for (size_t at = 0, end; (end = words.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(words.substr(at, end - at));
  return lines;
}

// Video memory holding what a shot saw.
pc::Video VideoOf(const Frame& frame) {
  pc::Video video;
  video.SetMode(frame.width == 320 ? pc::VideoMode::Graphics320x200 : pc::VideoMode::Graphics640x480);
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) video.Set(x, y, frame.at(x, y));
  return video;
}

// Yellow, Violet, Red and Gold picked in the middle of their swatches, then Q.
constexpr const char* kReading =
    "wait 1s\nshot title\nkey x\nwait 500ms\nshot start\nwait 2s\nshot workbench\n"
    "mouse 85 141\nclick left\nwait 300ms\nmouse 85 189\nclick left\nwait 300ms\n"
    "mouse 85 109\nclick left\nwait 300ms\nmouse 85 237\nclick left\nwait 300ms\nshot reading\n"
    "key q\nwait 2s\nshot farewell\n";

class ScreenReading : public testing::Test {
 protected:
  static void SetUpTestSuite() { run_ = new testing_support::ReplayRun(RunScript(kReading)); }
  static void TearDownTestSuite() { delete run_; }
  static pc::Video Shot(const std::string& name) { return VideoOf(run_->shot(name)); }
  static testing_support::ReplayRun* run_;
};

testing_support::ReplayRun* ScreenReading::run_ = nullptr;

TEST_F(ScreenReading, TellsEachScreen) {
  EXPECT_EQ(host::ShownScreen(pc::Video()), Screen::None);
  const std::pair<const char*, Screen> cases[] = {{"title", Screen::Title},
                                                  {"start", Screen::StartUp},
                                                  {"workbench", Screen::Workbench},
                                                  {"reading", Screen::Workbench},
                                                  {"farewell", Screen::Farewell}};
  for (const auto& [shot, screen] : cases) EXPECT_EQ(host::ShownScreen(Shot(shot)), screen) << shot;
}

TEST_F(ScreenReading, ReadsTheResultLinesAndTheActionOfAReading) {
  const pc::Video video = Shot("reading");
  EXPECT_EQ(Lines(video, Screen::Workbench),
            (std::vector<std::string>{"1st Significant Color = Yellow (4)", "2nd Significant Color = Violet (7)",
                                      "Multiplier Color = Red (X 100)", "Tolerance Color = Gold",
                                      "Resistor Value = 4700\u03a9", "Tolerance Rating = \u00b1 5%",
                                      "Current action--->Press right button to check value of another resistor"}));
}

TEST_F(ScreenReading, ReadsTheWordsOfTheOtherScreens) {
  const std::vector<std::string> title = Lines(Shot("title"), Screen::Title);
  ASSERT_EQ(title.size(), 3u);  // the notice line, then these two over the tunnel
  EXPECT_EQ(title[1], "K O R V E L v1.5");
  EXPECT_EQ(title[2], "Press any key to continue");
  EXPECT_EQ(Lines(Shot("start"), Screen::StartUp), std::vector<std::string>{"A mouse with 2 buttons was detected."});
  // The line show above and the message line below are left out. The inner frame's right edge
  // runs through the cell of the thanks' full stop, which stands whole beside it.
  EXPECT_EQ(
      Lines(Shot("farewell"), Screen::Farewell),
      (std::vector<std::string>{"\"M I R A D E N  F A N T A S Y\"", "Thanks for using KORVEL, hope you enjoyed it.",
                                "Please support your local BBS...DONATE!!",
                                "Press [Q] to quit, [C] to clear display, [S] for slower, [F] for faster",
                                "(or just watch the show for awhile)"}));
}

TEST_F(ScreenReading, CellsThatAreNoTextReadAsTheMarkGiven) {
  // Row 25 of the workbench: the frames at both edges, the label from column 20.
  const std::string row = host::ReadTextRow(Shot("workbench"), 25, 1, 45, '#');
  EXPECT_EQ(row.front(), '#');
  EXPECT_EQ(row.substr(19), "1st Significant Color =   ");
}

// A cell of row 1, column 1 with character `code` drawn in colour 15 and a line of colour 4
// over column `lineColumn` of its pixels (-1: none) or over its bottom pixel row.
pc::Video CellWith(uint8_t code, int lineColumn, bool bottomRow = false) {
  pc::Video video;
  video.SetMode(pc::VideoMode::Graphics640x480);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      if (pc::kFont8x8[code][y] & (0x80 >> x)) video.Set(x, y, 15);
      if (x == lineColumn || (bottomRow && y == 7)) video.Set(x, y, 4);
    }
  return video;
}

TEST(CrossedCells, ReadTheGlyphStillWholeBesideTheLine) {
  struct Case {
    uint8_t code;
    int lineColumn;
    bool bottomRow;
    char reads;  // '#': no character
  };
  const Case cases[] = {
      {'.', -1, false, '.'}, {'.', 7, false, '.'}, {'.', 0, false, '.'},
      {'K', 7, false, 'K'},  {'K', 0, false, '#'},  // the line covers the K's own stem: it is no longer whole
      {'-', 7, false, '-'},  {'.', -1, true, '.'}, {'K', -1, true, 'K'},
      {' ', 7, false, '#'},  // the line alone is a frame, no character
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::ReadTextRow(CellWith(c.code, c.lineColumn, c.bottomRow), 1, 1, 1, '#'), std::string(1, c.reads))
        << "'" << char(c.code) << "' crossed at column " << c.lineColumn;
}

TEST_F(ScreenReading, ReadsTheColourListWithItsSwatches) {
  const std::vector<host::ColourEntry> expected = {
      {"Black", "#000000"}, {"Brown", "#aa5500"},  {"Red", "#aa0000"},    {"Orange", "#ff5555"}, {"Yellow", "#ffff55"},
      {"Green", "#00aa00"}, {"Blue", "#0000aa"},   {"Violet", "#aa00aa"}, {"Gray", "#555555"},   {"White", "#ffffff"},
      {"Gold", "#ffff55"},  {"Silver", "#aaaaaa"}, {"None", "#55ffff"}};
  EXPECT_EQ(host::ReadColourList(Shot("workbench")), expected);
  EXPECT_TRUE(host::ReadColourList(Shot("title")).empty());
}

TEST_F(ScreenReading, TellsThePageOfChangesAlone) {
  struct Step {
    const char* shot;
    bool words, colours;
  };
  // The colour list is told when a workbench appears, and only if it differs from the last.
  const Step steps[] = {{"title", true, false},    {"title", false, false},   {"start", true, false},
                        {"workbench", true, true}, {"reading", true, false},  {"reading", false, false},
                        {"farewell", true, false}, {"workbench", true, false}};
  host::Readout readout;
  for (const Step& step : steps) {
    const host::Readout::Changes changes = readout.Update(Shot(step.shot));
    EXPECT_EQ(changes.words, step.words) << step.shot;
    EXPECT_EQ(changes.colours, step.colours) << step.shot;
  }
  EXPECT_EQ(readout.screen(), Screen::Workbench);
  EXPECT_TRUE(readout.words().starts_with("1st Significant Color =\n2nd Significant Color =\n"));
  EXPECT_TRUE(readout.colours().starts_with("Black\t#000000\nBrown\t#aa5500\n"));
}

// The smallest rectangle holding every pixel that differs between two screens of one mode.
host::Rect Difference(const pc::Video& a, const pc::Video& b) {
  int left = a.width(), top = a.height(), right = -1, bottom = -1;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.Get(x, y) != b.Get(x, y)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  return {left, top, right - left + 1, bottom - top + 1};
}

// A readout kept from frame to frame reads again the cells of the areas it is told changed,
// and takes the rest as it read them: told nothing, it keeps the words it had.
TEST_F(ScreenReading, ReadsAgainTheCellsOfTheChangedAreasAlone) {
  const pc::Video before = Shot("workbench"), after = Shot("reading");
  const host::Rect changed = Difference(before, after);
  const std::string wordsBefore = host::ReadoutWords(before, Screen::Workbench);
  const std::string wordsAfter = host::ReadoutWords(after, Screen::Workbench);
  ASSERT_NE(wordsBefore, wordsAfter);
  // The area's cells told by a line one pixel thick through the middle of each row or column
  // of them: a cell changed in part is read again whole.
  constexpr int kCell = 8, kMiddle = 3;
  std::vector<host::Rect> rows, columns;
  for (int y = changed.y / kCell * kCell + kMiddle; y < changed.y + changed.height; y += kCell)
    rows.push_back({changed.x, y, changed.width, 1});
  for (int x = changed.x / kCell * kCell + kMiddle; x < changed.x + changed.width; x += kCell)
    columns.push_back({x, changed.y, 1, changed.height});
  struct Case {
    const char* what;
    std::vector<host::Rect> areas;
    const std::string& words;
  };
  const Case cases[] = {
      {"the area that changed", {changed}, wordsAfter},
      {"a line through each row of its cells", rows, wordsAfter},
      {"a line through each column of its cells", columns, wordsAfter},
      {"no area", {}, wordsBefore},
  };
  for (const Case& c : cases) {
    host::Readout readout;
    readout.UpdateChanged(before);
    readout.Changed(c.areas);
    EXPECT_EQ(readout.UpdateChanged(after).words, c.words != wordsBefore) << c.what;
    EXPECT_EQ(readout.words(), c.words) << c.what;
  }
  host::Readout readout;  // Update reads the whole screen, whatever it was told
  readout.UpdateChanged(before);
  readout.Update(after);
  EXPECT_EQ(readout.words(), wordsAfter);
}

}  // namespace
