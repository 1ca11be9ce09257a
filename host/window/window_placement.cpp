#include "host/window/window_placement.h"

#include <algorithm>
#include <cstring>

#include "host/window/opening_place.h"
#include "host/window/system_window_size.h"
#include "host/window/wall_clock.h"

namespace host {

namespace {

// A window manager answers a request to fill the screen or leave it well within this many
// seconds; one that does not may have refused it.
constexpr double kLongestAnswer = 1.0;

// The desktop's usable area; nothing where SDL cannot tell the screen's. SDL's Wayland
// driver gives the whole output: xdg-shell names the room a compositor's panels leave only
// from its version 4 on (configure_bounds), and SDL 2.26 binds version 3 at most.
std::optional<Rect> UsableArea() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return std::nullopt;
  const Rect area{usable.x, usable.y, usable.w, usable.h};
  return std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0 ? RoomForUnnamedPanels(area) : area;
}

}  // namespace

Rect WindowPlacement::Opening(const WindowSettings& settings) {
  const bool remembered = settings.width > 0 && settings.height > 0;
  const std::optional<Rect> usable = UsableArea();
  if (!usable)
    return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, remembered ? settings.width : kPictureSize.width,
            remembered ? settings.height : kPictureSize.height};
  if (!remembered) return OpeningPlace(*usable, kPictureSize);
  const int width = std::min(settings.width, usable->width), height = std::min(settings.height, usable->height);
  return {usable->x + (usable->width - width) / 2, usable->y + (usable->height - height) / 2, width, height};
}

void WindowPlacement::Opened(SDL_Window* window, const Rect& place) {
  window_ = window;
  windowed_ = {place.width, place.height};
}

void WindowPlacement::SetFullScreen(bool full) {
  wanted_ = full;
  if (answerDue_ == 0 && wanted_ != asked_) Request(wanted_);
}

// Where no window manager answers the request, the window takes the place itself: the
// screen's, or the one it had before.
void WindowPlacement::Request(bool full) {
  asked_ = full;
  answerDue_ = WallSeconds() + kLongestAnswer;
  SDL_Rect windowed{0, 0, windowed_.width, windowed_.height};
  SDL_GetWindowPosition(window_, &windowed.x, &windowed.y);
  SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_Rect screen{};
  if (full && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) == 0) {
    if (PlaceWithoutWindowManager(window_, screen)) windowedPlace_ = windowed;
  } else if (!full && windowedPlace_) {
    PlaceWithoutWindowManager(window_, *windowedPlace_);
    windowedPlace_.reset();
  }
}

// Full screen is answered by the screen's size, a window by any other.
void WindowPlacement::Resized() {
  Size size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  const bool screenSized = size == ScreenSize();
  if (answerDue_ != 0 && screenSized == asked_) answerDue_ = 0;
  if (answerDue_ == 0 && !asked_ && !screenSized) windowed_ = size;
  Settle();
}

void WindowPlacement::Settle() {
  if (answerDue_ != 0 && WallSeconds() >= answerDue_) answerDue_ = 0;
  if (answerDue_ == 0 && wanted_ != asked_) Request(wanted_);
}

std::optional<Size> WindowPlacement::ScreenSize() const {
  SDL_Rect screen{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0) return std::nullopt;
  return Size{screen.w, screen.h};
}

}  // namespace host
