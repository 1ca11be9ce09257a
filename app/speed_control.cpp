/*
 * Adjusts the shared delayCount from the key last stored in keyText.
 */
#include "app/speed_control.h"

#include "app/program_variables.h"
#include "screen/sound.h"
#include "screen/text.h"

namespace app {

namespace {

constexpr float kSpeedStep = 10;

}  // namespace

// An empty keyText, meaning no key, matches nothing.
bool KeyIs(char lower, char upper) {
  return screen::CompareText(vars.keyText, Text(1, lower)) == screen::Order::Equal ||
         screen::CompareText(vars.keyText, Text(1, upper)) == screen::Order::Equal;
}

void ChangeSpeed() {
  if (KeyIs('f', 'F')) {
    vars.delayCount = vars.delayCount - kSpeedStep;
    // From 11, F gives exactly 1 without a beep; from 10 it gives 0, which is raised to 1 with a
    // beep.
    if (vars.delayCount < kFastestDelay) {
      vars.delayCount = kFastestDelay;
      screen::Beep();
    }
  }
  if (KeyIs('s', 'S')) {
    vars.delayCount = vars.delayCount + kSpeedStep;
    if (vars.delayCount > kSlowestDelay) {
      vars.delayCount = kSlowestDelay;
      screen::Beep();
    }
  }
}

}  // namespace app
