#pragma once
// Whether a Wayland display has an input seat, asked before SDL is: SDL's Wayland driver
// crashes on a compositor without one (weston --backend=headless).
#include <optional>

namespace host {

// Whether the Wayland display that WAYLAND_DISPLAY (or its default) names offers a seat;
// nothing when there is no such display to ask, which SDL then finds for itself.
std::optional<bool> WaylandDisplayHasSeat();

}  // namespace host
