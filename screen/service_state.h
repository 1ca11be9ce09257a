#pragma once
// The state that the screen and input services keep for a run: the display record, the
// random generator and the read position of the colour table. For the services themselves
// (and their tests): it reaches into the PC, which the program above never does.
#include <cstdint>

#include "pc/pc.h"
#include "screen/arguments.h"

namespace screen {

struct TextGrid {
  int16_t columns = 80, rows = 25, cellHeight = 16;
  bool operator==(const TextGrid&) const = default;
};

struct DisplayState {
  int16_t mode = 0;  // 0 the start mode, else 12 or 13
  int16_t pixelWidth = 640, pixelHeight = 400;
  int16_t maxColour = 15;
  TextGrid grid;
  int16_t windowBottom = 24;  // the scroll window is text rows 1 to windowBottom
  int16_t cursorRow = 1;
  int16_t cursorColumn = 1;  // columns + 1: the row is full and a wrap is pending
  int16_t textColour = 7;
  Point lastPoint{320, 200};
  int16_t macroColour = 7;
  int16_t macroScale = 0;
  int16_t macroAngle = 0;
};

struct ServiceState {
  DisplayState display;
  DisplayState startMode;  // the display as the program found it, for the end
  uint32_t randomState = 327680;
  int colourTableNext = 0;  // index of the colour table pair that the next read returns
};

// The services' state of the run in progress.
ServiceState& Services();
inline DisplayState& Display() { return Services().display; }

// A drawing call leaves the pen of the drawing macros at `at`, in the colour it drew in.
inline void LeavePen(Point at, uint8_t colour) {
  DisplayState& d = Display();
  d.macroColour = colour;
  d.lastPoint = at;
}

// Every service call costs machine time.
inline void ChargeService() { pc::Current().Charge(pc::Work::ServiceCall); }

}  // namespace screen
