#pragma once
// A host that runs the program in real time (the window, the web page): machine time kept in
// step with the wall clock, a played script's commands reaching the PC at their machine times,
// and the end of that script. Each host shows its frames, and sleeps between them, in its own
// way (KeepPace).
#include <string>

#include "host/core.h"
#include "host/pacing.h"
#include "host/play_clock.h"
#include "host/playback.h"
#include "host/readout_text.h"

namespace host {

class LiveHost : public HostCore {
 public:
  // Applies the played script's commands that are due, keeps pace, and asks to be called
  // again after the host's service interval, or sooner when the script's next command is due.
  pc::Cycles Reach(pc::Cycles now) final;
  // Tells `readout` (null: none) what the screen says as the run goes, and at its end.
  void ReadOut(ReadoutText* readout) { readout_ = readout; }

 protected:
  // The wall time, in seconds, from a monotonic clock.
  virtual double WallNow() = 0;
  // Hands the input that has come to the PC.
  virtual void TakeInput() = 0;
  // Sleeps for up to `ms` milliseconds (0: only lets the host's own events run); input that
  // comes ends the sleep early.
  virtual void Sleep(int ms) = 0;
  // Machine time between two calls of the program into the host.
  virtual pc::Cycles ServiceInterval() const = 0;
  // Shows the screen and sleeps as the host does, so that machine time `now` is not far ahead
  // of the wall clock when it returns.
  virtual void KeepPace(pc::Cycles now) = 0;
  // Whether the host holds the last screen when a played script or its program ends, and the
  // hold itself: the screen shown, `why` said, until the viewer ends it (pc::HostStop).
  virtual bool HoldsAtEnd() const { return false; }
  virtual void HoldScreen(const std::string& /*why*/) {}

  // Plays `feed` (null: none) from the next run on, in place of the host's own input: its
  // commands reach the PC at their machine times, at the pace of a play clock started afresh.
  void PlayScript(Playback* feed);
  const Playback* script() const { return feed_; }
  // The played script or its program has ended and the host holds the last screen.
  bool held() const { return held_; }
  // The played script starts with the run; a program that ends before its script is held on
  // its last screen too, where the host holds.
  void Started(pc::Pc&) override;
  void Ended(pc::Pc&) override;

  // The wall time at which machine time `now` is due: infinity while a played script is
  // paused, minus infinity while it runs to its end.
  double DueAt(pc::Cycles now) { return play_.WallAt(pacer_.Due(now, play_.At(WallNow()))); }
  // A viewer's control of a played script; machine time is then tied to the play clock afresh.
  void Control(PlayClock::Control control);
  const PlayClock& playClock() const { return play_; }
  // Takes input, sleeping in between, until the wall clock is within `early` seconds of the
  // time machine time `now` is due, which a control of the play clock that comes meanwhile
  // moves. Returns the wall time it stopped at.
  double WaitUntil(pc::Cycles now, double early = 0.0);

 private:
  // The played script's commands that are due by machine time `now`; at its end, a hold where
  // the host holds, and the end of the run.
  void FeedDue(pc::Cycles now);
  void Hold(const std::string& why);

  Pacer pacer_;  // keeps machine time in step with the play clock
  PlayClock play_;
  Playback* feed_ = nullptr;  // the script played, if one is
  ReadoutText* readout_ = nullptr;
  bool held_ = false;
};

}  // namespace host
