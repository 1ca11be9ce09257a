#include "app/farewell.h"

#include "app/message_line.h"
#include "app/print_at.h"
#include "app/program_variables.h"
#include "app/speed_control.h"
#include "mouse/mouse.h"
#include "screen/keyboard.h"
#include "screen/lines.h"
#include "screen/program.h"
#include "screen/random.h"
#include "screen/sound.h"
#include "screen/timing.h"

namespace app {

namespace {

using screen::LineEnd;

// The show's frame at the top of the screen, and its inside, which the lines stay within.
constexpr int16_t kFrameLeft = 0, kFrameTop = 0, kFrameRight = 639, kFrameBottom = 205;
constexpr int16_t kInsideLeft = kFrameLeft + 1, kInsideTop = kFrameTop + 1;
constexpr int16_t kInsideRight = kFrameRight - 1, kInsideBottom = kFrameBottom - 1;
constexpr int16_t kFrameColour = 2;
// The endpoints turn once they are past these bounds, one short of the inside's edges: a
// coordinate goes one unit beyond a bound before it comes back (MoveAndTurn).
constexpr float kLeftTurn = kInsideLeft + 1, kRightTurn = kInsideRight - 1;
constexpr float kTopTurn = kInsideTop + 1, kBottomTurn = kInsideBottom - 1;
constexpr float kStartTop = 18;  // the start positions keep clear of the top of the frame
constexpr float kColours = 15;

void HoldWithin(float& value, float low, float high) {
  if (value < low) value = low;
  if (value > high) value = high;
}

// A coordinate past a bound is not pulled back: its step points inwards, so it goes one
// unit beyond the bound and returns in the next frame.
void MoveAndTurn(float& position, float& step, float low, float high) {
  position = position + step;
  if (position > high) step = -1.0f;
  if (position < low) step = 1.0f;
}

void DrawTitle() {
  PrintAt(27, 25, 15, screen::CharText(34), LineEnd::No);
  screen::SetTextColour(11);
  screen::PrintText("M I R A D E N  F A N T A S Y", LineEnd::No);
  screen::SetTextColour(15);
  screen::PrintText(screen::CharText(34), LineEnd::Yes);
}

// The frame, the speed and the endpoints. The generator starts from the same state in every
// run and nothing draws from it before, so the endpoints start at the same places every time.
void SetUpShow() {
  for (int draw = 0; draw < 4; ++draw) screen::RandomUnit(1.0f);  // only moves the generator on
  screen::DrawBox(kFrameLeft, kFrameTop, kFrameRight, kFrameBottom, kFrameColour);
  vars.delayCount = kFastestDelay;  // the show starts at the fastest speed
  vars.lineAX = screen::RandomUnit(1.0f) * kRightTurn;
  vars.lineAY = screen::RandomUnit(1.0f) * kBottomTurn;
  vars.lineBX = screen::RandomUnit(1.0f) * kRightTurn;
  vars.lineBY = screen::RandomUnit(1.0f) * kBottomTurn;
  vars.stepAX = -1.0f;
  vars.stepBX = 1.0f;
  vars.stepAY = 1.0f;
  vars.stepBY = -1.0f;
  HoldWithin(vars.lineAX, kLeftTurn, kRightTurn);
  HoldWithin(vars.lineBX, kLeftTurn, kRightTurn);
  HoldWithin(vars.lineAY, kStartTop, kBottomTurn);
  HoldWithin(vars.lineBY, kStartTop, kBottomTurn);
}

// One frame: the message line, the speed delay, a colour (the reseed from the clock keeps
// the generator's low bits running, so frames within one clock tick still differ), the
// moves and the line, then one key.
void RunFrame() {
  AdvanceMessageLine();
  screen::BusyWait(vars.delayCount);
  screen::ReseedFromClock();
  vars.lineColour = screen::RandomUnit(1.0f) * kColours;
  MoveAndTurn(vars.lineAX, vars.stepAX, kLeftTurn, kRightTurn);
  MoveAndTurn(vars.lineBX, vars.stepBX, kLeftTurn, kRightTurn);
  MoveAndTurn(vars.lineAY, vars.stepAY, kTopTurn, kBottomTurn);
  MoveAndTurn(vars.lineBY, vars.stepBY, kTopTurn, kBottomTurn);
  screen::DrawLine(vars.lineBX, vars.lineBY, vars.lineAX, vars.lineAY, vars.lineColour);
  vars.keyText = screen::PollKey();
  if (!vars.keyText.empty()) HandleFarewellKey();
}

}  // namespace

void DrawFarewellScreen() {
  mouse::HideCursor();
  screen::FillBox(0, 0, 639, kAboveMessageLine, 0);
  PrintAt(30, 20, 15, "Thanks for using KORVEL, hope you enjoyed it.", LineEnd::Yes);
  PrintAt(32, 23, 13, "Please support your local BBS...DONATE!!", LineEnd::Yes);
  // Drawn after the texts: the inner frame's right edge runs through the last character of
  // the first line.
  screen::DrawBox(150, 225, 510, 260, 2);
  screen::DrawBox(148, 223, 512, 262, 12);
  PrintAt(40, 5, 14, "Press [Q] to quit, [C] to clear display, [S] for slower, [F] for faster", LineEnd::Yes);
  PrintAt(42, 25, 9, "(or just watch the show for awhile)", LineEnd::Yes);
  DrawTitle();
}

void RunLineShow() {
  SetUpShow();
  while (true) {
    RunFrame();
    if (KeyIs('q', 'Q')) screen::EndProgram();
  }
}

void HandleFarewellKey() {
  ChangeSpeed();
  if (KeyIs('c', 'C')) {
    screen::FillBox(kInsideLeft, kInsideTop, kInsideRight, kInsideBottom, 0);
    screen::Beep();
  }
}

void ShowFarewellScreen() {
  DrawFarewellScreen();
  RunLineShow();
}

}  // namespace app
