#pragma once
// The pseudo-random numbers: a 24-bit linear congruential generator.

namespace screen {

// x > 0: the next number in [0, 1); x = 0: the last one again; x < 0: reseeds from x's
// bits, then gives the next number.
float RandomUnit(float x);

// Sets bits 8 to 23 of the generator state from the time of day; the low 8 bits run on.
void ReseedFromClock();

}  // namespace screen
