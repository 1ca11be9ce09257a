// The web page's keys: what the DOM reports for a key going down must give the same PC
// keyboard events as the window gives for that key.
#include <gtest/gtest.h>

#include <string>

#include "host/keys.h"
#include "host/web/dom_keys.h"

namespace {

using host::Modifiers;
using host::NamedKey;

std::optional<pc::KeyEvent> Named(NamedKey key, Modifiers m = {}) { return host::TranslateKey({.named = key}, m); }
std::optional<pc::KeyEvent> Chord(char key, Modifiers m) { return host::TranslateKey({.character = key}, m); }

std::string Describe(const std::optional<pc::KeyEvent>& e) {
  return e ? std::to_string(e->character) + "/" + std::to_string(e->scan) : "none";
}

TEST(DomKeys, GiveTheWindowsEvents) {
  struct Case {
    const char* key;
    const char* code;
    Modifiers modifiers;
    std::optional<pc::KeyEvent> event;
  };
  const Case cases[] = {
      {"q", "KeyQ", {}, pc::KeyEvent{'q', 16}},
      {"Q", "KeyQ", {.shift = true}, pc::KeyEvent{'Q', 16}},
      {" ", "Space", {}, pc::KeyEvent{' ', 57}},
      {"Enter", "Enter", {}, pc::KeyEvent{13, 28}},
      {"Escape", "Escape", {}, Named(NamedKey::Esc)},
      {"Backspace", "Backspace", {}, Named(NamedKey::Backspace)},
      {"Tab", "Tab", {.shift = true}, Named(NamedKey::Tab, {.shift = true})},
      {"ArrowUp", "ArrowUp", {}, pc::KeyEvent{224, 72}},
      {"ArrowLeft", "ArrowLeft", {.ctrl = true}, Named(NamedKey::Left, {.ctrl = true})},
      {"PageDown", "PageDown", {}, Named(NamedKey::PgDn)},
      {"Delete", "Delete", {}, Named(NamedKey::Del)},
      {"Insert", "Insert", {}, Named(NamedKey::Ins)},
      {"F1", "F1", {}, pc::KeyEvent{0, 59}},
      {"F12", "F12", {.alt = true}, Named(NamedKey::F12, {.alt = true})},
      // Ctrl and Alt chords go by the physical key: Ctrl+Q on a French layout's A key.
      {"a", "KeyQ", {.ctrl = true}, Chord('q', {.ctrl = true})},
      {"x", "KeyX", {.alt = true}, pc::KeyEvent{0, 45}},
      // AltGr types the layout's character; other characters come in code page 437.
      {"@", "Digit2", {.ctrl = true, .alt = true}, host::CharacterEvent('@')},
      {"\xc3\xa9", "Digit2", {}, pc::KeyEvent{0x82, 0}},
  };
  for (const Case& c : cases) {
    const host::DomKeyDown down = host::TranslateDomKey(c.key, c.code, c.modifiers);
    EXPECT_TRUE(down.pcKey) << c.key;
    EXPECT_EQ(Describe(down.event), Describe(c.event)) << c.key << " " << c.code;
  }
}

// Modifiers and lock keys go down like any key (ending a pause) but type nothing; keys that
// a PC keyboard lacks are left to the browser.
TEST(DomKeys, SilentKeysAndKeysThePcLacks) {
  for (const char* key : {"Shift", "Control", "Alt", "AltGraph", "CapsLock", "NumLock", "Dead"}) {
    const host::DomKeyDown down = host::TranslateDomKey(key, "", {});
    EXPECT_TRUE(down.pcKey) << key;
    EXPECT_FALSE(down.event.has_value()) << key;
  }
  for (const char* key : {"Unidentified", "AudioVolumeUp", "MediaPlayPause", "Meta", "ContextMenu", "\xe2\x82\xac"}) {
    const host::DomKeyDown down = host::TranslateDomKey(key, "", {});
    EXPECT_FALSE(down.event.has_value()) << key;
  }
  EXPECT_FALSE(host::TranslateDomKey("AudioVolumeUp", "AudioVolumeUp", {}).pcKey);
}

}  // namespace
