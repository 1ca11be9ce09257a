// The web page's keys: what the DOM reports for a key going down gives the PC keyboard's
// event for that key, character code and scan code as the BIOS of a US keyboard reports them.
#include <gtest/gtest.h>

#include <string>

#include "host/web/dom_keys.h"

namespace {

using host::Modifiers;

std::string Describe(const std::optional<pc::KeyEvent>& e) {
  return e ? std::to_string(e->character) + "/" + std::to_string(e->scan) : "none";
}

TEST(DomKeys, GiveThePcKeyboardsEvents) {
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
      {"Escape", "Escape", {}, pc::KeyEvent{27, 1}},
      {"Backspace", "Backspace", {}, pc::KeyEvent{8, 14}},
      {"Tab", "Tab", {.shift = true}, pc::KeyEvent{0, 15}},  // Shift+Tab is an extended key
      // The cursor block of an enhanced keyboard reports character code 224, each key its own
      // scan code.
      {"Home", "Home", {}, pc::KeyEvent{224, 71}},
      {"ArrowUp", "ArrowUp", {}, pc::KeyEvent{224, 72}},
      {"PageUp", "PageUp", {}, pc::KeyEvent{224, 73}},
      {"ArrowLeft", "ArrowLeft", {}, pc::KeyEvent{224, 75}},
      {"ArrowRight", "ArrowRight", {}, pc::KeyEvent{224, 77}},
      {"End", "End", {}, pc::KeyEvent{224, 79}},
      {"ArrowDown", "ArrowDown", {}, pc::KeyEvent{224, 80}},
      {"PageDown", "PageDown", {}, pc::KeyEvent{224, 81}},
      {"Insert", "Insert", {}, pc::KeyEvent{224, 82}},
      {"Delete", "Delete", {}, pc::KeyEvent{224, 83}},
      {"ArrowLeft", "ArrowLeft", {.ctrl = true}, pc::KeyEvent{224, 115}},
      {"F1", "F1", {}, pc::KeyEvent{0, 59}},
      {"F12", "F12", {.alt = true}, pc::KeyEvent{0, 140}},
      // Ctrl and Alt chords go by the physical key: Ctrl+Q (DC1) on a French layout's A key.
      {"a", "KeyQ", {.ctrl = true}, pc::KeyEvent{17, 16}},
      {"x", "KeyX", {.alt = true}, pc::KeyEvent{0, 45}},
      // AltGr types the layout's character, with the scan code of the US key that has it
      // (Shift+2 for @); other characters come in code page 437, without a scan code.
      {"@", "Digit2", {.ctrl = true, .alt = true}, pc::KeyEvent{'@', 3}},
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
