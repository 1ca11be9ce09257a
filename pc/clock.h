#pragma once
// The machine clock. Machine time is counted in cycles of the PC's timer input clock
// (1193182 Hz); the system timer ticks every 65536 cycles. Nothing below the hosts reads
// the wall clock: time moves only when the program spends it or waits.
#include <algorithm>
#include <cstdint>
#include <functional>

namespace pc {

using Cycles = int64_t;

inline constexpr Cycles kTimerHz = 1193182;
inline constexpr Cycles kCyclesPerTick = 65536;
inline constexpr Cycles kForever = INT64_MAX;

inline double CyclesToSeconds(Cycles c) { return double(c) / double(kTimerHz); }
inline Cycles SecondsToCycles(double s) { return Cycles(s * double(kTimerHz) + 0.5); }

// What the PC calls out to as machine time passes: a window, a headless runner, a web page.
class Host {
 public:
  virtual ~Host() = default;
  // Machine time has reached `now`: deliver the input that is due by then, show the screen,
  // keep pace with the wall clock. Returns the machine time at which it wants to be called
  // again. May throw HostStop to end the run.
  virtual Cycles Reach(Cycles now) = 0;
  virtual void Bell(Cycles now) = 0;
  // The video mode or the text grid changed; `what` describes it for a log.
  virtual void DisplayChanged(Cycles now, const char* what) = 0;
};

class Clock {
 public:
  explicit Clock(Host& host) : host_(host) {}

  Cycles Now() const { return now_; }
  int64_t Ticks() const { return now_ / kCyclesPerTick; }
  Host& host() { return host_; }

  // The program works for `c` cycles.
  void Spend(Cycles c) {
    now_ += c;
    if (now_ >= due_) Sync();
  }

  // The program waits, with input delivered as it comes, until `done` holds or the clock
  // reaches `until`.
  void IdleUntil(Cycles until, const std::function<bool()>& done) {
    while (!done() && now_ < until) {
      now_ = std::min(until, std::max(due_, now_ + 1));
      Sync();
    }
  }

 private:
  void Sync() { due_ = host_.Reach(now_); }

  Host& host_;
  Cycles now_ = 0;  // machine time
  Cycles due_ = 0;  // when the host wants to be called next
};

}  // namespace pc
