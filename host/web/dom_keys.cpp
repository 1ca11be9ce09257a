#include "host/web/dom_keys.h"

#include <utility>

namespace host {

namespace {

// The page's names of the named keys that differ from the shared names.
constexpr std::pair<std::string_view, NamedKey> kDomNames[] = {
    {"Escape", NamedKey::Esc},     {"ArrowUp", NamedKey::Up},       {"ArrowDown", NamedKey::Down},
    {"ArrowLeft", NamedKey::Left}, {"ArrowRight", NamedKey::Right}, {"PageUp", NamedKey::PgUp},
    {"PageDown", NamedKey::PgDn},  {"Insert", NamedKey::Ins},       {"Delete", NamedKey::Del},
    {"Control", NamedKey::Ctrl},   {"AltGraph", NamedKey::Alt},
};

// Keys of the PC keyboard that give no event of their own but still go down.
constexpr std::string_view kSilentKeys[] = {"CapsLock", "NumLock", "ScrollLock", "Pause", "PrintScreen", "Dead"};

// The physical keys that carry a character, by their `code`, as the unshifted US character.
constexpr std::pair<std::string_view, char> kCodeCharacters[] = {
    {"Minus", '-'},      {"Equal", '='},     {"BracketLeft", '['}, {"BracketRight", ']'},
    {"Backslash", '\\'}, {"Semicolon", ';'}, {"Quote", '\''},      {"Backquote", '`'},
    {"Comma", ','},      {"Period", '.'},    {"Slash", '/'},       {"Space", ' '},
};

std::optional<NamedKey> NamedDomKey(std::string_view key) {
  for (const auto& [name, named] : kDomNames)
    if (name == key) return named;
  if (key == " ") return std::nullopt;  // the space bar is a character key
  return NamedKeyOf(key);
}

std::optional<char> UsCharacterOfCode(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') return char(code[3] - 'A' + 'a');
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') return code[5];
  for (const auto& [name, character] : kCodeCharacters)
    if (name == code) return character;
  return std::nullopt;
}

// The one Unicode character that `key` holds in UTF-8, if it is exactly one.
std::optional<char32_t> SingleCharacter(std::string_view key) {
  const std::optional<std::u32string> characters = DecodeUtf8(key);
  if (!characters || characters->size() != 1) return std::nullopt;
  return characters->front();
}

// A character key with Ctrl or Alt gives the chord of the physical key; AltGr, which the page
// reports as Ctrl with Alt, types the character of the layout like any other.
DomKeyDown CharacterKeyDown(char32_t character, std::string_view code, Modifiers m) {
  const bool chord = (m.ctrl || m.alt) && !(m.ctrl && m.alt);
  if (!chord) return {true, CharacterEvent(character)};
  std::optional<char> us = UsCharacterOfCode(code);
  if (!us && character < 128)
    if (const auto key = UsKeyOf(char(character))) us = key->first;
  if (!us) return {true, std::nullopt};
  return {true, TranslateKey(Key{.character = *us}, m)};
}

}  // namespace

DomKeyDown TranslateDomKey(std::string_view key, std::string_view code, Modifiers m) {
  if (const auto named = NamedDomKey(key)) return {true, TranslateKey(Key{.named = *named}, m)};
  for (std::string_view silent : kSilentKeys)
    if (silent == key) return {true, std::nullopt};
  if (const auto character = SingleCharacter(key)) return CharacterKeyDown(*character, code, m);
  return {};
}

}  // namespace host
