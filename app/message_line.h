#pragma once

namespace app {

// One step of the message line at the bottom of the screen, called once per pass of the
// program's loops. Every eighth call moves the 48-character window one character further
// through messageText and runs the speed delay of delayCount iterations; it leaves the text
// colour at 2 and the text cursor after the window.
void AdvanceMessageLine();

}  // namespace app
