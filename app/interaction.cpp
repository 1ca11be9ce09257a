#include "app/interaction.h"

#include "app/bands.h"
#include "app/message_line.h"
#include "app/print_at.h"
#include "app/shared.h"
#include "app/speed_control.h"
#include "mouse/mouse.h"
#include "screen/keyboard.h"
#include "screen/shapes.h"
#include "screen/sound.h"

namespace app {

namespace {

using screen::LineEnd;

// What a click on each of the first three bands does: the band area it paints and the
// prompt for the band after it.
struct BandStep {
  int16_t seedX;
  const char* nextPrompt;
};

constexpr BandStep kPaintedBands[] = {
    {256, "Click left button on color of second band      "},
    {287, "Click left button on color of third band      "},
    {315, "Click left button on color of fourth band      "},
};

void PaintBand(int16_t seedX) { screen::FloodFill(seedX, 127, vars.pickedColour, 8); }

void TakeLeftClick() {
  screen::Beep();
  vars.bandStep = vars.bandStep + 1.0f;
  for (int band = 1; band <= 3; ++band) {
    if (!BandIs(float(band))) continue;
    PaintBand(kPaintedBands[band - 1].seedX);
    PrintAt(40, 22, 14, kPaintedBands[band - 1].nextPrompt, LineEnd::Yes);
    if (band < 3) DecodeDigitBand();
    else DecodeMultiplierBand();
  }
  if (BandIs(4.0f)) DecodeToleranceBand();
}

}  // namespace

CycleEnd RunInteractionLoop() {
  while (true) {
    mouse::GetPosition(vars.cursorX, vars.cursorY);
    vars.pickedColour = screen::ReadPixel(int16_t(vars.cursorX - 2), int16_t(vars.cursorY - 2));
    mouse::GetPressCounts(vars.leftPresses, vars.rightPresses);
    if (vars.rightPresses != 0) {
      mouse::HideCursor();
      screen::Beep();
      return CycleEnd::Restart;
    }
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
