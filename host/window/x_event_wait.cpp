#include "host/window/x_event_wait.h"

// Apart from the host: the X headers define names (None, Status) that clash with its own.
#include <SDL_syswm.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace host {

namespace {

std::function<void(const std::string&)>& LostDisplayAction() {
  static std::function<void(const std::string&)> action;
  return action;
}

// Xlib ends the program itself once this returns; _exit, because what exit would run (SDL's
// clean-up) talks to the server that is gone.
int DisplayLost(Display* display) {
  if (LostDisplayAction()) LostDisplayAction()(DisplayString(display));
  std::fflush(nullptr);
  _exit(2);
}

}  // namespace

void WhenDisplayLost(std::function<void(const std::string& display)> lost) {
  LostDisplayAction() = std::move(lost);
  XSetIOErrorHandler(DisplayLost);
}

std::unique_ptr<XEventWait> XEventWait::Open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return std::unique_ptr<XEventWait>(new XEventWait(info.info.x11.display));
}

// As SDL's own wait does, what korvel asked of the server is sent first and what came is
// taken in: a round trip's reply may have brought events that sit in xcb's queue, where the
// poll below would never see them.
bool XEventWait::Wait(int ms) {
  auto* display = static_cast<Display*>(display_);
  if (XEventsQueued(display, QueuedAfterFlush) > 0) return true;
  pollfd connection{.fd = ConnectionNumber(display), .events = POLLIN, .revents = 0};
  return poll(&connection, 1, ms) != 0;
}

}  // namespace host
