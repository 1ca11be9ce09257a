/*
 * Tries the ways to show frames in order, SharedImage, WaylandPresenter, then SDL's window
 * surface, and takes the first that opens; also turns the display's refresh rate into seconds.
 */
#include "host/window/window_open.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "host/window/shared_presenter.h"
#include "host/window/surface_presenter.h"
#include "host/window/video_start.h"
#include "host/window/wayland_presenter.h"

namespace host {

std::unique_ptr<Presenter> OpenPresenter(SDL_Window* window, bool mayShare) {
  if (std::unique_ptr<SharedImage> shared = mayShare ? SharedImage::Open(window) : nullptr)
    return std::make_unique<SharedPresenter>(std::move(shared));
  if (std::unique_ptr<WaylandPresenter> wayland = mayShare ? WaylandPresenter::Open(window) : nullptr) return wayland;
  // An error left by the attempts above would otherwise pass for SDL's reason in WindowFailure.
  SDL_ClearError();
  if (!SDL_GetWindowSurface(window))
    throw std::runtime_error(WindowFailure(std::string("the ") + SDL_GetCurrentVideoDriver() +
                                           " video driver gives the window no surface to draw in"));
  return std::make_unique<SurfacePresenter>(window);
}

std::optional<double> RefreshInterval(SDL_Window* window) {
  SDL_DisplayMode mode{};
  // An index of -1, SDL's failure, becomes display 0; a rate of 0 is unspecified and gives
  // nothing.
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) != 0 || mode.refresh_rate <= 0)
    return std::nullopt;
  return 1.0 / mode.refresh_rate;
}

}  // namespace host
