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

}  // namespace host
