/*
 * Reach drives a run: it applies the script commands that are due, lets the readout look at the
 * screen, keeps pace with the wall clock and returns the machine time of its next call. A script
 * that runs out stops the run by a pc::HostStop thrown from FeedDue.
 */
#include "host/live_host.h"

#include <algorithm>

namespace host {

pc::Cycles LiveHost::Reach(pc::Cycles now) {
  if (feed_) FeedDue(now);
  if (readout_) readout_->Look(machine()->video, now);
  KeepPace(now);
  return feed_ ? std::min(now + ServiceInterval(), feed_->NextAt()) : now + ServiceInterval();
}

void LiveHost::PlayScript(Playback* feed) {
  feed_ = feed;
  play_ = PlayClock();
  pacer_.Restart();
}

void LiveHost::Started(pc::Pc&) {
  if (feed_) feed_->Start();
}

void LiveHost::Ended(pc::Pc& pc) {
  if (readout_) readout_->Finish(pc.video, pc.clock.Now());
  if (!feed_ || held_ || !HoldsAtEnd()) return;  // a hold ends the run: it is not held again
  try {
    Hold("the program has ended");
  } catch (const pc::HostStop&) {
  }
}

void LiveHost::FeedDue(pc::Cycles now) {
  feed_->ApplyDue(now, machine()->video, [this](const Input& input) { Deliver(input); });
  if (!feed_->Over(now)) return;
  if (HoldsAtEnd()) Hold("the script has ended");
  throw pc::HostStop{0};
}

void LiveHost::Hold(const std::string& why) {
  // Set before HoldScreen, which can leave by throwing pc::HostStop: Ended reads the flag and must
  // not hold again.
  held_ = true;
  HoldScreen(why);
}

void LiveHost::Control(PlayClock::Control control) {
  play_.Apply(control, WallNow());
  pacer_.Restart();
}

double LiveHost::WaitUntil(pc::Cycles now, double early) {
  while (true) {
    TakeInput();
    const double wall = WallNow();
    // Worked out on each pass, since input just taken may move it.
    const double due = DueAt(now);
    if (wall >= due - early) return wall;
    Sleep(TimeoutMs(due - wall));
  }
}

}  // namespace host
