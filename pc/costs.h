#pragma once
// How much machine time the program's work costs. This table is the only place where the
// program's pace is set: a headless run and a window run spend exactly these amounts, so
// the same input gives the same screens at the same machine times on any computer.
#include "pc/cycles.h"

namespace pc {

enum class Work {
  ServiceCall,     // one call of a screen, keyboard, timing, sound or random service
  MouseRequest,    // one request to the mouse driver
  DelayIteration,  // one iteration of an empty counted busy-wait loop
};

constexpr Cycles CostOf(Work work) {
  switch (work) {
    case Work::ServiceCall:
    case Work::MouseRequest:
      return 240;  // about 0.20 ms
    case Work::DelayIteration:
      return 600;  // about 0.50 ms
  }
  return 0;
}

}  // namespace pc
