#include "host/window/system_window_size.h"

// Apart from the host: the X headers define names (None, Status) that clash with its own.
#include <SDL_syswm.h>

namespace host {

namespace {

std::optional<SDL_SysWMinfo> X11Info(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return info;
}

// A window manager that follows the desktop conventions names its check window on the root.
bool HasWindowManager(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                                        &format, &items, &left, &data) == Success &&
                     type != None && items > 0;
  if (data) XFree(data);
  return named;
}

}  // namespace

std::optional<Size> SystemWindowSize(SDL_Window* window) {
  const auto info = X11Info(window);
  if (!info) return std::nullopt;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(info->info.x11.display, info->info.x11.window, &attributes)) return std::nullopt;
  return Size{attributes.width, attributes.height};
}

bool PlaceWithoutWindowManager(SDL_Window* window, const SDL_Rect& area) {
  const auto info = X11Info(window);
  if (!info || HasWindowManager(info->info.x11.display)) return false;
  XMoveResizeWindow(info->info.x11.display, info->info.x11.window, area.x, area.y, unsigned(area.w), unsigned(area.h));
  XRaiseWindow(info->info.x11.display, info->info.x11.window);
  XFlush(info->info.x11.display);
  return true;
}

}  // namespace host
