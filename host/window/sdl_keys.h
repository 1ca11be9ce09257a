#pragma once
// What a key of the SDL keyboard does on the PC. Printable characters come from SDL's text
// input (keyboard layout, Shift and Caps Lock applied); a key down gives the events of the
// named keys and of Ctrl and Alt chords, whose own text input is then dropped.
#include <SDL.h>

#include <optional>
#include <string>

#include "pc/keyboard.h"

namespace host {

struct KeyDownAction {
  bool toggleFullScreen = false;  // Alt+Enter: the window's, never the program's
  bool takeShot = false;          // Alt+P, a screen shot: the window's too
  bool dropText = false;          // the text input of this key is not to be typed
  std::optional<pc::KeyEvent> event;
};

KeyDownAction ActOnKeyDown(const SDL_Keysym& key);

}  // namespace host
