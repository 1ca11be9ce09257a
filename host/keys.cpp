/*
 * Turns key presses and typed characters into pairs of character code and scan code by table
 * lookup, and decodes the UTF-8 that text input needs. TranslateKey hands printable keys to
 * CharacterKey and tries the function keys, the cursor block and the editing keys in turn for the
 * named ones. CharacterEvent works backwards: it finds the US key and Shift state that type a
 * character and sends them through the same CharacterKey, so typed text and pressed keys give the
 * same events. Nothing is kept between calls, so their order is free.
 */
#include "host/keys.h"

#include <array>
#include <cctype>
#include <cstring>
#include <utility>

namespace host {

namespace {

constexpr std::string_view kUnshifted = "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./ ";
// Position links the two strings and kScans: '1' and '!' both stand at index 1, where the scan
// code is 2.
constexpr std::string_view kShifted = "~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>? ";
// Scan codes of the keys above, in the same order.
constexpr uint8_t kScans[] = {41, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 16, 17, 18,
                              19, 20, 21, 22, 23, 24, 25, 26, 27, 43, 30, 31, 32, 33, 34, 35,
                              36, 37, 38, 39, 40, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 57};
// kScans holds one byte a key and no terminator, so a key added to one table alone stops the
// build.
static_assert(sizeof(kScans) == kUnshifted.size() && kShifted.size() == kUnshifted.size());

// 0 means no such key; no entry of kScans is 0, so the caller can test the result directly.
uint8_t ScanOfUnshifted(char key) {
  const size_t at = kUnshifted.find(key);
  return at == std::string_view::npos ? 0 : kScans[at];
}

// Alt is tested before Ctrl and Ctrl before Shift, so Ctrl+Alt+a gives the Alt event {0, 30}. The
// key must be in its unshifted form: 'A' is not found and gives none.
std::optional<pc::KeyEvent> CharacterKey(char key, Modifiers m) {
  const uint8_t scan = ScanOfUnshifted(key);
  if (!scan) return std::nullopt;
  const bool letter = key >= 'a' && key <= 'z';
  if (m.alt) {
    if (letter || key == ';' || key == '\'' || key == '`' || key == '\\' || key == ',' || key == '.' || key == '/' ||
        key == '[' || key == ']')
      return pc::KeyEvent{0, scan};
    // With Alt the digit row reports scan codes of its own, 120 to 131: Alt+1 is 120, Alt+9 is
    // 128.
    if (key >= '1' && key <= '9') return pc::KeyEvent{0, uint8_t(120 + key - '1')};
    if (key == '0') return pc::KeyEvent{0, 129};
    if (key == '-') return pc::KeyEvent{0, 130};
    if (key == '=') return pc::KeyEvent{0, 131};
    if (key == ' ') return pc::KeyEvent{' ', scan};
    return std::nullopt;
  }
  if (m.ctrl) {
    // Letters give the codes 1 to 26 and keep their scan code: Ctrl+c is {3, 46}.
    if (letter) return pc::KeyEvent{uint8_t(key - 'a' + 1), scan};
    // Each code is the ASCII character less 64: '[' is 91 - 64 = 27. The keys 6, - and 2 count as
    // their shifted ^, _ and @, which gives 30, 31 and 0.
    switch (key) {
      case '[':
        return pc::KeyEvent{27, scan};
      case '\\':
        return pc::KeyEvent{28, scan};
      case ']':
        return pc::KeyEvent{29, scan};
      case '6':
        return pc::KeyEvent{30, scan};
      case '-':
        return pc::KeyEvent{31, scan};
      case '2':
        return pc::KeyEvent{0, scan};
      case ' ':
        return pc::KeyEvent{' ', scan};
      default:
        return std::nullopt;
    }
  }
  // The key is known to be in the table here, as its scan code was found above.
  const size_t at = kUnshifted.find(key);
  return pc::KeyEvent{uint8_t(m.shift ? kShifted[at] : key), scan};
}

// F1 to F10 with no modifier, Shift, Ctrl and Alt; F11 and F12 likewise.
uint8_t FunctionKeyScan(int n, Modifiers m) {
  // Plain F1 starts at 59, and the other variants follow in tens from 84: Ctrl+F3 is 74 + 20 + 3 -
  // 1 = 96.
  const int variant = m.alt ? 3 : m.ctrl ? 2 : m.shift ? 1 : 0;
  if (n <= 10) return uint8_t((variant == 0 ? 59 : 74 + 10 * variant) + n - 1);
  // These two keys go in pairs, one pair a variant: Shift+F12 is 133 + 2 + 1 = 136.
  return uint8_t(133 + 2 * variant + (n - 11));
}

// There is no Shift column, because Shift alone gives the plain event.
struct CursorKey {
  NamedKey key;
  uint8_t plain, ctrl, alt;
};
constexpr CursorKey kCursorKeys[] = {
    {NamedKey::Home, 71, 119, 151}, {NamedKey::Up, 72, 141, 152},    {NamedKey::PgUp, 73, 132, 153},
    {NamedKey::Left, 75, 115, 155}, {NamedKey::Right, 77, 116, 157}, {NamedKey::End, 79, 117, 159},
    {NamedKey::Down, 80, 145, 160}, {NamedKey::PgDn, 81, 118, 161},  {NamedKey::Ins, 82, 146, 162},
    {NamedKey::Del, 83, 147, 163},
};

// The separate cursor block of an enhanced keyboard reports character code 224.
std::optional<pc::KeyEvent> CursorKeyEvent(NamedKey key, Modifiers m) {
  // Alt gives character code 0 instead of 224: Ctrl+Left is {224, 115}, Alt+Left {0, 155}.
  for (const CursorKey& c : kCursorKeys)
    if (c.key == key) return m.alt ? pc::KeyEvent{0, c.alt} : pc::KeyEvent{224, m.ctrl ? c.ctrl : c.plain};
  return std::nullopt;
}

// Whole events are kept, since a modifier may change either half: Ctrl+Enter changes only the
// character code, 13 to 10, but Ctrl+Tab turns {9, 15} into {0, 148}.
struct EditKey {
  NamedKey key;
  pc::KeyEvent plain, shift, ctrl, alt;
};
constexpr EditKey kEditKeys[] = {
    {NamedKey::Enter, {13, 28}, {13, 28}, {10, 28}, {0, 28}},    {NamedKey::Esc, {27, 1}, {27, 1}, {27, 1}, {0, 1}},
    {NamedKey::Backspace, {8, 14}, {8, 14}, {127, 14}, {0, 14}}, {NamedKey::Tab, {9, 15}, {0, 15}, {0, 148}, {0, 165}},
    {NamedKey::Space, {32, 57}, {32, 57}, {32, 57}, {32, 57}},
};

// Names match exactly, case included: "enter" finds nothing.
constexpr std::pair<std::string_view, NamedKey> kNames[] = {
    {"Enter", NamedKey::Enter}, {"Esc", NamedKey::Esc},     {"Backspace", NamedKey::Backspace},
    {"Tab", NamedKey::Tab},     {"Space", NamedKey::Space}, {"F1", NamedKey::F1},
    {"F2", NamedKey::F2},       {"F3", NamedKey::F3},       {"F4", NamedKey::F4},
    {"F5", NamedKey::F5},       {"F6", NamedKey::F6},       {"F7", NamedKey::F7},
    {"F8", NamedKey::F8},       {"F9", NamedKey::F9},       {"F10", NamedKey::F10},
    {"F11", NamedKey::F11},     {"F12", NamedKey::F12},     {"Up", NamedKey::Up},
    {"Down", NamedKey::Down},   {"Left", NamedKey::Left},   {"Right", NamedKey::Right},
    {"Home", NamedKey::Home},   {"End", NamedKey::End},     {"PgUp", NamedKey::PgUp},
    {"PgDn", NamedKey::PgDn},   {"Ins", NamedKey::Ins},     {"Del", NamedKey::Del},
    {"Shift", NamedKey::Shift}, {"Ctrl", NamedKey::Ctrl},   {"Alt", NamedKey::Alt},
};

// Unicode characters of code page 437's codes 128 to 255.
constexpr char32_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The code page 437 code of a Unicode character, if it has one.
std::optional<uint8_t> Cp437Of(char32_t character) {
  // Control characters and 127 fail this test and are not in the table either, so they give none.
  if (character >= 32 && character < 127) return uint8_t(character);
  for (int i = 0; i < 128; ++i)
    if (kUpperHalf[i] == character) return uint8_t(128 + i);
  return std::nullopt;
}

}  // namespace

std::optional<pc::KeyEvent> TranslateKey(Key key, Modifiers m) {
  if (key.named == NamedKey::None) return CharacterKey(key.character, m);
  // The number is the distance from F1, so F1 to F12 must stay together and in order in NamedKey.
  if (key.named >= NamedKey::F1 && key.named <= NamedKey::F12)
    return pc::KeyEvent{0, FunctionKeyScan(int(key.named) - int(NamedKey::F1) + 1, m)};
  // None here means the key is not in the cursor block, and the search goes on.
  if (auto cursor = CursorKeyEvent(key.named, m)) return cursor;
  for (const EditKey& e : kEditKeys)
    if (e.key == key.named) return m.alt ? e.alt : m.ctrl ? e.ctrl : m.shift ? e.shift : e.plain;
  return std::nullopt;  // a modifier key alone
}

std::optional<std::pair<char, bool>> UsKeyOf(char character) {
  // Space is in both strings; looking here first reports it without Shift.
  if (const size_t at = kUnshifted.find(character); at != std::string_view::npos) return std::pair{character, false};
  if (const size_t at = kShifted.find(character); at != std::string_view::npos) return std::pair{kUnshifted[at], true};
  return std::nullopt;
}

std::optional<pc::KeyEvent> CharacterEvent(char32_t character) {
  const auto code = Cp437Of(character);
  if (!code) return std::nullopt;
  if (*code < 128) {
    // A typed 'A' becomes 'a' with Shift and so {65, 30}.
    if (const auto key = UsKeyOf(char(*code))) return CharacterKey(key->first, Modifiers{.shift = key->second});
  }
  // Codes from 128 up are on no US key and carry scan code 0: U+00E9 gives {130, 0}.
  return pc::KeyEvent{*code, 0};
}

std::optional<NamedKey> NamedKeyOf(std::string_view name) {
  for (const auto& [text, key] : kNames)
    if (text == name) return key;
  return std::nullopt;
}

char32_t Cp437Character(uint8_t code) { return code < 128 ? char32_t(code) : kUpperHalf[code - 128]; }

// Use `length` only when a character is returned: on failure it may be 0, longer than the text, or
// untouched when the text is empty.
std::optional<char32_t> DecodeUtf8Character(std::string_view text, size_t& length) {
  constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  if (text.empty()) return std::nullopt;
  const auto lead = uint8_t(text[0]);
  // Bytes 0x80 to 0xc1 are continuation bytes or could only start an overlong form; those from
  // 0xf5 up would pass U+10FFFF.
  length = lead < 0x80 ? 1 : lead < 0xc2 ? 0 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead < 0xf5 ? 4 : 0;
  if (length == 0 || length > text.size()) return std::nullopt;
  // The mask keeps the lead byte's share of the code: 0xC3 0xA9 gives 3, then 3 << 6 | 0x29 =
  // 0xE9.
  char32_t c = length == 1 ? lead : lead & (0x7f >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto next = uint8_t(text[k]);
    if ((next & 0xc0) != 0x80) return std::nullopt;
    c = c << 6 | (next & 0x3f);
  }
  // Longer overlong forms pass the lead test and are caught here: 0xE0 0x80 0x80 decodes to 0,
  // below 0x800.
  if (c < kSmallestOfLength[length] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return std::nullopt;
  return c;
}

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string characters;
  // A decoded character has a length of at least 1, so the loop always advances.
  for (size_t i = 0, length = 0; i < text.size(); i += length) {
    const std::optional<char32_t> c = DecodeUtf8Character(text.substr(i), length);
    if (!c) return std::nullopt;
    characters.push_back(*c);
  }
  return characters;
}

}  // namespace host
