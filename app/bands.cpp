/*
 * Turns the colour picked for a band into a printed name and into text collected in
 * vars.valueText. The decoders take the band number, picked colour and cursor row from vars, look
 * the colour up in a constant table and print on that band's result line. They have to run in band
 * order: the digits are joined as text, the multiplier extends or replaces that text, and the
 * tolerance step prints the finished value. Red, red, orange, gold builds "2", "22", "22 K" and
 * then a tolerance of 5%.
 */
#include "app/bands.h"

#include <algorithm>
#include <iterator>

#include "app/program_variables.h"
#include "app/workbench_layout.h"
#include "screen/display.h"
#include "screen/numbers.h"
#include "screen/shapes.h"
#include "screen/text.h"

namespace app {

namespace {

using screen::LineEnd;

// The name's trailing blank separates it from the label printed behind it; digit is the part that
// goes into valueText.
struct DigitRow {
  int16_t colour;
  const char* name;
  const char* digit;
  const char* label;
};

// Rows are found by colour, so their order carries no meaning. A colour without a row, such as 7
// or 11, yields no digit.
constexpr DigitRow kDigitRows[] = {
    {0, "Black ", "0", "(0)"},   {6, "Brown ", "1", "(1)"},  {4, "Red ", "2", "(2)"},  {12, "Orange ", "3", "(3)"},
    {14, "Yellow ", "4", "(4)"}, {2, "Green ", "5", "(5)"},  {1, "Blue ", "6", "(6)"}, {5, "Violet ", "7", "(7)"},
    {8, "Gray ", "8", "(8)"},    {15, "White ", "9", "(9)"},
};

// How a multiplier changes valueText: a suffix of zeros and a unit, or a division of the
// number it holds.
enum class Multiply { Append, DivideBy10, DivideBy100 };
// Needed where two rows share a colour; Any leaves the cursor out of the test.
enum class Pick { Any, NotGoldEntry, GoldEntry };

struct MultiplierRow {
  int16_t colour;
  Pick pick;
  Multiply multiply;
  // Used by the Append rows; the dividing rows leave it empty.
  const char* suffix;
  const char* name;
  const char* label;
};

// The two rows for colour 14 exclude each other through pick, so a search finds just one of them.
// In the labels, the blank after \xf6 ends the hex escape; a digit directly behind it would be
// read as part of the escape.
constexpr MultiplierRow kMultiplierRows[] = {
    {0, Pick::Any, Multiply::Append, ".0", "Black ", "(X 1)"},
    {6, Pick::Any, Multiply::Append, "0", "Brown ", "(X 10)"},
    {4, Pick::Any, Multiply::Append, "00", "Red ", "(X 100)"},
    {12, Pick::Any, Multiply::Append, " K", "Orange ", "(X 1000)"},
    {14, Pick::NotGoldEntry, Multiply::Append, "0 K", "Yellow", "(X 10,000)"},
    {14, Pick::GoldEntry, Multiply::DivideBy10, "", "Gold ", "(\xf6 10)"},
    {2, Pick::Any, Multiply::Append, "00 K", "Green ", "(X 100,000)"},
    {1, Pick::Any, Multiply::Append, " M", "Blue ", "(X 1,000,000)"},
    {5, Pick::Any, Multiply::Append, "0 M", "Violet ", "(X 10,000,000)"},
    {8, Pick::Any, Multiply::Append, "00 M", "Gray ", "(X 100,000,000)"},
    {7, Pick::Any, Multiply::DivideBy100, "", "Silver ", "(\xf6 100)"},
};

struct ToleranceRow {
  int16_t colour;
  const char* tolerance;
  const char* name;
};

constexpr ToleranceRow kToleranceRows[] = {
    {11, "20%", "No Color"}, {7, "10%", "Silver"}, {14, "5%", "Gold"}, {4, "2%", "Red"}};

// The first matching row wins. The result points into the table itself and is null when nothing
// matches, which callers must test.
template <class Row, size_t N, class Matches>
const Row* FindRow(const Row (&rows)[N], Matches matches) {
  const Row* row = std::find_if(std::begin(rows), std::end(rows), matches);
  return row == std::end(rows) ? nullptr : row;
}

// Black is named in white, so that it shows on the black background.
void SetNameColour() { screen::SetTextColour(vars.pickedColour == 0 ? int16_t(15) : vars.pickedColour); }

// The result line of the band being picked.
void LocateBandResult() {
  // Band 1 gives 24 + 1 = row 25 and band 4 gives row 28, just above kValueRow.
  screen::LocateText(screen::RoundToInteger(float(kFirstBandRow - 1) + vars.bandStep), kResultColumn);
}

// The name appears at the position and in the colour already set, so callers choose both first.
// The text colour is left at kLabelColour.
void PrintNameAndLabel(const char* name, const char* label) {
  screen::PrintText(name, LineEnd::No);
  screen::SetTextColour(kLabelColour);
  screen::PrintText(label, LineEnd::Yes);
}

// The pick point, two rows above the cursor, lies on the Gold entry's swatch.
bool PickedOnGoldEntry() {
  // The 2 has to agree with kPickOffset, with which the interaction loop reads the pixel. Gold's
  // swatch covers pixel rows 228 to 243, so cursor rows 230 to 245 count as Gold.
  const int pickRow = vars.cursorY - 2;
  return pickRow >= SwatchTop(kGoldEntry) && pickRow <= SwatchBottom(kGoldEntry);
}

bool PickMatches(Pick pick) {
  switch (pick) {
    case Pick::Any:
      return true;
    case Pick::NotGoldEntry:
      return !PickedOnGoldEntry();
    case Pick::GoldEntry:
      return PickedOnGoldEntry();
  }
  return false;
}

// The quotient's text without its sign blank.
template <class Real>
screen::Text QuotientText(Real quotient) {
  // Positions count from 1, so starting at 2 drops the first character: " 4.7" becomes "4.7".
  return screen::SubText(screen::FormatNumber(quotient), 2, screen::kMaxTextLength);
}

}  // namespace

// bandStep grows from 0 in whole steps, which a float holds exactly, so a test for equality works.
bool BandIs(float band) { return screen::CompareReals(vars.bandStep, band) == screen::Order::Equal; }

void DecodeDigitBand() {
  if (!BandIs(1.0f) && !BandIs(2.0f)) return;
  SetNameColour();
  const DigitRow* row = FindRow(kDigitRows, [](const DigitRow& r) { return r.colour == vars.pickedColour; });
  // A colour that is no digit adds and prints nothing, but the click still counts for its band.
  if (!row) return;
  vars.valueText = screen::ConcatText(vars.valueText, row->digit);
  LocateBandResult();
  PrintNameAndLabel(row->name, row->label);
}

void DecodeMultiplierBand() {
  SetNameColour();
  LocateBandResult();
  // Taken before the switch changes the text; only the dividing rows use the number.
  const double parsed = screen::ParseNumber(vars.valueText);
  vars.parsedValue = float(parsed);
  const MultiplierRow* row = FindRow(
      kMultiplierRows, [](const MultiplierRow& r) { return r.colour == vars.pickedColour && PickMatches(r.pick); });
  if (!row) return;
  switch (row->multiply) {
    case Multiply::Append:
      // With "47" so far, Red gives "4700", Orange "47 K" and Yellow "470 K".
      vars.valueText = screen::ConcatText(vars.valueText, row->suffix);
      break;
    case Multiply::DivideBy10:
      // 47 becomes 4.7, divided in double; the Silver case divides the float copy instead, giving
      // 0.47.
      vars.valueText = QuotientText(parsed / 10.0);
      break;
    case Multiply::DivideBy100:
      vars.valueText = QuotientText(float(vars.parsedValue / 100.0f));
      break;
  }
  PrintNameAndLabel(row->name, row->label);
}

void DecodeToleranceBand() {
  screen::SetTextColour(vars.pickedColour);
  LocateBandResult();
  const ToleranceRow* row =
      FindRow(kToleranceRows, [](const ToleranceRow& r) { return r.colour == vars.pickedColour; });
  if (row) {
    vars.toleranceText = row->tolerance;
    screen::PrintText(row->name, LineEnd::Yes);
    // Band 4 is painted here and not by the interaction loop, so a colour outside the table leaves
    // it unpainted.
    screen::FloodFill(kBandFillColumns[3], kBandFillRow, vars.pickedColour, kOutlineColour);
  } else {
    vars.toleranceText = "None";
    LocateBandResult();
    screen::PrintText("No Color", LineEnd::Yes);
  }
  screen::SetTextColour(3);
  screen::LocateText(kValueRow, kResultColumn);
  // The character is joined on for printing only; valueText keeps its content.
  screen::PrintText(screen::ConcatText(vars.valueText, screen::CharText(234)), LineEnd::Yes);
  screen::SetTextColour(14);
  screen::LocateText(kToleranceRow, kResultColumn);
  screen::PrintText(screen::ConcatText(screen::CharText(241), " "), LineEnd::No);
  screen::PrintText(vars.toleranceText, LineEnd::No);
  screen::LocateText(kPromptRow, kPromptColumn);
  screen::SetTextColour(kPromptColour);
  screen::PrintText("Press right button to check value of another resistor", LineEnd::No);
}

}  // namespace app
