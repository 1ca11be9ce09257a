#pragma once
// A host that runs the program in real time (the window, the web page): machine time kept in
// step with the wall clock; each host shows its frames in its own way.
#include "host/core.h"
#include "host/pacing.h"
#include "host/play_clock.h"

namespace host {

class LiveHost : public HostCore {
 protected:
  // The wall time, in seconds, from a monotonic clock.
  virtual double WallNow() = 0;
  // Hands the input that has come to the PC.
  virtual void TakeInput() = 0;
  // Sleeps for up to `ms` milliseconds (0: only lets the host's own events run); input that
  // comes ends the sleep early.
  virtual void Sleep(int ms) = 0;

  // The wall time at which machine time `now` is due: infinity while a played script is
  // paused, minus infinity while it runs to its end.
  double DueAt(pc::Cycles now) { return play_.WallAt(pacer_.Due(now, play_.At(WallNow()))); }
  // A viewer's control of a played script; machine time is then tied to the play clock afresh.
  void Control(PlayClock::Control control);
  // A script starts playing: the play clock is the wall clock again.
  void RestartPlayClock();
  const PlayClock& playClock() const { return play_; }
  // Takes input, sleeping in between, until the wall clock is within `early` seconds of the
  // time machine time `now` is due, which a control of the play clock that comes meanwhile
  // moves. Returns the wall time it stopped at.
  double WaitUntil(pc::Cycles now, double early = 0.0);

 private:
  Pacer pacer_;  // keeps machine time in step with the play clock
  PlayClock play_;
};

}  // namespace host
