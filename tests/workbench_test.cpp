// The workbench as the user sees it: the screen drawn, colours picked band by band, the
// value and tolerance read, restarts and speed keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_variables.h"
#include "tests/support/expected_screen.h"
#include "tests/support/replay_run.h"
#include "tests/support/screen_text.h"

namespace {

using testing_support::Frame;
using testing_support::ReadColour;
using testing_support::ReadText;
using testing_support::RunScript;

// Colour list entries, in list order.
enum Entry { Black = 1, Brown, Red, Orange, Yellow, Green, Blue, Violet, Gray, White, Gold, Silver, None };

// A cursor row that picks the middle of an entry's swatch (the pick point is two rows up).
int CursorRowOf(int entry) { return std::min(61 + 16 * entry, 267); }

// Past the title and the mouse report: the first workbench cycle is on the screen.
constexpr const char* kToWorkbench = "key x\nwait 2.5s\n";

std::string Click(int cursorY) { return "mouse 85 " + std::to_string(cursorY) + "\nclick left\nwait 300ms\n"; }

std::string Reading(const std::vector<int>& entries) {
  std::string script = kToWorkbench;
  for (int entry : entries) script += Click(CursorRowOf(entry));
  return script + "shot result\n";
}

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// What a row shows from column 44 on.
std::string ResultLine(const Frame& f, int row) { return Trimmed(ReadText(f, row, 44, 36)); }

TEST(Workbench, ReadsYellowVioletRedGold) {
  const auto run = RunScript(Reading({Yellow, Violet, Red, Gold}));
  const Frame& f = run.shot("result");
  EXPECT_EQ(f.at(256, 127), 14);
  EXPECT_EQ(f.at(287, 127), 5);
  EXPECT_EQ(f.at(315, 127), 4);
  EXPECT_EQ(f.at(437, 127), 14);
  EXPECT_EQ(ReadText(f, 25, 44, 7), "Yellow ");
  EXPECT_EQ(ReadColour(f, 25, 44, 7), 14);
  EXPECT_EQ(ReadText(f, 25, 51, 3), "(4)");
  EXPECT_EQ(ReadColour(f, 25, 51, 3), 2);
  EXPECT_EQ(ReadText(f, 26, 44, 10), "Violet (7)");
  EXPECT_EQ(ReadColour(f, 26, 44, 7), 5);
  EXPECT_EQ(ReadText(f, 27, 44, 11), "Red (X 100)");
  EXPECT_EQ(ReadColour(f, 27, 44, 4), 4);
  EXPECT_EQ(ReadColour(f, 27, 48, 7), 2);
  EXPECT_EQ(ResultLine(f, 28), "Gold");
  EXPECT_EQ(ReadColour(f, 28, 44, 4), 14);
  EXPECT_EQ(ResultLine(f, 29), "4700\xea");
  EXPECT_EQ(ReadColour(f, 29, 44, 5), 3);
  EXPECT_EQ(ResultLine(f, 30), "\xf1 5%");
  EXPECT_EQ(ReadColour(f, 30, 44, 4), 14);
  EXPECT_EQ(ReadText(f, 40, 22, 53), "Press right button to check value of another resistor");
  EXPECT_EQ(ReadColour(f, 40, 22, 53), 14);
  EXPECT_EQ(ReadText(f, 40, 4, 18), "Current action--->");
  // One beep per click.
  const size_t beeps = testing_support::EventTimes(run.log, "beep").size();
  EXPECT_EQ(beeps, 4u);
}

struct ReadingCase {
  std::vector<int> entries;
  const char* digit1;
  const char* digit2;
  const char* multiplier;
  const char* tolerance;
  const char* value;  // without the ohm sign
  const char* rating;
  int fourthBand;  // the colour of the fourth band area afterwards
};

// Every row of the three band tables, the divided multipliers and the colours that have no row.
const ReadingCase kReadings[] = {
    {{Brown, Black, Orange, Silver}, "Brown (1)", "Black (0)", "Orange (X 1000)", "Silver", "10 K", "10%", 7},
    {{Yellow, Violet, Gold, Gold}, "Yellow (4)", "Violet (7)", "Gold (\xf6 10)", "Gold", "4.7", "5%", 14},
    {{Yellow, Violet, Silver, None}, "Yellow (4)", "Violet (7)", "Silver (\xf6 100)", "No Color", ".47", "20%", 11},
    {{Red, Red, Brown, Brown}, "Red (2)", "Red (2)", "Brown (X 10)", "No Color", "220", "None", 0},
    {{Orange, Green, Yellow, Red}, "Orange (3)", "Green (5)", "Yellow(X 10,000)", "Red", "350 K", "2%", 4},
    {{Blue, Gray, Green, Yellow}, "Blue (6)", "Gray (8)", "Green (X 100,000)", "Gold", "6800 K", "5%", 14},
    {{White, Black, Blue, Black}, "White (9)", "Black (0)", "Blue (X 1,000,000)", "", "90 M", "None", 0},
    {{Violet, White, Violet, Silver}, "Violet (7)", "White (9)", "Violet (X 10,000,000)", "Silver", "790 M", "10%", 7},
    {{Gray, Red, Gray, None}, "Gray (8)", "Red (2)", "Gray (X 100,000,000)", "No Color", "8200 M", "20%", 11},
    {{Black, Black, Black, White}, "Black (0)", "Black (0)", "Black (X 1)", "No Color", "00.0", "None", 0},
    {{Yellow, Violet, White, Gold}, "Yellow (4)", "Violet (7)", "", "Gold", "47", "5%", 14},
    {{Silver, None, White, Gold}, "", "", "", "Gold", "", "5%", 14},
    {{Gold, Black, Silver, Silver}, "Yellow (4)", "Black (0)", "Silver (\xf6 100)", "Silver", ".4", "10%", 7},
    {{Gray, Red, Gold, Red}, "Gray (8)", "Red (2)", "Gold (\xf6 10)", "Red", "8.199999999999999", "2%", 4},
    {{Black, Brown, Silver, Red}, "Black (0)", "Brown (1)", "Silver (\xf6 100)", "Red", ".01", "2%", 4},
    {{Black, Black, Gold, Red}, "Black (0)", "Black (0)", "Gold (\xf6 10)", "Red", "0", "2%", 4},
    {{None, Red, Orange, Gray}, "", "Red (2)", "Orange (X 1000)", "No Color", "2 K", "None", 0},
};

TEST(Workbench, ReadsEveryRowOfTheBandTables) {
  for (const ReadingCase& c : kReadings) {
    const Frame f = RunScript(Reading(c.entries)).shot("result");
    const std::string what = c.value;
    EXPECT_EQ(ResultLine(f, 25), c.digit1) << what;
    EXPECT_EQ(ResultLine(f, 26), c.digit2) << what;
    EXPECT_EQ(ResultLine(f, 27), c.multiplier) << what;
    EXPECT_EQ(ResultLine(f, 28), c.tolerance) << what;
    EXPECT_EQ(ResultLine(f, 29), what + "\xea");
    EXPECT_EQ(ResultLine(f, 30), std::string("\xf1 ") + c.rating) << what;
    EXPECT_EQ(f.at(437, 127), c.fourthBand) << what;
  }
}

TEST(Workbench, BlackIsNamedInWhiteAsADigitAndInBlackAsATolerance) {
  const Frame f = RunScript(Reading({Black, Brown, Red, Black})).shot("result");
  EXPECT_EQ(ReadColour(f, 25, 44, 6), 15);
  EXPECT_EQ(ReadText(f, 28, 44, 8), "        ");  // "No Color" in colour 0
  EXPECT_EQ(f.at(256, 127), 0);                   // picking Black leaves the band black
}

TEST(Workbench, GrayBandMergesWithTheOutline) {
  const Frame f = RunScript(Reading({Gray})).shot("result");
  for (int x = 249; x <= 267; ++x) EXPECT_EQ(f.at(x, 125), 8) << x;
}

// Gold and Yellow share colour 14: the row the pick point lies on tells them apart.
TEST(Workbench, GoldAndYellowMultipliersByThePickedRow) {
  struct Case {
    int cursorY;
    const char* multiplier;
  };
  const Case cases[] = {{230, "Gold (\xf6 10)"},
                        {239, "Gold (\xf6 10)"},
                        {241, "Gold (\xf6 10)"},
                        {245, "Gold (\xf6 10)"},
                        {134, "Yellow(X 10,000)"},
                        {149, "Yellow(X 10,000)"},
                        {229, ""},
                        {246, "Silver (\xf6 100)"}};
  for (const Case& c : cases) {
    const std::string script = std::string(kToWorkbench) + Click(CursorRowOf(Yellow)) + Click(CursorRowOf(Violet)) +
                               Click(c.cursorY) + "shot result\n";
    EXPECT_EQ(ResultLine(RunScript(script).shot("result"), 27), c.multiplier) << c.cursorY;
  }
}

TEST(Workbench, CursorIsHeldOnTheSwatchStrip) {
  const std::string script = std::string(kToWorkbench) + "mouse 300 10\nclick left\nwait 300ms\nshot top\n" +
                             "mouse 0 479\nclick left\nwait 300ms\nshot bottom\n";
  const auto run = RunScript(script);
  EXPECT_EQ(ResultLine(run.shot("top"), 25), "Black (0)");
  EXPECT_EQ(app::vars.cursorX, 85);
  EXPECT_EQ(app::vars.cursorY, 267);
  EXPECT_EQ(app::vars.pickedColour, 11);  // None, at the bottom limit
}

TEST(Workbench, SeveralPressesBetweenTwoQueriesAreOneClick) {
  const std::string script =
      std::string(kToWorkbench) + "mouse 85 141\nclick left\nclick left\nclick left\nwait 300ms\nshot s\n";
  const Frame f = RunScript(script).shot("s");
  EXPECT_EQ(ResultLine(f, 25), "Yellow (4)");
  EXPECT_EQ(ResultLine(f, 26), "");
  EXPECT_EQ(ReadText(f, 40, 22, 47), "Click left button on color of second band      ");
}

bool SameOutsideMessageLine(const Frame& a, const Frame& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y) {
    if (y >= 464 && y <= 471) continue;
    for (int x = 0; x < a.width; ++x)
      if (a.at(x, y) != b.at(x, y)) return false;
  }
  return true;
}

TEST(Workbench, FifthClickOnlyBeeps) {
  std::string script = Reading({Yellow, Violet, Red, Gold}) + Click(CursorRowOf(Blue)) + "shot after\n";
  const auto run = RunScript(script);
  EXPECT_TRUE(SameOutsideMessageLine(run.shot("result"), run.shot("after")));
  EXPECT_EQ(app::vars.bandStep, 5);
  const size_t beeps = testing_support::EventTimes(run.log, "beep").size();
  EXPECT_EQ(beeps, 5u);
}

TEST(Workbench, RightClickRestartsToTheFirstCyclesScreen) {
  // The first cycle's screen, then a reading, F keys, and a right press together with a left one.
  std::string script =
      std::string(kToWorkbench) + "shot first\n" + Click(CursorRowOf(Red)) + Click(CursorRowOf(Green)) +
      "key f\nkey f\nwait 300ms\npress left\npress right\nrelease left\nrelease right\nwait 300ms\nshot again\n";
  const auto run = RunScript(script);
  EXPECT_TRUE(SameOutsideMessageLine(run.shot("first"), run.shot("again")));
  EXPECT_EQ(app::vars.bandStep, 0);
  EXPECT_EQ(app::vars.delayCount, 100);
  EXPECT_EQ(app::vars.valueText, "");
  // The message line starts again from its 48 leading blanks.
  EXPECT_LT(app::vars.messagePos, 12);
}

TEST(Workbench, RestartsManyTimesWithoutGrowing) {
  std::string script = kToWorkbench;
  for (int i = 0; i < 200; ++i) script += "click right\nwait 100ms\n";
  script += "shot s\n";
  const auto run = RunScript(script);
  EXPECT_EQ(run.lastLine, "running");
  EXPECT_EQ(ReadText(run.shot("s"), 40, 22, 40), "Click left button on color of first band");
}

TEST(Workbench, SpeedKeysStopAtTheirLimitsWithABeep) {
  std::string script = kToWorkbench;
  for (int i = 0; i < 10; ++i) script += "key f\nwait 100ms\n";
  const auto fast = RunScript(script);
  EXPECT_EQ(app::vars.delayCount, 1);
  EXPECT_EQ(fast.log.find("beep"), fast.log.rfind("beep"));  // the tenth F only
  ASSERT_NE(fast.log.find("beep"), std::string::npos);
  for (int i = 0; i < 79; ++i) script += "key S\nwait 500ms\n";
  RunScript(script);
  EXPECT_EQ(app::vars.delayCount, 791);
  RunScript(script + "key s\nwait 1s\n");
  EXPECT_EQ(app::vars.delayCount, 800);
  RunScript(script + "key s\nwait 1s\nkey s\nwait 1s\n");
  EXPECT_EQ(app::vars.delayCount, 800);
}

TEST(Workbench, QDuringTheMousePauseLeavesAtTheFirstPass) {
  const auto run = RunScript("key x\nwait 1s\nkey q\nwait 300ms\nshot s\n");
  const Frame& f = run.shot("s");
  // The inner frame of the farewell screen crosses the cell of the last character.
  EXPECT_EQ(ReadText(f, 30, 20, 44), "Thanks for using KORVEL, hope you enjoyed it");
  EXPECT_EQ(f.at(1, 460), 6);  // the workbench's message frame stays below the farewell screen
  EXPECT_NE(run.log.find("beep"), std::string::npos);
  EXPECT_EQ(app::vars.bandStep, 0);
}

namespace layout {

using testing_support::ExpectedBox;
using testing_support::ExpectedScreen;
using testing_support::ExpectedText;
using testing_support::MatchesExpected;

// The workbench at the start of a cycle as its user sees it, outside the picture of the
// resistor and the moving text of the message line: every text as it reads, every line and
// swatch where it stands.
ExpectedScreen FirstCycle() {
  ExpectedScreen s;
  // The three nested rectangles of the workbench frame, and the one around the help lines.
  for (const ExpectedBox& b : {ExpectedBox{0, 50, 639, 350, 14}, ExpectedBox{3, 53, 636, 347, 4},
                               ExpectedBox{6, 56, 633, 344, 15}, ExpectedBox{0, 389, 639, 410, 6}})
    s.Paint(b);
  // The message frame: two lines along pixel rows 460 and 474, and strokes every third pixel
  // at either end.
  for (const int y : {460, 474}) s.Paint(ExpectedBox{1, y, 638, y, 6});
  for (int x = 1; x <= 124; x += 3) s.Paint(ExpectedBox{x, 460, x, 474, 6});
  for (int x = 515; x <= 638; x += 3) s.Paint(ExpectedBox{x, 460, x, 474, 6});
  const ExpectedText texts[] = {
      {1, 33, 15, "KORVEL v1.5"},
      {5, 16, 4, "Read a 4-band resistor: click its colours band by band"},
      {50, 2, 9, "Left button picks colors - Right button restarts program - Q key exits program"},
      {51, 16, 12, "F key speeds up program - S key slows down program"},
      {40, 4, 2, "Current action--->"},
      {40, 22, 14, "Click left button on color of first band"},
  };
  for (const ExpectedText& t : texts) s.Paint(t);
  // The colour list: each name in its own colour from column 3 with its label at column 13,
  // beside a 9x16 swatch; Black reads in white, its swatch black on black.
  struct ListEntry {
    int row, colour;
    const char* name;
    const char* label;
    int swatchColour, swatchTop;
  };
  const ListEntry list[] = {
      {10, 15, "Black -", "(0)", 0, 68},    {12, 6, "Brown  -", "(1)", 6, 84},    {14, 4, "Red   -", "(2)", 4, 100},
      {16, 12, "Orange -", "(3)", 12, 116}, {18, 14, "Yellow -", "(4)", 14, 132}, {20, 2, "Green  -", "(5)", 2, 148},
      {22, 1, "Blue   -", "(6)", 1, 164},   {24, 5, "Violet -", "(7)", 5, 180},   {26, 8, "Gray   -", "(8)", 8, 196},
      {28, 15, "White  -", "(9)", 15, 212}, {30, 14, "Gold   -", "", 14, 228},    {32, 7, "Silver -", "", 7, 244},
      {34, 11, "None   -", "", 11, 260},
  };
  for (const ListEntry& e : list) {
    s.Paint(ExpectedText{e.row, 3, e.colour, e.name});
    s.Paint(ExpectedText{e.row, 13, e.colour, e.label});
    s.Paint(ExpectedBox{82, e.swatchTop, 90, e.swatchTop + 15, e.swatchColour, true});
  }
  // The result labels, in green, each ending with its "=" in column 42.
  int row = 25;
  for (const std::string label : {"1st Significant Color =", "2nd Significant Color =", "Multiplier Color =",
                                  "Tolerance Color =", "Resistor Value =", "Tolerance Rating ="})
    s.Paint(ExpectedText{row++, 43 - int(label.size()), 2, label});
  return s;
}

bool InPicture(int x, int y) { return x >= 170 && x <= 505 && y >= 98 && y <= 152; }
bool InMessageText(int x, int y) { return x >= 128 && x <= 511 && y >= 464 && y <= 471; }

TEST(WorkbenchLayout, FirstCycleIsDrawnExactly) {
  const Frame f = RunScript(std::string(kToWorkbench) + "shot s\n").shot("s");
  EXPECT_TRUE(MatchesExpected(f, FirstCycle(), [](int x, int y) { return !InPicture(x, y) && !InMessageText(x, y); }));
  // The picture's centre line: leads, end cap, body pieces, outline and the empty bands.
  struct Run {
    int x1, x2, colour;
  };
  const Run centre[] = {
      {170, 173, 0}, {174, 224, 6}, {225, 237, 1}, {238, 238, 8}, {239, 247, 9}, {248, 248, 8},
      {249, 267, 0}, {268, 268, 8}, {269, 277, 9}, {278, 278, 8}, {279, 297, 0}, {298, 298, 8},
      {299, 307, 9}, {308, 308, 8}, {309, 327, 0}, {328, 328, 8}, {329, 427, 9}, {428, 428, 8},
      {429, 447, 0}, {448, 448, 8}, {449, 462, 9}, {463, 463, 8}, {464, 501, 6}, {502, 505, 0},
  };
  for (const Run& r : centre)
    for (int x = r.x1; x <= r.x2; ++x) EXPECT_EQ(f.at(x, 125), r.colour) << "x " << x;
  // The body's edges, and the leads three rows tall.
  for (int x = 225; x <= 450; ++x) {
    EXPECT_EQ(f.at(x, 100), 8) << "top edge x " << x;
    EXPECT_EQ(f.at(x, 150), 8) << "bottom edge x " << x;
  }
  for (int y : {124, 128}) EXPECT_NE(f.at(180, y), 6) << "left lead row " << y;
  for (int y : {126, 127}) EXPECT_EQ(f.at(180, y), 6) << "left lead row " << y;
}

}  // namespace layout

}  // namespace
