#pragma once
// How the keys of a host keyboard become the PC keyboard's events (character code and scan
// code, as a US keyboard gives them), for every host alike.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pc/keyboard.h"

namespace host {

enum class NamedKey : uint8_t {
  None,
  Enter,
  Esc,
  Backspace,
  Tab,
  Space,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  Shift,
  Ctrl,
  Alt,
};

struct Modifiers {
  bool shift = false, ctrl = false, alt = false;
};

// A key of the host keyboard: a named key, or the key of a printable ASCII character given
// as its unshifted form on a US keyboard ('a', '1', ';').
struct Key {
  NamedKey named = NamedKey::None;
  char character = 0;
};

// The event of a key pressed with modifiers held; none for a modifier key alone or for a
// combination that gives no character.
std::optional<pc::KeyEvent> TranslateKey(Key key, Modifiers modifiers);

// The event of a character that the host's text input produced (its keyboard layout, Shift
// and Caps Lock applied), in code page 437; none for a character outside it.
std::optional<pc::KeyEvent> CharacterEvent(char32_t character);

// The unshifted US key of a printable ASCII character and whether Shift gives it ('A' is
// Shift with 'a', '!' Shift with '1').
std::optional<std::pair<char, bool>> UsKeyOf(char character);

// A named key by its name: "Enter", "F1", "PgUp", "Shift" and so on.
std::optional<NamedKey> NamedKeyOf(std::string_view name);

// The characters of a UTF-8 text; none when it is not well-formed UTF-8 (a stray or missing
// continuation byte, an overlong form, a surrogate, a code above U+10FFFF).
std::optional<std::u32string> DecodeUtf8(std::string_view text);
// The character that `text` starts with, `length` bytes of it; none when those bytes are not
// well-formed UTF-8.
std::optional<char32_t> DecodeUtf8Character(std::string_view text, size_t& length);

// The Unicode character of the printable code page 437 character `code` (32 to 126, 128 to
// 255).
char32_t Cp437Character(uint8_t code);

}  // namespace host
