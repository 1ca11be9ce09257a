#pragma once
// How a key going down in a web page (the DOM's KeyboardEvent `key` and `code`) reaches the
// PC keyboard, through the translation that every host shares.
#include <optional>
#include <string_view>

#include "host/keys.h"
#include "pc/keyboard.h"

namespace host {

struct DomKeyDown {
  bool pcKey = false;                 // a key of the PC keyboard: it counts as going down
  std::optional<pc::KeyEvent> event;  // what enters the keyboard buffer, if anything
};

// `key` is the character or the name the page reports ("q", "Q", "Enter", "ArrowUp",
// "Shift"); `code` names the physical key on a US layout ("KeyQ", "Digit1", "Space").
DomKeyDown TranslateDomKey(std::string_view key, std::string_view code, Modifiers modifiers);

}  // namespace host
