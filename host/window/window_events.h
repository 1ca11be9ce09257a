#pragma once
// The window's event wait: the host sleeps in a wait for events, which an event ends at once.
// On X it waits on SDL's connection (XEventWait), and SDL reads it only once it has something,
// or every so often for SDL's own timed work; elsewhere SDL's own wait.
#include <SDL.h>

#include <functional>
#include <memory>

#include "host/window/x_event_wait.h"

namespace host {

// Whether `event` is one of the user's keys, typing, pointer moves or clicks: input that the
// program answers.
bool IsUserInput(const SDL_Event& event);

class WindowEvents {
 public:
  using Handler = std::function<void(const SDL_Event& event)>;

  // Every event taken is handed to `handler`, which may throw to end the run.
  explicit WindowEvents(Handler handler) : handler_(std::move(handler)) {}

  // Waits on `window`'s connection where it is on X.
  void Open(SDL_Window* window) { xWait_ = XEventWait::Open(window); }
  void Close() { xWait_.reset(); }

  // Sleeps up to `ms` milliseconds (at least one), until an event comes.
  void Wait(int ms);
  // Hands every event SDL has queued to the handler, having SDL read the window system's
  // events first unless a wait just did.
  void Take();

 private:
  // Has SDL read the window system's events into its queue.
  void Pump();

  Handler handler_;
  std::unique_ptr<XEventWait> xWait_;  // on X: the event wait
  bool waited_ = false;                // the event wait has read the server's events since they were last taken
  double nextPump_ = 0;                // SDL reads the server's events by then
};

}  // namespace host
