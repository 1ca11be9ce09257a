/*
 * Turns SDL's key-down events and text input into the PC's key events, and a played script's keys
 * into play controls. A key goes through KeyDown first, which gives the event itself or leaves the
 * key to the text that follows. It records that choice in dropText_, which Text reads and clears,
 * so the two must be called in the order SDL reports them. PlayControlOf keeps no state and stands
 * apart from both.
 */
#include "host/window/sdl_keys.h"

#include <string>
#include <utility>

#include "host/keys.h"

namespace host {

namespace {

constexpr std::pair<SDL_Keycode, NamedKey> kNamedKeys[] = {
    {SDLK_RETURN, NamedKey::Enter},  {SDLK_KP_ENTER, NamedKey::Enter},
    {SDLK_ESCAPE, NamedKey::Esc},    {SDLK_BACKSPACE, NamedKey::Backspace},
    {SDLK_TAB, NamedKey::Tab},       {SDLK_F1, NamedKey::F1},
    {SDLK_F2, NamedKey::F2},         {SDLK_F3, NamedKey::F3},
    {SDLK_F4, NamedKey::F4},         {SDLK_F5, NamedKey::F5},
    {SDLK_F6, NamedKey::F6},         {SDLK_F7, NamedKey::F7},
    {SDLK_F8, NamedKey::F8},         {SDLK_F9, NamedKey::F9},
    {SDLK_F10, NamedKey::F10},       {SDLK_F11, NamedKey::F11},
    {SDLK_F12, NamedKey::F12},       {SDLK_UP, NamedKey::Up},
    {SDLK_DOWN, NamedKey::Down},     {SDLK_LEFT, NamedKey::Left},
    {SDLK_RIGHT, NamedKey::Right},   {SDLK_HOME, NamedKey::Home},
    {SDLK_END, NamedKey::End},       {SDLK_PAGEUP, NamedKey::PgUp},
    {SDLK_PAGEDOWN, NamedKey::PgDn}, {SDLK_INSERT, NamedKey::Ins},
    {SDLK_DELETE, NamedKey::Del},
};

std::optional<NamedKey> NamedKeyOfSdl(SDL_Keycode code) {
  for (const auto& [sdl, named] : kNamedKeys)
    if (sdl == code) return named;
  return std::nullopt;
}

Modifiers ModifiersOf(Uint16 mod) {
  return {.shift = (mod & KMOD_SHIFT) != 0, .ctrl = (mod & KMOD_CTRL) != 0, .alt = (mod & KMOD_ALT) != 0};
}

// Ctrl or Alt alone makes a chord; Ctrl with Alt, or AltGr, is how some layouts type
// characters, which text input then gives.
bool IsChord(Uint16 mod) {
  const bool ctrl = (mod & KMOD_CTRL) != 0, alt = (mod & KMOD_ALT) != 0;
  return ctrl != alt && (mod & KMOD_MODE) == 0;
}

}  // namespace

KeyDownAction SdlKeyboard::KeyDown(const SDL_Keysym& key) {
  const Modifiers m = ModifiersOf(key.mod);
  const std::optional<NamedKey> named = NamedKeyOfSdl(key.sym);
  // Set before the early returns, so Alt+Enter and Alt+P leave with their text dropped: Alt+P
  // types no p into the program.
  dropText_ = true;
  if (named == NamedKey::Enter && m.alt) return {.toggleFullScreen = true, .takeShot = false, .event = std::nullopt};
  // IsChord rules out Ctrl+Alt+P and AltGr+P, which may be how a layout types a character.
  if (key.sym == SDLK_p && m.alt && IsChord(key.mod))
    return {.toggleFullScreen = false, .takeShot = true, .event = std::nullopt};
  if (named) {
    dropText_ = false;
    return {.toggleFullScreen = false, .takeShot = false, .event = TranslateKey({.named = *named}, m)};
  }
  dropText_ = IsChord(key.mod);
  // A key that is no chord gives nothing here, as its text will. A chord outside 32 to 126 gives
  // nothing at all, its text being dropped too; within that range the cast to char is exact.
  if (!dropText_ || key.sym < 32 || key.sym >= 127) return {};
  const auto us = UsKeyOf(char(key.sym));
  if (!us) return {};
  return {.toggleFullScreen = false, .takeShot = false, .event = TranslateKey({.character = us->first}, m)};
}

std::vector<pc::KeyEvent> SdlKeyboard::Text(const char* text) {
  std::vector<pc::KeyEvent> events;
  // The exchange clears the flag, so one key down drops at most one text, and a later text with no
  // key before it is typed.
  if (std::exchange(dropText_, false)) return events;
  for (const char32_t c : DecodeUtf8(text).value_or(std::u32string()))
    if (const auto event = CharacterEvent(c)) events.push_back(*event);
  return events;
}

std::optional<PlayClock::Control> PlayControlOf(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_SPACE:
      return PlayClock::Control::Pause;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      return PlayClock::Control::Faster;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return PlayClock::Control::Slower;
    case SDLK_END:
      return PlayClock::Control::ToEnd;
    default:
      return std::nullopt;
  }
}

}  // namespace host
