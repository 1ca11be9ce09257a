#include "host/live_host.h"

#include <algorithm>

namespace host {

double LiveHost::WaitUntil(double due, double early) {
  while (true) {
    TakeInput();
    const double wall = WallNow();
    PresentIfDue(wall);
    if (wall >= due - early) return wall;
    Sleep(TimeoutMs(std::min(due, frames_.NextAt(machine())) - wall));
  }
}

}  // namespace host
