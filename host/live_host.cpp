#include "host/live_host.h"

namespace host {

double LiveHost::WaitUntil(double due, double early) {
  while (true) {
    TakeInput();
    const double wall = WallNow();
    if (wall >= due - early) return wall;
    Sleep(TimeoutMs(due - wall));
  }
}

}  // namespace host
