#pragma once
// The clock that a script played in real time keeps pace with: the wall clock at the speed
// the viewer chose, standing still while paused, or no clock at all while the script runs to
// its end as fast as the machine goes. At its start it is the wall clock itself.
#include <string>

namespace host {

class PlayClock {
 public:
  enum class Control { Pause, Faster, Slower, ToEnd };
  // Speeds go by doubling and halving, from a quarter to sixteen times the real one.
  static constexpr int kSlowest = -2, kFastest = 4;  // as powers of two

  // A viewer's control at wall time `wall`: Pause stops the clock or starts it again,
  // Faster and Slower change the speed (and end a run to the end), ToEnd runs to the end.
  void Apply(Control control, double wall);

  // The play clock's time at wall time `wall`.
  double At(double wall) const;
  // The wall time at which the play clock shows `play`: never while paused (infinity), at
  // once while running to the end (minus infinity).
  double WallAt(double play) const;

  bool paused() const { return paused_; }
  bool toEnd() const { return toEnd_; }
  // "playing at 1x", "playing at 1/4x", "paused", "running to the end".
  std::string State() const;

 private:
  double Speed() const;

  int step_ = 0;  // the speed is 2^step_
  bool paused_ = false, toEnd_ = false;
  double baseWall_ = 0.0, basePlay_ = 0.0;  // the play clock showed basePlay_ at baseWall_
};

}  // namespace host
