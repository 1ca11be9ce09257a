#include "screen/timing.h"

#include <cmath>

#include "screen/service_state.h"

namespace screen {

int64_t PauseTicks(int32_t n) {
  if (n < 1 || n > 131071) return 0;
  // For n = 3 this is 54 + 5 / 5 = 55, where 3 * 18.2 is 54.6.
  return 18 * int64_t(n) + (n + 2) / 5;  // 18.2 ticks a second, a remainder of 3 or 4 rounding up
}

void SleepSeconds(int32_t n) {
  ChargeService();
  pc::Pc& pc = pc::Current();
  const int64_t ticks = PauseTicks(n);
  const pc::Cycles until = ticks ? (pc.clock.Ticks() + ticks) * pc::kCyclesPerTick : pc::kForever;
  // Only a change in this count ends the pause, so a key pressed earlier does not.
  const uint64_t keyDownsBefore = pc.keyboard.keyDowns();
  pc.clock.IdleUntil(until, [&] { return pc.keyboard.keyDowns() != keyDownsBefore; });
}

void BusyWait(float count) {
  // A NaN fails the comparison too and gives no iterations.
  const float iterations = count >= 1.0f ? std::floor(count) : 0.0f;
  pc::Current().clock.Spend(pc::Cycles(iterations) * pc::CostOf(pc::Work::DelayIteration));
}

float ReadClockSeconds() {
  ChargeService();
  // In double: for every hundredth of the day, the single nearest the exact quotient.
  return float(double(pc::Current().TimeOfDay()) / 100.0);
}

}  // namespace screen
