#include "host/window/video_start.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "host/window/wayland_seat.h"

namespace host {

namespace {

// The offscreen and dummy drivers show nothing; SDL falls back to them when there is no
// display, so they are taken only when the user asked for them.
bool ShowsNothing(const char* driver) {
  if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return false;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return !asked || std::strstr(asked, driver) == nullptr;
}

// Whether a Wayland display could be reached. Without XDG_RUNTIME_DIR (or a socket named by
// an absolute path or handed over) it cannot, and libwayland, asked all the same, says so on
// standard error.
bool WaylandReachable() {
  if (SDL_getenv("WAYLAND_SOCKET")) return true;
  const char* display = SDL_getenv("WAYLAND_DISPLAY");
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  return (display && display[0] == '/') || (runtime && runtime[0] == '/');
}

// The display the environment names though none could be reached, for the message saying
// so: a display that is not running, or that refuses korvel, is not a machine without one.
std::string UnreachedDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = SDL_getenv(name); value && *value)
      return std::string(": ") + name + "=" + value + " cannot be reached";
  return "";
}

// Whether SDL would take Wayland's driver: asked for, or where there is no X display.
bool WaylandWanted() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const char* x = SDL_getenv("DISPLAY");
  if (asked && *asked) return std::strstr(asked, "wayland") != nullptr;
  return WaylandReachable() && !(x && *x);
}

// SDL's Wayland driver dies on a display without an input seat (a headless compositor), so
// that display is refused before SDL is asked. A socket handed over (WAYLAND_SOCKET) can be
// taken only once: SDL's.
void RefuseSeatlessWayland(const std::string& headless) {
  if (!WaylandWanted() || SDL_getenv("WAYLAND_SOCKET")) return;
  if (WaylandDisplayHasSeat() != false) return;
  const char* name = SDL_getenv("WAYLAND_DISPLAY");
  throw std::runtime_error(std::string("no display to open a window on: the Wayland display ") +
                           (name && *name ? name : "wayland-0") +
                           " has no input seat (a compositor without keyboard or mouse)" + headless);
}

// Starts SDL's video with the first of its drivers that starts, in SDL's own order, leaving
// out Wayland's where no Wayland display can be reached. A driver the user names is SDL's to
// take.
bool StartFirstDriver() {
  if (SDL_getenv("SDL_VIDEODRIVER") || WaylandReachable()) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (std::strcmp(driver, "wayland") == 0) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  }
  return false;
}

// SDL takes a renderer it does not have for none on some video drivers and refuses it on
// others: here it is refused on every one, naming those there are.
void RefuseUnknownRenderer(const std::string& asked) {
  std::string known;
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) != 0) continue;
    if (asked == info.name) return;
    known += (known.empty() ? "" : ", ") + std::string(info.name);
  }
  throw std::runtime_error("cannot open a window: SDL_RENDER_DRIVER=" + asked + " is not one of SDL's renderers (" +
                           known + ")");
}

// SDL turns SIGINT and SIGTERM into a quit event, and no other signal. SIGHUP (a terminal
// closed) and SIGQUIT are handed on to it as SIGTERM, unless they are ignored (nohup).
void HandOnAsTerminate(int) { kill(getpid(), SIGTERM); }

void EndOnHangUpAndQuit() {
  struct sigaction terminate {};
  if (sigaction(SIGTERM, nullptr, &terminate) != 0 || terminate.sa_handler == SIG_DFL ||
      terminate.sa_handler == SIG_IGN)
    return;  // SDL does not catch SIGTERM either (SDL_HINT_NO_SIGNAL_HANDLERS)
  for (const int signal : {SIGHUP, SIGQUIT}) {
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
    struct sigaction handOn {};
    handOn.sa_handler = HandOnAsTerminate;
    sigemptyset(&handOn.sa_mask);
    sigaction(signal, &handOn, nullptr);
  }
}

}  // namespace

void StartVideo() {
  const std::string headless = "; use korvel-replay to run KORVEL without a display";
  RefuseSeatlessWayland(headless);
  // Wayland lets no client move the pointer. SDL makes up for a warp while the cursor is
  // hidden by locking the pointer and following its relative motion from then on, which
  // leaves the cursor apart from the pointer for good; without that the warp does nothing.
  SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_EMULATE_MOUSE_WARP, "0");
  if (!StartFirstDriver())
    throw std::runtime_error(std::string("no display to open a window on (") + SDL_GetError() + ")" + headless);
  if (ShowsNothing(SDL_GetCurrentVideoDriver()))
    throw std::runtime_error("no display to open a window on" + UnreachedDisplay() + headless);
  EndOnHangUpAndQuit();
}

bool ChooseSurfaceBacking() {
  const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
  const bool x11 = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
  const bool wayland = std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0;
  if (asked && *asked) RefuseUnknownRenderer(asked);
  if (asked && *asked && std::strcmp(asked, "software") != 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, asked);
    return false;
  }
  if (x11 || (asked && *asked)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return x11 || (wayland && !(asked && *asked));
}

bool PointerCanBeMoved() { return std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") != 0; }

std::string WindowFailure(const std::string& without) {
  const char* why = SDL_GetError();
  return "cannot open a window: " + (why && *why ? std::string(why) : without);
}

}  // namespace host
