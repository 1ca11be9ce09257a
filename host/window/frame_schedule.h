#pragma once
#include <limits>

#include "host/frame.h"
#include "pc/pc.h"

namespace host {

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

}  // namespace host
