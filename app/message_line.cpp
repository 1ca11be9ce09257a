#include "app/message_line.h"

#include "app/print_at.h"
#include "app/program_variables.h"
#include "screen/numbers.h"
#include "screen/timing.h"

namespace app {

namespace {

constexpr int16_t kWindowColour = 2;
constexpr float kCallsPerMove = 8;

// The window starts one character further on, and at the first again after the last.
void StepMessagePos() {
  vars.messagePos = vars.messagePos + 1.0f;
  if (vars.messagePos > screen::IntegerToReal(screen::TextLength(vars.messageText))) vars.messagePos = 1.0f;
}

}  // namespace

void AdvanceMessageLine() {
  vars.messageTick = vars.messageTick + 1.0f;
  if (vars.messageTick != kCallsPerMove) return;
  vars.messageWindow = screen::SubText(vars.messageText, screen::RoundToInteger(vars.messagePos), kMessageWidth);
  StepMessagePos();
  PrintAt(kMessageRow, kMessageColumn, kWindowColour, vars.messageWindow, screen::LineEnd::No);
  screen::BusyWait(vars.delayCount);
  vars.messageTick = 0.0f;
}

}  // namespace app
