#include "host/live_host.h"

namespace host {

void LiveHost::Control(PlayClock::Control control) {
  play_.Apply(control, WallNow());
  pacer_.Restart();
}

double LiveHost::WaitUntil(double due, double early) {
  while (true) {
    TakeInput();
    const double wall = WallNow();
    if (wall >= due - early) return wall;
    Sleep(TimeoutMs(due - wall));
  }
}

}  // namespace host
