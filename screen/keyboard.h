#pragma once
// Reading keys from the keyboard buffer.
#include "screen/text.h"

namespace screen {

// The oldest waiting key, taken from the buffer: "" when none waits, one character for an
// ordinary key, character 0 and the scan code for an extended key of the classic set. Any
// other extended key is taken and gives "". Never waits.
Text PollKey();

}  // namespace screen
