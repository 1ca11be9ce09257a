#include "host/window/window_placement.h"

#include <algorithm>

#include "host/window/opening_place.h"
#include "host/window/system_window_size.h"

namespace host {

Rect WindowPlacement::Opening(const WindowSettings& settings) {
  const bool remembered = settings.width > 0 && settings.height > 0;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
    return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, remembered ? settings.width : kPictureSize.width,
            remembered ? settings.height : kPictureSize.height};
  if (!remembered) return OpeningPlace({usable.x, usable.y, usable.w, usable.h}, kPictureSize);
  const int width = std::min(settings.width, usable.w), height = std::min(settings.height, usable.h);
  return {usable.x + (usable.w - width) / 2, usable.y + (usable.h - height) / 2, width, height};
}

void WindowPlacement::Opened(SDL_Window* window, const Rect& place) {
  window_ = window;
  windowed_ = {place.width, place.height};
}

bool WindowPlacement::FullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

// Where no window manager answers the request, the window takes the place itself: the
// screen's, or the one it had before.
void WindowPlacement::SetFullScreen(bool full) {
  SDL_Rect windowed{};
  SDL_GetWindowPosition(window_, &windowed.x, &windowed.y);
  SDL_GetWindowSize(window_, &windowed.w, &windowed.h);
  SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_Rect screen{};
  if (full && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) == 0) {
    if (PlaceWithoutWindowManager(window_, screen)) windowedPlace_ = windowed;
  } else if (!full && windowedPlace_) {
    PlaceWithoutWindowManager(window_, *windowedPlace_);
    windowedPlace_.reset();
  }
}

void WindowPlacement::Resized() {
  if (!FullScreen()) SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

}  // namespace host
