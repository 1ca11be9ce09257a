#pragma once
// Machine time, counted in cycles of the PC's timer input clock (1193182 Hz); the system
// timer ticks every 65536 cycles.
#include <cstdint>

namespace pc {

using Cycles = int64_t;

inline constexpr Cycles kTimerHz = 1193182;
inline constexpr Cycles kCyclesPerTick = 65536;
inline constexpr Cycles kForever = INT64_MAX;

inline double CyclesToSeconds(Cycles c) { return double(c) / double(kTimerHz); }
inline Cycles SecondsToCycles(double s) { return Cycles(s * double(kTimerHz) + 0.5); }

}  // namespace pc
