#pragma once
// Texts: byte strings of code page 437 characters, 0 to 32767 of them. Every operation
// returns a new text and leaves its arguments as they were.
#include <cstdint>
#include <string>

namespace screen {

using Text = std::string;

inline constexpr int kMaxTextLength = 32767;

enum class Order { Less, Equal, Greater };

Text ConcatText(const Text& a, const Text& b);
// Bytes compared as unsigned values up to the shorter length; then the shorter is the lesser.
Order CompareText(const Text& a, const Text& b);
Text CharText(int16_t code);
int16_t TextLength(const Text& text);
// The characters from position `start` (1-based) on, at most `count`; empty past the end.
Text SubText(const Text& text, int16_t start, int16_t count);
// `count` copies of the character whose code is the low 8 bits of `code`.
Text RepeatChar(int16_t count, int16_t code);

}  // namespace screen
