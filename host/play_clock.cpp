/*
 * Maps wall time to play time and back along a straight line through one base point, which each
 * control first moves to the present, so a change of speed makes no jump.
 */
#include "host/play_clock.h"

#include <cmath>
#include <limits>

namespace host {

void PlayClock::Apply(Control control, double wall) {
  // The clock goes on from where it stands now.
  basePlay_ = At(wall);
  // Must follow At, which still needs the old base and speed.
  baseWall_ = wall;
  switch (control) {
    case Control::Pause:
      paused_ = !paused_;
      break;
    case Control::Faster:
    case Control::Slower:
      // Leaving a run to the end keeps the earlier speed; otherwise the step moves by one and
      // stops at the limits.
      if (!toEnd_) step_ += control == Control::Faster ? (step_ < kFastest) : -(step_ > kSlowest);
      toEnd_ = false;
      break;
    case Control::ToEnd:
      toEnd_ = true;
      break;
  }
}

double PlayClock::Speed() const { return std::ldexp(1.0, step_); }

double PlayClock::At(double wall) const {
  if (paused_ || toEnd_) return basePlay_;
  return basePlay_ + (wall - baseWall_) * Speed();
}

double PlayClock::WallAt(double play) const {
  if (paused_) return std::numeric_limits<double>::infinity();
  if (toEnd_) return -std::numeric_limits<double>::infinity();
  return baseWall_ + (play - basePlay_) / Speed();
}

std::string PlayClock::State() const {
  if (paused_) return "paused";
  if (toEnd_) return "running to the end";
  return step_ >= 0 ? "playing at " + std::to_string(1 << step_) + "x"
                    : "playing at 1/" + std::to_string(1 << -step_) + "x";
}

}  // namespace host
