/*
 * Draws the title screen and animates two text lines until a key arrives. The shades and the pulse
 * level are kept as floats in vars and rounded to colour numbers when drawn.
 */
#include "app/title.h"

#include "app/print_at.h"
#include "app/program_variables.h"
#include "screen/keyboard.h"
#include "screen/lines.h"
#include "screen/timing.h"

namespace app {

namespace {

constexpr const char* kTitleNotice = "A resistor colour code reader for VGA";

// Each rectangle covers all but a thin border of the one before, so they must go from the outside
// in. The inset counts up from the 0 set at program start, and the rounded shade climbs from 16 to
// 33.
void DrawTunnel() {
  vars.tunnelShade = 15.6f;
  for (int rectangle = 1; rectangle <= 100; ++rectangle) {
    vars.tunnelShade = vars.tunnelShade + 0.176f;
    vars.tunnelInset = vars.tunnelInset + 1.0f;
    screen::FillBox(vars.tunnelInset, vars.tunnelInset, 320.0f - vars.tunnelInset, 199.0f - vars.tunnelInset,
                    vars.tunnelShade);
  }
}

// The two lines move along the grey ramp in opposite directions until a key is pressed.
void PulseUntilKey() {
  vars.pulseLevel = 1.0f;
  vars.pulseStep = 1.0f;
  while (true) {
    vars.keyText = screen::PollKey();
    if (!vars.keyText.empty()) return;
    vars.pulseLevel = vars.pulseLevel + vars.pulseStep;
    // The level swings between 0 and 15: at 15 the step turns to -1, and 14 on the way down does
    // not turn it again. Both lines thus stay within colours 16 to 31.
    if (vars.pulseLevel > 14.0f) vars.pulseStep = -vars.pulseStep;
    if (vars.pulseLevel < 1.0f) vars.pulseStep = -vars.pulseStep;
    PrintAt(1, 3, screen::RoundToInteger(15.6f + vars.pulseLevel), kTitleNotice, screen::LineEnd::No);
    PrintAt(25, 8, screen::RoundToInteger(31.0f - vars.pulseLevel), "Press any key to continue", screen::LineEnd::No);
    screen::BusyWait(100.0f);
  }
}

}  // namespace

void ShowTitleScreen() {
  screen::SetScreenMode(13);
  screen::ClearScreen();
  DrawTunnel();
  PrintAt(13, 13, 2, "K O R V E L v1.5", screen::LineEnd::No);
  PulseUntilKey();
}

}  // namespace app
