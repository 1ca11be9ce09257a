/*
 * Joins the pacer to the play clock: a control or a new script restarts the pacer, and WaitUntil
 * takes input until machine time is due.
 */
#include "host/live_host.h"

namespace host {

void LiveHost::Control(PlayClock::Control control) {
  play_.Apply(control, WallNow());
  pacer_.Restart();
}

void LiveHost::RestartPlayClock() {
  play_ = PlayClock();
  pacer_.Restart();
}

double LiveHost::WaitUntil(pc::Cycles now, double early) {
  while (true) {
    TakeInput();
    const double wall = WallNow();
    const double due = DueAt(now);
    if (wall >= due - early) return wall;
    Sleep(TimeoutMs(due - wall));
  }
}

}  // namespace host
