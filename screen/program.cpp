/*
 * Works on the shared service state, and calls back into the program to clear the variables that
 * it cannot reach itself.
 */
#include "screen/program.h"

#include "screen/service_state.h"

namespace screen {

namespace {
void (*programVariablesReset)() = nullptr;  // named by the program at start
}

void SetProgramVariablesReset(void (*reset)()) { programVariablesReset = reset; }

void ResetProgramState() {
  ChargeService();
  if (programVariablesReset) programVariablesReset();
  Services().colourTableNext = 0;
}

void EndProgram() {
  ChargeService();
  ServiceState& s = Services();
  // A program still in its start mode ends without a mode switch.
  if (s.display.mode != s.startMode.mode) {
    pc::Current().SetVideoMode(pc::VideoMode::Text80x25);
    s.display = s.startMode;
  }
  pc::Current().Exit(0);
}

}  // namespace screen
