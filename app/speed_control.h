#pragma once
// The speed control of the workbench and the line show, and the key test they share: both
// read the key last pressed from keyText.

namespace app {

// The iterations of the speed delay at the fastest and the slowest speed.
inline constexpr float kFastestDelay = 1, kSlowestDelay = 800;

// Whether keyText is the one-character text of the key, in lower or in upper case.
bool KeyIs(char lower, char upper);

// F speeds the program up and S slows it down: delayCount moves by 10, and a step past the
// fastest or the slowest delay is held there with a beep. Any other key changes nothing.
void ChangeSpeed();

}  // namespace app
