#pragma once
// Keeps machine time in step with wall time. The program may run ahead (the host then
// sleeps until the wall clock catches up) but never rushes: when the host falls behind by
// more than kMaxLag, say because the computer was busy or suspended, the two clocks are
// tied together afresh at the present moment.
#include <algorithm>
#include <cmath>
#include <limits>

#include "pc/cycles.h"
#include "pc/pc.h"

namespace host {

class Pacer {
 public:
  static constexpr double kMaxLag = 0.1;  // seconds

  // The wall time in seconds at which machine time `now` is due, given the wall time `wall`.
  double Due(pc::Cycles now, double wall) {
    if (!started_) Rebase(now, wall);
    const double due = baseWall_ + pc::CyclesToSeconds(now - baseCycles_);
    if (due >= wall - kMaxLag) return due;
    Rebase(now, wall);
    return wall;
  }

  // The two clocks are tied together afresh at the next Due.
  void Restart() { started_ = false; }

 private:
  void Rebase(pc::Cycles now, double wall) {
    started_ = true;
    baseCycles_ = now;
    baseWall_ = wall;
  }

  bool started_ = false;
  pc::Cycles baseCycles_ = 0;
  double baseWall_ = 0.0;
};

// A wait of `seconds` as an event timeout in whole milliseconds, rounded up: a wait rounded
// down to 0 would return at once and spin.
// A wait without end (a paused script) is as long as a timeout can be.
inline int TimeoutMs(double seconds) {
  constexpr double kLongest = 2e6;  // seconds, some 23 days: within an int of milliseconds
  return seconds <= 0.0 ? 0 : int(std::ceil(std::min(seconds, kLongest) * 1000.0));
}

}  // namespace host
