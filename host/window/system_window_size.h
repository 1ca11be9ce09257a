#pragma once
// The window's size as the window system has it, where SDL may not know it: without a window
// manager (or with one that refuses) a full-screen request leaves an X window as it was,
// while SDL takes it for the size of the screen.
#include <SDL.h>

#include <optional>

#include "host/geometry.h"

namespace host {

// The size in pixels, or nothing where the window system is not X.
std::optional<Size> SystemWindowSize(SDL_Window* window);

// On an X display without a window manager (a kiosk, xinit), where nothing answers SDL's
// full-screen request, moves and sizes the window to `area` itself. False, with nothing done,
// where there is a window manager or the window system is not X.
bool PlaceWithoutWindowManager(SDL_Window* window, const SDL_Rect& area);

}  // namespace host
