/*
 * Runs the workbench's polling loop and turns left clicks into band picks. Each pass stores the
 * cursor, the colour beside it, the press counts and the key in vars, where the band decoders and
 * the speed control read them. A click advances bandStep, which selects the band to paint and
 * decode.
 */
#include "app/interaction.h"

#include "app/bands.h"
#include "app/message_line.h"
#include "app/print_at.h"
#include "app/program_variables.h"
#include "app/speed_control.h"
#include "app/workbench_layout.h"
#include "mouse/mouse.h"
#include "screen/keyboard.h"
#include "screen/shapes.h"
#include "screen/sound.h"

namespace app {

namespace {

using screen::LineEnd;

// The prompt after a pick of each of the first three bands.
constexpr const char* kNextPrompts[] = {
    "Click left button on color of second band      ",
    "Click left button on color of third band      ",
    "Click left button on color of fourth band      ",
};

void PaintBand(int band) {
  screen::FloodFill(kBandFillColumns[band - 1], kBandFillRow, vars.pickedColour, kOutlineColour);
}

void TakeLeftClick() {
  screen::Beep();
  vars.bandStep = vars.bandStep + 1.0f;
  // Stops at 3 because band 4 has no next prompt and its decoder does its own painting.
  for (int band = 1; band <= 3; ++band) {
    if (!BandIs(float(band))) continue;
    PaintBand(band);
    PrintAt(kPromptRow, kPromptColumn, kPromptColour, kNextPrompts[band - 1], LineEnd::Yes);
    if (band < 3)
      DecodeDigitBand();
    else
      DecodeMultiplierBand();
  }
  // From the fifth click on no band matches, so a click just beeps until a restart.
  if (BandIs(4.0f)) DecodeToleranceBand();
}

}  // namespace

CycleEnd RunInteractionLoop() {
  while (true) {
    mouse::GetPosition(vars.cursorX, vars.cursorY);
    // Read before the click is handled, because painting and decoding both use pickedColour.
    vars.pickedColour = screen::ReadPixel(int16_t(vars.cursorX - kPickOffset), int16_t(vars.cursorY - kPickOffset));
    mouse::GetPressCounts(vars.leftPresses, vars.rightPresses);
    if (vars.rightPresses != 0) {
      // The next cycle redraws the screen without the cursor, and HoldCursorAndPrompt shows it
      // again.
      mouse::HideCursor();
      screen::Beep();
      return CycleEnd::Restart;
    }
    // Several presses counted in one pass still pick a single band.
    if (vars.leftPresses != 0) TakeLeftClick();
    AdvanceMessageLine();
    vars.keyText = screen::PollKey();
    ChangeSpeed();
    if (KeyIs('q', 'Q')) {
      screen::Beep();
      return CycleEnd::Quit;
    }
  }
}

}  // namespace app
