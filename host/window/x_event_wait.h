#pragma once
// A wait for the X server's next event on SDL's own connection that does not pump it. SDL's
// event wait reads and flushes the connection several times before it sleeps, every frame;
// this one sleeps in one poll, and SDL reads the connection only once it has something.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

namespace host {

// What korvel does when the connection to the X server is lost (the server ended or was
// killed), with the display's name; the program then ends at once with exit status 2, as Xlib
// allows nothing else.
void WhenDisplayLost(std::function<void(const std::string& display)> lost);

class XEventWait {
 public:
  // Nothing where the window is not on X.
  static std::unique_ptr<XEventWait> Open(SDL_Window* window);

  // Sends what is still to be sent, then waits up to `ms` milliseconds for the server to send
  // something; true when it has, or when events it sent are already read and not yet handed
  // to SDL (a round trip of SDL's reads them along with its answer), or a signal came: SDL's
  // turn to look.
  bool Wait(int ms);

 private:
  explicit XEventWait(void* display) : display_(display) {}
  void* display_;  // SDL's Display, which this header does not name: the X headers clash with the host's
};

}  // namespace host
