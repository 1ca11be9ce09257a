#pragma once
// Where the window stands on the desktop: where it opens, full screen on and off, and the size
// it has when it does not fill the screen, which the settings remember.
#include <SDL.h>

#include <optional>

#include "host/geometry.h"
#include "host/window/settings.h"

namespace host {

class WindowPlacement {
 public:
  // Where the window opens: at the size remembered, within the desktop's usable area and
  // centred in it, or else all of it on that area (OpeningPlace); at that size or the
  // picture's in the middle of the screen when the desktop does not say what its area is.
  static Rect Opening(const WindowSettings& settings);

  // The window opens at `place`.
  void Opened(SDL_Window* window, const Rect& place);
  bool FullScreen() const;
  void SetFullScreen(bool full);
  // The window's size changed: kept, where it does not fill the screen.
  void Resized();
  // The window's size when it last did not fill the screen.
  Size windowed() const { return windowed_; }

 private:
  SDL_Window* window_ = nullptr;
  Size windowed_;
  std::optional<SDL_Rect> windowedPlace_;  // where a window filling the screen by itself was before
};

}  // namespace host
