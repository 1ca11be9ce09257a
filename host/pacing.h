#pragma once
// Keeps machine time in step with wall time. The program may run ahead (the host then
// sleeps until the wall clock catches up) but never rushes: when the host falls behind by
// more than kMaxLag, say because the computer was busy or suspended, the two clocks are
// tied together afresh at the present moment.
#include <cmath>
#include <limits>

#include "host/frame.h"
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

// When a live host shows its next frame: a changed screen (or a frame the host needs for its
// own sake, say its window was exposed) is shown at most once per frame interval.
class FrameSchedule {
 public:
  explicit FrameSchedule(double interval) : interval_(interval) {}

  void SetInterval(double seconds) { interval_ = seconds; }
  // The next frame is needed whatever the screen does.
  void Redraw() { redraw_ = true; }

  // Whether the screen (or the cursor) differs from what was last shown. `pc` is null when
  // no program runs.
  bool Changed(const pc::Pc* pc) const { return redraw_ || (pc && shown_.Differs(pc->video, pc->mouse)); }
  // The wall time of the next frame; infinity while nothing changed.
  double NextAt(const pc::Pc* pc) const {
    return Changed(pc) ? last_ + interval_ : std::numeric_limits<double>::infinity();
  }
  bool Due(const pc::Pc* pc, double wall) const { return wall >= NextAt(pc); }

  // A frame went out at `wall`; `pc`'s screen is in it unless null (the host showed only its
  // own background, or could not get the picture out).
  void Presented(double wall, const pc::Pc* pc) {
    last_ = wall;
    redraw_ = false;
    if (pc) shown_.Take(pc->video, pc->mouse);
  }

 private:
  double interval_;
  double last_ = -std::numeric_limits<double>::infinity();
  bool redraw_ = true;
  ShownFrame shown_;
};

// A wait of `seconds` as an event timeout in whole milliseconds, rounded up: a wait rounded
// down to 0 would return at once and spin.
inline int TimeoutMs(double seconds) { return seconds <= 0.0 ? 0 : int(std::ceil(seconds * 1000.0)); }

}  // namespace host
