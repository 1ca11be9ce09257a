#pragma once
// What the window's keyboard does on the PC, from a key going down to the text it types.
// Printable characters come from SDL's text input (keyboard layout, Shift and Caps Lock
// applied); a key down gives the events of the named keys and of Ctrl and Alt chords, and
// the text input such a key then produces is not typed a second time.
#include <SDL.h>

#include <optional>
#include <vector>

#include "host/play_clock.h"
#include "pc/keyboard.h"

namespace host {

struct KeyDownAction {
  bool toggleFullScreen = false;  // Alt+Enter: the window's, never the program's
  bool takeShot = false;          // Alt+P, a screen shot: the window's too
  std::optional<pc::KeyEvent> event;
};

class SdlKeyboard {
 public:
  // What the key going down does; it decides too whether the text it types is typed.
  KeyDownAction KeyDown(const SDL_Keysym& key);
  // The events of a text from SDL's text input, in order: none for the text of a key whose
  // going down gave its event already, or for a text that is not well-formed UTF-8.
  std::vector<pc::KeyEvent> Text(const char* text);

 private:
  bool dropText_ = false;  // the key that went down last gave its own event: its text is not typed
};

// The control of a played script that a key gives, if any: Space pauses and goes on, + (or
// =, its key unshifted) and - play faster and slower, End runs to the script's end.
std::optional<PlayClock::Control> PlayControlOf(const SDL_Keysym& key);

}  // namespace host
