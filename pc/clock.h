#pragma once
// The machine clock. Nothing below the hosts reads the wall clock: machine time moves only
// when the program spends it or waits, and the clock calls its host as it passes.
#include <algorithm>
#include <functional>

#include "pc/cycles.h"
#include "pc/host.h"

namespace pc {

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
