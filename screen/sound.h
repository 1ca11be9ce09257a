#pragma once
// The console bell.

namespace screen {

void Beep();

}  // namespace screen
