#pragma once
// The keys that the workbench and the line show read alike from keyText.

namespace app {

// Whether keyText is the one-character text of the key, in lower or in upper case.
bool KeyIs(char lower, char upper);

// F speeds the program up and S slows it down: delayCount moves by 10 and is held within 1
// to 800, with a beep when a key meets a limit. Any other key changes nothing.
void ChangeSpeed();

}  // namespace app
