#pragma once
// The keys that the workbench and the line show read alike from keyText.

namespace app {

// Whether keyText is the one-character text of the key, in lower or in upper case.
bool KeyIs(char lower, char upper);

// F speeds the program up and S slows it down: delayCount moves by 10, and a step past 1 or
// 800 is held there with a beep. Any other key changes nothing.
void ChangeSpeed();

}  // namespace app
