#pragma once
// Pauses, busy-waits and the time of day.
#include <cstdint>

namespace screen {

// A pause of n seconds, counted in timer ticks, that any key going down ends early; the key
// stays in the buffer. n of 0, below 0 or from 131072 on: only a key ends it.
void SleepSeconds(int32_t n);

// An empty counted loop from 1 to `count`: floor(count) iterations, none below 1.
void BusyWait(float count);

// Seconds since midnight, moving with the timer tick.
float ReadClockSeconds();

// The number of ticks of a pause of n seconds, 0 for a pause without a tick limit.
int64_t PauseTicks(int32_t n);

}  // namespace screen
