#pragma once
// What the window's frames go through once it is open, and how often the display shows one.
#include <SDL.h>

#include <memory>
#include <optional>

#include "host/window/presenter.h"

namespace host {

// The presenter of `window`'s frames: korvel's image shared with the X server where
// `mayShare` and the server has one to give, else the window's own surface. Throws
// std::runtime_error saying why when there is neither.
std::unique_ptr<Presenter> OpenPresenter(SDL_Window* window, bool mayShare);

// Seconds between two refreshes of the display `window` is on, where the display says.
std::optional<double> RefreshInterval(SDL_Window* window);

}  // namespace host
