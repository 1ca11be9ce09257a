/*
 * Draws the resistor workbench and repeats it for as long as the user restarts. A cycle resets the
 * shared variables, builds the scrolling text, draws the frames, colour list, picture and labels,
 * and then hands over to the interaction loop. The drawing supplies what that loop relies on:
 * swatches whose pixels it reads as picks, and closed outlines that bound its flood fills.
 */
#include "app/workbench.h"

#include "app/interaction.h"
#include "app/message_line.h"
#include "app/print_at.h"
#include "app/program_variables.h"
#include "app/workbench_layout.h"
#include "mouse/mouse.h"
#include "screen/colour_table.h"
#include "screen/draw_macro.h"
#include "screen/lines.h"
#include "screen/numbers.h"
#include "screen/program.h"
#include "screen/shapes.h"
#include "screen/text.h"

namespace app {

namespace {

using screen::LineEnd;

constexpr const char* kWorkbenchNotice = "Read a 4-band resistor: click its colours band by band";

constexpr const char* kMessages[] = {
    "Be sure to look for other programs from Quorvex.",
    "ZOBRICK v1.71....MIRADEN v1.2....KORVEL v1.5......Lots of VGA level programs.",
    "Visit your local BBS often, and DONATE...DONATE...DONATE............",
    "Only you can make sure your local BBS stays alive and healthy.......",
    "Pick the bands left to right, then read the value beside the picture.......",
};

// A window's width of blanks, then each message followed by 10 blanks, then 10 more: the
// first message enters from the right edge of the window and the text ends in 20 blanks.
void AssembleMessageText() {
  vars.messageText = screen::RepeatChar(kMessageWidth, 32);
  for (const char* message : kMessages) {
    vars.messageText = screen::ConcatText(vars.messageText, message);
    vars.messageText = screen::ConcatText(vars.messageText, screen::RepeatChar(10, 32));
  }
  vars.messageText = screen::ConcatText(vars.messageText, screen::RepeatChar(10, 32));
}

// The message frame's insets run from 1 to 124 in steps of 3. The innermost box spans pixels 124
// to 515, which leaves room for the 48-character window at pixels 128 to 511.
void DrawFramesAndHelp() {
  screen::DrawBox(0, 50, 639, 350, 14);
  screen::DrawBox(3, 53, 636, 347, 4);
  screen::DrawBox(6, 56, 633, 344, 15);
  PrintAt(1, 33, 15, "KORVEL v1.5", LineEnd::No);
  PrintAt(5, 16, 4, kWorkbenchNotice, LineEnd::Yes);
  screen::DrawBox(0, 389, 639, 410, 6);
  PrintAt(50, 2, 9, "Left button picks colors - Right button restarts program - Q key exits program", LineEnd::Yes);
  PrintAt(51, 16, 12, "F key speeds up program - S key slows down program", LineEnd::Yes);
  // Nested boxes sharing their top and bottom edges frame the message line.
  for (vars.frameInset = 1.0f; vars.frameInset <= 124.0f; vars.frameInset = vars.frameInset + 3.0f)
    screen::DrawBox(vars.frameInset, kMessageFrameTop, 639.0f - vars.frameInset, kMessageFrameBottom, 6);
}

void DrawColourList() {
  for (vars.entryNumber = 1.0f; vars.entryNumber <= float(kColourEntries); vars.entryNumber = vars.entryNumber + 1.0f) {
    const float digit = vars.entryNumber - 1.0f;
    // Entry 4 has digit 3, formatted with a leading blank that SubText drops, giving "(3)".
    // Entries 11 to 13 get an empty label.
    vars.entryLabel =
        digit <= 9.0f
            ? screen::ConcatText(
                  screen::ConcatText("(", screen::SubText(screen::FormatNumber(digit), 2, screen::kMaxTextLength)), ")")
            : "";
    // The call takes no index, so it must run exactly once per pass to keep names and swatches in
    // step with the entry number.
    const screen::ColourEntry entry = screen::ReadColourEntry();
    vars.colourNumber = entry.colour;
    vars.colourName = entry.name;
    const int16_t colour = screen::RoundToInteger(vars.colourNumber);
    const int k = int(vars.entryNumber);
    const int16_t row = NameRow(k);
    PrintAt(row, kEntryNameColumn, colour, vars.colourName, LineEnd::Yes);
    screen::LocateText(row, kEntryLabelColumn);
    // Printed in the entry's colour, which PrintAt has left set.
    screen::PrintText(vars.entryLabel, LineEnd::No);
    screen::FillBox(kSwatchLeft, SwatchTop(k), kSwatchRight, SwatchBottom(k), colour);
  }
  // Black was drawn in black on black: its name and label again, in white.
  PrintAt(NameRow(1), kEntryNameColumn, 15, "Black -", LineEnd::No);
  screen::LocateText(NameRow(1), kEntryLabelColumn);
  screen::PrintText("(0)", LineEnd::Yes);
}

// The right half of an ellipse, from three quarters of a turn through 0 to a quarter turn. It
// reaches from pixel row 100 to 150 and so meets both long edges of the body.
void DrawBandArc(int16_t x) { screen::DrawArc(x, 125, 25.0f, kOutlineColour, 2.0f, 4.7124f, 1.5708f); }

void DrawResistorPicture() {
  screen::DrawArc(225, 125, 25.0f, kOutlineColour, 2.0f);
  // Filled before the macro draws from inside the ellipse: the fill stops only at kOutlineColour
  // and would cover lines of colour 6.
  screen::FloodFill(225, 125, 1, kOutlineColour);
  screen::RunDrawMacro("c6bm224,125l50d2r50u1l50");
  screen::DrawLine(225, 100, 450, 100, kOutlineColour);
  screen::DrawLine(225, 150, 450, 150, kOutlineColour);
  DrawBandArc(450);
  screen::RunDrawMacro("c6bm464,125r37d2l37u1r37");
  // The picture's inner arcs, then its areas filled from a point of each on pixel row 125.
  constexpr int16_t kArcColumns[] = {235, 255, 265, 285, 295, 315, 415, 435};
  // These points lie between the bands. An arc bulges about 12 pixels to the right of its column,
  // so the arcs at 235 and 255 enclose band 1 around column 256, where a pick paints it; 240 and
  // 270 fall on either side.
  constexpr int16_t kFillColumns[] = {240, 270, 300, 340, 450};
  // All arcs come before the first fill, because a fill would run on through an edge not yet
  // drawn.
  for (const int16_t x : kArcColumns) DrawBandArc(x);
  for (const int16_t x : kFillColumns) screen::FloodFill(x, 125, 9, kOutlineColour);
}

// Each label ends at column 42, before the result column.
void DrawResultLabels() {
  constexpr struct {
    int16_t column;
    const char* text;
  } kLabels[] = {{kLongestLabelColumn, "1st Significant Color ="},
                 {kLongestLabelColumn, "2nd Significant Color ="},
                 {25, "Multiplier Color ="},
                 {26, "Tolerance Color ="},
                 {27, "Resistor Value ="},
                 {25, "Tolerance Rating ="}};
  // The order of the table sets the rows, 25 to 30. It has to agree with LocateBandResult,
  // kValueRow and kToleranceRow, which place the results beside these labels.
  int16_t row = kFirstBandRow;
  for (const auto& label : kLabels) PrintAt(row++, label.column, kLabelColour, label.text, LineEnd::No);
}

// The cursor is held on the swatch strip; presses made while the screen was drawn are dropped.
void HoldCursorAndPrompt() {
  // Equal left and right limits let the cursor move only up and down. With the pick offset, rows
  // 75 to 267 read pixels 73 to 265, from the first swatch to the thirteenth.
  mouse::SetLimits(kCursorColumn, kCursorTop, kCursorColumn, kCursorBottom);
  mouse::ShowCursor();
  PrintAt(kPromptRow, kActionColumn, kLabelColour, "Current action--->", LineEnd::Yes);
  PrintAt(kPromptRow, kPromptColumn, kPromptColour, "Click left button on color of first band", LineEnd::Yes);
  int16_t discardedLeft = 0, discardedRight = 0;
  // Reading the counts clears them, so this comes last, just before the loop starts.
  mouse::GetPressCounts(discardedLeft, discardedRight);
}

}  // namespace

CycleEnd RunWorkbenchCycle() {
  // Comes first because it empties every variable, including the speed and message position set
  // below. It also returns bandStep to 0 and clears valueText, so a restart begins with band 1.
  screen::ResetProgramState();
  screen::ClearScreen();
  vars.delayCount = 100.0f;
  vars.messagePos = 1.0f;
  AssembleMessageText();
  DrawFramesAndHelp();
  DrawColourList();
  DrawResistorPicture();
  DrawResultLabels();
  HoldCursorAndPrompt();
  return RunInteractionLoop();
}

void RunWorkbench() {
  // The body is empty because the cycle does all its work in the condition; Quit ends the loop and
  // returns to the caller.
  while (RunWorkbenchCycle() == CycleEnd::Restart) {
  }
}

}  // namespace app
