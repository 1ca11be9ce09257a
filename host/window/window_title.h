#pragma once
// The window's title, and a note added to it for a moment (a screen shot's file).
#include <SDL.h>

#include <string>

namespace host {

class WindowTitle {
 public:
  static constexpr double kNoteSeconds = 4;

  explicit WindowTitle(std::string title) : title_(std::move(title)) {}
  // The title goes to `window` from now on.
  void Show(SDL_Window* window) { window_ = window; }

  // The title, shown at once unless a note is up.
  void Set(std::string title);
  // The title has `what` added until kNoteSeconds from now.
  void Note(const std::string& what);
  // Takes the note away once its time is up.
  void RestoreWhenDue();
  // The wall time (WallSeconds) the note up ends, 0 for none.
  double noteEnds() const { return noteEnds_; }

 private:
  SDL_Window* window_ = nullptr;
  std::string title_;
  double noteEnds_ = 0;
};

}  // namespace host
