// What a key going down in the window does: the window's own Alt+Enter and Alt+P, the PC keyboard's
// events of the named keys and of Ctrl and Alt chords (as the BIOS of a US keyboard reports
// them), and which keys leave their character to the text input that follows them.
#include "host/window/sdl_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Describe(const host::KeyDownAction& a, bool textTyped) {
  std::string s = a.toggleFullScreen ? "full screen" : "-";
  if (a.takeShot) s += ", screen shot";
  s += textTyped ? ", text typed" : ", text dropped";
  if (a.event) s += ", " + std::to_string(a.event->character) + "/" + std::to_string(a.event->scan);
  return s;
}

SDL_Keysym Keysym(SDL_Keycode code, Uint16 modifiers) {
  SDL_Keysym key{};
  key.sym = code;
  key.mod = modifiers;
  return key;
}

// Each key goes down, then the text input gives "a": whether it is typed says whether the
// key left its character to the text input.
TEST(SdlKeys, KeyDownAndItsText) {
  struct Case {
    SDL_Keycode key;
    Uint16 modifiers;
    bool toggleFullScreen, dropText;
    std::optional<pc::KeyEvent> event;
    bool takeShot = false;
  };
  const Case cases[] = {
      {SDLK_RETURN, KMOD_NONE, false, false, pc::KeyEvent{13, 28}},
      {SDLK_KP_ENTER, KMOD_NONE, false, false, pc::KeyEvent{13, 28}},
      {SDLK_RETURN, KMOD_LALT, true, true, std::nullopt},  // the window's, never the program's
      {SDLK_KP_ENTER, KMOD_RALT, true, true, std::nullopt},
      {SDLK_RETURN, KMOD_LCTRL, false, false, pc::KeyEvent{10, 28}},
      {SDLK_ESCAPE, KMOD_NONE, false, false, pc::KeyEvent{27, 1}},
      {SDLK_BACKSPACE, KMOD_NONE, false, false, pc::KeyEvent{8, 14}},
      {SDLK_TAB, KMOD_LSHIFT, false, false, pc::KeyEvent{0, 15}},
      {SDLK_F1, KMOD_NONE, false, false, pc::KeyEvent{0, 59}},
      {SDLK_F1, KMOD_RSHIFT, false, false, pc::KeyEvent{0, 84}},
      {SDLK_F12, KMOD_LALT, false, false, pc::KeyEvent{0, 140}},
      {SDLK_UP, KMOD_NONE, false, false, pc::KeyEvent{224, 72}},
      {SDLK_LEFT, KMOD_LCTRL, false, false, pc::KeyEvent{224, 115}},
      {SDLK_DELETE, KMOD_NONE, false, false, pc::KeyEvent{224, 83}},
      // Printable keys are typed by the text input, with the layout, Shift and Caps Lock.
      {SDLK_q, KMOD_NONE, false, false, std::nullopt},
      {SDLK_q, KMOD_LSHIFT, false, false, std::nullopt},
      {SDLK_q, KMOD_CAPS, false, false, std::nullopt},
      // Ctrl or Alt alone makes a chord of the key, and its text is dropped.
      {SDLK_q, KMOD_LCTRL, false, true, pc::KeyEvent{17, 16}},
      {SDLK_x, KMOD_LALT, false, true, pc::KeyEvent{0, 45}},
      {SDLK_1, KMOD_RALT, false, true, pc::KeyEvent{0, 120}},
      {SDLK_1, KMOD_LCTRL, false, true, std::nullopt},  // no such chord on a PC
      {233, KMOD_LCTRL, false, true, std::nullopt},     // a layout's own key (é)
      {SDLK_LCTRL, KMOD_LCTRL, false, true, std::nullopt},
      // Alt+P, the window's screen shot; with Ctrl too, or AltGr, the layout's character.
      {SDLK_p, KMOD_LALT, false, true, std::nullopt, true},
      {SDLK_p, KMOD_RALT | KMOD_LSHIFT, false, true, std::nullopt, true},
      {SDLK_p, KMOD_LCTRL | KMOD_LALT, false, false, std::nullopt},
      {SDLK_p, KMOD_RALT | KMOD_MODE, false, false, std::nullopt},
      // Ctrl with Alt, or AltGr, is how some layouts type characters: the text input has them.
      {SDLK_q, KMOD_LCTRL | KMOD_LALT, false, false, std::nullopt},
      {SDLK_q, KMOD_RALT | KMOD_MODE, false, false, std::nullopt},
      {SDLK_LSHIFT, KMOD_LSHIFT, false, false, std::nullopt},
  };
  for (const Case& c : cases) {
    host::SdlKeyboard keyboard;
    const host::KeyDownAction action = keyboard.KeyDown(Keysym(c.key, c.modifiers));
    const bool typed = keyboard.Text("a") == std::vector{pc::KeyEvent{'a', 30}};
    const host::KeyDownAction expected{
        .toggleFullScreen = c.toggleFullScreen, .takeShot = c.takeShot, .event = c.event};
    EXPECT_EQ(Describe(action, typed), Describe(expected, !c.dropText))
        << SDL_GetKeyName(c.key) << " with " << c.modifiers;
  }
}

// A chord drops the one text it typed, and the texts after it are typed: in code page 437,
// without what it has not, and nothing of a text that is not UTF-8.
TEST(SdlKeys, TextAfterAChord) {
  host::SdlKeyboard keyboard;
  keyboard.KeyDown(Keysym(SDLK_q, KMOD_LCTRL));
  EXPECT_TRUE(keyboard.Text("q").empty());
  EXPECT_EQ(keyboard.Text("Q\xc3\xa9\xe2\x82\xac"), (std::vector{pc::KeyEvent{'Q', 16}, pc::KeyEvent{130, 0}}))
      << "Q, e acute, and no euro sign";
  EXPECT_TRUE(keyboard.Text("a\xc3").empty()) << "a cut-off character";
}

}  // namespace
