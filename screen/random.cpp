/*
 * Keeps one 24-bit state among the service state and divides it by 2^24 to give a fraction.
 */
#include "screen/random.h"

#include <bit>
#include <cstdint>

#include "screen/service_state.h"
#include "screen/timing.h"

namespace screen {

namespace {

constexpr uint32_t kStateMask = 0xffffff;

float Advance(uint32_t& state) {
  // Wrapping at 32 bits leaves the low 24 bits right, and the mask keeps only these.
  state = (state * 16598013u + 12820163u) & kStateMask;
  // A float holds 24 bits exactly, so even 16777215 gives less than 1.
  return float(state) / 16777216.0f;
}

}  // namespace

float RandomUnit(float x) {
  ChargeService();
  uint32_t& state = Services().randomState;
  if (x == 0.0f) return float(state) / 16777216.0f;
  if (x < 0.0f) {
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    state = ((bits & kStateMask) + (bits >> 24)) & kStateMask;
  }
  return Advance(state);
}

void ReseedFromClock() {
  const uint64_t bits = std::bit_cast<uint64_t>(double(ReadClockSeconds()));
  const uint32_t mixed = uint32_t(((bits >> 32) ^ (bits >> 48)) & 0xffff);
  uint32_t& state = Services().randomState;
  state = mixed << 8 | (state & 0xff);
}

}  // namespace screen
