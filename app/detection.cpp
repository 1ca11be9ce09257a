/*
 * Sets up the 80x60 text screen, reports the mouse driver's button count and returns whether the
 * workbench can run.
 */
#include "app/detection.h"

#include "app/program_variables.h"
#include "mouse/mouse.h"
#include "screen/display.h"
#include "screen/timing.h"

namespace app {

bool DetectMouse() {
  using screen::LineEnd;
  screen::SetScreenMode(12);
  screen::SetTextGrid(80, 60);
  mouse::Reset(vars.mouseButtons);
  screen::ClearScreen();
  screen::LocateText(28, 18);
  if (vars.mouseButtons == 0) {
    // In the text colour that the mode switch left: white.
    screen::PrintText("Sorry, could not find a mouse on this system. Returning to DOS...", LineEnd::Yes);
    // The pause keeps the message readable, since the caller goes straight on to a screen that
    // wipes it.
    screen::SleepSeconds(4);
    return false;
  }
  screen::SetTextColour(2);
  screen::PrintText("A mouse with", LineEnd::No);
  screen::PrintNumber(vars.mouseButtons);
  screen::PrintText("buttons was detected.", LineEnd::Yes);
  screen::SleepSeconds(2);
  return true;
}

}  // namespace app
