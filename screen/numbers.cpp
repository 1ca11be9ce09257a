#include "screen/numbers.h"

#include <cmath>

#include "screen/errors.h"

namespace screen {

int16_t RoundToInteger(float value) {
  const float rounded = std::nearbyint(value);  // the default rounding mode sends halves to even
  if (!(rounded >= -32768.0f && rounded <= 32767.0f)) Fail(Error::Overflow);
  return int16_t(rounded);
}

}  // namespace screen
