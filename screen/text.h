#pragma once
// Texts: byte strings of code page 437 characters, 0 to 32767 of them.
#include <string>

namespace screen {

using Text = std::string;

inline constexpr int kMaxTextLength = 32767;

}  // namespace screen
