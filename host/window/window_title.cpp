/*
 * Writes the window's title, or a note over it that lasts while noteEnds_ is nonzero.
 */
#include "host/window/window_title.h"

#include <utility>

#include "host/window/wall_clock.h"

namespace host {

void WindowTitle::Set(std::string title) {
  title_ = std::move(title);
  if (noteEnds_ == 0) SDL_SetWindowTitle(window_, title_.c_str());
}

void WindowTitle::Note(const std::string& what) {
  // title_ itself never takes in the note, so a second note replaces the first.
  SDL_SetWindowTitle(window_, (title_ + ": " + what).c_str());
  noteEnds_ = WallSeconds() + kNoteSeconds;
}

void WindowTitle::RestoreWhenDue() {
  if (noteEnds_ == 0 || WallSeconds() < noteEnds_) return;
  SDL_SetWindowTitle(window_, title_.c_str());
  noteEnds_ = 0;
}

}  // namespace host
