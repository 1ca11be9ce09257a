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
  // Whether the window fills the screen, or will once the window system has done as asked.
  bool FullScreen() const { return wanted_; }
  // One request to the window system at a time: full screen turned on and off again before
  // it has answered is asked for once the answer is there (or overdue), so that neither SDL
  // nor the window manager sees requests overtake their answers.
  void SetFullScreen(bool full);
  // The window's size changed: the answer to a request, and kept where it does not fill the
  // screen.
  void Resized();
  // Whether the window system has answered every request, or the answers are overdue.
  bool Settled() const { return answerDue_ == 0 && wanted_ == asked_; }
  // Asks for what is wanted when the window system's answer is overdue; called often.
  void Settle();
  // The window's size when it last did not fill the screen: never the full screen's, however
  // quickly full screen is turned on and off.
  Size windowed() const { return windowed_; }

 private:
  void Request(bool full);
  std::optional<Size> ScreenSize() const;

  SDL_Window* window_ = nullptr;
  Size windowed_;
  std::optional<SDL_Rect> windowedPlace_;  // where a window filling the screen by itself was before
  bool wanted_ = false;                    // full screen, as the user last asked
  bool asked_ = false;                     // full screen, as the window system was last asked
  double answerDue_ = 0;                   // the wall time by which it answers; 0 once it has
};

}  // namespace host
