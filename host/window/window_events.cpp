#include "host/window/window_events.h"

#include <algorithm>
#include <utility>

#include "host/window/wall_clock.h"

namespace host {

namespace {

// SDL reads the X server's events at least this often (see WindowEvents::Wait).
constexpr double kPumpInterval = 0.1;

}  // namespace

bool IsUserInput(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return true;
    default:
      return false;
  }
}

// On X, SDL reads the connection only once it has something, or every kPumpInterval for
// SDL's own timed work (a focus change it holds back for a moment, the screen saver it keeps
// off); events SDL has queued end the wait before it begins.
void WindowEvents::Wait(int ms) {
  ms = std::max(1, ms);
  if (!xWait_) {
    SDL_Event event;
    const bool woken = SDL_WaitEventTimeout(&event, ms);
    waited_ = true;
    if (woken) handler_(event);
    return;
  }
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  if (xWait_->Wait(ms) || WallSeconds() >= nextPump_) Pump();
  waited_ = true;
}

// Right after a wait that had SDL read the X server's events, the events SDL has queued are
// all there are, and they are taken without asking the server again.
void WindowEvents::Take() {
  if (!std::exchange(waited_, false)) Pump();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handler_(event);
}

void WindowEvents::Pump() {
  SDL_PumpEvents();
  nextPump_ = WallSeconds() + kPumpInterval;
}

}  // namespace host
