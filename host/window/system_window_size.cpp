#include "host/window/system_window_size.h"

// Apart from the host: the X headers define names (None, Status) that clash with its own.
#include <SDL_syswm.h>

namespace host {

std::optional<Size> SystemWindowSize(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return std::nullopt;
  return Size{attributes.width, attributes.height};
}

}  // namespace host
