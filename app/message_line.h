#pragma once
#include <cstdint>

namespace app {

// Where the message line runs, below everything else on the screen: a window of
// kMessageWidth characters at text row kMessageRow from column kMessageColumn, framed by
// nested boxes between pixel rows kMessageFrameTop and kMessageFrameBottom. A screen that
// clears itself stops at pixel row kAboveMessageLine, so the line runs on undisturbed.
constexpr int16_t kMessageRow = 59, kMessageColumn = 17, kMessageWidth = 48;
constexpr int16_t kMessageFrameTop = 460, kMessageFrameBottom = 474;
constexpr int16_t kAboveMessageLine = 420;

// One step of the message line at the bottom of the screen, called once per pass of the
// program's loops. Every eighth call moves the window one character further
// through messageText and runs the speed delay of delayCount iterations; it leaves the text
// colour at 2 and the text cursor after the window.
void AdvanceMessageLine();

}  // namespace app
